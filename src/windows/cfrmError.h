#pragma once

#include "common/RunTimeError.h"

#include <QDialog>
#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The application error window: reports the run-time error that stopped start-up,
// with the program's version and build, until the operator presses Quit.
class cfrmError final : public QDialog {
    Q_OBJECT
public:
    // Loads the window for `error`; reads the version and build captions of the About
    // window, loading that one (hidden) if need be.
    explicit cfrmError(const qm::RunTimeError& error, QWidget* parent = nullptr);

    // The report text, lines ended by CR LF: description, source, version and build.
    static QString report(const QString& description, const QString& source, const QString& version,
                          const QString& build);

    // Shows the window modally (through the presenter); returns once Quit closed it.
    void showModal();

    QString subTitleCaption() const;
    // The text put into `Msg`, exactly as built (CR LF line ends).
    QString msgText() const { return reportText; }

public slots:
    void cmdQuit_Click();

private:
    void Form_Load(const qm::RunTimeError& error);

    QLabel* MainTitle = nullptr;
    QLabel* SubTitle = nullptr;
    QPlainTextEdit* Msg = nullptr;
    std::array<QLabel*, 4> Image1{};
    QPushButton* cmdQuit = nullptr;
    QString reportText;
};
