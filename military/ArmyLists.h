#pragma once

#include "state/records/ArmyMovement.h"
#include "state/records/IncomingMovement.h"
#include "state/records/WorldCamp.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ArmyCountdownLabel;
class ArmySubtabs;
class MainContext;
class QAbstractButton;
class QWidget;

// The army tab's five lists: the troops at home, the allies' troops, the
// armies on the way out with the own camps, the armies coming home with the
// supports, and the hostile armies coming in. They are built whole when
// their signature changes; between two builds only the countdowns move.
class ArmyLists : public QObject {
    Q_OBJECT
  public:
    // The main screen's page of the army tab.
    static constexpr int ARMY_TAB = 2;

    ArmyLists(MainContext &main, ArmySubtabs &subtabs, QObject *parent = nullptr);

    // A title's press; set by the main screen.
    std::function<void(const QString &player_id)> open_player_profile_by_id;

    // Clears the five lists and builds the one that shows; each other is
    // built when it is first shown after.
    void _refresh_army_list();
    QString _get_army_list_signature();
    // Every frame, whatever tab shows.
    void _refresh_army_list_if_needed();
    // Every frame; only while the army tab shows.
    void _update_army_countdown_labels();

    QWidget *_create_dispatched_army_item(const std::shared_ptr<ArmyMovement> &army);
    QWidget *_create_world_camp_status_item(const WorldCamp &camp);
    QWidget *_create_incoming_army_item(const IncomingMovement &attack);
    QWidget *_create_incoming_support_item(const IncomingMovement &support);
    void _toggle_dispatched_army_details(const QString &army_key, QWidget *drawer, QAbstractButton *button);

    // The signature the lists were last built for.
    QString army_list_signature;
    // Open details by army key, kept for the whole run.
    QHash<QString, bool> expanded_dispatched_armies;

  private:
    // Builds the list when it was cleared since it was last built.
    void build_when_stale(const QString &list_id);
    // The drawer's table is made when it first opens: most never do.
    void fill_details(QWidget *drawer, const ArmyMovement &army);

    MainContext &m_main;
    ArmySubtabs &m_subtabs;
    std::vector<QPointer<ArmyCountdownLabel>> m_countdowns;
    QSet<QString> m_stale;
};
