#pragma once

#include "map/3d/RigInput.h"
#include "map/3d/SceneNode.h"

#include <QObject>
#include <QPointF>
#include <QVector3D>

#include <functional>
#include <utility>
#include <vector>

// The 3D map's orbit camera: a target point on the ground seen from a
// distance, a heading (yaw) and a downward tilt (negative pitch). Gestures,
// keys and buttons move only the targets; every frame the current values
// glide toward them. The rig drives three nodes found under its own node by
// name: YawNode, its child PitchNode and the camera below that.
class OrbitCameraController3D : public QObject {
    Q_OBJECT

  public:
    static constexpr double DRAG_THRESHOLD = 12.0;
    // Marks a press that has become a gesture and can no longer be a tap.
    static constexpr double GESTURE_DRAG = 999.0;
    static constexpr qint64 SETTLE_MSEC = 220;
    static inline const QVector3D GROUND_MISS{99999.0f, 0.0f, 99999.0f};

    // Takes the rig's node (named CameraRig by the scene); the nodes below it
    // are looked up once here. Any of them may be missing.
    explicit OrbitCameraController3D(SceneNode *rig_node, QObject *parent = nullptr);

    // The standard node chain CameraRig > YawNode > PitchNode > Camera.
    static std::unique_ptr<SceneNode> make_rig_nodes();

    // Settings.
    double min_distance = 4.0;
    double max_distance = 480.0;
    double default_distance = 45.0;
    double min_pitch_deg = 20.0;
    double max_pitch_deg = 85.0;
    double default_pitch_deg = 48.0;
    double default_yaw_deg = 45.0;
    double pan_speed = 1.0;
    double rotate_speed = 0.008;
    double pitch_speed = 0.007;
    double smooth_factor = 16.0;

    // Camera values (angles in radians).
    QVector3D target_pos;
    QVector3D current_pos;
    double target_yaw = 0.0;
    double current_yaw = 0.0;
    double target_pitch = 0.0;
    double current_pitch = 0.0;
    double target_distance = 0.0;
    double current_distance = 0.0;

    // Gesture state.
    std::vector<std::pair<int, QPointF>> touches;
    bool is_panning = false;
    bool is_orbiting = false;
    QVector3D pan_velocity;
    double total_drag_distance = 0.0;
    double initial_pinch_dist = 0.0;
    double initial_touch_angle = 0.0;
    double initial_midpoint_y = 0.0;
    double initial_yaw_at_twist = 0.0;
    qint64 two_finger_release_msec = 0;

    bool is_in_top_down_view = false;

    // The camera node, null when the scene lacks it.
    SceneNode *camera = nullptr;

    // One frame of the glide.
    void process(double delta);
    // Feeds one event; true when the rig used it.
    bool handle_unhandled_input(const RigInputEvent &event);
    // More than DRAG_THRESHOLD pixels moved by the current press.
    bool is_dragged() const { return total_drag_distance > DRAG_THRESHOLD; }

    void zoom_in(double step = 0.8);
    void zoom_out(double step = 1.25);
    void pitch_up(double step_deg = 12.0);
    void pitch_down(double step_deg = 12.0);
    void toggle_top_down_view();
    void reset_to_north();
    void cycle_pitch_preset();
    void focus_on_position(const QVector3D &position, bool immediate = false);
    void set_distance(double distance, bool immediate = false);
    // The ground point under a screen point, GROUND_MISS when there is none.
    QVector3D get_ground_intersection(const QPointF &screen) const;

    // The camera's offset from the target for the given values.
    static QVector3D camera_offset(double distance, double yaw, double pitch);

    // The monotonic milliseconds the settling after a pinch is measured in;
    // tests set their own clock.
    void set_clock(std::function<qint64()> clock) { clock_ = std::move(clock); }

  signals:
    void camera_moved(QVector3D target, double yaw, double pitch, double distance);

  private:
    bool handle_touch_press(const rig_input::TouchPress &press);
    bool handle_touch_release(const rig_input::TouchRelease &release);
    bool handle_touch_drag(const rig_input::TouchDrag &drag);
    bool handle_mouse_button(const rig_input::MouseButton &button);
    bool handle_mouse_motion(const rig_input::MouseMotion &motion);
    bool handle_key(const rig_input::Key &key);
    void two_finger_gesture();
    void record_two_finger_reference();
    void pan(const QPointF &delta);
    void apply_transforms();
    double clamp_pitch(double pitch) const;
    double clamp_distance(double distance) const;
    // Where a touch is in `touches`, or -1.
    int touch_slot(int index) const;

    SceneNode *rig_node_ = nullptr;
    SceneNode *yaw_node_ = nullptr;
    SceneNode *pitch_node_ = nullptr;
    double saved_user_pitch_ = 0.0;
    double saved_user_yaw_ = 0.0;
    // Set once a second finger has come down during the current press;
    // until every finger is up and a new first press begins, no release
    // may count as a tap.
    bool multi_touch_press_ = false;
    std::function<qint64()> clock_;
};
