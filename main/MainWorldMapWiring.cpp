// The 2D map's wiring on the main screen: each map's eight requests to their
// receivers, the controls its menus keep clear of, the on-screen keyboard.
#include "main/Main.h"

#include "main/ActivityDrawer.h"
#include "military/AttackDispatchModal.h"
#include "military/PlayerProfileOpener.h"
#include "military/RebelPreviewPopup.h"
#include "online/OnlineClient.h"
#include "online/ui/VirtualKeyboard.h"
#include "state/GameManager.h"
#include "state/codec/WorldCodecs.h"
#include "worldmap/WorldMap.h"

#include <QAbstractButton>
#include <QPushButton>

void Main::_connect_world_map_requests() {
    // The 3D map's join the same receivers when it is made (_create_world_map_3d).
    WorldMap *map = m_world_map;
    if (!map)
        return;
    connect(map, &WorldMap::request_attack_modal, this, &Main::_on_request_attack_modal);
    connect(map, &WorldMap::request_village_details, this, &Main::_on_request_village_details);
    connect(map, &WorldMap::request_camp_modal, this, &Main::_on_request_camp_modal);
    connect(map, &WorldMap::request_camp_support_modal, this, &Main::_on_request_camp_support_modal);
    connect(map, &WorldMap::request_camp_recall, this, &Main::_recall_world_camp);
    connect(map, &WorldMap::request_camp_combat, this, &Main::_open_camp_combat_modal);
    connect(map, &WorldMap::request_movement_details, this, &Main::_on_request_movement_details);
    connect(map, &WorldMap::request_movement_recall, this, &Main::_on_request_movement_recall);
}

void Main::_keep_world_map_menus_clear() {
    if (!m_world_map)
        return;
    QWidget *toolbar =
        world_map_3d.world_map_3d_toggle_btn ? world_map_3d.world_map_3d_toggle_btn->parentWidget() : nullptr;
    m_world_map->set_keep_clear(
        {toolbar, header.events_button.data(), m_activity_drawer->activity_drawer_toggle.data()});
}

double Main::virtual_keyboard_height() {
    return m_services.keyboard ? m_services.keyboard->get_visible_height() : 0.0;
}

// The dispatch modal opens on the map's own entry and the mission.
void Main::_on_request_attack_modal(const std::shared_ptr<WorldVillage> &village_data,
                                    const QString &mission_type) {
    m_attack_dispatch->open(DispatchTarget::of_site(village_data), mission_type);
}

// A rebel's preview while signed in, else the player's profile.
void Main::_on_request_village_details(const MapDetailsTarget &village_data) {
    if (const auto *site = std::get_if<std::shared_ptr<WorldVillage>>(&village_data)) {
        if (!*site)
            return;
        if ((*site)->rebel() && is_authenticated()) {
            m_rebel_preview->_show_rebel_preview(DispatchTarget::of_site(*site));
            return;
        }
        show_player_profile(nlohmann::ordered_json(**site));
        return;
    }
    const PlayerProfile &profile = std::get<PlayerProfile>(village_data);
    if (profile.is_rebel.value_or(false) && is_authenticated()) {
        DispatchTarget rebel;
        rebel.id = profile.id;
        rebel.name = profile.name;
        rebel.pos = QPointF(profile.pos);
        m_rebel_preview->_show_rebel_preview(rebel);
        return;
    }
    show_player_profile(nlohmann::ordered_json(profile));
}

void Main::show_player_profile(const nlohmann::ordered_json &player_data) {
    m_profile_opener->show_player_profile(player_data);
}

// The dispatch modal's camp founding on the empty cell.
void Main::_on_request_camp_modal(const CampTileTarget &tile_data) {
    m_attack_dispatch->open_camp(tile_data);
}

// The dispatch modal's support of the camp.
void Main::_on_request_camp_support_modal(const std::shared_ptr<WorldCamp> &camp_data) {
    if (camp_data)
        m_attack_dispatch->open_camp_support(*camp_data);
}

namespace {
const QString RECALL_FAILED = QStringLiteral("بازگشت کمپ انجام نشد.");
} // namespace

// Signed in the server turns the camp's troops home, signed out the local game.
void Main::_recall_world_camp(const std::shared_ptr<WorldCamp> &camp_data) {
    if (!camp_data)
        return;
    if (is_authenticated()) {
        _recall_world_camp_online(camp_data->id);
        return;
    }
    const ActionResult result = game_manager().recall_player_camp(camp_data->id);
    _show_simple_message(result.message.isEmpty() ? RECALL_FAILED : result.message);
}

QCoro::Task<> Main::_recall_world_camp_online(QString camp_id) {
    QPointer<Main> self(this);
    OnlineClient &client = online_client();
    const ApiResult result = co_await client.recall_camp(camp_id);
    if (!self)
        co_return;
    if (!result.ok) {
        _show_simple_message(result.error.isEmpty() ? RECALL_FAILED : result.error);
        co_return;
    }
    if (client.store_village_if_present(result))
        game_manager().apply_online_village(client.account(), client.village());
    _show_simple_message(QStringLiteral("نیروهای کمپ در راه بازگشت هستند."));
}

// The dispatch modal on a copy of the camp, with the mission.
void Main::_open_camp_combat_modal(const std::shared_ptr<WorldCamp> &camp_data, const QString &mission_type) {
    if (!camp_data)
        return;
    DispatchTarget target;
    static_cast<ArmyTarget &>(target) = ArmyTarget::camp_combat(*camp_data);
    // A server row without a cell still opens, aimed at the world's centre.
    target.pos = camp_data->pos.value_or(QPointF(0.0, 0.0));
    target.is_camp_combat_target = true;
    m_attack_dispatch->open(target, mission_type);
}
