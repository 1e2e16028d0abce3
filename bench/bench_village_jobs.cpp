#include "BusyVillage.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int SHIPMENTS = 50;

// The busy village with every job running on top: a weapon upgrade, a
// treatment and a conversion, and 50 merchants on the road to 50 allied
// rebel villages.
struct JobsVillage : BusyVillage {
    JobsVillage()
        : BusyVillage({QStringLiteral("P4"), QStringLiteral("P10"), QStringLiteral("M10"),
                       QStringLiteral("E1"), QStringLiteral("E4"), QStringLiteral("E5"), QStringLiteral("E7"),
                       QStringLiteral("E9")}) {
        VillageState &village = gm->state->village;
        const qint64 now = gm->game_now_msec();
        village.weapon_upgrade_queue =
            WeaponUpgradeJob{QStringLiteral("spearman"), 3, now, FAR_AWAY_MSEC, 1e9, {}};
        const TroopCounts some{{QStringLiteral("takabara"), 40}, {QStringLiteral("short_bow"), 25}};
        village.treatment_queue = TreatmentJob{some, now, FAR_AWAY_MSEC, 1e9, {}, {}};
        village.conversion_queue = ConversionJob{some, 0.5, now, FAR_AWAY_MSEC, 1e9, {}, {}};

        for (int n = 1; n <= SHIPMENTS; ++n) {
            const QString id = QStringLiteral("rebel_%1").arg(n);
            AiVillageState site;
            site.id = id;
            gm->state->ai_villages.insert_or_assign(id, site);
        }
        village.merchant_shipments = shipments_arriving_at(FAR_AWAY_MSEC);
    }

    // Fifty outgoing trips, one to each rebel, that arrive at `arrival`.
    std::vector<MerchantShipment> shipments_arriving_at(qint64 arrival) {
        std::vector<MerchantShipment> shipments;
        for (int n = 1; n <= SHIPMENTS; ++n) {
            MerchantShipment shipment;
            shipment.id = QStringLiteral("merchant_%1").arg(n);
            shipment.merchant_id = 1 + n % 3;
            shipment.phase = QStringLiteral("outgoing");
            shipment.target_id = QStringLiteral("rebel_%1").arg(n);
            shipment.cargo = {300, 200, 100, 400};
            shipment.repeat_index = 1 + n % 4;
            shipment.distance = n;
            shipment.departure_time = gm->game_now_msec();
            shipment.arrival_time = arrival;
            shipment.duration = 600;
            shipments.push_back(std::move(shipment));
        }
        return shipments;
    }
};

} // namespace

// One signed-out frame of the village: the clock, the resource tick and
// every completion step, with every job running and 50 merchants on the road.
static void BM_VillageJobsFrame(benchmark::State &state) {
    JobsVillage village;
    GameManager &gm = *village.gm;
    for (auto _ : state) {
        gm.advance_game_time(FRAME_SECONDS);
        gm.update_resources();
        benchmark::DoNotOptimize(gm.process_research_queues());
        benchmark::DoNotOptimize(gm.process_training_queues());
        benchmark::DoNotOptimize(gm.process_build_queue());
        benchmark::DoNotOptimize(gm.process_weapon_upgrade_queue());
        benchmark::DoNotOptimize(gm.process_treatment_queue());
        benchmark::DoNotOptimize(gm.process_conversion_queue());
        gm.process_merchant_shipments();
    }
    state.counters["shipments"] = static_cast<double>(gm.state->village.merchant_shipments.size());
}
BENCHMARK(BM_VillageJobsFrame);

// The merchants' pass alone while all 50 are on the road.
static void BM_MerchantsOnTheRoad(benchmark::State &state) {
    JobsVillage village;
    GameManager &gm = *village.gm;
    for (auto _ : state)
        gm.process_merchant_shipments();
}
BENCHMARK(BM_MerchantsOnTheRoad);

// The frame in which all 50 arrive: each delivers, earns its trade XP and
// turns home.
static void BM_FiftyMerchantsArrive(benchmark::State &state) {
    JobsVillage village;
    GameManager &gm = *village.gm;
    VillageState &home = gm.state->village;
    for (auto _ : state) {
        state.PauseTiming();
        home.merchant_shipments = village.shipments_arriving_at(gm.game_now_msec());
        home.market_trade_xp_history.reset();
        home.market_recent_deliveries.reset();
        // A full XP ledger drops its oldest entry with every grant, which
        // costs the ledger, not the merchants; start each frame below the
        // limit.
        home.xp_transactions.clear();
        for (auto it = gm.state->ai_villages.begin(); it != gm.state->ai_villages.end(); ++it)
            it.value().resources = {};
        state.ResumeTiming();
        gm.process_merchant_shipments();
    }
}
BENCHMARK(BM_FiftyMerchantsArrive);

BENCHMARK_MAIN();
