// How the main window's controls reach the subsystems, and the work they forward.
#include "frmAlarms.h"

#include "StatusDisplay.h"
#include "WeekPrint.h"
#include "common/AlarmCode.h"
#include "common/Logging.h"
#include "hardware/CommPort.h"
#include "hardware/HardwareControls.h"
#include "hardware/ReplyHandler.h"
#include "print/PrintTable.h"
#include "schedule/HolidayTable.h"
#include "schedule/ScheduleEditing.h"
#include "schedule/ScheduleFiles.h"
#include "schedule/ScheduleTables.h"
#include "schedule/SpreadGrid.h"
#include "scheduler/Scheduler.h"
#include "week/WeekView.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

// Gives the scheduler the addresses of the cells of Grid, AGrid and HGrid, not copies, so those
// grids must exist for as long as the scheduler uses the pointers.
void frmAlarms::wireSubsystems() {
    scheduler.setTables(&Grid->cells(), &AGrid->cells());
    scheduler.setHolidays(&HGrid->cells());
    // The scheduler's news, on the classic labels.
    connect(&scheduler, &Scheduler::clockTextChanged, DClock, &QLabel::setText);
    connect(&scheduler, &Scheduler::commandCountChanged, AC, &QLabel::setText);
    connect(&scheduler, &Scheduler::statusTextChanged, Display, &StatusDisplay::setText);
    connect(&scheduler, &Scheduler::nextBuzzerChanged, Alarm, &QLabel::setText);
    connect(&scheduler, &Scheduler::nextAuxChanged, AlarmU, &QLabel::setText);
    connect(&scheduler, &Scheduler::nextBuzzerRowChanged, AID, &QLabel::setText);
    connect(&scheduler, &Scheduler::nextAuxRowChanged, AIDU, &QLabel::setText);

    // Display takes text from three sources: the scheduler's status text, reply captions and port
    // status messages. The last one to emit is the one shown.
    connect(&replies, &ReplyHandler::displayCaption, Display, &StatusDisplay::setText);
    connect(&CommPort, &::CommPort::statusMessage, Display, &StatusDisplay::setText);

    // Each lambda captures i by value, so each of the three test buttons passes its own index, 0
    // to 2, to cmdTestAlarm_Click.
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
    // After this call, this window's eventFilter receives every event of the save button.
    cmdSaveSchedule->installEventFilter(this); // takes the focus when the pointer passes

    // Both schedule grids share one pair of handlers. The captured kind tells the handler which
    // grid fired. KeyCode and Shift arrive by reference, so the handler can change or clear the
    // key before the grid sees it.
    for (ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux}) {
        SpreadGrid& grid = table(kind);
        connect(&grid, &SpreadGrid::LostFocus, this,
                [this, kind] { ScheduleTable_LostFocus(kind); });
        connect(&grid, &SpreadGrid::KeyDown, this, [this, kind](int& KeyCode, int& Shift) {
            ScheduleTable_KeyDown(kind, KeyCode, Shift);
        });
    }
    // The holiday grid has its own handlers. Its key handling reuses handleScheduleKeyDown with
    // formatHolidayRow for its rows.
    connect(HGrid, &SpreadGrid::LostFocus, this, &frmAlarms::HGrid_LostFocus);
    connect(Week, &WeekView::itemClicked, this, &frmAlarms::showItem);
    connect(HGrid, &SpreadGrid::KeyDown, this,
            [this](int& KeyCode, int& Shift) { HGrid_KeyDown(KeyCode, Shift); });
}

// Takes a 1-based row: for example, Aux with row 3 switches to tab 1 and selects model row 2,
// column 0. Focus then moves to the grid.
void frmAlarms::showItem(ScheduleKind kind, int row) {
    SpreadGrid& grid = table(kind);
    Tabs->setCurrentIndex(kind == ScheduleKind::Buzzer ? 0 : 1);
    grid.setCurrentIndex(grid.model()->index(row - 1, 0));
    grid.setFocus();
}

// Any kind other than Buzzer maps to AGrid.
SpreadGrid& frmAlarms::table(ScheduleKind kind) const {
    return kind == ScheduleKind::Buzzer ? *Grid : *AGrid;
}

void frmAlarms::cmdSaveSchedule_Click() {
    saveSchedules(*Grid, *AGrid, DataDrive, HGrid);
}

// Runs in a fixed order: reload from DataDrive, Form_Activate, redraw the week, then the status
// line. The status line is built from the load report and the text already shown. The "`" prefix
// makes the closing message an exclamation box.
void frmAlarms::RefreshSchedules() {
    const ScheduleLoadReport loaded = reloadSchedules(*Grid, *AGrid, DataDrive, HGrid);
    Form_Activate();
    Week->refresh();
    Display->setText(loaded.displayText(Display->text()));
    AlarmCode::ShowMessage(QStringLiteral("`Schedule Refreshed"));
}

// Runs in a fixed order: sort and count the rows, show the count, log it, tell the scheduler the
// table was re-sorted, and redraw the week. Last, it checks for rows that share a minute, using
// flag slot 0 for the buzzer table and 1 for the aux table.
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

// Each hardware button only forwards to controls; the test index is the 0 to 2 value bound in
// wireSubsystems.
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

// The week tab prints its own view and returns early. Every other tab hands its index and the
// three grids to printShowingTab.
void frmAlarms::cmdPrint_Click() {
    if (Tabs->currentWidget() == Week) {
        printWeek(*Week);
        return;
    }
    printShowingTab(Tabs->currentIndex(), *Grid, *AGrid, HGrid);
}
