/*
 * Sends armies out of a fresh game fixture, moves time on by hand with tick, and checks the army's
 * state and what reaches the village. Where no battle is wanted, send_nowhere gives a plain march,
 * and a slot can put loot, wounded or a commander's death in by hand between the two legs. The
 * turn at the target and the homecoming take separate ticks, even for a march of no length. Slots
 * share no game, but the log handler and filter rules are process-wide, so the first slot puts
 * both back.
 */
#include "fixture_armies.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QtTest>

// The march tick: the way out, the turn at the target, the way home and
// what an army hands over when it is back.
class TestArmyMarches : public QObject {
    Q_OBJECT

    // An attack on a cell no site holds: it turns home unchanged.
    static void send_nowhere(ArmyFixture &f, double x, double y, const TroopCounts &sent,
                             bool with_commander = false) {
        // A failed QVERIFY leaves just this helper: the failure is recorded, but the calling slot
        // runs on.
        QVERIFY(f.gm->send_army(ArmyFixture::cell(x, y, QStringLiteral("gone")), sent,
                                QStringLiteral("attack"), with_commander));
    }

  private slots:
    // The same round trip runs twice and differs in the filter rule alone, so one captured line in
    // total means 1 with the category on and 0 with it off.
    void the_home_line_is_the_state_category_and_can_be_silenced() {
        struct Line {
            QByteArray category;
            QString text;
        };
        // Static, because a lambda turned into a plain function pointer cannot capture a local.
        // The list outlives the call, hence the clear.
        static QList<Line> lines;
        lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
                // Other message types are dropped so that they cannot upset the count. The
                // category is copied into a QByteArray, as the context is valid just during the
                // callback.
                if (type == QtInfoMsg)
                    lines.append({QByteArray(context.category), text});
            });
        for (const bool silenced : {false, true}) {
            QLoggingCategory::setFilterRules(silenced ? QStringLiteral("kohandezh.state.info=false")
                                                      : QString());
            ArmyFixture f;
            send_nowhere(f, 0, 0, troops({{"takabara", 5}}));
            f.tick(0.016);
            f.tick(0.016);
            QVERIFY(f.village().armies.empty());
        }
        // Put back before the comparisons, which leave the slot when they fail.
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().category, QByteArray("kohandezh.state"));
        QCOMPARE(lines.first().text, QStringLiteral("ارتش از هدف بازگشت!"));
    }

    void one_cell_at_speed_60_takes_60_seconds() {
        ArmyFixture f;
        send_nowhere(f, 1, 0, troops({{"takabara", 5}}));
        // 30 + 29 leaves the army one second short of the target, with progress counted in
        // seconds.
        f.tick(30);
        f.tick(29);
        QCOMPARE(f.army().state, QStringLiteral("marching"));
        QCOMPARE(f.army().progress, 59.0);
        f.tick(3); // two seconds past the target are not carried home
        QCOMPARE(f.army().state, QStringLiteral("returning"));
        QCOMPARE(f.army().progress, 0.0);
        // The way home is timed from the tick that noticed the arrival, at 62 seconds, not from
        // the 60th second.
        QCOMPARE(f.army().departure_time, f.gm->game_now_msec());
        QCOMPARE(f.army().arrival_time, f.gm->game_now_msec() + 60'000);
        QCOMPARE(f.army().troops, troops({{"takabara", 5}}));
        QVERIFY(f.gm->state->battle_reports.empty());

        f.tick(59);
        QCOMPARE(f.army().state, QStringLiteral("returning"));
        // Must be registered before the tick that logs the line. It also fails the slot if the
        // line does not come.
        QTest::ignoreMessage(QtInfoMsg, "ارتش از هدف بازگشت!");
        f.tick(1);
        QVERIFY(f.village().armies.empty());
        QCOMPARE(count_of(f.village().troops, QStringLiteral("takabara")), qint64(100));
    }

    void a_target_on_the_village_cell_turns_and_comes_home_on_the_next_ticks() {
        ArmyFixture f;
        send_nowhere(f, 0, 0, troops({{"takabara", 5}}));
        // A duration of 0 must not lead to a division by zero or a skipped state: one tick turns
        // the army, the next brings it home.
        QCOMPARE(f.army().duration, 0.0);
        f.tick(0.016);
        QCOMPARE(f.army().state, QStringLiteral("returning"));
        f.tick(0.016);
        QVERIFY(f.village().armies.empty());
        QCOMPARE(count_of(f.village().troops, QStringLiteral("takabara")), qint64(100));
    }

    void the_test_speed_makes_600_seconds_take_60() {
        ArmyFixture f;
        f.gm->set_test_speed_enabled(true);
        send_nowhere(f, 10, 0, troops({{"takabara", 1}}));
        // The duration stays in game seconds. Test speed scales the tick instead: 59 seconds count
        // as 590, and one more reaches 600.
        QCOMPARE(f.army().duration, 600.0);
        f.tick(59);
        QCOMPARE(f.army().state, QStringLiteral("marching"));
        f.tick(1);
        QCOMPARE(f.army().state, QStringLiteral("returning"));
    }

    void homecoming_hands_over_loot_wounded_and_captives() {
        ArmyFixture f;
        // The level is set before the capacity is read, since the bed count below is built on it.
        f.village().buildings[QStringLiteral("Hospital")].level = 1;
        const qint64 beds = f.gm->hospital_capacity();
        QVERIFY(beds > 2);
        f.village().wounded_units = troops({{"spearman", beds - 2}});
        const double wood_cap = f.gm->resource_storage_cap(QStringLiteral("wood"));
        const double clay_cap = f.gm->resource_storage_cap(QStringLiteral("clay"));
        // In the order wood, clay, iron, food. Wood has room for 10 and clay for 100, so the same
        // homecoming shows both a capped and an uncapped store.
        f.village().resources = {wood_cap - 10, clay_cap - 100, 0.0, 5.0};

        send_nowhere(f, 1, 0, troops({{"takabara", 5}}));
        f.tick(60);
        // This reference is good until the next tick, which takes the army off the list.
        ArmyMovement &army = f.army();
        army.loot = ResourceAmounts{50, 30, 0, 7};
        army.wounded_units = troops({{"takabara", 5}});
        army.captive_units = troops({{"cataphract", 3}});
        f.tick(60);

        // 50 wood arrives where 10 fits. Clay takes its full 30, from cap - 100 to cap - 70, and
        // food goes from 5 to 12.
        QCOMPARE(f.village().resources.wood, wood_cap); // what does not fit is lost
        QCOMPARE(f.village().resources.clay, clay_cap - 70);
        QCOMPARE(f.village().resources.iron, 0.0);
        QCOMPARE(f.village().resources.food, 12.0);
        // Two beds were free; the other three wounded are lost.
        QCOMPARE(count_of(f.village().wounded_units, QStringLiteral("takabara")), qint64(2));
        QCOMPARE(f.village().captive_units, troops({{"cataphract", 3}}));
    }

    void the_commander_comes_home_alive_or_stays_dead() {
        ArmyFixture f;
        send_nowhere(f, 1, 0, troops({{"takabara", 5}}), true);
        QCOMPARE(f.village().commander.status, QStringLiteral("deployed"));
        f.tick(60);
        f.tick(60);
        QCOMPARE(f.village().commander.status, QStringLiteral("home"));

        send_nowhere(f, 1, 0, troops({{"takabara", 5}}), true);
        // The army has turned but is not home, so the death falls between the two legs. Homecoming
        // must then keep "dead" and not write "home" over it, while the five soldiers still
        // return.
        f.tick(60);
        // The battle killed it on the way.
        f.gm->_apply_engine_commander_result({500.0, std::nullopt});
        f.tick(60);
        QVERIFY(f.village().armies.empty());
        QCOMPARE(f.village().commander.status, QStringLiteral("dead"));
        QCOMPARE(f.village().commander.health, qint64(0));
        QCOMPARE(count_of(f.village().troops, QStringLiteral("takabara")), qint64(100));
    }

    void armies_arriving_in_one_frame_are_resolved_in_dispatch_order() {
        ArmyFixture f;
        f.add_rebel(3, troops({{"takabara", 1}}));
        f.add_rebel(4, troops({{"takabara", 1}}));
        QSignalSpy consumed(f.gm.get(), &GameManager::rebel_consumed);
        // Number 4 leaves first although rebel 3 was added first and has the lower number, so
        // neither of those orders can pass for dispatch order. Both targets lie one cell away.
        QVERIFY(f.gm->send_army({QStringLiteral("rebel_4"), QStringLiteral("چهارم"), QPointF(0, 1)},
                                troops({{"takabara", 10}}), QStringLiteral("attack")));
        QVERIFY(f.gm->send_army({QStringLiteral("rebel_3"), QStringLiteral("سوم"), QPointF(1, 0)},
                                troops({{"takabara", 10}}), QStringLiteral("attack")));
        // Twice the 60 seconds needed, so both armies arrive within this one tick.
        f.tick(120);
        QCOMPARE(consumed.count(), 2);
        QCOMPARE(consumed.at(0).at(0).toString(), QStringLiteral("rebel_4"));
        QCOMPARE(consumed.at(1).at(0).toString(), QStringLiteral("rebel_3"));
        // Newest report first.
        QCOMPARE(f.gm->state->battle_reports.at(0).target_id, QStringLiteral("rebel_3"));
        QCOMPARE(f.gm->state->battle_reports.at(1).target_id, QStringLiteral("rebel_4"));
    }

    void finished_armies_leave_the_list_and_stop_counting() {
        ArmyFixture f;
        const qint64 at_home = f.gm->calc_player_power();
        send_nowhere(f, 1, 0, troops({{"takabara", 5}}));
        // Marching and returning armies count in the power and eat.
        QCOMPARE(f.gm->calc_player_power(), at_home);
        // Taken while the army marches, then compared after the turn: upkeep must not change
        // between the two legs.
        const double upkeep = f.gm->food_consumption_per_hour();
        f.tick(60);
        QCOMPARE(f.gm->calc_player_power(), at_home);
        QCOMPARE(f.gm->food_consumption_per_hour(), upkeep);
        // Set by hand to part the two rules: a done army stops counting at once, though it is
        // still in the list until the next tick.
        f.army().state = QStringLiteral("done");
        QCOMPARE(f.gm->calc_player_power(),
                 at_home - f.gm->troop_dictionary_power(troops({{"takabara", 5}}), true));
        // A tick of no time is enough to sweep done armies out.
        f.tick(0);
        QVERIFY(f.village().armies.empty());
    }
};

QTEST_GUILESS_MAIN(TestArmyMarches)
#include "test_army_marches.moc"
