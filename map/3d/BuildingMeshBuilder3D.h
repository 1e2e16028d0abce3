#pragma once

#include "map/3d/EntityPieces.h"
#include "map/3d/GltfModel.h"
#include "map/3d/Material.h"
#include "map/3d/SceneNode.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// Reads a packaged asset by its "Assets/..." path; none when it is absent.
using AssetReader = std::function<std::optional<QByteArray>(const QString &path)>;

// The entity models' packaged assets and the materials shared by every
// model: the six glTF models and their eighteen textures, read once when the
// library is made, one material per kind built on the kind's first model,
// and the fourteen primitive materials built together on the first
// substitute. A model that is missing or refused makes a building fall back
// to its substitute and leaves a unit's root empty.
//
// A model that brings a stand-in for far away (its buildings' do) swaps to
// it from STAND_IN_DISTANCE on, cross-fading over STAND_IN_MARGIN: there the
// model is some twenty pixels across on a 720-pixel-high view, where the
// stand-in's few dozen triangles look as its hundreds do.
class EntityModelLibrary {
  public:
    static constexpr float STAND_IN_DISTANCE = 50.0f;
    static constexpr float STAND_IN_MARGIN = 10.0f;

    explicit EntityModelLibrary(AssetReader reader = resource_reader());

    // The Qt resource ":/Assets/...".
    static AssetReader resource_reader();
    static QString asset_path(EntityKind kind, const char *ending);

    // A new root holding the kind's model, or its substitute, or nothing.
    std::unique_ptr<SceneNode> build(EntityKind kind);

    bool has_model(EntityKind kind) const { return bool(kinds_[size_t(kind)].model); }
    // Why the kind's model is unavailable: missing, or refused with the
    // reason; empty when it loaded.
    QString model_error(EntityKind kind) const { return kinds_[size_t(kind)].error; }
    // Null until the kind's first model is built.
    std::shared_ptr<const Material> model_material(EntityKind kind) const {
        return kinds_[size_t(kind)].material;
    }
    // Null until the first substitute is built, or for an unknown name.
    std::shared_ptr<const Material> primitive_material(const QString &name) const;

  private:
    struct KindAssets {
        std::shared_ptr<const GltfModel> model;
        QString error;
        QImage albedo;
        QImage roughness;
        QImage normal;
        std::shared_ptr<Material> material;
        // The substitute's piece meshes, built on its first use.
        std::vector<std::shared_ptr<const Mesh>> piece_meshes;
    };

    std::unique_ptr<SceneNode> build_from_model(EntityKind kind);
    std::unique_ptr<SceneNode> build_substitute(EntityKind kind);

    std::array<KindAssets, 6> kinds_;
    std::map<QString, std::shared_ptr<const Material>> primitive_materials_;
};

// The builders of the 3D map's entity models. Each returns a new root at the
// origin of its own space, owned by the caller; all of them share the one
// library of the run.
class BuildingMeshBuilder3D {
  public:
    static std::unique_ptr<SceneNode> build_player_citadel();
    static std::unique_ptr<SceneNode> build_enemy_village();
    static std::unique_ptr<SceneNode> build_rebel_stronghold();
    static std::unique_ptr<SceneNode> build_alliance_camp();
    // Every army looks the same: the colour is accepted and not used.
    static std::unique_ptr<SceneNode> build_army_unit(const QColor &colour = Qt::white);
    static std::unique_ptr<SceneNode> build_merchant_unit();

    // The library of the run, reading the packaged assets on first use.
    static EntityModelLibrary &library();
};
