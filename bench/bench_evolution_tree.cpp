#include "BenchScreen.h"
#include "OffscreenBenchMain.h"
#include "village/EvolutionTree.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// A signed-out main screen with the House of Knowledge at level 9: the
// military tab's ten cards are half open and half grey, a research runs in
// each of the two slots.
struct TreeScreen : BenchScreen {
    explicit TreeScreen(std::optional<QSize> size = QSize(1280, 720), bool shown = false)
        : BenchScreen(size, shown) {
        VillageState &village = gm->state->village;
        village.buildings[QStringLiteral("HouseOfKnowledge")].level = 9;
        village.completed_researches = {QStringLiteral("P10"), QStringLiteral("M2")};
        village.xp_current = 50'000;
        gm->start_research(QStringLiteral("M1"));
        gm->start_research(QStringLiteral("M3"));
        main->_open_evolution_tree_page();
        end_frame();
        if (shown)
            paint();
    }
    EvolutionTree &tree() { return main->evolution_tree(); }
};

} // namespace

// A full refresh of the open tree (one category, ten cards) and the end of
// its frame: the new controls' night and typography pass and the old ones'
// deletion. The grey pictures are made on the first refresh only.
static void BM_EvolutionTreeRefresh(benchmark::State &state) {
    TreeScreen screen;
    for (auto _ : state) {
        screen.tree()._refresh_evolution_tree();
        screen.end_frame();
    }
    state.counters["grey_pictures"] = double(screen.tree().research_pictures().grey_count());
}
BENCHMARK(BM_EvolutionTreeRefresh)->Unit(benchmark::kMillisecond);

// Opening the tree on a shown full-HD screen with its first paint: ten
// cards laid out and drawn.
static void BM_OpenEvolutionTreePainted(benchmark::State &state) {
    TreeScreen screen(BenchScreen::FULL_HD, true);
    screen.run_painted(state, [&] { screen.main->_open_evolution_tree_page(); });
}
BENCHMARK(BM_OpenEvolutionTreePainted)->Unit(benchmark::kMillisecond);

// A refresh of the open tree on the shown screen, with its paint.
static void BM_EvolutionTreeRefreshPainted(benchmark::State &state) {
    TreeScreen screen(BenchScreen::FULL_HD, true);
    screen.run_painted(state, [&] { screen.tree()._refresh_evolution_tree(); });
}
BENCHMARK(BM_EvolutionTreeRefreshPainted)->Unit(benchmark::kMillisecond);

// The frame loop's step while nothing changed: the research signature and
// the primary countdown.
static void BM_EvolutionTreeFrameStep(benchmark::State &state) {
    TreeScreen screen;
    screen.tree()._process_evolution_tree();
    screen.end_frame();
    for (auto _ : state)
        screen.tree()._process_evolution_tree();
}
BENCHMARK(BM_EvolutionTreeFrameStep)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
