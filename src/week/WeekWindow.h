#pragma once

#include "WeekPicture.h"

#include <QWidget>

class WeekView;

// The Week tab's picture in a window of its own, which the operator may resize or
// maximise: it follows the tab's week and draws it at the window's size, with more
// labels as room allows. It remembers its size and place in the user's own
// settings (not in the plant's quellmark.conf).
class WeekWindow : public QWidget {
    Q_OBJECT
public:
    explicit WeekWindow(WeekView& tab);

    // Shows the window where it was last left (or at a size of its own the first
    // time) and brings it to the front.
    void showRemembered();
    WeekPicture& picture() const { return *shown; }

signals:
    void itemClicked(ScheduleKind kind, int row);

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void remember() const;

    WeekPicture* shown = nullptr;
    bool placed = false;
};
