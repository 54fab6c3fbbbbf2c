/*
 * Builds the error dialog for one run-time error: a red title, an error-number subtitle, a row of
 * pictures and a read-only monospaced report. Form_Load fills the report from the error and from
 * the About window's version and build captions, loading the About window if it is not loaded yet.
 * Quit closes the dialog.
 */
#include "cfrmError.h"

#include "Artwork.h"
#include "cfrmAbout.h"
#include "common/AlarmCode.h"
#include "common/Presenter.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Picks the picture for each slot of Image1 by position: warning sign, stop sign, bell, then the
// clock face for index 3 and any later index.
QPixmap imageArtwork(std::size_t index) {
    constexpr int size = 40;
    switch (index) {
    case 0:
        return Artwork::warningSign(size);
    case 1:
        return Artwork::stopSign(size);
    case 2:
        return Artwork::bell(size);
    default:
        return Artwork::clockFace(size);
    }
}

} // namespace

cfrmError::cfrmError(const qm::RunTimeError& error, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("cfrmError"));
    setWindowTitle(QStringLiteral("Application Error"));

    MainTitle = new QLabel(QStringLiteral("APPLICATION ERROR"), this);
    MainTitle->setObjectName(QStringLiteral("MainTitle"));
    QFont titleFont = font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    MainTitle->setFont(titleFont);
    MainTitle->setStyleSheet(QStringLiteral("color: #a01010;"));

    SubTitle = new QLabel(this);
    SubTitle->setObjectName(QStringLiteral("SubTitle"));
    QFont subTitleFont = font();
    subTitleFont.setBold(true);
    SubTitle->setFont(subTitleFont);

    Msg = new QPlainTextEdit(this);
    Msg->setObjectName(QStringLiteral("Msg"));
    Msg->setReadOnly(true);
    Msg->setFont(QFont(QStringLiteral("Courier New")));
    Msg->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFontMetrics metrics(Msg->font());
    // The minimum size gives room for 60 wide characters by 12 lines. With NoWrap, longer lines
    // scroll sideways instead of breaking.
    Msg->setMinimumSize(metrics.horizontalAdvance(QString(60, u'M')), metrics.lineSpacing() * 12);

    auto* images = new QHBoxLayout;
    for (std::size_t index = 0; index < Image1.size(); ++index) {
        auto* image = new QLabel(this);
        // Every picture label shares the object name Image1; the index property tells them apart.
        image->setObjectName(QStringLiteral("Image1"));
        image->setProperty("index", static_cast<int>(index));
        image->setPixmap(imageArtwork(index));
        images->addWidget(image);
        Image1[index] = image;
    }
    images->addStretch();

    cmdQuit = new QPushButton(QStringLiteral("Quit"), this);
    cmdQuit->setObjectName(QStringLiteral("cmdQuit"));
    cmdQuit->setDefault(true);
    connect(cmdQuit, &QPushButton::clicked, this, &cfrmError::cmdQuit_Click);

    auto* titles = new QVBoxLayout;
    titles->addWidget(MainTitle);
    titles->addWidget(SubTitle);
    auto* heading = new QHBoxLayout;
    // Stretch 1 on the titles pushes the pictures to the right edge.
    heading->addLayout(titles, 1);
    heading->addLayout(images);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdQuit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    // Stretch 1 gives the report any extra height when the dialog is resized.
    layout->addWidget(Msg, 1);
    layout->addLayout(buttons);

    Form_Load(error);
}

void cfrmError::Form_Load(const qm::RunTimeError& error) {
    // The report reads as part of the window, not as a field to type in.
    QPalette palette = Msg->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    Msg->setPalette(palette);
    // The dialog is sized and centred before the texts are set, so its size comes from the minimum
    // sizes above and not from the length of the report.
    adjustSize();
    AlarmCode::CenterForm(*this);

    SubTitle->setText(QStringLiteral("ERROR #") + QString::number(error.number()));
    // instance() builds the About window, hidden, if it is not loaded yet. The version text is
    // whatever start-up has written to it, and is empty if nothing has been written.
    const cfrmAbout& about = cfrmAbout::instance();
    reportText =
        report(error.description(), error.source(), about.versionCaption(), about.buildCaption());
    Msg->setPlainText(reportText);
}

QString cfrmError::report(const QString& description, const QString& source, const QString& version,
                          const QString& build) {
    const QString& crlf = AlarmCode::NewLine;
    // With description "Overflow", source "Main", version "1.0" and build "1.0.24", the lines are:
    // "Description:", " Overflow", a blank line, "Source:", " Main", a blank line, "Application
    // Info:", " Version: 1.0", "   Build: 1.0.24", then a closing break. Build gets three leading
    // spaces so that its colon lines up under Version's.
    return QStringLiteral("Description:") + crlf + u' ' + description + crlf + crlf +
           QStringLiteral("Source:") + crlf + u' ' + source + crlf + crlf +
           QStringLiteral("Application Info:") + crlf + QStringLiteral(" Version: ") + version +
           crlf + QStringLiteral("   Build: ") + build + crlf;
}

void cfrmError::showModal() {
    qm::presenter().runModal(*this);
}

QString cfrmError::subTitleCaption() const {
    return SubTitle->text();
}

void cfrmError::cmdQuit_Click() {
    // close() hides the dialog; on a QDialog this also ends a modal run as rejected.
    close();
}
