/*
 * Runs the program's main window: it builds and places the controls, connects them to the schedule
 * book and the dispatch engine, and turns clicks, keys and focus changes into work. Work for the
 * engine goes through toEngine(), whose lambdas capture only the engine and run in the engine's
 * thread. The engine's parts answer through signals that wireSubsystems() routes to the labels and
 * boxes. Code keys are caught by an application-wide event filter and fed one character at a time
 * into KeySequence. Form_Load must run before Form_Activate, because the legend is joined with
 * CRLF, which stays empty until Form_Load sets it.
 */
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
#include "common/Presenter.h"
#include "common/ReplyBox.h"
#include "health/HealthNotice.h"
#include "history/HistoryView.h"
#include "print/PrintTable.h"
#include "schedule/HolidayTable.h"
#include "schedule/ScheduleBook.h"
#include "schedule/ScheduleEditing.h"
#include "schedule/ScheduleGrids.h"
#include "schedule/ScheduleSave.h"
#include "schedule/SpreadGrid.h"
#include "scheduler/DispatchEngine.h"
#include "week/WeekView.h"
#include "windows/cfrmAbout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
constexpr int FrameAllowanceTwips = 405; // caption and border: 7005 outer, 6600 client
// Outer height of panel mode, frame included; setHeightTwips() takes off FrameAllowanceTwips, so
// the client area gets 1195 twips.
constexpr int PanelHeightTwips = 1600;
// The designed outer height: 7005 - 405 gives back the 6600-twip client area that placeControls()
// sizes the window to.
constexpr int FullHeightTwips = 7005;
} // namespace

// The subsystems are held by reference, so the application object must keep the book and engine
// alive longer than this window.
frmAlarms::frmAlarms(QString commandLine, Subsystems subsystems, QWidget* parent)
    : QWidget(parent), book(subsystems.book), engine(subsystems.engine),
      cmdLine(std::move(commandLine)) {
    setObjectName("frmAlarms");
    // The program runs unattended, often with this window hidden: closing a box then
    // must not end it, as Qt does when its last visible window closes. It ends only
    // through Quit, the quit code or a failed start-up.
    QApplication::setQuitOnLastWindowClosed(false);
    // Strong focus lets the window itself hold the keyboard focus when no child has it, and
    // keyCountsTowardsCodes() then counts keys landing on the window.
    setFocusPolicy(Qt::StrongFocus);
    // Controls must exist before wireSubsystems() and the connects below, which take their
    // pointers.
    buildControls();
    wireSubsystems();
    connect(cmdStealth, &QPushButton::clicked, this, &frmAlarms::cmdStealth_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmAlarms::cmdQuit_Click);
    connect(cmdAbout, &QPushButton::clicked, this, &frmAlarms::cmdAbout_Click);
    // Filtering at application level sees each key event before any control handles it, so the
    // codes work while a table or button has the focus.
    qApp->installEventFilter(this);
}

frmAlarms::~frmAlarms() = default;

int frmAlarms::heightTwips() const {
    // Converts the client height to twips through the vertical resolution and adds the frame. For
    // example, at 96 dpi a client height of 440 px gives 440 * 1440 / 96 = 6600, plus 405 = 7005.
    return qRound(height() * 1440.0 / logicalDpiY()) + FrameAllowanceTwips;
}

void frmAlarms::setHeightTwips(int twips) {
    // This is the inverse of heightTwips(), clamped at zero. For example, 1600 twips at 96 dpi
    // gives (1600 - 405) * 96 / 1440 = 79.67, rounded to 80 px. Resizing only on a change keeps
    // the resize it causes from setting off another one through Form_Resize.
    const int client = std::max(qRound((twips - FrameAllowanceTwips) * logicalDpiY() / 1440.0), 0);
    if (height() != client)
        resize(width(), client);
}

void frmAlarms::Form_Load() {
    AlarmCode::CenterForm(*this);
    cfrmAbout::instance().setVersionCaption(StartupTexts::VersionText);
    AC->setText(QStringLiteral("WAITING"));
    // Form_Activate builds the legend with CRLF, so this must be set before the first activation.
    CRLF = QStringLiteral("\r\n");
    cfrmAbout::instance().setProgramCaption(StartupTexts::ProgramName);
}

void frmAlarms::showStartUp(const QString& DataDrive, qint16 PortNumber) {
    // Port number 0 means no port was opened, and the stealth button then stays disabled as
    // buildControls() left it.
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
    // The report builds the new status text from the one Display already shows.
    Display->setText(loaded.displayText(Display->text()));
    engine.health().setScheduleFileProblems(loaded.problemFiles);
    Week->refresh();
}

void frmAlarms::enterPanelMode() {
    setHeightTwips(PanelHeightTwips);
}

void frmAlarms::cmdAbout_Click() {
    cfrmAbout::instance().showModal();
    // This re-runs the activation work, including the next-event search and, under HIDE, hiding
    // the window again.
    Form_Activate(); // back from the About window
}

template <typename Call> void frmAlarms::toEngine(Call&& call) {
    // Using the engine as the context object runs the functor in the engine's thread. Calls made
    // from that same thread run at once.
    QMetaObject::invokeMethod(&engine, std::forward<Call>(call));
}

void frmAlarms::Timer1_Timer() {
    // This is 24-hour time with seconds; it replaces the placeholder "11:11:11" the label was
    // built with.
    DClock->setText(qm::clock().now().time().toString(QStringLiteral("HH:mm:ss")));
}

void frmAlarms::Form_Activate() {
    // Captures only the engine pointer, so the queued call never touches the window.
    toEngine([e = &engine] { e->activate(); });
    AlarmPatterns->setText(QStringLiteral("A = #####  (ON FOR FIVE SECONDS)") + CRLF +
                           QStringLiteral("B = ##-##  (ON FOR TWO, OFF FOR ONE, ON FOR TWO)") +
                           CRLF + QStringLiteral("C = #-#-#  (ON / OFF / ON / OFF / ON)"));
    // This runs on every activation, so returning from About or refreshing the schedules hides the
    // window again when HIDE was given.
    if (CommandLine::hasWord(cmdLine, QStringLiteral("HIDE")))
        hide();
}

void frmAlarms::Form_Resize() {
    // Once the program is ending, resizes are ignored so panel mode is not forced back on the
    // closing window.
    if (ending)
        return;
    const bool normalState = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    // Panel mode is forced back after every resize in the normal state, unless the typed run of
    // digits equals FullHeightCode. A user who typed that code can keep the full height.
    if (normalState && CommandLine::hasWord(cmdLine, QStringLiteral("PANEL")) &&
        KeySequence != FullHeightCode)
        setHeightTwips(PanelHeightTwips);
}

void frmAlarms::Form_DblClick() {
    toEngine([e = &engine] { e->askStatus(); });
}

void frmAlarms::Form_KeyPress(QChar typed) {
    // feedKeySequence() takes KeySequence by reference and reports which code, if any, the added
    // character completed.
    switch (feedKeySequence(KeySequence, typed)) {
    case KeyCodeMatch::Quit:
        // Queued before endProgram(), so the engine is asked to close the port before the end is
        // announced.
        toEngine([e = &engine] { e->closePortAtEnd(); });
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
    // Closing is refused, and the end is announced only through endProgram().
    close(); // refused, as every close of the window is
    endProgram();
}

void frmAlarms::endProgram() {
    // Runs once: the Quit button, the quit code or a second click emit programEnded only the first
    // time.
    if (ending)
        return;
    ending = true;
    qCInfo(lcUi) << "program ends";
    emit programEnded(0);
}

void frmAlarms::resizeEvent(QResizeEvent* event) {
    // The base handler runs first, so the new size is in place when Form_Resize reads the window
    // state.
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
    // Keys in other windows, such as the About window or a box, never count.
    if (!widget || widget->window() != this)
        return false;
    // Key events travel up from the focus widget; count each key once, where it lands.
    QWidget* focus = QApplication::focusWidget();
    // The filter sees one key event again at each parent it travels through. Counting only at the
    // focus widget, or at the window itself when nothing has focus, counts each key once.
    if (focus ? widget != focus : widget != this)
        return false;
    // Typing into the schedule tables never counts: a description such as
    // 'Line 5655' must not end the program.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<SpreadGrid*>(w))
            return false;
    // The loop climbs parents, so a cell editor inside a SpreadGrid is excluded as well as the
    // grid itself.
    return true;
}

bool frmAlarms::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmdSaveSchedule && event->type() == QEvent::Enter)
        cmdSaveSchedule->setFocus(Qt::MouseFocusReason);
    if (event->type() == QEvent::KeyPress && keyCountsTowardsCodes(watched)) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // A key may carry several characters, and each is fed in turn. Keys with no text, such as
        // arrows, feed nothing.
        for (QChar c : typed)
            Form_KeyPress(c);
    }
    // The filter never consumes an event: every control still receives its keys and pointer
    // events.
    return QWidget::eventFilter(watched, event);
}

// How the controls reach the subsystems, and the work they forward.
void frmAlarms::wireSubsystems() {
    // The scheduler's news, on the classic labels; Timer1 shows the clock.
    const Scheduler& scheduler = engine.scheduler();
    // Display is written by the scheduler, the reply handler and the port alike, and the last
    // signal wins.
    connect(&scheduler, &Scheduler::commandCountChanged, AC, &QLabel::setText);
    connect(&scheduler, &Scheduler::statusTextChanged, Display, &StatusDisplay::setText);
    connect(&scheduler, &Scheduler::nextBuzzerChanged, Alarm, &QLabel::setText);
    connect(&scheduler, &Scheduler::nextAuxChanged, AlarmU, &QLabel::setText);
    connect(&scheduler, &Scheduler::nextBuzzerRowChanged, AID, &QLabel::setText);
    connect(&scheduler, &Scheduler::nextAuxRowChanged, AIDU, &QLabel::setText);

    connect(&engine.replies(), &ReplyHandler::displayCaption, Display, &StatusDisplay::setText);
    connect(&engine.replies(), &ReplyHandler::boxRequested, this, &frmAlarms::showReplyBox);
    connect(&engine.port(), &::CommPort::statusMessage, Display, &StatusDisplay::setText);
    connect(&engine, &DispatchEngine::healthNoticed, this, &frmAlarms::showHealth);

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
    // The filter only acts on Enter for this button; eventFilter() also receives it for the
    // window's key handling.
    cmdSaveSchedule->installEventFilter(this); // takes the focus when the pointer passes

    for (ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux}) {
        // Both schedule tables share one handler pair, told apart by the captured kind.
        SpreadGrid& grid = table(kind);
        connect(&grid, &SpreadGrid::LostFocus, this,
                [this, kind] { ScheduleTable_LostFocus(kind); });
        // Key code and shift are passed by reference, so the shared editing handler can change or
        // cancel the key for the grid.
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
    // Tab index 0 is the buzzer table and 1 the aux table, matching the order addPage built them
    // in.
    Tabs->setCurrentIndex(kind == ScheduleKind::Buzzer ? 0 : 1);
    // Rows in the week's picture count from 1, and model rows from 0. For example, row 3 selects
    // model row 2.
    grid.setCurrentIndex(grid.model()->index(row - 1, 0));
    grid.setFocus();
}

SpreadGrid& frmAlarms::table(ScheduleKind kind) const {
    // Any kind other than Buzzer maps to the aux table.
    return kind == ScheduleKind::Buzzer ? *Grid : *AGrid;
}

void frmAlarms::cmdSaveSchedule_Click() {
    saveSchedules(book);
}

void frmAlarms::RefreshSchedules() {
    // The tables are reloaded before activation, so the next-event search runs on the new rows.
    // The load report is shown after that.
    const ScheduleLoadReport loaded = book.reload();
    Form_Activate();
    showLoaded(loaded);
    AlarmCode::ShowMessage(QStringLiteral("`Schedule Refreshed"));
}

void frmAlarms::ScheduleTable_LostFocus(ScheduleKind kind) {
    // Sorting on leave keeps the table in time order for the count, the engine and the week's
    // picture.
    const int count = sortAndCountSchedule(table(kind));
    Display->setText(scheduledItemsText(count));
    qCInfo(lcSchedule).noquote() << scheduleLogName(kind) << "table sorted:" << Display->text();
    // The engine learns that the table changed only after it has been sorted.
    toEngine([e = &engine, kind] { e->tableLeft(kind); });
    Week->refresh();
    // Slot 0 holds the buzzer table's pairs and slot 1 the aux table's. The list is passed in so
    // pairs already named are not named again.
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
    // The same editing keys as the schedule tables, with the holiday row format passed in.
    handleScheduleKeyDown(*HGrid, KeyCode, Shift, formatHolidayRow);
}

void frmAlarms::cmdTestAlarm_Click(int Index) {
    toEngine([e = &engine, Index] { e->controls().testAlarm(Index); });
}
void frmAlarms::cmdStatus_Click() {
    toEngine([e = &engine] { e->controls().hardwareStatus(); });
}
void frmAlarms::cmdCustomCommand_Click() {
    const QString command = qm::presenter().inputBox(QStringLiteral("Custom Command Letter"),
                                                     QStringLiteral("Enter Custom Command Letter"));
    // The answer is captured by value, because the engine runs the call later in its own thread.
    toEngine([e = &engine, command] { e->controls().customCommand(command); });
}
void frmAlarms::cmdRelay2On_Click() {
    toEngine([e = &engine] { e->controls().auxOn(); });
}
void frmAlarms::CmdRelay2Off_Click() {
    toEngine([e = &engine] { e->controls().auxOff(); });
}
void frmAlarms::cmdRelay2Alarm_Click() {
    toEngine([e = &engine] { e->controls().auxPatternA(); });
}
void frmAlarms::cmdRelay2Alarm2_Click() {
    toEngine([e = &engine] { e->controls().auxPatternB(); });
}

// The box the reply handler asked for; it waits for the answer before it takes the
// replies after it.
void frmAlarms::showReplyBox(const QString& text, bool warning) {
    // Only a box that is not a warning is reported closed to the engine once it returns.
    qm::showReplyBox(text, warning);
    if (!warning)
        toEngine([e = &engine] { e->replies().boxClosed(); });
}

void frmAlarms::showHealth(const HealthNotice& notice) {
    const QString shown = Display->text();
    const QStringList healthTexts{health::CircuitNotAnsweringText,
                                  health::CircuitAnsweringAgainText,
                                  health::ClockNotSynchronisedText};
    if (!notice.display.isEmpty()) {
        // The text is saved only when Display is not already showing a health text. A second
        // warning over the first then keeps the text from before the first.
        if (!healthTexts.contains(shown))
            textBeforeHealth = shown;
        Display->setText(notice.display);
    } else if (!notice.withdraws.isEmpty() && shown == notice.withdraws) {
        Display->setText(textBeforeHealth);
    }
}

void frmAlarms::cmdPrint_Click() {
    // The Week tab has its own page layout; every other tab goes through the table printer by
    // index.
    if (Tabs->currentWidget() == Week) {
        printWeek(*Week);
        return;
    }
    printShowingTab(Tabs->currentIndex(), *Grid, *AGrid, HGrid);
}

// ---- the controls, placed in twips (1/1440 inch) as the window was designed,
// converted through the screen's logical resolution ----

namespace {

// The designed client area. At 96 dpi, tw() makes it 609 by 440 px.
constexpr int ClientWidthTwips = 9135;
constexpr int ClientHeightTwips = 6600;

QFont arial(int points, bool bold = false) {
    QFont font(QStringLiteral("Arial"), points);
    // The style hint gives a sans-serif fallback where Arial is not installed.
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    return font;
}

// A template, so Display can be built as a StatusDisplay with the same frame, bold font and
// centring as the plain labels.
template <typename Label = QLabel>
Label* statusLabel(QWidget* parent, const QString& name, const QString& text, int points) {
    auto* label = new Label(text, parent);
    label->setObjectName(name);
    label->setFont(arial(points, true));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption,
                    const QString& toolTip = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFont(arial(8));
    // An empty tooltip leaves the button with none.
    if (!toolTip.isEmpty())
        b->setToolTip(toolTip);
    return b;
}

} // namespace

int frmAlarms::tw(int twips) const {
    // Uses the horizontal resolution for every length, heights included. For example, at 96 dpi
    // tw(1440) = 96 px and tw(60) = 4 px.
    return qRound(twips * logicalDpiX() / 1440.0);
}

void frmAlarms::buildControls() {
    Display = statusLabel<StatusDisplay>(this, "Display", QStringLiteral("READY."), 12);
    AC = statusLabel(this, "AC", QString(), 14);
    DClock = statusLabel(this, "DClock", QStringLiteral("11:11:11"), 16);
    Label1 = new QLabel(QStringLiteral("Aux Relay Next Command:"), this);
    Label1->setObjectName("Label1");
    Label1->setFont(arial(8));
    Label2 = new QLabel(QStringLiteral("Next Buzzer Alarm:"), this);
    Label2->setObjectName("Label2");
    Label2->setFont(arial(8));
    AIDU = statusLabel(this, "AIDU", QStringLiteral("##"), 14);
    AlarmU = statusLabel(this, "AlarmU", QStringLiteral("ALARM"), 12);
    AID = statusLabel(this, "AID", QStringLiteral("##"), 14);
    Alarm = statusLabel(this, "Alarm", QStringLiteral("ALARM"), 12);

    Tabs = new QTabWidget(this);
    Tabs->setObjectName("Tabs");
    auto addPage = [this](const QString& caption, const QString& gridName, SpreadModel& cells) {
        // The page has no parent until addTab() takes it into the tab widget.
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(tw(60), tw(60), tw(60), tw(60));
        // The grid is built on the book's own table model, so what it shows and edits are the
        // book's rows.
        auto* grid = new SpreadGrid(cells, page);
        grid->setObjectName(gridName);
        grid->setFont(arial(8));
        layout->addWidget(grid);
        Tabs->addTab(page, caption);
        return grid;
    };
    Grid = addPage(QStringLiteral("Buzzer #1"), QStringLiteral("Grid"),
                   book.table(ScheduleKind::Buzzer));
    AGrid = addPage(QStringLiteral("Aux Relay"), QStringLiteral("AGrid"),
                    book.table(ScheduleKind::Aux));
    HGrid = addPage(QStringLiteral("Calendar"), QStringLiteral("HGrid"), book.holidays());
    // The week's picture reads the same two schedule models and the holidays that the grids edit.
    // The grid handlers call Week->refresh() after edits.
    Week = new WeekView(book.table(ScheduleKind::Buzzer), book.table(ScheduleKind::Aux),
                        &book.holidays());
    Week->setObjectName("Week");
    Week->setFont(arial(8));
    Tabs->addTab(Week, QStringLiteral("Week"));
    History = new HistoryView(engine.history());
    History->setObjectName("History");
    History->setFont(arial(8));
    Tabs->addTab(History, QStringLiteral("History"));

    const QStringList testCaptions{QStringLiteral("Test Alarm 'A'"),
                                   QStringLiteral("Test Alarm 'B'"),
                                   QStringLiteral("Test Alarm 'C'")};
    for (int i = 0; i < 3; ++i)
        cmdTestAlarm[i] = button(this, QStringLiteral("cmdTestAlarm%1").arg(i), testCaptions[i]);
    const QString statusTip =
        QStringLiteral("Hardware Status / Test Will Report CPU Version Number");
    // The same tooltip serves both this button and the custom command button.
    cmdStatus = button(this, "cmdStatus", QStringLiteral("HW Status"), statusTip);
    cmdCustomCommand = button(this, "cmdCustomCommand", QStringLiteral("Cmd"), statusTip);
    cmdRelay2On = button(this, "cmdRelay2On", QStringLiteral("AUX On"),
                         QStringLiteral("Turn On The AUX Relay"));
    CmdRelay2Off = button(this, "CmdRelay2Off", QStringLiteral("Aux Off"),
                          QStringLiteral("Turn Off The AUX Relay"));
    cmdRelay2Alarm = button(this, "cmdRelay2Alarm", QStringLiteral("AUX A"),
                            QStringLiteral("Turn On The AUX Relay"));
    cmdRelay2Alarm2 = button(this, "cmdRelay2Alarm2", QStringLiteral("AUX B"),
                             QStringLiteral("Turn On The AUX Relay"));

    Frame1 = new QGroupBox(QStringLiteral("Alarm Patterns:"), this);
    Frame1->setObjectName("Frame1");
    Frame1->setFont(arial(8));
    AlarmPatterns = new QLabel(Frame1);
    AlarmPatterns->setObjectName("AlarmPatterns");
    QFont courier(QStringLiteral("Courier New"), 8);
    // Fixed pitch keeps the columns of the pattern legend lined up.
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    AlarmPatterns->setFont(courier);
    AlarmPatterns->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdAbout =
        button(this, "cmdAbout", QStringLiteral("About"), QStringLiteral("Software Version Info"));
    // "&&" shows as one ampersand.
    cmdStealth = button(this, "cmdStealth", QStringLiteral("Hide Interface && Run"),
                        QStringLiteral("Stealth Mode"));
    // The button stays disabled until showStartUp() reports an opened port.
    cmdStealth->setEnabled(false);
    cmdSaveSchedule = button(this, "cmdSaveSchedule", QStringLiteral("Save"),
                             QStringLiteral("Saves Changes To The Alarm Schedule"));
    cmdPrint = button(this, "cmdPrint", QStringLiteral("Print"),
                      QStringLiteral("Print The Current Alarm Schedule"));
    cmdQuit =
        button(this, "cmdQuit", QStringLiteral("Quit"), QStringLiteral("Exit The Application"));

    // This must come last, once every control it places exists.
    placeControls();
}

void frmAlarms::placeControls() {
    // Every control keeps the size it is placed at: a label whose text changes (the
    // clock, each second) then never asks the window to lay itself out again.
    auto place = [this](QWidget* w, int l, int t, int width, int height) {
        w->move(tw(l), tw(t));
        w->setFixedSize(tw(width), tw(height));
    };
    place(Display, 60, 30, 4815, 375);
    place(AC, 4920, 30, 2085, 465);
    place(DClock, 7080, 30, 1995, 465);
    place(Label1, 60, 450, 2325, 225);
    place(Label2, 4920, 480, 1965, 225);
    place(AIDU, 60, 720, 2085, 465);
    place(AlarmU, 2220, 720, 1995, 465);
    place(AID, 4920, 720, 2085, 465);
    place(Alarm, 7080, 720, 1995, 465);
    place(Tabs, 60, 1260, 9015, 3855);
    for (int i = 0; i < 3; ++i)
        place(cmdTestAlarm[i], 30, 5250 + 450 * i, 1605, 405);
    place(cmdStatus, 1680, 5250, 1065, 405);
    place(cmdCustomCommand, 2790, 5250, 555, 405);
    place(cmdRelay2On, 1680, 5700, 795, 405);
    place(CmdRelay2Off, 2520, 5700, 825, 405);
    place(cmdRelay2Alarm, 1680, 6150, 795, 405);
    place(cmdRelay2Alarm2, 2520, 6150, 825, 405);
    place(Frame1, 3390, 5130, 5685, 975);
    // Coordinates here are inside Frame1, the label's parent, not the window.
    place(AlarmPatterns, 120, 210, 5475, 705);
    place(cmdAbout, 3390, 6150, 1215, 405);
    place(cmdStealth, 4680, 6150, 2145, 405);
    place(cmdSaveSchedule, 6900, 6150, 675, 405);
    place(cmdPrint, 7650, 6150, 675, 405);
    place(cmdQuit, 8400, 6150, 675, 405);
    // The last resize sets the window to the full designed size. Panel mode may shrink it later.
    resize(tw(ClientWidthTwips), tw(ClientHeightTwips));
}
