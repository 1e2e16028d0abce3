#include "BenchScreen.h"
#include "OffscreenBenchMain.h"
#include "commerce/CommanderStore.h"
#include "commerce/CommanderTab.h"

#include <benchmark/benchmark.h>

namespace {

// The commander page's three per-frame updates, as every frame runs them
// whatever page shows: a commander who can level up (the pulse runs) and
// lies dead (the countdown shows).
void BM_CommanderFrameUpdates(benchmark::State &state) {
    BenchScreen screen;
    CommanderState &commander = screen.gm->state->village.commander;
    screen.gm->state->village.xp_current = 5000;
    commander.status = QStringLiteral("dead");
    commander.health = 0;
    commander.revive_at = screen.gm->game_now_msec() + 3'600'000;
    CommanderTab &tab = screen.main->commander_tab();
    for (auto _ : state) {
        tab._update_commander_upgrade_pulse();
        tab._update_commander_health_ui();
        tab._update_commander_xp_ui();
    }
}
BENCHMARK(BM_CommanderFrameUpdates)->Unit(benchmark::kMicrosecond);

// The inventory redrawn with every item of the table in it, as a purchase
// or a change of worn items does, freed at the end of its frame.
void BM_CommanderInventoryOfEveryItem(benchmark::State &state) {
    BenchScreen screen;
    CommanderState &commander = screen.gm->state->village.commander;
    commander.inventory.clear();
    for (const auto &[item_id, item] : screen.data.COMMANDER_ITEMS())
        commander.inventory.append(item_id);
    CommanderTab &tab = screen.main->commander_tab();
    for (auto _ : state) {
        tab._refresh_commander_inventory();
        screen.end_frame();
    }
}
BENCHMARK(BM_CommanderInventoryOfEveryItem)->Unit(benchmark::kMillisecond);

// The equipment store opened signed out on its system mode: one card for
// every item of the table (63), laid out and painted at full HD, as the
// player sees it after the press.
void BM_CommanderSystemStoreSignedOut(benchmark::State &state) {
    BenchScreen screen(BenchScreen::FULL_HD, true);
    CommanderStore &store = screen.main->commander_tab().store();
    store._set_commander_store_mode(QStringLiteral("system"));
    screen.run_painted(state, [&store] { store._open_commander_store(); });
    state.counters["cards"] = double(screen.data.COMMANDER_ITEMS().size());
}
BENCHMARK(BM_CommanderSystemStoreSignedOut)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
