#include "frmAlarms.h"

#include "CommandLine.h"
#include "KeySequence.h"
#include "StartupTexts.h"
#include "StatusDisplay.h"
#include "WeekPrint.h"
#include "common/AlarmCode.h"
#include "common/CircuitLetters.h"
#include "common/Clock.h"
#include "common/Logging.h"
#include "hardware/CommPort.h"
#include "hardware/HardwareControls.h"
#include "hardware/ReplyHandler.h"
#include "print/PrintTable.h"
#include "schedule/HolidayTable.h"
#include "schedule/ScheduleBook.h"
#include "schedule/ScheduleEditing.h"
#include "schedule/ScheduleGrids.h"
#include "schedule/ScheduleSave.h"
#include "schedule/SpreadGrid.h"
#include "scheduler/Scheduler.h"
#include "week/WeekView.h"
#include "windows/cfrmAbout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

namespace {
constexpr int FrameAllowanceTwips = 405; // caption and border: 7005 outer, 6600 client
constexpr int PanelHeightTwips = 1600;
constexpr int FullHeightTwips = 7005;
} // namespace

frmAlarms::frmAlarms(QString commandLine, Subsystems subsystems, QWidget* parent)
    : QWidget(parent), book(subsystems.book), CommPort(subsystems.port),
      replies(subsystems.replies), controls(subsystems.controls), scheduler(subsystems.scheduler),
      history(subsystems.history), cmdLine(std::move(commandLine)) {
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

void frmAlarms::Form_Load() {
    AlarmCode::CenterForm(*this);
    cfrmAbout::instance().setVersionCaption(StartupTexts::VersionText);
    AC->setText(QStringLiteral("WAITING"));
    CRLF = QStringLiteral("\r\n");
    cfrmAbout::instance().setProgramCaption(StartupTexts::ProgramName);
}

void frmAlarms::showStartUp(const QString& DataDrive, qint16 PortNumber) {
    if (PortNumber != 0)
        cmdStealth->setEnabled(true);
    setWindowTitle(StartupTexts::windowCaption(DataDrive, PortNumber, StartupTexts::VersionText,
                                               qm::clock().now()));
}

void frmAlarms::setUpTables() {
    setUpScheduleGrid(*Grid);
    setUpScheduleGrid(*AGrid);
    setUpHolidayGrid(*HGrid);
}

void frmAlarms::showLoaded(const ScheduleLoadReport& loaded) {
    Display->setText(loaded.displayText(Display->text()));
    Week->refresh();
}

void frmAlarms::enterPanelMode() {
    setHeightTwips(PanelHeightTwips);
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

// How the controls reach the subsystems, and the work they forward.
void frmAlarms::wireSubsystems() {
    // The scheduler's news, on the classic labels.
    connect(&scheduler, &Scheduler::clockTextChanged, DClock, &QLabel::setText);
    connect(&scheduler, &Scheduler::commandCountChanged, AC, &QLabel::setText);
    connect(&scheduler, &Scheduler::statusTextChanged, Display, &StatusDisplay::setText);
    connect(&scheduler, &Scheduler::nextBuzzerChanged, Alarm, &QLabel::setText);
    connect(&scheduler, &Scheduler::nextAuxChanged, AlarmU, &QLabel::setText);
    connect(&scheduler, &Scheduler::nextBuzzerRowChanged, AID, &QLabel::setText);
    connect(&scheduler, &Scheduler::nextAuxRowChanged, AIDU, &QLabel::setText);

    connect(&replies, &ReplyHandler::displayCaption, Display, &StatusDisplay::setText);
    connect(&CommPort, &::CommPort::statusMessage, Display, &StatusDisplay::setText);

    for (int i = 0; i < 3; ++i)
        connect(cmdTestAlarm[i], &QPushButton::clicked, this, [this, i] { cmdTestAlarm_Click(i); });
    connect(cmdStatus, &QPushButton::clicked, this, &frmAlarms::cmdStatus_Click);
    connect(cmdCustomCommand, &QPushButton::clicked, this, &frmAlarms::cmdCustomCommand_Click);
    connect(cmdRelay2On, &QPushButton::clicked, this, &frmAlarms::cmdRelay2On_Click);
    connect(CmdRelay2Off, &QPushButton::clicked, this, &frmAlarms::CmdRelay2Off_Click);
    connect(cmdRelay2Alarm, &QPushButton::clicked, this, &frmAlarms::cmdRelay2Alarm_Click);
    connect(cmdRelay2Alarm2, &QPushButton::clicked, this, &frmAlarms::cmdRelay2Alarm2_Click);
    connect(cmdSaveSchedule, &QPushButton::clicked, this, &frmAlarms::cmdSaveSchedule_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmAlarms::cmdPrint_Click);
    cmdSaveSchedule->installEventFilter(this); // takes the focus when the pointer passes

    for (ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux}) {
        SpreadGrid& grid = table(kind);
        connect(&grid, &SpreadGrid::LostFocus, this,
                [this, kind] { ScheduleTable_LostFocus(kind); });
        connect(&grid, &SpreadGrid::KeyDown, this, [this, kind](int& KeyCode, int& Shift) {
            ScheduleTable_KeyDown(kind, KeyCode, Shift);
        });
    }
    connect(HGrid, &SpreadGrid::LostFocus, this, &frmAlarms::HGrid_LostFocus);
    connect(Week, &WeekView::itemClicked, this, &frmAlarms::showItem);
    connect(HGrid, &SpreadGrid::KeyDown, this,
            [this](int& KeyCode, int& Shift) { HGrid_KeyDown(KeyCode, Shift); });
}

void frmAlarms::showItem(ScheduleKind kind, int row) {
    SpreadGrid& grid = table(kind);
    Tabs->setCurrentIndex(kind == ScheduleKind::Buzzer ? 0 : 1);
    grid.setCurrentIndex(grid.model()->index(row - 1, 0));
    grid.setFocus();
}

SpreadGrid& frmAlarms::table(ScheduleKind kind) const {
    return kind == ScheduleKind::Buzzer ? *Grid : *AGrid;
}

void frmAlarms::cmdSaveSchedule_Click() {
    saveSchedules(book);
}

void frmAlarms::RefreshSchedules() {
    const ScheduleLoadReport loaded = book.reload();
    Form_Activate();
    Week->refresh();
    Display->setText(loaded.displayText(Display->text()));
    AlarmCode::ShowMessage(QStringLiteral("`Schedule Refreshed"));
}

void frmAlarms::ScheduleTable_LostFocus(ScheduleKind kind) {
    const int count = sortAndCountSchedule(table(kind));
    Display->setText(scheduledItemsText(count));
    qCInfo(lcSchedule).noquote() << scheduleLogName(kind) << "table sorted:" << Display->text();
    scheduler.tableResorted(kind);
    Week->refresh();
    tellSameMinuteRows(table(kind).cells(), sameMinuteFound[kind == ScheduleKind::Buzzer ? 0 : 1]);
}

void frmAlarms::ScheduleTable_KeyDown(ScheduleKind kind, int& KeyCode, int& Shift) {
    handleScheduleKeyDown(table(kind), KeyCode, Shift);
}

void frmAlarms::HGrid_LostFocus() {
    sortAndCheckHolidays(*HGrid);
    Week->refresh();
}

void frmAlarms::HGrid_KeyDown(int& KeyCode, int& Shift) {
    handleScheduleKeyDown(*HGrid, KeyCode, Shift, formatHolidayRow);
}

void frmAlarms::cmdTestAlarm_Click(int Index) {
    controls.testAlarm(Index);
}
void frmAlarms::cmdStatus_Click() {
    controls.hardwareStatus();
}
void frmAlarms::cmdCustomCommand_Click() {
    controls.customCommand();
}
void frmAlarms::cmdRelay2On_Click() {
    controls.auxOn();
}
void frmAlarms::CmdRelay2Off_Click() {
    controls.auxOff();
}
void frmAlarms::cmdRelay2Alarm_Click() {
    controls.auxPatternA();
}
void frmAlarms::cmdRelay2Alarm2_Click() {
    controls.auxPatternB();
}

void frmAlarms::cmdPrint_Click() {
    if (Tabs->currentWidget() == Week) {
        printWeek(*Week);
        return;
    }
    printShowingTab(Tabs->currentIndex(), *Grid, *AGrid, HGrid);
}
