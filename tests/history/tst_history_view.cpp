#include "common/Clock.h"
#include "history/HistoryLog.h"
#include "history/HistoryView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

// The History tab: the last seven days from the files, newest first, the filters,
// and new lines as they are written.
class TestHistoryView : public QObject {
    Q_OBJECT
private:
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

private slots:
    void lastSevenDaysNewestFirstFilteredAndFollowing() {
        QTemporaryDir dir;
        HistoryLog log(dir.path());
        const QDate today(2027, 1, 3);
        qm::TestClock clock(QDateTime(today, QTime(12, 0)));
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

        HistoryView view(log);
        QCOMPARE(shown(view), (QStringList{"2027-01-02 07:31:00.000|aux|4|ON|B|not sent",
                                           "2026-12-31 07:30:00.000|buzzer|2|##-##|b|sent"}));
        const auto* list = view.findChild<QTableWidget*>("HistoryList");
        QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(list->item(0, 5)->toolTip(), QStringLiteral("serial device lost"));

        log.append({QDateTime(today, QTime(12, 0)), "manual", 0, "AUX On", "B", "sent", {}});
        QCOMPARE(shown(view).first(),
                 QStringLiteral("2027-01-03 12:00:00.000|manual||AUX On|B|sent"));

        view.findChild<QCheckBox*>("HistoryNotSentOnly")->setChecked(true);
        QCOMPARE(shown(view), (QStringList{"2027-01-02 07:31:00.000|aux|4|ON|B|not sent"}));
        view.findChild<QCheckBox*>("HistoryNotSentOnly")->setChecked(false);
        view.findChild<QComboBox*>("HistoryTableFilter")->setCurrentText("buzzer");
        QCOMPARE(shown(view), (QStringList{"2026-12-31 07:30:00.000|buzzer|2|##-##|b|sent"}));
        log.append({QDateTime(today, QTime(12, 1)), "aux", 5, "OFF", "C", "sent", {}});
        QCOMPARE(shown(view).size(), 1); // filtered out as it comes

        // A week later the old lines have gone with the next one.
        view.findChild<QComboBox*>("HistoryTableFilter")->setCurrentText("All");
        clock.setNow(QDateTime(QDate(2027, 1, 9), QTime(12, 0, 30)));
        log.append({clock.now(), "buzzer", 2, "##-##", "b", "sent", {}});
        QCOMPARE(shown(view), (QStringList{"2027-01-09 12:00:30.000|buzzer|2|##-##|b|sent",
                                           "2027-01-03 12:01:00.000|aux|5|OFF|C|sent",
                                           "2027-01-03 12:00:00.000|manual||AUX On|B|sent"}));
    }
};

QTEST_MAIN(TestHistoryView)
#include "tst_history_view.moc"
