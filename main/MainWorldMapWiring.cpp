// The 2D map's wiring on the main screen: each map's eight requests to their
// receivers, the controls its menus keep clear of, the on-screen keyboard.
#include "main/Main.h"

#include "main/ActivityDrawer.h"
#include "online/ui/VirtualKeyboard.h"
#include "worldmap/WorldMap.h"

#include <QAbstractButton>
#include <QPushButton>

void Main::_connect_world_map_requests() {
    // The 3D map's eight join here, to the same receivers, once it exists.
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
void Main::_on_request_attack_modal(const std::shared_ptr<WorldVillage> &, const QString &) {}

// A rebel's preview while signed in, else the player's profile.
void Main::_on_request_village_details(const MapDetailsTarget &) {}

// The dispatch modal's camp founding on the empty cell.
void Main::_on_request_camp_modal(const CampTileTarget &) {}

// The dispatch modal's support of the camp.
void Main::_on_request_camp_support_modal(const std::shared_ptr<WorldCamp> &) {}

void Main::_recall_world_camp(const std::shared_ptr<WorldCamp> &) {}

// The dispatch modal on a copy of the camp, with the mission.
void Main::_open_camp_combat_modal(const std::shared_ptr<WorldCamp> &, const QString &) {}

// The army tab on the movement's list.
void Main::_on_request_movement_details(const MovementMarker &) {}

// The server turns the army or merchant back.
void Main::_on_request_movement_recall(const MovementMarker &) {}
