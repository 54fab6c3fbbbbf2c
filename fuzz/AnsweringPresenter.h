#pragma once

#include "common/Presenter.h"

// Answers every box at once with OK and counts them, so that a fuzz run never
// waits for an operator.
class AnsweringPresenter final : public qm::Presenter {
public:
    int boxes = 0;

protected:
    int doMessageBox(const qm::MessageRequest&) override {
        ++boxes;
        return qm::AnswerAccepted;
    }
    QString doInputBox(const QString&, const QString&) override { return {}; }
    void doRunModal(QDialog&) override {}
};
