// The two village views' grounds and the loading screen: large flat
// pictures, drawn with the same outline and facet rules as the buildings.

#include "rules/VillageLayout.h"
#include "tools/artgen/Iso.h"
#include "tools/artgen/Palette.h"
#include "tools/artgen/Templates.h"

#include <cmath>
#include <numbers>
#include <span>

using namespace art;

namespace {

// A fixed-seed generator: the same scatter on every build.
class Scatter {
  public:
    explicit Scatter(quint32 seed) : state_(seed) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / double(1u << 24);
    }

  private:
    quint32 state_;
};

QPointF to_pixels(QPointF fraction, const QSizeF &size) {
    return {fraction.x() * size.width(), fraction.y() * size.height()};
}

// A flat 2:1 diamond lying on the ground with a thin lit edge.
void ground_diamond(QPainter &painter, QPointF centre, double width, const QColor &colour, double line) {
    const double h = width / 2;
    QPolygonF body{centre + QPointF(0, -h / 2), centre + QPointF(width / 2, 0), centre + QPointF(0, h / 2),
                   centre + QPointF(-width / 2, 0)};
    QPolygonF side{centre + QPointF(-width / 2, 0),         centre + QPointF(0, h / 2),
                   centre + QPointF(width / 2, 0),          centre + QPointF(width / 2, line * 2.4),
                   centre + QPointF(0, h / 2 + line * 2.4), centre + QPointF(-width / 2, line * 2.4)};
    painter.setPen(QPen(INK, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(shaded(colour));
    painter.drawPolygon(side);
    painter.setBrush(colour);
    painter.drawPolygon(body);
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit(colour));
    painter.drawPolygon(QPolygonF{centre + QPointF(0, -h / 2), centre + QPointF(-width / 2, 0),
                                  centre + QPointF(-width / 2 + width * 0.08, 0),
                                  centre + QPointF(0, -h / 2 + h * 0.08)});
}

bool near_any(QPointF p, std::span<const QPointF> points, const QSizeF &size, double distance) {
    for (const QPointF q : points) {
        const QPointF d = p - to_pixels(q, size);
        if (std::hypot(d.x(), d.y() * 1.6) < distance)
            return true;
    }
    return false;
}

void flat_patches(QPainter &painter, const QRectF &area, const QColor &base, quint32 seed, int count) {
    Scatter scatter(seed);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF c(area.x() + scatter.next() * area.width(), area.y() + scatter.next() * area.height());
        const double r = 60 + scatter.next() * 140;
        painter.setBrush(scatter.next() < 0.5 ? lit(base) : mix(base, CYPRESS, 0.25));
        painter.drawEllipse(c, r, r * 0.5);
    }
}

// Spots for trees over the design area, clear of the points.
QList<QPointF> tree_spots(const QSizeF &size, std::span<const QPointF> avoid, quint32 seed, int count,
                          double clearance) {
    Scatter scatter(seed);
    QList<QPointF> spots;
    for (int i = 0; i < count * 4 && spots.size() < count; ++i) {
        const QPointF p(scatter.next() * size.width(), 40 + scatter.next() * (size.height() - 40));
        if (!near_any(p, avoid, size, clearance))
            spots << p;
    }
    return spots;
}

// Back to front, so nearer trees overlap farther ones; every third one round.
void draw_trees(QPainter &painter, QList<QPointF> spots, double cypress_height, double cypress_step) {
    std::sort(spots.begin(), spots.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    for (qsizetype i = 0; i < spots.size(); ++i) {
        Iso iso(painter, spots[i], 34);
        iso.set_line(3.0);
        if (i % 3 == 0)
            iso.round_tree(0, 0, 2.2, PISTACHIO);
        else
            iso.cypress(0, 0, cypress_height + (i % 2) * cypress_step, 0.75);
    }
}

// ---- the land around the playable area ----

// Rolling hills along the far (top) edge, palest the farthest; the nearest
// is in the plain's own green, set apart by its crest line alone.
void far_hills(QPainter &painter, const QRectF &extent) {
    constexpr double FOOT = -95.0; // where the nearer ridge meets the plain
    struct Ridge {
        double base;   // of the crest wave
        double height; // of its highest crest
        double period; // between crests
        double phase;
        QColor colour;
    };
    const QColor haze = mix(mix(GRASS, LAPIS, 0.22), PARCHMENT, 0.25);
    const Ridge ridges[] = {
        {-300.0, 70.0, 700.0, 1.3, mix(haze, PARCHMENT, 0.3)},
        {-205.0, 150.0, 520.0, 0.7, haze},
        {-95.0, 115.0, 380.0, 2.1, GRASS},
    };
    // Beyond the ridges, the farthest land.
    painter.fillRect(QRectF(extent.left(), extent.top(), extent.width(), FOOT - extent.top()),
                     mix(haze, PARCHMENT, 0.55));
    for (const Ridge &ridge : ridges) {
        QPainterPath crest;
        bool first = true;
        for (double x = extent.left() - 20.0; x <= extent.right() + 20.0; x += 20.0) {
            const double wave = 0.5 + 0.5 * std::sin(x / ridge.period * 2.0 * std::numbers::pi + ridge.phase);
            const double ripple = 0.5 + 0.5 * std::sin(x / (ridge.period * 0.37) + ridge.phase * 3.0);
            const QPointF point(x, ridge.base - ridge.height * (0.35 + 0.5 * wave + 0.15 * ripple));
            if (first)
                crest.moveTo(point);
            else
                crest.lineTo(point);
            first = false;
        }
        // Filled down to the plain, so no straight foot shows in the valleys.
        QPainterPath hill = crest;
        hill.lineTo(extent.right() + 20.0, FOOT);
        hill.lineTo(extent.left() - 20.0, FOOT);
        hill.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(ridge.colour);
        painter.drawPath(hill);
        // The sunlit flank of each crest.
        painter.setBrush(lit(ridge.colour));
        for (double x = extent.left(); x <= extent.right() + ridge.period; x += ridge.period) {
            const double crest_x =
                x - ridge.phase / (2.0 * std::numbers::pi) * ridge.period + ridge.period * 0.25;
            painter.drawEllipse(QPointF(crest_x - ridge.period * 0.12, ridge.base - ridge.height * 0.5),
                                ridge.period * 0.14, ridge.height * 0.2);
        }
        painter.setPen(QPen(INK, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(crest);
    }
}

// One crop field: a diamond of the ground grid with its furrows.
void crop_field(QPainter &painter, QPointF centre, double width, const QColor &colour, bool furrows_right) {
    const double h = width / 2;
    const QPointF top = centre + QPointF(0, -h / 2), right = centre + QPointF(width / 2, 0),
                  bottom = centre + QPointF(0, h / 2), left = centre + QPointF(-width / 2, 0);
    painter.setPen(QPen(mix(colour, INK, 0.45), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF{top, right, bottom, left});
    painter.setPen(QPen(shaded(colour), 2.0, Qt::SolidLine, Qt::RoundCap));
    constexpr int FURROWS = 5;
    for (int i = 1; i < FURROWS; ++i) {
        const double t = double(i) / FURROWS;
        if (furrows_right)
            painter.drawLine(top + (left - top) * t + (right - top) * 0.06,
                             right + (bottom - right) * t - (right - top) * 0.06);
        else
            painter.drawLine(top + (right - top) * t + (left - top) * 0.06,
                             left + (bottom - left) * t - (left - top) * 0.06);
    }
}

// A patchwork of fields on the ground grid wherever `keep_clear` allows,
// below the far hills.
template <class Clear>
void field_patchwork(QPainter &painter, const QRectF &extent, quint32 seed, Clear keep_clear) {
    const QColor crops[] = {mix(SAFFRON, PARCHMENT, 0.25), mix(PISTACHIO, GRASS, 0.3), mix(SOIL, MUD, 0.55),
                            mix(SAFFRON, PISTACHIO, 0.45), mix(GRASS, CYPRESS, 0.35)};
    constexpr double CELL = 230.0;
    Scatter scatter(seed);
    for (int row = 0; extent.top() + row * CELL / 4 < extent.bottom() + CELL; ++row) {
        for (int column = 0; extent.left() + column * CELL < extent.right() + CELL; ++column) {
            const QPointF centre(extent.left() + column * CELL + (row % 2) * CELL / 2,
                                 extent.top() + row * CELL / 4);
            const double pick = scatter.next();
            const double size = CELL * (0.86 + 0.08 * scatter.next());
            if (centre.y() < -30.0 || pick < 0.22 || keep_clear(centre, size))
                continue;
            crop_field(painter, centre, size, crops[int(scatter.next() * 5) % 5], scatter.next() < 0.5);
        }
    }
}

// Trees in the surroundings, clear of the playable area's own scene.
template <class Clear>
QList<QPointF> surrounding_tree_spots(const QRectF &extent, quint32 seed, int count, Clear keep_clear) {
    Scatter scatter(seed);
    QList<QPointF> spots;
    for (int i = 0; i < count * 6 && spots.size() < count; ++i) {
        const QPointF p(extent.left() + scatter.next() * extent.width(),
                        -60.0 + scatter.next() * (extent.bottom() + 60.0));
        if (!keep_clear(p, 80.0))
            spots << p;
    }
    return spots;
}

// Whether a diamond of `width` centred at `p` reaches into the design area
// grown by `margin`.
bool touches_design(QPointF p, double width, const QSizeF &design, double margin) {
    return QRectF(p.x() - width / 2, p.y() - width / 4, width, width / 2)
        .intersects(QRectF(QPointF(0, 0), design).adjusted(-margin, -margin, margin, margin));
}

// The 16 fields' points, without the village centre that heads the table.
QList<QPointF> field_points() {
    QList<QPointF> points;
    for (const village_layout::NamedPoint &entry : village_layout::RESOURCE_BUILDING_LAYOUT) {
        if (QLatin1StringView(entry.node) != QLatin1StringView(village_layout::VILLAGE_CENTER_NODE))
            points << entry.point;
    }
    return points;
}

void draw_fields(QPainter &painter, const QSizeF &size, const QRectF &extent) {
    painter.fillRect(extent, GRASS);
    far_hills(painter, extent);
    const auto clear_of_fields = [&size](QPointF p, double width) {
        return touches_design(p, width, size, 30.0);
    };
    field_patchwork(painter, extent, 23u, clear_of_fields);
    flat_patches(painter, QRectF(QPointF(0, 0), size), GRASS, 7u, 60);
    const QPointF centre = to_pixels(village_layout::RESOURCE_BUILDING_LAYOUT[0].point, size);
    // Dirt tracks from the village centre out to every field.
    painter.setBrush(Qt::NoBrush);
    for (const QPointF field : field_points()) {
        QPainterPath track;
        track.moveTo(centre);
        const QPointF end = to_pixels(field, size);
        track.quadTo(QPointF((centre.x() + end.x()) / 2, end.y()), end);
        painter.setPen(QPen(mix(MUD, INK, 0.2), 30, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(track);
        painter.setPen(QPen(mix(MUD, PARCHMENT, 0.3), 22, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(track);
    }
    for (const QPointF field : field_points())
        ground_diamond(painter, to_pixels(field, size), 190, SOIL, 3.5);
    ground_diamond(painter, centre, 360, STONE, 4.0);
    QList<QPointF> avoid = field_points();
    avoid << village_layout::RESOURCE_BUILDING_LAYOUT[0].point;
    QList<QPointF> spots = tree_spots(size, avoid, 11u, 70, 150);
    spots << surrounding_tree_spots(
        extent, 29u, 90, [&size](QPointF p, double width) { return touches_design(p, width, size, 0.0); });
    draw_trees(painter, spots, 3.2, 0.6);
}

// The town wall's diamond, wide enough that every plot's pad lies inside it.
constexpr double WALL_UNIT = 440.0;

void draw_town(QPainter &painter, const QSizeF &size, const QRectF &extent) {
    const QPointF centre(size.width() * 0.523, size.height() * 0.35);
    // Outside the walls, with room for the trees that ring them.
    const auto near_walls = [&centre](QPointF p, double width) {
        const QPointF d = p - centre;
        return std::abs(d.x()) / (2 * WALL_UNIT) + std::abs(d.y()) / WALL_UNIT <
               1.2 + width / (2 * WALL_UNIT);
    };
    painter.fillRect(extent, GRASS);
    far_hills(painter, extent);
    field_patchwork(painter, extent, 31u, [&](QPointF p, double width) {
        return near_walls(p, width) || touches_design(p, width, size, 30.0);
    });
    flat_patches(painter, QRectF(QPointF(0, 0), size), GRASS, 5u, 50);
    Iso walls(painter, centre, WALL_UNIT);
    walls.set_line(4.0);
    // The town's floor inside the walls.
    walls.fill_polygon({walls.at(-1, -1), walls.at(1, -1), walls.at(1, 1), walls.at(-1, 1)},
                       mix(STONE, MUD, 0.35));
    // Back walls first.
    const QColor wall = MUD;
    const double t = 0.05;
    walls.box(-1, -1, 1, -1 + t, 0, 0.09, wall);
    walls.box(-1, -1, -1 + t, 1, 0, 0.09, wall);
    walls.merlons(-1, -1, 1, -1 + t, 0.09, 0.025, wall);
    walls.merlons(-1, -1, -1 + t, 1, 0.09, 0.025, wall);
    walls.cylinder(-0.98, -0.98, 0.05, 0, 0.16, wall);
    walls.cylinder(0.98, -0.98, 0.05, 0, 0.16, wall);
    walls.cylinder(-0.98, 0.98, 0.05, 0, 0.16, wall);
    // Streets from the town hall to every plot.
    const QPointF hall = to_pixels(village_layout::TOWN_HALL_POINT, size);
    painter.setBrush(Qt::NoBrush);
    for (const QPointF plot : village_layout::PLOT_POINTS) {
        painter.setPen(QPen(mix(PARCHMENT, MUD, 0.35), 26, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(hall, to_pixels(plot, size));
    }
    for (const QPointF plot : village_layout::PLOT_POINTS)
        ground_diamond(painter, to_pixels(plot, size), 170, STONE, 3.5);
    ground_diamond(painter, hall, 320, PARCHMENT, 4.0);
    // The two front walls with the gate at the front corner.
    walls.box(1 - t, -1, 1, 1, 0, 0.09, wall);
    walls.box(-1, 1 - t, 1, 1, 0, 0.09, wall);
    walls.merlons(1 - t, -1, 1, 1, 0.09, 0.025, wall);
    walls.merlons(-1, 1 - t, 1, 1, 0.09, 0.025, wall);
    walls.cylinder(0.98, 0.98, 0.07, 0, 0.2, wall);
    walls.merlons(0.91, 0.91, 1.05, 1.05, 0.2, 0.02, wall);
    QList<QPointF> avoid(village_layout::PLOT_POINTS.begin(), village_layout::PLOT_POINTS.end());
    avoid << village_layout::TOWN_HALL_POINT;
    // Trees only outside the walls.
    Scatter scatter(3u);
    QList<QPointF> spots;
    for (int i = 0; i < 400 && spots.size() < 40; ++i) {
        const QPointF p(scatter.next() * size.width(), 30 + scatter.next() * (size.height() - 30));
        const QPointF d = p - centre;
        if (std::abs(d.x()) / (2 * WALL_UNIT) + std::abs(d.y()) / WALL_UNIT > 1.08)
            spots << p;
    }
    spots << surrounding_tree_spots(extent, 37u, 90, [&](QPointF p, double width) {
        return near_walls(p, 0.0) || touches_design(p, width, size, 0.0);
    });
    draw_trees(painter, spots, 3.4, 0.0);
}

} // namespace

bool draw_village_background(const DrawContext &context, QImage &image) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The points are fractions of the 1536 × 1024 content; the picture covers
    // the part of the plane around it that the screens show.
    const QSizeF design(1536, 1024);
    const QRectF extent = village_layout::PICTURE_EXTENT;
    painter.scale(image.width() / extent.width(), image.height() / extent.height());
    painter.translate(-extent.topLeft());
    if (context.row.glyph == u"fields")
        draw_fields(painter, design, extent);
    else if (context.row.glyph == u"town")
        draw_town(painter, design, extent);
    else {
        *context.error = QStringLiteral("no village ground %1").arg(context.row.glyph);
        return false;
    }
    return true;
}

bool draw_loading_screen(const DrawContext &context, QImage &image) {
    Q_UNUSED(context);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF design(1920, 1080);
    painter.scale(image.width() / design.width(), image.height() / design.height());
    // Dusk in flat bands, warm at the horizon.
    const QColor bands[] = {INDIGO,     mix(INDIGO, POMEGRANATE, 0.45), POMEGRANATE,
                            TERRACOTTA, mix(TERRACOTTA, SAFFRON, 0.5),  SAFFRON};
    const double horizon = 760;
    for (int i = 0; i < 6; ++i) {
        const double top = i == 0 ? 0 : 250 + (i - 1) * 105;
        painter.fillRect(QRectF(0, top, design.width(), horizon - top), bands[i]);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit(SAFFRON));
    painter.drawEllipse(QPointF(1300, 700), 130, 130);
    // Far hills, then the terrace.
    QPainterPath hills;
    hills.moveTo(0, horizon);
    for (int x = 0; x <= 1920; x += 160)
        hills.lineTo(x + 80, horizon - 60 - (x * 37 % 90));
    hills.lineTo(1920, horizon);
    hills.lineTo(1920, 1080);
    hills.lineTo(0, 1080);
    hills.closeSubpath();
    painter.setBrush(mix(INDIGO, POMEGRANATE, 0.25));
    painter.drawPath(hills);
    Iso iso(painter, QPointF(960, 905), 430);
    iso.set_line(6.0);
    iso.box(-1.4, -0.25, 1.4, 0.3, -0.4, 0.0, mix(INDIGO, BROWN_GOLD, 0.35));
    // The columns, some still bearing their capitals, some broken.
    const double heights[] = {1.05, 1.2, 0.55, 1.2, 1.05, 0.7, 1.2, 0.4};
    for (int i = 0; i < 8; ++i) {
        const double x = -1.2 + i * 0.33;
        const double y = -0.05 - i * 0.02;
        if (heights[i] >= 1.0)
            iso.column(x, y, 0.0, heights[i], 0.045, mix(INDIGO, BROWN_GOLD, 0.5));
        else
            iso.cylinder(x, y, 0.045, 0.0, heights[i], mix(INDIGO, BROWN_GOLD, 0.5));
    }
    iso.cypress(1.35, 0.4, 1.1, 0.22);
    iso.cypress(-1.4, 0.5, 0.9, 0.2);
    return true;
}
