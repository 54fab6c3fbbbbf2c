/*
 * Tests cfrmError, the error report window built from a qm::RunTimeError. Its report quotes the
 * About window's version and build captions, so building one loads cfrmAbout without showing it.
 * init unloads that window before each test, and writeStartUpCaptions sets the captions the way
 * start-up would. The tests check the exact CRLF report text, the "ERROR #n" sub-title, the
 * window's look and centring, and that Quit ends both a real exec() and a scripted presenter
 * opening.
 */
#include "ScriptedPresenter.h"
#include "common/Presenter.h"
#include "common/RunTimeError.h"
#include "windows/cfrmAbout.h"
#include "windows/cfrmError.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

namespace {

// Written into the About window and expected verbatim on the report's Version line.
const QString versionText = QStringLiteral("2.5020613");

// What start-up does to the About window before anything can fail.
void writeStartUpCaptions() {
    cfrmAbout::instance().setVersionCaption(versionText);
    cfrmAbout::instance().setProgramCaption(QStringLiteral("QUELLMARK"));
}

} // namespace

// The application error window: its title, report and Quit.
class TestCfrmError : public QObject {
    Q_OBJECT
private slots:
    void init() { cfrmAbout::unload(); }

    void reportIsExact_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // Each section is a heading line, then the value after one leading space, then an empty
        // line. Build is padded with three spaces so its colon lines up under Version's.
        QTest::newRow("full") << "Overflow"
                              << "Quellmark"
                              << "Description:\r\n Overflow\r\n\r\nSource:\r\n Quellmark\r\n\r\n"
                                 "Application Info:\r\n Version: 2.5020613\r\n   Build: 1.0.24\r\n";
        // An empty value keeps its leading space, so the line is a single space: "Description:\r\n
        // \r\n".
        QTest::newRow("empty description")
            << ""
            << "CommPort"
            << "Description:\r\n \r\n\r\nSource:\r\n CommPort\r\n\r\n"
               "Application Info:\r\n Version: 2.5020613\r\n   Build: 1.0.24\r\n";
        QTest::newRow("empty source")
            << "Port already open"
            << ""
            << "Description:\r\n Port already open\r\n\r\nSource:\r\n \r\n\r\n"
               "Application Info:\r\n Version: 2.5020613\r\n   Build: 1.0.24\r\n";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "Description:\r\n \r\n\r\nSource:\r\n \r\n\r\n"
                                       "Application Info:\r\n Version: 2.5020613\r\n"
                                       "   Build: 1.0.24\r\n";
    }
    void reportIsExact() {
        QFETCH(QString, description);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        // Must come before the window is built, because building it reads the About captions.
        writeStartUpCaptions();
        const cfrmError window(qm::RunTimeError(6, description, source));
        QCOMPARE(window.msgText(), expected);
        // The text box shows the same lines.
        QString shown = expected;
        // The text box separates lines with plain "\n", so each CRLF in the report becomes one
        // line break on screen.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(window.findChild<QPlainTextEdit*>(QStringLiteral("Msg"))->toPlainText(), shown);
        // The About window was read, never shown.
        QVERIFY(!cfrmAbout::instance().isVisible());
    }

    void subTitleCarriesTheErrorNumber_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        // The number is printed as a plain signed decimal: zero gives "ERROR #0" and -1 gives
        // "ERROR #-1".
        QTest::newRow("overflow") << qm::RunTimeError::Overflow << "ERROR #6";
        QTest::newRow("port open failed") << qm::RunTimeError::PortOpenFailed << "ERROR #8005";
        QTest::newRow("zero") << 0 << "ERROR #0";
        QTest::newRow("negative") << -1 << "ERROR #-1";
    }
    void subTitleCarriesTheErrorNumber() {
        QFETCH(int, number);
        QFETCH(QString, expected);
        const cfrmError window(qm::RunTimeError(number, QStringLiteral("x"), QStringLiteral("y")));
        QCOMPARE(window.subTitleCaption(), expected);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("SubTitle"))->text(), expected);
    }

    void windowLooksLikeAnErrorReport() {
        const cfrmError window(qm::RunTimeError(52, QStringLiteral("Bad file name or number"),
                                                QStringLiteral("Quellmark")));
        QCOMPARE(window.windowTitle(), QStringLiteral("Application Error"));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("MainTitle"))->text(),
                 QStringLiteral("APPLICATION ERROR"));
        auto* msg = window.findChild<QPlainTextEdit*>(QStringLiteral("Msg"));
        QVERIFY(msg->isReadOnly());
        QCOMPARE(msg->font().family(), QStringLiteral("Courier New"));
        // The text box background must match the window's, so the report reads as part of the
        // window.
        QCOMPARE(msg->palette().color(QPalette::Base), window.palette().color(QPalette::Window));
        // Four labels share the name Image1 and are told apart by an "index" property.
        // findChildren must return them in index order 0 to 3.
        const QList<QLabel*> images = window.findChildren<QLabel*>(QStringLiteral("Image1"));
        QCOMPARE(images.size(), 4);
        for (int index = 0; index < 4; ++index) {
            QCOMPARE(images[index]->property("index").toInt(), index);
            QVERIFY(!images[index]->pixmap().isNull());
        }
        QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("cmdQuit"))->text(),
                 QStringLiteral("Quit"));
        // Same centring rule as the About window: the whole frame centred on its screen, rounding
        // down.
        const QRect screen = window.screen()->geometry();
        const QSize size = window.frameGeometry().size();
        QCOMPARE(window.pos(), QPoint(screen.x() + (screen.width() - size.width()) / 2,
                                      screen.y() + (screen.height() - size.height()) / 2));
    }

    void readingTheCaptionsLoadsTheAboutWindow() {
        QVERIFY(!cfrmAbout::isLoaded());
        // A default QString() is passed as the source, and the window must still build.
        const cfrmError window(qm::RunTimeError(6, QStringLiteral("Overflow"), QString()));
        QVERIFY(cfrmAbout::isLoaded());
        QVERIFY(!cfrmAbout::instance().isVisible());
        // Nothing wrote the version yet; the build comes from loading.
        QVERIFY(window.msgText().endsWith(
            QStringLiteral("Application Info:\r\n Version: \r\n   Build: 1.0.24\r\n")));
    }

    void quitEndsTheModalDisplay() {
        cfrmError window(qm::RunTimeError(6, QStringLiteral("Overflow"), QStringLiteral("x")));
        bool timedOut = false;
        // Clicks Quit once exec's event loop is running and the dialog is visible.
        QTimer::singleShot(0, &window, [&] {
            QVERIFY(window.isVisible());
            window.findChild<QPushButton*>(QStringLiteral("cmdQuit"))->click();
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // Rejects after ten seconds, so a Quit button that does nothing fails the test instead of
        // hanging it.
        connect(&watchdog, &QTimer::timeout, &window, [&] {
            timedOut = true;
            window.reject();
        });
        watchdog.start(10000);
        window.showModal(); // the real presenter: QDialog::exec()
        QVERIFY(!timedOut);
        QVERIFY(!window.isVisible());
    }

    void quitClosesTheWindowShownThroughThePresenter() {
        ScriptedPresenter presenter;
        bool closed = false;
        // Replaces exec: shows the dialog, clicks Quit, and records whether that hid it.
        presenter.onModal = [&](QDialog& dialog) {
            dialog.show();
            dialog.findChild<QPushButton*>(QStringLiteral("cmdQuit"))->click();
            closed = !dialog.isVisible();
        };
        qm::ScopedPresenter scoped(presenter);
        cfrmError window(qm::RunTimeError(6, QStringLiteral("Overflow"), QStringLiteral("x")));
        window.showModal();
        // Exactly one modal opening must be recorded, titled as the error window.
        QCOMPARE(presenter.modalTitles, QStringList{QStringLiteral("Application Error")});
        QVERIFY(closed);
    }
};

QTEST_MAIN(TestCfrmError)
#include "tst_cfrmerror.moc"
