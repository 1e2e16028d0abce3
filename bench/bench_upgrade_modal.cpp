#include "BenchScreen.h"
#include "OffscreenBenchMain.h"
#include "state/BuildingEffectText.h"
#include "village/UpgradeModal.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// One fill of the upgrade modal for the barracks, with its frame's end: the
// effect text, the picture, the cost row and the prerequisite box made
// anew, and the new controls' typography. The live check runs it whenever a
// stock crosses a cost.
static void BM_UpdateUpgradeUi(benchmark::State &state) {
    BenchScreen screen;
    screen.gm->state->village.buildings[QStringLiteral("barracks")].level = 4;
    screen.main->_open_building_panel(QStringLiteral("barracks"), nullptr);
    screen.end_frame();
    for (auto _ : state) {
        screen.main->_update_upgrade_ui();
        screen.end_frame();
    }
}
BENCHMARK(BM_UpdateUpgradeUi)->Unit(benchmark::kMicrosecond);

// The upgrade modal opened for the barracks on a shown full-HD screen, with
// its first paint; it is hidden again between openings.
static void BM_OpenUpgradeModalPainted(benchmark::State &state) {
    BenchScreen screen(BenchScreen::FULL_HD, true);
    screen.gm->state->village.buildings[QStringLiteral("barracks")].level = 4;
    const auto open = [&] { screen.main->_open_building_panel(QStringLiteral("barracks"), nullptr); };
    open();
    screen.end_frame_and_paint();
    for (auto _ : state) {
        state.PauseTiming();
        screen.main->upgrade_modal_screen()._on_close_upgrade();
        screen.end_frame_and_paint();
        state.ResumeTiming();
        screen.open_and_paint(open);
    }
}
BENCHMARK(BM_OpenUpgradeModalPainted)->Unit(benchmark::kMillisecond);

// The effect text alone, for the field with the longest block.
static void BM_BuildingEffectText(benchmark::State &state) {
    BenchScreen screen;
    const GameManager &gm = *screen.gm;
    for (auto _ : state)
        benchmark::DoNotOptimize(building_effect_text(gm, QStringLiteral("farm2"), 1, 20));
}
BENCHMARK(BM_BuildingEffectText)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
