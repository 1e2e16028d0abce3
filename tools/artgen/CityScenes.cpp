// The city's buildings, each on its stone pad.

#include "tools/artgen/Scenes.h"

using namespace art;

namespace scenes {

// Nothing sorts by depth in these scenes: what is drawn later covers what is there already. Larger
// x and larger y both lie nearer the viewer, who sees the faces at the largest y (left) and the
// largest x (right), so the parts of a building must be issued from back to front.
void storehouse(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    // Crates under an open shed: posts at the four corners, a tiled roof.
    iso.box(-0.75, -0.75, -0.62, -0.62, 0.0, 0.8, WOOD);
    iso.box(0.62, -0.75, 0.75, -0.62, 0.0, 0.8, WOOD);
    iso.box(-0.75, 0.62, -0.62, 0.75, 0.0, 0.8, WOOD);
    s.crate(-0.35, -0.3, 0.0, 0.2);
    s.crate(0.15, -0.35, 0.0, 0.2);
    // Stands at z 0.4 midway between the two crates before it: x -0.1 is the mean of -0.35 and
    // 0.15.
    s.crate(-0.1, -0.3, 0.4, 0.18);
    s.crate(-0.3, 0.25, 0.0, 0.2);
    s.crate(0.3, 0.2, 0.0, 0.17);
    // The front post waits until the crates are drawn, since it stands before them; the other
    // three posts came first.
    iso.box(0.62, 0.62, 0.75, 0.75, 0.0, 0.8, WOOD);
    // The roof starts at z 0.8, the height of the posts, and overhangs them by 0.1 on all sides.
    iso.gable(-0.85, -0.85, 0.85, 0.85, 0.8, 0.45, s.accent(0, TERRACOTTA), true);
}

void granary(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    const QColor body = MUD;
    // The bins are listed from back to front. Each is finished with roof and door before the next,
    // so a nearer bin can cover a farther one.
    for (const QPointF p :
         {QPointF(-0.45, -0.45), QPointF(0.4, -0.5), QPointF(-0.5, 0.4), QPointF(0.35, 0.35)}) {
        const double r = 0.3;
        iso.cylinder(p.x(), p.y(), r, 0.0, 0.55, body);
        iso.dome(p.x(), p.y(), r, 0.55, 0.5, s.accent(0, SAFFRON));
        // The door plane is a chord of the round wall: half a radius to either side of the centre,
        // a circle has come forward by about 0.87 of the radius. The door's edges thus meet the
        // wall.
        s.door_left(p.x() - r * 0.5, p.x() + r * 0.5, p.y() + r * 0.87, 0.0, 0.55, 0.3, 0.7, 0.55, INK);
    }
}

void camp(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(GRASS);
    iso.cone(-0.45, -0.5, 0.35, 0.0, 0.85, PARCHMENT);
    iso.cone(0.45, -0.4, 0.3, 0.0, 0.75, TERRACOTTA);
    s.pennant(0.0, -0.05, 0.0, 1.3, s.accent(0, POMEGRANATE));
    // The front tents come after the back ones, the pennant and, for the last, the fire, following
    // their distance from the viewer.
    iso.cone(-0.45, 0.4, 0.3, 0.0, 0.75, TERRACOTTA);
    // The camp fire in the middle.
    s.log_x(-0.05, 0.25, 0.15, 0.0, 0.05);
    s.motif(QStringLiteral("flame"), 0.1, 0.15, 0.05, 0.45);
    iso.cone(0.5, 0.5, 0.35, 0.0, 0.85, PARCHMENT);
    QPainterPath flap;
    // The flap starts at the tip of the cone before it (z 0 plus height 0.85) and ends at its rim:
    // y 0.85 is the centre 0.5 plus the radius 0.35. Move the cone and these points must move too.
    flap.moveTo(iso.at(0.5, 0.5, 0.85));
    flap.lineTo(iso.at(0.5, 0.85, 0.0));
    flap.lineTo(iso.at(0.65, 0.8, 0.0));
    flap.closeSubpath();
    iso.fill(flap, INK);
}

void spear_yard(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    // The barracks block behind, battlemented.
    iso.box(-0.9, -0.9, 0.6, -0.3, 0.0, 0.75, MUD);
    iso.merlons(-0.9, -0.9, 0.6, -0.3, 0.75, 0.1, MUD);
    // The first five numbers repeat the front of the block above; the next two are fractions of
    // its width. With x from -0.9 to 0.6, the fractions 0.42 and 0.58 put the door at x -0.27 to
    // -0.03.
    s.door_left(-0.9, 0.6, -0.3, 0.0, 0.75, 0.42, 0.58, 0.6, INK);
    // A rack of spears before it.
    iso.box(-0.7, 0.05, 0.6, 0.12, 0.0, 0.12, WOOD);
    for (int i = 0; i < 6; ++i)
        s.spear(-0.6 + i * 0.22, 0.08, 0.0, 1.0);
    // The upper rail is drawn after the spears so that it crosses in front of the shafts; the
    // lower rail was drawn before them.
    iso.box(-0.7, 0.05, 0.6, 0.12, 0.55, 0.62, WOOD);
    // Shields leaning at the front.
    for (const QPointF p : {QPointF(0.45, 0.55), QPointF(-0.1, 0.7)}) {
        // A square of 0.4 by 0.4 standing at the shield's place. An ellipse that fills the unit
        // square then becomes a round shield slanted with the face.
        const QTransform face = iso.left_face(p.x() - 0.2, p.x() + 0.2, p.y(), 0.0, 0.4);
        QPainterPath shield;
        shield.addEllipse(QPointF(0.5, 0.5), 0.5, 0.5);
        iso.fill_on(face, shield, s.accent(0, TERRACOTTA));
        QPainterPath boss;
        boss.addEllipse(QPointF(0.5, 0.5), 0.14, 0.14);
        iso.fill_on(face, boss, SAFFRON);
    }
}

void archery(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(GRASS);
    iso.box(-0.9, -0.9, 0.9, -0.75, 0.0, 0.45, MUD);
    iso.merlons(-0.9, -0.9, 0.9, -0.75, 0.45, 0.09, MUD);
    // Straw targets on trestles, rings painted on.
    for (const QPointF p : {QPointF(-0.55, -0.35), QPointF(0.05, -0.4), QPointF(0.6, -0.4)}) {
        iso.box(p.x() - 0.04, p.y() - 0.04, p.x() + 0.04, p.y() + 0.04, 0.0, 0.3, WOOD);
        // The target plane is 0.05 ahead of the post's centre, just past the post's front at 0.04.
        const QTransform face = iso.left_face(p.x() - 0.24, p.x() + 0.24, p.y() + 0.05, 0.2, 0.8);
        QPainterPath disc;
        disc.addEllipse(QPointF(0.5, 0.5), 0.5, 0.5);
        iso.fill_on(face, disc, SAFFRON);
        // The three circles share a centre and go from large to small (0.5, 0.32, 0.14), as each
        // one covers the middle of the one before.
        QPainterPath ring;
        ring.addEllipse(QPointF(0.5, 0.5), 0.32, 0.32);
        iso.fill_on(face, ring, PARCHMENT);
        QPainterPath eye;
        eye.addEllipse(QPointF(0.5, 0.5), 0.14, 0.14);
        iso.fill_on(face, eye, s.accent(0, POMEGRANATE));
    }
    // An arrow in flight from the shooting line.
    QPainterPath arrow;
    // Both ends have z 0.55, so the arrow flies level, from y 0.55 in front towards the targets at
    // the back.
    arrow.moveTo(iso.at(0.1, 0.55, 0.55));
    arrow.lineTo(iso.at(0.08, -0.1, 0.55));
    iso.stroke(arrow, 1.3, WOOD);
    s.motif(QStringLiteral("bow"), 0.4, 0.6, 0.0, 0.8);
}

void stable(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    iso.box(-0.8, -0.8, 0.7, 0.05, 0.0, 0.75, MUD);
    iso.gable(-0.85, -0.85, 0.75, 0.1, 0.75, 0.4, WOOD, true);
    // Two doors share one wall, told apart by their fractions: on a width of 1.5 from x -0.8 they
    // span x -0.5 to -0.125 and 0.1 to 0.4.
    s.door_left(-0.8, 0.7, 0.05, 0.0, 0.75, 0.2, 0.45, 0.75, INK);
    s.door_left(-0.8, 0.7, 0.05, 0.0, 0.75, 0.6, 0.8, 0.6, INK);
    // Hay and the horse at the door.
    iso.box(0.35, 0.3, 0.75, 0.6, 0.0, 0.22, SAFFRON);
    s.motif(QStringLiteral("horse"), -0.1, 0.55, 0.0, 1.15);
}

void forge(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    iso.box(-0.8, -0.8, 0.55, 0.05, 0.0, 0.8, mix(MUD, IRON, 0.25));
    // The chimney starts on the roof at z 0.8 and is drawn before the battlements, so those along
    // the front can cover its foot.
    iso.box(0.1, -0.7, 0.35, -0.45, 0.8, 1.5, mix(MUD, IRON, 0.35));
    iso.merlons(-0.8, -0.8, 0.55, 0.05, 0.8, 0.1, mix(MUD, IRON, 0.25));
    // The open hearth, glowing.
    s.door_left(-0.8, 0.55, 0.05, 0.0, 0.8, 0.3, 0.7, 0.75, INK);
    // The glow is built from nested arches in fractions of the wall: 0.3 to 0.7 for the dark
    // opening, then 0.36 to 0.64, then 0.42 to 0.58, each lower than the last. The order must hold
    // or the inner ones vanish.
    iso.mark_on(iso.left_face(-0.8, 0.55, 0.05, 0.0, 0.8), pointed_arch(0.36, 0.64, 0.0, 0.45), POMEGRANATE);
    iso.mark_on(iso.left_face(-0.8, 0.55, 0.05, 0.0, 0.8), pointed_arch(0.42, 0.58, 0.0, 0.3), SAFFRON);
    // Shields on the wall's right face.
    const QTransform right = iso.right_face(0.55, -0.8, 0.05, 0.0, 0.8);
    for (const double u : {0.3, 0.7}) {
        QPainterPath shield;
        // The radii are fractions of a wall 0.85 deep and 0.8 high, so the shield is about 0.11 by
        // 0.18, taller than it is wide.
        shield.addEllipse(QPointF(u, 0.55), 0.13, 0.22);
        iso.fill_on(right, shield, s.accent(0, LAPIS));
    }
    // The anvil.
    iso.box(0.2, 0.4, 0.4, 0.6, 0.0, 0.25, WOOD);
    // Rests on the wooden block's top at z 0.25 and juts out beyond it to both sides.
    iso.box(0.1, 0.38, 0.55, 0.62, 0.25, 0.38, IRON);
    s.motif(QStringLiteral("hammer"), -0.3, 0.6, 0.0, 0.6);
}

void market(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    const QColor stripes[] = {s.accent(0, TERRACOTTA), s.accent(1, LAPIS), s.accent(2, TURQUOISE)};
    // Paired with `stripes` by index; a further stall needs its own stripe colour and a higher
    // loop bound.
    const QPointF stalls[] = {QPointF(-0.45, -0.45), QPointF(0.45, -0.35), QPointF(-0.35, 0.45)};
    for (int i = 0; i < 3; ++i) {
        const QPointF p = stalls[i];
        const double r = 0.3;
        iso.box(p.x() - r, p.y() - r, p.x() + r, p.y() + r, 0.0, 0.25, WOOD);
        s.jar(p.x() - 0.1, p.y(), 0.08, SAFFRON);
        iso.disc(p.x() + 0.12, p.y() + 0.05, 0.08, 0.25, POMEGRANATE);
        // Posts are drawn at the two front corners alone. They run from the table top at 0.25 to
        // the awning's underside at 0.7.
        iso.box(p.x() - r, p.y() + r - 0.05, p.x() - r + 0.05, p.y() + r, 0.25, 0.7, WOOD);
        iso.box(p.x() + r - 0.05, p.y() + r - 0.05, p.x() + r, p.y() + r, 0.25, 0.7, WOOD);
        // The striped awning.
        iso.box(p.x() - r - 0.04, p.y() - r - 0.04, p.x() + r + 0.04, p.y() + r + 0.04, 0.7, 0.8, PARCHMENT);
        // These three planes repeat the awning's box, including its overhang of 0.04. If the box
        // changes, all three have to change with it, or the stripes slip off the cloth.
        const QTransform left = iso.left_face(p.x() - r - 0.04, p.x() + r + 0.04, p.y() + r + 0.04, 0.7, 0.8);
        const QTransform right =
            iso.right_face(p.x() + r + 0.04, p.y() - r - 0.04, p.y() + r + 0.04, 0.7, 0.8);
        const QTransform top =
            iso.ground_plane(p.x() - r - 0.04, p.y() - r - 0.04, p.x() + r + 0.04, p.y() + r + 0.04, 0.8);
        for (int k = 0; k < 4; ++k) {
            // The stripes start at 0.02, 0.27, 0.52 and 0.77 of the width and are 0.12 wide, which
            // leaves bare cloth between them. Shading them darker on the right and lighter on top
            // keeps them in step with the light.
            const double u0 = k * 0.25 + 0.02;
            iso.mark_on(left, face_rect(u0, 0.0, u0 + 0.12, 1.0), stripes[i]);
            iso.mark_on(right, face_rect(u0, 0.0, u0 + 0.12, 1.0), shaded(stripes[i]));
            iso.mark_on(top, face_rect(u0, 0.0, u0 + 0.12, 1.0), lit(stripes[i]));
        }
    }
    s.jar(0.5, 0.55, 0.14, TERRACOTTA);
    s.crate(0.75, 0.2, 0.0, 0.12);
}

void herb_pavilion(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    iso.box(-0.6, -0.6, 0.6, 0.6, 0.0, 0.12, PARCHMENT);
    iso.column(-0.45, -0.45, 0.12, 0.95, 0.07, PARCHMENT);
    iso.column(0.45, -0.45, 0.12, 0.95, 0.07, PARCHMENT);
    iso.column(-0.45, 0.45, 0.12, 0.95, 0.07, PARCHMENT);
    // The herb bed under the roof.
    iso.round_tree(0.0, 0.0, 0.5, PISTACHIO);
    // The front column is held back until the herb bed is drawn, since it stands before it. The
    // roof slab then closes the top at z 0.95, where the columns end.
    iso.column(0.45, 0.45, 0.12, 0.95, 0.07, PARCHMENT);
    iso.box(-0.6, -0.6, 0.6, 0.6, 0.95, 1.1, PARCHMENT);
    iso.dome(0.0, 0.0, 0.45, 1.1, 0.55, s.accent(0, TURQUOISE));
    // Potted herbs round the pavilion.
    for (const QPointF p : {QPointF(0.8, -0.2), QPointF(-0.2, 0.8), QPointF(0.75, 0.6)}) {
        iso.cylinder(p.x(), p.y(), 0.09, 0.0, 0.14, TERRACOTTA);
        iso.round_tree(p.x(), p.y() - 0.01, 0.35, PISTACHIO);
    }
}

void fire_temple(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    // A stepped platform and the four-arched hall (chahartaq) under its dome.
    iso.box(-0.85, -0.85, 0.85, 0.85, 0.0, 0.15, PARCHMENT);
    iso.box(-0.65, -0.65, 0.65, 0.65, 0.15, 0.3, PARCHMENT);
    iso.box(-0.5, -0.5, 0.5, 0.5, 0.3, 1.05, MUD);
    // The hall gets the same arch on both faces the viewer can see; the other two sides stay
    // hidden and need none.
    s.door_left(-0.5, 0.5, 0.5, 0.3, 1.05, 0.28, 0.72, 0.8, INK);
    s.door_right(0.5, -0.5, 0.5, 0.3, 1.05, 0.28, 0.72, 0.8, INK);
    // Placed at the front wall after the dark arch, so the flame shows against it.
    s.motif(QStringLiteral("flame"), 0.28, 0.5, 0.3, 0.5);
    iso.dome(0.0, 0.0, 0.48, 1.05, 0.7, s.accent(0, TURQUOISE));
    // The altar before it with the eternal fire.
    iso.box(0.55, 0.55, 0.8, 0.8, 0.15, 0.45, PARCHMENT);
    // The slab sits on the altar's block at z 0.45 and the flame on the slab at 0.52. Its 0.675 is
    // the middle of the slab's 0.5 to 0.85.
    iso.box(0.5, 0.5, 0.85, 0.85, 0.45, 0.52, BROWN_GOLD);
    s.motif(QStringLiteral("flame"), 0.675, 0.675, 0.52, 0.55);
}

void lookout(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    iso.box(-0.35, -0.35, 0.35, 0.35, 0.0, 1.7, MUD);
    // The door's height is a fraction of the whole shaft, so 0.15 of 1.7 gives about 0.26. A
    // taller tower would stretch the door.
    s.door_left(-0.35, 0.35, 0.35, 0.0, 1.7, 0.35, 0.65, 0.15, INK);
    iso.mark_on(iso.left_face(-0.35, 0.35, 0.35, 0.0, 1.7), face_rect(0.45, 0.55, 0.55, 0.7), INK);
    iso.mark_on(iso.right_face(0.35, -0.35, 0.35, 0.0, 1.7), face_rect(0.45, 0.55, 0.55, 0.7), INK);
    // The overhanging lookout with its battlements and flag.
    iso.box(-0.48, -0.48, 0.48, 0.48, 1.7, 1.95, s.accent(0, BROWN_GOLD));
    iso.merlons(-0.48, -0.48, 0.48, 0.48, 1.95, 0.12, s.accent(0, BROWN_GOLD));
    // Planted at z 1.95, the top of the overhanging part.
    s.pennant(0.0, 0.0, 1.95, 0.6, s.accent(1, POMEGRANATE));
}

void gate(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    const QColor wall = s.accent(0, MUD);
    // Wall running left to right with a gatehouse in the middle.
    iso.box(-0.9, -0.2, 0.9, 0.15, 0.0, 0.75, wall);
    iso.merlons(-0.9, -0.2, 0.9, 0.15, 0.75, 0.1, wall);
    iso.cylinder(-0.55, 0.3, 0.25, 0.0, 1.2, wall);
    // The battlements follow a square of half-width 0.17 about the tower's centre. Its corners lie
    // about 0.24 out, just within the round top's radius of 0.25.
    iso.merlons(-0.72, 0.13, -0.38, 0.47, 1.2, 0.08, wall);
    iso.box(-0.3, -0.25, 0.3, 0.4, 0.0, 1.0, wall);
    s.door_left(-0.3, 0.3, 0.4, 0.0, 1.0, 0.22, 0.78, 0.72, INK);
    // A wooden sill across the lowest 0.06 of the wall, with the same 0.22 to 0.78 span as the
    // gateway. face_rect takes two corners (left, bottom, right, top), while pointed_arch takes
    // left, right, bottom, top.
    iso.mark_on(iso.left_face(-0.3, 0.3, 0.4, 0.0, 1.0), face_rect(0.22, 0.0, 0.78, 0.06), WOOD);
    iso.merlons(-0.3, -0.25, 0.3, 0.4, 1.0, 0.1, wall);
    iso.cylinder(0.55, 0.3, 0.25, 0.0, 1.2, wall);
    iso.merlons(0.38, 0.13, 0.72, 0.47, 1.2, 0.08, wall);
}

void embassy(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    iso.box(-0.6, -0.6, 0.6, 0.3, 0.0, 0.8, PARCHMENT);
    iso.merlons(-0.6, -0.6, 0.6, 0.3, 0.8, 0.1, PARCHMENT);
    s.door_left(-0.6, 0.6, 0.3, 0.0, 0.8, 0.38, 0.62, 0.7, s.accent(0, LAPIS));
    // A row of pennants of the lands it receives.
    const QColor flags[] = {LAPIS, SAFFRON, POMEGRANATE, TURQUOISE};
    // The poles stand at x -0.75, -0.25, 0.25 and 0.75, well ahead of the front wall at y 0.3. The
    // bound of 4 must match the length of `flags`.
    for (int i = 0; i < 4; ++i)
        s.pennant(-0.75 + i * 0.5, 0.65, 0.0, 1.3, flags[i]);
}

void house_of_knowledge(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    iso.box(-0.85, -0.85, 0.85, -0.1, 0.0, 0.7, PARCHMENT);
    // The middle block reaches farther forward and higher than the wings, so it follows them and
    // covers their centre.
    iso.box(-0.5, -0.6, 0.5, 0.1, 0.0, 1.35, PARCHMENT);
    // The iwan: a tall pointed arch in a tiled frame.
    const QTransform face = iso.left_face(-0.5, 0.5, 0.1, 0.0, 1.35);
    // Frame, recess and doorway are layered from largest to smallest on one face; a different
    // order would bury the inner ones.
    iso.fill_on(face, face_rect(0.12, 0.0, 0.88, 0.92), s.accent(0, TURQUOISE));
    iso.fill_on(face, pointed_arch(0.22, 0.78, 0.0, 0.82), s.accent(1, LAPIS));
    iso.mark_on(face, pointed_arch(0.34, 0.66, 0.0, 0.4), INK);
    // Scrolls laid out before it.
    for (const QPointF p : {QPointF(-0.3, 0.5), QPointF(0.15, 0.6), QPointF(-0.05, 0.45)}) {
        iso.box(p.x() - 0.2, p.y() - 0.06, p.x() + 0.2, p.y() + 0.06, 0.0, 0.12, PARCHMENT);
        // The scroll is a long box whose square end gets an ellipse filling the whole face, which
        // makes it read as a roll.
        const QTransform end = iso.right_face(p.x() + 0.2, p.y() - 0.06, p.y() + 0.06, 0.0, 0.12);
        QPainterPath roll;
        roll.addEllipse(QPointF(0.5, 0.5), 0.5, 0.5);
        iso.fill_on(end, roll, BROWN_GOLD);
    }
    iso.cypress(0.75, 0.3, 1.2);
}

void cave(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(GRASS);
    const QColor rock = mix(IRON, MUD, 0.5);
    QPainterPath mound;
    mound.moveTo(iso.at(-0.95, 0.6));
    mound.cubicTo(iso.at(-0.95, -0.6, 1.4), iso.at(0.6, -0.95, 1.4), iso.at(0.6, 0.95 - 1.5, 0.0));
    mound.lineTo(iso.at(0.6, 0.5));
    mound.closeSubpath();
    iso.fill(mound, rock);
    QPainterPath facet;
    facet.moveTo(iso.at(-0.95, 0.6));
    // The facet starts along the mound's own left side, with the same first point and first
    // control point, but bends down earlier to form the lit flank.
    facet.cubicTo(iso.at(-0.95, -0.6, 1.4), iso.at(-0.3, -0.7, 1.2), iso.at(-0.2, -0.3, 0.9));
    facet.lineTo(iso.at(-0.3, 0.3));
    facet.closeSubpath();
    iso.mark(facet, lit(rock));
    // The outline is drawn once more, since the lit facet has been painted over part of it.
    iso.stroke(mound);
    // The dark mouth, half hidden by bushes.
    const QPointF m = iso.at(-0.1, 0.25, 0.0);
    const double u = iso.unit();
    QPainterPath mouth;
    mouth.moveTo(m + QPointF(-0.4 * u, 0));
    // From here the offsets are in screen units, where negative y is up. A curve whose two control
    // points lie 0.75 up rises to three quarters of that, so the mouth is about 0.56 high and 0.8
    // wide.
    mouth.cubicTo(m + QPointF(-0.4 * u, -0.75 * u), m + QPointF(0.4 * u, -0.75 * u), m + QPointF(0.4 * u, 0));
    mouth.closeSubpath();
    iso.fill(mouth, INK);
    // The bushes must come after the mouth to hide part of it.
    iso.round_tree(0.45, 0.5, 0.5, CYPRESS);
    iso.round_tree(-0.6, 0.8, 0.45, CYPRESS);
    s.motif(QStringLiteral("flame"), 0.2, 0.55, 0.0, 0.3);
}

void shadow_tower(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(mix(STONE, INDIGO, 0.3));
    const QColor body = s.accent(0, INDIGO);
    iso.box(-0.7, -0.7, 0.7, 0.7, 0.0, 0.3, mix(body, STONE, 0.3));
    iso.cylinder(0.0, 0.0, 0.42, 0.3, 1.75, body);
    // Slit windows with a saffron glow.
    const QPointF c = iso.at(0.0, 0.0, 0.0);
    const double u = iso.unit();
    for (const QPointF w : {QPointF(-0.2, 0.85), QPointF(0.1, 1.2), QPointF(-0.25, 1.45)}) {
        QPainterPath slit;
        // Each w gives a sideways offset and a height above the tower's foot. The height is
        // subtracted because screen y grows downwards, and the slit hangs below it: for 0.85 it
        // spans 0.85 down to 0.65.
        slit.addRect(QRectF(c.x() + w.x() * u - 0.035 * u, c.y() - w.y() * u, 0.07 * u, 0.2 * u));
        iso.fill(slit, SAFFRON);
    }
    // A cone takes a start and a height, whereas a cylinder takes a start and an end. The shaft's
    // 1.75 is its top; the cone adds 0.75 to it and ends at 2.5, where the pennant is planted.
    iso.cone(0.0, 0.0, 0.52, 1.75, 0.75, mix(body, INK, 0.2));
    s.pennant(0.0, 0.0, 2.5, 0.3, body);
}

void carpentry(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    iso.box(-0.85, -0.85, 0.3, -0.2, 0.0, 0.65, MUD);
    iso.gable(-0.9, -0.9, 0.35, -0.15, 0.65, 0.35, WOOD, true);
    // Planks stacked against the workshop.
    for (int i = 0; i < 4; ++i)
        iso.box(0.35, -0.7 + i * 0.03, 0.95, -0.25 + i * 0.03, i * 0.07, i * 0.07 + 0.07,
                mix(WOOD, SAFFRON, 0.45));
    // The bench with a plank under the saw.
    iso.box(-0.5, 0.1, 0.4, 0.45, 0.0, 0.35, WOOD);
    // The plank lies on the bench's top at z 0.35 and sticks out at both ends; the saw stands on
    // the plank's own top at 0.42.
    iso.box(-0.55, 0.18, 0.5, 0.38, 0.35, 0.42, mix(WOOD, SAFFRON, 0.45));
    s.motif(QStringLiteral("saw"), 0.0, 0.3, 0.42, 0.7);
}

void furnace(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    const QColor body = mix(MUD, TERRACOTTA, 0.35);
    iso.cylinder(-0.1, -0.1, 0.5, 0.0, 0.7, body);
    iso.cone(-0.1, -0.1, 0.5, 0.7, 0.55, body);
    // The flue starts inside the cone: at z 1.05 the cone is still about 0.18 in radius, wider
    // than the flue's 0.13, so no gap shows. It rises past the cone's tip at 1.25 and covers it.
    iso.cylinder(-0.1, -0.1, 0.13, 1.05, 1.45, body);
    // The glowing mouth and the poured ingots.
    const QPointF m = iso.at(-0.1, 0.4, 0.0);
    const double u = iso.unit();
    QPainterPath mouth;
    mouth.moveTo(m + QPointF(-0.22 * u, -0.05 * u));
    // m lies on the front of the round body (centre y -0.1 plus radius 0.5), so this screen-space
    // mouth sits on the wall. The core repeats the shape smaller and has to follow it.
    mouth.cubicTo(m + QPointF(-0.22 * u, -0.55 * u), m + QPointF(0.22 * u, -0.55 * u),
                  m + QPointF(0.22 * u, -0.05 * u));
    mouth.closeSubpath();
    iso.fill(mouth, POMEGRANATE);
    QPainterPath core;
    core.moveTo(m + QPointF(-0.12 * u, -0.05 * u));
    core.cubicTo(m + QPointF(-0.12 * u, -0.32 * u), m + QPointF(0.12 * u, -0.32 * u),
                 m + QPointF(0.12 * u, -0.05 * u));
    core.closeSubpath();
    iso.mark(core, SAFFRON);
    for (int i = 0; i < 3; ++i)
        iso.box(0.4 + i * 0.0, 0.3 + i * 0.18, 0.75, 0.42 + i * 0.18, 0.0, 0.1, IRON);
    // Lies across the gap between the first two ingots, which end at y 0.42 and begin again at
    // 0.48, and rests on their tops at z 0.1.
    iso.box(0.45, 0.4, 0.7, 0.5, 0.1, 0.2, IRON);
}

void kiln(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    const QColor body = MUD;
    iso.box(-0.7, -0.7, 0.3, 0.2, 0.0, 0.45, body);
    iso.dome(-0.2, -0.25, 0.48, 0.45, 0.65, body);
    s.door_left(-0.7, 0.3, 0.2, 0.0, 0.45, 0.35, 0.65, 0.85, POMEGRANATE);
    // Smoke in three flat puffs.
    for (const QPointF p : {QPointF(-0.2, 1.35), QPointF(-0.05, 1.6), QPointF(0.15, 1.8)}) {
        const QPointF c = iso.at(-0.2, -0.25, p.y());
        QPainterPath puff;
        // In p, x is the sideways drift and y the height. With the added 0.2 the puffs sit 0, 0.15
        // and 0.35 to the right at heights 1.35, 1.6 and 1.8, trailing off above the dome's top at
        // 1.1.
        puff.addEllipse(QPointF(c.x() + p.x() * iso.unit() + 0.2 * iso.unit(), c.y()), 0.16 * iso.unit(),
                        0.11 * iso.unit());
        iso.fill(puff, mix(STONE, PARCHMENT, 0.5));
    }
    // Stacks of fired bricks.
    for (int level = 0; level < 3; ++level)
        iso.box(0.4, 0.3, 0.85, 0.6, level * 0.12, level * 0.12 + 0.12, s.accent(0, TERRACOTTA));
    for (int level = 0; level < 2; ++level)
        iso.box(-0.3, 0.5, 0.1, 0.8, level * 0.12, level * 0.12 + 0.12, s.accent(0, TERRACOTTA));
}

void windmill(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    const QColor wall = MUD;
    // Two tall side walls and a roof beam frame the vertical sails, as on
    // the windmills of the eastern plains.
    iso.box(-0.6, -0.6, 0.6, -0.35, 0.0, 1.6, wall);
    iso.box(-0.6, -0.35, -0.35, 0.6, 0.0, 1.6, wall);
    // The sails step 0.16 to the side and 0.03 back each time, so they look turned rather than
    // flat. They span z 0.3 to 1.4, from the top of the base to the underside of the beam.
    for (int i = 0; i < 5; ++i) {
        const double x = -0.2 + i * 0.16;
        iso.box(x, -0.1 - i * 0.03, x + 0.1, 0.02 - i * 0.03, 0.3, 1.4, mix(WOOD, SAFFRON, 0.35));
    }
    iso.box(-0.6, -0.35, 0.6, 0.6, 0.0, 0.3, wall);
    s.door_left(-0.6, 0.6, 0.6, 0.0, 0.3, 0.42, 0.62, 0.8, INK);
    iso.box(-0.35, -0.35, 0.6, -0.2, 1.4, 1.6, WOOD);
    s.crate(0.75, 0.75, 0.0, 0.12);
}

void town_hall_mud(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    iso.box(-0.6, -0.6, 0.6, 0.5, 0.0, 0.75, MUD);
    // The roof slab overhangs the walls by 0.05; its top at 0.85 is where the pennant starts.
    iso.box(-0.65, -0.65, 0.65, 0.55, 0.75, 0.85, mix(MUD, WOOD, 0.3));
    s.door_left(-0.6, 0.6, 0.5, 0.0, 0.75, 0.4, 0.6, 0.65, INK);
    iso.mark_on(iso.right_face(0.6, -0.6, 0.5, 0.0, 0.75), face_rect(0.4, 0.45, 0.55, 0.65), INK);
    s.pennant(0.3, -0.3, 0.85, 0.6, s.accent(0, POMEGRANATE));
}

void town_hall_columns(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    iso.box(-0.75, -0.75, 0.55, 0.1, 0.0, 1.0, MUD);
    iso.merlons(-0.75, -0.75, 0.55, 0.1, 1.0, 0.1, MUD);
    // The columned porch.
    for (int i = 0; i < 4; ++i)
        iso.column(-0.6 + i * 0.36, 0.55, 0.0, 0.9, 0.06, PARCHMENT);
    // The porch roof runs from the hall's front wall at y 0.1 past the columns at y 0.55. It
    // starts at z 0.9, the column tops, so the two heights must change together.
    iso.box(-0.75, 0.1, 0.55, 0.7, 0.9, 1.0, PARCHMENT);
    s.door_right(0.55, -0.75, 0.1, 0.0, 1.0, 0.4, 0.6, 0.5, INK);
    s.pennant(-0.4, -0.5, 1.1, 0.6, s.accent(0, POMEGRANATE));
}

void town_hall_terrace(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    iso.box(-0.9, -0.9, 0.9, 0.9, 0.0, 0.3, PARCHMENT);
    // The stair up the terrace's front.
    for (int i = 0; i < 3; ++i)
        iso.box(-0.2, 0.9 + (2 - i) * 0.03, 0.2, 0.96, 0.0, 0.1 * (i + 1), PARCHMENT);
    // Everything on the terrace starts at z 0.3, its top. Raising the terrace means raising the
    // hall, columns, porch roof and pennants with it.
    iso.box(-0.75, -0.75, 0.6, 0.05, 0.3, 1.25, MUD);
    iso.merlons(-0.75, -0.75, 0.6, 0.05, 1.25, 0.1, MUD);
    for (int i = 0; i < 4; ++i)
        iso.column(-0.6 + i * 0.38, 0.5, 0.3, 1.15, 0.06, PARCHMENT);
    // Rests on the column tops at 1.15 and ends level with the hall's roof at 1.25.
    iso.box(-0.75, 0.05, 0.6, 0.65, 1.15, 1.25, s.accent(1, LAPIS));
    iso.merlons(-0.75, 0.05, 0.6, 0.65, 1.25, 0.08, s.accent(1, LAPIS));
    s.pennant(-0.5, -0.5, 1.4, 0.6, s.accent(0, POMEGRANATE));
    s.pennant(0.35, -0.5, 1.4, 0.6, s.accent(0, POMEGRANATE));
}

void town_hall_palace(const Scene &s) {
    Iso &iso = s.iso;
    s.pad(STONE);
    iso.box(-0.92, -0.92, 0.92, 0.92, 0.0, 0.3, PARCHMENT);
    // The back tower comes before the hall, which hides its lower part. The other three follow the
    // hall and the iwan because they stand beside or before them.
    iso.cylinder(-0.7, -0.7, 0.16, 0.3, 1.9, MUD);
    iso.dome(-0.7, -0.7, 0.16, 1.9, 0.25, s.accent(2, TURQUOISE));
    iso.box(-0.7, -0.7, 0.7, 0.45, 0.3, 1.35, MUD);
    iso.merlons(-0.7, -0.7, 0.7, 0.45, 1.35, 0.1, MUD);
    iso.dome(0.0, -0.15, 0.4, 1.35, 0.6, s.accent(2, TURQUOISE));
    // The great iwan in the front face, in a tiled frame.
    iso.box(-0.45, 0.2, 0.45, 0.6, 0.3, 1.75, PARCHMENT);
    // The iwan's face ends at 1.75, above the hall's roof at 1.35, and its z range starts at the
    // terrace top. The fractions below are of this whole face.
    const QTransform face = iso.left_face(-0.45, 0.45, 0.6, 0.3, 1.75);
    iso.fill_on(face, face_rect(0.1, 0.0, 0.9, 0.9), s.accent(1, LAPIS));
    iso.fill_on(face, pointed_arch(0.22, 0.78, 0.0, 0.8), s.accent(2, TURQUOISE));
    iso.mark_on(face, pointed_arch(0.36, 0.64, 0.0, 0.45), INK);
    iso.merlons(-0.45, 0.2, 0.45, 0.6, 1.75, 0.09, PARCHMENT);
    iso.cylinder(0.7, -0.65, 0.16, 0.3, 1.9, MUD);
    iso.dome(0.7, -0.65, 0.16, 1.9, 0.25, s.accent(2, TURQUOISE));
    iso.cylinder(-0.7, 0.7, 0.16, 0.3, 1.9, MUD);
    iso.dome(-0.7, 0.7, 0.16, 1.9, 0.25, s.accent(2, TURQUOISE));
    iso.cylinder(0.72, 0.72, 0.16, 0.3, 1.9, MUD);
    iso.dome(0.72, 0.72, 0.16, 1.9, 0.25, s.accent(2, TURQUOISE));
    // The foot at 1.95 is the tip of the great dome: its start at 1.35 plus its height of 0.6.
    s.pennant(0.0, -0.15, 1.95, 0.55, s.accent(0, POMEGRANATE));
}

} // namespace scenes
