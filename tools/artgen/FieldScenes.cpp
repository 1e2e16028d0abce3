// The resource fields (one design per resource, shared by its four fields),
// the village centre and the empty plot.

#include "tools/artgen/Scenes.h"

using namespace art;

namespace scenes {

void sawmill(const Scene &s) {
    Iso &iso = s.iso;
    s.field_pad();
    iso.cypress(-0.75, -0.75, 1.9);
    iso.cypress(-0.2, -0.85, 1.6);
    iso.cypress(-0.88, -0.1, 1.5);
    // The mill shed with its blade turned to the light.
    iso.box(-0.45, -0.55, 0.35, 0.05, 0.0, 0.62, MUD);
    iso.gable(-0.5, -0.6, 0.4, 0.1, 0.62, 0.38, WOOD, true);
    const QTransform face = iso.left_face(-0.45, 0.35, 0.05, 0.0, 0.62);
    QPainterPath blade;
    blade.addEllipse(QPointF(0.5, 0.42), 0.22, 0.36);
    iso.fill_on(face, blade, IRON);
    QPainterPath hub;
    hub.addEllipse(QPointF(0.5, 0.42), 0.06, 0.1);
    iso.fill_on(face, hub, SAFFRON);
    iso.cypress(0.75, -0.7, 1.7);
    // The log pile in front.
    s.log_x(-0.2, 0.7, 0.45, 0.0, 0.11);
    s.log_x(-0.2, 0.7, 0.7, 0.0, 0.11);
    s.log_x(-0.2, 0.7, 0.57, 0.2, 0.11);
    iso.cypress(0.8, 0.15, 1.2);
    iso.cypress(-0.7, 0.75, 1.1);
}

void clay_pit(const Scene &s) {
    Iso &iso = s.iso;
    s.field_pad();
    // The pit: a cut bank of clay with a wet floor.
    iso.disc(-0.2, -0.25, 0.62, 0.0, mix(TERRACOTTA, MUD, 0.4));
    iso.disc(-0.2, -0.25, 0.46, 0.0, mix(SOIL, TERRACOTTA, 0.3));
    iso.disc(-0.26, -0.3, 0.24, 0.0, mix(TURQUOISE, SOIL, 0.45));
    // A spade stuck in the bank.
    s.spear(0.2, -0.75, 0.0, 0.7);
    // Drying bricks and the jars.
    iso.box(-0.85, 0.25, -0.35, 0.55, 0.0, 0.12, TERRACOTTA);
    iso.box(-0.8, 0.3, -0.4, 0.5, 0.12, 0.24, TERRACOTTA);
    s.jar(0.55, 0.2, 0.17, TERRACOTTA);
    s.jar(0.25, 0.55, 0.2, mix(TERRACOTTA, SAFFRON, 0.3));
    s.jar(0.7, 0.6, 0.15, TERRACOTTA);
}

void iron_mine(const Scene &s) {
    Iso &iso = s.iso;
    s.field_pad();
    // The hill: a rounded mound of rock with its lit flank to the left.
    const QColor rock = mix(IRON, MUD, 0.35);
    QPainterPath hill;
    hill.moveTo(iso.at(-0.95, 0.5));
    hill.cubicTo(iso.at(-0.95, -0.3, 1.1), iso.at(-0.6, -0.95, 1.5), iso.at(-0.1, -0.95, 1.0));
    hill.cubicTo(iso.at(0.3, -0.95, 0.6), iso.at(0.7, -0.9, 0.2), iso.at(0.75, -0.55));
    hill.lineTo(iso.at(-0.2, 0.35));
    hill.closeSubpath();
    iso.fill(hill, rock);
    QPainterPath flank;
    flank.moveTo(iso.at(-0.95, 0.5));
    flank.cubicTo(iso.at(-0.95, -0.3, 1.1), iso.at(-0.6, -0.95, 1.5), iso.at(-0.45, -0.75, 1.15));
    flank.cubicTo(iso.at(-0.6, -0.4, 0.7), iso.at(-0.5, 0.0, 0.4), iso.at(-0.55, 0.3));
    flank.closeSubpath();
    iso.mark(flank, lit(rock));
    QPainterPath ridges;
    ridges.moveTo(iso.at(-0.2, -0.6, 0.9));
    ridges.lineTo(iso.at(0.1, -0.5, 0.5));
    ridges.moveTo(iso.at(0.3, -0.8, 0.4));
    ridges.lineTo(iso.at(0.45, -0.6, 0.15));
    iso.stroke(ridges, 0.8);
    iso.stroke(hill);
    // The adit: a timbered mouth in the hill's face.
    const QPointF a = iso.at(-0.42, 0.02, 0.0);
    const double u = iso.unit();
    QPainterPath mouth;
    mouth.moveTo(a + QPointF(-0.32 * u, 0));
    mouth.lineTo(a + QPointF(-0.32 * u, -0.5 * u));
    mouth.lineTo(a + QPointF(0.12 * u, -0.72 * u));
    mouth.lineTo(a + QPointF(0.12 * u, -0.22 * u));
    mouth.closeSubpath();
    iso.fill(mouth, INK);
    QPainterPath timber;
    timber.moveTo(a + QPointF(-0.32 * u, 0));
    timber.lineTo(a + QPointF(-0.32 * u, -0.5 * u));
    timber.lineTo(a + QPointF(0.12 * u, -0.72 * u));
    timber.lineTo(a + QPointF(0.12 * u, -0.22 * u));
    iso.stroke(timber, 2.4, WOOD);
    // Rails out of the mouth to the front.
    QPainterPath rails;
    rails.moveTo(iso.at(-0.25, 0.1));
    rails.lineTo(iso.at(0.75, 0.1));
    rails.moveTo(iso.at(-0.25, 0.35));
    rails.lineTo(iso.at(0.75, 0.35));
    iso.stroke(rails, 1.3, IRON);
    // The ore cart.
    iso.box(0.2, 0.05, 0.62, 0.4, 0.08, 0.36, WOOD);
    iso.dome(0.41, 0.22, 0.16, 0.36, 0.18, mix(IRON, INK, 0.3));
    QPainterPath wheel;
    wheel.addEllipse(QPointF(0.25, 0.2), 0.12, 0.35);
    wheel.addEllipse(QPointF(0.75, 0.2), 0.12, 0.35);
    iso.fill_on(iso.left_face(0.2, 0.62, 0.4, 0.0, 0.36), wheel, IRON);
    iso.disc(0.85, 0.75, 0.1, 0.0, mix(IRON, INK, 0.3));
    iso.disc(0.72, 0.85, 0.07, 0.0, mix(IRON, TURQUOISE, 0.3));
}

void farm(const Scene &s) {
    Iso &iso = s.iso;
    s.field_pad();
    const QColor wheat = SAFFRON;
    const QColor furrow = mix(SAFFRON, BROWN_GOLD, 0.6);
    s.stripes_ground(-0.9, -0.9, -0.05, -0.05, 5, wheat, furrow);
    s.stripes_ground(0.1, -0.9, 0.9, -0.05, 5, wheat, furrow);
    s.stripes_ground(-0.9, 0.1, -0.05, 0.9, 5, wheat, furrow);
    s.stripes_ground(0.1, 0.1, 0.9, 0.9, 5, wheat, furrow);
    // The farmhouse at the crossing of the paths.
    iso.box(-0.3, -0.3, 0.3, 0.25, 0.0, 0.45, MUD);
    s.door_left(-0.3, 0.3, 0.25, 0.0, 0.45, 0.38, 0.62, 0.7, INK);
    iso.mark_on(iso.right_face(0.3, -0.3, 0.25, 0.0, 0.45), face_rect(0.4, 0.4, 0.6, 0.65), INK);
    iso.gable(-0.36, -0.36, 0.36, 0.31, 0.45, 0.35, mix(SAFFRON, BROWN_GOLD, 0.5), true);
    // Sheaves standing in the front field.
    for (const QPointF p : {QPointF(0.45, 0.55), QPointF(0.7, 0.35), QPointF(0.65, 0.75)})
        iso.cone(p.x(), p.y(), 0.09, 0.0, 0.32, wheat);
    iso.round_tree(-0.7, 0.65, 0.7, PISTACHIO);
}

void village_centre(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    // A small walled town: the heart of the village, a miniature of the city.
    const QColor wall = MUD;
    iso.box(-0.9, -0.9, 0.9, -0.75, 0.0, 0.35, wall);
    iso.box(-0.9, -0.75, -0.75, 0.9, 0.0, 0.35, wall);
    iso.box(-0.35, -0.5, 0.35, 0.1, 0.0, 0.7, PARCHMENT);
    iso.dome(0.0, -0.2, 0.28, 0.7, 0.5, TURQUOISE);
    iso.box(-0.65, 0.05, -0.25, 0.5, 0.0, 0.4, MUD);
    iso.box(0.2, -0.6, 0.65, -0.2, 0.0, 0.45, mix(MUD, TERRACOTTA, 0.3));
    iso.cypress(0.45, 0.2, 0.9);
    iso.box(0.75, -0.75, 0.9, 0.9, 0.0, 0.35, wall);
    iso.box(-0.75, 0.75, 0.75, 0.9, 0.0, 0.35, wall);
    iso.merlons(0.75, -0.75, 0.9, 0.9, 0.35, 0.08, wall);
    iso.merlons(-0.75, 0.75, 0.75, 0.9, 0.35, 0.08, wall);
    s.door_left(-0.75, 0.75, 0.9, 0.0, 0.35, 0.42, 0.58, 0.85, INK);
    iso.cylinder(0.82, 0.82, 0.13, 0.0, 0.6, wall);
    iso.merlons(0.72, 0.72, 0.92, 0.92, 0.6, 0.06, wall);
}

void empty_plot(const Scene &s) {
    Iso &iso = s.iso;
    iso.slab(-0.96, -0.96, 0.96, 0.96, 0.14, SOIL);
    // Tilled earth: furrows across the plot.
    const QTransform plane = iso.ground_plane(-0.96, -0.96, 0.96, 0.96);
    for (int i = 0; i < 6; ++i) {
        const double v = (i + 0.5) / 6.0;
        iso.mark_on(plane, face_rect(0.06, v - 0.04, 0.94, v + 0.04), mix(SOIL, INK, 0.3));
    }
}

} // namespace scenes
