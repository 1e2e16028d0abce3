#include "fixture_game.h"
#include "fixture_session.h"
#include "state/village/ResourceTick.h"

#include <QtTest>

Q_DECLARE_METATYPE(ResourceAmounts)

namespace {

ResourceTick::Rates rates(ResourceAmounts production, double upkeep, ResourceAmounts caps) {
    return {production, upkeep, caps};
}

constexpr ResourceAmounts ROOMY{1e9, 1e9, 1e9, 1e9};

} // namespace

class TestResourceTick : public QObject {
    Q_OBJECT

  private slots:
    void tick_data() {
        QTest::addColumn<ResourceAmounts>("stock");
        QTest::addColumn<ResourceAmounts>("production");
        QTest::addColumn<double>("upkeep");
        QTest::addColumn<ResourceAmounts>("caps");
        QTest::addColumn<qint64>("elapsed_ms");
        QTest::addColumn<ResourceAmounts>("after");
        QTest::newRow("3600 an hour adds 1 a second")
            << ResourceAmounts{100, 0, 0, 0} << ResourceAmounts{3600, 0, 0, 0} << 0.0 << ROOMY << qint64(1000)
            << ResourceAmounts{101, 0, 0, 0};
        QTest::newRow("an hour of each") << ResourceAmounts{} << ResourceAmounts{480, 440, 400, 600} << 33.0
                                         << ROOMY << qint64(3'600'000) << ResourceAmounts{480, 440, 400, 567};
        QTest::newRow("food stops at 0") << ResourceAmounts{0, 0, 0, 10} << ResourceAmounts{} << 3600.0
                                         << ROOMY << qint64(20'000) << ResourceAmounts{0, 0, 0, 0};
        QTest::newRow("a stock above its cap is cut down")
            << ResourceAmounts{5000, 5000, 100, 5000} << ResourceAmounts{} << 0.0
            << ResourceAmounts{4000, 6000, 4000, 4000} << qint64(1) << ResourceAmounts{4000, 5000, 100, 4000};
        QTest::newRow("what passes the cap is lost")
            << ResourceAmounts{999, 0, 0, 0} << ResourceAmounts{36'000, 36'000, 0, 0} << 0.0
            << ResourceAmounts{1000, 1000, 1000, 1000} << qint64(1000) << ResourceAmounts{1000, 10, 0, 0};
        QTest::newRow("a negative cap holds 0")
            << ResourceAmounts{50, 50, 50, 50} << ResourceAmounts{} << 0.0
            << ResourceAmounts{-5, 100, 100, 100} << qint64(1) << ResourceAmounts{0, 50, 50, 50};
        QTest::newRow("no time passed")
            << ResourceAmounts{5000, 0, 0, 0} << ResourceAmounts{3600, 0, 0, 0} << 0.0
            << ResourceAmounts{1000, 1000, 1000, 1000} << qint64(0) << ResourceAmounts{5000, 0, 0, 0};
        QTest::newRow("a clock behind the last tick")
            << ResourceAmounts{5000, 0, 0, 0} << ResourceAmounts{3600, 0, 0, 0} << 0.0
            << ResourceAmounts{1000, 1000, 1000, 1000} << qint64(-500) << ResourceAmounts{5000, 0, 0, 0};
    }
    void tick() {
        QFETCH(ResourceAmounts, stock);
        QFETCH(ResourceAmounts, production);
        QFETCH(double, upkeep);
        QFETCH(ResourceAmounts, caps);
        QFETCH(qint64, elapsed_ms);
        QFETCH(ResourceAmounts, after);
        qint64 last_update = 10'000;
        const qint64 now = last_update + elapsed_ms;
        ResourceTick::tick(stock, last_update, now, rates(production, upkeep, caps));
        QCOMPARE(stock, after);
        QCOMPARE(last_update, elapsed_ms > 0 ? now : qint64(10'000));
    }

    // A new game's village after one game hour, from empty stores: its
    // fields' output less what its troops eat.
    void a_new_game_produces_and_eats() {
        GameFixture f;
        f.gm->init_game();
        f.village().resources = {};
        f.gm->advance_game_time(3600.0);
        f.gm->update_resources();
        QCOMPARE(f.village().resources, (ResourceAmounts{480, 440, 400, 567}));
        QCOMPARE(f.gm->state->last_update, f.gm->game_now_msec());
    }

    // A new game starts with more than a village without storehouses holds:
    // the first tick cuts it to the caps.
    void a_new_game_is_cut_to_its_caps() {
        GameFixture f;
        f.gm->init_game();
        f.gm->advance_game_time(0.001);
        f.gm->update_resources();
        QCOMPARE(f.village().resources.wood, 1000.0);
        QCOMPARE(f.village().resources.iron, 1000.0);
        QVERIFY(f.village().resources.food < 800.01 && f.village().resources.food > 800.0);
    }

    void two_ticks_in_the_same_millisecond() {
        GameFixture f;
        f.gm->init_game();
        f.village().resources = {};
        f.gm->advance_game_time(10.0);
        f.gm->update_resources();
        const ResourceAmounts once = f.village().resources;
        f.gm->update_resources();
        QCOMPARE(f.village().resources, once);
    }

    // Ten-times speed moves the game clock ten times as far, and production with it.
    void the_test_speed_multiplies_production() {
        GameFixture f;
        f.gm->init_game();
        f.village().resources = {};
        f.gm->set_test_speed_enabled(true);
        f.gm->advance_game_time(36.0);
        f.gm->update_resources();
        QCOMPARE(f.village().resources.wood, 48.0);
    }

    // Signed in, the server's figures feed the tick and its clamp.
    void signed_in_figures() {
        GameFixture f;
        FakeSession session;
        session.authenticated = true;
        f.gm->set_online_session(&session);
        f.gm->init_game();
        f.village().resources = {8990, 0, 0, 0};
        f.village().server_capacity = OrderedMap<QString, double>{{QStringLiteral("wood"), 9000.0}};
        f.village().server_production_per_hour =
            OrderedMap<QString, double>{{QStringLiteral("wood"), 36'000.0}};
        f.gm->advance_game_time(0.5);
        f.gm->update_resources();
        QCOMPARE(f.village().resources.wood, 8995.0);
        f.gm->advance_game_time(10.0);
        f.gm->update_resources();
        QCOMPARE(f.village().resources.wood, 9000.0);
    }

    void without_a_game() {
        GameFixture f;
        f.gm->update_resources(); // nothing to do, nothing to break
        QVERIFY(!f.gm->state);
    }
};

QTEST_GUILESS_MAIN(TestResourceTick)
#include "test_resource_tick.moc"
