// One rendered frame of the 3D map at 1280 x 720: the ground, 1,000
// instanced trees, 400 entities with labels and 20 marker lines, read back
// with grabFramebuffer (so the figure includes the read-back). Every entity
// and label is in view and drawn: no distance range thins them out. Nothing
// moves; or the camera turns a little about its target every frame, as it
// does under a drag; or the camera stands while one marker line moves, as a
// marching army's does. Then the world map's own scene (the packaged ground,
// its forest, 400 rebels, 100 villages and 20 camps) seen from 60 and from
// 300 units, where the distance ranges leave dots. It needs a display with
// GL; without one it says so and does nothing.

#include "map/3d/BuildingMeshBuilder3D.h"
#include "map/3d/OrbitCameraController3D.h"
#include "map/3d/Primitives.h"
#include "map/3d/WorldMapScene3D.h"
#include "map/3d/gl/MapGLWidget.h"

#include <QApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

std::unique_ptr<SceneNode> make_world(bool with_labels) {
    auto root = std::make_unique<SceneNode>(QStringLiteral("WorldMap3D"));
    auto ground = std::make_shared<Material>();
    ground->shader = QStringLiteral("FlatTerrain3D");
    QImage layout(201, 201, QImage::Format_RGB888);
    layout.fill(QColor::fromRgbF(0.71f, 0.9f, 0.114f));
    ground->shader_parameters[QStringLiteral("map_layout_texture")] = layout;
    ground->shader_parameters[QStringLiteral("uv_tiling")] = 160.0f;
    root->add_child(make_mesh_node(QStringLiteral("GroundBaseFlat"), primitives::plane(804, 804), ground));

    QRandomGenerator random(54321);
    auto trees = std::make_unique<SceneNode>(QStringLiteral("NatureMultiMesh"), SceneNode::Kind::instances);
    trees->mesh = WorldMapScene3D::tree_mesh();
    trees->stand_in = WorldMapScene3D::far_tree_mesh();
    trees->stand_in_distance = WorldMapScene3D::TREE_STAND_IN_DISTANCE;
    trees->stand_in_margin = WorldMapScene3D::TREE_STAND_IN_MARGIN;
    auto leaf = std::make_shared<Material>();
    leaf->albedo = QVector4D(0.14f, 0.42f, 0.18f, 1.0f);
    leaf->roughness = 0.9f;
    leaf->specular = 0.05f;
    trees->material_override = leaf;
    for (int i = 0; i < 1000; ++i) {
        QMatrix4x4 m;
        m.translate(float(random.bounded(120.0) - 60.0), 1.1f, float(random.bounded(120.0) - 60.0));
        trees->instances.push_back(m);
    }
    root->add_child(std::move(trees));

    SceneNode *entities = root->add_child(std::make_unique<SceneNode>(QStringLiteral("EntitiesContainer")));
    for (int i = 0; i < 400; ++i) {
        const int x = i % 20 - 10, y = i / 20 - 10;
        auto entity = std::make_unique<SceneNode>(QStringLiteral("Village_%1_%2").arg(x).arg(y));
        entity->position = QVector3D(float(x * 4), 0.0f, float(y * 4));
        std::unique_ptr<SceneNode> model = i % 3 == 0 ? BuildingMeshBuilder3D::build_enemy_village()
                                                      : BuildingMeshBuilder3D::build_rebel_stronghold();
        entity->add_child(std::move(model));
        if (with_labels) {
            LabelText text;
            text.text = QStringLiteral("شورشی %1").arg(i % 10 + 1);
            SceneNode *label = entity->add_child(make_label_node(QStringLiteral("Label"), text));
            label->position = QVector3D(0, 3.0f, 0);
        }
        entities->add_child(std::move(entity));
    }
    auto line_material = std::make_shared<Material>();
    line_material->unshaded = true;
    line_material->alpha_blend = true;
    line_material->albedo = QVector4D(0.25f, 0.9f, 0.45f, 0.7f);
    for (int i = 0; i < 20; ++i) {
        std::vector<std::pair<QVector3D, QVector3D>> dashes;
        const QVector3D start(float(i * 4 - 40), 0.08f, -40.0f), end(float(40 - i * 4), 0.08f, 40.0f);
        for (int d = 0; d < 28; ++d)
            dashes.emplace_back(start + (end - start) * (float(d) / 28.0f),
                                start + (end - start) * ((float(d) + 0.5f) / 28.0f));
        root->add_child(
            make_mesh_node(QStringLiteral("TrailMesh"), primitives::line_segments(dashes), line_material));
    }
    return root;
}

// The first argument 0 leaves the labels out, to show what they cost. The
// second is what moves: 0 nothing, 1 the camera (a third of a degree a
// frame), 2 one marker line. The third, when given, halves the window's
// sides that many times: a frame that costs the same at a quarter of the
// pixels is bound by its triangles, one that falls with them by its pixels.
void render_frame(benchmark::State &state, int halvings) {
    auto world = make_world(state.range(0) != 0);
    const int motion = int(state.range(1));
    const QSize window(1280 >> halvings, 720 >> halvings);
    SceneNode *marker = world->find(QStringLiteral("TrailMesh"));
    SceneNode *rig_node = world->add_child(OrbitCameraController3D::make_rig_nodes());
    OrbitCameraController3D rig(rig_node);
    rig.set_distance(110, true);
    rig.process(1.0);
    MapGLWidget view;
    view.resize(window);
    view.set_scene(world.get(), rig.camera);
    view.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(view.grabFramebuffer());
    for (auto _ : state) {
        if (motion == 1) {
            rig.target_yaw += 0.3 * M_PI / 180.0;
            rig.current_yaw = rig.target_yaw;
            rig.process(1.0 / 60.0);
        } else if (motion == 2) {
            marker->position += QVector3D(0.01f, 0.0f, 0.0f);
        }
        benchmark::DoNotOptimize(view.grabFramebuffer());
    }
    state.counters["draw_calls"] = view.last_stats().draw_calls;
    state.counters["labels"] = view.last_stats().labels;
    state.counters["triangles"] = view.last_stats().triangles;
    // How the last frame was drawn: only its changed part, or from the kept
    // picture of what comes before the first change.
    state.counters["partial"] = view.last_stats().partial ? 1 : 0;
    state.counters["layered"] = view.last_stats().layered ? 1 : 0;
}

void BM_RenderFrame(benchmark::State &state) {
    render_frame(state, 0);
}

void BM_RenderFrameSmaller(benchmark::State &state) {
    render_frame(state, int(state.range(2)));
}

void BM_WorldMapFrame(benchmark::State &state) {
    using Json = nlohmann::ordered_json;
    WorldMapScene3D scene(WorldMapScene3D::Sources{});
    Json villages = Json::array();
    for (int i = 0; i < 100; ++i)
        villages.push_back(Json{{"id", i + 1},
                                {"x", i % 10 * 7 - 35},
                                {"y", i / 10 * 7 - 35},
                                {"name", "دهکده " + std::to_string(i)},
                                {"player_name", "بازیکن " + std::to_string(i)}});
    Json rebels = Json::array();
    for (int i = 0; i < 400; ++i)
        rebels.push_back(Json{{"x", i % 20 * 5 - 48}, {"y", i / 20 * 5 - 49}, {"level", i % 20 + 1}});
    WorldCampList camps;
    for (int i = 0; i < 20; ++i) {
        auto camp = std::make_shared<WorldCamp>();
        camp->id = QStringLiteral("camp_%1").arg(i);
        camp->pos = QPointF(i * 3 - 30, 60);
        camps.push_back(camp);
    }
    scene.apply_online_villages(villages, QStringLiteral("1"));
    scene.apply_online_rebels(rebels);
    scene.apply_world_camps(camps);
    scene.finish_frame();
    OrbitCameraController3D &rig = *scene.camera_rig;
    rig.camera->lens.viewport = QSizeF(1280, 720);
    rig.set_distance(double(state.range(0)), true);
    rig.process(1.0);
    MapGLWidget view;
    view.resize(1280, 720);
    view.set_scene(&scene.root(), rig.camera);
    view.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(view.grabFramebuffer());
    for (auto _ : state) {
        // Turning, so every frame is drawn anew.
        rig.target_yaw += 0.3 * M_PI / 180.0;
        rig.current_yaw = rig.target_yaw;
        rig.process(1.0 / 60.0);
        benchmark::DoNotOptimize(view.grabFramebuffer());
    }
    state.counters["draw_calls"] = view.last_stats().draw_calls;
    state.counters["labels"] = view.last_stats().labels;
    state.counters["instances"] = view.last_stats().instances;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("bench_map3d_frame: no display, skipped (run it under xvfb-run)\n");
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QSurfaceFormat::setDefaultFormat(MapGLWidget::surface_format());
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_RenderFrame", BM_RenderFrame)
        ->ArgNames({"labels", "motion"})
        ->Args({1, 0})
        ->Args({1, 1})
        ->Args({1, 2})
        ->Args({0, 0})
        ->Args({0, 1})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RenderFrameSmaller", BM_RenderFrameSmaller)
        ->ArgNames({"labels", "motion", "halvings"})
        ->Args({1, 1, 1})
        ->Args({1, 1, 2})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WorldMapFrame", BM_WorldMapFrame)
        ->ArgNames({"distance"})
        ->Arg(60)
        ->Arg(300)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
