/*
 * Runs the virtual alarm circuit at QM_CIRCUIT_PATH as a child process and talks to it through
 * CommPort on the serial device it prints. Each test starts the circuit, opens a port on it with
 * openPortOn, sends letters with Output and reads replies with Input. It then checks the circuit's
 * standard output log of the letters received. The last test wires ReplyHandler and
 * HardwareControls to the port, so the status report is built from a real reply. stopCircuit ends
 * each run and requires a clean exit.
 */
#include "OpenPortOn.h"
#include "ScriptedPresenter.h"

#include "common/RelayPlayer.h"
#include "hardware/CommPort.h"
#include "hardware/HardwareControls.h"
#include "hardware/ReplyHandler.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

// The built virtual alarm circuit, talked to through the serial link as the
// program does.
class TestAlarmCircuit : public QObject {
    Q_OBJECT

    // Starts the circuit; returns the device path it printed.
    QString startCircuit(QProcess& circuit, const QStringList& arguments) {
        // The circuit prints its device path as its first line. This waits up to 5 s for the start
        // and 5 more for that line. The result is an empty string when the process does not start
        // or prints nothing in time.
        circuit.setProgram(QStringLiteral(QM_CIRCUIT_PATH));
        circuit.setArguments(arguments);
        circuit.start();
        if (!circuit.waitForStarted(5000))
            return {};
        QDeadlineTimer deadline(5000);
        while (!circuit.canReadLine() && !deadline.hasExpired())
            circuit.waitForReadyRead(100);
        return QString::fromLocal8Bit(circuit.readLine()).trimmed();
    }

    static QString readAllOf(CommPort& port, int expectedSize) {
        // Polls every 20 ms, appending what the port holds, until expectedSize characters have
        // arrived or 5 s pass. A short result then fails the caller's comparison.
        QString received;
        QDeadlineTimer deadline(5000);
        while (received.size() < expectedSize && !deadline.hasExpired()) {
            QTest::qWait(20);
            received += port.Input();
        }
        return received;
    }

    // Stops the circuit the way a service manager does.
    static void stopCircuit(QProcess& circuit) {
        // QProcess::terminate sends SIGTERM on Unix, and the circuit must then exit by itself with
        // code 0 within 5 s. A failed check here returns only from this helper.
        circuit.terminate();
        QVERIFY(circuit.waitForFinished(5000));
        QCOMPARE(circuit.exitStatus(), QProcess::NormalExit);
        QCOMPARE(circuit.exitCode(), 0);
    }

private slots:
    void answersTheStatusQueryAndLogsLetters() {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("circuit"));
        QProcess circuit;
        const QString device = startCircuit(circuit, {QStringLiteral("--link"), link});
        QVERIFY(device.startsWith(QStringLiteral("/dev/")));
        // With --link the circuit also makes a symbolic link to its device, and the port is opened
        // through that link.
        QCOMPARE(QFileInfo(link).symLinkTarget(), device);

        CommPort port;
        openPortOn(port, 3, link);
        port.setInputLen(0);
        port.Output(QStringLiteral("A"));
        // The status query brings the 12-character firmware string plus a period, 13 characters in
        // all.
        QCOMPARE(readAllOf(port, 13), QStringLiteral("v03/10/05:OK."));

        for (const char* letter : {"a", "e", "B", "C", "z"})
            port.Output(QString::fromLatin1(letter));
        QString log;
        // 'z' is sent last, so once it appears the earlier letters have been logged too. The log
        // is accumulated because readAllStandardOutput hands each byte out only once.
        QTRY_VERIFY_WITH_TIMEOUT((log += QString::fromLocal8Bit(circuit.readAllStandardOutput()))
                                     .contains(QStringLiteral("'z'")),
                                 5000);
        QVERIFY(log.contains(QStringLiteral("'A'  status query")));
        QVERIFY(log.contains(QStringLiteral("'a'  ring pattern A")));
        QVERIFY(log.contains(QStringLiteral("'e'  buzzer on for 2 seconds")));
        QVERIFY(log.contains(QStringLiteral("'B'  aux relay on")));
        QVERIFY(log.contains(QStringLiteral("'C'  aux relay off")));
        QVERIFY(log.contains(QStringLiteral("'z'  unknown letter")));

        port.setPortOpen(false);
        stopCircuit(circuit);
        // Stopping the circuit must also remove the link it made.
        QVERIFY(!QFileInfo::exists(link) && !QFileInfo(link).isSymLink());
    }

    // The string given with --firmware decides what the circuit logs for the buzzer letters 'd'
    // and 'r'.
    void firmwareDecidesTheBuzzerLetters_data() {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QString>("dMeaning");
        QTest::addColumn<QString>("rMeaning");
        QTest::newRow("full firmware") << "v03/10/05:OK"
                                       << "buzzer on for 1 second"
                                       << "buzzer on for 15 seconds";
        QTest::newRow("ten-second firmware") << "v10/10/04:OK"
                                             << "buzzer on for 10 seconds"
                                             << "not supported";
        QTest::newRow("other firmware") << "v01/01/01:OK"
                                        << "not supported"
                                        << "not supported";
    }
    void firmwareDecidesTheBuzzerLetters() {
        QFETCH(QString, firmware);
        QFETCH(QString, dMeaning);
        QFETCH(QString, rMeaning);
        QProcess circuit;
        const QString device = startCircuit(circuit, {QStringLiteral("--firmware"), firmware});
        QVERIFY(!device.isEmpty());
        CommPort port;
        openPortOn(port, 4, device);
        port.Output(QStringLiteral("d"));
        port.Output(QStringLiteral("r"));
        port.Output(QStringLiteral("A"));
        // The reply is the given firmware string and a period, so the expected size is its length
        // plus one.
        QCOMPARE(readAllOf(port, int(firmware.size()) + 1), firmware + QStringLiteral("."));
        QString log;
        QTRY_VERIFY_WITH_TIMEOUT((log += QString::fromLocal8Bit(circuit.readAllStandardOutput()))
                                     .contains(QStringLiteral("'A'")),
                                 5000);
        // lineOf returns the first log line holding the quoted letter, or an empty string, which
        // fails the checks below.
        const QStringList lines = log.split(QLatin1Char('\n'));
        const auto lineOf = [&](const QString& letter) {
            for (const QString& line : lines)
                if (line.contains(letter))
                    return line;
            return QString();
        };
        QVERIFY2(lineOf(QStringLiteral("'d'")).contains(dMeaning), qPrintable(log));
        QVERIFY2(lineOf(QStringLiteral("'r'")).contains(rMeaning), qPrintable(log));
        stopCircuit(circuit);
    }

    // The circuit plays one that stopped answering (--silent, SIGUSR1) and one that
    // answers again (SIGUSR2); its line stays up throughout.
    void stopsAnsweringAndAnswersAgainOnSignals() {
        QProcess circuit;
        const QString device = startCircuit(circuit, {QStringLiteral("--silent")});
        QVERIFY(!device.isEmpty());
        CommPort port;
        openPortOn(port, 6, device);
        QString log;
        // times counts occurrences over the whole accumulated log, so the second stop needs two
        // announcements.
        const auto logShows = [&](const QString& text, int times = 1) {
            log += QString::fromLocal8Bit(circuit.readAllStandardOutput());
            return log.count(text) >= times;
        };
        // Letters go out in order: once the next letter is printed, a reply to the
        // query would have been written before it.
        const auto noReplyTo = [&](const QString& next) {
            port.Output(QStringLiteral("A"));
            port.Output(next);
            QTRY_VERIFY(logShows(QStringLiteral("'%1'").arg(next)));
            // Once the next letter is logged, a further 200 ms passes before the port must still
            // be empty.
            QTest::qWait(200);
            QCOMPARE(port.Input(), QString());
        };

        // Started with --silent, the circuit announces that it stops answering and logs each
        // letter it gets as ignored.
        QTRY_VERIFY(logShows(QStringLiteral("circuit stops answering")));
        noReplyTo(QStringLiteral("a"));
        QVERIFY2(log.contains(QStringLiteral("'A'  ignored: not answering\n")), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("'a'  ignored: not answering\n")));

        ::kill(pid_t(circuit.processId()), SIGUSR2);
        // After SIGUSR2 it must log that it answers again and reply to the query in full; after
        // SIGUSR1 it must announce a second stop.
        QTRY_VERIFY(logShows(QStringLiteral("circuit answers again")));
        port.Output(QStringLiteral("A"));
        QCOMPARE(readAllOf(port, 13), QStringLiteral("v03/10/05:OK."));

        ::kill(pid_t(circuit.processId()), SIGUSR1);
        QTRY_VERIFY(logShows(QStringLiteral("circuit stops answering"), 2));
        noReplyTo(QStringLiteral("z"));

        port.setPortOpen(false);
        stopCircuit(circuit);
    }

    void hardwareStatusButtonBringsTheReport() {
        QProcess circuit;
        const QString device = startCircuit(circuit, {});
        CommPort port;
        openPortOn(port, 5, device);
        ReplyHandler replies(port);
        QStringList boxes; // the boxes the handler asks the window for
        QObject::connect(&replies, &ReplyHandler::boxRequested,
                         [&](const QString& text, bool) { boxes << text; });
        // The handler reads the port on each OnComm event and raises boxRequested and
        // displayCaption, which the lambdas record.
        QObject::connect(&port, &CommPort::OnComm, &replies, &ReplyHandler::CommPort_OnComm);
        QString display;
        QObject::connect(&replies, &ReplyHandler::displayCaption,
                         [&](const QString& text) { display = text; });
        RelayPlayer player;
        HardwareControls controls(port, replies, player);
        controls.hardwareStatus();
        // The report arrives as one box within 10 s. The caption is the firmware reply without its
        // period, and the box text begins with a back-quote and must match exactly.
        QTRY_COMPARE_WITH_TIMEOUT(boxes.size(), 1, 10000);
        QCOMPARE(display, QStringLiteral("v03/10/05:OK"));
        QCOMPARE(boxes.first(),
                 QStringLiteral("`Hardware OK\r\nCPU Version:v03/10/05\r\n\r\n"
                                "Commands Supported:A,B,C,D-R (1-15 Sec)\r\n\r\n"
                                "Software Note:All Alamrm Patterns Can Be Used With This HW"));
        port.setPortOpen(false);
        stopCircuit(circuit);
    }
};

QTEST_GUILESS_MAIN(TestAlarmCircuit)
#include "tst_alarmcircuit.moc"
