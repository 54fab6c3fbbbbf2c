/*
 * Checks ServiceNotifier against a local datagram socket that plays systemd's end: which messages
 * it sends, when it sends none, how it derives the watchdog pace from the environment, and that
 * watchdog beats depend on an alive callback. Each test clears NOTIFY_SOCKET, WATCHDOG_USEC and
 * WATCHDOG_PID through ServiceEnvironment, binds the socket in a temporary directory, sets the
 * variables it needs, and only then creates the notifier. NotifySocket::take() drains every
 * datagram queued so far, so the messages sent are compared as one list.
 */
#include "health/ServiceNotifier.h"

#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// systemd's end of the notification socket: a datagram socket the test reads.
class NotifySocket {
public:
    explicit NotifySocket(const QString& path) {
        // Non-blocking, so recv in take() returns -1 once the queue is empty instead of waiting.
        fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        // The path is copied with a terminator, cut to fit sun_path.
        qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
        // bound is false if either the socket or the bind failed; tests check it before relying on
        // the socket.
        bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~NotifySocket() {
        if (fd >= 0)
            close(fd);
    }
    NotifySocket(const NotifySocket&) = delete;
    NotifySocket& operator=(const NotifySocket&) = delete;

    bool isBound() const { return bound; }
    // Every message that arrived since the last call, one datagram each.
    QStringList take() {
        QStringList messages;
        char buffer[4096];
        ssize_t size;
        // Reads until recv fails, which for this non-blocking socket happens once nothing is left;
        // each datagram becomes one message.
        while ((size = recv(fd, buffer, sizeof buffer, 0)) >= 0)
            messages << QString::fromUtf8(buffer, size);
        return messages;
    }

private:
    int fd = -1;
    bool bound = false;
};

// The test's environment of systemd's variables, put back afterwards.
struct ServiceEnvironment {
    // Clears the three variables, so a test starts with none of them set, whatever the process
    // inherited.
    ServiceEnvironment() {
        for (const char* name : {"NOTIFY_SOCKET", "WATCHDOG_USEC", "WATCHDOG_PID"})
            qunsetenv(name);
    }
    // Clears them again, so no variable a test set reaches the next test.
    ~ServiceEnvironment() {
        for (const char* name : {"NOTIFY_SOCKET", "WATCHDOG_USEC", "WATCHDOG_PID"})
            qunsetenv(name);
    }
};

} // namespace

class TestServiceNotifier : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString socketPath() const { return dir.filePath(QStringLiteral("notify")); }

private slots:
    // Binding fails if the path already exists, so the socket file is removed after every test.
    void cleanup() { QFile::remove(socketPath()); }

    void readyOnceAndStatusWhenItChanges() {
        ServiceEnvironment environment;
        NotifySocket systemd(socketPath());
        QVERIFY(systemd.isBound());
        qputenv("NOTIFY_SOCKET", socketPath().toLocal8Bit());
        ServiceNotifier notifier;
        // A status set before ready() is sent at once.
        notifier.setStatus(QStringLiteral("Next buzzer 12:00:00 #####; next aux none; no port"));
        notifier.ready();
        // The second ready() sends nothing.
        notifier.ready();
        // An unchanged status is not sent again.
        notifier.setStatus(QStringLiteral("Next buzzer 12:00:00 #####; next aux none; no port"));
        // The newline is sent as a space, keeping the status on one line.
        notifier.setStatus(QStringLiteral("two\nlines"));
        notifier.stopping();
        QCOMPARE(systemd.take(),
                 (QStringList{"STATUS=Next buzzer 12:00:00 #####; next aux none; no port",
                              "READY=1", "STATUS=two lines", "STOPPING=1"}));
    }

    void nothingIsSentWithoutNotifySocket() {
        ServiceEnvironment environment;
        NotifySocket systemd(socketPath());
        QVERIFY(systemd.isBound());
        // A watchdog setting alone, without NOTIFY_SOCKET, still sends nothing.
        qputenv("WATCHDOG_USEC", "400000");
        ServiceNotifier notifier;
        notifier.ready();
        notifier.setStatus(QStringLiteral("status"));
        notifier.watchdogBeat();
        // Gives any delayed send time to arrive before the socket is drained.
        QTest::qWait(100);
        QCOMPARE(systemd.take(), QStringList{});
    }

    void watchdogOnlyWhenAskedOfThisProcess_data() {
        QTest::addColumn<QByteArray>("usec"); // null: unset
        QTest::addColumn<QByteArray>("pid");  // null: unset; "self": this process
        QTest::addColumn<int>("pace");
        QTest::newRow("no watchdog") << QByteArray() << QByteArray() << 0;
        // 60 000 000 µs is 60 s; the pace is half of it, 30 000 ms.
        QTest::newRow("60 s") << QByteArray("60000000") << QByteArray() << 30000;
        QTest::newRow("60 s, this process")
            << QByteArray("60000000") << QByteArray("self") << 30000;
        // A WATCHDOG_PID naming another process turns the watchdog off for this one.
        QTest::newRow("another process") << QByteArray("60000000") << QByteArray("1") << 0;
        // An interval that is not a number gives a pace of 0.
        QTest::newRow("not a number") << QByteArray("soon") << QByteArray() << 0;
    }
    void watchdogOnlyWhenAskedOfThisProcess() {
        QFETCH(QByteArray, usec);
        QFETCH(QByteArray, pid);
        QFETCH(int, pace);
        ServiceEnvironment environment;
        // NOTIFY_SOCKET is set but nothing is bound there; only the computed pace is checked.
        qputenv("NOTIFY_SOCKET", socketPath().toLocal8Bit());
        if (!usec.isNull())
            qputenv("WATCHDOG_USEC", usec);
        if (!pid.isNull())
            qputenv("WATCHDOG_PID",
                    pid == "self" ? QByteArray::number(QCoreApplication::applicationPid()) : pid);
        ServiceNotifier notifier;
        QCOMPARE(notifier.startWatchdog([] { return true; }), pace);
        // watchdogPaceMs() reports the pace startWatchdog() returned, until stopWatchdog() resets
        // it to 0.
        QCOMPARE(notifier.watchdogPaceMs(), pace);
        notifier.stopWatchdog();
        QCOMPARE(notifier.watchdogPaceMs(), 0);
    }

    // WATCHDOG=1 keeps coming while the engine is alive, stops while it is held,
    // and comes again when it runs again.
    void watchdogBeatsOnlyWhileTheEngineIsAlive() {
        ServiceEnvironment environment;
        NotifySocket systemd(socketPath());
        QVERIFY(systemd.isBound());
        qputenv("NOTIFY_SOCKET", socketPath().toLocal8Bit());
        // 400 000 µs gives a 200 ms pace.
        qputenv("WATCHDOG_USEC", "400000");
        std::atomic<bool> alive = true;
        ServiceNotifier notifier;
        QCOMPARE(notifier.startWatchdog([&] { return alive.load(); }), 200);
        QStringList received;
        // received keeps what each retry drains, until at least three beats have come, with up to
        // 20 s allowed.
        QTRY_VERIFY_WITH_TIMEOUT((received += systemd.take()).size() >= 3, 20000);
        // Every message sent while beating is WATCHDOG=1.
        QCOMPARE(received.count(QStringLiteral("WATCHDOG=1")), received.size());

        QTest::ignoreMessage(QtWarningMsg,
                             "the dispatch does not tick: systemd's watchdog is not told, so "
                             "systemd restarts the program if it stays so");
        alive = false;
        notifier.watchdogBeat(); // from here on no beat is sent
        // Drains any beat sent before alive turned false.
        systemd.take();
        QTest::qWait(1000); // five beats' time
        QCOMPARE(systemd.take(), QStringList{});

        // The tick's return is logged as info once beats can resume.
        QTest::ignoreMessage(QtInfoMsg,
                             "the dispatch ticks again: systemd's watchdog is told again");
        alive = true;
        received.clear();
        // Waits for a beat to arrive again once alive is back to true.
        QTRY_VERIFY_WITH_TIMEOUT(
            (received += systemd.take()).contains(QStringLiteral("WATCHDOG=1")), 20000);
    }
};

QTEST_GUILESS_MAIN(TestServiceNotifier)
#include "tst_service_notifier.moc"
