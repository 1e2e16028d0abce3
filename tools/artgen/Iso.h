#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QTransform>

// Flat isometric drawing on the game's 2:1 ground diamond. Ground units run
// from -1 to 1 on both axes: (-1, -1) is the diamond's top corner, (1, -1)
// its right, (1, 1) its bottom and (-1, 1) its left; z rises one unit per
// `unit` pixels. Every shape is filled flat and outlined in ink; of its
// sides, the one facing the light (top left) is drawn lighter and the one
// facing away darker.
class Iso {
  public:
    // `centre`: the diamond's centre in pixels; `unit`: a quarter of the
    // diamond's width (so the diamond is 4 × unit wide and 2 × unit high).
    Iso(QPainter &painter, QPointF centre, double unit);

    QPointF at(double x, double y, double z = 0.0) const;
    double unit() const { return unit_; }
    QPainter &painter() { return painter_; }
    double line() const { return line_; }

    // Outline thickness in pixels, scaled with the picture.
    void set_line(double width) { line_ = width; }

    // A flat shape in pixels with the ink outline.
    void fill(const QPainterPath &path, const QColor &colour);
    void fill_polygon(std::initializer_list<QPointF> points, const QColor &colour);
    // The same without an outline (facets and marks inside an outlined shape).
    void mark(const QPainterPath &path, const QColor &colour);
    // A plain ink line.
    void stroke(const QPainterPath &path, double width_factor = 1.0, const QColor &colour = QColor());

    // Face planes: maps (u, v) in [0, 1]² onto a side of a box. The front
    // left side lies at y = y1 and runs along x; the front right at x = x1
    // runs along y; both rise from z0 to z1. The ground plane runs along x
    // (u) and y (v) at height z.
    QTransform left_face(double x0, double x1, double y1, double z0, double z1) const;
    QTransform right_face(double x1, double y0, double y1, double z0, double z1) const;
    QTransform ground_plane(double x0, double y0, double x1, double y1, double z = 0.0) const;
    // A shape in face coordinates drawn on a face (outlined or not).
    void fill_on(const QTransform &face, const QPainterPath &path, const QColor &colour);
    void mark_on(const QTransform &face, const QPainterPath &path, const QColor &colour);

    // The ground slab every village picture stands on, its top at z = 0.
    void slab(double x0, double y0, double x1, double y1, double depth, const QColor &colour);
    // A box; returns nothing, its faces are available through the face maps.
    void box(double x0, double y0, double x1, double y1, double z0, double z1, const QColor &colour);
    // A roof ridge along x (true) or y over a box top at height z.
    void gable(double x0, double y0, double x1, double y1, double z, double rise, const QColor &colour,
               bool ridge_along_x);
    void pyramid(double x0, double y0, double x1, double y1, double z, double rise, const QColor &colour);
    // Upright round shapes on a ground circle of radius r (ground units).
    void cylinder(double x, double y, double r, double z0, double z1, const QColor &colour);
    void dome(double x, double y, double r, double z, double rise, const QColor &colour);
    void cone(double x, double y, double r, double z, double rise, const QColor &colour);
    // A flat-topped circle lying on the ground (a pool, a pad, a pit).
    void disc(double x, double y, double r, double z, const QColor &colour);
    // Stepped battlements along the top edges of a box at height z.
    void merlons(double x0, double y0, double x1, double y1, double z, double size, const QColor &colour);
    // Motifs of the set.
    void cypress(double x, double y, double height, double width = 0.16);
    void round_tree(double x, double y, double height, const QColor &colour);
    void column(double x, double y, double z0, double z1, double r, const QColor &colour);

  private:
    QPainterPath ellipse_path(double x, double y, double r, double z) const;

    QPainter &painter_;
    QPointF centre_;
    double unit_;
    double line_;
};

// Face-coordinate shapes: a pointed (Persian) arch opening from u0 to u1,
// rising to v_top, and a rectangle.
QPainterPath pointed_arch(double u0, double u1, double v_bottom, double v_top);
QPainterPath face_rect(double u0, double v0, double u1, double v1);
