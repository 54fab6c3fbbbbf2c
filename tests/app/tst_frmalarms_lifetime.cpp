#include "FindControl.h"
#include "PseudoTerminal.h"
#include "StartedProgram.h"
#include "app/AlarmApplication.h"
#include "common/Presenter.h"
#include "hardware/ReplyHandler.h"
#include "windows/cfrmAbout.h"

#include <QApplication>
#include <QDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

// The program runs unattended, often with its window hidden or shrunk to the status
// strip: a box shown and closed meanwhile must never end it. These tests run the
// application's own event loop with the real boxes, as the program does.
class TestFrmAlarmsLifetime : public QObject {
    Q_OBJECT

    static constexpr int StillRunning = 42;
    QTemporaryDir drive;

    // Runs the application's event loop: `scenario` opens a box, a watcher closes
    // each modal box as an operator would, and the loop is ended with StillRunning
    // once the scenario is over and the events it left have run. Any other result
    // means the program ended by itself.
    static int runProgram(const std::function<void()>& scenario) {
        QTimer closer;
        closer.setInterval(50);
        QObject::connect(&closer, &QTimer::timeout, [] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box && !qobject_cast<QProgressDialog*>(box)) // printing closes its own box
                box->accept();
        });
        closer.start();
        QTimer finish;
        finish.setSingleShot(true);
        finish.setInterval(500);
        QObject::connect(&finish, &QTimer::timeout, [] { QCoreApplication::exit(StillRunning); });
        QTimer::singleShot(0, &finish, [&] {
            scenario();
            finish.start();
        });
        return QApplication::exec();
    }

private slots:
    void initTestCase() {
        qputenv("QUELLMARK_DRIVE_C", drive.path().toLocal8Bit());
        QDir(drive.path()).mkdir("QUELMARK");
        qputenv("QUELLMARK_PRINT_PDF", drive.filePath("print.pdf").toLocal8Bit());
        qm::setPresenter(nullptr); // the real boxes
    }

    void closedBoxNeverEndsTheProgram_data() {
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("stealth");
        QTest::addColumn<QString>("box");
        const QList<std::tuple<const char*, QString, bool>> modes{
            {"stealth", QString(), true},
            {"HIDE", QStringLiteral("HIDE"), false},
            {"PANEL", QStringLiteral("PANEL"), false},
            {"PANEL HIDE", QStringLiteral("PANEL HIDE"), false},
        };
        for (const auto& [mode, words, stealth] : modes)
            for (const char* box : {"hardware report", "input box", "About", "print progress"})
                QTest::addRow("%s, %s", mode, box) << words << stealth << QString(box);
    }
    void closedBoxNeverEndsTheProgram() {
        QFETCH(QString, words);
        QFETCH(bool, stealth);
        QFETCH(QString, box);
        PseudoTerminal line;
        qputenv("QUELLMARK_COM6", line.devicePath().toLocal8Bit());
        AlarmApplication quellmark(QStringLiteral("6 C: ") + words, InWindowThread);
        QCOMPARE(quellmark.start(), AlarmApplication::StartResult::Running);
        quellmark.show();
        frmAlarms& window = quellmark.window();
        auto click = [&](const char* name) { control<QPushButton>(window, name).click(); };
        auto& replies = control<ReplyHandler>(quellmark.engine());
        if (box == QLatin1String("hardware report")) {
            click("cmdStatus"); // before hiding, as an operator would
            QCOMPARE(line.readAvailable(1000).right(1), QByteArray("A"));
        }
        if (stealth)
            click("cmdStealth");
        QCOMPARE(window.isVisible(), !words.contains(QLatin1String("HIDE")) && !stealth);
        QSignalSpy ended(&quellmark, &AlarmApplication::programEnded);

        const int result = runProgram([&] {
            if (box == QLatin1String("hardware report")) {
                QSignalSpy shown(&replies, &ReplyHandler::displayCaption);
                line.send("v03/10/05:OK.");
                QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty() && !replies.CommBusy, 15000);
                QVERIFY(!replies.StatusRequested); // the report was shown
            } else if (box == QLatin1String("input box")) {
                click("cmdCustomCommand");
            } else if (box == QLatin1String("About")) {
                click("cmdAbout");
            } else {
                click("cmdPrint");
                QVERIFY(QFileInfo(drive.filePath("print.pdf")).size() > 0);
            }
        });
        QCOMPARE(result, StillRunning);
        QCOMPARE(ended.size(), 0);
        QVERIFY(control<QTimer>(quellmark, "Timer1").isActive());
    }

    void quitStillEndsTheProgram() {
        AlarmApplication quellmark(QStringLiteral("0 C: HIDE"), InWindowThread);
        QCOMPARE(quellmark.start(), AlarmApplication::StartResult::Running);
        QObject::connect(&quellmark, &AlarmApplication::programEnded, qApp, &QCoreApplication::exit,
                         Qt::QueuedConnection);
        quellmark.show();
        const int result =
            runProgram([&] { control<QPushButton>(quellmark.window(), "cmdQuit").click(); });
        QCOMPARE(result, 0);
    }
};

QTEST_MAIN(TestFrmAlarmsLifetime)
#include "tst_frmalarms_lifetime.moc"
