/*
 * Holds the table of entity kinds and the recipes that stand in for a building's model: lists of
 * boxes, cylinders, cones and spheres with a size, a centre and a material name.
 * substitute_pieces() picks the list for a kind, build_mesh() turns one piece into a mesh, and
 * make_primitive_materials() makes the materials. Sizes are in the model's own units, with y
 * pointing up and the ground at y = 0. Pieces and materials are linked by plain strings, so
 * renaming a material means changing both sides.
 */
#include "map/3d/EntityPieces.h"

#include "map/3d/Primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

const std::vector<EntityKindInfo> &entity_kinds() {
    // Rows must stand in the order of EntityKind, because entity_kind_info() uses the kind as an
    // index. The three numbers are scale, height and lift_extra: the camp's lift is 0.345 x 1.85 +
    // 0.05, about 0.688. An empty substitute root name is what makes is_building() false.
    static const std::vector<EntityKindInfo> kinds = {
        {EntityKind::player_citadel, "My_Village", "PlayerCitadelModel", "PlayerCitadelMesh", 1.85f, 0.587f,
         0.05f},
        {EntityKind::enemy_village, "Enemy_Village", "EnemyVillageModel", "EnemyVillageMesh", 1.85f, 0.568f,
         0.05f},
        {EntityKind::rebel_stronghold, "Rebel", "RebelStrongholdModel", "RebelStrongholdMesh", 1.85f, 0.316f,
         0.05f},
        {EntityKind::alliance_camp, "Camp", "AllianceCampModel", "AllianceCampMesh", 1.85f, 0.345f, 0.05f},
        {EntityKind::army_unit, "Army", "ArmyUnitModel", "", 0.85f, 0.746f, 0.0f},
        {EntityKind::merchant_unit, "Merchant", "MerchantUnitModel", "", 0.85f, 0.587f, 0.0f},
    };
    return kinds;
}

const EntityKindInfo &entity_kind_info(EntityKind kind) {
    return entity_kinds()[size_t(kind)];
}

std::shared_ptr<Mesh> EntityPiece::build_mesh() const {
    // Detail asked for above the caps is cut here: the citadel's main_dome asks for 12 segments
    // and 10 rings and gets 8 and 6. Smaller counts pass unchanged, such as the five segments of a
    // spike.
    const int capped_segments = std::min(segments, MAX_RADIAL_SEGMENTS);
    const int capped_rings = std::min(rings, MAX_RINGS);
    switch (shape) {
    case Shape::box:
        return primitives::box(size);
    case Shape::cylinder:
        return primitives::cylinder(size.x(), size.y(), size.z(), capped_segments);
    case Shape::cone:
        return primitives::cone(size.x(), size.y(), capped_segments);
    case Shape::sphere:
        return primitives::sphere(size.x(), size.y(), capped_segments, capped_rings);
    }
    // Reached only by a shape value outside the enum; a box keeps every path returning a mesh.
    return primitives::box(size);
}

namespace {

using Shape = EntityPiece::Shape;

// The braces fill EntityPiece in the order of its fields, so a field added in the middle shifts
// these values. A box ignores segments and rings, hence the 0 and 1.
EntityPiece box(QString name, QVector3D size, const char *material, QVector3D centre) {
    return {std::move(name), Shape::box, size, 0, 1, 0.0f, material, centre};
}

EntityPiece cylinder(QString name, float top, float bottom, float height, int segments, const char *material,
                     QVector3D centre) {
    return {std::move(name), Shape::cylinder, {top, bottom, height}, segments, 1, 0.0f, material, centre};
}

EntityPiece cone(QString name, float radius, float height, int segments, const char *material,
                 QVector3D centre, float turn_deg = 0.0f) {
    return {std::move(name), Shape::cone, {radius, height, 0.0f}, segments, 1, turn_deg, material, centre};
}

EntityPiece sphere(QString name, float radius, float height, int segments, int rings, const char *material,
                   QVector3D centre) {
    return {std::move(name), Shape::sphere, {radius, height, 0.0f}, segments, rings, 0.0f, material, centre};
}

std::vector<EntityPiece> citadel_pieces() {
    std::vector<EntityPiece> p = {
        cylinder("platform", 2.1f, 2.3f, 0.3f, 8, "mat_stone_trim", {0, 0.15f, 0}),
        box("stairs", {1.2f, 0.18f, 0.6f}, "mat_stone_light", {0, 0.09f, 1.85f}),
        box("wall_front", {2.6f, 0.95f, 0.32f}, "mat_stone_light", {0, 0.65f, 1.25f}),
        box("wall_back", {2.6f, 0.95f, 0.32f}, "mat_stone_light", {0, 0.65f, -1.25f}),
        box("wall_left", {0.32f, 0.95f, 2.6f}, "mat_stone_light", {-1.25f, 0.65f, 0}),
        box("wall_right", {0.32f, 0.95f, 2.6f}, "mat_stone_light", {1.25f, 0.65f, 0}),
    };
    const QVector3D corners[] = {{-1.3f, 0, -1.3f}, {1.3f, 0, -1.3f}, {-1.3f, 0, 1.3f}, {1.3f, 0, 1.3f}};
    // The parts of a tower overlap by a few hundredths, so no gap shows: the body spans y 0 to
    // 2.0, the battlement 1.925 to 2.275, the band 2.24 to 2.36, the dome 2.325 to 3.075 and the
    // spire 3.0 to 3.3. Moving one part means checking its neighbours.
    for (int i = 0; i < 4; ++i) {
        const QVector3D c = corners[i];
        const QString n = QString::number(i);
        p.push_back(
            cylinder("tower_body_" + n, 0.42f, 0.46f, 2.0f, 8, "mat_stone_light", c + QVector3D(0, 1.0f, 0)));
        p.push_back(cylinder("tower_battlement_" + n, 0.52f, 0.44f, 0.35f, 8, "mat_stone_trim",
                             c + QVector3D(0, 2.1f, 0)));
        p.push_back(
            cylinder("tower_band_" + n, 0.44f, 0.44f, 0.12f, 8, "mat_turquoise", c + QVector3D(0, 2.3f, 0)));
        p.push_back(cone("tower_dome_" + n, 0.46f, 0.75f, 8, "mat_turquoise", c + QVector3D(0, 2.7f, 0)));
        p.push_back(
            cylinder("tower_spire_" + n, 0.02f, 0.04f, 0.3f, 6, "mat_gold_dome", c + QVector3D(0, 3.15f, 0)));
    }
    // The door is 0.18 deep and its frame 0.15, both centred at z = 0.82, so the door's face
    // stands 0.015 in front of the frame's and the two do not flicker. The rest stacks up: base to
    // y 2.0, upper floor to 2.6, rotunda from 2.575, dome from 2.825, spire from 3.6.
    const std::vector<EntityPiece> rest = {
        box("palace_base", {1.6f, 1.7f, 1.6f}, "mat_stone_light", {0, 1.15f, 0}),
        box("palace_upper", {1.3f, 0.6f, 1.3f}, "mat_stone_trim", {0, 2.3f, 0}),
        box("iwan_frame", {0.75f, 1.1f, 0.15f}, "mat_turquoise", {0, 0.85f, 0.82f}),
        box("iwan_door", {0.5f, 0.8f, 0.18f}, "mat_wood_dark", {0, 0.7f, 0.82f}),
        cylinder("rotunda", 0.72f, 0.72f, 0.35f, 12, "mat_turquoise", {0, 2.75f, 0}),
        sphere("main_dome", 0.78f, 0.85f, 12, 10, "mat_gold_dome", {0, 3.25f, 0}),
        cylinder("main_spire", 0.03f, 0.08f, 0.7f, 6, "mat_gold_dome", {0, 3.95f, 0}),
        cylinder("pool_border", 0.38f, 0.42f, 0.12f, 8, "mat_stone_trim", {0, 0.32f, 0.5f}),
        cylinder("pool_water", 0.34f, 0.34f, 0.06f, 8, "mat_water_fountain", {0, 0.36f, 0.5f}),
        cylinder("flagpole", 0.03f, 0.03f, 1.8f, 6, "mat_wood", {0.65f, 3.2f, 0.65f}),
        box("flag", {0.55f, 0.35f, 0.04f}, "mat_gold_dome", {0.95f, 3.8f, 0.65f}),
    };
    p.insert(p.end(), rest.begin(), rest.end());
    return p;
}

std::vector<EntityPiece> enemy_village_pieces() {
    // Towers stand on two opposite corners only. keep_roof has four segments, which makes it a
    // square pyramid, and the 45 degree turn puts its corners where the middles of its sides were.
    // Its base side is about 1.41, against 1.1 for keep_upper, so the roof overhangs.
    return {
        box("base", {3.2f, 0.28f, 3.2f}, "mat_stone_trim", {0, 0.14f, 0}),
        box("wall_front", {2.6f, 0.85f, 0.3f}, "mat_stone_light", {0, 0.65f, 1.2f}),
        box("wall_back", {2.6f, 0.85f, 0.3f}, "mat_stone_light", {0, 0.65f, -1.2f}),
        box("wall_left", {0.3f, 0.85f, 2.6f}, "mat_stone_light", {-1.2f, 0.65f, 0}),
        box("wall_right", {0.3f, 0.85f, 2.6f}, "mat_stone_light", {1.2f, 0.65f, 0}),
        cylinder("tower_0", 0.42f, 0.48f, 2.0f, 8, "mat_stone_light", {-1.25f, 1.05f, -1.25f}),
        cylinder("tower_1", 0.42f, 0.48f, 2.0f, 8, "mat_stone_light", {1.25f, 1.05f, 1.25f}),
        cone("tower_roof_0", 0.58f, 0.85f, 8, "mat_red_roof", {-1.25f, 2.4f, -1.25f}),
        cone("tower_roof_1", 0.58f, 0.85f, 8, "mat_red_roof", {1.25f, 2.4f, 1.25f}),
        box("keep_lower", {1.5f, 1.4f, 1.5f}, "mat_stone_light", {0, 1.0f, 0}),
        box("keep_upper", {1.1f, 0.8f, 1.1f}, "mat_stone_trim", {0, 2.0f, 0}),
        cone("keep_roof", 1.0f, 0.95f, 4, "mat_red_roof", {0, 2.85f, 0}, 45.0f),
        box("gate", {0.65f, 0.75f, 0.35f}, "mat_wood_dark", {0, 0.6f, 1.22f}),
        cylinder("flagpole", 0.03f, 0.03f, 1.5f, 6, "mat_wood", {0, 3.2f, 0}),
        box("flag", {0.5f, 0.32f, 0.03f}, "mat_fabric_red", {0.28f, 3.7f, 0}),
    };
}

std::vector<EntityPiece> rebel_pieces() {
    std::vector<EntityPiece> p = {
        cylinder("rocky_base", 1.9f, 2.2f, 0.45f, 8, "mat_stone_dark", {0, 0.22f, 0})};
    // Ten spikes, 36 degrees apart, on a circle of radius 1.55, inside the base's top radius of
    // 1.9. Spike 0 stands at x 1.55, z 0 and spike 1 at about x 1.25, z 0.91. Each reaches down to
    // y 0.325, below the base's top at 0.445, so it looks rooted.
    for (int i = 0; i < 10; ++i) {
        const double a = double(i) * 36.0 * std::numbers::pi / 180.0;
        p.push_back(cone("spike_" + QString::number(i), 0.18f, 0.95f, 5, "mat_wood_dark",
                         {float(1.55 * std::cos(a)), 0.8f, float(1.55 * std::sin(a))}));
    }
    p.push_back(box("keep", {1.7f, 1.8f, 1.7f}, "mat_stone_dark", {0, 1.35f, 0}));
    p.push_back(box("battlement", {1.95f, 0.45f, 1.95f}, "mat_stone_dark", {0, 2.45f, 0}));
    const QVector3D braziers[] = {{-0.85f, 2.7f, 0.85f}, {0.85f, 2.7f, -0.85f}};
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i);
        // The stand is centred at y 2.7 and so sinks 0.2 into the battlement, whose top is at
        // 2.675. The flame, from 2.84, starts inside the stand, which ends at 2.925.
        p.push_back(cylinder("brazier_stand_" + n, 0.24f, 0.16f, 0.45f, 6, "mat_iron", braziers[i]));
        p.push_back(sphere("brazier_flame_" + n, 0.2f, 0.28f, 6, 6, "mat_fire",
                           braziers[i] + QVector3D(0, 0.28f, 0)));
    }
    p.push_back(box("iron_gate", {0.65f, 0.8f, 0.25f}, "mat_iron", {0, 0.65f, 1.15f}));
    p.push_back(cylinder("flagpole", 0.03f, 0.03f, 1.6f, 6, "mat_wood_dark", {0, 2.9f, 0}));
    p.push_back(box("flag", {0.52f, 0.38f, 0.03f}, "mat_stone_dark", {0.28f, 3.4f, 0}));
    return p;
}

std::vector<EntityPiece> camp_pieces() {
    // The border is 0.1 wider than the rug on each side and its top lies at y 0.04, below the
    // rug's 0.06, so it shows as a rim and the two top surfaces do not coincide.
    return {
        box("rug", {2.6f, 0.06f, 2.6f}, "mat_fabric_blue", {0, 0.03f, 0}),
        box("rug_border", {2.8f, 0.04f, 2.8f}, "mat_fabric_white", {0, 0.02f, 0}),
        cone("main_tent", 1.15f, 1.6f, 8, "mat_fabric_white", {-0.25f, 0.85f, -0.25f}),
        cylinder("tent_trim", 1.16f, 1.16f, 0.1f, 8, "mat_gold_dome", {-0.25f, 0.15f, -0.25f}),
        cone("small_tent", 0.75f, 1.05f, 6, "mat_fabric_blue", {0.85f, 0.55f, 0.75f}),
        cylinder("campfire_stones", 0.35f, 0.4f, 0.12f, 7, "mat_stone_dark", {-0.45f, 0.08f, 0.75f}),
        sphere("campfire_flame", 0.22f, 0.28f, 6, 6, "mat_fire", {-0.45f, 0.22f, 0.75f}),
        cylinder("flagpole", 0.03f, 0.03f, 1.9f, 6, "mat_wood", {0.75f, 0.95f, -0.65f}),
        box("flag", {0.5f, 0.32f, 0.03f}, "mat_fabric_blue", {1.02f, 1.65f, -0.65f}),
    };
}

std::shared_ptr<Material> material(const char *name, QVector3D colour, float roughness, float metallic = 0.0f,
                                   QVector3D emission = {}, float energy = 1.0f) {
    auto m = std::make_shared<Material>();
    m->name = QString::fromLatin1(name);
    m->albedo = QVector4D(colour, 1.0f);
    m->roughness = roughness;
    m->metallic = metallic;
    m->emission = emission;
    // A black emission gets energy 0 whatever was passed; otherwise the default of 1 would stand.
    // mat_wood ends with 0, mat_fire with 2.5.
    m->emission_energy = emission.isNull() ? 0.0f : energy;
    return m;
}

} // namespace

std::vector<EntityPiece> substitute_pieces(EntityKind kind) {
    switch (kind) {
    case EntityKind::player_citadel:
        return citadel_pieces();
    case EntityKind::enemy_village:
        return enemy_village_pieces();
    case EntityKind::rebel_stronghold:
        return rebel_pieces();
    case EntityKind::alliance_camp:
        return camp_pieces();
    case EntityKind::army_unit:
    case EntityKind::merchant_unit:
        break;
    }
    return {};
}

std::vector<std::shared_ptr<Material>> make_primitive_materials() {
    // Unlisted values keep the material defaults: a roughness of 1 where
    // none is given.
    std::vector<std::shared_ptr<Material>> m = {
        material("mat_stone_light", {0.88f, 0.82f, 0.72f}, 0.82f),
        material("mat_stone_trim", {0.72f, 0.65f, 0.55f}, 0.85f),
        material("mat_stone_dark", {0.32f, 0.3f, 0.28f}, 0.9f),
        material("mat_gold_dome", {0.96f, 0.8f, 0.22f}, 0.2f, 0.85f, {0.95f, 0.75f, 0.15f}, 0.3f),
        material("mat_turquoise", {0.1f, 0.72f, 0.76f}, 0.25f, 0.4f, {0.08f, 0.65f, 0.7f}, 0.2f),
        material("mat_wood", {0.5f, 0.32f, 0.18f}, 0.8f),
        material("mat_wood_dark", {0.32f, 0.2f, 0.12f}, 0.85f),
        material("mat_red_roof", {0.75f, 0.25f, 0.18f}, 0.7f),
        material("mat_fabric_white", {0.95f, 0.94f, 0.9f}, 0.9f),
        material("mat_fabric_blue", {0.15f, 0.48f, 0.88f}, 0.85f),
        material("mat_fabric_red", {0.88f, 0.18f, 0.18f}, 0.85f),
        material("mat_fire", {1.0f, 0.65f, 0.1f}, 1.0f, 0.0f, {1.0f, 0.55f, 0.05f}, 2.5f),
        material("mat_iron", {0.28f, 0.3f, 0.34f}, 0.35f, 0.85f),
        material("mat_water_fountain", {0.12f, 0.65f, 0.85f}, 0.1f, 0.2f),
    };
    // The last entry must stay mat_water_fountain: back() picks it by place, and it alone gets an
    // alpha below 1 and blending. New materials go before it.
    m.back()->albedo.setW(0.9f);
    m.back()->alpha_blend = true;
    return m;
}
