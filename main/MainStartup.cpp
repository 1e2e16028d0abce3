// The main screen's start-up, in the order the other screens rely on. Steps
// whose screens have not been built yet are named where they belong.
#include "main/Main.h"

#include "commerce/CommanderTab.h"
#include "commerce/GoldStore.h"
#include "commerce/ItemStore.h"
#include "commerce/LiveOpsHub.h"
#include "commerce/LiveOpsUI.h"
#include "kit/InputRouter.h"
#include "kit/LayerHost.h"
#include "kit/NewControlHook.h"
#include "kit/PictureButton.h"
#include "mail/MailTab.h"
#include "main/ActivityDrawer.h"
#include "map/LocalWorld.h"
#include "military/ArmyLists.h"
#include "military/ArmyMovementAlert.h"
#include "military/AttackDispatchModal.h"
#include "military/PlayerProfileOpener.h"
#include "online/OnlineClient.h"
#include "social/AllianceUI.h"
#include "social/PersonalProfile.h"
#include "social/RankingUI.h"
#include "social/VillageDetailsModal.h"
#include "state/GameManager.h"
#include "village/CityPlots.h"
#include "village/UpgradeModal.h"
#include "village/VillageContent.h"
#include "worldmap/WorldMap.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>

void Main::_ready() {
    GameManager &gm = game_manager();

    // The overlays' drawing order and the one input handler, before anything
    // adds an overlay or a step.
    m_layer_host = LayerHost::of(this);
    m_input_router = new InputRouter(this);
    _install_input_steps();

    // The live-events views' builder, with this screen as its back
    // reference, before any screen is built; it reads the services the
    // application made. The army dispatch modal is made here too, once it
    // exists.
    liveops.liveops_ui = new LiveOpsUI(*this, LiveOpsServices::of_application(), this);
    // The live-events hub behind the header's missions and events buttons.
    LiveOpsHub::install(*this);
    // The item store and the gold store behind the header's gold button.
    GoldStore::install(*this, ItemStore::install(*this));
    // The own profile behind the header's avatar.
    PersonalProfile::install(*this);

    // Every start of the main screen is a fresh local game.
    gm.init_game();

    // Signed in with a cached village, the server's village replaces the
    // fresh one at once. Without one the fresh village shows until a village
    // refresh or a finished build fetches it.
    if (is_authenticated()) {
        const nlohmann::ordered_json &village = online_client().village();
        if (village.is_object() && !village.empty())
            gm.apply_online_village(online_client().account(), village);
    }

    // The fonts and the theme come before anything that builds text.
    _initialize_typography();

    // The world's own villages and rebels fill the rankings and the player
    // directory, and every rebel becomes an opponent.
    if (local_world())
        gm.sync_world_players(local_world()->villages);
    connect(&gm, &GameManager::rebel_consumed, this, &Main::_on_rebel_consumed);

    // The army page's incoming section and sub-tabs came with the scene; its
    // lists are filled below, once new controls get their typography.

    build_modal->hide();
    upgrade_modal->hide();
    resource_view->show();
    city_view->hide();

    connect(village_center_btn, &QAbstractButton::clicked, this, &Main::_on_village_center_pressed);
    m_city_plots->setup_village_center();
    // The build and upgrade modals' buttons and the mail view are wired here
    // as their screens arrive.
    _connect_world_map_requests();

    _build_world_map_3d_toggle_ui();

    // The shared profile modal, made once and kept hidden between uses.
    m_village_details = new VillageDetailsModal(
        *this,
        VillageDetailsModal::Calls{
            .open_dispatch =
                [this](const nlohmann::ordered_json &target, const QString &mission) {
                    m_attack_dispatch->open(DispatchTarget::of_row(target), mission);
                },
            .open_player_by_id =
                [this](const QString &id) { m_profile_opener->_open_player_profile_by_id(id); },
            .focus_village =
                [this](const nlohmann::ordered_json &record) {
                    if (m_world_map)
                        m_world_map->focus_village(record);
                },
        },
        this);
    m_village_details->attach_hooks();
    m_village_details->_create_village_details_modal();
    hooks.refresh_rankings = [this] { m_ranking_ui->refresh_rankings(); };
    hooks.select_ranking_category = [this](const QString &category) {
        m_ranking_ui->_select_category(category);
    };
    m_upgrade_modal->setup();

    _apply_gold_panel_theme(build_panel);
    _apply_gold_button_theme(close_modal_btn);

    _build_top_header();
    if (m_options.soundtrack_at_start)
        _initialize_soundtrack();

    // Night multiplies both village views: the ground and every building on it.
    hooks.tint_village_views = [this](const QColor &tint) {
        m_resource_content->set_tint(tint);
        m_city_content->set_tint(tint);
    };
    _initialize_day_night_theme();

    // From here on every control that enters the tree is typeset and made
    // touch-scroll friendly at the end of its frame.
    m_new_control_hook = new NewControlHook(this, [this](QWidget *control) { _on_new_control(control); });

    m_army_lists->_refresh_army_list();
    m_commander_tab->_build_commander_tab();
    m_mail_tab->_build_mail_ui();
    _build_custom_navigation();
    m_army_movement_alert->_create_army_movement_alert();
    m_activity_drawer->_build_activity_drawer();
    _keep_world_map_menus_clear();

    QTimer::singleShot(0, this, &Main::_run_deferred_startup);

    // The alliance and rankings pages' profile requests go to the profile modal.
    connect(m_alliance_ui, &AllianceUI::player_profile_requested, this,
            [this](const nlohmann::ordered_json &player) {
                if (hooks.show_player_profile)
                    hooks.show_player_profile(player);
            });
    connect(m_alliance_ui, &AllianceUI::alliance_profile_requested, this,
            [this](const nlohmann::ordered_json &alliance) {
                if (hooks.show_alliance_profile)
                    hooks.show_alliance_profile(alliance);
            });
    connect(m_ranking_ui, &RankingUI::player_profile_requested, this,
            [this](const nlohmann::ordered_json &player) { show_player_profile(player); });
    connect(m_ranking_ui, &RankingUI::alliance_profile_requested, this,
            [this](const nlohmann::ordered_json &alliance) {
                m_village_details->show_alliance_profile(alliance);
            });

    // The city plots with the standing buildings, the town hall and the
    // resource fields; then the player's own layout may move any of them.
    m_city_plots->setup();
    _load_custom_layout_from_disk();

    // The modals' outside presses are wired here.

    connect(qApp, &QGuiApplication::applicationStateChanged, this, &Main::_notification);

    // The stocks, caps and power are there on the first paint, not only from
    // the first frame's tick on.
    _update_top_bar();

    if (m_options.frame_timer) {
        m_frame_timer = new QTimer(this);
        m_frame_timer->setObjectName(QStringLiteral("FrameTimer"));
        m_frame_timer->setInterval(FRAME_INTERVAL_MSEC);
        connect(m_frame_timer, &QTimer::timeout, this, &Main::_on_frame_timer);
        m_frame_clock.start();
        m_frame_timer->start();
    }
}

// The end of the start-up frame, when everything above is built.
void Main::_run_deferred_startup() {
    // Signed in with a village, the world is asked for once at start-up.
    _refresh_online_world();
    _initialize_village_view_gestures();
    _configure_all_mobile_scrolls();
    _apply_typography_to_branch(this);
}

void Main::_initialize_day_night_theme() {
    // Controls built from here on get the look in the new-control hook.
    _apply_game_theme();
}

void Main::_flush_new_controls() {
    if (m_new_control_hook)
        m_new_control_hook->flush();
}

void Main::_on_new_control(QWidget *control) {
    // Night first, so the typography pass sees the control's final colours.
    if (night_theme_active)
        _apply_night_theme_to_control(control, true);
    _apply_typography_to_control(control);
    _make_mobile_scroll_child_friendly(control);
}

// A rebel beaten in a local battle: the 2D map puts a new one on a free cell,
// which joins the game's opponents.
void Main::_on_rebel_consumed(const QString &rebel_id) {
    if (m_world_map)
        m_world_map->replace_consumed_rebel(rebel_id);
}

void Main::_notification(Qt::ApplicationState application_state) {
    if (application_state != Qt::ApplicationActive || !is_authenticated())
        return;
    // Each runs as soon as its pending request, if any, has ended; the world
    // refresh waits for the map page.
    refresh.online_live_refresh_elapsed = 999.0;
    refresh.online_village_refresh_elapsed = 999.0;
    refresh.online_world_refresh_elapsed = 999.0;
}
