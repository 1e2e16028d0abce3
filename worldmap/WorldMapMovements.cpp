// The last step of the draw pass: dashed paths with their dots, over
// everything else, and the record of where each dot landed.
#include "worldmap/WorldMapPainter.h"

#include "state/GameManager.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor DOT_RING = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.9f);

// The part of the segment a..b inside the box, as fractions of its length;
// none when it misses the box (Liang-Barsky).
std::optional<std::pair<double, double>> clip_segment(QPointF a, QPointF b, const QRectF &box) {
    double enter = 0.0;
    double leave = 1.0;
    const QPointF d = b - a;
    const double p[4] = {-d.x(), d.x(), -d.y(), d.y()};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return std::nullopt;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            enter = std::max(enter, r);
        else
            leave = std::min(leave, r);
        if (enter > leave)
            return std::nullopt;
    }
    return std::make_pair(enter, leave);
}

} // namespace

QPointF WorldMapPainter::draw_movement_marker(QPainter &painter, const MapCamera &camera, QPointF start,
                                              QPointF end, double t, const QColor &colour) {
    const double zoom = camera.zoom;
    const double width = MovementPaths::MOVEMENT_LINE_WIDTH * zoom;
    const double dash = MovementPaths::MOVEMENT_DASH_LENGTH * zoom;
    const QRectF view(QPointF(0.0, 0.0), camera.view_size);

    // Only the stretch on screen, its dashes in step with the whole line;
    // each dash is its own short stroke (a long dashed one would go to the
    // raster engine's threads, see MapSprites).
    const double margin = width + dash;
    const QLineF whole(start, end);
    const double length = whole.length();
    if (const auto part = clip_segment(start, end, view.adjusted(-margin, -margin, margin, margin));
        part && width > 0.0 && dash > 0.0 && length > 0.0) {
        QPen stroke(colour, width);
        stroke.setCapStyle(Qt::FlatCap);
        painter.setPen(stroke);
        const double from = part->first * length;
        const double to = part->second * length;
        // The first dash that reaches the stretch; dash, gap, dash...
        for (double at = std::floor(from / (2 * dash)) * 2 * dash; at < to; at += 2 * dash) {
            const double dash_end = std::min(at + dash, length);
            if (dash_end > at)
                painter.drawLine(QLineF(whole.pointAt(at / length), whole.pointAt(dash_end / length)));
        }
    }

    const QPointF dot = start + (end - start) * std::clamp(t, 0.0, 1.0);
    const double radius = MovementPaths::MOVEMENT_DOT_RADIUS * zoom;
    if (view.adjusted(-radius, -radius, radius, radius).contains(dot)) {
        const QPixmap sprite =
            m_sprites.dot(colour, radius, DOT_RING, MovementPaths::MOVEMENT_RING_WIDTH * zoom);
        const int half = sprite.width() / 2;
        painter.drawPixmap(QPoint(int(std::floor(dot.x())) - half, int(std::floor(dot.y())) - half), sprite);
    }
    return dot;
}

void WorldMapPainter::draw_movements(QPainter &painter, const WorldMapScene &scene,
                                     std::vector<MovementMarker> &markers) {
    if (!scene.game || !scene.game->state)
        return;
    const MapCamera &camera = scene.camera;
    std::vector<MovementPath> paths =
        MovementPaths::movement_paths(*scene.game->state, scene.game->game_now_msec());
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF half(0.5, 0.5);
    for (MovementPath &path : paths) {
        const QPointF start = camera._grid_to_screen(path.from_cell + half);
        const QPointF end = camera._grid_to_screen(path.to_cell + half);
        const QPointF dot = draw_movement_marker(painter, camera, start, end, path.t, path.colour);
        if (path.marker) {
            path.marker->screen_pos = dot;
            markers.push_back(std::move(*path.marker));
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}
