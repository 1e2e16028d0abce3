#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr qint64 FAR_AWAY_MSEC = 1'000'000'000'000;

// A busy late village: every building at level 10, five training buildings
// with full queues, both research slots and both build slots running.
struct BusyVillage {
    QTemporaryDir dir;
    GameData data;
    std::unique_ptr<GameManager> gm;

    BusyVillage() {
        GameEnvironment env;
        env.monotonic_msec = [] { return qint64(1'000'000); };
        env.unix_msec = [] { return qint64(1'700'000'000'000); };
        env.asset_exists = [](const QString &) { return true; };
        env.preferences_file_path = dir.filePath(QStringLiteral("account_preferences.cfg"));
        gm = std::make_unique<GameManager>(data, env);
        gm->init_game();
        VillageState &village = gm->state->village;
        for (auto it = data.BUILDINGS().begin(); it != data.BUILDINGS().end(); ++it)
            village.buildings[it->first].level = 10;
        village.buildings[QStringLiteral("Armory")].level = 15;
        village.completed_researches = {QStringLiteral("P4"), QStringLiteral("P10"), QStringLiteral("M10"),
                                        QStringLiteral("E1"), QStringLiteral("E5")};
        for (auto it = data.UNITS().begin(); it != data.UNITS().end(); ++it)
            village.troops[it->first] = 500;

        // Every unit kind its building may train, a million of each, so the
        // queues never run dry while the benchmark runs.
        village.resources = {1e18, 1e18, 1e18, 1e18};
        for (auto it = data.UNITS().begin(); it != data.UNITS().end(); ++it)
            gm->start_unit_training(it->second.building, it->first, 1'000'000);

        const qint64 now = gm->game_now_msec();
        ResearchQueueEntry research;
        research.research_id = QStringLiteral("E10");
        research.start_time = now;
        research.end_time = FAR_AWAY_MSEC;
        village.research_queue = research;
        research.research_id = QStringLiteral("M9");
        village.research_queues = ResearchSlotMap{{QStringLiteral("secondary"), research}};

        BuildQueueEntry build;
        build.building_id = QStringLiteral("Warehouse");
        build.start_time = now;
        build.end_time = FAR_AWAY_MSEC;
        build.duration = FAR_AWAY_MSEC - now;
        village.build_queue = build;
        build.building_id = QStringLiteral("town_hall");
        village.build_queues = BuildSlotMap{{QStringLiteral("extra"), build}};
    }
};

} // namespace

// One frame of the offline simulation's economy: the clock, the resource
// tick and every queue step.
static void BM_Frame(benchmark::State &state) {
    BusyVillage village;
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
    BusyVillage village;
    GameManager &gm = *village.gm;
    for (auto _ : state) {
        gm.advance_game_time(FRAME_SECONDS);
        gm.update_resources();
    }
}
BENCHMARK(BM_UpdateResources);

// What the training screen reads each frame in the camp.
static void BM_CampView(benchmark::State &state) {
    BusyVillage village;
    for (auto _ : state)
        benchmark::DoNotOptimize(village.gm->get_building_training_queue(QStringLiteral("CampGround")));
}
BENCHMARK(BM_CampView);

BENCHMARK_MAIN();
