/*
 * Turns an entity kind into a fresh tree of scene nodes, drawn from a library that is made on the
 * first call. The library's constructor reads models and textures up front; build() then picks the
 * loaded model, the substitute of primitive pieces for a building, or a bare root for a unit.
 * Materials and piece meshes are made on first need and kept in the library, so later trees point
 * at the same ones, while the nodes are new in each call. These caches are filled without a lock,
 * so calls to build() must not overlap.
 */
#include "map/3d/BuildingMeshBuilder3D.h"

#include <QFile>
#include <QtDebug>

EntityModelLibrary::EntityModelLibrary(AssetReader reader) {
    for (const EntityKindInfo &info : entity_kinds()) {
        // The kind's number is the index, so kinds_, with its six slots, must grow along with
        // EntityKind.
        KindAssets &assets = kinds_[size_t(info.kind)];
        const QString model_path = asset_path(info.kind, ".glb");
        if (const auto bytes = reader(model_path)) {
            GltfLoadResult loaded = load_gltf_binary(*bytes);
            assets.model = std::move(loaded.model);
            // A refused model is logged as well as recorded; a missing one just leaves its error
            // text for model_error().
            if (!assets.model) {
                assets.error = QStringLiteral("%1 refused: %2").arg(model_path, loaded.error);
                qWarning().noquote() << "3D model" << assets.error;
            }
        } else {
            assets.error = QStringLiteral("%1 is missing").arg(model_path);
        }
        const auto picture = [&](const char *ending) {
            const auto bytes = reader(asset_path(info.kind, ending));
            // A missing picture gives a null QImage and no error, so a model can load without its
            // textures.
            return bytes ? QImage::fromData(*bytes) : QImage();
        };
        assets.albedo = picture("_0.jpg");
        assets.roughness = picture("_1.jpg");
        assets.normal = picture("_2.jpg");
    }
}

AssetReader EntityModelLibrary::resource_reader() {
    return [](const QString &path) -> std::optional<QByteArray> {
        QFile file(QStringLiteral(":/") + path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    };
}

QString EntityModelLibrary::asset_path(EntityKind kind, const char *ending) {
    return QStringLiteral("Assets/Images/Map/%1%2")
        .arg(QLatin1String(entity_kind_info(kind).base_name), QLatin1String(ending));
}

std::shared_ptr<const Material> EntityModelLibrary::primitive_material(const QString &name) const {
    const auto it = primitive_materials_.find(name);
    return it == primitive_materials_.end() ? nullptr : it->second;
}

std::unique_ptr<SceneNode> EntityModelLibrary::build(EntityKind kind) {
    const EntityKindInfo &info = entity_kind_info(kind);
    if (has_model(kind))
        return build_from_model(kind);
    if (info.is_building())
        return build_substitute(kind);
    // A unit without a model still gets a root, so callers receive a node and not null.
    return std::make_unique<SceneNode>(QString::fromLatin1(info.model_root_name));
}

std::unique_ptr<SceneNode> EntityModelLibrary::build_from_model(EntityKind kind) {
    const EntityKindInfo &info = entity_kind_info(kind);
    KindAssets &assets = kinds_[size_t(kind)];
    // Made once per kind and then shared by its trees: changing this material later changes the
    // ones already built.
    if (!assets.material) {
        auto material = std::make_shared<Material>();
        material->name = QString::fromLatin1(info.base_name);
        material->albedo = QVector4D(1.0f, 1.0f, 1.0f, 1.0f);
        material->albedo_texture = assets.albedo;
        material->roughness = 0.75f;
        material->roughness_texture = assets.roughness;
        material->metallic = 0.0f;
        material->normal_enabled = true;
        material->normal_texture = assets.normal;
        // A closed model shows only its outside; one that is not says so
        // in its own materials.
        material->two_sided = assets.model->double_sided;
        assets.material = std::move(material);
    }
    auto root = std::make_unique<SceneNode>(QString::fromLatin1(info.model_root_name));
    std::unique_ptr<SceneNode> model = assets.model->instantiate(QString::fromLatin1(info.base_name));
    model->scale = QVector3D(info.scale, info.scale, info.scale);
    // Scale and lift sit on the child and leave the root's own transform free for the caller. The
    // citadel rises by 0.587 x 1.85 + 0.05, about 1.136.
    model->position = QVector3D(0.0f, info.lift(), 0.0f);
    model->walk([&](SceneNode &node) {
        if (node.kind != SceneNode::Kind::mesh)
            return;
        node.material_override = assets.material;
        if (node.stand_in) {
            node.stand_in_distance = STAND_IN_DISTANCE;
            node.stand_in_margin = STAND_IN_MARGIN;
        }
    });
    root->add_child(std::move(model));
    return root;
}

std::unique_ptr<SceneNode> EntityModelLibrary::build_substitute(EntityKind kind) {
    // std::move is only a cast here: the key is read from the name before the assignment takes the
    // pointer.
    if (primitive_materials_.empty())
        for (auto &material : make_primitive_materials())
            primitive_materials_[material->name] = std::move(material);
    const EntityKindInfo &info = entity_kind_info(kind);
    KindAssets &assets = kinds_[size_t(kind)];
    const std::vector<EntityPiece> pieces = substitute_pieces(kind);
    // Meshes are cached by position in the piece list, so substitute_pieces() must return the same
    // pieces in the same order on each call.
    if (assets.piece_meshes.empty())
        for (const EntityPiece &piece : pieces)
            assets.piece_meshes.push_back(piece.build_mesh());
    auto root = std::make_unique<SceneNode>(QString::fromLatin1(info.substitute_root_name));
    for (size_t i = 0; i < pieces.size(); ++i) {
        const EntityPiece &piece = pieces[i];
        // A material name absent from make_primitive_materials() yields a null material, with no
        // error.
        auto node = make_mesh_node(piece.name, assets.piece_meshes[i],
                                   primitive_material(QString::fromLatin1(piece.material)));
        node->position = piece.centre;
        if (piece.turn_deg != 0.0f)
            node->rotation = QQuaternion::fromAxisAndAngle(0.0f, 1.0f, 0.0f, piece.turn_deg);
        root->add_child(std::move(node));
    }
    return root;
}

EntityModelLibrary &BuildingMeshBuilder3D::library() {
    static EntityModelLibrary shared;
    return shared;
}

std::unique_ptr<SceneNode> BuildingMeshBuilder3D::build_player_citadel() {
    return library().build(EntityKind::player_citadel);
}

std::unique_ptr<SceneNode> BuildingMeshBuilder3D::build_enemy_village() {
    return library().build(EntityKind::enemy_village);
}

std::unique_ptr<SceneNode> BuildingMeshBuilder3D::build_rebel_stronghold() {
    return library().build(EntityKind::rebel_stronghold);
}

std::unique_ptr<SceneNode> BuildingMeshBuilder3D::build_alliance_camp() {
    return library().build(EntityKind::alliance_camp);
}

std::unique_ptr<SceneNode> BuildingMeshBuilder3D::build_army_unit(const QColor &) {
    return library().build(EntityKind::army_unit);
}

std::unique_ptr<SceneNode> BuildingMeshBuilder3D::build_merchant_unit() {
    return library().build(EntityKind::merchant_unit);
}
