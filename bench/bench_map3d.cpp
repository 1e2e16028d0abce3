// The 3D map's headless work: one frame of the camera rig with a drag, and
// building all six entity models.

#include "map/3d/BuildingMeshBuilder3D.h"
#include "map/3d/OrbitCameraController3D.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CameraRigStep(benchmark::State &state) {
    auto nodes = OrbitCameraController3D::make_rig_nodes();
    OrbitCameraController3D rig(nodes.get());
    rig.handle_unhandled_input(rig_input::MouseButton{rig_input::Button::left, true, {640, 360}});
    for (auto _ : state) {
        rig.handle_unhandled_input(rig_input::MouseMotion{{641, 360}, {1, 0.5}, true, false, false});
        rig.process(1.0 / 60.0);
        benchmark::DoNotOptimize(rig.get_ground_intersection(QPointF(640, 360)));
    }
}
BENCHMARK(BM_CameraRigStep);

void BM_BuildAllSixModels(benchmark::State &state) {
    EntityModelLibrary &library = BuildingMeshBuilder3D::library();
    for (auto _ : state)
        for (const EntityKindInfo &info : entity_kinds())
            benchmark::DoNotOptimize(library.build(info.kind));
}
BENCHMARK(BM_BuildAllSixModels);

// The substitutes, as a building without its packaged model gets them.
void BM_BuildFourSubstitutes(benchmark::State &state) {
    EntityModelLibrary library([](const QString &) { return std::optional<QByteArray>(); });
    for (auto _ : state)
        for (EntityKind kind : {EntityKind::player_citadel, EntityKind::enemy_village,
                                EntityKind::rebel_stronghold, EntityKind::alliance_camp})
            benchmark::DoNotOptimize(library.build(kind));
}
BENCHMARK(BM_BuildFourSubstitutes);

} // namespace

BENCHMARK_MAIN();
