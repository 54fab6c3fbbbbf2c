#include "AlarmCode.h"
#include "CommandLine.h"
#include "common/PlatformPaths.h"
#include "frmAlarms.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quellmark"));
    QApplication::setOrganizationName(QStringLiteral("Orrindale"));

    frmAlarms window(
        CommandLine::commandText(QApplication::arguments().mid(1), qm::rawCommandLine()));
    QObject::connect(&window, &frmAlarms::programEnded, &app, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    switch (window.Form_Load()) {
    case frmAlarms::LoadResult::Refused:
        return 0;
    case frmAlarms::LoadResult::Failed:
        return 1;
    case frmAlarms::LoadResult::Running:
        break;
    }
    window.show();
    window.activateWindow();
    window.setFocus(); // the key codes work at once, without a click
    window.Form_Activate();
    return QApplication::exec();
}
