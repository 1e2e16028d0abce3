/*
 * Times whole battles and one spy mission with Google Benchmark. The three cases share one unit
 * table; each prepares its armies, research flags and contexts ahead of the timed loop and then
 * resolves the same encounter again and again.
 */
#include "rules/GameData.h"
#include "state/combat/CombatEngine.h"
#include "state/combat/SpyEngine.h"

#include <benchmark/benchmark.h>

namespace {

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid for every case.
const UnitTable &units() {
    static const GameData data;
    return data.UNITS();
}

// Every kind of the table on both sides, a few thousand troops each.
TroopCounts every_kind(qint64 base, qint64 step) {
    TroopCounts troops;
    qint64 count = base;
    for (const auto &[unit_id, unit] : units()) {
        // Counts follow the table's order: base 120 with step 15 gives 120, 135, 150. A negative
        // step must not outrun the base: 300 with step -9 leaves 3 for a 34th kind and would give
        // -6 to a 35th.
        troops[unit_id] = count;
        count += step;
    }
    return troops;
}

// The battle the army tab's simulator repeats up to a hundred times a frame.
void BM_CombatResolveLargeBattle(benchmark::State &state) {
    const TroopCounts attacker = every_kind(120, 15);
    const TroopCounts defender = every_kind(300, -9);
    CombatContext attacker_context;
    attacker_context.formation = QStringLiteral("cavalry_wedge");
    attacker_context.army_attack_bonus = 0.1;
    for (const auto &[unit_id, unit] : units())
        attacker_context.weapon_levels[unit_id] = 8;
    CombatContext defender_context;
    defender_context.formation = QStringLiteral("shield_wall");
    defender_context.wall_level = 12;
    defender_context.has_m6 = true;
    defender_context.has_m8 = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CombatEngine::resolve(units(), attacker, defender, attacker_context, defender_context));
    // Resolved once more outside the loop, so reading the round count adds nothing to the measured
    // time.
    state.counters["rounds"] = static_cast<double>(
        CombatEngine::resolve(units(), attacker, defender, attacker_context, defender_context).rounds.size());
}
BENCHMARK(BM_CombatResolveLargeBattle)->Unit(benchmark::kMicrosecond);

// A small raid, as offline missions fight them.
void BM_CombatResolveSmallBattle(benchmark::State &state) {
    TroopCounts attacker;
    attacker[QStringLiteral("takabara")] = 40;
    attacker[QStringLiteral("royal_archer")] = 5;
    attacker[QStringLiteral("parthian_cav")] = 4;
    TroopCounts defender;
    defender[QStringLiteral("spearman")] = 35;
    defender[QStringLiteral("pigan_zarrin")] = 8;
    defender[QStringLiteral("war_elephant")] = 1;
    // No contexts are passed, so both sides fight with the defaults of resolve.
    for (auto _ : state)
        benchmark::DoNotOptimize(CombatEngine::resolve(units(), attacker, defender));
}
BENCHMARK(BM_CombatResolveSmallBattle)->Unit(benchmark::kMicrosecond);

void BM_SpyResolve(benchmark::State &state) {
    const TroopCounts attacker = every_kind(400, 25);
    const TroopCounts defender = every_kind(250, 10);
    WeaponLevels levels;
    levels[QStringLiteral("royal_eye")] = 10;
    SpyResearchFlags flags;
    flags.has_i6 = true;
    flags.has_i8 = true;
    // Both sides get the same weapon levels, so neither leads in them.
    for (auto _ : state)
        benchmark::DoNotOptimize(SpyEngine::resolve(units(), attacker, defender, levels, levels, flags));
}
BENCHMARK(BM_SpyResolve)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
