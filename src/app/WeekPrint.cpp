#include "WeekPrint.h"

#include "print/PrintLog.h"
#include "print/PrintOutput.h"
#include "week/WeekView.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

namespace {
// The picture is drawn at a screen-like size and scaled onto the page, so that its
// lines and labels keep their proportions at any printer resolution.
constexpr int PictureWidth = 1400;
constexpr int PictureHeight = 900;
} // namespace

void printWeek(const WeekView& week) {
    const QString title =
        QStringLiteral("Week of ") + week.plan().monday.toString(QStringLiteral("yyyy-MM-dd"));
    QPrinter printer(QPrinter::HighResolution);
    if (!choosePrintOutput(printer, title))
        return;
    printer.setDocName(title);
    printer.setPageOrientation(QPageLayout::Landscape);
    QImage picture(PictureWidth, PictureHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        week.paint(painter, picture.rect());
    }
    QPainter painter(&printer);
    if (!painter.isActive()) {
        qCWarning(lcPrint).noquote() << "cannot print" << title;
        return;
    }
    const QRect page = painter.viewport();
    QFont heading = painter.font();
    heading.setPointSize(14);
    heading.setBold(true);
    painter.setFont(heading);
    const int titleHeight = painter.fontMetrics().height() * 2;
    painter.drawText(QRect(page.left(), page.top(), page.width(), titleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    const QRect area(page.left(), page.top() + titleHeight, page.width(),
                     page.height() - titleHeight);
    const QSize fitted = picture.size().scaled(area.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(area.topLeft(), fitted), picture);
    if (!painter.end())
        qCWarning(lcPrint).noquote() << "failed to finish printing" << title;
}
