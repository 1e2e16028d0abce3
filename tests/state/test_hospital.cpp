/*
 * Checks the hospital rules from losses to healed troops: how many beds a level gives, how
 * arriving wounded fill them, and how a treatment is priced, refused, started and finished. Qt
 * Test runs a table-driven slot once per row of its matching _data slot, and bodies that need a
 * game build a fresh fixture, so rows share no state. Units go from losses to wounded, then to a
 * free bed or to the dead, from the waiting counts into the single treatment job, and back to the
 * troops when the clock reaches its end. Waiting and treated units both hold beds, which ties
 * admission to treatment.
 */
#include "fixture_village_jobs.h"

#include "state/village/Hospital.h"

#include <QtTest>

namespace {

const QString TAKABARA = QStringLiteral("takabara");
const QString SPEARMAN = QStringLiteral("spearman");

// The refusal tests compare these texts whole, so any change of wording in the game's messages has
// to be made here as well.
const QString BUSY = QStringLiteral("دواخانه در حال درمان گروه دیگری است.");
const QString NO_HOSPITAL = QStringLiteral("ابتدا دواخانه را بسازید.");
const QString TOO_MANY =
    QStringLiteral("تعداد مجروحان انتخاب‌شده معتبر نیست.");
const QString NOTHING_CHOSEN = QStringLiteral("نیرویی برای درمان انتخاب نشده است.");
const QString NO_RESOURCES = QStringLiteral("منابع کافی برای درمان وجود ندارد.");

// The worked example's kinds: "guard" costs 50/30/20/10 and trains in 60 s,
// "scout" costs 15 wood and trains in 7 s.
UnitTable made_up_units() {
    UnitTable units;
    units[QStringLiteral("guard")] = unit_row({50, 30, 20, 10}, 60);
    units[QStringLiteral("scout")] = unit_row({15, 0, 0, 0}, 7);
    // A time of 0 stands for a row without a training time; the price is still there, so the two
    // fallbacks can be told apart: time falls back to 10 s while cost is taken from the row.
    units[QStringLiteral("timeless")] = unit_row({10, 10, 10, 10}, 0);
    return units;
}

} // namespace

class TestHospital : public QObject {
    Q_OBJECT

  private slots:
    void beds_by_level_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<qint64>("beds");
        QTest::addColumn<qint64>("beds_with_m7");
        QTest::newRow("none built") << 0 << qint64(0) << qint64(0);
        // A level under zero has to give no beds instead of a negative capacity, which would spoil
        // the free-bed subtraction.
        QTest::newRow("below zero") << -2 << qint64(0) << qint64(0);
        QTest::newRow("1") << 1 << qint64(500) << qint64(575);
        QTest::newRow("2") << 2 << qint64(1000) << qint64(1150);
        // M7 adds 15%, but not to the whole bed count shown beside it: 1964 × 1.15 = 2258.6 is
        // expected as 2259, while 48478 × 1.15 = 55749.7 at level 20 is expected as 55749. No
        // single rounding of the whole number gives both, so the bonus has to go in before the
        // base is made whole.
        QTest::newRow("3") << 3 << qint64(1964) << qint64(2259);
        QTest::newRow("5") << 5 << qint64(4787) << qint64(5505);
        QTest::newRow("10") << 10 << qint64(15568) << qint64(17903);
        QTest::newRow("20") << 20 << qint64(48478) << qint64(55749);
    }
    void beds_by_level() {
        QFETCH(int, level);
        QFETCH(qint64, beds);
        QFETCH(qint64, beds_with_m7);
        JobsFixture f;
        // The per-level query is asked before the building is set, so it has to work from its
        // argument and not from the village. After the research both queries must show the bonus.
        QCOMPARE(f.gm->hospital_capacity_for_level(level), beds);
        f.set_level("Hospital", level);
        QCOMPARE(f.gm->hospital_capacity(), beds);
        f.research("M7");
        QCOMPARE(f.gm->hospital_capacity_for_level(level), beds_with_m7);
        QCOMPARE(f.gm->hospital_capacity(), beds_with_m7);
    }

    void beds_read_in_thousands_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QStringLiteral("0.0k");
        QTest::newRow("1") << 1 << QStringLiteral("0.5k");
        // One decimal, rounded and not cut: 1964 beds are 1.964 thousand and read 2.0k, and 15568
        // read 15.6k.
        QTest::newRow("3") << 3 << QStringLiteral("2.0k");
        QTest::newRow("10") << 10 << QStringLiteral("15.6k");
    }
    void beds_read_in_thousands() {
        QFETCH(int, level);
        QFETCH(QString, text);
        JobsFixture f;
        QCOMPARE(f.gm->format_hospital_capacity_for_level(level), text);
    }

    void admission_fills_the_free_beds_in_order_data() {
        QTest::addColumn<int>("hospital_level");
        QTest::addColumn<TroopCounts>("waiting");
        QTest::addColumn<TroopCounts>("in_treatment");
        QTest::addColumn<TroopCounts>("arriving");
        QTest::addColumn<TroopCounts>("accepted");
        QTest::addColumn<TroopCounts>("killed");
        QTest::addColumn<TroopCounts>("waiting_after");
        // Free beds are capacity minus those in use: 500 - 400 = 100, so of 200 spearmen 100 get a
        // bed and the other 100 die.
        QTest::newRow("400 of 500 beds taken")
            << 1 << troops({{"takabara", 400}}) << TroopCounts{} << troops({{"spearman", 200}})
            << troops({{"spearman", 100}}) << troops({{"spearman", 100}})
            << troops({{"takabara", 400}, {"spearman", 100}});
        // The kinds are served in the order they are listed, not by name: 60 spearmen leave 40 of
        // the 100 free beds, and short_bow gets those 40 and loses 40. Serving by name would give
        // short_bow 80 beds and spearman 20.
        QTest::newRow("the first kind takes the beds first")
            << 1 << troops({{"takabara", 400}}) << TroopCounts{}
            << troops({{"spearman", 60}, {"short_bow", 80}}) << troops({{"spearman", 60}, {"short_bow", 40}})
            << troops({{"short_bow", 40}})
            << troops({{"takabara", 400}, {"spearman", 60}, {"short_bow", 40}});
        // Nobody is waiting, yet 300 beds are held by the running treatment, so 500 - 300 = 200 of
        // the 250 are accepted. The treated units stay out of the waiting counts.
        QTest::newRow("treated units keep their beds")
            << 1 << TroopCounts{} << troops({{"takabara", 300}}) << troops({{"spearman", 250}})
            << troops({{"spearman", 200}}) << troops({{"spearman", 50}}) << troops({{"spearman", 200}});
        QTest::newRow("no hospital: all die")
            << 0 << TroopCounts{} << TroopCounts{} << troops({{"spearman", 7}}) << TroopCounts{}
            << troops({{"spearman", 7}}) << TroopCounts{};
        QTest::newRow("joining those already waiting")
            << 1 << troops({{"spearman", 10}}) << TroopCounts{} << troops({{"spearman", 5}})
            << troops({{"spearman", 5}}) << TroopCounts{} << troops({{"spearman", 15}});
        // The expected counts are empty, not zero entries: a kind that brings nobody must not
        // leave a key behind in any of the three results.
        QTest::newRow("negative and zero counts bring nobody")
            << 1 << TroopCounts{} << TroopCounts{} << troops({{"spearman", -5}, {"takabara", 0}})
            << TroopCounts{} << TroopCounts{} << TroopCounts{};
        // 600 units in 500 beds make -100 free beds, which must count as 0. Used as it is, the
        // negative number could admit a negative count or kill more than the 3 who arrived.
        QTest::newRow("an overfull hospital has no free beds")
            << 1 << troops({{"takabara", 600}}) << TroopCounts{} << troops({{"spearman", 3}}) << TroopCounts{}
            << troops({{"spearman", 3}}) << troops({{"takabara", 600}});
    }
    void admission_fills_the_free_beds_in_order() {
        QFETCH(int, hospital_level);
        QFETCH(TroopCounts, waiting);
        QFETCH(TroopCounts, in_treatment);
        QFETCH(TroopCounts, arriving);
        QFETCH(TroopCounts, accepted);
        QFETCH(TroopCounts, killed);
        QFETCH(TroopCounts, waiting_after);
        JobsFixture f;
        f.set_level("Hospital", hospital_level);
        f.village().wounded_units = waiting;
        // The job is stored only when the row has treated units, so the other rows run with an
        // empty queue and not with a job of nobody.
        if (!in_treatment.empty()) {
            TreatmentJob job;
            job.units = in_treatment;
            // The end lies ahead of the clock, so the job is still running when the wounded
            // arrive.
            job.end_time = f.now() + 1000;
            f.village().treatment_queue = job;
        }
        const Hospital::Admission admission = f.gm->_deposit_wounded(arriving);
        // Accepted and killed together make up the positive arrivals, and only the accepted ones
        // are added to the waiting counts.
        QCOMPARE(admission.accepted, accepted);
        QCOMPARE(admission.killed, killed);
        QCOMPARE(f.village().wounded_units, waiting_after);
    }

    void occupancy_counts_waiting_and_treated_units() {
        JobsFixture f;
        f.village().wounded_units = troops({{"takabara", 40}, {"spearman", -3}});
        TreatmentJob job;
        job.units = troops({{"short_bow", 25}});
        f.village().treatment_queue = job;
        // 40 waiting and 25 in treatment make 65; the -3 counts as none, otherwise the sum would
        // be 62.
        QCOMPARE(f.gm->hospital_occupancy(), qint64(65));
    }

    void wounded_from_losses_data() {
        QTest::addColumn<TroopCounts>("losses");
        QTest::addColumn<TroopCounts>("wounded");
        // A quarter of each kind is wounded and the fraction is cut: 100 gives 25, and 11 gives
        // 2.75, so 2.
        QTest::newRow("a quarter, cut")
            << troops({{"takabara", 100}, {"spearman", 11}}) << troops({{"takabara", 25}, {"spearman", 2}});
        // A quarter of 2 or 3 is below one and would be cut to 0; the minimum of one lifts both to
        // 1.
        QTest::newRow("at least one of two or more")
            << troops({{"takabara", 2}, {"spearman", 3}}) << troops({{"takabara", 1}, {"spearman", 1}});
        // The minimum starts at two losses, so a single loss stays at 0, as do zero and negative
        // counts. Such kinds are left out of the result altogether.
        QTest::newRow("one loss wounds nobody")
            << troops({{"takabara", 1}, {"spearman", 0}, {"short_bow", -4}}) << TroopCounts{};
    }
    void wounded_from_losses() {
        QFETCH(TroopCounts, losses);
        QFETCH(TroopCounts, wounded);
        QCOMPARE(GameManager::_wounded_from_losses(losses), wounded);
    }

    void player_wounded_are_admitted() {
        JobsFixture f;
        f.set_level("Hospital", 1);
        f.village().wounded_units = troops({{"takabara", 498}});
        // Level 1 has 500 beds and 498 are taken, so 2 of the 40 fit. The return value is the
        // admitted part, not the 38 turned away.
        QCOMPARE(f.gm->_add_player_wounded(troops({{"spearman", 40}})), troops({{"spearman", 2}}));
        QCOMPARE(f.gm->hospital_occupancy(), qint64(500));
    }

    void overflow_turns_wounded_into_dead() {
        CombatSideResult side;
        side.wounded = troops({{"takabara", 5}, {"spearman", 3}});
        side.dead = troops({{"takabara", 1}});
        side.totals.wounded = 8;
        side.totals.dead = 1;
        // The overflow is capped by the wounded this side has: takabara moves 2 of 5, spearman
        // moves 3 although 9 are asked for, and short_bow moves none since it has no wounded here.
        GameManager::_reclassify_hospital_overflow(
            side, troops({{"takabara", 2}, {"spearman", 9}, {"short_bow", 4}}));
        // A kind whose wounded all moved is erased, so spearman is missing here instead of
        // standing at 0.
        QCOMPARE(side.wounded, troops({{"takabara", 3}}));
        QCOMPARE(side.dead, troops({{"takabara", 3}, {"spearman", 3}}));
        // The totals follow the units really moved, 2 + 3 = 5: wounded goes from 8 to 3 and dead
        // from 1 to 6. Subtracting the 15 asked for would break the match between totals and
        // counts.
        QCOMPARE(side.totals.wounded, qint64(3));
        QCOMPARE(side.totals.dead, qint64(6));
    }

    void treatment_price_and_time_data() {
        QTest::addColumn<TroopCounts>("selection");
        QTest::addColumn<QStringList>("researches");
        QTest::addColumn<ResourceAmounts>("cost");
        QTest::addColumn<qint64>("seconds");
        // Treatment takes a tenth of the training cost and time: 5 × 50 / 10 = 25 wood, and 5 × 60
        // / 10 = 30 s.
        QTest::newRow("five guards") << troops({{"guard", 5}}) << QStringList{}
                                     << ResourceAmounts{25, 15, 10, 5} << qint64(30);
        // M3 shortens the time to nine tenths, 30 × 0.9 = 27 s, and leaves the cost as it was.
        QTest::newRow("five guards with M3")
            << troops({{"guard", 5}}) << QStringList{"M3"} << ResourceAmounts{25, 15, 10, 5} << qint64(27);
        // 30 × 0.9 × 0.9 = 24.3, rounded up.
        QTest::newRow("five guards with M3 and P9") << troops({{"guard", 5}}) << QStringList{"M3", "P9"}
                                                    << ResourceAmounts{25, 15, 10, 5} << qint64(25);
        // The time rounds up too: 7 s / 10 = 0.7 s becomes 1 s.
        QTest::newRow("one scout: 1.5 wood rounds up")
            << troops({{"scout", 1}}) << QStringList{} << ResourceAmounts{2, 0, 0, 0} << qint64(1);
        // Rounded up per kind: 3 scouts are 4.5 → 5 wood, 1 guard 5/3/2/1.
        QTest::newRow("rounded up per kind, then summed")
            << troops({{"scout", 3}, {"guard", 1}}) << QStringList{} << ResourceAmounts{10, 3, 2, 1}
            << qint64(9);
        // Four units at the fallback of 10 s make 40 / 10 = 4 s, so a kind missing from the table
        // neither fails nor heals at once.
        QTest::newRow("an unknown kind takes 10 s and costs nothing")
            << troops({{"ghost", 4}}) << QStringList{} << ResourceAmounts{} << qint64(4);
        QTest::newRow("a kind without a time takes 10 s")
            << troops({{"timeless", 2}}) << QStringList{} << ResourceAmounts{2, 2, 2, 2} << qint64(2);
        // Taken literally, -5 guards would pay out resources and take -30 s; they cost nothing and
        // the time falls back to the minimum of 1 s.
        QTest::newRow("negative counts count as none")
            << troops({{"guard", -5}}) << QStringList{} << ResourceAmounts{} << qint64(1);
        QTest::newRow("at least one second")
            << TroopCounts{} << QStringList{} << ResourceAmounts{} << qint64(1);
    }
    void treatment_price_and_time() {
        QFETCH(TroopCounts, selection);
        QFETCH(QStringList, researches);
        QFETCH(ResourceAmounts, cost);
        QFETCH(qint64, seconds);
        const UnitTable units = made_up_units();
        QCOMPARE(Hospital::treatment_cost(units, selection), cost);
        QCOMPARE(Hospital::treatment_time(units, selection, researches.contains(u"M3"),
                                          researches.contains(u"P9")),
                 seconds);
    }

    void the_manager_prices_a_treatment_from_the_unit_table() {
        JobsFixture f;
        // Five takabara (40/20/10/10, 10 s): 20/10/5/5 and 5 s; P9 alone 4.5 → 5.
        QCOMPARE(f.gm->treatment_cost(troops({{"takabara", 5}})), (ResourceAmounts{20, 10, 5, 5}));
        QCOMPARE(f.gm->treatment_time(troops({{"takabara", 5}})), qint64(5));
        f.research("M3");
        f.research("P9");
        // 100 takabara need 100 × 10 / 10 = 100 s, and both researches give 100 × 0.9 × 0.9 = 81.
        // The result is already whole, so rounding up must not turn it into 82.
        QCOMPARE(f.gm->treatment_time(troops({{"takabara", 100}})), qint64(81));
    }

    void refusals_come_in_order_and_change_nothing_data() {
        QTest::addColumn<bool>("job_running");
        QTest::addColumn<int>("hospital_level");
        QTest::addColumn<TroopCounts>("selection");
        QTest::addColumn<ResourceAmounts>("stock");
        QTest::addColumn<QString>("message");
        const ResourceAmounts plenty{5000, 5000, 5000, 5000};
        const TroopCounts fine = troops({{"takabara", 5}});
        // This row breaks three rules at once: a job runs, there is no hospital and 99 is more
        // than the 10 waiting. The busy message has to win, which fixes that check as the first;
        // the next row drops the job and fixes the hospital check as the second.
        QTest::newRow("another treatment runs") << true << 0 << troops({{"takabara", 99}}) << plenty << BUSY;
        QTest::newRow("no hospital") << false << 0 << troops({{"takabara", 99}}) << plenty << NO_HOSPITAL;
        QTest::newRow("more than are waiting")
            << false << 1 << troops({{"takabara", 11}}) << plenty << TOO_MANY;
        QTest::newRow("a kind that is not waiting")
            << false << 1 << troops({{"takabara", 1}, {"short_bow", 1}}) << plenty << TOO_MANY;
        // With 11 chosen and no resources at all, the count is refused before the price is looked
        // at.
        QTest::newRow("too many comes before short resources")
            << false << 1 << troops({{"takabara", 11}}) << ResourceAmounts{} << TOO_MANY;
        QTest::newRow("nothing chosen") << false << 1 << TroopCounts{} << plenty << NOTHING_CHOSEN;
        // Spearmen are waiting, but -2 of them are neither too many nor a valid choice, so the
        // selection counts as empty.
        QTest::newRow("only zeros and negatives")
            << false << 1 << troops({{"takabara", 0}, {"spearman", -2}}) << plenty << NOTHING_CHOSEN;
        // Five takabara cost 20/10/5/5. The other three resources match the price exactly, so the
        // single missing iron is the reason for the refusal.
        QTest::newRow("short of iron") << false << 1 << fine << ResourceAmounts{20, 10, 4, 5} << NO_RESOURCES;
    }
    void refusals_come_in_order_and_change_nothing() {
        QFETCH(bool, job_running);
        QFETCH(int, hospital_level);
        QFETCH(TroopCounts, selection);
        QFETCH(ResourceAmounts, stock);
        QFETCH(QString, message);
        JobsFixture f;
        f.set_level("Hospital", hospital_level);
        f.village().resources = stock;
        const TroopCounts waiting = troops({{"takabara", 10}, {"spearman", 4}});
        f.village().wounded_units = waiting;
        if (job_running)
            f.village().treatment_queue =
                TreatmentJob{troops({{"spearman", 1}}), 0, f.now() + 1000, 1.0, {}, {}};

        // The state was set up before this call and is compared afterwards, so a refusal that had
        // already paid or moved units would show up below.
        const ActionResult result = f.gm->start_treatment(selection);
        QVERIFY(!result.ok);
        QCOMPARE(result.message, message);
        QVERIFY(!result.duration);
        QCOMPARE(f.village().resources, stock);
        QCOMPARE(f.village().wounded_units, waiting);
        QCOMPARE(f.village().treatment_queue.has_value(), job_running);
    }

    void a_treatment_pays_and_heals_on_the_game_clock() {
        JobsFixture f;
        f.set_level("Hospital", 1);
        f.village().resources = {100, 100, 100, 100};
        f.village().wounded_units = troops({{"takabara", 10}, {"spearman", 4}});
        f.village().troops = troops({{"takabara", 15}});
        // Taken before the start, as the job's times are measured from it: the clock counts
        // milliseconds while the job's duration is in seconds.
        const qint64 start = f.now();

        const ActionResult result = f.gm->start_treatment(troops({{"spearman", 4}, {"takabara", 6}}));
        QVERIFY(result.ok);
        QCOMPARE(result.message, QStringLiteral("درمان مجروحان آغاز شد."));
        // 4 spearmen of 25 s and 6 takabara of 10 s: 16 s; 60/30/30/20 and 40/20/10/10 a tenth each.
        QCOMPARE(result.duration, std::optional<double>(16.0));
        // Summed per kind, spearman first: 48/24/18/14, which leaves 52/76/82/86 of the 100 each.
        const ResourceAmounts cost{24 + 24, 12 + 12, 12 + 6, 8 + 6};
        QCOMPARE(f.village().resources,
                 (ResourceAmounts{100 - cost.wood, 100 - cost.clay, 100 - cost.iron, 100 - cost.food}));
        // All four spearmen went into treatment, so their key is gone from the waiting counts;
        // takabara keeps 10 - 6 = 4.
        QCOMPARE(f.village().wounded_units, troops({{"takabara", 4}}));
        // A reference into the village's own queue. It is valid until the treatment finishes and
        // the queue is emptied, so it must not be read after the processing calls below.
        const TreatmentJob &job = *f.village().treatment_queue;
        QCOMPARE(job.units, troops({{"spearman", 4}, {"takabara", 6}}));
        QCOMPARE(job.start_time, start);
        QCOMPARE(job.end_time, start + 16000);
        QCOMPARE(job.duration, 16.0);
        QCOMPARE(job.cost, cost);
        // Treated units keep their beds until they are healed.
        QCOMPARE(f.gm->hospital_occupancy(), qint64(14));
        QCOMPARE(f.gm->start_treatment(troops({{"takabara", 1}})).message, BUSY);

        // One millisecond early must heal nobody; reaching the end time exactly is enough.
        f.set_now(start + 15999);
        QVERIFY(!f.gm->process_treatment_queue());
        f.set_now(start + 16000);
        const std::optional<TreatmentJob> finished = f.gm->process_treatment_queue();
        QVERIFY(finished);
        QCOMPARE(finished->units, troops({{"spearman", 4}, {"takabara", 6}}));
        // The healed join the troops at home: takabara 15 + 6 = 21, and spearman gets a new entry.
        QCOMPARE(f.village().troops, troops({{"takabara", 21}, {"spearman", 4}}));
        QVERIFY(!f.village().treatment_queue);
        QCOMPARE(f.gm->hospital_occupancy(), qint64(4));
        // A second call finds the queue empty, so the same units cannot be healed twice.
        QVERIFY(!f.gm->process_treatment_queue());
    }

    void nothing_happens_without_a_game() {
        // No village is set up here, so the calls have to answer with a refusal, nothing, zero and
        // an empty admission instead of reading a state that is absent.
        GameFixture f;
        QVERIFY(!f.gm->start_treatment(troops({{"takabara", 1}})).ok);
        QVERIFY(!f.gm->process_treatment_queue());
        QCOMPARE(f.gm->hospital_occupancy(), qint64(0));
        QVERIFY(f.gm->_deposit_wounded(troops({{"takabara", 1}})).accepted.empty());
    }
};

// Runs with a QCoreApplication and no GUI. The class is declared in a source file, so its
// generated meta-object code has to be included below.
QTEST_GUILESS_MAIN(TestHospital)
#include "test_hospital.moc"
