#pragma once

#include "military/ArmyAlertGroups.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class MainContext;
class QEvent;
class QLabel;
class QProgressBar;
class QWidget;

// The movement alerts over every tab: a column of one button per group at
// the top left, the timer popup of the pressed group beside it, and the
// toggle that collapses the column. The shared members live in
// `MainContext::army_alerts`, so the input router and the activity drawer
// reach them without this class.
class ArmyMovementAlert : public QObject {
    Q_OBJECT
  public:
    static constexpr int POPUP_LAYER_OFFSET = 1;  // over the column
    static constexpr int TOGGLE_LAYER_OFFSET = 2; // over the popup

    explicit ArmyMovementAlert(MainContext &main, QObject *parent = nullptr);

    // Shows the movement of a card on the map; set by the main screen.
    std::function<void(const ArmyAlertGroups::Entry &)> follow_movement;

    void _create_army_movement_alert();
    // Every frame: the groups, the buttons when their structure changed,
    // the open popup's texts and bars.
    void _update_army_movement_alert();
    void _toggle_army_alert_group(const QString &group_id);
    void _show_army_alert_timer_popup(const QString &group_id);
    void _hide_army_alert_timers();

    const std::vector<ArmyAlertGroups::Group> &army_alert_latest_groups() const { return m_groups; }
    const QString &army_alert_structure_signature() const { return m_signature; }
    struct CardLabels {
        QPointer<QLabel> title;
        QPointer<QLabel> timer;
        QPointer<QProgressBar> bar;
    };
    const std::vector<CardLabels> &army_alert_timer_labels() const { return m_cards; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void _rebuild_army_alert_buttons();
    void _update_army_alert_timer_popup();
    void place_toggle();

    MainContext &m_main;
    std::vector<ArmyAlertGroups::Group> m_groups;
    QString m_signature;
    std::vector<CardLabels> m_cards;
};
