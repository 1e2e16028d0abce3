#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QPointingDevice;
class QScrollArea;
class QWidget;

// Drag-to-scroll for one scroll container: a press on the list or on a
// control inside it that lets the container see touches, followed by a move
// of at least the dead zone, scrolls the list with the finger; the control
// under the finger then gets its press taken back (it sees a release far
// outside itself, so a button does not click). A shorter move stays a tap.
//
// The one exception is decided once, as the drag leaves the dead zone, by the
// axis it went mostly along so far: a drag that started on a control with a
// drag axis of its own (a slider, a scroll bar: MobileScroll::drag_axes) and
// went along that axis belongs to the control. The list does not move; the
// control gets the press, every move and the release, the press being the
// one that puts its handle under the finger, so that its value follows it.
// Until the drag is decided such a control sees nothing, so a drag the list
// takes leaves it as it was; a tap hands it the press at the release.
// A drag this list has no room for, along an axis that a list around it
// scrolls in, moves that list instead (a sideways row inside a tall list).
// A drag whose release never comes (the screen may keep it) ends at the next
// move without a button or the next press: its control lets go first.
class ScrollDrag : public QObject {
    Q_OBJECT
  public:
    static constexpr const char *NAME = "ScrollDrag";

    // The scroll container's drag, made on first use; null for none.
    static ScrollDrag *of(QScrollArea *scroll, bool create);

    void set_dead_zone(int pixels) { m_dead_zone = pixels; }
    int dead_zone() const { return m_dead_zone; }
    // Starts watching a control inside the container for presses.
    void watch(QWidget *control);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // Who takes the drag once it has left the dead zone.
    enum class Owner { undecided, list, outer_list, control };

    explicit ScrollDrag(QScrollArea *scroll);
    void begin_press(QObject *watched, const QMouseEvent *press);
    void claim(QPoint moved);
    void take_back_press();
    void hand_press_to_control(bool dragging);
    void start_following();
    void follow(QPoint moved);
    void let_go();
    void end_press();

    QScrollArea *m_scroll;
    int m_dead_zone = 0;
    bool m_pressed = false;
    bool m_sending = false;
    Owner m_owner = Owner::undecided;
    QPointF m_press_local;
    QPointF m_press_global;
    quint64 m_press_time = 0;
    Qt::KeyboardModifiers m_press_modifiers;
    const QPointingDevice *m_press_device = nullptr;
    QPoint m_start_values;
    QPointer<QWidget> m_press_target;
    // The control with a drag axis that the press is held back from.
    QPointer<QWidget> m_held_for;
    QPointer<ScrollDrag> m_outer;
};
