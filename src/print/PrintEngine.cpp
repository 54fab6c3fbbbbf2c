/*
 * Prints a grid from start to end: it chooses the output, applies the print settings, works out
 * the extent, and splits its rows into pages by the rows one page holds. The pages the settings
 * ask for are then painted one by one. A progress box looked at between pages lets the operator
 * stop. Each failure and each stop is logged under lcPrint, and failures are shown to the operator
 * as well. installPrintEngine() hands printGrid to SpreadGrid, which calls it for its print
 * action.
 */
#include "PrintEngine.h"

#include "PrintLayout.h"
#include "PrintLog.h"
#include "PrintOutput.h"
#include "TablePainter.h"
#include "common/AlarmCode.h"
#include "common/EventPump.h"
#include "schedule/SpreadGrid.h"

#include <QMarginsF>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>

Q_LOGGING_CATEGORY(lcPrint, "quellmark.print")

namespace {

// Margins are kept in twips: 1440 twips are 72 points.
constexpr double TwipsPerPoint = 20.0;

void applySettings(QPrinter& printer, const SpreadPrintSettings& settings) {
    printer.setDocName(settings.PrintJobName);
    printer.setCreator(QStringLiteral("Quellmark"));
    printer.setColorMode(settings.PrintColor ? QPrinter::Color : QPrinter::GrayScale);
    // The paint coordinates start inside the margins, which the page rectangle below relies on.
    printer.setFullPage(false);
    printer.setPageMargins(QMarginsF(settings.PrintMarginLeft / TwipsPerPoint,
                                     settings.PrintMarginTop / TwipsPerPoint,
                                     settings.PrintMarginRight / TwipsPerPoint,
                                     settings.PrintMarginBottom / TwipsPerPoint),
                           QPageLayout::Point);
}

QString whereTo(const QPrinter& printer) {
    // Names where the job went in logs and messages: the file for PDF output, else the printer.
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                         : printer.printerName();
}

} // namespace

void printGrid(SpreadGrid& grid) {
    const SpreadPrintSettings& settings = grid.printSettings();
    QPrinter printer(QPrinter::HighResolution);
    // False when no printer is installed and the operator declines or cancels the PDF; nothing is
    // printed then.
    if (!choosePrintOutput(printer, settings.PrintJobName))
        return;
    applySettings(printer, settings);

    const PrintExtent extent = printExtent(grid);
    // The size of the area inside the margins in device pixels, with its corner at 0,0.
    const QRectF page(QPointF(0, 0),
                      printer.pageLayout().paintRectPixels(printer.resolution()).size());
    TablePainter table(grid, extent, &printer, page);
    const QList<PrintPage> pages =
        selectPages(paginate(extent.firstRow, extent.lastRow, table.rowsPerPage()),
                    settings.PrintType, settings.PrintPageStart, settings.PrintPageEnd);
    // paginate() always gives at least one page, so this happens only when PrintType 3 picks page
    // numbers that do not exist.
    if (pages.isEmpty()) {
        qCWarning(lcPrint) << "no pages" << settings.PrintPageStart << "to" << settings.PrintPageEnd
                           << "in" << settings.PrintJobName;
        AlarmCode::ShowMessage(QStringLiteral("`The schedule has no pages %1 to %2 to print.")
                                   .arg(settings.PrintPageStart)
                                   .arg(settings.PrintPageEnd));
        return;
    }

    QPainter painter;
    if (!painter.begin(&printer)) {
        qCWarning(lcPrint) << "cannot start" << settings.PrintJobName << "on" << whereTo(printer);
        AlarmCode::ShowMessage(
            QStringLiteral("~The schedule could not be printed on %1.").arg(whereTo(printer)));
        return;
    }

    // The operator's way to stop the job; it is looked at between pages.
    QProgressDialog abortBox(grid.window());
    abortBox.setWindowTitle(settings.PrintAbortMsg);
    abortBox.setWindowModality(Qt::ApplicationModal);
    abortBox.setCancelButtonText(QStringLiteral("Stop"));
    abortBox.setRange(0, int(pages.size()));
    // Shown at once; without autoClose and autoReset, reaching the last value neither hides the
    // box nor clears wasCanceled().
    abortBox.setMinimumDuration(0);
    abortBox.setAutoClose(false);
    abortBox.setAutoReset(false);
    abortBox.show();

    bool stopped = false;
    qsizetype printed = 0;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        abortBox.setLabelText(
            QStringLiteral("Printing page %1 of %2").arg(i + 1).arg(pages.size()));
        // Lets the click on Stop be handled; a stop during a page takes effect before the next
        // page.
        qm::letEventsRun();
        if (abortBox.wasCanceled()) {
            stopped = true;
            break;
        }
        // A new page only between pages, so no blank page comes first.
        if (i > 0)
            printer.newPage();
        table.paintPage(painter, pages.at(i));
        ++printed;
        abortBox.setValue(int(i + 1));
    }
    if (stopped) {
        qCInfo(lcPrint) << "operator stopped" << settings.PrintJobName;
        // Dropping the job keeps the pages already painted from being printed or saved.
        printer.abort();
    }
    // After a stop, a failed end() is not reported, because the job was dropped on purpose.
    if (painter.isActive() && !painter.end() && !stopped) {
        qCWarning(lcPrint) << "failed to finish" << settings.PrintJobName << "on"
                           << whereTo(printer);
        AlarmCode::ShowMessage(
            QStringLiteral("~The schedule could not be printed on %1.").arg(whereTo(printer)));
        return;
    }
    qCInfo(lcPrint) << (stopped ? "stopped" : "printed") << settings.PrintJobName << "after"
                    << printed << "of" << pages.size() << "pages on" << whereTo(printer);
}

void installPrintEngine() {
    // Only a function pointer is handed over; printGrid runs when a grid prints.
    SpreadGrid::setPrintEngine(&printGrid);
}
