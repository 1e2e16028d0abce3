// The villages, rebels and camps of the 3D map: the rows kept as the server
// sent them, the cells they hold, and the nodes rebuilt when what they show
// changed.
#include "map/3d/BuildingMeshBuilder3D.h"
#include "map/3d/Primitives.h"
#include "map/3d/Projection.h"
#include "map/3d/WorldMapScene3D.h"
#include "map/3d/WorldRows3D.h"
#include "state/GameManager.h"

namespace {

using Json = nlohmann::ordered_json;

// The text an alliance name may hold for having none; is_allied does not take it as a shared
// alliance.
const QString NO_ALLIANCE = QStringLiteral("بدون اتحاد");
const QString CAMP_WORD = QStringLiteral("اردوگاه");

constexpr float MODEL_RANGE_MARGIN = 15.0f;
constexpr float LABEL_RANGE_MARGIN = 6.0f;
// Dots fade in from 44 to 50, while the models fade out only beyond 85 or 130, so a distant entity
// keeps something to show.
constexpr float DOT_BEGIN = 44.0f;
constexpr float DOT_MARGIN = 6.0f;

LabelText label_of(const QString &text, const QColor &colour, int size) {
    LabelText label;
    label.text = text;
    label.colour = colour;
    label.font_pixel_size = size;
    label.bold = true;
    label.outline_size = 2;
    label.outline_colour = QColor(0, 0, 0, 191);
    label.priority = 3;
    return label;
}

} // namespace

void WorldMapScene3D::apply_online_villages(const Json &village_rows, const QString &my_village_id) {
    villages = village_rows;
    player_village_id = my_village_id;
    // Reads the stored lists, so it has to follow the assignment above.
    refill_occupied_cells();
    // Only marks the work: several lists arriving before the next finish_frame cost one rebuild.
    rebuild_pending = true;
}

void WorldMapScene3D::apply_online_rebels(const Json &rebel_rows) {
    rebel_camps = rebel_rows;
    refill_occupied_cells();
    rebuild_pending = true;
}

void WorldMapScene3D::apply_world_camps(const WorldCampList &camp_rows) {
    world_camps = camp_rows;
    refill_occupied_cells();
    rebuild_pending = true;
}

void WorldMapScene3D::refill_occupied_cells() {
    // Refilled from all three lists rather than edited, since a cell dropped by one list may still
    // be held by another.
    occupied_land_cells.clear();
    for (const Json *list : {&villages, &rebel_camps}) {
        if (!list->is_array())
            continue;
        for (const Json &row : *list)
            if (row.is_object())
                occupied_land_cells.insert(world_rows_3d::cell_of(row));
    }
    for (const std::shared_ptr<WorldCamp> &camp : world_camps)
        if (camp)
            occupied_land_cells.insert(world_rows_3d::camp_cell(*camp));
}

void WorldMapScene3D::finish_frame(bool in_tree) {
    if (!rebuild_pending)
        return;
    // Cleared whether or not a rebuild follows, so a request made while in_tree is false is not
    // carried to a later frame.
    rebuild_pending = false;
    if (in_tree)
        rebuild_entities();
}

// Joins three counts, the player's id and a hash padded to eight hex digits, as in
// "12_3_1_v7_00ab12cd". The id is part of it because a change of player alters which village gets
// the citadel, even when the rows stay the same.
QString WorldMapScene3D::entities_signature() const {
    // The counts read at a glance in a log; the hash tells every change.
    return QStringLiteral("%1_%2_%3_%4_%5")
        .arg(villages.is_array() ? int(villages.size()) : 0)
        .arg(rebel_camps.is_array() ? int(rebel_camps.size()) : 0)
        .arg(int(world_camps.size()))
        .arg(player_village_id)
        .arg(world_rows_3d::entities_hash(villages, rebel_camps, world_camps, player_village_id), 8, 16,
             QLatin1Char('0'));
}

const EntityEntry *WorldMapScene3D::entity_at(QPoint cell) const {
    const auto it = entity_nodes.constFind(cell);
    // The pointer leads into entity_nodes, so it holds only until the next rebuild clears that
    // map.
    return it == entity_nodes.constEnd() || !it->node ? nullptr : &*it;
}

bool WorldMapScene3D::is_own_village(const Json &row) const {
    // While the player's id is still empty, the village at (0, 0) counts as the player's own.
    return world_rows_3d::text(row, "id") == player_village_id ||
           (player_village_id.isEmpty() && world_rows_3d::cell_of(row) == QPoint(0, 0));
}

bool WorldMapScene3D::is_allied(const Json &row) const {
    GameManager *game = sources_.game;
    if (!game || !game->state)
        return false;
    const VillageState &own = game->state->village;
    const QString row_alliance = world_rows_3d::text(row, "alliance_id");
    // When both sides have an id, the ids alone decide: "7" and "9" are not allied even under one
    // name. The names are compared only when an id is missing.
    if (!own.alliance_id.isEmpty() && !row_alliance.isEmpty())
        return own.alliance_id == row_alliance;
    const QString own_name = own.alliance_name.value_or(QString());
    const QString row_name = world_rows_3d::text(row, "alliance_name");
    if (!own_name.isEmpty() && own_name != NO_ALLIANCE && !row_name.isEmpty())
        return own_name == row_name;
    return false;
}

bool WorldMapScene3D::rebuild_entities() {
    const QString signature = entities_signature();
    // An unchanged signature keeps the nodes, except when there are none yet: the first call must
    // go on, and with no entities a repeat has little to do.
    if (signature == _last_entities_signature && !entity_nodes.isEmpty())
        return false;
    _last_entities_signature = signature;

    // The entries point at nodes this destroys, so both containers are emptied together.
    entities_container->clear_children();
    entity_nodes.clear();

    if (villages.is_array()) {
        for (const Json &row : villages) {
            if (!row.is_object())
                continue;
            const QPoint cell = world_rows_3d::cell_of(row);
            const bool own = is_own_village(row);
            EntityEntry entry;
            entry.entity_type = QStringLiteral("village");
            entry.data = row;
            const QString text = world_rows_3d::village_label(row, own);
            const QString name = QStringLiteral("Village_%1_%2").arg(cell.x()).arg(cell.y());
            if (own) {
                // The watchtower ring is centred on this cell, which is why the indicator is
                // updated only after the loops.
                player_home_coord = cell;
                spawn(name, cell, BuildingMeshBuilder3D::build_player_citadel(), 130.0f,
                      QColor::fromRgbF(1.0f, 0.85f, 0.15f),
                      label_of(text, QColor::fromRgbF(1.0f, 0.92f, 0.3f), 17), 3.6f, 68.0f, std::move(entry));
            } else {
                const bool allied = is_allied(row);
                spawn(name, cell, BuildingMeshBuilder3D::build_enemy_village(), 85.0f,
                      allied ? QColor::fromRgbF(0.2f, 0.9f, 0.35f) : QColor::fromRgbF(0.25f, 0.65f, 1.0f),
                      label_of(text, allied ? QColor::fromRgbF(0.45f, 1.0f, 0.55f) : QColor(Qt::white), 14),
                      3.8f, 46.0f, std::move(entry));
            }
        }
    }
    if (rebel_camps.is_array()) {
        for (const Json &row : rebel_camps) {
            if (!row.is_object())
                continue;
            const QPoint cell = world_rows_3d::cell_of(row);
            const int level = world_rows_3d::rebel_level(row);
            EntityEntry entry;
            entry.entity_type = QStringLiteral("rebel");
            entry.data = row;
            // These fields go into the entry's own copy. The rows in rebel_camps stay as received,
            // so the signature taken from them does not shift.
            entry.data["is_rebel"] = true;
            entry.data["name"] = QStringLiteral("شورشی سطح %1").arg(level).toStdString();
            entry.data["pos"] = Json{{"x", cell.x()}, {"y", cell.y()}};
            entry.data["rebel_level"] = level;
            spawn(QStringLiteral("Rebel_%1_%2").arg(cell.x()).arg(cell.y()), cell,
                  BuildingMeshBuilder3D::build_rebel_stronghold(), 85.0f,
                  QColor::fromRgbF(0.95f, 0.22f, 0.22f),
                  label_of(QStringLiteral("شورشی %1").arg(level), QColor::fromRgbF(1.0f, 0.45f, 0.45f), 14),
                  3.0f, 45.0f, std::move(entry));
        }
    }
    for (const std::shared_ptr<WorldCamp> &camp : world_camps) {
        if (!camp)
            continue;
        const QPoint cell = world_rows_3d::camp_cell(*camp);
        const QString founder = world_rows_3d::camp_founder(*camp);
        EntityEntry entry;
        entry.entity_type = QStringLiteral("camp");
        entry.camp = camp;
        // A founder that is empty or just the word for camp gives the bare word, so the label
        // never repeats it.
        const QString text = founder.isEmpty() || founder == CAMP_WORD
                                 ? CAMP_WORD
                                 : QStringLiteral("%1 %2").arg(CAMP_WORD, founder);
        spawn(QStringLiteral("Camp_%1_%2").arg(cell.x()).arg(cell.y()), cell,
              BuildingMeshBuilder3D::build_alliance_camp(), 85.0f, QColor::fromRgbF(0.96f, 0.96f, 0.96f),
              label_of(text, QColor::fromRgbF(0.9f, 0.95f, 1.0f), 14), 2.8f, 45.0f, std::move(entry));
    }
    // Runs last, once the village loop has settled the home cell. A rebuild skipped by the
    // signature check does not reach it.
    update_watchtower_indicator();
    return true;
}

// Builds one entity as a root on its cell with up to three children: the detailed model up close,
// a flat dot from afar and a label. Each child has its own fading range, so the camera's distance
// alone decides what is drawn. A null model leaves just the dot and the label.
void WorldMapScene3D::spawn(const QString &name, QPoint cell, std::unique_ptr<SceneNode> model,
                            float model_range, const QColor &dot_colour, const LabelText &label,
                            float label_height, float label_range, EntityEntry entry) {
    auto root = std::make_unique<SceneNode>(name);
    root->position = map_space::cell_to_world_3d(cell);
    if (model) {
        model->visibility_range.end = model_range;
        model->visibility_range.end_margin = MODEL_RANGE_MARGIN;
        model->visibility_range.fade = true;
        root->add_child(std::move(model));
    }

    // A reference into the cache: assigning it below stores the material, so entities with the
    // same dot colour share one and later rebuilds reuse it.
    std::shared_ptr<const Material> &dot_material = dot_materials_[dot_colour.rgba()];
    if (!dot_material) {
        auto material = std::make_shared<Material>();
        material->name = QStringLiteral("TacticalDot");
        material->albedo = QVector4D(dot_colour.redF(), dot_colour.greenF(), dot_colour.blueF(), 1.0f);
        // Unshaded, so the dot's colour reads the same whatever the light.
        material->unshaded = true;
        dot_material = material;
    }
    SceneNode *dot = root->add_child(make_mesh_node(QStringLiteral("TacticalDot"), dot_mesh_, dot_material));
    dot->position = QVector3D(0.0f, 0.25f, 0.0f);
    dot->visibility_range.begin = DOT_BEGIN;
    dot->visibility_range.begin_margin = DOT_MARGIN;
    dot->visibility_range.fade = true;

    SceneNode *text = root->add_child(make_label_node(QStringLiteral("Label"), label));
    text->position = QVector3D(0.0f, label_height, 0.0f);
    text->visibility_range.end = label_range;
    text->visibility_range.end_margin = LABEL_RANGE_MARGIN;
    text->visibility_range.fade = true;

    // The container takes ownership of the tree; the entry keeps only a plain pointer to it.
    entry.node = entities_container->add_child(std::move(root));
    entry.cell = cell;
    // A later entity on the same cell replaces the entry, so a camp wins over a rebel and a rebel
    // over a village.
    entity_nodes.insert(cell, std::move(entry));
}

void WorldMapScene3D::update_watchtower_indicator() {
    SceneNode *indicator = watchtower_range_indicator;
    // The ring and disc are made anew on each call, as their meshes depend on the range.
    indicator->clear_children();
    const double range = sources_.game ? sources_.game->player_watchtower_range() : 0.0;
    // Written as a negated comparison so that NaN also hides the indicator.
    if (!(range > 0.0)) {
        indicator->visible = false;
        return;
    }
    indicator->visible = true;
    indicator->position = map_space::cell_to_world_3d(player_home_coord);
    // The range is in cells: 5 cells give a radius of 20 world units.
    const float radius = float(range * map_space::CELL_SIZE_3D);

    auto ring_material = std::make_shared<Material>();
    ring_material->name = QStringLiteral("WatchtowerRing");
    ring_material->albedo = QVector4D(1.0f, 0.85f, 0.3f, 0.9f);
    ring_material->emission = QVector3D(1.0f, 0.78f, 0.22f);
    ring_material->emission_energy = 1.8f;
    ring_material->alpha_blend = true;
    ring_material->two_sided = true;
    // The band reaches 0.4 to each side of the radius, from 19.6 to 20.4 for a radius of 20. The
    // lower bound of 0.1 keeps the inner radius above zero for a very short range.
    SceneNode *ring = indicator->add_child(make_mesh_node(
        QStringLiteral("Ring"), primitives::torus(std::max(radius - 0.4f, 0.1f), radius + 0.4f, 64, 32),
        ring_material));
    ring->position = QVector3D(0.0f, 0.06f, 0.0f);

    auto disc_material = std::make_shared<Material>();
    disc_material->name = QStringLiteral("WatchtowerDisc");
    disc_material->albedo = QVector4D(0.88f, 0.68f, 0.18f, 0.09f);
    disc_material->alpha_blend = true;
    disc_material->two_sided = true;
    SceneNode *disc = indicator->add_child(make_mesh_node(
        QStringLiteral("Disc"), primitives::cylinder(radius, radius, 0.02f, 64), disc_material));
    // At 0.02 tall the disc spans y 0.02 to 0.04, clear of the ground at 0 and below the ring's
    // centre at 0.06.
    disc->position = QVector3D(0.0f, 0.03f, 0.0f);
}
