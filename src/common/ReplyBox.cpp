/*
 * Shows the boxes the reply handler asks for and turns any failure in them into a plain warning
 * box, so no exception escapes to the event loop.
 */
#include "ReplyBox.h"

#include "AlarmCode.h"
#include "ApplicationTitle.h"
#include "Logging.h"
#include "Presenter.h"
#include "RunTimeError.h"

#include <exception>

namespace {
void showWarning(const QString& description) {
    const QString& nl = AlarmCode::NewLine;
    // NewLine puts the prefix, the description and the closing prompt each on its own line.
    const QString text = QStringLiteral("Warning: ") + nl + description + nl +
                         QStringLiteral(" Just Click OK! to Continue...");
    try {
        qm::presenter().messageBox({text, qm::ApplicationTitle, qm::BoxStyle::Ok});
    } catch (const std::exception& error) {
        // Nothing may leave an event handler; the log keeps the trace.
        qCWarning(lcUi) << "warning box failed:" << error.what();
    }
}
} // namespace

namespace qm {

void showReplyBox(const QString& text, bool warning) {
    if (warning) {
        showWarning(text);
        return;
    }
    QString failure;
    try {
        AlarmCode::ShowMessage(text);
        return;
    } catch (const qm::RunTimeError& error) {
        failure = error.description();
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    qCWarning(lcSerial).noquote() << "reply handler error:" << failure;
    showWarning(failure);
}

} // namespace qm
