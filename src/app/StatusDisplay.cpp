/*
 * A label that paints its own text, using a fit of the current text that is computed once and kept
 * until the text, the size, the font or the style changes. The fit tries half-point sizes from the
 * label's font down to the minimum, one line before wrapped. When none fits, it searches for the
 * longest middle cut that fits at the minimum size.
 */
#include "StatusDisplay.h"

#include "common/Logging.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace {
const QString Ellipsis = QStringLiteral("…");

bool fitsIn(const QWidget& on, const QRect& room, const QFont& font, int flags,
            const QString& text) {
    // Both sides are checked, because wrapped text can still run over in height, and a word too
    // long to break can run over in width.
    const QRect needed = QFontMetrics(font, &on).boundingRect(room, flags, text);
    return needed.width() <= room.width() && needed.height() <= room.height();
}
} // namespace

StatusDisplay::StatusDisplay(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText); // a reply such as "<OK>" is shown as it came
    setText(text);
}

QString StatusDisplay::cutMiddle(const QString& text, qsizetype kept) {
    // The start takes the odd character: keeping 5 of "abcdefgh" gives "abc…gh". Half a surrogate
    // pair at either cut is dropped, so the result can be one or two characters shorter; fit asks
    // only for fewer characters than the text has.
    qsizetype head = (kept + 1) / 2;
    qsizetype tail = kept - head;
    if (head > 0 && text.at(head - 1).isHighSurrogate())
        --head;
    if (tail > 0 && text.at(text.size() - tail).isLowSurrogate())
        --tail;
    return text.left(head) + Ellipsis + text.right(tail);
}

void StatusDisplay::setText(const QString& text) {
    // What the operator was shown, and when, can be read back from the journal.
    qCDebug(lcUi).noquote() << "Display:" << text;
    QLabel::setText(text);
    currentFor.reset();
    setToolTip(text);
}

QString StatusDisplay::shownText() const {
    return fitted().text;
}

QFont StatusDisplay::shownFont() const {
    return fitted().font;
}

int StatusDisplay::shownFlags() const {
    return fitted().flags;
}

const StatusDisplay::Fit& StatusDisplay::fitted() const {
    // The cache is keyed on the text; resizeEvent and changeEvent empty currentFor when the room
    // or the font changes under the same text.
    if (currentFor != text()) {
        current = fit();
        currentFor = text();
    }
    return current;
}

StatusDisplay::Fit StatusDisplay::fit() const {
    const QRect room = contentsRect();
    const int align = int(alignment());
    const int wrapped = align | Qt::TextWordWrap;
    const QString& whole = text();
    QFont font = this->font();
    constexpr qreal Step = 0.5;
    // A font below the minimum is raised to it. At 10 points the loop tries seven sizes, 10, 9.5
    // and so on down to 7, each first on one line and then wrapped.
    const qreal largest = std::max(font.pointSizeF(), MinimumPointSize);
    for (qreal points = largest; points >= MinimumPointSize; points -= Step) {
        font.setPointSizeF(points);
        if (fitsIn(*this, room, font, align, whole))
            return {whole, font, align};
        if (fitsIn(*this, room, font, wrapped, whole))
            return {whole, font, wrapped};
    }
    // The longest cut that fits, at the smallest font. Fewer characters never need
    // more room, so the search halves.
    qsizetype fits = 0;
    qsizetype tooLong = whole.size();
    // fits starts at 0, whose cut is the bare "…", and tooLong at the whole length; the two close
    // in until they are adjacent, so a 40-character text takes about six measures.
    while (tooLong - fits > 1) {
        const qsizetype kept = (fits + tooLong) / 2;
        if (fitsIn(*this, room, font, wrapped, cutMiddle(whole, kept)))
            fits = kept;
        else
            tooLong = kept;
    }
    return {cutMiddle(whole, fits), font, wrapped};
}

void StatusDisplay::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    // A text set through QLabel::setText has its tool tip set here.
    if (toolTip() != text())
        setToolTip(text());
    QPainter painter(this);
    drawFrame(&painter);
    const Fit& shown = fitted();
    painter.setFont(shown.font);
    style()->drawItemText(&painter, contentsRect(), shown.flags, palette(), isEnabled(), shown.text,
                          foregroundRole());
}

void StatusDisplay::resizeEvent(QResizeEvent* event) {
    currentFor.reset();
    QLabel::resizeEvent(event);
}

void StatusDisplay::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        currentFor.reset();
    QLabel::changeEvent(event);
}
