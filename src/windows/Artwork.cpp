/*
 * Draws the small pictures at any pixel size. Each picture is a lambda that paints on a 100 x 100
 * coordinate space, and drawn() scales that space onto a square transparent pixmap of the
 * requested side. So every coordinate below is a percentage of the side, and the same drawing
 * serves the 64-pixel and 40-pixel uses alike.
 */
#include "Artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace Artwork {

namespace {

// A transparent square pixmap with a painter set up on a 100 x 100 canvas.
template <typename Draw> QPixmap drawn(int size, Draw draw) {
    // The pixmap is filled with transparency first, because a new QPixmap's contents are undefined
    // and each picture leaves its corners unpainted.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling by size / 100 means that at size 64 each unit is 0.64 px, so the clock's radius of
    // 44 becomes about 28 px.
    painter.scale(size / 100.0, size / 100.0);
    draw(painter);
    return pixmap;
}

} // namespace

QPixmap bell(int size) {
    return drawn(size, [](QPainter& p) {
        QPainterPath body;
        body.moveTo(20, 75);
        body.cubicTo(28, 65, 25, 25, 50, 18);
        body.cubicTo(75, 25, 72, 65, 80, 75);
        body.closeSubpath();
        p.setPen(QPen(QColor(120, 80, 10), 3));
        p.setBrush(QColor(235, 185, 40));
        p.drawPath(body);
        // These keep the body's pen and brush: the rim, the clapper below it and the knob on top.
        p.drawRoundedRect(QRectF(14, 73, 72, 8), 3, 3);
        p.drawEllipse(QPointF(50, 87), 7, 7);
        p.drawEllipse(QPointF(50, 14), 5, 5);
        p.setPen(QPen(QColor(200, 40, 30), 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree, counter-clockwise from 3 o'clock. The left arc
        // starts at 100° and sweeps 160° through 9 o'clock; the right one starts at -80° and
        // sweeps 160° through 3 o'clock.
        p.drawArc(QRectF(4, 20, 20, 40), 100 * 16, 160 * 16);
        p.drawArc(QRectF(76, 20, 20, 40), -80 * 16, 160 * 16);
    });
}

QPixmap clockFace(int size) {
    return drawn(size, [](QPainter& p) {
        p.setPen(QPen(QColor(40, 40, 90), 4));
        p.setBrush(QColor(250, 250, 240));
        p.drawEllipse(QPointF(50, 50), 44, 44);
        p.setPen(QPen(QColor(40, 40, 90), 3, Qt::SolidLine, Qt::RoundCap));
        for (int hour = 0; hour < 12; ++hour) {
            // A tick every 30°. The direction (sin, -cos) is measured clockwise from 12, because y
            // grows downward: hour 3 gives (1, 0), pointing right. Each tick runs from radius 34
            // to 40.
            const qreal angle = qDegreesToRadians(hour * 30.0);
            const QPointF direction(qSin(angle), -qCos(angle));
            p.drawLine(QPointF(50, 50) + direction * 34, QPointF(50, 50) + direction * 40);
        }
        p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
        // A short black hand straight up to 12, then a red one from the centre toward the lower
        // right.
        p.drawLine(QPointF(50, 50), QPointF(50, 24));
        p.setPen(QPen(QColor(200, 40, 30), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(50, 50), QPointF(68, 62));
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(50, 50), 4, 4);
    });
}

QPixmap warningSign(int size) {
    return drawn(size, [](QPainter& p) {
        const QPolygonF triangle{{50, 8}, {94, 88}, {6, 88}};
        p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(250, 205, 30));
        p.drawPolygon(triangle);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // The pen is off, so the exclamation bar and dot are filled black without an outline.
        p.drawRoundedRect(QRectF(45, 33, 10, 32), 4, 4);
        p.drawEllipse(QPointF(50, 76), 6, 6);
    });
}

QPixmap stopSign(int size) {
    return drawn(size, [](QPainter& p) {
        p.setPen(QPen(QColor(110, 10, 10), 4));
        p.setBrush(QColor(210, 30, 30));
        p.drawEllipse(QPointF(50, 50), 44, 44);
        p.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(32, 32), QPointF(68, 68));
        p.drawLine(QPointF(68, 32), QPointF(32, 68));
    });
}

} // namespace Artwork
