#include "fixture_troops.h"
#include "fixture_units.h"
#include "state/CombatEngine.h"

#include <QtTest>

#include <functional>

Q_DECLARE_METATYPE(CombatContext)
Q_DECLARE_METATYPE(CombatClassSums)
Q_DECLARE_METATYPE(CombatTotals)
Q_DECLARE_METATYPE(FormationSums)

namespace {

// The sample battle the game checks itself against at start-up.
TroopCounts sample_attacker() {
    return troops({{"takabara", 40}, {"royal_archer", 5}, {"parthian_cav", 4}});
}

TroopCounts sample_defender() {
    return troops({{"spearman", 35}, {"pigan_zarrin", 8}, {"war_elephant", 1}});
}

CombatContext with(const std::function<void(CombatContext &)> &set) {
    CombatContext context;
    set(context);
    return context;
}

qint64 normalised_head_count(const TroopCounts &record) {
    qint64 head_count = 0;
    for (const auto &[unit_id, count] : record)
        head_count += std::max<qint64>(count, 0);
    return head_count;
}

qint64 accounted(const CombatTotals &totals) {
    return totals.dead + totals.wounded + totals.captured + totals.fled + totals.returned;
}

QList<QString> ids_of(const TroopCounts &record) {
    QList<QString> ids;
    for (const auto &[unit_id, count] : record)
        ids.append(unit_id);
    return ids;
}

// Catches the start-up check's critical lines.
QStringList critical_lines;
void collect_critical(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtCriticalMsg)
        critical_lines.append(message);
}

} // namespace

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

    void wall_bonus_data();
    void wall_bonus();
    void breach_data();
    void breach();
    void armory_bonus_data();
    void armory_bonus();
    void upgraded_stat_data();
    void upgraded_stat();
    void unit_class_data();
    void unit_class();

    void formation_sums_data();
    void formation_sums();
    void battle_pressure_data();
    void battle_pressure();
    void army_shock_data();
    void army_shock();
    void exposure_weights_data();
    void exposure_weights();
    void allocate_losses_data();
    void allocate_losses();
    void anti_siege_losses_data();
    void anti_siege_losses();
    void split_pool_data();
    void split_pool();

    void self_check_passes();
};

void TestCombatEngine::sample_battle() {
    const CombatResult result = CombatEngine::resolve(test_units(), sample_attacker(), sample_defender());

    QCOMPARE(result.rounds.size(), std::size_t(8));
    QCOMPARE(to_decimals(result.rounds.back().attacker_morale, 2), 1891);
    QCOMPARE(to_decimals(result.rounds.back().defender_morale, 2), 8541);
    QCOMPARE(result.attacker.state, QStringLiteral("COLLAPSED"));
    QCOMPARE(result.defender.state, QStringLiteral("STABLE"));
    QCOMPARE(result.attacker.morale, result.rounds.back().attacker_morale);
    QCOMPARE(result.defender.morale, result.rounds.back().defender_morale);
    QCOMPARE(result.winner, QStringLiteral("defender"));
    QVERIFY(!result.attacker_won);

    QCOMPARE(result.attacker.totals, (CombatTotals{26, 11, 6, 0, 6}));
    QCOMPARE(result.defender.totals, (CombatTotals{5, 8, 0, 0, 31}));

    // The collapsed attacker ends with 6 takabara and 2 each of the others;
    // the rout takes a quarter, rounded: 2 of the 6 and 1 of each 2.
    QCOMPARE(result.attacker.survivors, troops({{"takabara", 4}, {"royal_archer", 1}, {"parthian_cav", 1}}));
    QCOMPARE(result.defender.survivors, troops({{"spearman", 22}, {"pigan_zarrin", 8}, {"war_elephant", 1}}));
    QCOMPARE(result.attacker_final_power, 6);
    QCOMPARE(result.defender_final_power, 31);
    QCOMPARE(result.breach, 0.0);
    QCOMPARE(result.wall_damage, 0);
    QCOMPARE(result.engine_version, QStringLiteral("1.1-tuned"));
}

void TestCombatEngine::sample_round_one() {
    const CombatResult result = CombatEngine::resolve(test_units(), sample_attacker(), sample_defender());
    QVERIFY(!result.rounds.empty());
    const CombatRound &round = result.rounds.front();

    QCOMPARE(round.round, 1);
    QCOMPARE(round.attacker_losses, troops({{"takabara", 6}, {"royal_archer", 0}, {"parthian_cav", 0}}));
    QCOMPARE(round.defender_losses, troops({{"spearman", 2}, {"pigan_zarrin", 0}, {"war_elephant", 0}}));
    QCOMPARE(to_decimals(round.attacker_pressure, 3), 714);
    QCOMPARE(to_decimals(round.defender_pressure, 3), 1542);
    QCOMPARE(to_decimals(round.attacker_morale, 2), 9390);
    QCOMPARE(to_decimals(round.defender_morale, 2), 10235);
    for (std::size_t i = 0; i < result.rounds.size(); ++i)
        QCOMPARE(result.rounds[i].round, int(i) + 1);
}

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
    QTest::newRow("empty attacker") << nobody << sample_defender() << plain << 0 << "defender" << qint64(0)
                                    << qint64(0) << "STABLE"
                                    << "STABLE";
    QTest::newRow("empty defender") << sample_attacker() << nobody << plain << 0 << "attacker" << qint64(0)
                                    << qint64(0) << "STABLE"
                                    << "STABLE";
    QTest::newRow("both empty") << nobody << nobody << plain << 0 << "attacker" << qint64(0) << qint64(0)
                                << "STABLE"
                                << "STABLE";
    QTest::newRow("only zero counts") << troops({{"takabara", 0}}) << troops({{"spearman", -5}}) << plain << 0
                                      << "attacker" << qint64(0) << qint64(0) << "STABLE"
                                      << "STABLE";
    QTest::newRow("30 catapults break an empty wall 1")
        << troops({{"catapult", 30}}) << nobody << with([](CombatContext &c) { c.wall_level = 1; }) << 0
        << "attacker" << qint64(6872) << qint64(1) << "STABLE"
        << "STABLE";
    QTest::newRow("30 catapults outside a city breach nothing")
        << troops({{"catapult", 30}}) << nobody << with([](CombatContext &c) {
               c.wall_level = 1;
               c.is_city_battle = false;
           })
        << 0 << "attacker" << qint64(0) << qint64(0) << "STABLE"
        << "STABLE";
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
    QTest::newRow("catapults alone against fire archers")
        << troops({{"catapult", 10}}) << troops({{"fire_arrow", 10}}) << plain << 1 << "defender" << qint64(0)
        << qint64(0) << "SHATTERED"
        << "STABLE";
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
    QCOMPARE(result.attacker_won, winner == u"attacker");
    QCOMPARE(to_decimals(result.breach, 4), breach_in_ten_thousandths);
    QCOMPARE(result.wall_damage, wall_damage);
}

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
    QVERIFY(!result.attacker_won);
    QCOMPARE(result.attacker.state, attacker_state);
    QCOMPARE(result.attacker.catapults_destroyed_combat, destroyed_combat);
    QCOMPARE(result.attacker.catapults_destroyed_rout, destroyed_rout);
    QCOMPARE(result.attacker.catapults_captured, captured);
    QCOMPARE(result.attacker.survivors.at(QStringLiteral("catapult")), catapults_home);
    QCOMPARE(result.attacker.totals, attacker_totals);

    qint64 burnt_in_rounds = 0;
    for (const CombatRound &round : result.rounds) {
        // Catapults are reported in every round they were still on the field.
        QVERIFY(round.attacker_losses.contains(QStringLiteral("catapult")));
        burnt_in_rounds += round.attacker_losses.at(QStringLiteral("catapult"));
    }
    QCOMPARE(burnt_in_rounds, destroyed_combat);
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

    TroopCounts everyone;
    qint64 count = 7;
    for (const auto &[unit_id, unit] : test_units())
        everyone[unit_id] = (count = count * 37 % 101 + 3);
    TroopCounts everyone_else;
    for (const auto &[unit_id, unit] : test_units())
        everyone_else[unit_id] = (count = count * 53 % 89 + 1);

    const CombatContext plain;
    QTest::newRow("sample") << sample_attacker() << sample_defender() << plain << plain;
    QTest::newRow("empty defender") << sample_attacker() << TroopCounts{} << plain << plain;
    QTest::newRow("catapults alone") << troops({{"catapult", 10}}) << troops({{"fire_arrow", 10}}) << plain
                                     << plain;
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
    QTest::newRow("phalanx and skirmish line, odd and negative counts")
        << troops({{"spearman", 45}, {"ghost", 3}, {"short_bow", -4}, {"shadow_walker", 2}})
        << troops({{"composite_bow", 33}, {"light_cav", 17}, {"royal_eye", 1}})
        << with([](CombatContext &c) { c.formation = QStringLiteral("phalanx"); })
        << with([](CombatContext &c) { c.formation = QStringLiteral("skirmish_line"); });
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

    const std::pair<const CombatSideResult *, const TroopCounts *> sides[] = {{&result.attacker, &attacker},
                                                                              {&result.defender, &defender}};
    for (const auto &[side, given] : sides) {
        QCOMPARE(side->initial, *given);
        QCOMPARE(accounted(side->totals), normalised_head_count(*given));
        QVERIFY(side->fled.empty());
        QCOMPARE(side->totals.fled, 0);
        QCOMPARE(side->totals.returned, CombatEngine::_count_troops(side->survivors));
        QCOMPARE(side->totals.dead, CombatEngine::_count_troops(side->dead));
        QCOMPARE(side->totals.wounded, CombatEngine::_count_troops(side->wounded));
        QCOMPARE(side->totals.captured, CombatEngine::_count_troops(side->captured));
        for (const TroopCounts *part : {&side->survivors, &side->dead, &side->wounded, &side->captured})
            QCOMPARE(ids_of(*part), ids_of(*given));
        QVERIFY(side->state == u"STABLE" || side->state == u"SHATTERED" || side->state == u"COLLAPSED");
        QVERIFY(side->morale >= 0.0);
    }
    QCOMPARE(result.attacker_final_power, result.attacker.totals.returned);
    QCOMPARE(result.defender_final_power, result.defender.totals.returned);

    // The winner keeps everything the rounds left it, broken or not.
    const bool attacker_won = result.attacker_won;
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
    for (auto it = loser_left.begin(); it != loser_left.end(); ++it)
        it.value() = std::max<qint64>(it->second, 0);
    for (const CombatRound &round : result.rounds)
        for (const auto &[unit_id, loss] : attacker_won ? round.defender_losses : round.attacker_losses)
            loser_left[unit_id] -= loss;
    const CombatSideResult &loser = attacker_won ? static_cast<const CombatSideResult &>(result.defender)
                                                 : static_cast<const CombatSideResult &>(result.attacker);
    for (const auto &[unit_id, count] : loser_left) {
        if (!attacker_won && unit_id == u"catapult")
            continue;
        qint64 expected = count;
        if (loser.state == u"SHATTERED")
            expected = 0;
        else if (loser.state == u"COLLAPSED")
            expected = count - static_cast<qint64>(std::round(static_cast<double>(count) * 0.25));
        QCOMPARE(loser.survivors.at(unit_id), expected);
    }
}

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
    QTest::newRow("shaken defender") << plain << with([](CombatContext &c) { c.defender_morale_bonus = -60; })
                                     << 1.0 << 0.9;
    QTest::newRow("defender just above shaken")
        << plain << with([](CombatContext &c) { c.defender_morale_bonus = -55; }) << 1.0 << 1.0;
    QTest::newRow("wall 10") << plain << with([](CombatContext &c) { c.wall_level = 10; }) << 1.0 / 1.136
                             << 1.0;
    QTest::newRow("wall 10 outside a city") << plain << with([](CombatContext &c) {
        c.wall_level = 10;
        c.is_city_battle = false;
    }) << 1.0 << 1.0;
    QTest::newRow("defence bucket") << plain << with([](CombatContext &c) { c.defense_bucket_bonus = 0.2; })
                                    << 1.0 / 1.2 << 1.0;
    QTest::newRow("defence bucket outside a city") << plain << with([](CombatContext &c) {
        c.defense_bucket_bonus = 0.2;
        c.is_city_battle = false;
    }) << 1.0 / 1.2 << 1.0;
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

    const CombatRound baseline =
        CombatEngine::resolve(test_units(), sample_attacker(), sample_defender()).rounds.front();
    const CombatResult result = CombatEngine::resolve(test_units(), sample_attacker(), sample_defender(),
                                                      attacker_context, defender_context);
    QVERIFY(!result.rounds.empty());
    QCOMPARE(result.rounds.front().attacker_pressure, baseline.attacker_pressure * attacker_pressure_factor);
    QCOMPARE(result.rounds.front().defender_pressure, baseline.defender_pressure * defender_pressure_factor);
}

void TestCombatEngine::morale_effects_fall_on_the_enemy() {
    // Horsemen against spearmen: a deep assault changes neither side's
    // pressure here, only how hard the enemy's morale falls.
    const TroopCounts horse = troops({{"light_cav", 50}});
    const TroopCounts spears = troops({{"spearman", 50}, {"war_elephant", 5}});
    const CombatRound plain = CombatEngine::resolve(test_units(), horse, spears).rounds.front();
    const CombatRound deep =
        CombatEngine::resolve(test_units(), horse, spears,
                              with([](CombatContext &c) { c.formation = QStringLiteral("deep_assault"); }))
            .rounds.front();
    QCOMPARE(deep.attacker_pressure, plain.attacker_pressure);
    QCOMPARE(deep.defender_pressure, plain.defender_pressure);
    QCOMPARE(deep.attacker_morale, plain.attacker_morale);
    QCOMPARE(105.0 - deep.defender_morale, (105.0 - plain.defender_morale) * 1.08);

    // M6 softens the shock of the enemy's elephants on one's own morale.
    const CombatRound hardened =
        CombatEngine::resolve(test_units(), horse, spears, with([](CombatContext &c) { c.has_m6 = true; }))
            .rounds.front();
    const TroopCounts losses = plain.defender_losses;
    const double elephants = 5.0 - static_cast<double>(losses.at(QStringLiteral("war_elephant")));
    const double spearmen = 50.0 - static_cast<double>(losses.at(QStringLiteral("spearman")));
    const double defender_shock = elephants * 6.0 / (elephants + spearmen);
    QCOMPARE(hardened.attacker_morale - plain.attacker_morale, 0.75 * defender_shock * 0.15);
    QCOMPARE(hardened.defender_morale, plain.defender_morale);

    // And the defender's M6 its own morale: in the sample the attacker's
    // archers and horse keep a shock of 29/43 after round 1.
    const CombatRound sample =
        CombatEngine::resolve(test_units(), sample_attacker(), sample_defender()).rounds.front();
    const CombatRound steady = CombatEngine::resolve(test_units(), sample_attacker(), sample_defender(), {},
                                                     with([](CombatContext &c) { c.has_m6 = true; }))
                                   .rounds.front();
    QCOMPARE(steady.defender_morale - sample.defender_morale, 0.75 * (29.0 / 43.0) * 0.15);
    QCOMPARE(steady.attacker_morale, sample.attacker_morale);
}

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
    const CombatResult result = CombatEngine::resolve(
        test_units(), army, army, {}, with([](CombatContext &c) { c.defender_morale_bonus = -5; }));
    QCOMPARE(result.attacker.state, result.defender.state);
    QVERIFY(result.attacker.state != u"STABLE");
    QCOMPARE(result.attacker.morale, result.defender.morale);
    QCOMPARE(result.winner, QStringLiteral("defender"));
}

void TestCombatEngine::fights_with_the_table_it_is_given() {
    // The simulator's copy with fire archers that cannot burn anything.
    UnitTable tame = test_units();
    tame[QStringLiteral("fire_arrow")].attack = 0;
    const TroopCounts catapults = troops({{"catapult", 10}});
    const TroopCounts archers = troops({{"fire_arrow", 10}});

    QCOMPARE(CombatEngine::resolve(test_units(), catapults, archers).attacker.catapults_destroyed_combat, 5);
    const CombatResult tamed = CombatEngine::resolve(tame, catapults, archers);
    QCOMPARE(tamed.attacker.catapults_destroyed_combat, 0);
    QCOMPARE(tamed.rounds.front().defender_pressure, 0.0);

    // A table that files the catapult under infantry: it fights, escorts
    // itself (exposure 0.75) and the fire on it still sets its loss of the
    // round: 0.473 × 0.75 of 10.
    UnitTable marching = test_units();
    marching[QStringLiteral("catapult")].unit_class = QStringLiteral("inf");
    const CombatResult marched = CombatEngine::resolve(marching, catapults, archers);
    QCOMPARE(marched.rounds.front().attacker_losses, troops({{"catapult", 4}}));
    qint64 burnt = 0;
    for (const CombatRound &round : marched.rounds)
        burnt += round.attacker_losses.at(QStringLiteral("catapult"));
    QCOMPARE(marched.attacker.catapults_destroyed_combat, burnt);
    QCOMPARE(marched.attacker.totals.dead + marched.attacker.totals.wounded +
                 marched.attacker.totals.captured + marched.attacker.totals.returned,
             10);
}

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

    const CombatResult against_rebels = CombatEngine::resolve(test_units(), army, garrison, {}, rebels);
    QVERIFY(against_rebels.attacker_won);
    QCOMPARE(against_rebels.defender.totals.captured, 0);
    const CombatResult against_village = CombatEngine::resolve(test_units(), army, garrison);
    QVERIFY(against_village.attacker_won);
    QVERIFY(against_village.defender.totals.captured > 0);
    QCOMPARE(against_rebels.defender.totals.dead,
             against_village.defender.totals.dead + against_village.defender.totals.captured);
}

void TestCombatEngine::same_input_same_result_and_inputs_untouched() {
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
    const TroopCounts attacker_copy = attacker;
    const TroopCounts defender_copy = defender;
    const CombatContext attacker_context_copy = attacker_context;
    const CombatContext defender_context_copy = defender_context;

    const CombatResult first =
        CombatEngine::resolve(test_units(), attacker, defender, attacker_context, defender_context);
    const CombatResult second =
        CombatEngine::resolve(test_units(), attacker, defender, attacker_context, defender_context);
    QVERIFY(first == second);
    QCOMPARE(attacker, attacker_copy);
    QCOMPARE(defender, defender_copy);
    QVERIFY(attacker_context == attacker_context_copy);
    QVERIFY(defender_context == defender_context_copy);
    // The initial record is the caller's, negative count and all.
    QCOMPARE(first.attacker.initial, attacker_copy);
}

void TestCombatEngine::wall_bonus_data() {
    QTest::addColumn<qint64>("level");
    QTest::addColumn<qint64>("thousandths");
    QTest::newRow("none") << qint64(0) << qint64(0);
    QTest::newRow("negative") << qint64(-3) << qint64(0);
    QTest::newRow("1") << qint64(1) << qint64(10);
    QTest::newRow("5") << qint64(5) << qint64(58);
    QTest::newRow("10") << qint64(10) << qint64(136);
    QTest::newRow("20") << qint64(20) << qint64(352);
}

void TestCombatEngine::wall_bonus() {
    QFETCH(qint64, level);
    QFETCH(qint64, thousandths);
    QCOMPARE(to_decimals(CombatEngine::calculate_wall_bonus(level), 3), thousandths);
}

void TestCombatEngine::breach_data() {
    QTest::addColumn<qint64>("catapults");
    QTest::addColumn<qint64>("wall_level");
    QTest::addColumn<bool>("has_m8");
    QTest::addColumn<qint64>("ten_thousandths");
    QTest::newRow("10 against wall 1") << qint64(10) << qint64(1) << false << qint64(5155);
    QTest::newRow("10 against wall 1, M8") << qint64(10) << qint64(1) << true << qint64(4639);
    QTest::newRow("10 against wall 5") << qint64(10) << qint64(5) << false << qint64(1230);
    QTest::newRow("30 against wall 1") << qint64(30) << qint64(1) << false << qint64(6872);
    QTest::newRow("no catapults") << qint64(0) << qint64(5) << false << qint64(0);
    QTest::newRow("negative catapults") << qint64(-4) << qint64(5) << false << qint64(0);
    QTest::newRow("no wall") << qint64(10) << qint64(0) << false << qint64(0);
    QTest::newRow("never past 0.7") << qint64(100000) << qint64(1) << false << qint64(7000);
}

void TestCombatEngine::breach() {
    QFETCH(qint64, catapults);
    QFETCH(qint64, wall_level);
    QFETCH(bool, has_m8);
    QFETCH(qint64, ten_thousandths);
    const double breach = CombatEngine::calculate_breach(catapults, wall_level, has_m8);
    QCOMPARE(to_decimals(breach, 4), ten_thousandths);
    QVERIFY(breach >= 0.0 && breach <= 0.7);
}

void TestCombatEngine::armory_bonus_data() {
    QTest::addColumn<double>("level");
    QTest::addColumn<qint64>("ten_thousandths");
    QTest::newRow("0") << 0.0 << qint64(0);
    QTest::newRow("negative") << -5.0 << qint64(0);
    QTest::newRow("1") << 1.0 << qint64(151);
    QTest::newRow("5") << 5.0 << qint64(1436);
    QTest::newRow("10") << 10.0 << qint64(3789);
    QTest::newRow("15") << 15.0 << qint64(6685);
    QTest::newRow("20") << 20.0 << qint64(10000);
}

void TestCombatEngine::armory_bonus() {
    QFETCH(double, level);
    QFETCH(qint64, ten_thousandths);
    QCOMPARE(to_decimals(CombatEngine::armory_bonus(level), 4), ten_thousandths);
}

void TestCombatEngine::upgraded_stat_data() {
    QTest::addColumn<QString>("unit_id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<TroopCounts>("levels");
    QTest::addColumn<double>("expected");

    const TroopCounts none;
    QTest::newRow("no level") << "swordsman"
                              << "attack" << none << 80.0;
    QTest::newRow("level 20 doubles") << "swordsman"
                                      << "attack" << weapon_levels({{"swordsman", 20}}) << 160.0;
    QTest::newRow("level 20 on a defence") << "spearman"
                                           << "def_cav" << weapon_levels({{"spearman", 20}}) << 180.0;
    QTest::newRow("another kind's level") << "swordsman"
                                          << "attack" << weapon_levels({{"spearman", 20}}) << 80.0;
    QTest::newRow("negative level") << "swordsman"
                                    << "attack" << weapon_levels({{"swordsman", -4}}) << 80.0;
    QTest::newRow("spy stat") << "royal_eye"
                              << "spy_power" << weapon_levels({{"royal_eye", 20}}) << 200.0;
    QTest::newRow("speed is not raised") << "light_cav"
                                         << "speed" << weapon_levels({{"light_cav", 20}}) << 180.0;
    QTest::newRow("catapults are never raised") << "catapult"
                                                << "attack" << weapon_levels({{"catapult", 20}}) << 30.0;
    QTest::newRow("a zero stat stays zero") << "shadow_walker"
                                            << "attack" << weapon_levels({{"shadow_walker", 20}}) << 0.0;
    QTest::newRow("unknown key") << "swordsman"
                                 << "charisma" << weapon_levels({{"swordsman", 20}}) << 0.0;
    QTest::newRow("unknown unit") << "ghost"
                                  << "attack" << weapon_levels({{"ghost", 20}}) << 0.0;
}

void TestCombatEngine::upgraded_stat() {
    QFETCH(QString, unit_id);
    QFETCH(QString, key);
    QFETCH(TroopCounts, levels);
    QFETCH(double, expected);
    QCOMPARE(CombatEngine::upgraded_stat(test_units(), unit_id, key, levels), expected);
}

void TestCombatEngine::unit_class_data() {
    QTest::addColumn<QStringList>("unit_ids");
    QTest::addColumn<QString>("expected");
    QTest::newRow("inf") << QStringList{"takabara",      "spearman",     "swordsman", "pigan_zarrin",
                                        "javidan_piade", "war_elephant", "ghost"}
                         << "inf";
    QTest::newRow("arch") << QStringList{"short_bow",      "composite_bow", "poison_arrow",
                                         "armor_piercing", "fire_arrow",    "royal_archer"}
                          << "arch";
    QTest::newRow("cav") << QStringList{"light_cav",  "raider_cav", "parthian_cav",
                                        "medium_cav", "heavy_cav",  "cataphract"}
                         << "cav";
    QTest::newRow("spy") << QStringList{"shadow_walker", "secret_keeper", "royal_eye"} << "spy";
    QTest::newRow("siege") << QStringList{"catapult"} << "siege";
}

void TestCombatEngine::unit_class() {
    QFETCH(QStringList, unit_ids);
    QFETCH(QString, expected);
    for (const QString &unit_id : unit_ids)
        QCOMPARE(CombatEngine::unit_class(test_units(), unit_id), expected);
}

void TestCombatEngine::formation_sums_data() {
    QTest::addColumn<QString>("formation");
    QTest::addColumn<TroopCounts>("levels");
    QTest::addColumn<FormationSums>("expected");

    // One swordsman (80 | 48 58 22), one short bow (20 | 5 15 28) and one
    // light horseman (32 | 42 12 22); the spy, the catapult and the unknown
    // id add nothing.
    const TroopCounts none;
    QTest::newRow("balanced") << "balanced" << none << FormationSums{{80, 20, 32}, {95, 85, 72}, 0.0, 1.0};
    QTest::newRow("unknown counts as balanced")
        << "tortoise" << none << FormationSums{{80, 20, 32}, {95, 85, 72}, 0.0, 1.0};
    QTest::newRow("phalanx") << "phalanx" << none
                             << FormationSums{{72, 20, 32}, {95, 49.3 + 15 + 12, 28.6 + 28 + 22}, 0.0, 1.0};
    QTest::newRow("shield_wall") << "shield_wall" << none
                                 << FormationSums{{80 * 0.88, 20 * 0.88, 32 * 0.88},
                                                  {95, 72.5 + 15 + 12, 22 * 0.9 + 28 * 0.9 + 22 * 0.9},
                                                  0.0,
                                                  1.0};
    QTest::newRow("cavalry_wedge") << "cavalry_wedge" << none
                                   << FormationSums{{80, 20, 32 * 1.2}, {95, 85, 72}, 32 * 1.2, 1.0};
    QTest::newRow("deep_assault") << "deep_assault" << none
                                  << FormationSums{{80 * 1.12, 20, 32},
                                                   {95, 58 * 0.88 + 15 * 0.88 + 12 * 0.88, 72},
                                                   0.0,
                                                   1.08};
    QTest::newRow("skirmish_line") << "skirmish_line" << none
                                   << FormationSums{{80, 20 * 1.15, 32},
                                                    {95, 85, 22 * 0.8 + 28 * 0.8 + 22 * 0.8},
                                                    0.0,
                                                    1.0};
    QTest::newRow("weapon levels raise before the formation")
        << "cavalry_wedge" << weapon_levels({{"light_cav", 20}, {"catapult", 20}})
        << FormationSums{{80, 20, 64 * 1.2}, {95 + 42, 85 + 12, 72 + 22}, 64 * 1.2, 1.0};
}

void TestCombatEngine::formation_sums() {
    QFETCH(QString, formation);
    QFETCH(TroopCounts, levels);
    QFETCH(FormationSums, expected);

    const TroopCounts side = troops({{"swordsman", 1},
                                     {"short_bow", 1},
                                     {"light_cav", 1},
                                     {"shadow_walker", 5},
                                     {"catapult", 5},
                                     {"ghost", 9},
                                     {"cataphract", 0},
                                     {"royal_archer", -2}});
    const FormationSums sums = CombatEngine::_apply_formation(test_units(), side, formation, levels);
    const auto close = [](double actual, double wanted) { return std::abs(actual - wanted) < 1e-9; };
    QVERIFY2(close(sums.attack.inf, expected.attack.inf), qPrintable(QString::number(sums.attack.inf)));
    QVERIFY2(close(sums.attack.arch, expected.attack.arch), qPrintable(QString::number(sums.attack.arch)));
    QVERIFY2(close(sums.attack.cav, expected.attack.cav), qPrintable(QString::number(sums.attack.cav)));
    QVERIFY2(close(sums.defence.inf, expected.defence.inf), qPrintable(QString::number(sums.defence.inf)));
    QVERIFY2(close(sums.defence.arch, expected.defence.arch), qPrintable(QString::number(sums.defence.arch)));
    QVERIFY2(close(sums.defence.cav, expected.defence.cav), qPrintable(QString::number(sums.defence.cav)));
    QVERIFY(close(sums.cav_anti_siege, expected.cav_anti_siege));
    QCOMPARE(sums.morale_mult, expected.morale_mult);
}

void TestCombatEngine::battle_pressure_data() {
    QTest::addColumn<CombatClassSums>("attack");
    QTest::addColumn<CombatClassSums>("defence");
    QTest::addColumn<double>("bonus");
    QTest::addColumn<double>("expected");
    QTest::newRow("no attack") << CombatClassSums{} << CombatClassSums{10, 10, 10} << 0.0 << 0.0;
    QTest::newRow("negative attack") << CombatClassSums{-5, 0, 0} << CombatClassSums{10, 10, 10} << 0.0
                                     << 0.0;
    QTest::newRow("no defences give the whole attack")
        << CombatClassSums{30, 20, 0} << CombatClassSums{} << 0.0 << 50.0;
    // Half the attack is infantry against 100, half cavalry against 300.
    QTest::newRow("each defence by its share")
        << CombatClassSums{100, 0, 100} << CombatClassSums{100, 999, 300} << 0.0 << 200.0 / 200.0;
    QTest::newRow("defence bonus") << CombatClassSums{100, 0, 0} << CombatClassSums{50, 0, 0} << 0.25 << 1.6;
    QTest::newRow("a negative bonus counts as none")
        << CombatClassSums{100, 0, 0} << CombatClassSums{50, 0, 0} << -0.5 << 2.0;
}

void TestCombatEngine::battle_pressure() {
    QFETCH(CombatClassSums, attack);
    QFETCH(CombatClassSums, defence);
    QFETCH(double, bonus);
    QFETCH(double, expected);
    QCOMPARE(CombatEngine::_battle_pressure(attack, defence, bonus), expected);
}

void TestCombatEngine::army_shock_data() {
    QTest::addColumn<TroopCounts>("side");
    QTest::addColumn<double>("expected");
    QTest::newRow("empty") << TroopCounts{} << 0.0;
    QTest::newRow("no shock") << troops({{"takabara", 10}}) << 0.0;
    QTest::newRow("catapults count") << troops({{"catapult", 10}}) << 2.0;
    QTest::newRow("spies and unknown ids dilute")
        << troops({{"war_elephant", 4}, {"shadow_walker", 2}, {"ghost", 2}}) << 24.0 / 8.0;
    QTest::newRow("negative counts are none") << troops({{"war_elephant", 4}, {"fire_arrow", -4}}) << 6.0;
}

void TestCombatEngine::army_shock() {
    QFETCH(TroopCounts, side);
    QFETCH(double, expected);
    QCOMPARE(CombatEngine::_army_shock(test_units(), side), expected);
}

void TestCombatEngine::exposure_weights_data() {
    QTest::addColumn<TroopCounts>("side");
    QTest::addColumn<QString>("formation");
    QTest::addColumn<QList<double>>("weights");

    const TroopCounts mixed = troops({{"swordsman", 10}, {"light_cav", 10}, {"short_bow", 10}});
    QTest::newRow("shield wall example")
        << troops({{"spearman", 50}, {"short_bow", 100}}) << "shield_wall" << QList<double>{52.5, 68.0};
    QTest::newRow("balanced") << mixed << "balanced" << QList<double>{10.5, 10.0, 7.8};
    QTest::newRow("deep assault") << mixed << "deep_assault" << QList<double>{10.5, 10.0, 7.8};
    QTest::newRow("unknown formation") << mixed << "tortoise" << QList<double>{10.5, 10.0, 7.8};
    QTest::newRow("phalanx") << mixed << "phalanx" << QList<double>{11.0, 10.0, 7.8};
    QTest::newRow("cavalry wedge") << mixed << "cavalry_wedge" << QList<double>{10.5, 11.2, 7.8};
    QTest::newRow("skirmish line floor") << mixed << "skirmish_line" << QList<double>{10.5, 10.0, 8.8};
    // Two archers per infantryman is a full screen; fewer infantry screen less.
    QTest::newRow("half screen") << troops({{"takabara", 5}, {"short_bow", 20}}) << "balanced"
                                 << QList<double>{5.25, 20 * (1 - 0.22 * 0.5)};
    QTest::newRow("unknown ids are infantry, negatives weigh nothing")
        << troops({{"ghost", 4}, {"short_bow", -4}}) << "balanced" << QList<double>{4.2, 0.0};
    for (const char *formation : CombatEngine::FORMATIONS)
        QTest::addRow("no screen in %s", formation)
            << troops({{"short_bow", 10}, {"royal_archer", 3}}) << formation << QList<double>{10.0, 3.0};
}

void TestCombatEngine::exposure_weights() {
    QFETCH(TroopCounts, side);
    QFETCH(QString, formation);
    QFETCH(QList<double>, weights);

    const LossWeights result = CombatEngine::_exposure_weights(test_units(), side, formation);
    QCOMPARE(qsizetype(result.size()), weights.size());
    qsizetype i = 0;
    for (const auto &[unit_id, count] : side) {
        QVERIFY(result.contains(unit_id));
        QVERIFY2(std::abs(result.at(unit_id) - weights[i]) < 1e-9,
                 qPrintable(QStringLiteral("%1: %2").arg(unit_id).arg(result.at(unit_id))));
        ++i;
    }
}

void TestCombatEngine::allocate_losses_data() {
    QTest::addColumn<TroopCounts>("side");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QList<double>>("weights");
    QTest::addColumn<TroopCounts>("expected");

    const TroopCounts shield_wall = troops({{"spearman", 50}, {"short_bow", 100}});
    // The spearmen's share of 52 is capped at 50; the archers take 67 and then
    // one more; the last 2 are dropped.
    QTest::newRow("shield wall example") << shield_wall << qint64(120) << QList<double>{52.5, 68.0}
                                         << troops({{"spearman", 50}, {"short_bow", 68}});
    QTest::newRow("nothing to lose") << shield_wall << qint64(0) << QList<double>{52.5, 68.0}
                                     << troops({{"spearman", 0}, {"short_bow", 0}});
    QTest::newRow("negative total") << shield_wall << qint64(-5) << QList<double>{52.5, 68.0}
                                    << troops({{"spearman", 0}, {"short_bow", 0}});
    QTest::newRow("all weights zero")
        << troops({{"spearman", 0}, {"short_bow", 0}}) << qint64(10) << QList<double>{0.0, 0.0}
        << troops({{"spearman", 0}, {"short_bow", 0}});
    QTest::newRow("remainder to the heaviest")
        << troops({{"spearman", 10}, {"short_bow", 10}}) << qint64(3) << QList<double>{10.5, 7.8}
        << troops({{"spearman", 2}, {"short_bow", 1}});
    QTest::newRow("equal weights keep key order")
        << troops({{"short_bow", 1}, {"spearman", 1}, {"swordsman", 1}}) << qint64(2)
        << QList<double>{1.0, 1.0, 1.0} << troops({{"short_bow", 1}, {"spearman", 1}, {"swordsman", 0}});
    TroopCounts many;
    TroopCounts first_ten;
    QList<double> equal;
    for (int i = 0; i < 20; ++i) {
        const QString unit_id = QStringLiteral("u%1").arg(i);
        many[unit_id] = 1;
        first_ten[unit_id] = i < 10 ? 1 : 0;
        equal.append(1.0);
    }
    QTest::newRow("many equal weights keep key order") << many << qint64(10) << equal << first_ten;
    QTest::newRow("more than the side")
        << troops({{"spearman", 2}}) << qint64(5) << QList<double>{2.1} << troops({{"spearman", 2}});
}

void TestCombatEngine::allocate_losses() {
    QFETCH(TroopCounts, side);
    QFETCH(qint64, total);
    QFETCH(QList<double>, weights);
    QFETCH(TroopCounts, expected);

    LossWeights weight_record;
    qsizetype i = 0;
    for (const auto &[unit_id, count] : side)
        weight_record[unit_id] = weights[i++];
    QCOMPARE(CombatEngine::_allocate_losses(side, total, weight_record), expected);
}

void TestCombatEngine::anti_siege_losses_data() {
    QTest::addColumn<TroopCounts>("enemy");
    QTest::addColumn<QString>("formation");
    QTest::addColumn<double>("cav_anti_siege");
    QTest::addColumn<TroopCounts>("levels");
    QTest::addColumn<qint64>("catapults");
    QTest::addColumn<qint64>("escort");
    QTest::addColumn<qint64>("expected");

    const TroopCounts none;
    const TroopCounts fire = troops({{"fire_arrow", 10}});
    QTest::newRow("no catapults") << fire << "balanced" << 0.0 << none << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("no fire, no wedge") << troops({{"royal_archer", 100}, {"cataphract", 100}}) << "balanced"
                                       << 0.0 << none << qint64(10) << qint64(0) << qint64(0);
    // 10 × 138 × 1.6 / 350 = 6.31; × 0.075 = 0.473 of 10.
    QTest::newRow("unescorted against fire")
        << fire << "balanced" << 0.0 << none << qint64(10) << qint64(0) << qint64(5);
    // 28 escorts for 10 catapults reach the exposure floor of 0.3: 0.142 of 10.
    QTest::newRow("escort floor") << fire << "balanced" << 0.0 << none << qint64(10) << qint64(28)
                                  << qint64(1);
    QTest::newRow("beyond the floor")
        << fire << "balanced" << 0.0 << none << qint64(10) << qint64(500) << qint64(1);
    // Half an escort: exposure 1 − 20/40 = 0.5.
    QTest::newRow("half exposure") << fire << "balanced" << 0.0 << none << qint64(10) << qint64(20)
                                   << qint64(2);
    QTest::newRow("upgraded fire caps at 0.8")
        << fire << "balanced" << 0.0 << weapon_levels({{"fire_arrow", 20}}) << qint64(10) << qint64(0)
        << qint64(8);
    QTest::newRow("negative fire archers")
        << troops({{"fire_arrow", -10}}) << "balanced" << 0.0 << none << qint64(10) << qint64(0) << qint64(0);
    // 0.25 × 4000 / 100 = 10; × 0.075 = 0.75 of 10.
    QTest::newRow("wedge") << none << "cavalry_wedge" << 4000.0 << none << qint64(10) << qint64(0)
                           << qint64(8);
    QTest::newRow("no wedge outside its formation")
        << none << "balanced" << 4000.0 << none << qint64(10) << qint64(0) << qint64(0);
    QTest::newRow("a lone catapult") << troops({{"fire_arrow", 2}}) << "balanced" << 0.0 << none << qint64(1)
                                     << qint64(0) << qint64(1);
}

void TestCombatEngine::anti_siege_losses() {
    QFETCH(TroopCounts, enemy);
    QFETCH(QString, formation);
    QFETCH(double, cav_anti_siege);
    QFETCH(TroopCounts, levels);
    QFETCH(qint64, catapults);
    QFETCH(qint64, escort);
    QFETCH(qint64, expected);
    QCOMPARE(CombatEngine::_anti_siege_losses(test_units(), enemy, formation, cav_anti_siege, levels,
                                              catapults, escort),
             expected);
}

void TestCombatEngine::split_pool_data() {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("is_winner");
    QTest::addColumn<bool>("is_rebel");
    QTest::addColumn<qint64>("wounded");
    QTest::addColumn<qint64>("captured");
    QTest::addColumn<qint64>("dead");

    QTest::newRow("winner of 2") << qint64(2) << "STABLE" << true << false << qint64(1) << qint64(0)
                                 << qint64(1);
    QTest::newRow("shattered winner")
        << qint64(20) << "SHATTERED" << true << false << qint64(13) << qint64(0) << qint64(7);
    QTest::newRow("collapsed loser of 2")
        << qint64(2) << "COLLAPSED" << false << false << qint64(1) << qint64(0) << qint64(1);
    QTest::newRow("collapsed loser of 20")
        << qint64(20) << "COLLAPSED" << false << false << qint64(5) << qint64(3) << qint64(12);
    QTest::newRow("shattered loser") << qint64(10) << "SHATTERED" << false << false << qint64(1) << qint64(2)
                                     << qint64(7);
    QTest::newRow("stable loser") << qint64(20) << "STABLE" << false << false << qint64(8) << qint64(1)
                                  << qint64(11);
    QTest::newRow("shattered rebel") << qint64(10) << "SHATTERED" << false << true << qint64(1) << qint64(0)
                                     << qint64(9);
    QTest::newRow("collapsed rebel") << qint64(20) << "COLLAPSED" << false << true << qint64(5) << qint64(0)
                                     << qint64(15);
    QTest::newRow("winning rebel") << qint64(10) << "STABLE" << true << true << qint64(7) << qint64(0)
                                   << qint64(3);
    QTest::newRow("negative count") << qint64(-6) << "SHATTERED" << false << false << qint64(0) << qint64(0)
                                    << qint64(0);
    QTest::newRow("one lost") << qint64(1) << "STABLE" << false << false << qint64(0) << qint64(0)
                              << qint64(1);
}

void TestCombatEngine::split_pool() {
    QFETCH(qint64, count);
    QFETCH(QString, state);
    QFETCH(bool, is_winner);
    QFETCH(bool, is_rebel);
    QFETCH(qint64, wounded);
    QFETCH(qint64, captured);
    QFETCH(qint64, dead);

    const TroopCounts pool = troops({{"spearman", count}, {"takabara", 0}});
    const CombatPoolSplit split = CombatEngine::_split_pool(pool, state, is_winner, is_rebel);
    QCOMPARE(split.wounded, troops({{"spearman", wounded}, {"takabara", 0}}));
    QCOMPARE(split.captured, troops({{"spearman", captured}, {"takabara", 0}}));
    QCOMPARE(split.permanent, troops({{"spearman", dead}, {"takabara", 0}}));
}

void TestCombatEngine::self_check_passes() {
    critical_lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect_critical);
    const bool matched = CombatEngine::_validate_combat_engine_invariants(test_units());
    qInstallMessageHandler(previous);
    QVERIFY2(critical_lines.isEmpty(), qPrintable(critical_lines.join('\n')));
    QVERIFY(matched);
}

QTEST_APPLESS_MAIN(TestCombatEngine)
#include "test_combat_engine.moc"
