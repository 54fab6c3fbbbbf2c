#include "../scheduler/SchedulerFixture.h"
#include "DenseWeek.h"
#include "schedule/HolidayCalendar.h"
#include "week/WeekScene.h"
#include "week/WeekView.h"
#include "week/WeekWindow.h"

#include <QDirIterator>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

namespace {
constexpr auto B = ScheduleKind::Buzzer;
constexpr auto X = ScheduleKind::Aux;

// The picture as the tab draws it into an image, and where its parts stand.
struct Drawn {
    QImage image;
    std::optional<WeekScene> scene;

    // A point in a day's lane at a minute, `in` pixels from the lane's left.
    QPoint at(int day, ScheduleKind kind, int minute, int in = 20) const {
        return QPoint(int(scene->lane(day, kind).left()) + in, int(scene->y(minute)));
    }
    QColor colour(int day, ScheduleKind kind, int minute, int in = 20) const {
        return image.pixelColor(at(day, kind, minute, in));
    }
};

Drawn draw(const WeekPicture& view, QSize size = {700, 420}) {
    Drawn drawn{QImage(size, QImage::Format_RGB32), {}};
    drawn.image.fill(Qt::white);
    QPainter painter(&drawn.image);
    view.paint(painter, drawn.image.rect());
    drawn.scene.emplace(view.plan(), QRectF(drawn.image.rect()), view.font(), &drawn.image,
                        WeekPaintOptions{qm::clock().now(), false});
    return drawn;
}

void fillCalendar(SpreadModel& calendar, const QList<QStringList>& rows) {
    for (int r = 0; r < rows.size(); ++r)
        for (int col = 1; col <= rows.at(r).size(); ++col)
            calendar.setCellText(r + 1, col, rows.at(r).at(col - 1));
}
} // namespace

// The Week tab's picture as drawn: regions of a rendered image, where the labels
// go, what the pointer and a click on a mark tell, and the larger view.
class TestWeekView : public QObject {
    Q_OBJECT

    // Wednesday 2026-12-16 10:00. Monday: buzzer 07:30, relay on 08:00 to 12:00;
    // Tuesday a buzzer holiday. The picture shows 06:00 to 14:00.
    qm::TestClock clock{at(16, "10:00:00")};
    qm::ScopedClock useClock{clock};
    std::unique_ptr<SpreadModel> buzzer = makeScheduleTable();
    std::unique_ptr<SpreadModel> aux = makeScheduleTable();
    SpreadModel holidays{HolidayRows, HolidayCols};
    QTemporaryDir settings;

private slots:
    void initTestCase() {
        // The larger view remembers its place in the user's settings: here, in a
        // folder of the test's own.
        QVERIFY(settings.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
        putItem(*buzzer, 1, "07:30", "#####", "1000000");
        putItem(*aux, 1, "08:00", "ON", "1000000");
        putItem(*aux, 2, "12:00", "OFF", "1000000");
        fillCalendar(holidays, {{"2026-12-15", "", "0", "1", "0", "Inventory"}});
    }

    void init() { clock.setNow(at(16, "10:00:00")); }

    void regionsOfThePicture_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<ScheduleKind>("kind");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("relay on, Monday 10:00") << 0 << X << 600 << QColor(40, 160, 60);
        QTest::newRow("relay off, Monday 13:10") << 0 << X << 790 << QColor(Qt::white);
        QTest::newRow("no item, Monday 11:36") << 0 << B << 696 << QColor(Qt::white);
        QTest::newRow("buzzer holiday, Tuesday") << 1 << B << 790 << QColor(255, 226, 160);
        QTest::newRow("relay not on holiday") << 1 << X << 790 << QColor(Qt::white);
        QTest::newRow("today, Wednesday") << 2 << B << 790 << QColor(232, 240, 255);
        QTest::newRow("the time of day") << 2 << B << 600 << QColor(220, 0, 0);
    }
    void regionsOfThePicture() {
        QFETCH(int, day);
        QFETCH(ScheduleKind, kind);
        QFETCH(int, minute);
        QFETCH(QColor, colour);
        WeekView view(*buzzer, *aux, &holidays);
        QCOMPARE(view.plan().firstHour, 6);
        QCOMPARE(view.plan().lastHour, 14);
        const Drawn drawn = draw(view);
        QCOMPARE(drawn.colour(day, kind, minute), colour);
    }

    // Today stays marked when a holiday shades it: a coloured header and a frame
    // drawn over the shading.
    void todayShowsThroughAHoliday() {
        SpreadModel calendar{HolidayRows, HolidayCols};
        fillCalendar(calendar, {{"2026-12-16", "", "0", "1", "1", "", "Christmas"}});
        WeekView view(*buzzer, *aux, &calendar);
        const Drawn drawn = draw(view);
        const QRectF column = drawn.scene->dayColumn(2);
        const QColor frame(30, 90, 200);
        const int y = int(drawn.scene->y(790));
        QCOMPARE(drawn.image.pixelColor(int(column.left()) + 1, y), frame);
        QCOMPARE(drawn.image.pixelColor(int(column.right()) - 1, y), frame);
        QCOMPARE(drawn.image.pixelColor(int(column.left()) + 3, 3), frame); // the header
        QCOMPARE(drawn.colour(2, B, 790), QColor(255, 226, 160));           // shaded inside
    }

    // On Monday at 07:00 the relay's next item is its 08:00 "ON": a black line.
    void nextRelaySwitchIsDrawnBold() {
        clock.setNow(at(14, "07:00:00"));
        WeekView view(*buzzer, *aux, &holidays);
        const Drawn drawn = draw(view);
        QCOMPARE(drawn.image.pixelColor(drawn.at(0, X, 480, 30) - QPoint(0, 1)), QColor(Qt::black));
        QCOMPARE(drawn.colour(0, X, 720, 30), QColor(40, 160, 60)); // its OFF is not
    }

    // An item held back by a holiday sends nothing: it is an open grey box, never
    // the bold next item, and its full text says why.
    void heldBackItemsAreGreyAndNeverNext() {
        const auto patterns = makeScheduleTable();
        putItem(*patterns, 1, "11:00", "ALA", "0010000");
        putItem(*patterns, 2, "12:00", "ALB", "0010000");
        SpreadModel calendar{HolidayRows, HolidayCols};
        fillCalendar(calendar, {{"2026-12-16", "", "0", "0", "1", "", "Relay service"}});
        WeekView view(*buzzer, *patterns, &calendar);
        view.resize(704, 424);
        const WeekScene& scene = view.scene();
        QCOMPARE(scene.items().size(), 3);
        for (const WeekScene::Item& item : scene.items()) {
            if (item.mark.kind != X)
                continue;
            QVERIFY(item.mark.heldBack);
            QVERIFY(!item.next);
            QVERIFY(scene.describe(item).endsWith("\nheld back: holiday Relay service"));
        }
        const Drawn drawn = draw(view);
        const QPoint tick = drawn.at(2, X, 660, 2);
        QCOMPARE(drawn.image.pixelColor(tick), QColor(150, 150, 150));
        QVERIFY(drawn.image.pixelColor(tick + QPoint(3, 0)) != QColor(150, 150, 150)); // open
    }

    // Two rows in one minute: the mark of the row that gives way stands below the
    // one that sounds, drawn grey, and a click on either tells its own row.
    void sameMinuteMarksStandApart() {
        const auto table = makeScheduleTable();
        putItem(*table, 1, "07:30", "#####", "1000000");
        putItem(*table, 2, "07:30", "##-##", "1000000");
        WeekView view(*table, *aux, &holidays);
        view.resize(704, 424);
        const Drawn drawn = draw(view);
        QList<qreal> heights;
        for (const WeekScene::Item& item : drawn.scene->items())
            if (item.mark.kind == B)
                heights.append(item.y);
        QCOMPARE(heights.size(), 2);
        const QPoint sounds(int(drawn.scene->lane(0, B).left()) + 5, int(heights.at(0)));
        const QPoint givesWay(sounds.x(), int(heights.at(1)));
        QVERIFY(givesWay.y() > sounds.y() + 6);
        QCOMPARE(drawn.image.pixelColor(sounds), QColor(20, 40, 160));
        QCOMPARE(drawn.image.pixelColor(givesWay), QColor(150, 150, 150));
        QSignalSpy clicked(&view, &WeekView::itemClicked);
        for (const QPoint& mark : {sounds, givesWay})
            QTest::mouseClick(&view, Qt::LeftButton, {}, mark + QPoint(2, 2));
        QCOMPARE(clicked.size(), 2);
        QCOMPARE(clicked.at(0).at(1).toInt(), 1);
        QCOMPARE(clicked.at(1).at(1).toInt(), 2);
    }

    // Thursday runs as Monday for the buzzer: its lane is tinted, Monday's 07:30 mark
    // stands on it (and a click on it tells its row), the header says so and a
    // legend under the days tells the day.
    void runAsDayIsTintedWithALegend() {
        SpreadModel calendar{HolidayRows, HolidayCols};
        fillCalendar(calendar, {{"2026-12-17", "", "0", "1", "0", "Mon", "Moved"}});
        WeekView view(*buzzer, *aux, &calendar);
        QCOMPARE(view.plan().runsAs.size(), 1);
        view.resize(704, 424);
        const Drawn drawn = draw(view);
        const QColor runsAs(226, 214, 250);
        QCOMPARE(drawn.colour(3, B, 790), runsAs);
        QCOMPARE(drawn.colour(3, X, 790), QColor(Qt::white)); // aux as always
        QCOMPARE(drawn.colour(3, B, 450, 5), QColor(20, 40, 160));
        bool headerSaysSo = false;
        bool legendSaysSo = false;
        for (const WeekScene::Text& text : drawn.scene->texts()) {
            headerSaysSo |=
                text.role == WeekScene::TextRole::RunsAsHeader && text.text.startsWith("as Mon");
            legendSaysSo |= text.role == WeekScene::TextRole::Legend &&
                            text.text.startsWith("Thu 17.12 buzzer runs as Mon: Moved");
        }
        QVERIFY(headerSaysSo);
        QVERIFY(legendSaysSo);
        QSignalSpy clicked(&view, &WeekView::itemClicked);
        const auto thursday = std::find_if(
            view.scene().items().cbegin(), view.scene().items().cend(),
            [](const WeekScene::Item& item) { return item.mark.day == 3 && item.mark.kind == B; });
        QTest::mouseClick(&view, Qt::LeftButton, {}, thursday->reach.center().toPoint());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(1).toInt(), 1);
    }

    void clickOnAMarkTellsItsRow() {
        WeekView view(*buzzer, *aux, &holidays);
        view.resize(704, 424); // the picture inside a 2 pixel margin
        QSignalSpy clicked(&view, &WeekView::itemClicked);
        const WeekScene& scene = view.scene();
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          QPoint(int(scene.lane(0, B).left()) + 20, int(scene.y(450)) + 3));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).value<ScheduleKind>(), ScheduleKind::Buzzer);
        QCOMPARE(clicked.at(0).at(1).toInt(), 1);
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          QPoint(int(scene.lane(0, B).left()) + 20, int(scene.y(696))));
        QCOMPARE(clicked.size(), 1); // nothing there
    }

    // The pointer on a mark tells the item in full, also when its label has no room.
    void pointerOnAMarkTellsTheItem() {
        const auto table = makeScheduleTable();
        putItem(*table, 1, "08:30", "#####", "1000000");
        putItem(*table, 2, "08:45", "3 SEC", "1000000");
        table->setCellText(2, DescriptionCol, "Tea break ends");
        WeekView view(*table, *aux, &holidays);
        view.resize(575, 220);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const WeekScene::Item& second = view.scene().items().at(1);
        const QPoint where(int(view.scene().lane(0, B).left()) + 4, int(second.y));
        QHelpEvent help(QEvent::ToolTip, where, view.mapToGlobal(where));
        QApplication::sendEvent(&view, &help);
        QCOMPARE(QToolTip::text(), "Mon 14.12 08:45 buzzer row 2: 3 SEC \u2013 Tea break ends");
    }

    // Labels are laid out: in the tab's size and in a large window none covers
    // another text, none leaves the picture, a shortened one ends in "…", and the
    // larger picture shows at least as many.
    void labelsNeverCollide_data() {
        QTest::addColumn<QStringList>("items"); // "table,row,time,action,days"
        QTest::addColumn<QList<QStringList>>("calendar");
        const QList<QStringList> none;
        QTest::newRow("1 minute apart")
            << QStringList{"B,1,08:00,#####,1111100", "B,2,08:01,##-##,1111100",
                           "B,3,08:02,3 SEC,1111100", "X,1,08:00,ON,1111100",
                           "X,2,08:01,OFF,1111100",   "X,3,08:02,ALA,1111100"}
            << none;
        QTest::newRow("5 minutes apart")
            << QStringList{"B,1,12:00,#####,1111111", "B,2,12:05,##-##,1111111",
                           "B,3,12:10,5 SEC,1111111", "B,4,12:15,#####,1111111",
                           "X,1,12:00,ALB,1111111"}
            << none;
        QTest::newRow("15 minutes apart, on the hour")
            << QStringList{"B,1,08:30,#####,1111100", "B,2,08:45,##-##,1111100",
                           "B,3,12:00,#####,1111100", "B,4,12:30,##-##,1111100",
                           "X,1,06:00,ON,1111100",    "X,2,22:00,OFF,1111100"}
            << none;
        QStringList full;
        for (int row = 1; row <= 120; ++row) {
            const QString time = qmtest::denseWeekTime(row);
            full << QStringLiteral("B,%1,%2,%3,1111110")
                        .arg(row)
                        .arg(time, row % 2 ? "#####" : "5 SEC");
            full << QStringLiteral("X,%1,%2,%3,1111100").arg(row).arg(time, row % 2 ? "ON" : "OFF");
        }
        QTest::newRow("full tables of 120 rows") << full << none;
        QTest::newRow("long descriptions")
            << QStringList{"B,1,06:00,#####,1111111", "B,2,06:15,##-##,1111111"}
            << QList<QStringList>{
                   {"2026-12-18", "", "0", "1", "1", "Sat",
                    "Stocktaking and the yearly inventory of every store"},
                   {"2026-12-19", "2026-12-20", "0", "1", "0", "",
                    "Christmas shutdown of the whole plant (Verwaltung geschlossen)"}};
        QTest::newRow("holiday on today")
            << QStringList{"B,1,09:00,#####,1111111", "B,2,09:15,##-##,1111111",
                           "X,1,09:00,ALA,1111111"}
            << QList<QStringList>{{"2026-12-16", "", "0", "1", "1", "", "Christmas"}};
    }
    void labelsNeverCollide() {
        QFETCH(QStringList, items);
        QFETCH(QList<QStringList>, calendar);
        const auto buzzerTable = makeScheduleTable();
        const auto auxTable = makeScheduleTable();
        for (const QString& item : items) {
            const QStringList f = item.split(u',');
            putItem(f[0] == "B" ? *buzzerTable : *auxTable, f[1].toInt(), f[2], f[3], f[4]);
        }
        SpreadModel calendarTable{HolidayRows, HolidayCols};
        fillCalendar(calendarTable, calendar);
        WeekView view(*buzzerTable, *auxTable, &calendarTable);
        view.setFont(QFont(view.font().family(), 8));
        qsizetype shownBefore = -1;
        for (const QSize size : {QSize(575, 220), QSize(1400, 900)}) {
            view.resize(size);
            const WeekScene& scene = view.scene();
            QList<std::pair<QRectF, QString>> texts;
            for (const WeekScene::Text& text : scene.texts())
                texts.append({text.rect, text.text});
            qsizetype shown = 0;
            for (const WeekScene::Item& item : scene.items()) {
                QVERIFY(!scene.describe(item).isEmpty());
                if (!item.label.shown)
                    continue;
                ++shown;
                texts.append({item.label.rect, item.label.text});
                QVERIFY2(scene.days().contains(item.label.rect), qPrintable(item.label.text));
                if (item.label.elided)
                    QVERIFY(item.label.text.endsWith(u'\u2026'));
            }
            for (qsizetype i = 0; i < texts.size(); ++i) {
                QVERIFY2(QRectF(view.rect()).contains(texts.at(i).first),
                         qPrintable(texts.at(i).second));
                for (qsizetype j = i + 1; j < texts.size(); ++j)
                    QVERIFY2(!texts.at(i).first.intersects(texts.at(j).first),
                             qPrintable(texts.at(i).second + " / " + texts.at(j).second));
            }
            // A holiday's lines are its words, the last maybe shortened with "…".
            for (const WeekScene::Text& text : scene.texts())
                if (text.role == WeekScene::TextRole::HolidayText) {
                    QString words = text.text;
                    if (words.endsWith(u'\u2026'))
                        words.chop(1);
                    const bool ofADescription = std::any_of(
                        calendar.cbegin(), calendar.cend(),
                        [&](const QStringList& row) { return row.last().contains(words); });
                    QVERIFY2(ofADescription, qPrintable(text.text));
                }
            QVERIFY2(shown >= shownBefore, "the larger picture shows fewer labels");
            shownBefore = shown;
        }
        QVERIFY(shownBefore > 0);
    }

    // The bottom hour stands above its line, inside the picture.
    void lastHourIsNotCutOff() {
        const auto nightShift = makeScheduleTable();
        putItem(*nightShift, 1, "22:00", "ON", "1000000");
        WeekView view(*buzzer, *nightShift, &holidays);
        view.resize(575, 220);
        const WeekScene& scene = view.scene();
        QCOMPARE(view.plan().lastHour, 24);
        const auto last = std::find_if(scene.texts().crbegin(), scene.texts().crend(), [](auto& t) {
            return t.role == WeekScene::TextRole::HourNumber;
        });
        QCOMPARE(last->text, "24:00");
        QVERIFY(scene.area().contains(last->rect));
    }

    // The larger view: the corner button and a double click open it; it draws the
    // tab's week at its own size and keeps its place in the user's settings.
    void largerViewOpensScalesAndRemembers() {
        WeekView view(*buzzer, *aux, &holidays);
        view.resize(575, 220);
        auto* button = view.findChild<QToolButton*>("WeekLargerView");
        QVERIFY(button);
        button->click();
        WeekWindow* window = view.largerView();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(window->isWindow());
        QCOMPARE(window->picture().plan(), view.plan());
        window->setGeometry(100, 120, 1000, 640);
        QTRY_COMPARE(window->picture().size(), QSize(1000, 640));
        QCOMPARE(window->picture().scene().area(), QRectF(2, 2, 996, 636));
        window->close();

        // A plan that changes on the tab changes in the window.
        putItem(*buzzer, 2, "13:00", "##-##", "0100000");
        view.refresh();
        QCOMPARE(window->picture().plan(), view.plan());
        buzzer->setCellText(2, TimeCol, "");
        buzzer->setCellText(2, ActionCol, "");
        view.refresh();

        WeekView again(*buzzer, *aux, &holidays);
        again.resize(575, 220);
        QTest::mouseDClick(&again, Qt::LeftButton, {},
                           QPoint(int(again.scene().lane(5, B).left()) + 10, 150));
        QVERIFY(again.largerView());
        QTRY_VERIFY(again.largerView()->isVisible());
        QCOMPARE(again.largerView()->size(), QSize(1000, 640));
        again.largerView()->close();
        // In a file of its own, never the plant's quellmark.conf.
        QStringList written;
        for (QDirIterator it(settings.path(), QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            written << it.next().section(u'/', -1);
        QCOMPARE(written, QStringList{"quellmark-window.ini"});
    }
};

QTEST_MAIN(TestWeekView)
#include "tst_week_view.moc"
