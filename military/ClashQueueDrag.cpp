// The training strip's long-press drag: a queue card held still lifts, follows
// the finger and trades places with the neighbours it passes; the drop moves
// the entry (or puts the strip back). Also the strip's and the list's wheel.
#include "military/ClashTrainingModal.h"

#include "kit/MobileScroll.h"
#include "military/CardScale.h"
#include "military/QueueReorder.h"

#include <QBoxLayout>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// Searches the cards by pointer first and then the row's layout. Returns -1 for a null card or one
// found in neither, which callers take as no position.
qsizetype ClashTrainingModal::queue_card_position(const QWidget *card) const {
    if (!card)
        return -1;
    for (std::size_t i = 0; i < m_queue_cards.size(); ++i)
        if (m_queue_cards[i] == card)
            return qsizetype(i);
    if (m_queue_row && m_queue_row->layout())
        return m_queue_row->layout()->indexOf(const_cast<QWidget *>(card));
    return -1;
}

// True means the event is taken; on false eventFilter hands it to the base class. A press here
// just arms the long press: the lift itself happens in long_press_step, once enough frame time has
// passed.
bool ClashTrainingModal::_clash_on_queue_card_input(QEvent *event, QWidget *card) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // While a minus is held or a move still waits for its answer, any armed press is dropped, so
    // no new drag can start from an order that is not yet settled.
    if (m_minus_hold.active() || m_moves_waiting > 0) {
        m_pressed_queue_idx = -1;
        m_reorder_press_timer = 0.0;
        return false;
    }
    switch (type) {
    case QEvent::MouseButtonPress: {
        if (mouse->button() != Qt::LeftButton)
            return false;
        const qsizetype position = queue_card_position(card);
        if (position < 0)
            return false;
        m_pressed_queue_idx = position;
        m_reorder_start_idx = position;
        m_reorder_press_timer = 0.0;
        // Where on the card the finger landed. drag_step subtracts it, so the card hangs from the
        // point where it was grabbed.
        m_drag_offset = mouse->position();
        m_pointer_global = mouse->globalPosition();
        m_press_global = m_pointer_global;
        // Taken, so the card keeps the moves and the release that follow.
        return true;
    }
    case QEvent::MouseMove:
        m_pointer_global = mouse->globalPosition();
        // Moved before it lifted: the finger scrolls the strip instead.
        if (!m_reorder_mode && m_pressed_queue_idx >= 0 &&
            (m_pointer_global - m_press_global).manhattanLength() > MobileScroll::DEAD_ZONE) {
            m_pressed_queue_idx = -1;
            m_reorder_press_timer = 0.0;
        }
        return m_reorder_mode;
    case QEvent::MouseButtonRelease:
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (m_reorder_mode) {
            _clash_end_reorder();
            return true;
        }
        // Released before the lift: a plain tap, which disarms the press and is passed on.
        m_pressed_queue_idx = -1;
        m_reorder_press_timer = 0.0;
        return false;
    default:
        return false;
    }
}

void ClashTrainingModal::long_press_step(double delta) {
    if (m_pressed_queue_idx < 0 || m_reorder_mode || m_minus_hold.active())
        return;
    const auto cards = qsizetype(m_queue_cards.size());
    // A single card has nowhere to go and never lifts. The other tests catch a queue that shrank,
    // or a card that was deleted, while the finger was down.
    if (cards <= 1 || m_pressed_queue_idx >= cards || !m_queue_cards[std::size_t(m_pressed_queue_idx)]) {
        m_pressed_queue_idx = -1;
        m_reorder_press_timer = 0.0;
        return;
    }
    m_reorder_press_timer += delta;
    if (!QueueReorder::long_press_lifts(m_reorder_press_timer, cards))
        return;
    m_reorder_mode = true;
    m_dragging_idx = m_pressed_queue_idx;
    m_reorder_start_idx = m_pressed_queue_idx;
    // Starts from the card's resting height, from which drag_step moves it on frame by frame.
    m_drag_top = m_queue_cards[std::size_t(m_dragging_idx)]->y();
    // The finger now carries the card: the strip must not take the drag.
    MobileScroll::set_scroll_deadzone(m_strip, 0);
}

void ClashTrainingModal::swap_cards(qsizetype a, qsizetype b) {
    auto *row = m_queue_row ? qobject_cast<QBoxLayout *>(m_queue_row->layout()) : nullptr;
    if (!row)
        return;
    // The cards, their unit ids and the layout must change together, because an index has to mean
    // the same card in all three.
    std::swap(m_queue_cards[std::size_t(a)], m_queue_cards[std::size_t(b)]);
    std::swap(m_queue_card_units[std::size_t(a)], m_queue_card_units[std::size_t(b)]);
    const qsizetype low = std::min(a, b);
    const qsizetype high = std::max(a, b);
    QWidget *first = m_queue_cards[std::size_t(low)];
    QWidget *second = m_queue_cards[std::size_t(high)];
    // Both leave before either returns, and the lower index returns first. Swapping 1 and 2 in A B
    // C D leaves A D, then A C D, then A C B D; inserting at 2 first would end as A C D B.
    row->removeWidget(first);
    row->removeWidget(second);
    row->insertWidget(int(low), first);
    row->insertWidget(int(high), second);
    // The new places now, so this frame's pose is measured from them.
    row->activate();
}

void ClashTrainingModal::drag_step() {
    if (!m_reorder_mode || !m_queue_row)
        return;
    const auto cards = qsizetype(m_queue_cards.size());
    if (m_dragging_idx < 0 || m_dragging_idx >= cards)
        return;
    // A deleted card turns its QPointer null. The frame is then given up before anything is moved
    // or measured.
    for (const QPointer<QWidget> &card : m_queue_cards)
        if (!card)
            return;
    if (m_strip) {
        QWidget *view = m_strip->viewport();
        const double step =
            QueueReorder::edge_scroll(view->mapFromGlobal(m_pointer_global).x(), view->width());
        if (step != 0.0) {
            QScrollBar *bar = m_strip->horizontalScrollBar();
            bar->setValue(bar->value() + int(step));
        }
    }
    // Mapped after the edge scroll, since moving the bar shifts the row under a finger that stays
    // still.
    const QPointF pointer = m_queue_row->mapFromGlobal(m_pointer_global);
    const double left = pointer.x() - m_drag_offset.x();
    m_drag_top =
        QueueReorder::float_toward(m_drag_top, pointer.y() - m_drag_offset.y() - QueueReorder::FLOAT_ABOVE);

    // Centres of the layout places, not of the shifted drawing. The row runs right to left, so the
    // values fall as the index grows.
    std::vector<double> centres;
    centres.reserve(std::size_t(cards));
    for (const QPointer<QWidget> &card : m_queue_cards)
        centres.push_back(QRectF(card->geometry()).center().x());
    QWidget *dragged = m_queue_cards[std::size_t(m_dragging_idx)];
    // The floating card's own centre decides the swap, not the finger, so it makes no difference
    // where the card was grabbed.
    const qsizetype next =
        QueueReorder::swapped_position(centres, m_dragging_idx, left + dragged->width() / 2.0);
    if (next != m_dragging_idx) {
        swap_cards(m_dragging_idx, next);
        m_dragging_idx = next;
    }

    const qint64 now = QDeadlineTimer::current().deadline();
    for (qsizetype i = 0; i < cards; ++i) {
        QWidget *card = m_queue_cards[std::size_t(i)];
        if (i == m_dragging_idx) {
            card->raise();
            // The offset is counted from the layout place: a card placed at x = 212 that should
            // appear at 250 is moved by 38. After a swap card->x() is already the new place, so
            // the card stays under the finger.
            CardScale::of(card)->set_pose(QueueReorder::LIFT_SCALE, 0.0,
                                          QPointF(left - card->x(), m_drag_top - card->y()));
        } else {
            CardScale::of(card)->set_pose(1.0, QueueReorder::wobble_radians(now, i), QPointF());
        }
    }
}

void ClashTrainingModal::leave_reorder() {
    // Read before the flag is cleared: the strip's dead zone was lowered only if a card really
    // lifted, and only then has to be put back.
    const bool was_reordering = m_reorder_mode;
    m_reorder_mode = false;
    m_pressed_queue_idx = -1;
    m_reorder_start_idx = -1;
    m_dragging_idx = -1;
    m_reorder_press_timer = 0.0;
    for (const QPointer<QWidget> &card : m_queue_cards)
        if (card)
            if (CardScale *look = CardScale::find(card))
                look->rest();
    if (was_reordering)
        MobileScroll::set_scroll_deadzone(m_strip, MobileScroll::DEAD_ZONE);
}

void ClashTrainingModal::_clash_end_reorder() {
    if (!m_reorder_mode && m_pressed_queue_idx < 0)
        return;
    // Worked out before leave_reorder, which resets both indexes to -1.
    const std::optional<QueueReorder::Move> move =
        QueueReorder::drop_move(m_reorder_mode, m_reorder_start_idx, m_dragging_idx);
    leave_reorder();
    // A refused move, or none, puts every card back where the queue has it.
    if (move)
        _clash_move_queue_item(move->from, move->to);
    else
        _refresh_clash_queue_ui(true);
}

void ClashTrainingModal::scroll_by_wheel(QWheelEvent *wheel, QScrollBar *bar, bool sideways) {
    // Accepted before the early return, so a turn too small for a step does not travel on to a
    // widget behind.
    wheel->accept();
    const QPoint angle = wheel->angleDelta();
    // Whichever axis the wheel turned most.
    const int turned = std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
    const int steps = QueueReorder::wheel_steps(turned, m_wheel_rest);
    if (!bar || steps == 0)
        return;
    // Turned down, the list goes on: downward, or along the strip from the
    // head at the right end toward the left.
    const int pixels = steps * QueueReorder::WHEEL_STEP_PIXELS;
    bar->setValue(sideways ? bar->value() + pixels : bar->value() - pixels);
}
