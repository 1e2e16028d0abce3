// The training progress of the city's buildings: the record a bar is read
// from, and the overlays the frame keeps on the buttons of busy buildings
// and on the Armory's weapon job, signed out and in.
#include "fixture_dispatch.h"

#include "kit/PictureButton.h"
#include "military/CityTrainingOverlays.h"
#include "rules/TrainingQueueEntry.h"
#include "state/GameManager.h"

#include <QProgressBar>
#include <QTest>

namespace {

// Builds the entry at the head of a queue. Times are in milliseconds, and current_unit_start
// belongs to the unit now in training, not to the whole entry. The quantity of 3 is checked again
// in the bar test.
TrainingQueueEntry head(const char *unit, qint64 start, qint64 unit_duration, qint64 quantity = 3) {
    TrainingQueueEntry entry;
    entry.unit_id = QString::fromLatin1(unit);
    entry.current_unit_start = start;
    entry.unit_duration = unit_duration;
    entry.quantity = quantity;
    return entry;
}

// Stands in for a building on the city view. The overlays find their button by the building_id
// property, so the spelling and case must match. The city view is the parent and frees the button.
PictureButton *building(Main &main, const char *building_id) {
    auto *button = new PictureButton(main.city_view);
    button->setProperty("building_id", QString::fromLatin1(building_id));
    button->resize(220, 220);
    return button;
}

// Searches the button's direct children, as an overlay is placed right on its button. Null means
// the building has no overlay of that name.
QWidget *overlay(QWidget *button, const char *name) {
    return button->findChild<QWidget *>(QLatin1StringView(name), Qt::FindDirectChildrenOnly);
}

} // namespace

// Progress is read from a queue's head against a given time, so the tests set start times in the
// past instead of waiting. The first test feeds the bar and label directly; the others put a queue
// or weapon job into the village and let a frame or a sync bring the overlays up to date.
class TestCityTraining : public QObject {
    Q_OBJECT
  private slots:
    // At 12,000 a unit begun at 10,000 with 8,000 to run is 2,000 in: 25 percent, 6 seconds left.
    // At 17,999 the percentage is cut down to 99 while the last millisecond is rounded up to a
    // whole second, so a unit does not look finished early. Before the start the bar stays at 0
    // but the wait is added, 9 seconds here. A length of 0 counts as 1,000, so 500 in is half.
    void a_bar_shows_the_unit_now_in_training_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("unit_duration");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("left");
        QTest::newRow("a quarter in")
            << qint64(10'000) << qint64(8'000) << qint64(12'000) << 25 << "00:00:06";
        QTest::newRow("rounded up") << qint64(10'000) << qint64(8'000) << qint64(17'999) << 99 << "00:00:01";
        QTest::newRow("past its end")
            << qint64(10'000) << qint64(8'000) << qint64(30'000) << 100 << "00:00:00";
        QTest::newRow("not begun") << qint64(10'000) << qint64(8'000) << qint64(9'000) << 0 << "00:00:09";
        QTest::newRow("no length: a second")
            << qint64(10'000) << qint64(0) << qint64(10'500) << 50 << "00:00:01";
    }
    void a_bar_shows_the_unit_now_in_training() {
        QFETCH(qint64, start);
        QFETCH(qint64, unit_duration);
        QFETCH(qint64, now);
        QFETCH(int, percent);
        QFETCH(QString, left);
        const TrainingProgressRecord record =
            TrainingProgressRecord::of_head(head("spearman", start, unit_duration));
        QProgressBar bar;
        // The function sets a percentage, so the bar has to run from 0 to 100 before the call.
        bar.setRange(0, 100);
        QLabel label;
        _update_training_progress_controls(&bar, &label, record, now);
        QCOMPARE(bar.value(), percent);
        QCOMPARE(label.text(), left);
        QCOMPARE(record.quantity, 3);
    }

    void busy_buildings_carry_an_overlay_while_their_queue_runs_data() {
        QTest::addColumn<bool>("signed_in");
        QTest::newRow("signed out") << false;
        QTest::newRow("signed in") << true;
    }
    void busy_buildings_carry_an_overlay_while_their_queue_runs() {
        QFETCH(bool, signed_in);
        DispatchFixture f(signed_in);
        PictureButton *barracks = building(*f.main, "barracks");
        PictureButton *stable = building(*f.main, "stable");
        // The start is set against the game's clock, and the frame reads that clock a moment
        // later. 2,000 of 8,000 is 25 percent, and one percent is 80 ms, so a short delay changes
        // neither the bar nor the label, which rounds up to 6 seconds.
        const qint64 now = f.gm->game_now_msec();
        f.village().training_queues.insert_or_assign(
            QStringLiteral("barracks"),
            std::make_shared<TrainingQueue>(TrainingQueue{head("spearman", now - 2'000, 8'000)}));
        // The stable has a queue that exists but holds nothing, which must be treated like having
        // no queue at all.
        f.village().training_queues.insert_or_assign(QStringLiteral("stable"),
                                                     std::make_shared<TrainingQueue>());
        // One frame with no time passed: the overlays depend on the clock, not on the frame's
        // length.
        f.main->process(0.0);
        QWidget *shown = overlay(barracks, CityTrainingOverlays::TRAINING_OVERLAY);
        QVERIFY(shown);
        // The overlay covers the button, so without this attribute it would catch the clicks meant
        // for the building.
        QVERIFY(shown->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(shown->findChild<QProgressBar *>(QStringLiteral("TrainingProgress"))->value(), 25);
        QCOMPARE(shown->findChild<QLabel *>(QStringLiteral("TrainingTimeLabel"))->text(),
                 QStringLiteral("00:00:06"));
        // An empty list is an idle building.
        QVERIFY(!overlay(stable, CityTrainingOverlays::TRAINING_OVERLAY));
        // The same overlay moves on; it goes when the queue empties.
        f.gm->state->village.training_queues.at(QStringLiteral("barracks"))->front().current_unit_start =
            now - 6'000;
        f.main->process(0.0);
        // The same pointer is expected, so the overlay is updated in place and not built anew each
        // frame. 6,000 of 8,000 is 75 percent.
        QCOMPARE(overlay(barracks, CityTrainingOverlays::TRAINING_OVERLAY), shown);
        QCOMPARE(shown->findChild<QProgressBar *>(QStringLiteral("TrainingProgress"))->value(), 75);
        f.gm->state->village.training_queues.at(QStringLiteral("barracks"))->clear();
        f.main->process(0.0);
        // The removed overlay may be freed a little later than the frame that drops it, so the
        // test settles before it looks.
        f.settle();
        QVERIFY(!overlay(barracks, CityTrainingOverlays::TRAINING_OVERLAY));
    }

    void a_unit_trained_signed_out_refreshes_the_army_lists() {
        DispatchFixture f;
        f.set_level("barracks", 1);
        bool refreshed = false;
        // The hook is replaced by a flag, so the test sees the refresh call itself without needing
        // an army list.
        f.main->hooks.refresh_army_list = [&refreshed] { refreshed = true; };
        const qint64 now = f.gm->game_now_msec();
        f.village().training_queues.insert_or_assign(
            QStringLiteral("barracks"),
            std::make_shared<TrainingQueue>(TrainingQueue{head("spearman", now - 9'000, 8'000, 2)}));
        // Still in training: the lists stand.
        f.gm->state->village.training_queues.at(QStringLiteral("barracks"))->front().current_unit_start = now;
        // The head's start has just been set to now, so no unit is done and this frame must not
        // call the hook.
        f.main->process(0.0);
        QVERIFY(!refreshed);
        f.gm->state->village.training_queues.at(QStringLiteral("barracks"))->front().current_unit_start =
            now - 9'000;
        // The start now lies 9 seconds back with 8 seconds to a unit: one unit is finished and the
        // second is 1 second in. So exactly one of the two comes home.
        f.main->process(0.0);
        QVERIFY(refreshed);
        const auto home = f.village().troops.find(QStringLiteral("spearman"));
        QVERIFY(home != f.village().troops.end());
        QCOMPARE(home->second, qint64(1));
    }

    void the_armory_shows_its_weapon_job_with_the_target_level() {
        DispatchFixture f;
        PictureButton *armory = building(*f.main, "Armory");
        const qint64 now = f.gm->game_now_msec();
        WeaponUpgradeJob job;
        job.unit_id = QStringLiteral("spearman");
        job.target_level = 3;
        // The job runs from 1,000 ms ago to 3,000 ms ahead, 4,000 in all, which puts the bar at 25
        // percent.
        job.start_time = now - 1'000;
        job.end_time = now + 3'000;
        f.village().weapon_upgrade_queue = job;
        // Only the overlays are synced here, without running a whole frame of the main screen.
        f.main->city_training()._sync_city_training_overlays();
        QWidget *shown = overlay(armory, CityTrainingOverlays::WEAPON_OVERLAY);
        QVERIFY(shown);
        QCOMPARE(shown->findChild<QLabel *>(QStringLiteral("WeaponTargetLevel"))->text(),
                 QStringLiteral("به سطح 3"));
        QCOMPARE(shown->findChild<QProgressBar *>(QStringLiteral("TrainingProgress"))->value(), 25);
        // A weapon job has an overlay of its own and must not bring the troop training one with
        // it.
        QVERIFY(!overlay(armory, CityTrainingOverlays::TRAINING_OVERLAY));
        f.village().weapon_upgrade_queue.reset();
        f.main->city_training()._sync_city_training_overlays();
        f.settle();
        QVERIFY(!overlay(armory, CityTrainingOverlays::WEAPON_OVERLAY));
    }
};

// The overlays and bars are widgets, so the application object that QTEST_MAIN makes first is
// needed even by the test without a main screen.
QTEST_MAIN(TestCityTraining)
#include "test_city_training.moc"
