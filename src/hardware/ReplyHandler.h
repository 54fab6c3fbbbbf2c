#pragma once

#include <QObject>
#include <QString>
#include <functional>

class ReplySource;

// Reads what the alarm circuit sends back, cuts it into replies at each ".", shows
// each reply on the main window's Display label (displayCaption), and after a
// hardware status request turns the next version reply into the firmware report.
//
// Runs on the serial link's OnComm event. Errors inside the handler are shown in a
// plain "Warning: " box and the handler goes on with its next step.
class ReplyHandler : public QObject {
    Q_OBJECT
public:
    // Unterminated text kept at most; beyond it the oldest characters are dropped.
    static constexpr int CommBufferLimit = 4096;

    // The routine that takes the next reply off the front of the buffer.
    using TokenRoutine = std::function<QString(QString&, const QString&, int)>;

    explicit ReplyHandler(ReplySource& source, QObject* parent = nullptr);

    // Received characters not yet cut into replies.
    QString CommBuffer;
    // True while the handler is at work; a nested run returns at once.
    bool CommBusy = false;
    // Set by the hardware status button, cleared when a version reply is reported.
    bool StatusRequested = false;

    // For tests: replaces the token routine (StringRoutines::TakeToken by default).
    void setTokenRoutine(TokenRoutine routine) { tokenRoutine = std::move(routine); }

public slots:
    // The communications event handler; connect CommPort::OnComm here.
    void CommPort_OnComm();

signals:
    // The new caption of the Display label.
    void displayCaption(const QString& text);

private:
    template <typename Statement> void attempt(Statement&& statement);
    void showWarning(const QString& description);
    void cutReplies();
    void boundCommBuffer();

    ReplySource& source;
    TokenRoutine tokenRoutine;
};
