#include "AlarmApplication.h"

#include "print/PrintEngine.h"

namespace {
constexpr int TickMs = 800;
} // namespace

AlarmApplication::AlarmApplication(QString commandLine, QObject* parent) : QObject(parent) {
    installPrintEngine();
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(TickMs);
    connect(&Timer1, &QTimer::timeout, &scheduler, &Scheduler::Timer1_Timer);
    scheduler.setSendCommand([this](const QString& text) { return port.Output(text); });
    connect(&port, &CommPort::OnComm, &replies, &ReplyHandler::CommPort_OnComm);

    mainWindow = std::make_unique<frmAlarms>(
        std::move(commandLine), frmAlarms::Subsystems{port, replies, controls, scheduler});
    // The clock stops before the program's end is passed on.
    connect(mainWindow.get(), &frmAlarms::programEnded, this, [this](int exitCode) {
        Timer1.stop();
        emit programEnded(exitCode);
    });
}

AlarmApplication::~AlarmApplication() = default;

frmAlarms::LoadResult AlarmApplication::start() {
    const frmAlarms::LoadResult result = mainWindow->Form_Load();
    if (result == frmAlarms::LoadResult::Running)
        Timer1.start();
    return result;
}

void AlarmApplication::show() {
    mainWindow->show();
    mainWindow->activateWindow();
    mainWindow->setFocus();
    mainWindow->Form_Activate();
}
