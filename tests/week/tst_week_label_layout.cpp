/*
 * Checks layoutLabels and elideToWidth against a fixed-pitch metric, so every expected position
 * and cut can be worked out by hand. Each data row gives label requests in order, the obstacles,
 * and the expected text and top for each label. Beyond those values, the checking slot asserts
 * that each shown label stays inside the 100 by 100 picture and left of its maxRight. It also
 * asserts that each shown label stays off every obstacle and off every earlier shown label.
 */
#include "week/WeekLabelLayout.h"

#include <QtTest>

namespace {
// Type of a fixed pitch: 6 units a character ("…" too), lines 10 high.
const LabelMetrics Fixed{[](const QString& text) { return 6.0 * text.size(); }, 10, {}};
// Its bottom edge at 100 is why a mark at y 99 has its label pulled up to top 90.
const QRectF Picture(0, 0, 100, 100);

// The rows below list the full text first and a shorter one after it; maxRight defaults to the
// picture's right edge.
LabelRequest at(qreal x, qreal y, QStringList texts, qreal maxRight = 100) {
    return {QPointF(x, y), maxRight, texts, false};
}
} // namespace

// Where the labels of the week's picture go, on type of a fixed pitch.
class TestWeekLabelLayout : public QObject {
    Q_OBJECT
private slots:
    void placesLabelsWithoutOverlap_data() {
        QTest::addColumn<QList<LabelRequest>>("requests");
        QTest::addColumn<QList<QRectF>>("obstacles");
        QTest::addColumn<QStringList>("shown"); // "" for one left out
        QTest::addColumn<QList<qreal>>("tops");
        // Under Fixed the two texts are 48 and 12 wide, and a label's top is its mark's y less
        // half the 10-unit line, so y 20 gives top 15.
        const QStringList both{"08:30 ##", "##"};
        QTest::newRow("apart: each at its mark")
            << QList<LabelRequest>{at(10, 20, both), at(10, 50, both)} << QList<QRectF>{}
            << QStringList{"08:30 ##", "08:30 ##"} << QList<qreal>{15, 45};
        // At y 24 the later label would span 19 to 29 over the first's 15 to 25, so it is pushed
        // down to start at 25.
        QTest::newRow("a little closer than a line: the later moves down")
            << QList<LabelRequest>{at(10, 20, both), at(10, 24, both)} << QList<QRectF>{}
            << QStringList{"08:30 ##", "08:30 ##"} << QList<qreal>{15, 25};
        QTest::newRow("the same height: the later beside the first")
            << QList<LabelRequest>{at(10, 20, {"##"}), at(10, 20, {"##"})} << QList<QRectF>{}
            << QStringList{"##", "##"} << QList<qreal>{15, 15};
        // With maxRight 75, a second 48-wide text beside the first long one would pass 75, the
        // 12-wide one fits, and a third finds no room; its top of -1 is never read.
        QTest::newRow("no room beside: the shorter text, else left out")
            << QList<LabelRequest>{at(10, 20, both, 75), at(10, 20, both, 75), at(10, 20, both, 75)}
            << QList<QRectF>{} << QStringList{"08:30 ##", "##", ""} << QList<qreal>{15, 15, -1};
        QTest::newRow("at the bottom edge: moved in")
            << QList<LabelRequest>{at(10, 99, both)} << QList<QRectF>{} << QStringList{"08:30 ##"}
            << QList<qreal>{90};
        // A mark at 14 would put the label at top 9, inside the obstacle's 0 to 12, so the label
        // starts at the obstacle's bottom.
        QTest::newRow("clear of a holiday's text")
            << QList<LabelRequest>{at(10, 14, both)} << QList<QRectF>{QRectF(0, 0, 100, 12)}
            << QStringList{"08:30 ##"} << QList<qreal>{12};
        // Eight characters, 48 units, fit under 58: seven letters and the ellipsis.
        QTest::newRow("too long for the lane: shortened with an ellipsis")
            << QList<LabelRequest>{at(10, 50, {"Weihnachtsfeier"}, 58)} << QList<QRectF>{}
            << QStringList{"Weihnac\u2026"} << QList<qreal>{45};
    }
    void placesLabelsWithoutOverlap() {
        QFETCH(QList<LabelRequest>, requests);
        QFETCH(QList<QRectF>, obstacles);
        QFETCH(QStringList, shown);
        QFETCH(QList<qreal>, tops);
        const QList<PlacedLabel> placed = layoutLabels(requests, Picture, obstacles, Fixed);
        QCOMPARE(placed.size(), shown.size());
        for (qsizetype i = 0; i < placed.size(); ++i) {
            // A hidden label is compared as an empty string, so a row's "" means left out whatever
            // text the label carries.
            QCOMPARE(placed.at(i).shown ? placed.at(i).text : QString(), shown.at(i));
            if (!placed.at(i).shown)
                continue;
            QCOMPARE(placed.at(i).rect.top(), tops.at(i));
            QVERIFY(Picture.contains(placed.at(i).rect));
            QVERIFY(placed.at(i).rect.right() <= requests.at(i).maxRight);
            for (const QRectF& obstacle : obstacles)
                QVERIFY(!placed.at(i).rect.intersects(obstacle));
            // Only earlier shown labels are checked, so each overlap is reported once, at the
            // later label.
            for (qsizetype j = 0; j < i; ++j)
                QVERIFY(!placed.at(j).shown || !placed.at(i).rect.intersects(placed.at(j).rect));
        }
    }

    // On paper nothing is shortened: a label without room for its first text is
    // left out (and the page lists its item).
    void paperKeepsTheFullTextOrNone() {
        // With both switches off, a label either shows its first text in full or is dropped.
        LabelLayoutRules paper;
        paper.allowShorterTexts = false;
        paper.allowElide = false;
        const QList<PlacedLabel> placed =
            layoutLabels({at(10, 20, {"08:30 ##", "##"}, 70), at(10, 20, {"08:30 ##", "##"}, 70)},
                         Picture, {}, Fixed, paper);
        QVERIFY(placed.at(0).full());
        // The second full text would need another 48 units beside the first under 70; with no
        // shorter text or cut allowed, it is not shown.
        QVERIFY(!placed.at(1).shown);
    }

    // "…" goes between whole characters: never inside a pair of surrogates or
    // between a letter and its accent.
    void elisionKeepsWholeCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QString>("elided");
        QTest::newRow("fits") << "Inventory" << 60.0 << "Inventory";
        // Width 30 holds five characters: four letters and the ellipsis.
        QTest::newRow("cut") << "Inventory" << 30.0 << "Inve\u2026";
        // Width 42 holds seven characters, "Plant " plus the ellipsis, and the trailing blank is
        // then dropped.
        QTest::newRow("blank before the cut dropped") << "Plant closed" << 42.0 << "Plant\u2026";
        // Fixed counts UTF-16 units, so the e with its combining accent costs two, and the result
        // fills exactly 24.
        QTest::newRow("accent kept with its letter")
            << QStringLiteral("Fe\u0301te du travail") << 24.0 << QStringLiteral("Fe\u0301\u2026");
        // The emoji is a surrogate pair of two units, so "A", the pair and the ellipsis make four
        // units, which is 24.
        QTest::newRow("emoji kept whole")
            << QStringLiteral("A\U0001F384Xmas") << 24.0 << QStringLiteral("A\U0001F384\u2026");
        // Width 8 holds a single character, only the ellipsis, so the result is empty.
        QTest::newRow("no room") << "Inventory" << 8.0 << "";
    }
    void elisionKeepsWholeCharacters() {
        QFETCH(QString, text);
        QFETCH(qreal, width);
        QFETCH(QString, elided);
        QCOMPARE(elideToWidth(text, width, Fixed.width), elided);
    }
};

QTEST_GUILESS_MAIN(TestWeekLabelLayout)
#include "tst_week_label_layout.moc"
