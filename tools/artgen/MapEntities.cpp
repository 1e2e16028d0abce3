#include "tools/artgen/Iso.h"
#include "tools/artgen/Palette.h"
#include "tools/artgen/Templates.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using namespace art;

namespace {

// A banner on a pole, large enough to read when the picture is two map
// cells wide at the nearest zoom that shows it.
void banner(Iso &iso, double x, double y, double z, double height, const QColor &colour) {
    const QPointF foot = iso.at(x, y, z);
    const QPointF top = iso.at(x, y, z + height);
    QPainterPath pole;
    pole.moveTo(foot);
    pole.lineTo(top);
    iso.stroke(pole, 1.6);
    const double u = iso.unit();
    QPainterPath flag;
    flag.moveTo(top);
    flag.lineTo(top + QPointF(u * 0.62, u * 0.04));
    flag.lineTo(top + QPointF(u * 0.48, u * 0.2));
    flag.lineTo(top + QPointF(u * 0.62, u * 0.36));
    flag.lineTo(top + QPointF(0, u * 0.34));
    flag.closeSubpath();
    iso.fill(flag, colour);
    QPainterPath fold;
    fold.moveTo(top + QPointF(0, u * 0.02));
    fold.lineTo(top + QPointF(u * 0.6, u * 0.06));
    fold.lineTo(top + QPointF(u * 0.52, u * 0.13));
    fold.lineTo(top + QPointF(0, u * 0.12));
    fold.closeSubpath();
    iso.mark(fold, lit(colour));
}

void flame(Iso &iso, double x, double y, double z, double height) {
    const QPointF foot = iso.at(x, y, z);
    const double h = height * iso.unit();
    QPainterPath outer;
    outer.moveTo(foot + QPointF(0, -h));
    outer.cubicTo(foot + QPointF(h * 0.15, -h * 0.6), foot + QPointF(h * 0.45, -h * 0.4), foot);
    outer.cubicTo(foot + QPointF(-h * 0.45, -h * 0.4), foot + QPointF(-h * 0.2, -h * 0.6),
                  foot + QPointF(0, -h));
    iso.fill(outer, TERRACOTTA);
    QPainterPath inner;
    inner.moveTo(foot + QPointF(0, -h * 0.6));
    inner.cubicTo(foot + QPointF(h * 0.1, -h * 0.35), foot + QPointF(h * 0.25, -h * 0.2), foot);
    inner.cubicTo(foot + QPointF(-h * 0.25, -h * 0.2), foot + QPointF(-h * 0.1, -h * 0.35),
                  foot + QPointF(0, -h * 0.6));
    iso.mark(inner, SAFFRON);
}

// What tells a village's roofs apart; the walls are the same for all.
struct VillageLook {
    QColor tower_roof;
    QColor dome;
    QColor iwan;
    QColor banner;
};

void tower(Iso &iso, double x, double y, const VillageLook &look) {
    iso.cylinder(x, y, 0.17, 0.12, 0.95, STONE);
    iso.cylinder(x, y, 0.21, 0.95, 1.08, mix(STONE, MUD, 0.5));
    iso.cone(x, y, 0.2, 1.08, 0.42, look.tower_roof);
}

// A walled village after the 3D citadel: a round platform, four walls with
// corner towers, the palace with its iwan and dome, a banner beside it.
void village(Iso &iso, const VillageLook &look) {
    const double e = 0.62;  // the towers' centres
    const double t = 0.07;  // half a wall's thickness
    const double w0 = 0.12; // the walls stand on the platform
    const double w1 = 0.55;
    const QColor wall = STONE;
    const QColor trim = mix(STONE, MUD, 0.5);
    iso.cylinder(0, 0, 0.95, 0.0, w0, trim);
    tower(iso, -e, -e, look);
    iso.box(-e + 0.15, -e - t, e - 0.15, -e + t, w0, w1, wall);
    iso.merlons(-e + 0.15, -e - t, e - 0.15, -e + t, w1, 0.07, wall);
    iso.box(-e - t, -e + 0.15, -e + t, e - 0.15, w0, w1, wall);
    iso.merlons(-e - t, -e + 0.15, -e + t, e - 0.15, w1, 0.07, wall);
    // The palace, its dome on a drum.
    iso.box(-0.3, -0.3, 0.3, 0.3, w0, 0.92, wall);
    iso.fill_on(iso.left_face(-0.3, 0.3, 0.3, w0, 0.92), pointed_arch(0.28, 0.72, 0.0, 0.78), look.iwan);
    iso.fill_on(iso.left_face(-0.3, 0.3, 0.3, w0, 0.92), pointed_arch(0.38, 0.62, 0.0, 0.5), WOOD);
    iso.cylinder(0, 0, 0.22, 0.92, 1.04, look.iwan);
    iso.dome(0, 0, 0.24, 1.04, 0.36, look.dome);
    banner(iso, 0.12, -0.34, 0.92, 0.95, look.banner);
    tower(iso, -e, e, look);
    tower(iso, e, -e, look);
    iso.box(e - t, -e + 0.15, e + t, e - 0.15, w0, w1, wall);
    iso.merlons(e - t, -e + 0.15, e + t, e - 0.15, w1, 0.07, wall);
    iso.box(-e + 0.15, e - t, e - 0.15, e + t, w0, w1, wall);
    iso.merlons(-e + 0.15, e - t, e - 0.15, e + t, w1, 0.07, wall);
    // The gate in the front wall.
    iso.fill_on(iso.left_face(-e + 0.15, e - 0.15, e + t, w0, w1), pointed_arch(0.38, 0.62, 0.0, 0.8),
                mix(WOOD, INK, 0.3));
    tower(iso, e, e, look);
}

void village_player(Iso &iso) {
    village(iso, {TURQUOISE, SAFFRON, TURQUOISE, SAFFRON});
}

// The same build with neutral roofs: whose village it is shows in the
// border the map draws round it, not in the picture.
void village_enemy(Iso &iso) {
    village(iso, {MUD, STONE, mix(STONE, MUD, 0.5), PARCHMENT});
}

// A rough stockade of stakes round a dark keep, a dark red flag above it.
void rebels(Iso &iso) {
    const QColor rock = mix(IRON, SOIL, 0.35);
    const QColor keep = mix(IRON, INK, 0.15);
    iso.cylinder(0, 0, 0.92, 0.0, 0.14, rock);
    struct Stake {
        double x, y, height;
    };
    std::vector<Stake> stakes;
    for (int i = 0; i < 14; ++i) {
        const double a = 2 * M_PI * i / 14;
        stakes.push_back({0.72 * std::cos(a), 0.72 * std::sin(a), 0.42 + 0.12 * ((i * 5) % 3)});
    }
    std::sort(stakes.begin(), stakes.end(),
              [](const Stake &a, const Stake &b) { return a.x + a.y < b.x + b.y; });
    const auto draw_stake = [&](const Stake &s) {
        iso.cylinder(s.x, s.y, 0.07, 0.14, 0.14 + s.height, WOOD);
        iso.cone(s.x, s.y, 0.07, 0.14 + s.height, 0.14, mix(WOOD, SAFFRON, 0.25));
    };
    size_t next = 0;
    for (; next < stakes.size() && stakes[next].x + stakes[next].y < 0; ++next)
        draw_stake(stakes[next]);
    iso.box(-0.32, -0.32, 0.32, 0.32, 0.14, 0.95, keep);
    iso.merlons(-0.32, -0.32, 0.32, 0.32, 0.95, 0.09, keep);
    iso.fill_on(iso.left_face(-0.32, 0.32, 0.32, 0.14, 0.95), pointed_arch(0.36, 0.64, 0.0, 0.55), IRON);
    flame(iso, -0.22, 0.22, 0.95, 0.32);
    banner(iso, 0.1, -0.1, 0.95, 0.85, mix(POMEGRANATE, INK, 0.3));
    for (; next < stakes.size(); ++next)
        draw_stake(stakes[next]);
}

void tent(Iso &iso, double x, double y, double r, double rise, const QColor &colour) {
    iso.cylinder(x, y, r, 0.04, 0.12, mix(colour, SAFFRON, 0.5));
    iso.cone(x, y, r, 0.12, rise, colour);
}

// An army's camp: tents round a fire on a rug, a lapis pennant.
void alliance_camp(Iso &iso) {
    iso.slab(-0.9, -0.9, 0.9, 0.9, 0.04, PARCHMENT);
    iso.box(-0.8, -0.8, 0.8, 0.8, 0.0, 0.04, LAPIS);
    tent(iso, -0.42, -0.42, 0.42, 0.78, PARCHMENT);
    banner(iso, 0.55, -0.6, 0.04, 1.1, LAPIS);
    tent(iso, 0.42, -0.22, 0.3, 0.58, TURQUOISE);
    tent(iso, -0.22, 0.42, 0.3, 0.58, TERRACOTTA);
    iso.cylinder(0.22, 0.22, 0.18, 0.04, 0.1, IRON);
    flame(iso, 0.22, 0.22, 0.08, 0.42);
}

using EntityFunction = void (*)(Iso &);

const QHash<QString, EntityFunction> &entity_table() {
    static const QHash<QString, EntityFunction> TABLE = {
        {QStringLiteral("village_player"), village_player},
        {QStringLiteral("village_enemy"), village_enemy},
        {QStringLiteral("rebels"), rebels},
        {QStringLiteral("alliance_camp"), alliance_camp},
    };
    return TABLE;
}

constexpr double DESIGN_SIZE = 512.0;

} // namespace

// Map entities, seen from the village pictures' viewpoint. They fill the
// square to its sides, since the map draws them two cells wide.
bool draw_map_entity(const DrawContext &context, QImage &image) {
    const EntityFunction function = entity_table().value(context.row.glyph);
    if (!function) {
        *context.error = QStringLiteral("no map entity %1").arg(context.row.glyph);
        return false;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = std::min(image.width(), image.height()) / DESIGN_SIZE;
    painter.scale(scale, scale);
    Iso iso(painter, QPointF(256, 318), 124);
    iso.set_line(7.0);
    function(iso);
    return true;
}
