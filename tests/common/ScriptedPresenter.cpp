/*
 * Answers the program's boxes without showing them. Each message box request is stored, whileOpen
 * runs as the box's own loop would, then the front queued answer is taken, or AnswerAccepted when
 * none are left. Input boxes return queued texts or empty text; modal dialogs record their title,
 * then run whileOpen and onModal.
 */
#include "ScriptedPresenter.h"

#include <QDialog>

QStringList ScriptedPresenter::texts() const {
    QStringList result;
    for (const auto& box : boxes)
        result.append(box.text);
    return result;
}

int ScriptedPresenter::doMessageBox(const qm::MessageRequest& request) {
    boxes.append(request);
    if (whileOpen)
        whileOpen();
    return answers.isEmpty() ? qm::AnswerAccepted : answers.takeFirst();
}

QString ScriptedPresenter::doInputBox(const QString& prompt, const QString& title) {
    inputRequests.append({prompt, title});
    return inputs.isEmpty() ? QString() : inputs.takeFirst();
}

void ScriptedPresenter::doRunModal(QDialog& dialog) {
    modalTitles.append(dialog.windowTitle());
    if (whileOpen)
        whileOpen();
    if (onModal)
        onModal(dialog);
}
