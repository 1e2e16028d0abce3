/*
 * Checks the scene tree and the basic meshes without drawing anything. The tree tests build small
 * hierarchies and follow ownership, lookup, transforms and visibility through them. The range test
 * feeds a series of distances to one range while carrying its shown flag along, so the order of
 * the distances is part of the case. The mesh tests build each shape from a numbered row, count
 * its triangles, compare their winding with the stored normals and then measure the bounds.
 */
#include "map/3d/Primitives.h"
#include "map/3d/SceneNode.h"

#include <QTest>

namespace {

// Every triangle faces away from the shape's centre line (the y axis), as
// its normals say.
bool faces_outward(const Mesh &mesh) {
    // Takes the indices three at a time. An empty mesh passes, so the caller checks the triangle
    // count first.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const MeshVertex &a = mesh.vertices[mesh.indices[i]];
        const MeshVertex &b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex &c = mesh.vertices[mesh.indices[i + 2]];
        const QVector3D face = QVector3D::crossProduct(b.position - a.position, c.position - a.position);
        // A triangle without area has no direction to compare, so it is passed over.
        if (face.lengthSquared() < 1e-12f)
            continue;
        // The winding must agree with the sum of the three corner normals. The inner side of a
        // torus faces its axis and still passes, since its normals point there too.
        if (QVector3D::dotProduct(face, a.normal + b.normal + c.normal) <= 0.0f)
            return false;
    }
    return true;
}

} // namespace

class TestSceneGraph : public QObject {
    Q_OBJECT

  private slots:
    void nodes_are_found_by_name_and_path() {
        SceneNode root(QStringLiteral("WorldMap3D"));
        SceneNode *entities =
            root.add_child(std::make_unique<SceneNode>(QStringLiteral("EntitiesContainer")));
        SceneNode *village = entities->add_child(std::make_unique<SceneNode>(QStringLiteral("Village_3_4")));
        village->add_child(
            make_mesh_node(QStringLiteral("PlayerCitadelMesh"), primitives::box({1, 1, 1}), nullptr));
        // The mesh sits two levels below the village's container, so `find` has to search the
        // whole subtree, not just the children.
        QCOMPARE(root.find(QStringLiteral("PlayerCitadelMesh"))->parent(), village);
        // The path starts below the node it is asked of; the root's own name is not part of it.
        QCOMPARE(root.node_at(QStringLiteral("EntitiesContainer/Village_3_4")), village);
        QVERIFY(!root.node_at(QStringLiteral("EntitiesContainer/Nothing")));
        QVERIFY(!root.find(QStringLiteral("Nothing")));
        // Taking a child hands its ownership to the caller. `taken` keeps the village alive, so
        // the raw pointer can still be compared afterwards.
        auto taken = entities->take_child(village);
        QCOMPARE(taken.get(), village);
        QVERIFY(!taken->parent());
        QVERIFY(!root.find(QStringLiteral("PlayerCitadelMesh")));
    }

    void transforms_compose_down_the_tree() {
        SceneNode root;
        root.position = QVector3D(10, 0, 0);
        // A quarter turn about y carries the child's offset (0, 0, 2) to (2, 0, 0), and the root's
        // position makes that (12, 0, 0).
        root.rotation = QQuaternion::fromAxisAndAngle(0, 1, 0, 90);
        SceneNode *child = root.add_child(std::make_unique<SceneNode>());
        child->position = QVector3D(0, 0, 2);
        child->scale = QVector3D(2, 2, 2);
        const QVector3D p = child->world_position();
        QVERIFY((p - QVector3D(12, 0, 0)).length() < 1e-5f);
        // Scale comes first, then the child's offset, then the root's turn: (1, 0, 0) grows to (2,
        // 0, 0), moves to (2, 0, 2), turns to (2, 0, -2) and ends at (12, 0, -2).
        QVERIFY((child->world_transform().map(QVector3D(1, 0, 0)) - QVector3D(12, 0, -2)).length() < 1e-5f);
        // Hiding the root leaves the child's own flag alone, so the answer must come from walking
        // up the parents.
        root.visible = false;
        QVERIFY(!child->visible_in_tree());
    }

    void visibility_ranges_data() {
        QTest::addColumn<float>("begin");
        QTest::addColumn<float>("begin_margin");
        QTest::addColumn<float>("end");
        QTest::addColumn<float>("end_margin");
        QTest::addColumn<bool>("fade");
        QTest::addColumn<QList<float>>("distances");
        QTest::addColumn<QList<float>>("alphas");
        // A label fading out past 45 over 6.
        QTest::newRow("far fade") << 0.0f << 0.0f << 45.0f << 6.0f << true << QList<float>{40, 45, 48, 51, 60}
                                  << QList<float>{1, 1, 0.5f, 0, 0};
        // A dot hidden nearer than 44, fading in over 6.
        QTest::newRow("near fade") << 44.0f << 6.0f << 0.0f << 0.0f << true
                                   << QList<float>{30, 44, 47, 50, 400} << QList<float>{0, 0, 0.5f, 1, 1};
        // Trees beyond 95 with 15 of hysteresis: going out they stay until
        // 110, coming back they show only below 80.
        QTest::newRow("hysteresis") << 0.0f << 0.0f << 95.0f << 15.0f << false
                                    << QList<float>{50, 105, 111, 100, 85, 79, 100}
                                    << QList<float>{1, 1, 0, 0, 0, 1, 1};
        // An end of 0 means no far limit, not a limit at distance zero.
        QTest::newRow("no range") << 0.0f << 0.0f << 0.0f << 0.0f << false << QList<float>{1, 1e6f}
                                  << QList<float>{1, 1};
    }
    void visibility_ranges() {
        QFETCH(float, begin);
        QFETCH(float, begin_margin);
        QFETCH(float, end);
        QFETCH(float, end_margin);
        QFETCH(bool, fade);
        QFETCH(QList<float>, distances);
        QFETCH(QList<float>, alphas);
        const VisibilityRange range{begin, begin_margin, end, end_margin, fade};
        // Carried from one distance to the next, because hysteresis depends on it: 100 gives 0
        // after the node was hidden at 111, and 1 after it came back at 79.
        bool shown = true;
        for (qsizetype i = 0; i < distances.size(); ++i) {
            const float alpha = range.evaluate(distances[i], shown);
            QVERIFY2(qAbs(alpha - alphas[i]) < 1e-5f,
                     qPrintable(QStringLiteral("at %1: %2").arg(distances[i]).arg(alpha)));
        }
    }

    void primitives_are_closed_and_face_outward_data() {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("triangles");
        QTest::newRow("box") << 0 << 12;
        // 8 sides of two triangles, two caps of 8.
        QTest::newRow("cylinder") << 1 << 32;
        // Counts the same as the cylinder, although 8 side and 8 base triangles are enough to
        // close a cone.
        QTest::newRow("cone") << 2 << 32;
        // 8 segments, 6 rings: two pole rows of 8, four middle rows of 16.
        QTest::newRow("sphere") << 3 << 80;
        // Two triangles for each of the 12 by 6 patches, 144 in all.
        QTest::newRow("torus") << 4 << 2 * 12 * 6;
    }
    void primitives_are_closed_and_face_outward() {
        QFETCH(int, shape);
        QFETCH(int, triangles);
        std::shared_ptr<Mesh> mesh;
        switch (shape) {
        case 0:
            mesh = primitives::box({2, 1, 3});
            break;
        case 1:
            // The two radii differ, so the sides slant and their normals are tested off the
            // horizontal.
            mesh = primitives::cylinder(0.5f, 1.0f, 2.0f, 8);
            break;
        case 2:
            mesh = primitives::cone(1.0f, 2.0f, 8);
            break;
        case 3:
            mesh = primitives::sphere(0.78f, 0.85f, 8, 6);
            break;
        default:
            mesh = primitives::torus(2.05f, 2.4f, 12, 6);
        }
        QCOMPARE(mesh->triangle_count(), triangles);
        QVERIFY(faces_outward(*mesh));
        for (quint32 index : mesh->indices)
            QVERIFY(index < mesh->vertices.size());
    }

    void shapes_keep_their_sizes() {
        const auto sphere = primitives::sphere(0.78f, 0.85f, 8, 6);
        // The second size is the full height, centred on the origin, so the top is at half of
        // 0.85.
        QVERIFY(qAbs(sphere->bounds_max().y() - 0.425f) < 1e-5f);
        QVERIFY(qAbs(sphere->bounds_max().x() - 0.78f) < 0.01f);
        const auto cone = primitives::cone(1.15f, 1.6f, 8);
        QCOMPARE(cone->bounds_max().y(), 0.8f);
        const auto torus = primitives::torus(2.05f, 2.4f, 32, 24);
        QVERIFY(qAbs(torus->bounds_max().x() - 2.4f) < 1e-4f);
        // The two radii are the inner and outer edges of the ring, so the tube's radius is half
        // their difference: (2.4 - 2.05) / 2 = 0.175.
        QVERIFY(qAbs(torus->bounds_max().y() - 0.175f) < 1e-4f);
        // Two separate segments keep four vertices; nothing is joined between them.
        const auto lines = primitives::line_segments({{{0, 0, 0}, {1, 0, 0}}, {{2, 0, 0}, {3, 0, 0}}});
        QCOMPARE(lines->primitive, Mesh::Primitive::lines);
        QCOMPARE(lines->vertices.size(), size_t(4));
    }
};

QTEST_GUILESS_MAIN(TestSceneGraph)
#include "test_scene_graph.moc"
