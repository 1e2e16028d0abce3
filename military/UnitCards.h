#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

class MainContext;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;
class UnitInfoPopup;
struct UnitDefinition;

// The unit cards in the building upgrade modal's list of a military
// building: one per unit the building trains (for the army camp, one per
// soldier the village can already train in its own building), each with its
// cost and time, a quantity slider and its train button, or the progress of
// the unit now in training, and a soldier's star row.
class UnitCards : public QObject {
    Q_OBJECT
  public:
    UnitCards(MainContext &main, UnitInfoPopup &unit_info, QObject *parent = nullptr);

    // Nothing unless the upgrade modal shows a military building.
    void _rebuild_current_military_unit_list();
    // `building_level` decides the lock; `training_building_id` is the
    // building whose queue the unit joins (the unit's own when empty).
    QWidget *_create_unit_item(const QString &unit_id, const UnitDefinition &unit, int building_level,
                               const QString &training_building_id = QString());
    qint64 _get_max_trainable_units(const QString &unit_id) const;
    // The camp's filter: a soldier whose own building is at its level.
    bool _is_unit_unlocked_for_camp(const QString &unit_id, const UnitDefinition &unit) const;
    void _update_unit_cost(const QString &unit_id, qint64 quantity, QLabel *cost_label);
    void _on_unit_slider_changed(double value, const QString &unit_id, QLabel *qty_label, QLabel *cost_label,
                                 QPushButton *train_button);
    QCoro::Task<> _on_train_btn_pressed(QString unit_id, QPointer<QSlider> slider,
                                        QString training_building_id);

    // The frame's step over the cards' progress bars while the modal shows:
    // each follows its building's queue head; a bar whose queue emptied has
    // the list rebuilt at the end of the frame.
    void _update_unit_list_progress();
    // The rebuild at the end of the frame, once however often it is asked.
    void rebuild_later();

  private:
    MainContext &m_main;
    UnitInfoPopup &m_unit_info;
    bool m_rebuild_pending = false;
};
