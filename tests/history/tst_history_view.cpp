/*
 * Tests the History tab against a HistoryLog kept in a temporary folder, with a test clock
 * installed for each test so the seven-day window and the later pruning fall on fixed times. Each
 * test appends entries to the log, builds a HistoryView on it, and reads the HistoryList table
 * back through shown() as one '|'-joined string per row, so whole rows compare as text. Entries
 * appended after the view exists check that the view follows the log as it is written. The filter
 * widgets are found by object name and set directly, as a user would change them.
 */
#include "common/Clock.h"
#include "history/HistoryLog.h"
#include "history/HistoryView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

// The History tab: the last seven days from the files, newest first, the filters,
// and new lines as they are written.
class TestHistoryView : public QObject {
    Q_OBJECT
private:
    // Joins the text of each row's cells with '|', top row first, e.g. "2027-01-02
    // 07:31:00.000|aux|4|ON|B|not sent" for a six-column row. It calls text() on every item, so
    // every cell of the table must hold an item.
    static QStringList shown(const HistoryView& view) {
        const auto* list = view.findChild<QTableWidget*>("HistoryList");
        QStringList rows;
        for (int row = 0; row < list->rowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < list->columnCount(); ++col)
                cells << list->item(row, col)->text();
            rows << cells.join(u'|');
        }
        return rows;
    }

    static int rowCount(const HistoryView& view) {
        return view.findChild<QTableWidget*>("HistoryList")->rowCount();
    }

private slots:
    // With the clock at noon on 2027-01-03, the entry of 2026-12-27 falls outside the window and
    // those of 2026-12-31 and 2027-01-02 fall inside. The single view is then checked through live
    // appends, both filters and a clock jump.
    void lastSevenDaysNewestFirstFilteredAndFollowing() {
        QTemporaryDir dir;
        HistoryLog log(dir.path());
        const QDate today(2027, 1, 3);
        qm::TestClock clock(QDateTime(today, QTime(12, 0)));
        // Kept alive to the end of the test, so the later setNow() on the same clock applies while
        // the view is shown.
        qm::ScopedClock useClock(clock);
        log.append({QDateTime(QDate(2026, 12, 27), QTime(11, 0)),
                    "buzzer",
                    1,
                    "#####",
                    "a",
                    "sent",
                    {}}); // eight days ago: not shown
        log.append(
            {QDateTime(QDate(2026, 12, 31), QTime(7, 30)), "buzzer", 2, "##-##", "b", "sent", {}});
        log.append({QDateTime(QDate(2027, 1, 2), QTime(7, 31)), "aux", 4, "ON", "B", "not sent",
                    "serial device lost"});

        // Built after the three appends, so these rows come from what the log has stored.
        HistoryView view(log);
        QCOMPARE(shown(view), (QStringList{"2027-01-02 07:31:00.000|aux|4|ON|B|not sent",
                                           "2026-12-31 07:30:00.000|buzzer|2|##-##|b|sent"}));
        const auto* list = view.findChild<QTableWidget*>("HistoryList");
        QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
        // The entry's last field is not a column of its own; it appears as the tooltip of the
        // outcome cell (column 5) of the top row.
        QCOMPARE(list->item(0, 5)->toolTip(), QStringLiteral("serial device lost"));

        // Appended after the view exists, it goes on top; its number 0 shows as an empty cell, as
        // "manual||AUX On" expects.
        log.append({QDateTime(today, QTime(12, 0)), "manual", 0, "AUX On", "B", "sent", {}});
        QCOMPARE(shown(view).first(),
                 QStringLiteral("2027-01-03 12:00:00.000|manual||AUX On|B|sent"));

        // Only the "not sent" line of 2027-01-02 passes; the two "sent" lines are hidden.
        view.findChild<QCheckBox*>("HistoryNotSentOnly")->setChecked(true);
        QCOMPARE(shown(view), (QStringList{"2027-01-02 07:31:00.000|aux|4|ON|B|not sent"}));
        view.findChild<QCheckBox*>("HistoryNotSentOnly")->setChecked(false);
        view.findChild<QComboBox*>("HistoryTableFilter")->setCurrentText("buzzer");
        QCOMPARE(shown(view), (QStringList{"2026-12-31 07:30:00.000|buzzer|2|##-##|b|sent"}));
        // While the table filter is "buzzer", an aux line written now adds no row.
        log.append({QDateTime(today, QTime(12, 1)), "aux", 5, "OFF", "C", "sent", {}});
        QCOMPARE(shown(view).size(), 1); // filtered out as it comes
        // The warnings about the circuit and the clock have a table of their own.
        log.append({QDateTime(today, QTime(12, 2)),
                    "health",
                    0,
                    "heartbeat",
                    {},
                    "not answering",
                    "no reply to the status query within 5 s"});
        // The health line carries no letter and number 0, so both cells are empty.
        view.findChild<QComboBox*>("HistoryTableFilter")->setCurrentText("health");
        QCOMPARE(shown(view),
                 (QStringList{"2027-01-03 12:02:00.000|health||heartbeat||not answering"}));

        // A week later the old lines have gone with the next one.
        view.findChild<QComboBox*>("HistoryTableFilter")->setCurrentText("All");
        // Six days later, at 12:00:30 on 2027-01-09, the window starts at 12:00:30 on 2027-01-02,
        // so the 07:31 line of that day and the 2026-12-31 line drop out once the next entry is
        // appended, while the three lines of 2027-01-03 stay.
        clock.setNow(QDateTime(QDate(2027, 1, 9), QTime(12, 0, 30)));
        log.append({clock.now(), "buzzer", 2, "##-##", "b", "sent", {}});
        QCOMPARE(shown(view),
                 (QStringList{"2027-01-09 12:00:30.000|buzzer|2|##-##|b|sent",
                              "2027-01-03 12:02:00.000|health||heartbeat||not answering",
                              "2027-01-03 12:01:00.000|aux|5|OFF|C|sent",
                              "2027-01-03 12:00:00.000|manual||AUX On|B|sent"}));
    }

    // "Not sent only" hides the outcomes of a normal day and shows every other.
    void notSentOnlyHidesTheRoutineOutcomes_data() {
        // Each outcome is checked twice: once read back when the view is built and once appended
        // live, so both paths must apply the same filter.
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("shown");
        QTest::newRow("sent") << "sent" << false;
        QTest::newRow("not ticked") << "not ticked" << false;
        QTest::newRow("holiday") << "holiday" << false;
        QTest::newRow("not sent") << "not sent" << true;
        QTest::newRow("missed") << "missed" << true;
        QTest::newRow("no port") << "no port" << true;
        QTest::newRow("nothing to send") << "nothing to send" << true;
    }
    void notSentOnlyHidesTheRoutineOutcomes() {
        QFETCH(QString, outcome);
        QFETCH(bool, shown);
        QTemporaryDir dir;
        HistoryLog log(dir.path());
        qm::TestClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        qm::ScopedClock useClock(clock);
        // One minute before now, so the line is well inside the seven-day window.
        const HistoryEntry line{clock.now().addSecs(-60), "buzzer", 1, "#####", "", outcome, {}};
        log.append(line); // read from the file
        HistoryView view(log);
        view.findChild<QCheckBox*>("HistoryNotSentOnly")->setChecked(true);
        // A shown outcome gives one row from the stored line, then two after the live copy; a
        // hidden one gives zero both times.
        QCOMPARE(rowCount(view), shown ? 1 : 0);
        log.append(line); // as it comes
        QCOMPARE(rowCount(view), shown ? 2 : 0);
    }

    // After the clock is stepped back, a new line earlier than those shown goes
    // where its time puts it, also when the files hold the lines out of time order.
    void newestFirstAfterAClockStepBack_data() {
        // The expected rows are HH:MM|table|number|action|outcome, newest first, built by the loop
        // at the end of the test.
        QTest::addColumn<bool>("notSentOnly");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all lines")
            << false
            << QStringList{"12:05|aux|5|OFF|no port", "12:00|buzzer|1|#####|sent",
                           "11:30|buzzer|3|3 SEC|missed", "11:20|buzzer|2|##-##|sent",
                           "11:10|aux|4|ON|not sent"};
        QTest::newRow("not sent only")
            << true
            << QStringList{"12:05|aux|5|OFF|no port", "11:30|buzzer|3|3 SEC|missed",
                           "11:10|aux|4|ON|not sent"};
    }
    // The first three entries are written out of time order (12:00, 12:05, 11:10). The clock then
    // steps back to 11:30 and two more are written, which the view must slot between the earlier
    // rows by their own times rather than put on top.
    void newestFirstAfterAClockStepBack() {
        QFETCH(bool, notSentOnly);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        HistoryLog log(dir.path());
        const QDate day(2026, 12, 14);
        qm::TestClock clock(QDateTime(day, QTime(12, 5)));
        qm::ScopedClock useClock(clock);
        const auto at = [&](int h, int m) { return QDateTime(day, QTime(h, m)); };
        log.append({at(12, 0), "buzzer", 1, "#####", "a", "sent", {}});
        log.append({at(12, 5), "aux", 5, "OFF", "C", "no port", {}});
        log.append({at(11, 10), "aux", 4, "ON", "B", "not sent", "serial device lost"});
        HistoryView view(log);
        view.findChild<QCheckBox*>("HistoryNotSentOnly")->setChecked(notSentOnly);

        clock.setNow(at(11, 30)); // stepped back
        log.append({at(11, 20), "buzzer", 2, "##-##", "b", "sent", {}});
        log.append({at(11, 30), "buzzer", 3, "3 SEC", "f", "missed", {}});
        QStringList times;
        for (const QString& row : shown(view)) {
            QStringList cells = row.split(u'|');
            // The time cell is "yyyy-MM-dd HH:mm:ss.zzz", so the five characters from index 11 are
            // the hour and minute, e.g. "2026-12-14 11:30:00.000" gives "11:30".
            cells[0] = cells[0].mid(11, 5); // HH:MM
            // Index 4 is the letter column, which the expected rows leave out.
            cells.removeAt(4);              // the letters
            times << cells.join(u'|');
        }
        QCOMPARE(times, expected);
    }

    // While the history folder cannot be written, the tab says so above the list;
    // the line goes when writing works again.
    // Each row is one line of the tab's font tall, also after the font changes, so
    // that a tab of the window's height shows as many lines as fit.
    void rowsAreOneLineTall() {
        QTemporaryDir dir;
        HistoryLog log(dir.path());
        qm::TestClock clock(QDateTime(QDate(2027, 1, 3), QTime(12, 0)));
        qm::ScopedClock useClock(clock);
        // Thirty lines one minute apart, more than a 220-pixel-high view can show.
        for (int minute = 0; minute < 30; ++minute)
            log.append({clock.now().addSecs(-60 * minute), "buzzer", 1, "#####", "a", "sent", {}});
        HistoryView view(log);
        for (const int points : {8, 11}) {
            view.setFont(QFont(QStringLiteral("Arial"), points));
            view.resize(575, 220);
            view.show();
            // Waits until the view is on screen, so row heights and the viewport size are those of
            // the shown widget.
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            const auto* list = view.findChild<QTableWidget*>("HistoryList");
            const int line = QFontMetrics(list->font()).height();
            // A row may be at most 4 pixels taller than the font's line height, and never shorter
            // than it.
            QVERIFY2(list->rowHeight(0) <= line + 4,
                     qPrintable(QString::number(list->rowHeight(0))));
            QVERIFY(list->rowHeight(0) >= line);
            // rowAt() of the viewport's last pixel gives the index of the last row at least partly
            // shown, so visible + 1 rows are on screen; e.g. a 180-pixel viewport with 14-pixel
            // lines needs at least 180 / 18 = 10.
            const int visible = list->rowAt(list->viewport()->height() - 1);
            QVERIFY2(visible + 1 >= list->viewport()->height() / (line + 4),
                     qPrintable(QString::number(visible)));
        }
    }

    void unwritableFolderIsShownAboveTheList() {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/history");
        // A plain file at the folder's path keeps the log from making the folder.
        QFile blocker(folder); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        HistoryLog log(folder);
        qm::TestClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        qm::ScopedClock useClock(clock);
        HistoryView view(log);
        const auto* notKept = view.findChild<QLabel*>("HistoryNotKept");
        QVERIFY(notKept);
        // Before any write is tried the label stays hidden, even though the folder already cannot
        // be made.
        QVERIFY(!notKept->isVisibleTo(&view));

        // The log's warning is declared as expected for the append that follows.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^history file .* cannot be written"));
        log.append({clock.now(), "buzzer", 1, "#####", "a", "sent", {}});
        QVERIFY(notKept->isVisibleTo(&view));
        QCOMPARE(notKept->text(), QStringLiteral("History cannot be written to %1: the lines "
                                                 "shown are not kept.")
                                      .arg(QDir::toNativeSeparators(folder)));
        QCOMPARE(shown(view).size(), 1); // shown all the same

        // With the blocking file gone, the next append can write; the label hides and both lines
        // are listed.
        QVERIFY(QFile::remove(folder));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^history file .* written again"));
        log.append({clock.now(), "buzzer", 2, "##-##", "b", "sent", {}});
        QVERIFY(!notKept->isVisibleTo(&view));
        QCOMPARE(shown(view).size(), 2);
    }
};

QTEST_MAIN(TestHistoryView)
#include "tst_history_view.moc"
