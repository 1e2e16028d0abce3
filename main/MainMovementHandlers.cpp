// The moving markers' requests (details, recall) and the movement alerts'
// follow on the map.
#include "main/Main.h"

#include "kit/TabContainer.h"
#include "map/MovementPaths.h"
#include "military/ArmyAlertGroups.h"
#include "military/ArmyLists.h"
#include "military/ArmyMovementAlert.h"
#include "military/ArmySubtabs.h"
#include "online/OnlineClient.h"
#include "state/GameManager.h"
#include "worldmap/WorldMap.h"

namespace {

bool is_homeward(const MovementMarker &marker) {
    return marker.state == u"returning" || marker.mission == u"support" || marker.mission == u"camp" ||
           marker.mission == u"camp_support";
}

} // namespace

void Main::_on_request_movement_details(const MovementMarker &marker_data) {
    const QString &kind = marker_data.kind;
    if (kind == u"army") {
        _open_army_subtab_from_alert(is_homeward(marker_data) ? QStringLiteral("support")
                                                              : QStringLiteral("outgoing"));
    } else if (kind == u"merchant") {
        _open_market_trade_page();
    } else if (kind == u"incoming") {
        _show_simple_message(QStringLiteral("حمله در راه از طرف %1").arg(marker_data.attacker_name));
    } else if (kind == u"incoming_support") {
        _show_simple_message(QStringLiteral("نیروی کمکی در راه از طرف %1").arg(marker_data.source_name));
    }
}

void Main::_on_request_movement_recall(const MovementMarker &marker_data) {
    _recall_marked_movement(marker_data);
}

QCoro::Task<> Main::_recall_marked_movement(MovementMarker marker_data) {
    const bool army = marker_data.kind == u"army";
    if (!army && marker_data.kind != u"merchant")
        co_return;
    const QString refused =
        army ? QStringLiteral("بازگشت نیرو ممکن نشد.") : QStringLiteral("بازگشت تاجر ممکن نشد.");
    // A movement made while signed out has no id the server knows; saying
    // nothing would leave the player pressing again.
    if (marker_data.id.isEmpty()) {
        _show_simple_message(refused);
        co_return;
    }
    QPointer<Main> self(this);
    const ApiResult result = army ? co_await online_client().recall_movement(marker_data.id)
                                  : co_await online_client().recall_shipment(marker_data.id);
    if (!self)
        co_return;
    if (!result.ok) {
        _show_simple_message(result.error.isEmpty() ? refused : result.error);
        co_return;
    }
    if (online_client().store_village_if_present(result))
        game_manager().apply_online_village(online_client().account(), online_client().village());
    _show_simple_message(army ? QStringLiteral("نیرو در حال بازگشت است.")
                              : QStringLiteral("تاجر در حال بازگشت است."));
}

// A change of page brings the navigation in line by itself; the page that
// already shows is brought in line here, once.
void Main::show_tab(int tab_index) {
    if (main_tabs->current_tab() != tab_index)
        main_tabs->set_current_tab(tab_index);
    else
        _sync_navigation_selection(tab_index);
}

void Main::_follow_movement_on_map(const QString &follow_kind, const QString &movement_id) {
    army_alerts.expanded_army_alert_group.clear();
    m_army_movement_alert->_hide_army_alert_timers();
    if (follow_kind.isEmpty() || movement_id.isEmpty())
        return;
    show_tab(WORLD_MAP_TAB);
    // Only the 2D map follows a movement, so it is the view that shows.
    if (world_map_3d.world_map_3d_mode)
        _toggle_world_map_3d_mode();
    if (m_world_map)
        m_world_map->start_following_movement(follow_kind, movement_id);
}

void Main::_open_army_subtab_from_alert(const QString &group_id) {
    army_alerts.expanded_army_alert_group.clear();
    m_army_movement_alert->_hide_army_alert_timers();
    show_tab(ARMY_TAB);
    m_army_lists->_refresh_army_list();
    m_army_subtabs->_set_army_subtab(ArmyAlertGroups::subtab_for_group(group_id));
}
