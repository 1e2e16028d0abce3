#include "rules/BuildingLevelTable.h"
#include "rules/BuildingTuning.h"

#include <benchmark/benchmark.h>

// The first read of the level table at launch generates all of it.
static void BM_BuildLevelTable(benchmark::State &state) {
    for (auto _ : state) {
        BuildingTuning::LevelTable table = build_level_table();
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_BuildLevelTable);

// What every cost, time and XP formula pays per call: fold a plot id and copy
// one row.
static void BM_LevelRowLookup(benchmark::State &state) {
    const QString plot = QStringLiteral("clay_pit3");
    benchmark::DoNotOptimize(BuildingTuning::LEVELS());
    int level = 1;
    for (auto _ : state) {
        std::optional<BuildingLevelRow> row = BuildingTuning::level_data(plot, level);
        benchmark::DoNotOptimize(row);
        level = level % 20 + 1;
    }
}
BENCHMARK(BM_LevelRowLookup);

// The same lookup without the copy.
static void BM_LevelRowPointer(benchmark::State &state) {
    const QString id = QStringLiteral("town_hall");
    benchmark::DoNotOptimize(BuildingTuning::LEVELS());
    int level = 1;
    for (auto _ : state) {
        const BuildingLevelRow *row = BuildingTuning::level_row(id, level);
        benchmark::DoNotOptimize(row);
        level = level % 20 + 1;
    }
}
BENCHMARK(BM_LevelRowPointer);

BENCHMARK_MAIN();
