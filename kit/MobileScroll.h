#pragma once

#include <QString>

class QObject;
class QScrollArea;
class QWidget;

// Touch behaviour inside scrolling lists: a finger that drags across the
// buttons and cards of a list scrolls the list, while a short tap still
// presses the control under it.
//
// Each control has a touch mode, kept as a mark on it:
//   stop   - takes the touch; the scroll container does not see it;
//   pass   - takes the touch, and the scroll container sees it too;
//   ignore - does not take it: a tap goes to what lies behind.
// A control without a mark counts as stop.
//
// A drag is decided once it leaves the dead zone, by the axis it went mostly
// along: one that started on a control with a drag axis of its own (a slider
// or a scroll bar, see drag_axes) and went along that axis moves the control
// and not the list; any other drag scrolls the list, also one that started
// on a button, a card or a field, which then does not act (ScrollDrag.h).
class MobileScroll {
  public:
    enum class TouchMode { stop, pass, ignore };

    // How far a drag travels before a container scrolls.
    static constexpr int DEAD_ZONE = 8;
    // Marks a picture that stays touchable inside a scrolling list.
    static constexpr const char *INTERACTIVE_TEXTURE_MARK = "interactive_texture";

    static void set_touch_mode(QWidget *control, TouchMode mode);
    static TouchMode touch_mode(const QWidget *control);

    // A container scrolls by dragging once it has a dead zone, in pixels: a
    // drag on it, or on a control inside it in pass mode, moves the list
    // once it has travelled that far. Without one (0, the start) it scrolls
    // only by its bars and the wheel.
    // A vertical list scroll over `body` that lets the panel under it show
    // through: no frame, no sideways bar, and the body as wide as the view
    // whatever its rows would like, so long texts wrap instead of running
    // out of sight. Returned without a parent.
    static QScrollArea *new_see_through_list(QWidget *body, const QString &name, int dead_zone);
    static void set_scroll_deadzone(QScrollArea *scroll, int pixels);
    static int scroll_deadzone(const QScrollArea *scroll);

    // Every scroll container under `root` (nested ones too) gets the dead
    // zone, and every control below it the child rule.
    static void configure_all_mobile_scrolls(QWidget *root);
    // The child rule over a node and everything below it.
    static void configure_mobile_scroll_branch(QObject *node);
    // The child rule on one control; nothing unless it sits inside a scroll
    // container and is not one itself.
    static void make_mobile_scroll_child_friendly(QWidget *control);

    static bool has_scroll_ancestor(const QWidget *control);

    // The axes a control drags along by itself inside a list: a slider or a
    // scroll bar along its orientation, while it is enabled and has a range
    // to move in; a list that scrolls by dragging (it has a dead zone) along
    // the axes it has room to scroll in. None for anything else.
    static Qt::Orientations drag_axes(const QWidget *control);
};
