/*
 * Times the per-frame work of a signed-out game under a fixed heavy load. BusyWorld builds that
 * load outside the timed loop, and both benchmarks then drive its GameManager by hand:
 * advance_game_time moves the clock, and update_armies takes the same step. State carries over
 * from one iteration to the next, so no army may arrive, or later iterations would measure a
 * lighter load.
 */
#include "map/LocalWorld.h"
#include "map/WorldTerrain.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int ARMIES = 200;
constexpr int CAMPS = 50;
// Long enough that no army reaches its target while the benchmark runs.
constexpr double NEVER_SECONDS = 1e12;

// The generated world of a signed-out game, with 200 of the player's armies
// on the march and 50 camps on the map (40 of the player's, 10 of allies
// with the player's contingents in them).
struct BusyWorld {
    // Members are destroyed in reverse order: gm and world go before the data and terrain handed
    // to them, and the temporary folder holding the preferences path goes last. Keep this order.
    QTemporaryDir dir;
    GameData data;
    WorldTerrain terrain;
    std::unique_ptr<LocalWorld> world;
    std::unique_ptr<GameManager> gm;

    BusyWorld() {
        terrain.load_map_image();
        world = std::make_unique<LocalWorld>(data, terrain, 11);
        world->generate_world();

        GameEnvironment env;
        // Both clocks return constants, so real time passing during a run can't reach the game
        // through them; the benchmarks move time with advance_game_time.
        env.monotonic_msec = [] { return qint64(1'000'000); };
        env.unix_msec = [] { return qint64(1'700'000'000'000); };
        env.asset_exists = [](const QString &) { return true; };
        env.preferences_file_path = dir.filePath(QStringLiteral("account_preferences.cfg"));
        env.random_seed = 5;
        gm = std::make_unique<GameManager>(data, env);
        gm->init_game();
        gm->sync_world_players(world->villages);

        VillageState &village = gm->state->village;
        for (auto it = data.BUILDINGS().begin(); it != data.BUILDINGS().end(); ++it)
            village.buildings[it->first].level = 10;
        // Comes after the loop, which sets level 10 for each id in the table and could overwrite
        // this 20.
        village.buildings[QStringLiteral("CampGround")].level = 20;
        village.alliance_id = QStringLiteral("a1");
        // Far more than the sends take: 150 attacks need 45,000 takabara, 30,000 spearman and
        // 18,000 light_cav, and 50 spy missions need 1,000 shadow_walker.
        for (auto it = data.UNITS().begin(); it != data.UNITS().end(); ++it)
            village.troops[it->first] = 1'000'000;
        village.resources = {1e9, 1e9, 1e9, 1e9};

        for (int i = 0; i < ARMIES; ++i) {
            // Integer division puts three armies on a row while x wraps after 180, so no two share
            // a target: i = 1 gives (-89, -60) and i = 181 gives (-89, 0).
            const QPointF cell(-90 + i % 180, -60 + i / 3);
            const bool spy = i % 4 == 0;
            const TroopCounts sent = spy ? TroopCounts{{QStringLiteral("shadow_walker"), 20}}
                                         : TroopCounts{{QStringLiteral("takabara"), 300},
                                                       {QStringLiteral("light_cav"), 120},
                                                       {QStringLiteral("spearman"), 200}};
            gm->send_army({QStringLiteral("rebel_%1").arg(i + 1), QStringLiteral("شورشی"), cell}, sent,
                          spy ? QStringLiteral("spy") : QStringLiteral("attack"));
            // Relies on send_army having appended the new army. Its duration is replaced at once:
            // at 1/60 second a step, 1e12 seconds take 6e13 steps.
            ArmyMovement &army = *village.armies.back();
            army.duration = NEVER_SECONDS;
        }
        for (int i = 0; i < CAMPS; ++i) {
            auto camp = std::make_shared<WorldCamp>();
            camp->id = QStringLiteral("camp_%1").arg(i + 1);
            camp->pos = QPointF(i - 25, 40);
            camp->founder_id = i < 40 ? QStringLiteral("player") : QStringLiteral("ally_%1").arg(i);
            camp->alliance_id = QStringLiteral("a1");
            camp->troops = {{QStringLiteral("spearman"), 500}, {QStringLiteral("short_bow"), 300}};
            if (i >= 40)
                camp->allied_contingents.push_back({QStringLiteral("player"),
                                                    QStringLiteral("من"),
                                                    {{QStringLiteral("takabara"), 200}},
                                                    true,
                                                    false});
            gm->state->world_camps.push_back(camp);
        }
    }
};

} // namespace

// One frame of the march tick over 200 armies, none of them arriving.
static void BM_UpdateArmies(benchmark::State &state) {
    // Google Benchmark may call this function several times to settle the iteration count; each
    // call starts from a new world.
    BusyWorld world;
    GameManager &gm = *world.gm;
    for (auto _ : state) {
        gm.advance_game_time(FRAME_SECONDS);
        gm.update_armies(FRAME_SECONDS);
    }
    // Read from the state after the loop, so a refused send or a finished march would show as a
    // count other than 200.
    state.counters["armies"] = double(gm.state->village.armies.size());
    state.counters["camps"] = double(gm.state->world_camps.size());
}
BENCHMARK(BM_UpdateArmies);

// The whole signed-out step of one frame on that world: the clock, the
// armies, the resource tick (whose upkeep walks every army and camp) and
// every queue and job.
static void BM_OfflineFrame(benchmark::State &state) {
    BusyWorld world;
    GameManager &gm = *world.gm;
    for (auto _ : state) {
        gm.advance_game_time(FRAME_SECONDS);
        gm.update_armies(FRAME_SECONDS);
        gm.update_resources();
        // BusyWorld starts no job itself, so these six calls are timed on the queues as the set-up
        // leaves them.
        benchmark::DoNotOptimize(gm.process_research_queues());
        benchmark::DoNotOptimize(gm.process_training_queues());
        benchmark::DoNotOptimize(gm.process_build_queue());
        benchmark::DoNotOptimize(gm.process_weapon_upgrade_queue());
        benchmark::DoNotOptimize(gm.process_treatment_queue());
        benchmark::DoNotOptimize(gm.process_conversion_queue());
    }
    state.counters["armies"] = double(gm.state->village.armies.size());
}
BENCHMARK(BM_OfflineFrame);

BENCHMARK_MAIN();
