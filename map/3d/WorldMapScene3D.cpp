/*
 * Builds the 3D world map's node tree and keeps it moving. The constructor creates the containers,
 * then materials and meshes, then settles the occupied cells and the home cell, and only then
 * paints the ground and plants the forest, since both read those cells. Cell lookups put the
 * occupied set before the terrain picture, so settled land shows as grass and stays free of trees.
 * Each frame advances the camera rig and the sliding selection ring.
 */
#include "map/3d/WorldMapScene3D.h"

#include "map/3d/Primitives.h"
#include "map/3d/Projection.h"
#include "map/3d/WorldRows3D.h"
#include "state/GameManager.h"

#include <QFile>
#include <QtMath>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace {

// Uniform in [0, 1) from the generator's 32 bits, the same on every
// library: the standard distributions may differ between them.
double unit_draw(std::mt19937 &generator) {
    // Divides by 2 to the 32nd, so the largest draw, 4294967295, still falls just short of 1.
    return double(generator()) / 4294967296.0;
}

double draw_between(std::mt19937 &generator, double low, double high) {
    return low + (high - low) * unit_draw(generator);
}

std::shared_ptr<Material> glowing_blend(const QString &name, QVector4D colour, QVector3D glow, float energy) {
    auto material = std::make_shared<Material>();
    material->name = name;
    material->albedo = colour;
    material->emission = glow;
    material->emission_energy = energy;
    material->alpha_blend = true;
    return material;
}

} // namespace

WorldMapScene3D::PictureReader WorldMapScene3D::resource_pictures() {
    return [](const QString &path) {
        const QString resource = QStringLiteral(":/") + path;
        return QFile::exists(resource) ? QImage(resource) : QImage();
    };
}

WorldMapScene3D::WorldMapScene3D(Sources sources)
    : sources_(std::move(sources)), root_(std::make_unique<SceneNode>(QStringLiteral("WorldMap3D"))) {
    // Has to come before the ground material, which calls this reader for its textures.
    if (!sources_.pictures)
        sources_.pictures = resource_pictures();

    SceneNode *rig_node = root_->add_child(OrbitCameraController3D::make_rig_nodes());
    rig_ = std::make_unique<OrbitCameraController3D>(rig_node);
    // A plain pointer to the controller that rig_ owns.
    camera_rig = rig_.get();
    terrain_container = root_->add_child(std::make_unique<SceneNode>(QStringLiteral("TerrainContainer")));
    nature_multi_mesh = root_->add_child(std::make_unique<SceneNode>(QStringLiteral("NatureMultiMesh")));
    entities_container = root_->add_child(std::make_unique<SceneNode>(QStringLiteral("EntitiesContainer")));
    marching_trails_container =
        root_->add_child(std::make_unique<SceneNode>(QStringLiteral("MarchingTrailsContainer")));
    selection_ring = root_->add_child(std::make_unique<SceneNode>(QStringLiteral("SelectionRing")));
    markers.container = marching_trails_container;

    // The materials first: the ground's pictures, the trees' leaves.
    auto ground = std::make_shared<Material>();
    // The layout texture is not set here; build_ground_and_trees adds it once the occupied cells
    // are known.
    ground->name = QStringLiteral("Ground");
    ground->shader = QStringLiteral("FlatTerrain3D");
    ground->shader_parameters[QStringLiteral("tex_grass")] =
        sources_.pictures(QStringLiteral("Assets/Images/Map/Terrain/grass_01.png"));
    ground->shader_parameters[QStringLiteral("tex_sand")] =
        sources_.pictures(QStringLiteral("Assets/Images/Map/Terrain/sand_01.png"));
    ground->shader_parameters[QStringLiteral("tex_rock")] =
        sources_.pictures(QStringLiteral("Assets/Images/Map/Terrain/mountain_01.png"));
    ground->shader_parameters[QStringLiteral("tex_water")] =
        sources_.pictures(QStringLiteral("Assets/Images/Map/water.png"));
    ground->shader_parameters[QStringLiteral("uv_tiling")] = 160.0f;
    ground_material_ = ground;
    auto leaves = std::make_shared<Material>();
    leaves->name = QStringLiteral("Trees");
    leaves->albedo = QVector4D(0.14f, 0.42f, 0.18f, 1.0f);
    leaves->roughness = 0.9f;
    leaves->specular = 0.05f;
    tree_material_ = leaves;
    tree_mesh_ = tree_mesh();
    far_tree_mesh_ = far_tree_mesh();
    // A dot is 4.4 units across, slightly wider than a 4-unit cell.
    dot_mesh_ = primitives::cylinder(2.2f, 2.2f, 0.5f, 12);

    build_selection_ring();
    watchtower_range_indicator =
        root_->add_child(std::make_unique<SceneNode>(QStringLiteral("WatchtowerRangeIndicator")));

    // A layout picture handed in wins over the one the picture reader would load.
    if (sources_.layout_picture)
        terrain_.set_map_image(*sources_.layout_picture);
    else
        terrain_.set_map_image(sources_.pictures(QString::fromLatin1(WorldTerrain::LAYOUT_PICTURE_PATH)));
    map_image = terrain_.map_image();

    GameManager *game = sources_.game;
    if (game && game->state) {
        // Camps are entered before the ground is built, so their cells come out as treeless grass.
        for (const std::shared_ptr<WorldCamp> &camp : game->state->world_camps)
            if (camp)
                occupied_land_cells.insert(world_rows_3d::camp_cell(*camp));
        player_home_coord = WorldTerrain::home_cell(game->state->village.mapX, game->state->village.mapY);
    }
    if (sources_.online_village) {
        if (const Json *village = sources_.online_village();
            village && village->is_object() && !village->empty()) {
            // Applied after the game state's coordinates, so an online position takes precedence
            // over them.
            const auto position = village->find("position");
            if (position != village->end()) {
                player_home_coord.setX(int(world_rows_3d::whole(*position, "x", player_home_coord.x())));
                player_home_coord.setY(int(world_rows_3d::whole(*position, "y", player_home_coord.y())));
            }
            // The home cell is held even when the village row has no position.
            occupied_land_cells.insert(player_home_coord);
        }
    }
    // Needs the layout picture, the occupied cells and the ground material, all set above.
    build_ground_and_trees();
    update_watchtower_indicator();
}

TerrainType WorldMapScene3D::terrain_type(QPoint cell) const {
    // The 9 by 9 cells around the centre, -4 to 4 on each axis, are grass whatever the picture
    // holds.
    if (std::abs(cell.x()) < 5 && std::abs(cell.y()) < 5)
        return TerrainType::grass;
    // Asked before the terrain, so a village drawn over water still stands on grass.
    if (occupied_land_cells.contains(cell))
        return TerrainType::grass;
    return terrain_.get_tile_type_cached(cell.x(), cell.y());
}

QColor WorldMapScene3D::terrain_colour(TerrainType type) {
    switch (type) {
    case TerrainType::water:
        return QColor::fromRgbF(0.0f, 0.635f, 0.91f);
    case TerrainType::desert:
        return QColor::fromRgbF(0.88f, 0.725f, 0.45f);
    case TerrainType::rocky:
        return QColor::fromRgbF(0.78f, 0.75f, 0.9f);
    case TerrainType::grass:
        break;
    }
    // Grass leaves the switch to reach this, and any value outside the listed types gets the same
    // colour.
    return QColor::fromRgbF(0.71f, 0.9f, 0.114f);
}

QImage WorldMapScene3D::layout_texture() const {
    QImage texture(WORLD_SIZE, WORLD_SIZE, QImage::Format_RGB888);
    // One pixel a cell, shifted so that pixel (0, 0) is cell (-100, -100) and pixel (100, 100) is
    // the centre.
    for (int py = 0; py < WORLD_SIZE; ++py)
        for (int px = 0; px < WORLD_SIZE; ++px)
            texture.setPixelColor(px, py, terrain_colour(terrain_type({px - WORLD_LIMIT, py - WORLD_LIMIT})));
    return texture;
}

// The fixed seed and fixed cell order give the same forest for the same terrain and occupied
// cells. Skipped cells draw no numbers, so a newly occupied cell shifts the draws of the cells
// after it and can change their trees too.
std::vector<ForestTree> WorldMapScene3D::plan_forest(const std::function<void(QPoint)> &visited) const {
    std::vector<ForestTree> trees;
    std::mt19937 generator(FOREST_SEED);
    for (int x = -FOREST_REACH; x <= FOREST_REACH; x += 2) {
        for (int y = -FOREST_REACH; y <= FOREST_REACH; y += 2) {
            const QPoint cell(x, y);
            // Reported before the checks, so the caller hears of cells that get no tree as well.
            if (visited)
                visited(cell);
            if ((std::abs(x) < 5 && std::abs(y) < 5) || occupied_land_cells.contains(cell) ||
                terrain_type(cell) != TerrainType::grass)
                continue;
            // A cell without a tree uses one draw and a planted one five. The order of the draws
            // is part of the result: swapping two of them gives another forest.
            if (unit_draw(generator) >= TREE_CHANCE)
                continue;
            ForestTree tree;
            tree.cell = cell;
            // With cells 4 units wide, an offset of up to 1.3 keeps the tree's centre inside its
            // own cell.
            const double offset_x = draw_between(generator, -1.3, 1.3);
            const double offset_z = draw_between(generator, -1.3, 1.3);
            tree.scale = float(draw_between(generator, 0.75, 1.25));
            tree.heading = float(draw_between(generator, 0.0, 2.0 * std::numbers::pi));
            // The mesh is 2.2 tall and centred on its origin, so at scale 1 a centre at 1.1 puts
            // its foot on the ground. Cell x = 3 gives a position between 10.7 and 13.3.
            tree.position = QVector3D(float(4.0 * x + offset_x), 1.1f, float(4.0 * y + offset_z));
            trees.push_back(tree);
        }
    }
    return trees;
}

std::shared_ptr<const Mesh> WorldMapScene3D::tree_mesh() {
    return primitives::cylinder(0.05f, 0.75f, 2.2f, 6);
}

std::shared_ptr<const Mesh> WorldMapScene3D::far_tree_mesh() {
    // Same size and six sides as tree_mesh, so the outline holds when one fades into the other;
    // leaving out the caps saves triangles.
    return primitives::cylinder(0.05f, 0.75f, 2.2f, 6, 1, primitives::Caps::open);
}

void WorldMapScene3D::build_ground_and_trees() {
    terrain_container->clear_children();
    // Works on a copy, because nodes hold their material as shared and const; the textures and
    // tiling set earlier come along.
    auto material = std::make_shared<Material>(*ground_material_);
    material->shader_parameters[QStringLiteral("map_layout_texture")] = layout_texture();
    ground_material_ = material;
    terrain_container->add_child(make_mesh_node(QStringLiteral("GroundBaseFlat"),
                                                primitives::plane(GROUND_SIZE, GROUND_SIZE), material));

    if (!nature_multi_mesh)
        return;
    nature_multi_mesh->clear_children();
    // One node a tree, so each hides by its own distance; the renderer still
    // draws them all in one batch, since they share the mesh and material.
    int n = 0;
    for (const ForestTree &tree : plan_forest()) {
        auto node = make_mesh_node(QStringLiteral("Tree_%1").arg(n++), tree_mesh_, tree_material_);
        node->position = tree.position;
        // The heading is in radians while Qt's quaternion takes degrees: pi becomes 180.
        node->rotation = QQuaternion::fromAxisAndAngle(0.0f, 1.0f, 0.0f, qRadiansToDegrees(tree.heading));
        node->scale = QVector3D(tree.scale, tree.scale, tree.scale);
        node->stand_in = far_tree_mesh_;
        node->stand_in_distance = TREE_STAND_IN_DISTANCE;
        node->stand_in_margin = TREE_STAND_IN_MARGIN;
        node->visibility_range.end = TREE_RANGE_END;
        node->visibility_range.end_margin = TREE_RANGE_MARGIN;
        nature_multi_mesh->add_child(std::move(node));
    }
}

void WorldMapScene3D::build_selection_ring() {
    // Creates the node if there is none yet, so the lines below can rely on it.
    if (!selection_ring)
        selection_ring = root_->add_child(std::make_unique<SceneNode>(QStringLiteral("SelectionRing")));
    selection_ring->clear_children();
    auto ring = make_mesh_node(QStringLiteral("Ring"), primitives::torus(2.05f, 2.4f, 32, 24),
                               glowing_blend(QStringLiteral("SelectionRing"), {1.0f, 0.84f, 0.2f, 0.95f},
                                             {1.0f, 0.8f, 0.18f}, 1.2f));
    // Raised a little so the ring's centre is not level with the ground plane at 0.
    ring->position = QVector3D(0.0f, 0.05f, 0.0f);
    selection_ring->add_child(std::move(ring));
    selection_ring->visible = false;
}

void WorldMapScene3D::show_ring_at(QPoint cell, bool slide) {
    const QVector3D to = map_space::cell_to_world_3d(cell);
    selection_ring->visible = true;
    if (slide) {
        // Starts from where the ring is now, so a new target chosen in mid-slide causes no jump.
        ring_from_ = selection_ring->position;
        ring_to_ = to;
        ring_slide_ = 0.0;
    } else {
        // A negative value means no slide is running; setting it here also cancels one under way,
        // which would otherwise pull the ring off its cell.
        ring_slide_ = -1.0;
        selection_ring->position = to;
    }
}

void WorldMapScene3D::hide_ring() {
    selection_ring->visible = false;
}

void WorldMapScene3D::process(double delta) {
    if (camera_rig)
        camera_rig->process(delta);
    if (ring_slide_ >= 0.0) {
        ring_slide_ += delta;
        // Capped at 1, so a long frame ends on the target rather than beyond it.
        const double t = std::min(ring_slide_ / RING_SLIDE_SECONDS, 1.0);
        // Fast at first and slowing to a stop: half the time (t = 0.5) covers 0.75 of the way.
        const double eased = 1.0 - (1.0 - t) * (1.0 - t);
        selection_ring->position = ring_from_ + (ring_to_ - ring_from_) * float(eased);
        if (t >= 1.0)
            ring_slide_ = -1.0;
    }
}

QPoint WorldMapScene3D::get_current_camera_cell() const {
    if (!camera_rig)
        return selected_cell;
    return map_space::world_3d_to_cell(camera_rig->current_pos.x(), camera_rig->current_pos.z());
}

// Finds the rebel of exactly this level closest to the home cell, or none if no row matches.
std::optional<QPoint> WorldMapScene3D::nearest_rebel(int level) const {
    std::optional<QPoint> best;
    double best_distance = std::numeric_limits<double>::infinity();
    const auto consider = [&](const Json &row) {
        if (!row.is_object() || world_rows_3d::rebel_level(row) != level)
            return;
        const QPoint cell = world_rows_3d::cell_of(row);
        const double dx = double(cell.x()) - player_home_coord.x();
        const double dy = double(cell.y()) - player_home_coord.y();
        // The squared distance is enough for comparing: offsets of 3 and 4 give 25, with no root
        // taken.
        const double distance = dx * dx + dy * dy;
        // Strictly less, so on a tie the first row seen wins, and the rebel list is read before
        // the villages.
        if (distance < best_distance) {
            best_distance = distance;
            best = cell;
        }
    };
    if (rebel_camps.is_array())
        for (const Json &row : rebel_camps)
            consider(row);
    // Village rows can be rebels too, but only with is_rebel as a true boolean; a number or a
    // string there does not count.
    if (villages.is_array())
        for (const Json &row : villages)
            if (const auto flag = row.is_object() ? row.find("is_rebel") : row.end();
                row.is_object() && flag != row.end() && flag->is_boolean() && flag->get<bool>())
                consider(row);
    return best;
}
