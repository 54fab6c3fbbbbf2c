#include "SchedulerFixture.h"

#include "common/EventPump.h"
#include "schedule/HolidayCalendar.h"

#include <QLoggingCategory>
#include <QTimeZone>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>

// All of 2027 in-process, on a plant's schedule, in three time zones with summer
// time, the minute timer firing minute by minute and the clock set back now and
// then. The letters sent must match, exactly, what the tables and the calendar say
// by the documented rules, worked out here without the scheduler's own search.
namespace {

struct Item {
    QString time;
    QString action;
    QString days; // Monday to Sunday
};

// Three shifts on weekdays, a Saturday morning, on Sunday only the 00:00 aux item
// and the small-hours checks that meet the clock changes (all on Sunday nights).
const QList<Item> BuzzerItems = {
    {"00:00", "##-##", "1111110"}, {"02:10", "1 SEC", "1111111"}, {"02:30", "3 SEC", "1111111"},
    {"06:00", "#####", "1111100"}, {"07:00", "#####", "0000010"}, {"09:30", "5 SEC", "1111100"},
    {"12:00", "##-##", "1111110"}, {"12:30", "5 SEC", "1111100"}, {"14:00", "#####", "1111100"},
    {"18:00", "#-#-#", "1111100"}, {"22:00", "#####", "1111100"}, {"23:59", "15 SEC", "1111100"},
};
const QList<Item> AuxItems = {
    {"00:00", "ON", "0000001"},  {"01:45", "OFF", "1111111"}, {"06:00", "ON", "1111110"},
    {"12:00", "ALB", "1111100"}, {"14:00", "ALA", "0000010"}, {"22:00", "OFF", "1111100"},
    {"23:59", "C", "1111111"},
};
const QList<Item> OneItem = {{"07:30", "O", "1111111"}};

// The circuit's letters, written out from the command table.
QStringList buzzerLetters(const QString& pattern) {
    static const std::map<QString, QString> named = {
        {"#####", "a"}, {"##-##", "b"}, {"#-#-#", "c"}};
    if (const auto it = named.find(pattern); it != named.end())
        return {it->second};
    return {QString(QChar(99 + pattern.section(' ', 0, 0).toInt()))};
}
QStringList auxLetters(const QString& action) {
    if (action == "ON" || action == "C")
        return {"B"};
    if (action == "OFF" || action == "O")
        return {"C"};
    if (action == "ALA")
        return {"B", "C", "C", "C"};
    if (action == "ALB")
        return {"B", "C", "B", "C", "C", "C"};
    return {action};
}

// The plant's HOLIDAY.DAT: Christmas to New Year's Day every year, May Day, a
// two-week summer shutdown with an aux-only day inside it, Good Friday for the
// buzzer only and a day of aux maintenance.
const QByteArray HolidayFile = "FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION\r\n"
                               "2026-12-24,2027-01-01,1,1,1,Christmas\r\n"
                               "2027-03-26,,0,1,0,Good Friday\r\n"
                               "2027-05-01,,0,1,1,May Day\r\n"
                               "2027-08-02,2027-08-13,0,1,1,Shutdown\r\n"
                               "2027-08-09,,0,0,1,Relay service\r\n"
                               "2027-10-04,,0,0,1,Relay service\r\n";

// A holiday row as the file states it, matched here by plain date arithmetic.
struct Holiday {
    QDate from, to;
    bool yearly = false, buzzer = false, aux = false;

    bool holds(const QDate& day) const {
        if (!yearly)
            return from <= day && day <= to;
        const auto md = [](const QDate& d) { return d.month() * 100 + d.day(); };
        const int first = md(from), last = md(to), today = md(day);
        return first <= last ? first <= today && today <= last
                             : today >= first || today <= last; // over the new year
    }
};

QList<Holiday> holidaysOf(const QByteArray& file) {
    QList<Holiday> rows;
    for (const QByteArray& line : file.split('\n').mid(1)) {
        const QList<QByteArray> f = line.trimmed().split(',');
        if (f.size() < 6)
            continue;
        const QDate from = QDate::fromString(QString::fromLatin1(f[0]), Qt::ISODate);
        const QDate to =
            f[1].isEmpty() ? from : QDate::fromString(QString::fromLatin1(f[1]), Qt::ISODate);
        rows.append({from, to, f[2] == "1", f[3] == "1", f[4] == "1"});
    }
    return rows;
}

bool silenced(const QList<Holiday>& holidays, const QDate& day, bool buzzer) {
    return std::any_of(holidays.begin(), holidays.end(), [&](const Holiday& h) {
        return (buzzer ? h.buzzer : h.aux) && h.holds(day);
    });
}

// The file's text into the holidays table, field by field (no quoted fields here).
void fillHolidays(SpreadModel& table, const QByteArray& file) {
    const QList<QByteArray> lines = file.trimmed().split('\n');
    for (int row = 1; row < lines.size(); ++row) {
        const QList<QByteArray> fields = lines[row].trimmed().split(',');
        for (int col = 1; col <= fields.size(); ++col)
            table.setCellText(row, col, QString::fromUtf8(fields[col - 1]));
    }
}

qint64 wallMinute(const QDateTime& t) {
    return t.date().toJulianDay() * 1440 + t.time().hour() * 60 + t.time().minute();
}

void setZone(const char* zone) {
    qputenv("TZ", zone);
    tzset();
}

void fill(SpreadModel& table, const QList<Item>& items) {
    for (int r = 0; r < items.size(); ++r)
        putItem(table, r + 1, items[r].time, items[r].action, items[r].days);
}

} // namespace

class TestScheduleYear : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // 18,000 dispatch lines a year would drown the summary.
        QLoggingCategory::setFilterRules(QStringLiteral("quellmark.*=false"));
    }
    void cleanupTestCase() {
        qunsetenv("TZ");
        tzset();
    }

    void yearOfDispatch_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("julyOffset");    // seconds east of UTC on 1 July
        QTest::addColumn<int>("januaryOffset"); // and on 1 January
        QTest::addColumn<bool>("oneItemAux");
        QTest::newRow("Europe/Berlin") << QByteArray("Europe/Berlin") << 7200 << 3600 << false;
        QTest::newRow("America/New_York")
            << QByteArray("America/New_York") << -14400 << -18000 << false;
        // Summer time moves this clock by half an hour; the aux table holds one item.
        QTest::newRow("Australia/Lord_Howe")
            << QByteArray("Australia/Lord_Howe") << 37800 << 39600 << true;
    }
    void yearOfDispatch() {
        QFETCH(QByteArray, zone);
        QFETCH(int, julyOffset);
        QFETCH(int, januaryOffset);
        QFETCH(bool, oneItemAux);
        setZone(zone.constData());
        QCOMPARE(QTimeZone::systemTimeZoneId(), zone);
        QCOMPARE(QDateTime(QDate(2027, 7, 1), QTime(12, 0)).offsetFromUtc(), julyOffset);
        QCOMPARE(QDateTime(QDate(2027, 1, 1), QTime(12, 0)).offsetFromUtc(), januaryOffset);

        const QList<Item>& auxItems = oneItemAux ? OneItem : AuxItems;
        // The clock is set back at these readings, by these many hours.
        std::map<QDateTime, int> setBack = {
            {QDateTime(QDate(2027, 2, 10), QTime(15, 0)), 1},
            {QDateTime(QDate(2027, 5, 19), QTime(17, 0)), 10},
            {QDateTime(QDate(2027, 8, 2), QTime(0, 30)), 1}, // back over midnight
            {QDateTime(QDate(2027, 11, 24), QTime(23, 0)), 10},
        };

        SchedulerRig rig(QDateTime(QDate(2026, 12, 31), QTime(23, 58, 30)));
        fill(*rig.Grid, BuzzerItems);
        fill(*rig.AGrid, auxItems);
        SpreadModel holidayTable(HolidayRows, HolidayCols);
        fillHolidays(holidayTable, HolidayFile);
        rig.scheduler.setHolidays(&holidayTable);
        const QList<Holiday> holidays = holidaysOf(HolidayFile);
        QCOMPARE(holidays.size(), 6);
        qm::ScopedEventHook noEventLoop([] {});
        rig.scheduler.activate();
        rig.scheduler.startMinuteTimer();

        // The readings the dispatch gets: each firing of the minute timer, and the
        // tick that sees each step back.
        QList<QDateTime> readings;
        const QDateTime end(QDate(2028, 1, 1), QTime(0, 0));
        while (rig.scheduler.minuteTimerDue() < end) {
            rig.clock.setNow(rig.scheduler.minuteTimerDue());
            readings << rig.clock.now();
            rig.scheduler.MinuteTimer_Timer();
            const auto step = setBack.find(readings.last());
            if (step != setBack.end()) {
                rig.clock.setNow(readings.last().addSecs(-3600 * step->second + 20));
                readings << rig.clock.now();
                rig.scheduler.Timer1_Timer();
                setBack.erase(step); // once: the clock comes round to that reading again
            }
        }
        QVERIFY(rig.scheduler.minuteTimerDue().isValid());

        // What must have been sent, reading by reading: an item sounds in the first
        // reading of its minute when its box for that day is ticked; a minute the
        // clock skips is not made up; a wall time read again (autumn, or a step back
        // of up to three hours) sends nothing again; a larger step back starts afresh;
        // on a holiday of its table an item sends nothing.
        QStringList expected;
        int heldBack = 0; // items a holiday silenced
        qint64 highWater = std::numeric_limits<qint64>::min();
        QDateTime previous;
        for (const QDateTime& r : readings) {
            const qint64 minute = wallMinute(r);
            if (previous.isValid() && wallMinute(previous) - minute > 180)
                highWater = minute - 1;
            previous = r;
            if (minute <= highWater)
                continue;
            highWater = minute;
            const QString hhmm = r.toString("HH:mm");
            const int day = r.date().dayOfWeek() - 1;
            const QString stamp = r.toString("yyyy-MM-dd HH:mm ");
            const bool buzzerOff = silenced(holidays, r.date(), true);
            const bool auxOff = silenced(holidays, r.date(), false);
            for (const Item& item : BuzzerItems)
                if (item.time == hhmm) {
                    heldBack += item.days[day] == '1' && buzzerOff;
                    if (item.days[day] == '1' && !buzzerOff)
                        for (const QString& l : buzzerLetters(item.action.toLower()))
                            expected << stamp + l;
                    break;
                }
            for (const Item& item : auxItems)
                if (item.time == hhmm) {
                    heldBack += item.days[day] == '1' && auxOff;
                    if (item.days[day] == '1' && !auxOff)
                        for (const QString& l : auxLetters(item.action))
                            expected << stamp + l;
                    break;
                }
        }

        QVERIFY(heldBack > 0);

        QStringList got;
        for (const auto& s : rig.sent)
            got << s.when.toString("yyyy-MM-dd HH:mm ") + s.text;
        std::multiset<QString> missing(expected.begin(), expected.end());
        std::multiset<QString> extra;
        for (const QString& g : got)
            if (const auto it = missing.find(g); it != missing.end())
                missing.erase(it);
            else
                extra.insert(g);
        const QString summary = QStringLiteral("%1 expected, %2 sent; missed %3 (first %4), "
                                               "sent but not expected %5 (first %6)")
                                    .arg(expected.size())
                                    .arg(got.size())
                                    .arg(missing.size())
                                    .arg(missing.empty() ? QString() : *missing.begin())
                                    .arg(extra.size())
                                    .arg(extra.empty() ? QString() : *extra.begin());
        QVERIFY2(missing.empty() && extra.empty(), qPrintable(summary));
        QCOMPARE(got, expected); // and in the same order
        qInfo().noquote() << zone << summary << "- held back by holidays" << heldBack;
    }
};

QTEST_GUILESS_MAIN(TestScheduleYear)
#include "tst_schedule_year.moc"
