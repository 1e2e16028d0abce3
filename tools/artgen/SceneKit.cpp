/*
 * Builds the props that scenes share from Iso's solids, faces and strokes. Positions are in scene
 * units, which iso.at turns into picture points; flat parts such as flags and spear tips are then
 * offset in the picture by multiples of iso.unit(). Nothing here sorts pieces by depth, so the
 * order of calls is the scene's to choose.
 */
#include "tools/artgen/SceneKit.h"

using namespace art;

void Scene::motif(const QString &name, double x, double y, double z, double height) const {
    const QPointF foot = iso.at(x, y, z);
    // The box is a square with its bottom edge centred on the foot: height 1.5 at a unit of 100
    // reaches 75 to either side and 150 up.
    const double h = height * iso.unit();
    motifs.render(iso.painter(), name, colours, QRectF(foot.x() - h / 2, foot.y() - h, h, h));
}

void Scene::pad(const QColor &colour, double extent) const {
    iso.slab(-extent, -extent, extent, extent, 0.1, colour);
}

void Scene::log_x(double x0, double x1, double y, double z, double r) const {
    // z is the log's underside, not its axis, so a log of r 0.1 laid on another goes 0.2 higher.
    iso.box(x0, y - r, x1, y + r, z, z + 2 * r, WOOD);
    // The cut end facing right, with its rings.
    const QTransform end = iso.right_face(x1, y - r, y + r, z, z + 2 * r);
    QPainterPath disc;
    disc.addEllipse(QPointF(0.5, 0.5), 0.5, 0.5);
    iso.fill_on(end, disc, mix(WOOD, SAFFRON, 0.55));
    QPainterPath ring;
    ring.addEllipse(QPointF(0.5, 0.5), 0.22, 0.22);
    // The ring is mapped onto the face before it is stroked, so the line keeps an even width
    // instead of being skewed with the face.
    iso.stroke(end.map(ring), 0.6);
}

void Scene::crate(double x, double y, double z, double s) const {
    // s is half an edge: 0.2 gives a crate 0.4 wide and 0.4 high, standing on z.
    iso.box(x - s, y - s, x + s, y + s, z, z + 2 * s, mix(WOOD, SAFFRON, 0.3));
    QPainterPath cross;
    cross.moveTo(0.1, 0.1);
    cross.lineTo(0.9, 0.9);
    cross.moveTo(0.1, 0.9);
    cross.lineTo(0.9, 0.1);
    iso.stroke(iso.left_face(x - s, x + s, y + s, z, z + 2 * s).map(cross), 0.6);
    iso.stroke(iso.right_face(x + s, y - s, y + s, z, z + 2 * s).map(cross), 0.6);
}

void Scene::jar(double x, double y, double s, const QColor &colour) const {
    iso.dome(x, y, s, 0.0, s * 1.3, colour);
    iso.cylinder(x, y, s * 0.45, s * 1.0, s * 1.7, colour);
}

void Scene::pennant(double x, double y, double z, double height, const QColor &colour) const {
    const QPointF foot = iso.at(x, y, z);
    const QPointF top = iso.at(x, y, z + height);
    QPainterPath pole;
    pole.moveTo(foot);
    pole.lineTo(top);
    iso.stroke(pole, 1.4);
    const double u = iso.unit();
    QPainterPath flag;
    flag.moveTo(top);
    flag.lineTo(top + QPointF(u * 0.55, u * 0.1));
    flag.lineTo(top + QPointF(u * 0.05, u * 0.3));
    flag.closeSubpath();
    iso.fill(flag, colour);
}

void Scene::spear(double x, double y, double z, double height) const {
    const QPointF foot = iso.at(x, y, z);
    const QPointF top = iso.at(x, y, z + height);
    QPainterPath shaft;
    shaft.moveTo(foot);
    shaft.lineTo(top);
    iso.stroke(shaft, 1.5, WOOD);
    const double u = iso.unit();
    QPainterPath tip;
    // The head sits on top of the shaft, so the spear ends 0.22 of a unit above `height`.
    tip.moveTo(top + QPointF(0, -u * 0.22));
    tip.lineTo(top + QPointF(u * 0.06, 0));
    tip.lineTo(top + QPointF(-u * 0.06, 0));
    tip.closeSubpath();
    iso.fill(tip, IRON);
}

void Scene::door_left(double x0, double x1, double y1, double z0, double z1, double u0, double u1, double top,
                      const QColor &colour) const {
    // u0, u1 and top are fractions of the wall face, so the door grows with its wall.
    iso.fill_on(iso.left_face(x0, x1, y1, z0, z1), pointed_arch(u0, u1, 0.0, top), colour);
}

void Scene::door_right(double x1, double y0, double y1, double z0, double z1, double u0, double u1,
                       double top, const QColor &colour) const {
    iso.fill_on(iso.right_face(x1, y0, y1, z0, z1), pointed_arch(u0, u1, 0.0, top), colour);
}

void Scene::stripes_ground(double x0, double y0, double x1, double y1, int count, const QColor &a,
                           const QColor &b) const {
    const QTransform plane = iso.ground_plane(x0, y0, x1, y1, 0.0);
    iso.fill_on(plane, face_rect(0, 0, 1, 1), a);
    for (int i = 0; i < count; ++i) {
        // Each stripe fills the middle half of its band: with a count of 4 the first starts at
        // 0.0625, is 0.125 deep, and the next starts at 0.3125. A count of 0 leaves plain `a`.
        const double v0 = (i + 0.25) / count;
        iso.mark_on(plane, face_rect(0.04, v0, 0.96, v0 + 0.5 / count), b);
    }
}
