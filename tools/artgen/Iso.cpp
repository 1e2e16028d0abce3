/*
 * Projects ground units to pixels and paints flat shapes with them. The solids place themselves
 * through at() and paint through fill, mark and stroke, which set pen and brush afresh, so no
 * colour carries over between calls. There is no depth buffer: later shapes cover earlier ones, so
 * callers draw far things first. The face maps then lay arches and panels on a box already
 * painted.
 */
#include "tools/artgen/Iso.h"

#include "tools/artgen/Palette.h"

#include <cmath>

using namespace art;

// Holds a reference, so the painter must outlive this object. The ink width follows the scale
// until set_line replaces it: a unit of 124 gives about 4.8.
Iso::Iso(QPainter &painter, QPointF centre, double unit)
    : painter_(painter), centre_(centre), unit_(unit), line_(unit / 26.0) {}

// x runs right and down the screen, y left and down. With centre (256, 318) and unit 124, (1, -1,
// 0) lands at (504, 318) and (1, 1, 0) at (256, 442).
QPointF Iso::at(double x, double y, double z) const {
    return {centre_.x() + (x - y) * unit_, centre_.y() + (x + y) * unit_ * 0.5 - z * unit_};
}

void Iso::fill(const QPainterPath &path, const QColor &colour) {
    painter_.setPen(QPen(INK, line_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.setBrush(colour);
    painter_.drawPath(path);
}

void Iso::fill_polygon(std::initializer_list<QPointF> points, const QColor &colour) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    // addPolygon leaves the subpath open; unclosed, the edge from the last point to the first
    // would get no ink.
    path.closeSubpath();
    fill(path, colour);
}

void Iso::mark(const QPainterPath &path, const QColor &colour) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(colour);
    painter_.drawPath(path);
}

void Iso::stroke(const QPainterPath &path, double width_factor, const QColor &colour) {
    painter_.setPen(QPen(colour.isValid() ? colour : INK, line_ * width_factor, Qt::SolidLine, Qt::RoundCap,
                         Qt::RoundJoin));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(path);
}

namespace {

// The affine map sending (0,0) to o, (1,0) to a and (0,1) to b. Face
// coordinates grow upward (v), so b is the top-left corner of the face.
QTransform face_map(QPointF o, QPointF a, QPointF b) {
    // QTransform multiplies row vectors, so the first pair is the u axis, the second the v axis
    // and the last the origin.
    return QTransform(a.x() - o.x(), a.y() - o.y(), b.x() - o.x(), b.y() - o.y(), o.x(), o.y());
}

} // namespace

QTransform Iso::left_face(double x0, double x1, double y1, double z0, double z1) const {
    return face_map(at(x0, y1, z0), at(x1, y1, z0), at(x0, y1, z1));
}

// u = 0 is the front corner at y1 and u = 1 the back one at y0, so u grows rightward on screen
// while y falls.
QTransform Iso::right_face(double x1, double y0, double y1, double z0, double z1) const {
    return face_map(at(x1, y1, z0), at(x1, y0, z0), at(x1, y1, z1));
}

QTransform Iso::ground_plane(double x0, double y0, double x1, double y1, double z) const {
    return face_map(at(x0, y0, z), at(x1, y0, z), at(x0, y1, z));
}

void Iso::fill_on(const QTransform &face, const QPainterPath &path, const QColor &colour) {
    // Mapping the path instead of transforming the painter keeps the ink at its pixel width, not
    // skewed with the face.
    fill(face.map(path), colour);
}

void Iso::mark_on(const QTransform &face, const QPainterPath &path, const QColor &colour) {
    mark(face.map(path), colour);
}

void Iso::slab(double x0, double y0, double x1, double y1, double depth, const QColor &colour) {
    box(x0, y0, x1, y1, -depth, 0.0, colour);
}

// Paints just the faces towards the viewer: y = y1, x = x1 and the top. Each lower bound must come
// first, or the far sides would be painted as near ones.
void Iso::box(double x0, double y0, double x1, double y1, double z0, double z1, const QColor &colour) {
    fill_polygon({at(x0, y1, z0), at(x1, y1, z0), at(x1, y1, z1), at(x0, y1, z1)}, colour);
    fill_polygon({at(x1, y1, z0), at(x1, y0, z0), at(x1, y0, z1), at(x1, y1, z1)}, shaded(colour));
    fill_polygon({at(x0, y0, z1), at(x1, y0, z1), at(x1, y1, z1), at(x0, y1, z1)}, lit(colour));
}

void Iso::gable(double x0, double y0, double x1, double y1, double z, double rise, const QColor &colour,
                bool ridge_along_x) {
    if (ridge_along_x) {
        const double ym = (y0 + y1) / 2;
        // The gable end faces right; the long slope faces left, towards the light.
        fill_polygon({at(x1, y1, z), at(x1, y0, z), at(x1, ym, z + rise)}, shaded(colour));
        fill_polygon({at(x0, y1, z), at(x1, y1, z), at(x1, ym, z + rise), at(x0, ym, z + rise)}, lit(colour));
    } else {
        const double xm = (x0 + x1) / 2;
        fill_polygon({at(x0, y1, z), at(x1, y1, z), at(xm, y1, z + rise)}, colour);
        fill_polygon({at(x1, y1, z), at(x1, y0, z), at(xm, y0, z + rise), at(xm, y1, z + rise)},
                     shaded(colour));
        fill_polygon({at(x0, y1, z), at(xm, y1, z + rise), at(xm, y0, z + rise), at(x0, y0, z)}, lit(colour));
    }
}

// Paints the two front slopes alone; the back ones face away once rise is at least half the side
// of a square base.
void Iso::pyramid(double x0, double y0, double x1, double y1, double z, double rise, const QColor &colour) {
    const QPointF apex = at((x0 + x1) / 2, (y0 + y1) / 2, z + rise);
    fill_polygon({at(x0, y1, z), at(x1, y1, z), apex}, lit(colour));
    fill_polygon({at(x1, y1, z), at(x1, y0, z), apex}, colour);
}

QPainterPath Iso::ellipse_path(double x, double y, double r, double z) const {
    const QPointF c = at(x, y, z);
    // A ground circle is widest on screen where x - y reaches r times the root of 2, and the 2:1
    // view halves its height. With r = 0.95 and unit 124, rx is about 167 and ry about 83.
    const double rx = r * unit_ * std::sqrt(2.0);
    const double ry = rx / 2;
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    return path;
}

void Iso::cylinder(double x, double y, double r, double z0, double z1, const QColor &colour) {
    const QPointF b = at(x, y, z0);
    const QPointF t = at(x, y, z1);
    const double rx = r * unit_ * std::sqrt(2.0);
    const double ry = rx / 2;
    QPainterPath body;
    body.moveTo(b.x() - rx, t.y());
    body.lineTo(b.x() - rx, b.y());
    // Qt counts arc angles anticlockwise from three o'clock, so 180 plus 180 passes through the
    // bottom, along the near half of the rim.
    body.arcTo(QRectF(b.x() - rx, b.y() - ry, 2 * rx, 2 * ry), 180, 180);
    body.lineTo(b.x() + rx, t.y());
    body.arcTo(QRectF(t.x() - rx, t.y() - ry, 2 * rx, 2 * ry), 0, -180);
    body.closeSubpath();
    fill(body, colour);
    // The lit third of the body, towards the light.
    QPainterPath facet;
    facet.moveTo(b.x() - rx, t.y());
    facet.lineTo(b.x() - rx, b.y());
    facet.arcTo(QRectF(b.x() - rx, b.y() - ry, 2 * rx, 2 * ry), 180, 60);
    // The base arc stopped at 240 degrees, where cosine and sine are 0.5 and 0.87 in size; the
    // facet's right edge meets the top rim at the same angle.
    const double cut = b.x() - rx * 0.5;
    facet.lineTo(cut, t.y() + ry * 0.87);
    facet.arcTo(QRectF(t.x() - rx, t.y() - ry, 2 * rx, 2 * ry), 240, -60);
    facet.closeSubpath();
    mark(facet, lit(colour));
    // The facet has covered the inner half of the ink on its side, so the outline is drawn again.
    stroke(body);
    fill(ellipse_path(x, y, r, z1), lit(lit(colour)));
}

void Iso::dome(double x, double y, double r, double z, double rise, const QColor &colour) {
    const QPointF c = at(x, y, z);
    const double rx = r * unit_ * std::sqrt(2.0);
    const double ry = rx / 2;
    const QPointF apex(c.x(), c.y() - rise * unit_);
    QPainterPath path;
    path.moveTo(c.x() - rx, c.y());
    // The first control point stands straight above the rim and the second level with the apex, so
    // the wall starts upright and both halves join smoothly.
    path.cubicTo(c.x() - rx, c.y() - rise * unit_ * 0.75, c.x() - rx * 0.45, apex.y(), apex.x(), apex.y());
    path.cubicTo(c.x() + rx * 0.45, apex.y(), c.x() + rx, c.y() - rise * unit_ * 0.75, c.x() + rx, c.y());
    path.arcTo(QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry), 0, -180);
    path.closeSubpath();
    fill(path, colour);
    QPainterPath facet;
    facet.moveTo(c.x() - rx, c.y());
    facet.cubicTo(c.x() - rx, c.y() - rise * unit_ * 0.75, c.x() - rx * 0.45, apex.y(), apex.x(), apex.y());
    facet.cubicTo(c.x() - rx * 0.55, apex.y() + rise * unit_ * 0.2, c.x() - rx * 0.55, c.y(),
                  c.x() - rx * 0.45, c.y() + ry * 0.9);
    // The curve above ended at about 243 degrees on the rim (0.45 rx, 0.9 ry); the arc returns
    // from there to the left end.
    facet.arcTo(QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry), 243, -63);
    facet.closeSubpath();
    mark(facet, lit(colour));
    stroke(path);
}

void Iso::cone(double x, double y, double r, double z, double rise, const QColor &colour) {
    const QPointF c = at(x, y, z);
    const double rx = r * unit_ * std::sqrt(2.0);
    const double ry = rx / 2;
    const QPointF apex(c.x(), c.y() - rise * unit_);
    QPainterPath path;
    path.moveTo(apex);
    path.lineTo(c.x() - rx, c.y());
    path.arcTo(QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry), 180, 180);
    path.closeSubpath();
    fill(path, colour);
    QPainterPath facet;
    facet.moveTo(apex);
    facet.lineTo(c.x() - rx, c.y());
    facet.arcTo(QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry), 180, 70);
    facet.closeSubpath();
    mark(facet, lit(colour));
    stroke(path);
}

void Iso::disc(double x, double y, double r, double z, const QColor &colour) {
    fill(ellipse_path(x, y, r, z), colour);
}

void Iso::merlons(double x0, double y0, double x1, double y1, double z, double size, const QColor &colour) {
    // Back edges first, then the two front edges, so nearer merlons overlap.
    const double w = size;
    const auto row_x = [&](double y) {
        // Merlon and gap are both w wide, so size must be above zero for the loop to advance. The
        // 1e-6 keeps a last merlon that ends on x1 despite rounding. From -0.32 to 0.32 with size
        // 0.09, they start at -0.32, -0.14, 0.04 and 0.22.
        for (double x = x0; x + w <= x1 + 1e-6; x += 2 * w)
            box(x, y - w / 2, x + w, y + w / 2, z, z + size * 1.2, colour);
    };
    const auto row_y = [&](double x) {
        for (double y = y0; y + w <= y1 + 1e-6; y += 2 * w)
            box(x - w / 2, y, x + w / 2, y + w, z, z + size * 1.2, colour);
    };
    row_x(y0 + w / 2);
    row_y(x0 + w / 2);
    row_y(x1 - w / 2);
    row_x(y1 - w / 2);
}

void Iso::cypress(double x, double y, double height, double width) {
    const QPointF b = at(x, y, 0);
    const double h = height * unit_;
    const double w = width * unit_;
    QPainterPath trunk;
    trunk.addRect(QRectF(b.x() - w * 0.12, b.y() - h * 0.12, w * 0.24, h * 0.14));
    fill(trunk, WOOD);
    QPainterPath crown;
    crown.moveTo(b.x(), b.y() - h);
    // Control points at 0.6 and 0.75 of w pull the curve out to about half of w, so the whole
    // crown is about `width` wide.
    crown.cubicTo(b.x() + w * 0.6, b.y() - h * 0.7, b.x() + w * 0.75, b.y() - h * 0.25, b.x(),
                  b.y() - h * 0.08);
    crown.cubicTo(b.x() - w * 0.75, b.y() - h * 0.25, b.x() - w * 0.6, b.y() - h * 0.7, b.x(), b.y() - h);
    fill(crown, CYPRESS);
    QPainterPath facet;
    facet.moveTo(b.x(), b.y() - h);
    facet.cubicTo(b.x() - w * 0.6, b.y() - h * 0.7, b.x() - w * 0.75, b.y() - h * 0.25, b.x(),
                  b.y() - h * 0.08);
    facet.cubicTo(b.x() - w * 0.3, b.y() - h * 0.3, b.x() - w * 0.2, b.y() - h * 0.7, b.x(), b.y() - h);
    mark(facet, lit(CYPRESS));
    stroke(crown);
}

void Iso::round_tree(double x, double y, double height, const QColor &colour) {
    const QPointF b = at(x, y, 0);
    const double h = height * unit_;
    QPainterPath trunk;
    trunk.addRect(QRectF(b.x() - h * 0.05, b.y() - h * 0.45, h * 0.1, h * 0.45));
    fill(trunk, WOOD);
    QPainterPath crown;
    // The crown reaches down to 0.34 h and hides the top of the trunk, which ends at 0.45 h.
    crown.addEllipse(QPointF(b.x(), b.y() - h * 0.66), h * 0.34, h * 0.32);
    fill(crown, colour);
    QPainterPath facet;
    facet.addEllipse(QPointF(b.x() - h * 0.1, b.y() - h * 0.76), h * 0.16, h * 0.14);
    mark(facet, lit(colour));
}

// Built upward so each part covers the one below, ending exactly at z1. With r = 0.1 and z1 = 1,
// the shaft stops at 0.84 and the block at 0.96, so z1 - z0 must exceed 1.6 r.
void Iso::column(double x, double y, double z0, double z1, double r, const QColor &colour) {
    cylinder(x, y, r, z0, z1 - r * 1.6, colour);
    // The bull capital: a block whose two ends curl out like the beasts' heads.
    box(x - r * 1.8, y - r * 0.9, x + r * 1.8, y + r * 0.9, z1 - r * 1.6, z1 - r * 0.4, colour);
    box(x - r * 1.2, y - r * 1.2, x + r * 1.2, y + r * 1.2, z1 - r * 0.4, z1, mix(colour, BROWN_GOLD, 0.3));
}

QPainterPath pointed_arch(double u0, double u1, double v_bottom, double v_top) {
    const double w = u1 - u0;
    // The curve starts 30% of the height below the tip: an arch from 0 to 0.78 has upright sides
    // to 0.546. The control points beside the tip lie slightly lower, which makes it pointed.
    const double spring = v_top - (v_top - v_bottom) * 0.3;
    QPainterPath path;
    path.moveTo(u0, v_bottom);
    path.lineTo(u0, spring);
    path.cubicTo(u0, spring + w * 0.35, u0 + w * 0.35, v_top - w * 0.05, u0 + w / 2, v_top);
    path.cubicTo(u1 - w * 0.35, v_top - w * 0.05, u1, spring + w * 0.35, u1, spring);
    path.lineTo(u1, v_bottom);
    path.closeSubpath();
    return path;
}

QPainterPath face_rect(double u0, double v0, double u1, double v1) {
    QPainterPath path;
    path.addRect(QRectF(QPointF(u0, v0), QPointF(u1, v1)).normalized());
    return path;
}
