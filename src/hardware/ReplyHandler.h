#pragma once

#include <QObject>
#include <QString>
#include <functional>

class ReplySource;

// Reads what the alarm circuit sends back, cuts it into replies at each ".", shows
// each reply on the main window's Display label (displayCaption), and after a
// hardware status request turns the next version reply into the firmware report.
//
// Runs on the serial link's OnComm event, in the dispatch engine's thread, and
// shows no box itself: it asks for one (boxRequested) and the window shows it.
// While the firmware report's box is open the handler stays busy: the replies after
// it wait, and are taken once the window says the box was closed (boxClosed()).
// Errors inside the handler are asked for as a plain "Warning: " box, and the handler
// goes on with its next step.
class ReplyHandler : public QObject {
    Q_OBJECT
public:
    // Unterminated text kept at most; beyond it the oldest characters are dropped.
    static constexpr int CommBufferLimit = 4096;

    // The routine that takes the next reply off the front of the buffer.
    using TokenRoutine = std::function<QString(QString&, const QString&, int)>;
    // Asked of every complete reply before it is shown: its text, and whether the
    // firmware report is awaited (StatusRequested). True takes the reply silently:
    // no Display caption, no box, only a debug line. The engine's circuit heartbeat
    // takes the answer to its own status query so.
    using SilentTake = std::function<bool(const QString& reply, bool reportAwaited)>;

    explicit ReplyHandler(ReplySource& source, QObject* parent = nullptr);

    // Received characters not yet cut into replies.
    QString CommBuffer;
    // True while the handler is at work, or waits for its box to close; a run
    // meanwhile returns at once.
    bool CommBusy = false;
    // Set by the hardware status button, cleared when a version reply is reported.
    bool StatusRequested = false;

    // For tests: replaces the token routine (StringRoutines::TakeToken by default).
    void setTokenRoutine(TokenRoutine routine) { tokenRoutine = std::move(routine); }
    void setSilentTake(SilentTake take) { silentTake = std::move(take); }

public slots:
    // The communications event handler; connect CommPort::OnComm here.
    void CommPort_OnComm();
    // The box asked for last was closed: the replies after it are taken now.
    void boxClosed();

signals:
    // The new caption of the Display label.
    void displayCaption(const QString& text);
    // A box for the operator: the firmware report (`warning` false), or the plain
    // warning box of an error in the handler, whose description `text` holds. The
    // firmware report's box is answered with boxClosed().
    void boxRequested(const QString& text, bool warning);

private:
    template <typename Statement> void attempt(Statement&& statement);
    void showWarning(const QString& description);
    // Cuts replies off the buffer until it holds none or a box is to be waited for;
    // true when it stopped for the box.
    bool cutReplies();
    void finishRun();
    void boundCommBuffer();

    bool boxOpen = false;
    bool waitingForBox = false;

    ReplySource& source;
    TokenRoutine tokenRoutine;
    SilentTake silentTake;
};
