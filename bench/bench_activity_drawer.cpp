#include "BenchScreen.h"
#include "BusyVillage.h"
#include "OffscreenBenchMain.h"
#include "main/ActivityDrawer.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A signed-out main screen whose village has every section of the drawer
// filled: both build and research slots, the armory's, hospital's and
// temple's jobs, a queue in every training building and six merchants.
struct Screen : BenchScreen {
    Screen() {
        VillageState &village = gm->state->village;
        const qint64 now = gm->game_now_msec();
        start_never_ending_queues(village, now);
        village.weapon_upgrade_queue =
            WeaponUpgradeJob{QStringLiteral("spearman"), 4, now, FAR_AWAY_MSEC, 60.0, {}};
        TreatmentJob treatment;
        ConversionJob conversion;
        for (const auto &[unit_id, unit] : data.UNITS()) {
            treatment.units[unit_id] = 40;
            conversion.units[unit_id] = 40;
            // Two entries per kind in its own building's queue.
            std::shared_ptr<TrainingQueue> &queue = village.training_queues[unit.building];
            if (!queue)
                queue = std::make_shared<TrainingQueue>();
            TrainingQueueEntry entry;
            entry.unit_id = unit_id;
            entry.quantity = 1'000'000;
            entry.unit_duration = 60'000;
            entry.current_unit_start = queue->empty() ? now : 0;
            queue->push_back(entry);
        }
        treatment.end_time = FAR_AWAY_MSEC;
        conversion.end_time = FAR_AWAY_MSEC;
        village.treatment_queue = treatment;
        village.conversion_queue = conversion;
        for (int i = 0; i < 6; ++i) {
            MerchantShipment shipment;
            shipment.id = QStringLiteral("merchant_%1").arg(i + 1);
            shipment.phase = i % 2 ? QStringLiteral("returning") : QStringLiteral("outgoing");
            shipment.target_name = QStringLiteral("دژ سپید");
            shipment.arrival_time = FAR_AWAY_MSEC;
            village.merchant_shipments.push_back(shipment);
        }
        main->activity_drawer()._toggle_activity_drawer();
        end_frame();
    }

    ActivityDrawer &drawer() { return main->activity_drawer(); }
};

} // namespace

// A rebuild of the open drawer and the end of its frame (the new lines'
// typography and touch set-up, the old lines freed).
static void BM_ActivityDrawerRebuild(benchmark::State &state) {
    Screen screen;
    for (auto _ : state) {
        screen.drawer()._refresh_activity_drawer();
        screen.end_frame();
    }
    state.counters["rows"] = double(screen.drawer().activity_timer_buttons.size());
}
BENCHMARK(BM_ActivityDrawerRebuild)->Unit(benchmark::kMillisecond);

// The open drawer's quarter-second check with nothing changed: the
// signature, each row's end time read again and its countdown written.
static void BM_ActivityDrawerStep(benchmark::State &state) {
    Screen screen;
    for (auto _ : state) {
        screen.gm->advance_game_time(ActivityDrawer::REFRESH_PERIOD);
        screen.drawer()._update_activity_drawer(ActivityDrawer::REFRESH_PERIOD);
    }
    state.counters["rows"] = double(screen.drawer().activity_timer_buttons.size());
}
BENCHMARK(BM_ActivityDrawerStep)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
