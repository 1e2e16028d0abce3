#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>

// Small pieces that several templates share, so that a gem or a frame looks
// the same on a helmet, a store card and a chest.
namespace art {

// A cabochon of radius `r` in a ring of `setting`, with its lit facet and a glint.
void draw_gem(QPainter &painter, QPointF centre, double r, const QColor &colour, const QColor &setting);

// The store cards' frame on a square of `size`: a plain gilt line at level 1
// growing to a double border with corner rosettes and studs at level 5.
void draw_card_frame(QPainter &painter, double size, int level);

} // namespace art
