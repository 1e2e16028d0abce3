#pragma once

#include "kit/Typography.h"
#include "kit/style/ThemeRecord.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class GameData;
class QEvent;
class InputRouter;
class LayerHost;
class LiveOpsEvent;
class LiveOpsUI;
class TextureRect;
struct ResourceAmounts;
class GameManager;
class OnlineClient;
class PictureButton;
class QAbstractButton;
class QFrame;
class QLabel;
class QObject;
class QPushButton;
class QScrollArea;
class QWidget;
class TabContainer;
class WorldMap3DRows;

// Amounts by resource id; only the ids present are shown.
using ResourceCosts = QMap<QString, double>;
// All four resources of an amount record, zeros included.
ResourceCosts resource_costs(const ResourceAmounts &amounts);

// What every screen of the main screen shares: the singletons, the fixed
// nodes of the scene, the members that more than one screen reads or
// writes, the faces and the typography. The main screen implements it;
// screens hold a reference to this and never include the main screen itself.
//
// A modal or popup member that is empty (or whose control was freed) means
// that it is closed. Timers count real seconds.
class MainContext : public GameTypefaces {
  public:
    virtual ~MainContext();
    MainContext(const MainContext &) = delete;
    MainContext &operator=(const MainContext &) = delete;

    // ---- the singletons and the screen ----
    virtual const GameData &game_data() const = 0;
    virtual GameManager &game_manager() = 0;
    virtual OnlineClient &online_client() = 0;
    // The screen's root: overlays hang directly under it.
    virtual QWidget *screen_root() = 0;
    // Signed in: the one branch between server and local play.
    bool is_authenticated();
    // Whether the local state may go to the server (the timed upload, the
    // upload at sign-out): signed in, and only once a server village has been
    // applied since the game started. Before that the state is a fresh local
    // game, which would overwrite the player's village.
    bool _online_state_upload_allowed();

    // Actions that change stocks, XP or gold call it at once, so the bar
    // does not lag a frame behind.
    virtual void _update_top_bar() = 0;

    // ---- typography and touch scrolling over the screen ----
    void _apply_heading_font(QWidget *control) const;
    void _apply_typography_to_branch(QObject *node) const;
    void _apply_typography_to_control(QWidget *control) const;
    static void _apply_rtl_to_control(QWidget *control);
    void _configure_all_mobile_scrolls();
    static void _configure_mobile_scroll_branch(QObject *node);
    static void _make_mobile_scroll_child_friendly(QWidget *control);
    // The new-control pass over what arrived so far, at once rather than at
    // the end of the frame (the main screen's hook); nothing by default.
    virtual void _flush_new_controls();

    // ---- the fixed nodes (owned by the screen, alive as long as it) ----
    QWidget *margin_container = nullptr;
    QWidget *main_vbox = nullptr;
    QWidget *top_bar = nullptr;
    QLabel *wood_label = nullptr;
    QLabel *clay_label = nullptr;
    QLabel *iron_label = nullptr;
    QLabel *food_label = nullptr;
    QLabel *power_label = nullptr;
    TabContainer *main_tabs = nullptr;

    QWidget *upgrade_modal = nullptr;
    QWidget *upgrade_panel = nullptr;
    QLabel *upgrade_icon = nullptr;
    QLabel *upgrade_name = nullptr;
    QLabel *upgrade_level = nullptr;
    QLabel *upgrade_desc = nullptr;
    QLabel *upgrade_cost = nullptr;
    QPushButton *do_upgrade_btn = nullptr;
    QPushButton *close_upgrade_btn = nullptr;
    QWidget *unit_list_container = nullptr;
    QWidget *upgrade_content = nullptr;
    QScrollArea *unit_list_scroll = nullptr;

    QWidget *resource_view = nullptr;
    QWidget *resource_background = nullptr;
    PictureButton *village_center_btn = nullptr;
    QWidget *city_view = nullptr;
    QWidget *city_background = nullptr;
    QWidget *build_modal = nullptr;
    QWidget *build_panel = nullptr;
    QWidget *build_list = nullptr;
    QPushButton *close_modal_btn = nullptr;

    QScrollArea *army_list_scroll = nullptr;
    QWidget *army_list_container = nullptr;
    QWidget *dispatched_army_list_container = nullptr;
    QWidget *allied_army_list_container = nullptr;

    QWidget *mail_view = nullptr;

    // ---- the timed server refreshes (real seconds since each last ran) ----
    struct RefreshCounters {
        double online_save_elapsed = 0.0;
        bool online_save_in_progress = false;
        // Anything may set it to 999 to have the live data fetched next frame.
        double online_live_refresh_elapsed = 0.0;
        bool online_live_refresh_in_progress = false;
        double online_village_refresh_elapsed = 0.0;
        bool online_village_refresh_in_progress = false;
        double online_world_refresh_elapsed = 0.0;
        bool online_build_sync_in_progress = false;
        double online_message_poll_elapsed = 0.0;
        bool online_message_polling = false;
    } refresh;

    // ---- the village's running build and the upgrade modal ----
    // The plot or building that shows the running primary build.
    QPointer<QWidget> active_node;
    QPointer<QWidget> selected_plot;
    QString current_upgrade_building_id;
    QPointer<QWidget> current_upgrade_plot;
    QString building_modal_mode = QStringLiteral("upgrade");
    // A build or upgrade start waits for the server's answer: until it comes
    // no other start is sent.
    bool build_start_pending = false;

    // ---- the header's nodes (made by the header) ----
    struct HeaderNodes {
        QPointer<QAbstractButton> xp_button;
        QPointer<QAbstractButton> gold_button;
        QPointer<QLabel> xp_value_label;
        QPointer<QLabel> gold_value_label;
        QPointer<QAbstractButton> test_speed_button;
        QPointer<QAbstractButton> missions_button;
        QPointer<QAbstractButton> events_button;
        QPointer<QAbstractButton> player_avatar_button;
    } header;
    // How much taller than its one line the header stands at the screen's
    // width (its resource boxes on a line of their own): what is placed
    // under it moves down by this much. 0 before the header exists.
    virtual int header_growth();
    // The navigation's buttons, in page order.
    QList<QPointer<QAbstractButton>> navigation_buttons;

    // ---- the modals and pages (empty or freed: closed) ----
    struct Modals {
        QPointer<QWidget> evolution_tree_modal;
        QPointer<QWidget> market_trade_modal;
        QPointer<QWidget> weapon_upgrade_modal;
        QPointer<QWidget> treatment_modal;
        QPointer<QWidget> conversion_modal;
        QPointer<QWidget> build_confirmation_modal;
        QPointer<QWidget> clash_training_modal;
        QPointer<QWidget> gold_store_modal;
        QPointer<QWidget> item_store_modal;
        QPointer<QWidget> liveops_modal;
        // Made once, then shown and hidden: open means visible.
        QPointer<QWidget> village_details_modal;
        QPointer<QWidget> personal_profile_modal;
    } modals;
    QString evolution_tree_last_signature;
    // The market page on its exchange tab; signed in it opens once the
    // market has answered, so the call returns before the page exists.
    virtual void _open_market_trade_page() = 0;
    // The same page, switched to the merchants once it is open.
    virtual void _open_market_merchant_page() = 0;
    // The armory's weapon upgrades, the hospital's treatment and the
    // temple's conversion of captives; each closes its own page first.
    virtual void _open_weapon_upgrade_page() = 0;
    virtual void _open_treatment_page() = 0;
    virtual void _open_conversion_page() = 0;

    // ---- the activity drawer ----
    bool activity_drawer_open = false;
    // Slides an open drawer shut; nothing when it is closed.
    virtual void _close_activity_drawer();

    // ---- the army movement alerts ----
    struct ArmyAlerts {
        QPointer<QWidget> army_movement_alert;
        QPointer<QAbstractButton> army_alert_visibility_toggle;
        bool army_alerts_collapsed = false;
        QString expanded_army_alert_group;
        QPointer<QWidget> army_alert_timer_popup;
    } army_alerts;
    // Collapses expanded alerts or expands collapsed ones: the column shows
    // or hides, and its show/hide button says what a press would do next.
    // Collapsing also closes the expanded group and frees its timers.
    virtual void _toggle_army_alert_visibility();

    // ---- the mail page ----
    struct MailState {
        QString mail_mode = QStringLiteral("reports");
        QString active_chat_player_id;
        QString mail_signature;
        QPointer<QWidget> active_chat_input;
        // The body the current mode draws into, and the page's scrolling
        // area around it (made by the mail page).
        QPointer<QWidget> mail_body;
        QPointer<QScrollArea> mail_scroll;
    } mail;

    // ---- the world map page's 3D map and its toolbar ----
    struct WorldMap3DNodes {
        bool world_map_3d_mode = false;
        // The 3D map while it exists (it sets and clears this); null
        // otherwise, and then the world refresh feeds the 2D map alone.
        WorldMap3DRows *world_map_3d_rows = nullptr;
        QPointer<QPushButton> world_map_3d_toggle_btn;
        QPointer<QPushButton> world_map_3d_pitch_btn;
        QPointer<QPushButton> world_map_3d_north_btn;
    } world_map_3d;

    // ---- the day/night theme ----
    bool night_theme_active = false;
    // What the village views' picture layers are multiplied by: white by
    // day, blue at night.
    QColor village_tint = QColor(255, 255, 255);

    // Night derives from the day look by fixed rules (NightTheme.cpp).
    // The text colour night gives a colour of `role` ("font_color", ...).
    static QColor _night_text_color(const QColor &colour, const QString &role);
    static bool _is_semantic_game_color(const QColor &colour);
    // The night look of a flat box of `role` ("panel", "normal", ...).
    static StyleBox _make_night_style(const StyleBox &box, const QString &role);
    // Night (or day again) on one control; its own day colours and boxes are
    // kept on it and come back exactly. A control never made night is left
    // alone by day; one already night is left alone at night.
    static void _apply_night_theme_to_control(QWidget *control, bool enabled);
    // The same on a node and everything below it, shown or hidden.
    static void _apply_night_theme_to_branch(QObject *node, bool enabled);
    // The account's choice ("night"; anything else is day), saved and applied.
    void _set_game_theme(const QString &mode);
    // Applies the stored choice to the whole screen and the village views.
    void _apply_game_theme();

    // ---- the background music and the session (the main screen's) ----
    // The account's music choices applied to the player; nothing without one.
    virtual void _apply_soundtrack_settings();
    // The personal settings' volume slider: stores, saves, writes the
    // title and applies the volume.
    virtual void _on_music_volume_changed(double value, QLabel *title);
    // After a sign-out: the screen makes way for the sign-in screen (later,
    // never inside the call).
    virtual void _return_to_sign_in();

    // ---- the screens that arrive later ----
    // Each screen that owns one of these fills it in when it is built;
    // until then the press or the call that leads to it does nothing.
    struct ScreenHooks {
        std::function<void()> open_personal_profile;
        std::function<void()> open_gold_store;
        // "MISSION" or "EVENT".
        std::function<void(const QString &kind)> open_liveops_hub;
        // The production details popup of a header resource box.
        std::function<void(QLabel *label, const QString &resource_id)> show_resource_details;
        // The rankings screen's own refill.
        std::function<void()> refresh_rankings;
        // The shared profile modal on a player's or an alliance's record
        // (the alliance and rankings pages ask for them).
        std::function<void(const nlohmann::ordered_json &player)> show_player_profile;
        std::function<void(const nlohmann::ordered_json &alliance)> show_alliance_profile;
        // The shared details modal on a profile record, and whether it shows
        // now; until the modal is built nothing shows and it never shows.
        std::function<void(const nlohmann::ordered_json &profile)> show_village_details;
        std::function<bool()> village_details_visible;
        // The id of the player whose view the modal shows now; empty while
        // it is hidden or shows an alliance or its members.
        std::function<QString()> village_details_player_id;
        // Recolours both village views' picture layers (the village views).
        std::function<void(const QColor &tint)> tint_village_views;
        // Rebuilds the personal settings, so they show the theme chosen.
        std::function<void()> open_personal_settings;
        // The troop training modal of a military building and its button
        // (or none); it hides the action menu and the upgrade modal itself.
        std::function<void(const QString &building_id, QWidget *node)> open_clash_training_modal;
        // The profile modal and the rankings, for the personal profile: the
        // world map centred on a cell (the 2D map), and a ranking category
        // opened. The direct chat fills the chat with a player.
        std::function<void(int x, int y)> show_village_on_world_map;
        std::function<void(const QString &category)> select_ranking_category;
        std::function<void(const QString &player_id, const QString &player_name)> open_direct_chat;
        // Rebuilds the army tab's lists (the troops at home change when
        // units finish training).
        std::function<void()> refresh_army_list;
    } hooks;
    // The training modal, once the military screens fill the hook in.
    void _open_clash_training_modal(const QString &building_id, QWidget *node);
    // The live-events hub: signed out a message says it needs the server.
    void _open_liveops_hub(const QString &kind);
    // ---- the live-events hub (its overlay is modals.liveops_modal) ----
    struct LiveOpsHubState {
        // The live-events views' builder (commerce/), made at start-up with
        // this screen as its back reference; gone, the hub makes a fresh one.
        QPointer<LiveOpsUI> liveops_ui;
        // The events shown: the service's own list since the last opening.
        std::shared_ptr<const std::vector<LiveOpsEvent>> liveops_active_events;
        // "MISSION" or "EVENT": the hub last opened, which every action's
        // answer builds again.
        QString liveops_hub_kind = QStringLiteral("MISSION");
        // The missions tab last chosen, kept for the whole run.
        QString liveops_mission_tab = QStringLiteral("daily_missions");
    } liveops;

    // ---- layers, the popup slot and the input handler's touch block ----
    // The root's drawing order by layer number (LayerHost's table).
    LayerHost &layers();
    // Makes `widget` a child of the root on `layer`, shown, in its place.
    void add_overlay(QWidget *widget, int layer);

    // The one small popup slot, shared by the production details popup, the
    // XP popup, the resource-name popup and the simple message.
    QPointer<QWidget> resource_details_popup;
    // Frees whatever the slot holds and puts `popup` there (none: empties it).
    void _set_popup_slot(QWidget *popup);

    // Monotonic ms until which the input handler swallows every pointer event.
    qint64 touch_block_until_msec = 0;
    // Raises the block to now + `duration_msec`, never lowering it.
    void _block_followup_touch(int duration_msec = 260);
    bool touch_block_running();
    // The monotonic clock of the touch block, in ms.
    qint64 monotonic_msec();

    // The main screen's one input handler; screens add their steps to it.
    virtual InputRouter &input_router() = 0;
    // How much of the window the on-screen keyboard covers while it shows,
    // in pixels; 0 while it is hidden or where there is none.
    virtual double virtual_keyboard_height();

    // ---- the village views ----
    // The city view instead of the resource fields, and back.
    virtual void _on_village_center_pressed() = 0;
    virtual void _show_resource_view() = 0;
    // What every change of page runs: the column's pressed button and the
    // side effects of the page coming into view.
    virtual void _sync_navigation_selection(int tab_index) = 0;

    // ---- gold screen themes ----
    // Each call gives the one control new boxes of its own.
    static void _apply_gold_panel_theme(QWidget *panel);
    static void _apply_compact_gold_bar_theme(QWidget *panel);
    static void _apply_gold_button_theme(QWidget *button);
    // The gold quantity slider is kit/GoldSlider.h.
    // The square picture card of the stores: at least size × size, kept at
    // that size and centred in its row, clipping; returned without a parent.
    static QFrame *_create_art_tile_panel(int size = 170);
    // A picture filling the card (proportions kept, centred, letting presses
    // through) when a packed picture is at `picture_path`; else nothing.
    void _add_art_tile_background(QWidget *card, const QString &picture_path);

    // ---- cost badges and the unit information popup ----
    // The badges of a paid cost under the top bar's labels. The village
    // screens fill it in; until they do, a payment shows no badges.
    virtual void _show_cost_notification(const ResourceAmounts &cost);
    // The unit information popup of a kind. The military screens fill it in;
    // until they do, a tap on a unit picture opens nothing.
    virtual void _show_unit_info(const QString &unit_id);
    // A unit picture's input: the release of the left button or of a touch
    // on a kind the unit table knows takes the event and opens the unit
    // information popup. True when it took the event.
    bool _on_unit_image_input(QEvent *event, const QString &unit_id, QWidget *source);

    // ---- full-screen modals ----
    // A modal's own input: a left press or a touch outside its child "Panel"
    // hides it, takes the event and blocks the follow-up touches (260 ms); a
    // press inside the panel is left alone. True when it took the event.
    // `modal_type` ("build", "upgrade") names the modal for the reader.
    bool _on_modal_outside_click(QEvent *event, QWidget *modal_node, const QString &modal_type);

    // ---- message popups ----
    // A centred gold panel on top of everything, in the popup slot, until a
    // press outside it or the next popup.
    void _show_simple_message(const QString &message);
    // A green panel that fades in and out by itself (real time) and takes no
    // press; returns before it is placed.
    void _show_success_toast(const QString &message);
    // A modal question; `on_confirm` runs once if and only if the player
    // confirms, after the dialog has been scheduled for freeing.
    void _show_confirm_dialog(const QString &message, std::function<void()> on_confirm);

    // ---- resource icons and cost rows ----
    static constexpr std::array<std::pair<const char *, const char *>, 4> RESOURCE_ICON_PATHS{{
        {"wood", "Assets/Images/Map/Resources/Wood.png"},
        {"clay", "Assets/Images/Map/Resources/Clay.png"},
        {"iron", "Assets/Images/Map/Resources/Iron.png"},
        {"food", "Assets/Images/Map/Resources/Food.png"},
    }};
    static constexpr const char *XP_ICON_PATH = "Assets/UI/XP_Logo.png";
    // The picture of a resource; empty for an id outside the table.
    static QString resource_icon_path(const QString &resource_id);
    // Whether a packed picture is there.
    bool asset_exists(const QString &asset_path);

    // A resource picture; a clickable one shows the resource's name on release.
    TextureRect *_resource_icon(const QString &resource_id, int icon_size = 29, bool clickable = true);
    // The icon-and-label box of a header resource label; none without a parent.
    QWidget *_add_icon_to_resource_label(QLabel *label, const QString &resource_id);
    // A right-to-left row: the prefix, then each resource of `costs` present
    // (wood, clay, iron, food), then the XP when `xp_amount` is 0 or more.
    // Made under `parent` when given: a row moved there later is restyled.
    QWidget *_create_resource_cost_row(const ResourceCosts &costs, const QString &prefix = QString(),
                                       int icon_size = 34, qint64 xp_amount = -1,
                                       bool highlight_insufficient = false, QWidget *parent = nullptr);
    // The same items put into `row`'s own layout, in that order, without the
    // closing stretch: for a row of another shape (one that wraps, say).
    void _fill_resource_cost_row(QWidget *row, const ResourceCosts &costs, const QString &prefix = QString(),
                                 int icon_size = 34, qint64 xp_amount = -1,
                                 bool highlight_insufficient = false);
    // The clickable icon's input: on the release of the left button or a
    // touch inside it, the name popup; after a touch a 140 ms block. True
    // when it took the event.
    bool _on_standalone_resource_icon_input(QEvent *event, QWidget *icon, const QString &resource_id);
    // A resource icon inside rich text: a link "resource:<id>" around the
    // picture; for an id outside the table an empty picture of that size.
    QString _resource_icon_bbcode(const QString &resource_id, int size = 22);
    // The link handler of a rich-text label holding such icons.
    void _on_resource_cost_meta_clicked(const QString &meta, QWidget *source);
    // Routes the label's link taps to the handler above, with the label as source.
    void _bind_resource_links(QLabel *label);
    // The resource's name in a small popup under `source`, in the popup slot.
    void _show_resource_name_popup(QWidget *source, const QString &resource_id);
    // A hidden picture layer that fills its parent, on `overlay_z_index` among
    // its siblings.
    static TextureRect *_new_commander_overlay(int overlay_z_index);

    // ---- filled by the village screens ----
    // The city plots, the building labels and the upgrade modal provide
    // these; until they do, nothing is found and nothing happens.
    // The first picture button under the city view with this node name.
    virtual PictureButton *_find_city_plot_by_name(const QString &plot_name);
    // The first picture button under the city view marked with this building.
    virtual PictureButton *_find_city_plot_by_building_id(const QString &building_id);
    // Fits a building label to its text again, after every change of it.
    virtual void _resize_building_label(QLabel *label);
    // The town hall's stage picture for its level.
    virtual void _set_town_hall_level_texture(QWidget *town_hall, int level);
    // Refills the upgrade modal for current_upgrade_building_id.
    virtual void _update_upgrade_ui();
    // A picture on a building button, through its "BuiltBuildingVisual" child.
    virtual void _set_city_building_visual(QWidget *button, const QString &picture_path, double visual_scale);
    // A fresh countdown and progress bar on a building button (never two).
    virtual void _ensure_city_build_progress_overlay(QWidget *plot);
    // Both labels of a building button, set to the building's level and name.
    virtual void _setup_building_labels(QWidget *plot_node, const QString &building_id);
    virtual void _apply_building_label_anchor(QLabel *label, bool at_top);
    virtual void _apply_building_label_readability_bg(QLabel *label);
    // The first picture button anywhere under the city view marked with this
    // building ("town_hall" for the town hall); the fields are never found.
    virtual PictureButton *_find_city_building_node(const QString &building_id);

    // ---- taps on the village and the building's own panels ----
    // Bound to every city plot's press: the build list or the building's menu.
    virtual void _on_plot_pressed(QWidget *plot);
    // Bound to the town hall's and the fields' presses: the action menu.
    virtual void _on_building_pressed(const QString &building_id, QWidget *node);
    virtual void _close_building_action_menu();
    // The upgrade modal of a building and the button it stands on (or none).
    virtual void _open_building_panel(const QString &building_id, QWidget *plot_node);
    // The troop training modal of a military building and its button (or none).
    virtual void _open_training_panel(const QString &building_id, QWidget *plot_node);
    // The evolution tree, or the message why it cannot open yet.
    virtual void _open_evolution_tree_page();

  protected:
    MainContext() = default;
};
