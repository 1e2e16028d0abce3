// One frame of the main screen: the game clock and the local simulation
// first, then every screen's tick in a fixed order. Screens whose code has
// not arrived yet are named at their place in the order.
#include "main/Main.h"

#include "commerce/CommanderTab.h"
#include "kit/TabContainer.h"
#include "mail/DirectChatPage.h"
#include "mail/MailTab.h"
#include "main/ActivityDrawer.h"
#include "military/ArmyLists.h"
#include "military/ArmyMovementAlert.h"
#include "military/ArmySubtabs.h"
#include "military/AttackDispatchModal.h"
#include "military/CityTrainingOverlays.h"
#include "military/ClashTrainingModal.h"
#include "military/UnitCards.h"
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
    _update_keyboard_avoidance();
    _update_chat_keyboard_layout();
    m_direct_chat->_update_chat_date_header();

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
    m_army_lists->_refresh_army_list_if_needed();
    // A village from the server may have switched the test speed.
    _sync_test_speed_toggle();
    _sync_events_button();

    // The mail page while it shows, the signed-in unread poll, the badges.
    if (main_tabs && main_tabs->current_tab() == MAIL_TAB)
        m_mail_tab->_refresh_mail_ui_if_needed();
    m_mail_tab->_process_unread_poll(delta);
    m_mail_tab->_update_mail_unread_badge();
    m_army_movement_alert->_update_army_movement_alert();
    // The sub-tabs stand clear of the alerts' column with its toggle, and
    // of the events button.
    if (main_tabs && main_tabs->current_tab() == ARMY_TAB) {
        QRect alerts;
        for (QWidget *alert : {static_cast<QWidget *>(army_alerts.army_movement_alert),
                               static_cast<QWidget *>(army_alerts.army_alert_visibility_toggle)}) {
            if (alert && alert->isVisibleTo(this))
                alerts |= alert->geometry();
        }
        QRect events;
        if (QWidget *button = header.events_button; button && button->isVisibleTo(this))
            events = QRect(button->mapTo(this, QPoint()), button->size());
        m_army_subtabs->keep_clear_of({alerts, events});
    }

    // The army list is refreshed here when it changed.
    _process_training_queues();
    // After the training tick, or the modal's own step would see the
    // finished units first and lose them.
    m_clash_training->_process_clash_training_modal(delta);
    _process_resource_intro_zoom(delta);
    _process_village_view_inertia(delta);
    _flush_pending_village_transforms();
    // The 2D map's camera and redraw, whether or not its tab shows.
    m_world_map->_process(delta);
    // The 3D map's frame and its coordinates label, whether or not it shows.
    _process_world_map_3d(delta);
    // Then the army alerts, the commander, the dispatch modal
    // and the army countdowns.
    m_activity_drawer->_update_activity_drawer(delta);
    m_market_page->_update_market_merchant_movement_ui();
    m_armory_page->_update_weapon_upgrade_ui();
    m_hospital_page->_update_treatment_ui();
    m_temple_page->_update_conversion_ui();
    m_commander_tab->_update_commander_upgrade_pulse();
    m_commander_tab->_update_commander_health_ui();
    m_commander_tab->_update_commander_xp_ui();
    // The troop picker's step, then the figures and the send button, so
    // both follow what changed elsewhere this frame.
    m_attack_dispatch->process(delta);
    m_attack_dispatch->update_availability();
    m_army_lists->_update_army_countdown_labels();
    // The alliance page's refresh and change signature, while it shows.
    m_alliance_ui->_process(delta);
    // The chat's keyboard spacer once more.
    _update_chat_keyboard_layout();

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
    bool completed = false;
    if (is_authenticated())
        _check_online_training_completion();
    else
        completed = !game_manager().process_training_queues().empty();
    // In both modes: the city's overlays and the unit cards' bars follow the
    // queues the state holds.
    m_city_training->_sync_city_training_overlays();
    m_unit_cards->_update_unit_list_progress();
    // The troops at home grew: the army lists, and the training modal's
    // queue with that modal.
    if (completed && hooks.refresh_army_list)
        hooks.refresh_army_list();
    if (completed && m_clash_training->is_open())
        m_clash_training->_refresh_clash_queue_ui();
    if (completed && upgrade_modal && !upgrade_modal->isHidden()) {
        _update_upgrade_ui();
        m_unit_cards->rebuild_later();
    }
}
