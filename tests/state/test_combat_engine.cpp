/*
 * Runs whole battles through CombatEngine::resolve and checks outcome, rounds, losses and the fate
 * of the troops. Some tests pin exact figures for a sample battle and for chosen match-ups; others
 * compare two battles that differ in one setting, so that the difference shows what the setting
 * does. A third kind rebuilds the expected survivors from the round-by-round losses and holds for
 * whatever armies are given. Armies are records of unit id to count, contexts start from their
 * defaults and change only the named fields, and the unit table is passed in on each call. The
 * last test runs the engine's own check and listens for its critical messages.
 */
#include "fixture_troops.h"
#include "fixture_units.h"
#include "state/combat/CombatEngine.h"

#include <QtTest>

#include <functional>

// Lets contexts and totals be used as QtTest data columns.
Q_DECLARE_METATYPE(CombatContext)
Q_DECLARE_METATYPE(CombatTotals)

namespace {

// The sample battle the game checks itself against at start-up.
TroopCounts sample_attacker() {
    // 49 soldiers in all, against 44 on the other side; the totals expected of the sample battle
    // must add up to these.
    return troops({{"takabara", 40}, {"royal_archer", 5}, {"parthian_cav", 4}});
}

TroopCounts sample_defender() {
    return troops({{"spearman", 35}, {"pigan_zarrin", 8}, {"war_elephant", 1}});
}

// Starts from a default context and lets the caller change single fields. A row therefore shows
// just what sets it apart, and every field it does not name keeps its default.
CombatContext with(const std::function<void(CombatContext &)> &set) {
    CombatContext context;
    set(context);
    return context;
}

// Negative counts are taken as nobody, as the engine is expected to do. A record of 45, 3, -4 and
// 2 has 50 heads, not 46.
qint64 normalised_head_count(const TroopCounts &record) {
    qint64 head_count = 0;
    for (const auto &[unit_id, count] : record)
        head_count += std::max<qint64>(count, 0);
    return head_count;
}

// Adds up the fates a soldier can meet. If the sum differs from the head count that went in,
// someone was lost or counted twice.
qint64 accounted(const CombatTotals &totals) {
    return totals.dead + totals.wounded + totals.captured + totals.fled + totals.returned;
}

// Keeps the order of the record, so comparing two of these lists checks the order of the units as
// well as their presence.
QList<QString> ids_of(const TroopCounts &record) {
    QList<QString> ids;
    for (const auto &[unit_id, count] : record)
        ids.append(unit_id);
    return ids;
}

// Catches the start-up check's critical lines.
QStringList critical_lines;
// Has to be a plain function, because qInstallMessageHandler takes a function pointer and a
// capturing lambda would not convert to one. That is also why the list it fills lives at namespace
// scope. Messages of other kinds are dropped while it is installed.
void collect_critical(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtCriticalMsg)
        critical_lines.append(message);
}

} // namespace

// QtTest runs the private slots in the order they are declared and calls a slot once per row of
// the function with the same name and the ending _data. A new table test needs both halves under
// matching names.
class TestCombatEngine : public QObject {
    Q_OBJECT

  private slots:
    void sample_battle();
    void sample_round_one();
    void battle_outcomes_data();
    void battle_outcomes();
    void catapult_fates_data();
    void catapult_fates();
    void every_battle_accounts_for_every_soldier_data();
    void every_battle_accounts_for_every_soldier();
    void contexts_shape_round_one_data();
    void contexts_shape_round_one();
    void morale_effects_fall_on_the_enemy();
    void catapults_under_fire_data();
    void catapults_under_fire();
    void equal_standing_goes_to_the_defender();
    void fights_with_the_table_it_is_given();
    void unknown_units_fight_as_unarmed_infantry();
    void losing_rebels_are_never_captured();
    void same_input_same_result_and_inputs_untouched();
    void absurd_counts_stay_in_range();

    void self_check_passes();
};

void TestCombatEngine::sample_battle() {
    const CombatResult result = CombatEngine::resolve(test_units(), sample_attacker(), sample_defender());

    QCOMPARE(result.rounds.size(), std::size_t(8));
    // Morale is compared in whole hundredths, so 1891 means 18.91 and 8541 means 85.41. This keeps
    // the expected values readable and free of floating-point noise.
    QCOMPARE(to_decimals(result.rounds.back().attacker_morale, 2), 1891);
    QCOMPARE(to_decimals(result.rounds.back().defender_morale, 2), 8541);
    QCOMPARE(result.attacker.state, QStringLiteral("COLLAPSED"));
    QCOMPARE(result.defender.state, QStringLiteral("STABLE"));
    // The morale of a side is the one after the last round, compared unrounded; the rout that
    // follows does not move it.
    QCOMPARE(result.attacker.morale, result.rounds.back().attacker_morale);
    QCOMPARE(result.defender.morale, result.rounds.back().defender_morale);
    QCOMPARE(result.winner, QStringLiteral("defender"));
    QVERIFY(!result.attacker_won);

    // Both rows account for everyone: 26 + 11 + 6 + 0 + 6 = 49 attackers and 5 + 8 + 0 + 0 + 31 =
    // 44 defenders.
    QCOMPARE(result.attacker.totals, (CombatTotals{26, 11, 6, 0, 6}));
    QCOMPARE(result.defender.totals, (CombatTotals{5, 8, 0, 0, 31}));

    // The collapsed attacker ends with 6 takabara and 2 each of the others;
    // the rout takes a quarter, rounded: 2 of the 6 and 1 of each 2.
    QCOMPARE(result.attacker.survivors, troops({{"takabara", 4}, {"royal_archer", 1}, {"parthian_cav", 1}}));
    // The winner suffers no rout. Its 35 - 22 = 13 missing spearmen are exactly the 5 + 8 of the
    // totals above.
    QCOMPARE(result.defender.survivors, troops({{"spearman", 22}, {"pigan_zarrin", 8}, {"war_elephant", 1}}));
    // Final power is a plain head count of the survivors, 4 + 1 + 1 and 22 + 8 + 1, without
    // weighting by unit strength.
    QCOMPARE(result.attacker_final_power, 6);
    QCOMPARE(result.defender_final_power, 31);
    QCOMPARE(result.breach, 0.0);
    QCOMPARE(result.wall_damage, 0);
    QCOMPARE(result.engine_version, QStringLiteral("1.1-tuned"));
}

void TestCombatEngine::sample_round_one() {
    const CombatResult result = CombatEngine::resolve(test_units(), sample_attacker(), sample_defender());
    // front() on an empty list of rounds is undefined, so this has to come first.
    QVERIFY(!result.rounds.empty());
    const CombatRound &round = result.rounds.front();

    QCOMPARE(round.round, 1);
    // A unit that lost nobody is still listed, with 0. Leaving it out would make the records
    // unequal.
    QCOMPARE(round.attacker_losses, troops({{"takabara", 6}, {"royal_archer", 0}, {"parthian_cav", 0}}));
    QCOMPARE(round.defender_losses, troops({{"spearman", 2}, {"pigan_zarrin", 0}, {"war_elephant", 0}}));
    // Pressure is compared in thousandths: 0.714 against 1.542. The side under the greater
    // pressure, the attacker, loses 6 while the defender loses 2.
    QCOMPARE(to_decimals(round.attacker_pressure, 3), 714);
    QCOMPARE(to_decimals(round.defender_pressure, 3), 1542);
    QCOMPARE(to_decimals(round.attacker_morale, 2), 9390);
    // The defender begins at 105, not 100, so it can stand at 102.35 after a round that has
    // already cost it morale.
    QCOMPARE(to_decimals(round.defender_morale, 2), 10235);
    // Rounds are numbered from 1 without gaps, so the number is the index plus one.
    for (std::size_t i = 0; i < result.rounds.size(); ++i)
        QCOMPARE(result.rounds[i].round, int(i) + 1);
}

// Each row gives two armies and a defender context, then the number of rounds, the winner, the
// breach in ten-thousandths, the wall damage and the state of each side. The attacker's context
// stays at its defaults throughout.
void TestCombatEngine::battle_outcomes_data() {
    QTest::addColumn<TroopCounts>("attacker");
    QTest::addColumn<TroopCounts>("defender");
    QTest::addColumn<CombatContext>("defender_context");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<QString>("winner");
    QTest::addColumn<qint64>("breach_in_ten_thousandths");
    QTest::addColumn<qint64>("wall_damage");
    QTest::addColumn<QString>("attacker_state");
    QTest::addColumn<QString>("defender_state");

    const TroopCounts nobody;
    const CombatContext plain;
    // A side without troops loses before any round is fought, and both states stay STABLE because
    // nobody broke.
    QTest::newRow("empty attacker") << nobody << sample_defender() << plain << 0 << "defender" << qint64(0)
                                    << qint64(0) << "STABLE"
                                    << "STABLE";
    QTest::newRow("empty defender") << sample_attacker() << nobody << plain << 0 << "attacker" << qint64(0)
                                    << qint64(0) << "STABLE"
                                    << "STABLE";
    // With nobody on either side the attacker wins: an empty defender outweighs an empty attacker.
    // Testing the attacker for emptiness first would turn this row round.
    QTest::newRow("both empty") << nobody << nobody << plain << 0 << "attacker" << qint64(0) << qint64(0)
                                << "STABLE"
                                << "STABLE";
    // Zero and negative counts are the same as no troops, so this ends like the row with both
    // sides empty.
    QTest::newRow("only zero counts") << troops({{"takabara", 0}}) << troops({{"spearman", -5}}) << plain << 0
                                      << "attacker" << qint64(0) << qint64(0) << "STABLE"
                                      << "STABLE";
    // The breach is worked out even though no round is fought: 0.6872 of the wall, for a damage of
    // one level.
    QTest::newRow("30 catapults break an empty wall 1")
        << troops({{"catapult", 30}}) << nobody << with([](CombatContext &c) { c.wall_level = 1; }) << 0
        << "attacker" << qint64(6872) << qint64(1) << "STABLE"
        << "STABLE";
    // Same catapults and same wall as above, but outside a city the wall plays no part, so breach
    // and damage are both 0.
    QTest::newRow("30 catapults outside a city breach nothing")
        << troops({{"catapult", 30}}) << nobody << with([](CombatContext &c) {
               c.wall_level = 1;
               c.is_city_battle = false;
           })
        << 0 << "attacker" << qint64(0) << qint64(0) << "STABLE"
        << "STABLE";
    // The defender begins at 105 - 83 = 22, too low for a round to start. No fighting means nobody
    // breaks, and the win stays with the defender although its morale is the poor one.
    QTest::newRow("defender morale -83 fights no round")
        << sample_attacker() << sample_defender()
        << with([](CombatContext &c) { c.defender_morale_bonus = -83; }) << 0 << "defender" << qint64(0)
        << qint64(0) << "STABLE"
        << "STABLE";
    QTest::newRow("defender morale -100 fights no round")
        << sample_attacker() << sample_defender()
        << with([](CombatContext &c) { c.defender_morale_bonus = -100; }) << 0 << "defender" << qint64(0)
        << qint64(0) << "STABLE"
        << "STABLE";
    // One round is enough to end this, and the attacker is SHATTERED, not merely COLLAPSED, which
    // later decides that nobody of it comes home.
    QTest::newRow("catapults alone against fire archers")
        << troops({{"catapult", 10}}) << troops({{"fire_arrow", 10}}) << plain << 1 << "defender" << qint64(0)
        << qint64(0) << "SHATTERED"
        << "STABLE";
    // Equal armies that neither break nor run out fight all nine rounds, and a battle left
    // undecided goes to the defender.
    QTest::newRow("the rounds run out") << troops({{"spearman", 100}}) << troops({{"spearman", 100}}) << plain
                                        << 9 << "defender" << qint64(0) << qint64(0) << "STABLE"
                                        << "STABLE";
    QTest::newRow("the sample") << sample_attacker() << sample_defender() << plain << 8 << "defender"
                                << qint64(0) << qint64(0) << "COLLAPSED"
                                << "STABLE";
    // Both sides break: the larger standing (head count × morale) wins.
    QTest::newRow("both collapse, the attacker stands taller")
        << troops({{"pigan_zarrin", 20}}) << troops({{"parthian_cav", 20}}) << plain << 8 << "attacker"
        << qint64(0) << qint64(0) << "COLLAPSED"
        << "COLLAPSED";
    // The counterpart of the row above: again both sides collapse, but here the defender's head
    // count times morale is the larger, so a collapse does not by itself cost a side the battle.
    QTest::newRow("both collapse, the defender stands taller")
        << troops({{"swordsman", 5}}) << troops({{"fire_arrow", 5}}) << plain << 6 << "defender" << qint64(0)
        << qint64(0) << "COLLAPSED"
        << "COLLAPSED";
}

void TestCombatEngine::battle_outcomes() {
    QFETCH(TroopCounts, attacker);
    QFETCH(TroopCounts, defender);
    QFETCH(CombatContext, defender_context);
    QFETCH(int, rounds);
    QFETCH(QString, winner);
    QFETCH(qint64, breach_in_ten_thousandths);
    QFETCH(qint64, wall_damage);
    QFETCH(QString, attacker_state);
    QFETCH(QString, defender_state);

    const CombatResult result = CombatEngine::resolve(test_units(), attacker, defender, {}, defender_context);
    QCOMPARE(result.attacker.state, attacker_state);
    QCOMPARE(result.defender.state, defender_state);
    QCOMPARE(int(result.rounds.size()), rounds);
    QCOMPARE(result.winner, winner);
    // The flag and the winner's name state the same thing twice and must agree in every row.
    QCOMPARE(result.attacker_won, winner == u"attacker");
    QCOMPARE(to_decimals(result.breach, 4), breach_in_ten_thousandths);
    QCOMPARE(result.wall_damage, wall_damage);
}

// The four catapult columns are those burnt in the rounds, wrecked in the retreat, taken by the
// enemy and brought home. They need not add up to the number sent, because catapults lost in the
// rout go into the general pool and show up in the totals alone.
void TestCombatEngine::catapult_fates_data() {
    QTest::addColumn<TroopCounts>("attacker");
    QTest::addColumn<TroopCounts>("defender");
    QTest::addColumn<QString>("attacker_state");
    QTest::addColumn<qint64>("destroyed_combat");
    QTest::addColumn<qint64>("destroyed_rout");
    QTest::addColumn<qint64>("captured");
    QTest::addColumn<qint64>("catapults_home");
    QTest::addColumn<CombatTotals>("attacker_totals");

    // No escort and nothing to hide behind: fire burns 5 in round 1, the rout
    // takes the other 5 into the pool, which a shattered loser splits 1/2/7.
    QTest::newRow("shattered, alone against fire archers")
        << troops({{"catapult", 10}}) << troops({{"fire_arrow", 10}}) << "SHATTERED" << qint64(5) << qint64(0)
        << qint64(0) << qint64(0) << CombatTotals{7, 1, 2, 0, 0};
    // Held off for nine rounds: 20 kept, 18 go home, 1 wrecked, 1 taken.
    QTest::newRow("stable loser keeps most")
        << troops({{"catapult", 20}, {"spearman", 100}}) << troops({{"spearman", 100}}) << "STABLE"
        << qint64(0) << qint64(1) << qint64(1) << qint64(18) << CombatTotals{11, 7, 2, 0, 100};
    // The sample attacker collapses; of its 10 catapults the rout takes 3
    // and of the 7 left 5 go home, 1 is wrecked and 1 taken.
    QTest::newRow("collapsed loser") <<
        [] {
            // A copy of the sample army is changed inside a lambda that is called at once, which
            // keeps the row a single expression. The totals 29 + 12 + 7 + 0 + 11 = 59 cover the 49
            // soldiers and the 10 catapults.
            TroopCounts attacker = sample_attacker();
            attacker[QStringLiteral("catapult")] = 10;
            return attacker;
        }() << sample_defender() << "COLLAPSED"
                                     << qint64(0) << qint64(1) << qint64(1) << qint64(5)
                                     << CombatTotals{29, 12, 7, 0, 11};
}

void TestCombatEngine::catapult_fates() {
    QFETCH(TroopCounts, attacker);
    QFETCH(TroopCounts, defender);
    QFETCH(QString, attacker_state);
    QFETCH(qint64, destroyed_combat);
    QFETCH(qint64, destroyed_rout);
    QFETCH(qint64, captured);
    QFETCH(qint64, catapults_home);
    QFETCH(CombatTotals, attacker_totals);

    const CombatResult result = CombatEngine::resolve(test_units(), attacker, defender);
    // These fates belong to a beaten attacker, so a row in which the attacker wins would be
    // testing something else.
    QVERIFY(!result.attacker_won);
    QCOMPARE(result.attacker.state, attacker_state);
    QCOMPARE(result.attacker.catapults_destroyed_combat, destroyed_combat);
    QCOMPARE(result.attacker.catapults_destroyed_rout, destroyed_rout);
    QCOMPARE(result.attacker.catapults_captured, captured);
    QCOMPARE(result.attacker.survivors.at(QStringLiteral("catapult")), catapults_home);
    QCOMPARE(result.attacker.totals, attacker_totals);

    // The figure for catapults destroyed in combat must be the sum of the round losses, so that a
    // report listing the rounds agrees with its summary.
    qint64 burnt_in_rounds = 0;
    for (const CombatRound &round : result.rounds) {
        // Catapults are reported in every round they were still on the field.
        QVERIFY(round.attacker_losses.contains(QStringLiteral("catapult")));
        burnt_in_rounds += round.attacker_losses.at(QStringLiteral("catapult"));
    }
    QCOMPARE(burnt_in_rounds, destroyed_combat);
    // Seen for the catapult alone, dead, wounded, captured and returned must add up to the number
    // sent. This closes the gap left by the separate counters, which do not include the pool.
    const qint64 catapults = attacker.at(QStringLiteral("catapult"));
    QCOMPARE(result.attacker.dead.at(QStringLiteral("catapult")) +
                 result.attacker.wounded.at(QStringLiteral("catapult")) +
                 result.attacker.captured.at(QStringLiteral("catapult")) + catapults_home,
             catapults);
}

void TestCombatEngine::every_battle_accounts_for_every_soldier_data() {
    QTest::addColumn<TroopCounts>("attacker");
    QTest::addColumn<TroopCounts>("defender");
    QTest::addColumn<CombatContext>("attacker_context");
    QTest::addColumn<CombatContext>("defender_context");

    // Gives every unit of the table a count that looks irregular but is the same on each run.
    // Starting from 7, the first is 7 × 37 % 101 + 3 = 60 and the second 60 × 37 % 101 + 3 = 102.
    // The added constant keeps every count above 0.
    TroopCounts everyone;
    qint64 count = 7;
    for (const auto &[unit_id, unit] : test_units())
        everyone[unit_id] = (count = count * 37 % 101 + 3);
    TroopCounts everyone_else;
    // The running count is carried on from the first army, and with other factors the second army
    // comes out different.
    for (const auto &[unit_id, unit] : test_units())
        everyone_else[unit_id] = (count = count * 53 % 89 + 1);

    const CombatContext plain;
    QTest::newRow("sample") << sample_attacker() << sample_defender() << plain << plain;
    QTest::newRow("empty defender") << sample_attacker() << TroopCounts{} << plain << plain;
    QTest::newRow("catapults alone") << troops({{"catapult", 10}}) << troops({{"fire_arrow", 10}}) << plain
                                     << plain;
    // Sets many options at once on both sides, since the books must balance however the effects
    // combine. Exact figures are not expected here.
    QTest::newRow("every kind, wedge against shield wall, walled city")
        << everyone << everyone_else << with([](CombatContext &c) {
               c.formation = QStringLiteral("cavalry_wedge");
               c.army_attack_bonus = 0.25;
               c.weapon_levels = weapon_levels({{"cataphract", 10}, {"catapult", 20}});
           })
        << with([](CombatContext &c) {
               c.formation = QStringLiteral("shield_wall");
               c.wall_level = 10;
               c.has_m8 = true;
               c.has_m6 = true;
               c.defense_bucket_bonus = 0.1;
               c.weapon_levels = weapon_levels({{"spearman", 5}, {"fire_arrow", 15}});
           });
    QTest::newRow("deep assault overruns a rebel camp")
        << troops({{"pigan_zarrin", 300}, {"medium_cav", 200}, {"catapult", 5}}) << troops({{"takabara", 60}})
        << with([](CombatContext &c) { c.formation = QStringLiteral("deep_assault"); })
        << with([](CombatContext &c) {
               c.is_rebel_battle = true;
               c.is_city_battle = false;
           });
    // The attacker's record holds an id that is missing from the table and a negative count. Its
    // head count is 45 + 3 + 0 + 2 = 50.
    QTest::newRow("phalanx and skirmish line, odd and negative counts")
        << troops({{"spearman", 45}, {"ghost", 3}, {"short_bow", -4}, {"shadow_walker", 2}})
        << troops({{"composite_bow", 33}, {"light_cav", 17}, {"royal_eye", 1}})
        << with([](CombatContext &c) { c.formation = QStringLiteral("phalanx"); })
        << with([](CombatContext &c) { c.formation = QStringLiteral("skirmish_line"); });
    // An unrecognised formation name must still lead to a complete battle with balanced books.
    QTest::newRow("unknown formation, shaken defender")
        << troops({{"swordsman", 120}}) << troops({{"javidan_piade", 40}, {"war_elephant", 3}})
        << with([](CombatContext &c) { c.formation = QStringLiteral("tortoise"); })
        << with([](CombatContext &c) { c.defender_morale_bonus = -60; });
    QTest::newRow("archers against archers")
        << troops({{"royal_archer", 50}}) << troops({{"fire_arrow", 50}}) << plain << plain;
    QTest::newRow("both collapse") << troops({{"pigan_zarrin", 20}}) << troops({{"parthian_cav", 20}})
                                   << plain << plain;
    QTest::newRow("the defender collapses")
        << troops({{"fire_arrow", 60}}) << troops({{"cataphract", 60}}) << plain << plain;
    QTest::newRow("the defender shatters")
        << troops({{"cataphract", 400}}) << troops({{"takabara", 60}}) << plain << plain;
}

// Checks rules that hold for any battle instead of fixed results. The survivors are worked out a
// second time from the given armies and the round losses, which ties the rounds, the states and
// the final records together.
void TestCombatEngine::every_battle_accounts_for_every_soldier() {
    QFETCH(TroopCounts, attacker);
    QFETCH(TroopCounts, defender);
    QFETCH(CombatContext, attacker_context);
    QFETCH(CombatContext, defender_context);

    const CombatResult result =
        CombatEngine::resolve(test_units(), attacker, defender, attacker_context, defender_context);
    QVERIFY(result.winner == u"attacker" || result.winner == u"defender");
    QCOMPARE(result.attacker_won, result.winner == u"attacker");
    QVERIFY(result.rounds.size() <= std::size_t(CombatEngine::MAX_ROUNDS));
    QVERIFY(result.breach >= 0.0 && result.breach <= 0.7);

    // Pairs each side with the record it was given, so that both go through the same checks.
    // Pointers avoid copying the results.
    const std::pair<const CombatSideResult *, const TroopCounts *> sides[] = {{&result.attacker, &attacker},
                                                                              {&result.defender, &defender}};
    for (const auto &[side, given] : sides) {
        // The initial record is kept as given, negative counts included, while the head count in
        // the next check treats those as 0.
        QCOMPARE(side->initial, *given);
        QCOMPARE(accounted(side->totals), normalised_head_count(*given));
        // Nobody is ever reported as fled in these battles; a beaten side's losses go to the dead,
        // the wounded and the captured.
        QVERIFY(side->fled.empty());
        QCOMPARE(side->totals.fled, 0);
        QCOMPARE(side->totals.returned, CombatEngine::_count_troops(side->survivors));
        QCOMPARE(side->totals.dead, CombatEngine::_count_troops(side->dead));
        QCOMPARE(side->totals.wounded, CombatEngine::_count_troops(side->wounded));
        QCOMPARE(side->totals.captured, CombatEngine::_count_troops(side->captured));
        // Each of the four records lists the given ids in the given order, even where a count is
        // 0, so a caller can look a unit up in any of them without asking first.
        for (const TroopCounts *part : {&side->survivors, &side->dead, &side->wounded, &side->captured})
            QCOMPARE(ids_of(*part), ids_of(*given));
        QVERIFY(side->state == u"STABLE" || side->state == u"SHATTERED" || side->state == u"COLLAPSED");
        QVERIFY(side->morale >= 0.0);
    }
    QCOMPARE(result.attacker_final_power, result.attacker.totals.returned);
    QCOMPARE(result.defender_final_power, result.defender.totals.returned);

    // The winner keeps everything the rounds left it, broken or not.
    const bool attacker_won = result.attacker_won;
    // Rebuilds what the rounds left of the winner: the given counts with negatives raised to 0,
    // less the loss of each round.
    TroopCounts left = attacker_won ? attacker : defender;
    for (auto it = left.begin(); it != left.end(); ++it)
        it.value() = std::max<qint64>(it->second, 0);
    for (const CombatRound &round : result.rounds)
        for (const auto &[unit_id, loss] : attacker_won ? round.attacker_losses : round.defender_losses)
            left[unit_id] -= loss;
    QCOMPARE(attacker_won ? result.attacker.survivors : result.defender.survivors, left);

    // The loser: shattered, nobody comes home; collapsed, a quarter (rounded)
    // of what is left is lost; stable, all of it comes home. A beaten
    // attacker's catapults follow their own table.
    TroopCounts loser_left = attacker_won ? defender : attacker;
    // Same reckoning for the loser, which gives the troops present when the rout begins.
    for (auto it = loser_left.begin(); it != loser_left.end(); ++it)
        it.value() = std::max<qint64>(it->second, 0);
    for (const CombatRound &round : result.rounds)
        for (const auto &[unit_id, loss] : attacker_won ? round.defender_losses : round.attacker_losses)
            loser_left[unit_id] -= loss;
    // The casts give both arms the one common type, so the reference binds to the side inside the
    // result and not to a copy.
    const CombatSideResult &loser = attacker_won ? static_cast<const CombatSideResult &>(result.defender)
                                                 : static_cast<const CombatSideResult &>(result.attacker);
    for (const auto &[unit_id, count] : loser_left) {
        // Applies to a beaten attacker alone; catapults of a beaten defender follow the general
        // rule like any other unit.
        if (!attacker_won && unit_id == u"catapult")
            continue;
        // Begins with the stable case, in which everything left comes home, and is lowered for the
        // other two states. std::round takes halves away from zero: 6 left lose round(1.5) = 2 and
        // keep 4, and 2 left lose round(0.5) = 1 and keep 1.
        qint64 expected = count;
        if (loser.state == u"SHATTERED")
            expected = 0;
        else if (loser.state == u"COLLAPSED")
            expected = count - static_cast<qint64>(std::round(static_cast<double>(count) * 0.25));
        QCOMPARE(loser.survivors.at(unit_id), expected);
    }
}

// The factors say how each side's pressure in round one should differ from the same battle with
// default contexts; 1.0 means that the setting leaves it alone.
void TestCombatEngine::contexts_shape_round_one_data() {
    QTest::addColumn<CombatContext>("attacker_context");
    QTest::addColumn<CombatContext>("defender_context");
    QTest::addColumn<double>("attacker_pressure_factor");
    QTest::addColumn<double>("defender_pressure_factor");

    const CombatContext plain;
    QTest::newRow("attack bonus") << with([](CombatContext &c) { c.army_attack_bonus = 0.5; }) << plain << 1.5
                                  << 1.0;
    QTest::newRow("attack bonus is the attacker's alone")
        << plain << with([](CombatContext &c) { c.army_attack_bonus = 0.5; }) << 1.0 << 1.0;
    // 105 - 60 = 45 counts as shaken and costs the defender a tenth of its pressure. The next row
    // starts at 105 - 55 = 50, which is not yet shaken, so the limit lies between the two.
    QTest::newRow("shaken defender") << plain << with([](CombatContext &c) { c.defender_morale_bonus = -60; })
                                     << 1.0 << 0.9;
    QTest::newRow("defender just above shaken")
        << plain << with([](CombatContext &c) { c.defender_morale_bonus = -55; }) << 1.0 << 1.0;
    // Defence works by dividing the enemy's pressure, here by 1.136. The defender's own pressure
    // is not raised.
    QTest::newRow("wall 10") << plain << with([](CombatContext &c) { c.wall_level = 10; }) << 1.0 / 1.136
                             << 1.0;
    QTest::newRow("wall 10 outside a city") << plain << with([](CombatContext &c) {
        c.wall_level = 10;
        c.is_city_battle = false;
    }) << 1.0 << 1.0;
    QTest::newRow("defence bucket") << plain << with([](CombatContext &c) { c.defense_bucket_bonus = 0.2; })
                                    << 1.0 / 1.2 << 1.0;
    // Unlike the wall, this bonus is not tied to a city battle and still divides the attacker's
    // pressure by 1.2.
    QTest::newRow("defence bucket outside a city") << plain << with([](CombatContext &c) {
        c.defense_bucket_bonus = 0.2;
        c.is_city_battle = false;
    }) << 1.0 / 1.2 << 1.0;
    // The same fields that act in the defender's context do nothing in the attacker's, so both
    // factors stay 1.0.
    QTest::newRow("defence keys of the attacker are not read") << with([](CombatContext &c) {
        c.wall_level = 10;
        c.defense_bucket_bonus = 0.2;
        c.defender_morale_bonus = -60;
    }) << plain << 1.0 << 1.0;
}

void TestCombatEngine::contexts_shape_round_one() {
    QFETCH(CombatContext, attacker_context);
    QFETCH(CombatContext, defender_context);
    QFETCH(double, attacker_pressure_factor);
    QFETCH(double, defender_pressure_factor);

    // The round is copied out, because the result it belongs to is a temporary that is gone after
    // this statement. A reference would dangle.
    const CombatRound baseline =
        CombatEngine::resolve(test_units(), sample_attacker(), sample_defender()).rounds.front();
    const CombatResult result = CombatEngine::resolve(test_units(), sample_attacker(), sample_defender(),
                                                      attacker_context, defender_context);
    QVERIFY(!result.rounds.empty());
    // Only round one is compared, as later rounds start from different losses and the factor would
    // no longer stand alone. QCOMPARE on doubles allows for small rounding differences from the
    // multiplication.
    QCOMPARE(result.rounds.front().attacker_pressure, baseline.attacker_pressure * attacker_pressure_factor);
    QCOMPARE(result.rounds.front().defender_pressure, baseline.defender_pressure * defender_pressure_factor);
}

void TestCombatEngine::morale_effects_fall_on_the_enemy() {
    // Horsemen against spearmen: a deep assault changes neither side's
    // pressure here, only how hard the enemy's morale falls.
    const TroopCounts horse = troops({{"light_cav", 50}});
    // The elephants are there to give the attacker's morale a shock, which the second half of the
    // test then softens.
    const TroopCounts spears = troops({{"spearman", 50}, {"war_elephant", 5}});
    const CombatRound plain = CombatEngine::resolve(test_units(), horse, spears).rounds.front();
    const CombatRound deep =
        CombatEngine::resolve(test_units(), horse, spears,
                              with([](CombatContext &c) { c.formation = QStringLiteral("deep_assault"); }))
            .rounds.front();
    QCOMPARE(deep.attacker_pressure, plain.attacker_pressure);
    QCOMPARE(deep.defender_pressure, plain.defender_pressure);
    QCOMPARE(deep.attacker_morale, plain.attacker_morale);
    // The factor applies to the fall from the starting 105 and not to the morale itself: a fall of
    // 10 would become 10.8.
    QCOMPARE(105.0 - deep.defender_morale, (105.0 - plain.defender_morale) * 1.08);

    // M6 softens the shock of the enemy's elephants on one's own morale.
    const CombatRound hardened =
        CombatEngine::resolve(test_units(), horse, spears, with([](CombatContext &c) { c.has_m6 = true; }))
            .rounds.front();
    // The shock is reckoned from the troops still standing after the round, so the round's losses
    // come off first. With no losses it would be 5 × 6 / 55, about 0.55.
    const TroopCounts losses = plain.defender_losses;
    const double elephants = 5.0 - static_cast<double>(losses.at(QStringLiteral("war_elephant")));
    const double spearmen = 50.0 - static_cast<double>(losses.at(QStringLiteral("spearman")));
    const double defender_shock = elephants * 6.0 / (elephants + spearmen);
    // What is gained is 15 percent of the shock's share of the morale loss, the shock counting at
    // 0.75. The defender's morale must not move, since the setting is the attacker's.
    QCOMPARE(hardened.attacker_morale - plain.attacker_morale, 0.75 * defender_shock * 0.15);
    QCOMPARE(hardened.defender_morale, plain.defender_morale);

    // And the defender's M6 its own morale: in the sample the attacker's
    // archers and horse keep a shock of 29/43 after round 1.
    const CombatRound sample =
        CombatEngine::resolve(test_units(), sample_attacker(), sample_defender()).rounds.front();
    const CombatRound steady = CombatEngine::resolve(test_units(), sample_attacker(), sample_defender(), {},
                                                     with([](CombatContext &c) { c.has_m6 = true; }))
                                   .rounds.front();
    // 43 is the attacker's head count after the 6 losses of round one, 49 - 6. The attacker's own
    // morale stays as it was.
    QCOMPARE(steady.defender_morale - sample.defender_morale, 0.75 * (29.0 / 43.0) * 0.15);
    QCOMPARE(steady.attacker_morale, sample.attacker_morale);
}

// Each row varies the defender or a formation while the attacker stays at 10 catapults and 5
// spearmen. In the fire row 0.473 × 0.875 × 10 = 4.14, which is rounded to 4.
void TestCombatEngine::catapults_under_fire_data() {
    QTest::addColumn<TroopCounts>("defender");
    QTest::addColumn<QString>("attacker_formation");
    QTest::addColumn<QString>("defender_formation");
    QTest::addColumn<qint64>("catapults_lost");

    // 50 cataphracts in a wedge turn 50 × 146 × 1.2 = 8760 on 10 catapults
    // with an escort of 5 (exposure 0.875): a rate of 0.8 × 0.875 = 0.7.
    const TroopCounts riders = troops({{"cataphract", 50}});
    QTest::newRow("defender's wedge") << riders << "balanced"
                                      << "cavalry_wedge" << qint64(7);
    QTest::newRow("no wedge") << riders << "balanced"
                              << "balanced" << qint64(0);
    // Riding down catapults takes a wedge on the defender's side; the attacker's formation does
    // not bring it about.
    QTest::newRow("the attacker's wedge does not count") << riders << "cavalry_wedge"
                                                         << "balanced" << qint64(0);
    // 10 fire archers: 0.473 × 0.875 of 10.
    QTest::newRow("fire") << troops({{"fire_arrow", 10}}) << "balanced"
                          << "balanced" << qint64(4);
}

void TestCombatEngine::catapults_under_fire() {
    QFETCH(TroopCounts, defender);
    QFETCH(QString, attacker_formation);
    QFETCH(QString, defender_formation);
    QFETCH(qint64, catapults_lost);

    // The 5 spearmen are the escort: half as many as the catapults, they bring the exposure down
    // from 1 to 0.875.
    const CombatResult result =
        CombatEngine::resolve(test_units(), troops({{"catapult", 10}, {"spearman", 5}}), defender,
                              with([&](CombatContext &c) { c.formation = attacker_formation; }),
                              with([&](CombatContext &c) { c.formation = defender_formation; }));
    QVERIFY(!result.rounds.empty());
    QCOMPARE(result.rounds.front().attacker_losses.at(QStringLiteral("catapult")), catapults_lost);
}

void TestCombatEngine::equal_standing_goes_to_the_defender() {
    // Mirror armies with equal starting morale break together with equal
    // standing; only a strictly greater standing wins the attacker the day.
    const TroopCounts army = troops({{"parthian_cav", 20}});
    // The bonus of -5 takes away the defender's head start, 105 - 5 = 100, so that both armies
    // begin with the same morale. Without it the two would not break evenly.
    const CombatResult result = CombatEngine::resolve(
        test_units(), army, army, {}, with([](CombatContext &c) { c.defender_morale_bonus = -5; }));
    QCOMPARE(result.attacker.state, result.defender.state);
    // Makes sure that the tie is decided between two broken sides; equal but stable sides would
    // reach the defender's win by another way.
    QVERIFY(result.attacker.state != u"STABLE");
    QCOMPARE(result.attacker.morale, result.defender.morale);
    QCOMPARE(result.winner, QStringLiteral("defender"));
}

void TestCombatEngine::fights_with_the_table_it_is_given() {
    // The simulator's copy with fire archers that cannot burn anything.
    UnitTable tame = test_units();
    // Changes a copy, so the table shared by the other tests keeps its values.
    tame[QStringLiteral("fire_arrow")].attack = 0;
    const TroopCounts catapults = troops({{"catapult", 10}});
    const TroopCounts archers = troops({{"fire_arrow", 10}});

    // The same battle with the unchanged table is the reference. Without an escort the exposure is
    // 1, and 0.473 × 10 = 4.73 is rounded to 5.
    QCOMPARE(CombatEngine::resolve(test_units(), catapults, archers).attacker.catapults_destroyed_combat, 5);
    const CombatResult tamed = CombatEngine::resolve(tame, catapults, archers);
    QCOMPARE(tamed.attacker.catapults_destroyed_combat, 0);
    QCOMPARE(tamed.rounds.front().defender_pressure, 0.0);

    // A table that files the catapult under infantry: it fights, escorts
    // itself (exposure 0.75) and the fire on it still sets its loss of the
    // round: 0.473 × 0.75 of 10.
    UnitTable marching = test_units();
    // Filed as infantry, the 10 catapults count as their own escort of 10. The loss is 0.473 ×
    // 0.75 × 10 = 3.55, rounded to 4.
    marching[QStringLiteral("catapult")].unit_class = QStringLiteral("inf");
    const CombatResult marched = CombatEngine::resolve(marching, catapults, archers);
    QCOMPARE(marched.rounds.front().attacker_losses, troops({{"catapult", 4}}));
    qint64 burnt = 0;
    for (const CombatRound &round : marched.rounds)
        burnt += round.attacker_losses.at(QStringLiteral("catapult"));
    QCOMPARE(marched.attacker.catapults_destroyed_combat, burnt);
    // Now that the unit belongs to two groups, it could be entered twice, once as infantry and
    // once as a catapult. The sum of 10 shows that it is not.
    QCOMPARE(marched.attacker.totals.dead + marched.attacker.totals.wounded +
                 marched.attacker.totals.captured + marched.attacker.totals.returned,
             10);
}

// An id that is not in the table has no attack, so the enemy loses nobody, but it can still be hit
// and its soldiers still count. The battle runs its course instead of being refused.
void TestCombatEngine::unknown_units_fight_as_unarmed_infantry() {
    const CombatResult result =
        CombatEngine::resolve(test_units(), troops({{"ghost", 10}}), troops({{"takabara", 10}}));
    QVERIFY(!result.rounds.empty());
    const CombatRound &round = result.rounds.front();
    QCOMPARE(round.attacker_pressure, 0.0);
    QCOMPARE(round.defender_losses, troops({{"takabara", 0}}));
    QVERIFY(round.attacker_losses.at(QStringLiteral("ghost")) > 0);
    QCOMPARE(result.winner, QStringLiteral("defender"));
}

void TestCombatEngine::losing_rebels_are_never_captured() {
    const CombatContext rebels = with([](CombatContext &c) { c.is_rebel_battle = true; });
    const TroopCounts army = troops({{"cataphract", 200}, {"royal_archer", 100}});
    const TroopCounts garrison = troops({{"takabara", 80}, {"spearman", 40}});

    // The same armies fight twice with one flag changed, so any difference in the fates comes from
    // that flag.
    const CombatResult against_rebels = CombatEngine::resolve(test_units(), army, garrison, {}, rebels);
    QVERIFY(against_rebels.attacker_won);
    QCOMPARE(against_rebels.defender.totals.captured, 0);
    const CombatResult against_village = CombatEngine::resolve(test_units(), army, garrison);
    QVERIFY(against_village.attacker_won);
    // Without captives in the ordinary battle, the sum below would hold even if the flag did
    // nothing.
    QVERIFY(against_village.defender.totals.captured > 0);
    // Those who would have been captured are counted as dead, one for one; the number wounded is
    // not part of this comparison.
    QCOMPARE(against_rebels.defender.totals.dead,
             against_village.defender.totals.dead + against_village.defender.totals.captured);
}

void TestCombatEngine::same_input_same_result_and_inputs_untouched() {
    // Includes a negative count and an id that is not in the table, the entries most likely to be
    // altered if the engine tidied its input in place.
    const TroopCounts attacker =
        troops({{"catapult", 12}, {"heavy_cav", 90}, {"poison_arrow", -3}, {"ghost", 4}});
    const TroopCounts defender = troops({{"fire_arrow", 40}, {"javidan_piade", 30}, {"cataphract", 20}});
    const CombatContext attacker_context = with([](CombatContext &c) {
        c.formation = QStringLiteral("cavalry_wedge");
        c.weapon_levels = weapon_levels({{"heavy_cav", 7}});
    });
    const CombatContext defender_context = with([](CombatContext &c) {
        c.formation = QStringLiteral("cavalry_wedge");
        c.wall_level = 4;
        c.weapon_levels = weapon_levels({{"fire_arrow", 3}});
    });
    // The copies are taken before the first battle, since afterwards there would be nothing
    // unchanged to compare with.
    const TroopCounts attacker_copy = attacker;
    const TroopCounts defender_copy = defender;
    const CombatContext attacker_context_copy = attacker_context;
    const CombatContext defender_context_copy = defender_context;

    const CombatResult first =
        CombatEngine::resolve(test_units(), attacker, defender, attacker_context, defender_context);
    const CombatResult second =
        CombatEngine::resolve(test_units(), attacker, defender, attacker_context, defender_context);
    // Uses the result's own == on everything it compares, so the battle must be free of chance and
    // of state carried over from the first call.
    QVERIFY(first == second);
    QCOMPARE(attacker, attacker_copy);
    QCOMPARE(defender, defender_copy);
    QVERIFY(attacker_context == attacker_context_copy);
    QVERIFY(defender_context == defender_context_copy);
    // The initial record is the caller's, negative count and all.
    QCOMPARE(first.attacker.initial, attacker_copy);
}

void TestCombatEngine::absurd_counts_stay_in_range() {
    // Head counts saturate instead of wrapping round, so a record of absurd
    // counts still gives a battle whose counts are never negative.
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    // Adding two of these counts already exceeds qint64, so any total over the record meets the
    // limit. The exact result is not checked, just that there is a winner and that no count has
    // turned negative.
    const TroopCounts horde = troops({{"takabara", most}, {"short_bow", most}, {"catapult", most}});
    const TroopCounts guard = troops({{"spearman", most}, {"fire_arrow", most}, {"shadow_walker", most}});
    CombatContext city;
    city.wall_level = 20;
    const CombatResult result = CombatEngine::resolve(test_units(), horde, guard, {}, city);
    QVERIFY(result.winner == u"attacker" || result.winner == u"defender");
    // The casts bring both pointers to the common base type; a braced list in a range-for needs
    // elements of one type.
    for (const CombatSideResult *side : {static_cast<const CombatSideResult *>(&result.attacker),
                                         static_cast<const CombatSideResult *>(&result.defender)}) {
        for (const TroopCounts *part : {&side->survivors, &side->dead, &side->wounded, &side->captured})
            for (const auto &[unit_id, count] : *part)
                QVERIFY(count >= 0);
        for (const qint64 total :
             {side->totals.dead, side->totals.wounded, side->totals.captured, side->totals.returned})
            QVERIFY(total >= 0);
    }
}

void TestCombatEngine::self_check_passes() {
    // Empties the list first, so that lines from an earlier run are not taken for this one's.
    critical_lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect_critical);
    const bool matched = CombatEngine::_validate_combat_engine_invariants(test_units());
    // The previous handler goes back before any check, because a failing QVERIFY returns at once
    // and would leave the collecting handler in place.
    qInstallMessageHandler(previous);
    // Comes before the plain flag so that a failure prints the engine's own messages and not just
    // that the result was false.
    QVERIFY2(critical_lines.isEmpty(), qPrintable(critical_lines.join('\n')));
    QVERIFY(matched);
}

// The engine is called as plain functions, so no application object is created.
QTEST_APPLESS_MAIN(TestCombatEngine)
#include "test_combat_engine.moc"
