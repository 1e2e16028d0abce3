/*
 * Checks the game manager's rules on a game built by the fixture: the starting village, level
 * limits, gold, stars, research prices and the commander. Most tests call init_game, write the
 * needed situation straight into the village state and then ask the manager for a result. The
 * state does not exist before init_game and a second call replaces it, so the setup has to follow
 * the call. Time moves only when a test advances it.
 */
#include "fixture_game.h"

#include "rules/ResearchNode.h"

#include <QtTest>

class TestGameManager : public QObject {
    Q_OBJECT

  private slots:
    void a_new_game_is_as_the_rules_give_it() {
        GameFixture f;
        QVERIFY(!f.gm->state);
        f.gm->init_game();
        QVERIFY(f.gm->state);
        const VillageState &v = f.village();
        QCOMPARE(v.name, QStringLiteral("امبرمارک"));
        QCOMPARE(v.resources, (ResourceAmounts{1500.0, 1500.0, 1500.0, 800.0}));
        QCOMPARE(v.buildings.size(), std::size_t(37));
        // The building container keeps a fixed order that is not alphabetical: sorted keys would
        // put Hideout before lumber_mill. The first and last entries pin that order.
        QCOMPARE(v.buildings.begin()->first, QStringLiteral("lumber_mill"));
        QCOMPARE((v.buildings.end() - 1)->first, QStringLiteral("town_hall"));
        int at_one = 0;
        for (auto it = v.buildings.begin(); it != v.buildings.end(); ++it)
            at_one += it->second.level == 1 ? 1 : 0;
        QCOMPARE(at_one, 17); // 16 fields and the town hall
        // Buildings not yet built are present at level 0 rather than missing, which is why there
        // are 37 entries and only 17 at level 1.
        QCOMPARE(v.buildings.at(QStringLiteral("Hideout")).level, 0);
        QCOMPARE(v.xp_current, qint64(1000));
        QCOMPARE(v.xp_total, qint64(1000));
        QCOMPARE(v.gold, qint64(500));
        QVERIFY(v.alliance_id.isEmpty());
        QCOMPARE(v.troops.size(), std::size_t(3));
        QCOMPARE(v.troops.at(QStringLiteral("takabara")), qint64(15));
        QCOMPARE(v.troops.at(QStringLiteral("spearman")), qint64(10));
        QCOMPARE(v.troops.at(QStringLiteral("short_bow")), qint64(8));
        QCOMPARE(v.commander.level, 1);
        QCOMPARE(v.commander.experience, qint64(35));
        QCOMPARE(v.commander.base_stats.attack, qint64(20));
        QCOMPARE(v.commander.base_stats.army_speed_percent, qint64(5));
        QCOMPARE(v.commander.market_listings.size(), std::size_t(3));
        // Each starting listing must name an item that exists in the loaded data, so renaming an
        // item there without changing the listings fails here.
        for (const CommanderMarketListing &listing : v.commander.market_listings)
            QVERIFY2(f.data.has_commander_item(listing.item_id), qPrintable(listing.item_id));
        QCOMPARE(v.mapX, 500);
        QCOMPARE(f.gm->state->last_update, qint64(1'000'000));
        QCOMPARE(f.gm->state->account.name, QStringLiteral("بازیکن"));
    }

    void a_second_game_discards_the_first() {
        GameFixture f;
        f.gm->init_game();
        // These lines dirty three separate things, the clock speed, the troops and the XP log, and
        // the second init_game has to reset all of them.
        f.gm->set_test_speed_enabled(true);
        f.village().troops[QStringLiteral("cataphract")] = 9;
        f.gm->add_xp(50);
        f.gm->init_game();
        QCOMPARE(f.gm->time_scale(), 1.0);
        QVERIFY(!f.village().troops.contains(QStringLiteral("cataphract")));
        QVERIFY(f.village().xp_transactions.empty());
    }

    void preferences_survive_into_the_next_game() {
        GameFixture f;
        f.gm->init_game();
        f.gm->state->account.theme_mode = QStringLiteral("night");
        f.gm->state->account.avatar = QStringLiteral("Assets/Images/Avatars/4.png");
        // Saving does two things: it copies the theme into the village stats, and it keeps the
        // preferences somewhere that outlives the state, because the next init_game reads them
        // back.
        f.gm->save_account_preferences();
        QCOMPARE(f.village().stats.theme_mode, std::optional<QString>(QStringLiteral("night")));
        f.gm->init_game();
        QCOMPARE(f.gm->state->account.theme_mode, QStringLiteral("night"));
        QCOMPARE(f.gm->state->account.avatar, QStringLiteral("Assets/Images/Avatars/4.png"));
    }

    void building_max_level_data() {
        QTest::addColumn<QString>("building");
        QTest::addColumn<bool>("e8");
        QTest::addColumn<int>("max_level");
        QTest::newRow("field before E8") << "farm3" << false << 20;
        QTest::newRow("field after E8") << "farm3" << true << 21;
        QTest::newRow("numbered mine after E8") << "iron_mine4" << true << 21;
        QTest::newRow("court without E8") << "CourtOfShadows" << false << 10;
        QTest::newRow("court with E8") << "CourtOfShadows" << true << 10;
        QTest::newRow("warehouse with E8") << "Warehouse" << true << 20;
        // The number is checked as well as the name: farm5 is not one of the fields, so E8 does
        // not raise its limit from 20 to 21.
        QTest::newRow("not a field number") << "farm5" << true << 20;
    }
    void building_max_level() {
        QFETCH(QString, building);
        QFETCH(bool, e8);
        QFETCH(int, max_level);
        GameFixture f;
        f.gm->init_game();
        if (e8)
            f.village().completed_researches.append(QStringLiteral("E8"));
        QCOMPARE(f.gm->building_max_level(building), max_level);
    }

    void gold_is_spent_only_when_held() {
        GameFixture f;
        QVERIFY(!f.gm->spend_gold(1)); // no game yet
        f.gm->init_game();
        // A negative amount is ignored, so add_gold cannot be used to take gold away.
        f.gm->add_gold(-3);
        QCOMPARE(f.village().gold, qint64(500));
        f.gm->add_gold(25);
        // 500 + 25 = 525, so this spends exactly what is held: the check has to allow equality and
        // leave 0.
        QVERIFY(f.gm->spend_gold(525));
        QCOMPARE(f.village().gold, qint64(0));
        QVERIFY(!f.gm->spend_gold(1));
        // Spending zero is refused too, although a balance of 0 would cover it.
        QVERIFY(!f.gm->spend_gold(0));
    }

    void star_prices_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("stars");
        QTest::addColumn<qint64>("required");
        // The stars column holds the stars already owned, so 0 asks for the price of the first
        // star and 2 for the third.
        QTest::newRow("cataphract first") << "cataphract" << 0 << qint64(15000);
        QTest::newRow("cataphract third") << "cataphract" << 2 << qint64(80000);
        // With three stars there is no next one, and the answer is 1, not 0. Callers cannot read a
        // zero as "finished".
        QTest::newRow("cataphract at max") << "cataphract" << 3 << qint64(1);
        QTest::newRow("takabara second") << "takabara" << 1 << qint64(8000);
        QTest::newRow("catapult has tier 1") << "catapult" << 0 << qint64(3000);
        // A stored 7 is treated as 3 and gives the same 1 as the row at the maximum.
        QTest::newRow("stored above max clamps") << "spearman" << 7 << qint64(1);
    }
    void star_prices() {
        QFETCH(QString, unit);
        QFETCH(int, stars);
        QFETCH(qint64, required);
        GameFixture f;
        f.gm->init_game();
        f.village().unit_training_stars[unit] = stars;
        QCOMPARE(f.gm->unit_training_experience_required(unit), required);
    }

    void a_star_is_bought_with_xp() {
        GameFixture f;
        f.gm->init_game();
        QVERIFY(!f.gm->upgrade_unit_training_star(QStringLiteral("takabara"))); // 1000 < 3000
        // The starting 1000 plus 2000 is exactly the price of 3000, so the purchase must succeed
        // and leave no XP.
        f.gm->add_xp(2000);
        QVERIFY(f.gm->upgrade_unit_training_star(QStringLiteral("takabara")));
        QCOMPARE(f.gm->unit_training_stars(QStringLiteral("takabara")), 1);
        QCOMPARE(f.village().xp_current, qint64(0));
        const XpTransaction &entry = f.village().xp_transactions.back();
        QCOMPARE(entry.source_type, QStringLiteral("UNIT_STAR_UPGRADE"));
        // The log records the star that was reached, not the number owned before the purchase.
        QCOMPARE(entry.metadata["star"].get<int>(), 1);
        f.village().unit_training_stars[QStringLiteral("takabara")] = 3;
        // The quoted price at three stars is 1, which this XP easily covers. The refusal therefore
        // has to come from a check of the maximum, not from the price.
        f.gm->add_xp(100000);
        QVERIFY(!f.gm->upgrade_unit_training_star(QStringLiteral("takabara")));
    }

    void research_prices() {
        ResearchNode node;
        node.required_level = 9; // tier 3, no price of its own
        // Tier and price can be worked out from a node alone, with no game. A node without a price
        // falls back to the price of its tier, 18000 for tier 3.
        QCOMPARE(GameManager::research_xp_tier(node), 3);
        QCOMPARE(GameManager::research_xp_cost_of(node), qint64(18000));
        node.required_level = 0; // absent reads as 1
        QCOMPARE(GameManager::research_xp_tier(node), 1);
        // Tiers stop at 5, however high the required level is.
        node.required_level = 40;
        QCOMPARE(GameManager::research_xp_tier(node), 5);
        GameFixture f;
        // An unknown id costs 0, so a zero here does not show that the research exists. No
        // init_game is needed, as prices come from the rules data.
        QCOMPARE(f.gm->research_xp_cost(QStringLiteral("Z99")), qint64(0));
        const ResearchNode *e1 = f.data.find_research(QStringLiteral("E1"));
        QVERIFY(e1);
        QCOMPARE(f.gm->research_xp_cost(QStringLiteral("E1")), qint64(e1->xp_cost));
    }

    void a_dead_commander_returns_on_time() {
        GameFixture f;
        f.gm->init_game();
        CommanderState &c = f.village().commander;
        c.health = 0;
        c.status = QStringLiteral("dead");
        // One frame of 1.0 s at normal speed adds 1000 ms and lands exactly on this time, so the
        // commander must return when the time is reached, not only once it has passed.
        c.revive_at = f.gm->game_now_msec() + 1000;
        QVERIFY(!f.gm->commander_is_alive());
        f.gm->advance_game_time(1.0);
        QVERIFY(f.gm->commander_is_alive());
        QCOMPARE(c.health, qint64(100));
        QCOMPARE(c.status, QStringLiteral("home"));
        // The return also clears the time, so an old value cannot count as a pending return.
        QCOMPARE(c.revive_at, qint64(0));
    }

    void a_commander_at_zero_health_at_home_stays_down() {
        GameFixture f;
        f.gm->init_game();
        f.village().commander.health = 0;
        // Health alone makes the commander count as down, even though the status was never set to
        // dead. With no death recorded, the update finds nothing to revive and returns false.
        QVERIFY(!f.gm->commander_is_alive());
        QVERIFY(!f.gm->update_commander_status());
        QCOMPARE(f.village().commander.health, qint64(0));
    }

    void worn_items_add_to_a_copy_of_the_base() {
        GameFixture f;
        f.gm->init_game();
        CommanderState &c = f.village().commander;
        const QString weapon = QStringLiteral("weapon_general");
        const QString helmet = QStringLiteral("helmet_simple_soldier");
        c.equipped[QStringLiteral("weapon")] = weapon;
        c.equipped[QStringLiteral("helmet")] = helmet;
        // An unknown item id must be skipped: it adds nothing and does not spoil the other slots.
        c.equipped[QStringLiteral("boots")] = QStringLiteral("no_such_item");
        CommanderStats expected = c.base_stats;
        for (const QString &id : {weapon, helmet}) {
            const CommanderItemStats &stats = f.data.commander_item(id).stats;
            // The expected totals are summed from the item data, so changing an item's numbers
            // does not break the test. field() turns a stat name into a pointer to the matching
            // member of the copy.
            for (auto it = stats.begin(); it != stats.end(); ++it)
                *expected.field(it->first) += it->second;
        }
        QCOMPARE(f.gm->commander_effective_stats(), expected);
        // The base attack is still 20. Adding bonuses to the base itself would count them again on
        // every call.
        QCOMPARE(c.base_stats.attack, qint64(20));
    }

    void commander_damage() {
        GameFixture f;
        f.gm->init_game();
        CommanderState &c = f.village().commander;
        QCOMPARE(f.gm->_damage_commander(0.0).damage, qint64(1)); // at least 1
        // The share is taken of full health and rounded up: 0.301 of 100 is 30.1, so 31. Taken of
        // 99, what is left after the first hit, it would be 30.
        QCOMPARE(f.gm->_damage_commander(0.301).damage, qint64(31));
        // 95 is more than the 68 health left, so health stops at 0 and the death is recorded with
        // a return 86'400'000 ms (24 hours) later on the game clock.
        const CommanderRules::Damage fatal = f.gm->_damage_commander(0.95);
        QVERIFY(fatal.died);
        QCOMPARE(c.health, qint64(0));
        QCOMPARE(c.status, QStringLiteral("dead"));
        QCOMPARE(c.revive_at, f.gm->game_now_msec() + 86'400'000);
        // A hit on a dead commander does no damage but still reports died, so that flag does not
        // mean this hit was the fatal one.
        const CommanderRules::Damage again = f.gm->_damage_commander(0.5);
        QCOMPARE(again.damage, qint64(0));
        QVERIFY(again.died);
    }

    void commander_level_prices_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("p6");
        QTest::addColumn<qint64>("price");
        QTest::newRow("1") << 1 << false << qint64(500);
        QTest::newRow("2") << 2 << false << qint64(1200);
        QTest::newRow("5") << 5 << false << qint64(5100);
        QTest::newRow("19") << 19 << false << qint64(59000);
        QTest::newRow("1 with P6") << 1 << true << qint64(450);
        // The reduced price is rounded: a tenth off 500 is 450, but a tenth off 1200 would be 1080
        // and the price is 1100.
        QTest::newRow("2 with P6") << 2 << true << qint64(1100);
        QTest::newRow("3 with P6") << 3 << true << qint64(2000);
        // From level 20 on there is no price, with or without P6, and 0 stands for that rather
        // than for a free level.
        QTest::newRow("20") << 20 << false << qint64(0);
        QTest::newRow("25") << 25 << true << qint64(0);
    }
    void commander_level_prices() {
        QFETCH(int, level);
        QFETCH(bool, p6);
        QFETCH(qint64, price);
        GameFixture f;
        f.gm->init_game();
        if (p6)
            f.village().completed_researches.append(QStringLiteral("P6"));
        // The level is passed in, so the commander in the village can stay at level 1 for every
        // row.
        QCOMPARE(f.gm->commander_xp_cost(level), price);
    }
};

QTEST_GUILESS_MAIN(TestGameManager)
#include "test_game_manager.moc"
