#pragma once

#include "kit/WorldMap3DRows.h"
#include "map/3d/WorldMapScene3D.h"
#include "map/3d/gl/MapGLWidget.h"
#include "map/MapRequests.h"
#include "map/MovementPaths.h"
#include "state/armies/ArmyTarget.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class MainContext;

// The 3D world map: its scene (map/3d), drawn by a GL view made when the map
// is first shown where GL exists (never on the offscreen platform), the tap
// that picks a marching figure or a cell, the floating action menu over the
// chosen cell with the requests its buttons send, and the focus and search
// the map's controls call. Fed by the signed-in world refresh through
// MainContext::world_map_3d while it exists. Its input comes from the main
// screen, which hands the presses, drags and keys of the map's container to
// the camera rig and its taps to handle_screen_click; the map itself takes
// none, so they reach the container.
class WorldMap3D : public QWidget, public WorldMap3DRows {
    Q_OBJECT

  public:
    static constexpr qint64 TAP_GUARD_MSEC = 350;
    static constexpr float MARKER_HIT_DISTANCE = 2.5f;
    static constexpr float MENU_LIFT = 1.6f;
    static constexpr int BACKDROP_LAYER = 110;
    static constexpr int MENU_LAYER = 120;

    explicit WorldMap3D(MainContext &main, QWidget *parent = nullptr);
    ~WorldMap3D() override;

    WorldMapScene3D &scene() { return *m_scene; }

    void apply_world_camps(const WorldCampList &camps) override;
    void apply_online_villages(const nlohmann::ordered_json &rows, const QString &own_village_id) override;
    void apply_online_rebels(const nlohmann::ordered_json &rows) override;

    // One frame: the camera's glide and the ring's slide, the menu's place,
    // the marching figures, then the rebuild the rows asked for.
    void process(double delta);

    void handle_screen_click(QPointF point);
    void select_cell_with_menu(QPoint cell);
    void focus_on_cell(QPoint cell, bool immediate = false);
    void _focus_player_home(bool immediate = false);
    QPoint get_current_camera_cell() const;
    void search_and_focus_cell(QPoint cell);
    // The nearest rebel of the level, shown with its menu; the no-cell
    // sentinel, moving nothing, when there is none.
    QPoint search_nearest_rebel(int level);
    void _hide_floating_action_menu();

    QFrame *floating_action_menu() const { return m_menu.data(); }
    QWidget *menu_backdrop() const { return m_backdrop.data(); }
    QVector3D floating_menu_world_pos;
    qint64 last_menu_closed_msec = 0;
    QPoint selected_cell() const { return m_scene->selected_cell; }

    // The monotonic milliseconds of the tap guard and the figures' bob;
    // tests set their own clock.
    void set_clock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    qint64 monotonic_msec() const;
    MapGLWidget *gl_view() const { return m_view.data(); }

  signals:
    void request_attack_modal(std::shared_ptr<WorldVillage> village_data, QString mission_type);
    void request_village_details(MapDetailsTarget village_data);
    void request_camp_modal(CampTileTarget tile_data);
    void request_camp_support_modal(std::shared_ptr<WorldCamp> camp_data);
    void request_camp_recall(std::shared_ptr<WorldCamp> camp_data);
    void request_camp_combat(std::shared_ptr<WorldCamp> camp_data, QString mission_type);
    void request_movement_details(MovementMarker marker_data);
    // Never sent by the 3D map: its figures open no menu. Kept so both maps
    // offer one set of requests.
    void request_movement_recall(MovementMarker marker_data);
    // After every cell selection, once its menu is open: the cell and what a
    // tap on it sends (null for empty land; for a camp, its id and cell).
    void cell_selected(QPoint cell_coord, nlohmann::ordered_json entity_data);
    // The GL view, made on the first show where GL exists; it takes the keys.
    void gl_view_created(QWidget *view);

  protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void open_floating_menu(QPoint cell, const EntityEntry *entity, QVector3D world);
    void place_floating_menu();
    void close_menu_and_ring();
    QPoint own_cell() const;

    MainContext &m_main;
    std::unique_ptr<WorldMapScene3D> m_scene;
    QPointer<MapGLWidget> m_view;
    QPointer<QFrame> m_menu;
    QPointer<QWidget> m_backdrop;
    std::function<qint64()> m_clock;
    // A focus made before the start-up's own look at home (a switch that
    // carries the 2D map's cell) wins over it.
    bool m_focused = false;
    // What the view last drew from: the camera, the ring and the view's size.
    std::array<double, 10> m_last_look{};
};
