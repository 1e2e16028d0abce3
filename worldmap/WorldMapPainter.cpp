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

constexpr int LIMIT = WorldTerrain::WORLD_LIMIT;
const QColor GROUND(120, 185, 45);
const QColor WATCH_FILL = QColor::fromRgbF(0.86f, 0.67f, 0.18f, 0.1f);
const QColor WATCH_EDGE = QColor::fromRgbF(1.0f, 0.78f, 0.22f, 0.55f);
const QColor WATCH_HALO = QColor::fromRgbF(1.0f, 0.82f, 0.28f, 0.35f);
const QColor WATCH_RING = QColor::fromRgbF(1.0f, 0.9f, 0.4f, 0.85f);
const QColor GRID_LINE = QColor::fromRgbF(0.08f, 0.055f, 0.025f, 0.28f);
const QColor SELECTION_GLOW = QColor::fromRgbF(1.0f, 0.66f, 0.06f, 0.28f);
const QColor SELECTION_EDGE = QColor::fromRgbF(1.0f, 0.72f, 0.08f, 0.98f);
const QColor SELECTION_INNER = QColor::fromRgbF(1.0f, 0.94f, 0.52f, 0.92f);
const QColor SELECTION_RING = QColor::fromRgbF(1.0f, 0.78f, 0.12f, 0.95f);
constexpr int CIRCLE_POINTS = 64;

// A cell coordinate that a screen edge can reach, held far from int's ends.
int cell_bound(double value) {
    return std::isfinite(value) ? int(std::clamp(value, -1.0e6, 1.0e6)) : 0;
}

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
    markers.clear();
    const MapCamera &camera = scene.camera;
    if (!(camera.cell_pixels() > 0.0) || camera.view_size.isEmpty())
        return;
    const MapDetail detail = MapDetail::at(camera.zoom);
    const CellRange range = cell_range(camera);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    draw_terrain(painter, scene, range, detail);
    draw_watchtower(painter, scene, range);
    if (detail.grid)
        draw_grid(painter, scene, range);
    draw_selection(painter, scene, detail);
    draw_villages(painter, scene, detail);
    draw_camps(painter, scene, detail);
    draw_movements(painter, scene, markers);
    painter.restore();
}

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

void WorldMapPainter::draw_terrain(QPainter &painter, const WorldMapScene &scene, const CellRange &range,
                                   const MapDetail &detail) {
    const MapCamera &camera = scene.camera;
    const double s = camera.cell_pixels();
    const QRectF view(QPointF(0.0, 0.0), camera.view_size);
    const int x0 = std::max(range.first_x, -LIMIT);
    const int x1 = std::min(range.last_x, LIMIT);
    const int y0 = std::max(range.first_y, -LIMIT);
    const int y1 = std::min(range.last_y, LIMIT);
    const QRectF world(camera._grid_to_screen(QPointF(-LIMIT, -LIMIT)),
                       QSizeF(WorldTerrain::WORLD_SIZE * s, WorldTerrain::WORLD_SIZE * s));
    // Beyond the world's edge only the ground shows.
    if (!world.contains(view))
        painter.fillRect(view, GROUND);
    if (x0 > x1 || y0 > y1)
        return;

    const QImage &flat = flat_terrain(scene.terrain);
    if (!detail.tiles) {
        // One pixel a cell, scaled without smoothing: the squares meet exactly.
        const QRectF source(x0 + LIMIT, y0 + LIMIT, x1 - x0 + 1, y1 - y0 + 1);
        const QRectF target(camera._grid_to_screen(QPointF(x0, y0)),
                            QSizeF(source.width() * s, source.height() * s));
        painter.drawImage(target, flat, source);
        return;
    }

    // Whole pixels, at least the overlapping square: a copy per tile, never a
    // scaling, and neighbours still overlap.
    const double side = s + TILE_OVERLAP;
    const int pixels = int(std::ceil(side));
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            const TerrainType type = scene.terrain.terrain_tile(x, y);
            const QPointF corner = camera._grid_to_screen(QPointF(x, y));
            const int variant = m_pictures.tile_variant(type, x, y);
            if (variant < 0 || !m_pictures.tile_is_opaque(type, variant))
                painter.fillRect(QRectF(corner, QSizeF(side, side)),
                                 QColor(flat.pixel(x + LIMIT, y + LIMIT)));
            if (variant < 0)
                continue;
            const QPixmap tile = m_pictures.tile(type, variant, pixels);
            if (!tile.isNull())
                painter.drawPixmap(
                    QPoint(int(std::floor(corner.x() + 0.5)), int(std::floor(corner.y() + 0.5))), tile);
        }
    }
}

void WorldMapPainter::draw_watchtower(QPainter &painter, const WorldMapScene &scene, const CellRange &range) {
    if (!scene.game || !scene.game->state)
        return;
    const double r = scene.game->player_watchtower_range();
    if (!(r > 0.0) || !std::isfinite(r))
        return;
    const MapCamera &camera = scene.camera;
    const double s = camera.cell_pixels();
    const QPoint home = MapRelations::_player_village_position(scene.villages, &*scene.game->state);
    const int n = int(std::ceil(std::min(r, double(2 * WorldTerrain::WORLD_SIZE))));
    const double limit = r * r;

    // Only the cells on screen: the rest would draw nothing.
    const int first_x = std::max(home.x() - n, range.first_x);
    const int last_x = std::min(home.x() + n, range.last_x);
    const int first_y = std::max(home.y() - n, range.first_y);
    const int last_y = std::min(home.y() + n, range.last_y);
    painter.setPen(pen(WATCH_EDGE, 1.5));
    painter.setBrush(WATCH_FILL);
    for (int x = first_x; x <= last_x; ++x) {
        for (int y = first_y; y <= last_y; ++y) {
            const qint64 dx = x - home.x();
            const qint64 dy = y - home.y();
            if ((dx == 0 && dy == 0) || double(dx * dx + dy * dy) > limit)
                continue;
            painter.drawRect(cell_rect(camera, QPoint(x, y)).adjusted(1.5, 1.5, -1.5, -1.5));
        }
    }

    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF centre = camera._grid_to_screen(QPointF(home) + QPointF(0.5, 0.5));
    const QPolygonF ring = circle(centre, r * s);
    painter.setPen(pen(WATCH_HALO, 4.0 * camera.zoom));
    painter.drawPolyline(ring);
    painter.setPen(pen(WATCH_RING, 2.0 * camera.zoom));
    painter.drawPolyline(ring);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void WorldMapPainter::draw_grid(QPainter &painter, const WorldMapScene &scene, const CellRange &range) {
    const MapCamera &camera = scene.camera;
    const double width = camera.view_size.width();
    const double height = camera.view_size.height();
    QVector<QLineF> lines;
    lines.reserve((range.last_x - range.first_x + 1) + (range.last_y - range.first_y + 1));
    for (int x = range.first_x; x <= range.last_x; ++x) {
        const double left = camera._grid_to_screen(QPointF(x, 0)).x();
        lines.append(QLineF(left, 0.0, left, height));
    }
    for (int y = range.first_y; y <= range.last_y; ++y) {
        const double top = camera._grid_to_screen(QPointF(0, y)).y();
        lines.append(QLineF(0.0, top, width, top));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen line(GRID_LINE, std::clamp(1.2 * camera.zoom, 1.0, 2.0));
    line.setCapStyle(Qt::FlatCap);
    painter.setPen(line);
    painter.drawLines(lines);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void WorldMapPainter::draw_selection(QPainter &painter, const WorldMapScene &scene, const MapDetail &detail) {
    const MapCamera &camera = scene.camera;
    const QPoint cell = camera.selected_map_cell;
    if (cell.x() < -LIMIT || cell.x() > LIMIT)
        return;
    const QRectF square = cell_rect(camera, cell).adjusted(2.0, 2.0, -2.0, -2.0);
    painter.setBrush(Qt::NoBrush);
    if (detail.tiles) {
        painter.setPen(pen(SELECTION_GLOW, 8.0));
        painter.drawRect(square.adjusted(-3.0, -3.0, 3.0, 3.0));
        painter.setPen(pen(SELECTION_EDGE, 4.0));
        painter.drawRect(square);
        painter.setPen(pen(SELECTION_INNER, 1.5));
        painter.drawRect(square.adjusted(3.0, 3.0, -3.0, -3.0));
        return;
    }
    const double radius = std::clamp(camera.cell_pixels() * 0.55, 4.0, 7.0);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(pen(SELECTION_RING, 2.0));
    painter.drawEllipse(square.center(), radius, radius);
    painter.setRenderHint(QPainter::Antialiasing, false);
}
