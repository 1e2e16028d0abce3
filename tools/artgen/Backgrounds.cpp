// The two village views' grounds and the loading screen: large flat
// pictures, drawn with the same outline and facet rules as the buildings.

#include "rules/VillageLayout.h"
#include "tools/artgen/Iso.h"
#include "tools/artgen/Palette.h"
#include "tools/artgen/Templates.h"

#include <cmath>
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

void flat_patches(QPainter &painter, const QSizeF &size, const QColor &base, quint32 seed, int count) {
    Scatter scatter(seed);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF c(scatter.next() * size.width(), scatter.next() * size.height());
        const double r = 60 + scatter.next() * 140;
        painter.setBrush(scatter.next() < 0.5 ? lit(base) : mix(base, CYPRESS, 0.25));
        painter.drawEllipse(c, r, r * 0.5);
    }
}

void trees(QPainter &painter, const QSizeF &size, std::span<const QPointF> avoid, quint32 seed, int count,
           double clearance) {
    Scatter scatter(seed);
    QList<QPointF> spots;
    for (int i = 0; i < count * 4 && spots.size() < count; ++i) {
        const QPointF p(scatter.next() * size.width(), 40 + scatter.next() * (size.height() - 40));
        if (!near_any(p, avoid, size, clearance))
            spots << p;
    }
    // Back to front, so nearer trees overlap farther ones.
    std::sort(spots.begin(), spots.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    for (qsizetype i = 0; i < spots.size(); ++i) {
        Iso iso(painter, spots[i], 34);
        iso.set_line(3.0);
        if (i % 3 == 0)
            iso.round_tree(0, 0, 2.2, PISTACHIO);
        else
            iso.cypress(0, 0, 3.2 + (i % 2) * 0.6, 0.75);
    }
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

void draw_fields(QPainter &painter, const QSizeF &size) {
    painter.fillRect(QRectF(QPointF(0, 0), size), GRASS);
    flat_patches(painter, size, GRASS, 7u, 60);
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
    trees(painter, size, avoid, 11u, 70, 150);
}

// The town wall's diamond, wide enough that every plot's pad lies inside it.
constexpr double WALL_UNIT = 440.0;

void draw_town(QPainter &painter, const QSizeF &size) {
    painter.fillRect(QRectF(QPointF(0, 0), size), GRASS);
    flat_patches(painter, size, GRASS, 5u, 50);
    const QPointF centre(size.width() * 0.523, size.height() * 0.35);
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
    std::sort(spots.begin(), spots.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    for (qsizetype i = 0; i < spots.size(); ++i) {
        Iso iso(painter, spots[i], 34);
        iso.set_line(3.0);
        if (i % 3 == 0)
            iso.round_tree(0, 0, 2.2, PISTACHIO);
        else
            iso.cypress(0, 0, 3.4, 0.75);
    }
}

} // namespace

bool draw_village_background(const DrawContext &context, QImage &image) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The points are fractions of the 1536 × 1024 content; draw at that size.
    const QSizeF design(1536, 1024);
    painter.scale(image.width() / design.width(), image.height() / design.height());
    if (context.row.glyph == u"fields")
        draw_fields(painter, design);
    else if (context.row.glyph == u"town")
        draw_town(painter, design);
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
