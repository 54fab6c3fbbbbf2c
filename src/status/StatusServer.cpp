/*
 * Runs the read-only HTTP server on its own thread. StatusServer accepts connections up to a cap
 * and gives each to a Connection, which gathers bytes until RequestHead can judge them, answers
 * once from the latest snapshot and closes, with one timer bounding every phase. StatusService
 * owns the thread and the server, starts listening from the caller's thread by a blocking call
 * into the server's, and tells the snapshot holder whether anyone reads.
 */
#include "StatusServer.h"

#include "RequestHead.h"
#include "StatusRouter.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// One client's connection: its head read within the limits, one answer, the close.
class StatusServer::Connection : public QObject {
public:
    // Parented to the server, which counts it in open; the socket becomes its child, so deleting
    // the connection frees the socket too.
    Connection(QTcpSocket* socket, StatusServer& server)
        : QObject(&server), socket(socket), server(server) {
        socket->setParent(this);
        // Qt reads no further ahead than this from the system; the head must fit.
        socket->setReadBufferSize(server.limits.maxHeadBytes + 1);
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, this, &Connection::deadlinePassed);
        connect(socket, &QTcpSocket::readyRead, this, &Connection::readHead);
        connect(socket, &QTcpSocket::bytesWritten, this, &Connection::closeWhenWritten);
        connect(socket, &QTcpSocket::disconnected, this, &Connection::end);
        connect(socket, &QTcpSocket::errorOccurred, this, &Connection::end);
        deadline.start(server.limits.headDeadlineMs);
        ++server.open;
        readHead(); // bytes may have come with the connection
    }
    ~Connection() override { --server.open; }

private:
    void readHead() {
        if (answered) {
            socket->readAll(); // lingering: dropped
            return;
        }
        // Reading at most one byte past the cap keeps received within maxHeadBytes + 1, enough for
        // RequestHead to see that it is too large.
        received += socket->read(server.limits.maxHeadBytes + 1 - received.size());
        const RequestHead head = RequestHead::read(received, server.limits.maxHeadBytes);
        switch (head.reading) {
        case RequestHead::Reading::Incomplete:
            return;
        case RequestHead::Reading::TooLarge:
            answer(status::refusal(431), true);
            return;
        case RequestHead::Reading::Malformed:
            answer(status::refusal(400), true);
            return;
        case RequestHead::Reading::Complete:
            break;
        }
        const auto snapshot = server.snapshots->latest();
        // moreCame: bytes beyond those read are still waiting, so the connection lingers instead
        // of closing.
        answer(status::respond(head, *snapshot, StatusMoment::current(), server.version),
               socket->bytesAvailable() > 0);
    }

    void answer(const HttpResponse& response, bool moreCame) {
        answered = true;
        linger = moreCame;
        socket->write(response.bytes());
        // The timer is restarted: after an answer it bounds the write or, when lingering, how long
        // extra input is drained before the abort.
        deadline.start(linger ? server.limits.lingerMs : server.limits.headDeadlineMs);
    }

    void closeWhenWritten() {
        // A lingering connection is not closed here; its deadline aborts it later.
        if (socket->bytesToWrite() > 0 || linger)
            return;
        socket->disconnectFromHost();
    }

    void deadlinePassed() {
        // The first expiry, with no answer yet, sends 408 and restarts the timer; the next one
        // aborts.
        if (!answered) {
            answer(status::refusal(408), false);
            return;
        }
        socket->abort();
        end();
    }

    void end() {
        deadline.stop();
        // deleteLater, since end runs inside the socket's own signals; the destructor then lowers
        // the open count.
        deleteLater();
    }

    QTcpSocket* socket; // a child
    StatusServer& server;
    QByteArray received;
    QTimer deadline{this};
    bool answered = false;
    bool linger = false;
};

StatusServer::StatusServer(std::shared_ptr<const SnapshotHolder> snapshots, QString version,
                           StatusLimits limits)
    : snapshots(std::move(snapshots)), version(std::move(version)), limits(limits),
      tcp(new QTcpServer(this)) {
    // Caps the connections QTcpServer queues before acceptPending takes them.
    tcp->setMaxPendingConnections(limits.maxConnections);
    connect(tcp, &QTcpServer::newConnection, this, &StatusServer::acceptPending);
}

StatusServer::~StatusServer() {
    tcp->close();
    // The connections (the other children) go first, while the count they keep is here.
    const QObjectList kids = children();
    for (QObject* child : kids)
        if (child != tcp)
            delete child;
}

QString StatusServer::listen(const ListenSetting::Address& address) {
    if (tcp->listen(address.host, address.port))
        return {};
    return tcp->errorString();
}

quint16 StatusServer::port() const {
    return tcp->serverPort();
}

void StatusServer::acceptPending() {
    while (QTcpSocket* socket = tcp->nextPendingConnection()) {
        // open counts live Connection objects, raised in their constructor and lowered in their
        // destructor.
        if (open >= limits.maxConnections) {
            socket->abort(); // too many at once: this one is dropped
            socket->deleteLater();
            continue;
        }
        new Connection(socket, *this); // owned by the server, deleted at its end
    }
}

StatusService::StatusService(std::shared_ptr<SnapshotHolder> snapshots, QString version,
                             StatusLimits limits)
    : snapshots(snapshots),
      server(std::make_unique<StatusServer>(std::move(snapshots), std::move(version), limits)) {
    thread.setObjectName(QStringLiteral("status server"));
    server->moveToThread(&thread);
}

StatusService::~StatusService() {
    // Readers go away first, so the engine stops building snapshots.
    snapshots->setWanted(false);
    if (thread.isRunning()) {
        // Closed and deleted in its own thread, where its sockets live.
        QMetaObject::invokeMethod(
            server.get(), [this] { server.reset(); }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
}

bool StatusService::start(const ListenSetting::Address& address, QString& problem) {
    thread.start(QThread::LowPriority);
    // Blocking queued: the lambda runs in the server's thread and finishes before start continues,
    // so the references to address and problem stay valid and boundPort is set.
    QMetaObject::invokeMethod(
        server.get(),
        [this, &address, &problem] {
            problem = server->listen(address);
            boundPort = server->port();
        },
        Qt::BlockingQueuedConnection);
    snapshots->setWanted(problem.isEmpty());
    return problem.isEmpty();
}
