#include "SchedulerFixture.h"

#include <QtTest>

// A whole week of ticks every 800 ms against a realistic pair of schedules: what
// goes out on the line must be exactly what the tables ask for, day by day.
class TestScheduleWeek : public QObject {
    Q_OBJECT

    struct Item {
        bool buzzer;
        QString time;
        QString action;
        QString days; // Monday to Sunday
        QStringList letters;
    };

    static QList<Item> items() {
        return {
            {true, "00:00", "#####", "1111111", {"a"}},
            {true, "07:00", "3 SEC", "1111100", {"f"}},
            {true, "10:00", "##-##", "1111100", {"b"}},
            {true, "12:00", "#-#-#", "1111110", {"c"}},
            {true, "12:30", "15 SEC", "1111100", {"r"}},
            {true, "16:00", "#####", "0000011", {"a"}},
            {true, "23:59", "1 SEC", "1111111", {"d"}},
            {false, "06:00", "on", "1111100", {"B"}},
            {false, "12:00", "ALA", "1010100", {"B", "C", "C", "C"}},
            {false, "18:00", "OFF", "1111100", {"C"}},
            {false, "20:00", "ALB", "0000001", {"B", "C", "B", "C", "C", "C"}},
        };
    }

private slots:
    void aWeekSendsWhatTheTablesSay() {
        // Started a few seconds before Monday; the 23:59 item of Sunday night is
        // already in its minute and so passed over by the first search.
        SchedulerRig rig(at(13, "23:59:50"));
        int buzzerRow = 0, auxRow = 0;
        for (const Item& item : items())
            putItem(item.buzzer ? *rig.Grid : *rig.AGrid, item.buzzer ? ++buzzerRow : ++auxRow,
                    item.time, item.action, item.days);
        rig.scheduler.activate();
        rig.tickUntil(at(21, "00:00:00"));

        QList<Item> ordered = items();
        std::stable_sort(ordered.begin(), ordered.end(), [](const Item& a, const Item& b) {
            return a.time != b.time ? a.time < b.time : a.buzzer && !b.buzzer;
        });
        QStringList expected;
        for (int day = 0; day < 7; ++day) {
            const QDate date = QDate(2026, 12, 14).addDays(day);
            for (const Item& item : ordered)
                if (item.days[day] == u'1')
                    for (const QString& letter : item.letters)
                        expected << date.toString("yyyy-MM-dd ") + item.time + u' ' + letter;
        }
        QStringList got;
        for (const auto& s : rig.sent)
            got << s.when.toString("yyyy-MM-dd HH:mm ") + s.text;
        QCOMPARE(got, expected);

        int applied = 0;
        for (const Item& item : items())
            applied += int(item.days.count(u'1'));
        QCOMPARE(rig.scheduler.CommandCount(), double(applied));
        QCOMPARE(rig.scheduler.NextAlarm(), QStringLiteral("00:00"));
        QCOMPARE(rig.scheduler.NextAux(), QStringLiteral("06:00"));
    }
};

QTEST_GUILESS_MAIN(TestScheduleWeek)
#include "tst_schedule_week.moc"
