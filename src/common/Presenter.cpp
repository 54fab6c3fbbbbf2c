/*
 * Routes every box and modal window through one presenter. The public calls log to the ui category
 * and hand off to virtual do-methods. presenter() returns the installed replacement, or a
 * widget-backed presenter that is built on first use. The widget version maps BoxStyle bits to
 * QMessageBox icons and buttons, and folds every answer into accepted or refused.
 */
#include "common/Presenter.h"

#include "common/Logging.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace qm {

namespace {

WidgetPresenter& widgetPresenter() {
    static WidgetPresenter real;
    return real;
}
// Not owned: setPresenter only stores the pointer, so a replacement must outlive its installation.
// ScopedPresenter undoes the installation in its destructor.
Presenter* installedPresenter = nullptr;

const char* kindName(int style) {
    // Only the icon bits (0x70) count, so style 52 (Exclamation 48 plus YesNo 4) logs as "notice".
    switch (BoxStyle::iconOf(style)) {
    case BoxStyle::Critical:
        return "error";
    case BoxStyle::Exclamation:
        return "notice";
    case BoxStyle::Question:
        return "question";
    default:
        return "plain";
    }
}

QMessageBox::Icon iconFor(int style) {
    switch (BoxStyle::iconOf(style)) {
    case BoxStyle::Critical:
        return QMessageBox::Critical;
    case BoxStyle::Exclamation:
        return QMessageBox::Warning;
    case BoxStyle::Question:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int Presenter::messageBox(const MessageRequest& request) {
    qCInfo(lcUi).noquote() << "box" << kindName(request.style) << request.text;
    const int answer = doMessageBox(request);
    qCInfo(lcUi) << "box answered" << answer;
    return answer;
}

QString Presenter::inputBox(const QString& prompt, const QString& title) {
    qCInfo(lcUi).noquote() << "input box" << prompt;
    return doInputBox(prompt, title);
}

void Presenter::runModal(QDialog& dialog) {
    qCInfo(lcUi).noquote() << "window" << dialog.windowTitle();
    doRunModal(dialog);
}

int WidgetPresenter::doMessageBox(const MessageRequest& request) {
    QMessageBox box(iconFor(request.style), request.title, request.text);
    switch (BoxStyle::buttonsOf(request.style)) {
    case BoxStyle::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case BoxStyle::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int pressed = box.exec();
    // Ok and Yes become AnswerAccepted; any other result, such as Cancel or No, becomes
    // AnswerRefused.
    return (pressed == QMessageBox::Ok || pressed == QMessageBox::Yes) ? AnswerAccepted
                                                                       : AnswerRefused;
}

QString WidgetPresenter::doInputBox(const QString& prompt, const QString& title) {
    bool accepted = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                               QLineEdit::Normal, QString(), &accepted);
    // A cancelled dialog yields an empty text, so the caller cannot tell Cancel from an accepted
    // empty entry.
    return accepted ? text : QString();
}

void WidgetPresenter::doRunModal(QDialog& dialog) {
    dialog.exec();
}

Presenter& presenter() {
    return installedPresenter ? *installedPresenter : widgetPresenter();
}

void setPresenter(Presenter* replacement) {
    installedPresenter = replacement;
}

} // namespace qm
