#include "frmAlarms.h"

#include "CommandLine.h"
#include "KeySequence.h"
#include "StartupTexts.h"
#include "StatusDisplay.h"
#include "common/AlarmCode.h"
#include "common/CircuitLetters.h"
#include "common/Clock.h"
#include "common/Logging.h"
#include "common/PlatformPaths.h"
#include "common/RunTimeError.h"
#include "hardware/CommPort.h"
#include "hardware/DeviceLock.h"
#include "hardware/HardwareControls.h"
#include "hardware/ReplyHandler.h"
#include "schedule/HolidayTable.h"
#include "schedule/ScheduleFiles.h"
#include "schedule/ScheduleTables.h"
#include "schedule/SpreadGrid.h"
#include "scheduler/Scheduler.h"
#include "week/WeekView.h"
#include "windows/cfrmAbout.h"
#include "windows/cfrmError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
constexpr int FrameAllowanceTwips = 405; // caption and border: 7005 outer, 6600 client
constexpr int PanelHeightTwips = 1600;
constexpr int FullHeightTwips = 7005;
} // namespace

frmAlarms::frmAlarms(QString commandLine, Subsystems subsystems, QWidget* parent)
    : QWidget(parent), CommPort(subsystems.port), replies(subsystems.replies),
      controls(subsystems.controls), scheduler(subsystems.scheduler), history(subsystems.history),
      cmdLine(std::move(commandLine)) {
    setObjectName("frmAlarms");
    // The program runs unattended, often with this window hidden: closing a box then
    // must not end it, as Qt does when its last visible window closes. It ends only
    // through Quit, the quit code or a failed start-up.
    QApplication::setQuitOnLastWindowClosed(false);
    setFocusPolicy(Qt::StrongFocus);
    buildControls();
    wireSubsystems();
    connect(cmdStealth, &QPushButton::clicked, this, &frmAlarms::cmdStealth_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmAlarms::cmdQuit_Click);
    connect(cmdAbout, &QPushButton::clicked, this, &frmAlarms::cmdAbout_Click);
    qApp->installEventFilter(this);
}

frmAlarms::~frmAlarms() = default;

int frmAlarms::heightTwips() const {
    return qRound(height() * 1440.0 / logicalDpiY()) + FrameAllowanceTwips;
}

void frmAlarms::setHeightTwips(int twips) {
    const int client = std::max(qRound((twips - FrameAllowanceTwips) * logicalDpiY() / 1440.0), 0);
    if (height() != client)
        resize(width(), client);
}

frmAlarms::LoadResult frmAlarms::Form_Load() {
    try {
        AlarmCode::CenterForm(*this);
        replies.StatusRequested = false;
        AlarmCode::NewLine = QStringLiteral("\r\n");
        AlarmCode::TabChar = QStringLiteral("\t");
        cfrmAbout::instance().setVersionCaption(StartupTexts::VersionText);
        AC->setText(QStringLiteral("WAITING"));
        CRLF = QStringLiteral("\r\n");
        DataDrive = CommandLine::dataDrive(cmdLine);
        cfrmAbout::instance().setProgramCaption(StartupTexts::ProgramName);
        if (cmdLine.isEmpty()) {
            AlarmCode::ShowMessage(StartupTexts::refusalMessage(AlarmCode::NewLine));
            return LoadResult::Refused;
        }
        PortNumber = CommandLine::portNumber(cmdLine);
        if (PortNumber != 0) {
            if (PortNumber > 0 && !claimPort())
                return LoadResult::AlreadyRunning;
            CommPort.setCommPort(PortNumber);
            CommPort.setPortOpen(true);
            CommPort.setInputLen(0);
            cmdStealth->setEnabled(true);
        }
        setWindowTitle(StartupTexts::windowCaption(DataDrive, PortNumber, StartupTexts::VersionText,
                                                   qm::clock().now()));
        scheduler.Timer1_Timer();
        setUpScheduleTable(*Grid, ScheduleKind::Buzzer);
        setUpScheduleTable(*AGrid, ScheduleKind::Aux);
        setUpHolidayTable(*HGrid);
        const ScheduleLoadReport loaded = loadSchedulesAtStartUp(*Grid, *AGrid, DataDrive, HGrid);
        Display->setText(loaded.displayText(Display->text()));
        Week->refresh();
        if (CommandLine::hasWord(cmdLine, QStringLiteral("PANEL"))) {
            setHeightTwips(PanelHeightTwips);
            CommPort.Output(CircuitLetters::StatusQuery);
        }
    } catch (const qm::RunTimeError& error) {
        showStartupError(error);
        return LoadResult::Failed;
    } catch (const std::exception& error) {
        showStartupError(qm::RunTimeError(qm::RunTimeError::ControlFailed,
                                          QString::fromLocal8Bit(error.what()),
                                          QStringLiteral("Quellmark start-up")));
        return LoadResult::Failed;
    }
    return LoadResult::Running;
}

void frmAlarms::showStartupError(const qm::RunTimeError& error) {
    qCCritical(lcUi).noquote() << "start-up failed: error" << error.number() << error.description()
                               << "in" << error.source();
    cfrmError window(error);
    window.showModal();
}

bool frmAlarms::claimPort() {
    portLock = std::make_unique<DeviceLock>(qm::serialDeviceName(PortNumber));
    switch (portLock->claim()) {
    case DeviceLock::Claim::Held:
        return true;
    case DeviceLock::Claim::Unavailable:
        // Without the lock the port is opened as before; a second copy would then
        // meet the port's own refusal.
        qCWarning(lcSerial).noquote() << "port" << PortNumber << "is not guarded against a second"
                                      << "copy:" << portLock->problem();
        return true;
    case DeviceLock::Claim::HeldElsewhere:
        break;
    }
    qCCritical(lcSerial).noquote()
        << "port" << PortNumber << "(" + portLock->device() + ")"
        << "is held by another Quellmark, process" << portLock->holderPid() << "- this copy ends";
    AlarmCode::ShowMessage(StartupTexts::alreadyRunningMessage(
        PortNumber, portLock->device(), portLock->holderPid(), AlarmCode::NewLine));
    return false;
}

void frmAlarms::cmdAbout_Click() {
    cfrmAbout::instance().showModal();
    Form_Activate(); // back from the About window
}

void frmAlarms::Form_Activate() {
    scheduler.activate();
    AlarmPatterns->setText(QStringLiteral("A = #####  (ON FOR FIVE SECONDS)") + CRLF +
                           QStringLiteral("B = ##-##  (ON FOR TWO, OFF FOR ONE, ON FOR TWO)") +
                           CRLF + QStringLiteral("C = #-#-#  (ON / OFF / ON / OFF / ON)"));
    if (CommandLine::hasWord(cmdLine, QStringLiteral("HIDE")))
        hide();
}

void frmAlarms::Form_Resize() {
    if (ending)
        return;
    const bool normalState = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    if (normalState && CommandLine::hasWord(cmdLine, QStringLiteral("PANEL")) &&
        KeySequence != FullHeightCode)
        setHeightTwips(PanelHeightTwips);
}

void frmAlarms::Form_DblClick() {
    CommPort.Output(CircuitLetters::StatusQuery);
}

void frmAlarms::Form_KeyPress(QChar typed) {
    switch (feedKeySequence(KeySequence, typed)) {
    case KeyCodeMatch::Quit:
        CommPort.setPortOpen(false);
        endProgram();
        break;
    case KeyCodeMatch::FullHeight:
        setHeightTwips(FullHeightTwips);
        break;
    case KeyCodeMatch::Refresh:
        RefreshSchedules();
        break;
    case KeyCodeMatch::None:
        break;
    }
}

void frmAlarms::cmdStealth_Click() {
    hide();
}

void frmAlarms::cmdQuit_Click() {
    close(); // refused, as every close of the window is
    endProgram();
}

void frmAlarms::endProgram() {
    if (ending)
        return;
    ending = true;
    qCInfo(lcUi) << "program ends";
    emit programEnded(0);
}

void frmAlarms::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmAlarms::closeEvent(QCloseEvent* event) {
    // The window never closes from its frame or system menu; only Quit and the quit
    // code end the program.
    event->ignore();
}

void frmAlarms::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    // Qt hands a double-click that a control leaves unhandled (a label, the legend,
    // the tab strip) up to the window; only one on the window's free area counts.
    if (!childAt(event->position().toPoint()))
        Form_DblClick();
}

bool frmAlarms::keyCountsTowardsCodes(QObject* target) const {
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget || widget->window() != this)
        return false;
    // Key events travel up from the focus widget; count each key once, where it lands.
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : widget != this)
        return false;
    // Typing into the schedule tables never counts: a description such as
    // 'Line 5655' must not end the program.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<SpreadGrid*>(w))
            return false;
    return true;
}

bool frmAlarms::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmdSaveSchedule && event->type() == QEvent::Enter)
        cmdSaveSchedule->setFocus(Qt::MouseFocusReason);
    if (event->type() == QEvent::KeyPress && keyCountsTowardsCodes(watched)) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        for (QChar c : typed)
            Form_KeyPress(c);
    }
    return QWidget::eventFilter(watched, event);
}
