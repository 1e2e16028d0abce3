/*
 * Checks the rules for sending an army and the figures recorded for its march. Refused dispatches
 * must leave the village as it was, while accepted ones move the troops from the village into a
 * new army record. The remaining tests fix the parts of that record: the distance from the stored
 * village position, the speed of the slowest unit or the mean speed of spies, the commander's
 * bonus, and the travel time that follows. Carrying capacity and the joining of allied armies are
 * tested last.
 */
#include "fixture_armies.h"

#include <QtTest>

#include <functional>

using Setup = std::function<void(ArmyFixture &)>;
// Test columns store their values by meta-type, and these declarations let a row carry a setup
// function or a target. That way a row can prepare its own village before the dispatch.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(ArmyTarget)

// Sending armies: the checks in their order, the march figures of a new
// army, speeds, travel times, carrying capacity and allied armies.
class TestArmyDispatch : public QObject {
    Q_OBJECT

  private slots:
    // Each row breaks one rule and keeps the rest valid as far as it can, so that the refusal
    // comes from the rule it names.
    void refusals_change_nothing_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<ArmyTarget>("target");
        QTest::addColumn<TroopCounts>("sent");
        QTest::addColumn<QString>("mission");
        QTest::addColumn<bool>("with_commander");

        const Setup none = [](ArmyFixture &) {};
        const ArmyTarget far = ArmyFixture::cell(3, 4);
        QTest::newRow("no camp ground")
            << Setup([](ArmyFixture &f) { f.village().buildings[QStringLiteral("CampGround")].level = 0; })
            << far << troops({{"takabara", 1}}) << "attack" << false;
        // Zero entries don't count as troops, which leaves an army of nobody.
        QTest::newRow("only zero counts")
            << none << far << troops({{"takabara", 0}, {"spearman", 0}}) << "attack" << false;
        // A negative count must not slip through as smaller than the stock, since subtracting it
        // would add troops to the village.
        QTest::newRow("negative counts ask for nothing")
            << none << far << troops({{"takabara", -3}}) << "attack" << false;
        // One missing unit refuses the whole army; the takabara don't set out alone.
        QTest::newRow("a unit not at home, even one")
            << none << far << troops({{"takabara", 1}, {"cataphract", 1}}) << "attack" << false;
        // The fixture has 50 spearmen at home, so 51 is the smallest number that is too many.
        QTest::newRow("more than at home") << none << far << troops({{"spearman", 51}}) << "attack" << false;
        // Spies and soldiers are kept apart in both directions: no spy in an attack, and no
        // soldier in a spy mission, even among 5 spies.
        QTest::newRow("a spy in an attack")
            << none << far << troops({{"takabara", 5}, {"shadow_walker", 1}}) << "attack" << false;
        QTest::newRow("a non-spy in a spy mission")
            << none << far << troops({{"shadow_walker", 5}, {"takabara", 1}}) << "spy" << false;
        QTest::newRow("a non-spy spying on a camp")
            << none << far << troops({{"takabara", 1}}) << "camp_spy" << false;
        // The stock is raised to 1001 so that the check against the troops at home passes and the
        // capacity of 1000 is what refuses.
        QTest::newRow("one above the camp ground's capacity")
            << Setup([](ArmyFixture &f) { f.village().troops[QStringLiteral("takabara")] = 1001; }) << far
            << troops({{"takabara", 1001}}) << "attack" << false;
        QTest::newRow("the commander on a spy mission")
            << none << far << troops({{"shadow_walker", 1}}) << "spy" << true;
        // The revival is set a second ahead of the game clock, so the commander is still dead when
        // the dispatch is checked.
        QTest::newRow("a dead commander") << Setup([](ArmyFixture &f) {
            CommanderState &commander = f.village().commander;
            commander.health = 0;
            commander.status = QStringLiteral("dead");
            commander.revive_at = f.gm->game_now_msec() + 1000;
        }) << far << troops({{"takabara", 1}})
                                          << "attack" << true;
        QTest::newRow("the commander away in a camp")
            << Setup([](ArmyFixture &f) { f.village().commander.status = QStringLiteral("camp"); }) << far
            << troops({{"takabara", 1}}) << "attack" << true;
        QTest::newRow("a camp on a cell of an own camp") << Setup([](ArmyFixture &f) {
            f.add_camp(QStringLiteral("camp_9"), QPointF(3, 4), QStringLiteral("player"));
        }) << far << troops({{"takabara", 1}}) << "camp" << false;
        // A camp of the same alliance blocks the cell like an own one.
        QTest::newRow("a camp on a cell of an alliance camp") << Setup([](ArmyFixture &f) {
            f.village().alliance_id = QStringLiteral("a1");
            f.add_camp(QStringLiteral("camp_9"), QPointF(3, 4), QStringLiteral("ally"), {},
                       QStringLiteral("a1"));
        }) << far << troops({{"takabara", 1}}) << "camp" << false;
        QTest::newRow("support for a camp that does not exist")
            << none << ArmyFixture::cell(3, 4, QStringLiteral("camp_404")) << troops({{"takabara", 1}})
            << "camp_support" << false;
        // The setup builds no watchtower for this row. With one of level 1 the cell (3, 4) would
        // lie exactly on the rim of the radius of 5 and the camp would be in sight.
        QTest::newRow("support for a camp out of sight") << Setup([](ArmyFixture &f) {
            f.add_camp(QStringLiteral("camp_9"), QPointF(3, 4), QStringLiteral("stranger"));
        }) << ArmyFixture::cell(3, 4, QStringLiteral("camp_9"))
                                                         << troops({{"takabara", 1}}) << "camp_support"
                                                         << false;
        // Without a position there is no distance to march, so the target is refused whatever its
        // id says.
        QTest::newRow("a target without a cell")
            << none << ArmyTarget{QStringLiteral("rebel_1"), QStringLiteral("شورشی"), std::nullopt}
            << troops({{"takabara", 1}}) << "attack" << false;
    }

    void refusals_change_nothing() {
        QFETCH(Setup, setup);
        QFETCH(ArmyTarget, target);
        QFETCH(TroopCounts, sent);
        QFETCH(QString, mission);
        QFETCH(bool, with_commander);
        ArmyFixture f;
        setup(f);
        // The state is recorded after the setup, because the setup itself may change troops, the
        // commander or the camps.
        const TroopCounts home = f.village().troops;
        const QString status = f.village().commander.status;
        const qsizetype camps = qsizetype(f.gm->state->world_camps.size());

        QVERIFY(!f.gm->send_army(target, sent, mission, with_commander));
        QCOMPARE(f.village().troops, home);
        QVERIFY(f.village().armies.empty());
        QCOMPARE(f.village().commander.status, status);
        QCOMPARE(qsizetype(f.gm->state->world_camps.size()), camps);
    }

    // These rows are the counterparts of the refusals above, placed just on the permitted side of
    // the limits.
    void accepted_dispatches_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<ArmyTarget>("target");
        QTest::addColumn<TroopCounts>("sent");
        QTest::addColumn<QString>("mission");

        const Setup none = [](ArmyFixture &) {};
        const ArmyTarget far = ArmyFixture::cell(3, 4);
        // The limit is inclusive: 1000 may go where 1001 may not.
        QTest::newRow("exactly the camp ground's capacity")
            << Setup([](ArmyFixture &f) { f.village().troops[QStringLiteral("takabara")] = 1000; }) << far
            << troops({{"takabara", 1000}}) << "attack";
        QTest::newRow("zero counts are dropped")
            << none << far << troops({{"takabara", 2}, {"spearman", 0}}) << "attack";
        // Camp and support missions may mix spies with soldiers, unlike attacks and spy missions.
        QTest::newRow("a camp takes spies and soldiers")
            << none << far << troops({{"takabara", 2}, {"shadow_walker", 1}}) << "camp";
        QTest::newRow("support takes spies and soldiers") << Setup([](ArmyFixture &f) {
            f.add_camp(QStringLiteral("camp_9"), QPointF(3, 4), QStringLiteral("player"));
        }) << ArmyFixture::cell(3, 4, QStringLiteral("camp_9"))
                                                          << troops({{"takabara", 2}, {"shadow_walker", 1}})
                                                          << "camp_support";
        // Two strangers' camps share the target cell, one of them with an alliance the village
        // doesn't have. Neither stops the founding, so several camps can stand on one cell.
        QTest::newRow("strangers' camps on the cell do not block a camp") << Setup([](ArmyFixture &f) {
            f.add_camp(QStringLiteral("camp_8"), QPointF(3, 4), QStringLiteral("stranger"));
            f.add_camp(QStringLiteral("camp_9"), QPointF(3, 4), QStringLiteral("other"), {},
                       QStringLiteral("a7"));
        }) << far << troops({{"takabara", 1}}) << "camp";
        QTest::newRow("spies spy on a camp") << none << far << troops({{"shadow_walker", 3}}) << "camp_spy";
    }

    void accepted_dispatches() {
        QFETCH(Setup, setup);
        QFETCH(ArmyTarget, target);
        QFETCH(TroopCounts, sent);
        QFETCH(QString, mission);
        ArmyFixture f;
        setup(f);
        const TroopCounts home = f.village().troops;

        QVERIFY(f.gm->send_army(target, sent, mission));
        QCOMPARE(qsizetype(f.village().armies.size()), qsizetype(1));
        const ArmyMovement &army = f.army();
        QCOMPARE(army.mission, mission);
        // Walks the army's own record. An entry with a zero count would fail the first check, and
        // the second shows that the village lost exactly the number that marches.
        for (const auto &[unit_id, count] : army.troops) {
            QVERIFY(count > 0);
            QCOMPARE(count_of(f.village().troops, unit_id), count_of(home, unit_id) - count);
        }
    }

    // One cell at speed 60 takes 60 s; the record carries every figure of the leg.
    void a_new_army_carries_its_leg() {
        // The 3 given to the fixture comes back below as the number of allied armies the attack
        // can take.
        ArmyFixture f(3);
        const qint64 now = f.gm->game_now_msec();
        QVERIFY(f.gm->send_army({QStringLiteral("rebel_1"), QStringLiteral("شورشی"), QPointF(1, 0)},
                                troops({{"takabara", 4}, {"light_cav", 2}}), QStringLiteral("attack"), false,
                                QStringLiteral("phalanx")));
        const ArmyMovement &army = f.army();
        QCOMPARE(army.target_id, QStringLiteral("rebel_1"));
        QCOMPARE(army.target_name, QStringLiteral("شورشی"));
        QCOMPARE(army.target_pos, QPointF(1, 0));
        QCOMPARE(army.troops, troops({{"takabara", 4}, {"light_cav", 2}}));
        QCOMPARE(army.state, QStringLiteral("marching"));
        QCOMPARE(army.progress, 0.0);
        QCOMPARE(army.distance, 1.0);
        // Light cavalry alone moves at 180, but the takabara hold the army to 60.
        QCOMPARE(army.slowest_speed, 60.0);
        QCOMPARE(army.duration, 60.0);
        QCOMPARE(army.departure_time, now);
        // Game times are in milliseconds and durations in seconds, hence 60'000 for a march of 60
        // s.
        QCOMPARE(army.arrival_time, now + 60'000);
        QCOMPARE(army.has_commander, false);
        QCOMPARE(army.formation, std::optional<QString>(QStringLiteral("phalanx")));
        QVERIFY(army.allied_armies.empty());
        QCOMPARE(army.max_allied_armies, std::optional<qint64>(3));
        QVERIFY(!army.loot);
        QCOMPARE(count_of(f.village().troops, QStringLiteral("takabara")), qint64(96));
        QCOMPARE(count_of(f.village().troops, QStringLiteral("light_cav")), qint64(18));
    }

    void the_village_cell_comes_from_the_stored_position() {
        ArmyFixture f;
        // Stored coordinates are centred on 500: 497 gives -3 and 504 gives 4. The way to (0, 0)
        // is then 5 cells, or 300 s at 60 s a cell. A village wrongly taken to be on (0, 0) would
        // give a distance of 0.
        f.village().mapX = 497; // cell (-3, 4)
        f.village().mapY = 504;
        QVERIFY(
            f.gm->send_army(ArmyFixture::cell(0, 0), troops({{"takabara", 1}}), QStringLiteral("attack")));
        QCOMPARE(f.army().distance, 5.0);
        QCOMPARE(f.army().duration, 300.0);
    }

    // Spies are the exception to the rule of the slowest unit, which would give 55 here instead of
    // the mean.
    void spies_march_at_their_mean_speed() {
        ArmyFixture f;
        f.village().troops[QStringLiteral("secret_keeper")] = 1;
        // (100 + 55) / 2
        QVERIFY(f.gm->send_army(ArmyFixture::cell(0, 1), troops({{"shadow_walker", 1}, {"secret_keeper", 1}}),
                                QStringLiteral("spy")));
        QCOMPARE(f.army().slowest_speed, 77.5);
    }

    // The bonus is a percentage of the troops' speed, 60 * 1.05 = 63 in the first row. The factor
    // has a lower limit of 0.1, so -95 % gives 6 and not 3, and a heavy penalty can't bring the
    // army to a halt.
    void the_commander_lends_its_speed_data() {
        QTest::addColumn<qint64>("percent");
        QTest::addColumn<double>("speed");
        QTest::newRow("the new commander's 5 %") << qint64(5) << 63.0;
        QTest::newRow("-95 % stops at a tenth") << qint64(-95) << 6.0;
        QTest::newRow("-90 % is a tenth") << qint64(-90) << 6.0;
        QTest::newRow("+100 % doubles") << qint64(100) << 120.0;
    }

    void the_commander_lends_its_speed() {
        QFETCH(qint64, percent);
        QFETCH(double, speed);
        ArmyFixture f;
        f.village().commander.base_stats.army_speed_percent = percent;
        QVERIFY(f.gm->send_army(ArmyFixture::cell(1, 0), troops({{"takabara", 1}}), QStringLiteral("attack"),
                                true));
        QCOMPARE(f.army().has_commander, true);
        QCOMPARE(f.army().slowest_speed, speed);
        // The target is one cell away, so the duration is 3600 / speed, about 57.1 s at speed 63.
        QCOMPARE(f.army().duration, 3600.0 / speed);
        QCOMPARE(f.village().commander.status, QStringLiteral("deployed"));
    }

    // An empty group and an unknown unit both give 1, which keeps the speed above zero for the
    // division in the travel time.
    void slowest_speed_data() {
        QTest::addColumn<TroopCounts>("group");
        QTest::addColumn<double>("speed");
        QTest::newRow("none") << TroopCounts{} << 1.0;
        QTest::newRow("the slowest present") << troops({{"light_cav", 3}, {"takabara", 1}}) << 60.0;
        // A catapult entry with a count of zero must be skipped, or it would pull the cavalry down
        // from 180 to 18.
        QTest::newRow("zero counts do not slow") << troops({{"light_cav", 3}, {"catapult", 0}}) << 180.0;
        QTest::newRow("catapults") << troops({{"light_cav", 3}, {"catapult", 1}}) << 18.0;
        QTest::newRow("an unknown unit moves at 1") << troops({{"light_cav", 3}, {"no_such_unit", 1}}) << 1.0;
    }

    void slowest_speed() {
        QFETCH(TroopCounts, group);
        QFETCH(double, speed);
        ArmyFixture f;
        QCOMPARE(f.gm->_slowest_army_speed(group), speed);
        f.village().unit_weapon_levels[QStringLiteral("catapult")] = 5; // weapons never change a pace
        QCOMPARE(f.gm->_slowest_army_speed(group, true), speed);
    }

    // The time in seconds is distance / speed * 3600, so 5 cells at 180 take 100 s. A speed of 0
    // is replaced by 0.001, which gives a very long but finite march instead of a division by
    // zero.
    void travel_time() {
        QCOMPARE(GameManager::_army_travel_time(1.0, 60.0), 60.0);
        QCOMPARE(GameManager::_army_travel_time(0.0, 60.0), 0.0);
        QCOMPARE(GameManager::_army_travel_time(2.0, 0.0), 2.0 / 0.001 * 3600.0);
        QCOMPARE(GameManager::_army_travel_time(5.0, 180.0), 100.0);
    }

    void loot_capacity() {
        ArmyFixture f;
        // takabara carries 30, 34.5 with weapon level 3
        QCOMPARE(f.gm->_army_loot_capacity(troops({{"takabara", 2}, {"no_such_unit", 9}})), qint64(60));
        f.village().unit_weapon_levels[QStringLiteral("takabara")] = 3;
        // The total is rounded down, not the single unit: 3 * 34.5 = 103.5 gives 103, while
        // rounding 34.5 to 34 first would give 102. Without the flag the weapon level is ignored
        // and the result is 90.
        QCOMPARE(f.gm->_army_loot_capacity(troops({{"takabara", 3}}), true), qint64(103));
        QCOMPARE(f.gm->_army_loot_capacity(troops({{"takabara", 3}})), qint64(90));
        QCOMPARE(f.gm->_army_loot_capacity(TroopCounts{}), qint64(0));
    }

    // An allied army joins by the index of the player's army. The index must exist, the mission
    // must be an attack still marching, the ally must bring troops, and a place must be free.
    void allied_armies_join_marching_attacks() {
        ArmyFixture f(2);
        QVERIFY(
            f.gm->send_army(ArmyFixture::cell(5, 0), troops({{"takabara", 1}}), QStringLiteral("attack")));
        QVERIFY(
            f.gm->send_army(ArmyFixture::cell(0, 5), troops({{"shadow_walker", 1}}), QStringLiteral("spy")));
        const AlliedArmy ally{troops({{"spearman", 7}})};

        QVERIFY(!f.gm->attach_allied_army_to_attack(-1, ally));
        // Two armies are out, with indexes 0 and 1, so 2 is the first index past the end.
        QVERIFY(!f.gm->attach_allied_army_to_attack(2, ally));
        QVERIFY(!f.gm->attach_allied_army_to_attack(1, ally)); // a spy mission
        // Troops that were never set and an empty set of troops are both refused.
        QVERIFY(!f.gm->attach_allied_army_to_attack(0, AlliedArmy{}));
        QVERIFY(!f.gm->attach_allied_army_to_attack(0, AlliedArmy{TroopCounts{}}));
        QVERIFY(f.gm->attach_allied_army_to_attack(0, ally));
        QVERIFY(f.gm->attach_allied_army_to_attack(0, ally));
        QVERIFY(!f.gm->attach_allied_army_to_attack(0, ally)); // the camp ground holds two
        QCOMPARE(qsizetype(f.army().allied_armies.size()), qsizetype(2));
        QCOMPARE(f.army().allied_armies.front().troops,
                 std::optional<TroopCounts>(troops({{"spearman", 7}})));

        // The capacity is read at each join, not at dispatch.
        f.village().buildings[QStringLiteral("CampGround")].level = 3;
        // The third ally fits after the upgrade, and joining also brings the limit stored in the
        // army record up to 3.
        QVERIFY(f.gm->attach_allied_army_to_attack(0, ally));
        QCOMPARE(f.army().max_allied_armies, std::optional<qint64>(3));

        f.army().state = QStringLiteral("returning");
        // The level is raised well above the number of allies that have joined, so that the
        // refusal comes from the returning state and not from a lack of places.
        f.village().buildings[QStringLiteral("CampGround")].level = 9;
        QVERIFY(!f.gm->attach_allied_army_to_attack(0, ally));
    }
};

// The macro defines main(), so these tests are built as a program of their own.
QTEST_GUILESS_MAIN(TestArmyDispatch)
#include "test_army_dispatch.moc"
