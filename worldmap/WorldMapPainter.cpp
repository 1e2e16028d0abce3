/*
 * Draws one frame of the 2D map from a scene, with paint as the way in. It checks the camera,
 * works out which cells the view can reach, then draws ground, watchtower ring, selection,
 * villages, camps and movements in that order, each over the last. The zoom's detail decides
 * whether the ground is one scaled picture or a sprite for each cell. Tints and ring both take
 * home and range from sight, so they agree. The steps rely on the positive cell size that paint
 * has checked.
 */
#include "worldmap/WorldMapPainter.h"

#include "map/MapRelations.h"
#include "map/WorldTerrain.h"
#include "state/GameManager.h"
#include "worldmap/MapPictures.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// Cells run from -LIMIT to LIMIT on both axes. Adding LIMIT turns a cell into a pixel index of the
// flat picture, 0 to 2 * LIMIT, so WORLD_SIZE must be at least 2 * LIMIT + 1.
constexpr int LIMIT = WorldTerrain::WORLD_LIMIT;
const QColor GROUND(120, 185, 45);
const QColor WATCH_HALO = QColor::fromRgbF(1.0f, 0.82f, 0.28f, 0.35f);
const QColor WATCH_RING = QColor::fromRgbF(1.0f, 0.9f, 0.4f, 0.85f);
const QColor SELECTION_GLOW = QColor::fromRgbF(1.0f, 0.66f, 0.06f, 0.28f);
const QColor SELECTION_EDGE = QColor::fromRgbF(1.0f, 0.72f, 0.08f, 0.98f);
const QColor SELECTION_INNER = QColor::fromRgbF(1.0f, 0.94f, 0.52f, 0.92f);
const QColor SELECTION_RING = QColor::fromRgbF(1.0f, 0.78f, 0.12f, 0.95f);
constexpr int CIRCLE_POINTS = 64;

// A cell coordinate that a screen edge can reach, held far from int's ends.
int cell_bound(double value) {
    // Converting a double beyond int's range is undefined, so the value is clamped first; NaN and
    // infinity become 0.
    return std::isfinite(value) ? int(std::clamp(value, -1.0e6, 1.0e6)) : 0;
}

// Gives 65 points for 64 sides: the last repeats the first, so walking neighbouring pairs closes
// the ring.
QPolygonF circle(QPointF centre, double radius) {
    QPolygonF points;
    points.reserve(CIRCLE_POINTS + 1);
    for (int i = 0; i <= CIRCLE_POINTS; ++i) {
        const double angle = 2.0 * M_PI * double(i) / CIRCLE_POINTS;
        points.append(centre + QPointF(std::cos(angle), std::sin(angle)) * radius);
    }
    return points;
}

QPen pen(const QColor &colour, double width) {
    QPen outline(colour, width);
    outline.setJoinStyle(Qt::MiterJoin);
    return outline;
}

} // namespace

// Finds the cells the view touches, with one spare on each side. With 20 pixels a cell, a view 200
// wide and the camera at x 5.5, the half width is 5 cells: 0.5 floors to 0 and 10.5 rounds up to
// 11, giving -1 to 12.
WorldMapPainter::CellRange WorldMapPainter::cell_range(const MapCamera &camera) {
    CellRange range;
    const double s = camera.cell_pixels();
    if (!(s > 0.0))
        return range;
    const double hx = camera.view_size.width() / 2.0 / s;
    const double hy = camera.view_size.height() / 2.0 / s;
    const QPointF cam = camera.cam_pos;
    range.first_x = cell_bound(std::floor(cam.x() - hx)) - 1;
    range.last_x = cell_bound(std::ceil(cam.x() + hx)) + 1;
    range.first_y = cell_bound(std::floor(cam.y() - hy)) - 1;
    range.last_y = cell_bound(std::ceil(cam.y() + hy)) + 1;
    return range;
}

QRectF WorldMapPainter::cell_rect(const MapCamera &camera, QPoint cell) {
    const double s = camera.cell_pixels();
    return QRectF(camera._grid_to_screen(QPointF(cell)), QSizeF(s, s));
}

void WorldMapPainter::paint(QPainter &painter, const WorldMapScene &scene,
                            std::vector<MovementMarker> &markers) {
    // Emptied before the early return, so a frame that cannot be drawn leaves no old dots behind.
    markers.clear();
    const MapCamera &camera = scene.camera;
    if (!(camera.cell_pixels() > 0.0) || camera.view_size.isEmpty())
        return;
    const MapDetail detail = MapDetail::at(camera.zoom);
    const CellRange range = cell_range(camera);

    painter.save();
    // The ring, selection and movement steps turn antialiasing on for themselves and off again, so
    // the step after each finds this state.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    draw_terrain(painter, scene, range, detail);
    // The rings go over the grid the cells carry; they cross it at a few
    // pixels only.
    draw_watchtower_rings(painter, scene);
    draw_selection(painter, scene, detail);
    draw_villages(painter, scene, detail);
    draw_camps(painter, scene, detail);
    draw_movements(painter, scene, markers);
    painter.restore();
}

// Builds the picture once and keeps it while the same terrain object is passed. The check compares
// addresses, so tiles changed in place would not show.
const QImage &WorldMapPainter::flat_terrain(const WorldTerrain &terrain) {
    if (m_flat_source == &terrain && !m_flat_terrain.isNull())
        return m_flat_terrain;
    m_flat_terrain = QImage(WorldTerrain::WORLD_SIZE, WorldTerrain::WORLD_SIZE, QImage::Format_RGB32);
    for (int y = -LIMIT; y <= LIMIT; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(m_flat_terrain.scanLine(y + LIMIT));
        for (int x = -LIMIT; x <= LIMIT; ++x)
            row[x + LIMIT] = WorldTerrain::_terrain_map_color(terrain.terrain_tile(x, y)).rgb();
    }
    m_flat_source = &terrain;
    return m_flat_terrain;
}

// Home itself is not covered, and the edge is: with a range of 5, a cell 3 across and 4 down
// counts (25 <= 25), one 4 and 4 away does not (32).
bool WorldMapPainter::Sight::covers(int x, int y) const {
    const qint64 dx = qint64(x) - home.x();
    const qint64 dy = qint64(y) - home.y();
    return (dx != 0 || dy != 0) && double(dx * dx + dy * dy) <= range * range;
}

// Gives nothing without a game state or with a range that is zero, negative or not finite; tints
// and ring are then both skipped.
std::optional<WorldMapPainter::Sight> WorldMapPainter::sight(const WorldMapScene &scene) {
    if (!scene.game || !scene.game->state)
        return std::nullopt;
    const double range = scene.game->player_watchtower_range();
    if (!(range > 0.0) || !std::isfinite(range))
        return std::nullopt;
    // Past a world's width from home nothing could show; a bad level stays bounded.
    return Sight{MapRelations::_player_village_position(scene.villages, &*scene.game->state),
                 std::min(range, double(2 * WorldTerrain::WORLD_SIZE))};
}

void WorldMapPainter::draw_terrain(QPainter &painter, const WorldMapScene &scene, const CellRange &range,
                                   const MapDetail &detail) {
    const MapCamera &camera = scene.camera;
    const double s = camera.cell_pixels();
    const std::optional<Sight> watch = sight(scene);
    // Rounds with floor because a plain int() cuts towards zero: -0.7 + 0.5 = -0.2 must land on
    // -1, not 0, to keep cells evenly spaced across the view's edge.
    const auto corner_of = [&](int x, int y) {
        const QPointF corner = camera._grid_to_screen(QPointF(x, y));
        return QPoint(int(std::floor(corner.x() + 0.5)), int(std::floor(corner.y() + 0.5)));
    };

    if (!detail.grid && !detail.tiles) {
        // Far out: the ground beyond the world, the world's flat colours as
        // one picture of a pixel a cell (scaled without smoothing, so the
        // squares meet exactly), then the watchtower's tints.
        const QRectF view(QPointF(0.0, 0.0), camera.view_size);
        const QRectF world(camera._grid_to_screen(QPointF(-LIMIT, -LIMIT)),
                           QSizeF(WorldTerrain::WORLD_SIZE * s, WorldTerrain::WORLD_SIZE * s));
        if (!world.contains(view))
            painter.fillRect(view, GROUND);
        const int x0 = std::max(range.first_x, -LIMIT);
        const int x1 = std::min(range.last_x, LIMIT);
        const int y0 = std::max(range.first_y, -LIMIT);
        const int y1 = std::min(range.last_y, LIMIT);
        // Fails when the view lies wholly beyond the world. Otherwise cells 3 to 7, say, copy 5
        // source pixels from 3 + LIMIT on to a target 5 * s wide.
        if (x0 <= x1 && y0 <= y1) {
            const QRectF source(x0 + LIMIT, y0 + LIMIT, x1 - x0 + 1, y1 - y0 + 1);
            const QRectF target(camera._grid_to_screen(QPointF(x0, y0)),
                                QSizeF(source.width() * s, source.height() * s));
            painter.drawImage(target, flat_terrain(scene.terrain), source);
        }
        if (!watch)
            return;
        const QPixmap tint = m_sprites.tint(s);
        // Rounded up so that no covered column is missed: a range of 4.2 tries 5 cells each way,
        // and covers drops the surplus.
        const int n = int(std::ceil(watch->range));
        for (int x = std::max(watch->home.x() - n, range.first_x);
             x <= std::min(watch->home.x() + n, range.last_x); ++x) {
            for (int y = std::max(watch->home.y() - n, range.first_y);
                 y <= std::min(watch->home.y() + n, range.last_y); ++y) {
                if (watch->covers(x, y))
                    painter.drawPixmap(corner_of(x, y), tint);
            }
        }
        return;
    }

    // Nearer: every cell of the range is one copy of its ground with its
    // tint and its share of the grid; the copies overlap, so no seam shows.
    for (int x = range.first_x; x <= range.last_x; ++x) {
        for (int y = range.first_y; y <= range.last_y; ++y) {
            MapSprites::Cell cell;
            // Cells beyond the world keep the default type and variant, so the terrain is not
            // asked for a tile outside its limits.
            cell.beyond_world = x < -LIMIT || x > LIMIT || y < -LIMIT || y > LIMIT;
            if (!cell.beyond_world) {
                cell.type = scene.terrain.terrain_tile(x, y);
                cell.variant = detail.tiles ? m_pictures.tile_variant(cell.type, x, y) : -1;
            }
            cell.tinted = watch && watch->covers(x, y);
            cell.grid = detail.grid;
            painter.drawPixmap(corner_of(x, y), m_sprites.cell(cell, s, camera.zoom));
        }
    }
}

void WorldMapPainter::draw_watchtower_rings(QPainter &painter, const WorldMapScene &scene) {
    const std::optional<Sight> watch = sight(scene);
    if (!watch)
        return;
    const MapCamera &camera = scene.camera;
    const double radius = watch->range * camera.cell_pixels();
    // Centred on the middle of the home cell, so the tinted cells are those whose own centres lie
    // within the ring.
    const QPointF centre = camera._grid_to_screen(QPointF(watch->home) + QPointF(0.5, 0.5));
    const QPolygonF ring = circle(centre, radius);
    const QRectF view = QRectF(QPointF(0.0, 0.0), camera.view_size).adjusted(-8.0, -8.0, 8.0, 8.0);
    if (!QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)).intersects(view))
        return;

    // In short pieces, and only those on screen: a long stroke would go to
    // the raster engine's threads (see MapSprites).
    constexpr double PIECE = 20.0;
    QVector<QLineF> pieces;
    for (int i = 0; i + 1 < ring.size(); ++i) {
        const QLineF side(ring[i], ring[i + 1]);
        // A side of 50 pixels gives ceil(2.5) = 3 pieces of about 17 each; a side of no length
        // still gives one.
        const int count = std::max(1, int(std::ceil(side.length() / PIECE)));
        for (int k = 0; k < count; ++k) {
            const QLineF piece(side.pointAt(double(k) / count), side.pointAt(double(k + 1) / count));
            if (view.contains(piece.p1()) || view.contains(piece.p2()))
                pieces.append(piece);
        }
    }
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The wide halo goes first so that the narrower ring lies on top of it.
    for (const auto &[colour, width] : {std::pair{WATCH_HALO, 4.0}, std::pair{WATCH_RING, 2.0}}) {
        QPen line(colour, width * camera.zoom);
        // Both colours are translucent, so caps reaching past the ends would overlap between
        // pieces and show as darker spots.
        line.setCapStyle(Qt::FlatCap);
        painter.setPen(line);
        for (const QLineF &piece : pieces)
            painter.drawLine(piece);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void WorldMapPainter::draw_selection(QPainter &painter, const WorldMapScene &scene, const MapDetail &detail) {
    const MapCamera &camera = scene.camera;
    const QPoint cell = camera.selected_map_cell;
    if (cell.x() < -LIMIT || cell.x() > LIMIT)
        return;
    const QRectF square = cell_rect(camera, cell).adjusted(2.0, 2.0, -2.0, -2.0);
    painter.setBrush(Qt::NoBrush);
    // With tiles shown, three outlines go from a wide faint glow to a thin inner line, in pixel
    // widths that do not grow with the zoom.
    if (detail.tiles) {
        painter.setPen(pen(SELECTION_GLOW, 8.0));
        painter.drawRect(square.adjusted(-3.0, -3.0, 3.0, 3.0));
        painter.setPen(pen(SELECTION_EDGE, 4.0));
        painter.drawRect(square);
        painter.setPen(pen(SELECTION_INNER, 1.5));
        painter.drawRect(square.adjusted(3.0, 3.0, -3.0, -3.0));
        return;
    }
    // Keeps the ring visible on tiny cells and small on larger ones: 5 pixels a cell gives 2.75,
    // raised to 4; 10 gives 5.5; 20 gives 11, cut to 7.
    const double radius = std::clamp(camera.cell_pixels() * 0.55, 4.0, 7.0);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(pen(SELECTION_RING, 2.0));
    painter.drawEllipse(square.center(), radius, radius);
    painter.setRenderHint(QPainter::Antialiasing, false);
}
