/*
 * Times what the army tab and the movement alerts cost with 50 movements, from one signature up to
 * a full rebuild with its paint. fill_fifty_movements writes straight into a GameState; the
 * signature benchmark uses a bare one, the others the state behind a BenchScreen. The frame
 * benchmarks do their work once and paint before the loop, so that only unchanged frames are
 * timed. The last two hand their action to run_painted, which takes the paint into the
 * measurement.
 */
#include "BenchScreen.h"
#include "OffscreenBenchMain.h"

#include "kit/TabContainer.h"
#include "military/ArmyListRules.h"
#include "military/ArmyLists.h"
#include "military/ArmyMovementAlert.h"
#include "military/ArmySubtabs.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 50 movements: own armies of every mission and state, attacks and supports
// coming in, and a few camps.
void fill_fifty_movements(GameState &state, qint64 now) {
    // Every fourth army returns, 8 of the 30. Those have an even i, so their missions are attack,
    // camp or support; the odd entries here are always marching.
    const char *missions[] = {"attack", "spy", "camp", "camp_support", "support", "camp_spy"};
    for (int i = 0; i < 30; ++i) {
        auto army = std::make_shared<ArmyMovement>();
        army->id = QStringLiteral("a%1").arg(i);
        army->mission = QString::fromLatin1(missions[i % 6]);
        army->state = i % 4 == 0 ? QStringLiteral("returning") : QStringLiteral("marching");
        army->target_id = QStringLiteral("rebel_%1").arg(i);
        army->target_name = QStringLiteral("village %1").arg(i);
        // The counts grow with i, so the armies differ in size; army 0 has a short_bow entry of
        // zero.
        army->troops = TroopCounts{{"spearman", 20 + i}, {"takabara", 5 + i}, {"short_bow", 3 * i}};
        army->duration = 3600;
        army->progress = 10.0 * i;
        army->departure_time = now - 60'000;
        // 37 shares no factor with 50, so the 30 arrivals all differ and don't follow the list
        // order: i = 1 arrives 970 seconds after now, i = 2 after 840. The added 600,000 ms keeps
        // each at least ten minutes ahead.
        army->arrival_time = now + (i * 37 % 50) * 10'000 + 600'000;
        state.village.armies.push_back(army);
    }
    for (int i = 0; i < 20; ++i) {
        // Odd i becomes an attack and even i a support, ten of each. Arrivals are scattered as
        // above, from 600 to 885 seconds after now.
        IncomingMovement movement;
        movement.movement_id = QStringLiteral("m%1").arg(i);
        movement.attacker_id = QStringLiteral("p%1").arg(i);
        movement.attacker_name = QStringLiteral("enemy %1").arg(i);
        movement.source_name = movement.attacker_name;
        movement.departure_time = now - 30'000;
        movement.arrival_time = now + (i * 13 % 20) * 15'000 + 600'000;
        (i % 2 ? state.incoming_attacks : state.incoming_supports).push_back(movement);
    }
    // These four come on top of the 50 movements, which are the 30 armies and 20 incoming ones.
    for (int i = 0; i < 4; ++i) {
        auto camp = std::make_shared<WorldCamp>();
        camp->id = QStringLiteral("camp_%1").arg(i);
        camp->founder_id = QStringLiteral("player");
        camp->pos = QPointF(10 + i, 20 - i);
        camp->troops = TroopCounts{{"spearman", 40}, {"light_cav", 12}};
        state.world_camps.push_back(camp);
    }
}

// The signature every frame computes to know whether to rebuild.
void BM_ArmyListSignatureFiftyMovements(benchmark::State &state) {
    // No screen is needed, as the signature is computed from the state alone; any fixed time
    // serves as now.
    GameState game;
    game.village.troops = TroopCounts{{"spearman", 120}, {"takabara", 80}, {"short_bow", 44}};
    fill_fifty_movements(game, 50'000'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(ArmyListRules::signature(&game));
}
BENCHMARK(BM_ArmyListSignatureFiftyMovements)->Unit(benchmark::kMicrosecond);

// A frame of the army tab in which nothing changed: the lists' signature,
// their countdowns and the movement alerts, with 50 movements.
void BM_ArmyTabFrameFiftyMovements(benchmark::State &state) {
    BenchScreen screen(BenchScreen::FULL_HD, true);
    Main &main = *screen.main;
    // The times are set from the game's own clock, so the countdowns start from the intended
    // distances.
    fill_fifty_movements(*screen.gm->state, screen.gm->game_now_msec());
    main.show_tab(Main::ARMY_TAB);
    main.army_subtabs()._set_army_subtab(QStringLiteral("outgoing"));
    // A first pass through the same three calls as the loop, then a paint, so that building the
    // lists and alerts isn't charged to the first iteration.
    main.army_lists()._refresh_army_list_if_needed();
    main.army_lists()._update_army_countdown_labels();
    main.army_movement_alert()._update_army_movement_alert();
    screen.end_frame_and_paint();
    for (auto _ : state) {
        main.army_lists()._refresh_army_list_if_needed();
        main.army_lists()._update_army_countdown_labels();
        main.army_movement_alert()._update_army_movement_alert();
    }
}
BENCHMARK(BM_ArmyTabFrameFiftyMovements)->Unit(benchmark::kMicrosecond);

// The movement alerts' own frame with 50 movements and nothing changed.
void BM_ArmyMovementAlertFiftyMovements(benchmark::State &state) {
    BenchScreen screen(BenchScreen::FULL_HD, true);
    Main &main = *screen.main;
    fill_fifty_movements(*screen.gm->state, screen.gm->game_now_msec());
    // The alerts are built here, before timing. The army tab isn't opened, which leaves its lists
    // out of the figure.
    main.army_movement_alert()._update_army_movement_alert();
    screen.end_frame_and_paint();
    for (auto _ : state)
        main.army_movement_alert()._update_army_movement_alert();
}
BENCHMARK(BM_ArmyMovementAlertFiftyMovements)->Unit(benchmark::kMicrosecond);

// The outgoing sub-tab opened on a fresh build of the lists, to its first paint.
void BM_ArmyListsRebuildAndPaintFiftyMovements(benchmark::State &state) {
    BenchScreen screen(BenchScreen::FULL_HD, true);
    Main &main = *screen.main;
    fill_fifty_movements(*screen.gm->state, screen.gm->game_now_msec());
    main.show_tab(Main::ARMY_TAB);
    screen.run_painted(state, [&main] {
        // Calls the refresh directly instead of _refresh_army_list_if_needed, which may skip the
        // build when nothing changed. The sub-tab is set afterwards, so it opens on the new lists.
        main.army_lists()._refresh_army_list();
        main.army_subtabs()._set_army_subtab(QStringLiteral("outgoing"));
    });
}
BENCHMARK(BM_ArmyListsRebuildAndPaintFiftyMovements)->Unit(benchmark::kMillisecond);

// A sub-tab opened from another, to its first paint, the lists built: the
// outgoing and the returning one in turn.
void BM_ArmySubtabOpenAndPaintFiftyMovements(benchmark::State &state) {
    BenchScreen screen(BenchScreen::FULL_HD, true);
    Main &main = *screen.main;
    fill_fifty_movements(*screen.gm->state, screen.gm->game_now_msec());
    main.show_tab(Main::ARMY_TAB);
    // Built once up front, so the timed action is only the switch and its paint.
    main.army_lists()._refresh_army_list();
    bool outgoing = false;
    screen.run_painted(state, [&main, &outgoing] {
        // Flipped before use and captured by reference, so the first call opens outgoing, the
        // second returning, and so on; the reported time averages both directions.
        outgoing = !outgoing;
        main.army_subtabs()._set_army_subtab(outgoing ? QStringLiteral("outgoing")
                                                      : QStringLiteral("returning"));
    });
}
BENCHMARK(BM_ArmySubtabOpenAndPaintFiftyMovements)->Unit(benchmark::kMillisecond);

} // namespace

// BENCHMARK_MAIN creates no Qt application, which must exist before the screen's widgets are made,
// so the run goes through this helper.
int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
