#include "ReplyHandler.h"

#include "common/EventPump.h"
#include "common/Logging.h"
#include "common/RunTimeError.h"
#include "hardware/FirmwareReport.h"
#include "hardware/ReplySource.h"
#include "hardware/StringRoutines.h"

#include <exception>

namespace {
const QString FormFeed = QString(QChar(12));
const QString CarriageReturn = QString(QChar(13));
const QString ReplyEnd = QStringLiteral(".");
} // namespace

ReplyHandler::ReplyHandler(ReplySource& replySource, QObject* parent)
    : QObject(parent), source(replySource), tokenRoutine(&StringRoutines::TakeToken) {}

// Runs one step; an error in it is shown and the handler goes on with the next step,
// leaving whatever the step was to produce as it was.
template <typename Statement> void ReplyHandler::attempt(Statement&& statement) {
    try {
        statement();
    } catch (const qm::RunTimeError& error) {
        showWarning(error.description());
    } catch (const std::exception& error) {
        showWarning(QString::fromLocal8Bit(error.what()));
    }
}

void ReplyHandler::showWarning(const QString& description) {
    qCWarning(lcSerial).noquote() << "reply handler error:" << description;
    emit boxRequested(description, true);
}

void ReplyHandler::CommPort_OnComm() {
    if (CommBusy)
        return; // the characters wait in the receive buffer for the next event
    int waiting = 0;
    attempt([&] { waiting = source.InBufferCount(); });
    if (waiting == 0) {
        CommBusy = false;
        return;
    }
    CommBusy = true;
    attempt([] { qm::letEventsRun(); });
    attempt([&] { CommBuffer += source.Input(); });
    if (cutReplies())
        return; // busy until the box is closed
    finishRun();
}

void ReplyHandler::finishRun() {
    boundCommBuffer();
    CommBusy = false;
}

void ReplyHandler::boxClosed() {
    boxOpen = false;
    if (!waitingForBox)
        return; // closed within the request: the run goes on by itself
    waitingForBox = false;
    if (cutReplies())
        return;
    finishRun();
}

bool ReplyHandler::cutReplies() {
    QString reply;
    QString versionText;
    QString displayText;
    while (CommBuffer.contains(ReplyEnd)) {
        const qsizetype before = CommBuffer.size();
        attempt([&] { reply = tokenRoutine(CommBuffer, ReplyEnd, 0); });
        if (CommBuffer.size() >= before) {
            // The reply could not be taken off; the same step would fail for ever.
            qCWarning(lcSerial).noquote()
                << "reply buffer could not be cut, dropped:" << CommBuffer;
            CommBuffer.clear();
            return false;
        }
        attempt([&] { versionText = StringRoutines::RemoveChar(reply, FormFeed, 0); });
        attempt([&] { displayText = StringRoutines::RemoveChar(versionText, CarriageReturn, 0); });
        if (silentTake && silentTake(displayText, StatusRequested)) {
            qCDebug(lcSerial).noquote() << "reply" << displayText << "taken silently";
            continue;
        }
        qCDebug(lcSerial).noquote() << "reply" << displayText;
        attempt([&] { emit displayCaption(displayText); });
        attempt([] { qm::letEventsRun(); });
        if (versionText.startsWith(QLatin1Char('v')) && StatusRequested) {
            StatusRequested = false;
            qCInfo(lcSerial).noquote() << "firmware version" << versionText;
            boxOpen = true;
            attempt([&] { emit boxRequested(FirmwareReport::reportText(versionText), false); });
            if (boxOpen) { // shown in another thread: the rest waits for it
                waitingForBox = true;
                return true;
            }
        }
    }
    return false;
}

void ReplyHandler::boundCommBuffer() {
    if (CommBuffer.size() <= CommBufferLimit)
        return;
    const qsizetype excess = CommBuffer.size() - CommBufferLimit;
    qCWarning(lcSerial) << "reply buffer over" << CommBufferLimit << "characters without a"
                        << "\".\", oldest" << excess << "dropped";
    CommBuffer.remove(0, excess);
}
