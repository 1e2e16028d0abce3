/*
 * Checks how stored resources grow, shrink and are clamped as game time passes. One table calls
 * ResourceTick::tick directly with plain numbers; the other tests go through a GameManager, where
 * the order matters: init_game, then the village's stores, then advance_game_time, then
 * update_resources, which applies the time gone by since the last update. Shown and afresh put the
 * manager's kept figures and the formulas' own answers into the same layout, so that a stale kept
 * figure turns up as a plain inequality.
 */
#include "fixture_game.h"
#include "fixture_session.h"
#include "state/village/ResourceTick.h"

#include <QtTest>

#include <array>
#include <functional>
#include <tuple>

// QVariant has to know the type before addColumn and QFETCH can carry it. The macro specialises a
// Qt template, so it must stand outside any namespace.
Q_DECLARE_METATYPE(ResourceAmounts)

namespace {

// Production and caps have the same type, so swapping them would still compile. The upkeep between
// them is a single number because only food pays it.
ResourceTick::Rates rates(ResourceAmounts production, double upkeep, ResourceAmounts caps) {
    return {production, upkeep, caps};
}

// Caps far above any stock in the table, so rows that use them test production and upkeep without
// the clamp.
constexpr ResourceAmounts ROOMY{1e9, 1e9, 1e9, 1e9};

// What the village shows and ticks with (kept between frames), and what the
// formulas give afresh: production per hour, then the caps.
struct Figures {
    // Slots 0 to 3 hold production and 4 to 7 the caps, both in the order of RESOURCE_IDS. The
    // test of the kept figures reads slot 0 as wood.
    std::array<double, 8> values{};
    // Exact equality of the doubles, with no tolerance: a kept figure has to be the very number
    // the formulas give.
    friend bool operator==(const Figures &, const Figures &) = default;
};

// Asking also makes the manager work out and keep its figures, and one of the changes below calls
// it for that effect alone.
Figures shown(GameManager &gm) {
    Figures figures;
    std::size_t i = 0;
    for (const char *id : RESOURCE_IDS)
        figures.values[i++] = gm.resource_production_per_hour_display(QLatin1String(id));
    for (const char *id : RESOURCE_IDS)
        figures.values[i++] = double(gm.resource_storage_cap_display(QLatin1String(id)));
    return figures;
}

// Goes past the manager's kept figures to the formulas. The slots are filled in the same order as
// in shown, or the comparison would mean nothing.
Figures afresh(GameManager &gm) {
    Figures figures;
    std::size_t i = 0;
    for (const char *id : RESOURCE_IDS)
        figures.values[i++] = gm.formulas.resource_production_per_hour(QLatin1String(id));
    for (const char *id : RESOURCE_IDS)
        figures.values[i++] = double(gm.formulas.resource_storage_cap(QLatin1String(id)));
    return figures;
}

// A job of the slot that ended a second ago.
BuildQueueEntry ended_build(GameManager &gm, const char *building_id) {
    BuildQueueEntry build;
    build.building_id = QLatin1String(building_id);
    // The three times agree with each other: 60'000 - 1'000 = 59'000 ms. The end already lies in
    // the past, so the queue can finish the job without the clock being moved.
    build.start_time = gm.game_now_msec() - 60'000;
    build.end_time = gm.game_now_msec() - 1'000;
    build.duration = 59'000;
    return build;
}

} // namespace

// Tests that need a game build their own GameFixture, so a village changed in one does not reach
// the next.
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
        // Upkeep comes off food alone: 600 - 33 = 567.
        QTest::newRow("an hour of each") << ResourceAmounts{} << ResourceAmounts{480, 440, 400, 600} << 33.0
                                         << ROOMY << qint64(3'600'000) << ResourceAmounts{480, 440, 400, 567};
        // Upkeep of 3600 an hour is 1 a second, so 20 seconds ask for 20 of the 10 in store. The
        // stock ends at 0 and not at -10.
        QTest::newRow("food stops at 0") << ResourceAmounts{0, 0, 0, 10} << ResourceAmounts{} << 3600.0
                                         << ROOMY << qint64(20'000) << ResourceAmounts{0, 0, 0, 0};
        // Each resource has its own cap: the first falls from 5000 to 4000, while the second keeps
        // its 5000 under a cap of 6000.
        QTest::newRow("a stock above its cap is cut down")
            << ResourceAmounts{5000, 5000, 100, 5000} << ResourceAmounts{} << 0.0
            << ResourceAmounts{4000, 6000, 4000, 4000} << qint64(1) << ResourceAmounts{4000, 5000, 100, 4000};
        // 36'000 an hour is 10 a second: 999 + 10 = 1009 is cut to 1000, and the second stock goes
        // from 0 to 10.
        QTest::newRow("what passes the cap is lost")
            << ResourceAmounts{999, 0, 0, 0} << ResourceAmounts{36'000, 36'000, 0, 0} << 0.0
            << ResourceAmounts{1000, 1000, 1000, 1000} << qint64(1000) << ResourceAmounts{1000, 10, 0, 0};
        QTest::newRow("a negative cap holds 0")
            << ResourceAmounts{50, 50, 50, 50} << ResourceAmounts{} << 0.0
            << ResourceAmounts{-5, 100, 100, 100} << qint64(1) << ResourceAmounts{0, 50, 50, 50};
        // The stock stays at 5000 over a cap of 1000: with no time elapsed the clamp does not run
        // either.
        QTest::newRow("no time passed")
            << ResourceAmounts{5000, 0, 0, 0} << ResourceAmounts{3600, 0, 0, 0} << 0.0
            << ResourceAmounts{1000, 1000, 1000, 1000} << qint64(0) << ResourceAmounts{5000, 0, 0, 0};
        // Here now is 9'500 and last_update must stay at 10'000. Were it moved back, the 500 ms up
        // to 10'000 would be paid a second time.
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
        // Both stock and last_update are changed in place, so the checks below read the same
        // variables.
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
        // The argument is in seconds, while the game clock and last_update count milliseconds.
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
        // One millisecond is enough to count as elapsed time; with none, the tick would leave the
        // stores uncut.
        f.gm->advance_game_time(0.001);
        f.gm->update_resources();
        QCOMPARE(f.village().resources.wood, 1000.0);
        QCOMPARE(f.village().resources.iron, 1000.0);
        // Food still grows: one millisecond at 567 an hour adds about 0.00016, hence a range and
        // not an exact number.
        QVERIFY(f.village().resources.food < 800.01 && f.village().resources.food > 800.0);
    }

    void two_ticks_in_the_same_millisecond() {
        GameFixture f;
        f.gm->init_game();
        f.village().resources = {};
        f.gm->advance_game_time(10.0);
        f.gm->update_resources();
        const ResourceAmounts once = f.village().resources;
        // The first update moved last_update up to the clock, so this one finds nothing elapsed
        // and must add nothing.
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
        // 36 seconds at ten times the speed are 360 game seconds, a tenth of an hour: 480 / 10 =
        // 48.
        QCOMPARE(f.village().resources.wood, 48.0);
    }

    // Signed in, the server's figures feed the tick and its clamp.
    void signed_in_figures() {
        GameFixture f;
        FakeSession session;
        session.authenticated = true;
        f.gm->set_online_session(&session);
        f.gm->init_game();
        // Far above the 1000 a new village holds by itself, so the stock survives only if the
        // server's cap of 9000 is the one in use.
        f.village().resources = {8990, 0, 0, 0};
        f.village().server_capacity = OrderedMap<QString, double>{{QStringLiteral("wood"), 9000.0}};
        f.village().server_production_per_hour =
            OrderedMap<QString, double>{{QStringLiteral("wood"), 36'000.0}};
        f.gm->advance_game_time(0.5);
        f.gm->update_resources();
        // 36'000 an hour is 10 a second, so half a second adds 5.
        QCOMPARE(f.village().resources.wood, 8995.0);
        f.gm->advance_game_time(10.0);
        f.gm->update_resources();
        // Ten more seconds would bring 8995 to 9095; the server's cap cuts that to 9000.
        QCOMPARE(f.village().resources.wood, 9000.0);
    }

    // The hourly figures and caps are kept between frames; whatever writes a
    // level or the completed researches has them worked out again on the
    // next question, by whatever way it writes. Commander items lend the
    // army its figures and leave these alone.
    void the_kept_figures_follow_buildings_and_research() {
        using Change = std::function<void(GameFixture &)>;
        // Each entry holds a name for failure messages, the change itself, and whether the figures
        // must move because of it.
        const QList<std::tuple<const char *, Change, bool>> changes{
            {"a field's upgrade finishes",
             [](GameFixture &f) {
                 f.village().build_queue = ended_build(*f.gm, "lumber_mill");
                 QVERIFY(f.gm->process_build_queue());
             },
             true},
            {"the warehouse finishes",
             [](GameFixture &f) {
                 f.village().build_queue = ended_build(*f.gm, "Warehouse");
                 QVERIFY(f.gm->process_build_queue());
             },
             true},
            {"a research completes",
             [](GameFixture &f) {
                 ResearchQueueEntry research;
                 research.research_id = QStringLiteral("E1");
                 research.start_time = f.gm->game_now_msec() - 60'000;
                 research.end_time = f.gm->game_now_msec() - 1'000;
                 f.village().research_queue = research;
                 QCOMPARE(f.gm->process_research_queues().size(), std::size_t(1));
             },
             true},
            {"a level written through a held reference",
             [](GameFixture &f) {
                 BuildingEntry &mill = f.village().buildings[QStringLiteral("Mill")];
                 // The figures are worked out after the reference is taken and before it is
                 // written through, so the write itself touches no function of the map that could
                 // announce it.
                 shown(*f.gm);
                 mill.level = 5;
             },
             true},
            {"every level written through the map's iterators",
             [](GameFixture &f) {
                 for (auto it = f.village().buildings.begin(); it != f.village().buildings.end(); ++it)
                     it.value().level = 12;
             },
             true},
            {"a field removed",
             [](GameFixture &f) { f.village().buildings.erase(QStringLiteral("clay_pit")); }, true},
            {"the research list replaced",
             [](GameFixture &f) {
                 f.village().completed_researches = {QStringLiteral("E2"), QStringLiteral("E5")};
             },
             true},
            {"an item equipped",
             [](GameFixture &f) {
                 f.village().commander.equipped[QStringLiteral("weapon")] =
                     f.data.COMMANDER_ITEMS().begin()->first;
             },
             false},
        };
        for (const auto &[name, change, moves] : changes) {
            GameFixture f;
            f.gm->init_game();
            // Fills the kept figures before the change. Without this the later question would be
            // the first one, and nothing stale could show.
            const Figures before = shown(*f.gm);
            QCOMPARE(before, afresh(*f.gm));
            change(f);
            const Figures after = shown(*f.gm);
            QVERIFY2(after == afresh(*f.gm), name);
            // Checked both ways: a change that moved nothing would make the comparison with fresh
            // figures pass without proving anything.
            QVERIFY2((after != before) == moves, name);
            // And the frame's tick runs on the new figures.
            f.village().resources = {};
            f.gm->advance_game_time(3600.0);
            f.gm->update_resources();
            // One hour from empty stores yields the hourly production, as long as it stays under
            // the cap. The comparison is relative, since rate times time may round.
            QVERIFY2(qFuzzyCompare(f.village().resources.wood, after.values[0]), name);
        }
    }

    void without_a_game() {
        GameFixture f;
        f.gm->update_resources(); // nothing to do, nothing to break
        // The update must not create a state on its own when init_game was never called.
        QVERIFY(!f.gm->state);
    }
};

QTEST_GUILESS_MAIN(TestResourceTick)
#include "test_resource_tick.moc"
