#include "FindControl.h"
#include "PseudoTerminal.h"
#include "ScriptedPresenter.h"
#include "StartedProgram.h"
#include "app/AlarmApplication.h"
#include "app/StatusDisplay.h"
#include "common/Clock.h"
#include "hardware/CommPort.h"
#include "hardware/ReplyHandler.h"
#include "scheduler/Scheduler.h"

#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QtTest>

// The status label `Display` on the real window at its designed size: every text the
// program composes is shown whole and readable, a text from outside that cannot be
// is cut in its middle with "…", and the tool tip always holds the whole text.
class TestStatusDisplay : public QObject {
    Q_OBJECT

    qm::TestClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0, 5))};
    ScriptedPresenter boxes;
    QTemporaryDir drive;
    QTemporaryDir runtime;

    static StatusDisplay& display(AlarmApplication& app) {
        return control<StatusDisplay>(app.window(), "Display");
    }

    // The text as painted fits the label's inside, at a readable size.
    static bool readable(const StatusDisplay& label, QString& why) {
        const QRect room = label.contentsRect();
        const QRect needed = QFontMetrics(label.shownFont(), &label)
                                 .boundingRect(room, label.shownFlags(), label.shownText());
        why = QStringLiteral("\"%1\" at %2 pt needs %3x%4 in %5x%6")
                  .arg(label.shownText())
                  .arg(label.shownFont().pointSizeF())
                  .arg(needed.width())
                  .arg(needed.height())
                  .arg(room.width())
                  .arg(room.height());
        return needed.width() <= room.width() && needed.height() <= room.height() &&
               label.shownFont().pointSizeF() >= StatusDisplay::MinimumPointSize;
    }

    std::unique_ptr<AlarmApplication> start(const QString& line) { return startProgram(line); }

private slots:
    void initTestCase() {
        // This test's own port locks: the line it pulls leaves its lock held till the
        // end of the test, and the line's number may meanwhile go to another test.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        qputenv("QUELLMARK_DRIVE_C", drive.path().toLocal8Bit());
        QDir(drive.path()).mkdir("QUELMARK");
    }
    void init() {
        boxes = ScriptedPresenter();
        qm::setClock(&clock);
        qm::setPresenter(&boxes);
    }
    void cleanup() {
        qm::setClock(nullptr);
        qm::setPresenter(nullptr);
    }

    // Each text reaches the label the way the program sends it: from the serial
    // link, the scheduler, the reply handler, or the window itself (the loads, the
    // leave handler). "whole": the program composed it, so it must be readable as
    // it stands; otherwise the outside words in it are too long and give way.
    void composedTextsAreShownWhole_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("fullSize"); // at the label's own font
        const QString longDescription =
            QStringLiteral("Annual shutdown for the relining of furnace 2, the overhaul of the "
                           "press line and the inventory of the yard, stores and spare parts; "
                           "the night shift comes in on the Monday after for the restart");
        QTest::newRow("ready") << "window"
                               << "READY." << true << true;
        QTest::newRow("command sent") << "scheduler"
                                      << "COMMAND SENT" << true << true;
        QTest::newRow("item count") << "window"
                                    << "120 Scheduled Items." << true << true;
        QTest::newRow("circuit's version") << "reply"
                                           << "v03/10/05:OK" << true << true;
        QTest::newRow("one file problem") << "window"
                                          << "SCHEDULE FILE PROBLEM: ALARM.DAT" << true << false;
        QTest::newRow("three file problems")
            << "window"
            << "SCHEDULE FILE PROBLEM: ALARM.DAT, ALARMAUX.DAT, HOLIDAY.DAT" << true << false;
        QTest::newRow("same-minute rows in both tables")
            << "window"
            << "SAME-MINUTE ROWS: ALARM.DAT, ALARMAUX.DAT" << true << false;
        QTest::newRow("port lost")
            << "port"
            << "SERIAL PORT 1 LOST: Input/output error - RECONNECTING..." << true << false;
        QTest::newRow("port 12 lost, long device error")
            << "port"
            << "SERIAL PORT 12 LOST: The device was unplugged or switched off, or its driver "
               "failed - RECONNECTING..."
            << true << false;
        QTest::newRow("port back") << "port"
                                   << "SERIAL PORT 12 RECONNECTED" << true << false;
        QTest::newRow("holiday") << "scheduler"
                                 << "HOLIDAY Christmas Day" << true << false;
        QTest::newRow("holiday, long description")
            << "scheduler" << QStringLiteral("HOLIDAY ") + longDescription << false << false;
        QTest::newRow("long reply")
            << "reply" << QStringLiteral("ERR:") + QString(200, u'#') << false << false;
        QTest::newRow("port lost, endless device error")
            << "port"
            << QStringLiteral("SERIAL PORT 12 LOST: %1 - RECONNECTING...").arg(longDescription)
            << false << false;
    }
    void composedTextsAreShownWhole() {
        QFETCH(QString, source);
        QFETCH(QString, text);
        QFETCH(bool, whole);
        QFETCH(bool, fullSize);
        auto app = start("0 C:");
        QVERIFY(app);
        StatusDisplay& label = display(*app);
        if (source == "port")
            emit control<CommPort>(app->engine()).statusMessage(text);
        else if (source == "scheduler")
            emit control<Scheduler>(app->engine()).statusTextChanged(text);
        else if (source == "reply")
            emit control<ReplyHandler>(app->engine()).displayCaption(text);
        else
            label.setText(text);

        QCOMPARE(label.text(), text); // as the program and its tests read it
        QCOMPARE(label.toolTip(), text);
        QString why;
        QVERIFY2(readable(label, why), qPrintable(why));
        if (whole) {
            QCOMPARE(label.shownText(), text);
        } else {
            // Cut in the middle: the start and the end stay.
            const QStringList ends = label.shownText().split(QStringLiteral("…"));
            QCOMPARE(ends.size(), 2);
            QVERIFY(text.startsWith(ends.first()) && text.endsWith(ends.last()));
            QVERIFY2(ends.first().size() > 10 && ends.last().size() > 10, qPrintable(why));
        }
        if (fullSize)
            QCOMPARE(label.shownFont().pointSizeF(), label.font().pointSizeF());
        QVERIFY(!label.grab().isNull()); // paints
    }

    // The cut keeps the start and the end, and never halves a character.
    void cutKeepsBothEnds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("cut");
        QTest::newRow("even") << "ABCDEFGH" << 4 << "AB…GH";
        QTest::newRow("odd: the start's share rounded up") << "ABCDEFGH" << 5 << "ABC…GH";
        QTest::newRow("nothing kept") << "ABCDEFGH" << 0 << "…";
        QTest::newRow("emoji at the start's end")
            << QString::fromUtf8("A🎄BCDEF") << 4 << QString::fromUtf8("A…EF");
        QTest::newRow("emoji at the end's start")
            << QString::fromUtf8("ABCDE🎄F") << 4 << QString::fromUtf8("AB…F");
    }
    void cutKeepsBothEnds() {
        QFETCH(QString, text);
        QFETCH(int, kept);
        QFETCH(QString, cut);
        QCOMPARE(StatusDisplay::cutMiddle(text, kept), cut);
    }

    // All three files unreadable at start-up: the longest text of the loads, as the
    // window shows it.
    void threeFileProblemsAtStartUp() {
        QTemporaryDir drive3;
        qputenv("QUELLMARK_DRIVE_D", drive3.path().toLocal8Bit());
        // A folder where each file should be: none can be read.
        for (const char* name :
             {"QUELMARK/ALARM.DAT", "QUELMARK/ALARMAUX.DAT", "QUELMARK/HOLIDAY.DAT"})
            QVERIFY(QDir(drive3.path()).mkpath(name));
        auto app = start("0 D:");
        QVERIFY(app);
        StatusDisplay& label = display(*app);
        QCOMPARE(label.text(),
                 QStringLiteral("SCHEDULE FILE PROBLEM: ALARM.DAT, ALARMAUX.DAT, HOLIDAY.DAT"));
        QCOMPARE(label.shownText(), label.text());
        QString why;
        QVERIFY2(readable(label, why), qPrintable(why));
    }

    // The adaptor pulled while running: the serial link's own text, with the
    // system's reason, on the real window.
    void portLostOnTheRealLine() {
        QTemporaryDir links;
        const QString link = links.filePath(QStringLiteral("com12"));
        auto line = std::make_unique<PseudoTerminal>();
        QVERIFY(QFile::link(line->devicePath(), link));
        qputenv("QUELLMARK_COM12", link.toLocal8Bit());
        auto app = start("12 C:");
        QVERIFY(app);
        StatusDisplay& label = display(*app);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("device lost on port 12"));
        line.reset();
        // Its number may go to another test's line at once: never reopened here.
        QVERIFY(QFile::remove(link));
        QTRY_VERIFY_WITH_TIMEOUT(label.text().startsWith(QStringLiteral("SERIAL PORT 12 LOST: ")),
                                 5000);
        QVERIFY(label.text().endsWith(QStringLiteral(" - RECONNECTING...")));
        QCOMPARE(label.shownText(), label.text());
        QCOMPARE(label.toolTip(), label.text());
        QString why;
        QVERIFY2(readable(label, why), qPrintable(why));
    }

    // A text set through the plain label still gets its tool tip, and a new text is
    // fitted afresh.
    void textSetAsAPlainLabelIsFittedToo() {
        auto app = start("0 C:");
        QVERIFY(app);
        QLabel& plain = control<QLabel>(app->window(), "Display");
        const QString text =
            QStringLiteral("SCHEDULE FILE PROBLEM: ALARM.DAT, ALARMAUX.DAT, HOLIDAY.DAT");
        plain.setText(text);
        QVERIFY(QTest::qWaitForWindowExposed(&app->window()));
        plain.repaint();
        QCOMPARE(plain.toolTip(), text);
        StatusDisplay& label = display(*app);
        QCOMPARE(label.shownText(), text);
        QString why;
        QVERIFY2(readable(label, why), qPrintable(why));
    }
};

QTEST_MAIN(TestStatusDisplay)
#include "tst_status_display.moc"
