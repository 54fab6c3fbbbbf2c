#pragma once

#include "common/Presenter.h"

#include <QList>
#include <QStringList>
#include <functional>

// Records every box and input box instead of showing it, and answers from a
// script: queued answers first, then OK/Yes. Modal windows are recorded and, unless
// a handler is set, closed at once.
class ScriptedPresenter final : public qm::Presenter {
public:
    QList<qm::MessageRequest> boxes;
    QList<int> answers; // 1 accepts, 2 refuses; taken front first
    QStringList inputs; // answers of input boxes; empty text when none left
    QList<QPair<QString, QString>> inputRequests; // prompt, title
    QStringList modalTitles;
    std::function<void(QDialog&)> onModal;
    // Runs while any box or modal window is open, as a real box's own event loop
    // would; none by default.
    std::function<void()> whileOpen;

    QStringList texts() const;

protected:
    int doMessageBox(const qm::MessageRequest& request) override;
    QString doInputBox(const QString& prompt, const QString& title) override;
    void doRunModal(QDialog& dialog) override;
};
