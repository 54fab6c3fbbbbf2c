/*
 * Runs a real StatusService on a loopback port and talks to it over TCP. init() publishes a
 * healthy snapshot with a fresh tick into a shared SnapshotHolder and starts the service on a
 * system-chosen port with tight limits, 600 ms for the head, 3 connections and 500 ms linger;
 * cleanup() destroys it, so each test gets its own server. The exchange helper sends raw bytes on
 * a new connection and collects everything until the server closes it, so tests check both the
 * answer and the close. ListenSetting::parse and the holder's wanted() flag are checked here as
 * well.
 */
#include "StatusFixtures.h"

#include "status/StatusServer.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

namespace {

// What one connection received, and whether the server closed it before the wait ran out.
struct Exchange {
    QByteArray received;
    bool closedByServer = false;

    // "HTTP/1.1 408 ..." gives mid(9, 3) = "408", so 408; anything not starting with a status line
    // gives 0.
    int status() const { return received.startsWith("HTTP/1.1 ") ? received.mid(9, 3).toInt() : 0; }
};

// Sends `request` on a new connection and reads until the server closes it (or
// `waitMs` passes).
Exchange exchange(quint16 port, const QByteArray& request, int waitMs = 5000) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    Exchange result;
    if (!socket.waitForConnected(5000))
        return result;
    socket.write(request);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < waitMs) {
        // The exchange ends only once the socket is closed and drained, so bytes buffered before
        // the close are still read.
        if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0) {
            result.closedByServer = true;
            break;
        }
        // Waits in 100 ms steps so the elapsed check runs even when nothing arrives.
        socket.waitForReadyRead(100);
        result.received += socket.readAll();
    }
    return result;
}

} // namespace

class TestStatusServer : public QObject {
    Q_OBJECT
    std::shared_ptr<SnapshotHolder> snapshots;
    std::unique_ptr<StatusService> service;
    StatusLimits limits;

    quint16 port() const { return service->port(); }

private slots:
    void init() {
        snapshots = std::make_shared<SnapshotHolder>();
        StatusSnapshot snapshot = fixtures::healthy();
        // The fixture's tick is set against fixtures::moment(), but the server reads the real
        // clock, so the tick is moved to now to keep /health at 200.
        snapshot.tickSteady = std::chrono::steady_clock::now();
        snapshots->publish(snapshot);
        limits = StatusLimits{};
        limits.headDeadlineMs = 600;
        limits.maxConnections = 3;
        limits.lingerMs = 500;
        service = std::make_unique<StatusService>(snapshots, "1.0.24", limits);
        QString problem;
        // Port 0 lets the system pick a free port, read back through port().
        QVERIFY2(service->start({QHostAddress(QHostAddress::LocalHost), 0}, problem),
                 qPrintable(problem));
        QVERIFY(port() != 0);
    }
    void cleanup() { service.reset(); }

    // Each request reads the snapshot published last.
    void answersFromTheLatestSnapshot() {
        const Exchange ok = exchange(port(), "GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
        QCOMPARE(ok.status(), 200);
        QVERIFY(ok.closedByServer);
        // The body is compact JSON ending in a newline, so its exact bytes can be matched.
        QVERIFY(ok.received.contains("\"reasons\":[],\"status\":\"ok\"}\n"));
        StatusSnapshot silent = fixtures::healthy();
        silent.tickSteady = std::chrono::steady_clock::now();
        silent.health.circuit = CircuitAnswer::NotAnswering;
        snapshots->publish(silent);
        // An HTTP/1.0 request with no Host field is answered too, from the snapshot published just
        // before.
        const Exchange failing = exchange(port(), "GET /health HTTP/1.0\r\n\r\n");
        QCOMPARE(failing.status(), 503);
        QVERIFY(failing.received.contains("circuit_not_answering"));
    }

    // Requests no client of ours sends: each gets its answer and the close, or is
    // dropped; none holds the server.
    void badRequests_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::newRow("POST") << QByteArray("POST /health HTTP/1.1\r\nContent-Length: 2\r\n\r\nhi")
                              << 405;
        QTest::newRow("dot dot") << QByteArray("GET /../../etc/passwd HTTP/1.1\r\n\r\n") << 404;
        QTest::newRow("GET with a body")
            << QByteArray("GET /health HTTP/1.1\r\nContent-Length: 4\r\n\r\nbody") << 413;
        // 13 bytes that form no request line; the explicit length keeps the zero bytes inside.
        QTest::newRow("not HTTP") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\r\n\r\n", 13)
                                  << 400;
        // Each 431 row exceeds the head cap: one 1 MiB field, 2000 fields of over 500 bytes each,
        // or a 20000-byte path.
        QTest::newRow("1 MB header field")
            << QByteArray("GET /health HTTP/1.1\r\nX-Big: " + QByteArray(1 << 20, 'a') + "\r\n\r\n")
            << 431;
        QByteArray manyFields = "GET /health HTTP/1.1\r\n";
        for (int field = 0; field < 2000; ++field)
            manyFields += "X-" + QByteArray::number(field) + ": " + QByteArray(500, 'b') + "\r\n";
        QTest::newRow("1 MB of short fields") << manyFields + "\r\n" << 431;
        QTest::newRow("long path") << "GET /" + QByteArray(20000, 'p') + " HTTP/1.1\r\n\r\n" << 431;
    }
    void badRequests() {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        const Exchange bad = exchange(port(), request);
        QVERIFY2(bad.closedByServer, "the connection was left open");
        // An oversized request may meet a reset before its answer is read; any answer
        // given is the right one.
        if (!bad.received.isEmpty() || status != 431)
            QCOMPARE(bad.status(), status);
        // After each bad request the server still answers a normal one.
        QCOMPARE(exchange(port(), "GET /metrics HTTP/1.1\r\n\r\n").status(), 200);
    }

    // A head that never ends, sent at once or a byte at a time: answered 408 and
    // closed once the head's time is up, not kept open by each new byte.
    void unfinishedHeadTimesOut() {
        QElapsedTimer clock;
        clock.start();
        // The head stops inside a field and nothing more is sent; the answer is 408 once the 600
        // ms head deadline passes.
        const Exchange half = exchange(port(), "GET /health HTTP/1.1\r\nHost:");
        QCOMPARE(half.status(), 408);
        QVERIFY(half.closedByServer);

        QTcpSocket drip;
        drip.connectToHost(QHostAddress::LocalHost, port());
        QVERIFY(drip.waitForConnected(5000));
        QByteArray received;
        clock.restart();
        // One byte about every 100 ms, up to 100 bytes: a deadline renewed by each byte would keep
        // the connection open at least 10 s, so ending well under that shows the deadline counts
        // from the start of the head.
        for (int sent = 0; drip.state() == QAbstractSocket::ConnectedState && sent < 100; ++sent) {
            drip.write("X");
            drip.waitForBytesWritten(100);
            drip.waitForReadyRead(100);
            received += drip.readAll();
        }
        received += drip.readAll();
        QVERIFY2(received.startsWith("HTTP/1.1 408 "), received.constData());
        QVERIFY2(clock.elapsed() < 10000, "the drip kept the connection open");
    }

    // More connections than allowed at once: the one beyond is closed unanswered;
    // once the others go, requests are answered again.
    void connectionsAreCapped() {
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        // Fills every allowed slot with a connection that sends nothing.
        for (int open = 0; open < limits.maxConnections; ++open) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QHostAddress::LocalHost, port());
            QVERIFY(idle.back()->waitForConnected(5000));
        }
        QTest::qWait(100); // the server has taken them
        // The connection beyond the cap must be closed with no bytes written within its 2 s wait.
        const Exchange beyond = exchange(port(), "GET /health HTTP/1.1\r\n\r\n", 2000);
        QVERIFY(beyond.closedByServer);
        QVERIFY(beyond.received.isEmpty());
        // Destroying the sockets closes them and frees the slots.
        idle.clear();
        QTest::qWait(100);
        QCOMPARE(exchange(port(), "GET /health HTTP/1.1\r\n\r\n").status(), 200);
    }

    // The setting of quellmark.conf: what listens, and what is refused with a reason.
    void listenSetting_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("host"); // empty: refused
        QTest::addColumn<int>("port");
        // Accepted: numeric addresses, localhost, bracketed IPv6, blanks around; refused:
        // unbracketed IPv6, a missing port, a port outside 1 to 65535, a non-numeric port, a host
        // name, or no host.
        QTest::newRow("loopback") << "127.0.0.1:8787"
                                  << "127.0.0.1" << 8787;
        QTest::newRow("blanks around") << " 0.0.0.0:80 "
                                       << "0.0.0.0" << 80;
        QTest::newRow("localhost") << "localhost:9000"
                                   << "127.0.0.1" << 9000;
        QTest::newRow("IPv6") << "[::1]:8787"
                              << "::1" << 8787;
        QTest::newRow("IPv6 without brackets") << "::1:8787"
                                               << "" << 0;
        QTest::newRow("no port") << "127.0.0.1"
                                 << "" << 0;
        QTest::newRow("port 0") << "127.0.0.1:0"
                                << "" << 0;
        QTest::newRow("port too big") << "127.0.0.1:65536"
                                      << "" << 0;
        QTest::newRow("port not a number") << "127.0.0.1:http"
                                           << "" << 0;
        QTest::newRow("host name") << "plant-pc:8787"
                                   << "" << 0;
        QTest::newRow("port alone") << ":8787"
                                    << "" << 0;
    }
    void listenSetting() {
        QFETCH(QString, setting);
        QFETCH(QString, host);
        QFETCH(int, port);
        // parse gives either an Address or a QString reason; a reason must quote the trimmed
        // setting.
        const auto parsed = ListenSetting::parse(setting);
        if (host.isEmpty()) {
            QVERIFY(std::holds_alternative<QString>(parsed));
            QVERIFY(std::get<QString>(parsed).contains(setting.trimmed()));
            return;
        }
        QVERIFY(std::holds_alternative<ListenSetting::Address>(parsed));
        QCOMPARE(std::get<ListenSetting::Address>(parsed).host, QHostAddress(host));
        QCOMPARE(std::get<ListenSetting::Address>(parsed).port, port);
    }

    // The engine makes snapshots only while a server runs to read them.
    void snapshotsWantedWhileItRuns() {
        // wanted() is true while the service from init() runs and false once it is destroyed.
        QVERIFY(snapshots->wanted());
        service.reset();
        QVERIFY(!snapshots->wanted());
        StatusService refused(snapshots, "1");
        QString problem;
        // start fails on this address, and a service that never started leaves wanted() false.
        QVERIFY(!refused.start({QHostAddress(QStringLiteral("192.0.2.1")), 8787}, problem));
        QVERIFY(!snapshots->wanted());
    }

    // A port in use is refused with the system's reason.
    void portInUse() {
        StatusService second(snapshots, "1");
        QString problem;
        // Binding the port the init() service holds fails, and problem is filled in.
        QVERIFY(!second.start({QHostAddress(QHostAddress::LocalHost), port()}, problem));
        QVERIFY(!problem.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStatusServer)
#include "tst_status_server.moc"
