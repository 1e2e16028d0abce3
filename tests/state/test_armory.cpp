/*
 * Checks weapon upgrades from price to finished level. The price and time formulas are tested
 * directly on Armory, then through the game manager, which supplies the unit's stored level and
 * power. An upgrade takes the resources at once and puts a single job in the village's queue; the
 * level rises only when process_weapon_upgrade_queue() runs at or after the job's end. The tests
 * set the game clock by hand, so a job's end can be hit to the millisecond.
 */
#include "fixture_village_jobs.h"

#include "state/village/Armory.h"

#include <QtTest>

namespace {

const QString TAKABARA = QStringLiteral("takabara");
const QString SPEARMAN = QStringLiteral("spearman");

// The tests compare these refusals as whole strings, so a change of wording in the game has to be
// made here too.
const QString BUSY =
    QStringLiteral("اسلحه‌سازی در حال ارتقای سلاح دیگری است.");
const QString NOT_TRAINED = QStringLiteral("این نیرو هنوز ساخته نشده است.");
const QString AT_CAP = QStringLiteral(
    "برای ارتقای بیشتر، سطح اسلحه‌سازی را افزایش دهید.");
const QString NO_RESOURCES = QStringLiteral("منابع کافی برای ارتقای سلاح ندارید.");

} // namespace

class TestArmory : public QObject {
    Q_OBJECT

  private slots:
    // The rows follow one rule: 70/50/110/35 × (level + 1) × power for the price, and 45 × (level
    // + 1) × √power for the seconds. The third level at power 2 costs 70 × 3 × 2 = 420 wood and
    // takes 45 × 3 × 1.414 = 190.9, rounded to 191 seconds.
    void prices_and_times_grow_with_level_and_power_data() {
        QTest::addColumn<qint64>("level");
        QTest::addColumn<double>("power");
        QTest::addColumn<ResourceAmounts>("cost");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("first level") << qint64(0) << 1.0 << ResourceAmounts{70, 50, 110, 35} << qint64(45);
        QTest::newRow("second level") << qint64(1) << 1.0 << ResourceAmounts{140, 100, 220, 70} << qint64(90);
        // Power has a floor of 1. Without it, 0.4 would bring the wood down to 28, and the row
        // with power 0 would be free and instant.
        QTest::newRow("weaker counts as 1")
            << qint64(0) << 0.4 << ResourceAmounts{70, 50, 110, 35} << qint64(45);
        QTest::newRow("no power at all")
            << qint64(0) << 0.0 << ResourceAmounts{70, 50, 110, 35} << qint64(45);
        QTest::newRow("power 4") << qint64(0) << 4.0 << ResourceAmounts{280, 200, 440, 140} << qint64(90);
        // 35 × 1.3 = 45.5 and 45 × √1.3 = 51.3: halves away from zero.
        QTest::newRow("power 1.3") << qint64(0) << 1.3 << ResourceAmounts{91, 65, 143, 46} << qint64(51);
        QTest::newRow("third level, power 2")
            << qint64(2) << 2.0 << ResourceAmounts{420, 300, 660, 210} << qint64(191);
        // Taken as it stands, -3 would give a factor of -2 and a negative price, which would pay
        // the player.
        QTest::newRow("a negative stored level counts as 0")
            << qint64(-3) << 1.0 << ResourceAmounts{70, 50, 110, 35} << qint64(45);
    }
    void prices_and_times_grow_with_level_and_power() {
        QFETCH(qint64, level);
        QFETCH(double, power);
        QFETCH(ResourceAmounts, cost);
        QFETCH(qint64, seconds);
        QCOMPARE(Armory::weapon_upgrade_cost(level, power), cost);
        QCOMPARE(Armory::weapon_upgrade_time(level, power), seconds);
    }

    void the_manager_prices_the_next_level_of_a_unit() {
        JobsFixture f;
        const double power = f.data.unit_power(SPEARMAN);
        // Below or at 1 the floor would hide the power, and the comparisons would pass even if the
        // manager ignored it.
        QVERIFY(power > 1.0);
        QCOMPARE(f.gm->armory_weapon_upgrade_cost(SPEARMAN), Armory::weapon_upgrade_cost(0, power));
        // Before this line the unit has no entry, which is priced as level 0. Level 2 triples the
        // price.
        f.village().unit_weapon_levels[SPEARMAN] = 2;
        QCOMPARE(f.gm->armory_weapon_upgrade_cost(SPEARMAN), Armory::weapon_upgrade_cost(2, power));
        QCOMPARE(f.gm->armory_weapon_upgrade_time(SPEARMAN), Armory::weapon_upgrade_time(2, power));
    }

    // The checks run in a fixed order: running job, trained unit, armory level, resources. Rows
    // that break two rules at once pin that order, since just the earlier message may appear.
    void refusals_come_in_order_and_change_nothing_data() {
        QTest::addColumn<int>("armory_level");
        QTest::addColumn<QString>("unit_id");
        QTest::addColumn<bool>("job_running");
        QTest::addColumn<qint64>("weapon_level");
        QTest::addColumn<ResourceAmounts>("stock");
        QTest::addColumn<QString>("message");
        const ResourceAmounts plenty{5000, 5000, 5000, 5000};
        QTest::newRow("another job runs") << 5 << TAKABARA << true << qint64(0) << plenty << BUSY;
        QTest::newRow("a job runs, and the unit was never trained")
            << 5 << QStringLiteral("swordsman") << true << qint64(0) << plenty << BUSY;
        QTest::newRow("never trained")
            << 5 << QStringLiteral("swordsman") << false << qint64(0) << plenty << NOT_TRAINED;
        QTest::newRow("no armory") << 0 << TAKABARA << false << qint64(0) << plenty << AT_CAP;
        // The weapon level must be below the armory's level, so equal levels already refuse.
        QTest::newRow("at the armory's level") << 2 << TAKABARA << false << qint64(2) << plenty << AT_CAP;
        QTest::newRow("no armory and no resources")
            << 0 << TAKABARA << false << qint64(0) << ResourceAmounts{} << AT_CAP;
        // One unit short of the base price in a single resource, with the other stocks exactly at
        // it, so each of these rows fails for one reason.
        QTest::newRow("short of wood")
            << 1 << TAKABARA << false << qint64(0) << ResourceAmounts{69, 50, 110, 35} << NO_RESOURCES;
        QTest::newRow("short of food")
            << 1 << TAKABARA << false << qint64(0) << ResourceAmounts{70, 50, 110, 34} << NO_RESOURCES;
    }
    void refusals_come_in_order_and_change_nothing() {
        QFETCH(int, armory_level);
        QFETCH(QString, unit_id);
        QFETCH(bool, job_running);
        QFETCH(qint64, weapon_level);
        QFETCH(ResourceAmounts, stock);
        QFETCH(QString, message);
        JobsFixture f;
        f.set_level("Armory", armory_level);
        f.village().resources = stock;
        // At 0 the record gets no entry, which is how a unit that was never upgraded looks.
        if (weapon_level > 0)
            f.village().unit_weapon_levels[unit_id] = weapon_level;
        // The running job belongs to the spearman while the rows ask for other units: one job
        // blocks the whole armory. Its end lies a second ahead, so it is not yet due.
        if (job_running)
            f.village().weapon_upgrade_queue = WeaponUpgradeJob{SPEARMAN, 1, 0, f.now() + 1000, 1.0, {}};
        const WeaponLevels levels_before = f.village().unit_weapon_levels;

        const ActionResult result = f.gm->upgrade_unit_weapon(unit_id);
        QVERIFY(!result.ok);
        QCOMPARE(result.message, message);
        QCOMPARE(f.village().resources, stock);
        QVERIFY(f.village().unit_weapon_levels == levels_before);
        QCOMPARE(f.village().weapon_upgrade_queue.has_value(), job_running);
        if (job_running)
            QCOMPARE(f.village().weapon_upgrade_queue->unit_id, SPEARMAN);
    }

    // Follows one upgrade from payment to the new level, with the stored level at 1 until the job
    // ends.
    void an_upgrade_pays_and_runs_on_the_game_clock() {
        JobsFixture f;
        f.set_level("Armory", 3);
        f.village().resources = {1000, 1000, 1000, 1000};
        f.village().unit_weapon_levels[TAKABARA] = 1;
        const qint64 start = f.now();
        // Price and time are asked for before the start, so the result, the stock and the job can
        // all be held against the same figures.
        const ResourceAmounts cost = f.gm->armory_weapon_upgrade_cost(TAKABARA);
        const qint64 seconds = f.gm->armory_weapon_upgrade_time(TAKABARA);

        const ActionResult result = f.gm->upgrade_unit_weapon(TAKABARA);
        QVERIFY(result.ok);
        QCOMPARE(result.message, QStringLiteral("ارتقای سلاح به سطح 2 آغاز شد."));
        QCOMPARE(result.level, std::optional<qint64>(1));
        QCOMPARE(result.target_level, std::optional<qint64>(2));
        QCOMPARE(result.duration, std::optional<double>(double(seconds)));
        QCOMPARE(result.cost, std::optional<ResourceAmounts>(cost));
        QCOMPARE(f.village().resources,
                 (ResourceAmounts{1000 - cost.wood, 1000 - cost.clay, 1000 - cost.iron, 1000 - cost.food}));
        // A reference into the village's queue, valid only until the job is finished and the queue
        // emptied. The checks after that use the returned copy.
        const WeaponUpgradeJob &job = *f.village().weapon_upgrade_queue;
        QCOMPARE(job.unit_id, TAKABARA);
        QCOMPARE(job.target_level, std::optional<qint64>(2));
        QCOMPARE(job.start_time, start);
        // The duration is in seconds and the clock in milliseconds, hence the factor of 1000.
        QCOMPARE(job.end_time, start + seconds * 1000);
        QCOMPARE(job.duration, double(seconds));

        // A second start, even for another kind, waits for this one.
        QCOMPARE(f.gm->upgrade_unit_weapon(SPEARMAN).message, BUSY);

        // One millisecond early nothing may finish; at the end time itself the job is due.
        f.set_now(job.end_time - 1);
        QVERIFY(!f.gm->process_weapon_upgrade_queue());
        QCOMPARE(f.village().unit_weapon_levels[TAKABARA], qint64(1));
        f.set_now(start + seconds * 1000);
        const std::optional<WeaponUpgradeJob> finished = f.gm->process_weapon_upgrade_queue();
        QVERIFY(finished);
        QCOMPARE(finished->unit_id, TAKABARA);
        QCOMPARE(f.village().unit_weapon_levels[TAKABARA], qint64(2));
        QVERIFY(!f.village().weapon_upgrade_queue);
        // A second pass finds the queue empty, so the level cannot rise twice for one payment.
        QVERIFY(!f.gm->process_weapon_upgrade_queue());
    }

    // Covers the boundary of the resource check: a stock equal to the price is accepted and leaves
    // zero of each.
    void stock_equal_to_the_price_is_enough() {
        JobsFixture f;
        f.set_level("Armory", 1);
        f.village().resources = f.gm->armory_weapon_upgrade_cost(TAKABARA);
        QVERIFY(f.gm->upgrade_unit_weapon(TAKABARA).ok);
        QCOMPARE(f.village().resources, ResourceAmounts{});
    }

    void a_job_without_target_level_raises_the_current_one_data() {
        QTest::addColumn<std::optional<qint64>>("target_level");
        QTest::addColumn<qint64>("written");
        QTest::newRow("its own target") << std::optional<qint64>(5) << qint64(5);
        QTest::newRow("no target: one above the current level") << std::optional<qint64>() << qint64(4);
    }
    // With level 3 stored, a target of 5 is written as it is, skipping 4, while a job without a
    // target gives 3 + 1 = 4.
    void a_job_without_target_level_raises_the_current_one() {
        QFETCH(std::optional<qint64>, target_level);
        QFETCH(qint64, written);
        JobsFixture f;
        f.village().unit_weapon_levels[SPEARMAN] = 3;
        WeaponUpgradeJob job;
        job.unit_id = SPEARMAN;
        job.target_level = target_level;
        job.end_time = 0; // a server job without an end is due at once
        f.village().weapon_upgrade_queue = job;
        QVERIFY(f.gm->process_weapon_upgrade_queue());
        QCOMPARE(f.village().unit_weapon_levels[SPEARMAN], written);
    }

    // Uses the base fixture, which builds the manager but does not call init_game(). Both calls
    // must then report that nothing was done.
    void nothing_happens_without_a_game() {
        GameFixture f;
        QVERIFY(!f.gm->upgrade_unit_weapon(TAKABARA).ok);
        QVERIFY(!f.gm->process_weapon_upgrade_queue());
    }
};

QTEST_GUILESS_MAIN(TestArmory)
#include "test_armory.moc"
