/*
 * Times world generation and terrain classification on one packaged layout. main loads that layout
 * before the benchmarks run, so its loading is never timed and a missing image ends the run with
 * status 1. Generation gets the shared terrain as const, while the cache benchmark works on a
 * copy.
 */
#include "map/LocalWorld.h"
#include "map/WorldTerrain.h"
#include "rules/GameData.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const GameData &game_data() {
    static const GameData data;
    return data;
}

const WorldTerrain &packaged_terrain() {
    static const WorldTerrain terrain = [] {
        WorldTerrain loaded;
        loaded.load_map_image();
        return loaded;
    }();
    return terrain;
}

} // namespace

// The whole signed-out world at start-up: the own village, 300 to 400 rebels
// placed on the packaged layout's land, their garrisons and the chunk index.
static void BM_GenerateLocalWorld(benchmark::State &state) {
    // Starts again at 1 on each call and rises per iteration, so the time is averaged over
    // different worlds.
    quint32 seed = 1;
    qint64 rebels = 0;
    for (auto _ : state) {
        LocalWorld world(game_data(), packaged_terrain(), seed++);
        world.generate_world();
        // The own village is taken off: worlds of 321 and 381 villages add 320 and 380, which
        // kAvgIterations reports as 350.
        rebels += qint64(world.villages.size()) - 1;
        benchmark::DoNotOptimize(world.villages.data());
    }
    state.counters["rebels"] = benchmark::Counter(double(rebels), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GenerateLocalWorld)->Unit(benchmark::kMillisecond);

// Classifying all 40,401 cells of the layout into the terrain cache.
static void BM_BuildTerrainCache(benchmark::State &state) {
    WorldTerrain terrain = packaged_terrain();
    for (auto _ : state) {
        terrain.build_terrain_cache();
        benchmark::DoNotOptimize(terrain.terrain_tile(0, 0));
    }
    // Items are cells, 201 by 201 per iteration, so the report also gives cells per second.
    state.SetItemsProcessed(state.iterations() * qint64(WorldTerrain::WORLD_SIZE) * WorldTerrain::WORLD_SIZE);
}
BENCHMARK(BM_BuildTerrainCache)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (packaged_terrain().map_image().isNull()) {
        std::fprintf(stderr, "the packaged world layout is missing\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
