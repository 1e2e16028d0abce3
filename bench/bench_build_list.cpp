#include "BenchScreen.h"
#include "OffscreenBenchMain.h"
#include "kit/MainContext.h"
#include "main/Main.h"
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

// The build list opened on a shown full-HD screen as a tap on an empty plot
// opens it: filled, shown, laid out and painted.
static void BM_OpenBuildListPainted(benchmark::State &state) {
    BenchScreen screen(BenchScreen::FULL_HD, true);
    BuildMenu &menu = screen.main->build_menu();
    const auto open = [&] {
        menu._populate_build_list();
        screen.main->build_modal->show();
        screen.main->build_modal->raise();
    };
    open();
    screen.end_frame_and_paint();
    for (auto _ : state) {
        state.PauseTiming();
        screen.main->build_modal->hide();
        screen.end_frame_and_paint();
        state.ResumeTiming();
        screen.open_and_paint(open);
    }
    state.counters["cards"] = double(menu.build_candidates().size());
}
BENCHMARK(BM_OpenBuildListPainted)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
