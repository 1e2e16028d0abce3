#pragma once

#include "kit/style/ThemeRecord.h"

#include <QRectF>

class QPainter;
class QPainterPath;

// Paints a theme record's box into a rectangle: the shadow (kept inside the
// rectangle: the box gives way to it), the fill, and the border, each side in
// its own width and each corner in its own radius. Radii larger than the box
// allows shrink to fit, so a short bar still reads as a rounded one.
void paint_box(QPainter *painter, const QRectF &rect, const StyleBox &box);

// The same box drawn with paths alone, the way paint_box's pieces are made;
// slower over large boxes.
void paint_box_directly(QPainter *painter, const QRectF &rect, const StyleBox &box);

// The rectangle the box's border and fill take once its shadow has room.
QRectF box_area(const QRectF &rect, const StyleBox &box);

// A rounded rectangle with its own radius at each corner.
QPainterPath rounded_path(const QRectF &rect, const StyleBox::Radii &radii);
