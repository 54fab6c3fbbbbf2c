// Photographs the plant calendar and the week for the README: the Calendar tab with
// a row that runs its day as a Saturday, and the Week tab on that week; then, on
// Tuesday 2026-12-22 10:00, the Week tab before Christmas, its larger view and the
// week printed to PDF. The real program is started in this process on the demo
// schedule, with port 1 on a pseudo-terminal, under Qt's offscreen platform, on a
// clock standing at Monday 2026-12-14 08:14:54; its windows are grabbed to PNG.
//   calendar-shots <demo QUELMARK folder> <images folder>
// writes calendar-tab.png, week-run-as.png, week-tab.png, week-larger.png and
// week-print.pdf (docs/make-screenshots.sh turns the PDF into week-print.png).
#include "PseudoTerminal.h"
#include "StartedProgram.h"
#include "common/Clock.h"
#include "week/WeekView.h"
#include "week/WeekWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {
const QByteArray Calendar = "FROM,TO,YEARLY,BUZZER,AUX,RUN AS,DESCRIPTION\r\n"
                            "2026-12-18,,0,1,1,Sat,Stocktaking (Saturday hours)\r\n"
                            "2026-12-24,2027-01-02,1,1,1,,Christmas week\r\n"
                            "2027-05-01,,0,1,1,,May Day\r\n"
                            "2027-06-18,,0,0,1,,Relay service (buzzer stays on)\r\n"
                            "2027-08-02,2027-08-13,0,1,1,,Summer shutdown\r\n";

bool copyDemo(const QDir& demo, const QDir& folder) {
    for (const char* name : {"ALARM.DAT", "ALARMAUX.DAT"})
        if (!QFile::copy(demo.filePath(QLatin1String(name)), folder.filePath(QLatin1String(name))))
            return false;
    QFile calendar(folder.filePath(QStringLiteral("HOLIDAY.DAT")));
    return calendar.open(QIODevice::WriteOnly) && calendar.write(Calendar) == Calendar.size();
}

bool shoot(QWidget& window, QTabWidget& tabs, int tab, const QString& png) {
    tabs.setCurrentIndex(tab);
    QApplication::processEvents();
    return window.grab().save(png);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "quellmark.*=false");
    // The program keeps its history, ledger and port lock in the user's folders:
    // here, in folders of its own.
    QTemporaryDir data;
    QTemporaryDir runtime;
    QTemporaryDir drive;
    PseudoTerminal port;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("QUELLMARK_DRIVE_C", drive.path().toLocal8Bit());
    qputenv("QUELLMARK_COM1", port.devicePath().toLocal8Bit());
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: calendar-shots <demo QUELMARK folder> <images folder>\n");
        return 2;
    }
    const QDir demo(QString::fromLocal8Bit(argv[1]));
    const QDir images(QString::fromLocal8Bit(argv[2]));
    const QDir folder(drive.filePath(QStringLiteral("QUELMARK")));
    if (!data.isValid() || !runtime.isValid() || !drive.isValid() || !port.isValid() ||
        !QDir().mkpath(folder.path()) || !QDir().mkpath(images.path()) || !copyDemo(demo, folder))
        return 1;

    qm::TestClock clock(QDateTime(QDate(2026, 12, 14), QTime(8, 14, 54)));
    qm::ScopedClock useClock(clock);
    const auto program = startProgram(QStringLiteral("1 C:"));
    if (!program)
        return 1;
    QWidget& window = program->window();
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("Tabs"));
    if (!tabs)
        return 1;
    bool ok = shoot(window, *tabs, 2, images.filePath(QStringLiteral("calendar-tab.png"))) &&
              shoot(window, *tabs, 3, images.filePath(QStringLiteral("week-run-as.png")));

    // The week before Christmas: today framed, Christmas week shaded.
    clock.setNow(QDateTime(QDate(2026, 12, 22), QTime(10, 0)));
    auto* week = window.findChild<WeekView*>(QStringLiteral("Week"));
    auto* print = window.findChild<QPushButton*>(QStringLiteral("cmdPrint"));
    if (!ok || !week || !print)
        return 1;
    week->refresh();
    ok = shoot(window, *tabs, 3, images.filePath(QStringLiteral("week-tab.png")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, data.path());
    week->showLargerView();
    week->largerView()->resize(1100, 640);
    QApplication::processEvents();
    ok = ok && week->largerView()->grab().save(images.filePath(QStringLiteral("week-larger.png")));
    week->largerView()->close();
    qputenv("QUELLMARK_PRINT_PDF", images.filePath(QStringLiteral("week-print.pdf")).toLocal8Bit());
    print->click();
    return ok ? 0 : 1;
}
