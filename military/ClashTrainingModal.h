#pragma once

#include "military/ClashTrainingRules.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class MainContext;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QScrollArea;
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

    bool is_open() const { return !m_modal.isNull(); }
    const QString &building_id() const { return m_building_id; }
    // Units recruited here and not yet asked of the server, in press order.
    const std::vector<std::pair<QString, qint64>> &pending_recruits() const { return m_pending; }
    const ClashTrainingRules::RequestQueue &requests() const { return m_requests; }
    double smooth_progress_frac() const { return m_smooth_progress; }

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
    int m_grid_columns = 0;
    double m_smooth_progress = 0.0;
    // The end of the unit for which the live data was last asked.
    qint64 m_asked_for_start = -1;

    ClashTrainingRules::RepeatHold m_troop_hold{ClashTrainingRules::RepeatHold::RECRUIT};
    QString m_hold_unit_id;
    ClashTrainingRules::RepeatHold m_minus_hold{ClashTrainingRules::RepeatHold::CANCEL};
    qsizetype m_minus_hold_idx = -1;
    std::vector<std::pair<QString, qint64>> m_pending;
    bool m_flush_queued = false;
    ClashTrainingRules::RequestQueue m_requests;
};
