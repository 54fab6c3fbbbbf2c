#include "SchedulerFixture.h"

#include "common/EventPump.h"
#include "schedule/HolidayCalendar.h"
#include "schedule/ScheduleBook.h"
#include "schedule/ScheduleTables.h"

#include <QLoggingCategory>
#include <QTimeZone>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <set>

// All of 2027 in-process, on a plant's schedule, in three time zones with summer
// time, the minute timer firing minute by minute, the clock set back now and then
// and the computer suspended for two days. The letters sent, and the history lines
// (one for every item that fell due), must match, exactly, what the tables and the
// calendar say by the documented rules, worked out here without the scheduler's own
// search.
namespace {

struct Item {
    QString time;
    QString action;
    QString days; // Monday to Sunday
};

// Three shifts on weekdays, a Saturday morning, on Sunday only the 00:00 aux item
// and the small-hours checks that meet the clock changes (all on Sunday nights).
// Rows that share a minute: a weekend row of its own at 06:00 (no common day), and
// at 12:00 and 22:00 rows that share Friday (and Saturday) with the row above them,
// which goes out.
const QList<Item> BuzzerItems = {
    {"00:00", "##-##", "1111110"}, {"02:10", "1 SEC", "1111111"},  {"02:30", "3 SEC", "1111111"},
    {"06:00", "#####", "1111100"}, {"06:00", "##-##", "0000011"},  {"07:00", "#####", "0000010"},
    {"09:30", "5 SEC", "1111100"}, {"12:00", "##-##", "1111110"},  {"12:00", "3 SEC", "0000110"},
    {"12:30", "5 SEC", "1111100"}, {"14:00", "#####", "1111100"},  {"18:00", "#-#-#", "1111100"},
    {"22:00", "#####", "1111100"}, {"23:59", "15 SEC", "1111100"},
};
const QList<Item> AuxItems = {
    {"00:00", "ON", "0000001"},  {"01:45", "OFF", "1111111"}, {"06:00", "ON", "1111110"},
    {"06:00", "OFF", "0000001"}, {"12:00", "ALB", "1111100"}, {"14:00", "ALA", "0000010"},
    {"22:00", "OFF", "1111100"}, {"22:00", "ALA", "0000100"}, {"23:59", "C", "1111111"},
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

// The plant's HOLIDAY.DAT: Christmas to New Year's Day every year, whose first day
// the buzzer runs as a Saturday (the yearly row above it); May Day, a two-week
// summer shutdown with an aux-only day inside it, Good Friday for the buzzer only
// (while the relay runs it as a Sunday, inside the suspend), an inventory Friday run
// as a Sunday, a day of aux maintenance, and a one-off row below Christmas that
// makes its Thursday a Monday.
const QByteArray HolidayFile = "FROM,TO,YEARLY,BUZZER,AUX,RUN AS,DESCRIPTION\r\n"
                               "2026-12-24,,1,1,0,Sat,Short day\r\n"
                               "2026-12-24,2027-01-01,1,1,1,,Christmas\r\n"
                               "2027-03-26,,0,1,0,,Good Friday\r\n"
                               "2027-03-26,,0,0,1,sun,Relay on Sunday hours\r\n"
                               "2027-05-01,,0,1,1,,May Day\r\n"
                               "2027-06-11,,0,1,1,Sun,Inventory\r\n"
                               "2027-08-02,2027-08-13,0,1,1,,Shutdown\r\n"
                               "2027-08-09,,0,0,1,,Relay service\r\n"
                               "2027-10-04,,0,0,1,,Relay service\r\n"
                               "2027-12-30,,0,1,1,MON,Year-end inventory\r\n";

// A calendar row as the file states it, matched here by plain date arithmetic.
struct Holiday {
    QDate from, to;
    bool yearly = false, buzzer = false, aux = false;
    int runAs = 0; // Monday 1 ... Sunday 7; 0: the row silences
    QString description;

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
    static const QStringList days{"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
    QList<Holiday> rows;
    for (const QByteArray& line : file.split('\n').mid(1)) {
        const QList<QByteArray> f = line.trimmed().split(',');
        if (f.size() < 7)
            continue;
        const QDate from = QDate::fromString(QString::fromLatin1(f[0]), Qt::ISODate);
        const QDate to =
            f[1].isEmpty() ? from : QDate::fromString(QString::fromLatin1(f[1]), Qt::ISODate);
        const int runAs = int(days.indexOf(QString::fromLatin1(f[5]).toUpper())) + 1;
        rows.append(
            {from, to, f[2] == "1", f[3] == "1", f[4] == "1", runAs, QString::fromUtf8(f[6])});
    }
    return rows;
}

// What a day is for a table: the calendar row that decides it (none: a plain day).
// A one-off row of the table holding the day comes before a yearly one; of those
// alike, the first from the top.
struct Day {
    QDate date;
    const Holiday* row = nullptr;

    bool silenced() const { return row && row->runAs == 0; }
    // Whose boxes count: Monday 0 ... Sunday 6.
    int weekday() const { return (row && row->runAs ? row->runAs : date.dayOfWeek()) - 1; }
    // "run as Sat: Inventory" on each line of a day run as another weekday.
    QString withNote(const QString& detail) const {
        if (!row || !row->runAs)
            return detail;
        static const QStringList headers{"Mon", "Tue", "Wed", "Thr", "Fri", "Sat", "Sun"};
        const QString note =
            QStringLiteral("run as %1: %2").arg(headers[row->runAs - 1], row->description);
        return detail.isEmpty() ? note : detail + "; " + note;
    }
};
Day dayOf(const QList<Holiday>& holidays, const QDate& date, bool buzzer) {
    Day day{date, nullptr};
    for (const bool yearly : {false, true})
        for (const Holiday& h : holidays)
            if (!day.row && h.yearly == yearly && (buzzer ? h.buzzer : h.aux) && h.holds(date))
                day.row = &h;
    return day;
}

// Wall-clock minutes, counted from the start of the Julian calendar: free of time
// zones, so a minute a clock change repeats counts once and one it skips is there.
qint64 wallMinute(const QDateTime& t) {
    return t.date().toJulianDay() * 1440 + t.time().hour() * 60 + t.time().minute();
}
QDate wallDate(qint64 minute) {
    return QDate::fromJulianDay(minute / 1440);
}
QString wallTime(qint64 minute) {
    return QTime(0, 0).addSecs(int(60 * (minute % 1440))).toString("HH:mm");
}
// The local moment of a wall minute; one that a clock change skips is stamped with
// the first minute after it that the clock shows.
QDateTime firstShown(qint64 minute) {
    for (;; ++minute)
        if (const QDateTime t(wallDate(minute), QTime::fromString(wallTime(minute), "HH:mm"));
            t.isValid())
            return t;
}

void setZone(const char* zone) {
    qputenv("TZ", zone);
    tzset();
}

// A schedule file as a spreadsheet user leaves it: the rows out of time order (the
// latest time first, as when rows are added at the bottom), while rows that share a
// time keep their order, so the same row still goes out.
QByteArray scheduleFile(ScheduleKind kind, const QList<Item>& items) {
    QList<QList<Item>> byTime;
    for (const Item& item : items) {
        if (byTime.isEmpty() || byTime.last().first().time != item.time)
            byTime.append(QList<Item>{});
        byTime.last().append(item);
    }
    std::reverse(byTime.begin(), byTime.end());
    QByteArray file = scheduleHeaders(kind).join(u',').toUtf8() + "\r\n";
    for (const QList<Item>& group : byTime)
        for (const Item& item : group) {
            QStringList fields{item.time, item.action};
            for (const QChar day : item.days)
                fields << QString(day);
            fields << QStringLiteral("row of %1").arg(item.time);
            file += fields.join(u',').toUtf8() + "\r\n";
        }
    return file;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A row of a table as the tables hold it once loaded, read straight from the cells.
struct Row {
    int row = 0;
    QString time, action, days;
};
QList<Row> rowsOf(const SpreadModel& table) {
    QList<Row> rows;
    for (int r = 1; r <= table.maxRows(); ++r) {
        if (table.cell(r, 1).text.isEmpty())
            continue;
        QString days;
        for (int col = 3; col <= 9; ++col)
            days += table.cell(r, col).text == "1" ? u'1' : u'0';
        rows.append({r, table.cell(r, 1).text, table.cell(r, 2).text, days});
    }
    return rows;
}

// What the plant's rules make of one table's rows due at one minute of a day: the
// first row ticked for the day (or for the weekday it runs as) goes out unless a
// holiday silences the table; each other ticked row is not sent, as the circuit
// plays one pattern at a time; a row not ticked is passed. The row that goes out
// comes first, the others in row order. The details on a day run as another weekday
// carry its note; `missed` gives the line of a minute the clock skipped.
struct Verdict {
    Row row;
    bool goes = false;
    QString outcome, detail;
};
QList<Verdict> verdicts(const QList<Row>& rows, const QString& hhmm, const Day& day,
                        bool missed = false) {
    QList<Verdict> going, others;
    for (const Row& r : rows) {
        if (r.time != hhmm)
            continue;
        if (r.days[day.weekday()] != u'1')
            others.append({r, false, "not ticked", day.withNote({})});
        else if (day.silenced())
            others.append({r, false, "holiday", day.row->description});
        else if (going.isEmpty())
            going.append(
                {r, true, missed ? "missed" : "sent", day.withNote(missed ? "clock jumped" : "")});
        else
            others.append({r, false, "not sent",
                           day.withNote(QString("same minute as row %1").arg(going[0].row.row))});
    }
    return going + others;
}

// Whether an aux action leaves the relay on; nothing for a letter of its own.
std::optional<bool> leavesOn(const QString& action) {
    const QString a = action.toUpper();
    if (a == "ON" || a == "C")
        return true;
    if (a == "OFF" || a == "O" || a == "ALA" || a == "ALB")
        return false;
    return std::nullopt;
}

QString lineText(const QDateTime& when, const QString& table, int row, const QString& outcome,
                 const QString& detail) {
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(when.toString("yyyy-MM-dd HH:mm"), table)
        .arg(row)
        .arg(outcome, detail);
}

// The first difference of two lists, for a failure message.
QString firstDifference(const QStringList& got, const QStringList& expected) {
    qsizetype i = 0;
    while (i < got.size() && i < expected.size() && got[i] == expected[i])
        ++i;
    return QStringLiteral("%1 expected, %2 got; at %3 expected \"%4\", got \"%5\"")
        .arg(expected.size())
        .arg(got.size())
        .arg(i)
        .arg(expected.value(i), got.value(i));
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

        // The clock is stepped at these readings: set back by hours now and then,
        // and once the computer is suspended from a Thursday morning to Saturday
        // afternoon, over Good Friday.
        std::map<QDateTime, QDateTime> steps;
        const std::map<QDateTime, int> setBackHours = {
            {QDateTime(QDate(2027, 2, 10), QTime(15, 0)), 1},
            {QDateTime(QDate(2027, 5, 19), QTime(17, 0)), 10},
            {QDateTime(QDate(2027, 8, 2), QTime(0, 30)), 1}, // back over midnight
            {QDateTime(QDate(2027, 11, 24), QTime(23, 0)), 10},
        };
        for (const auto& [reading, hours] : setBackHours)
            steps[reading] = reading.addSecs(-3600 * hours + 20);
        steps[QDateTime(QDate(2027, 3, 25), QTime(11, 0))] =
            QDateTime(QDate(2027, 3, 27), QTime(13, 0, 20));

        SchedulerRig rig(QDateTime(QDate(2026, 12, 31), QTime(23, 58, 30)));
        // The tables as the program loads them at start-up: from the plant's files,
        // whose rows are out of time order, into the schedule book, which puts them
        // in order. The expectation reads the rows back from the loaded tables.
        QTemporaryDir drive;
        QVERIFY(QDir(drive.path()).mkpath(QStringLiteral("QUELMARK")));
        qputenv("QUELLMARK_DRIVE_Y", QFile::encodeName(drive.path()));
        const QString folder = drive.path() + QStringLiteral("/QUELMARK/");
        QVERIFY(writeFile(folder + "ALARM.DAT", scheduleFile(ScheduleKind::Buzzer, BuzzerItems)));
        QVERIFY(writeFile(folder + "ALARMAUX.DAT",
                          scheduleFile(ScheduleKind::Aux, oneItemAux ? OneItem : AuxItems)));
        QVERIFY(writeFile(folder + "HOLIDAY.DAT", HolidayFile));
        ScheduleBook book(QStringLiteral("Y:"));
        QVERIFY(book.loadAtStartUp().complete());
        rig.followTables(book.table(ScheduleKind::Buzzer), book.table(ScheduleKind::Aux));
        rig.followHolidays(book.holidays());
        const QList<Row> buzzerRows = rowsOf(book.table(ScheduleKind::Buzzer));
        const QList<Row> auxRows = rowsOf(book.table(ScheduleKind::Aux));
        QCOMPARE(buzzerRows.size(), BuzzerItems.size());
        QVERIFY(std::is_sorted(buzzerRows.cbegin(), buzzerRows.cend(),
                               [](const Row& a, const Row& b) { return a.time < b.time; }));
        const QList<Holiday> holidays = holidaysOf(HolidayFile);
        QCOMPARE(holidays.size(), 10);
        qm::ScopedEventHook noEventLoop([] {});
        rig.scheduler.activate();
        rig.scheduler.startMinuteTimer();

        // The readings the dispatch gets: each firing of the minute timer, and the
        // tick that sees each step of the clock.
        QList<QDateTime> readings;
        const QDateTime end(QDate(2028, 1, 1), QTime(0, 0));
        while (rig.scheduler.minuteTimerDue() < end) {
            rig.clock.setNow(rig.scheduler.minuteTimerDue());
            readings << rig.clock.now();
            fireMinuteTimer(rig.scheduler);
            const auto step = steps.find(readings.last());
            if (step != steps.end()) {
                rig.clock.setNow(step->second);
                readings << rig.clock.now();
                rig.scheduler.Timer1_Timer();
                steps.erase(step); // once: the clock comes round to that reading again
            }
        }
        QVERIFY(rig.scheduler.minuteTimerDue().isValid());

        // What must have been sent and told, reading by reading: an item sounds in
        // the first reading of its minute when its box for that day is ticked and
        // it is the first such row of its minute; a wall time read again (autumn, or
        // a step back of up to three hours) sends and tells nothing again; a larger
        // step back starts afresh; on a holiday of its table an item sends nothing; on
        // a day its table runs as another weekday that weekday's boxes count.
        // A minute the clock skips (a suspend, the hour a clock change skips) is not
        // made up, but each of its items is told, with its due minute; and when an
        // aux item that would have gone out was skipped, the relay is put back
        // where the latest aux item of the week before left it.
        QStringList expected;
        QStringList expectedLines;
        QStringList expectedRestores;
        int heldBack = 0; // items a holiday silenced
        int ranAs = 0;    // items due on a day run as another weekday
        int skipped = 0;  // items whose minute the clock skipped
        qint64 highWater = std::numeric_limits<qint64>::min();
        QDateTime previous;
        for (const QDateTime& r : readings) {
            const qint64 minute = wallMinute(r);
            if (previous.isValid() && wallMinute(previous) - minute > 180)
                highWater = minute - 1;
            previous = r;
            if (minute <= highWater)
                continue;
            bool auxSkipped = false;
            if (highWater != std::numeric_limits<qint64>::min())
                for (qint64 w = highWater + 1; w < minute; ++w) {
                    for (const bool buzzer : {true, false}) {
                        const Day day = dayOf(holidays, wallDate(w), buzzer);
                        for (const Verdict& v :
                             verdicts(buzzer ? buzzerRows : auxRows, wallTime(w), day, true)) {
                            expectedLines << lineText(firstShown(w), buzzer ? "buzzer" : "aux",
                                                      v.row.row, v.outcome, v.detail);
                            auxSkipped = auxSkipped || (v.goes && !buzzer);
                            heldBack += v.outcome == "holiday";
                            ranAs += day.row && day.row->runAs;
                            ++skipped;
                        }
                    }
                }
            highWater = minute;
            const QString hhmm = r.toString("HH:mm");
            const QString stamp = r.toString("yyyy-MM-dd HH:mm ");
            const Day buzzerDay = dayOf(holidays, r.date(), true);
            for (const Verdict& v : verdicts(buzzerRows, hhmm, buzzerDay)) {
                expectedLines << lineText(r, "buzzer", v.row.row, v.outcome, v.detail);
                heldBack += v.outcome == "holiday";
                ranAs += buzzerDay.row && buzzerDay.row->runAs;
                if (v.goes)
                    for (const QString& l : buzzerLetters(v.row.action.toLower()))
                        expected << stamp + l;
            }
            if (auxSkipped) {
                std::optional<bool> on;
                int row = 0;
                for (qint64 w = minute - 1; !on && w >= minute - 7 * 1440; --w)
                    for (const Verdict& v :
                         verdicts(auxRows, wallTime(w), dayOf(holidays, wallDate(w), false)))
                        if (v.goes && (on = leavesOn(v.row.action)))
                            row = v.row.row;
                if (on) {
                    expected << stamp + (*on ? "B" : "C");
                    expectedRestores << lineText(r, "aux", row, "sent", "relay restored");
                }
            }
            const Day auxDay = dayOf(holidays, r.date(), false);
            for (const Verdict& v : verdicts(auxRows, hhmm, auxDay)) {
                expectedLines << lineText(r, "aux", v.row.row, v.outcome, v.detail);
                heldBack += v.outcome == "holiday";
                ranAs += auxDay.row && auxDay.row->runAs;
                if (v.goes)
                    for (const QString& l : auxLetters(v.row.action))
                        expected << stamp + l;
            }
        }

        QVERIFY(heldBack > 0);
        QVERIFY(ranAs > 0);
        QVERIFY(skipped > 0);
        QCOMPARE(expectedRestores.size(), 1); // the suspend's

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

        // One history line for every item that fell due, in order; the relay
        // restored is told besides.
        QStringList gotLines;
        QStringList gotRestores;
        for (const auto& l : rig.lines)
            (l.detail == "relay restored" ? gotRestores : gotLines)
                << lineText(l.when, scheduleLogName(l.kind), l.row, l.outcome, l.detail);
        QVERIFY2(gotLines == expectedLines, qPrintable(firstDifference(gotLines, expectedLines)));
        QCOMPARE(gotRestores, expectedRestores);
        qInfo().noquote() << zone << summary << "- held back by holidays" << heldBack
                          << "- due on days run as another weekday" << ranAs << "- items skipped"
                          << skipped << "- history lines" << gotLines.size();
    }
};

QTEST_GUILESS_MAIN(TestScheduleYear)
#include "tst_schedule_year.moc"
