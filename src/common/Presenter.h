#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace qm {

// Style values of a message box: an icon value plus a button value, as the
// window system's message-box flags count them.
namespace BoxStyle {
constexpr int Ok = 0;
constexpr int OkCancel = 1;
constexpr int YesNo = 4;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int buttonsOf(int style) {
    return style & 7;
}
constexpr int iconOf(int style) {
    return style & 0x70;
}
} // namespace BoxStyle

// What the operator chose in a box: 1 for OK or Yes, 2 for Cancel, No or a box
// closed without a button.
constexpr int AnswerAccepted = 1;
constexpr int AnswerRefused = 2;

struct MessageRequest {
    QString text;
    QString title;
    int style = BoxStyle::Ok;
};

// Every message box, input box and modal window of the program goes through the
// installed presenter. The program shows real windows; tests record what would be
// shown and script the answers.
class Presenter {
public:
    virtual ~Presenter() = default;

    // Shows a modal message box, logs it (quellmark.ui) and returns the answer.
    int messageBox(const MessageRequest& request);
    // Shows the input box; returns the text entered, or an empty text on Cancel.
    QString inputBox(const QString& prompt, const QString& title);
    // Shows a window modally and returns when it is closed or hidden.
    void runModal(QDialog& dialog);

protected:
    virtual int doMessageBox(const MessageRequest& request) = 0;
    virtual QString doInputBox(const QString& prompt, const QString& title) = 0;
    virtual void doRunModal(QDialog& dialog) = 0;
};

// The real thing: QMessageBox, QInputDialog and QDialog::exec().
class WidgetPresenter final : public Presenter {
protected:
    int doMessageBox(const MessageRequest& request) override;
    QString doInputBox(const QString& prompt, const QString& title) override;
    void doRunModal(QDialog& dialog) override;
};

Presenter& presenter();
// Installs a presenter for the whole program; nullptr brings back the real one.
void setPresenter(Presenter* replacement);

class ScopedPresenter {
public:
    explicit ScopedPresenter(Presenter& replacement) { setPresenter(&replacement); }
    ~ScopedPresenter() { setPresenter(nullptr); }
    ScopedPresenter(const ScopedPresenter&) = delete;
    ScopedPresenter& operator=(const ScopedPresenter&) = delete;
};

} // namespace qm
