/*
 * Exercises the village market: merchant figures, exchange rates, the pressure that trading puts
 * on a route, the exchange itself and the pruning of its histories. An exchange reads the decayed
 * pressure of its route, derives the rate from it, moves the stock and then adds the offered
 * amount to that pressure, so each trade makes the next one on the same route dearer. Pressure is
 * kept per direction in an optional map on the village and fades with the game clock. When the
 * player is signed in and the session holds a market record, the figures come from that record and
 * the local rules are not asked.
 */
#include "fixture_session.h"
#include "fixture_village_jobs.h"

#include "state/trade/MarketExchange.h"

#include <QtTest>

namespace {

// These ids also form the route keys, as in "wood_to_clay": the offered resource first, the wanted
// one second.
const QString WOOD = QStringLiteral("wood");
const QString CLAY = QStringLiteral("clay");
const QString IRON = QStringLiteral("iron");
const QString FOOD = QStringLiteral("food");

// One message serves several refusals: an unknown id, the same resource twice, an amount of zero
// or less, and an offer too small to bring one whole unit.
const QString BAD_CHOICE = QStringLiteral("انتخاب منابع معتبر نیست.");
const QString SHORT_STOCK = QStringLiteral("منبع کافی برای مبادله ندارید.");
const QString NO_ROOM = QStringLiteral("ظرفیت انبار مقصد کافی نیست.");

// Game times are counted in milliseconds.
constexpr qint64 HOUR = 3'600'000;

// Stocks that leave room under a new game's 1000 cap.
void modest_stock(JobsFixture &f) {
    // The uneven stock lets a test offer up to 500 wood while the other stores keep 900 units of
    // room.
    f.village().resources = {500, 100, 100, 100};
}

} // namespace

class TestMarketExchange : public QObject {
    Q_OBJECT

  private slots:
    // The figures fit a bonus of a tenth for E3 and three tenths for E9, cut down to a step of
    // 500. At level 10, 11500 × 1.1 = 12650 gives 12500, and 11500 × 1.3 = 14950 gives 14500. This
    // is why low levels show no gain: at level 2, 1500 × 1.3 = 1950 falls back to 1500.
    void merchant_capacity_by_level_and_research_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<qint64>("base");
        QTest::addColumn<qint64>("with_e3");
        QTest::addColumn<qint64>("with_e9");
        QTest::newRow("0") << 0 << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("1") << 1 << qint64(1000) << qint64(1000) << qint64(1000);
        QTest::newRow("2") << 2 << qint64(1500) << qint64(1500) << qint64(1500);
        QTest::newRow("3") << 3 << qint64(2000) << qint64(2000) << qint64(2500);
        QTest::newRow("5") << 5 << qint64(4000) << qint64(4000) << qint64(5000);
        QTest::newRow("6") << 6 << qint64(5000) << qint64(5500) << qint64(6500);
        QTest::newRow("10") << 10 << qint64(11500) << qint64(12500) << qint64(14500);
        QTest::newRow("20") << 20 << qint64(37500) << qint64(41000) << qint64(48500);
    }
    void merchant_capacity_by_level_and_research() {
        QFETCH(int, level);
        QFETCH(qint64, base);
        QFETCH(qint64, with_e3);
        QFETCH(qint64, with_e9);
        JobsFixture f;
        f.set_level("Marketplace", level);
        QCOMPARE(f.gm->market_merchant_capacity(), base);
        f.research("E3");
        QCOMPARE(f.gm->market_merchant_capacity(), with_e3);
        f.research("E9"); // replaces E3's bonus, never adds to it
        QCOMPARE(f.gm->market_merchant_capacity(), with_e9);
        // The rule called directly with just the second flag set gives the same figure as a
        // village that has both researches, so E9 does not build on E3.
        QCOMPARE(MarketExchange::local_merchant_capacity(level, false, true), with_e9);
    }

    // E10 and E4 add one merchant each, and E10 counts even while E4 is missing. Liquidity follows
    // the building instead: the values in these tests, 10000 without a Marketplace, 20000 at level
    // 2, 25000 at 3 and 30000 at 4, fit 10000 + 5000 × level.
    void merchants_and_liquidity_grow_with_research_and_level() {
        JobsFixture f;
        QCOMPARE(f.gm->market_merchant_count(), qint64(1));
        QCOMPARE(f.gm->market_liquidity(), 10000.0);
        f.research("E10");
        QCOMPARE(f.gm->market_merchant_count(), qint64(2));
        f.research("E4");
        QCOMPARE(f.gm->market_merchant_count(), qint64(3));
        f.set_level("Marketplace", 4);
        QCOMPARE(f.gm->market_liquidity(), 30000.0);
    }

    // The rows follow 0.9 / (1 + pressure / liquidity), held at 0.25 or above, then a bonus of
    // 0.05 for E6 or 0.1 for E10, then a cap of 0.95. At a pressure of one liquidity this is 0.9 /
    // 2 = 0.45, and 0.55 with E10. The floor applies before the bonus: at five liquidities 0.15 is
    // lifted to 0.25 and E6 makes it 0.3.
    void exchange_rate_data() {
        QTest::addColumn<double>("pressure_in_liquidities");
        QTest::addColumn<QStringList>("researches");
        QTest::addColumn<double>("rate");
        QTest::newRow("untouched") << 0.0 << QStringList{} << 0.9;
        QTest::newRow("E6") << 0.0 << QStringList{"E6"} << 0.95;
        QTest::newRow("E10 is capped") << 0.0 << QStringList{"E10"} << 0.95;
        QTest::newRow("E10 replaces E6") << 1.0 << QStringList{"E6", "E10"} << 0.55;
        QTest::newRow("pressure equal to the liquidity") << 1.0 << QStringList{} << 0.45;
        QTest::newRow("the floor from 2.6 liquidities") << 2.6 << QStringList{} << 0.25;
        QTest::newRow("below the floor") << 5.0 << QStringList{} << 0.25;
        QTest::newRow("the floor plus E6") << 5.0 << QStringList{"E6"} << 0.3;
    }
    void exchange_rate() {
        QFETCH(double, pressure_in_liquidities);
        QFETCH(QStringList, researches);
        QFETCH(double, rate);
        JobsFixture f;
        f.village().completed_researches = researches;
        // The map is an optional that a new village lacks, so it has to be created before it can
        // be written through.
        f.village().market_route_pressure.emplace();
        (*f.village().market_route_pressure)[QStringLiteral("wood_to_clay")] =
            RoutePressure{pressure_in_liquidities * 10000.0, f.now()};
        // The fixture has no Marketplace here, so the liquidity is the 10000 used to scale the
        // pressure above.
        QCOMPARE(f.gm->market_exchange_rate(WOOD, CLAY), rate);
        // Trading a resource for itself has no rate at all, whatever the researches.
        QCOMPARE(f.gm->market_exchange_rate(WOOD, WOOD), 0.0);
    }

    void pressure_halves_every_twelve_game_hours() {
        JobsFixture f;
        const qint64 start = f.now();
        f.village().market_route_pressure.emplace();
        (*f.village().market_route_pressure)[QStringLiteral("iron_to_food")] = RoutePressure{1000.0, start};
        (*f.village().market_route_pressure)[QStringLiteral("food_to_iron")] =
            RoutePressure{1000.0, std::nullopt};
        f.set_now(start + 12 * HOUR);
        // The value is worked out from the stored amount and its time stamp, here 1000 × 0.5 for
        // one half-life. At 24 hours it is 1000 × 0.25, again from the stored 1000 and not from
        // the 500 just read.
        QCOMPARE(f.gm->market_route_pressure(IRON, FOOD), 500.0);
        f.set_now(start + 24 * HOUR);
        QCOMPARE(f.gm->market_route_pressure(IRON, FOOD), 250.0);
        // Reading writes nothing back.
        QCOMPARE(f.village().market_route_pressure->at(QStringLiteral("iron_to_food")).pressure, 1000.0);
        // Without its time the pressure has not decayed yet.
        QCOMPARE(f.gm->market_route_pressure(FOOD, IRON), 1000.0);
        // An entry from the future does not grow.
        f.set_now(start - HOUR);
        // The stamp is one hour ahead of the clock. Applying the same formula with a negative age
        // would give more than 1000, so the age has to count as zero.
        QCOMPARE(f.gm->market_route_pressure(IRON, FOOD), 1000.0);
        // A route without an entry reads as no pressure, even though the map exists.
        QCOMPARE(f.gm->market_route_pressure(CLAY, FOOD), 0.0);
    }

    void the_test_speed_decays_pressure_ten_times_faster() {
        JobsFixture f;
        f.village().market_route_pressure.emplace();
        (*f.village().market_route_pressure)[QStringLiteral("clay_to_wood")] = RoutePressure{1000.0, f.now()};
        // Switched on before the clock moves, since the speed applies to time as it is advanced:
        // 72 × 60 s × 10 = 43,200 game seconds, which is one half-life.
        f.gm->set_test_speed_enabled(true);
        for (int frame = 0; frame < 72; ++frame)
            f.gm->advance_game_time(60.0); // 72 real minutes, 12 game hours
        QCOMPARE(f.gm->market_route_pressure(CLAY, WOOD), 500.0);
    }

    // Reading has one side effect: it creates the empty map. It adds no entry for the route asked
    // about, so code that looks at the map must expect it to be unset, empty, or filled for some
    // routes.
    void the_first_read_makes_the_pressure_record() {
        JobsFixture f;
        QVERIFY(!f.village().market_route_pressure);
        QCOMPARE(f.gm->market_route_pressure(WOOD, CLAY), 0.0);
        QVERIFY(f.village().market_route_pressure);
        QVERIFY(f.village().market_route_pressure->empty());
    }

    // The word depends on pressure divided by liquidity, with limits at 0.25, 0.75 and 1.5. A
    // ratio exactly on a limit belongs to the stronger word, hence the pairs of rows just below
    // and on it.
    void pressure_words_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("word");
        QTest::newRow("none") << 0.0 << QStringLiteral("کم");
        QTest::newRow("just below a quarter") << 0.2499 << QStringLiteral("کم");
        QTest::newRow("a quarter") << 0.25 << QStringLiteral("متوسط");
        QTest::newRow("three quarters") << 0.75 << QStringLiteral("زیاد");
        QTest::newRow("just below one and a half") << 1.4999 << QStringLiteral("زیاد");
        QTest::newRow("one and a half") << 1.5 << QStringLiteral("بسیار زیاد");
    }
    void pressure_words() {
        QFETCH(double, ratio);
        QFETCH(QString, word);
        JobsFixture f;
        QCOMPARE(f.gm->market_pressure_label(ratio * 10000.0), word);
        f.set_level("Marketplace", 2); // liquidity 20000
        // The same ratios with twice the liquidity must give the same words: a quarter is now a
        // pressure of 5000 instead of 2500. A label with fixed limits would fail here.
        QCOMPARE(f.gm->market_pressure_label(ratio * 20000.0), word);
    }

    // Each row expects the message of the first check that fails: the choice, then the stock, then
    // the room at the destination.
    void refusals_come_in_order_and_change_nothing_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a resource") << QStringLiteral("gold") << CLAY << qint64(10) << BAD_CHOICE;
        // Ids are case sensitive.
        QTest::newRow("not a resource either") << WOOD << QStringLiteral("Wood") << qint64(10) << BAD_CHOICE;
        QTest::newRow("the same resource") << WOOD << WOOD << qint64(10) << BAD_CHOICE;
        QTest::newRow("nothing offered") << WOOD << CLAY << qint64(0) << BAD_CHOICE;
        // The amount is tested for being positive before it is compared with the stock, so this
        // gets the message for a bad choice.
        QTest::newRow("a negative amount, more than held") << WOOD << CLAY << qint64(-900) << BAD_CHOICE;
        QTest::newRow("more than held") << WOOD << CLAY << qint64(501) << SHORT_STOCK;
        QTest::newRow("short stock comes before the room") << IRON << FOOD << qint64(101) << SHORT_STOCK;
        // 500 wood at 0.9 is 450 food, where 600 of 1000 are held.
        QTest::newRow("no room for what would arrive") << WOOD << FOOD << qint64(500) << NO_ROOM;
    }
    void refusals_come_in_order_and_change_nothing() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(qint64, amount);
        QFETCH(QString, message);
        JobsFixture f;
        modest_stock(f);
        // Leaves 400 units of room for food, which the 450 of the last row overshoot. The rows for
        // a bad choice or a short stock do not depend on it.
        f.village().resources.food = 600;
        const ResourceAmounts stock = f.village().resources;
        const ActionResult result = f.gm->exchange_market_resources(from, to, amount);
        QVERIFY(!result.ok);
        QCOMPARE(result.message, message);
        // A refusal leaves the optional amount unset instead of reporting 0.
        QVERIFY(!result.received);
        QCOMPARE(f.village().resources, stock);
        // The map itself may exist, because working out a rate can create it. What a refused
        // exchange must not leave is an entry.
        QVERIFY(!f.village().market_route_pressure || f.village().market_route_pressure->empty());
    }

    void the_received_amount_may_exactly_fill_the_store() {
        JobsFixture f;
        f.village().resources = {500, 100, 100, 550};
        // 500 wood at 0.9 = 450 food; 1000 − 550 leaves exactly 450.
        QVERIFY(f.gm->exchange_market_resources(WOOD, FOOD, 500).ok);
        QCOMPARE(f.village().resources.food, 1000.0);
        // A fresh game is needed: the exchange above pressed the route with 500, so its rate is no
        // longer 0.9.
        JobsFixture g;
        g.village().resources = {500, 100, 100, 550.5};
        // Room is the whole part of 449.5: one unit short.
        QCOMPARE(g.gm->exchange_market_resources(WOOD, FOOD, 500).message, NO_ROOM);
    }

    // The rate is fixed before the trade's own pressure is added, so the first exchange gets the
    // full 0.9.
    void an_exchange_moves_stock_and_presses_its_route() {
        JobsFixture f;
        modest_stock(f);
        const qint64 start = f.now();
        const ActionResult first = f.gm->exchange_market_resources(WOOD, CLAY, 100);
        QVERIFY(first.ok);
        QCOMPARE(first.message, QStringLiteral("90 واحد منبع دریافت شد."));
        QCOMPARE(first.received, std::optional<qint64>(90));
        QCOMPARE(first.rate, std::optional<double>(0.9));
        QCOMPARE(f.village().resources.wood, 400.0);
        QCOMPARE(f.village().resources.clay, 190.0);
        const RoutePressure &pressed = f.village().market_route_pressure->at(QStringLiteral("wood_to_clay"));
        // Pressure grows by the 100 wood offered, not by the 90 clay received.
        QCOMPARE(pressed.pressure, 100.0);
        QCOMPARE(pressed.last_update_time, std::optional<qint64>(start));
        // Just the direction traded is pressed, and the way back keeps its full rate, as checked
        // further down.
        QVERIFY(!f.village().market_route_pressure->contains(QStringLiteral("clay_to_wood")));

        // Twelve hours later the second exchange starts from the decayed 50.
        f.set_now(start + 12 * HOUR);
        // Written as the formula because doubles inside an optional are compared exactly; a
        // rounded 0.8955 would not match the rate returned below.
        const double second_rate = 0.9 / (1.0 + 50.0 / 10000.0);
        QCOMPARE(f.gm->market_exchange_rate(WOOD, CLAY), second_rate);
        QCOMPARE(f.gm->market_exchange_rate(CLAY, WOOD), 0.9);
        const ActionResult second = f.gm->exchange_market_resources(WOOD, CLAY, 300);
        QVERIFY(second.ok);
        QCOMPARE(second.rate, std::optional<double>(second_rate));
        QCOMPARE(second.received, std::optional<qint64>(268)); // 300 × 0.8955 = 268.66, cut
        // The decayed value is what gets written back: 50 + 300 = 350. Adding to the stored 100
        // would give 400 and undo twelve hours of decay.
        QCOMPARE(f.village().market_route_pressure->at(QStringLiteral("wood_to_clay")).pressure, 350.0);
        // The stamp must move together with the amount, or the next read would apply the same
        // twelve hours of decay again.
        QCOMPARE(f.village().market_route_pressure->at(QStringLiteral("wood_to_clay")).last_update_time,
                 std::optional<qint64>(start + 12 * HOUR));
    }

    // Because the received amount is cut to whole units, a small offer could cost stock and bring
    // nothing, so the exchange refuses it before it changes anything.
    void an_amount_that_receives_nothing_is_refused() {
        JobsFixture f;
        modest_stock(f);
        f.village().market_route_pressure.emplace();
        (*f.village().market_route_pressure)[QStringLiteral("wood_to_iron")] =
            RoutePressure{90000.0, f.now()};
        const ResourceAmounts stock = f.village().resources;
        // At the floor rate of 0.25, three units bring 0.75: nothing whole.
        const ActionResult refused = f.gm->exchange_market_resources(WOOD, IRON, 3);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, BAD_CHOICE);
        QCOMPARE(f.village().resources, stock);
        // The refused offer puts no pressure on the route. 90000 is nine liquidities, where 0.9 /
        // 10 = 0.09 is lifted to the floor.
        QCOMPARE(f.village().market_route_pressure->at(QStringLiteral("wood_to_iron")).pressure, 90000.0);
        // Four bring exactly one.
        const ActionResult result = f.gm->exchange_market_resources(WOOD, IRON, 4);
        QVERIFY(result.ok);
        QCOMPARE(result.rate, std::optional<double>(0.25));
        QCOMPARE(result.received, std::optional<qint64>(1));
    }

    // The exchange does not go through merchants: their capacity is 0 here and it still succeeds.
    // One merchant and the basic liquidity exist without the building.
    void without_a_marketplace_the_exchange_still_works() {
        JobsFixture f;
        modest_stock(f);
        QCOMPARE(f.gm->market_merchant_capacity(), qint64(0));
        QCOMPARE(f.gm->market_merchant_count(), qint64(1));
        QCOMPARE(f.gm->market_liquidity(), 10000.0);
        QVERIFY(f.gm->exchange_market_resources(WOOD, IRON, 10).ok);
    }

    void signed_in_figures_come_from_the_server_market() {
        JobsFixture f;
        FakeSession session;
        f.gm->set_online_session(&session);
        // Level 3 makes the local figures differ from the record's, 2000 against 7000 for the
        // capacity, so each check shows which source answered.
        f.set_level("Marketplace", 3);
        session.market = nlohmann::ordered_json::parse(R"({"capacity": 7000, "merchant_count": 4,
            "liquidity": 123.5, "rates": {"wood_to_clay": 0.6}, "pressures": {"wood_to_clay": 42.0}})");

        // Signed out, the record is ignored.
        QCOMPARE(f.gm->market_merchant_capacity(), qint64(2000));
        // The sign-in state is read on each call; the session does not have to be set again.
        session.authenticated = true;
        QCOMPARE(f.gm->market_merchant_capacity(), qint64(7000));
        QCOMPARE(f.gm->market_merchant_count(), qint64(4));
        QCOMPARE(f.gm->market_liquidity(), 123.5);
        QCOMPARE(f.gm->market_exchange_rate(WOOD, CLAY), 0.6);
        QCOMPARE(f.gm->market_route_pressure(WOOD, CLAY), 42.0);
        // A route the record lacks has no rate and no pressure.
        QCOMPARE(f.gm->market_exchange_rate(CLAY, WOOD), 0.0);
        QCOMPARE(f.gm->market_route_pressure(CLAY, WOOD), 0.0);
        // 100 / 123.5 is about 0.81, past the 0.75 limit. Against the local liquidity of 25000 the
        // same pressure would get the weakest word.
        QCOMPARE(f.gm->market_pressure_label(100.0), QStringLiteral("زیاد")); // against 123.5
        // The server's figures leave the local pressures alone.
        QVERIFY(!f.village().market_route_pressure);
    }

    // A record that is present but lacks a figure, or holds one of another type, does not fall
    // back to the local rules. With a level 3 Marketplace those would answer 2000, 25000 and 0.9;
    // the expected values are fixed defaults instead.
    void a_server_market_without_figures_takes_the_defaults_data() {
        QTest::addColumn<QByteArray>("market");
        QTest::newRow("no figures") << QByteArray(R"({"targets": []})");
        QTest::newRow("figures of the wrong kind")
            << QByteArray(R"({"capacity": "lots", "merchant_count": null, "liquidity": [1], "rates": 3,
                              "pressures": {"wood_to_clay": "high"}})");
    }
    void a_server_market_without_figures_takes_the_defaults() {
        QFETCH(QByteArray, market);
        JobsFixture f;
        FakeSession session;
        session.authenticated = true;
        session.market = nlohmann::ordered_json::parse(market.toStdString());
        f.gm->set_online_session(&session);
        f.set_level("Marketplace", 3);
        QCOMPARE(f.gm->market_merchant_capacity(), qint64(0));
        QCOMPARE(f.gm->market_merchant_count(), qint64(1));
        QCOMPARE(f.gm->market_liquidity(), 10000.0);
        QCOMPARE(f.gm->market_exchange_rate(WOOD, CLAY), 0.0);
        QCOMPARE(f.gm->market_route_pressure(WOOD, CLAY), 0.0);
    }

    // Being signed in is not enough to switch sources: until the session holds a market record,
    // the local rules answer.
    void signed_in_without_a_market_record_the_local_rules_answer() {
        JobsFixture f;
        FakeSession session;
        session.authenticated = true;
        f.gm->set_online_session(&session);
        f.set_level("Marketplace", 3);
        QCOMPARE(f.gm->market_merchant_capacity(), qint64(2000));
        QCOMPARE(f.gm->market_liquidity(), 25000.0);
        QCOMPARE(f.gm->market_exchange_rate(WOOD, CLAY), 0.9);
        // A JSON number written as a floating value is still accepted as a whole capacity, and a
        // record that appears later is picked up by the next call.
        session.market = nlohmann::ordered_json::parse(R"({"capacity": 1.9e3})");
        QCOMPARE(f.gm->market_merchant_capacity(), qint64(1900));
    }

    void pruning_keeps_the_rolling_windows() {
        JobsFixture f;
        // Far enough from zero that the times subtracted below stay positive and the row at time 0
        // is clearly too old.
        const qint64 now = 100 * HOUR;
        f.set_now(now);
        // Must be bound as a reference, since the rows are assigned through it into the village.
        // The record type given as template argument selects the history.
        auto &trips = MarketExchange::_market_history<MarketTripRecord>(f.village());
        trips = {{now - 24 * HOUR, 1, "a", "merchant_1"},
                 {now - 24 * HOUR + 1, 2, "b", "merchant_2"},
                 {0, 3, "c", "merchant_3"},
                 {now, 1, "d", "merchant_4"}};
        auto &grants = MarketExchange::_market_history<MarketTradeXpRecord>(f.village());
        grants = {{now - 25 * HOUR, 10, "merchant_1"}, {now - HOUR, 20, "merchant_2"}};
        auto &deliveries = MarketExchange::_market_history<MarketDeliveryRecord>(f.village());
        deliveries = {{now - 6 * HOUR, "player", "x", {}}, {now - 6 * HOUR + 1, "player", "y", {}}};

        f.gm->_prune_market_histories();
        // The window is open at its old end: a row exactly 24 hours old goes and one a millisecond
        // younger stays. Trips are kept for 24 hours and deliveries for 6, with the same edge.
        QCOMPARE(f.village().market_trip_history->size(), std::size_t(2));
        QCOMPARE(f.village().market_trip_history->at(0).trade_id, QStringLiteral("merchant_2"));
        // The surviving rows keep their order.
        QCOMPARE(f.village().market_trip_history->at(1).trade_id, QStringLiteral("merchant_4"));
        QCOMPARE(f.village().market_trade_xp_history->size(), std::size_t(1));
        QCOMPARE(f.village().market_trade_xp_history->at(0).amount, qint64(20));
        QCOMPARE(f.village().market_recent_deliveries->size(), std::size_t(1));
        QCOMPARE(f.village().market_recent_deliveries->at(0).destination_id, QStringLiteral("y"));
    }

    // After pruning, code may read the three histories without testing the optionals first, as
    // each is created empty if it was unset.
    void pruning_makes_the_histories_it_lacks() {
        JobsFixture f;
        QVERIFY(!f.village().market_trip_history);
        f.gm->_prune_market_histories();
        QVERIFY(f.village().market_trip_history && f.village().market_trip_history->empty());
        QVERIFY(f.village().market_trade_xp_history && f.village().market_recent_deliveries);
    }

    // This fixture starts no game, so each call must return before it touches a village: the
    // exchange is refused, the pressure reads 0 and pruning does nothing.
    void nothing_happens_without_a_game() {
        GameFixture f;
        QVERIFY(!f.gm->exchange_market_resources(WOOD, CLAY, 10).ok);
        QCOMPARE(f.gm->market_route_pressure(WOOD, CLAY), 0.0);
        f.gm->_prune_market_histories();
    }
};

QTEST_GUILESS_MAIN(TestMarketExchange)
#include "test_market_exchange.moc"
