#include "BusyVillage.h"

#include <benchmark/benchmark.h>

namespace {

const QStringList FRAME_RESEARCHES = {QStringLiteral("P4"), QStringLiteral("P10"), QStringLiteral("M10"),
                                      QStringLiteral("E1"), QStringLiteral("E5")};

} // namespace

// One frame of the offline simulation's economy: the clock, the resource
// tick and every queue step.
static void BM_Frame(benchmark::State &state) {
    BusyVillage village(FRAME_RESEARCHES);
    GameManager &gm = *village.gm;
    for (auto _ : state) {
        gm.advance_game_time(FRAME_SECONDS);
        gm.update_resources();
        benchmark::DoNotOptimize(gm.process_research_queues());
        benchmark::DoNotOptimize(gm.process_training_queues());
        benchmark::DoNotOptimize(gm.process_build_queue());
    }
    state.counters["training_entries"] =
        static_cast<double>(gm.get_building_training_queue(QStringLiteral("CampGround"))->size());
}
BENCHMARK(BM_Frame);

// The tick alone.
static void BM_UpdateResources(benchmark::State &state) {
    BusyVillage village(FRAME_RESEARCHES);
    GameManager &gm = *village.gm;
    for (auto _ : state) {
        gm.advance_game_time(FRAME_SECONDS);
        gm.update_resources();
    }
}
BENCHMARK(BM_UpdateResources);

// What the training screen reads each frame in the camp.
static void BM_CampView(benchmark::State &state) {
    BusyVillage village(FRAME_RESEARCHES);
    for (auto _ : state)
        benchmark::DoNotOptimize(village.gm->get_building_training_queue(QStringLiteral("CampGround")));
}
BENCHMARK(BM_CampView);

BENCHMARK_MAIN();
