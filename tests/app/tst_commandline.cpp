/*
 * Checks how the program reads its command line: the port number, the data drive and the PANEL and
 * HIDE words, all from one text, then how arguments join into that text and how a raw text the
 * system keeps is cut after the program's name. reading_data gives each row a line and what every
 * reader must make of it, and reading checks all four readers on each row. A sentinel in the port
 * or drive column means that read must throw qm::RunTimeError.
 */
#include "app/CommandLine.h"
#include "common/RunTimeError.h"

#include <QtTest>

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void reading_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("port");      // -99999 when reading the port fails
        QTest::addColumn<QString>("drive"); // "!" when reading the drive fails
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("hide");
        // With no drive on the line the drive read gives F:; with no leading number the port is 0.
        QTest::newRow("port only") << "1" << 1 << "F:" << false << false;
        QTest::newRow("drive only") << "C:" << 0 << "C:" << false << false;
        QTest::newRow("usual") << "1 C:" << 1 << "C:" << false << false;
        QTest::newRow("two digits") << "12 C:" << 12 << "C:" << false << false;
        // The port is read only from the line's start, so a drive written first leaves port 0.
        QTest::newRow("drive first") << "C: 1" << 0 << "C:" << false << false;
        QTest::newRow("lower-case drive kept") << "3 d:" << 3 << "d:" << false << false;
        QTest::newRow("words are case-sensitive") << "1 C: panel" << 1 << "C:" << false << false;
        // A word counts when it sits inside a longer one, so PANELS turns PANEL on.
        QTest::newRow("word inside another") << "1 C: PANELS" << 1 << "C:" << true << false;
        QTest::newRow("both words") << "1 C: PANEL HIDE" << 1 << "C:" << true << true;
        QTest::newRow("starts with colon") << ":" << 0 << "!" << false << false;
        // The port must fit from -32768 to 32767 (the largest and smallest rows); 99999 lies
        // outside, so the read throws.
        QTest::newRow("port too large") << "99999 C:" << -99999 << "C:" << false << false;
        // Blanks within the leading number are skipped: " 1 2" reads as 12.
        QTest::newRow("blanks inside the number") << " 1 2 C:" << 12 << "C:" << false << false;
        QTest::newRow("negative") << "-3 C:" << -3 << "C:" << false << false;
        // Fractions round half to even: 2.5 gives 2, and 3.5 gives 4.
        QTest::newRow("half to even") << "2.5 C:" << 2 << "C:" << false << false;
        QTest::newRow("half to even up") << "3.5 C:" << 4 << "C:" << false << false;
        // An exponent is read (1e1 is 10). An e with no digits after it is dropped, so "1e" is 1.
        QTest::newRow("exponent") << "1e1 C:" << 10 << "C:" << false << false;
        QTest::newRow("e without digits") << "1e C:" << 1 << "C:" << false << false;
        QTest::newRow("largest") << "32767 C:" << 32767 << "C:" << false << false;
        QTest::newRow("smallest") << "-32768 C:" << -32768 << "C:" << false << false;
        // 1e999 goes past the range and throws, like 99999.
        QTest::newRow("huge exponent") << "1e999 C:" << -99999 << "C:" << false << false;
        QTest::newRow("sign alone") << "- C:" << 0 << "C:" << false << false;
    }
    void reading() {
        QFETCH(QString, line);
        QFETCH(int, port);
        QFETCH(QString, drive);
        QFETCH(bool, panel);
        QFETCH(bool, hide);
        // Only the sentinel rows expect a throw. Every other row compares the value, cast to int
        // to match the int column.
        if (port == -99999) {
            QVERIFY_THROWS_EXCEPTION(qm::RunTimeError, CommandLine::portNumber(line));
        } else {
            QCOMPARE(int(CommandLine::portNumber(line)), port);
        }
        if (drive == "!") {
            QVERIFY_THROWS_EXCEPTION(qm::RunTimeError, CommandLine::dataDrive(line));
        } else {
            QCOMPARE(CommandLine::dataDrive(line), drive);
        }
        // The words are checked on every row, even on rows where the port or drive read throws.
        QCOMPARE(CommandLine::hasWord(line, "PANEL"), panel);
        QCOMPARE(CommandLine::hasWord(line, "HIDE"), hide);
    }

    // Arguments join with single blanks. One argument that already holds blanks passes as it is,
    // and no arguments give an empty text.
    void argumentsJoinWithBlanks() {
        QCOMPARE(CommandLine::fromArguments({"1", "C:", "PANEL"}), QStringLiteral("1 C: PANEL"));
        QCOMPARE(CommandLine::fromArguments({"1 C: PANEL"}), QStringLiteral("1 C: PANEL"));
        QCOMPARE(CommandLine::fromArguments({}), QString());
    }

    // A Windows shortcut's target stands as typed: only the program's name goes.
    void rawTextAfterTheProgramsName_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain name") << "C:\\QUELMARK\\Quellmark.exe 1 C:"
                                    << "1 C:";
        QTest::newRow("quoted name with blanks")
            << "\"C:\\Program Files\\Quellmark\\quellmark.exe\" 1 C: PANEL"
            << "1 C: PANEL";
        // A closing quote ends the name even when no blank follows it.
        QTest::newRow("nothing between quote and text") << "\"quellmark.exe\"1 C:"
                                                        << "1 C:";
        // Only the blanks that part the name from the text go; blanks inside the text and at its
        // end stay.
        QTest::newRow("blanks inside kept") << "quellmark.exe   1  C:  HIDE "
                                            << "1  C:  HIDE ";
        // A tab parts the name from the text just as a blank does.
        QTest::newRow("tab after the name") << "quellmark.exe\t1 C:"
                                            << "1 C:";
        QTest::newRow("quotes in the text kept") << "quellmark.exe \"1 C:\""
                                                 << "\"1 C:\"";
        QTest::newRow("name only") << "quellmark.exe" << QString();
        QTest::newRow("name and blanks") << "quellmark.exe  " << QString();
        // A quote never closed takes the whole rest as the name, so no text is left.
        QTest::newRow("quote never closed") << "\"C:\\Q\\quellmark.exe 1 C:" << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void rawTextAfterTheProgramsName() {
        QFETCH(QString, raw);
        QFETCH(QString, text);
        QCOMPARE(CommandLine::afterProgramName(raw), text);
    }

    // Given a raw text, commandText cuts it after the name and keeps its double blank; given none,
    // it joins the arguments. A raw text that holds only the name gives empty text.
    void rawTextWinsWhereTheSystemKeepsOne() {
        const QStringList arguments{"1", "C:"};
        QCOMPARE(CommandLine::commandText(arguments, std::nullopt), QStringLiteral("1 C:"));
        QCOMPARE(CommandLine::commandText(arguments, QStringLiteral("q.exe 1  C:")),
                 QStringLiteral("1  C:"));
        QCOMPARE(CommandLine::commandText({}, QStringLiteral("q.exe")), QString());
    }
};

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
