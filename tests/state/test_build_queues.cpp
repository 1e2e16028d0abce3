/*
 * Drives the village's building queue through the game manager: starting jobs, refusing them,
 * finishing them and asking for free slots. A job takes the primary slot first and a named further
 * slot after that, as far as the capacity allows. process_build_queue() completes the primary job,
 * raises the building, books the XP and moves a waiting job up. Tests start jobs through the
 * manager or write entries straight into the village to reach a state at once, then move the game
 * clock where time matters.
 */
#include "fixture_game.h"

#include <QtTest>

namespace {

const QString BARRACKS = QStringLiteral("barracks");
const QString WAREHOUSE = QStringLiteral("Warehouse");

// Makes an entry without paying or checking anything. The clock starts at 1 000 000 ms, so small
// times such as 0 and 10 give a job that is already over.
BuildQueueEntry job(const QString &building_id, qint64 start, qint64 end, const QString &plot = {}) {
    BuildQueueEntry entry;
    entry.building_id = building_id;
    entry.plot_name = plot;
    entry.start_time = start;
    entry.end_time = end;
    entry.duration = end - start;
    return entry;
}

// A new game, rich enough for any early building, with the clock's origin at 1 000 000 ms.
struct BuildFixture : GameFixture {
    // init_game() has to come first, because the lines after it change the village it sets up.
    // With prerequisites ignored, a refusal must have another cause; tests about prerequisites
    // switch the check back on.
    BuildFixture() {
        gm->init_game();
        village().resources = {50'000.0, 50'000.0, 50'000.0, 50'000.0};
        gm->set_test_ignore_building_prerequisites(true);
    }
    qint64 now() { return gm->game_now_msec(); }
    // P4 raises the capacity by one. It is entered as finished directly, without going through any
    // research.
    void second_worker() { village().completed_researches.append(QStringLiteral("P4")); }
    // The manager's clock is advanced in seconds, while queue entries count in milliseconds.
    void advance_ms(qint64 ms) { gm->advance_game_time(static_cast<double>(ms) / 1000.0); }
};

} // namespace

// The class has no data members. Tests that need a game make their own fixture, so no test relies
// on what another one left behind.
class TestBuildQueues : public QObject {
    Q_OBJECT

  private slots:
    void a_plot_build_pays_and_fills_the_primary_slot() {
        BuildFixture f;
        // The second argument is the level already reached, so 0 gives the price and time of level
        // 1.
        const ResourceAmounts cost = f.gm->build_cost(WAREHOUSE, 0);
        const qint64 seconds = f.gm->build_time(WAREHOUSE, 0);
        QVERIFY(f.gm->start_plot_build(QStringLiteral("plot_3"), WAREHOUSE));
        QCOMPARE(f.village().resources.wood, 50'000.0 - cost.wood);
        QCOMPARE(f.village().resources.food, 50'000.0 - cost.food);
        const BuildQueueEntry &entry = *f.village().build_queue;
        QCOMPARE(entry.building_id, WAREHOUSE);
        QCOMPARE(entry.plot_name, QStringLiteral("plot_3"));
        QCOMPARE(entry.start_time, f.now());
        // build_time() answers in seconds, the entry holds milliseconds.
        QCOMPARE(entry.duration, seconds * 1000);
        QCOMPARE(entry.end_time, f.now() + seconds * 1000);
        QVERIFY(!f.village().build_queues); // absent until a second job
    }

    // Without P4 one job fills the village; both actions refuse.
    void one_worker() {
        BuildFixture f;
        QVERIFY(f.gm->has_free_build_slot());
        QCOMPARE(f.gm->max_build_queues_capacity(), 1);
        QVERIFY(f.gm->upgrade_existing_building(QStringLiteral("farm")));
        QVERIFY(!f.gm->has_free_build_slot());
        const ResourceAmounts before = f.village().resources;
        // QtTest fails the test if the announced message does not appear, so this also checks that
        // the plot build gives its reason. It must stand before the call that logs the text.
        QTest::ignoreMessage(QtInfoMsg, "صف‌های ساخت پر است! صبر کنید.");
        QVERIFY(!f.gm->start_plot_build(QStringLiteral("plot_1"), WAREHOUSE));
        QVERIFY(!f.gm->upgrade_existing_building(QStringLiteral("farm2")));
        QCOMPARE(f.village().resources, before);
    }

    // With P4 the second job goes to "extra"; when the primary ends first
    // "extra" moves up unchanged; a third job is refused.
    void the_second_worker() {
        BuildFixture f;
        f.second_worker();
        QCOMPARE(f.gm->max_build_queues_capacity(), 2);
        QVERIFY(f.gm->upgrade_existing_building(QStringLiteral("farm")));
        QVERIFY(f.gm->has_free_build_slot());
        // A second between the two starts keeps their start times apart, so the checks after the
        // move can tell the extra job's own times from the farm's.
        f.advance_ms(1000);
        QVERIFY(f.gm->start_plot_build(QStringLiteral("plot_2"), WAREHOUSE));
        QVERIFY(!f.gm->has_free_build_slot());
        QTest::ignoreMessage(QtInfoMsg, "صف‌های ساخت پر است! صبر کنید.");
        QVERIFY(!f.gm->start_plot_build(QStringLiteral("plot_4"), QStringLiteral("Embassy")));
        QVERIFY(!f.gm->upgrade_existing_building(QStringLiteral("farm2")));

        const auto active = f.gm->active_build_queues();
        QCOMPARE(active.size(), std::size_t(2));
        QCOMPARE(active[0].queue_slot, QStringLiteral("primary"));
        QCOMPARE(active[0].building_id, QStringLiteral("farm"));
        QCOMPARE(active[1].queue_slot, QStringLiteral("extra"));
        QCOMPARE(active[1].building_id, WAREHOUSE);
        // This has to be a copy: the completion below removes the "extra" slot, and a reference
        // into the map would dangle.
        const BuildQueueEntry extra = *f.village().build_queues->at(QStringLiteral("extra"));
        QVERIFY(extra.queue_slot.isEmpty()); // only the copies carry their slot

        const qint64 farm_end = f.village().build_queue->end_time;
        // The farm must end first, otherwise the test would not show a job moving up while it is
        // still running.
        QVERIFY(farm_end < extra.end_time);
        // The clock lands exactly on the end time, which already counts as finished.
        f.advance_ms(farm_end - f.now());
        const auto done = f.gm->process_build_queue();
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments. The plot name is empty because the job came from an upgrade, not from a plot
        // build.
        QCOMPARE(done,
                 (std::optional<BuildCompletion>{{QStringLiteral("farm"), QString(),
                                                  f.gm->building_xp_reward(QStringLiteral("farm"), 2)}}));
        QCOMPARE(f.village().buildings[QStringLiteral("farm")].level, 2);
        QCOMPARE(f.village().build_queue->building_id, WAREHOUSE);
        QCOMPARE(f.village().build_queue->start_time, extra.start_time);
        QCOMPARE(f.village().build_queue->end_time, extra.end_time);
        // The map itself remains, but the key is erased and not left behind as an empty slot.
        QVERIFY(f.village().build_queues->empty());
    }

    // Both jobs end before the same frame: the primary completes in it, the
    // other in the next.
    void one_completion_per_call() {
        BuildFixture f;
        f.second_worker();
        // The extra job ended earlier, at 5 against 10, yet the primary one completes first: the
        // slot decides the order, not the end time.
        f.village().build_queue = job(QStringLiteral("farm"), 0, 10);
        f.village().build_queues =
            BuildSlotMap{{QStringLiteral("extra"), job(QStringLiteral("farm2"), 0, 5)}};
        auto first = f.gm->process_build_queue();
        QVERIFY(first);
        QCOMPARE(first->building_id, QStringLiteral("farm"));
        // farm2 has moved up but is not completed in the same call, although it is overdue as
        // well.
        QCOMPARE(f.village().build_queue->building_id, QStringLiteral("farm2"));
        auto second = f.gm->process_build_queue();
        QVERIFY(second);
        QCOMPARE(second->building_id, QStringLiteral("farm2"));
        QVERIFY(!f.village().build_queue);
        QVERIFY(!f.gm->process_build_queue());
    }

    void nothing_finished_yet() {
        BuildFixture f;
        QVERIFY(!f.gm->process_build_queue());
        // A job is done once the clock has reached end_time: one millisecond before it the call
        // returns nothing, at end_time itself it completes the job.
        f.village().build_queue = job(BARRACKS, f.now(), f.now() + 1);
        QVERIFY(!f.gm->process_build_queue());
        f.advance_ms(1);
        QVERIFY(f.gm->process_build_queue());
    }

    void completion_grants_xp_through_the_ledger() {
        BuildFixture f;
        f.village().build_queue = job(QStringLiteral("town_hall"), 0, 0);
        // The reward is that of the level being reached. The town hall stands at 1, so it is asked
        // for level 2.
        const qint64 xp = f.gm->building_xp_reward(QStringLiteral("town_hall"), 2);
        QVERIFY(xp > 0);
        const qint64 before = f.village().xp_current;
        QCOMPARE(f.gm->process_build_queue()->xp_earned, xp);
        // Balance and ledger must agree: the reward is added to xp_current and exactly one
        // transaction records it.
        QCOMPARE(f.village().xp_current, before + xp);
        QCOMPARE(f.village().xp_transactions.size(), std::size_t(1));
        const XpTransaction &entry = f.village().xp_transactions.back();
        QCOMPARE(entry.source_type, QStringLiteral("BUILDING_COMPLETE"));
        // The id joins the building and its new level, so two levels of one building get different
        // ids.
        QCOMPARE(entry.source_id, QStringLiteral("town_hall:2"));
        // ordered_json compares its keys in order, so building_id has to come before level.
        QCOMPARE(entry.metadata, (nlohmann::ordered_json{{"building_id", "town_hall"}, {"level", 2}}));
    }

    // A level-5 building whose level-6 reward is 0 (an id the tables lack)
    // rises, and no ledger entry is written; the record still says 0.
    void a_zero_xp_completion_writes_no_entry() {
        BuildFixture f;
        f.village().buildings[QStringLiteral("Palace")].level = 5;
        f.village().build_queue = job(QStringLiteral("Palace"), 0, 0);
        const qint64 before = f.village().xp_current;
        const auto done = f.gm->process_build_queue();
        QVERIFY(done);
        QCOMPARE(done->xp_earned, qint64(0));
        QCOMPARE(f.village().buildings[QStringLiteral("Palace")].level, 6);
        QCOMPARE(f.village().xp_current, before);
        QVERIFY(f.village().xp_transactions.empty());
    }

    void a_building_the_record_lacks_starts_at_zero() {
        BuildFixture f;
        f.village().build_queue = job(QStringLiteral("Observatory"), 0, 0, QStringLiteral("plot_9"));
        // Completion creates the missing record, raises it from 0 to 1 and hands the plot name
        // through to the caller.
        const auto done = f.gm->process_build_queue();
        QCOMPARE(done->plot_name, QStringLiteral("plot_9"));
        QCOMPARE(f.village().buildings[QStringLiteral("Observatory")].level, 1);
    }

    void upgrade_refusals_data() {
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<QString>("situation");
        QTest::newRow("trains troops") << "barracks"
                                       << "training";
        QTest::newRow("already being raised, a slot free") << "farm"
                                                           << "running";
        QTest::newRow("at its highest level") << "Warehouse"
                                              << "max";
        QTest::newRow("a field at 20 without E8") << "farm3"
                                                  << "max";
        QTest::newRow("court at 10") << "CourtOfShadows"
                                     << "max10";
        QTest::newRow("prerequisites unmet") << "Warehouse"
                                             << "prerequisites";
        QTest::newRow("too poor") << "farm"
                                  << "poor";
    }
    void upgrade_refusals() {
        QFETCH(QString, building_id);
        QFETCH(QString, situation);
        BuildFixture f;
        // With the second worker a slot is free in each row, so a full queue cannot be the cause
        // of a refusal. The barracks are set to level 1 so that the training row is about a
        // standing building.
        f.second_worker();
        f.village().buildings[BARRACKS].level = 1;
        // A default-made queue is enough: its presence under the building's id blocks the upgrade.
        if (situation == u"training")
            f.village().training_queues[BARRACKS] = std::make_shared<TrainingQueue>();
        if (situation == u"running")
            f.village().build_queue = job(building_id, f.now(), f.now() + 60'000);
        // The limit depends on the building: Warehouse and farm3 are refused at 20, CourtOfShadows
        // already at 10.
        if (situation == u"max")
            f.village().buildings[building_id].level = 20;
        if (situation == u"max10")
            f.village().buildings[building_id].level = 10;
        if (situation == u"prerequisites") {
            f.gm->set_test_ignore_building_prerequisites(false);
            f.village().buildings[QStringLiteral("town_hall")].level = 0;
        }
        // One missing resource is enough for a refusal, even with 50 000 of each of the others.
        if (situation == u"poor")
            f.village().resources.clay = 0.0;
        const ResourceAmounts before = f.village().resources;
        // The count is 1 in the "running" row and 0 in the others, so it is compared with itself
        // and not with a fixed number.
        const std::size_t jobs = f.gm->active_build_queues().size();
        QVERIFY(!f.gm->upgrade_existing_building(building_id));
        QCOMPARE(f.village().resources, before);
        QCOMPARE(f.gm->active_build_queues().size(), jobs);
    }

    // The prerequisite sentence of Warehouse level 1 must really be unmet
    // for the row above to mean anything.
    void the_warehouse_needs_something_without_a_town_hall() {
        BuildFixture f;
        f.gm->set_test_ignore_building_prerequisites(false);
        f.village().buildings[QStringLiteral("town_hall")].level = 0;
        QVERIFY(!f.gm->building_prerequisite_status(WAREHOUSE, 1).met);
    }

    // A field reaches level 21 only after E8.
    void level_21_with_e8() {
        BuildFixture f;
        f.village().buildings[QStringLiteral("farm3")].level = 20;
        f.village().resources = {1e9, 1e9, 1e9, 1e9};
        f.village().completed_researches.append(QStringLiteral("E8"));
        QVERIFY(f.gm->upgrade_existing_building(QStringLiteral("farm3")));
        f.advance_ms(f.village().build_queue->duration);
        QVERIFY(f.gm->process_build_queue());
        QCOMPARE(f.village().buildings[QStringLiteral("farm3")].level, 21);
        // E8 moves the limit from 20 to 21 and no further.
        QVERIFY(!f.gm->upgrade_existing_building(QStringLiteral("farm3")));
    }

    void paying_exactly_the_stock() {
        BuildFixture f;
        const ResourceAmounts cost = f.gm->build_cost(QStringLiteral("farm"), 1);
        // Price and stock are equal, which the check must accept; what remains is 0 of each
        // resource.
        f.village().resources = cost;
        QVERIFY(f.gm->upgrade_existing_building(QStringLiteral("farm")));
        QCOMPARE(f.village().resources, ResourceAmounts{});
    }

    void a_plot_build_short_of_resources() {
        BuildFixture f;
        // The other three resources stay at 50 000, so iron alone causes the refusal.
        f.village().resources.iron = 0.0;
        QTest::ignoreMessage(QtInfoMsg, "منابع کافی نیست");
        QVERIFY(!f.gm->start_plot_build(QStringLiteral("plot_1"), WAREHOUSE));
        QVERIFY(!f.village().build_queue);
    }

    void a_plot_build_with_unmet_prerequisites() {
        BuildFixture f;
        f.gm->set_test_ignore_building_prerequisites(false);
        const ResourceAmounts before = f.village().resources;
        QVERIFY(!f.gm->start_plot_build(QStringLiteral("plot_1"), QStringLiteral("CourtOfShadows")));
        QCOMPARE(f.village().resources, before);
    }

    // A building that already stands, or is already being built in any
    // slot, cannot be started again on a plot: it would gain a level at the
    // level-1 price, or be queued twice.
    void a_plot_build_of_a_standing_or_queued_building() {
        BuildFixture f;
        f.second_worker();
        const ResourceAmounts before = f.village().resources;
        // Both buildings stand from the start of a game. No job is running yet, so the capacity
        // cannot be the cause of these refusals.
        QVERIFY(!f.gm->start_plot_build(QStringLiteral("plot_1"), QStringLiteral("farm")));
        QVERIFY(!f.gm->start_plot_build(QStringLiteral("plot_1"), QStringLiteral("town_hall")));
        QCOMPARE(f.village().resources, before);
        QVERIFY(!f.village().build_queue);

        QVERIFY(f.gm->start_plot_build(QStringLiteral("plot_1"), WAREHOUSE));
        QVERIFY(!f.gm->start_plot_build(QStringLiteral("plot_2"), WAREHOUSE)); // in the primary slot
        // The map is still absent: the refused job left nothing behind.
        QVERIFY(!f.village().build_queues);

        // Queued in a further slot counts too.
        f.village().build_queue = job(QStringLiteral("farm"), f.now(), f.now() + 1000);
        f.village().build_queues =
            BuildSlotMap{{QStringLiteral("extra"), job(BARRACKS, f.now(), f.now() + 1000)}};
        // The capacity becomes 1 + 1 for P4 + 1 for the charge = 3 while two jobs run. Without the
        // charge the barracks would be refused for a full queue, and the test would say nothing
        // about duplicates.
        f.village().extra_worker_charges = 1;
        QCOMPARE(f.gm->max_build_queues_capacity(), 3);
        QVERIFY(!f.gm->start_plot_build(QStringLiteral("plot_2"), BARRACKS));
        QVERIFY(f.gm->start_plot_build(QStringLiteral("plot_2"), QStringLiteral("Embassy")));
        QCOMPARE(f.village().build_queues->at(QStringLiteral("extra2"))->building_id,
                 QStringLiteral("Embassy"));
    }

    // Slots as the server may leave them: a "secondary" slot counts as
    // taken; null and empty slots are free.
    void slots_from_the_server() {
        BuildFixture f;
        f.second_worker();
        BuildQueueEntry empty;
        // empty_record marks a slot that is present but holds no job. It is a different state from
        // std::nullopt, and both have to count as free.
        empty.empty_record = true;
        f.village().build_queue = empty;
        f.village().build_queues =
            BuildSlotMap{{QStringLiteral("secondary"), std::nullopt}, {QStringLiteral("old"), empty}};
        QVERIFY(f.gm->active_build_queues().empty());
        QVERIFY(f.gm->has_free_build_slot());
        QVERIFY(f.gm->upgrade_existing_building(QStringLiteral("farm")));
        QCOMPARE(f.village().build_queue->building_id, QStringLiteral("farm"));
        QVERIFY(f.gm->upgrade_existing_building(QStringLiteral("farm2")));
        // "secondary" is there, so the job goes to "extra2".
        QCOMPARE(f.village().build_queues->at(QStringLiteral("extra2"))->building_id,
                 QStringLiteral("farm2"));
        QVERIFY(!f.village().build_queues->contains(QStringLiteral("extra")));
        // has_free_build_slot looks at "extra" alone.
        QVERIFY(f.gm->has_free_build_slot());
    }

    void has_free_build_slot_data() {
        QTest::addColumn<bool>("second_worker");
        QTest::addColumn<QString>("extra"); // absent, null, empty or busy
        QTest::addColumn<bool>("free");
        QTest::newRow("no P4") << false << "absent" << false;
        QTest::newRow("P4, no extra") << true << "absent" << true;
        QTest::newRow("P4, extra null") << true << "null" << true;
        QTest::newRow("P4, extra empty") << true << "empty" << true;
        QTest::newRow("P4, extra busy") << true << "busy" << false;
    }
    void has_free_build_slot() {
        QFETCH(bool, second_worker);
        QFETCH(QString, extra);
        QFETCH(bool, free);
        BuildFixture f;
        if (second_worker)
            f.second_worker();
        // This job ends far beyond the clock, so the primary slot is busy in each row and the
        // answer hangs on P4 and the extra slot.
        f.village().build_queue = job(QStringLiteral("farm"), 0, 1'000'000'000);
        if (extra != u"absent") {
            // Left as it is, the slot holds nothing and serves the "null" row. The "absent" row
            // goes further and leaves the whole map unset.
            BuildSlot slot;
            if (extra == u"empty") {
                slot = BuildQueueEntry{};
                slot->empty_record = true;
            }
            if (extra == u"busy")
                slot = job(BARRACKS, 0, 1'000'000'000);
            f.village().build_queues = BuildSlotMap{{QStringLiteral("extra"), slot}};
        }
        QCOMPARE(f.gm->has_free_build_slot(), free);
    }

    void capacity_data() {
        QTest::addColumn<bool>("second_worker");
        QTest::addColumn<int>("charges"); // -1: absent
        QTest::addColumn<int>("capacity");
        QTest::newRow("new game") << false << -1 << 1;
        QTest::newRow("P4") << true << -1 << 2;
        // Charges add one slot however many there are, so 3 charges give 1 + 1 = 2. P4 adds its
        // own: with both it is 1 + 1 + 1 = 3, and with 0 charges left 1 + 1 = 2.
        QTest::newRow("charges") << false << 3 << 2;
        QTest::newRow("both") << true << 1 << 3;
        QTest::newRow("no charges left") << true << 0 << 2;
    }
    void capacity() {
        QFETCH(bool, second_worker);
        QFETCH(int, charges);
        QFETCH(int, capacity);
        BuildFixture f;
        if (second_worker)
            f.second_worker();
        if (charges >= 0)
            f.village().extra_worker_charges = charges;
        QCOMPARE(f.gm->max_build_queues_capacity(), capacity);
    }

    void without_a_game() {
        // The plain fixture does not call init_game(). Each of these calls has to answer empty or
        // false instead of reaching into a game that has not begun.
        GameFixture f;
        QVERIFY(f.gm->active_build_queues().empty());
        QVERIFY(!f.gm->has_free_build_slot());
        QVERIFY(!f.gm->start_plot_build(QStringLiteral("plot_1"), WAREHOUSE));
        QVERIFY(!f.gm->upgrade_existing_building(WAREHOUSE));
        QVERIFY(!f.gm->process_build_queue());
        QVERIFY(!f.gm->_enqueue_build(job(WAREHOUSE, 0, 1)));
    }

    void progress_of_a_job() {
        BuildQueueEntry entry = job(BARRACKS, 1000, 1000);
        QCOMPARE(entry.progress_at(1000), 1.0); // no length: done, never a division by zero
        QCOMPARE(entry.progress_at(999), 0.0);
        entry = job(BARRACKS, 1000, 5000);
        // (2000 − 1000) / (5000 − 1000) = 0.25. Past the end and before the start the value is
        // held at 1 and 0, so callers get a fraction within that range.
        QCOMPARE(entry.progress_at(2000), 0.25);
        QCOMPARE(entry.progress_at(9000), 1.0);
        QCOMPARE(entry.progress_at(0), 0.0);
    }
};

// The macro defines main(), so this file becomes a test program of its own and cannot be linked
// together with another file that uses it.
QTEST_GUILESS_MAIN(TestBuildQueues)
#include "test_build_queues.moc"
