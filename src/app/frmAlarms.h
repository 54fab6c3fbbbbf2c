#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class SpreadGrid;
class CommPort;
class ReplyHandler;
class HardwareControls;
class Scheduler;
enum class ScheduleKind;
namespace qm {
class RunTimeError;
}

// The program's one working window: the clock and the status of both schedules,
// the two schedule tables on their tabs, and the buttons for the alarm circuit,
// saving, printing and quitting. Its event routines keep their classic names and
// call into the subsystems that do the work.
class frmAlarms : public QWidget {
    Q_OBJECT
public:
    enum class LoadResult { Running, Refused, Failed };

    explicit frmAlarms(QString commandLine, QWidget* parent = nullptr);
    ~frmAlarms() override;

    // The whole start-up, before the window is first shown. On Refused and Failed
    // the operator has been told (refusal box, error window) and the program ends.
    LoadResult Form_Load();

    // Window routines.
    void Form_Activate();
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

    // The alarm circuit.
    void cmdTestAlarm_Click(int Index);
    void cmdStatus_Click();
    void cmdCustomCommand_Click();
    void cmdRelay2On_Click();
    void CmdRelay2Off_Click();
    void cmdRelay2Alarm_Click();
    void cmdRelay2Alarm2_Click();

    // Start-up results.
    QString DataDrive;
    qint16 PortNumber = 0;
    QString CRLF;
    QString KeySequence;

    const QString& commandLine() const { return cmdLine; }
    // The window's outer height in twips, frame included, as panel mode counts it.
    int heightTwips() const;
    void setHeightTwips(int twips);
    int tw(int twips) const; // twips to pixels on this window's screen

    // Controls, owned by the window through Qt's parent ownership.
    QLabel* Display = nullptr;
    QLabel* AC = nullptr;
    QLabel* DClock = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* AIDU = nullptr;
    QLabel* AlarmU = nullptr;
    QLabel* AID = nullptr;
    QLabel* Alarm = nullptr;
    QTabWidget* Tabs = nullptr;
    SpreadGrid* Grid = nullptr;
    SpreadGrid* AGrid = nullptr;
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
    QTimer* Timer1 = nullptr;
    ::CommPort* CommPort = nullptr;
    ReplyHandler* replies = nullptr;
    Scheduler* scheduler = nullptr;
    SpreadGrid& table(ScheduleKind kind) const;

signals:
    // The program is to end now (Quit button or quit code), with this exit code.
    void programEnded(int exitCode);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void placeControls();
    void endProgram();
    void showStartupError(const qm::RunTimeError& error);
    bool keyCountsTowardsCodes(QObject* target) const;

    void wireSubsystems();

    QString cmdLine;
    std::unique_ptr<HardwareControls> controls;
    bool ending = false;
};
