/*
 * Drives each manual button of the hardware controls against a port opened on a real
 * pseudo-terminal. Each test then checks the bytes that arrive, and it checks the test-clock time
 * of every write through the port's commandWritten signal. Each test gets a fresh line, clock,
 * port, reply handler and controls from init. The controls hold some of these by reference, so
 * cleanup tears them down before the clock and presenter are unset. Relay patterns sleep on the
 * test clock, so their timings are exact milliseconds rather than real waits.
 */
#include "FedReplies.h"
#include "OpenPortOn.h"
#include "PseudoTerminal.h"
#include "ScriptedPresenter.h"

#include "common/Clock.h"
#include "common/RelayPlayer.h"
#include "hardware/CommPort.h"
#include "hardware/HardwareControls.h"
#include "hardware/ReplyHandler.h"

#include <QtTest>

// The manual hardware buttons: the exact bytes each puts on a real pseudo-terminal,
// and the waits of the relay patterns on the test clock.
class TestHardwareControls : public QObject {
    Q_OBJECT
private slots:
    void init() {
        line = std::make_unique<PseudoTerminal>();
        QVERIFY(line->isValid());
        clock = std::make_unique<qm::TestClock>(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        qm::setClock(clock.get());
        qm::setPresenter(&presenter);
        presenter.boxes.clear();
        presenter.inputs.clear();
        presenter.inputRequests.clear();
        port = std::make_unique<CommPort>();
        openPortOn(*port, 1, line->devicePath());
        port->setInputLen(0);
        replies = std::make_unique<ReplyHandler>(fed);
        controls = std::make_unique<HardwareControls>(*port, *replies, player);
        writes.clear();
        // Each write is recorded as text@milliseconds after start(), read from the test clock, so
        // a pattern's sleeps show as exact offsets such as C@5000.
        connect(port.get(), &CommPort::commandWritten, this, [this](const QString& text) {
            const qint64 atMs = start().msecsTo(qm::clock().now());
            writes.append(QStringLiteral("%1@%2").arg(text).arg(atMs));
        });
    }
    void cleanup() {
        // The controls go first because they hold the port and reply handler by reference; the
        // global clock and presenter are unset last so no later test reaches these objects.
        controls.reset();
        replies.reset();
        port.reset();
        line.reset();
        qm::setClock(nullptr);
        qm::setPresenter(nullptr);
    }

    void testAlarmWritesOneLetterPerButton_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("bytes");
        // Rows 0 to 2 are the three Test Alarm buttons, each writing one lower-case letter;
        // indices outside that range must leave the line silent.
        QTest::newRow("Test Alarm 'A'") << 0 << QByteArray("a");
        QTest::newRow("Test Alarm 'B'") << 1 << QByteArray("b");
        QTest::newRow("Test Alarm 'C'") << 2 << QByteArray("c");
        QTest::newRow("index 3 writes nothing") << 3 << QByteArray();
        QTest::newRow("index -1 writes nothing") << -1 << QByteArray();
    }
    void testAlarmWritesOneLetterPerButton() {
        QFETCH(int, index);
        QFETCH(QByteArray, bytes);
        controls->testAlarm(index);
        QCOMPARE(line->readAvailable(bytes.isEmpty() ? 300 : 1000), bytes);
    }

    void relayButtonsWriteTheirLetter() {
        controls->auxOn();
        QCOMPARE(line->readAvailable(), QByteArray("B"));
        controls->auxOff();
        QCOMPARE(line->readAvailable(), QByteArray("C"));
    }

    void hardwareStatusAsksAfterSettingTheRequest() {
        bool requestedWhenWritten = false;
        // This captures the flag at the moment the letter leaves, so the test proves the request
        // is set before the write and an early answer is already expected.
        connect(port.get(), &CommPort::commandWritten, this,
                [&] { requestedWhenWritten = replies->StatusRequested; });
        QVERIFY(!replies->StatusRequested);
        controls->hardwareStatus();
        QCOMPARE(line->readAvailable(), QByteArray("A"));
        QVERIFY(requestedWhenWritten);
        QVERIFY(replies->StatusRequested);
        QVERIFY(presenter.boxes.isEmpty()); // nothing shown until the circuit answers
    }

    void relayPatternsWriteTheirLettersAtTheirTimes_data() {
        QTest::addColumn<bool>("patternB");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("timedWrites"); // letter@milliseconds from the click
        // AUX A writes B at once, C after 5 s, then two Cs at 7 s. AUX B adds a C at 2 s and a B
        // at 3 s, and both patterns end at 7000 ms.
        QTest::newRow("AUX A") << false << QByteArray("BCCC")
                               << QStringList{"B@0", "C@5000", "C@7000", "C@7000"};
        QTest::newRow("AUX B") << true << QByteArray("BCBCCC")
                               << QStringList{"B@0",    "C@2000", "B@3000",
                                              "C@5000", "C@7000", "C@7000"};
    }
    void relayPatternsWriteTheirLettersAtTheirTimes() {
        QFETCH(bool, patternB);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, timedWrites);

        patternB ? controls->auxPatternB() : controls->auxPatternA();

        QCOMPARE(writes, timedWrites);
        // The sleeps add up to the last write's offset, 7000 ms, so no wait is left after the
        // final letters.
        QCOMPARE(clock->totalSleptMs(), 7000);
        QCOMPARE(line->readExactly(int(bytes.size())), bytes);
        QCOMPARE(line->readAvailable(200), QByteArray());
    }

    void pressDuringARelayPatternWaitsForItsEnd() {
        // The pattern's waits are timer steps; a button pressed meanwhile plays once
        // the pattern's last letter is out, never into it.
        clock->holdSteps();
        controls->auxPatternA();
        controls->testAlarm(0);
        // After the first step only B is out; the button pressed meanwhile has not played.
        QCOMPARE(writes, QStringList{"B@0"});
        clock->advanceMs(5000);
        clock->runDueSteps();
        QCOMPARE(writes, (QStringList{"B@0", "C@5000"}));
        clock->advanceMs(2000);
        clock->runDueSteps();
        // At 7000 ms the pattern's last two Cs go out, and the queued Test Alarm 'A' follows at
        // the same instant, leaving the player idle.
        QCOMPARE(writes, (QStringList{"B@0", "C@5000", "C@7000", "C@7000", "a@7000"}));
        QVERIFY(!player.busy());
    }

    void customCommandWritesTheTextUnchanged_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("two letters as one text") << "ab" << QByteArray("ab");
        // A cancelled input box gives the empty text, which is still recorded as a write at 0 ms
        // but puts no byte on the line.
        QTest::newRow("Cancel writes the empty text") << "" << QByteArray();
        QTest::newRow("lower case kept") << "x" << QByteArray("x");
        QTest::newRow("blanks kept") << " A " << QByteArray(" A ");
    }
    void customCommandWritesTheTextUnchanged() {
        QFETCH(QString, answer);
        QFETCH(QByteArray, bytes);
        controls->customCommand(answer);
        QCOMPARE(writes, QStringList{answer + QStringLiteral("@0")});
        QCOMPARE(line->readAvailable(bytes.isEmpty() ? 300 : 1000), bytes);
    }

    void buttonsWithoutAnOpenPortDoNothingHarmful() {
        // Port 0 is never opened, so each write fails with a logged warning; the status button
        // still sets the request flag although its letter never leaves.
        CommPort closed; // port 0, as when the command line names none
        ReplyHandler handler(fed);
        HardwareControls unconnected(closed, handler, player);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no open serial port"));
        unconnected.testAlarm(0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no open serial port"));
        unconnected.hardwareStatus();
        QVERIFY(handler.StatusRequested);
    }

private:
    // This is the same instant init gives the test clock, so writes are timed from the start of
    // each test.
    static QDateTime start() { return QDateTime(QDate(2026, 12, 14), QTime(9, 0)); }

    std::unique_ptr<PseudoTerminal> line;
    std::unique_ptr<qm::TestClock> clock;
    ScriptedPresenter presenter;
    FedReplies fed;
    std::unique_ptr<CommPort> port;
    std::unique_ptr<ReplyHandler> replies;
    // The player is declared before the controls, which hold it by reference, so it outlives them
    // when the fixture is destroyed.
    RelayPlayer player;
    std::unique_ptr<HardwareControls> controls;
    QStringList writes;
};

QTEST_GUILESS_MAIN(TestHardwareControls)
#include "tst_hardwarecontrols.moc"
