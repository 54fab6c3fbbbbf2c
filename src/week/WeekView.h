#pragma once

#include "WeekPicture.h"
#include "schedule/SpreadModel.h"

#include <QPointer>
#include <QTimer>

class QToolButton;
class WeekWindow;

// The Week tab: the current week drawn as one picture, Monday to Sunday as
// columns, the hours down; in each day the buzzer on the left, the aux relay on
// the right (WeekScene draws it). It reads the tables, follows the clock, and
// offers the same picture in a window of its own that the operator can make as
// large as he likes: the button in its corner, or a double click on the picture.
class WeekView : public WeekPicture {
    Q_OBJECT
public:
    WeekView(const SpreadModel& buzzer, const SpreadModel& aux, const SpreadModel* holidays,
             QWidget* parent = nullptr);
    ~WeekView() override;

    // Reads the tables again and redraws (a table left, the refresh code, the
    // holidays changed); the date change at midnight does it by itself.
    void refresh();
    // Shows the larger view, made on first use, and brings it to the front.
    void showLargerView();
    // The larger view once made (it stays made, hidden between showings).
    WeekWindow* largerView() const { return larger; }

signals:
    void planChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();
    void placeLargerButton();

    QPointer<const SpreadModel> buzzer;
    QPointer<const SpreadModel> aux;
    QPointer<const SpreadModel> holidays;
    QTimer clockTimer;
    QToolButton* largerButton = nullptr;
    WeekWindow* larger = nullptr; // a window of its own, owned by this view
};
