#pragma once

#include "kit/InputRouter.h"
#include "kit/MainContext.h"
#include "kit/PersianNumerals.h"
#include "main/MainServices.h"
#include "main/TopBarFigures.h"
#include "map/MapRequests.h"
#include "map/MovementPaths.h"
#include "rules/VillageLayout.h"
#include "state/armies/ArmyTarget.h"
#include "state/records/BuildQueueEntry.h"
#include "state/records/WorldCamp.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ActivityDrawer;
class AllianceUI;
class RankingUI;
class VillageDetailsModal;
class AttackDispatchModal;
class ArmyMovementAlert;
class ArmySubtabs;
class ArmyLists;
class BattleSimulator;
class PlayerProfileOpener;
class RebelPreviewPopup;
class UnitInfoPopup;
class CityTrainingOverlays;
class UnitCards;
class ClashTrainingModal;
class LocalWorld;
class ArmoryPage;
class BuildMenu;
class BuildingTaps;
class EvolutionTree;
class CityPlots;
class HeaderLayout;
class LayerHost;
class CostBadges;
class HospitalPage;
class MarketPage;
class TemplePage;
class CommanderTab;
class MailTab;
class DirectChatPage;
class UpgradeModal;
class NewControlHook;
struct PointerInput;
struct ResearchQueueEntry;
class QBoxLayout;
class QEvent;
class QLabel;
class QResizeEvent;
class QTimer;
class VillageContent;
class VillageView;
class WorldMap;
class WorldMap3D;
class QAudioOutput;
class QComboBox;
class QMediaPlayer;
class QSlider;
class QSpinBox;

// The main screen: the village, the world map, the army and the other
// pages under one top bar, and the frame loop that drives the game. It
// composes the screens of the other folders; they see it only as its
// MainContext.
//
// Start-up runs in the constructor, once the scene is built; its last steps
// run at the end of that frame. From the next frame on, process() runs every
// frame.
class Main : public QWidget, public MainContext {
    Q_OBJECT
  public:
    static constexpr int FRAME_INTERVAL_MSEC = 16;
    // Tab pages, by their fixed index.
    static constexpr int VILLAGE_TAB = 0;
    static constexpr int WORLD_MAP_TAB = 1;
    static constexpr int ARMY_TAB = 2;
    static constexpr int ALLIANCE_TAB = 3;
    static constexpr int RANKING_TAB = 4;
    static constexpr int MAIL_TAB = 5;
    static const QString VILLAGE_PAGE;
    static const QString WORLD_MAP_PAGE;
    static const QString ARMY_PAGE;
    static const QString ALLIANCE_PAGE;
    static const QString RANKING_PAGE;
    static const QString MAIL_PAGE;
    // The 16 resource fields, as their buttons are named.
    static const std::array<QString, 16> RESOURCE_FIELD_NODES;
    // How many plots the city view holds ("EmptyPlot", "EmptyPlot2", ...).
    static constexpr int CITY_PLOT_COUNT = 20;
    // The town hall's edge in the city's content pixels: it fills its square.
    static constexpr double TOWN_HALL_SIZE = 280.0;

    // The village views' pan and zoom.
    static constexpr double VILLAGE_ZOOM_MIN = 0.75;
    static constexpr double VILLAGE_ZOOM_MAX = 2.5;
    static constexpr double VILLAGE_INITIAL_ZOOM = 1.0;
    static constexpr double RESOURCE_INTRO_ZOOM_START = 0.85;
    static constexpr double RESOURCE_INTRO_ZOOM_DURATION = 1.2;
    static constexpr QPointF VILLAGE_PAN_LIMIT{300.0, 220.0};
    static constexpr double VILLAGE_SWIPE_FRICTION = 6.0;
    static constexpr double CITY_EMPTY_PLOT_VISUAL_SCALE = village_layout::CITY_EMPTY_PLOT_VISUAL_SCALE;
    static constexpr double CITY_CONSTRUCTED_BUILDING_VISUAL_SCALE =
        village_layout::CITY_CONSTRUCTED_BUILDING_VISUAL_SCALE;
    static constexpr const auto &PERSIAN_DIGITS = PersianNumerals::PERSIAN_DIGITS;
    // The content of both village views, in logical pixels.
    static constexpr QSize VILLAGE_CONTENT_SIZE{1536, 1024};

    explicit Main(MainServices services, MainOptions options = {}, QWidget *parent = nullptr);
    ~Main() override;

    // ---- MainContext ----
    const GameData &game_data() const override { return m_services.game_data; }
    GameManager &game_manager() override { return m_services.game_manager; }
    OnlineClient &online_client() override { return m_services.online_client; }
    QWidget *screen_root() override { return this; }
    InputRouter &input_router() override { return *m_input_router; }
    double virtual_keyboard_height() override;

    // ---- the building pages ----
    void _open_market_trade_page() override;
    void _open_market_merchant_page() override;
    MarketPage &market_page() { return *m_market_page; }
    void _open_weapon_upgrade_page() override;
    void _open_treatment_page() override;
    void _open_conversion_page() override;
    ArmoryPage &armory_page() { return *m_armory_page; }
    UpgradeModal &upgrade_modal_screen() { return *m_upgrade_modal; }
    // ---- the building's own panels and the upgrade modal ----
    void _flush_new_controls() override;
    void _open_building_panel(const QString &building_id, QWidget *plot_node) override;
    void _open_training_panel(const QString &building_id, QWidget *plot_node) override;
    void _update_upgrade_ui() override;
    HospitalPage &hospital_page() { return *m_hospital_page; }
    TemplePage &temple_page() { return *m_temple_page; }
    CommanderTab &commander_tab() { return *m_commander_tab; }
    MailTab &mail_tab() { return *m_mail_tab; }
    DirectChatPage &direct_chat() { return *m_direct_chat; }

    // ---- room for the on-screen keyboard ----
    // The whole screen moves up over a few frames so that a focused field
    // (not the chat's, not the map search's) stays above the keyboard.
    void _update_keyboard_avoidance();
    // The chat's spacer under its send bar follows the keyboard.
    void _update_chat_keyboard_layout(bool force_scroll = false);
    double keyboard_avoidance_shift = 0.0;

    // ---- taps on the village, the action menu and the build list ----
    void _on_plot_pressed(QWidget *plot) override;
    void _on_building_pressed(const QString &building_id, QWidget *node) override;
    void _close_building_action_menu() override;
    BuildingTaps &building_taps() { return *m_building_taps; }
    BuildMenu &build_menu() { return *m_build_menu; }

    // ---- the activity drawer ----
    void _close_activity_drawer() override;
    // The research row's press: the evolution tree, the record unused.
    void _open_research_activity(const ResearchQueueEntry &research);
    ActivityDrawer &activity_drawer() { return *m_activity_drawer; }

    // ---- the evolution tree ----
    void _open_evolution_tree_page() override;
    EvolutionTree &evolution_tree() { return *m_evolution_tree; }

    // ---- the military screens ----
    AttackDispatchModal &attack_dispatch() { return *m_attack_dispatch; }
    PlayerProfileOpener &profile_opener() { return *m_profile_opener; }
    RebelPreviewPopup &rebel_preview() { return *m_rebel_preview; }
    UnitInfoPopup &unit_info() { return *m_unit_info; }
    CityTrainingOverlays &city_training() { return *m_city_training; }
    UnitCards &unit_cards() { return *m_unit_cards; }
    BattleSimulator &battle_simulator() { return *m_battle_simulator; }
    ArmyMovementAlert &army_movement_alert() { return *m_army_movement_alert; }
    ArmySubtabs &army_subtabs() { return *m_army_subtabs; }
    ArmyLists &army_lists() { return *m_army_lists; }
    ClashTrainingModal &clash_training() { return *m_clash_training; }
    void _show_unit_info(const QString &unit_id) override;
    // Every screen's way to a player's profile (the hook of the same name).
    void show_player_profile(const nlohmann::ordered_json &player_data);

    // ---- the alliance tab, the page "اتحاد" ----
    AllianceUI *alliance_ui() const { return m_alliance_ui; }
    RankingUI *ranking_ui() const { return m_ranking_ui; }
    VillageDetailsModal &village_details() { return *m_village_details; }

    // ---- the frame loop ----
    // One frame; `delta` is the real time since the last frame, in seconds.
    void process(double delta);

    // ---- top bar and Persian numerals ----
    void _update_top_bar() override;
    // Writes the text only when it differs; true when it wrote.
    static bool _set_label_text_if_changed(QLabel *label, const QString &text);
    static QString _persian_digits(const QString &text) { return PersianNumerals::_persian_digits(text); }
    static QString _format_persian_amount(double value) {
        return PersianNumerals::_format_persian_amount(value);
    }
    static QString _format_persian_amount_compact(double value) {
        return PersianNumerals::_format_persian_amount_compact(value);
    }

    // ---- typography ----
    void _initialize_typography();
    // The music-volume slider of the personal settings: stores and saves the
    // volume, writes it into the slider's title and plays at it.
    void _on_music_volume_changed(double value, QLabel *title) override;

    // ---- the background music (MainSoundtrack.cpp) ----
    // The looping track, made at start-up and kept for the run; without the
    // packed track it exists silent. Named "BackgroundSoundtrack".
    QMediaPlayer *soundtrack_player = nullptr;
    void _initialize_soundtrack();
    void _release_soundtrack();
    void _apply_soundtrack_settings() override;

    // Signed out: the application puts the sign-in screen in this one's place.
    void _return_to_sign_in() override;

  signals:
    // Asked once the session has ended; this screen is deleted after it.
    void signed_out();

  public:
    // ---- the focus/resume handler ----
    // Signed in, regaining focus or resuming makes the live, village and
    // world refreshes fall due at once.
    void _notification(Qt::ApplicationState application_state);

    // ---- the header, the XP popup and the test speed (MainHeader.cpp) ----
    void _build_top_header();
    void _show_xp_popup();
    void _on_test_speed_toggled(bool enabled);
    // Signed in: sends the test switches and applies the village the answer
    // carries.
    QCoro::Task<> _sync_online_test_settings();
    // The toggle's pressed look and tint follow the game's test speed (the
    // server's village may have changed it); its handler does not run.
    void _sync_test_speed_toggle();
    // A press on a header resource box: its production details.
    bool _on_resource_label_input(QEvent *event, QLabel *label, const QString &resource_id);
    // The screen margin the floating header button and the navigation keep.
    int _screen_margin_right() const;
    // The header's height for the screen's width: a line more where the
    // resource boxes take one of their own.
    void _fit_header_to_width();
    int header_growth() override;
    // The events button and the navigation column, placed for the screen's
    // size under the header.
    void _place_floating_controls();
    // True while a page or list that fills the screen is open (the build
    // list, the upgrade modal, the tree, a building page, a store...).
    bool _full_screen_page_open() const;
    // The floating events button hides while such a page is open, since it
    // would lie over the page's first card, and shows again after.
    void _sync_events_button();

    // ---- the day/night theme ----
    // The stored choice on everything built so far; the new-control hook
    // gives later controls the same look.
    void _initialize_day_night_theme();

    // ---- the navigation column (MainNavigation.cpp) ----
    static constexpr int NAVIGATION_WIDTH = 84;
    static constexpr int COMMANDER_TAB = 6;
    void _build_custom_navigation();
    void _on_navigation_button_pressed(int tab_index);
    void _sync_navigation_selection(int tab_index) override;
    void _update_village_navigation_title();
    // The village button's swap: the city view and the resource fields.
    void _swap_village_view();
    int previous_main_tab_index() const { return _previous_main_tab_index; }

    // ---- the world-map page's toolbar ----
    void _build_world_map_3d_toggle_ui();

    // ---- the world-map page's 3D view (MainWorldMap3D.cpp) ----
    // The 3D map's own controls on the page, made once by the toolbar's
    // builder and shown only in 3D.
    struct WorldMap3DHud {
        QPointer<QPushButton> world_map_3d_home_btn;
        QPointer<QPushButton> world_map_3d_search_btn;
        QPointer<QLabel> world_map_3d_coords_label;
        QPointer<QFrame> world_map_3d_search_panel;
        QPointer<QComboBox> world_map_3d_search_mode;
        QPointer<QWidget> world_map_3d_search_coord_box;
        QPointer<QWidget> world_map_3d_search_rebel_box;
        QPointer<QSpinBox> world_map_3d_search_x;
        QPointer<QSpinBox> world_map_3d_search_y;
        QPointer<QSlider> world_map_3d_search_rebel_level;
        QPointer<QLabel> world_map_3d_search_rebel_label;
        // When the last touch tap reached the 3D map: the mouse release the
        // platform may send after it is no second tap.
        qint64 _last_3d_touch_click_msec = 0;
        QPointF last_3d_mouse;
        QSize placed_for;
    } world_map_3d_hud;
    // The 3D map, made on the first switch to 3D; null before.
    WorldMap3D *world_map_3d_view() const;
    QWidget *world_map_page() const;
    void _init_world_map_3d_hud();
    void pitch_btn_connect();
    void _build_world_map_3d_search_panel(QWidget *parent);
    // The toggle's press: the other map shows, with the centre cell and the
    // zoom carried across.
    void _toggle_world_map_3d_mode();
    void _process_world_map_3d(double delta);
    // Every event of the 3D map's container (and its GL view): to the
    // camera, and a release that is no drag to the map as a tap.
    void _on_world_map_3d_container_gui_input(QEvent *event);

    // ---- the world maps' wiring (MainWorldMapWiring.cpp) ----
    // Each map's eight requests to their receivers, in the maps' order.
    void _connect_world_map_requests();
    // The page's corner buttons and the drawer's tab, which the 2D map's
    // menus and search panel keep clear of.
    void _keep_world_map_menus_clear();
    // The receivers: the dispatch modal, the profiles and the movement and
    // camp handlers take them over as those screens arrive; until then a
    // request does nothing.
    void _on_request_attack_modal(const std::shared_ptr<WorldVillage> &village_data,
                                  const QString &mission_type);
    void _on_request_village_details(const MapDetailsTarget &village_data);
    void _on_request_camp_modal(const CampTileTarget &tile_data);
    void _on_request_camp_support_modal(const std::shared_ptr<WorldCamp> &camp_data);
    void _recall_world_camp(const std::shared_ptr<WorldCamp> &camp_data);
    QCoro::Task<> _recall_world_camp_online(QString camp_id);
    void _open_camp_combat_modal(const std::shared_ptr<WorldCamp> &camp_data, const QString &mission_type);
    void _on_request_movement_details(const MovementMarker &marker_data);
    void _on_request_movement_recall(const MovementMarker &marker_data);
    QCoro::Task<> _recall_marked_movement(MovementMarker marker_data);
    // A movement alert's card: the 2D map follows the movement.
    void _follow_movement_on_map(const QString &follow_kind, const QString &movement_id);
    // The army tab for an alert group ("hostile", "outgoing", "support").
    void _open_army_subtab_from_alert(const QString &group_id);
    void show_tab(int tab_index);

    // ---- the timed server refreshes (signed in only) ----
    // Periods in real seconds, whatever the test speed.
    static constexpr double ONLINE_SAVE_PERIOD = 60.0;
    static constexpr double ONLINE_LIVE_REFRESH_PERIOD = 5.0;
    static constexpr double ONLINE_WORLD_REFRESH_PERIOD = 30.0;
    static constexpr double ONLINE_VILLAGE_REFRESH_PERIOD = 30.0;
    // The world requests ask for this many cells around their centre.
    static constexpr qint64 ONLINE_WORLD_RADIUS = 100;
    // A finished build's village fetch is retried no sooner than this after
    // the last try ended: 1 s after the first, doubling up to 16 s.
    static constexpr double BUILD_SYNC_FIRST_WAIT = 1.0;
    static constexpr double BUILD_SYNC_MAX_WAIT = 16.0;
    // A job that ended on the server asks for one early live refresh; while
    // the answers still show it, the next early one waits 1 s after the last
    // answer, doubling up to 16 s. The 5 s loop goes on meanwhile.
    static constexpr double EARLY_LIVE_FIRST_WAIT = 1.0;
    static constexpr double EARLY_LIVE_MAX_WAIT = 16.0;

    // Each frame, in this order; each starts its request without waiting for
    // it, and a pending request holds its own loop still.
    void _process_online_save(double delta);
    void _process_online_live_refresh(double delta);
    void _process_online_world_refresh(double delta);
    void _process_online_village_refresh(double delta);
    // The server's villages, camps and rebels around the player's village,
    // asked one after another; each part that arrives is applied on its own.
    // Callers start it and do not wait.
    QCoro::Task<> _refresh_online_world();
    // The server's camp rows as camps: `pos` becomes a point of reals (a
    // missing coordinate is 0, a row without one sits at 0, 0).
    static WorldCampList _online_world_camps_from_rows(const nlohmann::ordered_json &rows);
    // The primary build `q` (a copy) has ended: fetch the village and show
    // the server's level on the build's node.
    QCoro::Task<> _finish_online_build(BuildQueueEntry q);
    // Signed in, a research or a unit whose time is up makes the live
    // refresh of the next frame fetch the result, paced as above.
    void _check_online_research_completion();
    void _check_online_training_completion();

    // ---- the frame loop's own steps, reachable for the screens ----
    // The upgrade modal's live signature: the shortage mask, the level and
    // whether the primary build slot is taken ("5|3|false").
    QString _upgrade_modal_live_signature() const;
    // A tracked construction site that still shows progress while no
    // primary build runs gets its normal look back and is let go.
    void _cleanup_orphaned_build_overlay();

    // ---- the village's building buttons (MainCityPlots.cpp) ----
    void _set_city_building_visual(QWidget *button, const QString &picture_path,
                                   double visual_scale = CITY_EMPTY_PLOT_VISUAL_SCALE) override;
    void _ensure_city_build_progress_overlay(QWidget *plot) override;
    void _setup_building_labels(QWidget *plot_node, const QString &building_id) override;
    void _apply_building_label_anchor(QLabel *label, bool at_top) override;
    void _apply_building_label_readability_bg(QLabel *label) override;
    void _resize_building_label(QLabel *label) override;
    // Finds the button of the running primary build after a reload and makes
    // it the tracked construction site again (none: tried next frame).
    void _recover_active_build_node(const BuildQueueEntry &q);
    PictureButton *_find_city_plot_by_name(const QString &plot_name) override;
    PictureButton *_find_city_plot_by_building_id(const QString &building_id) override;
    PictureButton *_find_city_building_node(const QString &building_id) override;
    void _set_town_hall_level_texture(QWidget *town_hall, int level) override;
    // The badges of a paid cost under the top bar's resource labels.
    void _show_cost_notification(const ResourceAmounts &cost) override;
    CityPlots &city_plots() { return *m_city_plots; }
    // Reads "custom_village_layout.json" from the per-user data folder, once
    // at start-up, and moves the buttons it names; it never writes it.
    void _load_custom_layout_from_disk();

    // The model of the 2D map's world: the own village and the generated
    // rebels of a signed-out game, owned by the 2D map.
    LocalWorld *local_world() const;
    WorldMap *world_map() const { return m_world_map; }
    NewControlHook *new_control_hook() const { return m_new_control_hook; }
    bool is_frame_timer_active() const;

    // ---- the village views' pan, zoom, glide and intro zoom ----
    // The two contents, typed (the same nodes as resource_background and
    // city_background).
    VillageContent *resource_content() const { return m_resource_content; }
    VillageContent *city_content() const { return m_city_content; }
    struct VillageGestureTarget {
        QWidget *view = nullptr;
        VillageContent *content = nullptr;
        bool empty() const { return content == nullptr; }
    };
    // Both contents at zero pan; the resource view starts its intro zoom.
    void _initialize_village_view_gestures();
    void _update_village_content_base_position(VillageContent *content);
    void _on_resource_view_resized();
    void _on_city_view_resized();
    void _process_resource_intro_zoom(double delta);
    void _process_village_view_inertia(double delta);
    void _flush_pending_village_transforms();
    // The view and content under a point of this screen; empty off the village.
    VillageGestureTarget _get_village_gesture_target(QPoint point);
    void _begin_village_drag(QPointF point);
    // True when the step moved the content.
    bool _drag_village_view_to(QPointF point);
    void _zoom_village_view(double factor);
    void _apply_village_view_transform(VillageContent *content);
    void _queue_village_view_transform(VillageContent *content);
    QPointF _get_village_pan_limit(VillageContent *content) const;
    double _get_village_pinch_distance() const;
    // True while a page, modal or overlay covers the village.
    bool _village_gestures_blocked();
    void _cancel_village_gesture();
    // The two village view switches.
    void _on_village_center_pressed() override;
    void _show_resource_view() override;

    QPointer<QWidget> village_gesture_view;
    QPointer<VillageContent> village_gesture_content;
    // Finger → its latest point, in the order the fingers went down.
    std::vector<std::pair<int, QPointF>> village_gesture_touches;
    bool village_gesture_dragging = false;
    bool village_gesture_has_moved = false;
    // The gesture moved or zoomed the content: its release is no tap.
    bool village_gesture_consumed = false;
    QPointF village_gesture_start_pos;
    QPointF village_gesture_start_pan;
    QPointF village_gesture_last_pos;
    qint64 village_gesture_last_time = 0;
    double village_gesture_last_pinch = 0.0;
    // Contents whose new state waits for the frame's flush, one entry each.
    QHash<const QObject *, QPointer<VillageContent>> pending_village_transforms;
    bool resource_intro_zoom_active = false;
    double resource_intro_zoom_elapsed = 0.0;

    // ---- the input handler's tap and drag records ----
    // Where each recorded finger went down, and whether it has become a drag.
    QHash<int, QPoint> global_touch_starts;
    QHash<int, bool> global_touch_dragged;
    // A finger is a drag once it is this far from where it went down.
    static constexpr double TOUCH_DRAG_DISTANCE = 9.0;
    // Pointer events after a drag's release are swallowed this long.
    static constexpr int DRAG_RELEASE_BLOCK_MSEC = 120;

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    // Scene
    void _build_scene();
    QWidget *_build_top_bar(QWidget *parent);
    void _build_village_page(QWidget *page);
    void _build_world_map_page(QWidget *page);
    void _build_army_page(QWidget *page);
    void _build_upgrade_modal();
    void _build_local_world();

    // Start-up
    void _ready();
    void _run_deferred_startup();
    void _on_new_control(QWidget *control);
    void _on_rebel_consumed(const QString &rebel_id);

    // The input handler's steps (MainInput.cpp).
    void _install_input_steps();
    void _install_village_input_steps();
    void _on_blocked_release(const PointerInput &input);
    // A press outside the popup slot's popup (a message box) closes it:
    // true when it did, and the press then goes no further.
    bool _close_popup_slot_on_press_outside(const PointerInput &input);
    // Whether the 2D world map holds the finger in its own list, and the
    // hand-over of a swallowed release to it. Both wait for the 2D map.
    bool _world_map_tracks_finger(int finger) const;
    void _hand_release_to_world_map(const PointerInput &input);
    // The finger's gesture steps of the village views (steps 10 to 13).
    InputRouter::Verdict _route_village_touch(const PointerInput &input);
    InputRouter::Verdict _route_village_mouse(const PointerInput &input);

    // Frame loop
    void _on_frame_timer();
    void _process_research_completion();
    void _process_local_jobs();
    void _process_training_queues();
    void _process_upgrade_modal_live_check();
    void _process_primary_build(double delta);
    void _process_online_build_completion(const BuildQueueEntry &q, qint64 now, double delta);
    void _show_completed_build(const QString &building_id, bool new_building);
    void _show_online_build_result(const BuildQueueEntry &q, QWidget *build_site);
    void _restore_build_site(QWidget *site, const QString &building_id);
    void _clear_build_overlay(QWidget *site, const QString &building_id);
    void _show_building_level(QWidget *site, const QString &building_id, int level);

    // Timed refreshes
    QCoro::Task<> _send_online_save();
    QCoro::Task<> _send_online_live_refresh(bool early = false);
    // Whether an early live refresh should go now for the jobs the last
    // frame's checks found ended; counts down the wait between them.
    bool _early_live_refresh_due(double delta);
    QCoro::Task<> _send_online_village_refresh();
    void _apply_online_world_camps(const nlohmann::ordered_json &rows);
    void _apply_online_world_villages(const nlohmann::ordered_json &rows);
    void _apply_online_world_rebels(const nlohmann::ordered_json &rows);

    MainServices m_services;
    MainOptions m_options;
    WorldMap *m_world_map = nullptr;
    // The page's holder of the 3D map and the map itself, made on the first
    // switch to 3D.
    QWidget *m_world_map_3d_container = nullptr;
    QPointer<WorldMap3D> m_world_map_3d;
    void _create_world_map_3d();
    void _confirm_world_map_3d_search();
    void _place_world_map_3d_hud();
    NewControlHook *m_new_control_hook = nullptr;
    InputRouter *m_input_router = nullptr;
    LayerHost *m_layer_host = nullptr;
    HeaderLayout *m_header_layout = nullptr;
    MarketPage *m_market_page = nullptr;
    ArmoryPage *m_armory_page = nullptr;
    HospitalPage *m_hospital_page = nullptr;
    TemplePage *m_temple_page = nullptr;
    CommanderTab *m_commander_tab = nullptr;
    MailTab *m_mail_tab = nullptr;
    DirectChatPage *m_direct_chat = nullptr;
    BuildMenu *m_build_menu = nullptr;
    BuildingTaps *m_building_taps = nullptr;

    ActivityDrawer *m_activity_drawer = nullptr;
    UpgradeModal *m_upgrade_modal = nullptr;
    EvolutionTree *m_evolution_tree = nullptr;
    AllianceUI *m_alliance_ui = nullptr;
    RankingUI *m_ranking_ui = nullptr;
    VillageDetailsModal *m_village_details = nullptr;
    AttackDispatchModal *m_attack_dispatch = nullptr;
    PlayerProfileOpener *m_profile_opener = nullptr;
    RebelPreviewPopup *m_rebel_preview = nullptr;
    UnitInfoPopup *m_unit_info = nullptr;
    CityTrainingOverlays *m_city_training = nullptr;
    UnitCards *m_unit_cards = nullptr;
    BattleSimulator *m_battle_simulator = nullptr;
    ArmyMovementAlert *m_army_movement_alert = nullptr;
    ArmySubtabs *m_army_subtabs = nullptr;
    ArmyLists *m_army_lists = nullptr;
    ClashTrainingModal *m_clash_training = nullptr;
    std::unique_ptr<CityPlots> m_city_plots;
    CostBadges *m_cost_badges = nullptr;
    QTimer *m_frame_timer = nullptr;
    QElapsedTimer m_frame_clock;
    VillageView *m_resource_view = nullptr;
    VillageView *m_city_view = nullptr;
    VillageContent *m_resource_content = nullptr;
    VillageContent *m_city_content = nullptr;
    bool m_village_resize_connected = false;
    // Whether the finger released by the event being routed had become a
    // drag; its records are gone by the time the tap step reads this.
    bool m_release_was_dragged = false;
    int _previous_main_tab_index = -1;
    // The finished build's village fetches since a frame last found no
    // overdue primary build, and the real seconds before the next may start.
    int m_build_sync_tries = 0;
    double m_build_sync_wait = 0.0;
    // The jobs each completion check last found ended on the server, by
    // slot and id ("" for none): their end times move with every answer.
    QString m_overdue_research;
    QString m_overdue_training;
    // The early live refreshes asked for those jobs: which jobs, how many
    // since they ended, and the real seconds before the next may go.
    QString m_early_live_jobs;
    int m_early_live_tries = 0;
    double m_early_live_wait = 0.0;
    // The figures the top bar shows now.
    TopBarFigures m_top_bar;
    // The primary build whose site was searched for and not found; kept
    // until the slot holds another build or none.
    struct SoughtBuildSite {
        QString building_id;
        QString plot_name;
        qint64 start_time = 0;
        qint64 end_time = 0;
        bool is(const BuildQueueEntry &q) const {
            return start_time == q.start_time && end_time == q.end_time && building_id == q.building_id &&
                   plot_name == q.plot_name;
        }
    };
    std::optional<SoughtBuildSite> m_sought_build_site;
};
