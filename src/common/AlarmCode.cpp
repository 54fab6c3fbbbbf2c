/*
 * Builds message and question boxes from texts whose first characters choose the icon and buttons,
 * and hands them to the presenter. Each box is titled with the current clock time in English. The
 * file also holds the shared line-break, tab and last-answer values, and centres a window on its
 * screen.
 */
#include "AlarmCode.h"

#include "common/Clock.h"
#include "common/Presenter.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QWidget>

namespace AlarmCode {

QString NewLine = QStringLiteral("\r\n");
QString TabChar = QStringLiteral("\t");
int MsgAnswer = 0;

bool takePrefix(QString& text, QChar prefix) {
    if (!text.startsWith(prefix))
        return false;
    text.remove(0, 1);
    return true;
}

// Prefixes are checked in order, "~" then "`", and each is removed when found. "~`Disk full"
// becomes an exclamation box reading "Disk full". "`~x" becomes an exclamation box reading "~x".
BoxSpec showMessageSpec(const QString& text) {
    BoxSpec spec{text, qm::BoxStyle::Question};
    if (takePrefix(spec.text, QLatin1Char('~')))
        spec.style = qm::BoxStyle::Critical;
    if (takePrefix(spec.text, QLatin1Char('`')))
        spec.style = qm::BoxStyle::Exclamation;
    return spec;
}

// The style is the icon value plus the button value. "^" is honoured only after "~" and "`":
// "~^Quit?" gives Critical plus YesNo. "^~x" gives Question plus YesNo with the text "~x".
BoxSpec askMessageSpec(const QString& text) {
    BoxSpec spec{text, qm::BoxStyle::Question};
    int buttons = qm::BoxStyle::OkCancel;
    if (takePrefix(spec.text, QLatin1Char('~')))
        spec.style = qm::BoxStyle::Critical;
    if (takePrefix(spec.text, QLatin1Char('`')))
        spec.style = qm::BoxStyle::Exclamation;
    if (takePrefix(spec.text, QLatin1Char('^')))
        buttons = qm::BoxStyle::YesNo;
    spec.style += buttons;
    return spec;
}

QString boxTitle(const QDateTime& when) {
    // A fixed English locale keeps weekday and month names the same on any system locale.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(when, QStringLiteral("dddd MMMM dd/yyyy, hh:mm ap"));
}

void ShowMessage(const QString& text) {
    const BoxSpec spec = showMessageSpec(text);
    qm::presenter().messageBox({spec.text, boxTitle(qm::clock().now()), spec.style});
}

int AskMessage(const QString& text) {
    const BoxSpec spec = askMessageSpec(text);
    MsgAnswer = qm::presenter().messageBox({spec.text, boxTitle(qm::clock().now()), spec.style});
    return MsgAnswer;
}

// Falls back to the primary screen and does nothing when there is none. The frame size is used so
// the whole frame, title bar included, is centred.
void CenterForm(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window.frameGeometry().size();
    window.move(area.x() + (area.width() - size.width()) / 2,
                area.y() + (area.height() - size.height()) / 2);
}

} // namespace AlarmCode
