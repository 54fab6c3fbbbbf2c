/*
 * Builds the single About dialog, with its labels, pictures and buttons laid out in code, and
 * manages its lifetime through a guarded pointer. instance() creates the dialog on its first call
 * and registers unload() to run when the application object goes. The constructor ends in
 * Form_Load, which writes the author and build texts and then fixes the window's size. The program
 * and version captions set later through the setters therefore have to fit in the minimum widths
 * reserved here. The legal button shows each legal paragraph in turn as its own message.
 */
#include "cfrmAbout.h"

#include "AboutTexts.h"
#include "Artwork.h"
#include "common/AlarmCode.h"
#include "common/Presenter.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// QPointer becomes null when the dialog is deleted, so after unload() the next instance() builds a
// new one.
QPointer<cfrmAbout> loadedWindow;

QLabel* namedLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// The label is fixed to the pixmap's size, so layouts neither stretch nor squeeze the picture.
QLabel* picture(const char* name, const QPixmap& artwork, QWidget* parent) {
    QLabel* label = namedLabel(name, parent);
    label->setPixmap(artwork);
    label->setFixedSize(artwork.size());
    return label;
}

} // namespace

cfrmAbout& cfrmAbout::instance() {
    if (!loadedWindow) {
        // Widgets must go before the application object does.
        static const bool cleanupRegistered = [] {
            qAddPostRoutine(&cfrmAbout::unload);
            return true;
        }();
        Q_UNUSED(cleanupRegistered);
        // Built without a parent, so nothing deletes it but unload().
        loadedWindow = new cfrmAbout;
    }
    return *loadedWindow;
}

bool cfrmAbout::isLoaded() {
    return !loadedWindow.isNull();
}

void cfrmAbout::unload() {
    // Deleting a null pointer does nothing, so unload() with nothing loaded, or called twice, has
    // no effect.
    delete loadedWindow.data();
}

cfrmAbout::cfrmAbout() {
    setObjectName(QStringLiteral("cfrmAbout"));
    setWindowTitle(QStringLiteral("Application Information"));
    setFont(QFont(QStringLiteral("Arial")));

    Program = namedLabel("Program", this);
    QFont programFont = font();
    programFont.setPointSize(18);
    programFont.setBold(true);
    Program->setFont(programFont);
    Program->setAlignment(Qt::AlignCenter);
    // Room for the captions start-up writes after the window has taken its size.
    Program->setMinimumWidth(QFontMetrics(programFont).horizontalAdvance(QString(10, u'W')));

    auto* versionFrame = new QGroupBox(QStringLiteral("Version:"), this);
    Version = namedLabel("Version", versionFrame);
    Build = namedLabel("Build", versionFrame);
    // Sixteen zeros of the dialog's font set the minimum width for the version text written after
    // loading; the fixed size from Form_Load would not grow for it.
    Version->setMinimumWidth(fontMetrics().horizontalAdvance(QString(16, u'0')));
    auto* versionLayout = new QHBoxLayout(versionFrame);
    versionLayout->addWidget(Version);
    versionLayout->addStretch();
    versionLayout->addWidget(Build);

    auto* authorFrame = new QGroupBox(QStringLiteral("Created By:"), this);
    Author = namedLabel("Author", authorFrame);
    Author->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* authorLayout = new QVBoxLayout(authorFrame);
    authorLayout->addWidget(Author);

    Picture1 = picture("Picture1", Artwork::bell(64), this);
    Picture2 = picture("Picture2", Artwork::clockFace(64), this);

    cmdDisplayLegalAgreement = new QPushButton(QStringLiteral("Legal Agreement"), this);
    cmdDisplayLegalAgreement->setObjectName(QStringLiteral("cmdDisplayLegalAgreement"));
    // Not auto-default, so Enter goes to OK, the default button.
    cmdDisplayLegalAgreement->setAutoDefault(false);
    ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    connect(cmdDisplayLegalAgreement, &QPushButton::clicked, this,
            &cfrmAbout::cmdDisplayLegalAgreement_Click);
    connect(ok, &QPushButton::clicked, this, &cfrmAbout::ok_Click);

    auto* heading = new QHBoxLayout;
    heading->addWidget(Picture1);
    // Stretch factor 1 gives the name all the spare width between the two fixed-size pictures.
    heading->addWidget(Program, 1, Qt::AlignCenter);
    heading->addWidget(Picture2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDisplayLegalAgreement);
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(versionFrame);
    layout->addWidget(authorFrame);
    layout->addLayout(buttons);

    // This must be the last step: Form_Load sizes the window from the widgets and layouts built
    // above.
    Form_Load();
}

// Places the window and writes the texts that never change during a run.
void cfrmAbout::Form_Load() {
    authorText = AboutTexts::authorText();
    // Each line feed + carriage return pair is one line break on screen.
    Author->setText(QString(authorText).replace(QStringLiteral("\n\r"), QStringLiteral("\n")));
    Build->setText(AboutTexts::buildText(AboutTexts::ProgramFileVersion));
    // The window keeps the size it loads with, so the captions start-up writes later
    // (a short program name and version text) leave it centred where it is.
    adjustSize();
    // adjustSize followed by setFixedSize freezes the size computed from the minimum widths above,
    // so the user cannot resize the window and later texts cannot grow it.
    setFixedSize(size());
    // Centred once, at load; every later showing reuses this position.
    AlarmCode::CenterForm(*this);
}

void cfrmAbout::showModal() {
    qm::presenter().runModal(*this);
}

QString cfrmAbout::programCaption() const {
    return Program->text();
}
void cfrmAbout::setProgramCaption(const QString& text) {
    Program->setText(text);
}
QString cfrmAbout::versionCaption() const {
    return Version->text();
}
void cfrmAbout::setVersionCaption(const QString& text) {
    Version->setText(text);
}
QString cfrmAbout::buildCaption() const {
    return Build->text();
}
QString cfrmAbout::authorCaption() const {
    // Returns the stored string, not the label's text, so the line feed and carriage return pairs
    // are kept.
    return authorText;
}

void cfrmAbout::cmdDisplayLegalAgreement_Click() {
    // legalParagraphs is built again on each click, and each paragraph becomes its own message,
    // shown in order.
    for (const QString& paragraph : AboutTexts::legalParagraphs())
        AlarmCode::ShowMessage(paragraph);
}

void cfrmAbout::ok_Click() {
    // accept() only hides the dialog; it is not deleted, so the same instance and captions serve
    // the next showing.
    accept();
}
