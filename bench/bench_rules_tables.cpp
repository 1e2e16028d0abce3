#include "rules/GameData.h"

#include <QString>
#include <benchmark/benchmark.h>

// The game builds its rules tables once at every launch, before the first
// screen shows.
static void BM_BuildGameData(benchmark::State &state) {
    for (auto _ : state) {
        GameData data;
        benchmark::DoNotOptimize(data.UNITS().size());
    }
}
BENCHMARK(BM_BuildGameData);

// Army power sums rate every unit of every group they count.
static void BM_UnitPowerOutOf100(benchmark::State &state) {
    const GameData data;
    const QString id = QStringLiteral("cataphract");
    for (auto _ : state)
        benchmark::DoNotOptimize(data.unit_power_out_of_100(id));
}
BENCHMARK(BM_UnitPowerOutOf100);

BENCHMARK_MAIN();
