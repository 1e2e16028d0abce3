/*
 * Drives GameFormulas against a fake host that keeps levels, stock, clock, researches and queues
 * in plain fields, and checks unit training from the order to the finished unit. A test sets up
 * the host, builds the formulas over it and the shared GameData, calls queue operations, then
 * reads the host's fields to see what changed. Time moves when a test assigns now_msec, so finish
 * times are exact to the millisecond. A start time of 0 marks an entry that waits. The training
 * host's clock begins at 50'000, which is why that number returns as the start of whatever begins
 * now.
 */
#include "fixture_formula_host.h"
#include "rules/GameData.h"
#include "rules/GameFormulas.h"

#include <QtTest>

namespace {

// Builds a queue entry by hand, so a test can choose its length and start freely. Leaving out
// start gives 0, a waiting entry; a test whose head is in progress has to pass a time above 0.
TrainingQueueEntry entry(const QString &unit_id, qint64 quantity, qint64 unit_duration, qint64 start = 0) {
    TrainingQueueEntry e;
    e.unit_id = unit_id;
    e.quantity = quantity;
    e.unit_duration = unit_duration;
    e.current_unit_start = start;
    return e;
}

// A village that may train everything of the first tier, with plenty to pay.
struct TrainingHost : FakeFormulaHost {
    TrainingHost() {
        // Level 1 opens the units whose required level is 1. Armory and Temple are left out, so a
        // test that needs one of them sets it itself.
        for (const char *id : {"barracks", "archery_range", "stable", "CourtOfShadows", "CampGround"})
            set_level(QString::fromLatin1(id), 1);
        // The amounts are wood, clay, iron and food, in that order. They lie far below the cap of
        // 1'000'000, so a refund fits in full unless a test lowers the cap.
        resources = {100'000.0, 100'000.0, 100'000.0, 100'000.0};
        storage_cap = 1'000'000;
        now_msec = 50'000;
    }
    // Hands out the host's own queue, not a copy. at() throws when the building has no key, so a
    // test that expects the queue to be gone asks training_queues.contains() instead.
    TrainingQueue &queue(const QString &building_id) { return *training_queues.at(building_id); }
    // Stores the entries as given, without the checks and the payment of an order, and replaces a
    // queue the building already had.
    void put(const QString &building_id, TrainingQueue queue) {
        training_queues[building_id] = std::make_shared<TrainingQueue>(std::move(queue));
    }
};

const QString TAKABARA = QStringLiteral("takabara");
const QString SPEARMAN = QStringLiteral("spearman");
const QString BARRACKS = QStringLiteral("barracks");
const QString CAMP = QStringLiteral("CampGround");

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table for the
// slot of the same name without the ending, which then runs once per row. The slots share one
// GameData, but hosts are local to a slot, so no queue or stock carries over from one test to the
// next.
class TestTrainingQueues : public QObject {
    Q_OBJECT

    GameData data;

  private slots:
    void unit_time_data() {
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<QString>("unit_id");
        QTest::addColumn<int>("court_level");
        QTest::addColumn<QString>("research");
        QTest::addColumn<qint64>("msec");
        QTest::newRow("takabara") << "barracks"
                                  << "takabara" << 0 << "" << qint64(10'000);
        QTest::newRow("takabara P5") << "barracks"
                                     << "takabara" << 0 << "P5" << qint64(9500);
        QTest::newRow("takabara P9") << "barracks"
                                     << "takabara" << 0 << "P9" << qint64(9000);
        // The two cuts multiply, they do not add: 10'000 * 0.95 * 0.90 = 8550, where a sum of 15 %
        // would give 8500.
        QTest::newRow("takabara P5 P9") << "barracks"
                                        << "takabara" << 0 << "P5 P9" << qint64(8550);
        QTest::newRow("shadow_walker court 1") << "CourtOfShadows"
                                               << "shadow_walker" << 1 << "" << qint64(30'000);
        // The court shortens its own spies' training as it grows: the full 30'000 at level 1, 10 %
        // less at level 5 and 45 % less at level 10.
        QTest::newRow("shadow_walker court 5") << "CourtOfShadows"
                                               << "shadow_walker" << 5 << "" << qint64(27'000);
        QTest::newRow("shadow_walker court 10") << "CourtOfShadows"
                                                << "shadow_walker" << 10 << "" << qint64(16'500);
        // The building named in the call decides about the court's cut, not the one the unit
        // belongs to. Asked through the camp, a level 10 court changes nothing.
        QTest::newRow("through the camp the court counts not")
            << "CampGround"
            << "shadow_walker" << 10 << "" << qint64(30'000);
        QTest::newRow("court level of no other building") << "barracks"
                                                          << "takabara" << 10 << "" << qint64(10'000);
        // 500 ms is the shortest time. Level 15 and a level of two billion both end there, so the
        // arithmetic must neither reach zero or less nor wrap around on a huge level.
        QTest::newRow("court beyond its cut: shortest time") << "CourtOfShadows"
                                                             << "shadow_walker" << 15 << "" << qint64(500);
        QTest::newRow("absurd court level") << "CourtOfShadows"
                                            << "shadow_walker" << 2'000'000'000 << "" << qint64(500);
        // An id the table lacks gets a flat 1000 ms. Both researches are done in this row, and
        // would make it 855 if they applied.
        QTest::newRow("unknown unit") << "barracks"
                                      << "ghost" << 0 << "P5 P9" << qint64(1000);
    }
    void unit_time() {
        QFETCH(QString, building_id);
        QFETCH(QString, unit_id);
        QFETCH(int, court_level);
        QFETCH(QString, research);
        QFETCH(qint64, msec);
        FakeFormulaHost host;
        host.set_level(QStringLiteral("CourtOfShadows"), court_level);
        // A row without researches must give an empty list. A plain split would yield one blank
        // string there, which would stand in the host as a completed research.
        host.completed_researches = research.split(u' ', Qt::SkipEmptyParts);
        GameFormulas formulas(host, data);
        QCOMPARE(formulas.calculate_unit_training_time_msec(building_id, unit_id), msec);
    }

    // An order through the camp is timed for the spy's own building, the court.
    void a_spy_through_the_camp_lands_in_the_court() {
        TrainingHost host;
        host.set_level(QStringLiteral("CourtOfShadows"), 10);
        GameFormulas formulas(host, data);
        QVERIFY(formulas.start_unit_training(CAMP, QStringLiteral("shadow_walker"), 2));
        // The camp must get no key of its own, because an entry stored there would not appear in
        // the camp's view.
        QVERIFY(!host.training_queues.contains(CAMP));
        const TrainingQueue &court = host.queue(QStringLiteral("CourtOfShadows"));
        QCOMPARE(court.size(), std::size_t(1));
        // 30'000 less 45 % for court level 10. The time asked for the camp would be the full
        // 30'000, so the order has to settle on the unit's own building before it works out the
        // length.
        QCOMPARE(court[0].unit_duration, qint64(16'500));
        QCOMPARE(court[0].current_unit_start, qint64(50'000));
    }

    void temple_capacity_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<qint64>("captives");
        QTest::newRow("0") << 0 << qint64(0);
        QTest::newRow("below 0") << -3 << qint64(0);
        QTest::newRow("1") << 1 << qint64(300);
        // The figures fit 300 * level^1.5, rounded: 300 * 2.828 = 848.5 gives 849 here, and 300 *
        // 8 gives 2400 at level 4.
        QTest::newRow("2") << 2 << qint64(849);
        QTest::newRow("4") << 4 << qint64(2400);
        // -1 stands for the level the Temple has now, here 3, which gives 300 * 5.196 = 1559.
        // Other levels below 1, such as the -3 above, hold nobody.
        QTest::newRow("present level") << -1 << qint64(1559); // Temple 3
    }
    void temple_capacity() {
        QFETCH(int, level);
        QFETCH(qint64, captives);
        FakeFormulaHost host;
        host.set_level(QStringLiteral("Temple"), 3);
        GameFormulas formulas(host, data);
        QCOMPARE(formulas.temple_prison_capacity(level), captives);
    }

    void orders_merge_data() {
        QTest::addColumn<QStringList>("orders"); // unit:quantity, in order
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("same unit twice")
            << QStringList{"takabara:5", "takabara:3"} << QStringList{"takabara:8"};
        QTest::newRow("another unit between") << QStringList{"takabara:5", "spearman:2", "takabara:3"}
                                              << QStringList{"takabara:5", "spearman:2", "takabara:3"};
        // The third order joins the spearmen at the end, 2 + 4 = 6. In the row before, the last
        // takabara order may not reach back over the spearmen, since its units would then be
        // trained ahead of theirs.
        QTest::newRow("merges with the last entry only")
            << QStringList{"takabara:1", "spearman:2", "spearman:4"}
            << QStringList{"takabara:1", "spearman:6"};
    }
    void orders_merge() {
        QFETCH(QStringList, orders);
        QFETCH(QStringList, entries);
        TrainingHost host;
        // Spearmen need barracks level 2, one more than the host starts with.
        host.set_level(BARRACKS, 2);
        GameFormulas formulas(host, data);
        for (const QString &order : orders) {
            const QStringList parts = order.split(u':');
            QVERIFY(formulas.start_unit_training(BARRACKS, parts[0], parts[1].toLongLong()));
            // The clock moves between orders, so a later order that wrongly reset the head's start
            // would show below as 50'100 or 50'200.
            host.now_msec += 100;
        }
        QStringList got;
        for (const TrainingQueueEntry &e : host.queue(BARRACKS))
            got.append(e.unit_id + u':' + QString::number(e.quantity));
        QCOMPARE(got, entries);
        // Only the first entry started; the others wait with 0.
        QCOMPARE(host.queue(BARRACKS).front().current_unit_start, qint64(50'000));
        for (std::size_t i = 1; i < host.queue(BARRACKS).size(); ++i)
            QCOMPARE(host.queue(BARRACKS)[i].current_unit_start, qint64(0));
    }

    void an_order_pays_its_cost() {
        TrainingHost host;
        GameFormulas formulas(host, data);
        const ResourceAmounts cost = data.find_unit(TAKABARA)->cost;
        QVERIFY(formulas.start_unit_training(BARRACKS, TAKABARA, 4));
        // With 40 wood for a takabara, four of them leave 99'840.
        QCOMPARE(host.resources.wood, 100'000.0 - 4 * cost.wood);
        QCOMPARE(host.resources.food, 100'000.0 - 4 * cost.food);
        QVERIFY(host.ledger.empty()); // training costs no XP
        // Exactly the stock is enough.
        host.resources = {cost.wood, cost.clay, cost.iron, cost.food};
        // Leaving out the quantity orders one unit. The check against the stock has to accept
        // equality, and the payment then leaves zero of all four resources.
        QVERIFY(formulas.start_unit_training(BARRACKS, TAKABARA));
        QCOMPARE(host.resources, ResourceAmounts{});
    }

    void order_refusals_data() {
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<QString>("unit_id");
        QTest::addColumn<qint64>("quantity");
        // Names one alteration that the test makes to the host before the call. Rows that name
        // none leave the host as built, and their arguments alone cause the refusal.
        QTest::addColumn<QString>("change"); // what the village lacks
        QTest::newRow("no units") << "barracks"
                                  << "takabara" << qint64(0) << "";
        QTest::newRow("negative") << "barracks"
                                  << "takabara" << qint64(-2) << "";
        QTest::newRow("unknown unit") << "barracks"
                                      << "ghost" << qint64(1) << "";
        QTest::newRow("wrong building") << "stable"
                                        << "takabara" << qint64(1) << "";
        // A swordsman needs barracks level 3; the host has 1.
        QTest::newRow("building too low") << "barracks"
                                          << "swordsman" << qint64(1) << "";
        QTest::newRow("barracks not built") << "barracks"
                                            << "takabara" << qint64(1) << "barracks0";
        QTest::newRow("camp not built") << "CampGround"
                                        << "takabara" << qint64(1) << "camp0";
        // The Armory stands at the level the catapult asks for, so the missing research is what
        // refuses it. the_catapult_with_m10 adds M10 and the same order passes.
        QTest::newRow("catapult without M10") << "Armory"
                                              << "catapult" << qint64(1) << "armory15";
        QTest::newRow("too poor") << "barracks"
                                  << "takabara" << qint64(1) << "poor";
    }
    void order_refusals() {
        QFETCH(QString, building_id);
        QFETCH(QString, unit_id);
        QFETCH(qint64, quantity);
        QFETCH(QString, change);
        TrainingHost host;
        if (change == u"barracks0")
            host.set_level(BARRACKS, 0);
        if (change == u"camp0")
            host.set_level(CAMP, 0);
        if (change == u"armory15")
            host.set_level(QStringLiteral("Armory"), 15);
        // One resource out of four is enough to refuse: a takabara needs 10 iron, while the other
        // three are plentiful.
        if (change == u"poor")
            host.resources.iron = 0.0;
        const ResourceAmounts before = host.resources;
        GameFormulas formulas(host, data);
        QVERIFY(!formulas.start_unit_training(building_id, unit_id, quantity));
        // All checks must come before the first write. After a refusal the building has not even
        // an empty queue, and nothing was paid.
        QVERIFY(host.training_queues.empty());
        QCOMPARE(host.resources, before);
    }

    void the_catapult_with_m10() {
        TrainingHost host;
        host.set_level(QStringLiteral("Armory"), 15);
        host.completed_researches = {QStringLiteral("M10")};
        GameFormulas formulas(host, data);
        QVERIFY(formulas.start_unit_training(QStringLiteral("Armory"), QStringLiteral("catapult")));
        QCOMPARE(host.queue(QStringLiteral("Armory")).front().unit_duration, qint64(300'000));
    }

    // Cancelling 2 of a head of 5 refunds twice the cost, up to the cap, and
    // leaves the unit in progress running.
    void cancel_part_of_the_head() {
        TrainingHost host;
        const ResourceAmounts cost = data.find_unit(TAKABARA)->cost;
        host.put(BARRACKS, {entry(TAKABARA, 5, 10'000, 42'000)});
        host.resources = {500.0, 0.0, 0.0, 0.0};
        host.storage_cap = 500 + static_cast<qint64>(cost.wood); // room for one unit's wood only
        GameFormulas formulas(host, data);
        QVERIFY(formulas.cancel_training_entry(BARRACKS, 0, 2));
        // The refund of 80 wood is cut to the 40 that fit, and the rest is lost. The cap works on
        // each resource by itself, so the other three, which start at 0, take their refund in
        // full.
        QCOMPARE(host.resources.wood, 500.0 + cost.wood);
        QCOMPARE(host.resources.clay, 2 * cost.clay);
        QCOMPARE(host.resources.iron, 2 * cost.iron);
        QCOMPARE(host.resources.food, 2 * cost.food);
        QCOMPARE(host.queue(BARRACKS).front().quantity, qint64(3));
        QCOMPARE(host.queue(BARRACKS).front().current_unit_start, qint64(42'000));
    }

    void cancel_the_whole_head() {
        TrainingHost host;
        host.put(BARRACKS, {entry(TAKABARA, 2, 10'000, 42'000), entry(SPEARMAN, 3, 25'000)});
        GameFormulas formulas(host, data);
        QVERIFY(formulas.cancel_training_entry(BARRACKS, 0, 99)); // at most what the entry holds
        QCOMPARE(host.queue(BARRACKS).size(), std::size_t(1));
        QCOMPARE(host.queue(BARRACKS).front().unit_id, SPEARMAN);
        // The spearmen waited with start 0. On becoming the head they get the present time, not
        // the 42'000 of the entry that left.
        QCOMPARE(host.queue(BARRACKS).front().current_unit_start, qint64(50'000)); // starts now
        // The last entry goes, and the building's key with it.
        QVERIFY(formulas.cancel_training_entry(BARRACKS, 0, 3));
        QVERIFY(!host.training_queues.contains(BARRACKS));
    }

    void cancel_behind_the_head_keeps_the_head() {
        TrainingHost host;
        host.put(BARRACKS, {entry(TAKABARA, 2, 10'000, 42'000), entry(SPEARMAN, 3, 25'000)});
        GameFormulas formulas(host, data);
        QVERIFY(formulas.cancel_training_entry(BARRACKS, 1, 3));
        QCOMPARE(host.queue(BARRACKS).size(), std::size_t(1));
        // Removing a waiting entry may not touch the unit in progress. A start moved to 50'000
        // would throw away the 8 seconds it has already trained.
        QCOMPARE(host.queue(BARRACKS).front().current_unit_start, qint64(42'000));
    }

    void cancel_refusals_data() {
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<qsizetype>("index");
        QTest::addColumn<qint64>("quantity");
        QTest::newRow("index past the end") << "barracks" << qsizetype(2) << qint64(1);
        QTest::newRow("negative index") << "barracks" << qsizetype(-1) << qint64(1);
        QTest::newRow("nothing to remove") << "barracks" << qsizetype(0) << qint64(0);
        QTest::newRow("no queue") << "stable" << qsizetype(0) << qint64(1);
        // The camp sees three entries here, two from the barracks and one from the archery range,
        // so 3 is the first index past the end.
        QTest::newRow("camp index past the view") << "CampGround" << qsizetype(3) << qint64(1);
    }
    void cancel_refusals() {
        QFETCH(QString, building_id);
        QFETCH(qsizetype, index);
        QFETCH(qint64, quantity);
        TrainingHost host;
        host.put(BARRACKS, {entry(TAKABARA, 2, 10'000, 42'000), entry(SPEARMAN, 3, 25'000)});
        host.put(QStringLiteral("archery_range"), {entry(QStringLiteral("short_bow"), 1, 14'000, 1)});
        const ResourceAmounts before = host.resources;
        GameFormulas formulas(host, data);
        QVERIFY(!formulas.cancel_training_entry(building_id, index, quantity));
        QCOMPARE(host.resources, before);
        QCOMPARE(host.queue(BARRACKS).size(), std::size_t(2));
    }

    // The camp lists the military buildings first in a fixed order, then any
    // other queue in key order; its copies know where they come from.
    void the_camp_view() {
        TrainingHost host;
        host.put(QStringLiteral("Temple"), {entry(QStringLiteral("takabara"), 1, 1000)});
        host.put(QStringLiteral("stable"), {entry(QStringLiteral("light_cav"), 1, 26'000, 7)});
        host.put(BARRACKS, {entry(TAKABARA, 2, 10'000, 9), entry(SPEARMAN, 3, 25'000)});
        // The camp's own queue has to stay out of its view: the list expected below has no ghost.
        host.put(CAMP, {entry(QStringLiteral("ghost"), 1, 1000)});
        GameFormulas formulas(host, data);
        const auto view = formulas.get_building_training_queue(CAMP);
        QStringList got;
        // orig_idx counts from 0 within each building. The stable's entry is third in the view but
        // 0 at home, so building_id and orig_idx together lead from a place in the view back to
        // the real entry.
        for (const TrainingQueueEntry &e : *view)
            got.append(QStringLiteral("%1/%2/%3").arg(e.building_id, e.unit_id).arg(e.orig_idx));
        QCOMPARE(got, (QStringList{"barracks/takabara/0", "barracks/spearman/1", "stable/light_cav/0",
                                   "Temple/takabara/0"}));
        // The view is made of copies.
        view->front().quantity = 99;
        QCOMPARE(host.queue(BARRACKS).front().quantity, qint64(2));
        // Any other building hands out its live queue.
        const auto live = formulas.get_building_training_queue(BARRACKS);
        // The pointer leads to the host's own list, so this write changes the village at once,
        // unlike the one through the view.
        live->front().quantity = 4;
        QCOMPARE(host.queue(BARRACKS).front().quantity, qint64(4));
        // building_id is filled in on the camp's copies; the stored entry keeps it empty.
        QVERIFY(host.queue(BARRACKS).front().building_id.isEmpty());
        // A building without one gets a fresh list that is not stored.
        QVERIFY(formulas.get_building_training_queue(QStringLiteral("archery_range"))->empty());
        QVERIFY(!host.training_queues.contains(QStringLiteral("archery_range")));
    }

    void cancel_through_the_camp() {
        TrainingHost host;
        host.put(BARRACKS, {entry(TAKABARA, 2, 10'000, 9)});
        host.put(QStringLiteral("stable"), {entry(QStringLiteral("light_cav"), 4, 26'000, 7)});
        GameFormulas formulas(host, data);
        // Index 0 is the barracks' first entry; index 1 the stable's.
        QVERIFY(formulas.cancel_training_entry(CAMP, 1, 1));
        // The camp's index 1 has to be turned into index 0 of the stable. Used as it stands, it
        // would point past the end of a queue of one.
        QCOMPARE(host.queue(QStringLiteral("stable")).front().quantity, qint64(3));
        QCOMPARE(host.queue(BARRACKS).front().quantity, qint64(2));
        QVERIFY(formulas.cancel_training_entry(CAMP, 0, 2));
        QVERIFY(!host.training_queues.contains(BARRACKS));
    }

    void reorder() {
        TrainingHost host;
        host.put(BARRACKS, {entry(TAKABARA, 2, 10'000, 42'000), entry(SPEARMAN, 3, 25'000),
                            entry(QStringLiteral("swordsman"), 1, 60'000)});
        GameFormulas formulas(host, data);
        // Behind the head: the head keeps its clock.
        QVERIFY(formulas.reorder_training_queue(BARRACKS, 2, 1));
        // The order is now takabara, swordsman, spearman, so index 2 in the next move means the
        // spearman.
        QCOMPARE(host.queue(BARRACKS)[1].unit_id, QStringLiteral("swordsman"));
        QCOMPARE(host.queue(BARRACKS)[0].current_unit_start, qint64(42'000));
        // To the front: the unit in progress starts over, now.
        QVERIFY(formulas.reorder_training_queue(BARRACKS, 2, 0));
        QCOMPARE(host.queue(BARRACKS)[0].unit_id, SPEARMAN);
        QCOMPARE(host.queue(BARRACKS)[0].current_unit_start, qint64(50'000));
        // Equal indices change nothing.
        host.now_msec = 60'000;
        QVERIFY(formulas.reorder_training_queue(BARRACKS, 0, 0));
        // The clock went on to 60'000 before the call, so a needless restart of the head would be
        // seen here.
        QCOMPARE(host.queue(BARRACKS)[0].current_unit_start, qint64(50'000));
        // With three entries, target 3 is refused, not clamped to the end. A building without a
        // queue refuses even the move from 0 to 0, which succeeds on the barracks.
        QVERIFY(!formulas.reorder_training_queue(BARRACKS, 0, 3));
        QVERIFY(!formulas.reorder_training_queue(BARRACKS, -1, 0));
        QVERIFY(!formulas.reorder_training_queue(QStringLiteral("stable"), 0, 0));
    }

    void reorder_through_the_camp() {
        TrainingHost host;
        host.put(BARRACKS, {entry(TAKABARA, 2, 10'000, 42'000), entry(SPEARMAN, 3, 25'000)});
        host.put(QStringLiteral("stable"), {entry(QStringLiteral("light_cav"), 4, 26'000, 7)});
        GameFormulas formulas(host, data);
        // Between two buildings: refused, nothing moves.
        QVERIFY(!formulas.reorder_training_queue(CAMP, 2, 0));
        QCOMPARE(host.queue(BARRACKS)[0].unit_id, TAKABARA);
        QCOMPARE(host.queue(QStringLiteral("stable"))[0].current_unit_start, qint64(7));
        QVERIFY(!formulas.reorder_training_queue(CAMP, 0, 3));
        // Within the barracks it reorders the barracks.
        QVERIFY(formulas.reorder_training_queue(CAMP, 1, 0));
        QCOMPARE(host.queue(BARRACKS)[0].unit_id, SPEARMAN);
        QCOMPARE(host.queue(BARRACKS)[0].current_unit_start, qint64(50'000));
    }

    // After a pause of three unit lengths, three units finish in one call,
    // each starting where the last one ended.
    void a_pause_finishes_several_units() {
        TrainingHost host;
        host.put(BARRACKS, {entry(TAKABARA, 5, 10'000, 50'000)});
        host.training_xp = 1;
        GameFormulas formulas(host, data);
        // 32.5 seconds after the start: units end at 60'000, 70'000 and 80'000, and 2500 ms belong
        // to the fourth.
        host.now_msec = 50'000 + 30'000 + 2500;
        const auto trained = formulas.process_training_queues();
        QCOMPARE(trained.size(), std::size_t(3));
        for (const TrainedUnit &unit : trained)
            QCOMPARE(unit, (TrainedUnit{TAKABARA, BARRACKS, 1}));
        QCOMPARE(host.troops.at(TAKABARA), qint64(3));
        QCOMPARE(host.queue(BARRACKS).front().quantity, qint64(2));
        // The fourth unit starts at 80'000, not at the present 82'500. Taking the present time
        // would lose the 2500 ms it has already trained.
        QCOMPARE(host.queue(BARRACKS).front().current_unit_start, qint64(80'000));
        // XP is booked unit by unit: three entries with quantity 1, not one with quantity 3.
        QCOMPARE(host.ledger.size(), std::size_t(3));
        for (const FakeXpEntry &xp : host.ledger) {
            QCOMPARE(xp.source_type, QStringLiteral("UNIT_TRAIN_COMPLETE"));
            QCOMPARE(xp.source_id, TAKABARA);
            QCOMPARE(xp.metadata,
                     (XpMetadata{{QStringLiteral("quantity"), 1}, {QStringLiteral("xp_per_unit"), 1}}));
        }
        // The unit type is noted once, although three of its units finished.
        QCOMPARE(host.trained_unit_types, QStringList{TAKABARA});
    }

    // A 60 s entry behind 10 s units begins where the last 10 s unit ended.
    void the_next_entry_starts_where_the_last_ended() {
        TrainingHost host;
        host.put(BARRACKS, {entry(TAKABARA, 1, 10'000, 50'000), entry(SPEARMAN, 2, 60'000)});
        GameFormulas formulas(host, data);
        // The first spearman starts at 60'000 and needs 60'000 ms. At 119'999 it is one
        // millisecond short, so this call reports the takabara alone.
        host.now_msec = 60'000 + 59'999;
        QCOMPARE(formulas.process_training_queues().size(), std::size_t(1));
        QCOMPARE(host.queue(BARRACKS).front().unit_id, SPEARMAN);
        QCOMPARE(host.queue(BARRACKS).front().current_unit_start, qint64(60'000));
        // At exactly start plus length the unit is done, so the comparison has to include
        // equality.
        host.now_msec = 120'000;
        const auto trained = formulas.process_training_queues();
        QCOMPARE(trained.size(), std::size_t(1));
        QCOMPARE(trained[0].unit_id, SPEARMAN);
        QCOMPARE(host.queue(BARRACKS).front().current_unit_start, qint64(120'000));
    }

    void a_head_that_has_not_started_starts_now() {
        TrainingHost host;
        host.put(BARRACKS, {entry(TAKABARA, 1, 10'000, 0)});
        GameFormulas formulas(host, data);
        QVERIFY(formulas.process_training_queues().empty());
        // Read as a real time, a start of 0 would mean that 50 seconds had passed and the 10
        // second unit was finished. The call sets the start and trains nothing.
        QCOMPARE(host.queue(BARRACKS).front().current_unit_start, qint64(50'000));
    }

    // Every building is visited once, with its keys as they stood when the
    // call began; emptied queues leave, and so does a value that is no queue.
    void queues_that_empty_leave() {
        TrainingHost host;
        // The start is 1 because 0 would mean not started. Two units of 1000 ms then end at 1001
        // and 2001, long before 50'000, and the queue empties.
        host.put(BARRACKS, {entry(TAKABARA, 2, 1000, 1)});
        host.put(QStringLiteral("stable"), {});
        // A null pointer in place of a queue: the call has to test it before following it, and to
        // drop its key like that of the stable's empty list.
        host.training_queues[QStringLiteral("Temple")] = nullptr;
        host.put(QStringLiteral("archery_range"), {entry(QStringLiteral("short_bow"), 1, 1000, 1)});
        // This unit runs from 49'000 to 79'000, so its queue is the one that must survive the
        // call.
        host.put(QStringLiteral("CourtOfShadows"),
                 {entry(QStringLiteral("shadow_walker"), 3, 30'000, 49'000)});
        host.troops[TAKABARA] = 15;
        GameFormulas formulas(host, data);
        const auto trained = formulas.process_training_queues();
        QCOMPARE(trained.size(), std::size_t(3));
        QCOMPARE(trained[0].building_id, BARRACKS);
        QCOMPARE(trained[2].building_id, QStringLiteral("archery_range"));
        // Finished units are added to the troops already there: 15 + 2.
        QCOMPARE(host.troops.at(TAKABARA), qint64(17));
        QCOMPARE(host.training_queues.size(), std::size_t(1));
        QVERIFY(host.training_queues.contains(QStringLiteral("CourtOfShadows")));
        QCOMPARE(host.trained_unit_types, (QStringList{TAKABARA, QStringLiteral("short_bow")}));
    }

    // Bad data: a unit without length trains at the default second instead
    // of finishing the whole entry at once, and an entry with nothing left
    // trains nothing.
    void entries_from_bad_data() {
        TrainingHost host;
        // The entry of 0 takabara passes its start of 40'000 on to the spearmen behind it. At 1000
        // ms each, ten of them end by 50'000.
        host.put(BARRACKS, {entry(TAKABARA, 0, 1000, 40'000), entry(SPEARMAN, 1'000'000, 0)});
        GameFormulas formulas(host, data);
        const auto trained = formulas.process_training_queues();
        QCOMPARE(trained.size(), std::size_t(10));
        QCOMPARE(trained.front().unit_id, SPEARMAN);
        QCOMPARE(host.queue(BARRACKS).front().quantity, qint64(1'000'000 - 10));
        // The tenth spearman ended at 50'000, so the next one has only just begun.
        QCOMPARE(host.queue(BARRACKS).front().unit_progress_at(50'000), 0.0);
    }

    void without_a_game() {
        FakeFormulaHost host;
        // Without a game state the calls have to return an empty or false result. The camp's view
        // must still be a valid pointer to an empty list, because the last check follows it.
        host.state_exists = false;
        GameFormulas formulas(host, data);
        QVERIFY(formulas.process_training_queues().empty());
        QVERIFY(!formulas.start_unit_training(BARRACKS, TAKABARA));
        QVERIFY(!formulas.cancel_training_entry(BARRACKS, 0));
        QVERIFY(!formulas.reorder_training_queue(BARRACKS, 0, 1));
        QVERIFY(formulas.get_building_training_queue(CAMP)->empty());
    }

    void unit_progress() {
        TrainingQueueEntry e = entry(TAKABARA, 1, 10'000, 0);
        QCOMPARE(e.unit_progress_at(5000), 0.0); // not started
        e.current_unit_start = 1000;
        // (6000 - 1000) / 10'000.
        QCOMPARE(e.unit_progress_at(6000), 0.5);
        e.unit_duration = 0;
        // A started unit without length reads as finished. Dividing the 5000 ms by 0 would give
        // infinity.
        QCOMPARE(e.unit_progress_at(6000), 1.0);
    }
};

// Runs the slots without a GUI. The moc file is included below because the Q_OBJECT class is
// defined in this .cpp and not in a header, and it has to follow the class it describes.
QTEST_GUILESS_MAIN(TestTrainingQueues)
#include "test_training_queues.moc"
