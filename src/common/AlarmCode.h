#pragma once

#include <QDateTime>
#include <QString>

class QWidget;

// The module shared by every window: the line-break and tab strings, the answer of
// the last question box, and the message, question and centring routines.
//
// A message text carries its kind in its first character: "~" an error box, "`" a
// notice (exclamation) box, "^" (questions only) Yes and No instead of OK and Cancel;
// without a prefix the box shows the question icon. Every box is titled with the
// date and time it opens at, such as "Sunday December 06/2026, 02:15 pm".
namespace AlarmCode {

extern QString NewLine; // carriage return + line feed, set at start-up
extern QString TabChar; // one tab, set at start-up
extern int MsgAnswer;   // 1 OK/Yes, 2 Cancel/No; 0 before the first question

// Drops `prefix` from the front of `text`; true when it was there. The prefix
// convention of the message texts, also used by print titles.
bool takePrefix(QString& text, QChar prefix);

struct BoxSpec {
    QString text;
    int style = 0; // icon value + button value
};
// The box a text asks for, prefix removed; pure, for tests.
BoxSpec showMessageSpec(const QString& text);
BoxSpec askMessageSpec(const QString& text);
// "DDDD MMMM DD/YYYY, HH:MM am/pm" in English, whatever the locale.
QString boxTitle(const QDateTime& when);

void ShowMessage(const QString& text);
// Asks and returns the answer (1 OK/Yes, 2 Cancel/No), which MsgAnswer keeps too.
int AskMessage(const QString& text);
// Moves `window` to the middle of its screen.
void CenterForm(QWidget& window);

} // namespace AlarmCode
