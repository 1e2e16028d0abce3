/*
 * Checks how map entities get their 3D nodes: from a binary glTF model when one loads, otherwise
 * from substitute pieces built in code, or from an empty root for units. Most tests write small
 * models in memory with write_gltf_binary() and hand them to an EntityModelLibrary through a
 * reader function, so they need no asset files; the last test goes through the packaged models.
 * The library builds a new node tree on every call but shares materials between the trees, and
 * many checks compare pointers for that reason. Broken input has to end in an error text and a
 * usable fallback.
 */
#include "map/3d/BuildingMeshBuilder3D.h"
#include "map/3d/GltfWriter.h"
#include "map/3d/Primitives.h"

#include <QHash>
#include <QSet>
#include <QTest>

#include <tiny_gltf.h>

#include <map>
#include <sstream>
#include <tuple>

namespace {

// A reader over files held in memory, by asset path.
AssetReader reader_of(QHash<QString, QByteArray> files) {
    // The lambda keeps its own copy of the files, so the reader stays valid after this function
    // returns. An unknown path gives nullopt, which is a different answer from a file with no
    // usable content.
    return [files](const QString &path) -> std::optional<QByteArray> {
        const auto it = files.find(path);
        if (it == files.end())
            return std::nullopt;
        return *it;
    };
}

// The mesh is static so it is built once and the raw pointer handed to the writer stays valid. The
// result is a complete one-node file.
QByteArray box_model() {
    static const auto mesh = primitives::box({1, 1, 1});
    return write_gltf_binary({{QStringLiteral("Body"), mesh.get()}});
}

QByteArray box_model_with(const Mesh *stand_in, bool double_sided) {
    static const auto mesh = primitives::box({1, 1, 1});
    return write_gltf_binary({{QStringLiteral("Body"), mesh.get(), stand_in, double_sided}});
}

// Whether a mesh is closed with every face turned outward: each edge, by
// where its ends are, is met once each way by the faces on its two sides,
// and the volume the faces enclose is positive.
bool closed_and_outward(const Mesh &mesh, QString &why) {
    const auto point = [&](quint32 index) {
        // Positions are rounded to steps of 0.0001, so corners stored several times, for instance
        // with different normals, count as one point: 0.5 and 0.50001 both become 5000.
        const QVector3D p = mesh.vertices[index].position * 1e4f;
        return std::tuple(qRound64(p.x()), qRound64(p.y()), qRound64(p.z()));
    };
    // Counts directed edges, from one point to the next in the order of the face's corners. Two
    // neighbours with the same winding run along their shared edge in opposite directions.
    std::map<std::pair<decltype(point(0)), decltype(point(0))>, int> edges;
    double volume = 0.0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const quint32 corner[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
        const QVector3D a = mesh.vertices[corner[0]].position, b = mesh.vertices[corner[1]].position,
                        c = mesh.vertices[corner[2]].position;
        // Adds the signed volume of the tetrahedron from the origin to this face. Over a closed
        // mesh the sum is the enclosed volume wherever the origin lies, and it is positive when
        // the corners run counter-clockwise seen from outside.
        volume += QVector3D::dotProduct(a, QVector3D::crossProduct(b, c)) / 6.0;
        // A face without area would add edges that no neighbour answers, so it is left out of the
        // edge count.
        if (QVector3D::crossProduct(b - a, c - a).length() < 1e-9f)
            continue; // a pole's sliver: no edge of its own
        for (int k = 0; k < 3; ++k) {
            const auto from = point(corner[k]), to = point(corner[(k + 1) % 3]);
            if (from != to)
                ++edges[{from, to}];
        }
    }
    // A hole leaves an edge met once one way and never the other; one flipped face gives two
    // against none. Equal counts above one pass, so two parts may touch along an edge.
    for (const auto &[edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        if (reverse == edges.end() || reverse->second != count) {
            why = QStringLiteral("an edge is met %1 times one way and %2 the other")
                      .arg(count)
                      .arg(reverse == edges.end() ? 0 : reverse->second);
            return false;
        }
    }
    // The edge check alone cannot tell a mesh from its inside-out copy, where all edges still pair
    // up; the sign of the volume does. A mesh without faces has volume 0 and fails here too.
    if (volume <= 0.0) {
        why = QStringLiteral("its faces turn inward");
        return false;
    }
    return true;
}

// Tests must register their files under the very path the library asks its reader for, so both get
// it from asset_path().
QString model_path(EntityKind kind) {
    return EntityModelLibrary::asset_path(kind, ".glb");
}

int mesh_nodes(const SceneNode &root) {
    int count = 0;
    root.walk([&](const SceneNode &node) { count += node.kind == SceneNode::Kind::mesh ? 1 : 0; });
    return count;
}

} // namespace

class TestEntityModels : public QObject {
    Q_OBJECT

  private slots:
    // These are the kinds with substitute pieces. Army and merchant are absent because their
    // fallback is an empty root.
    void substitutes_have_their_pieces_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("root");
        QTest::addColumn<int>("pieces");
        QTest::newRow("own village") << int(EntityKind::player_citadel) << "PlayerCitadelMesh" << 37;
        QTest::newRow("other village") << int(EntityKind::enemy_village) << "EnemyVillageMesh" << 15;
        QTest::newRow("rebel") << int(EntityKind::rebel_stronghold) << "RebelStrongholdMesh" << 20;
        QTest::newRow("camp") << int(EntityKind::alliance_camp) << "AllianceCampMesh" << 9;
    }
    void substitutes_have_their_pieces() {
        QFETCH(int, kind);
        QFETCH(QString, root);
        QFETCH(int, pieces);
        // A reader without files forces the substitutes for every kind.
        EntityModelLibrary library(reader_of({}));
        const auto first = library.build(EntityKind(kind));
        const auto second = library.build(EntityKind(kind));
        QCOMPARE(first->name, root);
        QCOMPARE(int(first->children().size()), pieces);
        QCOMPARE(mesh_nodes(*first), pieces);
        QCOMPARE(first->position, QVector3D());
        // Two roots, new nodes, the same shared materials.
        QVERIFY(first.get() != second.get());
        // Both trees must hold the very same material objects, and these must be the ones the
        // library returns by name. A copy with equal values would fail.
        for (size_t i = 0; i < first->children().size(); ++i) {
            const SceneNode &a = *first->children()[i];
            const SceneNode &b = *second->children()[i];
            QVERIFY(&a != &b);
            QVERIFY(a.material_override);
            QCOMPARE(a.material_override.get(), b.material_override.get());
            QCOMPARE(a.material_override.get(), library.primitive_material(a.material_override->name).get());
        }
    }

    // Pins the order as well as the values, since first, last and index 11 are looked up by
    // position and then checked by name.
    void the_primitive_materials() {
        const auto materials = make_primitive_materials();
        QCOMPARE(int(materials.size()), 14);
        QCOMPARE(materials.front()->name, QStringLiteral("mat_stone_light"));
        const Material &water = *materials.back();
        QCOMPARE(water.name, QStringLiteral("mat_water_fountain"));
        QVERIFY(water.alpha_blend);
        QCOMPARE(water.albedo.w(), 0.9f);
        const Material &fire = *materials[11];
        QCOMPARE(fire.name, QStringLiteral("mat_fire"));
        QCOMPARE(fire.emission_energy, 2.5f);
        QCOMPARE(fire.roughness, 1.0f);
        QVERIFY(!materials.front()->emissive());
    }

    void pieces_are_capped_at_eight_segments_and_six_rings() {
        EntityPiece rotunda{
            "rotunda", EntityPiece::Shape::cylinder, {0.72f, 0.72f, 0.35f}, 12, 1, 0.0f, "mat_turquoise", {}};
        // The piece asks for 12 segments and must come out as if it had asked for 8. Its three
        // sizes go to the cylinder in the same order: 0.72, 0.72, 0.35.
        QCOMPARE(rotunda.build_mesh()->vertices.size(),
                 primitives::cylinder(0.72f, 0.72f, 0.35f, 8)->vertices.size());
        EntityPiece dome{
            "main_dome", EntityPiece::Shape::sphere, {0.78f, 0.85f, 0}, 12, 10, 0.0f, "mat_gold_dome", {}};
        // Both limits apply at once here: 12 segments become 8 and 10 rings become 6. Equal
        // indices mean the same layout of triangles, not just the same number.
        QCOMPARE(dome.build_mesh()->indices, primitives::sphere(0.78f, 0.85f, 8, 6)->indices);
        // Every piece of every substitute stays within the caps.
        for (const EntityKindInfo &info : entity_kinds())
            for (const EntityPiece &piece : substitute_pieces(info.kind)) {
                const auto capped = piece.build_mesh();
                // The copy is cut to the caps by hand. If build_mesh() did not cap by itself, a
                // piece with 12 segments would have more vertices than its copy with 8; a piece
                // already under the caps is unchanged.
                EntityPiece at_cap = piece;
                at_cap.segments = std::min(piece.segments, MAX_RADIAL_SEGMENTS);
                at_cap.rings = std::min(piece.rings, MAX_RINGS);
                QCOMPARE(capped->vertices.size(), at_cap.build_mesh()->vertices.size());
            }
    }

    // Buildings are scaled by 1.85 and units by 0.85. The lift is a height times the scale, and
    // buildings get another 0.05: for the own village 0.587 x 1.85 + 0.05 = 1.13595, for the
    // merchant 0.587 x 0.85 with nothing added.
    void models_are_scaled_lifted_and_share_one_material_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("root");
        QTest::addColumn<float>("scale");
        QTest::addColumn<float>("lift");
        QTest::newRow("own village") << int(EntityKind::player_citadel) << "PlayerCitadelModel" << 1.85f
                                     << 1.13595f;
        QTest::newRow("rebel") << int(EntityKind::rebel_stronghold) << "RebelStrongholdModel" << 1.85f
                               << 0.316f * 1.85f + 0.05f;
        QTest::newRow("army") << int(EntityKind::army_unit) << "ArmyUnitModel" << 0.85f << 0.6341f;
        QTest::newRow("merchant") << int(EntityKind::merchant_unit) << "MerchantUnitModel" << 0.85f
                                  << 0.587f * 0.85f;
    }
    void models_are_scaled_lifted_and_share_one_material() {
        QFETCH(int, kind);
        QFETCH(QString, root);
        QFETCH(float, scale);
        QFETCH(float, lift);
        EntityModelLibrary library(reader_of({{model_path(EntityKind(kind)), box_model()}}));
        QVERIFY(library.has_model(EntityKind(kind)));
        // The kind's material does not exist until the first build(), although the model is
        // already known to load.
        QVERIFY(!library.model_material(EntityKind(kind)));
        const auto first = library.build(EntityKind(kind));
        const auto second = library.build(EntityKind(kind));
        QCOMPARE(first->name, root);
        QCOMPARE(first->position, QVector3D());
        QCOMPARE(int(first->children().size()), 1);
        // Scale and lift sit on the child and the root stays at the origin, so the root's position
        // is free for placing the entity on the map.
        const SceneNode &model = *first->children().front();
        QCOMPARE(model.scale, QVector3D(scale, scale, scale));
        QVERIFY2(qAbs(model.position.y() - lift) < 1e-5f, qPrintable(QString::number(model.position.y())));
        const auto material = library.model_material(EntityKind(kind));
        QVERIFY(material);
        QCOMPARE(material->roughness, 0.75f);
        QCOMPARE(material->metallic, 0.0f);
        QVERIFY(material->normal_enabled);
        // The box is closed and its material single-sided: back faces go.
        QVERIFY(!material->two_sided);
        QCOMPARE(material->albedo, QVector4D(1, 1, 1, 1));
        int meshes = 0;
        for (const SceneNode *tree : {first.get(), second.get()})
            tree->walk([&](const SceneNode &node) {
                if (node.kind != SceneNode::Kind::mesh)
                    return;
                ++meshes;
                // A failed check returns from the lambda only. The failure is recorded, but the
                // walk and the rest of the test go on.
                QCOMPARE(node.material_override.get(), material.get());
            });
        // One box per tree, two trees. Without this count the material check would also pass if
        // the walk met no mesh at all.
        QCOMPARE(meshes, 2);
    }

    // A model's own material says whether it is seen from both sides; the
    // kind's material then draws both.
    void a_model_says_when_it_needs_both_sides_data() {
        QTest::addColumn<bool>("double_sided");
        QTest::newRow("closed") << false;
        QTest::newRow("open") << true;
    }
    void a_model_says_when_it_needs_both_sides() {
        QFETCH(bool, double_sided);
        EntityModelLibrary library(
            reader_of({{model_path(EntityKind::rebel_stronghold), box_model_with(nullptr, double_sided)}}));
        // Called for its side effect: the material asked for in the next line is made by the
        // build.
        library.build(EntityKind::rebel_stronghold);
        QCOMPARE(library.model_material(EntityKind::rebel_stronghold)->two_sided, double_sided);
    }

    void stand_ins_come_with_the_model() {
        const auto far = primitives::box({1, 1, 1});
        auto small = std::make_shared<Mesh>();
        small->vertices = far->vertices;
        // The first 6 indices make 2 of the box's 12 triangles. The vertices are kept whole, so
        // those indices still point at valid entries.
        small->indices.assign(far->indices.begin(), far->indices.begin() + 6);
        EntityModelLibrary library(
            reader_of({{model_path(EntityKind::rebel_stronghold), box_model_with(small.get(), false)},
                       {model_path(EntityKind::alliance_camp), box_model()}}));
        const auto rebel = library.build(EntityKind::rebel_stronghold);
        const auto camp = library.build(EntityKind::alliance_camp);
        std::vector<const SceneNode *> rebel_meshes, camp_meshes;
        rebel->walk([&](const SceneNode &node) {
            if (node.kind == SceneNode::Kind::mesh)
                rebel_meshes.push_back(&node);
        });
        camp->walk([&](const SceneNode &node) {
            if (node.kind == SceneNode::Kind::mesh)
                camp_meshes.push_back(&node);
        });
        QCOMPARE(int(rebel_meshes.size()), 1);
        const SceneNode &with = *rebel_meshes.front();
        QVERIFY(with.stand_in);
        QCOMPARE(with.stand_in->triangle_count(), 2);
        QCOMPARE(with.mesh->triangle_count(), 12);
        QCOMPARE(with.stand_in_distance, EntityModelLibrary::STAND_IN_DISTANCE);
        QCOMPARE(with.stand_in_margin, EntityModelLibrary::STAND_IN_MARGIN);
        // The stand-in's node stays out of the model's tree.
        QCOMPARE(int(camp_meshes.size()), 1);
        QVERIFY(!camp_meshes.front()->stand_in);
    }

    // The colour argument must not change the structure: name, number of mesh nodes and number of
    // children are compared, materials are not.
    void any_army_colour_gives_the_same_model() {
        const auto plain = BuildingMeshBuilder3D::build_army_unit();
        const auto red = BuildingMeshBuilder3D::build_army_unit(Qt::red);
        QCOMPARE(red->name, plain->name);
        QCOMPARE(mesh_nodes(*red), mesh_nodes(*plain));
        QCOMPARE(red->children().size(), plain->children().size());
    }

    void missing_or_broken_models_fall_back_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("error");
        QByteArray truncated = box_model();
        // Cutting 40 bytes off the end leaves the header readable but the content shorter than the
        // length it declares, so this row gets past the header check and fails later.
        truncated.chop(40);
        QTest::newRow("missing") << QByteArray() << false << "is missing";
        QTest::newRow("not a glb") << QByteArray("PK\x03\x04 a zip file") << true << "no glTF header";
        QTest::newRow("truncated") << truncated << true << "refused";
        QTest::newRow("empty") << QByteArray("") << true << "no glTF header";
    }
    void missing_or_broken_models_fall_back() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, present);
        QFETCH(QString, error);
        QHash<QString, QByteArray> files;
        // The present column, not the bytes, decides whether the reader knows the files at all.
        // The same bytes go in for every kind, so no kind can load.
        if (present)
            for (const EntityKindInfo &info : entity_kinds())
                files[model_path(info.kind)] = bytes;
        // A missing model is a normal case and must not log a warning, while a broken one may.
        // This has to come before the library is made, so that warnings from loading count as
        // well.
        if (!present)
            QTest::failOnWarning(QRegularExpression(".*"));
        EntityModelLibrary library(reader_of(files));
        QVERIFY(!library.has_model(EntityKind::army_unit));
        QVERIFY2(library.model_error(EntityKind::army_unit).contains(error),
                 qPrintable(library.model_error(EntityKind::army_unit)));
        // The error must name the asset, so a reader of the log can tell which file to look at.
        QVERIFY(library.model_error(EntityKind::army_unit).contains("Assets/Images/Map/Army.glb"));
        const auto army = library.build(EntityKind::army_unit);
        // The fallbacks differ by kind: a unit keeps its model name over an empty root, while the
        // citadel changes to the substitute's name and its 37 pieces. In both cases the caller
        // gets a root.
        QCOMPARE(army->name, QStringLiteral("ArmyUnitModel"));
        QVERIFY(army->children().empty());
        QCOMPARE(library.build(EntityKind::merchant_unit)->children().size(), size_t(0));
        const auto citadel = library.build(EntityKind::player_citadel);
        QCOMPARE(citadel->name, QStringLiteral("PlayerCitadelMesh"));
        QCOMPARE(int(citadel->children().size()), 37);
    }

    // A node may name only another node, outside the tree, as its stand-in.
    void wrong_stand_ins_are_refused_data() {
        QTest::addColumn<int>("stand_in");
        QTest::addColumn<bool>("in_scene");
        QTest::newRow("itself") << 0 << false;
        QTest::newRow("no such node") << 7 << false;
        QTest::newRow("a node of the tree") << 1 << true;
    }
    // Starts from a good file with two nodes, reads it with tinygltf, puts one wrong reference
    // into it and writes it out again. The reference is then the one thing the loader can object
    // to.
    void wrong_stand_ins_are_refused() {
        QFETCH(int, stand_in);
        QFETCH(bool, in_scene);
        const auto mesh = primitives::box({1, 1, 1});
        tinygltf::Model model;
        const QByteArray good = write_gltf_binary({{"A", mesh.get()}, {"B", mesh.get()}});
        tinygltf::TinyGLTF io;
        std::string error, warning;
        QVERIFY(io.LoadBinaryFromMemory(&model, &error, &warning,
                                        reinterpret_cast<const unsigned char *>(good.constData()),
                                        unsigned(good.size())));
        QCOMPARE(int(model.nodes.size()), 2);
        // Leaves node 1 out of the scene, so the first two rows fail for their index alone: 0 is
        // the node itself and 7 is past the two nodes there are. The third row keeps both as
        // roots, which makes index 1 wrong because it is in the tree.
        if (!in_scene)
            model.scenes[0].nodes = {0};
        // MSFT_lod is the glTF extension that lists the lower detail levels of a node by node
        // index under "ids".
        model.nodes[0].extensions["MSFT_lod"] = tinygltf::Value(tinygltf::Value::Object{
            {"ids", tinygltf::Value(tinygltf::Value::Array{tinygltf::Value(stand_in)})}});
        std::ostringstream stream;
        io.WriteGltfSceneToStream(&model, stream, false, true);
        const std::string bytes = stream.str();
        // The size is passed along because binary glTF contains zero bytes, at which a plain C
        // string would end.
        const GltfLoadResult loaded = load_gltf_binary(QByteArray(bytes.data(), qsizetype(bytes.size())));
        QVERIFY(!loaded.model);
        // Which of the two messages comes depends on the row, so either is accepted.
        QVERIFY2(loaded.error.contains("stand-in") || loaded.error.contains("not a root"),
                 qPrintable(loaded.error));
    }

    void malformed_accessors_are_refused() {
        // A model whose indices point past its vertices, and one whose
        // positions claim more elements than the buffer holds.
        Mesh bad_indices;
        bad_indices.vertices.resize(3);
        // Three vertices allow indices 0 to 2, so the 7 has to be caught before anything reads a
        // vertex with it.
        bad_indices.indices = {0, 1, 7};
        QVERIFY(load_gltf_binary(write_gltf_binary({{"Bad", &bad_indices}}))
                    .error.contains("past its 3 vertices"));
        Mesh no_triangles;
        // A mesh without vertices and indices must give no model, rather than an empty one.
        QVERIFY(!load_gltf_binary(write_gltf_binary({{"Empty", &no_triangles}})).model);
        // A good model reads back with its triangles.
        const auto mesh = primitives::cylinder(1, 1, 2, 8);
        const GltfLoadResult loaded = load_gltf_binary(write_gltf_binary({{"Drum", mesh.get()}}));
        QVERIFY2(loaded.model, qPrintable(loaded.error));
        QCOMPARE(loaded.model->mesh_count(), 1);
        const Mesh &read = *loaded.model->nodes.front().meshes.front();
        // Writing and reading must keep the order of vertices and indices, not only their number;
        // vertex 5 is taken as a sample for the positions.
        QCOMPARE(read.indices, mesh->indices);
        QCOMPARE(read.vertices.size(), mesh->vertices.size());
        QCOMPARE(read.vertices[5].position, mesh->vertices[5].position);
    }

    void the_packaged_models_all_load() {
        EntityModelLibrary &library = BuildingMeshBuilder3D::library();
        for (const EntityKindInfo &info : entity_kinds()) {
            QVERIFY2(library.has_model(info.kind), qPrintable(library.model_error(info.kind)));
            const auto root = library.build(info.kind);
            QCOMPARE(root->name, QString::fromLatin1(info.model_root_name));
            // Comes before the walk because its checks would pass unseen on a tree without meshes.
            QVERIFY(mesh_nodes(*root) > 0);
            const auto material = library.model_material(info.kind);
            QVERIFY(!material->albedo_texture.isNull());
            QVERIFY(!material->roughness_texture.isNull());
            QVERIFY(!material->normal_texture.isNull());
            // Their back faces are left out, which only a closed model with
            // its faces turned outward bears.
            QVERIFY(!material->two_sided);
            root->walk([&](const SceneNode &node) {
                if (node.kind != SceneNode::Kind::mesh)
                    return;
                QString why;
                QVERIFY2(closed_and_outward(*node.mesh, why),
                         qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(info.base_name), why)));
                // A building's stand-in is a fraction of it; units have none.
                QCOMPARE(bool(node.stand_in), info.is_building());
                if (node.stand_in)
                    QVERIFY2(node.stand_in->triangle_count() * 3 <= node.mesh->triangle_count(),
                             qPrintable(QStringLiteral("%1: %2 of %3")
                                            .arg(QLatin1String(info.base_name))
                                            .arg(node.stand_in->triangle_count())
                                            .arg(node.mesh->triangle_count())));
            });
        }
        QCOMPARE(BuildingMeshBuilder3D::build_player_citadel()->name, QStringLiteral("PlayerCitadelModel"));
    }
};

// Like the map widgets' logic tested here, this needs no window, so a core application is enough.
// The moc include below belongs to the Q_OBJECT class defined in this source.
QTEST_GUILESS_MAIN(TestEntityModels)
#include "test_entity_models.moc"
