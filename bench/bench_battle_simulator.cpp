#include "military/ArmyAlertGroups.h"
#include "military/BattleSimulation.h"
#include "rules/GameData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const UnitTable &units() {
    static const GameData data;
    return data.UNITS();
}

// Every kind of the table on a side, as a player who added all of them would.
TroopCounts every_kind(qint64 base, qint64 step) {
    TroopCounts troops;
    qint64 count = base;
    for (const auto &[unit_id, unit] : units()) {
        troops[unit_id] = count;
        count += step;
    }
    return troops;
}

// One press of the run button at the most repeats, both armies full.
void BM_BattleSimulatorHundredRepeats(benchmark::State &state) {
    const TroopCounts attacker = every_kind(120, 15);
    const TroopCounts defender = every_kind(300, -9);
    BattleSimulation::SimulatorOptions options;
    options.attacker_attack = 30;
    options.defender_defense = 20;
    options.repeats = BattleSimulation::REPEATS_MAX;
    for (auto _ : state)
        benchmark::DoNotOptimize(BattleSimulation::run(units(), attacker, defender, options));
}
BENCHMARK(BM_BattleSimulatorHundredRepeats)->Unit(benchmark::kMillisecond);

// The movement alerts' grouping and signature, which run every frame: 50
// movements, own armies of every mission and state and foreign ones.
void BM_ArmyAlertGroupsFiftyMovements(benchmark::State &state) {
    constexpr qint64 now = 50'000'000;
    const char *missions[] = {"attack", "spy", "camp", "camp_support", "support", "camp_spy"};
    ArmyList armies;
    for (int i = 0; i < 30; ++i) {
        auto army = std::make_shared<ArmyMovement>();
        army->id = QStringLiteral("a%1").arg(i);
        army->mission = QString::fromLatin1(missions[i % 6]);
        army->state = i % 4 == 0 ? QStringLiteral("returning") : QStringLiteral("marching");
        army->target_name = QStringLiteral("village %1").arg(i);
        army->departure_time = now - 60'000;
        army->arrival_time = now + (i * 37 % 50) * 10'000;
        armies.push_back(army);
    }
    std::vector<IncomingMovement> attacks;
    std::vector<IncomingMovement> supports;
    for (int i = 0; i < 20; ++i) {
        IncomingMovement movement;
        movement.movement_id = QStringLiteral("m%1").arg(i);
        movement.attacker_name = QStringLiteral("enemy %1").arg(i);
        movement.departure_time = now - 30'000;
        movement.arrival_time = now + (i * 13 % 20) * 15'000;
        (i % 2 ? attacks : supports).push_back(movement);
    }
    for (auto _ : state) {
        const auto groups = ArmyAlertGroups::collect(armies, attacks, supports, now);
        benchmark::DoNotOptimize(ArmyAlertGroups::structure_signature(groups));
    }
}
BENCHMARK(BM_ArmyAlertGroupsFiftyMovements)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
