#include "BenchScreen.h"
#include "OffscreenBenchMain.h"
#include "village/BuildMenu.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

// Filling the build list of a fresh village and ending its frame (the new
// cards' typography and touch set-up, the old cards freed): 20 cards, each
// with its picture, cost row and prerequisite line.
static void BM_PopulateBuildList(benchmark::State &state) {
    BenchScreen screen;
    BuildMenu &menu = screen.main->build_menu();
    for (auto _ : state) {
        menu._populate_build_list();
        screen.end_frame();
    }
    state.counters["cards"] = double(menu.build_candidates().size());
}
BENCHMARK(BM_PopulateBuildList)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
