/*
 * Checks how captives become troops: first the plain arithmetic of rate, rounding, time and cost,
 * then a conversion inside a game. The arithmetic is mostly run on a small made-up unit table, so
 * its figures do not depend on the game's own units. The game cases set the Temple level, the
 * stock and the captives, start a conversion, move the clock and process the queue. Starting takes
 * the resources and the chosen captives at once; the troops arrive when processing finds the end
 * time reached. A refused start must leave the village as it was.
 */
#include "fixture_session.h"
#include "fixture_village_jobs.h"

#include "state/village/Temple.h"

#include <QtTest>

namespace {

// The refusal tests compare these texts whole, so a change of wording in the game must be made
// here too, down to the final full stop.
const QString SIGNED_IN = QStringLiteral("تبدیل اسیران فقط در بازی آفلاین ممکن است.");
const QString BUSY = QStringLiteral("آتشکده در حال تعلیم اسرای دیگری است.");
const QString NO_TEMPLE = QStringLiteral("ابتدا آتشکده را بسازید.");
const QString TOO_MANY = QStringLiteral("تعداد اسرای انتخاب‌شده معتبر نیست.");
const QString NOTHING_CHOSEN = QStringLiteral("اسیری برای تبدیل انتخاب نشده است.");
const QString NO_RESOURCES = QStringLiteral("منابع کافی برای تبدیل اسرا وجود ندارد.");

// Training costs in the order wood, clay, iron, food, then the training time in seconds. The two
// times lie on either side of the 12 s floor on the work per captive: twice 5 s falls below it,
// twice 30 s does not.
UnitTable made_up_units() {
    UnitTable units;
    units[QStringLiteral("quick")] = unit_row({15, 0, 0, 0}, 5);
    units[QStringLiteral("slow")] = unit_row({50, 30, 20, 10}, 30);
    return units;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot named without that ending, which then runs once per row. A new case
// is only a new slot or row; nothing registers it by hand.
class TestTemple : public QObject {
    Q_OBJECT

  private slots:
    // The rate is 0.20 plus 0.05 per level, held between 0 and 0.85. Level 13 gives 0.20 + 0.65 =
    // 0.85, the top; level -10 would give -0.30 and is raised to 0. Level 0 still has a rate of
    // 0.2 although a conversion cannot be started there.
    void the_share_that_joins_grows_with_the_temple_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("rate");
        QTest::newRow("none built") << 0 << 0.2;
        QTest::newRow("1") << 1 << 0.25;
        QTest::newRow("3") << 3 << 0.35;
        QTest::newRow("6") << 6 << 0.5;
        QTest::newRow("12") << 12 << 0.8;
        QTest::newRow("13 reaches the top") << 13 << 0.85;
        QTest::newRow("20 stays there") << 20 << 0.85;
        QTest::newRow("a negative level stops at 0") << -10 << 0.0;
    }
    void the_share_that_joins_grows_with_the_temple() {
        QFETCH(int, level);
        QFETCH(double, rate);
        JobsFixture f;
        f.set_level("Temple", level);
        // QCOMPARE compares doubles with a small relative tolerance, so a sum such as 0.2 + 3 ×
        // 0.05 need not match 0.35 to the last bit. Against 0.0 that tolerance is nil, so the
        // negative level must give exactly zero.
        QCOMPARE(f.gm->temple_conversion_rate(), rate);
    }

    void each_step_of_five_percent_rounds_halves_up() {
        // The completion rounds count × rate; a rate such as 0.35 is not exact
        // in binary, and a product meant as a half must still round up.
        for (int level = 0; level <= 13; ++level) {
            const double rate = Temple::temple_conversion_rate(level);
            for (qint64 count = 0; count <= 5000; ++count) {
                // Rate × 20 is the whole number 4 + level, which lets the expected value be worked
                // out in integers. For 10 captives at level 3 that is 70 twentieths, or 3.5, and
                // (70 + 10) / 20 gives 4.
                const qint64 twentieths = count * (4 + level); // count × rate × 20, exactly
                const qint64 expected = (twentieths + 10) / 20;
                if (Temple::joined_count(count, rate) != expected)
                    QFAIL(qPrintable(QStringLiteral("level %1, %2 captives").arg(level).arg(count)));
            }
        }
    }

    void joined_counts_stay_within_the_captives_data() {
        // A row's values must have exactly the column's type, which is checked only when the test
        // runs. That is why plain numbers are wrapped in qint64 here.
        QTest::addColumn<qint64>("count");
        QTest::addColumn<double>("rate");
        QTest::addColumn<qint64>("joined");
        QTest::newRow("no rate") << qint64(10) << 0.0 << qint64(0);
        QTest::newRow("a negative rate") << qint64(10) << -0.5 << qint64(0);
        QTest::newRow("a rate above one") << qint64(10) << 1.7 << qint64(10);
        QTest::newRow("a plain product") << qint64(7) << 0.3 << qint64(2);
    }
    // The result must lie between 0 and the count, whatever the rate: at 1.7, ten captives give 10
    // and not 17. More joining than were held would leave a negative number to execute.
    void joined_counts_stay_within_the_captives() {
        QFETCH(qint64, count);
        QFETCH(double, rate);
        QFETCH(qint64, joined);
        QCOMPARE(Temple::joined_count(count, rate), joined);
    }

    void conversion_time_data() {
        QTest::addColumn<TroopCounts>("selection");
        QTest::addColumn<int>("temple_level");
        QTest::addColumn<qint64>("seconds");
        // A captive takes twice its training time but at least 12 s, and a job at least 45 s. One
        // quick captive would need 10 s, is raised to 12, and the job then to 45.
        QTest::newRow("a quick captive: 12 s of work, 45 s at least")
            << troops({{"quick", 1}}) << 1 << qint64(45);
        // The work is divided by the square root of the level: 100 × 60 s is 6000 s, and 6000 / √4
        // is 3000.
        QTest::newRow("100 slow captives at level 4") << troops({{"slow", 100}}) << 4 << qint64(3000);
        QTest::newRow("level 2 rounds up") << troops({{"slow", 10}}) << 2 << qint64(425); // 600 / √2 = 424.26
        QTest::newRow("quick captives use the 12 s floor") << troops({{"quick", 5}}) << 1 << qint64(60);
        QTest::newRow("an unknown kind works 20 s") << troops({{"ghost", 3}}) << 1 << qint64(60);
        // 60 s for the slow captive and 12 s for the quick one, undivided. Taken as it stands,
        // level 0 would mean a division by zero.
        QTest::newRow("level 0 counts as 1") << troops({{"slow", 1}, {"quick", 1}}) << 0 << qint64(72);
        QTest::newRow("nothing chosen") << TroopCounts{} << 1 << qint64(45);
    }
    void conversion_time() {
        QFETCH(TroopCounts, selection);
        QFETCH(int, temple_level);
        QFETCH(qint64, seconds);
        QCOMPARE(Temple::conversion_time(made_up_units(), selection, temple_level), seconds);
    }

    void conversion_costs_what_a_treatment_costs() {
        JobsFixture f;
        const TroopCounts selection = troops({{"spearman", 3}, {"takabara", 7}});
        QCOMPARE(f.gm->conversion_cost(selection), f.gm->treatment_cost(selection));
        // A captive costs a tenth of its training price: 15 wood gives 1.5, charged as 2.
        QCOMPARE(Temple::conversion_cost(made_up_units(), troops({{"quick", 1}})),
                 (ResourceAmounts{2, 0, 0, 0}));
    }

    void captives_are_held_without_limit() {
        JobsFixture f;
        f.gm->_deposit_captives(troops({{"swordsman", 5000}, {"light_cav", 3}}));
        // The second deposit adds to the first, 5000 + 7. The negative count takes nothing away,
        // and the zero leaves no short_bow entry behind, which the comparison of the whole map
        // would show.
        f.gm->_deposit_captives(troops({{"swordsman", 7}, {"light_cav", -3}, {"short_bow", 0}}));
        QCOMPARE(f.village().captive_units, troops({{"swordsman", 5007}, {"light_cav", 3}}));
    }

    // The rows follow the order of the checks: session, running job, temple, counts held, empty
    // choice, resources. Several rows break later rules as well, so a check moved out of its place
    // brings up the wrong message.
    void refusals_come_in_order_and_change_nothing_data() {
        QTest::addColumn<bool>("signed_in");
        QTest::addColumn<bool>("job_running");
        QTest::addColumn<int>("temple_level");
        QTest::addColumn<TroopCounts>("selection");
        QTest::addColumn<ResourceAmounts>("stock");
        QTest::addColumn<QString>("message");
        const ResourceAmounts plenty{5000, 5000, 5000, 5000};
        const TroopCounts fine = troops({{"swordsman", 2}});
        QTest::newRow("signed in, all else in order") << true << false << 3 << fine << plenty << SIGNED_IN;
        QTest::newRow("signed in comes first") << true << true << 0 << fine << ResourceAmounts{} << SIGNED_IN;
        // Level 0 and 50 swordsmen, where 10 are held, would each be refused too, yet the running
        // job is named first.
        QTest::newRow("another conversion runs")
            << false << true << 0 << troops({{"swordsman", 50}}) << plenty << BUSY;
        QTest::newRow("no temple") << false << false << 0 << troops({{"swordsman", 50}}) << plenty
                                   << NO_TEMPLE;
        QTest::newRow("more than are held")
            << false << false << 1 << troops({{"swordsman", 11}}) << plenty << TOO_MANY;
        QTest::newRow("a kind not held")
            << false << false << 1 << troops({{"takabara", 1}}) << plenty << TOO_MANY;
        // A kind listed with a count of 0 is within what is held, so it passes that check and is
        // then treated as no choice at all.
        QTest::newRow("nothing chosen")
            << false << false << 1 << troops({{"swordsman", 0}}) << plenty << NOTHING_CHOSEN;
        // Two swordsmen (140/75/110/55) cost 28/15/22/11.
        QTest::newRow("short of clay")
            << false << false << 1 << fine << ResourceAmounts{28, 14, 22, 11} << NO_RESOURCES;
    }
    void refusals_come_in_order_and_change_nothing() {
        QFETCH(bool, signed_in);
        QFETCH(bool, job_running);
        QFETCH(int, temple_level);
        QFETCH(TroopCounts, selection);
        QFETCH(ResourceAmounts, stock);
        QFETCH(QString, message);
        JobsFixture f;
        FakeSession session;
        session.authenticated = signed_in;
        f.gm->set_online_session(&session);
        f.set_level("Temple", temple_level);
        f.village().resources = stock;
        // The selections in the table are measured against these: 11 swordsmen are one too many,
        // and takabara are not held at all.
        const TroopCounts held = troops({{"swordsman", 10}, {"light_cav", 2}});
        f.village().captive_units = held;
        if (job_running)
            f.village().conversion_queue =
                ConversionJob{troops({{"light_cav", 1}}), 0.3, 0, f.now() + 1000, 1.0, {}, {}};
        // Copied before the call, since a start that is refused must not mark a kind as trained
        // either.
        const QStringList trained = f.village().trained_unit_types;

        const ActionResult result = f.gm->start_captive_conversion(selection);
        QVERIFY(!result.ok);
        QCOMPARE(result.message, message);
        QCOMPARE(f.village().resources, stock);
        QCOMPARE(f.village().captive_units, held);
        QCOMPARE(f.village().conversion_queue.has_value(), job_running);
        QCOMPARE(f.village().trained_unit_types, trained);
    }

    void a_conversion_runs_on_the_game_clock_and_rounds_per_kind() {
        JobsFixture f;
        f.set_level("Temple", 1);
        f.village().resources = {5000, 5000, 5000, 5000};
        f.village().captive_units = troops({{"swordsman", 10}, {"light_cav", 2}, {"spearman", 1}});
        f.village().troops = troops({{"spearman", 10}});
        const TroopCounts selection = troops({{"swordsman", 10}, {"light_cav", 2}});
        // The page estimates the whole: 12 × 0.25 = 3.
        QCOMPARE(f.gm->temple_conversion_estimate(selection), qint64(3));
        const qint64 seconds = f.gm->conversion_time(selection);
        // 1200 + 104 = 1304 s. Level 1 divides by √1, so the sum stays whole and no rounding
        // enters.
        QCOMPARE(seconds, qint64(10 * 120 + 2 * 52)); // twice 60 s and twice 26 s, level 1
        const ResourceAmounts cost = f.gm->conversion_cost(selection);
        const qint64 start = f.now();

        const ActionResult result = f.gm->start_captive_conversion(selection);
        QVERIFY(result.ok);
        QCOMPARE(result.message, QStringLiteral("تعلیم اسرا در آتشکده آغاز شد."));
        // The result and the job give the duration in seconds, while the job's start and end are
        // in milliseconds, hence the factor 1000 below.
        QCOMPARE(result.duration, std::optional<double>(double(seconds)));
        QCOMPARE(f.village().resources,
                 (ResourceAmounts{5000 - cost.wood, 5000 - cost.clay, 5000 - cost.iron, 5000 - cost.food}));
        QCOMPARE(f.village().captive_units, troops({{"spearman", 1}}));
        // A reference into the village's queue slot. Processing the finished job empties that
        // slot, so the job must not be read through this name afterwards; the later checks use the
        // copy in the finished result.
        const ConversionJob &job = *f.village().conversion_queue;
        QCOMPARE(job.units, selection);
        QCOMPARE(job.conversion_rate, 0.25);
        QCOMPARE(job.start_time, start);
        QCOMPARE(job.end_time, start + seconds * 1000);
        QCOMPARE(job.duration, double(seconds));
        QCOMPARE(job.cost, cost);

        // A Temple raised during the job does not change its rate.
        f.set_level("Temple", 13);
        // One millisecond early nothing may finish; at the end time itself the job is due. The two
        // steps pin that edge.
        f.set_now(job.end_time - 1);
        QVERIFY(!f.gm->process_conversion_queue());
        f.set_now(start + seconds * 1000);
        const std::optional<FinishedConversion> finished = f.gm->process_conversion_queue();
        QVERIFY(finished);
        // 2.5 and 0.5 both round up: 4 join where the estimate said 3.
        QCOMPARE(finished->converted, troops({{"swordsman", 3}, {"light_cav", 1}}));
        // Whoever does not join is executed, counted per kind: 10 - 3 = 7 and 2 - 1 = 1. Joined
        // and executed together must give the job's units again.
        QCOMPARE(finished->executed, troops({{"swordsman", 7}, {"light_cav", 1}}));
        QCOMPARE(finished->job.units, selection);
        QCOMPARE(f.village().troops, troops({{"spearman", 10}, {"swordsman", 3}, {"light_cav", 1}}));
        // Kinds never trained count as trained from now on.
        QVERIFY(f.village().trained_unit_types.contains(u"swordsman"));
        QVERIFY(f.village().trained_unit_types.contains(u"light_cav"));
        QVERIFY(!f.village().conversion_queue);
        QVERIFY(!f.gm->process_conversion_queue());
    }

    // With no one joining, converted must be an empty map and not one with zero entries, and
    // neither the troops nor the trained kinds may change. The job ends at the present moment, so
    // it is due at once.
    void executed_lists_every_kind_and_no_share_adds_nothing() {
        JobsFixture f;
        ConversionJob job;
        job.units = troops({{"swordsman", 1}, {"cataphract", 4}});
        job.end_time = f.now();
        // A server job without a rate: nobody joins.
        f.village().conversion_queue = job;
        const QStringList trained = f.village().trained_unit_types;
        const TroopCounts before = f.village().troops;
        const std::optional<FinishedConversion> finished = f.gm->process_conversion_queue();
        QVERIFY(finished);
        QVERIFY(finished->converted.empty());
        QCOMPARE(finished->executed, troops({{"swordsman", 1}, {"cataphract", 4}}));
        QCOMPARE(f.village().troops, before);
        QCOMPARE(f.village().trained_unit_types, trained);
    }

    // Each entry point must cope with there being no game state. The last call has no result to
    // compare; the test holds if it returns.
    void nothing_happens_without_a_game() {
        GameFixture f;
        QVERIFY(!f.gm->start_captive_conversion(troops({{"takabara", 1}})).ok);
        QVERIFY(!f.gm->process_conversion_queue());
        f.gm->_deposit_captives(troops({{"takabara", 1}}));
    }
};

// Builds a QCoreApplication without any GUI before the slots run, so the test needs no display.
QTEST_GUILESS_MAIN(TestTemple)
#include "test_temple.moc"
