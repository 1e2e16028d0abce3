/*
 * Checks that figures asked of the game manager follow the village state, a test switch and the
 * signed-in flag of a session. Each test builds its own GameFixture, so edited levels and stored
 * server figures do not carry over to the next test. init_game() has to run before the village is
 * edited; after that a test writes straight into f.village() and asks the manager again, expecting
 * the new state in the answer.
 */
#include "fixture_game.h"
#include "fixture_session.h"

#include <QtTest>

class TestRulesFacade : public QObject {
    Q_OBJECT

  private slots:
    void a_new_game_produces_and_eats_through_the_manager() {
        GameFixture f;
        // QCOMPARE compares doubles with a relative tolerance, which leaves no slack around zero,
        // so the rate before init_game() must be exactly 0.0.
        QCOMPARE(f.gm->resource_production_per_hour(QStringLiteral("wood")), 0.0); // no game yet
        f.gm->init_game();
        QCOMPARE(f.gm->resource_production_per_hour(QStringLiteral("wood")), 480.0);
        QCOMPARE(f.gm->resource_production_per_hour(QStringLiteral("clay")), 440.0);
        QCOMPARE(f.gm->resource_production_per_hour(QStringLiteral("iron")), 400.0);
        QCOMPARE(f.gm->resource_production_per_hour(QStringLiteral("food")), 600.0);
        QCOMPARE(f.gm->food_consumption_per_hour(), 33.0);
        QCOMPARE(f.gm->resource_storage_cap(QStringLiteral("wood")), 1000);
    }

    void levels_and_research_are_read_from_the_state() {
        GameFixture f;
        f.gm->init_game();
        f.village().buildings[QStringLiteral("CampGround")].level = 3;
        QCOMPARE(f.gm->camp_army_capacity(), 3928);
        QCOMPARE(f.gm->format_camp_army_capacity(), QStringLiteral("3.9k"));
        QVERIFY(!f.gm->has_research(QStringLiteral("M1")));
        f.village().completed_researches.append(QStringLiteral("M1"));
        QVERIFY(f.gm->has_research(QStringLiteral("M1")));
        f.village().buildings[QStringLiteral("Wall")].level = 10;
        QCOMPARE(f.gm->wall_defense_multiplier(), 1.12);
    }

    void the_prerequisite_switch_reaches_the_check() {
        GameFixture f;
        f.gm->init_game();
        // The check has to fail first, otherwise the later success could not be credited to the
        // switch.
        QVERIFY(!f.gm->building_prerequisite_status(QStringLiteral("CourtOfShadows"), 1).met);
        f.gm->set_test_ignore_building_prerequisites(true);
        const PrerequisiteStatus status =
            f.gm->building_prerequisite_status(QStringLiteral("CourtOfShadows"), 1);
        QVERIFY(status.met);
        // A bypassed check stays recognisable: met is true, but test_bypass is set and all_text is
        // still filled in.
        QVERIFY(status.test_bypass);
        QVERIFY(!status.all_text.isEmpty());
    }

    void signed_in_figures_stand_in_for_the_local_ones() {
        GameFixture f;
        FakeSession session;
        f.gm->set_online_session(&session);
        f.gm->init_game();
        f.village().buildings[QStringLiteral("Warehouse")].level = 1;
        // Taken before any server figure is stored, so this is the value to expect whenever the
        // session is signed out.
        const qint64 local_cap = f.gm->resource_storage_cap(QStringLiteral("wood"));
        f.village().server_capacity = OrderedMap<QString, double>{{QStringLiteral("wood"), 9000.0}};
        f.village().server_production_per_hour =
            OrderedMap<QString, double>{{QStringLiteral("wood"), 777.0}, {QStringLiteral("clay"), 5.0}};

        // Signed out, stored server figures are ignored.
        QCOMPARE(f.gm->resource_storage_cap_display(QStringLiteral("wood")), local_cap);
        session.authenticated = true;
        QCOMPARE(f.gm->resource_storage_cap_display(QStringLiteral("wood")), qint64(9000));
        QCOMPARE(f.gm->get_storage_capacity(QStringLiteral("wood")), qint64(9000));
        // server_capacity holds wood alone, so food falls back to its local cap even while signed
        // in.
        QCOMPARE(f.gm->resource_storage_cap_display(QStringLiteral("food")),
                 qint64(f.gm->resource_storage_cap(QStringLiteral("food"))));
        QCOMPARE(f.gm->resource_production_per_hour_display(QStringLiteral("wood")), 777.0);
        // A record without food: food comes from the local rule.
        QCOMPARE(f.gm->resource_production_per_hour_display(QStringLiteral("food")), 600.0);
        // The server figures stay in the village, yet wood drops from 777 back to 480: the flag
        // decides at the time of the call.
        session.authenticated = false;
        QCOMPARE(f.gm->resource_storage_cap_display(QStringLiteral("wood")), local_cap);
        QCOMPARE(f.gm->resource_production_per_hour_display(QStringLiteral("wood")), 480.0);
    }
};

QTEST_GUILESS_MAIN(TestRulesFacade)
#include "test_rules_facade.moc"
