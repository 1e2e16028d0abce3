#include "BenchScreen.h"
#include "BusyVillage.h"
#include "OffscreenBenchMain.h"
#include "kit/NewControlHook.h"
#include "main/Main.h"
#include "map/LocalWorld.h"
#include "online/OnlineClient.h"
#include "online/SecretStore.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "state/armies/ArmyTarget.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The armies of the 1x world; the benchmark's argument multiplies them.
constexpr int ARMIES = 200;
constexpr int CAMPS = 50;
constexpr int MERCHANTS = 50;
// Long enough that nothing sent or started arrives while the benchmark runs.
constexpr double NEVER_SECONDS = 1e12;

// A signed-out main screen on the generated world of rebels, with the village
// a late player has: every building high, every training building with a
// queue that never runs dry, both research and both build slots busy, a
// weapon, a treatment and a conversion job, merchants on the road, armies on
// the march to the rebels and camps on the map.
struct FaithfulWorld : BenchScreen {
    int armies = 0;

    explicit FaithfulWorld(int army_count) : BenchScreen(std::nullopt) {
        fill_village();
        send_armies(army_count);
        add_camps();
        main->process(FRAME_SECONDS);
    }

    void fill_village() {
        VillageState &village = gm->state->village;
        for (auto it = village.buildings.begin(); it != village.buildings.end(); ++it)
            it.value().level = 15;
        village.buildings[QStringLiteral("CampGround")].level = 20;
        village.completed_researches = {QStringLiteral("P4"), QStringLiteral("P10"), QStringLiteral("M10"),
                                        QStringLiteral("E1"), QStringLiteral("E5")};
        for (const auto &[unit_id, unit] : data.UNITS())
            village.troops[unit_id] = 1'000'000;
        village.unit_weapon_levels[QStringLiteral("takabara")] = 3;
        village.unit_weapon_levels[QStringLiteral("spearman")] = 1;
        village.resources = {1e18, 1e18, 1e18, 1e18};
        gm->set_test_ignore_building_prerequisites(true);
        for (const auto &[unit_id, unit] : data.UNITS())
            gm->start_unit_training(unit.building, unit_id, 1'000'000);

        const qint64 now = gm->game_now_msec();
        start_never_ending_queues(village, now);

        village.weapon_upgrade_queue = WeaponUpgradeJob{QStringLiteral("light_cav"), 1, now, FAR_AWAY_MSEC,
                                                        double(FAR_AWAY_MSEC - now) / 1000.0};
        TreatmentJob treatment;
        treatment.units = {{QStringLiteral("spearman"), 40}};
        treatment.start_time = now;
        treatment.end_time = FAR_AWAY_MSEC;
        village.treatment_queue = treatment;
        ConversionJob conversion;
        conversion.units = {{QStringLiteral("short_bow"), 30}};
        conversion.conversion_rate = 0.5;
        conversion.start_time = now;
        conversion.end_time = FAR_AWAY_MSEC;
        village.conversion_queue = conversion;

        for (int i = 0; i < MERCHANTS; ++i) {
            MerchantShipment trip;
            trip.id = QStringLiteral("merchant_%1").arg(i + 1);
            trip.merchant_id = i + 1;
            trip.phase = QStringLiteral("outgoing");
            trip.target_id = QStringLiteral("ally_%1").arg(i);
            trip.target_name = QStringLiteral("متحد");
            trip.cargo = {100, 100, 100, 100};
            trip.departure_time = now;
            trip.arrival_time = FAR_AWAY_MSEC;
            trip.duration = NEVER_SECONDS;
            village.merchant_shipments.push_back(trip);
        }
    }

    // Armies round the rebels of the world, one in four of them spies.
    void send_armies(int count) {
        const auto &sites = main->local_world()->villages;
        std::vector<ArmyTarget> rebels;
        for (const auto &site : sites) {
            if (site->rebel())
                rebels.push_back(ArmyTarget::of_site(*site));
        }
        if (rebels.empty())
            return;
        VillageState &village = gm->state->village;
        for (int i = 0; i < count; ++i) {
            const bool spy = i % 4 == 0;
            const TroopCounts sent = spy ? TroopCounts{{QStringLiteral("shadow_walker"), 20}}
                                         : TroopCounts{{QStringLiteral("takabara"), 300},
                                                       {QStringLiteral("light_cav"), 120},
                                                       {QStringLiteral("spearman"), 200}};
            if (gm->send_army(rebels[std::size_t(i) % rebels.size()], sent,
                              spy ? QStringLiteral("spy") : QStringLiteral("attack"))) {
                village.armies.back()->duration = NEVER_SECONDS;
                ++armies;
            }
        }
    }

    void add_camps() {
        for (int i = 0; i < CAMPS; ++i) {
            auto camp = std::make_shared<WorldCamp>();
            camp->id = QStringLiteral("camp_%1").arg(i + 1);
            camp->pos = QPointF(i - 25, 40);
            camp->founder_id = i < 40 ? QStringLiteral("player") : QStringLiteral("ally_%1").arg(i);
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

// One whole frame of the signed-out main screen: the clock, the armies, the
// resource tick, every queue and job, the merchants and the top bar. The
// argument multiplies the 200 armies.
static void BM_MainFrame(benchmark::State &state) {
    FaithfulWorld world(ARMIES * int(state.range(0)));
    if (world.armies != ARMIES * state.range(0)) {
        state.SkipWithError("not every army could be sent");
        return;
    }
    for (auto _ : state)
        world.main->process(FRAME_SECONDS);
    state.counters["armies"] = double(world.gm->state->village.armies.size());
    state.counters["camps"] = double(world.gm->state->world_camps.size());
    state.counters["sites"] = double(world.main->local_world()->villages.size());
}
BENCHMARK(BM_MainFrame)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
