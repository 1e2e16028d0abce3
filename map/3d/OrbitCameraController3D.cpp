/*
 * Turns touch, mouse and key events into target values for position, yaw, pitch and distance, and
 * eases the current values toward them. The input handlers write targets and gesture state;
 * process blends once per frame and writes the result to the nodes, so a new target shows only
 * from the next frame unless an immediate variant is used. Touch and mouse share is_panning,
 * pan_velocity and total_drag_distance, and the mouse handlers refuse events while a finger is
 * down. Pitch is stored as a negative angle, while the settings and presets give the tilt as
 * positive degrees.
 */
#include "map/3d/OrbitCameraController3D.h"

#include "map/3d/Projection.h"

#include <QElapsedTimer>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double PI = std::numbers::pi;
constexpr double ANGLE_TOLERANCE_DEG = 1e-9;

// Into [-pi, pi).
double wrap_angle(double angle) {
    // fmod keeps the sign of its first argument, so a negative remainder needs one more turn. For
    // 3pi/2 the sum is 5pi/2, the remainder pi/2 and the result -pi/2.
    double wrapped = std::fmod(angle + PI, 2.0 * PI);
    if (wrapped < 0.0)
        wrapped += 2.0 * PI;
    return wrapped - PI;
}

double lerp(double from, double to, double t) {
    return from + (to - from) * t;
}

double length(const QPointF &p) {
    return std::hypot(p.x(), p.y());
}

} // namespace

OrbitCameraController3D::OrbitCameraController3D(SceneNode *rig_node, QObject *parent)
    : QObject(parent), rig_node_(rig_node), clock_([] {
          // The timer is started anew on each call, so this yields the present reading of its
          // reference clock, not an elapsed time. Only the difference between two readings has a
          // meaning.
          QElapsedTimer timer;
          timer.start();
          return timer.msecsSinceReference();
      }) {
    if (rig_node_) {
        yaw_node_ = rig_node_->node_at(QStringLiteral("YawNode"));
        pitch_node_ = yaw_node_ ? yaw_node_->node_at(QStringLiteral("PitchNode")) : nullptr;
        if (pitch_node_)
            for (const auto &child : pitch_node_->children())
                if (child->kind == SceneNode::Kind::camera) {
                    camera = child.get();
                    break;
                }
    }
    // Target and current start out equal, so the first frames show the default view without
    // gliding into it.
    target_distance = current_distance = default_distance;
    target_pitch = current_pitch = qDegreesToRadians(-default_pitch_deg);
    target_yaw = current_yaw = qDegreesToRadians(default_yaw_deg);
    // Gives toggle_top_down_view a view to return to when the tilt is already steep before
    // anything was saved.
    saved_user_pitch_ = qDegreesToRadians(-48.0);
    saved_user_yaw_ = qDegreesToRadians(45.0);
    apply_transforms();
}

std::unique_ptr<SceneNode> OrbitCameraController3D::make_rig_nodes() {
    auto rig = std::make_unique<SceneNode>(QStringLiteral("CameraRig"));
    SceneNode *yaw = rig->add_child(std::make_unique<SceneNode>(QStringLiteral("YawNode")));
    SceneNode *pitch = yaw->add_child(std::make_unique<SceneNode>(QStringLiteral("PitchNode")));
    pitch->add_child(std::make_unique<SceneNode>(QStringLiteral("Camera"), SceneNode::Kind::camera));
    return rig;
}

// The same offset the node chain produces: the distance along z, turned by pitch about x, then by
// yaw about y. Distance 45, yaw 45 degrees and pitch -48 degrees give about (21.3, 33.4, 21.3).
QVector3D OrbitCameraController3D::camera_offset(double distance, double yaw, double pitch) {
    return QVector3D(float(distance * std::cos(pitch) * std::sin(yaw)), float(-distance * std::sin(pitch)),
                     float(distance * std::cos(pitch) * std::cos(yaw)));
}

// Negating the tilt swaps the limits: tilts of 20 to 85 degrees become pitches from -85 up to -20,
// so the maximum tilt is the lower bound.
double OrbitCameraController3D::clamp_pitch(double pitch) const {
    return std::clamp(pitch, qDegreesToRadians(-max_pitch_deg), qDegreesToRadians(-min_pitch_deg));
}

double OrbitCameraController3D::clamp_distance(double distance) const {
    return std::clamp(distance, min_distance, max_distance);
}

void OrbitCameraController3D::process(double delta) {
    // The share of the remaining way covered in this frame. With a factor of 16, a frame of 1/60 s
    // covers about 27 percent, and one of 1/16 s or longer lands on the target; the clamp prevents
    // overshoot.
    const double t = std::clamp(delta * smooth_factor, 0.0, 1.0);
    current_pos += (target_pos - current_pos) * float(t);
    if (rig_node_)
        rig_node_->position = current_pos;
    // Wrapping the difference turns the short way round: from 10 to 350 degrees the step is -20,
    // not 340. Neither yaw is itself kept within one turn.
    current_yaw += wrap_angle(target_yaw - current_yaw) * t;
    current_pitch = lerp(current_pitch, target_pitch, t);
    current_distance = lerp(current_distance, target_distance, t);
    // Glides on after a drag has ended, until the speed falls to 0.01 units per second. The target
    // moves after the blend above, so each glide step shows one frame later.
    if (!is_panning && pan_velocity.lengthSquared() > 0.0001f) {
        target_pos += pan_velocity * float(delta);
        // A long frame must stop the glide, never turn it backwards.
        pan_velocity *= float(std::max(0.0, 1.0 - 7.0 * delta));
    }
    apply_transforms();
}

void OrbitCameraController3D::apply_transforms() {
    // The view needs all three nodes, so nothing is written if one is missing. The rig node's
    // position is not set here but in process and focus_on_position.
    if (!yaw_node_ || !pitch_node_ || !camera)
        return;
    yaw_node_->rotation =
        QQuaternion::fromAxisAndAngle(0.0f, 1.0f, 0.0f, float(qRadiansToDegrees(current_yaw)));
    pitch_node_->rotation =
        QQuaternion::fromAxisAndAngle(1.0f, 0.0f, 0.0f, float(qRadiansToDegrees(current_pitch)));
    camera->position = QVector3D(0.0f, 0.0f, float(current_distance));
}

void OrbitCameraController3D::pan(const QPointF &delta) {
    // Scaling by distance keeps the drag in step with the zoom: at distance 45 a pixel moves the
    // target 0.072 units, at 90 twice that.
    const double factor = current_distance * 0.0016 * pan_speed;
    // The directions come from the yaw now on screen, not from the target yaw, so a drag during a
    // turn still follows what the user sees.
    const double y = current_yaw;
    const QVector3D forward(float(-std::sin(y)), 0.0f, float(-std::cos(y)));
    const QVector3D right(float(std::cos(y)), 0.0f, float(-std::sin(y)));
    // The target moves against a sideways drag, so the ground appears to follow the pointer.
    const QVector3D move = (-right * float(delta.x()) + forward * float(delta.y())) * float(factor);
    target_pos += move;
    // Becomes the glide speed in units per second, as if thirty such steps were made each second.
    pan_velocity = move * 30.0f;
}

int OrbitCameraController3D::touch_slot(int index) const {
    for (size_t i = 0; i < touches.size(); ++i)
        if (touches[i].first == index)
            return int(i);
    return -1;
}

bool OrbitCameraController3D::handle_unhandled_input(const RigInputEvent &event) {
    return std::visit(
        [this](const auto &e) -> bool {
            using T = std::decay_t<decltype(e)>;
            // The last branch takes any type not named before it as a key, so a new event type
            // needs its own branch above that one.
            if constexpr (std::is_same_v<T, rig_input::TouchPress>)
                return handle_touch_press(e);
            else if constexpr (std::is_same_v<T, rig_input::TouchRelease>)
                return handle_touch_release(e);
            else if constexpr (std::is_same_v<T, rig_input::TouchDrag>)
                return handle_touch_drag(e);
            else if constexpr (std::is_same_v<T, rig_input::MouseButton>)
                return handle_mouse_button(e);
            else if constexpr (std::is_same_v<T, rig_input::MouseMotion>)
                return handle_mouse_motion(e);
            else
                return handle_key(e);
        },
        event);
}

// Needs at least two entries in touches. It reads the first two, so a third finger takes no part
// in the measurements.
void OrbitCameraController3D::record_two_finger_reference() {
    const QPointF p1 = touches[0].second;
    const QPointF p2 = touches[1].second;
    initial_pinch_dist = length(p2 - p1);
    initial_touch_angle = std::atan2(p2.y() - p1.y(), p2.x() - p1.x());
    initial_midpoint_y = (p1.y() + p2.y()) / 2.0;
    initial_yaw_at_twist = target_yaw;
}

bool OrbitCameraController3D::handle_touch_press(const rig_input::TouchPress &press) {
    is_orbiting = false;
    const int slot = touch_slot(press.index);
    // A repeated press of a known index updates its entry; a second entry would survive the
    // release and leave a finger down for good.
    if (slot >= 0)
        touches[size_t(slot)].second = press.position;
    else
        touches.emplace_back(press.index, press.position);
    pan_velocity = QVector3D();
    if (touches.size() == 1) {
        total_drag_distance = 0.0;
        is_panning = true;
        multi_touch_press_ = false;
    } else {
        // A value beyond DRAG_THRESHOLD makes is_dragged true at once, however little the fingers
        // move.
        total_drag_distance = GESTURE_DRAG;
        is_panning = false;
        multi_touch_press_ = true;
        record_two_finger_reference();
    }
    return true;
}

bool OrbitCameraController3D::handle_touch_release(const rig_input::TouchRelease &release) {
    is_orbiting = false;
    const size_t before = touches.size();
    const int slot = touch_slot(release.index);
    if (slot >= 0)
        touches.erase(touches.begin() + slot);
    // Once a second finger came down, the fingers left behind finish a
    // gesture, never a tap.
    const double restart = multi_touch_press_ ? GESTURE_DRAG : 0.0;
    if (touches.size() == 1) {
        // Going from two fingers to one starts the settling time, during which handle_touch_drag
        // ignores the finger left behind. Otherwise the uneven lifting of a pinch would shift the
        // map.
        if (slot >= 0 && before >= 2) {
            two_finger_release_msec = clock_();
            is_panning = false;
        } else {
            is_panning = true;
        }
        total_drag_distance = restart;
        pan_velocity = QVector3D();
        initial_pinch_dist = 0.0;
    } else if (touches.empty()) {
        // total_drag_distance is left as it is, so is_dragged can still tell a tap from a drag
        // after the last finger is up.
        is_panning = false;
        is_orbiting = false;
        pan_velocity = QVector3D();
        initial_pinch_dist = 0.0;
    }
    return true;
}

bool OrbitCameraController3D::handle_touch_drag(const rig_input::TouchDrag &drag) {
    is_orbiting = false;
    const int slot = touch_slot(drag.index);
    if (slot >= 0)
        touches[size_t(slot)].second = drag.position;
    else
        touches.emplace_back(drag.index, drag.position);
    if (touches.size() == 1) {
        // Zero means no pinch has ended yet. After a release at 1000 ms, a drag at 1219 is
        // swallowed and one at 1220 pans.
        if (two_finger_release_msec > 0 && clock_() - two_finger_release_msec < SETTLE_MSEC) {
            pan_velocity = QVector3D();
            return true;
        }
        is_panning = true;
        // Adds up the path, not the distance from the start: 7 pixels out and 6 back make 13,
        // which counts as dragged.
        total_drag_distance += length(drag.relative);
        pan(drag.relative);
        return true;
    }
    two_finger_gesture();
    return true;
}

// Works in increments: each reference is replaced after use, so an event applies only the change
// since the one before it.
void OrbitCameraController3D::two_finger_gesture() {
    is_panning = false;
    pan_velocity = QVector3D();
    total_drag_distance = GESTURE_DRAG;
    const QPointF p1 = touches[0].second;
    const QPointF p2 = touches[1].second;

    const double distance = length(p2 - p1);
    // Fingers closer than 5 pixels would make the ratio jump or divide by zero, so the zoom waits
    // and keeps its old reference.
    if (initial_pinch_dist > 5.0 && distance > 5.0) {
        const double f = initial_pinch_dist / distance;
        // Spreading the fingers from 100 to 125 pixels gives f = 0.8 and a factor of 0.81,
        // bringing a distance of 45 to 36.45.
        target_distance = clamp_distance(target_distance * (1.0 + (f - 1.0) * 0.95));
        initial_pinch_dist = distance;
    }

    const double angle = std::atan2(p2.y() - p1.y(), p2.x() - p1.x());
    // The wrap is needed because atan2 jumps between pi and -pi, which would otherwise spin the
    // view by more than a turn.
    target_yaw = initial_yaw_at_twist - 1.35 * wrap_angle(angle - initial_touch_angle);
    initial_touch_angle = angle;
    initial_yaw_at_twist = target_yaw;

    const double midpoint_y = (p1.y() + p2.y()) / 2.0;
    // A midpoint moving to larger y flattens the view: 10 pixels raise the pitch by 0.098 radians,
    // about 5.6 degrees.
    target_pitch = clamp_pitch(target_pitch + (midpoint_y - initial_midpoint_y) * pitch_speed * 1.4);
    initial_midpoint_y = midpoint_y;
}

bool OrbitCameraController3D::handle_mouse_button(const rig_input::MouseButton &button) {
    if (!touches.empty())
        return false;
    using rig_input::Button;
    switch (button.button) {
    case Button::right:
    case Button::middle:
        is_orbiting = button.pressed;
        if (button.pressed) {
            is_panning = false;
            total_drag_distance = GESTURE_DRAG;
        }
        return true;
    case Button::left:
        if (button.pressed) {
            is_orbiting = false;
            is_panning = true;
            total_drag_distance = 0.0;
            pan_velocity = QVector3D();
            multi_touch_press_ = false;
        } else {
            is_panning = false;
        }
        // The left button is reported as not used even though it starts a pan, so the caller can
        // still treat it as a click. Unlike a touch release, letting go keeps pan_velocity and the
        // map glides on.
        return false;
    case Button::wheel_up:
        zoom_in();
        total_drag_distance = GESTURE_DRAG;
        return true;
    case Button::wheel_down:
        zoom_out();
        total_drag_distance = GESTURE_DRAG;
        return true;
    case Button::other:
        break;
    }
    return false;
}

bool OrbitCameraController3D::handle_mouse_motion(const rig_input::MouseMotion &motion) {
    if (!touches.empty())
        return false;
    // Both the remembered press and a button still held are required; the check further down ends
    // an orbit whose release event never arrived.
    if (is_orbiting && (motion.right_held || motion.middle_held)) {
        total_drag_distance = GESTURE_DRAG;
        target_yaw -= motion.relative.x() * rotate_speed;
        target_pitch = clamp_pitch(target_pitch - motion.relative.y() * rotate_speed);
        return true;
    }
    if (is_panning && motion.left_held) {
        total_drag_distance += length(motion.relative);
        pan(motion.relative);
        return true;
    }
    if (!motion.right_held && !motion.middle_held)
        is_orbiting = false;
    return false;
}

bool OrbitCameraController3D::handle_key(const rig_input::Key &key) {
    if (!key.pressed)
        return false;
    switch (key.key) {
    case Qt::Key_Q:
        target_yaw += qDegreesToRadians(22.5);
        return true;
    case Qt::Key_E:
        target_yaw -= qDegreesToRadians(22.5);
        return true;
    case Qt::Key_R:
        reset_to_north();
        return true;
    case Qt::Key_PageUp:
        pitch_up();
        return true;
    case Qt::Key_PageDown:
        pitch_down();
        return true;
    case Qt::Key_Equal:
        zoom_in();
        return true;
    case Qt::Key_Plus:
        // Plus counts only from the keypad; any other plus is reported as not used.
        if (!key.keypad)
            return false;
        zoom_in();
        return true;
    case Qt::Key_Minus:
        zoom_out();
        return true;
    default:
        return false;
    }
}

void OrbitCameraController3D::zoom_in(double step) {
    target_distance = clamp_distance(target_distance * step);
}

void OrbitCameraController3D::zoom_out(double step) {
    target_distance = clamp_distance(target_distance * step);
}

// Up means toward the horizon: a tilt of 48 degrees becomes 36. The sum is done in positive
// degrees and negated again for storage.
void OrbitCameraController3D::pitch_up(double step_deg) {
    const double tilt = std::clamp(qRadiansToDegrees(-target_pitch) - step_deg, min_pitch_deg, max_pitch_deg);
    target_pitch = -qDegreesToRadians(tilt);
}

void OrbitCameraController3D::pitch_down(double step_deg) {
    const double tilt = std::clamp(qRadiansToDegrees(-target_pitch) + step_deg, min_pitch_deg, max_pitch_deg);
    target_pitch = -qDegreesToRadians(tilt);
}

void OrbitCameraController3D::toggle_top_down_view() {
    // A tilt of 82 degrees or more counts as top-down even when reached by hand; the toggle then
    // returns to the last saved view instead of saving this one.
    if (is_in_top_down_view || std::abs(qRadiansToDegrees(target_pitch)) + ANGLE_TOLERANCE_DEG >= 82.0) {
        is_in_top_down_view = false;
        target_pitch = saved_user_pitch_;
        target_yaw = saved_user_yaw_;
        return;
    }
    // Must be saved before the pitch is replaced below. The yaw is kept, so the heading does not
    // change on the way in.
    saved_user_pitch_ = target_pitch;
    saved_user_yaw_ = target_yaw;
    is_in_top_down_view = true;
    target_pitch = qDegreesToRadians(-85.0);
}

void OrbitCameraController3D::reset_to_north() {
    target_yaw = qDegreesToRadians(45.0);
    target_pitch = qDegreesToRadians(-default_pitch_deg);
}

void OrbitCameraController3D::cycle_pitch_preset() {
    // Degrees that went through radians land a hair off the preset they
    // were set to; the tolerance keeps 60 degrees at 60.
    const double tilt = qRadiansToDegrees(-target_pitch) + ANGLE_TOLERANCE_DEG;
    // The presets run 28, 48, 72 and back to 28. A tilt between them goes by range: 40 leads to
    // 72, and 60 to 28.
    const double next = tilt < 36.0 ? 48.0 : tilt < 60.0 ? 72.0 : 28.0;
    target_pitch = -qDegreesToRadians(next);
}

void OrbitCameraController3D::focus_on_position(const QVector3D &position, bool immediate) {
    // The height is dropped, so the target stays on the ground plane whatever point is given.
    target_pos = QVector3D(position.x(), 0.0f, position.z());
    if (!immediate)
        return;
    current_pos = target_pos;
    if (rig_node_)
        rig_node_->position = current_pos;
}

void OrbitCameraController3D::set_distance(double distance, bool immediate) {
    target_distance = clamp_distance(distance);
    if (!immediate)
        return;
    current_distance = target_distance;
    // Written directly so that the camera node is already right before the next process call.
    if (camera)
        camera->position = QVector3D(0.0f, 0.0f, float(current_distance));
}

QVector3D OrbitCameraController3D::get_ground_intersection(const QPointF &screen) const {
    if (!camera)
        return GROUND_MISS;
    // The ray starts from the camera node as it stands now, so during a glide the answer matches
    // the current view, not the targets.
    const auto hit = projection::intersect_ground(projection::ray_from_screen(*camera, screen));
    return hit ? *hit : GROUND_MISS;
}
