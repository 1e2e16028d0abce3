// One frame's training step on the city with every training building busy
// and the Armory upgrading a weapon: the local queues moved on, then every
// city button searched for its building and its overlay's bar and countdown
// set again.
#include "BenchScreen.h"
#include "OffscreenBenchMain.h"

#include "military/CityTrainingOverlays.h"
#include "military/ClashTrainingModal.h"
#include "rules/TrainingQueueEntry.h"
#include "village/CityPlots.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPixmap>

namespace {

void BM_TrainingFrameAllBusy(benchmark::State &state) {
    BenchScreen screen(QSize(1920, 1080));
    GameManager &gm = *screen.gm;
    VillageState &village = gm.state->village;
    for (auto it = village.buildings.begin(); it != village.buildings.end(); ++it)
        it.value().level = 3;
    Main &main = *screen.main;
    main.city_plots()._restore_built_plots(main.city_plots().city_plots());
    main._on_village_center_pressed();
    screen.end_frame();
    const qint64 now = gm.game_now_msec();
    for (const char *building : {"barracks", "archery_range", "stable", "CourtOfShadows", "Armory"}) {
        TrainingQueueEntry entry;
        entry.unit_id = QStringLiteral("spearman");
        entry.quantity = 1'000'000;
        entry.unit_duration = 3'600'000;
        entry.current_unit_start = now;
        village.training_queues.insert_or_assign(QString::fromLatin1(building),
                                                 std::make_shared<TrainingQueue>(TrainingQueue{entry}));
    }
    WeaponUpgradeJob job;
    job.unit_id = QStringLiteral("spearman");
    job.target_level = 2;
    job.start_time = now;
    job.end_time = now + 3'600'000;
    village.weapon_upgrade_queue = job;
    CityTrainingOverlays &overlays = main.city_training();
    overlays._sync_city_training_overlays();
    screen.end_frame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(gm.process_training_queues());
        overlays._sync_city_training_overlays();
    }
    // How many overlays the frame kept: one per busy building and the weapon's.
    state.counters["overlays"] = double(
        main.city_view->findChildren<QWidget *>(QLatin1StringView(CityTrainingOverlays::TRAINING_OVERLAY))
            .size() +
        main.city_view->findChildren<QWidget *>(QLatin1StringView(CityTrainingOverlays::WEAPON_OVERLAY))
            .size());
}
BENCHMARK(BM_TrainingFrameAllBusy)->Unit(benchmark::kMicrosecond);

// The army camp's training modal rebuilding its troop grid: all 22 units,
// each card with its picture, lock and four cost columns, the old cards freed.
void BM_TroopGridAllUnits(benchmark::State &state) {
    BenchScreen screen(QSize(1920, 1080));
    VillageState &village = screen.gm->state->village;
    for (auto it = village.buildings.begin(); it != village.buildings.end(); ++it)
        it.value().level = 5;
    Main &main = *screen.main;
    main._open_clash_training_modal(QStringLiteral("CampGround"), nullptr);
    screen.end_frame();
    ClashTrainingModal &modal = main.clash_training();
    for (auto _ : state) {
        modal._refresh_clash_troops_grid();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_TroopGridAllUnits)->Unit(benchmark::kMicrosecond);

// A frame of the training strip while a queue card is dragged: the frame's
// step (the lifted card following the pointer, the other nine wobbling) and
// the strip painted with every card in its pose.
void BM_DraggedQueueCardFrame(benchmark::State &state) {
    BenchScreen screen(QSize(1920, 1080));
    VillageState &village = screen.gm->state->village;
    village.buildings[QStringLiteral("barracks")].level = 5;
    TrainingQueue queue;
    for (int i = 0; i < 10; ++i) {
        TrainingQueueEntry entry;
        entry.unit_id = i % 2 ? QStringLiteral("spearman") : QStringLiteral("takabara");
        entry.quantity = 5;
        entry.unit_duration = 60'000;
        queue.push_back(entry);
    }
    village.training_queues.insert_or_assign(QStringLiteral("barracks"),
                                             std::make_shared<TrainingQueue>(std::move(queue)));
    Main &main = *screen.main;
    main._open_clash_training_modal(QStringLiteral("barracks"), nullptr);
    screen.end_frame();
    ClashTrainingModal &modal = main.clash_training();
    modal.primary_button_held = [] { return true; };
    QWidget *card = modal.queue_cards().front();
    const QPointF centre(48, 48);
    QMouseEvent press(QEvent::MouseButtonPress, centre, card->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(card, &press);
    for (int frame = 0; frame < 20; ++frame)
        modal._process_clash_training_modal(1.0 / 60);
    auto *strip = main.findChild<QWidget *>(QStringLiteral("ClashQueueStrip"));
    QPixmap canvas(strip->size());
    const bool painted = state.range(0) != 0;
    for (auto _ : state) {
        modal._process_clash_training_modal(1.0 / 60);
        if (painted)
            strip->render(&canvas);
    }
    state.counters["lifted"] = modal.is_reordering() ? 1 : 0;
}
// The step alone, then the step with the strip painted.
BENCHMARK(BM_DraggedQueueCardFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
