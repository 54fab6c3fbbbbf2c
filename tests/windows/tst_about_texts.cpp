/*
 * Checks the About window's fixed texts without any widgets. buildText must join a three-part
 * version as plain dot-separated decimals. authorText must keep a fixed layout of eight items
 * separated by runs of newline and carriage-return characters. The first test is data-driven: each
 * row added in the _data slot runs once through QFETCH as its own case.
 */
#include "windows/AboutTexts.h"

#include <QRegularExpression>
#include <QtTest>

// The About window's fixed texts: build number and contact block.
class TestAboutTexts : public QObject {
    Q_OBJECT
private slots:
    void buildTextJoinsPlainDecimalNumbers_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("expected");
        // The row name shows padded parts, but buildText must print 0 and 24 with no leading
        // zeros, giving "1.0.24".
        QTest::newRow("program's own 1.00.0024") << 1 << 0 << 24 << "1.0.24";
        QTest::newRow("all zero") << 0 << 0 << 0 << "0.0.0";
        QTest::newRow("wide numbers") << 12 << 345 << 6789 << "12.345.6789";
    }
    void buildTextJoinsPlainDecimalNumbers() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, expected);
        QCOMPARE(AboutTexts::buildText({major, minor, revision}), expected);
    }

    void programBuildIsOnePointZeroPointTwentyFour() {
        QCOMPARE(AboutTexts::buildText(AboutTexts::ProgramFileVersion), QStringLiteral("1.0.24"));
    }

    void authorBlockKeepsItsLineStructure() {
        const QString author = AboutTexts::authorText();
        // Items and the breaks between them, in order.
        const QStringList items = author.split(QRegularExpression(QStringLiteral("[\\n\\r]+")));
        QStringList breaks;
        QRegularExpressionMatchIterator it =
            QRegularExpression(QStringLiteral("[\\n\\r]+")).globalMatch(author);
        while (it.hasNext())
            breaks << it.next().captured();
        // The pattern is greedy, so "\n\r\n\r" counts as one break and the empty line it makes is
        // not an item of its own.
        QCOMPARE(breaks, (QStringList{"\n", "\n", "\n", "\n\r", "\n\r", "\n\r\n\r", "\n\r"}));
        QCOMPARE(items.size(), 8);
        for (const QString& item : items)
            QVERIFY2(!item.trimmed().isEmpty() && item == item.trimmed(), qPrintable(item));
        QCOMPARE(items[1], QStringLiteral("Orrindale Limited"));
        QVERIFY(items[5].startsWith(QStringLiteral("Tel. ")));
        QVERIFY(items[6].contains(u'@'));
        QVERIFY(items[6].endsWith(QStringLiteral("example.com")));
        QVERIFY(items[7].endsWith(QStringLiteral("example.com")));
    }
};

// No QApplication is created because only strings are tested.
QTEST_GUILESS_MAIN(TestAboutTexts)
#include "tst_about_texts.moc"
