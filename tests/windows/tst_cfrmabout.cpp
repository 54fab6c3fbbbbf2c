/*
 * Exercises cfrmAbout as a single lazily loaded window: instance() loads it on first use and
 * unload() discards it. Tests find child widgets by object name to check captions, frames,
 * pictures and buttons. Some openings go through a ScriptedPresenter installed with
 * qm::ScopedPresenter, which records modal titles and message boxes and runs onModal in place of a
 * modal loop. Other tests use the real QDialog::exec() with a zero-delay timer that clicks the
 * button and a watchdog that rejects the dialog.
 */
#include "ScriptedPresenter.h"
#include "common/Presenter.h"
#include "windows/AboutTexts.h"
#include "windows/cfrmAbout.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

namespace {

// Returns the frame a control sits in, taken as its direct parent; gives null if that parent is
// not a QGroupBox.
QGroupBox* frameOf(const QWidget* control) {
    return qobject_cast<QGroupBox*>(control->parentWidget());
}

// Top-left point that centres the whole frame, title bar included, on the window's screen. Integer
// division rounds down: a 1920-wide screen and a 401-wide frame give x = 1519 / 2 = 759.
QPoint centredPosition(const QWidget& window) {
    const QRect screen = window.screen()->geometry();
    const QSize size = window.frameGeometry().size();
    return {screen.x() + (screen.width() - size.width()) / 2,
            screen.y() + (screen.height() - size.height()) / 2};
}

} // namespace

// The About window: one instance, its texts, its openings and the legal notices.
class TestCfrmAbout : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test slot, so each test starts unloaded and its first instance() call
    // builds a fresh window.
    void init() { cfrmAbout::unload(); }

    void loadingWritesBuildAndAuthorWithoutShowing() {
        QVERIFY(!cfrmAbout::isLoaded());
        cfrmAbout& about = cfrmAbout::instance();
        QVERIFY(cfrmAbout::isLoaded());
        QVERIFY(!about.isVisible());
        QCOMPARE(about.windowTitle(), QStringLiteral("Application Information"));
        QCOMPARE(about.buildCaption(), QStringLiteral("1.0.24"));
        QCOMPARE(about.authorCaption(), AboutTexts::authorText());
        QCOMPARE(about.font().family(), QStringLiteral("Arial"));
        // Loading alone must already have centred the window, before it is ever shown.
        QCOMPARE(about.pos(), centredPosition(about));

        auto* version = about.findChild<QLabel*>(QStringLiteral("Version"));
        auto* build = about.findChild<QLabel*>(QStringLiteral("Build"));
        auto* author = about.findChild<QLabel*>(QStringLiteral("Author"));
        QVERIFY(version && build && author);
        QCOMPARE(build->text(), QStringLiteral("1.0.24"));
        // On screen: one item per line, one empty line before the e-mail address.
        const QStringList shown = author->text().split(u'\n');
        QCOMPARE(shown.size(), 9);
        QVERIFY(shown[5].startsWith(QStringLiteral("Tel. ")));
        QCOMPARE(shown[6], QString());
        QVERIFY(!author->text().contains(u'\r'));
        QCOMPARE(frameOf(version)->title(), QStringLiteral("Version:"));
        // The Build and Version labels must share one frame.
        QCOMPARE(frameOf(build), frameOf(version));
        QCOMPARE(frameOf(author)->title(), QStringLiteral("Created By:"));
        for (const char* name : {"Picture1", "Picture2"}) {
            auto* picture = about.findChild<QLabel*>(QLatin1String(name));
            // Each picture must have a loaded pixmap; the name is printed if the check fails.
            QVERIFY2(picture && !picture->pixmap().isNull(), name);
        }
        QCOMPARE(about.findChild<QPushButton*>(QStringLiteral("cmdDisplayLegalAgreement"))->text(),
                 QStringLiteral("Legal Agreement"));
        QCOMPARE(about.findChild<QPushButton*>(QStringLiteral("ok"))->text(), QStringLiteral("OK"));
    }

    void startUpCaptionsShowOnTheLabels() {
        cfrmAbout& about = cfrmAbout::instance();
        about.setVersionCaption(QStringLiteral("2.5020613"));
        about.setProgramCaption(QStringLiteral("QUELLMARK"));
        QCOMPARE(about.versionCaption(), QStringLiteral("2.5020613"));
        QCOMPARE(about.programCaption(), QStringLiteral("QUELLMARK"));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Version"))->text(),
                 QStringLiteral("2.5020613"));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Program"))->text(),
                 QStringLiteral("QUELLMARK"));
        // Captions written after loading leave the window where loading centred it.
        QCOMPARE(about.pos(), centredPosition(about));
    }

    void openingTwiceShowsTheSameWindowAndTexts() {
        cfrmAbout::instance().setVersionCaption(QStringLiteral("2.5020613"));
        cfrmAbout::instance().setProgramCaption(QStringLiteral("QUELLMARK"));
        // Captured before any opening, so each opening can be compared with where loading placed
        // the window.
        const QPoint loadedAt = cfrmAbout::instance().pos();

        struct Opening {
            QDialog* window;
            QPoint position;
            QStringList texts;
            bool hiddenByOk;
        };
        QList<Opening> openings;
        ScriptedPresenter presenter;
        // Stands in for the modal loop. It shows the dialog and records its texts and position
        // while it is visible. Then it clicks OK and records whether that hid the window.
        presenter.onModal = [&](QDialog& dialog) {
            // The cast holds only because every modal opening in this test is the About window.
            auto& about = static_cast<cfrmAbout&>(dialog);
            about.show();
            const QStringList texts{about.programCaption(), about.versionCaption(),
                                    about.buildCaption(), about.authorCaption()};
            const QPoint position = about.pos();
            about.findChild<QPushButton*>(QStringLiteral("ok"))->click();
            openings.append({&dialog, position, texts, !about.isVisible()});
        };
        qm::ScopedPresenter scoped(presenter);

        // The second opening must reuse the same loaded window, not a rebuilt one, so its position
        // and texts must match the first.
        cfrmAbout::instance().showModal();
        cfrmAbout::instance().showModal();

        QCOMPARE(presenter.modalTitles,
                 (QStringList{"Application Information", "Application Information"}));
        QCOMPARE(openings.size(), 2);
        QCOMPARE(openings[0].window, &cfrmAbout::instance());
        QCOMPARE(openings[1].window, openings[0].window);
        QCOMPARE(openings[0].position, loadedAt);
        QCOMPARE(openings[1].position, openings[0].position);
        QCOMPARE(openings[0].texts,
                 (QStringList{"QUELLMARK", "2.5020613", "1.0.24", AboutTexts::authorText()}));
        QCOMPARE(openings[1].texts, openings[0].texts);
        QVERIFY(openings[0].hiddenByOk && openings[1].hiddenByOk);
        QVERIFY(cfrmAbout::isLoaded());
    }

    void okEndsTheModalDisplayAndKeepsTheWindowLoaded() {
        cfrmAbout& about = cfrmAbout::instance();
        bool timedOut = false;
        // A zero-delay shot fires only once exec's event loop runs, so the click lands while the
        // dialog is modal and visible.
        QTimer::singleShot(0, &about, [&] {
            QVERIFY(about.isVisible());
            about.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // Rejects the dialog after ten seconds, so an OK button that does nothing fails the test
        // instead of hanging it.
        connect(&watchdog, &QTimer::timeout, &about, [&] {
            timedOut = true;
            about.reject();
        });
        watchdog.start(10000);
        about.showModal(); // the real presenter: QDialog::exec()
        QVERIFY(!timedOut);
        QVERIFY(!about.isVisible());
        QVERIFY(cfrmAbout::isLoaded());
        QCOMPARE(&cfrmAbout::instance(), &about);
    }

    void closingFromTheFrameOnlyHides() {
        cfrmAbout& about = cfrmAbout::instance();
        about.show();
        // close() returns true when the close is accepted. The window must then hide but stay
        // loaded, with its captions intact.
        QVERIFY(about.close());
        QVERIFY(!about.isVisible());
        QVERIFY(cfrmAbout::isLoaded());
        QCOMPARE(about.buildCaption(), QStringLiteral("1.0.24"));
    }

    void legalParagraphsComeOneAtATimeInOrder() {
        ScriptedPresenter presenter;
        qm::ScopedPresenter scoped(presenter);
        cfrmAbout& about = cfrmAbout::instance();
        // The click must post the legal paragraphs as message boxes through the presenter, one box
        // per paragraph, in order.
        about.findChild<QPushButton*>(QStringLiteral("cmdDisplayLegalAgreement"))->click();

        QCOMPARE(presenter.boxes.size(), 3);
        const QStringList paragraphs = AboutTexts::legalParagraphs();
        const QStringList keyWords{"AS IS", "BACKUP"};
        for (int i = 0; i < 3; ++i) {
            const qm::MessageRequest& box = presenter.boxes[i];
            // Stored paragraphs begin with a backquote and four spaces. The box drops only the
            // first character, so "`    X" is shown as "    X".
            QVERIFY(paragraphs[i].startsWith(QStringLiteral("`    ")));
            QCOMPARE(box.text, paragraphs[i].mid(1));
            QCOMPARE(box.style, qm::BoxStyle::Exclamation);
            QVERIFY(box.text.startsWith(QStringLiteral("    ")));
            // Every box text must already be all capitals.
            QCOMPARE(box.text, box.text.toUpper());
        }
        for (int i = 0; i < 2; ++i) {
            // Index 4 is the first character after the four-space indent, so the first two
            // paragraphs must start their text right there.
            QVERIFY(!presenter.boxes[i].text.at(4).isSpace());
            QVERIFY2(presenter.boxes[i].text.contains(keyWords[i]),
                     qPrintable(presenter.boxes[i].text));
        }
        // The first paragraph must name the company in capitals.
        QVERIFY(presenter.boxes[0].text.contains(QStringLiteral("ORRINDALE LIMITED")));
        // The third paragraph has no text of its own: no legal terms are made up.
        QCOMPARE(presenter.boxes[2].text, QStringLiteral("    "));
    }
};

// QTEST_MAIN creates a QApplication, which the widget tests need.
QTEST_MAIN(TestCfrmAbout)
#include "tst_cfrmabout.moc"
