#include "OpenPortOn.h"
#include "PseudoTerminal.h"

#include "common/Clock.h"
#include "common/RunTimeError.h"
#include "hardware/CommPort.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
// Points `link` at `line`'s device, as a stable adapter name does.
bool linkDevice(const PseudoTerminal& line, const QString& link) {
    QFile::remove(link);
    return QFile::link(line.devicePath(), link);
}

// Pulls the adapter: the device goes, and its name with it, since a pty number
// left behind may soon serve another program.
void pullDevice(std::unique_ptr<PseudoTerminal>& line, const QString& link) {
    line.reset();
    QFile::remove(link);
}

// Collects the messages of one logging category while it lives.
class LogCapture {
public:
    explicit LogCapture(const char* category) {
        wanted = category;
        lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("%1.debug=true").arg(category));
        previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules({});
    }
    static inline QStringList lines;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (qstrcmp(context.category, wanted) == 0)
            lines << text;
        else
            previous(type, context, text);
    }
    static inline const char* wanted = nullptr;
    static inline QtMessageHandler previous = nullptr;
};

// Opens port `number` on `device`, looking for a lost device every `reconnectMs`.
void openPort(CommPort& port, int number, const QString& device, int reconnectMs) {
    port.setReconnectIntervalMs(reconnectMs);
    openPortOn(port, number, device);
}

// Runs the event loop until a timer of `intervalMs` has fired `periods` times: long
// enough for the link's own timers of that interval, started before, to have fired
// too, however slowly a busy machine runs them. False after a minute.
bool runTimerPeriods(int intervalMs, int periods) {
    QTimer witness;
    witness.setTimerType(Qt::PreciseTimer);
    int fired = 0;
    QObject::connect(&witness, &QTimer::timeout, [&] { ++fired; });
    witness.start(intervalMs);
    const QDeadlineTimer deadline(60000);
    while (fired < periods && !deadline.hasExpired())
        QTest::qWait(10);
    return fired >= periods;
}

// A sentinel written after the text under test: the read ends when it arrives.
const QByteArray Sentinel("~");
} // namespace

// The serial link on a real pseudo-terminal: settings, exact bytes, reading, open
// failures, a port that was never opened, and a device that goes away and returns.
class TestCommPort : public QObject {
    Q_OBJECT
private slots:
    void opensAtTheLineSettings() {
        PseudoTerminal line;
        QVERIFY(line.isValid());
        CommPort port;
        openPortOn(port, 1, line.devicePath());
        port.setInputLen(0);
        QVERIFY(port.PortOpen());
        const PseudoTerminal::LineSettings settings = line.lineSettings();
        QCOMPARE(settings.baud, 2400);
        QCOMPARE(settings.dataBits, 8);
        QCOMPARE(settings.parity, false);
        QCOMPARE(settings.stopBits, 1);
        QCOMPARE(settings.hardwareFlow, false);
        QCOMPARE(settings.softwareFlow, false);
        port.setPortOpen(false);
        QVERIFY(!port.PortOpen());
    }

    void writesExactlyTheTextGiven_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("one letter, no terminator") << "a" << QByteArray("a");
        QTest::newRow("several letters as one text") << "ab" << QByteArray("ab");
        QTest::newRow("case kept, blanks kept") << " Ab " << QByteArray(" Ab ");
        QTest::newRow("empty text puts nothing on the line") << "" << QByteArray();
        QTest::newRow("Latin-1 byte") << QString(QChar(0xe9)) << QByteArray("\xe9");
    }
    void writesExactlyTheTextGiven() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        PseudoTerminal line;
        CommPort port;
        openPortOn(port, 2, line.devicePath());
        QSignalSpy written(&port, &CommPort::commandWritten);
        QVERIFY(port.Output(text).written);
        port.Output(QString::fromLatin1(Sentinel));
        // No event loop runs here: the bytes must reach the line without one, as they
        // do during a relay sequence's busy wait. Whatever the text put on the line
        // comes before the sentinel.
        QCOMPARE(line.readExactly(int(bytes.size() + Sentinel.size()), 10000), bytes + Sentinel);
        QCOMPARE(written.size(), 2);
        QCOMPARE(written.first().first().toString(), text);
    }

    // The scheduler's way out: the port number, and so "no port", is the link's own.
    void isTheSchedulersLetterLine() {
        PseudoTerminal line;
        CommPort port;
        LetterLine& letters = port;
        QVERIFY(!letters.hasPort()); // port 0 until one is chosen
        openPortOn(port, 3, line.devicePath());
        QVERIFY(letters.hasPort());
        QVERIFY(letters.send(QStringLiteral("B")).written);
        port.Output(QString::fromLatin1(Sentinel));
        QCOMPARE(line.readExactly(int(1 + Sentinel.size()), 10000), "B" + Sentinel);
    }

    void eachTextIsLoggedWhenItHasLeft() {
        // The one line a measurement of the dispatch's lateness reads.
        qm::TestClock clock(QDateTime(QDate(2026, 12, 14), QTime(7, 30, 0, 412)));
        qm::ScopedClock useClock(clock);
        PseudoTerminal line;
        CommPort port;
        openPortOn(port, 2, line.devicePath());
        LogCapture log("quellmark.serial");
        port.Output(QStringLiteral("a"));
        clock.advanceMs(5);
        port.Output(QStringLiteral("BC"));
        // Logged at once, with no event loop running, as during a relay sequence.
        QCOMPARE(LogCapture::lines.filter(QStringLiteral("written at")),
                 (QStringList{QStringLiteral("written at 2026-12-14 07:30:00.412 \"a\""),
                              QStringLiteral("written at 2026-12-14 07:30:00.417 \"BC\"")}));
        QCOMPARE(line.readExactly(3), QByteArray("aBC"));
    }

    void writesKeepTheirOrder() {
        PseudoTerminal line;
        CommPort port;
        openPortOn(port, 2, line.devicePath());
        for (const char* letter : {"B", "C", "a", "r"})
            port.Output(QString::fromLatin1(letter));
        QCOMPARE(line.readExactly(4), QByteArray("BCar"));
    }

    void receivedTextRaisesOnCommAndIsReadWhole() {
        PseudoTerminal line;
        CommPort port;
        openPortOn(port, 3, line.devicePath());
        QSignalSpy onComm(&port, &CommPort::OnComm);
        QVERIFY(line.send("v03/10/05:OK."));
        QVERIFY(onComm.wait(2000));
        QTRY_COMPARE(port.InBufferCount(), 13);
        QCOMPARE(port.Input(), QStringLiteral("v03/10/05:OK."));
        QCOMPARE(port.InBufferCount(), 0);
        QCOMPARE(port.Input(), QString());
    }

    void unreadTextRaisesOnCommAgain() {
        PseudoTerminal line;
        CommPort port;
        openPortOn(port, 3, line.devicePath());
        QSignalSpy onComm(&port, &CommPort::OnComm);
        QVERIFY(line.send("OK."));
        QVERIFY(onComm.wait(2000));
        // Nobody reads: the link keeps saying that text is waiting.
        QTRY_VERIFY_WITH_TIMEOUT(onComm.size() >= 3, 10000);
        port.Input();
        onComm.clear();
        // Several of the link's re-raise intervals (100 ms) pass without a new event.
        QVERIFY(runTimerPeriods(100, 4));
        QCOMPARE(onComm.size(), 0);
    }

    void textSentBeforeOpeningIsDropped() {
        PseudoTerminal line;
        {
            // Someone had the device and left text behind.
            QVERIFY(line.send("stale."));
            QTest::qWait(50);
        }
        CommPort port;
        openPortOn(port, 4, line.devicePath());
        QSignalSpy onComm(&port, &CommPort::OnComm);
        QVERIFY(line.send("OK."));
        QVERIFY(onComm.wait(2000));
        QTRY_COMPARE(port.InBufferCount(), 3);
        QCOMPARE(port.Input(), QStringLiteral("OK."));
    }

    void openFailureRaisesWithTheReason() {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("no-such-device"));
        mapPort(5, missing);
        CommPort port;
        port.setCommPort(5);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot open port 5"));
        try {
            port.setPortOpen(true);
            QFAIL("opening a missing device must fail");
        } catch (const qm::RunTimeError& error) {
            QCOMPARE(error.number(), qm::RunTimeError::PortOpenFailed);
            QVERIFY2(error.description().contains(missing), qPrintable(error.description()));
            QVERIFY2(error.description().contains(QStringLiteral("No such file or directory")),
                     qPrintable(error.description()));
        }
        QVERIFY(!port.PortOpen());
    }

    void portNumberBelowOneCannotOpen_data() {
        QTest::addColumn<int>("number");
        QTest::newRow("no port") << 0;
        QTest::newRow("negative") << -2;
    }
    void portNumberBelowOneCannotOpen() {
        QFETCH(int, number);
        CommPort port;
        port.setCommPort(number);
        try {
            port.setPortOpen(true);
            QFAIL("opening a port number below 1 must fail");
        } catch (const qm::RunTimeError& error) {
            QCOMPARE(error.number(), qm::RunTimeError::InvalidPortNumber);
        }
        QVERIFY(!port.PortOpen());
    }

    void writeWithoutAnOpenPortIsIgnoredAndLogged() {
        CommPort port; // port 0: never opened
        QSignalSpy written(&port, &CommPort::commandWritten);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no open serial port.*port 0.*A"));
        const qm::WriteOutcome outcome = port.Output(QStringLiteral("A"));
        QVERIFY(!outcome.written);
        QCOMPARE(outcome.reason, QStringLiteral("no open serial port"));
        QCOMPARE(written.size(), 0);
        QCOMPARE(port.InBufferCount(), 0);
        QCOMPARE(port.Input(), QString());
    }

    void lostDeviceIsReportedAndReopenedWhenBack() {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("alarm-line"));
        auto first = std::make_unique<PseudoTerminal>();
        QVERIFY(linkDevice(*first, link));
        CommPort port;
        openPort(port, 7, link, 100);
        QSignalSpy status(&port, &CommPort::statusMessage);

        // The adapter is pulled while the port is open.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("device lost on port 7"));
        pullDevice(first, link);
        QVERIFY(status.wait(3000));
        QVERIFY(port.deviceLost());
        QVERIFY(port.PortOpen());
        QVERIFY(status.first().first().toString().contains(QStringLiteral("LOST")));

        // Writes meanwhile neither block nor end the program.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("device lost, command not sent: a"));
        QCOMPARE(port.Output(QStringLiteral("a")).reason, QStringLiteral("serial device lost"));
        QVERIFY(runTimerPeriods(100, 3)); // a few reconnect attempts find nothing
        QVERIFY(port.deviceLost());

        // The adapter is back, at the same name.
        PseudoTerminal second;
        QVERIFY(linkDevice(second, link));
        QTRY_VERIFY_WITH_TIMEOUT(!port.deviceLost(), 10000);
        QVERIFY(status.last().first().toString().contains(QStringLiteral("RECONNECTED")));
        QVERIFY(port.Output(QStringLiteral("b")).written);
        QCOMPARE(second.readAvailable(), QByteArray("b"));

        // And the line reads again.
        QSignalSpy onComm(&port, &CommPort::OnComm);
        QVERIFY(second.send("OK."));
        QString received;
        QTRY_VERIFY_WITH_TIMEOUT((received += port.Input()).size() >= 3, 10000);
        QCOMPARE(received, QStringLiteral("OK."));
    }

    void writeToAVanishedDeviceIsReportedNotFatal() {
        auto line = std::make_unique<PseudoTerminal>();
        CommPort port;
        openPort(port, 9, line->devicePath(), 100);
        QSignalSpy status(&port, &CommPort::statusMessage);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("device lost on port 9"));
        line.reset();
        // Written before any event tells the link that the device is gone.
        QSignalSpy written(&port, &CommPort::commandWritten);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("lost while writing: B"));
        QCOMPARE(port.Output(QStringLiteral("B")).reason,
                 QStringLiteral("serial device lost while writing"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("device lost, command not sent: C"));
        QVERIFY(!port.Output(QStringLiteral("C")).written);
        QCOMPARE(written.size(), 0);
        QVERIFY(status.wait(3000));
        QVERIFY(port.deviceLost());
        QCOMPARE(status.size(), 1);
    }

    void closingStopsReconnecting() {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("closing-line"));
        auto line = std::make_unique<PseudoTerminal>();
        QVERIFY(linkDevice(*line, link));
        CommPort port;
        openPort(port, 8, link, 50);
        QSignalSpy status(&port, &CommPort::statusMessage);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("device lost on port 8"));
        pullDevice(line, link);
        QVERIFY(status.wait(3000));
        port.setPortOpen(false);
        QVERIFY(!port.deviceLost());
        PseudoTerminal again;
        QVERIFY(linkDevice(again, link));
        // Reconnect attempts every 50 ms would have found it several times over.
        QVERIFY(runTimerPeriods(50, 6));
        QVERIFY(!port.PortOpen());
        QCOMPARE(status.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCommPort)
#include "tst_commport.moc"
