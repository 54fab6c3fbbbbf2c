#pragma once

#include "PrintCodes.h"

#include <QRectF>

class QPainter;
class QPaintDevice;

// Paints header and footer runs: each line holds its left, centred and right zone.
// The height the runs take on `device`; 0 when there are none.
double runsHeight(const QList<PrintRun>& runs, QPaintDevice* device);
// Draws the runs from the top of `area`.
void drawRuns(QPainter& painter, const QRectF& area, const QList<PrintRun>& runs);
