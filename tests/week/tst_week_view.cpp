#include "../scheduler/SchedulerFixture.h"
#include "schedule/HolidayCalendar.h"
#include "week/WeekView.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

// The Week tab's picture as drawn: a few regions of a rendered image, and a click
// on a mark.
class TestWeekView : public QObject {
    Q_OBJECT

    // Wednesday 2026-12-16 10:00. Monday: buzzer 07:30, relay on 08:00 to 12:00;
    // Tuesday a buzzer holiday. The picture shows 06:00 to 14:00.
    qm::TestClock clock{at(16, "10:00:00")};
    qm::ScopedClock useClock{clock};
    std::unique_ptr<SpreadModel> buzzer = makeScheduleTable();
    std::unique_ptr<SpreadModel> aux = makeScheduleTable();
    SpreadModel holidays{HolidayRows, HolidayCols};

    // In a 700 x 420 picture: 40 pixels of hour labels, a 20 pixel header, then
    // 400 pixels for 8 hours; each day 94 pixels wide, the buzzer's half first.
    static QPoint point(int day, bool auxLane, int minute) {
        const int x = 40 + int(day * 660 / 7.0) + (auxLane ? 70 : 20);
        return {x, 20 + (minute - 360) * 400 / 480};
    }

private slots:
    void initTestCase() {
        putItem(*buzzer, 1, "07:30", "#####", "1000000");
        putItem(*aux, 1, "08:00", "ON", "1000000");
        putItem(*aux, 2, "12:00", "OFF", "1000000");
        const QStringList row{"2026-12-15", "", "0", "1", "0", "Inventory"};
        for (int col = 1; col <= row.size(); ++col)
            holidays.setCellText(1, col, row.at(col - 1));
    }

    void regionsOfThePicture_data() {
        QTest::addColumn<QPoint>("where");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("relay on, Monday 10:00") << point(0, true, 600) << QColor(40, 160, 60);
        QTest::newRow("relay off, Monday 13:10") << point(0, true, 790) << QColor(Qt::white);
        QTest::newRow("no item, Monday 11:36") << point(0, false, 696) << QColor(Qt::white);
        QTest::newRow("buzzer holiday, Tuesday") << point(1, false, 790) << QColor(255, 226, 160);
        QTest::newRow("relay not on holiday") << point(1, true, 790) << QColor(Qt::white);
        QTest::newRow("today, Wednesday") << point(2, false, 790) << QColor(232, 240, 255);
        QTest::newRow("the time of day") << point(2, false, 600) << QColor(220, 0, 0);
    }
    void regionsOfThePicture() {
        QFETCH(QPoint, where);
        QFETCH(QColor, colour);
        WeekView view(*buzzer, *aux, &holidays);
        QCOMPARE(view.plan().firstHour, 6);
        QCOMPARE(view.plan().lastHour, 14);
        QImage image(700, 420, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            view.paint(painter, image.rect());
        }
        QCOMPARE(image.pixelColor(where), colour);
    }

    // On Monday at 07:00 the relay's next item is its 08:00 "ON": a black line.
    void nextRelaySwitchIsDrawnBold() {
        clock.setNow(at(14, "07:00:00"));
        WeekView view(*buzzer, *aux, &holidays);
        QImage image(700, 420, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            view.paint(painter, image.rect());
        }
        clock.setNow(at(16, "10:00:00"));
        QCOMPARE(image.pixelColor(point(0, true, 480)), QColor(Qt::black));
        QCOMPARE(image.pixelColor(point(0, true, 720)), QColor(40, 160, 60)); // its OFF is not
    }

    // Two rows in one minute: the mark of the row that gives way stands below the
    // one that sounds, drawn grey, and a click on either tells its own row.
    void sameMinuteMarksStandApart() {
        const auto table = makeScheduleTable();
        putItem(*table, 1, "07:30", "#####", "1000000");
        putItem(*table, 2, "07:30", "##-##", "1000000");
        WeekView view(*table, *aux, &holidays);
        view.resize(704, 424);
        QImage image(700, 420, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            view.paint(painter, image.rect());
        }
        const QPoint first = point(0, false, 450) - QPoint(15, 0); // the marks' ticks
        QCOMPARE(image.pixelColor(first), QColor(20, 40, 160));
        QCOMPARE(image.pixelColor(first + QPoint(0, 12)), QColor(150, 150, 150));
        QSignalSpy clicked(&view, &WeekView::itemClicked);
        for (const int below : {0, 12}) {
            QTest::mouseClick(&view, Qt::LeftButton, {},
                              point(0, false, 450) + QPoint(2, 2 + below));
        }
        QCOMPARE(clicked.size(), 2);
        QCOMPARE(clicked.at(0).at(1).toInt(), 1);
        QCOMPARE(clicked.at(1).at(1).toInt(), 2);
    }

    // Thursday runs as Monday for the buzzer: its lane is tinted, Monday's 07:30 mark
    // stands on it (and a click on it tells its row), the header says so and a
    // legend under the days tells the day.
    void runAsDayIsTintedWithALegend() {
        SpreadModel calendar{HolidayRows, HolidayCols};
        const QStringList row{"2026-12-17", "", "0", "1", "0", "Mon", "Moved"};
        for (int col = 1; col <= row.size(); ++col)
            calendar.setCellText(1, col, row.at(col - 1));
        WeekView view(*buzzer, *aux, &calendar);
        QCOMPARE(view.plan().runsAs.size(), 1);
        QImage image(700, 420, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            view.paint(painter, image.rect());
        }
        const QColor runsAs(226, 214, 250);
        QCOMPARE(image.pixelColor(point(3, false, 790)), runsAs);
        QCOMPARE(image.pixelColor(point(3, true, 790)), QColor(Qt::white)); // aux as always
        // The days now end above the legend and start below a header of two lines:
        // 06:00 to 14:00 in 370 pixels.
        const int mark = 32 + (450 - 360) * 370 / 480;
        QCOMPARE(image.pixelColor(point(3, false, 0).x() - 15, mark), QColor(20, 40, 160));
        QCOMPARE(image.pixelColor(47, 411), runsAs); // the legend's first swatch
        view.resize(704, 424);
        QSignalSpy clicked(&view, &WeekView::itemClicked);
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(point(3, false, 0).x(), mark + 2));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(1).toInt(), 1);
    }

    void clickOnAMarkTellsItsRow() {
        WeekView view(*buzzer, *aux, &holidays);
        view.resize(704, 424); // the picture inside a 2 pixel margin
        QSignalSpy clicked(&view, &WeekView::itemClicked);
        QTest::mouseClick(&view, Qt::LeftButton, {}, point(0, false, 450) + QPoint(2, 3));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).value<ScheduleKind>(), ScheduleKind::Buzzer);
        QCOMPARE(clicked.at(0).at(1).toInt(), 1);
        QTest::mouseClick(&view, Qt::LeftButton, {}, point(0, false, 696));
        QCOMPARE(clicked.size(), 1); // nothing there
    }
};

QTEST_MAIN(TestWeekView)
#include "tst_week_view.moc"
