#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About window: program name, version, build, the maker's contact block and,
// on request, the legal terms.
//
// There is one window for the whole run. It is loaded (built) on first use, which
// happens hidden during start-up when the main window writes the version and program
// captions; OK only hides it, so every later opening shows the same window with the
// same texts where the load handler placed it.
class cfrmAbout final : public QDialog {
    Q_OBJECT
public:
    // The one window; loads it, hidden, on first use.
    static cfrmAbout& instance();
    static bool isLoaded();
    // Destroys the window; the next instance() loads a fresh one. Runs by itself
    // when the application object goes away.
    static void unload();

    // Shows the window modally (through the presenter); returns once it is hidden.
    void showModal();

    QString programCaption() const;
    void setProgramCaption(const QString& text);
    QString versionCaption() const;
    void setVersionCaption(const QString& text);
    QString buildCaption() const;
    // The contact block as written, line feed + carriage return pairs included.
    QString authorCaption() const;

public slots:
    void cmdDisplayLegalAgreement_Click();
    void ok_Click();

private:
    cfrmAbout();
    void Form_Load();

    QLabel* Program = nullptr;
    QLabel* Version = nullptr;
    QLabel* Build = nullptr;
    QLabel* Author = nullptr;
    QLabel* Picture1 = nullptr;
    QLabel* Picture2 = nullptr;
    QPushButton* cmdDisplayLegalAgreement = nullptr;
    QPushButton* ok = nullptr;
    QString authorText;
};
