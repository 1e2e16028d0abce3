#pragma once

#include "map/MapCamera.h"
#include "map/MovementPaths.h"
#include "state/records/WorldCamp.h"
#include "state/records/WorldVillage.h"

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class GameManager;
class WorldTerrain;

// One pointer event as the 2D map reads it: where (in the map's own pixels),
// which finger, and when on the platform's monotonic clock.
struct MapPointer {
    enum class Kind {
        touch_press,
        touch_release,
        touch_move,
        left_press,
        left_release,
        wheel_up,
        wheel_down,
        mouse_motion,
        other, // another mouse button: neither handled nor taken
    };
    Kind kind = Kind::other;
    QPointF pos;
    int id = 0; // the finger of a touch
    qint64 time_msec = 0;
};

// What a tap found, in the order the map looks: an open menu (which the tap
// only closes), a movement dot, a site, the camps of the cell, open land.
struct MapTap {
    enum class Kind { nothing, closed_menu, movement, village, camp, detected_camps, empty_land };
    Kind kind = Kind::nothing;
    // The cell under the tap; none for a menu closed or a dot hit.
    QPoint cell = MapCamera::NO_CELL;
    MovementMarker marker;
    std::shared_ptr<WorldVillage> village;
    std::vector<std::shared_ptr<WorldCamp>> camps;
};

// The 2D map's touches, mouse and wheel: one finger or the left button drags
// the camera, two fingers pinch the zoom at once, the wheel steps its goal,
// and a press that never went 10 px from where its drag began is a tap,
// resolved to what lies under it. No widgets: the map control feeds it plain
// events and does what it asks through the host.
class MapGestures {
  public:
    static constexpr double DRAG_THRESHOLD = 10.0; // px
    static constexpr double WHEEL_ZOOM_IN = 1.12;
    static constexpr double WHEEL_ZOOM_OUT = 0.88;
    // The share of each new velocity sample in the drag's smoothed speed.
    static constexpr double VELOCITY_SAMPLE_SHARE = 0.65;
    static constexpr double MARKER_REACH_MIN = 20.0; // px

    // What the gestures read of the map around them and ask of it.
    class Host {
      public:
        // The sites near the camera, as the last refresh left them.
        virtual const WorldVillageList &visible_villages() const = 0;
        // The dots of the last drawn pass, in drawing order.
        virtual const std::vector<MovementMarker> &drawn_movement_markers() const = 0;
        // Either may be null (no terrain cache, no game yet).
        virtual const WorldTerrain *terrain_cache() const = 0;
        virtual const GameManager *game() const = 0;

        // Where the search panel stands now, while it shows.
        virtual std::optional<QRectF> visible_search_panel() const = 0;
        virtual void hide_search_panel() = 0;
        virtual bool floating_menu_open() const = 0;
        virtual void hide_floating_menu() = 0;
        // A tap found something with a menu of its own.
        virtual void open_tap_menu(const MapTap &tap) = 0;
        // The coordinates label names a cell.
        virtual void show_coords(QPoint cell) = 0;
        // A drag or pinch step moved the camera: the visible sites, the open
        // menu and the drawing follow.
        virtual void camera_moved() = 0;
        virtual void request_redraw() = 0;

      protected:
        Host() = default;
        ~Host() = default;
        Host(const Host &) = default;
        Host &operator=(const Host &) = default;
    };

    MapGestures(MapCamera &camera, Host &host) : m_camera(camera), m_host(host) {}

    // Fingers down on the map with their last positions, in the order they
    // went down.
    std::vector<std::pair<int, QPointF>> touches;
    bool is_tap = false;
    QPointF drag_start_pos;
    QPointF drag_start_cam; // cells
    double drag_distance = 0.0;
    double drag_threshold = DRAG_THRESHOLD;
    QPointF last_drag_pos;
    qint64 last_drag_time_msec = 0;
    // 0: no reference for the next pinch step yet.
    double last_pinch_distance = 0.0;
    // A press closed the search panel: the rest of that gesture is swallowed.
    bool search_dismiss_pointer_active = false;

    bool holds_finger(int id) const;

    // The map's input handler; true when it took the event.
    bool handle(const MapPointer &input);

    // A touch press or release. A release is handled alike whether or not
    // the finger is held (the main screen hands over the lifts it withholds).
    void _handle_screen_touch(int id, QPointF pos, bool pressed, qint64 time_msec);
    void _handle_screen_drag(int id, QPointF pos, qint64 time_msec);
    void _begin_drag(QPointF pos, qint64 time_msec);
    void _drag_to(QPointF pos, qint64 time_msec);
    void _finish_drag(QPointF pos, qint64 time_msec);
    // One wheel step: the zoom's goal, which the frame update eases toward.
    void zoom_wheel(bool up);
    // Between the first two fingers; 0 with fewer.
    double get_pinch_distance() const;
    // Drops every finger and ends the drag, the tap and the pressed site.
    void end_gesture();

    MapTap _on_map_tapped(QPointF pos);
    // The site in the cell under the point (its hit area is its own cell,
    // though its picture spreads wider); null when none.
    std::shared_ptr<WorldVillage> _village_at_screen_position(QPointF pos) const;
    // The nearest dot within reach; the first drawn wins a tie.
    std::optional<MovementMarker> _movement_marker_at_screen_position(QPointF pos) const;
    // How far from a dot a tap still hits it: max(12 x zoom + 12, 20) px.
    static double marker_reach(double zoom);

  private:
    std::shared_ptr<WorldVillage> village_in_cell(QPoint cell) const;
    std::vector<std::pair<int, QPointF>>::iterator finger(int id);

    MapCamera &m_camera;
    Host &m_host;
};
