#pragma once

#include "schedule/SameMinuteRows.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class StatusDisplay;
class SpreadGrid;
class ScheduleBook;
struct ScheduleLoadReport;
class DispatchEngine;
class HistoryView;
class WeekView;
enum class ScheduleKind;
struct HealthNotice;

// The program's one working window: the clock and the status of both schedules,
// the schedule book's tables on their tabs, and the buttons for the alarm circuit,
// saving, printing and quitting. Its event routines keep their classic names; they
// show, and forward to the subsystems, which the application object owns. The
// controls are the window's own: tests find them by object name.
//
// The window is a view of the dispatch engine, which may run in a thread of its
// own: it calls the engine only through queued calls (toEngine()), shows what the
// engine's parts announce through their signals, and shows the boxes they ask for.
class frmAlarms : public QWidget {
    Q_OBJECT
public:
    // What the window shows and forwards to.
    struct Subsystems {
        ScheduleBook& book;
        DispatchEngine& engine;
    };

    frmAlarms(QString commandLine, Subsystems subsystems, QWidget* parent = nullptr);
    ~frmAlarms() override;

    // The window's part of start-up, which the application object conducts, in
    // this order. Form_Load first: centres the window, fills the About window's
    // labels and `AC` ("WAITING").
    void Form_Load();
    // With the port open (or none): `cmdStealth` enabled when a port was opened,
    // and the caption with the start time.
    void showStartUp(const QString& DataDrive, qint16 PortNumber);
    // The column widths of the grids on the book's tables.
    void setUpTables();
    // After the tables' files were loaded: what they held on `Display` and on the
    // health board (the files' problems), the Week tab drawn from them.
    void showLoaded(const ScheduleLoadReport& loaded);
    // The command line's "PANEL": the window's height as a status strip.
    void enterPanelMode();
    // Activation: the first next-event search and the legend.
    void Form_Activate();

    // The run of code digits typed so far.
    const QString& keySequence() const { return KeySequence; }
    const QString& commandLine() const { return cmdLine; }

    // Timer1's tick: the time of day on the clock label.
    void Timer1_Timer();
    // The program ends as the Quit button ends it.
    void endProgram();

    // The window's outer height in twips, frame included, as panel mode counts it.
    int heightTwips() const;
    int tw(int twips) const; // twips to pixels on this window's screen

signals:
    // The program is to end now (Quit button or quit code), with this exit code.
    void programEnded(int exitCode);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Window routines.
    void Form_Resize();
    void Form_DblClick();
    void Form_KeyPress(QChar typed);
    void cmdStealth_Click();
    void cmdQuit_Click();
    void cmdAbout_Click();

    // Schedules.
    void cmdSaveSchedule_Click();
    void cmdPrint_Click();
    void RefreshSchedules();
    // The leave and key-down handlers of `Grid` and `AGrid`, written once.
    void ScheduleTable_LostFocus(ScheduleKind kind);
    void ScheduleTable_KeyDown(ScheduleKind kind, int& KeyCode, int& Shift);
    // The holidays table's own: sort by FROM and check, the same editing keys.
    void HGrid_LostFocus();
    void HGrid_KeyDown(int& KeyCode, int& Shift);

    // The alarm circuit.
    void cmdTestAlarm_Click(int Index);
    void cmdStatus_Click();
    void cmdCustomCommand_Click();
    void cmdRelay2On_Click();
    void CmdRelay2Off_Click();
    void cmdRelay2Alarm_Click();
    void cmdRelay2Alarm2_Click();

    void buildControls();
    void placeControls();
    // Connects the controls to the subsystems: the scheduler writes the status
    // labels, the link writes Display, the buttons forward.
    void wireSubsystems();
    void setHeightTwips(int twips);
    // Runs `call` in the engine's thread, after what was asked of it before.
    template <typename Call> void toEngine(Call&& call);
    // A box one of the engine's parts asked for.
    void showReplyBox(const QString& text, bool warning);
    // A change of health on Display: its text, or the text it withdraws taken off
    // (Display then shows again what it showed before the warning).
    void showHealth(const HealthNotice& notice);
    bool keyCountsTowardsCodes(QObject* target) const;
    SpreadGrid& table(ScheduleKind kind) const;
    // A mark of the week's picture clicked: its table's tab, the cursor on its row.
    void showItem(ScheduleKind kind, int row);

    QString CRLF;
    QString KeySequence;

    // The subsystems, owned by the application object.
    ScheduleBook& book;
    DispatchEngine& engine;

    // Controls, owned by the window through Qt's parent ownership.
    StatusDisplay* Display = nullptr; // fits every text it is given, whole
    QLabel* AC = nullptr;
    QLabel* DClock = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* AIDU = nullptr;
    QLabel* AlarmU = nullptr;
    QLabel* AID = nullptr;
    QLabel* Alarm = nullptr;
    QTabWidget* Tabs = nullptr;
    // The book's tables on the first three tabs.
    SpreadGrid* Grid = nullptr;
    SpreadGrid* AGrid = nullptr;
    SpreadGrid* HGrid = nullptr;    // the plant calendar: holidays and special days
    WeekView* Week = nullptr;       // the week's picture, after the holidays
    HistoryView* History = nullptr; // what was sent, on the last tab
    std::array<QPushButton*, 3> cmdTestAlarm{};
    QPushButton* cmdStatus = nullptr;
    QPushButton* cmdCustomCommand = nullptr;
    QPushButton* cmdRelay2On = nullptr;
    QPushButton* CmdRelay2Off = nullptr;
    QPushButton* cmdRelay2Alarm = nullptr;
    QPushButton* cmdRelay2Alarm2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* AlarmPatterns = nullptr;
    QPushButton* cmdAbout = nullptr;
    QPushButton* cmdStealth = nullptr;
    QPushButton* cmdSaveSchedule = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdQuit = nullptr;

    // The rows of `Grid` and `AGrid` that shared a minute when each was last left:
    // the box names a pair once.
    std::array<QList<SameMinutePair>, 2> sameMinuteFound{};

    QString cmdLine;
    QString textBeforeHealth; // what Display showed before a health warning
    bool ending = false;
};
