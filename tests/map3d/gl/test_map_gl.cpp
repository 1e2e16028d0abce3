#include "map/3d/BuildingMeshBuilder3D.h"
#include "map/3d/OrbitCameraController3D.h"
#include "map/3d/Primitives.h"
#include "map/3d/Projection.h"
#include "map/3d/gl/MapGLWidget.h"

#include <QApplication>
#include <QFontDatabase>
#include <QTest>

namespace {

// A small world: grass ground, one red box at the origin with a label over
// it, one fading copy far away, a line and a packaged model.
struct World {
    std::unique_ptr<SceneNode> root = std::make_unique<SceneNode>(QStringLiteral("WorldMap3D"));
    OrbitCameraController3D *rig = nullptr;
    SceneNode *label = nullptr;
    std::unique_ptr<OrbitCameraController3D> rig_owner;

    World() {
        auto ground_material = std::make_shared<Material>();
        ground_material->shader = QStringLiteral("FlatTerrain3D");
        QImage layout(201, 201, QImage::Format_RGB888);
        layout.fill(QColor::fromRgbF(0.71f, 0.9f, 0.114f));
        ground_material->shader_parameters[QStringLiteral("map_layout_texture")] = layout;
        ground_material->shader_parameters[QStringLiteral("uv_tiling")] = 160.0f;
        root->add_child(
            make_mesh_node(QStringLiteral("GroundBaseFlat"), primitives::plane(804, 804), ground_material));

        auto red = std::make_shared<Material>();
        red->albedo = QVector4D(0.85f, 0.12f, 0.1f, 1.0f);
        red->roughness = 0.6f;
        SceneNode *box =
            root->add_child(make_mesh_node(QStringLiteral("Entity"), primitives::box({4, 4, 4}), red));
        box->position = QVector3D(0, 2, 0);

        LabelText text;
        text.text = QStringLiteral("شورشی ۳");
        text.font_pixel_size = 17;
        text.colour = Qt::white;
        label = root->add_child(make_label_node(QStringLiteral("Label"), text));
        label->position = QVector3D(0, 7, 0);

        auto blue = std::make_shared<Material>();
        blue->albedo = QVector4D(0.1f, 0.2f, 0.9f, 1.0f);
        blue->unshaded = true;
        SceneNode *far_box =
            root->add_child(make_mesh_node(QStringLiteral("Far"), primitives::box({4, 4, 4}), blue));
        far_box->position = QVector3D(-16, 2, 0);
        far_box->visibility_range = VisibilityRange{0, 0, 20, 6, true};

        auto line_material = std::make_shared<Material>();
        line_material->unshaded = true;
        line_material->alpha_blend = true;
        line_material->albedo = QVector4D(1.0f, 0.8f, 0.25f, 0.7f);
        root->add_child(make_mesh_node(QStringLiteral("TrailMesh"),
                                       primitives::line_segments({{{0, 0.08f, 0}, {12, 0.08f, 12}}}),
                                       line_material));
        SceneNode *army = root->add_child(BuildingMeshBuilder3D::build_army_unit());
        army->position = QVector3D(10, 0, -6);

        SceneNode *rig_node = root->add_child(OrbitCameraController3D::make_rig_nodes());
        rig_owner = std::make_unique<OrbitCameraController3D>(rig_node);
        rig = rig_owner.get();
    }
};

QColor pixel(const QImage &image, QPointF at) {
    return image.pixelColor(int(at.x()), int(at.y()));
}

} // namespace

class TestMapGl : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QFontDatabase::addApplicationFont(QStringLiteral(":/Assets/Fonts/Vazirmatn-Bold.ttf"));
        QVERIFY(MapGLWidget::available());
    }

    void a_frame_shows_ground_entity_and_label() {
        World world;
        MapGLWidget view;
        view.resize(640, 480);
        view.set_scene(world.root.get(), world.rig->camera);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage frame = view.grabFramebuffer();
        QVERIFY2(view.renderer_error().isEmpty(), qPrintable(view.renderer_error()));
        frame.save(QStringLiteral("/tmp/kohandezh_map_gl.png"));
        QCOMPARE(frame.size(), QSize(640, 480) * view.devicePixelRatio());
        const SceneNode &camera = *world.rig->camera;

        // The ground, near the bottom corners: green.
        for (const QPointF at : {QPointF(20, 470), QPointF(620, 470)}) {
            const QColor c = pixel(frame, at);
            QVERIFY2(c.green() > c.red() && c.green() > c.blue() + 40, qPrintable(c.name()));
        }
        // The lit box's top face: red.
        const ScreenProjection top = projection::project_to_screen(camera, QVector3D(0, 4, 0));
        QVERIFY(!top.behind);
        const QColor box = pixel(frame, top.point);
        QVERIFY2(box.red() > box.green() + 60 && box.red() > box.blue() + 60, qPrintable(box.name()));
        // The far box, 16 units from the target at 45 from the camera: beyond
        // its range (20 + 6), so the ground shows there.
        const ScreenProjection far_box = projection::project_to_screen(camera, QVector3D(-16, 4, 0));
        const QColor hidden = pixel(frame, far_box.point);
        QVERIFY2(hidden.blue() < hidden.green(), qPrintable(hidden.name()));
        // The label: white text with a dark outline around its anchor.
        const ScreenProjection anchor = projection::project_to_screen(camera, world.label->world_position());
        int white = 0, dark = 0;
        for (int dy = -12; dy <= 12; ++dy)
            for (int dx = -40; dx <= 40; ++dx) {
                const QColor c = pixel(frame, anchor.point + QPointF(dx, dy));
                white += c.red() > 220 && c.green() > 220 && c.blue() > 220 ? 1 : 0;
                dark += c.lightness() < 60 ? 1 : 0;
            }
        QVERIFY2(white > 20 && dark > 20,
                 qPrintable(QStringLiteral("white %1 dark %2").arg(white).arg(dark)));
        // One instanced draw per mesh and material: ground, box, trail, the
        // army's one mesh; then the label.
        QCOMPARE(view.last_stats().labels, 1);
        QCOMPARE(view.last_stats().draw_calls, 5);
    }

    void fading_labels_and_hidden_nodes_draw_nothing() {
        World world;
        world.label->visibility_range = VisibilityRange{0, 0, 10, 6, true};
        world.root->find(QStringLiteral("Entity"))->visible = false;
        MapGLWidget view;
        view.resize(320, 240);
        view.set_scene(world.root.get(), world.rig->camera);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage frame = view.grabFramebuffer();
        QCOMPARE(view.last_stats().labels, 0);
        const ScreenProjection top = projection::project_to_screen(*world.rig->camera, QVector3D(0, 4, 0));
        const QColor c = pixel(frame, top.point);
        QVERIFY2(c.green() > c.red(), qPrintable(c.name()));
    }

    void the_packaged_models_draw_in_their_palettes() {
        SceneNode root(QStringLiteral("WorldMap3D"));
        SceneNode *rig_node = root.add_child(OrbitCameraController3D::make_rig_nodes());
        OrbitCameraController3D rig(rig_node);
        rig.set_distance(14, true);
        rig.process(1.0);
        const std::vector<EntityKindInfo> &kinds = entity_kinds();
        std::vector<QVector3D> places;
        for (size_t i = 0; i < kinds.size(); ++i) {
            SceneNode *model = root.add_child(BuildingMeshBuilder3D::library().build(kinds[i].kind));
            model->position = QVector3D(float(i % 3) * 4.0f - 4.0f, 0.0f, float(i / 3) * 4.0f - 2.0f);
            places.push_back(model->position + QVector3D(0, kinds[i].lift(), 0));
        }
        MapGLWidget view;
        view.resize(640, 480);
        view.set_scene(&root, rig.camera);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage frame = view.grabFramebuffer();
        frame.save(QStringLiteral("/tmp/kohandezh_map_models.png"));
        // Over each model's middle the sky's clear colour gives way to the
        // model's own.
        const QColor sky = QColor::fromRgbF(0.53f, 0.74f, 0.9f);
        for (size_t i = 0; i < places.size(); ++i) {
            const QColor c = pixel(frame, projection::project_to_screen(*rig.camera, places[i]).point);
            const int difference =
                qAbs(c.red() - sky.red()) + qAbs(c.green() - sky.green()) + qAbs(c.blue() - sky.blue());
            QVERIFY2(difference > 60, qPrintable(QStringLiteral("%1: %2").arg(kinds[i].base_name, c.name())));
        }
    }
};

int main(int argc, char **argv) {
    QSurfaceFormat::setDefaultFormat(MapGLWidget::surface_format());
    QApplication app(argc, argv);
    TestMapGl test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_map_gl.moc"
