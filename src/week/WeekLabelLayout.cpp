#include "WeekLabelLayout.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <optional>

namespace {
const QString Ellipsis = QStringLiteral("\u2026");
// Room kept between a label and what stands beside it.
constexpr qreal Gap = 2;

bool inside(const QRectF& rect, const QRectF& bounds) {
    return rect.left() >= bounds.left() && rect.right() <= bounds.right() &&
           rect.top() >= bounds.top() && rect.bottom() <= bounds.bottom();
}

// The first of `taken` that `rect` covers, or nullptr.
const QRectF* blocker(const QRectF& rect, const QList<QRectF>& taken) {
    for (const QRectF& other : taken)
        if (rect.intersects(other))
            return &other;
    return nullptr;
}

// Where a label `width` wide may stand for `request`: at its mark, a little lower,
// or to the right of the label in its way; the first free place or nothing.
std::optional<QRectF> freePlace(const LabelRequest& request, qreal width, const QRectF& bounds,
                                const QList<QRectF>& taken, const LabelMetrics& metrics,
                                const LabelLayoutRules& rules) {
    const qreal h = metrics.height;
    QRectF at(request.anchor.x(), request.anchor.y() - h / 2, width, h);
    // A label at the picture's top or bottom edge moves in rather than being cut.
    at.moveTop(std::clamp(at.top(), bounds.top(), bounds.bottom() - h));
    if (at.right() > std::min(request.maxRight, bounds.right()) + 0.01)
        return std::nullopt;
    const QRectF* inTheWay = blocker(at, taken);
    if (!inTheWay)
        return inside(at, bounds) ? std::optional(at) : std::nullopt;
    const QRectF lower = at.translated(0, inTheWay->bottom() - at.top());
    if (lower.top() - (request.anchor.y() - h / 2) <= rules.maxNudgeLines * h &&
        inside(lower, bounds) && !blocker(lower, taken))
        return lower;
    const QRectF beside = at.translated(inTheWay->right() + Gap - at.left(), 0);
    if (beside.left() > at.left() && beside.right() <= std::min(request.maxRight, bounds.right()) &&
        inside(beside, bounds) && !blocker(beside, taken))
        return beside;
    return std::nullopt;
}
} // namespace

QString elideToWidth(const QString& text, qreal width,
                     const std::function<qreal(const QString&)>& measure) {
    if (measure(text) <= width)
        return text;
    // Cut only between whole characters (never inside a surrogate pair or before a
    // combining mark), dropping blanks left at the end.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    QList<qsizetype> cuts;
    for (qsizetype at = graphemes.toNextBoundary(); at > 0 && at < text.size();
         at = graphemes.toNextBoundary())
        cuts.append(at);
    for (auto cut = cuts.crbegin(); cut != cuts.crend(); ++cut) {
        const QString shorter = text.left(*cut).trimmed() + Ellipsis;
        if (shorter.size() > 1 && measure(shorter) <= width)
            return shorter;
    }
    return {};
}

QList<PlacedLabel> layoutLabels(const QList<LabelRequest>& requests, const QRectF& bounds,
                                const QList<QRectF>& obstacles, const LabelMetrics& metrics,
                                const LabelLayoutRules& rules) {
    QList<PlacedLabel> placed;
    placed.reserve(requests.size());
    QList<QRectF> taken = obstacles;
    for (const LabelRequest& request : requests) {
        const auto& width = request.bold && metrics.boldWidth ? metrics.boldWidth : metrics.width;
        PlacedLabel label;
        const qsizetype forms = rules.allowShorterTexts
                                    ? request.texts.size()
                                    : std::min<qsizetype>(1, request.texts.size());
        for (int i = 0; i < forms && !label.shown; ++i) {
            const QString& text = request.texts.at(i);
            if (const auto rect = freePlace(request, width(text), bounds, taken, metrics, rules))
                label = {true, *rect, text, i, false};
        }
        if (!label.shown && rules.allowElide && forms > 0) {
            const int last = int(forms) - 1;
            const qreal room = std::min(request.maxRight, bounds.right()) - request.anchor.x();
            const QString shorter = elideToWidth(request.texts.at(last), room, width);
            // Of a text of two characters or fewer, "…" alone tells nothing.
            if (!shorter.isEmpty() && shorter.size() > 2)
                if (const auto rect =
                        freePlace(request, width(shorter), bounds, taken, metrics, rules))
                    label = {true, *rect, shorter, last, true};
        }
        if (label.shown)
            taken.append(label.rect);
        placed.append(label);
    }
    return placed;
}
