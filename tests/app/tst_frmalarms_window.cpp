#include "PseudoTerminal.h"
#include "ScriptedPresenter.h"
#include "app/frmAlarms.h"
#include "common/Clock.h"
#include "hardware/CommPort.h"
#include "schedule/SpreadGrid.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

// The main window's own behaviour: hidden key codes, panel and stealth modes,
// activation and the refused close.
class TestFrmAlarmsWindow : public QObject {
    Q_OBJECT

    qm::TestClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0, 5))};
    ScriptedPresenter boxes;
    QTemporaryDir drive;

    // The window's height in twips, to the nearest pixel.
    static bool hasHeightTwips(const frmAlarms& window, int twips) {
        return std::abs(window.heightTwips() - twips) <= 1440 / window.logicalDpiY();
    }

    // A started, shown and focused window.
    std::unique_ptr<frmAlarms> start(const QString& line) {
        auto window = std::make_unique<frmAlarms>(line);
        if (window->Form_Load() != frmAlarms::LoadResult::Running)
            return nullptr;
        window->show();
        window->activateWindow();
        window->setFocus();
        window->Form_Activate();
        return window;
    }

private slots:
    void initTestCase() {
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

    void quitCode_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ends");
        QTest::newRow("right after start-up") << "5655" << true;
        QTest::newRow("after another character") << "x5655" << true;
        QTest::newRow("after an extra 5") << "55655" << false;
        QTest::newRow("after an extra 6") << "65655" << false;
        QTest::newRow("after another code") << "5566x5655" << true;
        QTest::newRow("interrupted") << "56x55" << false;
    }
    void quitCode() {
        QFETCH(QString, typed);
        QFETCH(bool, ends);
        PseudoTerminal line;
        qputenv("QUELLMARK_COM7", line.devicePath().toLocal8Bit());
        auto window = start("7 C:");
        QVERIFY(window);
        QVERIFY(window->CommPort->PortOpen());
        QSignalSpy ended(window.get(), &frmAlarms::programEnded);
        QTest::keyClicks(window.get(), typed);
        QCOMPARE(ended.size(), ends ? 1 : 0);
        QCOMPARE(window->CommPort->PortOpen(), !ends);
    }

    void fullHeightCodeInPanelModeHoldsUntilTheNextKeyAndResize() {
        auto window = start("0 C: PANEL");
        QVERIFY(window);
        QVERIFY(hasHeightTwips(*window, 1600));
        window->resize(window->width(), window->tw(3000));
        QVERIFY(hasHeightTwips(*window, 1600)); // snaps back
        QTest::keyClicks(window.get(), "5566");
        QVERIFY(hasHeightTwips(*window, 7005));
        window->resize(window->width(), window->tw(5000));
        QCOMPARE(window->height(), window->tw(5000)); // still free while the run is the code
        QTest::keyClicks(window.get(), "a");
        QCOMPARE(window->height(), window->tw(5000)); // the key alone changes nothing
        window->resize(window->width(), window->tw(4000));
        QVERIFY(hasHeightTwips(*window, 1600));
    }

    void refreshCodeReloadsAndSaysSo() {
        auto window = start("0 C:");
        QVERIFY(window);
        window->Grid->setRow(1);
        window->Grid->setCol(10);
        window->Grid->setText("unsaved edit");
        QTest::keyClicks(window.get(), "5556");
        QCOMPARE(boxes.texts(), QStringList{"Schedule Refreshed"});
        QCOMPARE(boxes.boxes[0].style, qm::BoxStyle::Exclamation);
    }

    // A schedule file that does not load completely shows on Display, never in a box
    // that would hold up an unattended start; a refresh after it is mended clears it.
    void scheduleFileProblemShowsOnDisplayWithoutBox() {
        const QString file = drive.filePath("QUELMARK/ALARM.DAT");
        const auto writeFile = [&](const QByteArray& bytes) {
            QFile out(file);
            return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
        };
        const QByteArray header = "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n";
        QVERIFY(writeFile(header + "06:00:00 AM,#####,1,1,1,1,1,0,0,ok\r\n"
                                   "06:00:30 AM,#####,1,1,1,1,1,0,0,seconds\r\n"));
        auto window = start("0 C:");
        QVERIFY(window);
        const auto* display = window->findChild<QLabel*>("Display");
        QVERIFY(display);
        QCOMPARE(display->text(), QStringLiteral("SCHEDULE FILE PROBLEM: ALARM.DAT"));
        QVERIFY(boxes.boxes.isEmpty());
        QCOMPARE(window->findChild<SpreadGrid*>("Grid")->cellText(1, 1), QStringLiteral("06:00"));

        QVERIFY(writeFile(header + "06:00:00 AM,#####,1,1,1,1,1,0,0,ok\r\n"));
        QTest::keyClicks(window.get(), "5556");
        QCOMPARE(boxes.texts(), QStringList{"Schedule Refreshed"});
        QCOMPARE(display->text(), QStringLiteral("READY."));
        QFile::remove(file);
    }

    void keysTypedIntoATableNeverCount() {
        auto window = start("0 C:");
        QVERIFY(window);
        QSignalSpy ended(window.get(), &frmAlarms::programEnded);
        window->Grid->setFocus();
        QTest::keyClicks(window->Grid, "Line 5655");
        if (QWidget* editor = QApplication::focusWidget())
            QTest::keyClicks(editor, "5655");
        QCOMPARE(ended.size(), 0);
        QVERIFY(!window->KeySequence.contains("5655"));
    }

    // The operator's way back to the key codes after editing a table, as the README
    // gives it: a click on the status strip gives the window the focus.
    void clickOnTheStatusStripGivesTheKeyCodesBack() {
        auto window = start("0 C: PANEL");
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QSignalSpy ended(window.get(), &frmAlarms::programEnded);
        auto type = [](const QString& keys) {
            QVERIFY(QApplication::focusWidget());
            QTest::keyClicks(QApplication::focusWidget(), keys);
        };
        type("5566");
        QVERIFY(hasHeightTwips(*window, 7005));
        QTest::mouseClick(window->Grid->viewport(), Qt::LeftButton, {},
                          window->Grid->visualRect(window->Grid->model()->index(0, 9)).center());
        type("x");
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus == window->Grid || window->Grid->isAncestorOf(focus));
        type("x5655"); // into the table's cell: never counts
        QCOMPARE(ended.size(), 0);
        QTest::mouseClick(window->DClock, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), window.get());
        type("x5655");
        QCOMPARE(ended.size(), 1);
    }

    void hideAndPanelWords_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("heightTwips");
        QTest::newRow("plain") << "0 C:" << true << 7005;
        QTest::newRow("hide") << "0 C: HIDE" << false << 7005;
        QTest::newRow("panel") << "0 C: PANEL" << true << 1600;
        QTest::newRow("both") << "0 C: HIDE PANEL" << false << 1600;
    }
    void hideAndPanelWords() {
        QFETCH(QString, line);
        QFETCH(bool, visible);
        QFETCH(int, heightTwips);
        auto window = start(line);
        QVERIFY(window);
        QCOMPARE(window->isVisible(), visible);
        QVERIFY(hasHeightTwips(*window, heightTwips));
        QVERIFY(window->Timer1->isActive()); // the schedules keep running
    }

    void activationFillsLabelsAndLegend() {
        auto window = start("0 C:");
        QVERIFY(window);
        QCOMPARE(window->AlarmPatterns->text(),
                 QStringLiteral("A = #####  (ON FOR FIVE SECONDS)\r\n"
                                "B = ##-##  (ON FOR TWO, OFF FOR ONE, ON FOR TWO)\r\n"
                                "C = #-#-#  (ON / OFF / ON / OFF / ON)"));
        QCOMPARE(window->AlarmPatterns->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(window->AID->text(), QStringLiteral("ALARM #01"));
        QCOMPARE(window->AIDU->text(), QStringLiteral("ALARM #01"));
    }

    void closeFromTheFrameIsRefused() {
        auto window = start("0 C:");
        QVERIFY(window);
        QSignalSpy ended(window.get(), &frmAlarms::programEnded);
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QCOMPARE(ended.size(), 0);
        window->cmdQuit->click();
        QCOMPARE(ended.size(), 1);
    }

    void stealthNeedsAPortAndHides() {
        PseudoTerminal line;
        qputenv("QUELLMARK_COM3", line.devicePath().toLocal8Bit());
        auto window = start("3 C:");
        QVERIFY(window);
        QVERIFY(window->cmdStealth->isEnabled());
        window->cmdStealth->click();
        QVERIFY(!window->isVisible());
        QVERIFY(window->Timer1->isActive());
    }

    void doubleClickAndPanelStartSendTheStatusQuery() {
        PseudoTerminal line;
        qputenv("QUELLMARK_COM4", line.devicePath().toLocal8Bit());
        auto window = start("4 C: PANEL");
        QVERIFY(window);
        QCOMPARE(line.readAvailable(1000), QByteArray("A"));
        QTest::mouseDClick(window.get(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(line.readAvailable(1000), QByteArray("A"));
    }

    // Qt passes a double-click that a control leaves unhandled up to the window; only
    // one on the window's own free area asks the circuit for its status.
    void doubleClickCountsOnlyOnTheFreeArea_data() {
        QTest::addColumn<QString>("target"); // a control's name; empty for the window
        QTest::addColumn<QString>("where");  // "corner", "centre", or "strip" past the tabs
        QTest::addColumn<bool>("sends");
        QTest::newRow("window's free area") << ""
                                            << "corner" << true;
        QTest::newRow("status label") << "Display"
                                      << "centre" << false;
        QTest::newRow("caption label") << "Label1"
                                       << "centre" << false;
        QTest::newRow("legend") << "AlarmPatterns"
                                << "centre" << false;
        QTest::newRow("legend's frame") << "Frame1"
                                        << "corner" << false;
        QTest::newRow("button's edge") << "cmdAbout"
                                       << "corner" << false;
        QTest::newRow("disabled button") << "cmdStealth"
                                         << "centre" << false;
        QTest::newRow("tab strip past the tabs") << "Tabs"
                                                 << "strip" << false;
        QTest::newRow("tab page's margin") << "Tabs"
                                           << "page" << false;
    }
    void doubleClickCountsOnlyOnTheFreeArea() {
        QFETCH(QString, target);
        QFETCH(QString, where);
        QFETCH(bool, sends);
        PseudoTerminal line;
        qputenv("QUELLMARK_COM4", line.devicePath().toLocal8Bit());
        auto window = start("4 C:");
        QVERIFY(window);
        window->cmdStealth->setEnabled(false);
        auto* widget = target.isEmpty() ? window.get() : window->findChild<QWidget*>(target);
        QVERIFY(widget);
        QPoint at = where == "centre" ? widget->rect().center() : QPoint(1, 1);
        if (where == "strip")
            at = QPoint(widget->width() - 3, window->Tabs->tabBar()->height() / 2);
        if (where == "page")
            at = QPoint(widget->width() / 2, widget->height() - 3);
        QVERIFY(widget->rect().contains(at));
        QSignalSpy written(window->CommPort, &CommPort::commandWritten);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        QCOMPARE(written.size(), sends ? 1 : 0);
    }
};

QTEST_MAIN(TestFrmAlarmsWindow)
#include "tst_frmalarms_window.moc"
