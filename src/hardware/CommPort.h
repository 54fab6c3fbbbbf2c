#pragma once

#include "common/LetterLine.h"
#include "common/WriteOutcome.h"
#include "hardware/ReplySource.h"

#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

// The serial link to the alarm circuit: 2400 baud, no parity, 8 data bits, 1 stop
// bit, no flow control. Offers only what the program does with the line: choose the
// port, open and close it, write command text, count and read what came back, and
// raise OnComm whenever received characters are waiting.
//
// A lost device (a USB adapter pulled, a pseudo-terminal gone) never ends or blocks
// the program: it is logged, reported through statusMessage(), writes are dropped
// (and logged) meanwhile, and the port is opened again as soon as the device is back.
//
// Nothing here waits on the line. The link counts the bytes the port reports written
// against each text it wrote, and logs at debug level (quellmark.serial) the moment a
// whole text has left the program for the system's driver, on the program's clock to
// the millisecond, in this one format (measurements parse it):
//     written at 2026-12-14 07:30:00.412 "a"
// Bytes that are not reported written within 5 seconds are logged as a warning.
//
// It is the scheduler's LetterLine: the one place that knows the port number, and
// so whether there is a port at all.
class CommPort : public QObject, public ReplySource, public LetterLine {
    Q_OBJECT
public:
    static constexpr int ReceiveBufferSize = 1024;

    explicit CommPort(QObject* parent = nullptr);
    ~CommPort() override;

    // Chooses the port (1 is the first); used by the next open. 0 means no port.
    void setCommPort(int portNumber);
    int CommPortNumber() const { return portNumber; }
    // LetterLine: a port was chosen (not 0).
    bool hasPort() const override { return portNumber != 0; }

    // true opens the port and drops anything received before, without waiting for
    // more; a port that cannot be opened throws qm::RunTimeError (PortOpenFailed, or
    // InvalidPortNumber for a number below 1) with the system's reason. false closes
    // it and stops any reconnecting. Opening an open port does nothing.
    void setPortOpen(bool open);
    // True from a successful open until the close, also while the device is lost.
    bool PortOpen() const { return wantOpen; }
    // True while the device is gone and the port waits for it to come back.
    bool deviceLost() const { return lost; }

    // Reads always take every waiting character; kept for the settings sequence
    // (set port, open, set read length 0). Any other length is logged and ignored.
    void setInputLen(int length);

    // Writes `text` as Latin-1 bytes, nothing added, one write per command, and
    // returns at once (the bytes are handed to the system without waiting for the
    // line). Ignored and logged when the port is not open or the device is lost.
    // Says whether the text was written, and if not, why.
    qm::WriteOutcome Output(const QString& text);
    // LetterLine: the scheduler's letters, written as Output() writes them.
    qm::WriteOutcome send(const QString& text) override { return Output(text); }

    int InBufferCount() override;
    QString Input() override;

    // How often a lost device is looked for (default 1000 ms).
    void setReconnectIntervalMs(int ms) { reconnectTimer.setInterval(ms); }

signals:
    // Received characters are waiting. Raised again while some stay unread, so text
    // that arrives while the reader is busy is not left behind.
    void OnComm();
    // A text for the operator about the state of the link (lost, back again).
    void statusMessage(const QString& text);
    // Each command text handed to the line, for diagnostics and tests.
    void commandWritten(const QString& text);

private:
    QString deviceName() const;
    QString portLabel() const;
    bool openDevice(QString& reason);
    void dropStaleInput();
    void onBytesWritten(qint64 count);
    void onWriteTimeout();
    void forgetWrites();
    void onReadyRead();
    void raiseOnComm();
    void onErrorOccurred(QSerialPort::SerialPortError error);
    void onDeviceLost();
    void tryReconnect();

    // Children of the link, so that they move with it to the dispatch engine's thread.
    QSerialPort port{this};
    QTimer reconnectTimer{this};
    QTimer pendingTimer{this};
    QTimer writeTimer{this};
    // Texts written whose bytes the port has not yet reported written, oldest first.
    struct Write {
        QString text;
        qint64 bytesLeft;
    };
    QList<Write> inFlight;
    int portNumber = 0;
    bool wantOpen = false;
    bool lost = false;
    bool lossQueued = false;
    bool raiseQueued = false;
    bool reconnectFailureLogged = false;
    QString lostReason;
};
