#pragma once

#include <QPointF>

#include <variant>

// The input the camera rig understands, as small records rather than Qt
// events, so gestures can be replayed in tests. The map's view turns its Qt
// events into these.
namespace rig_input {

struct TouchPress {
    int index = 0;
    QPointF position;
};

struct TouchRelease {
    int index = 0;
    QPointF position;
};

// A finger's motion: its new position and how far it moved since its
// previous drag event.
struct TouchDrag {
    int index = 0;
    QPointF position;
    QPointF relative;
};

enum class Button { left, right, middle, wheel_up, wheel_down, other };

// A button going down or up; one wheel step arrives as a wheel button.
struct MouseButton {
    Button button = Button::left;
    bool pressed = true;
    QPointF position;
};

struct MouseMotion {
    QPointF position;
    QPointF relative;
    bool left_held = false;
    bool right_held = false;
    bool middle_held = false;
};

// A key by its Qt::Key code; `keypad` for the keypad's own keys.
struct Key {
    int key = 0;
    bool pressed = true;
    bool keypad = false;
};

} // namespace rig_input

using RigInputEvent = std::variant<rig_input::TouchPress, rig_input::TouchRelease, rig_input::TouchDrag,
                                   rig_input::MouseButton, rig_input::MouseMotion, rig_input::Key>;
