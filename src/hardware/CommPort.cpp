#include "CommPort.h"

#include "common/Clock.h"
#include "common/Logging.h"
#include "common/PlatformPaths.h"
#include "common/RunTimeError.h"

namespace {
// How soon OnComm is raised again while characters stay unread.
constexpr int PendingRecheckMs = 100;
constexpr int DefaultReconnectMs = 1000;
// How long written bytes may take to leave before the write is reported as stuck.
constexpr int WriteTimeoutMs = 5000;
} // namespace

CommPort::CommPort(QObject* parent) : QObject(parent) {
    reconnectTimer.setInterval(DefaultReconnectMs);
    connect(&reconnectTimer, &QTimer::timeout, this, &CommPort::tryReconnect);
    pendingTimer.setSingleShot(true);
    pendingTimer.setInterval(PendingRecheckMs);
    connect(&pendingTimer, &QTimer::timeout, this, &CommPort::raiseOnComm);
    writeTimer.setSingleShot(true);
    writeTimer.setInterval(WriteTimeoutMs);
    connect(&writeTimer, &QTimer::timeout, this, &CommPort::onWriteTimeout);
    connect(&port, &QSerialPort::readyRead, this, &CommPort::onReadyRead);
    connect(&port, &QSerialPort::bytesWritten, this, &CommPort::onBytesWritten);
    connect(&port, &QSerialPort::errorOccurred, this, &CommPort::onErrorOccurred);
}

CommPort::~CommPort() {
    // Closing here, before the members go, keeps port signals from reaching a
    // half-destroyed object.
    port.disconnect(this);
    if (port.isOpen())
        port.close();
}

void CommPort::setCommPort(int number) {
    portNumber = number;
}

QString CommPort::deviceName() const {
    return qm::serialDeviceName(portNumber);
}

QString CommPort::portLabel() const {
    return QStringLiteral("port %1 (%2)").arg(portNumber).arg(deviceName());
}

bool CommPort::openDevice(QString& reason) {
    port.setPortName(deviceName());
    port.setReadBufferSize(ReceiveBufferSize);
    if (!port.open(QIODevice::ReadWrite)) {
        reason = port.errorString();
        return false;
    }
    const bool configured =
        port.setBaudRate(QSerialPort::Baud2400) && port.setDataBits(QSerialPort::Data8) &&
        port.setParity(QSerialPort::NoParity) && port.setStopBits(QSerialPort::OneStop) &&
        port.setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        reason = port.errorString();
        port.close();
        return false;
    }
    dropStaleInput();
    return true;
}

void CommPort::dropStaleInput() {
    // Whatever the device held before we opened it belongs to nobody: the driver's
    // buffers are emptied, without waiting. Nothing that arrives after the open is
    // dropped, as it may answer a command written at once (the panel's status query).
    port.clear(QSerialPort::AllDirections);
    port.readAll();
    port.clearError();
    forgetWrites();
}

void CommPort::setPortOpen(bool open) {
    if (!open) {
        reconnectTimer.stop();
        pendingTimer.stop();
        forgetWrites();
        if (port.isOpen())
            port.close();
        if (wantOpen)
            qCInfo(lcSerial).noquote() << "closed" << portLabel();
        wantOpen = false;
        lost = false;
        return;
    }
    if (wantOpen)
        return;
    if (portNumber < 1)
        throw qm::RunTimeError(qm::RunTimeError::InvalidPortNumber,
                               QStringLiteral("Invalid Port Number %1").arg(portNumber),
                               QStringLiteral("CommPort"));
    QString reason;
    if (!openDevice(reason)) {
        qCWarning(lcSerial).noquote() << "cannot open" << portLabel() << ":" << reason;
        throw qm::RunTimeError(qm::RunTimeError::PortOpenFailed,
                               QStringLiteral("Cannot open serial port %1 (%2): %3")
                                   .arg(portNumber)
                                   .arg(deviceName(), reason),
                               QStringLiteral("CommPort"));
    }
    wantOpen = true;
    lost = false;
    qCInfo(lcSerial).noquote() << "opened" << portLabel() << "at 2400 8N1";
}

void CommPort::setInputLen(int length) {
    if (length != 0)
        qCWarning(lcSerial) << "read length" << length << "ignored: reads take every character";
}

qm::WriteOutcome CommPort::Output(const QString& text) {
    if (!wantOpen) {
        qCWarning(lcSerial).noquote()
            << "no open serial port (port" << portNumber << "), command not sent:" << text;
        return qm::WriteOutcome::notWritten(QStringLiteral("no open serial port"));
    }
    if (lost) {
        qCWarning(lcSerial).noquote() << "serial device lost, command not sent:" << text;
        return qm::WriteOutcome::notWritten(QStringLiteral("serial device lost"));
    }
    const QByteArray bytes = text.toLatin1();
    qCDebug(lcSerial).noquote() << "write" << bytes;
    if (!bytes.isEmpty()) {
        if (port.write(bytes) != bytes.size()) {
            qCWarning(lcSerial).noquote()
                << "write failed on" << portLabel() << ":" << port.errorString();
            return qm::WriteOutcome::notWritten(QStringLiteral("write failed: ") +
                                                port.errorString());
        }
        inFlight.append({text, bytes.size()});
        writeTimer.start();
        // Hands the bytes to the system now, without waiting for the event loop: the
        // letter leaves at its moment whatever the thread does next. The port reports
        // the bytes it handed over from its next flush or from the event loop; a
        // second flush has that report now, so the moment a letter left is logged
        // at once.
        port.flush();
        if (!inFlight.isEmpty() && !lost)
            port.flush();
        if (lost) {
            qCWarning(lcSerial).noquote() << "serial device lost while writing:" << text;
            return qm::WriteOutcome::notWritten(QStringLiteral("serial device lost while writing"));
        }
    }
    emit commandWritten(text);
    return qm::WriteOutcome::done();
}

int CommPort::InBufferCount() {
    if (!port.isOpen())
        return 0;
    return int(qMin<qint64>(port.bytesAvailable(), 32767));
}

QString CommPort::Input() {
    if (!port.isOpen())
        return {};
    return QString::fromLatin1(port.readAll());
}

void CommPort::onBytesWritten(qint64 count) {
    while (count > 0 && !inFlight.isEmpty()) {
        Write& oldest = inFlight.first();
        const qint64 taken = qMin(count, oldest.bytesLeft);
        oldest.bytesLeft -= taken;
        count -= taken;
        if (oldest.bytesLeft > 0)
            break;
        qCDebug(lcSerial).noquote()
            << QStringLiteral("written at %1 \"%2\"")
                   .arg(qm::clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                        oldest.text);
        inFlight.removeFirst();
    }
    if (inFlight.isEmpty())
        writeTimer.stop();
}

void CommPort::onWriteTimeout() {
    if (inFlight.isEmpty())
        return;
    qint64 left = 0;
    QStringList texts;
    for (const Write& write : std::as_const(inFlight)) {
        left += write.bytesLeft;
        texts << write.text;
    }
    qCWarning(lcSerial).noquote() << QStringLiteral("%1 bytes not written on %2 within %3 ms: %4")
                                         .arg(left)
                                         .arg(portLabel())
                                         .arg(WriteTimeoutMs)
                                         .arg(texts.join(u' '));
    inFlight.clear();
}

void CommPort::forgetWrites() {
    inFlight.clear();
    writeTimer.stop();
}

void CommPort::onReadyRead() {
    // OnComm is raised from the event loop rather than from inside QSerialPort's own
    // notification, so text arriving while a handler lets events run raises a nested
    // event, as the handler expects.
    if (raiseQueued)
        return;
    raiseQueued = true;
    QMetaObject::invokeMethod(this, &CommPort::raiseOnComm, Qt::QueuedConnection);
}

void CommPort::raiseOnComm() {
    raiseQueued = false;
    if (!port.isOpen() || port.bytesAvailable() <= 0)
        return;
    emit OnComm();
    if (port.isOpen() && port.bytesAvailable() > 0)
        pendingTimer.start();
}

void CommPort::onErrorOccurred(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError || !wantOpen || lost)
        return;
    if (error != QSerialPort::ReadError && error != QSerialPort::WriteError &&
        error != QSerialPort::ResourceError) {
        qCWarning(lcSerial).noquote() << "error on" << portLabel() << ":" << port.errorString();
        return;
    }
    // The device went away. Stop using it at once; the port itself is closed from the
    // event loop, outside QSerialPort's own call chain.
    lost = true;
    lostReason = port.errorString();
    if (!lossQueued) {
        lossQueued = true;
        QMetaObject::invokeMethod(this, &CommPort::onDeviceLost, Qt::QueuedConnection);
    }
}

void CommPort::onDeviceLost() {
    lossQueued = false;
    if (!wantOpen || !lost)
        return;
    pendingTimer.stop();
    forgetWrites();
    if (port.isOpen())
        port.close();
    qCWarning(lcSerial).noquote() << "device lost on" << portLabel() << ":" << lostReason
                                  << "- waiting for it to come back";
    emit statusMessage(QStringLiteral("SERIAL PORT %1 LOST: %2 - RECONNECTING...")
                           .arg(portNumber)
                           .arg(lostReason));
    reconnectFailureLogged = false;
    reconnectTimer.start();
}

void CommPort::tryReconnect() {
    if (!wantOpen || !lost) {
        reconnectTimer.stop();
        return;
    }
    QString reason;
    if (!openDevice(reason)) {
        if (!reconnectFailureLogged)
            qCInfo(lcSerial).noquote() << "still no device on" << portLabel() << ":" << reason;
        reconnectFailureLogged = true;
        return;
    }
    reconnectTimer.stop();
    lost = false;
    qCInfo(lcSerial).noquote() << "device back, reopened" << portLabel();
    emit statusMessage(QStringLiteral("SERIAL PORT %1 RECONNECTED").arg(portNumber));
}
