#pragma once

#include "map/MapCamera.h"
#include "map/MapFocus.h"
#include "map/MapGestures.h"
#include "map/MapRequests.h"
#include "map/MovementPaths.h"
#include "state/armies/ArmyTarget.h"
#include "state/records/WorldCamp.h"
#include "worldmap/MapPictures.h"
#include "worldmap/WorldMapPainter.h"

#include <nlohmann/json.hpp>

#include <QFont>
#include <QPointer>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

class LocalWorld;
class MainContext;
class MapFloatingMenu;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTouchEvent;
class WorldTerrain;
struct PlayerProfile;
struct WorldVillage;

// The 2D world map ("WorldMap"): the world's cells with their terrain, the
// sites near the camera, the camps the player sees and every movement of
// the player's concern. It owns the world model (terrain and local world)
// and the camera, moves the camera each frame and draws only when a frame
// or a change asks for it; until then the last drawing stays.
//
// A finger or the mouse drags it, two fingers or the wheel zoom it, and a
// tap opens the floating menu of what lies under it; each menu button asks
// for one of the eight requests below, which the main screen routes on. Its
// own controls: the coordinates label, the home and search buttons and the
// search panel.
class WorldMap : public QWidget, private MapGestures::Host {
    Q_OBJECT
  public:
    static constexpr const char *NAME_FONT_PATH = "Assets/Fonts/Vazirmatn-Bold.ttf";
    // Drawing order among the map's own controls.
    static constexpr int SEARCH_PANEL_LAYER = 79;
    static constexpr int MAP_BUTTONS_LAYER = 80;
    static constexpr int FLOATING_MENU_LAYER = 100;
    static constexpr int MENU_TEXT_SIZE = 19;
    static constexpr int COORDS_TEXT_SIZE = 44;
    static constexpr int SEARCH_GLYPH_SIZE = 34;
    static constexpr int REBEL_LEVEL_MIN = 1;
    static constexpr int REBEL_LEVEL_MAX = 20;

    explicit WorldMap(MainContext &main, QWidget *parent = nullptr);
    ~WorldMap() override;

    // The map's start-up: pictures and the name face, the layout picture,
    // the local world, the terrain cache, the index and the visible set,
    // its own controls, then the camera on the own site.
    void _ready();
    // One frame of `delta` real seconds; runs whether or not the map shows.
    void _process(double delta);

    // The world model, owned here (null before start-up).
    LocalWorld *local_world() const { return m_world.get(); }
    const WorldTerrain &terrain() const { return *m_terrain; }
    MapCamera &camera() { return m_camera; }
    const MapCamera &camera() const { return m_camera; }
    MapPictures &pictures() { return m_pictures; }
    MapGestures &gestures() { return m_gestures; }
    const MapGestures &gestures() const { return m_gestures; }

    // What the coordinates label shows ("X: %d   Y: %d").
    const QString &coords_text() const { return m_coords_text; }
    // The dots of the last drawn pass, in drawing order.
    const std::vector<MovementMarker> &drawn_movement_markers() const override {
        return m_drawn_movement_markers;
    }

    // A drawing is due: a frame moved something or something changed since
    // the last pass.
    bool redraw_requested() const { return m_redraw_requested; }
    void request_redraw() override;
    // One whole pass into any painter over the map's size; clears the request.
    void paint_map(QPainter &painter);

    // The sites near the camera, for the view's size and the zoom.
    void update_visible_villages();

    void start_following_movement(const QString &kind, const QString &movement_id);
    void stop_following_movement();

    // A rebel beaten in a local battle gives way to a new one on a free
    // cell, which joins the game's opponents.
    std::shared_ptr<WorldVillage> replace_consumed_rebel(const QString &rebel_id);
    // The server's world rows; the first village list puts the camera on
    // the own site.
    void apply_online_villages(const nlohmann::ordered_json &rows, const QString &own_village_id);
    void apply_online_rebels(const nlohmann::ordered_json &rows);

    // ---- gestures (WorldMapInput.cpp) ----
    // A finger's press or release, from the map's own input or handed over
    // by the main screen's input handler, in the map's pixels. It passes the
    // map's input steps (a release may end a search dismissal).
    void _handle_screen_touch(int finger, QPointF pos, bool pressed);
    void _handle_screen_drag(int finger, QPointF pos);
    // Whether the lift of this finger, when the main screen withholds it,
    // is the map's: a finger it holds, or the rest of a dismissing press.
    bool takes_release_of(int finger) const;

    // ---- floating menus (WorldMapMenus.cpp) ----
    // What anchors the open menu: a site or camp of the live lists (so the
    // menu follows an entry that moves) or a cell; nothing for a menu
    // placed once, and while none is open.
    using MenuAnchor =
        std::variant<std::monostate, std::shared_ptr<WorldVillage>, std::shared_ptr<WorldCamp>, QPoint>;
    QWidget *floating_menu() const;
    const MenuAnchor &menu_target_village() const { return m_menu_target; }
    // The village menu, or the rebel menu for a rebel.
    void _show_floating_menu(const std::shared_ptr<WorldVillage> &village);
    void _show_empty_tile_menu(QPoint cell);
    // The own camp's menu, else the allied camp's.
    void _show_camp_floating_menu(const std::shared_ptr<WorldCamp> &camp);
    void _show_detected_camps_menu(QPoint cell, const std::vector<std::shared_ptr<WorldCamp>> &camps);
    // "camp_spy" or "camp_attack"; takes over the anchor of the menu it replaces.
    void _show_camp_owner_list(const std::vector<std::shared_ptr<WorldCamp>> &camps, const QString &mission);
    void _show_movement_floating_menu(const MovementMarker &marker);
    void _hide_floating_menu();
    void update_floating_menu_position();
    // Controls of the page and the main screen that lie over the map from
    // outside (the page's corner buttons, the drawer's tab): the menus and
    // the search panel keep clear of them where they can.
    void set_keep_clear(std::vector<QPointer<QWidget>> controls);
    // Their rectangles in the map's pixels (or the frame's), those that show
    // and touch it. A hidden map's own size is stale: the 3D map's controls
    // ask in their page's pixels.
    std::vector<QRect> keep_clear_rects(const QWidget *frame = nullptr) const;
    // The map's gold pill buttons: the menus', the home and search buttons
    // and the search panel's drop-down and buttons.
    void _apply_map_menu_button_theme(QWidget *button) const;

    // ---- coordinates, search, home and focus (WorldMapSearch.cpp) ----
    // The map's own controls are made when it first shows (or one of these
    // asks for them): the map is out of sight at start.
    QLabel *coords_label() const { return with_ui().m_coords_label; }
    QPushButton *search_button() const { return with_ui().m_search_button; }
    QPushButton *home_button() const { return with_ui().m_home_button; }
    QWidget *search_panel() const { return with_ui().m_search_panel; }
    QComboBox *search_mode() const { return with_ui().m_search_mode; }
    QWidget *search_coordinate_fields() const { return with_ui().m_search_coordinate_fields; }
    QWidget *search_rebel_fields() const { return with_ui().m_search_rebel_fields; }
    QSpinBox *search_x() const { return with_ui().m_search_x; }
    QSpinBox *search_y() const { return with_ui().m_search_y; }
    QSlider *search_rebel_level() const { return with_ui().m_search_rebel_level; }
    QLabel *search_rebel_level_label() const { return with_ui().m_search_rebel_level_label; }
    bool has_controls() const { return m_coords_label != nullptr; }
    // Inside the search panel at any depth, the panel itself not counted.
    bool is_control_in_search_panel(const QWidget *control) const;
    // The panel above the on-screen keyboard while it shows, else at rest.
    void _update_map_search_keyboard_position();
    void _toggle_map_search();
    void _on_map_search_mode_changed(int index);
    void _confirm_map_search();
    void _search_nearest_rebel(int level);
    void _focus_map_cell(QPoint cell);
    void _on_home_btn_pressed();
    // Does nothing without an own site.
    void _center_on_player_village(bool instant = true);
    void _smooth_pan_to_village(const WorldVillage &village);
    void _apply_home_pan_step(QPointF point);
    // The running home pan, or null.
    QVariantAnimation *home_pan() const { return m_home_pan; }
    // Jumps to a village, a profile or a server row (x and y in the
    // 0 .. 1000 frame); a record that tells no place changes nothing.
    void focus_village(const WorldVillage &village);
    void focus_village(const PlayerProfile &profile);
    void focus_village(const nlohmann::ordered_json &record);
    QPoint _player_village_position() const;

  signals:
    void request_attack_modal(std::shared_ptr<WorldVillage> village_data, QString mission_type);
    void request_village_details(MapDetailsTarget village_data);
    void request_camp_modal(CampTileTarget tile_data);
    void request_camp_support_modal(std::shared_ptr<WorldCamp> camp_data);
    void request_camp_recall(std::shared_ptr<WorldCamp> camp_data);
    void request_camp_combat(std::shared_ptr<WorldCamp> camp_data, QString mission_type);
    void request_movement_details(MovementMarker marker_data);
    void request_movement_recall(MovementMarker marker_data);

  protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    WorldMapScene scene();
    void _load_textures();
    void show_coords_text(const QString &text);
    // Ends a drag or a coast without a tap (the focus and home moves).
    void end_drag();
    void focus_on(const MapFocus::FocusRecord &record);
    void stop_home_pan();

    // ---- MapGestures::Host ----
    const WorldVillageList &visible_villages() const override;
    const WorldTerrain *terrain_cache() const override;
    const GameManager *game() const override;
    std::optional<QRectF> visible_search_panel() const override;
    void hide_search_panel() override;
    bool floating_menu_open() const override;
    void hide_floating_menu() override { _hide_floating_menu(); }
    void open_tap_menu(const MapTap &tap) override;
    void show_coords(QPoint cell) override;
    void camera_moved() override;

    bool touch_event(QTouchEvent *event);
    bool pointer(const MapPointer &input);

    // A new menu replacing the open one, built on the map; `anchor` as for
    // menu_target_village.
    MapFloatingMenu *open_menu(const QString &name, QSize listed_size, MenuAnchor anchor);
    // Shows the menu built by open_menu at its place.
    void present_menu(MapFloatingMenu *menu);
    QPushButton *menu_button(MapFloatingMenu *menu, const QString &name, const QString &text, QRect listed);

    void create_ui();
    const WorldMap &with_ui() const;
    void _create_map_search_ui();
    QSpinBox *make_axis_field(const QString &axis);
    void place_controls();

    MainContext &m_main;
    std::unique_ptr<WorldTerrain> m_terrain;
    std::unique_ptr<LocalWorld> m_world;
    MapCamera m_camera;
    MapGestures m_gestures{m_camera, *this};
    MapPictures m_pictures;
    // The pictures are decoded at the map's first paint: the map is not on
    // screen at start.
    bool m_pictures_pending = false;
    WorldMapPainter m_painter{m_pictures};
    std::vector<MovementMarker> m_drawn_movement_markers;
    // None when the packed bold face is missing: the theme's face then.
    std::optional<QFont> m_map_name_font;
    QString m_coords_text = MapCamera::_format_coords_text(QPoint(0, 0));
    bool m_redraw_requested = false;
    // Whole wheel steps are 120 units; the rest waits for the next turn.
    int m_wheel_rest = 0;

    std::vector<QPointer<QWidget>> m_keep_clear;
    QPointer<MapFloatingMenu> m_floating_menu;
    MenuAnchor m_menu_target;

    QLabel *m_coords_label = nullptr;
    QPushButton *m_home_button = nullptr;
    QPushButton *m_search_button = nullptr;
    QWidget *m_search_panel = nullptr;
    QLabel *m_search_title = nullptr;
    QComboBox *m_search_mode = nullptr;
    QWidget *m_search_coordinate_fields = nullptr;
    QWidget *m_search_rebel_fields = nullptr;
    QSpinBox *m_search_x = nullptr;
    QSpinBox *m_search_y = nullptr;
    QSlider *m_search_rebel_level = nullptr;
    QLabel *m_search_rebel_level_label = nullptr;
    QPointer<QVariantAnimation> m_home_pan;
};
