/*
 * Feeds tables of hand-worked inputs to static functions of CombatEngine and compares what comes
 * back with fixed numbers. Qt Test runs the function whose name ends in _data first, then calls
 * its partner once per row, and the partner fetches the columns by name. The rows climb from
 * single bonuses, through the attack and defence sums of a side, to the sharing out of losses and
 * the fate of the fallen. Unit figures come from test_units(), so a changed figure there shifts
 * many expected values here. The tests pass no state to one another, so a single one can be run
 * alone.
 */
#include "fixture_troops.h"
#include "fixture_units.h"
#include "state/combat/CombatEngine.h"

#include <QtTest>

// Lets the two structs travel through the test tables, since addColumn and QFETCH look types up in
// Qt's meta-type system. The macro has to stand at namespace scope, outside the class.
Q_DECLARE_METATYPE(CombatClassSums)
Q_DECLARE_METATYPE(FormationSums)

// The unit figures and loss rules a battle is made of, each on its own.
class TestCombatUnitFigures : public QObject {
    Q_OBJECT

  private slots:
    // The pairs are tied together by name alone: Qt Test looks for the slot name plus _data.
    // Renaming one half without the other leaves the test without its rows, and QFETCH then fails
    // at run time, not at compile time.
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
};

// Expected values are whole thousandths, so 58 stands for 0.058. The positive rows fit 0.01 ×
// level × (1 + 0.04 × (level − 1)): level 5 gives 0.05 × 1.16 = 0.058 and level 20 gives 0.2 ×
// 1.76 = 0.352. Levels of zero or below give no bonus.
void TestCombatUnitFigures::wall_bonus_data() {
    QTest::addColumn<qint64>("level");
    QTest::addColumn<qint64>("thousandths");
    QTest::newRow("none") << qint64(0) << qint64(0);
    QTest::newRow("negative") << qint64(-3) << qint64(0);
    QTest::newRow("1") << qint64(1) << qint64(10);
    QTest::newRow("5") << qint64(5) << qint64(58);
    QTest::newRow("10") << qint64(10) << qint64(136);
    QTest::newRow("20") << qint64(20) << qint64(352);
}

void TestCombatUnitFigures::wall_bonus() {
    QFETCH(qint64, level);
    QFETCH(qint64, thousandths);
    QCOMPARE(to_decimals(CombatEngine::calculate_wall_bonus(level), 3), thousandths);
}

void TestCombatUnitFigures::breach_data() {
    QTest::addColumn<qint64>("catapults");
    QTest::addColumn<qint64>("wall_level");
    QTest::addColumn<bool>("has_m8");
    QTest::addColumn<qint64>("ten_thousandths");
    QTest::newRow("10 against wall 1") << qint64(10) << qint64(1) << false << qint64(5155);
    // With the flag set the same attack keeps nine tenths of its breach: 0.5155 falls to 0.4639.
    QTest::newRow("10 against wall 1, M8") << qint64(10) << qint64(1) << true << qint64(4639);
    QTest::newRow("10 against wall 5") << qint64(10) << qint64(5) << false << qint64(1230);
    // Three times the catapults of the first row bring only a third more breach, 0.6872 against
    // 0.5155, so the gain flattens well before the cap is reached.
    QTest::newRow("30 against wall 1") << qint64(30) << qint64(1) << false << qint64(6872);
    QTest::newRow("no catapults") << qint64(0) << qint64(5) << false << qint64(0);
    QTest::newRow("negative catapults") << qint64(-4) << qint64(5) << false << qint64(0);
    // A missing wall gives 0, not a full breach: there is nothing to break through. Callers must
    // not read 0 as a wall that held.
    QTest::newRow("no wall") << qint64(10) << qint64(0) << false << qint64(0);
    QTest::newRow("never past 0.7") << qint64(100000) << qint64(1) << false << qint64(7000);
}

void TestCombatUnitFigures::breach() {
    QFETCH(qint64, catapults);
    QFETCH(qint64, wall_level);
    QFETCH(bool, has_m8);
    QFETCH(qint64, ten_thousandths);
    const double breach = CombatEngine::calculate_breach(catapults, wall_level, has_m8);
    QCOMPARE(to_decimals(breach, 4), ten_thousandths);
    // The rounded comparison above would let 0.70004 pass as 7000, so the limits are checked again
    // on the unrounded value.
    QVERIFY(breach >= 0.0 && breach <= 0.7);
}

void TestCombatUnitFigures::armory_bonus_data() {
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

void TestCombatUnitFigures::armory_bonus() {
    QFETCH(double, level);
    QFETCH(qint64, ten_thousandths);
    QCOMPARE(to_decimals(CombatEngine::armory_bonus(level), 4), ten_thousandths);
}

void TestCombatUnitFigures::upgraded_stat_data() {
    QTest::addColumn<QString>("unit_id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<TroopCounts>("levels");
    QTest::addColumn<double>("expected");

    const TroopCounts none;
    QTest::newRow("no level") << "swordsman"
                              << "attack" << none << 80.0;
    // The armory bonus at level 20 is 1.0, and the stat is multiplied by one plus the bonus: 80 ×
    // (1 + 1) = 160.
    QTest::newRow("level 20 doubles") << "swordsman"
                                      << "attack" << weapon_levels({{"swordsman", 20}}) << 160.0;
    QTest::newRow("level 20 on a defence") << "spearman"
                                           << "def_cav" << weapon_levels({{"spearman", 20}}) << 180.0;
    // Levels are looked up by the unit's own id, so a spearman level leaves the swordsman at his
    // base of 80.
    QTest::newRow("another kind's level") << "swordsman"
                                          << "attack" << weapon_levels({{"spearman", 20}}) << 80.0;
    QTest::newRow("negative level") << "swordsman"
                                    << "attack" << weapon_levels({{"swordsman", -4}}) << 80.0;
    QTest::newRow("spy stat") << "royal_eye"
                              << "spy_power" << weapon_levels({{"royal_eye", 20}}) << 200.0;
    // Raising depends on the stat as well as on the unit: light cavalry gains attack from its
    // level in the formation rows further down, but keeps its speed of 180 here.
    QTest::newRow("speed is not raised") << "light_cav"
                                         << "speed" << weapon_levels({{"light_cav", 20}}) << 180.0;
    QTest::newRow("catapults are never raised") << "catapult"
                                                << "attack" << weapon_levels({{"catapult", 20}}) << 30.0;
    QTest::newRow("a zero stat stays zero") << "shadow_walker"
                                            << "attack" << weapon_levels({{"shadow_walker", 20}}) << 0.0;
    // Unknown stats and unknown units both yield 0 rather than an error, so a misspelt key shows
    // up only as a missing contribution.
    QTest::newRow("unknown key") << "swordsman"
                                 << "charisma" << weapon_levels({{"swordsman", 20}}) << 0.0;
    QTest::newRow("unknown unit") << "ghost"
                                  << "attack" << weapon_levels({{"ghost", 20}}) << 0.0;
}

void TestCombatUnitFigures::upgraded_stat() {
    QFETCH(QString, unit_id);
    QFETCH(QString, key);
    QFETCH(TroopCounts, levels);
    QFETCH(double, expected);
    // QCOMPARE is fuzzy for doubles, but relative to their size, so the rows that expect 0.0 need
    // an exact zero and not merely a tiny number.
    QCOMPARE(CombatEngine::upgraded_stat(test_units(), unit_id, key, levels), expected);
}

void TestCombatUnitFigures::unit_class_data() {
    QTest::addColumn<QStringList>("unit_ids");
    QTest::addColumn<QString>("expected");
    // Infantry is also the fallback class: the id ghost, which the other tables use as an unknown
    // unit, lands here. The war elephant counts as infantry too, not as cavalry.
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

void TestCombatUnitFigures::unit_class() {
    QFETCH(QStringList, unit_ids);
    QFETCH(QString, expected);
    // QCOMPARE leaves the function at the first mismatch, so one wrong id hides the ids after it
    // in the same row.
    for (const QString &unit_id : unit_ids)
        QCOMPARE(CombatEngine::unit_class(test_units(), unit_id), expected);
}

void TestCombatUnitFigures::formation_sums_data() {
    QTest::addColumn<QString>("formation");
    QTest::addColumn<TroopCounts>("levels");
    QTest::addColumn<FormationSums>("expected");

    // One swordsman (80 | 48 58 22), one short bow (20 | 5 15 28) and one
    // light horseman (32 | 42 12 22); the spy, the catapult and the unknown
    // id add nothing.
    const TroopCounts none;
    // The braces hold attack by infantry, archers and cavalry, then defence against those same
    // three, then the cavalry's force against catapults, then the morale factor. Attack stays
    // split by the unit's own class, while defence adds up over the whole side: against infantry
    // 48 + 5 + 42 = 95.
    QTest::newRow("balanced") << "balanced" << none << FormationSums{{80, 20, 32}, {95, 85, 72}, 0.0, 1.0};
    QTest::newRow("unknown counts as balanced")
        << "tortoise" << none << FormationSums{{80, 20, 32}, {95, 85, 72}, 0.0, 1.0};
    // Only the infantry's own figures move: attack 80 × 0.9 = 72, defence against archers 58 ×
    // 0.85 = 49.3 and against cavalry 22 × 1.3 = 28.6. The bow's 15 and 28 and the horseman's 12
    // and 22 stay as they are.
    QTest::newRow("phalanx") << "phalanx" << none
                             << FormationSums{{72, 20, 32}, {95, 49.3 + 15 + 12, 28.6 + 28 + 22}, 0.0, 1.0};
    // Mixes both scopes: the 0.88 on attack and the 0.9 on defence against cavalry hit the whole
    // side, while the gain against archers is the infantry's alone, 58 × 1.25 = 72.5.
    QTest::newRow("shield_wall") << "shield_wall" << none
                                 << FormationSums{{80 * 0.88, 20 * 0.88, 32 * 0.88},
                                                  {95, 72.5 + 15 + 12, 22 * 0.9 + 28 * 0.9 + 22 * 0.9},
                                                  0.0,
                                                  1.0};
    // The raised cavalry attack, 32 × 1.2 = 38.4, is reported a second time as the force against
    // catapults. In the other formations that field stays 0.
    QTest::newRow("cavalry_wedge") << "cavalry_wedge" << none
                                   << FormationSums{{80, 20, 32 * 1.2}, {95, 85, 72}, 32 * 1.2, 1.0};
    // The one formation here that moves the morale factor, to 1.08. Its price is 0.88 on the
    // defence against archers of all three units, not just of the infantry.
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
    // The level doubles the horseman first, 32 to 64, and the formation then works on the result:
    // 64 × 1.2 = 76.8. His defences double as well, which adds another 42, 12 and 22 to the sums.
    // The catapult's level changes nothing.
    QTest::newRow("weapon levels raise before the formation")
        << "cavalry_wedge" << weapon_levels({{"light_cav", 20}, {"catapult", 20}})
        << FormationSums{{80, 20, 64 * 1.2}, {95 + 42, 85 + 12, 72 + 22}, 64 * 1.2, 1.0};
}

void TestCombatUnitFigures::formation_sums() {
    QFETCH(QString, formation);
    QFETCH(TroopCounts, levels);
    QFETCH(FormationSums, expected);

    // The last two entries check that counts of zero and below are skipped: a count of −2
    // multiplied in would lower the archers' attack below 20.
    const TroopCounts side = troops({{"swordsman", 1},
                                     {"short_bow", 1},
                                     {"light_cav", 1},
                                     {"shadow_walker", 5},
                                     {"catapult", 5},
                                     {"ghost", 9},
                                     {"cataphract", 0},
                                     {"royal_archer", -2}});
    const FormationSums sums = CombatEngine::_apply_formation(test_units(), side, formation, levels);
    // An absolute tolerance, because products such as 80 × 0.88 need not match bit for bit, and
    // because a relative comparison would be useless where the expected value is 0.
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

void TestCombatUnitFigures::battle_pressure_data() {
    QTest::addColumn<CombatClassSums>("attack");
    QTest::addColumn<CombatClassSums>("defence");
    QTest::addColumn<double>("bonus");
    QTest::addColumn<double>("expected");
    QTest::newRow("no attack") << CombatClassSums{} << CombatClassSums{10, 10, 10} << 0.0 << 0.0;
    QTest::newRow("negative attack") << CombatClassSums{-5, 0, 0} << CombatClassSums{10, 10, 10} << 0.0
                                     << 0.0;
    // With no defence at all there is nothing to divide by, so the pressure is the plain attack,
    // 30 + 20 = 50, instead of infinity.
    QTest::newRow("no defences give the whole attack")
        << CombatClassSums{30, 20, 0} << CombatClassSums{} << 0.0 << 50.0;
    // Half the attack is infantry against 100, half cavalry against 300.
    QTest::newRow("each defence by its share")
        << CombatClassSums{100, 0, 100} << CombatClassSums{100, 999, 300} << 0.0 << 200.0 / 200.0;
    // The bonus enlarges the defence: 100 / (50 × 1.25) = 1.6.
    QTest::newRow("defence bonus") << CombatClassSums{100, 0, 0} << CombatClassSums{50, 0, 0} << 0.25 << 1.6;
    QTest::newRow("a negative bonus counts as none")
        << CombatClassSums{100, 0, 0} << CombatClassSums{50, 0, 0} << -0.5 << 2.0;
}

void TestCombatUnitFigures::battle_pressure() {
    QFETCH(CombatClassSums, attack);
    QFETCH(CombatClassSums, defence);
    QFETCH(double, bonus);
    QFETCH(double, expected);
    QCOMPARE(CombatEngine::_battle_pressure(attack, defence, bonus), expected);
}

void TestCombatUnitFigures::army_shock_data() {
    QTest::addColumn<TroopCounts>("side");
    QTest::addColumn<double>("expected");
    QTest::newRow("empty") << TroopCounts{} << 0.0;
    QTest::newRow("no shock") << troops({{"takabara", 10}}) << 0.0;
    QTest::newRow("catapults count") << troops({{"catapult", 10}}) << 2.0;
    // The result is an average per head, not a sum. Four elephants bring 24 together, and dividing
    // by all 8 heads gives 3. Units without shock, even unknown ones, therefore lower the figure.
    QTest::newRow("spies and unknown ids dilute")
        << troops({{"war_elephant", 4}, {"shadow_walker", 2}, {"ghost", 2}}) << 24.0 / 8.0;
    // The negative entry stays out of the head count too: 24 / 4 = 6, where a plain sum of the
    // counts would divide by zero.
    QTest::newRow("negative counts are none") << troops({{"war_elephant", 4}, {"fire_arrow", -4}}) << 6.0;
}

void TestCombatUnitFigures::army_shock() {
    QFETCH(TroopCounts, side);
    QFETCH(double, expected);
    QCOMPARE(CombatEngine::_army_shock(test_units(), side), expected);
}

void TestCombatUnitFigures::exposure_weights_data() {
    QTest::addColumn<TroopCounts>("side");
    QTest::addColumn<QString>("formation");
    QTest::addColumn<QList<double>>("weights");

    // The weight lists follow the order in which the side is iterated, and the rows rely on that
    // being the order written here: infantry, cavalry, archers, which is not alphabetical.
    const TroopCounts mixed = troops({{"swordsman", 10}, {"light_cav", 10}, {"short_bow", 10}});
    // A weight is the head count times a factor: spearmen 50 × 1.05 = 52.5. The 50 spearmen fully
    // screen 100 archers, and under a shield wall a full screen takes 0.32 off, leaving 100 × 0.68
    // = 68.
    QTest::newRow("shield wall example")
        << troops({{"spearman", 50}, {"short_bow", 100}}) << "shield_wall" << QList<double>{52.5, 68.0};
    // Outside the shield wall a full screen takes 0.22 off the archers, 10 × 0.78 = 7.8. Ten
    // infantry could cover twenty archers, so the surplus here earns nothing more.
    QTest::newRow("balanced") << mixed << "balanced" << QList<double>{10.5, 10.0, 7.8};
    QTest::newRow("deep assault") << mixed << "deep_assault" << QList<double>{10.5, 10.0, 7.8};
    QTest::newRow("unknown formation") << mixed << "tortoise" << QList<double>{10.5, 10.0, 7.8};
    QTest::newRow("phalanx") << mixed << "phalanx" << QList<double>{11.0, 10.0, 7.8};
    QTest::newRow("cavalry wedge") << mixed << "cavalry_wedge" << QList<double>{10.5, 11.2, 7.8};
    // The floor holds the archers' factor at 0.88, although the same screen would bring it down to
    // 0.78 in a balanced line.
    QTest::newRow("skirmish line floor") << mixed << "skirmish_line" << QList<double>{10.5, 10.0, 8.8};
    // Two archers per infantryman is a full screen; fewer infantry screen less.
    QTest::newRow("half screen") << troops({{"takabara", 5}, {"short_bow", 20}}) << "balanced"
                                 << QList<double>{5.25, 20 * (1 - 0.22 * 0.5)};
    QTest::newRow("unknown ids are infantry, negatives weigh nothing")
        << troops({{"ghost", 4}, {"short_bow", -4}}) << "balanced" << QList<double>{4.2, 0.0};
    // Runs over the engine's own list, so a formation added there gets its row here by itself.
    // Without infantry the archers weigh their plain count in whatever formation they stand.
    for (const char *formation : CombatEngine::FORMATIONS)
        QTest::addRow("no screen in %s", formation)
            << troops({{"short_bow", 10}, {"royal_archer", 3}}) << formation << QList<double>{10.0, 3.0};
}

void TestCombatUnitFigures::exposure_weights() {
    QFETCH(TroopCounts, side);
    QFETCH(QString, formation);
    QFETCH(QList<double>, weights);

    const LossWeights result = CombatEngine::_exposure_weights(test_units(), side, formation);
    // Also keeps the loop below within bounds: with equal sizes, a side longer than the list would
    // fail the contains check before weights[i] could run past the end.
    QCOMPARE(qsizetype(result.size()), weights.size());
    qsizetype i = 0;
    for (const auto &[unit_id, count] : side) {
        QVERIFY(result.contains(unit_id));
        QVERIFY2(std::abs(result.at(unit_id) - weights[i]) < 1e-9,
                 qPrintable(QStringLiteral("%1: %2").arg(unit_id).arg(result.at(unit_id))));
        ++i;
    }
}

void TestCombatUnitFigures::allocate_losses_data() {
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
    // Units that lose nothing still appear with a 0. The maps are compared whole, so leaving such
    // an entry out would fail the row.
    QTest::newRow("negative total") << shield_wall << qint64(-5) << QList<double>{52.5, 68.0}
                                    << troops({{"spearman", 0}, {"short_bow", 0}});
    // The weights add up to 0 here, so a share of total × weight / sum would divide by zero; the
    // answer must be no losses.
    QTest::newRow("all weights zero")
        << troops({{"spearman", 0}, {"short_bow", 0}}) << qint64(10) << QList<double>{0.0, 0.0}
        << troops({{"spearman", 0}, {"short_bow", 0}});
    // The shares are 3 × 10.5 / 18.3 = 1.72 and 3 × 7.8 / 18.3 = 1.28. Both are cut down to 1, and
    // the one left over goes to the larger weight.
    QTest::newRow("remainder to the heaviest")
        << troops({{"spearman", 10}, {"short_bow", 10}}) << qint64(3) << QList<double>{10.5, 7.8}
        << troops({{"spearman", 2}, {"short_bow", 1}});
    // Each share is 2 / 3, cut down to 0, so both losses are handed out as remainder, and ties go
    // to the units that come first.
    QTest::newRow("equal weights keep key order")
        << troops({{"short_bow", 1}, {"spearman", 1}, {"swordsman", 1}}) << qint64(2)
        << QList<double>{1.0, 1.0, 1.0} << troops({{"short_bow", 1}, {"spearman", 1}, {"swordsman", 0}});
    // A sort that is not stable may leave three equal items in order by luck, so twenty are used.
    // The shares are 0.5 each and all ten losses come from the remainder. The ids can be made up
    // because _allocate_losses takes no unit table.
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
    // A double cannot hold this number exactly and rounds it up to 2^63, one more than qint64 can
    // take. The result still has to be exact, without overflow in the conversion back.
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    QTest::newRow("the largest total")
        << troops({{"spearman", most}}) << most << QList<double>{1.0} << troops({{"spearman", most}});
    // The cap is the unit's own count, so the losses handed out can add up to less than the total
    // asked for.
    QTest::newRow("more than the side")
        << troops({{"spearman", 2}}) << qint64(5) << QList<double>{2.1} << troops({{"spearman", 2}});
}

void TestCombatUnitFigures::allocate_losses() {
    QFETCH(TroopCounts, side);
    QFETCH(qint64, total);
    QFETCH(QList<double>, weights);
    QFETCH(TroopCounts, expected);

    LossWeights weight_record;
    qsizetype i = 0;
    // The weights are paired with units by position, so a row needs as many weights as the side
    // has entries.
    for (const auto &[unit_id, count] : side)
        weight_record[unit_id] = weights[i++];
    QCOMPARE(CombatEngine::_allocate_losses(side, total, weight_record), expected);
}

void TestCombatUnitFigures::anti_siege_losses_data() {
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
    // Royal archers and cataphracts in numbers do nothing by themselves: only fire arrows and the
    // cavalry wedge reach the catapults.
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
    // Level 20 doubles the fire, so the share would be 0.946. The cap of 0.8 leaves 8 lost where
    // rounding alone would give 9.
    QTest::newRow("upgraded fire caps at 0.8")
        << fire << "balanced" << 0.0 << weapon_levels({{"fire_arrow", 20}}) << qint64(10) << qint64(0)
        << qint64(8);
    QTest::newRow("negative fire archers")
        << troops({{"fire_arrow", -10}}) << "balanced" << 0.0 << none << qint64(10) << qint64(0) << qint64(0);
    // 0.25 × 4000 / 100 = 10; × 0.075 = 0.75 of 10.
    QTest::newRow("wedge") << none << "cavalry_wedge" << 4000.0 << none << qint64(10) << qint64(0)
                           << qint64(8);
    // The cavalry figure counts only together with the formation name, so passing 4000 with a
    // balanced line changes nothing.
    QTest::newRow("no wedge outside its formation")
        << none << "balanced" << 4000.0 << none << qint64(10) << qint64(0) << qint64(0);
    // Two fire archers bring 2 × 138 × 1.6 = 441.6. Divided by the 350 of the ten-catapult row,
    // that would give a share of 0.095 and round to no loss, yet the single catapult must fall.
    QTest::newRow("a lone catapult") << troops({{"fire_arrow", 2}}) << "balanced" << 0.0 << none << qint64(1)
                                     << qint64(0) << qint64(1);
}

void TestCombatUnitFigures::anti_siege_losses() {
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

void TestCombatUnitFigures::split_pool_data() {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("is_winner");
    QTest::addColumn<bool>("is_rebel");
    QTest::addColumn<qint64>("wounded");
    QTest::addColumn<qint64>("captured");
    QTest::addColumn<qint64>("dead");

    // The winner's rows fit a wounded share of 0.65, whatever the state: 2 gives 1.3, so 1, and 20
    // gives 13. Winners have no one captured.
    QTest::newRow("winner of 2") << qint64(2) << "STABLE" << true << false << qint64(1) << qint64(0)
                                 << qint64(1);
    QTest::newRow("shattered winner")
        << qint64(20) << "SHATTERED" << true << false << qint64(13) << qint64(0) << qint64(7);
    // Small pools show the rounding: a quarter of 2 is 0.5 and becomes 1 wounded, while the share
    // that makes 3 captives out of 20 rounds to none. The dead are what remains, so the three
    // parts add up to the pool.
    QTest::newRow("collapsed loser of 2")
        << qint64(2) << "COLLAPSED" << false << false << qint64(1) << qint64(0) << qint64(1);
    QTest::newRow("collapsed loser of 20")
        << qint64(20) << "COLLAPSED" << false << false << qint64(5) << qint64(3) << qint64(12);
    QTest::newRow("shattered loser") << qint64(10) << "SHATTERED" << false << false << qint64(1) << qint64(2)
                                     << qint64(7);
    QTest::newRow("stable loser") << qint64(20) << "STABLE" << false << false << qint64(8) << qint64(1)
                                  << qint64(11);
    // A losing rebel is never taken captive. Set beside the shattered loser of 10, the 2 captives
    // move to the dead, 7 + 2 = 9, and the wounded stay at 1.
    QTest::newRow("shattered rebel") << qint64(10) << "SHATTERED" << false << true << qint64(1) << qint64(0)
                                     << qint64(9);
    QTest::newRow("collapsed rebel") << qint64(20) << "COLLAPSED" << false << true << qint64(5) << qint64(0)
                                     << qint64(15);
    // Winning outweighs being a rebel: the wounded follow the winner's share, 6.5 rounded up to 7.
    QTest::newRow("winning rebel") << qint64(10) << "STABLE" << true << true << qint64(7) << qint64(0)
                                   << qint64(3);
    QTest::newRow("negative count") << qint64(-6) << "SHATTERED" << false << false << qint64(0) << qint64(0)
                                    << qint64(0);
    // With one man both rounded parts come to 0 and the remainder makes him dead, so a lone loss
    // does not vanish from the count.
    QTest::newRow("one lost") << qint64(1) << "STABLE" << false << false << qint64(0) << qint64(0)
                              << qint64(1);
}

void TestCombatUnitFigures::split_pool() {
    QFETCH(qint64, count);
    QFETCH(QString, state);
    QFETCH(bool, is_winner);
    QFETCH(bool, is_rebel);
    QFETCH(qint64, wounded);
    QFETCH(qint64, captured);
    QFETCH(qint64, dead);

    // The takabara entry of 0 checks that a unit without losses keeps its key in all three result
    // maps.
    const TroopCounts pool = troops({{"spearman", count}, {"takabara", 0}});
    const CombatPoolSplit split = CombatEngine::_split_pool(pool, state, is_winner, is_rebel);
    QCOMPARE(split.wounded, troops({{"spearman", wounded}, {"takabara", 0}}));
    QCOMPARE(split.captured, troops({{"spearman", captured}, {"takabara", 0}}));
    QCOMPARE(split.permanent, troops({{"spearman", dead}, {"takabara", 0}}));
}

// Starts the tests without creating a QCoreApplication, so the functions called here must not need
// one. The moc file is included below because a class with Q_OBJECT defined in a .cpp file needs
// its generated code in the same translation unit.
QTEST_APPLESS_MAIN(TestCombatUnitFigures)
#include "test_combat_unit_figures.moc"
