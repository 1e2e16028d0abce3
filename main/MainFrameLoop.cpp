// One frame of the main screen: the game clock and the local simulation
// first, then every screen's tick in a fixed order. Screens whose code has
// not arrived yet are named at their place in the order.
#include "main/Main.h"

#include "commerce/CommanderTab.h"

#include "main/ActivityDrawer.h"
#include "social/AllianceUI.h"
#include "state/GameManager.h"
#include "village/ArmoryPage.h"
#include "village/EvolutionTree.h"
#include "village/HospitalPage.h"
#include "village/MarketPage.h"
#include "village/TemplePage.h"
#include "worldmap/WorldMap.h"

#include <QTimer>

void Main::_on_frame_timer() {
    // Real seconds since the last frame, whatever the timer's own accuracy.
    const double delta = static_cast<double>(m_frame_clock.nsecsElapsed()) / 1.0e9;
    m_frame_clock.restart();
    process(delta);
}

void Main::process(double delta) {
    // The on-screen keyboard's avoidance shift, then the chat's keyboard
    // spacer and date header, run here first.

    GameManager &gm = game_manager();
    if (!gm.state)
        return;

    gm.advance_game_time(delta);
    // Signed in, armies move by the server's times.
    if (!is_authenticated())
        gm.update_armies(delta);
    gm.update_resources();

    // Signed in only; none waits for its request.
    _process_online_save(delta);
    _process_online_live_refresh(delta);
    _process_online_world_refresh(delta);
    _process_online_village_refresh(delta);

    _process_research_completion();
    if (!is_authenticated())
        _process_local_jobs();

    // While the evolution tree is open, it is redrawn here when its research
    // signature changed, else its progress moves.
    m_evolution_tree->_process_evolution_tree();

    _update_top_bar();
    // A village from the server may have switched the test speed.
    _sync_test_speed_toggle();
    _sync_events_button();

    // The army list is refreshed here when it changed.
    _process_training_queues();
    // The training modal runs here.
    _process_resource_intro_zoom(delta);
    _process_village_view_inertia(delta);
    _flush_pending_village_transforms();
    // The 2D map's camera and redraw, whether or not its tab shows.
    m_world_map->_process(delta);
    // Then the 3D map, the
    // mail page while it shows and (signed in) the unread-mail poll every 10
    // s; the mail badge, the army alerts, the commander, the dispatch modal
    // and the army countdowns.
    m_activity_drawer->_update_activity_drawer(delta);
    m_market_page->_update_market_merchant_movement_ui();
    m_armory_page->_update_weapon_upgrade_ui();
    m_hospital_page->_update_treatment_ui();
    m_temple_page->_update_conversion_ui();
    m_commander_tab->_update_commander_upgrade_pulse();
    m_commander_tab->_update_commander_health_ui();
    m_commander_tab->_update_commander_xp_ui();
    // The alliance page's refresh and change signature, while it shows.
    m_alliance_ui->_process(delta);
    // The chat's keyboard spacer once more.

    _process_upgrade_modal_live_check();
    _cleanup_orphaned_build_overlay();
    _process_primary_build(delta);
}

void Main::_process_research_completion() {
    if (is_authenticated()) {
        _check_online_research_completion();
        return;
    }
    // The popup holds one message: of several ending in one frame, the last stays.
    for (const CompletedResearch &done : game_manager().process_research_queues())
        _show_simple_message(QStringLiteral("پژوهش «%1» تکمیل شد.").arg(done.name));
}

// Signed out, the other jobs whose end has passed, in this order. Their
// pages and the activity drawer see the change through their signatures.
void Main::_process_local_jobs() {
    GameManager &gm = game_manager();
    gm.process_weapon_upgrade_queue();
    gm.process_treatment_queue();
    gm.process_conversion_queue();
    gm.process_merchant_shipments();
}

void Main::_process_training_queues() {
    if (is_authenticated()) {
        _check_online_training_completion();
        return;
    }
    game_manager().process_training_queues();
    // The city's training overlays and the upgrade modal's training bars
    // follow here with the training screens.
}
