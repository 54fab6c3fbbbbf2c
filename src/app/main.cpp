#include "AlarmApplication.h"
#include "CommandLine.h"
#include "TerminationSignal.h"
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
    case AlarmApplication::StartResult::Refused:
        return 0;
    case AlarmApplication::StartResult::Failed:
        return 1;
    case AlarmApplication::StartResult::AlreadyRunning:
        return ExitAlreadyRunning;
    case AlarmApplication::StartResult::Running:
        break;
    }
    // Stopping the service ends the program as Quit does.
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::received, &quellmark,
                     &AlarmApplication::quit);
    quellmark.show();
    return QApplication::exec();
}
