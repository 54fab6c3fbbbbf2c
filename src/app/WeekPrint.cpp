#include "WeekPrint.h"

#include "print/PrintLog.h"
#include "print/PrintOutput.h"
#include "week/WeekPage.h"
#include "week/WeekView.h"

#include <QPainter>
#include <QPrinter>

void printWeek(const WeekView& week) {
    const QString title = weekPageTitle(week.plan());
    QPrinter printer(QPrinter::HighResolution);
    if (!choosePrintOutput(printer, title))
        return;
    printer.setDocName(title);
    printer.setPageOrientation(QPageLayout::Landscape);
    // Drawn straight onto the printer at its own resolution: lines and type stay
    // sharp, and the text is text.
    QPainter painter(&printer);
    if (!painter.isActive()) {
        qCWarning(lcPrint).noquote() << "cannot print" << title;
        return;
    }
    paintWeekPage(painter, painter.viewport(), week.plan(), week.font());
    if (!painter.end())
        qCWarning(lcPrint).noquote() << "failed to finish printing" << title;
}
