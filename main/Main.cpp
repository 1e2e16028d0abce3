/*
 * Builds the main screen's pages, popups and overlays, wires them to one another, and then starts
 * the screen. The helper screens receive this object as their context and reach each other through
 * its hooks or through the forwarding methods below, so they need no pointers to one another
 * beyond the few passed to their constructors. Construction order matters: helpers come first,
 * then the scene, then the build menu and tap handling, then the local world, and start-up last.
 * The forwarders hold no logic of their own and rely on the constructor having made their target.
 */
#include "main/Main.h"
#include "worldmap/WorldMap3D.h"

#include "commerce/CommanderTab.h"
#include "kit/NewControlHook.h"
#include "kit/Typography.h"
#include "mail/DirectChatPage.h"
#include "mail/MailTab.h"
#include "main/ActivityDrawer.h"
#include "military/ArmyLists.h"
#include "military/ArmyMovementAlert.h"
#include "military/ArmySubtabs.h"
#include "military/AttackDispatchModal.h"
#include "military/BattleSimulator.h"
#include "military/CityTrainingOverlays.h"
#include "military/ClashTrainingModal.h"
#include "military/PlayerProfileOpener.h"
#include "military/RebelPreviewPopup.h"
#include "military/UnitCards.h"
#include "military/UnitInfoPopup.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "village/ArmoryPage.h"
#include "village/BuildMenu.h"
#include "village/BuildingTaps.h"
#include "village/CityPlots.h"
#include "village/CostBadges.h"
#include "village/EvolutionTree.h"
#include "village/HospitalPage.h"
#include "village/MarketPage.h"
#include "village/TemplePage.h"
#include "village/UpgradeModal.h"
#include "worldmap/WorldMap.h"

#include <QTimer>

Main::Main(MainServices services, MainOptions options, QWidget *parent)
    : QWidget(parent), m_services(services), m_options(options) {
    setObjectName(QStringLiteral("Main"));
    // Themed controls of the scene fall back on the application's font, so
    // it is the game's before the first of them is made.
    Typography::apply_application_font(Typography::load_typefaces());
    // Passing this twice gives the screen its context and its Qt parent. The parent deletes the
    // widget, so these raw pointers are never deleted here.
    m_market_page = new MarketPage(*this, this);
    m_armory_page = new ArmoryPage(*this, this);
    m_hospital_page = new HospitalPage(*this, this);
    m_temple_page = new TemplePage(*this, this);
    m_commander_tab = new CommanderTab(*this, this);
    m_mail_tab = new MailTab(*this, this);
    // Dereferences the mail tab, so the tab must already exist. The rebel preview, unit cards and
    // army lists below depend on an earlier screen in the same way.
    m_direct_chat = new DirectChatPage(*this, *m_mail_tab, this);
    // The true forces the chat to scroll when focus changes.
    connect(m_direct_chat, &DirectChatPage::chat_field_focus_changed, this,
            [this] { _update_chat_keyboard_layout(true); });
    hooks.open_direct_chat = [this](const QString &player_id, const QString &) {
        m_direct_chat->_open_direct_chat(player_id);
    };
    m_activity_drawer = new ActivityDrawer(*this, this);
    m_upgrade_modal = new UpgradeModal(*this, this);
    m_evolution_tree = new EvolutionTree(*this, this);
    // Held by a unique_ptr because it is given no parent to delete it.
    m_city_plots = std::make_unique<CityPlots>(*this);
    m_cost_badges = new CostBadges(*this, this);
    m_attack_dispatch = new AttackDispatchModal(*this, this);
    m_profile_opener = new PlayerProfileOpener(*this, this);
    m_rebel_preview = new RebelPreviewPopup(*this, *m_attack_dispatch, this);
    m_unit_info = new UnitInfoPopup(*this, this);
    m_city_training = new CityTrainingOverlays(*this, this);
    m_unit_cards = new UnitCards(*this, *m_unit_info, this);
    m_battle_simulator = new BattleSimulator(*this, this);
    m_army_movement_alert = new ArmyMovementAlert(*this, this);
    m_army_subtabs = new ArmySubtabs(*this, this);
    m_army_lists = new ArmyLists(*this, *m_army_subtabs, this);
    // Both classes carry their own copy of the tab index; the build stops if one is changed alone.
    static_assert(ArmyLists::ARMY_TAB == ARMY_TAB);
    m_army_lists->open_player_profile_by_id = [this](const QString &player_id) {
        m_profile_opener->_open_player_profile_by_id(player_id);
    };
    hooks.refresh_army_list = [this] { m_army_lists->_refresh_army_list(); };
    m_army_movement_alert->follow_movement = [this](const ArmyAlertGroups::Entry &entry) {
        _follow_movement_on_map(entry.follow_kind, entry.movement_id);
    };
    m_unit_info->rebuild_unit_list = [this] { m_unit_cards->_rebuild_current_military_unit_list(); };
    // The callback goes through this class rather than straight to the popup, so the check for
    // unknown unit ids applies to it as well.
    m_clash_training = new ClashTrainingModal(
        *this, [this](const QString &unit_id) { _show_unit_info(unit_id); }, this);
    hooks.open_clash_training_modal = [this](const QString &building_id, QWidget *) {
        m_clash_training->_open_clash_training_modal(building_id);
    };
    hooks.show_player_profile = [this](const nlohmann::ordered_json &player) { show_player_profile(player); };
    _build_scene();
    // The build list takes over the fixed build modal's close button.
    m_build_menu = new BuildMenu(*this, this);
    // Takes the build menu by reference, so the menu has to be made first.
    m_building_taps = new BuildingTaps(*this, *m_build_menu, this);
    hooks.show_resource_details = [this](QLabel *label, const QString &resource_id) {
        m_building_taps->_show_resource_details_popup(label, resource_id);
    };
    // The 2D map generates its world before the screen starts.
    _build_local_world();
    // Comes last because start-up may use any screen, hook or scene node made above.
    _ready();
}

// After this body the members go first, then the MainContext base, and only then does QWidget
// delete the remaining children. A child whose destructor needs this screen's members or context
// must therefore be deleted here by hand, as the 3D map is. Deleting it early also removes it from
// its parent's child list, so it is not deleted twice, and if it was never made the pointer is
// null and the delete does nothing.
Main::~Main() {
    // The 3D map takes itself out of the shared members as it goes, which it
    // can only do while they stand: before the children go with the widget.
    delete m_world_map_3d.data();
    _release_soundtrack();
}

// Only kinds the unit table knows: a report may name others.
void Main::_show_unit_info(const QString &unit_id) {
    if (game_data().has_unit(unit_id))
        m_unit_info->_show_unit_info(unit_id);
}

// The 2D map's own start-up: its pictures, the layout, the local world and
// the camera on the own village.
void Main::_build_local_world() {
    if (m_world_map)
        m_world_map->_ready();
}

// Null while there is no 2D map, so callers have to check the result.
LocalWorld *Main::local_world() const {
    return m_world_map ? m_world_map->local_world() : nullptr;
}

// Also false before the timer has been made.
bool Main::is_frame_timer_active() const {
    return m_frame_timer && m_frame_timer->isActive();
}

void Main::_open_market_trade_page() {
    m_market_page->_open_market_trade_page();
}

void Main::_open_market_merchant_page() {
    m_market_page->_open_market_merchant_page();
}

void Main::_open_weapon_upgrade_page() {
    m_armory_page->_open_weapon_upgrade_page();
}

void Main::_open_treatment_page() {
    m_hospital_page->_open_treatment_page();
}

void Main::_open_conversion_page() {
    m_temple_page->_open_conversion_page();
}

// The tap handler is made only after the scene is built, so this and the next two forwarders must
// not be called while the scene is under construction.
void Main::_on_plot_pressed(QWidget *plot) {
    m_building_taps->_on_plot_pressed(plot);
}

void Main::_on_building_pressed(const QString &building_id, QWidget *node) {
    m_building_taps->_on_building_pressed(building_id, node);
}

void Main::_close_building_action_menu() {
    m_building_taps->_close_building_action_menu();
}

void Main::_close_activity_drawer() {
    m_activity_drawer->_close_activity_drawer();
}

void Main::_open_research_activity(const ResearchQueueEntry &research) {
    m_activity_drawer->_open_research_activity(research);
}

void Main::_open_building_panel(const QString &building_id, QWidget *plot_node) {
    m_upgrade_modal->_open_building_panel(building_id, plot_node);
}

void Main::_open_training_panel(const QString &building_id, QWidget *plot_node) {
    m_upgrade_modal->_open_training_panel(building_id, plot_node);
}

void Main::_update_upgrade_ui() {
    m_upgrade_modal->_update_upgrade_ui();
}

void Main::_open_evolution_tree_page() {
    m_evolution_tree->_open_evolution_tree_page();
}
