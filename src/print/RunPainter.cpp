/*
 * Measures and draws header and footer runs one line at a time. A line is as tall as the tallest
 * font among its runs. A line number with no runs, a gap between used lines, takes the height of
 * the default PrintFont. runsHeight and drawRuns step through lines the same way, so drawn runs
 * fill exactly the height that was measured. Within a line, each zone is measured first and then
 * drawn in list order.
 */
#include "RunPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace {

struct LineMetrics {
    double ascent = 0;
    double height = 0;
};

// Takes the largest ascent and height over the runs of one line; both stay 0 when the line has no
// runs.
LineMetrics lineMetrics(const QList<PrintRun>& runs, int line, QPaintDevice* device) {
    LineMetrics metrics;
    for (const PrintRun& run : runs) {
        if (run.line != line)
            continue;
        const QFontMetricsF fm(run.font.toFont(), device);
        metrics.ascent = std::max(metrics.ascent, fm.ascent());
        metrics.height = std::max(metrics.height, fm.height());
    }
    return metrics;
}

// Returns -1 for an empty list, so the loops below run zero times and runsHeight gives 0.
int lastLine(const QList<PrintRun>& runs) {
    int last = -1;
    for (const PrintRun& run : runs)
        last = std::max(last, run.line);
    return last;
}

} // namespace

double runsHeight(const QList<PrintRun>& runs, QPaintDevice* device) {
    double height = 0;
    double emptyLine = QFontMetricsF(PrintFont{}.toFont(), device).height();
    for (int line = 0; line <= lastLine(runs); ++line) {
        const LineMetrics metrics = lineMetrics(runs, line, device);
        height += metrics.height > 0 ? metrics.height : emptyLine;
    }
    return height;
}

void drawRuns(QPainter& painter, const QRectF& area, const QList<PrintRun>& runs) {
    QPaintDevice* device = painter.device();
    const double emptyLine = QFontMetricsF(PrintFont{}.toFont(), device).height();
    double top = area.top();
    for (int line = 0; line <= lastLine(runs); ++line) {
        const LineMetrics metrics = lineMetrics(runs, line, device);
        // Every run of the line shares the baseline set by the largest ascent, so mixed font sizes
        // sit on one line.
        const double baseline = top + metrics.ascent;
        for (auto zone : {PrintRun::Left, PrintRun::Center, PrintRun::Right}) {
            // The zone's total width must be known before drawing starts. In an area from x 0 to
            // 100, runs 40 wide start at 30 when centred and at 60 when right-aligned.
            double width = 0;
            for (const PrintRun& run : runs)
                if (run.line == line && run.zone == zone)
                    width += QFontMetricsF(run.font.toFont(), device).horizontalAdvance(run.text);
            double x = area.left();
            if (zone == PrintRun::Center)
                x = area.center().x() - width / 2;
            else if (zone == PrintRun::Right)
                x = area.right() - width;
            for (const PrintRun& run : runs) {
                if (run.line != line || run.zone != zone)
                    continue;
                const QFont font = run.font.toFont();
                painter.setFont(font);
                painter.drawText(QPointF(x, baseline), run.text);
                x += QFontMetricsF(font, device).horizontalAdvance(run.text);
            }
        }
        top += metrics.height > 0 ? metrics.height : emptyLine;
    }
}
