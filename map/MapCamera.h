#pragma once

#include "map/VillageIndex.h"
#include "map/WorldTerrain.h"

#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cstdint>

class GameManager;

// What one frame of the camera asks of the map.
struct CameraFrame {
    // The camera or the zoom moved, or armies are on the march: refresh the
    // coordinates, the visible set and the drawing.
    bool moved = false;
    // The camps the player sees changed: the drawing alone is stale.
    bool camps_changed = false;

    bool needs_redraw() const { return moved || camps_changed; }
};

// The 2D map's camera: a point in cell units at the centre of the view and a
// zoom, with the drag's coasting, the glide toward a goal and the following
// of a moving army. No widgets: the map control owns one, feeds it the view
// size and the frame time, and redraws when a frame says so.
class MapCamera {
  public:
    static constexpr double ZOOM_MIN = 0.15;
    static constexpr double ZOOM_MAX = 2.5;
    static constexpr double START_ZOOM = 0.75;
    // Below this the drawing shows ground colours and dots only.
    static constexpr double STRATEGIC_ZOOM = 0.35;
    static constexpr double INERTIA_FRICTION = 5.0;   // per second
    static constexpr double INERTIA_MIN_SPEED = 0.08; // cells per second
    static constexpr double INERTIA_MAX_SPEED = 45.0; // cells per second
    // Share of the remaining offset the glides cover per second; a frame
    // never covers more than all of it.
    static constexpr double GLIDE_RATE = 8.0;
    static constexpr double ZOOM_GLIDE_RATE = 10.0;
    static constexpr double GLIDE_STOP_DISTANCE = 0.01; // cells
    static constexpr double ZOOM_GLIDE_STOP = 0.001;
    static constexpr QPoint NO_CELL = WorldTerrain::NO_CELL;

    static inline const QString FOLLOW_ARMY = QStringLiteral("army");
    static inline const QString FOLLOW_INCOMING = QStringLiteral("incoming");
    static inline const QString FOLLOW_INCOMING_SUPPORT = QStringLiteral("incoming_support");

    QPointF cam_pos{0.0, 0.0};
    QPointF target_cam_pos{0.0, 0.0};
    double zoom = START_ZOOM;
    double target_zoom = START_ZOOM;
    double tile_size = VillageIndex::CELL_PIXELS;
    QPoint selected_map_cell = NO_CELL;
    QPoint pressed_village_cell = NO_CELL;
    bool is_dragging = false;
    QPointF drag_velocity{0.0, 0.0}; // cells per second
    QString followed_movement_kind;
    QString followed_movement_id;
    std::uint64_t last_camp_fingerprint = 0;
    // The map view's size in pixels; the conversions centre on it.
    QSizeF view_size;

    // A cell's side on screen.
    double cell_pixels() const { return tile_size * zoom; }
    double view_diagonal() const;

    // A point in cell units to its view pixel; (x, y) of a cell is its
    // top-left corner, (x + 0.5, y + 0.5) its centre.
    QPointF _grid_to_screen(QPointF cell_point) const;
    QPointF _screen_to_grid(QPointF pixel) const;
    // The cell under a pixel, held to the world's edge.
    QPoint get_map_coords_from_click(QPointF pixel) const;

    // The cell the coordinates label names for a camera point: each axis
    // to the nearest whole number, halves away from zero.
    static QPoint coords_cell(QPointF point);
    // "X: %d   Y: %d".
    static QString _format_coords_text(QPoint cell);

    // Follows the movement from the next frame on; jumps there at once when
    // it has a live position now. Requests no redraw.
    void start_following_movement(const QString &kind, const QString &movement_id, GameManager *game);
    void stop_following_movement();
    bool is_following() const { return !followed_movement_kind.isEmpty() || !followed_movement_id.isEmpty(); }

    // One frame of `dt` seconds: follow, camp signature, armies, coasting,
    // glide, zoom glide. A frame of any length leaves the camera between
    // where it was and its goal and the zoom within its limits. `game` may
    // be null (no game yet).
    CameraFrame update_camera(double dt, GameManager *game);

    // The motion steps alone (coast, glide, zoom glide); true when
    // anything moved.
    bool _step_motion(double dt);

    // Both zooms held to the limits.
    void clamp_zoom();
    static double clamped_zoom(double value);
};
