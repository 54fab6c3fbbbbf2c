#pragma once

#include "ListenSetting.h"
#include "SnapshotHolder.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <memory>

class QTcpServer;
class QTcpSocket;

// What the status server allows a client, so that no client (a broken one, a port
// scanner, a storm) can make it hold much memory or many connections.
struct StatusLimits {
    qsizetype maxHeadBytes = 8 * 1024; // request line and header fields; more: 431
    int headDeadlineMs = 5000;         // for the whole head to arrive; later: 408 and closed
    int maxConnections = 8;            // at once; one more is closed at once
    // After an answer to a request that sent more than its head (an oversized or
    // broken one), what still comes is read and dropped this long before the close,
    // so that the answer is not lost to a reset.
    int lingerMs = 1000;
};

// The read-only HTTP server in its thread: answers each request from the latest
// snapshot (StatusRouter) and closes the connection. It reads the snapshot holder
// only, never an object of the engine or the window, and changes nothing.
class StatusServer : public QObject {
    Q_OBJECT
public:
    StatusServer(std::shared_ptr<const SnapshotHolder> snapshots, QString version,
                 StatusLimits limits);
    ~StatusServer() override;

    // Binds the address; an empty text when it listens, else the reason it cannot.
    QString listen(const ListenSetting::Address& address);
    quint16 port() const;

private:
    class Connection;
    void acceptPending();

    std::shared_ptr<const SnapshotHolder> snapshots;
    QString version;
    StatusLimits limits;
    QTcpServer* tcp; // a child
    int open = 0;
};

// Owns the status server's thread: starts it bound to its address, and stops it
// (every connection closed) when destroyed. While it runs, the holder's snapshots
// are wanted.
class StatusService {
public:
    StatusService(std::shared_ptr<SnapshotHolder> snapshots, QString version,
                  StatusLimits limits = {});
    ~StatusService();
    StatusService(const StatusService&) = delete;
    StatusService& operator=(const StatusService&) = delete;

    // Listens on `address` in the server's own thread; false, with `problem` saying
    // why, when it cannot (the port in use, an address not of this computer).
    bool start(const ListenSetting::Address& address, QString& problem);
    // The port listened on (the one the system chose for port 0).
    quint16 port() const { return boundPort; }

private:
    std::shared_ptr<SnapshotHolder> snapshots;
    QThread thread;
    std::unique_ptr<StatusServer> server;
    quint16 boundPort = 0;
};
