/*
 * Checks hourly production and food upkeep as GameFormulas computes them from a fake host. Each
 * test that needs village state fills its own FakeFormulaHost with levels, researches or troops,
 * hands it to a GameFormulas together with the shared GameData, and compares the result. The cases
 * build up from a single field to the village total, where booster buildings and researches
 * multiply the sum. Several tests change the host after the formulas object exists, so the
 * formulas have to read it anew on each call.
 */
#include "fixture_formula_host.h"
#include "rules/BuildingTuning.h"
#include "rules/GameData.h"
#include "rules/GameFormulas.h"

#include <QtTest>

#include <climits>

Q_DECLARE_METATYPE(ResourceAmounts)

class TestProductionUpkeep : public QObject {
    Q_OBJECT

    GameData data;

    // Turns "E1 E5" into two ids. Skipping empty parts makes a row without research an empty list
    // instead of a list with one empty id.
    static QStringList researches(const QString &list) { return list.split(u' ', Qt::SkipEmptyParts); }

  private slots:
    void new_game() {
        FakeFormulaHost host;
        host.buildings = new_game_buildings();
        host.fed_troop_groups = {new_game_troops()};
        GameFormulas formulas(host, data);
        // The totals are four level 1 fields of each kind: 4 x 120 wood, 4 x 110 clay, 4 x 100
        // iron and 4 x 150 food.
        QCOMPARE(formulas.resource_production_per_hour(QStringLiteral("wood")), 480.0);
        QCOMPARE(formulas.resource_production_per_hour(QStringLiteral("clay")), 440.0);
        QCOMPARE(formulas.resource_production_per_hour(QStringLiteral("iron")), 400.0);
        QCOMPARE(formulas.resource_production_per_hour(QStringLiteral("food")), 600.0);
        QCOMPARE(formulas.all_resource_production_per_hour(), (ResourceAmounts{480, 440, 400, 600}));
        QCOMPARE(formulas.food_consumption_per_hour(), 33.0);
    }

    void one_building_data() {
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("research");
        QTest::addColumn<double>("output");
        QTest::newRow("farm 1") << "farm" << 1 << "" << 150.0;
        QTest::newRow("farm3 reads the food rows") << "farm3" << 10 << "" << 3099.0;
        QTest::newRow("lumber_mill4 20") << "lumber_mill4" << 20 << "" << 17543.0;
        QTest::newRow("clay_pit2 2") << "clay_pit2" << 2 << "" << 144.0;
        QTest::newRow("iron_mine 1") << "iron_mine" << 1 << "" << 100.0;
        // An explicit 0 means an unbuilt field and gives nothing; only a level below 0 falls back
        // to the present level.
        QTest::newRow("farm3 at level 0") << "farm3" << 0 << "E8" << 0.0;
        // Levels above 20 read the output of level 20, with one exception: level 21 with E8 gives
        // 89645 x 1.15 = 103091.75. Level 22 and INT_MAX fall back to 89645 even with E8.
        QTest::newRow("level 21 without E8 reads 20") << "farm" << 21 << "" << 89645.0;
        QTest::newRow("level 21 with E8") << "farm" << 21 << "E8" << 89645.0 * 1.15;
        QTest::newRow("E8 changes level 20 nothing") << "farm" << 20 << "E8" << 89645.0;
        QTest::newRow("level 22 with E8 reads 20") << "farm" << 22 << "E8" << 89645.0;
        // E1 and E5 act on the village total, so the output of a single field stays at 150.
        QTest::newRow("research leaves one field bare") << "farm" << 1 << "E1 E5" << 150.0;
        QTest::newRow("town_hall produces nothing") << "town_hall" << 5 << "" << 0.0;
        QTest::newRow("Mill produces nothing") << "Mill" << 5 << "" << 0.0;
        QTest::newRow("unknown id") << "castle" << 5 << "" << 0.0;
        QTest::newRow("INT_MAX") << "farm" << INT_MAX << "E8" << 89645.0;
    }
    void one_building() {
        QFETCH(QString, building_id);
        QFETCH(int, level);
        QFETCH(QString, research);
        QFETCH(double, output);
        FakeFormulaHost host;
        host.completed_researches = researches(research);
        GameFormulas formulas(host, data);
        // No level was set in the host, so the output can only come from the level passed in.
        // QCOMPARE allows doubles a tiny relative error, but an expected 0.0 has to be met
        // exactly.
        QCOMPARE(formulas.building_production_per_hour(building_id, level), output);
    }

    // A level below 0 asks for the building's present level.
    void present_level() {
        FakeFormulaHost host;
        host.set_level(QStringLiteral("farm2"), 2);
        GameFormulas formulas(host, data);
        QCOMPARE(formulas.building_production_per_hour(QStringLiteral("farm2")), 210.0);
        QCOMPARE(formulas.building_production_per_hour(QStringLiteral("farm2"), -5), 210.0);
        QCOMPARE(formulas.building_production_per_hour(QStringLiteral("farm3")), 0.0);
        // Without a game state there is no present level to read, so farm2 drops from 210 to 0
        // although its level is still set in the host.
        host.state_exists = false;
        QCOMPARE(formulas.building_production_per_hour(QStringLiteral("farm2")), 0.0);
    }

    // The bonuses multiply and are not added up: food with Mill 2, E1 and E5 is 150 x 1.03 x 1.03
    // x 1.05 = 167.09175, while adding 3, 3 and 5 percent would give 166.5. E1 raises every
    // resource tested with it, E5 only food.
    void village_total_data() {
        QTest::addColumn<QString>("resource_id");
        QTest::addColumn<int>("booster_level");
        QTest::addColumn<QString>("research");
        QTest::addColumn<double>("total");
        // One field of each kind at level 1; the booster of the asked
        // resource at the given level.
        QTest::newRow("food, Mill 2, E1 and E5") << "food" << 2 << "E1 E5" << 167.09175; // about 167.09
        QTest::newRow("food, Mill 2") << "food" << 2 << "" << 150 * 1.03;
        QTest::newRow("food, E5 alone") << "food" << 0 << "E5" << 150 * 1.05;
        QTest::newRow("wood, Carpentry 10, E1") << "wood" << 10 << "E1" << 120 * 1.10 * 1.03;
        QTest::newRow("wood, E5 is for food") << "wood" << 0 << "E5" << 120.0;
        QTest::newRow("clay, Bricklaying 5") << "clay" << 5 << "" << 110 * 1.05;
        QTest::newRow("iron, Smelter 20, E1 E5") << "iron" << 20 << "E1 E5" << 100 * 1.20 * 1.03;
        QTest::newRow("gold is no resource") << "gold" << 5 << "E1" << 0.0;
    }
    void village_total() {
        QFETCH(QString, resource_id);
        QFETCH(int, booster_level);
        QFETCH(QString, research);
        QFETCH(double, total);
        FakeFormulaHost host;
        for (const char *field : {"farm", "lumber_mill", "clay_pit", "iron_mine"})
            host.set_level(QString::fromLatin1(field), 1);
        // A building that produces nothing, so the total must not change because of it.
        host.set_level(QStringLiteral("town_hall"), 3);
        // All four boosters get the same level, so a total that applied more than the one for the
        // asked resource would come out too high.
        for (const char *booster : {"Mill", "Carpentry", "Bricklaying", "Smelter"})
            host.set_level(QString::fromLatin1(booster), booster_level);
        host.completed_researches = researches(research);
        GameFormulas formulas(host, data);
        QCOMPARE(formulas.resource_production_per_hour(resource_id), total);
    }

    void village_total_sums_every_plot() {
        FakeFormulaHost host;
        host.buildings = new_game_buildings();
        // farm2 gives 103091.75 at level 21 with E8, farm4 gives nothing at level 0, and the other
        // two farms give 150 each, which makes 103391.75.
        host.set_level(QStringLiteral("farm2"), 21);
        host.set_level(QStringLiteral("farm4"), 0);
        host.completed_researches = {QStringLiteral("E8")};
        GameFormulas formulas(host, data);
        QCOMPARE(formulas.resource_production_per_hour(QStringLiteral("food")), 150.0 * 2 + 89645.0 * 1.15);
        host.state_exists = false;
        QCOMPARE(formulas.resource_production_per_hour(QStringLiteral("food")), 0.0);
        QCOMPARE(formulas.all_resource_production_per_hour(), ResourceAmounts{});
    }

    void booster_multiplier_data() {
        QTest::addColumn<QString>("resource_id");
        QTest::addColumn<double>("multiplier");
        // Every booster at level 4.
        QTest::newRow("wood") << "wood" << 1.04;
        QTest::newRow("clay") << "clay" << 1.04;
        QTest::newRow("iron") << "iron" << 1.04;
        QTest::newRow("food") << "food" << 1.06;
        QTest::newRow("gold") << "gold" << 1.0;
        QTest::newRow("a building id") << "Mill" << 1.0;
    }
    void booster_multiplier() {
        QFETCH(QString, resource_id);
        QFETCH(double, multiplier);
        FakeFormulaHost host;
        for (const char *booster : {"Mill", "Carpentry", "Bricklaying", "Smelter"})
            host.set_level(QString::fromLatin1(booster), 4);
        GameFormulas formulas(host, data);
        // Each level of Carpentry, Bricklaying and Smelter adds 1 percent and each level of Mill
        // 1.5, so level 4 gives 1.04 and 1.06.
        QCOMPARE(formulas.resource_booster_multiplier(resource_id), multiplier);
        host.buildings.clear();
        // With no booster built the factor is the neutral 1.0; a 0 would wipe out the production
        // it multiplies.
        QCOMPARE(formulas.resource_booster_multiplier(resource_id), 1.0);
    }

    void booster_info_data() {
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<bool>("is_booster");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<double>("percent");
        QTest::newRow("Carpentry") << "Carpentry" << true << "wood" << 1.0;
        QTest::newRow("Smelter") << "Smelter" << true << "iron" << 1.0;
        QTest::newRow("Bricklaying") << "Bricklaying" << true << "clay" << 1.0;
        QTest::newRow("Mill") << "Mill" << true << "food" << 1.5;
        QTest::newRow("farm") << "farm" << false << "" << 0.0;
        QTest::newRow("case matters") << "mill" << false << "" << 0.0;
    }
    void booster_info() {
        QFETCH(QString, building_id);
        QFETCH(bool, is_booster);
        QFETCH(QString, resource);
        QFETCH(double, percent);
        const std::optional<ProductionBoosterInfo> info = GameFormulas::production_booster_info(building_id);
        QCOMPARE(info.has_value(), is_booster);
        // Rows that are no booster hold an empty optional, which must not be dereferenced; their
        // resource and percent columns are not compared.
        if (info) {
            QCOMPARE(info->resource, resource);
            QCOMPARE(info->percent, percent);
        }
    }

    void upkeep_data() {
        QTest::addColumn<QList<TroopCounts>>("groups");
        QTest::addColumn<double>("upkeep");
        TroopCounts home = new_game_troops();
        TroopCounts marching;
        marching.insert({QStringLiteral("spearman"), 4});
        marching.insert({QStringLiteral("cataphract"), 2});
        TroopCounts strangers;
        strangers.insert({QStringLiteral("dragon"), 1000});
        strangers.insert({QStringLiteral("takabara"), 1});
        TroopCounts broken;
        // One takabara eats 1, so a count of -50 taken at face value would lower the home upkeep
        // of 33 to -17. It has to count as zero.
        broken.insert({QStringLiteral("takabara"), -50});
        // The ration is read from the game data, so the expected sum follows a change there. The
        // result is dereferenced unchecked, so cataphract must remain a known unit.
        const double cataphract = data.find_unit(QStringLiteral("cataphract"))->food_consume;
        QTest::newRow("nobody") << QList<TroopCounts>{} << 0.0;
        QTest::newRow("new game at home") << QList<TroopCounts>{home} << 33.0;
        // Groups are added together: 33 at home, 4 spearmen at 1 each and two cataphracts at their
        // own ration.
        QTest::newRow("home and an army") << QList<TroopCounts>{home, marching} << 33 + 4 + 2 * cataphract;
        QTest::newRow("unknown units eat nothing") << QList<TroopCounts>{strangers} << 1.0;
        QTest::newRow("a count below zero feeds no one") << QList<TroopCounts>{broken, home} << 33.0;
    }
    void upkeep() {
        QFETCH(QList<TroopCounts>, groups);
        QFETCH(double, upkeep);
        FakeFormulaHost host;
        host.fed_troop_groups.assign(groups.begin(), groups.end());
        GameFormulas formulas(host, data);
        QCOMPARE(formulas.food_consumption_per_hour(), upkeep);
        // The troop groups are still in the host, so the 0 must come from the lack of a game state
        // and not from an empty list.
        host.state_exists = false;
        QCOMPARE(formulas.food_consumption_per_hour(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestProductionUpkeep)
#include "test_production_upkeep.moc"
