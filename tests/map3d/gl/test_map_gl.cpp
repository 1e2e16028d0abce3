/*
 * Draws small 3D map scenes in a shown widget, grabs the framebuffer and checks it, either by
 * colour at world points projected through the scene's camera or by the counters the view reports
 * for its last frame. A scene is a tree of nodes with a camera rig in it; a test hands root and
 * camera to the view, waits for exposure, grabs, and only then reads colours and counters. Some
 * tests change the scene between grabs and compare the result with a second view's picture. The
 * view works on the live scene, so the scene is declared first and outlives it.
 */
#include "map/3d/BuildingMeshBuilder3D.h"
#include "map/3d/OrbitCameraController3D.h"
#include "map/3d/Primitives.h"
#include "map/3d/Projection.h"
#include "map/3d/gl/MapGLWidget.h"

#include <QApplication>
#include <QFontDatabase>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

// A small world: grass ground, one red box at the origin with a label over
// it, one fading copy far away, a line and a packaged model.
struct World {
    // The root owns the nodes added to it, so the bare node pointers kept here and in the
    // constructor are good only while it lives. The bare rig pointer is a second name for the
    // controller that rig_owner holds.
    std::unique_ptr<SceneNode> root = std::make_unique<SceneNode>(QStringLiteral("WorldMap3D"));
    OrbitCameraController3D *rig = nullptr;
    SceneNode *label = nullptr;
    // Declared after the root and so destroyed before it: the controller works on nodes the root
    // owns and must not outlive them.
    std::unique_ptr<OrbitCameraController3D> rig_owner;

    World() {
        auto ground_material = std::make_shared<Material>();
        ground_material->shader = QStringLiteral("FlatTerrain3D");
        // 201 pixels over 804 units make 4 units to a pixel. One colour fills them all, so it
        // makes no difference which pixel of the layout a checked point of the ground falls on.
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
        // Centred at height 2 and 4 high, the box rests on the ground and its top face lies at
        // height 4, the point the tests project to find it on screen.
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
        // The camera stands about 45 from the target and this box 16 from it, so the two are about
        // 29 apart at the least, more than the 20 + 6 at which the box is gone. Moving the box or
        // the default camera nearer would break the checks that expect it absent.
        far_box->visibility_range = VisibilityRange{0, 0, 20, 6, true};

        auto line_material = std::make_shared<Material>();
        line_material->unshaded = true;
        line_material->alpha_blend = true;
        line_material->albedo = QVector4D(1.0f, 0.8f, 0.25f, 0.7f);
        // The line runs 0.08 above the ground, so the two do not lie at the same depth and contend
        // for the same pixels.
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
    // The cast drops the fraction, which gives the pixel that holds the point: (10.9, 3.2) reads
    // column 10, row 3. The point must lie inside the image, since Qt returns an invalid colour
    // for one outside it.
    return image.pixelColor(int(at.x()), int(at.y()));
}

// A bare scene for one check: a rig looking down at the origin from `distance`
// and nothing else; the caller adds what it checks.
struct Stage {
    // Declared before the rig, so the nodes are still there when the controller is destroyed.
    SceneNode root{QStringLiteral("WorldMap3D")};
    std::unique_ptr<OrbitCameraController3D> rig;

    explicit Stage(double distance = 20.0) {
        SceneNode *rig_node = root.add_child(OrbitCameraController3D::make_rig_nodes());
        rig = std::make_unique<OrbitCameraController3D>(rig_node);
        // The distance is set and one step processed before anything reads the camera, so
        // on_screen() and eye() agree with what the view will draw. A test that turns the rig
        // later has to call process() again itself.
        rig->set_distance(distance, true);
        rig->process(1.0);
    }
    QPointF on_screen(QVector3D world) const {
        // The camera is read at each call, so a point matches a frame only if the rig has not
        // moved since that frame was grabbed. The flag for points behind the camera is dropped
        // here; ask only for points in front of it.
        return projection::project_to_screen(*rig->camera, world).point;
    }
    QVector3D eye() const { return rig->camera->world_position(); }
};

// Unshaded, so no light alters the colour and a test can hold a pixel against plain thresholds.
// Alpha is fixed at 1, whatever the given colour carries.
std::shared_ptr<Material> flat_colour(QColor colour, bool two_sided = false) {
    auto material = std::make_shared<Material>();
    material->albedo = QVector4D(colour.redF(), colour.greenF(), colour.blueF(), 1.0f);
    material->unshaded = true;
    material->two_sided = two_sided;
    return material;
}

// How many pixels of the square of `radius` around a point are mostly red.
int red_pixels(const QImage &image, QPointF at, int radius) {
    int count = 0;
    // The ranges leave out the upper end, so the square is 2 * radius on a side: a radius of 4
    // covers offsets -4 to 3, which is 8 x 8 = 64 pixels. Expected counts in the tests rest on
    // this.
    for (int dy = -radius; dy < radius; ++dy)
        for (int dx = -radius; dx < radius; ++dx) {
            const QColor c = pixel(image, at + QPointF(dx, dy));
            count += c.red() > 200 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
        }
    return count;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests. A slot with the
// same name plus _data is not a test but fills the table of rows, and its test then runs once for
// each row, reading the columns by name and type with QFETCH.
class TestMapGl : public QObject {
    Q_OBJECT

  private slots:
    // Runs before the tests; if a check fails here, Qt Test skips them all. The font is registered
    // at this point so that it is there before the first label is drawn.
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
        // A window that is not exposed yet may have nothing drawn. The wait gives up after a
        // timeout and returns false, so the test stops here and does not go on to judge an empty
        // picture.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage frame = view.grabFramebuffer();
        // Asked after the grab, so that an error met while drawing is seen too, and reported by
        // its own text before the pixel checks fail for a less clear reason.
        QVERIFY2(view.renderer_error().isEmpty(), qPrintable(view.renderer_error()));
        frame.save(QStringLiteral("/tmp/kohandezh_map_gl.png"));
        // The widget is sized in logical pixels and the grabbed image in device pixels, so a ratio
        // of 2 makes 640 x 480 come back as 1280 x 960.
        QCOMPARE(frame.size(), QSize(640, 480) * view.devicePixelRatio());
        const SceneNode &camera = *world.rig->camera;

        // The ground, near the bottom corners: green.
        for (const QPointF at : {QPointF(20, 470), QPointF(620, 470)}) {
            const QColor c = pixel(frame, at);
            QVERIFY2(c.green() > c.red() && c.green() > c.blue() + 40, qPrintable(c.name()));
        }
        // The lit box's top face: red.
        const ScreenProjection top = projection::project_to_screen(camera, QVector3D(0, 4, 0));
        // A point behind the camera has no true place on the screen, so this is settled before its
        // pixel is read.
        QVERIFY(!top.behind);
        const QColor box = pixel(frame, top.point);
        QVERIFY2(box.red() > box.green() + 60 && box.red() > box.blue() + 60, qPrintable(box.name()));
        // The far box, 16 units from the target at 45 from the camera: beyond
        // its range (20 + 6), so the ground shows there.
        const ScreenProjection far_box = projection::project_to_screen(camera, QVector3D(-16, 4, 0));
        // The far box is unshaded with blue 0.9 over green 0.2, while the ground has far more
        // green than blue. Comparing the two channels is therefore enough to tell which of them
        // was drawn.
        const QColor hidden = pixel(frame, far_box.point);
        QVERIFY2(hidden.blue() < hidden.green(), qPrintable(hidden.name()));
        // The label: white text with a dark outline around its anchor.
        const ScreenProjection anchor = projection::project_to_screen(camera, world.label->world_position());
        // The square of 81 x 25 pixels takes in the text and its outline. Only more than 20 pixels
        // of each kind are asked for, so the check does not hang on exact letter shapes or
        // smoothing.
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

    // Takes two nodes out in different ways, one by distance and one by its visible flag, and
    // checks the first by the label counter and the second by the pixel where it used to be.
    void fading_labels_and_hidden_nodes_draw_nothing() {
        World world;
        // The label is gone past 10 + 6 = 16 units, and the camera is more than twice as far away.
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
        // Where the red box's top would be, the ground behind it must show, so green outweighs
        // red. With the box still drawn the comparison would turn round.
        QVERIFY2(c.green() > c.red(), qPrintable(c.name()));
    }

    // A surface seen from behind: gone when its material is one-sided, as
    // closed models' are; drawn when the material asks for both sides.
    void back_faces_show_only_where_asked_data() {
        QTest::addColumn<bool>("two_sided");
        QTest::newRow("one-sided") << false;
        QTest::newRow("two-sided") << true;
    }
    void back_faces_show_only_where_asked() {
        QFETCH(bool, two_sided);
        Stage stage;
        SceneNode *plane = stage.root.add_child(make_mesh_node(
            QStringLiteral("Underside"), primitives::plane(12, 12), flat_colour(Qt::red, two_sided)));
        plane->position = QVector3D(0, 2, 0);
        // Half a turn about the x axis swaps the plane's front and back but leaves it flat in the
        // same place, so the same screen point is looked at in both rows.
        plane->rotation = QQuaternion::fromAxisAndAngle(1, 0, 0, 180); // facing down, away from the camera
        MapGLWidget view;
        view.resize(320, 240);
        view.set_scene(&stage.root, stage.rig->camera);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage frame = view.grabFramebuffer();
        // The comparison covers both directions: red must be found with a two-sided material and
        // must be wholly absent with a one-sided one.
        QCOMPARE(red_pixels(frame, stage.on_screen({0, 2, 0}), 4) > 0, two_sided);
    }

    // Near, only the model; far, only its stand-in; between, each draws the
    // pixels the other leaves, so where both stand every pixel is covered
    // once and where one stands alone it shows through half of them.
    void a_stand_in_takes_over_by_a_cross_fade_data() {
        QTest::addColumn<float>("before_eye"); // how far the swap starts short of the eye
        QTest::addColumn<int>("model_alone");
        QTest::addColumn<int>("both");
        QTest::addColumn<int>("stand_in_alone");
        // A node's own mesh, or one copy of an instanced set (each copy
        // measured from its own origin).
        QTest::addColumn<bool>("instanced");
        // 8 x 8 pixel squares: 64 pixels each.
        for (const bool instanced : {false, true}) {
            const char *kind = instanced ? "copy" : "node";
            QTest::addRow("%s near", kind) << -20.0f << 64 << 64 << 0 << instanced;
            // The margin is 10 units and the swap starts 5 short of the eye, so it is half done: 5
            // / 10 of 64 pixels is 32 for each mesh alone. Where they overlap the two halves add
            // up to 64, with no gap.
            QTest::addRow("%s in the margin", kind) << 5.0f << 32 << 64 << 32 << instanced;
            QTest::addRow("%s far", kind) << 20.0f << 0 << 64 << 64 << instanced;
        }
    }
    void a_stand_in_takes_over_by_a_cross_fade() {
        QFETCH(float, before_eye);
        QFETCH(int, model_alone);
        QFETCH(int, both);
        QFETCH(int, stand_in_alone);
        QFETCH(bool, instanced);
        Stage stage;
        // The model covers x from -3 to 1, its stand-in from -1 to 3.
        auto model = std::make_shared<Mesh>(*primitives::box({4, 0.2f, 4}));
        auto stand_in = std::make_shared<Mesh>(*primitives::box({4, 0.2f, 4}));
        for (MeshVertex &v : model->vertices)
            v.position += QVector3D(-1, 0, 0);
        for (MeshVertex &v : stand_in->vertices)
            v.position += QVector3D(1, 0, 0);
        SceneNode *node = nullptr;
        if (instanced) {
            node = stage.root.add_child(
                std::make_unique<SceneNode>(QStringLiteral("Copies"), SceneNode::Kind::instances));
            node->mesh = model;
            node->material_override = flat_colour(Qt::red);
            // The copy stands 2 above the node, where the node itself
            // stands otherwise.
            QMatrix4x4 lift;
            lift.translate(0, 2, 0);
            node->instances = {lift};
        } else {
            node = stage.root.add_child(make_mesh_node(QStringLiteral("Model"), model, flat_colour(Qt::red)));
            node->position = QVector3D(0, 2, 0);
        }
        node->stand_in = stand_in;
        node->stand_in_margin = 10.0f;
        node->stand_in_distance = (stage.eye() - QVector3D(0, 2, 0)).length() - before_eye;
        MapGLWidget view;
        view.resize(480, 360);
        view.set_scene(&stage.root, stage.rig->camera);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage frame = view.grabFramebuffer();
        QCOMPARE(red_pixels(frame, stage.on_screen({-2.4f, 2.1f, 0}), 4), model_alone);
        QCOMPARE(red_pixels(frame, stage.on_screen({0, 2.1f, 0}), 4), both);
        QCOMPARE(red_pixels(frame, stage.on_screen({2.4f, 2.1f, 0}), 4), stand_in_alone);
    }

    // A stand-in is lit at its corners, the model at every pixel: on a
    // flat face the two must show the same colour, whatever the material.
    void a_lit_stand_in_shows_the_models_colour_data() {
        QTest::addColumn<QVector4D>("albedo");
        QTest::addColumn<float>("roughness");
        QTest::addColumn<float>("metallic");
        QTest::addColumn<QVector3D>("emission");
        QTest::newRow("dark stone") << QVector4D(0.32f, 0.3f, 0.28f, 1) << 0.9f << 0.0f << QVector3D();
        QTest::newRow("glowing turquoise")
            << QVector4D(0.1f, 0.72f, 0.76f, 1) << 0.25f << 0.4f << QVector3D(0.016f, 0.13f, 0.14f);
        QTest::newRow("gold") << QVector4D(0.96f, 0.8f, 0.22f, 1) << 0.2f << 0.85f
                              << QVector3D(0.29f, 0.23f, 0.05f);
    }
    void a_lit_stand_in_shows_the_models_colour() {
        QFETCH(QVector4D, albedo);
        QFETCH(float, roughness);
        QFETCH(float, metallic);
        QFETCH(QVector3D, emission);
        auto material = std::make_shared<Material>();
        material->albedo = albedo;
        material->roughness = roughness;
        material->metallic = metallic;
        material->emission = emission;
        QColor seen[2]; // as the model, as its stand-in
        for (int as_stand_in = 0; as_stand_in < 2; ++as_stand_in) {
            Stage stage(40.0);
            // A small slab, so its top face is a few pixels as a far one is.
            const auto slab = primitives::box({1.2f, 0.2f, 1.2f});
            SceneNode *node = stage.root.add_child(make_mesh_node(QStringLiteral("Slab"), slab, material));
            node->position = QVector3D(0, 1, 0);
            node->stand_in = slab;
            // With the camera about 40 away, a swap at 1 unit is long past and one at 1000 is far
            // from reached, so each pass shows one of the two alone.
            node->stand_in_distance = as_stand_in ? 1.0f : 1000.0f;
            MapGLWidget view;
            view.resize(320, 240);
            view.set_scene(&stage.root, stage.rig->camera);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            seen[as_stand_in] = pixel(view.grabFramebuffer(), stage.on_screen({0, 1.1f, 0}));
        }
        const QColor model = seen[0], stand_in = seen[1];
        // Not the sky: the slab is drawn in both.
        QVERIFY2(model != QColor::fromRgbF(0.53f, 0.74f, 0.9f), qPrintable(model.name()));
        for (const auto &[a, b] :
             {std::pair{model.red(), stand_in.red()}, std::pair{model.green(), stand_in.green()},
              std::pair{model.blue(), stand_in.blue()}})
            QVERIFY2(std::abs(a - b) <= 3,
                     qPrintable(model.name() + QStringLiteral(" / ") + stand_in.name()));
    }

    // Each ground cell shows its type's texture tinted by its colour, and a
    // colour between types the blend of theirs: every texture with a share
    // that moves the colour is read.
    void the_ground_blends_the_textures_of_each_cell() {
        // Five bands across the ground: the four types and one between
        // grass and desert.
        const QVector3D grass(0.71f, 0.9f, 0.114f), water(0.0f, 0.635f, 0.91f), desert(0.88f, 0.725f, 0.45f),
            rocky(0.78f, 0.75f, 0.9f);
        // The first four cells are exactly the reference colours of the four types. The fifth lies
        // halfway between two of them, so those two textures get equal shares.
        const std::vector<QVector3D> cells = {grass, water, desert, rocky, (grass + desert) / 2.0f};
        QImage layout(int(cells.size()), 1, QImage::Format_RGB888);
        for (int i = 0; i < int(cells.size()); ++i)
            layout.setPixelColor(
                i, 0, QColor::fromRgbF(cells[size_t(i)].x(), cells[size_t(i)].y(), cells[size_t(i)].z()));
        // The order must match that of the references further down, grass, water, desert, rocky,
        // because weights and textures are paired by index.
        const std::vector<std::pair<const char *, QColor>> textures = {{"tex_grass", QColor(200, 120, 40)},
                                                                       {"tex_water", QColor(40, 200, 120)},
                                                                       {"tex_sand", QColor(120, 40, 200)},
                                                                       {"tex_rock", QColor(220, 220, 60)}};
        auto ground = std::make_shared<Material>();
        ground->shader = QStringLiteral("FlatTerrain3D");
        ground->shader_parameters[QStringLiteral("map_layout_texture")] = layout;
        ground->shader_parameters[QStringLiteral("uv_tiling")] = 1.0f;
        for (const auto &[name, colour] : textures) {
            QImage solid(8, 8, QImage::Format_RGB888);
            // A texture of one colour gives the same sample at any coordinate, tiling or filter,
            // so only the blend weights and the tint can change the result.
            solid.fill(colour);
            ground->shader_parameters[QString::fromLatin1(name)] = solid;
        }
        Stage stage(40.0);
        stage.root.add_child(make_mesh_node(QStringLiteral("Ground"), primitives::plane(40, 40), ground));
        MapGLWidget view;
        view.resize(320, 240);
        view.set_scene(&stage.root, stage.rig->camera);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage frame = view.grabFramebuffer();
        const QVector3D references[] = {grass, water, desert, rocky};
        for (size_t i = 0; i < cells.size(); ++i) {
            // Read back from the image and not taken from the cells, because the layout holds 8
            // bits a channel: 0.71 is stored as 181 / 255, and the expected colour has to start
            // from that rounded value.
            const QColor stored = layout.pixelColor(int(i), 0);
            const QVector3D cell(float(stored.redF()), float(stored.greenF()), float(stored.blueF()));
            QVector3D detail;
            float total = 0.0f;
            for (size_t t = 0; t < textures.size(); ++t) {
                // The weight falls off with the squared distance between colours. Halfway between
                // grass and desert that is about 0.043, so both weigh exp(-1.03), about 0.36, and
                // rocky only about 0.0001. On pure grass, grass weighs 1 and desert still about
                // 0.016, enough to shift the colour slightly.
                const float w = std::exp(-(cell - references[t]).lengthSquared() * 24.0f);
                const QColor c = textures[t].second;
                detail += QVector3D(float(c.redF()), float(c.greenF()), float(c.blueF())) * w;
                total += w;
            }
            // Dividing by the total makes the weights shares of one. For the grass band the
            // textures blend to a red of about 198.7, and 0.71 * 198.7 * 0.85 gives about 120 out
            // of 255.
            const QVector3D expected = cell * detail / total * 0.85f * 255.0f;
            // The ground is 40 wide and has five bands of 8, whose centres lie at -16, -8, 0, 8
            // and 16. At a centre the neighbouring cells have the least influence.
            const QColor seen = pixel(frame, stage.on_screen({-16.0f + 8.0f * float(i), 0, 0}));
            const QString message = QStringLiteral("band %1: %2 where %3,%4,%5")
                                        .arg(i)
                                        .arg(seen.name())
                                        .arg(expected.x())
                                        .arg(expected.y())
                                        .arg(expected.z());
            QVERIFY2(std::abs(seen.red() - expected.x()) <= 2.0f &&
                         std::abs(seen.green() - expected.y()) <= 2.0f &&
                         std::abs(seen.blue() - expected.z()) <= 2.0f,
                     qPrintable(message));
        }
    }

    // The stage holds nothing but labels, so the draw counter is theirs alone: 30 labels must be
    // counted, yet only one draw.
    void all_labels_go_out_in_one_draw() {
        Stage stage(30.0);
        std::vector<SceneNode *> labels;
        for (int i = 0; i < 30; ++i) {
            LabelText text;
            text.text = QStringLiteral("اردوگاه %1").arg(i);
            // Both colours have a red channel of 255, so the check on red above 220 further down
            // holds for white and reddish labels alike.
            text.colour = i % 2 ? Qt::white : QColor(255, 115, 115);
            SceneNode *label = stage.root.add_child(make_label_node(QStringLiteral("Label"), text));
            // Six to a row, 4 units apart and centred on the origin: label 13 is in column 1 of
            // row 2, which puts it at (-6, 2, 0).
            label->position = QVector3D(float(i % 6) * 4.0f - 10.0f, 2.0f, float(i / 6) * 4.0f - 8.0f);
            labels.push_back(label);
        }
        MapGLWidget view;
        view.resize(640, 480);
        view.set_scene(&stage.root, stage.rig->camera);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage frame = view.grabFramebuffer();
        QCOMPARE(view.last_stats().labels, 30);
        QCOMPARE(view.last_stats().draw_calls, 1);
        // Each shows its own picture from the shared one: light text at
        // every anchor.
        for (const SceneNode *label : labels) {
            const QPointF at = stage.on_screen(label->world_position());
            int light = 0;
            for (int dy = -8; dy <= 8; ++dy)
                for (int dx = -30; dx <= 30; ++dx)
                    light += pixel(frame, at + QPointF(dx, dy)).red() > 220 ? 1 : 0;
            QVERIFY2(light > 10, qPrintable(label->label.text));
        }
    }

    // One tree stands at the target and two stand hundreds of units away, with the camera only 20
    // from the target. The counters must show that the far copies were dropped one by one, not
    // kept because they share a node with a visible one.
    void copies_out_of_view_are_left_out() {
        Stage stage;
        auto trees =
            std::make_unique<SceneNode>(QStringLiteral("NatureMultiMesh"), SceneNode::Kind::instances);
        trees->mesh = primitives::cylinder(0.05f, 0.75f, 2.2f, 6);
        for (const QVector3D at :
             {QVector3D(0, 1.1f, 0), QVector3D(300, 1.1f, 0), QVector3D(0, 1.1f, -400)}) {
            QMatrix4x4 m;
            m.translate(at);
            trees->instances.push_back(m);
        }
        stage.root.add_child(std::move(trees));
        MapGLWidget view;
        view.resize(320, 240);
        view.set_scene(&stage.root, stage.rig->camera);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The picture itself is not needed; the grab brings the counters up to date.
        view.grabFramebuffer();
        QCOMPARE(view.last_stats().instances, 1);
        // The same mesh is built again only for its triangle count, which must be that of one copy
        // and not of three.
        QCOMPARE(view.last_stats().triangles, primitives::cylinder(0.05f, 0.75f, 2.2f, 6)->triangle_count());
    }

    // A frame like the last is left standing; anything that changes what it
    // shows draws it again, and what is drawn then is what a fresh view of
    // the same scene draws.
    void an_unchanged_frame_stands_and_a_change_draws_anew() {
        World world;
        MapGLWidget view;
        view.resize(320, 240);
        view.set_scene(world.root.get(), world.rig->camera);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Draws the scene as it stands in a view that has no earlier frame to lean on. QVERIFY
        // returns without a value and so cannot be used in a lambda that returns an image; a null
        // image is returned instead, and the caller's comparison fails on it.
        const auto fresh = [&world]() {
            MapGLWidget other;
            other.resize(320, 240);
            other.set_scene(world.root.get(), world.rig->camera);
            other.show();
            if (!QTest::qWaitForWindowExposed(&other))
                return QImage();
            return other.grabFramebuffer();
        };
        // Shown once already on its exposure.
        const QImage first = view.grabFramebuffer();
        // The second grab happens inside this comparison, so the counters read below belong to it
        // and not to the first.
        QCOMPARE(view.grabFramebuffer(), first);
        QVERIFY(view.last_stats().reused);
        QCOMPARE(view.last_stats().uploaded_bytes, 0);
        // A reused frame still reports the label it shows, though nothing was drawn for it.
        QCOMPARE(view.last_stats().labels, 1);

        // The camera turns: drawn again, with nothing sent anew.
        world.rig->target_yaw += 0.2;
        // Both yaws get the same value, so no part of the turn is left for later steps, and the
        // view and the fresh one see the same camera.
        world.rig->current_yaw = world.rig->target_yaw;
        world.rig->process(1.0 / 60.0);
        QImage frame = view.grabFramebuffer();
        QVERIFY(!view.last_stats().reused);
        QCOMPARE(view.last_stats().uploaded_bytes, 0);
        QVERIFY(frame != first);
        QCOMPARE(frame, fresh());

        // The changes pile up, and each must alter the picture. Hiding the box therefore comes
        // last: moving it once hidden would change nothing on screen. The fields are written
        // directly, so the view has to notice the change by itself.
        const std::function<void()> changes[] = {
            [&] { world.label->label.text = QStringLiteral("اردوگاه"); },
            [&] { world.root->find(QStringLiteral("Entity"))->position += QVector3D(3, 0, 0); },
            [&] { world.root->find(QStringLiteral("Entity"))->visible = false; },
        };
        for (const auto &change : changes) {
            // This grab must be a reused one. It shows that nothing was still pending from the
            // step before, so the redraw that follows is owed to this change alone.
            const QImage before = view.grabFramebuffer();
            QVERIFY(view.last_stats().reused);
            change();
            frame = view.grabFramebuffer();
            QVERIFY(!view.last_stats().reused);
            QVERIFY(frame != before);
            QCOMPARE(frame, fresh());
        }
    }

    // With the camera still, a change is drawn again only where it was and
    // is, and the frame is then exactly what a fresh view draws: copies that
    // reach into that part from outside it, the blended line over it and the
    // label in front all come back in their order. A change across much of
    // the screen (a label's, a long line's, a box grown over the view)
    // starts from the kept picture of what is drawn before it; a turned
    // camera draws the whole frame.
    void a_change_with_the_camera_still_redraws_only_its_part_data() {
        // The number picks the case in the test's switch, so rows and cases must be kept in step.
        // Partial and layered are not expected together in any row, and both false means a full
        // redraw.
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("partial");
        QTest::addColumn<bool>("layered");
        QTest::newRow("a box steps beside the trees") << 0 << true << false;
        QTest::newRow("a box steps under the line and the label") << 1 << true << false;
        QTest::newRow("one tree of the grid moves") << 2 << true << false;
        QTest::newRow("a box is hidden") << 3 << true << false;
        QTest::newRow("a hidden box shows") << 4 << true << false;
        QTest::newRow("a label's text changes") << 5 << false << true;
        QTest::newRow("a box grows over the whole view") << 6 << false << true;
        QTest::newRow("the line across the view moves") << 7 << false << true;
        QTest::newRow("the camera turns") << 8 << false << false;
    }
    void a_change_with_the_camera_still_redraws_only_its_part() {
        QFETCH(int, change);
        QFETCH(bool, partial);
        QFETCH(bool, layered);
        Stage stage(24.0);
        auto ground = make_mesh_node(QStringLiteral("Ground"), primitives::plane(60, 60),
                                     flat_colour(QColor(60, 140, 60)));
        stage.root.add_child(std::move(ground));
        auto trees = std::make_unique<SceneNode>(QStringLiteral("Trees"), SceneNode::Kind::instances);
        trees->mesh = primitives::cylinder(0.2f, 0.6f, 2.0f, 6);
        trees->material_override = flat_colour(QColor(20, 90, 30));
        // Seven steps each way give 49 trees on even coordinates, stored with z running fastest.
        // The boxes stand at odd coordinates, in the gaps between them.
        for (int x = -6; x <= 6; x += 2)
            for (int z = -6; z <= 6; z += 2) {
                QMatrix4x4 m;
                m.translate(float(x), 1.0f, float(z));
                trees->instances.push_back(m);
            }
        SceneNode *grid = stage.root.add_child(std::move(trees));
        SceneNode *box = stage.root.add_child(make_mesh_node(
            QStringLiteral("Box"), primitives::box({1, 1, 1}), flat_colour(QColor(220, 30, 30))));
        box->position = QVector3D(1, 0.5f, 1);
        SceneNode *hidden = stage.root.add_child(make_mesh_node(
            QStringLiteral("Hidden"), primitives::box({1, 1, 1}), flat_colour(QColor(30, 30, 220))));
        hidden->position = QVector3D(-3, 0.5f, 3);
        // In the row that shows this box it starts hidden, so that showing it is a change; in the
        // others it starts visible, as the row that hides it needs.
        hidden->visible = change != 4;
        auto line_material = std::make_shared<Material>();
        line_material->unshaded = true;
        line_material->alpha_blend = true;
        // Blending depends on what is already there: laid twice over a kept pixel, 0.6 would cover
        // 0.84 of it. The exact comparison at the end would catch a redrawn part that did not
        // start from the right background.
        line_material->albedo = QVector4D(1.0f, 0.8f, 0.25f, 0.6f);
        SceneNode *line = stage.root.add_child(
            make_mesh_node(QStringLiteral("Line"), primitives::line_segments({{{-8, 0.6f, 3}, {8, 0.6f, 3}}}),
                           line_material));
        LabelText text;
        text.text = QStringLiteral("اردوگاه");
        text.font_pixel_size = 17;
        text.colour = Qt::white;
        SceneNode *label = stage.root.add_child(make_label_node(QStringLiteral("Label"), text));
        label->position = QVector3D(3, 1.5f, 3);

        MapGLWidget view;
        view.resize(480, 360);
        view.set_scene(&stage.root, stage.rig->camera);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Besides serving the comparison below, this grab gives the view the earlier frame that a
        // partial or layered redraw builds on.
        const QImage before = view.grabFramebuffer();
        QVERIFY2(view.renderer_error().isEmpty(), qPrintable(view.renderer_error()));
        switch (change) {
        case 0:
            box->position += QVector3D(0.4f, 0, 0);
            break;
        case 1:
            box->position = QVector3D(3, 0.5f, 3);
            break;
        case 2:
            // Index 10 is 1 * 7 + 3, the tree at x = -4, z = 0. Its matrix holds only a
            // translation, so translating it further moves it half a unit along x, to -3.5.
            grid->instances[10].translate(0.5f, 0, 0);
            break;
        case 3:
            hidden->visible = false;
            break;
        case 4:
            hidden->visible = true;
            break;
        case 5:
            label->label.text = QStringLiteral("شورشی");
            break;
        case 6:
            box->scale = QVector3D(40, 40, 40);
            break;
        case 7:
            line->position += QVector3D(0, 0, 0.5f);
            break;
        case 8:
            stage.rig->target_yaw += 0.2;
            stage.rig->current_yaw = stage.rig->target_yaw;
            stage.rig->process(1.0 / 60.0);
            break;
        }
        QImage frame = view.grabFramebuffer();
        // Read before the view is grabbed again, as the next grab replaces the counters.
        QCOMPARE(view.last_stats().partial, partial);
        QCOMPARE(view.last_stats().layered, layered);
        QVERIFY(frame != before);
        // A second change of the same kind starts from what the first kept.
        if (change == 7) {
            line->position += QVector3D(0, 0, 0.5f);
            frame = view.grabFramebuffer();
            QVERIFY(view.last_stats().layered);
        }

        MapGLWidget other;
        other.resize(480, 360);
        other.set_scene(&stage.root, stage.rig->camera);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // The images must be equal to the last pixel, with no tolerance. The scene must stay
        // untouched between the two grabs.
        QCOMPARE(frame, other.grabFramebuffer());
    }

    // Builds one model of each kind from the library and looks at a point on each. There is no
    // ground here, so a model that fails to draw leaves the clear colour at its point.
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
            // Three to a row, 4 units apart: model 4 is in column 1 of row 1 and stands at (0, 0,
            // 2).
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
            // The distances of the three channels are added up, so small shifts count together: 25
            // + 20 + 20 = 65 passes, though no single channel is far from the sky's.
            const int difference =
                qAbs(c.red() - sky.red()) + qAbs(c.green() - sky.green()) + qAbs(c.blue() - sky.blue());
            QVERIFY2(difference > 60, qPrintable(QStringLiteral("%1: %2").arg(kinds[i].base_name, c.name())));
        }
    }
};

int main(int argc, char **argv) {
    // Set before the application and any widget exist, because Qt reads the default format when it
    // creates contexts and surfaces; set later, it could miss some of them.
    QSurfaceFormat::setDefaultFormat(MapGLWidget::surface_format());
    QApplication app(argc, argv);
    TestMapGl test;
    // The result is the number of failed tests, so the process exits with zero only when none
    // failed.
    return QTest::qExec(&test, argc, argv);
}
#include "test_map_gl.moc"
