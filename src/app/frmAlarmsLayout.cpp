// The main window's controls, placed in twips (1/1440 inch) as the window was
// designed, converted through the screen's logical resolution.
#include "frmAlarms.h"

#include "StatusDisplay.h"
#include "history/HistoryView.h"
#include "schedule/ScheduleBook.h"
#include "schedule/SpreadGrid.h"
#include "week/WeekView.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int ClientWidthTwips = 9135;
constexpr int ClientHeightTwips = 6600;

// Names Arial with a sans-serif hint, so a system without it falls back to a similar face. The
// bold flag is used by the status labels only.
QFont arial(int points, bool bold = false) {
    QFont font(QStringLiteral("Arial"), points);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    return font;
}

// The label type is a parameter, so the one helper builds both QLabel and StatusDisplay with the
// sunken panel frame and centred bold text.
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
    // Buttons given no tooltip get none.
    if (!toolTip.isEmpty())
        b->setToolTip(toolTip);
    return b;
}

} // namespace

int frmAlarms::tw(int twips) const {
    // Rounds twips to pixels through the horizontal logical resolution, used for heights too. For
    // example, at 96 dpi tw(405) = 27 and tw(60) = 4.
    return qRound(twips * logicalDpiX() / 1440.0);
}

void frmAlarms::buildControls() {
    // Each control gets an object name because tests look the controls up by name.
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
    // Each page gets a small margin and one grid laid out to fill it. The page is parentless until
    // addTab() adopts it.
    auto addPage = [this](const QString& caption, const QString& gridName, SpreadModel& cells) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(tw(60), tw(60), tw(60), tw(60));
        // The grid works on the book's own model, so edits land in the book's tables directly.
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
    HGrid = addPage(QStringLiteral("Holidays"), QStringLiteral("HGrid"), book.holidays());
    // The week's picture reads the same models the grids edit, so it needs a refresh after each
    // edit.
    Week = new WeekView(book.table(ScheduleKind::Buzzer), book.table(ScheduleKind::Aux),
                        &book.holidays());
    Week->setObjectName("Week");
    Week->setFont(arial(8));
    Tabs->addTab(Week, QStringLiteral("Week"));
    History = new HistoryView(history);
    History->setObjectName("History");
    History->setFont(arial(8));
    Tabs->addTab(History, QStringLiteral("History"));

    const QStringList testCaptions{QStringLiteral("Test Alarm 'A'"),
                                   QStringLiteral("Test Alarm 'B'"),
                                   QStringLiteral("Test Alarm 'C'")};
    for (int i = 0; i < 3; ++i)
        cmdTestAlarm[i] = button(this, QStringLiteral("cmdTestAlarm%1").arg(i), testCaptions[i]);
    // One tooltip text is shared by the status and custom command buttons.
    const QString statusTip =
        QStringLiteral("Hardware Status / Test Will Report CPU Version Number");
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
    courier.setStyleHint(QFont::TypeWriter);
    // Fixed pitch keeps the legend's columns aligned.
    courier.setFixedPitch(true);
    AlarmPatterns->setFont(courier);
    AlarmPatterns->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdAbout =
        button(this, "cmdAbout", QStringLiteral("About"), QStringLiteral("Software Version Info"));
    // "&&" shows as one ampersand.
    cmdStealth = button(this, "cmdStealth", QStringLiteral("Hide Interface && Run"),
                        QStringLiteral("Stealth Mode"));
    // Disabled until a port is reported open at start-up.
    cmdStealth->setEnabled(false);
    cmdSaveSchedule = button(this, "cmdSaveSchedule", QStringLiteral("Save"),
                             QStringLiteral("Saves Changes To The Alarm Schedule"));
    cmdPrint = button(this, "cmdPrint", QStringLiteral("Print"),
                      QStringLiteral("Print The Current Alarm Schedule"));
    cmdQuit =
        button(this, "cmdQuit", QStringLiteral("Quit"), QStringLiteral("Exit The Application"));

    // Runs after every control exists, because it places each one.
    placeControls();
}

void frmAlarms::placeControls() {
    // Every control keeps the size it is placed at: a label whose text changes (the
    // clock, each second) then never asks the window to lay itself out again.
    auto place = [this](QWidget* w, int l, int t, int width, int height) {
        // Position and size both pass through tw(), so the designed layout scales with the
        // screen's resolution.
        w->move(tw(l), tw(t));
        // A fixed size stops a label whose text changes from asking the window to lay itself out
        // again.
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
    // The tab widget fills the middle band, from 1260 to 5115 twips down.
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
    // These coordinates are relative to Frame1, the label's parent.
    place(AlarmPatterns, 120, 210, 5475, 705);
    place(cmdAbout, 3390, 6150, 1215, 405);
    place(cmdStealth, 4680, 6150, 2145, 405);
    place(cmdSaveSchedule, 6900, 6150, 675, 405);
    place(cmdPrint, 7650, 6150, 675, 405);
    place(cmdQuit, 8400, 6150, 675, 405);
    // The designed client area, 9135 by 6600 twips, is 609 by 440 px at 96 dpi.
    resize(tw(ClientWidthTwips), tw(ClientHeightTwips));
}
