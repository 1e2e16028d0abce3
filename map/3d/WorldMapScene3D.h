#pragma once

#include "map/3d/MarchingMarkers3D.h"
#include "map/3d/OrbitCameraController3D.h"
#include "map/3d/SceneNode.h"
#include "map/WorldTerrain.h"
#include "state/records/WorldCamp.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QVector3D>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GameManager;

// What stands on one cell of the 3D map and what a tap on it sends.
struct EntityEntry {
    SceneNode *node = nullptr;
    QString entity_type; // "village", "rebel" or "camp"
    // Villages: the server's row unchanged; rebels: a copy with `is_rebel`,
    // `name`, `pos` and `rebel_level` set; camps: null.
    nlohmann::ordered_json data;
    std::shared_ptr<WorldCamp> camp;
    QPoint cell;
};

// One tree of the forest: where it stands on the ground, its heading and
// its size.
struct ForestTree {
    QPoint cell;
    QVector3D position;
    float heading = 0.0f;
    float scale = 1.0f;
};

// The 3D world map's scene without GL: the ground typed by the layout
// picture, the forest, the villages, rebels and camps with their models,
// dots and labels, the watchtower's range, the selection ring, the marching
// markers and the orbit camera. The widget that draws it and takes taps
// lives in worldmap/; everything here runs headless.
class WorldMapScene3D {
  public:
    using Json = nlohmann::ordered_json;

    // Every tree's shape, and its stand-in: the same sides without the
    // ends, which from afar are under a pixel (the tip) or on the ground.
    static std::shared_ptr<const Mesh> tree_mesh();
    static std::shared_ptr<const Mesh> far_tree_mesh();

    static constexpr int WORLD_SIZE = 201;
    static constexpr int WORLD_LIMIT = 100;
    static constexpr float GROUND_SIZE = 804.0f;
    static constexpr unsigned FOREST_SEED = 54321;
    static constexpr int FOREST_REACH = 70;
    static constexpr double TREE_CHANCE = 0.22;
    // A tree hides once the camera is more than 95 away and shows again
    // within 80: the range's end and its hysteresis margin.
    static constexpr float TREE_RANGE_END = 87.5f;
    static constexpr float TREE_RANGE_MARGIN = 7.5f;
    // From here on a tree is drawn as its stand-in, cross-fading over the
    // margin, as the buildings do.
    static constexpr float TREE_STAND_IN_DISTANCE = 50.0f;
    static constexpr float TREE_STAND_IN_MARGIN = 10.0f;
    static constexpr double RING_SLIDE_SECONDS = 0.15;

    // Reads a packaged picture by its "Assets/..." path; a null image when
    // it is absent.
    using PictureReader = std::function<QImage(const QString &path)>;
    // The own village as the signed-in client holds it, or null (signed
    // out, or before it arrived).
    using OnlineVillage = std::function<const Json *()>;

    struct Sources {
        GameManager *game = nullptr;
        OnlineVillage online_village;
        PictureReader pictures;
        // The layout picture at any size; read through `pictures` when unset.
        std::optional<QImage> layout_picture;
    };

    explicit WorldMapScene3D(Sources sources);
    WorldMapScene3D(const WorldMapScene3D &) = delete;
    WorldMapScene3D &operator=(const WorldMapScene3D &) = delete;

    // The packaged resources ":/Assets/...".
    static PictureReader resource_pictures();

    // ---- the tree ----
    SceneNode &root() { return *root_; }
    const SceneNode &root() const { return *root_; }
    OrbitCameraController3D *camera_rig = nullptr;
    SceneNode *terrain_container = nullptr;
    SceneNode *nature_multi_mesh = nullptr;
    SceneNode *entities_container = nullptr;
    SceneNode *marching_trails_container = nullptr;
    SceneNode *selection_ring = nullptr;
    SceneNode *watchtower_range_indicator = nullptr;

    // ---- the rows ----
    Json villages = Json::array();
    Json rebel_camps = Json::array();
    WorldCampList world_camps;
    QString player_village_id;
    QPoint player_home_coord{0, 0};
    QPoint selected_cell = WorldTerrain::NO_CELL;
    QHash<QPoint, EntityEntry> entity_nodes;
    QSet<QPoint> occupied_land_cells;
    QImage map_image;
    QString _last_entities_signature;
    MarchingMarkers3D markers;

    // Each stores its rows, refills the occupied cells and asks for a
    // rebuild at the end of the frame (`rebuild_pending`).
    void apply_online_villages(const Json &village_rows, const QString &my_village_id);
    void apply_online_rebels(const Json &rebel_rows);
    void apply_world_camps(const WorldCampList &camp_rows);
    bool rebuild_pending = false;

    // The end of a frame: the rebuild asked for, when one is. `in_tree`
    // false drops it (the map is not on screen).
    void finish_frame(bool in_tree = true);
    // Rebuilds when the rows' signature changed or nothing stands yet.
    // True when it rebuilt.
    bool rebuild_entities();
    void update_watchtower_indicator();

    // ---- the ground ----
    // The ground kind of a cell on this map: grass around the centre and on
    // every occupied cell, else the layout picture's.
    TerrainType terrain_type(QPoint cell) const;
    static QColor terrain_colour(TerrainType type);
    QImage layout_texture() const;
    // The forest for the current picture and occupied cells; `visited`, when
    // given, sees every candidate cell in order.
    std::vector<ForestTree> plan_forest(const std::function<void(QPoint)> &visited = {}) const;
    void build_ground_and_trees();

    // ---- the selection ring ----
    // Shows the ring and slides it to the cell, or puts it there at once.
    void show_ring_at(QPoint cell, bool slide);
    void hide_ring();
    // One frame: the camera's glide and the ring's slide.
    void process(double delta);

    // The cell under the camera's focus now; the selected cell without a rig.
    QPoint get_current_camera_cell() const;
    // The level's nearest rebel from home (rebel rows, then villages marked
    // as rebels; the first met wins a tie), or none.
    std::optional<QPoint> nearest_rebel(int level) const;
    // Whether the row is the own village.
    bool is_own_village(const Json &row) const;
    // Whether another village shares the player's alliance.
    bool is_allied(const Json &row) const;

    const EntityEntry *entity_at(QPoint cell) const;

  private:
    void build_selection_ring();
    void refill_occupied_cells();
    void spawn(const QString &name, QPoint cell, std::unique_ptr<SceneNode> model, float model_range,
               const QColor &dot_colour, const LabelText &label, float label_height, float label_range,
               EntityEntry entry);
    QString entities_signature() const;

    Sources sources_;
    std::unique_ptr<SceneNode> root_;
    std::unique_ptr<OrbitCameraController3D> rig_;
    WorldTerrain terrain_;
    std::shared_ptr<const Material> ground_material_;
    std::shared_ptr<const Mesh> tree_mesh_;
    std::shared_ptr<const Mesh> far_tree_mesh_;
    std::shared_ptr<const Material> tree_material_;
    std::shared_ptr<const Mesh> dot_mesh_;
    QHash<QRgb, std::shared_ptr<const Material>> dot_materials_;
    QVector3D ring_from_;
    QVector3D ring_to_;
    double ring_slide_ = -1.0; // seconds into the slide; below zero when still
};
