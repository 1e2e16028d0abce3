/*
 * Times the cost, time, prerequisite, production and number-formatting formulas without a running
 * game. GameFormulas takes its tables from GameData and asks a FormulaHost for the village; here a
 * stub host answers with fixed values, so each iteration meets the same village. Prerequisite
 * verdicts are measured both on a long-lived GameFormulas and on one made anew for each iteration.
 */
#include "rules/BuildingLevels.h"
#include "rules/FormulaHost.h"
#include "rules/GameData.h"
#include "rules/GameFormulas.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// A mid-game village: every building at level 8, a few researches done.
class BenchHost : public FormulaHost {
  public:
    // Fills the village from the tables themselves, so a building or unit added there joins the
    // measurements without a change here.
    explicit BenchHost(const GameData &data) {
        for (auto it = data.BUILDINGS().begin(); it != data.BUILDINGS().end(); ++it)
            buildings_.insert({it->first, 8});
        researches_ = {QStringLiteral("E1"), QStringLiteral("E8"), QStringLiteral("P1")};
        TroopCounts troops;
        for (auto it = data.UNITS().begin(); it != data.UNITS().end(); ++it)
            troops.insert({it->first, 40});
        // Three equal groups of 40 troops of each kind, so a walk over the fed troops visits the
        // unit table's kinds three times.
        groups_ = {troops, troops, troops};
    }

    bool has_state() const override { return true; }
    int building_level(const QString &building_id) const override {
        const auto entry = buildings_.find(building_id);
        // A building missing from the map counts as level 0, not as an error.
        return entry == buildings_.end() ? 0 : entry->second;
    }
    void for_each_building(const std::function<void(const QString &, int)> &visit) const override {
        for (const auto &[id, level] : buildings_)
            visit(id, level);
    }
    bool research_completed(const QString &research_id) const override {
        return researches_.contains(research_id);
    }
    // The clock stands still at zero, so no result can drift with the time a run takes.
    qint64 game_now_msec() override { return 0; }
    bool building_prerequisites_ignored() const override { return false; }
    void for_each_fed_troop_group(const std::function<void(const TroopCounts &)> &visit) const override {
        for (const TroopCounts &troops : groups_)
            visit(troops);
    }

    // The queue rules are not measured here.
    std::optional<VillageQueueRecords> village_queue_records() override { return std::nullopt; }
    // The ledger is inert: added XP is dropped and spending is refused, so no benchmark can alter
    // the village.
    void ledger_add_xp(qint64, const QString &, const QString &, const XpMetadata &) override {}
    bool ledger_spend_xp(qint64, const QString &, const QString &, const XpMetadata &) override {
        return false;
    }
    qint64 research_xp_cost(const QString &) const override { return 0; }
    qint64 unit_training_xp_value(const QString &) const override { return 1; }
    qint64 resource_storage_cap_display(const QString &) const override { return 1000; }
    int research_tier(const ResearchNode &) const override { return 1; }

  private:
    BuildingLevels buildings_;
    QStringList researches_;
    std::vector<TroopCounts> groups_;
};

// The order of the members matters: they are built as declared, and the host reads the data in its
// constructor while the formulas are handed both. Moving data below them would have the host read
// tables that do not exist yet.
struct Fixture {
    GameData data;
    BenchHost host{data};
    GameFormulas formulas{host, data};
};

} // namespace

// What the build list and the upgrade modal ask of every building at every
// level: cost, time and the prerequisite verdict.
static void BM_EveryBuildingEveryLevel(benchmark::State &state) {
    Fixture fixture;
    for (auto _ : state) {
        for (auto it = fixture.data.BUILDINGS().begin(); it != fixture.data.BUILDINGS().end(); ++it) {
            // One iteration covers the whole table at 21 levels, so its time grows with the number
            // of buildings. The prerequisites are asked for the level above: at level 0 the
            // verdict is for level 1, at 20 for level 21.
            for (int level = 0; level <= 20; ++level) {
                benchmark::DoNotOptimize(fixture.formulas.build_cost(it->first, level));
                benchmark::DoNotOptimize(fixture.formulas.build_time(it->first, level));
                benchmark::DoNotOptimize(fixture.formulas.building_prerequisite_status(it->first, level + 1));
            }
        }
    }
}
BENCHMARK(BM_EveryBuildingEveryLevel);

// One prerequisite verdict once its sentence is cached.
static void BM_PrerequisiteStatus(benchmark::State &state) {
    Fixture fixture;
    const QString id = QStringLiteral("town_hall");
    int level = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.formulas.building_prerequisite_status(id, level));
        // Cycles through 1 to 20: 19 gives 20, and 20 % 20 + 1 returns to 1. Only the first round
        // of twenty can meet a level not asked for before.
        level = level % 20 + 1;
    }
}
BENCHMARK(BM_PrerequisiteStatus);

// The first reading of every sentence of the table, as after start-up.
static void BM_PrerequisiteColdCache(benchmark::State &state) {
    GameData data;
    BenchHost host(data);
    for (auto _ : state) {
        // Made inside the loop so that each iteration starts without earlier verdicts; building
        // and destroying it is therefore part of the time. The tables and the host stay outside
        // and are reused.
        GameFormulas formulas(host, data);
        for (auto it = data.BUILDINGS().begin(); it != data.BUILDINGS().end(); ++it)
            for (int level = 1; level <= 20; ++level)
                benchmark::DoNotOptimize(formulas.building_prerequisite_status(it->first, level));
    }
}
BENCHMARK(BM_PrerequisiteColdCache);

// The resource tick asks these every frame.
static void BM_ProductionAndUpkeep(benchmark::State &state) {
    Fixture fixture;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.formulas.all_resource_production_per_hour());
        benchmark::DoNotOptimize(fixture.formulas.food_consumption_per_hour());
    }
}
BENCHMARK(BM_ProductionAndUpkeep);

static void BM_FormatResourceAmount(benchmark::State &state) {
    double value = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameFormulas::format_resource_amount(value));
        benchmark::DoNotOptimize(GameFormulas::format_resource_amount_compact(value));
        // Walks through sizes from zero to millions, so short and long numbers are both formatted:
        // 0, 13, 35.1, 72.67 and on to about 6.3 million, the first value above 5e6, after which
        // it starts again at 0.
        value = value > 5e6 ? 0.0 : value * 1.7 + 13.0;
    }
}
BENCHMARK(BM_FormatResourceAmount);

BENCHMARK_MAIN();
