/*
 * Checks AlarmCode's message boxes through a ScriptedPresenter installed by qm::ScopedPresenter,
 * which records each box's text, style and title and hands back scripted answers. The table pins
 * how leading marks in the text pick the shown text and style. The answer test pins what MsgAnswer
 * keeps between calls, and the title test sets the time through qm::ScopedClock. CenterForm is
 * checked against the real screen of a widget.
 */
#include "ScriptedPresenter.h"
#include "common/AlarmCode.h"
#include "common/Clock.h"

#include <QWidget>
#include <QtTest>

class TestAlarmCode : public QObject {
    Q_OBJECT
private slots:
    // Marks are read in order: tilde, then back-quote, then caret only when asking. So "~`x" loses
    // both marks, while "`~x" keeps its tilde as text. Showing gives 32, a tilde 16 and a
    // back-quote 48. Asking adds 1, or 4 with a caret: "~^Sure?" gives 16 + 4 = 20 and "~`^x"
    // gives 48 + 4 = 52.
    void prefixes_data() {
        QTest::addColumn<bool>("ask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("style");
        QTest::newRow("show plain") << false << "hello"
                                    << "hello" << 32;
        QTest::newRow("show empty") << false << ""
                                    << "" << 32;
        QTest::newRow("show error") << false << "~bad"
                                    << "bad" << 16;
        QTest::newRow("show tilde only") << false << "~"
                                         << "" << 16;
        QTest::newRow("show notice") << false << "`Schedule Saved"
                                     << "Schedule Saved" << 48;
        QTest::newRow("show tilde then back-quote") << false << "~`x"
                                                    << "x" << 48;
        QTest::newRow("show back-quote then tilde") << false << "`~x"
                                                    << "~x" << 48;
        QTest::newRow("show caret is text") << false << "^Sure?"
                                            << "^Sure?" << 32;
        QTest::newRow("ask plain") << true << "Remove Line"
                                   << "Remove Line" << 33;
        QTest::newRow("ask yes/no") << true << "^Sure?"
                                    << "Sure?" << 36;
        QTest::newRow("ask error yes/no") << true << "~^Sure?"
                                          << "Sure?" << 20;
        QTest::newRow("ask notice") << true << "`Note"
                                    << "Note" << 49;
        QTest::newRow("ask all three") << true << "~`^x"
                                       << "x" << 52;
    }
    void prefixes() {
        QFETCH(bool, ask);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, style);
        ScriptedPresenter boxes;
        qm::ScopedPresenter seam(boxes);
        if (ask)
            AlarmCode::AskMessage(text);
        else
            AlarmCode::ShowMessage(text);
        // Each call must record exactly one box, whatever marks its text carries.
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].text, shown);
        QCOMPARE(boxes.boxes[0].style, style);
    }

    void answersAreKeptUntilTheNextQuestion() {
        ScriptedPresenter boxes;
        qm::ScopedPresenter seam(boxes);
        // Answers are handed out in script order, so the first question yields 2 and the second 1.
        // ShowMessage in between must leave MsgAnswer at the earlier answer.
        boxes.answers = {qm::AnswerRefused, qm::AnswerAccepted};
        QCOMPARE(AlarmCode::AskMessage("first"), 2);
        QCOMPARE(AlarmCode::MsgAnswer, 2);
        AlarmCode::ShowMessage("not a question");
        QCOMPARE(AlarmCode::MsgAnswer, 2);
        QCOMPARE(AlarmCode::AskMessage("^second"), 1);
        QCOMPARE(AlarmCode::MsgAnswer, 1);
    }

    void titleIsTheDateAndTimeInEnglish_data() {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("title");
        QTest::newRow("afternoon")
            << QDateTime(QDate(2026, 12, 6), QTime(14, 15)) << "Sunday December 06/2026, 02:15 pm";
        QTest::newRow("just after midnight")
            << QDateTime(QDate(2027, 3, 1), QTime(0, 5)) << "Monday March 01/2027, 12:05 am";
        QTest::newRow("noon") << QDateTime(QDate(2026, 7, 15), QTime(12, 0))
                              << "Wednesday July 15/2026, 12:00 pm";
    }
    void titleIsTheDateAndTimeInEnglish() {
        QFETCH(QDateTime, when);
        QFETCH(QString, title);
        // A German default locale must not reach the title: names stay English and hours are on a
        // 12-hour clock. So 14:15 shows as 02:15 pm, 00:05 as 12:05 am and noon as 12:00 pm.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        qm::TestClock clock(when);
        qm::ScopedClock clockSeam(clock);
        ScriptedPresenter boxes;
        qm::ScopedPresenter seam(boxes);
        AlarmCode::ShowMessage("x");
        QCOMPARE(boxes.boxes[0].title, title);
        // Restores the C locale for the tests that follow.
        QLocale::setDefault(QLocale::c());
    }

    void centerFormCentresAndAllowsNegativeEdges() {
        QWidget small;
        small.resize(200, 100);
        AlarmCode::CenterForm(small);
        const QRect screen = small.screen()->geometry();
        QCOMPARE(small.frameGeometry().center().x(), screen.center().x());

        // This widget is 400 by 200 pixels larger than its screen. Its placement is not clamped,
        // so its frame must start left of and above the screen.
        QWidget huge;
        huge.resize(screen.width() + 400, screen.height() + 200);
        AlarmCode::CenterForm(huge);
        QVERIFY(huge.frameGeometry().left() < screen.left());
        QVERIFY(huge.frameGeometry().top() < screen.top());
    }
};

QTEST_MAIN(TestAlarmCode)
#include "tst_alarmcode.moc"
