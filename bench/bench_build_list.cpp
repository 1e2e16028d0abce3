#include "BenchScreen.h"
#include "OffscreenBenchMain.h"
#include "kit/MainContext.h"
#include "kit/RetiredControls.h"
#include "main/Main.h"
#include "village/BuildMenu.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

// Filling the build list of a fresh village and ending its frame: 20 cards,
// each with its picture, cost row and prerequisite line. From the second
// fill on the offer is the same and the cards stay.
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

// The build list opened again on a shown full-HD screen as a tap on an
// empty plot opens it: brought up to date, shown, laid out and painted.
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

// The same opening when the list holds no card yet (the first opening, or a
// village whose offer changed): all twenty cards made, laid out and painted.
static void BM_OpenBuildListPaintedFirstTime(benchmark::State &state) {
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
        retire_child_controls(screen.main->build_list);
        screen.end_frame_and_paint();
        state.ResumeTiming();
        screen.open_and_paint(open);
    }
    state.counters["cards"] = double(menu.build_candidates().size());
}
BENCHMARK(BM_OpenBuildListPaintedFirstTime)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
