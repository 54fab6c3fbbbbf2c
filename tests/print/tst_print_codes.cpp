/*
 * Tests renderPrintCodes, which turns a header or footer string of slash codes into runs, each
 * with text, zone, line and font, and plainText, which joins runs back into printed text. Each
 * test renders one string with a given page number and checks the resulting runs. The data-driven
 * tests check that malformed codes print literally and that sizes are kept between MinCodeFontSize
 * and MaxCodeFontSize.
 */
#include "print/PrintCodes.h"

#include <QtTest>

// The header and footer code language, rendered to runs.
class TestPrintCodes : public QObject {
    Q_OBJECT
private slots:
    // The font codes set family, size, bold and the off switches, store the font in slot 1 and
    // recall it, and /c centres what follows. All of this yields one run, and "/B" in
    // "Lunch/Break" is not a code, so the slash is printed.
    void titleHeaderIsCentredBoldArial16() {
        const auto runs = renderPrintCodes(
            QStringLiteral(
                "/fn\"Arial\"/fz\"16\"/fb1/fi0/fu0/fk0/fs1/f1/cLunch/Break Buzzer Schedule"),
            1);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].text, QStringLiteral("Lunch/Break Buzzer Schedule"));
        QCOMPARE(runs[0].zone, PrintRun::Center);
        QCOMPARE(runs[0].font.family, QStringLiteral("Arial"));
        QCOMPARE(runs[0].font.pointSize, 16.0);
        QVERIFY(runs[0].font.bold);
        QVERIFY(!runs[0].font.italic && !runs[0].font.underline && !runs[0].font.strikeOut);
    }

    void footerShowsThePageNumberInArial12() {
        // With no zone code the run is Left; /p becomes the page number 7 while '#' and the
        // trailing blanks stay as text.
        const auto runs = renderPrintCodes(QStringLiteral("/fn\"Arial\"/fz\"12\"Page #/p   "), 7);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].text, QStringLiteral("Page #7   "));
        QCOMPARE(runs[0].zone, PrintRun::Left);
        QCOMPARE(runs[0].font.pointSize, 12.0);
        QVERIFY(!runs[0].font.bold);
    }

    void storedFontComesBack() {
        // /fs2 stores the bold, non-italic font in slot 2; after bold goes off and italic on, /f2
        // brings the stored font back, so the third run's font equals the first run's.
        const auto runs = renderPrintCodes(QStringLiteral("/fb1/fs2A/fb0/fi1B/f2C"), 1);
        QCOMPARE(runs.size(), 3);
        QVERIFY(runs[0].font.bold && !runs[0].font.italic);
        QVERIFY(!runs[1].font.bold && runs[1].font.italic);
        QCOMPARE(runs[2].font, runs[0].font);
        QCOMPARE(runs[2].text, QStringLiteral("C"));
    }

    void zonesAndLines() {
        const auto runs = renderPrintCodes(QStringLiteral("/lL/cC/rR/nnext/fu1/fk1 line"), 1);
        QCOMPARE(runs.size(), 5);
        QCOMPARE(runs[0].zone, PrintRun::Left);
        QCOMPARE(runs[1].zone, PrintRun::Center);
        QCOMPARE(runs[2].zone, PrintRun::Right);
        QCOMPARE(runs[3].line, 1);
        QCOMPARE(runs[3].zone, PrintRun::Right);
        QVERIFY(runs[4].font.underline && runs[4].font.strikeOut);
        QCOMPARE(plainText(runs), QStringLiteral("L C R\nnext line"));
    }

    // Anything that is not a whole, valid code prints as it stands.
    void plainTextOfCodes_data() {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("printed");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("slash in a title") << "/cLunch/Break"
                                          << "Lunch/Break";
        QTest::newRow("unknown code") << "a/xb/Qc"
                                      << "a/xb/Qc";
        QTest::newRow("slash at the end") << "Page/"
                                          << "Page/";
        QTest::newRow("double slash") << "a//b"
                                      << "a//b";
        QTest::newRow("unterminated font name") << "/fn\"Arial Title"
                                                << "/fn\"Arial Title";
        QTest::newRow("font name without quotes") << "/fnArial"
                                                  << "/fnArial";
        QTest::newRow("empty font name") << "/fn\"\"x"
                                         << "/fn\"\"x";
        QTest::newRow("unterminated size") << "/fz\"16 Title"
                                           << "/fz\"16 Title";
        QTest::newRow("size not a number") << "/fz\"big\"x"
                                           << "/fz\"big\"x";
        QTest::newRow("negative size") << "/fz\"-4\"x"
                                       << "/fz\"-4\"x";
        QTest::newRow("switch without value") << "/fb"
                                              << "/fb";
        QTest::newRow("switch with a wrong value") << "/fb2x"
                                                   << "/fb2x";
        QTest::newRow("store without number") << "/fsx"
                                              << "/fsx";
        QTest::newRow("font code at the end") << "x/f"
                                              << "x/f";
        QTest::newRow("upper-case code") << "/C/P"
                                         << "/C/P";
        // /f9 recalls a slot never stored; the code is consumed and only "x" prints.
        QTest::newRow("font never stored") << "/f9x"
                                           << "x";
        // Every /p prints the page number passed in, 3 in plainTextOfCodes.
        QTest::newRow("page numbers") << "/p of /p"
                                      << "3 of 3";
    }

    void plainTextOfCodes() {
        QFETCH(QString, codes);
        QFETCH(QString, printed);
        QCOMPARE(plainText(renderPrintCodes(codes, 3)), printed);
    }

    void sizesAreKeptToPrintableOnes_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<double>("points");
        // Sizes are clamped: a huge number gives MaxCodeFontSize, 0.01 gives MinCodeFontSize,
        // fractions are kept and blanks around the number are accepted.
        QTest::newRow("huge") << "99999999999999999999" << MaxCodeFontSize;
        QTest::newRow("tiny") << "0.01" << MinCodeFontSize;
        QTest::newRow("fraction") << "10.5" << 10.5;
        QTest::newRow("blanks") << " 14 " << 14.0;
    }

    void sizesAreKeptToPrintableOnes() {
        QFETCH(QString, size);
        QFETCH(double, points);
        const auto runs = renderPrintCodes("/fz\"" + size + "\"x", 1);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].text, QStringLiteral("x"));
        QCOMPARE(runs[0].font.pointSize, points);
    }

    void baseFontIsTheStart() {
        PrintFont base;
        base.family = QStringLiteral("DejaVu Sans");
        base.pointSize = 9;
        // With no code changing the font, the run keeps the base font passed in, all its fields
        // equal.
        const auto runs = renderPrintCodes(QStringLiteral("x"), 1, base);
        QCOMPARE(runs[0].font, base);
    }
};

QTEST_MAIN(TestPrintCodes)
#include "tst_print_codes.moc"
