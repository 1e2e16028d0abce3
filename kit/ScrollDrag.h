#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QScrollArea;
class QWidget;

// Drag-to-scroll for one scroll container: a press on the list or on a
// control inside it that lets the container see touches, followed by a move
// of at least the dead zone, scrolls the list with the finger; the control
// under the finger then gets its press taken back (it sees a release far
// outside itself, so a button does not click). A shorter move stays a tap.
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
    explicit ScrollDrag(QScrollArea *scroll);
    void take_back_press();

    QScrollArea *m_scroll;
    int m_dead_zone = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_taking_back = false;
    QPoint m_press_global;
    QPoint m_start_values;
    QPointer<QWidget> m_press_target;
};
