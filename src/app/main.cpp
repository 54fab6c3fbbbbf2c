#include "AlarmApplication.h"
#include "CommandLine.h"
#include "common/PlatformPaths.h"

#include <QApplication>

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
    case frmAlarms::LoadResult::Running:
        break;
    }
    quellmark.show();
    return QApplication::exec();
}
