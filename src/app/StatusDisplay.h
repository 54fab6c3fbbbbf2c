#pragma once

#include <QFont>
#include <QLabel>
#include <QString>
#include <optional>

// The status label `Display`: a fixed-size strip that shows every text it is given
// whole. A text too wide for the label at its font is shown in a smaller one, on one
// line or wrapped onto two, half a point at a time down to MinimumPointSize. Only a
// text that does not fit even so (one that brings words from outside: a circuit's
// reply, a device's error, a holiday's description) gives way in its middle, marked
// "…", so that the program's own words at its start and end stay. text() and the
// tool tip are always the whole text.
class StatusDisplay : public QLabel {
    Q_OBJECT
public:
    static constexpr qreal MinimumPointSize = 7;

    explicit StatusDisplay(const QString& text, QWidget* parent = nullptr);

    // QLabel::setText, and the tool tip with it; each text is logged at debug level
    // (quellmark.ui "Display: ..."). (A text set through QLabel* is fitted when
    // painted; its tool tip follows then.)
    void setText(const QString& text);

    // What is painted: the text as it fits (with "…" where it was cut), in this
    // font, within contentsRect() with these Qt::AlignmentFlag and Qt::TextFlag
    // flags.
    QString shownText() const;
    QFont shownFont() const;
    int shownFlags() const;

    // `text` with its middle left out: about `kept` characters in all, the start's
    // share rounded up, joined by "…". A character made of two UTF-16 units (an
    // emoji in a description) is kept whole or left out whole.
    static QString cutMiddle(const QString& text, qsizetype kept);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Fit {
        QString text;
        QFont font;
        int flags = 0;
    };
    const Fit& fitted() const;
    Fit fit() const;

    mutable Fit current;
    mutable std::optional<QString> currentFor; // the text `current` was fitted for
};
