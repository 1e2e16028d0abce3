/*
 * Checks building costs, build times, experience rewards, storage caps, hideout and wall effects
 * and camp capacity against fixed numbers. For a table-driven test, Qt Test runs the slot ending
 * in _data first, then the slot of the same name once per row. Such a test puts levels and
 * researches into a fresh FakeFormulaHost, builds a GameFormulas over that host and the GameData
 * member, and compares the answers. The GameData member lives as long as the test object and
 * serves all rows, while the host is new for each run, so no level or research leaks from one row
 * into the next.
 */
#include "fixture_formula_host.h"
#include "rules/BuildingTuning.h"
#include "rules/GameData.h"
#include "rules/GameFormulas.h"

#include <QtTest>

#include <climits>
#include <cmath>

// Lets QVariant carry the type, which addColumn and QFETCH need for a cost column.
Q_DECLARE_METATYPE(ResourceAmounts)

class TestBuildingFormulas : public QObject {
    Q_OBJECT

    GameData data;

    // Turns a table cell such as "E8 P1" into a list of ids. Skipping empty parts matters for rows
    // without research: a plain split of "" would give one empty id instead of an empty list.
    static QStringList researches(const QString &list) { return list.split(u' ', Qt::SkipEmptyParts); }

  private slots:
    // Raising farm3 past the table's last level: only E8 opens level 21.
    void extra_field_level_data() {
        QTest::addColumn<QString>("research");
        QTest::addColumn<ResourceAmounts>("cost");
        QTest::addColumn<int>("time");
        QTest::addColumn<int>("xp");
        // Level 20 of a field costs 230300, 197400, 65800 and 164400; times 1.8 this gives the
        // four amounts here.
        const ResourceAmounts grown{414540, 355320, 118440, 295920};
        QTest::newRow("no research: no level 21") << "" << ResourceAmounts{} << 1 << 0;
        // Level 20 takes 36000 s and gives 1940 experience: 36000 × 1.5 = 54000 and 1940 × 1.35 =
        // 2619.
        QTest::newRow("E8") << "E8" << grown << 54000 << 2619;
        // P1 and P7 take 5% each and add up to 10%: 54000 × 0.9 = 48600. Applied one after the
        // other they would give 48735.
        QTest::newRow("E8, P1, P7") << "E8 P1 P7" << grown << 48600 << 2619;
        // P2 adds 5% to the grown reward: 2619 × 1.05 = 2749.95, rounded to 2750. Cost and time
        // stay as with E8 alone.
        QTest::newRow("E8, P2: two roundings") << "E8 P2" << grown << 54000 << 2750;
        // Without E8 there is nothing to shorten, so the answers are the ones for a missing level:
        // empty cost, one second, no experience.
        QTest::newRow("P1 P7 without E8") << "P1 P7" << ResourceAmounts{} << 1 << 0;
    }
    void extra_field_level() {
        QFETCH(QString, research);
        QFETCH(ResourceAmounts, cost);
        QFETCH(int, time);
        QFETCH(int, xp);
        FakeFormulaHost host;
        host.completed_researches = researches(research);
        GameFormulas formulas(host, data);
        // Cost and time take the level the building has now, 20, while the reward takes the level
        // it reaches, 21. All three calls speak of the same upgrade.
        QCOMPARE(formulas.build_cost(QStringLiteral("farm3"), 20), cost);
        QCOMPARE(formulas.build_time(QStringLiteral("farm3"), 20), time);
        QCOMPARE(formulas.building_xp_reward(QStringLiteral("farm3"), 21), xp);
    }

    // The extra level looks only at the target level, whatever the building.
    void extra_level_of_any_building() {
        FakeFormulaHost host;
        host.completed_researches = {QStringLiteral("E8")};
        GameFormulas formulas(host, data);
        const ResourceAmounts cost = formulas.build_cost(QStringLiteral("Warehouse"), 20);
        // Warehouse level 20: 480900, 480900, 227800, 76000 × 1.8, rounded up.
        QCOMPARE(cost, (ResourceAmounts{865620, 865620, 410040, 136800}));
        QCOMPARE(formulas.build_time(QStringLiteral("Warehouse"), 20), 105750);       // 70500 × 1.5
        // 3150 × 1.35 is 4252.5, so the half goes up.
        QCOMPARE(formulas.building_xp_reward(QStringLiteral("Warehouse"), 21), 4253); // 3150 × 1.35
        // The court of shadows has no level 20 to grow from.
        QCOMPARE(formulas.build_cost(QStringLiteral("CourtOfShadows"), 20), ResourceAmounts{});
        // A missing level takes one second, not zero, although its cost is empty and its reward is
        // 0.
        QCOMPARE(formulas.build_time(QStringLiteral("CourtOfShadows"), 20), 1);
        QCOMPARE(formulas.building_xp_reward(QStringLiteral("CourtOfShadows"), 21), 0);
    }

    void build_cost_data() {
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<int>("level");
        QTest::addColumn<ResourceAmounts>("cost");
        // The level column holds the present level, so 0 asks for the price of the first level.
        QTest::newRow("farm 0 -> 1") << "farm" << 0 << ResourceAmounts{65, 55, 20, 40};
        QTest::newRow("farm 3 -> 4") << "farm" << 3 << ResourceAmounts{230, 195, 65, 165};
        QTest::newRow("farm4 reads the farm rows") << "farm4" << 3 << ResourceAmounts{230, 195, 65, 165};
        QTest::newRow("farm 19 -> 20") << "farm2" << 19 << ResourceAmounts{230300, 197400, 65800, 164400};
        QTest::newRow("town_hall 1 -> 2") << "town_hall" << 1 << ResourceAmounts{200, 245, 200, 165};
        QTest::newRow("CourtOfShadows 9 -> 10")
            << "CourtOfShadows" << 9 << ResourceAmounts{53000, 66200, 92800, 53000};
        QTest::newRow("CourtOfShadows past 10") << "CourtOfShadows" << 10 << ResourceAmounts{};
        // The Warehouse does have a level 20, yet level 21 has a price only once E8 is completed.
        QTest::newRow("level 20 without E8") << "Warehouse" << 20 << ResourceAmounts{};
        QTest::newRow("unknown id") << "castle" << 1 << ResourceAmounts{};
        // Plots run from farm to farm4. An id that merely starts like a field must not fall back
        // to the farm rows.
        QTest::newRow("farm5 is no plot") << "farm5" << 1 << ResourceAmounts{};
        QTest::newRow("below 0") << "farm" << -1 << ResourceAmounts{};
        // Signed overflow is undefined in C++, so INT_MAX must give an empty cost without first
        // being raised by one.
        QTest::newRow("INT_MAX has no next level") << "farm" << INT_MAX << ResourceAmounts{};
        QTest::newRow("INT_MIN") << "farm" << INT_MIN << ResourceAmounts{};
    }
    void build_cost() {
        QFETCH(QString, building_id);
        QFETCH(int, level);
        QFETCH(ResourceAmounts, cost);
        FakeFormulaHost host;
        GameFormulas formulas(host, data);
        QCOMPARE(formulas.build_cost(building_id, level), cost);
    }

    void build_time_data() {
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("research");
        QTest::addColumn<int>("seconds");
        // farm level 20 takes 36000 s, town hall level 2 510 s.
        QTest::newRow("farm 19 -> 20") << "farm" << 19 << "" << 36000;
        // 36000 × 0.95 = 34200. P7 alone takes off the same share as P1.
        QTest::newRow("with P1") << "farm" << 19 << "P1" << 34200;
        QTest::newRow("with P7") << "farm" << 19 << "P7" << 34200;
        // The two shares are summed before they are applied: 36000 × 0.90 = 32400, not 36000 ×
        // 0.95 × 0.95 = 32490.
        QTest::newRow("with P1 and P7") << "farm" << 19 << "P1 P7" << 32400;
        QTest::newRow("rounded up") << "town_hall" << 1 << "P1" << 485; // 484.5
        // 510 × 0.90 is exactly 459, so rounding up must not add a second here.
        QTest::newRow("both, rounded up") << "town_hall" << 1 << "P1 P7" << 459;
        QTest::newRow("CourtOfShadows 10 has no next level") << "CourtOfShadows" << 10 << "" << 1;
        // The researches must not bring the one-second fallback down to zero.
        QTest::newRow("no row, both researches") << "CourtOfShadows" << 10 << "P1 P7" << 1;
        QTest::newRow("unknown id") << "castle" << 0 << "P1 P7" << 1;
        QTest::newRow("below 0") << "farm" << -3 << "" << 1;
        // E8 opens level 21 only, and INT_MAX has no next level to compare with it, so the
        // fallback of one second stands.
        QTest::newRow("INT_MAX") << "farm" << INT_MAX << "E8" << 1;
    }
    void build_time() {
        QFETCH(QString, building_id);
        QFETCH(int, level);
        QFETCH(QString, research);
        QFETCH(int, seconds);
        FakeFormulaHost host;
        host.completed_researches = researches(research);
        GameFormulas formulas(host, data);
        QCOMPARE(formulas.build_time(building_id, level), seconds);
    }

    void building_xp_reward_data() {
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<int>("target_level");
        QTest::addColumn<QString>("research");
        QTest::addColumn<int>("xp");
        QTest::newRow("farm 1") << "farm" << 1 << "" << 11;
        // Target 2 gives the reward for reaching level 2, which is 15. Reading the argument as the
        // present level would be off by one row.
        QTest::newRow("target is the level reached") << "farm" << 2 << "" << 15;
        QTest::newRow("farm3 20") << "farm3" << 20 << "" << 1940;
        QTest::newRow("P2") << "farm" << 20 << "P2" << 2037;                    // 2037.0
        // Rewards round to the nearest whole number, unlike build times, which round up: 15 × 1.05
        // = 15.75 gives 16.
        QTest::newRow("P2 rounds to the nearest") << "farm" << 2 << "P2" << 16; // 15.75
        QTest::newRow("target 0") << "farm" << 0 << "P2" << 0;
        QTest::newRow("target 21 without E8") << "farm" << 21 << "P2" << 0;
        QTest::newRow("unknown id") << "castle" << 1 << "E8 P2" << 0;
        // E8 does not open the level after a building's own last one. The court of shadows ends at
        // 10, and its level 11 stays without a reward.
        QTest::newRow("CourtOfShadows 11") << "CourtOfShadows" << 11 << "E8" << 0;
    }
    void building_xp_reward() {
        QFETCH(QString, building_id);
        QFETCH(int, target_level);
        QFETCH(QString, research);
        QFETCH(int, xp);
        FakeFormulaHost host;
        host.completed_researches = researches(research);
        GameFormulas formulas(host, data);
        QCOMPARE(formulas.building_xp_reward(building_id, target_level), xp);
    }

    void storage_caps_data() {
        QTest::addColumn<int>("warehouse");
        QTest::addColumn<int>("food_warehouse");
        QTest::addColumn<QString>("research");
        QTest::addColumn<int>("cap");
        QTest::addColumn<int>("food_cap");
        QTest::newRow("no buildings") << 0 << 0 << "" << 1000 << 1000;
        // E2 adds a tenth to both caps, even to the base of 1000 that holds without any storage
        // building.
        QTest::newRow("no buildings, E2") << 0 << 0 << "E2" << 1100 << 1100;
        QTest::newRow("warehouse 20") << 20 << 0 << "" << 2100000 << 1000;
        // Each cap follows its own building before E2 is applied: 2100000 × 1.1 = 2310000 for the
        // warehouse, and 3300 × 1.1 = 3630 for food warehouse level 3.
        QTest::newRow("warehouse 20, E2") << 20 << 3 << "E2" << 2310000 << 3630;
        QTest::newRow("food warehouse alone") << 0 << 9 << "" << 1000 << 50000;
        // Levels outside 0 to 20 are read as the nearest end, so 25 and 21 both give the cap of
        // level 20, and the next row's negative levels give the base.
        QTest::newRow("past 20 reads 20") << 25 << 21 << "" << 2100000 << 2100000;
        QTest::newRow("below 0 reads 0") << -2 << -1 << "" << 1000 << 1000;
    }
    void storage_caps() {
        QFETCH(int, warehouse);
        QFETCH(int, food_warehouse);
        QFETCH(QString, research);
        QFETCH(int, cap);
        QFETCH(int, food_cap);
        FakeFormulaHost host;
        host.set_level(QStringLiteral("Warehouse"), warehouse);
        host.set_level(QStringLiteral("FoodWarehouse"), food_warehouse);
        host.completed_researches = researches(research);
        GameFormulas formulas(host, data);
        QCOMPARE(formulas.storage_cap(), cap);
        QCOMPARE(formulas.food_storage_cap(), food_cap);
        // Of the ids tried here only "food" reads the food warehouse. The others, "gold" included,
        // share the warehouse cap.
        for (const char *id : {"wood", "clay", "iron", "gold", ""})
            QCOMPARE(formulas.resource_storage_cap(QString::fromLatin1(id)), cap);
        QCOMPARE(formulas.resource_storage_cap(QStringLiteral("food")), food_cap);
    }

    // Every research lies in the state: without one, none counts.
    void no_game_state() {
        // The host is filled with levels and researches on purpose. With state_exists false none
        // of them may show through.
        FakeFormulaHost host;
        host.state_exists = false;
        host.set_level(QStringLiteral("Warehouse"), 5);
        host.set_level(QStringLiteral("CampGround"), 3);
        host.completed_researches = {QStringLiteral("E2"), QStringLiteral("E8")};
        GameFormulas formulas(host, data);
        QVERIFY(!formulas.has_research(QStringLiteral("E2")));
        // 1000 proves two things at once: the warehouse level is ignored, and so is E2, which
        // alone would make it 1100.
        QCOMPARE(formulas.storage_cap(), 1000);
        QVERIFY(!formulas.can_dispatch_army());
        QCOMPARE(formulas.build_cost(QStringLiteral("farm"), 20), ResourceAmounts{});
    }

    // The researches are set after GameFormulas was built and must still be seen, so the list may
    // not be copied at construction. Ids are compared with case, as "e1" shows, and M5 does not
    // stand for M1.
    void has_research() {
        FakeFormulaHost host;
        GameFormulas formulas(host, data);
        QVERIFY(!formulas.has_research(QStringLiteral("E1")));
        host.completed_researches = {QStringLiteral("E1"), QStringLiteral("M5")};
        QVERIFY(formulas.has_research(QStringLiteral("E1")));
        QVERIFY(formulas.has_research(QStringLiteral("M5")));
        QVERIFY(!formulas.has_research(QStringLiteral("M1")));
        QVERIFY(!formulas.has_research(QStringLiteral("e1")));
    }

    // Hideout protection is 250 per level. The wall gives 1% per level, and M1 and M5 add 2 and 3
    // points to that percentage instead of multiplying it: level 20 with both gives 20 + 2 + 3 =
    // 25%, a multiplier of 1.25.
    void hideout_and_wall_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("research");
        QTest::addColumn<int>("protection");
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<int>("shown_percent");
        QTest::newRow("level 0") << 0 << "" << 0 << 1.0 << 0;
        QTest::newRow("level 1") << 1 << "" << 250 << 1.01 << 1;
        QTest::newRow("level 10") << 10 << "" << 2500 << 1.10 << 10;
        QTest::newRow("level 10, M1") << 10 << "M1" << 2500 << 1.12 << 12;
        QTest::newRow("level 10, M5") << 10 << "M5" << 2500 << 1.13 << 13;
        QTest::newRow("level 10, M1 and M5") << 10 << "M1 M5" << 2500 << 1.15 << 15;
        QTest::newRow("level 20, M1 and M5") << 20 << "M5 M1" << 5000 << 1.25 << 25;
        // The research points do not depend on a wall being there: level 0 with both still gives
        // 1.05.
        QTest::newRow("no wall, M1 and M5") << 0 << "M1 M5" << 0 << 1.05 << 5;
    }
    void hideout_and_wall() {
        QFETCH(int, level);
        QFETCH(QString, research);
        QFETCH(int, protection);
        QFETCH(double, multiplier);
        QFETCH(int, shown_percent);
        FakeFormulaHost host;
        host.set_level(QStringLiteral("Hideout"), level);
        // One level column serves both buildings, which works because the hideout result and the
        // wall result are checked separately.
        host.set_level(QStringLiteral("Wall"), level);
        host.completed_researches = researches(research);
        GameFormulas formulas(host, data);
        QCOMPARE(formulas.hideout_resource_protection(), protection);
        // QCOMPARE allows a small relative difference between doubles, so a multiplier summed from
        // decimal fractions need not match to the last bit.
        QCOMPARE(formulas.wall_defense_multiplier(), multiplier);
        // What the statistics show: the bonus in whole percent.
        QCOMPARE(qRound((formulas.wall_defense_multiplier() - 1.0) * 100.0), shown_percent);
    }

    // The text keeps one decimal even when it is zero, "1.0k", where format_resource_amount writes
    // "1k". It is rounded, not cut: 96955 gives 97.0k. The allied capacity equals the level, and
    // an army can leave from level 1 on.
    void camp_ground_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("can_dispatch");
        QTest::addColumn<int>("allied");
        QTest::newRow("level 0") << 0 << 0 << "0.0k" << false << 0;
        QTest::newRow("level 1") << 1 << 1000 << "1.0k" << true << 1;
        QTest::newRow("level 2") << 2 << 2000 << "2.0k" << true << 2;
        QTest::newRow("level 3") << 3 << 3928 << "3.9k" << true << 3;
        QTest::newRow("level 10") << 10 << 31135 << "31.1k" << true << 10;
        QTest::newRow("level 20") << 20 << 96955 << "97.0k" << true << 20;
        // A negative level counts as no camp, so neither capacity may turn negative.
        QTest::newRow("below 0") << -4 << 0 << "0.0k" << false << 0;
    }
    void camp_ground() {
        QFETCH(int, level);
        QFETCH(int, capacity);
        QFETCH(QString, text);
        QFETCH(bool, can_dispatch);
        QFETCH(int, allied);
        // The static functions take the level directly, while the member functions below read it
        // from the host. Both ways must agree for each row.
        QCOMPARE(GameFormulas::camp_army_capacity_for_level(level), capacity);
        QCOMPARE(GameFormulas::format_camp_army_capacity_for_level(level), text);
        FakeFormulaHost host;
        host.set_level(QStringLiteral("CampGround"), level);
        GameFormulas formulas(host, data);
        QCOMPARE(formulas.camp_army_capacity(), capacity);
        QCOMPARE(formulas.format_camp_army_capacity(), text);
        QCOMPARE(formulas.can_dispatch_army(), can_dispatch);
        QCOMPARE(formulas.camp_allied_army_capacity(), allied);
    }

    // The host has no CampGround entry at all, unlike the level 0 row above. A missing building
    // must read as level 0 in all four answers.
    void camp_ground_missing_entry() {
        FakeFormulaHost host;
        GameFormulas formulas(host, data);
        QVERIFY(!formulas.can_dispatch_army());
        QCOMPARE(formulas.camp_army_capacity(), 0);
        QCOMPARE(formulas.camp_allied_army_capacity(), 0);
        QCOMPARE(formulas.format_camp_army_capacity(), QStringLiteral("0.0k"));
    }

    // A level no village reaches must not overflow the capacity.
    void camp_capacity_saturates() {
        // The result stops at INT_MAX instead of wrapping round to a negative capacity.
        QCOMPARE(GameFormulas::camp_army_capacity_for_level(INT_MAX), INT_MAX);
        // A second high level, far below INT_MAX, checks the sign of the result without fixing its
        // value.
        QVERIFY(GameFormulas::camp_army_capacity_for_level(12000) > 0);
    }
};

// Supplies main() with a core application and no GUI. The moc file is included below because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestBuildingFormulas)
#include "test_building_formulas.moc"
