#pragma once

#include "map/MapCamera.h"
#include "map/MovementPaths.h"
#include "worldmap/MapPictures.h"
#include "worldmap/WorldMapPainter.h"

#include <nlohmann/json.hpp>

#include <QFont>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class LocalWorld;
class MainContext;
class WorldTerrain;
struct WorldVillage;

// The 2D world map ("WorldMap"): the world's cells with their terrain, the
// sites near the camera, the camps the player sees and every movement of
// the player's concern. It owns the world model (terrain and local world)
// and the camera, moves the camera each frame and draws only when a frame
// or a change asks for it; until then the last drawing stays.
class WorldMap : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char *NAME_FONT_PATH = "Assets/Fonts/Vazirmatn-Bold.ttf";

    explicit WorldMap(MainContext &main, QWidget *parent = nullptr);
    ~WorldMap() override;

    // The map's start-up: pictures and the name face, the layout picture,
    // the local world, the terrain cache, the index and the visible set,
    // then the camera on the own site.
    void _ready();
    // One frame of `delta` real seconds; runs whether or not the map shows.
    void _process(double delta);

    // The world model, owned here (null before start-up).
    LocalWorld *local_world() const { return m_world.get(); }
    const WorldTerrain &terrain() const { return *m_terrain; }
    MapCamera &camera() { return m_camera; }
    const MapCamera &camera() const { return m_camera; }
    MapPictures &pictures() { return m_pictures; }

    // What the coordinates label shows ("X: %d   Y: %d").
    const QString &coords_text() const { return m_coords_text; }
    // The dots of the last drawn pass, in drawing order.
    const std::vector<MovementMarker> &drawn_movement_markers() const { return m_drawn_movement_markers; }

    // A drawing is due: a frame moved something or something changed since
    // the last pass.
    bool redraw_requested() const { return m_redraw_requested; }
    void request_redraw();
    // One whole pass into any painter over the map's size; clears the request.
    void paint_map(QPainter &painter);

    // The sites near the camera, for the view's size and the zoom.
    void update_visible_villages();
    // The camera on the own site at once, which it also selects; nothing
    // without an own site.
    void _center_on_player_village();

    void start_following_movement(const QString &kind, const QString &movement_id);
    void stop_following_movement();

    // A rebel beaten in a local battle gives way to a new one on a free
    // cell, which joins the game's opponents.
    std::shared_ptr<WorldVillage> replace_consumed_rebel(const QString &rebel_id);
    // The server's world rows; the first village list puts the camera on
    // the own site.
    void apply_online_villages(const nlohmann::ordered_json &rows, const QString &own_village_id);
    void apply_online_rebels(const nlohmann::ordered_json &rows);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    WorldMapScene scene();
    void _load_textures();

    MainContext &m_main;
    std::unique_ptr<WorldTerrain> m_terrain;
    std::unique_ptr<LocalWorld> m_world;
    MapCamera m_camera;
    MapPictures m_pictures;
    WorldMapPainter m_painter{m_pictures};
    std::vector<MovementMarker> m_drawn_movement_markers;
    // None when the packed bold face is missing: the theme's face then.
    std::optional<QFont> m_map_name_font;
    QString m_coords_text;
    bool m_redraw_requested = false;
};
