#include "tools/artgen/Palette.h"
#include "tools/artgen/Templates.h"

#include <QPainterPath>

#include <cmath>

using namespace art;

namespace {

// A small fixed generator: the same glyph gives the same scatter on every
// build and every machine (qHash is seeded per process, so it will not do).
class Scatter {
  public:
    explicit Scatter(const QString &seed) {
        for (const QChar c : seed)
            state_ = (state_ ^ c.unicode()) * 0x100000001B3ull;
        next();
    }
    quint64 next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // Uniform in [a, b).
    double range(double a, double b) { return a + (b - a) * double(next() >> 11) / double(1ull << 53); }
    bool chance(double p) { return range(0, 1) < p; }

  private:
    quint64 state_ = 0xCBF29CE484222325ull;
};

// How a terrain looks: its flat base and how much the scatter stands out.
// The soft ones tile a hundred and sixty times across the 3D ground, where
// strong marks would shimmer.
struct TerrainLook {
    QColor base;
    double strength; // 1: the 2D map's tiles; below: the 3D ground
};

constexpr double TILE = 128.0;

// Draws one scatter element, moved inward when it would touch an edge.
// Neighbouring cells show different variants, so an element cut by one
// edge would not continue on the next tile; with a band along every edge
// left to the flat base, every variant meets every other seamlessly (and
// itself, when a tile repeats).
constexpr double EDGE_BAND = 2.0;

template <typename Draw> void place(QPainter &painter, const QRectF &bounds, Draw draw) {
    const QRectF room(EDGE_BAND, EDGE_BAND, TILE - 2 * EDGE_BAND, TILE - 2 * EDGE_BAND);
    const auto shift = [](double low, double high, double room_low, double room_high) {
        if (low < room_low)
            return room_low - low;
        if (high > room_high)
            return room_high - high;
        return 0.0;
    };
    const QPointF offset(shift(bounds.left(), bounds.right(), room.left(), room.right()),
                         shift(bounds.top(), bounds.bottom(), room.top(), room.bottom()));
    painter.save();
    painter.translate(offset);
    draw();
    painter.restore();
}

QPointF anywhere(Scatter &rng) {
    return {rng.range(0, TILE), rng.range(0, TILE)};
}

// Broad patches keep well clear of the edges instead: pushed against one,
// two of them on neighbouring tiles would meet along a straight gap.
constexpr double PATCH_MARGIN = 10.0;

QPointF clear_of_edges(Scatter &rng, double half_width, double half_height) {
    const double x = half_width + PATCH_MARGIN;
    const double y = half_height + PATCH_MARGIN;
    return {rng.range(x, TILE - x), rng.range(y, TILE - y)};
}

void fill_shape(QPainter &painter, const QPainterPath &path, const QColor &colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(path);
}

void stroke_shape(QPainter &painter, const QPainterPath &path, const QColor &colour, double width) {
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

QPainterPath blob(QPointF centre, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

// Broad patches a shade off the base break up the field at a distance;
// tufts of three blades, lit on their left, give it texture near in.
void grass(QPainter &painter, Scatter &rng, const TerrainLook &look) {
    const QColor dark = mix(look.base, CYPRESS, 0.3 * look.strength);
    const QColor light = mix(look.base, lit(look.base), 0.55 * look.strength);
    for (int i = 0; i < 5; ++i) {
        const double rx = rng.range(10, 22);
        const double ry = rx * rng.range(0.5, 0.8);
        const QColor tone = mix(look.base, i % 2 ? dark : light, 0.35);
        fill_shape(painter, blob(clear_of_edges(rng, rx, ry), rx, ry), tone);
    }
    const int tufts = 11 + int(rng.range(0, 5));
    for (int i = 0; i < tufts; ++i) {
        const QPointF foot = anywhere(rng);
        const double h = rng.range(6, 10);
        const double lean = rng.range(-1.5, 1.5);
        QPainterPath left, right, middle;
        left.moveTo(foot + QPointF(-2.5, 0));
        left.quadTo(foot + QPointF(-4 + lean, -h * 0.6), foot + QPointF(-5 + lean, -h * 0.8));
        left.lineTo(foot + QPointF(-0.5, 0));
        middle.moveTo(foot + QPointF(-1.2, 0));
        middle.quadTo(foot + QPointF(lean, -h * 0.7), foot + QPointF(lean * 1.5, -h));
        middle.lineTo(foot + QPointF(1.2, 0));
        right.moveTo(foot + QPointF(0.5, 0));
        right.quadTo(foot + QPointF(4 + lean, -h * 0.6), foot + QPointF(5 + lean, -h * 0.75));
        right.lineTo(foot + QPointF(2.5, 0));
        place(painter, left.boundingRect() | middle.boundingRect() | right.boundingRect(), [&] {
            fill_shape(painter, right, dark);
            fill_shape(painter, middle, dark);
            fill_shape(painter, left, light);
        });
    }
    // Now and then a saffron flower head, only on the map's own tiles.
    if (look.strength >= 1.0) {
        const int flowers = int(rng.range(0, 3));
        for (int i = 0; i < flowers; ++i) {
            const QPointF c = anywhere(rng);
            place(painter, blob(c, 2.2, 2.2).boundingRect(), [&] {
                fill_shape(painter, blob(c, 2.2, 2.2), mix(SAFFRON, look.base, 0.25));
                fill_shape(painter, blob(c + QPointF(-0.6, -0.6), 0.9, 0.9), lit(SAFFRON));
            });
        }
    }
}

// Wind ripples (a shaded crest with a lit lip above it) and a few pebbles.
void desert(QPainter &painter, Scatter &rng, const TerrainLook &look) {
    const QColor dark = mix(look.base, shaded(look.base), 0.6 * look.strength);
    const QColor light = mix(look.base, lit(look.base), 0.6 * look.strength);
    const int ripples = 7 + int(rng.range(0, 4));
    for (int i = 0; i < ripples; ++i) {
        const QPointF c = anywhere(rng);
        const double half = rng.range(10, 20);
        const double sag = rng.range(2, 4);
        QPainterPath crest;
        crest.moveTo(c + QPointF(-half, 0));
        crest.quadTo(c + QPointF(0, -sag * 2), c + QPointF(half, 0));
        QPainterPath lip = crest.translated(0, -1.8);
        place(painter, (crest.boundingRect() | lip.boundingRect()).adjusted(-1, -1, 1, 1), [&] {
            stroke_shape(painter, lip, light, 1.6);
            stroke_shape(painter, crest, dark, 1.6);
        });
    }
    const int pebbles = 3 + int(rng.range(0, 4));
    for (int i = 0; i < pebbles; ++i) {
        const QPointF c = anywhere(rng);
        const double r = rng.range(1.6, 3.0);
        const QColor stone = mix(look.base, SOIL, 0.45 * look.strength);
        place(painter, blob(c, r * 1.3, r).boundingRect(), [&] {
            fill_shape(painter, blob(c, r * 1.3, r), stone);
            fill_shape(painter, blob(c + QPointF(-r * 0.35, -r * 0.35), r * 0.6, r * 0.45), lit(stone));
        });
    }
}

// Boulders with a lit facet and a thin dark edge, and hairline cracks.
void mountain(QPainter &painter, Scatter &rng, const TerrainLook &look) {
    const QColor edge = mix(look.base, INK, 0.45 * look.strength);
    const int cracks = 4 + int(rng.range(0, 3));
    for (int i = 0; i < cracks; ++i) {
        QPointF p = anywhere(rng);
        QPainterPath crack;
        crack.moveTo(p);
        for (int k = 0; k < 3; ++k) {
            p += QPointF(rng.range(3, 8), rng.range(-4, 4));
            crack.lineTo(p);
        }
        place(painter, crack.boundingRect().adjusted(-1, -1, 1, 1),
              [&] { stroke_shape(painter, crack, mix(look.base, edge, 0.6), 1.0); });
    }
    const int rocks = 6 + int(rng.range(0, 4));
    for (int i = 0; i < rocks; ++i) {
        const QPointF c = anywhere(rng);
        const double r = rng.range(4, 9);
        const int corners = 5 + int(rng.range(0, 3));
        QPolygonF outline;
        for (int k = 0; k < corners; ++k) {
            const double angle = 2 * M_PI * (k + rng.range(-0.25, 0.25)) / corners;
            const double reach = r * rng.range(0.75, 1.1);
            outline << c + QPointF(std::cos(angle) * reach, std::sin(angle) * reach * 0.8);
        }
        outline << outline.first();
        QPainterPath rock;
        rock.addPolygon(outline);
        // The lit facet: the rock's upper-left part, cut along its diagonal.
        QPainterPath half;
        half.moveTo(c + QPointF(-r * 2, r * 0.6));
        half.lineTo(c + QPointF(r * 0.6, -r * 2));
        half.lineTo(c + QPointF(-r * 2, -r * 2));
        half.closeSubpath();
        const QPainterPath facet = rock.intersected(half.translated(r * 0.15, r * 0.15));
        const QColor body = mix(look.base, shaded(look.base), 0.5 * look.strength);
        place(painter, rock.boundingRect().adjusted(-1, -1, 1, 1), [&] {
            painter.setPen(QPen(edge, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(body);
            painter.drawPath(rock);
            fill_shape(painter, facet, mix(body, lit(look.base), 0.8 * look.strength));
        });
    }
}

// Ripples: short lit arcs, each with a fainter twin below.
void water(QPainter &painter, Scatter &rng, const TerrainLook &look) {
    const QColor light = mix(look.base, lit(look.base), 0.75 * look.strength);
    const QColor deep = mix(look.base, LAPIS, 0.35 * look.strength);
    for (int i = 0; i < 3; ++i) {
        const double rx = rng.range(14, 24);
        fill_shape(painter, blob(clear_of_edges(rng, rx, rx * 0.45), rx, rx * 0.45),
                   mix(look.base, deep, 0.5));
    }
    const int ripples = 9 + int(rng.range(0, 5));
    for (int i = 0; i < ripples; ++i) {
        const QPointF c = anywhere(rng);
        const double half = rng.range(5, 10);
        QPainterPath arc;
        arc.moveTo(c + QPointF(-half, 0));
        arc.quadTo(c + QPointF(0, -3), c + QPointF(half, 0));
        QPainterPath twin;
        twin.moveTo(c + QPointF(-half * 0.6 + 3, 4));
        twin.quadTo(c + QPointF(3, 2), c + QPointF(half * 0.6 + 3, 4));
        place(painter, (arc.boundingRect() | twin.boundingRect()).adjusted(-1, -1, 1, 1), [&] {
            stroke_shape(painter, arc, light, 1.6);
            stroke_shape(painter, twin, mix(look.base, light, 0.5), 1.2);
        });
    }
}

using TerrainFunction = void (*)(QPainter &, Scatter &, const TerrainLook &);

struct TerrainKind {
    const char *name;
    TerrainFunction draw;
    TerrainLook look;
};

// Bases near the map's flat terrain colours, so a tile and its flat
// fallback read as the same ground.
const TerrainKind TERRAIN_KINDS[] = {
    {"grass", grass, {QColor(0x86, 0xAE, 0x45), 1.0}},
    {"desert", desert, {QColor(0xDC, 0xB8, 0x78), 1.0}},
    {"mountain", mountain, {QColor(0xA8, 0x9D, 0x8B), 1.0}},
    {"water", water, {QColor(0x2A, 0x8F, 0xB0), 1.0}},
    {"sand", desert, {QColor(0xDC, 0xB8, 0x78), 0.45}},
    {"still_water", water, {QColor(0x2A, 0x8F, 0xB0), 0.4}},
};

} // namespace

// Glyph "kind.variant": the kind names the ground, the variant seeds its
// scatter. The base is one flat colour, so every edge meets its neighbour.
bool draw_terrain(const DrawContext &context, QImage &image) {
    const QString kind = context.row.glyph.section(u'.', 0, 0);
    for (const TerrainKind &terrain : TERRAIN_KINDS) {
        if (kind != QLatin1String(terrain.name))
            continue;
        if (image.width() != int(TILE) || image.height() != int(TILE)) {
            *context.error = QStringLiteral("terrain tiles are %1 px square").arg(int(TILE));
            return false;
        }
        image.fill(terrain.look.base);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        Scatter rng(context.row.glyph);
        terrain.draw(painter, rng, terrain.look);
        return true;
    }
    *context.error = QStringLiteral("no terrain %1").arg(kind);
    return false;
}
