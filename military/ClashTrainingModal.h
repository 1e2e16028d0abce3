#pragma once

#include "military/ClashTrainingRules.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class MainContext;
class QGridLayout;
class QHBoxLayout;
class QEvent;
class QLabel;
class QScrollArea;
class QScrollBar;
class QWheelEvent;
class QWidget;
class RadialSweep;

// The troop training modal of a military building (or of the army camp, for
// every unit): the queue strip with its sweep and minus buttons, the troop
// grid to recruit from, held presses that repeat, and the server requests,
// sent one at a time in the order they were made.
class ClashTrainingModal : public QObject {
    Q_OBJECT
  public:
    ClashTrainingModal(MainContext &main, std::function<void(const QString &)> show_unit_info,
                       QObject *parent = nullptr);

    void _open_clash_training_modal(const QString &building_id);
    void _close_clash_training_modal();
    void _refresh_clash_training_modal_ui();
    void _refresh_clash_queue_ui(bool force_rebuild = false);
    void _refresh_clash_troops_grid();
    // The frame's step: the holds, then the queue's progress.
    void _process_clash_training_modal(double delta);

    void _clash_on_troop_down(const QString &unit_id, bool is_locked);
    void _clash_on_troop_up();
    bool _clash_recruit_one_unit(const QString &unit_id, bool show_popup_on_fail = false);
    void _clash_flush_pending_network_recruits();
    void _clash_cancel_queue_item(qsizetype idx, qint64 quantity = 1);
    // The drop of a dragged queue card: the entry at `from` moved to `to`
    // (strip positions). In the army camp's strip a move across two
    // buildings is refused; the strip is rebuilt either way, so a refused
    // card snaps back. False when nothing moved.
    bool _clash_move_queue_item(qsizetype from, qsizetype to);
    void _clash_on_minus_down(qsizetype idx);
    void _clash_on_minus_up();
    // A queue card's pointer events: a press may become a long press that
    // lifts the card; its release drops it. True when the event is taken.
    bool _clash_on_queue_card_input(QEvent *event, QWidget *card);
    // The drop: the lifted card's move applied and sent, or the strip put
    // back as it was.
    void _clash_end_reorder();

    // Whether the primary pointer button (or a finger) is down; a press
    // whose release never came is ended when it says no.
    std::function<bool()> primary_button_held;

    bool is_open() const { return !m_modal.isNull(); }
    const QString &building_id() const { return m_building_id; }
    // Units recruited here and not yet asked of the server, in press order.
    const std::vector<std::pair<QString, qint64>> &pending_recruits() const { return m_pending; }
    const ClashTrainingRules::RequestQueue &requests() const { return m_requests; }
    double smooth_progress_frac() const { return m_smooth_progress; }
    bool is_reordering() const { return m_reorder_mode; }
    qsizetype dragged_position() const { return m_dragging_idx; }
    // The strip's cards in strip order, as they stand during a drag too.
    const std::vector<QPointer<QWidget>> &queue_cards() const { return m_queue_cards; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    int grid_columns() const;
    TrainingQueue queue_view();
    QWidget *build_queue_card(const TrainingQueueEntry &entry, qsizetype index, bool head);
    QWidget *build_troop_card(const QString &unit_id, bool locked, const QString &lock_text);
    QString title_text() const;
    QString locked_message(const QString &unit_id) const;
    // The answer's village into the state, or its error shown and the live
    // data asked for at once, so the local change does not linger.
    void take_answer(const ApiResult &result);
    void queue_progress_step(double delta);
    qsizetype queue_card_position(const QWidget *card) const;
    void long_press_step(double delta);
    void drag_step();
    // Out of reorder mode: every card at rest, the strip scrolling by drags
    // again. Positions are forgotten; nothing moves.
    void leave_reorder();
    void swap_cards(qsizetype a, qsizetype b);
    void scroll_by_wheel(QWheelEvent *wheel, QScrollBar *bar, bool sideways);

    MainContext &m_main;
    std::function<void(const QString &)> m_show_unit_info;
    QPointer<QWidget> m_modal;
    QString m_building_id;
    QPointer<QHBoxLayout> m_queue_row_holder;
    QWidget *m_queue_row = nullptr;
    std::vector<QPointer<QWidget>> m_queue_cards;
    std::vector<QString> m_queue_card_units;
    QPointer<RadialSweep> m_sweep;
    QPointer<QLabel> m_total_time_label;
    QPointer<QLabel> m_count_label;
    QPointer<QWidget> m_grid_box;
    QPointer<QScrollArea> m_troops_scroll;
    QPointer<QScrollArea> m_strip;
    int m_wheel_rest = 0;
    int m_grid_columns = 0;
    double m_smooth_progress = 0.0;
    // The end of the unit for which the live data was last asked.
    qint64 m_asked_for_start = -1;

    ClashTrainingRules::RepeatHold m_troop_hold{ClashTrainingRules::RepeatHold::RECRUIT};
    QString m_hold_unit_id;
    ClashTrainingRules::RepeatHold m_minus_hold{ClashTrainingRules::RepeatHold::CANCEL};
    qsizetype m_minus_hold_idx = -1;
    bool m_pointer_down = false;
    qsizetype m_pressed_queue_idx = -1;
    double m_reorder_press_timer = 0.0;
    bool m_reorder_mode = false;
    qsizetype m_reorder_start_idx = -1;
    qsizetype m_dragging_idx = -1;
    QPointF m_drag_offset;
    // The pointer's last place on screen, from the pressed card's events.
    QPointF m_pointer_global;
    QPointF m_press_global;
    // The lifted card's top in the row, floating toward the pointer.
    double m_drag_top = 0.0;
    int m_moves_waiting = 0;
    // Counts the closings, so an answer knows the modal it was sent from.
    int m_opening = 0;
    std::vector<std::pair<QString, qint64>> m_pending;
    bool m_flush_queued = false;
    ClashTrainingRules::RequestQueue m_requests;
};
