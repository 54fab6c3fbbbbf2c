#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

// Places the labels of the week's picture so that no two cover each other and none
// leaves the picture: each label stands beside its mark if it is free there, else a
// little lower, else beside the label in its way, else in a shorter form, else
// shortened with "…" (where allowed), else it is left out and only its mark shows.
// Pure geometry on a text-measuring function, so it can be checked without a screen.

struct LabelMetrics {
    std::function<qreal(const QString&)> width; // of a text in the label font
    qreal height = 0;                           // of one line
    // Of a text in bold, for the labels drawn so; none: as `width`.
    std::function<qreal(const QString&)> boldWidth;
};

struct LabelRequest {
    // Where the label would start: its left edge, and the height of its mark (the
    // label's middle).
    QPointF anchor;
    qreal maxRight = 0; // no part of the label goes right of this (its lane's edge)
    // What it may say, the fullest first ("08:30 #####", "#####").
    QStringList texts;
    bool bold = false;
};

struct PlacedLabel {
    bool shown = false;
    QRectF rect;
    QString text;       // as drawn, maybe shortened with "…"
    int textIndex = -1; // which of the request's texts it shows (shortened or not)
    bool elided = false;
    // Shown as the request's first text, whole.
    bool full() const { return shown && textIndex == 0 && !elided; }
};

struct LabelLayoutRules {
    bool allowShorterTexts = true; // false: only the first text, as it stands
    bool allowElide = true;
    // How far below its mark a label may move to make room, in lines.
    qreal maxNudgeLines = 0.6;
};

// Lays out `requests` in their order (earlier ones win) inside `bounds`, clear of
// `obstacles` (hour numbers, holiday descriptions, headers).
QList<PlacedLabel> layoutLabels(const QList<LabelRequest>& requests, const QRectF& bounds,
                                const QList<QRectF>& obstacles, const LabelMetrics& metrics,
                                const LabelLayoutRules& rules = {});

// `text` cut to `width` at a character boundary with "…" at its end; the whole text
// when it fits; empty when not even one character and "…" fit.
QString elideToWidth(const QString& text, qreal width,
                     const std::function<qreal(const QString&)>& measure);
