#pragma once

#include "main/kit/Typography.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QtGlobal>

class GameData;
class GameManager;
class OnlineClient;
class PictureButton;
class QAbstractButton;
class QLabel;
class QObject;
class QPushButton;
class QScrollArea;
class QWidget;
class TabContainer;
class WorldMap3DRows;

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

    // ---- shared members ----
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

    // The plot or building that shows the running primary build.
    QPointer<QWidget> active_node;
    QPointer<QWidget> selected_plot;
    QString current_upgrade_building_id;
    QPointer<QWidget> current_upgrade_plot;
    QString building_modal_mode = QStringLiteral("upgrade");
    // The one small popup slot; opening one frees the one before.
    QPointer<QWidget> resource_details_popup;
    // Monotonic ms until which the input handler swallows every pointer event.
    qint64 touch_block_until_msec = 0;

    bool night_theme_active = false;

    // Made by the header.
    QPointer<QAbstractButton> xp_button;
    QPointer<QAbstractButton> gold_button;
    QPointer<QLabel> xp_value_label;
    QPointer<QLabel> gold_value_label;
    QPointer<QAbstractButton> test_speed_button;
    QPointer<QAbstractButton> missions_button;
    QPointer<QAbstractButton> events_button;
    QPointer<QAbstractButton> player_avatar_button;
    // The navigation's buttons, in page order.
    QList<QPointer<QAbstractButton>> navigation_buttons;

    QPointer<QWidget> evolution_tree_modal;
    QString evolution_tree_last_signature;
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
    bool activity_drawer_open = false;

    QPointer<QWidget> army_movement_alert;
    QPointer<QAbstractButton> army_alert_visibility_toggle;
    bool army_alerts_collapsed = false;
    QString expanded_army_alert_group;
    QPointer<QWidget> army_alert_timer_popup;

    QString mail_mode = QStringLiteral("reports");
    QString active_chat_player_id;
    QString mail_signature;
    QPointer<QWidget> active_chat_input;

    bool world_map_3d_mode = false;
    // The 3D map while it exists (it sets and clears this); null otherwise,
    // and then the world refresh feeds the 2D map alone.
    WorldMap3DRows *world_map_3d_rows = nullptr;
    QPointer<QPushButton> world_map_3d_toggle_btn;
    QPointer<QPushButton> world_map_3d_pitch_btn;
    QPointer<QPushButton> world_map_3d_north_btn;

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

  protected:
    MainContext() = default;
};
