/*
 * Pins down what a spy mission does, with expected powers, ratios and losses worked out by hand
 * from the shared fixture units. Full missions go through SpyEngine::resolve(), while cleaning,
 * march speed, loss rates and loss sharing are also called on their own, so a failure shows
 * whether a step or the whole is off. Most tests are data driven: a _data slot lists the rows and
 * the slot of the same name runs once for each. The tests are independent of each other; the one
 * piece of shared state is the list of critical messages, which the last test empties before it
 * uses it.
 */
#include "fixture_troops.h"
#include "fixture_units.h"
#include "state/combat/CombatEngine.h"
#include "state/combat/SpyEngine.h"

#include <QtTest>

#include <functional>

// Lets QtTest carry the flags in a data column. It has to stand at global scope and ahead of the
// first addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(SpyResearchFlags)

namespace {

// Starts from default flags and lets the caller's lambda change some of them, so a data row can
// build its flags in the middle of one streamed expression.
SpyResearchFlags flags_with(const std::function<void(SpyResearchFlags &)> &set) {
    SpyResearchFlags flags;
    set(flags);
    return flags;
}

// Catches the start-up check's critical lines.
QStringList critical_lines;
// Qt takes a plain function pointer as message handler, which cannot capture anything; that is why
// the list it fills lives at namespace level.
void collect_critical(QtMsgType type, const QMessageLogContext &, const QString &message) {
    // While this handler is installed, messages of every other level are dropped without being
    // printed.
    if (type == QtCriticalMsg)
        critical_lines.append(message);
}

} // namespace

class TestSpyEngine : public QObject {
    Q_OBJECT

  private slots:
    void unguarded_target();
    // QtTest pairs slots by name: missions_data() runs first and missions() then runs for each row
    // it added. Renaming one without the other breaks the pair.
    void missions_data();
    void missions();
    void tie_of_survivors_goes_to_the_earlier_kind();
    void every_mission_accounts_for_every_spy_data();
    void every_mission_accounts_for_every_spy();
    void research_and_weapon_levels_data();
    void research_and_weapon_levels();
    void guard_bonuses_add_to_one_term_by_term();
    void same_input_same_result_and_inputs_untouched();
    void absurd_counts_stay_in_range();

    void clean_spies_data();
    void clean_spies();
    void group_speed_data();
    void group_speed();
    void group_speed_of_a_row_without_speed();
    void interpolate_losses_data();
    void interpolate_losses();
    void allocate_spy_losses_data();
    void allocate_spy_losses();
    void upgraded_stat_matches_the_combat_engine_on_spy_stats();

    void self_check_passes();
};

// With nobody on guard the mission succeeds unseen and costs nothing. Weapon levels and research
// are left at their defaults here.
void TestSpyEngine::unguarded_target() {
    const SpyResult result = SpyEngine::resolve(test_units(), troops({{"shadow_walker", 2}}), TroopCounts{});
    QVERIFY(result.success);
    QVERIFY(!result.detected);
    // The ratio is a fixed 40 and does not follow from the powers: two walkers bring 2 × 45 = 90
    // against 0. The row "non-spies are left out" expects the same 40.
    QCOMPARE(result.power_ratio, 40.0);
    QCOMPARE(result.attacker_power, 90.0);
    QCOMPARE(result.defender_power, 0.0);
    QCOMPARE(result.engine_version, QStringLiteral("1.1-tuned"));

    QCOMPARE(result.attacker.initial, troops({{"shadow_walker", 2}}));
    QCOMPARE(result.attacker.survivors, troops({{"shadow_walker", 2}}));
    // A kind that lost nobody stays listed with a count of 0, while the wounded list has no
    // entries at all. Code that reads the dead by unit id relies on the entry being there.
    QCOMPARE(result.attacker.dead, troops({{"shadow_walker", 0}}));
    QVERIFY(result.attacker.wounded.empty());
    // The two at the end are the survivors and the returned: whoever survives a mission also comes
    // home.
    QCOMPARE(result.attacker.totals, (SpyTotals{0, 0, 0, 0, 2, 2}));

    QVERIFY(result.defender.initial.empty());
    QVERIFY(result.defender.survivors.empty());
    QVERIFY(result.defender.dead.empty());
    QVERIFY(result.defender.wounded.empty());
    QCOMPARE(result.defender.totals, SpyTotals{});
}

// Each row must stream its values in the order of these columns and with exactly their types,
// hence the qint64() around plain numbers. Powers are sums of count times stat: walkers spy with
// 45 and guard with 20, keepers spy with 30 and guard with 100, eyes spy with 100.
void TestSpyEngine::missions_data() {
    QTest::addColumn<TroopCounts>("attacker");
    QTest::addColumn<TroopCounts>("defender");
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("detected");
    QTest::addColumn<double>("attacker_power");
    QTest::addColumn<double>("defender_power");
    // A whole number of thousandths keeps the rows readable for ratios that have no short decimal
    // form, such as 500 / 450 = 1.111..., written as 1111.
    QTest::addColumn<qint64>("ratio_in_thousandths");
    QTest::addColumn<TroopCounts>("attacker_dead");
    QTest::addColumn<TroopCounts>("defender_dead");

    // 450 against 500: ratio 1.111, rates 0.0985 and 0.2037; the guard loses
    // round(0.49) = 0, the spies round(2.04) = 2.
    QTest::newRow("guard wins narrowly")
        << troops({{"shadow_walker", 10}}) << troops({{"secret_keeper", 5}}) << false << true << 450.0
        << 500.0 << qint64(1111) << troops({{"shadow_walker", 2}}) << troops({{"secret_keeper", 0}});
    // 2450 against 340: ratio 7.206, the spies lose round(0.255) = 0 and the
    // guard round(5 × 0.7162) = 4.
    QTest::newRow("spies win big") << troops({{"royal_eye", 20}, {"shadow_walker", 10}})
                                   << troops({{"secret_keeper", 3}, {"shadow_walker", 2}}) << true << true
                                   << 2450.0 << 340.0 << qint64(7206)
                                   << troops({{"royal_eye", 0}, {"shadow_walker", 0}})
                                   << troops({{"secret_keeper", 3}, {"shadow_walker", 1}});
    // Takabara are no spies, so the attacking power is 0 and the side is left empty. The ratio is
    // then 500, as if the weaker power were 1, which avoids a division by zero. Unlike a mission
    // against no guard, this one is detected and fails.
    QTest::newRow("no spies against a guard")
        << troops({{"takabara", 50}}) << troops({{"secret_keeper", 5}}) << false << true << 0.0 << 500.0
        << qint64(500000) << TroopCounts{} << troops({{"secret_keeper", 0}});
    // Equal powers go to the guard: 60 against 60 (ratio 1, rates 0.12 and
    // 0.15); the guard loses round(0.36) = 0, the spies at least one.
    QTest::newRow("equal powers") << troops({{"secret_keeper", 2}})
                                  << troops({{"shadow_walker", 3}, {"ghost", 3}}) << false << true << 60.0
                                  << 60.0 << qint64(1000) << troops({{"secret_keeper", 1}})
                                  << troops({{"shadow_walker", 0}});
    // 5000 against 20 is a ratio of 250, which takes the rates of 40. The guard loses round(0.95)
    // = 1, and the fifty eyes round(50 × 0.001) = 0.
    QTest::newRow("a lone loser still falls")
        << troops({{"royal_eye", 50}}) << troops({{"shadow_walker", 1}}) << true << true << 5000.0 << 20.0
        << qint64(250000) << troops({{"royal_eye", 0}}) << troops({{"shadow_walker", 1}});
    // 30 against 20: ratio 1.5, the lone guard's rate of 0.3 still costs it its one spy.
    QTest::newRow("a lone beaten guard still falls")
        << troops({{"secret_keeper", 1}}) << troops({{"shadow_walker", 1}}) << true << true << 30.0 << 20.0
        << qint64(1500) << troops({{"secret_keeper", 0}}) << troops({{"shadow_walker", 1}});
    // 120 against 45 gives a loser's rate of about 0.447, which rounds to 0 for a single spy. The
    // minimum of one loss for the beaten side is what makes it fall.
    QTest::newRow("a beaten spy always falls")
        << troops({{"shadow_walker", 1}}) << troops({{"secret_keeper", 1}, {"shadow_walker", 1}}) << false
        << true << 45.0 << 120.0 << qint64(2667) << troops({{"shadow_walker", 1}})
        << troops({{"secret_keeper", 0}, {"shadow_walker", 0}});
    // The spearmen add no power and do not appear among the dead, not even with a count of 0.
    QTest::newRow("non-spies are left out")
        << troops({{"spearman", 10}, {"shadow_walker", 2}}) << TroopCounts{} << true << false << 90.0 << 0.0
        << qint64(40000) << troops({{"shadow_walker", 0}}) << TroopCounts{};
}

void TestSpyEngine::missions() {
    QFETCH(TroopCounts, attacker);
    QFETCH(TroopCounts, defender);
    QFETCH(bool, success);
    QFETCH(bool, detected);
    QFETCH(double, attacker_power);
    QFETCH(double, defender_power);
    QFETCH(qint64, ratio_in_thousandths);
    QFETCH(TroopCounts, attacker_dead);
    QFETCH(TroopCounts, defender_dead);

    const SpyResult result = SpyEngine::resolve(test_units(), attacker, defender);
    QCOMPARE(result.success, success);
    QCOMPARE(result.detected, detected);
    QCOMPARE(result.attacker_power, attacker_power);
    QCOMPARE(result.defender_power, defender_power);
    // The ratio is the stronger power over the weaker, whichever side wins, so it is compared as
    // rounded thousandths without a sign of who was ahead.
    QCOMPARE(to_decimals(result.power_ratio, 3), ratio_in_thousandths);
    QCOMPARE(result.attacker.dead, attacker_dead);
    QCOMPARE(result.defender.dead, defender_dead);
}

void TestSpyEngine::tie_of_survivors_goes_to_the_earlier_kind() {
    // 3 keepers and 2 walkers lose 4: 2 and 1 in proportion, then one each
    // is left and the remaining loss falls on the keepers, the earlier key.
    const SpyLossAllocation allocation =
        SpyEngine::allocate_spy_losses(troops({{"secret_keeper", 3}, {"shadow_walker", 2}}), 4);
    QCOMPARE(allocation.dead, troops({{"secret_keeper", 3}, {"shadow_walker", 1}}));
    QCOMPARE(allocation.survivors, troops({{"secret_keeper", 0}, {"shadow_walker", 1}}));
}

// These rows carry no expected numbers. They only have to be varied, since the test checks rules
// that hold for every mission.
void TestSpyEngine::every_mission_accounts_for_every_spy_data() {
    QTest::addColumn<TroopCounts>("attacker");
    QTest::addColumn<TroopCounts>("defender");
    QTest::addColumn<SpyResearchFlags>("flags");

    const SpyResearchFlags none;
    QTest::newRow("unguarded") << troops({{"royal_eye", 7}}) << TroopCounts{} << none;
    QTest::newRow("guarded") << troops({{"royal_eye", 7}, {"shadow_walker", 13}})
                             << troops({{"secret_keeper", 9}, {"royal_eye", 2}}) << none;
    QTest::newRow("every flag") << troops({{"shadow_walker", 40}, {"secret_keeper", 3}, {"royal_eye", 1}})
                                << troops({{"secret_keeper", 11}, {"shadow_walker", 5}})
                                << flags_with([](auto &f) {
                                       f.has_i4 = f.has_i6 = f.has_i8 = true;
                                       f.has_i10_attacker = f.has_i10_defender = true;
                                   });
    QTest::newRow("a crowd against one")
        << troops({{"shadow_walker", 500}}) << troops({{"royal_eye", 1}}) << none;
    // 50000 against 45 is a ratio above 1111, far beyond the last anchor at 40.
    QTest::newRow("one against a crowd")
        << troops({{"shadow_walker", 1}}) << troops({{"secret_keeper", 500}}) << none;
    // Negative and zero counts, a unit the table does not know and troops that are no spies: the
    // eyes are left on one side and the walkers on the other.
    QTest::newRow("odd records") << troops({{"shadow_walker", -3}, {"ghost", 4}, {"royal_eye", 6}})
                                 << troops({{"catapult", 2}, {"secret_keeper", 0}, {"shadow_walker", 8}})
                                 << none;
}

// Checks the bookkeeping of a mission: every spy sent or on guard ends up either dead or
// surviving, both in the totals and kind by kind.
void TestSpyEngine::every_mission_accounts_for_every_spy() {
    QFETCH(TroopCounts, attacker);
    QFETCH(TroopCounts, defender);
    QFETCH(SpyResearchFlags, flags);

    const SpyResult result = SpyEngine::resolve(test_units(), attacker, defender, {}, {}, flags);
    // Pairs each side of the result with the record it came from, so both sides go through the
    // same checks.
    const std::pair<const SpySideResult *, const TroopCounts *> sides[] = {{&result.attacker, &attacker},
                                                                           {&result.defender, &defender}};
    for (const auto &[side, given] : sides) {
        // The starting numbers are the cleaned record, not the given one, so the sums below are
        // not upset by negative counts or by other troops.
        QCOMPARE(side->initial, SpyEngine::clean_spies(test_units(), *given));
        QVERIFY(side->wounded.empty());
        QCOMPARE(side->totals.wounded, 0);
        QCOMPARE(side->totals.captured, 0);
        QCOMPARE(side->totals.fled, 0);
        QCOMPARE(side->totals.dead, SpyEngine::_count_spies(side->dead));
        QCOMPARE(side->totals.survivors, SpyEngine::_count_spies(side->survivors));
        QCOMPARE(side->totals.returned, side->totals.survivors);
        QCOMPARE(side->totals.dead + side->totals.survivors, SpyEngine::_count_spies(side->initial));
        // Both lookups need an entry for each starting kind, even where its count is 0.
        for (const auto &[unit_id, count] : side->initial)
            QCOMPARE(side->dead.at(unit_id) + side->survivors.at(unit_id), count);
    }
    // Whoever loses a detected fight loses at least one spy.
    if (result.detected) {
        const SpySideResult &loser = result.success ? result.defender : result.attacker;
        // A side can lose a detected fight without having a single spy, as in the missions row "no
        // spies against a guard"; then there is nobody to fall.
        if (SpyEngine::_count_spies(loser.initial) > 0)
            QVERIFY(loser.totals.dead >= 1);
    }
}

void TestSpyEngine::research_and_weapon_levels_data() {
    QTest::addColumn<qint64>("keepers");
    // The levels use the same type as troop counts, a number for each unit id, so an empty
    // TroopCounts serves as "no levels" in the rows below.
    QTest::addColumn<TroopCounts>("attacker_levels");
    QTest::addColumn<TroopCounts>("defender_levels");
    QTest::addColumn<SpyResearchFlags>("flags");
    QTest::addColumn<double>("attacker_power");
    QTest::addColumn<double>("defender_power");
    QTest::addColumn<bool>("success");
    QTest::addColumn<qint64>("walkers_lost");
    QTest::addColumn<qint64>("keepers_lost");

    // 61 shadow walkers (2745) against 10 secret keepers (1000): ratio 2.745,
    // rates 0.0288 and 0.4545: round(1.76) = 2 walkers and round(4.55) = 5
    // keepers fall.
    const TroopCounts none;
    const SpyResearchFlags plain;
    QTest::newRow("plain") << qint64(10) << none << none << plain << 2745.0 << 1000.0 << true << qint64(2)
                           << qint64(5);
    // Without I6 the walkers lose round(1.76) = 2. With it they lose 1, while the powers and the
    // guard's losses stay as they were.
    QTest::newRow("I6 spares winning spies")
        << qint64(10) << none << none << flags_with([](auto &f) { f.has_i6 = true; }) << 2745.0 << 1000.0
        << true << qint64(1) << qint64(5);
    // A tenth more spying power: 2745 × 1.1 = 3019.5.
    QTest::newRow("I10 sharpens the spies")
        << qint64(10) << none << none << flags_with([](auto &f) { f.has_i10_attacker = true; }) << 3019.5
        << 1000.0 << true << qint64(2) << qint64(5);
    // A tenth more for the guard, 1100, brings the ratio down to 2.495. The keepers' rate drops to
    // about 0.43, so 4 of them fall and not 5.
    QTest::newRow("I4") << qint64(10) << none << none << flags_with([](auto &f) { f.has_i4 = true; })
                        << 2745.0 << 1100.0 << true << qint64(2) << qint64(4);
    QTest::newRow("I8") << qint64(10) << none << none << flags_with([](auto &f) { f.has_i8 = true; })
                        << 2745.0 << 1150.0 << true << qint64(2) << qint64(4);
    // The bonuses are summed before they are applied: 1 + 0.1 + 0.15 + 0.1 = 1.35, hence 1350.
    // Multiplying them one after another would give 1391.5.
    QTest::newRow("the guard's bonuses add up") << qint64(10) << none << none << flags_with([](auto &f) {
        f.has_i4 = f.has_i8 = f.has_i10_defender = true;
    }) << 2745.0 << 1350.0 << true << qint64(2) << qint64(4);
    // Level 20 doubles both powers, so the ratio and with it the losses equal those of the plain
    // row. The guard's level for walkers changes nothing, as no walkers stand guard.
    QTest::newRow("weapon levels") << qint64(10) << weapon_levels({{"shadow_walker", 20}})
                                   << weapon_levels({{"secret_keeper", 20}, {"shadow_walker", 20}}) << plain
                                   << 5490.0 << 2000.0 << true << qint64(2) << qint64(5);
    // 30 keepers (3000) hold: ratio 1.093, the walkers lose round(11.98) = 12.
    QTest::newRow("the guard holds") << qint64(30) << none << none << plain << 2745.0 << 3000.0 << false
                                     << qint64(12) << qint64(3);
    // I6 lowers the losses of spies who win. Here they are beaten, and the numbers are those of
    // the row above.
    QTest::newRow("I6 does not help beaten spies")
        << qint64(30) << none << none << flags_with([](auto &f) { f.has_i6 = true; }) << 2745.0 << 3000.0
        << false << qint64(12) << qint64(3);
}

void TestSpyEngine::research_and_weapon_levels() {
    QFETCH(qint64, keepers);
    QFETCH(TroopCounts, attacker_levels);
    QFETCH(TroopCounts, defender_levels);
    QFETCH(SpyResearchFlags, flags);
    QFETCH(double, attacker_power);
    QFETCH(double, defender_power);
    QFETCH(bool, success);
    QFETCH(qint64, walkers_lost);
    QFETCH(qint64, keepers_lost);

    const SpyResult result =
        SpyEngine::resolve(test_units(), troops({{"shadow_walker", 61}}),
                           troops({{"secret_keeper", keepers}}), attacker_levels, defender_levels, flags);
    QCOMPARE(result.attacker_power, attacker_power);
    QCOMPARE(result.defender_power, defender_power);
    QCOMPARE(result.success, success);
    QCOMPARE(result.attacker.dead, troops({{"shadow_walker", walkers_lost}}));
    QCOMPARE(result.defender.dead, troops({{"secret_keeper", keepers_lost}}));
}

void TestSpyEngine::guard_bonuses_add_to_one_term_by_term() {
    // 53 walkers (2385) against 60 walkers guarding (1200) with I4 and I10:
    // (1 + 0.1) + 0.1 lies a hair above 1 + (0.1 + 0.1), so the ratio lands a
    // hair below 1.65625 and the loss of 60 × 0.325 = 19.5 a hair below the
    // half: 19 guards fall, not 20. A server adding from 1 gets the same.
    const SpyResult result =
        SpyEngine::resolve(test_units(), troops({{"shadow_walker", 53}}), troops({{"shadow_walker", 60}}), {},
                           {}, flags_with([](auto &f) { f.has_i4 = f.has_i6 = f.has_i10_defender = true; }));
    // The order of the additions is the point: it has to be the one the engine uses, down to the
    // last bit.
    const double factor = (1.0 + 0.1) + 0.1;
    // Makes sure the two orders really give different doubles; if they were equal, the test could
    // not tell one from the other.
    QVERIFY(factor != 1.0 + (0.1 + 0.1));
    // Compared with == on purpose, because QCOMPARE lets doubles differ by a tiny relative amount
    // and would accept either order.
    QVERIFY(result.defender_power == 1200.0 * factor);
    QVERIFY(result.success);
    QCOMPARE(result.defender.survivors, troops({{"shadow_walker", 41}}));
    QCOMPARE(result.defender.totals.dead, qint64(19));
}

void TestSpyEngine::same_input_same_result_and_inputs_untouched() {
    const TroopCounts attacker = troops({{"royal_eye", 12}, {"spearman", 4}, {"shadow_walker", -2}});
    const TroopCounts defender = troops({{"secret_keeper", 6}, {"royal_eye", 3}});
    const WeaponLevels attacker_levels = weapon_levels({{"royal_eye", 6}});
    const WeaponLevels defender_levels = weapon_levels({{"secret_keeper", 9}});
    // Taken before the first call, to compare the inputs with afterwards.
    const TroopCounts copies[] = {attacker, defender, attacker_levels, defender_levels};
    SpyResearchFlags flags;
    flags.has_i6 = true;
    flags.has_i8 = true;

    const SpyResult first =
        SpyEngine::resolve(test_units(), attacker, defender, attacker_levels, defender_levels, flags);
    const SpyResult second =
        SpyEngine::resolve(test_units(), attacker, defender, attacker_levels, defender_levels, flags);
    // Compares the results as a whole, so a difference in any field that operator== covers is
    // caught, not just in the ones tested elsewhere.
    QVERIFY(first == second);
    QCOMPARE(attacker, copies[0]);
    QCOMPARE(defender, copies[1]);
    QCOMPARE(attacker_levels, copies[2]);
    QCOMPARE(defender_levels, copies[3]);
}

// Two kinds at the largest qint64 have a sum that does not fit the type. A total that wrapped
// around would show up as a negative number, which is what the checks look for; the exact losses
// are left open.
void TestSpyEngine::absurd_counts_stay_in_range() {
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    const TroopCounts swarm = troops({{"shadow_walker", most}, {"royal_eye", most}});
    const TroopCounts watch = troops({{"secret_keeper", most}, {"shadow_walker", most}});
    const SpyResult result = SpyEngine::resolve(test_units(), swarm, watch);
    QVERIFY(result.detected);
    for (const SpySideResult *side : {&result.attacker, &result.defender}) {
        QVERIFY(side->totals.dead >= 0);
        QVERIFY(side->totals.survivors >= 0);
        for (const auto &[unit_id, count] : side->survivors)
            QVERIFY(count >= 0);
    }
    QVERIFY(SpyEngine::group_speed(test_units(), swarm) > 0.0);
}

void TestSpyEngine::clean_spies_data() {
    QTest::addColumn<TroopCounts>("record");
    QTest::addColumn<TroopCounts>("expected");
    QTest::newRow("empty") << TroopCounts{} << TroopCounts{};
    QTest::newRow("keeps the order") << troops({{"royal_eye", 2}, {"shadow_walker", 5}, {"secret_keeper", 1}})
                                     << troops(
                                            {{"royal_eye", 2}, {"shadow_walker", 5}, {"secret_keeper", 1}});
    // Spearmen and catapults are in no spy's trade, the ghost has no row in the table, and the
    // counts of 0 and -1 are no spies to send. Only the keepers pass.
    QTest::newRow("drops the rest") << troops({{"spearman", 9},
                                               {"ghost", 3},
                                               {"royal_eye", 0},
                                               {"shadow_walker", -1},
                                               {"secret_keeper", 4},
                                               {"catapult", 2}})
                                    << troops({{"secret_keeper", 4}});
}

void TestSpyEngine::clean_spies() {
    QFETCH(TroopCounts, record);
    QFETCH(TroopCounts, expected);
    QCOMPARE(SpyEngine::clean_spies(test_units(), record), expected);
    // Both functions have to give the same answer for every record, so each row is run through the
    // two of them.
    QCOMPARE(SpyEngine::extract_spies(test_units(), record), expected);
}

// The speed of a group is the average over its spies weighted by count, not the speed of the
// slowest: walkers march at 100, eyes at 70 and keepers at 55. A record without spies falls back
// to 100.
void TestSpyEngine::group_speed_data() {
    QTest::addColumn<TroopCounts>("record");
    QTest::addColumn<double>("expected");
    QTest::newRow("no spies") << troops({{"light_cav", 10}}) << 100.0;
    QTest::newRow("empty") << TroopCounts{} << 100.0;
    QTest::newRow("walker and eye") << troops({{"shadow_walker", 1}, {"royal_eye", 1}}) << 85.0;
    // Three walkers and one keeper: 355 / 4 = 88.75. An average over kinds would give 77.5.
    QTest::newRow("by count") << troops({{"shadow_walker", 3}, {"secret_keeper", 1}}) << (300.0 + 55.0) / 4.0;
    QTest::newRow("other troops do not slow spies") << troops({{"catapult", 50}, {"royal_eye", 2}}) << 70.0;
}

void TestSpyEngine::group_speed() {
    QFETCH(TroopCounts, record);
    QFETCH(double, expected);
    QCOMPARE(SpyEngine::group_speed(test_units(), record), expected);
}

void TestSpyEngine::group_speed_of_a_row_without_speed() {
    // A spy kind the table gives no speed marches at 100.
    UnitTable units = test_units();
    // Changes a copy of the table, so the other tests keep the eye's usual speed. A speed of 0
    // counts as none given.
    units[QStringLiteral("royal_eye")].speed = 0;
    QCOMPARE(SpyEngine::group_speed(units, troops({{"secret_keeper", 1}, {"royal_eye", 1}})),
             (55.0 + 100.0) / 2);
    QCOMPARE(SpyEngine::group_speed(units, troops({{"royal_eye", 3}})), 100.0);
}

void TestSpyEngine::interpolate_losses_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("winner");
    QTest::addColumn<double>("loser");
    // The expected values come from the engine's own table, so these rows prove that an anchor is
    // met exactly, not that the anchors are right. The rows with written-out numbers below tie
    // them down further.
    for (const SpyLossAnchor &anchor : SpyEngine::ANCHORS)
        QTest::addRow("at %g", anchor.ratio) << anchor.ratio << anchor.winner << anchor.loser;
    QTest::newRow("2.5") << 2.5 << 0.0325 << 0.43;
    // Lies between the anchors at 1.1 (rates 0.1 and 0.2) and 1.25 (0.08 and 0.25), which are 0.15
    // apart. At 1.1111 the line between them gives about 0.0985 and 0.2037.
    QTest::newRow("1.111") << 500.0 / 450.0 << 0.1 - 0.02 * (500.0 / 450.0 - 1.1) / 0.15
                           << 0.2 + 0.05 * (500.0 / 450.0 - 1.1) / 0.15;
    // Outside 1 to 40 the rates stay at those of the nearest end; they are not extended along the
    // line.
    QTest::newRow("below 1 reads as 1") << 0.3 << 0.12 << 0.15;
    QTest::newRow("zero") << 0.0 << 0.12 << 0.15;
    QTest::newRow("above 40 reads as 40") << 1000.0 << 0.001 << 0.95;
}

void TestSpyEngine::interpolate_losses() {
    QFETCH(double, ratio);
    QFETCH(double, winner);
    QFETCH(double, loser);
    const SpyLossRates rates = SpyEngine::interpolate_losses(ratio);
    QCOMPARE(rates.winner, winner);
    QCOMPARE(rates.loser, loser);
}

void TestSpyEngine::allocate_spy_losses_data() {
    QTest::addColumn<TroopCounts>("spies");
    QTest::addColumn<qint64>("losses");
    QTest::addColumn<TroopCounts>("dead");

    const TroopCounts mixed = troops({{"shadow_walker", 5}, {"royal_eye", 3}, {"secret_keeper", 2}});
    QTest::newRow("none lost") << mixed << qint64(0)
                               << troops({{"shadow_walker", 0}, {"royal_eye", 0}, {"secret_keeper", 0}});
    // A negative loss counts as none, so nobody is brought back to life.
    QTest::newRow("negative loss") << mixed << qint64(-3)
                                   << troops({{"shadow_walker", 0}, {"royal_eye", 0}, {"secret_keeper", 0}});
    // Half of 5, 3 and 2 is 2.5, 1.5 and 1, cut to 2, 1 and 1. The one loss still open goes to the
    // walkers, who have the most left: 3 against 2 and 1.
    QTest::newRow("in proportion") << mixed << qint64(5)
                                   << troops({{"shadow_walker", 3}, {"royal_eye", 1}, {"secret_keeper", 1}});
    // Shares 0.5, 0.3, 0.2 of 1 are all cut to 0; the largest group loses one.
    QTest::newRow("one to the largest")
        << mixed << qint64(1) << troops({{"shadow_walker", 1}, {"royal_eye", 0}, {"secret_keeper", 0}});
    // The loss is capped at the ten spies there are, so no group ends below 0.
    QTest::newRow("more than there are")
        << mixed << qint64(50) << troops({{"shadow_walker", 5}, {"royal_eye", 3}, {"secret_keeper", 2}});
    // There is no total to take shares of, and the answer is an empty list whatever the loss.
    QTest::newRow("nobody to lose") << TroopCounts{} << qint64(4) << TroopCounts{};
}

void TestSpyEngine::allocate_spy_losses() {
    QFETCH(TroopCounts, spies);
    QFETCH(qint64, losses);
    QFETCH(TroopCounts, dead);

    const SpyLossAllocation allocation = SpyEngine::allocate_spy_losses(spies, losses);
    QCOMPARE(allocation.dead, dead);
    for (const auto &[unit_id, count] : spies)
        QCOMPARE(allocation.survivors.at(unit_id), count - dead.at(unit_id));
}

// The two engines each have an upgraded_stat() of their own. Trying each spy kind, both spy stats
// and levels that include 0 and a negative one keeps them from drifting apart.
void TestSpyEngine::upgraded_stat_matches_the_combat_engine_on_spy_stats() {
    for (const char *unit_id : {"shadow_walker", "secret_keeper", "royal_eye"})
        for (const char *key : {"spy_power", "counter_spy_power"})
            for (qint64 level : {0, 1, 7, 20, -3}) {
                const WeaponLevels levels = weapon_levels({{unit_id, level}});
                QCOMPARE(SpyEngine::upgraded_stat(test_units(), QString::fromLatin1(unit_id),
                                                  QString::fromLatin1(key), levels),
                         CombatEngine::upgraded_stat(test_units(), QString::fromLatin1(unit_id),
                                                     QString::fromLatin1(key), levels));
            }
    // An unknown unit has a stat of 0, so it adds no power.
    QCOMPARE(SpyEngine::upgraded_stat(test_units(), QStringLiteral("ghost"), QStringLiteral("spy_power"), {}),
             0.0);
    // A bonus of 1.0 means one whole extra share of the stat, the doubling that the "weapon
    // levels" row relies on. A negative level takes nothing away.
    QCOMPARE(SpyEngine::armory_bonus(20.0), 1.0);
    QCOMPARE(SpyEngine::armory_bonus(-1.0), 0.0);
}

// Runs the engine's own check on the fixture table and expects it to return true without reporting
// anything critical.
void TestSpyEngine::self_check_passes() {
    critical_lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect_critical);
    const bool matched = SpyEngine::_validate_spy_engine_invariants(test_units());
    // The old handler goes back before any check, because a failing QVERIFY leaves the function at
    // once and would otherwise leave the collecting handler in place.
    qInstallMessageHandler(previous);
    // Comes before the check of the return value, so that a failure prints the messages themselves
    // and not just that something did not match.
    QVERIFY2(critical_lines.isEmpty(), qPrintable(critical_lines.join('\n')));
    QVERIFY(matched);
}

// No application object is created; nothing here waits on an event loop.
QTEST_APPLESS_MAIN(TestSpyEngine)
#include "test_spy_engine.moc"
