/*
 * Checks how merchants carry goods to allied villages: who may receive them, what a send refuses,
 * how long both legs last, when a merchant is free again and what trade XP a cargo earns. Tests
 * drive the game through f.send or call one rule directly through f.gm. A successful send takes
 * the goods from the stock and adds a shipment and a trip record; moving the clock with pass_at
 * turns the shipment round and finally removes it. Quotas and the XP cap are read from histories
 * over a rolling day, so tests place records and clock to the millisecond.
 */
#include "fixture_merchants.h"

#include <QtTest>

namespace {

const QString NOT_ALLIED = QStringLiteral("این دهکده مقصد معتبر هم\u200cاتحادی نیست.");
const QString SHORT_STOCK = QStringLiteral("منابع کافی برای ارسال ندارید.");
const QString NOTHING_SENT = QStringLiteral("مقدار منابع ارسالی را مشخص کنید.");
const QString TOO_MUCH = QStringLiteral("ظرفیت تاجر کافی نیست.");
const QString NO_MERCHANT = QStringLiteral("تاجر آزاد یا سهمیه سفر باقی\u200cمانده ندارید.");

const QString ALLY = QStringLiteral("rebel_1");
// Game times are in milliseconds, while travel durations are in seconds; see the conversion in
// trip_times().
constexpr qint64 HOUR = 3'600'000;
constexpr qint64 DAY = 24 * HOUR;

ResourceAmounts wood(double amount) {
    return {amount, 0.0, 0.0, 0.0};
}

// Builds a history row without sending anyone. The quota test that uses it varies the time,
// merchant and target; the trade id is the same filler in each row.
MarketTripRecord trip(qint64 time, qint64 merchant_id, const QString &target_id) {
    return {time, merchant_id, target_id, QStringLiteral("merchant_x")};
}

// Sends to the ally and lets the merchant come home again (legs of 30 s).
void round_trip(MerchantsFixture &f, const QString &target_id) {
    // The amount stays far below stock and capacity, so a failure here points to the target, a
    // quota or a merchant who is not free. A failing QVERIFY returns from this helper only: the
    // test is marked as failed, but the calling loop goes on.
    QVERIFY(f.send(target_id, wood(10)).ok);
    f.pass_at(f.now() + 30'000);
    f.pass_at(f.now() + 30'000);
    QVERIFY(f.shipments().empty());
}

} // namespace

// QtTest runs each private slot as a test and pairs it with the slot of the same name plus _data,
// if there is one. Fixtures are built inside the tests, so every test and every data row starts
// from a fresh village, clock and id counter.
class TestMerchantSend : public QObject {
    Q_OBJECT

  private slots:
    // The first-trip rows fit 30 * sqrt(units / 1000) * (1 + min(distance, 60) / 100), cut to a
    // whole number. For 4000 units over 60 cells that is 30 * 2 * 1.6 = 96; for 1000 units over 30
    // cells, 30 * 1.3 = 39; for 100 units next door, 9.48 becomes 9.
    void trade_xp_data() {
        QTest::addColumn<ResourceAmounts>("cargo");
        QTest::addColumn<double>("distance");
        QTest::addColumn<qint64>("repeat_index");
        QTest::addColumn<bool>("e7");
        QTest::addColumn<qint64>("xp");
        QTest::newRow("1000 wood next door, first trip")
            << wood(1000) << 0.0 << qint64(1) << false << qint64(30);
        QTest::newRow("4000 units over 60 cells")
            << ResourceAmounts{2000, 1000, 1000, 0} << 60.0 << qint64(1) << false << qint64(96);
        QTest::newRow("past 60 cells counts as 60")
            << wood(4000) << 100.0 << qint64(1) << false << qint64(96);
        QTest::newRow("30 cells") << wood(1000) << 30.0 << qint64(1) << false << qint64(39);
        // Food is worth a quarter of the other resources here: 400 food make 100 units and earn
        // the same 9 XP as 100 wood in the next row. Three food do not reach one whole unit and
        // earn 0.
        QTest::newRow("400 food count as 100")
            << ResourceAmounts{0, 0, 0, 400} << 0.0 << qint64(1) << false << qint64(9);
        QTest::newRow("as 100 wood do") << wood(100) << 0.0 << qint64(1) << false << qint64(9);
        QTest::newRow("three food are no unit")
            << ResourceAmounts{0, 0, 0, 3} << 0.0 << qint64(1) << false << qint64(0);
        QTest::newRow("fractions are cut first") << wood(999.9) << 0.0 << qint64(1) << false << qint64(29);
        // The repeat index counts trips to the same destination, this one included. Indexes 1 and
        // 2 pay 30, index 3 pays 15, and from 4 on a quarter is paid: 7.5, cut to 7. Index 0 is
        // treated like a first trip.
        QTest::newRow("the second trip pays in full")
            << wood(1000) << 0.0 << qint64(2) << false << qint64(30);
        QTest::newRow("the third pays half") << wood(1000) << 0.0 << qint64(3) << false << qint64(15);
        QTest::newRow("the fourth a quarter") << wood(1000) << 0.0 << qint64(4) << false << qint64(7);
        QTest::newRow("later ones a quarter too") << wood(1000) << 0.0 << qint64(9) << false << qint64(7);
        QTest::newRow("an index below 1 pays in full")
            << wood(1000) << 0.0 << qint64(0) << false << qint64(30);
        // The E7 bonus is applied before the result is cut to a whole number: 30 * 1.05 = 31.5
        // gives 31, and 96 * 1.05 = 100.8 gives 100. Without cargo there is nothing for it to
        // raise.
        QTest::newRow("E7 adds 5 %, cut down") << wood(1000) << 0.0 << qint64(1) << true << qint64(31);
        QTest::newRow("E7 on 96") << wood(4000) << 60.0 << qint64(1) << true << qint64(100);
        QTest::newRow("nothing earns nothing") << ResourceAmounts{} << 60.0 << qint64(1) << true << qint64(0);
    }
    // Calls the XP rule directly, without a shipment. Distance and repeat index can therefore take
    // values that a send would need a whole history to reach, such as a ninth trip. The expected
    // amounts lie below the 600 XP that a fresh village may still earn, so the daily cap does not
    // interfere.
    void trade_xp() {
        QFETCH(ResourceAmounts, cargo);
        QFETCH(double, distance);
        QFETCH(qint64, repeat_index);
        QFETCH(bool, e7);
        QFETCH(qint64, xp);
        MerchantsFixture f;
        if (e7)
            f.research("E7");
        QCOMPARE(f.gm->_market_trade_xp(cargo, distance, repeat_index), xp);
    }

    // The cap depends on the Marketplace level: 600 in the fixture's starting village, 800 at
    // level 3. What remains is the cap less the XP granted during the last day.
    void trade_xp_stops_at_the_daily_cap() {
        MerchantsFixture f;
        QCOMPARE(f.gm->market_daily_xp_remaining(), qint64(600));
        f.set_level("Marketplace", 3);
        QCOMPARE(f.gm->market_daily_xp_remaining(), qint64(800));
        const qint64 start = f.now();
        // The two grants make 790, which leaves 10 of the 800. A trip normally worth 30 XP is then
        // paid 10 rather than refused.
        f.village().market_trade_xp_history = {{start, 500, QStringLiteral("merchant_1")},
                                               {start + HOUR, 290, QStringLiteral("merchant_2")}};
        f.set_now(start + 2 * HOUR);
        QCOMPARE(f.gm->market_daily_xp_remaining(), qint64(10));
        QCOMPARE(f.gm->_market_trade_xp(wood(1000), 0.0, 1), qint64(10));
        // The first grant is a day old: it no longer counts.
        f.set_now(start + DAY);
        // A grant exactly one day old has already left the window; the one made an hour later
        // still counts: 800 - 290 = 510.
        QCOMPARE(f.gm->market_daily_xp_remaining(), qint64(510));
        // Now the window holds 290 + 2000, far above the cap. The remainder has to stop at 0,
        // since a negative one would turn into negative trade XP.
        f.village().market_trade_xp_history->push_back({start + DAY, 2000, QStringLiteral("merchant_3")});
        QCOMPARE(f.gm->market_daily_xp_remaining(), qint64(0));
        QCOMPARE(f.gm->_market_trade_xp(wood(1000), 0.0, 1), qint64(0));
    }

    // A leg takes 180 s per cell of straight-line distance and at least 30 s. QPoint(3, 4) is 5
    // cells away, hence 900 s. With E9 a leg takes 80 % of the time, so 18000 s become 14400 s,
    // but the 30 s minimum still holds.
    void trip_times_data() {
        QTest::addColumn<QPoint>("own_cell");
        QTest::addColumn<QPoint>("target");
        QTest::addColumn<bool>("e9");
        QTest::addColumn<double>("seconds");
        QTest::newRow("the own cell: 30 s") << QPoint() << QPoint() << false << 30.0;
        QTest::newRow("the next cell") << QPoint() << QPoint(1, 0) << false << 180.0;
        QTest::newRow("five cells") << QPoint() << QPoint(3, 4) << false << 900.0;
        QTest::newRow("fifty cells") << QPoint() << QPoint(30, 40) << false << 9000.0;
        QTest::newRow("a hundred cells") << QPoint() << QPoint(-60, 80) << false << 18000.0;
        QTest::newRow("a hundred cells with E9") << QPoint() << QPoint(100, 0) << true << 14400.0;
        QTest::newRow("E9 never below 30 s") << QPoint() << QPoint() << true << 30.0;
        QTest::newRow("from a village off the centre") << QPoint(30, 40) << QPoint(30, 40) << false << 30.0;
        QTest::newRow("off the centre, fifty cells") << QPoint(-30, -40) << QPoint() << false << 9000.0;
    }
    void trip_times() {
        QFETCH(QPoint, own_cell);
        QFETCH(QPoint, target);
        QFETCH(bool, e9);
        QFETCH(double, seconds);
        MerchantsFixture f;
        // Map coordinates have their centre at (500, 500), while targets are given relative to
        // that centre. An own cell of (30, 40) is stored as (530, 540), and
        // own_village_world_pos() has to turn it back before distances are measured.
        f.village().mapX = 500 + own_cell.x();
        f.village().mapY = 500 + own_cell.y();
        if (e9)
            f.research("E9");
        f.add_ally(ALLY, target);
        QCOMPARE(f.gm->own_village_world_pos(), own_cell);
        QCOMPARE(f.gm->_merchant_travel_seconds(target), seconds);

        const qint64 start = f.now();
        QVERIFY(f.send(ALLY, wood(100)).ok);
        // The duration is in seconds, departure and arrival are in milliseconds: a 180 s leg
        // arrives 180,000 ms after the start. The return leg starts at the arrival time, so the
        // merchant is home after two legs.
        const qint64 leg = qint64(seconds * 1000);
        QCOMPARE(f.shipment().duration, std::optional<double>(seconds));
        QCOMPARE(f.shipment().departure_time, std::optional<qint64>(start));
        QCOMPARE(f.shipment().arrival_time, std::optional<qint64>(start + leg));
        // The way back takes as long.
        f.pass_at(start + leg);
        QCOMPARE(f.shipment().phase, QStringLiteral("returning"));
        QCOMPARE(f.shipment().arrival_time, std::optional<qint64>(start + 2 * leg));
    }

    // A plain GameFixture reports the centre, (0, 0). With a merchants' village the position is
    // the map cell minus 500 on both axes: 530 and 480 give (30, -20).
    void the_own_village_cell() {
        GameFixture without_game;
        QCOMPARE(without_game.gm->own_village_world_pos(), QPoint());
        MerchantsFixture f;
        f.village().mapX = 530;
        f.village().mapY = 480;
        QCOMPARE(f.gm->own_village_world_pos(), QPoint(30, -20));
    }

    // Rows come in pairs around the limit: the exact capacity is accepted and one unit more is
    // refused. At level 0 the capacity is 0, so a single unit is already too much.
    void one_merchant_carries_its_capacity_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("research");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("ok");
        QTest::newRow("no Marketplace carries nothing") << 0 << QString() << 1.0 << false;
        QTest::newRow("level 1: 1000") << 1 << QString() << 1000.0 << true;
        QTest::newRow("level 1: not 1001") << 1 << QString() << 1001.0 << false;
        QTest::newRow("level 3 with E9: 2500") << 3 << QStringLiteral("E9") << 2500.0 << true;
        QTest::newRow("level 3 with E9: not 2501") << 3 << QStringLiteral("E9") << 2501.0 << false;
        QTest::newRow("level 6 with E3: 5500") << 6 << QStringLiteral("E3") << 5500.0 << true;
        QTest::newRow("level 6 with E3: not 5501") << 6 << QStringLiteral("E3") << 5501.0 << false;
    }
    // The one unit of food counts in full towards the load, unlike in the XP rule: at level 1,
    // {1000, 0, 0, 1} is 1001 units and is refused. The stock is raised to a million of each
    // resource because the stock check comes before the capacity check and would otherwise answer
    // first.
    void one_merchant_carries_its_capacity() {
        QFETCH(int, level);
        QFETCH(QString, research);
        QFETCH(double, amount);
        QFETCH(bool, ok);
        MerchantsFixture f;
        f.set_level("Marketplace", level);
        if (!research.isEmpty())
            f.village().completed_researches.append(research);
        f.village().resources = {1e6, 1e6, 1e6, 1e6};
        f.add_ally(ALLY);
        // Split over two resources: the limit is on the whole cargo.
        const ActionResult result = f.send(ALLY, {amount - 1, 0, 0, 1});
        QCOMPARE(result.ok, ok);
        if (!ok)
            QCOMPARE(result.message, TOO_MUCH);
    }

    // Several rows break more than one rule to fix the order of the checks: target first, then
    // stock, then an empty cargo. The fixture holds 900 of each resource and one merchant carries
    // 1000. 2000 wood breaks both limits and is reported as short stock, whereas {600, 401, 0, 0}
    // is in stock and fails on its total of 1001.
    void refusals_come_in_order_and_change_nothing_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<ResourceAmounts>("cargo");
        QTest::addColumn<QString>("message");
        const ResourceAmounts fine{100, 0, 0, 0};
        QTest::newRow("a village outside the alliance") << QStringLiteral("rebel_2") << fine << NOT_ALLIED;
        QTest::newRow("the own village") << QStringLiteral("player") << fine << NOT_ALLIED;
        QTest::newRow("nobody") << QString() << ResourceAmounts{} << NOT_ALLIED;
        QTest::newRow("short of clay") << ALLY << ResourceAmounts{100, 901, 0, 0} << SHORT_STOCK;
        QTest::newRow("short stock before too much cargo") << ALLY << wood(2000) << SHORT_STOCK;
        QTest::newRow("short stock before no cargo") << ALLY << ResourceAmounts{-5, 0, 0, 901} << SHORT_STOCK;
        QTest::newRow("no cargo") << ALLY << ResourceAmounts{} << NOTHING_SENT;
        // Amounts are cleaned one by one before they are added up: -500 counts as 0, and 0.6 and
        // 0.99 are cut to 0. The total is 0, so the answer is that nothing was sent.
        QTest::newRow("negatives and fractions are none")
            << ALLY << ResourceAmounts{-500, 0.6, 0, 0.99} << NOTHING_SENT;
        QTest::newRow("more than one merchant carries")
            << ALLY << ResourceAmounts{600, 401, 0, 0} << TOO_MUCH;
    }
    void refusals_come_in_order_and_change_nothing() {
        QFETCH(QString, target);
        QFETCH(ResourceAmounts, cargo);
        QFETCH(QString, message);
        MerchantsFixture f;
        f.add_ally(ALLY);
        f.add_site(QStringLiteral("rebel_2"), QPoint(5, 5));
        const ResourceAmounts stock = f.village().resources;
        const ActionResult result = f.send(target, cargo);
        QVERIFY(!result.ok);
        QCOMPARE(result.message, message);
        QCOMPARE(f.village().resources, stock);
        QVERIFY(f.shipments().empty());
        QVERIFY(!f.village().market_trip_history || f.village().market_trip_history->empty());
        // A refused send must not use up an id either, so the counter still stands at its first
        // value.
        QCOMPARE(f.gm->state->next_merchant_id, qint64(1));
    }

    // Follows one send through everything it writes: stock, shipment, trip record and id counter.
    // Of {100.7, 50, -3, 25} the merchant takes 100 + 50 + 0 + 25 = 175, and the stock loses
    // exactly these whole amounts, so the fraction stays at home and the negative iron adds
    // nothing.
    void a_merchant_sets_out() {
        MerchantsFixture f;
        f.add_ally(ALLY, QPoint(30, 40));
        const qint64 start = f.now();
        const ActionResult result = f.send(ALLY, {100.7, 50, -3, 25});
        QVERIFY(result.ok);
        QCOMPARE(result.message, QStringLiteral("تاجر با 175 واحد منابع اعزام شد."));
        QCOMPARE(f.village().resources, (ResourceAmounts{800, 850, 900, 875}));

        QCOMPARE(f.shipments().size(), std::size_t(1));
        const MerchantShipment &sent = f.shipment();
        QCOMPARE(sent.id, QStringLiteral("merchant_1"));
        QCOMPARE(sent.merchant_id, std::optional<qint64>(1));
        QCOMPARE(sent.phase, QStringLiteral("outgoing"));
        QCOMPARE(sent.target_id, ALLY);
        QCOMPARE(sent.target_name, QStringLiteral("دهکده rebel_1"));
        QVERIFY(!sent.source_id);
        QCOMPARE(sent.cargo, (ResourceAmounts{100, 50, 0, 25}));
        // The repeat index is fixed at departure and counts this trip, so a first trip carries 1.
        // The XP, delivery and return fields below are still unset while the merchant is on its
        // way out.
        QCOMPARE(sent.repeat_index, std::optional<qint64>(1));
        QCOMPARE(sent.distance, std::optional<double>(50.0));
        QVERIFY(!sent.xp_granted);
        QVERIFY(!sent.xp_amount);
        QVERIFY(!sent.anti_return);
        QVERIFY(!sent.delivered_cargo);
        QVERIFY(!sent.returned_cargo);
        QCOMPARE(sent.arrival_time, std::optional<qint64>(start + 9'000'000));

        // The trip is recorded at departure, not on arrival, so it counts towards the quotas at
        // once. Its trade_id is the shipment's id, which ties the two together.
        QCOMPARE(f.village().market_trip_history->size(), std::size_t(1));
        const MarketTripRecord &record = f.village().market_trip_history->front();
        QCOMPARE(record.time, start);
        QCOMPARE(record.merchant_id, qint64(1));
        QCOMPARE(record.target_id, ALLY);
        QCOMPARE(record.trade_id, QStringLiteral("merchant_1"));
        QCOMPARE(f.gm->state->next_merchant_id, qint64(2));
        QCOMPARE(f.gm->market_busy_merchant_ids(), std::set<qint64>{1});
        QCOMPARE(f.gm->market_trip_count_for_destination(ALLY), qint64(1));
    }

    // An empty member name gives a general label instead of a name. The member is placed at the
    // centre like the fixture's own village, hence the minimum leg of 30 s.
    void a_member_without_a_name_is_an_allied_village() {
        MerchantsFixture f;
        f.add_member_only(QStringLiteral("ai_friend"), QString());
        QVERIFY(f.send(QStringLiteral("ai_friend"), wood(10)).ok);
        QCOMPARE(f.shipment().target_name, QStringLiteral("دهکده هم\u200cاتحادی"));
        QCOMPARE(f.shipment().duration, std::optional<double>(30.0)); // a profile at the centre
    }

    // The ally is still a member of the alliance; clearing the village's own alliance_id is enough
    // to empty the target list and to have the send refused as not allied.
    void without_an_alliance_no_village_is_allied() {
        MerchantsFixture f;
        f.add_ally(ALLY);
        f.village().alliance_id.clear();
        QVERIFY(f.gm->get_allied_merchant_targets().empty());
        QCOMPARE(f.send(ALLY, wood(10)).message, NOT_ALLIED);
    }

    void the_allied_targets_are_the_members_with_profiles() {
        MerchantsFixture f;
        f.add_ally(ALLY, QPoint(3, 4));
        f.add_member_only(QStringLiteral("ai_friend"));
        // This member has a name but no id, so it cannot be addressed and is left out: three
        // entries were added and two targets come back, in the order they were added.
        f.alliance->members.push_back(MerchantsFixture::member(QString(), QStringLiteral("بی‌نشان")));
        const std::vector<MerchantTarget> targets = f.gm->get_allied_merchant_targets();
        QCOMPARE(targets.size(), std::size_t(2));
        QCOMPARE(targets.at(0).id, ALLY);
        QCOMPARE(targets.at(0).name, QStringLiteral("دهکده rebel_1"));
        QCOMPARE(targets.at(0).pos, QPointF(3, 4));
        QVERIFY(targets.at(0).profile);
        QCOMPARE(targets.at(1).id, QStringLiteral("ai_friend"));
    }

    // The starting village has one merchant, and delivering the cargo does not free it. It can be
    // sent again once the return leg ends at 60 s, and it then travels under the same merchant id,
    // 1.
    void a_busy_merchant_waits_for_both_legs() {
        MerchantsFixture f;
        f.add_ally(ALLY);
        const qint64 start = f.now();
        QVERIFY(f.send(ALLY, wood(10)).ok);
        QCOMPARE(f.send(ALLY, wood(10)).message, NO_MERCHANT);
        f.pass_at(start + 30'000);
        QCOMPARE(f.shipment().phase, QStringLiteral("returning"));
        QCOMPARE(f.send(ALLY, wood(10)).message, NO_MERCHANT);
        f.pass_at(start + 60'000);
        QVERIFY(f.shipments().empty());
        QVERIFY(f.send(ALLY, wood(10)).ok);
        QCOMPARE(f.shipment().merchant_id, std::optional<qint64>(1));
    }

    // E4 gives the village a second merchant. The repeat index belongs to the destination, not to
    // the merchant: merchant 2 starts with index 2 because merchant 1 has already left for the
    // same village.
    void a_second_merchant_goes_while_the_first_travels() {
        MerchantsFixture f;
        f.research("E4");
        f.add_ally(ALLY);
        QVERIFY(f.send(ALLY, wood(10)).ok);
        QVERIFY(f.send(ALLY, wood(10)).ok);
        QCOMPARE(f.shipment(1).merchant_id, std::optional<qint64>(2));
        QCOMPARE(f.shipment(1).repeat_index, std::optional<qint64>(2));
        QCOMPARE(f.gm->market_busy_merchant_ids(), (std::set<qint64>{1, 2}));
        QCOMPARE(f.send(ALLY, wood(10)).message, NO_MERCHANT);
    }

    // One destination takes four trips within a rolling day. The four round trips start 60 s apart
    // and end with the merchant at home, so the refusal that follows comes from the quota and not
    // from a busy merchant. _available_merchant_id() answers 0 when nobody can go.
    void the_fifth_trip_to_one_village_waits_a_day() {
        MerchantsFixture f;
        f.add_ally(ALLY);
        f.add_ally(QStringLiteral("rebel_2"));
        const qint64 first = f.now();
        for (int n = 0; n < 4; ++n)
            round_trip(f, ALLY);
        QCOMPARE(f.gm->market_trip_count_for_destination(ALLY), qint64(4));
        QCOMPARE(f.send(ALLY, wood(10)).message, NO_MERCHANT);
        QCOMPARE(f.gm->_available_merchant_id(ALLY), qint64(0));
        // The quota is per destination: another ally still takes a trip.
        round_trip(f, QStringLiteral("rebel_2"));

        // One millisecond before the first trip is a day old the quota still blocks; at exactly
        // one day that record drops out. The other three started 60, 120 and 180 s later and still
        // count, so the new trip is number 4.
        f.set_now(first + DAY - 1);
        QCOMPARE(f.send(ALLY, wood(10)).message, NO_MERCHANT);
        f.set_now(first + DAY);
        QVERIFY(f.send(ALLY, wood(10)).ok);
        // Three trips of the day before this one remain.
        QCOMPARE(f.shipment().repeat_index, std::optional<qint64>(4));
    }

    // A merchant may make eight trips a day; the lowest id that is free and below that limit is
    // chosen. With 8 and 0 trips the choice falls on merchant 2, with 8 and 8 on nobody, reported
    // as 0.
    void a_merchant_with_eight_trips_is_passed_over_data() {
        QTest::addColumn<int>("trips_of_first");
        QTest::addColumn<int>("trips_of_second");
        QTest::addColumn<qint64>("merchant");
        QTest::newRow("both fresh") << 0 << 0 << qint64(1);
        QTest::newRow("seven trips still go") << 7 << 0 << qint64(1);
        QTest::newRow("eight trips pass to the next") << 8 << 0 << qint64(2);
        QTest::newRow("both worn out") << 8 << 8 << qint64(0);
    }
    void a_merchant_with_eight_trips_is_passed_over() {
        QFETCH(int, trips_of_first);
        QFETCH(int, trips_of_second);
        QFETCH(qint64, merchant);
        MerchantsFixture f;
        f.research("E4");
        f.add_ally(ALLY);
        // The history is optional and has to be created before rows are added. Every row of one
        // merchant names a different destination, and none names the ally, so the four-trip quota
        // per destination cannot decide the result.
        auto &trips = f.village().market_trip_history.emplace();
        for (int n = 0; n < trips_of_first; ++n)
            trips.push_back(trip(f.now(), 1, QStringLiteral("elsewhere_%1").arg(n)));
        for (int n = 0; n < trips_of_second; ++n)
            trips.push_back(trip(f.now(), 2, QStringLiteral("elsewhere_%1").arg(n)));
        QCOMPARE(f.gm->_available_merchant_id(ALLY), merchant);
        const ActionResult result = f.send(ALLY, wood(10));
        QCOMPARE(result.ok, merchant != 0);
        if (merchant != 0)
            QCOMPARE(f.shipment().merchant_id, std::optional<qint64>(merchant));
        else
            QCOMPARE(result.message, NO_MERCHANT);
    }

    // Just the phases "outgoing" and "returning" occupy an own merchant; rows of incoming trade
    // and unknown phases are ignored, even if they carry a merchant id. A busy row without an id
    // is counted as merchant 0, hence {0, 2}.
    void busy_merchants_count_both_legs_of_any_row() {
        MerchantsFixture f;
        auto row = [](const char *phase, std::optional<qint64> merchant_id) {
            MerchantShipment shipment;
            shipment.phase = QString::fromLatin1(phase);
            shipment.merchant_id = merchant_id;
            return shipment;
        };
        f.shipments() = {row("outgoing", 2), row("returning", std::nullopt), row("incoming", 3),
                         row("incoming_returning", 1), row("done", 1)};
        QCOMPARE(f.gm->market_busy_merchant_ids(), (std::set<qint64>{0, 2}));
    }

    // Own and incoming shipments draw their ids from the same counter, and merely asking for the
    // next id uses it up. That is why the incoming shipment gets merchant_2, the own one
    // merchant_3, and the counter ends at 4.
    void shipment_ids_run_on_one_counter() {
        MerchantsFixture f;
        f.add_ally(ALLY);
        QCOMPARE(f.gm->_next_merchant_shipment_id(), QStringLiteral("merchant_1"));
        QVERIFY(f.gm->create_incoming_merchant_shipment(ALLY, wood(10)));
        QVERIFY(f.send(ALLY, wood(10)).ok);
        QCOMPARE(f.shipment(0).id, QStringLiteral("merchant_2"));
        QCOMPARE(f.shipment(1).id, QStringLiteral("merchant_3"));
        QCOMPARE(f.gm->state->next_merchant_id, qint64(4));
    }

    // The target is ten cells away so that both merchants are still travelling when the
    // consumption is read the second time.
    void merchants_eat_nothing() {
        MerchantsFixture f;
        f.research("E4");
        f.add_ally(ALLY, QPoint(10, 0));
        const double upkeep = f.gm->food_consumption_per_hour();
        QVERIFY(f.send(ALLY, wood(10)).ok);
        QVERIFY(f.send(ALLY, wood(10)).ok);
        QCOMPARE(f.gm->food_consumption_per_hour(), upkeep);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestMerchantSend)
#include "test_merchant_send.moc"
