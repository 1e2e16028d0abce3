#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// A new game is made every time the main screen opens.
static void BM_InitGame(benchmark::State &state) {
    QTemporaryDir dir;
    GameData data;
    GameEnvironment env = GameEnvironment::platform();
    env.preferences_file_path = dir.filePath(QStringLiteral("account_preferences.cfg"));
    GameManager gm(data, env);
    for (auto _ : state) {
        gm.init_game();
        benchmark::DoNotOptimize(gm.state->village.buildings.size());
    }
}
BENCHMARK(BM_InitGame);

BENCHMARK_MAIN();
