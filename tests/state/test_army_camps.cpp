/*
 * Runs a game manager through the life of a map camp and checks the resulting state. The tests
 * build an ArmyFixture, place camps directly or send an army, then tick the clock by the march's
 * duration so that the arrival is handled. Sight rests on three things: who founded the camp, a
 * shared alliance, and the watchtower's radius around the village. Arrival checks its conditions
 * afresh, so several tests change the world between dispatch and tick. Recalls undo what arrival
 * did, and they differ for the founder and for the owner of a contingent.
 */
#include "fixture_armies.h"

#include <QtTest>

// Camps on the map: the watchtower's sight, who sees and blocks a camp,
// founding and reinforcing on arrival, contingents and the recalls.
class TestArmyCamps : public QObject {
    Q_OBJECT

    static void set_watchtower(ArmyFixture &f, int level) {
        f.village().buildings[QStringLiteral("WatchTower")].level = level;
    }

    // Sends an army to the camp and lets it arrive.
    static void support(ArmyFixture &f, const WorldCamp &camp, const TroopCounts &sent, bool with_commander) {
        // A failing QVERIFY returns from this helper only. The calling test runs on, so later
        // failures there can merely be the result of a refused dispatch here.
        QVERIFY(f.gm->send_army(ArmyTarget::camp_support(camp), sent, QStringLiteral("camp_support"),
                                with_commander));
        // The new army is taken to be the last in the list, and its duration is in seconds, the
        // unit tick expects. If the dispatch was refused and the list is empty, the index has
        // nothing to point at.
        f.tick(f.army(f.village().armies.size() - 1).duration);
    }

  private slots:
    // Qt Test calls a slot ending in _data before the test with the same name and then runs that
    // test once per row. The rows fix a radius of 5 at level 1 and half a cell more per further
    // level: level 20 gives 5 + 19 * 0.5 = 14.5.
    void watchtower_radius_by_level_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("has_i2");
        QTest::addColumn<double>("radius");
        QTest::newRow("no watchtower") << 0 << false << 0.0;
        // The research widens an existing radius by 2 but creates none: at level 0 the result
        // stays 0, not 2.
        QTest::newRow("no watchtower, with I2") << 0 << true << 0.0;
        QTest::newRow("level 1") << 1 << false << 5.0;
        QTest::newRow("level 2") << 2 << false << 5.5;
        QTest::newRow("level 1, with I2") << 1 << true << 7.0;
        QTest::newRow("level 20") << 20 << false << 14.5;
        // The bonus is the same flat 2 at a high level: 14.5 + 2 = 16.5. A bonus in percent would
        // fit level 1 (5 to 7) but not this row as well.
        QTest::newRow("level 20, with I2") << 20 << true << 16.5;
    }

    void watchtower_radius_by_level() {
        QFETCH(int, level);
        QFETCH(bool, has_i2);
        QFETCH(double, radius);
        ArmyFixture f;
        set_watchtower(f, level);
        if (has_i2)
            f.village().completed_researches.append(QStringLiteral("I2"));
        QCOMPARE(f.gm->player_watchtower_range(), radius);
    }

    // The rows assume a village on cell (10, 0). With level 1 the radius is 5, and the village's
    // own cell is left out although its distance is 0.
    void inside_the_radius_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QPointF>("cell");
        QTest::addColumn<bool>("inside");
        // Offsets 3 and 4 give a distance of exactly 5, so the rim counts as inside.
        QTest::newRow("on the rim") << 1 << QPointF(13, 4) << true;
        // Offsets 4 and 4 give about 5.66, which is beyond the radius of 5.
        QTest::newRow("just outside") << 1 << QPointF(14, 4) << false;
        QTest::newRow("the village's own cell") << 1 << QPointF(10, 0) << false;
        // The offsets are 0.5 and 0.9, a straight distance of about 1.03, and the point still
        // counts as the village's cell. A plain test for a distance below 1 would therefore break
        // this row.
        QTest::newRow("a fraction off the village's cell") << 1 << QPointF(10.5, -0.9) << false;
        QTest::newRow("a fraction past one cell") << 1 << QPointF(11.2, 0) << true;
        // The neighbouring cell is 1 away, so a radius of 0 leaves it out.
        QTest::newRow("no watchtower") << 0 << QPointF(11, 0) << false;
    }

    void inside_the_radius() {
        QFETCH(int, level);
        QFETCH(QPointF, cell);
        QFETCH(bool, inside);
        ArmyFixture f;
        set_watchtower(f, level);
        // Stored map coordinates are centred on 500, so 510 becomes x = 10. The rows also need the
        // y coordinate to stay on cell 0, which is why mapY is left as the fixture sets it.
        f.village().mapX = 510; // the village on cell (10, 0)
        QCOMPARE(f.gm->is_position_in_player_watchtower_range(cell), inside);
    }

    // The rows cross founder, place, alliances and viewer. For the player, founding the camp,
    // sharing a non-empty alliance or having it inside the radius is enough. For another viewer,
    // founding it is what counts here.
    void visibility_data() {
        QTest::addColumn<QString>("founder");
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<QString>("camp_alliance");
        QTest::addColumn<QString>("own_alliance");
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<bool>("visible");
        // With the village on (0, 0) this lies exactly 5 away, on the rim of the level 1 radius
        // that the test sets.
        const QPointF near(3, 4);
        const QPointF far(60, 60);
        QTest::newRow("own, far away") << "player" << far << ""
                                       << ""
                                       << "player" << true;
        QTest::newRow("own, on the village cell") << "player" << QPointF(0, 0) << ""
                                                  << ""
                                                  << "player" << true;
        // The radius leaves out the village's own cell, so a stranger's camp there stays hidden,
        // while the player's own camp on the same cell is seen.
        QTest::newRow("a stranger's on the village cell") << "x" << QPointF(0, 0) << ""
                                                          << ""
                                                          << "player" << false;
        QTest::newRow("a stranger's in the radius") << "x" << near << ""
                                                    << ""
                                                    << "player" << true;
        QTest::newRow("a stranger's out of it") << "x" << far << ""
                                                << ""
                                                << "player" << false;
        QTest::newRow("the alliance's, far away") << "x" << far << "a1"
                                                  << "a1"
                                                  << "player" << true;
        QTest::newRow("another alliance's") << "x" << far << "a2"
                                            << "a1"
                                            << "player" << false;
        // Two empty alliance ids are equal as strings but must not count as a shared alliance.
        // Otherwise players without an alliance would see one another's camps across the map.
        QTest::newRow("both without alliance") << "x" << far << ""
                                               << ""
                                               << "player" << false;
        QTest::newRow("another viewer's own") << "ai_3" << far << ""
                                              << ""
                                              << "ai_3" << true;
        // The watchtower belongs to the player's village, so its radius gives nothing to another
        // viewer.
        QTest::newRow("another viewer, a camp in the radius") << "x" << near << ""
                                                              << ""
                                                              << "ai_3" << false;
        // own_alliance is set on the player's village, so a match with the camp's alliance says
        // nothing about ai_3.
        QTest::newRow("another viewer, the alliance's") << "x" << far << "a1"
                                                        << "a1"
                                                        << "ai_3" << false;
    }

    void visibility() {
        QFETCH(QString, founder);
        QFETCH(QPointF, pos);
        QFETCH(QString, camp_alliance);
        QFETCH(QString, own_alliance);
        QFETCH(QString, viewer);
        QFETCH(bool, visible);
        ArmyFixture f;
        set_watchtower(f, 1);
        f.village().alliance_id = own_alliance;
        const auto camp = f.add_camp(QStringLiteral("camp_1"), pos, founder, {}, camp_alliance);
        QCOMPARE(f.gm->is_camp_visible_to_player(camp.get(), viewer), visible);
        // The list and the single look-up have to agree with the predicate above: a hidden camp
        // gives an empty list and a null pointer.
        QCOMPARE(f.gm->visible_camps_at_position(pos, viewer).size(), std::size_t(visible ? 1 : 0));
        QCOMPARE(f.gm->visible_camp_at_position(pos, viewer), visible ? camp : nullptr);
    }

    // Having troops in a camp is no ground for seeing it. The camp is far off and founded by a
    // stranger, so the player's contingent is the one thing that could reveal it, and it must not.
    void contingents_do_not_reveal_a_camp() {
        ArmyFixture f;
        const auto camp = f.add_camp(QStringLiteral("camp_1"), QPointF(60, 60), QStringLiteral("x"));
        camp->allied_contingents.push_back(
            {QStringLiteral("player"), QStringLiteral("من"), troops({{"takabara", 1}}), true, false});
        QVERIFY(!f.gm->is_camp_visible_to_player(camp.get()));
        // A null camp is a permitted argument and counts as not visible.
        QVERIFY(!f.gm->is_camp_visible_to_player(nullptr));
    }

    // Three camps share one cell to show what the look-ups skip. The stranger's camp comes first
    // in the list, so a look-up that ignored ownership or sight would return it instead of the
    // player's.
    void look_ups_walk_the_list_in_order() {
        ArmyFixture f;
        set_watchtower(f, 1);
        const QPointF cell(60, 60);
        const auto hidden = f.add_camp(QStringLiteral("camp_1"), cell, QStringLiteral("x"));
        const auto own = f.add_camp(QStringLiteral("camp_2"), cell, QStringLiteral("player"));
        const auto second_own = f.add_camp(QStringLiteral("camp_3"), cell, QStringLiteral("player"));
        // This camp gets no position. It is pushed into the list by hand to show that the position
        // look-ups cope with an unset one.
        auto nowhere = std::make_shared<WorldCamp>();
        nowhere->id = QStringLiteral("camp_4");
        nowhere->founder_id = QStringLiteral("player");
        f.gm->state->world_camps.push_back(nowhere);

        QCOMPARE(f.gm->get_camp(QStringLiteral("camp_2")), own);
        QCOMPARE(f.gm->get_camp(QStringLiteral("camp_9")), nullptr);
        // This look-up ignores visibility and returns the first camp on the cell, here the one the
        // player can't see.
        QCOMPARE(f.gm->camp_at_position(cell), hidden);
        QCOMPARE(f.gm->visible_camp_at_position(cell), own);
        QCOMPARE(f.gm->visible_camps_at_position(cell), (WorldCampList{own, second_own}));
        // The stranger's camp doesn't block the cell; the first of the player's own camps does.
        // This is the same test that decides whether a new camp may be founded here.
        QCOMPARE(f.gm->blocking_camp_at_position(cell), own);
        // A camp without a cell stands on none, not even (0, 0).
        QCOMPARE(f.gm->camp_at_position(QPointF(0, 0)), nullptr);
        QCOMPARE(f.gm->blocking_camp_at_position(QPointF(1, 1)), nullptr);
    }

    // Follows a founding from dispatch to arrival: the army leaves the list, and its troops and
    // commander become the camp's.
    void founding_a_camp_on_arrival() {
        ArmyFixture f;
        // Read before the troops leave, so that the later comparison shows their upkeep neither
        // vanishing on the way nor being counted twice.
        const double upkeep = f.gm->food_consumption_per_hour();
        QVERIFY(f.gm->send_army(ArmyTarget::camp_tile(QPoint(2, 0)),
                                troops({{"takabara", 6}, {"shadow_walker", 1}}), QStringLiteral("camp"),
                                true));
        // The target is a bare cell without a camp, so its id is made from the coordinates. The
        // camp gets its real id on arrival.
        QCOMPARE(f.army().target_id, QStringLiteral("camp_tile_2_0"));
        QCOMPARE(f.army().target_name, QStringLiteral("کمپ [2، 0]"));
        const qint64 left = f.gm->game_now_msec();
        f.tick(f.army().duration);
        QVERIFY(f.village().armies.empty());
        QCOMPARE(f.gm->state->world_camps.size(), std::size_t(1));
        const WorldCamp &camp = *f.gm->state->world_camps.front();
        QCOMPARE(camp.id, QStringLiteral("camp_1"));
        QCOMPARE(camp.pos, std::optional<QPointF>(QPointF(2, 0)));
        QCOMPARE(camp.founder_id, std::optional<QString>(QStringLiteral("player")));
        QCOMPARE(camp.founder_name, std::optional<QString>(f.gm->state->account.name));
        QCOMPARE(camp.village_name, std::optional<QString>(f.village().name));
        QCOMPARE(camp.alliance_id, QString());
        QCOMPARE(camp.troops, troops({{"takabara", 6}, {"shadow_walker", 1}}));
        QCOMPARE(camp.has_commander, true);
        QVERIFY(camp.allied_contingents.empty());
        // The camp is stamped at arrival, not at dispatch, so its time must lie after the moment
        // the army left.
        QVERIFY(camp.created_at && *camp.created_at > left);
        // The counter starts at 1, gives camp_1 its number and then moves on to 2.
        QCOMPARE(f.gm->state->next_camp_id, qint64(2));
        QCOMPARE(f.village().commander.status, QStringLiteral("camp"));
        // The fixture starts with 100 takabara and 6 of them are now in the camp.
        QCOMPARE(count_of(f.village().troops, QStringLiteral("takabara")), qint64(94));
        // The camp's troops count in the power rating and eat.
        QCOMPARE(f.gm->food_consumption_per_hour(), upkeep);
        QCOMPARE(f.gm->calc_player_power(), f.gm->troop_dictionary_power(f.village().troops, true) +
                                                f.gm->troop_dictionary_power(camp.troops, true));
    }

    // The cell is tested again on arrival. A founding that has become impossible must give back
    // the troops and the commander and use up no camp id.
    void a_founding_blocked_on_arrival_sends_the_troops_home() {
        ArmyFixture f;
        QVERIFY(f.gm->send_army(ArmyTarget::camp_tile(QPoint(2, 0)), troops({{"takabara", 6}}),
                                QStringLiteral("camp"), true));
        // The blocking camp is added after the dispatch, because send_army would refuse an
        // occupied cell at once.
        f.add_camp(QStringLiteral("camp_7"), QPointF(2, 0), QStringLiteral("player"));
        f.tick(f.army().duration);
        QVERIFY(f.village().armies.empty());
        QCOMPARE(f.gm->state->world_camps.size(), std::size_t(1));
        // The full 100 are back after the same tick that ended the march out, so a failed founding
        // has no march home.
        QCOMPARE(count_of(f.village().troops, QStringLiteral("takabara")), qint64(100));
        QCOMPARE(f.village().commander.status, QStringLiteral("home"));
        QCOMPARE(f.gm->state->next_camp_id, qint64(1));
    }

    // Support for the player's own camp is merged into the camp's troops and makes no contingent.
    // The commander flag can be raised by support, but support without a commander doesn't lower
    // it.
    void reinforcing_the_own_camp() {
        ArmyFixture f;
        const auto camp = f.add_camp(QStringLiteral("camp_1"), QPointF(0, 3), QStringLiteral("player"),
                                     troops({{"spearman", 2}}));
        support(f, *camp, troops({{"takabara", 4}, {"spearman", 1}}), false);
        // Counts are added per unit: 2 + 1 spearmen, and the takabara appear as a new entry.
        QCOMPARE(camp->troops, troops({{"spearman", 3}, {"takabara", 4}}));
        QCOMPARE(camp->has_commander, false); // as it was
        QVERIFY(f.village().armies.empty());

        support(f, *camp, troops({{"takabara", 1}}), true);
        QCOMPARE(camp->has_commander, true);
        QCOMPARE(f.village().commander.status, QStringLiteral("camp"));
        // The commander is already in the camp. Copying the arriving army's flag instead of
        // combining the two would lose it here.
        support(f, *camp, troops({{"takabara", 1}}), false);
        QCOMPARE(camp->has_commander, true);
    }

    // Support for an ally's camp is kept as a contingent with its owner, apart from the founder's
    // troops, so that it can be recalled later.
    void an_alliance_camp_takes_a_contingent_even_out_of_sight() {
        ArmyFixture f;
        set_watchtower(f, 1);
        f.village().alliance_id = QStringLiteral("a1");
        const auto camp = f.add_camp(QStringLiteral("camp_1"), QPointF(0, 3), QStringLiteral("ally"), {},
                                     QStringLiteral("a1"));
        const double upkeep = f.gm->food_consumption_per_hour();
        QVERIFY(f.gm->send_army(ArmyTarget::camp_support(*camp), troops({{"takabara", 4}}),
                                QStringLiteral("camp_support")));
        QCOMPARE(f.army().target_name, QStringLiteral("کمپ بیگانه"));
        // The radius is gone and the camp is moved away, which leaves the shared alliance as the
        // ground for accepting the support.
        set_watchtower(f, 0);
        camp->pos = QPointF(90, 90);
        // The duration was fixed at dispatch for a distance of 3, which takes 180 s at speed 60.
        // Moving the camp since then doesn't lengthen the march.
        f.tick(f.army().duration);
        QCOMPARE(camp->allied_contingents.size(), std::size_t(1));
        const CampContingent &contingent = camp->allied_contingents.front();
        QCOMPARE(contingent.owner_id, QStringLiteral("player"));
        QCOMPARE(contingent.owner_name, f.gm->state->account.name);
        QCOMPARE(contingent.troops, troops({{"takabara", 4}}));
        QCOMPARE(contingent.can_recall, true);
        QCOMPARE(contingent.has_commander, false);
        // The founder's own troops stay empty; merging the support into them would hand the
        // player's troops over to the ally.
        QVERIFY(camp->troops.empty());
        // The contingent counts in the power and eats.
        QCOMPARE(f.gm->food_consumption_per_hour(), upkeep);
        QCOMPARE(f.gm->calc_player_power(), f.gm->troop_dictionary_power(f.village().troops, true) +
                                                f.gm->troop_dictionary_power(contingent.troops, true));
    }

    // The rows list what can be wrong by the time the army arrives. In the first row the dispatch
    // succeeds because the camp is in sight, yet two empty alliance ids are not a shared one.
    void support_fails_on_arrival_without_a_shared_alliance_data() {
        QTest::addColumn<QString>("camp_alliance");
        QTest::addColumn<QString>("own_alliance_on_arrival");
        QTest::addColumn<bool>("camp_gone");
        QTest::newRow("both without alliance") << ""
                                               << "" << false;
        QTest::newRow("the player left the alliance") << "a1"
                                                      << "" << false;
        QTest::newRow("another alliance") << "a1"
                                          << "a2" << false;
        QTest::newRow("the camp is gone") << "a1"
                                          << "a1" << true;
    }

    void support_fails_on_arrival_without_a_shared_alliance() {
        QFETCH(QString, camp_alliance);
        QFETCH(QString, own_alliance_on_arrival);
        QFETCH(bool, camp_gone);
        ArmyFixture f;
        set_watchtower(f, 1); // in sight at dispatch
        // At dispatch the village has the camp's alliance. The row's other value is set while the
        // army is marching.
        f.village().alliance_id = camp_alliance;
        const auto camp =
            f.add_camp(QStringLiteral("camp_1"), QPointF(0, 3), QStringLiteral("x"), {}, camp_alliance);
        QVERIFY(f.gm->send_army(ArmyTarget::camp_support(*camp), troops({{"takabara", 4}}),
                                QStringLiteral("camp_support"), true));
        f.village().alliance_id = own_alliance_on_arrival;
        // Clearing the list removes the camp from the game, but the shared pointer held here keeps
        // the object alive, so its contingents can still be checked below.
        if (camp_gone)
            f.gm->state->world_camps.clear();
        f.tick(f.army().duration);
        QVERIFY(f.village().armies.empty());
        QVERIFY(camp->allied_contingents.empty());
        // The refused troops and their commander are home after the same tick, without a march
        // back.
        QCOMPARE(count_of(f.village().troops, QStringLiteral("takabara")), qint64(100));
        QCOMPARE(f.village().commander.status, QStringLiteral("home"));
    }

    // The founder commands the camp's troops together with the contingents of others, here 2 + 1
    // spearmen and 3 takabara. The owner of a contingent commands nothing, not even the troops
    // sent, and an unknown camp gives an empty result.
    void commanded_troops_are_the_founders() {
        ArmyFixture f;
        const auto camp = f.add_camp(QStringLiteral("camp_1"), QPointF(0, 3), QStringLiteral("player"),
                                     troops({{"spearman", 2}}));
        camp->allied_contingents.push_back({QStringLiteral("ai_1"), QStringLiteral("الف"),
                                            troops({{"spearman", 1}, {"takabara", 3}}), false, false});
        QCOMPARE(f.gm->camp_commandable_troops(QStringLiteral("camp_1"), QStringLiteral("player")),
                 troops({{"spearman", 3}, {"takabara", 3}}));
        QCOMPARE(f.gm->camp_commandable_troops(QStringLiteral("camp_1"), QStringLiteral("ai_1")),
                 TroopCounts{});
        QCOMPARE(f.gm->camp_commandable_troops(QStringLiteral("camp_9"), QStringLiteral("player")),
                 TroopCounts{});
    }

    // A camp can lose its troops and still hold the commander. The recall must then free the
    // commander, who would otherwise stay in the status "camp".
    void a_commander_left_alone_in_an_emptied_camp_comes_home() {
        ArmyFixture f;
        const auto camp = f.add_camp(QStringLiteral("camp_1"), QPointF(60, 60), QStringLiteral("player"));
        camp->has_commander = true;
        f.village().commander.status = QStringLiteral("camp");
        const ActionResult result = f.gm->recall_player_camp(QStringLiteral("camp_1"));
        QVERIFY(result.ok);
        // The commander is home at once although the camp is far away: with no troops to move, no
        // army is formed.
        QCOMPARE(f.village().commander.status, QStringLiteral("home"));
        QVERIFY(!camp->has_commander);
        // The message says that the camp has no troops, not that it wasn't found, so the first
        // recall left the camp in the list.
        const ActionResult again = f.gm->recall_player_camp(QStringLiteral("camp_1"));
        QVERIFY(!again.ok);
        QCOMPARE(again.message, QStringLiteral("نیرویی برای بازگشت در کمپ نیست."));
    }

    // In an ally's camp a recall takes one contingent per call, searching from the end of the list
    // and passing over those of other owners.
    void recalls_take_the_latest_contingent_first() {
        ArmyFixture f;
        f.village().alliance_id = QStringLiteral("a1");
        const auto camp = f.add_camp(QStringLiteral("camp_1"), QPointF(60, 60), QStringLiteral("ally"), {},
                                     QStringLiteral("a1"));
        // The order matters: the player's newer contingent is last and another owner's lies
        // between the two, so taking the front one or ignoring the owner would fail.
        camp->allied_contingents = {
            {QStringLiteral("player"), QStringLiteral("من"), troops({{"takabara", 5}}), true, false},
            {QStringLiteral("ai_1"), QStringLiteral("الف"), troops({{"spearman", 9}}), false, false},
            {QStringLiteral("player"), QStringLiteral("من"), troops({{"takabara", 2}}), true, false},
        };
        const ActionResult first = f.gm->recall_player_camp(QStringLiteral("camp_1"));
        QVERIFY(first.ok);
        QCOMPARE(first.message, QStringLiteral("نیروهای کمکی از کمپ بازگشتند."));
        // The 2 recalled takabara are added to the 100 at home immediately, however far the camp
        // is.
        QCOMPARE(count_of(f.village().troops, QStringLiteral("takabara")), qint64(102));
        QCOMPARE(camp->allied_contingents.size(), std::size_t(2));

        // This variant hands back the recalled troops as its result. The player's older contingent
        // is what remains to be taken.
        QCOMPARE(f.gm->recall_allied_camp_troops(QStringLiteral("camp_1"), QStringLiteral("player")),
                 troops({{"takabara", 5}}));
        QCOMPARE(camp->allied_contingents.size(), std::size_t(1));
        QCOMPARE(camp->allied_contingents.front().owner_id, QStringLiteral("ai_1"));
        QCOMPARE(f.gm->recall_allied_camp_troops(QStringLiteral("camp_1"), QStringLiteral("player")),
                 TroopCounts{});
        QCOMPARE(f.gm->recall_allied_camp_troops(QStringLiteral("camp_9"), QStringLiteral("ai_1")),
                 TroopCounts{});

        // Having no contingent here and naming a camp that doesn't exist are told apart by their
        // messages.
        const ActionResult none = f.gm->recall_player_camp(QStringLiteral("camp_1"));
        QVERIFY(!none.ok);
        QCOMPARE(none.message, QStringLiteral("نیرویی از شما در این کمپ نیست."));
        const ActionResult missing = f.gm->recall_player_camp(QStringLiteral("camp_9"));
        QVERIFY(!missing.ok);
        QCOMPARE(missing.message, QStringLiteral("کمپ پیدا نشد."));
    }

    // The commander that went with support troops stays with their
    // contingent and comes home when it is recalled.
    void a_commander_in_a_foreign_camp_comes_home_with_its_contingent() {
        ArmyFixture f;
        f.village().alliance_id = QStringLiteral("a1");
        const auto camp = f.add_camp(QStringLiteral("camp_1"), QPointF(0, 3), QStringLiteral("ally"), {},
                                     QStringLiteral("a1"));
        support(f, *camp, troops({{"takabara", 4}}), true);
        QCOMPARE(camp->allied_contingents.back().has_commander, true);
        QCOMPARE(f.village().commander.status, QStringLiteral("camp"));
        // A second support army forms a contingent of its own instead of joining the first. That
        // makes the spearman the next to be recalled, while the commander stays with the older
        // takabara.
        support(f, *camp, troops({{"spearman", 1}}), false);

        QVERIFY(f.gm->recall_player_camp(QStringLiteral("camp_1")).ok); // the spearman
        QCOMPARE(f.village().commander.status, QStringLiteral("camp"));
        QVERIFY(f.gm->recall_player_camp(QStringLiteral("camp_1")).ok);
        QCOMPARE(f.village().commander.status, QStringLiteral("home"));
        QCOMPARE(count_of(f.village().troops, QStringLiteral("takabara")), qint64(100));
        // The status alone could be right by accident; a new attack with the commander shows that
        // he can really be sent again.
        QVERIFY(f.gm->send_army(ArmyFixture::cell(1, 0), troops({{"takabara", 1}}), QStringLiteral("attack"),
                                true));
    }

    // Recalling the player's own camp dissolves it and puts its troops on the road as a returning
    // army, unlike a contingent, which is home at once.
    void recalling_the_own_camp_marches_it_home() {
        ArmyFixture f;
        QVERIFY(f.gm->send_army(ArmyTarget::camp_tile(QPoint(0, 2)),
                                troops({{"takabara", 6}, {"light_cav", 2}}), QStringLiteral("camp"), true));
        f.tick(f.army().duration);
        const auto camp = f.gm->get_camp(QStringLiteral("camp_1"));
        // Another owner's troops are added to show that they neither join the player's march nor
        // end up in the player's village.
        camp->allied_contingents.push_back(
            {QStringLiteral("ai_1"), QStringLiteral("الف"), troops({{"spearman", 9}}), false, false});

        const qint64 now = f.gm->game_now_msec();
        const ActionResult result = f.gm->recall_player_camp(QStringLiteral("camp_1"));
        QVERIFY(result.ok);
        QCOMPARE(result.message, QStringLiteral("نیروهای کمپ در راه بازگشت هستند."));
        QVERIFY(f.gm->state->world_camps.empty());
        QCOMPARE(f.village().commander.status, QStringLiteral("deployed"));
        const ArmyMovement &army = f.army();
        QCOMPARE(army.target_id, QStringLiteral("camp_1"));
        // The target stays the camp's cell, although the army is on its way from there to the
        // village.
        QCOMPARE(army.target_pos, QPointF(0, 2));
        QCOMPARE(army.target_name, QStringLiteral("کمپ"));
        QCOMPARE(army.troops, troops({{"takabara", 6}, {"light_cav", 2}}));
        QCOMPARE(army.mission, QStringLiteral("camp_recall"));
        QCOMPARE(army.state, QStringLiteral("returning"));
        // Two cells at the takabara's speed of 60 take 2 / 60 * 3600 = 120 s. The faster light
        // cavalry has to keep their pace.
        QCOMPARE(army.distance, 2.0);
        QCOMPARE(army.slowest_speed, 60.0);
        QCOMPARE(army.duration, 120.0);
        QCOMPARE(army.has_commander, true);
        // A recall has no formation, no room for allied armies and no loot, so these optional
        // fields must be unset rather than zero or empty.
        QVERIFY(!army.formation);
        QVERIFY(!army.max_allied_armies);
        QVERIFY(!army.loot);
        QCOMPARE(army.departure_time, now);
        QCOMPARE(army.arrival_time, now + 120'000);

        // The reference to the army above must not be used after this tick, because arrival
        // removes the army from the list.
        f.tick(120);
        QVERIFY(f.village().armies.empty());
        QCOMPARE(f.village().commander.status, QStringLiteral("home"));
        QCOMPARE(count_of(f.village().troops, QStringLiteral("takabara")), qint64(100));
        // Still the 50 spearmen the fixture starts with: the other owner's 9 were not added.
        QCOMPARE(count_of(f.village().troops, QStringLiteral("spearman")), qint64(50));
    }

    // Without troops or a commander the recall is refused, and the camp stays on the map instead
    // of being dissolved.
    void an_empty_own_camp_has_nothing_to_recall() {
        ArmyFixture f;
        f.add_camp(QStringLiteral("camp_1"), QPointF(0, 2), QStringLiteral("player"));
        const ActionResult result = f.gm->recall_player_camp(QStringLiteral("camp_1"));
        QVERIFY(!result.ok);
        QCOMPARE(result.message, QStringLiteral("نیرویی برای بازگشت در کمپ نیست."));
        QCOMPARE(f.gm->state->world_camps.size(), std::size_t(1));
    }

    void camp_targets_are_named_after_the_founder() {
        WorldCamp camp;
        camp.id = QStringLiteral("camp_3");
        camp.pos = QPointF(4, -2);
        // Without a founder's name the two kinds of target fall back to different words, one for
        // an allied camp and one for an unknown camp.
        QCOMPARE(ArmyTarget::camp_support(camp).name, QStringLiteral("کمپ متحد"));
        QCOMPARE(ArmyTarget::camp_combat(camp).name, QStringLiteral("کمپ ناشناس"));
        camp.founder_name = QStringLiteral("رستم");
        const ArmyTarget target = ArmyTarget::camp_combat(camp);
        QCOMPARE(target.id, QStringLiteral("camp_3"));
        QCOMPARE(target.name, QStringLiteral("کمپ رستم"));
        QCOMPARE(target.pos, std::optional<QPointF>(QPointF(4, -2)));
        // Negative coordinates keep their sign in the id, so mirrored cells get different ids.
        QCOMPARE(ArmyTarget::camp_tile(QPoint(-7, 12)).id, QStringLiteral("camp_tile_-7_12"));
    }
};

// The moc output has to be included below because the class with Q_OBJECT is declared in a source
// file, not in a header.
QTEST_GUILESS_MAIN(TestArmyCamps)
#include "test_army_camps.moc"
