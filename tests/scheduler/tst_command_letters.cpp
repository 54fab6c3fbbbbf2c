/*
 * Table-driven Qt tests pin down the scheduler's pure functions. They cover the single letters
 * sent to the circuit for buzzer patterns and relay actions, how leading numbers are read and
 * rounded, how relay patterns expand into timed steps, day names and dates as table columns, and
 * the texts for counts, alarm ids and schedule times. Each check pairs a `_data` slot, which adds
 * columns and named rows, with a slot of the same name that QFETCHes one row per run, so QtTest
 * repeats the check once per row. The only state the slots touch beyond their own locals is the
 * default QLocale, which one test sets and then restores.
 */
#include "schedule/CommandLetters.h"
#include "schedule/DispatchRules.h"
#include "scheduler/SchedulerTexts.h"

#include <QLocale>
#include <QtTest>
#include <limits>

// The pure rules of the scheduler: letters, day columns and label texts.
class TestCommandLetters : public QObject {
    Q_OBJECT
private slots:
    // The three ring patterns give a, b and c. A count of n seconds gives the character whose code
    // is 99 + n rounded half to even, so 1 gives 100 ('d') and 15 gives 114 ('r').
    void buzzerLetters_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("letter");
        QTest::newRow("ring A") << "#####"
                                << "a";
        QTest::newRow("ring B") << "##-##"
                                << "b";
        QTest::newRow("ring C") << "#-#-#"
                                << "c";
        QTest::newRow("1 sec") << "1 sec"
                               << "d";
        QTest::newRow("2 sec") << "2 sec"
                               << "e";
        QTest::newRow("3 sec") << "3 sec"
                               << "f";
        QTest::newRow("15 sec") << "15 sec"
                                << "r";
        QTest::newRow("blanks before the number") << "  5 sec"
                                                  << "h";
        QTest::newRow("number alone") << "7"
                                      << "j";
        QTest::newRow("half rounds down to even") << "1.5 sec"
                                                  << "d"; // 100.5 -> 100
        QTest::newRow("half rounds up to even") << "2.5 sec"
                                                << "f"; // 101.5 -> 102
        QTest::newRow("half a second is the first") << "0.5 sec"
                                                    << "d"; // 99.5 -> 100
        // 99 + 156 = 255 is the highest code a letter may have; 157 would give 256, which the next
        // test expects to be refused.
        QTest::newRow("156 is the last") << "156 sec" << QString(QChar(255));
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no number") << "sec 5"
                                   << "sec 5";
        // A zero or negative count comes back as its own text, whereas a positive count too small
        // to reach code 100 gives no value at all.
        QTest::newRow("zero") << "0 sec"
                              << "0 sec";
        QTest::newRow("negative") << "-3 sec"
                                  << "-3 sec";
        QTest::newRow("upper-case pattern is not a pattern") << "HELLO"
                                                             << "HELLO";
    }
    // Every row here must yield some value; rows that yield none belong to
    // buzzerNumberBeyondTheCircuitSendsNothing.
    void buzzerLetters() {
        QFETCH(QString, pattern);
        QFETCH(QString, letter);
        const auto got = buzzerLetter(pattern);
        QVERIFY(got.has_value());
        QCOMPARE(*got, letter);
    }

    // Any count whose rounded code falls outside 100..255 gives an empty optional, so nothing is
    // written; the upper-case "SEC" row shows the count is still read.
    void buzzerNumberBeyondTheCircuitSendsNothing_data() {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("157") << "157 sec";
        QTest::newRow("200") << "200 SEC";
        QTest::newRow("huge") << "1e300";
        QTest::newRow("overflow") << "1e999";
        // 0.2 gives 99.2, which rounds to 99, the code of 'c', so it would ring pattern C instead
        // of a duration.
        QTest::newRow("under half a second would ring C") << "0.2 sec";
        QTest::newRow("just under half") << ".49";
    }
    void buzzerNumberBeyondTheCircuitSendsNothing() {
        QFETCH(QString, pattern);
        QVERIFY(!buzzerLetter(pattern).has_value());
    }

    // The number is read after any blanks or tabs and may carry a sign, a fraction and an
    // exponent; an exponent without digits is left unread, text with no number gives 0, underflow
    // gives 0 and overflow gives infinity.
    void leadingNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("seconds") << "12 sec" << 12.0;
        QTest::newRow("blanks and tab") << " \t 4x" << 4.0;
        QTest::newRow("fraction") << "2.25 sec" << 2.25;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("sign") << "+3" << 3.0;
        QTest::newRow("exponent") << "1e1 sec" << 10.0;
        QTest::newRow("half exponent ignored") << "2e sec" << 2.0;
        QTest::newRow("no digits") << "sec" << 0.0;
        QTest::newRow("lone point") << ". 5" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("too small") << "1e-999" << 0.0;
        QTest::newRow("too large") << "1e999" << std::numeric_limits<double>::infinity();
    }
    void leadingNumbers() {
        QFETCH(QString, text);
        QFETCH(double, number);
        QCOMPARE(leadingNumber(text), number);
    }

    // Ties go to the even integer, negatives included (-2.5 to -2); other values go to the nearest
    // integer, so 5/3 gives 2.
    void roundingTakesHalvesToEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("0.5") << 0.5 << 0.0;
        QTest::newRow("1.5") << 1.5 << 2.0;
        QTest::newRow("2.5") << 2.5 << 2.0;
        QTest::newRow("100.5") << 100.5 << 100.0;
        QTest::newRow("101.5") << 101.5 << 102.0;
        QTest::newRow("2.6") << 2.6 << 3.0;
        QTest::newRow("-2.5") << -2.5 << -2.0;
        QTest::newRow("1.667") << 5.0 / 3.0 << 2.0;
    }
    void roundingTakesHalvesToEven() {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(roundHalfEven(value), rounded);
    }

    // "ON" and "C" both give relay letter B, "OFF" and "O" give C; any other text, empty included,
    // passes through unchanged.
    void relayLetters_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("letter");
        QTest::newRow("ON") << "ON"
                            << "B";
        QTest::newRow("close") << "C"
                               << "B";
        QTest::newRow("OFF") << "OFF"
                             << "C";
        QTest::newRow("open") << "O"
                              << "C";
        QTest::newRow("other text unchanged") << "XYZ"
                                              << "XYZ";
        QTest::newRow("empty") << ""
                               << "";
    }
    void relayLetters() {
        QFETCH(QString, action);
        QFETCH(QString, letter);
        QCOMPARE(relayLetter(action), letter);
    }

    // A Send step carries a letter, a Wait step a number of seconds and a LetEventsRun step
    // neither; the lists are compared step by step through RelayStep equality.
    void relaySequences() {
        using K = RelayStep::Kind;
        const auto send = [](const char* l) {
            return RelayStep{K::Send, QString::fromLatin1(l), 0};
        };
        const auto wait = [](float s) { return RelayStep{K::Wait, {}, s}; };
        const RelayStep yield{K::LetEventsRun, {}, 0};
        // ALA closes with B for 5 s, then sends C, lets events run and sends C twice 2 s apart.
        // ALB pulses B twice, 2 s each with 1 s between, before the same closing tail.
        QCOMPARE(relaySequence("ALA"), (QList<RelayStep>{send("B"), wait(5), send("C"), yield,
                                                         send("C"), wait(2), send("C")}));
        QCOMPARE(relaySequence("ALB"),
                 (QList<RelayStep>{send("B"), wait(2), send("C"), wait(1), send("B"), wait(2),
                                   send("C"), yield, send("C"), wait(2), send("C")}));
        // Only the exact upper-case pattern names expand; "ON" and lower-case "ala" give an empty
        // list.
        QVERIFY(relaySequence("ON").isEmpty());
        QVERIFY(relaySequence("ala").isEmpty());
    }

    // Monday is column 3 through Sunday at 9; names match in either case, and anything else, a
    // German abbreviation or empty text included, falls back to column 2.
    void dayColumnsOfNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("column");
        const QStringList days{"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
        for (int i = 0; i < days.size(); ++i)
            QTest::newRow(qPrintable(days[i])) << days[i] << 3 + i;
        QTest::newRow("lower case") << "thu" << 6;
        QTest::newRow("unknown name") << "XYZ" << 2;
        QTest::newRow("German name") << "DO." << 2;
        QTest::newRow("empty") << "" << 2;
    }
    void dayColumnsOfNames() {
        QFETCH(QString, name);
        QFETCH(int, column);
        QCOMPARE(dayColumnForName(name), column);
    }

    void dayColumnsOfDatesWhateverTheLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << "C";
        QTest::newRow("German") << "de_DE";
        QTest::newRow("Turkish") << "tr_TR";
    }
    void dayColumnsOfDatesWhateverTheLocale() {
        QFETCH(QString, locale);
        // The default locale is kept so it can be put back before the comparisons; a failing
        // QCOMPARE returns from the slot and would otherwise leave later tests in the changed
        // locale.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        // The seven days from this Monday must give columns 3 to 9 in each of the three locales,
        // so the column does not follow localised day names.
        const QDate monday(2026, 12, 14);
        QList<int> columns;
        for (int d = 0; d < 7; ++d)
            columns << dayColumn(monday.addDays(d));
        QLocale::setDefault(before);
        QCOMPARE(columns, (QList<int>{3, 4, 5, 6, 7, 8, 9}));
        // An invalid QDate falls back to column 2, as unknown names do.
        QCOMPARE(dayColumn(QDate()), 2);
    }

    // Digits are grouped in threes with commas at every size, ten-digit counts included.
    void commandCounts_data() {
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0 << "0";
        QTest::newRow("7") << 7.0 << "7";
        QTest::newRow("999") << 999.0 << "999";
        QTest::newRow("1000") << 1000.0 << "1,000";
        QTest::newRow("1234") << 1234.0 << "1,234";
        QTest::newRow("12345678") << 12345678.0 << "12,345,678";
        QTest::newRow("beyond the mask") << 1234567890.0 << "1,234,567,890";
    }
    void commandCounts() {
        QFETCH(double, count);
        QFETCH(QString, text);
        QCOMPARE(formatCommandCount(count), text);
    }

    // Rows under 10 are padded to two digits; larger rows are written in full.
    void alarmIds_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "ALARM #01";
        QTest::newRow("12") << 12 << "ALARM #12";
        QTest::newRow("100") << 100 << "ALARM #100";
        QTest::newRow("120") << 120 << "ALARM #120";
    }
    void alarmIds() {
        QFETCH(int, row);
        QFETCH(QString, text);
        QCOMPARE(alarmIdText(row), text);
    }

    // Well-formed means a two-digit hour from 00 to 23, a colon and two minute digits, with
    // nothing after them.
    void scheduleTimes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wellFormed");
        QTest::newRow("time") << "07:30" << true;
        QTest::newRow("midnight") << "00:00" << true;
        QTest::newRow("last minute") << "23:59" << true;
        QTest::newRow("one-digit hour") << "7:30" << false;
        QTest::newRow("seconds") << "07:30:00" << false;
        QTest::newRow("hour 24") << "24:00" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("text") << "noon!" << false;
    }
    void scheduleTimes() {
        QFETCH(QString, text);
        QFETCH(bool, wellFormed);
        QCOMPARE(isScheduleTime(text), wellFormed);
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCommandLetters)
#include "tst_command_letters.moc"
