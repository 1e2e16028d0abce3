#pragma once

#include "map/3d/Material.h"
#include "map/3d/Mesh.h"

#include <QString>
#include <QVector3D>

#include <memory>
#include <vector>

// The six kinds of entity on the 3D map and what their models are made of.
enum class EntityKind {
    player_citadel,
    enemy_village,
    rebel_stronghold,
    alliance_camp,
    army_unit,
    merchant_unit
};

struct EntityKindInfo {
    EntityKind kind;
    // The packaged model and its three textures are named after this.
    const char *base_name;
    const char *model_root_name;
    // Empty for the units, which have no substitute.
    const char *substitute_root_name;
    float scale;
    float height;
    // Added to height x scale to lift the model off the ground.
    float lift_extra;

    bool is_building() const { return substitute_root_name[0] != '\0'; }
    float lift() const { return height * scale + lift_extra; }
};

const std::vector<EntityKindInfo> &entity_kinds();
const EntityKindInfo &entity_kind_info(EntityKind kind);

// Radial segments and rings of substitute pieces are capped here.
inline constexpr int MAX_RADIAL_SEGMENTS = 8;
inline constexpr int MAX_RINGS = 6;

// One primitive piece of a substitute model, centred at `centre`.
struct EntityPiece {
    enum class Shape { box, cylinder, cone, sphere };
    QString name;
    Shape shape = Shape::box;
    // Box: width, height, depth. Cylinder: top radius, bottom radius,
    // height. Cone: base radius, height. Sphere: radius, height.
    QVector3D size;
    int segments = 8;
    int rings = 1;
    // A turn about the vertical axis, in degrees.
    float turn_deg = 0.0f;
    const char *material;
    QVector3D centre;

    // The piece's mesh in its own space (segments and rings capped).
    std::shared_ptr<Mesh> build_mesh() const;
};

// The pieces of a building's substitute; empty for the units.
std::vector<EntityPiece> substitute_pieces(EntityKind kind);

// The fourteen shared materials of the substitutes, by name.
std::vector<std::shared_ptr<Material>> make_primitive_materials();
