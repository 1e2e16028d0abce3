#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWindow>

#include <functional>
#include <vector>

class QEvent;
class QWidget;

// One pointer event as the main screen's input handler reads it.
struct PointerInput {
    enum class Kind {
        touch_press,
        touch_release,
        touch_drag,
        mouse_press, // wheel steps come as presses of the wheel buttons
        mouse_release,
        mouse_motion,
        pan_gesture,
        other, // keys and everything else
    };
    enum class Button { none, left, wheel_up, wheel_down, other };

    Kind kind = Kind::other;
    Button button = Button::none;
    int finger = 0;
    // In the main screen's own coordinates.
    QPoint point;
    // The platform's event, for steps that need more of it.
    QEvent *event = nullptr;
    // A mouse event that a touch screen made for a finger: the finger's own
    // touch event has been routed already.
    bool touch_twin = false;

    bool is_touch() const {
        return kind == Kind::touch_press || kind == Kind::touch_release || kind == Kind::touch_drag;
    }
    bool is_mouse_button() const { return kind == Kind::mouse_press || kind == Kind::mouse_release; }
    bool is_pointer() const { return is_touch() || is_mouse_button() || kind == Kind::mouse_motion; }
    bool is_press() const { return kind == Kind::touch_press || kind == Kind::mouse_press; }
};

// Whether a pointer event comes from a finger: a touch event, or a mouse
// event that the platform made for one.
bool is_touch_pointer(const QEvent *event);

// The main screen's one input handler: it sees every raw event of the
// screen's window once, before any control does (an application-wide filter
// would see a mouse event again at each parent it travels to). It runs its
// steps in order; a step lets the event go on to the next step, stops the
// handler (the controls still get the event) or swallows it (no control
// gets it, and no later step runs).
class InputRouter : public QObject {
    Q_OBJECT
  public:
    enum class Verdict { go_on, stop, swallow };
    using Step = std::function<Verdict(const PointerInput &)>;

    // Watches the window that shows `root`, following it when the root moves
    // to another window or its top-level widget makes its window anew (as Qt
    // does when the first GL view joins it).
    explicit InputRouter(QWidget *root);

    // Adds a step at its place in the order: steps run by ascending number,
    // equal numbers in the order they were added.
    void add_step(int order, Step step);
    int step_count() const { return static_cast<int>(m_steps.size()); }

    // Runs the steps over one event; true when a step swallowed it.
    bool route(const PointerInput &input);
    // Reads a platform event into the inputs it carries: one per changed
    // finger of a touch event, one per whole wheel step (120 units of
    // angle, the rest kept for the next turn), one for anything else.
    std::vector<PointerInput> classify(QEvent *event);
    static constexpr int WHEEL_STEP_ANGLE = 120;

    QWindow *watched_window() const { return m_window; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void follow_window();

    struct OrderedStep {
        int order;
        Step step;
    };
    // Whether the last routed touch press, release and drag were swallowed:
    // a finger's mouse twin shares its verdict, so a swallowed finger never
    // clicks.
    bool swallowed_touch(PointerInput::Kind twin_kind) const;

    QWidget *m_root;
    QPointer<QWidget> m_top;
    QPointer<QWindow> m_window;
    std::vector<OrderedStep> m_steps;
    int m_wheel_rest = 0;
    bool m_touch_press_swallowed = false;
    bool m_touch_release_swallowed = false;
    bool m_touch_drag_swallowed = false;
};
