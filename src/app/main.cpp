#include "AlarmApplication.h"
#include "CommandLine.h"
#include "common/PlatformPaths.h"

#include <QApplication>

namespace {
// Another copy holds the port: the service's unit lists it in RestartPreventExitStatus=,
// so that systemd does not start the program again and again.
constexpr int ExitAlreadyRunning = 3;
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quellmark"));
    QApplication::setOrganizationName(QStringLiteral("Orrindale"));

    AlarmApplication quellmark(
        CommandLine::commandText(QApplication::arguments().mid(1), qm::rawCommandLine()));
    QObject::connect(&quellmark, &AlarmApplication::programEnded, &app, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    switch (quellmark.start()) {
    case frmAlarms::LoadResult::Refused:
        return 0;
    case frmAlarms::LoadResult::Failed:
        return 1;
    case frmAlarms::LoadResult::AlreadyRunning:
        return ExitAlreadyRunning;
    case frmAlarms::LoadResult::Running:
        break;
    }
    quellmark.show();
    return QApplication::exec();
}
