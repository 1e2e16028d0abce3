/*
 * Paints the ornaments laid over a picture: a gem in its ring, and a square frame that grows
 * richer with its level. Both functions work in the caller's coordinates and bracket their work
 * with save and restore, so the caller's pen and brush survive. The frame takes its measures from
 * a 384-unit design scaled by size / 384, and paints from the bottom up: borders, studs, then
 * rosettes.
 */
#include "tools/artgen/Ornaments.h"

#include "tools/artgen/Palette.h"

#include <QPainterPath>

#include <cmath>

namespace art {

void draw_gem(QPainter &painter, QPointF centre, double r, const QColor &colour, const QColor &setting) {
    painter.save();
    // The outline never gets thinner than 1: a radius of 11 gives 3.74, and the floor takes over
    // below a radius of about 2.9.
    const double line = std::max(1.0, r * 0.34);
    painter.setPen(QPen(INK, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The setting is a full disc that the gem then covers, so the order matters; only the rim
    // between r and 1.4 r stays in view.
    painter.setBrush(setting);
    painter.drawEllipse(centre, r * 1.4, r * 1.4);
    painter.setBrush(colour);
    painter.drawEllipse(centre, r, r);
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit(colour));
    QPainterPath facet;
    facet.moveTo(centre + QPointF(-r * 0.78, -r * 0.1));
    facet.quadTo(centre + QPointF(-r * 0.7, -r * 0.72), centre + QPointF(-r * 0.05, -r * 0.8));
    facet.quadTo(centre + QPointF(-r * 0.45, -r * 0.35), centre + QPointF(-r * 0.78, -r * 0.1));
    painter.drawPath(facet);
    painter.setBrush(QColor(0xFF, 0xFF, 0xFF, 220));
    painter.drawEllipse(centre + QPointF(-r * 0.32, -r * 0.38), r * 0.2, r * 0.2);
    painter.restore();
}

namespace {

// An eight-pointed star, the set's rosette.
QPainterPath star(QPointF centre, double outer, double inner) {
    QPainterPath path;
    for (int k = 0; k < 16; ++k) {
        // Sixteen corners, 22.5 degrees apart, alternate between tip and notch. The -90 puts the
        // first tip at the top, since y grows downwards; k = 4 is the tip on the right.
        const double angle = (k * 22.5 - 90.0) * M_PI / 180.0;
        const double radius = k % 2 ? inner : outer;
        const QPointF p = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        if (k == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

} // namespace

void draw_card_frame(QPainter &painter, double size, int level) {
    painter.save();
    // The level is not clamped: anything below 2 draws as level 1, anything above 5 as level 5.
    const QColor gilt = level >= 4 ? SAFFRON : BROWN_GOLD;
    const double s = size / 384.0;
    const QRectF outer(QPointF(0, 0), QSizeF(size, size));
    // Every level: the gilt border with its ink edges.
    painter.setBrush(Qt::NoBrush);
    // Both strokes run along the same line, 12 units in: ink covers 0 to 24, then gilt covers 5 to
    // 19, which leaves 5 units of ink on either side. Swapped, the ink would hide the gilt.
    painter.setPen(QPen(INK, 24 * s));
    painter.drawRect(outer.adjusted(12 * s, 12 * s, -12 * s, -12 * s));
    painter.setPen(QPen(gilt, 14 * s));
    painter.drawRect(outer.adjusted(12 * s, 12 * s, -12 * s, -12 * s));
    if (level >= 2) {
        painter.setPen(QPen(INK, 10 * s));
        painter.drawRect(outer.adjusted(34 * s, 34 * s, -34 * s, -34 * s));
        painter.setPen(QPen(level >= 5 ? TURQUOISE : gilt, 5 * s));
        painter.drawRect(outer.adjusted(34 * s, 34 * s, -34 * s, -34 * s));
    }
    if (level >= 4) {
        // Studs along the gilt border.
        painter.setPen(QPen(INK, 3 * s));
        painter.setBrush(lit(gilt));
        const int count = 9;
        for (int i = 1; i < count; ++i) {
            // Starting at 1 and stopping before 9 leaves the corners free for the rosettes: at
            // size 384 the studs sit 40 apart, from 52 to 332.
            const double t = 12 * s + (size - 24 * s) * i / count;
            for (const QPointF p : {QPointF(t, 12 * s), QPointF(t, size - 12 * s), QPointF(12 * s, t),
                                    QPointF(size - 12 * s, t)})
                painter.drawEllipse(p, 4.5 * s, 4.5 * s);
        }
    }
    if (level >= 3) {
        // Rosettes on the four corners.
        const double inset = 22 * s;
        for (const QPointF c : {QPointF(inset, inset), QPointF(size - inset, inset),
                                QPointF(inset, size - inset), QPointF(size - inset, size - inset)}) {
            painter.setPen(QPen(INK, 4 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(level >= 5 ? lit(SAFFRON) : gilt);
            painter.drawPath(star(c, 24 * s, 14 * s));
            painter.setBrush(level >= 5 ? POMEGRANATE : lit(gilt));
            painter.drawEllipse(c, 7 * s, 7 * s);
        }
    }
    painter.restore();
}

} // namespace art
