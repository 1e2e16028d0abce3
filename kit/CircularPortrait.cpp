/*
 * Scales a picture until it covers the square, then paints it through a circular clip onto a
 * transparent pixmap.
 */
#include "kit/CircularPortrait.h"

#include <QPainter>
#include <QPainterPath>

QPixmap circular_portrait(const QPixmap &source, int side) {
    QPixmap round(side, side);
    round.fill(Qt::transparent);
    if (source.isNull())
        return round;
    // A 100×50 source at side 40 becomes 80×40, so it is drawn from x = -20 and loses 20 px at
    // each end.
    const QPixmap cover = source.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, side, side));
    painter.setClipPath(circle);
    painter.drawPixmap((side - cover.width()) / 2, (side - cover.height()) / 2, cover);
    return round;
}
