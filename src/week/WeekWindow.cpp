/*
 * Shows the tab's plan in a separate top-level window. Its picture takes the tab's plan again on
 * each planChanged, and it re-emits item clicks. The window's geometry is read once, on the first
 * showRemembered. It is written back to a per-user INI file on every move or resize while visible,
 * and on each hide.
 */
#include "WeekWindow.h"

#include "WeekView.h"
#include "common/ApplicationTitle.h"

#include <QCoreApplication>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>
#include <memory>

namespace {
const QString GeometryKey = QStringLiteral("WeekWindow/geometry");

// The user's own settings of the windows, in a file of their own
// (quellmark-window.ini): the plant's quellmark.conf is the launcher's and systemd's.
std::unique_ptr<QSettings> windowSettings() {
    // A fresh QSettings is made for each call and destroyed at once, which writes each value to
    // the file when the object goes.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QCoreApplication::organizationName(),
                                       QStringLiteral("quellmark-window"));
}
} // namespace

// Qt::Window with the tab as parent makes a separate window that is deleted together with the tab.
WeekWindow::WeekWindow(WeekView& tab) : QWidget(&tab, Qt::Window) {
    setObjectName("WeekWindow");
    setWindowTitle(qm::ApplicationTitle + QStringLiteral(" \u2013 Week"));
    shown = new WeekPicture(this);
    shown->setObjectName("WeekLarger");
    shown->setFont(tab.font());
    shown->setPlan(tab.plan());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shown);
    connect(&tab, &WeekView::planChanged, shown, [this, &tab] { shown->setPlan(tab.plan()); });
    connect(shown, &WeekPicture::itemClicked, this, &WeekWindow::itemClicked);
}

void WeekWindow::showRemembered() {
    if (!placed) {
        placed = true;
        const QByteArray geometry = windowSettings()->value(GeometryKey).toByteArray();
        // When there is no saved geometry, or restoreGeometry rejects it, the size is 90% of the
        // screen, capped at 1200 x 760. For example, a 1280 x 800 screen gives 1152 x 720.
        if (geometry.isEmpty() || !restoreGeometry(geometry)) {
            const QRect screen = this->screen()->availableGeometry();
            resize(std::min(1200, screen.width() * 9 / 10),
                   std::min(760, screen.height() * 9 / 10));
        }
    }
    show();
    raise();
    activateWindow();
}

void WeekWindow::hideEvent(QHideEvent* event) {
    remember();
    QWidget::hideEvent(event);
}

void WeekWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Sizes and places set while the window is hidden, such as layout before the first show, are
    // not stored.
    if (isVisible())
        remember();
}

void WeekWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (isVisible())
        remember();
}

void WeekWindow::remember() const {
    windowSettings()->setValue(GeometryKey, saveGeometry());
}
