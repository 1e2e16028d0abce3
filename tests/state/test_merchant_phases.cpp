/*
 * Follows merchant trips through their phases as the game clock passes each arrival time. A trip
 * sent by the player goes from outgoing to returning and is then removed, while one sent by an
 * ally goes from incoming to incoming_returning, or ends at once when nothing has to go back. On
 * arrival the cargo is split into what the receiver has room for and what travels home, and the
 * delivery and any trade XP are written to the village's histories. Those histories feed later
 * trips: past grants limit new XP, and a recent delivery from an ally blocks the reward for
 * sending the same goods back.
 */
#include "fixture_merchants.h"

#include "state/trade/MerchantShipments.h"

#include <QtTest>

namespace {

const QString ALLY = QStringLiteral("rebel_1");
constexpr qint64 LEG = 30'000; // an ally at the own cell
constexpr qint64 HOUR = 3'600'000;

ResourceAmounts wood(double amount) {
    return {amount, 0.0, 0.0, 0.0};
}

// Counts an unset history as 0, so checks made with it accept both a missing history and an empty
// one.
std::size_t size_of(const auto &history) {
    return history ? history->size() : 0;
}

} // namespace

class TestMerchantPhases : public QObject {
    Q_OBJECT

  private slots:
    void a_rebel_takes_only_what_it_can_hold() {
        MerchantsFixture f;
        // With a cap of 1000 this leaves room for 100 wood out of the 400 that are sent.
        f.add_ally(ALLY, QPoint(), wood(900));
        f.village().resources = {400, 900, 900, 900};
        const qint64 start = f.now();
        const qint64 xp_before = f.village().xp_total;
        QVERIFY(f.send(ALLY, wood(400)).ok);
        // The cargo leaves the stock when the trip starts, not when it arrives.
        QCOMPARE(f.village().resources.wood, 0.0);

        // Nothing happens a millisecond early.
        f.pass_at(start + LEG - 1);
        QCOMPARE(f.shipment().phase, QStringLiteral("outgoing"));
        QVERIFY(!f.shipment().delivered_cargo);

        f.pass_at(start + LEG);
        // Refers to the row inside the shipment list, so it can be used until the pass that
        // removes the trip.
        const MerchantShipment &arrived = f.shipment();
        QCOMPARE(arrived.phase, QStringLiteral("returning"));
        QCOMPARE(arrived.delivered_cargo, std::optional<ResourceAmounts>(wood(100)));
        QCOMPARE(arrived.returned_cargo, std::optional<ResourceAmounts>(wood(300)));
        QCOMPARE(f.gm->state->ai_villages.at(ALLY).resources, wood(1000));
        QCOMPARE(arrived.departure_time, std::optional<qint64>(start + LEG));
        // The way back takes as long as the way out, counted from the arrival.
        QCOMPARE(arrived.arrival_time, std::optional<qint64>(start + 2 * LEG));
        // The XP counts what was delivered: 100 wood next door give 9.
        QVERIFY(arrived.xp_granted);
        QCOMPARE(arrived.xp_amount, std::optional<qint64>(9));
        QCOMPARE(f.village().xp_total, xp_before + 9);
        const XpTransaction &entry = f.village().xp_transactions.back();
        QCOMPARE(entry.source_type, QStringLiteral("TRADE_COMPLETED"));
        QCOMPARE(entry.source_id, QStringLiteral("merchant_1"));
        QCOMPARE(entry.amount, qint64(9));
        // One grant and one delivery are recorded per arrival, both stamped with the arrival time
        // and not with the time of sending.
        QCOMPARE(size_of(f.village().market_trade_xp_history), std::size_t(1));
        const MarketTradeXpRecord &grant = f.village().market_trade_xp_history->front();
        QCOMPARE(grant.time, start + LEG);
        QCOMPARE(grant.amount, qint64(9));
        QCOMPARE(grant.trade_id, QStringLiteral("merchant_1"));
        QCOMPARE(size_of(f.village().market_recent_deliveries), std::size_t(1));
        const MarketDeliveryRecord &delivery = f.village().market_recent_deliveries->front();
        QCOMPARE(delivery.time, start + LEG);
        QCOMPARE(delivery.sender_id, QStringLiteral("player"));
        QCOMPARE(delivery.destination_id, ALLY);
        // The history holds what was accepted, not the 400 that were sent.
        QCOMPARE(delivery.cargo, wood(100));

        // Home again: what the rebel had no room for is back in stock.
        f.pass_at(start + 2 * LEG);
        QVERIFY(f.shipments().empty());
        QCOMPARE(f.village().resources.wood, 300.0);
        // The merchant is free again once the trip is gone from the list; it is not released on
        // delivery.
        QVERIFY(f.gm->market_busy_merchant_ids().empty());
        // Coming home pays nothing more.
        QCOMPARE(f.village().xp_total, xp_before + 9);
    }

    // Per resource, the room is 1000 less the whole part of the stock, never below 0. The whole
    // part of the cargo fills that room first and the rest is returned.
    void the_split_of_a_delivery_data() {
        QTest::addColumn<ResourceAmounts>("stock");
        QTest::addColumn<ResourceAmounts>("cargo");
        QTest::addColumn<ResourceAmounts>("delivered");
        QTest::addColumn<ResourceAmounts>("returned");
        QTest::newRow("an empty village takes 1000 of each")
            << ResourceAmounts{} << ResourceAmounts{500, 2000, 1000, 1} << ResourceAmounts{500, 1000, 1000, 1}
            << ResourceAmounts{0, 1000, 0, 0};
        QTest::newRow("900 wood leave room for 100") << wood(900) << wood(500) << wood(100) << wood(400);
        // The room would be 1000 - 1200 = -200. Taken as it is, it would remove food from the
        // village and return more than was sent.
        QTest::newRow("a stock over the cap takes nothing")
            << ResourceAmounts{0, 0, 0, 1200} << ResourceAmounts{0, 0, 0, 50} << ResourceAmounts{}
            << ResourceAmounts{0, 0, 0, 50};
        // The stock counts as 999, so one unit still fits and the village ends at 1000.5. The
        // market exchange rounds the other way and cuts the room instead.
        QTest::newRow("the stock's fraction is cut") << wood(999.5) << wood(5) << wood(1) << wood(4);
        // The 0.9 appears in neither part, so the two parts add up to the whole units of the cargo
        // and not to the cargo itself.
        QTest::newRow("the cargo's fraction is cut")
            << ResourceAmounts{} << wood(10.9) << wood(10) << wood(0);
        QTest::newRow("a negative amount is none") << ResourceAmounts{} << wood(-10) << wood(0) << wood(0);
    }
    void the_split_of_a_delivery() {
        QFETCH(ResourceAmounts, stock);
        QFETCH(ResourceAmounts, cargo);
        QFETCH(ResourceAmounts, delivered);
        QFETCH(ResourceAmounts, returned);
        MerchantsFixture f;
        f.add_site(ALLY, QPoint(), stock);
        const MerchantDeliverySplit split = f.gm->_split_delivery_for_ai(ALLY, cargo);
        QCOMPARE(split.delivered, delivered);
        QCOMPARE(split.returned, returned);
    }

    // A village missing from the world has a capacity of 0, which sends the whole cargo back
    // through the ordinary split.
    void a_village_the_world_does_not_run_takes_nothing() {
        MerchantsFixture f;
        f.add_site(ALLY, QPoint());
        QCOMPARE(f.gm->_ai_resource_capacity(ALLY, QStringLiteral("food")), qint64(1000));
        QCOMPARE(f.gm->_ai_resource_capacity(QStringLiteral("ai_friend"), QStringLiteral("wood")), qint64(0));
        const MerchantDeliverySplit split =
            f.gm->_split_delivery_for_ai(QStringLiteral("ai_friend"), ResourceAmounts{5, 6, 7, 8});
        QCOMPARE(split.delivered, ResourceAmounts{});
        QCOMPARE(split.returned, (ResourceAmounts{5, 6, 7, 8}));
        // A store level or E2 would raise the cap as the village's own do.
        QCOMPARE(MerchantShipments::ai_storage_cap(0, true), qint64(1100));
    }

    // The target can be missing at arrival in two ways: a rebel that is removed while the merchant
    // travels, or an alliance member that never had a village in the world. Both must return the
    // full cargo.
    void the_cargo_of_a_trip_to_a_vanished_village_comes_home_data() {
        QTest::addColumn<bool>("consumed");
        QTest::newRow("a rebel consumed on the way") << true;
        QTest::newRow("a member the world does not run") << false;
    }
    void the_cargo_of_a_trip_to_a_vanished_village_comes_home() {
        QFETCH(bool, consumed);
        MerchantsFixture f;
        const QString target = consumed ? ALLY : QStringLiteral("ai_friend");
        if (consumed)
            f.add_ally(ALLY);
        else
            f.add_member_only(target);
        const ResourceAmounts stock = f.village().resources;
        const qint64 xp_before = f.village().xp_total;
        const qint64 start = f.now();
        QVERIFY(f.send(target, {300, 0, 0, 100}).ok);
        // Done after sending, so the trip starts towards a village that still exists and loses it
        // on the way.
        if (consumed)
            f.gm->state->ai_villages.erase(ALLY);

        f.pass_at(start + LEG);
        const MerchantShipment &turned = f.shipment();
        QCOMPARE(turned.phase, QStringLiteral("returning"));
        // The delivered cargo is set, but to zeros. Unset would mean that the trip has not arrived
        // yet.
        QCOMPARE(turned.delivered_cargo, std::optional<ResourceAmounts>(ResourceAmounts{}));
        QCOMPARE(turned.returned_cargo, std::optional<ResourceAmounts>(ResourceAmounts{300, 0, 0, 100}));
        // No delivery means no reward decision at all: the flag stays false and the amount unset.
        // A delivery that earns 0 XP looks different, with the flag true and an amount of 0.
        QVERIFY(!turned.xp_granted);
        QVERIFY(!turned.xp_amount);
        QCOMPARE(f.village().xp_total, xp_before);
        QCOMPARE(size_of(f.village().market_trade_xp_history), std::size_t(0));
        QCOMPARE(size_of(f.village().market_recent_deliveries), std::size_t(0));

        f.pass_at(start + 2 * LEG);
        QVERIFY(f.shipments().empty());
        QCOMPARE(f.village().resources, stock);
    }

    void with_no_trade_xp_left_the_trip_still_counts_as_rewarded() {
        MerchantsFixture f;
        f.add_ally(ALLY);
        // The 600 XP already granted inside the window use up what trading may earn, so the next
        // delivery gets 0.
        f.village().market_trade_xp_history = {{f.now(), 600, QStringLiteral("merchant_0")}};
        const qint64 xp_before = f.village().xp_total;
        const qint64 start = f.now();
        QVERIFY(f.send(ALLY, wood(900)).ok);
        f.pass_at(start + LEG);
        QVERIFY(f.shipment().xp_granted);
        QCOMPARE(f.shipment().xp_amount, std::optional<qint64>(0));
        QCOMPARE(f.village().xp_total, xp_before);
        // Still just the earlier grant: a reward of 0 adds no row, while the delivery itself is
        // recorded as usual.
        QCOMPARE(size_of(f.village().market_trade_xp_history), std::size_t(1));
        QCOMPARE(size_of(f.village().market_recent_deliveries), std::size_t(1));
    }

    void a_trip_is_rewarded_once() {
        MerchantsFixture f;
        f.add_ally(ALLY);
        const qint64 start = f.now();
        QVERIFY(f.send(ALLY, wood(900)).ok);
        // Set by hand before the arrival, as if the reward had been paid. The arrival must see the
        // flag and leave the amount of 12, the XP total and the history alone.
        f.shipment().xp_granted = true;
        f.shipment().xp_amount = 12;
        const qint64 xp_before = f.village().xp_total;
        f.pass_at(start + LEG);
        QCOMPARE(f.shipment().xp_amount, std::optional<qint64>(12));
        QCOMPARE(f.village().xp_total, xp_before);
        QCOMPARE(size_of(f.village().market_trade_xp_history), std::size_t(0));
    }

    // A trip counts as a return when its cargo shares a resource with what this ally delivered to
    // the player less than 6 hours ago. One shared kind is enough: a single wood beside 400 iron
    // marks the whole trip. Exactly 6 hours later the delivery no longer counts.
    void sending_back_what_an_ally_delivered_earns_nothing_data() {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<qint64>("hours_later");
        QTest::addColumn<ResourceAmounts>("cargo");
        QTest::addColumn<bool>("anti_return");
        const QString player = QStringLiteral("player");
        QTest::newRow("wood back within 6 h") << ALLY << player << qint64(5) << wood(500) << true;
        QTest::newRow("wood and iron back")
            << ALLY << player << qint64(1) << ResourceAmounts{1, 0, 400, 0} << true;
        QTest::newRow("iron alone earns")
            << ALLY << player << qint64(1) << ResourceAmounts{0, 0, 500, 0} << false;
        QTest::newRow("6 h later it earns again") << ALLY << player << qint64(6) << wood(500) << false;
        QTest::newRow("another sender's delivery")
            << QStringLiteral("rebel_2") << player << qint64(1) << wood(500) << false;
        QTest::newRow("a delivery to someone else")
            << ALLY << QStringLiteral("rebel_2") << qint64(1) << wood(500) << false;
    }
    void sending_back_what_an_ally_delivered_earns_nothing() {
        QFETCH(QString, sender);
        QFETCH(QString, destination);
        QFETCH(qint64, hours_later);
        QFETCH(ResourceAmounts, cargo);
        QFETCH(bool, anti_return);
        MerchantsFixture f;
        f.add_ally(ALLY);
        // The delivery brought wood and food but no iron, which is why the row with iron alone
        // still earns.
        f.village().market_recent_deliveries = {{f.now(), sender, destination, {200, 0, 0, 50}}};
        // The clock moves between the delivery and the sending, because the age of the delivery is
        // judged when the trip is created.
        f.set_now(f.now() + hours_later * HOUR);
        const qint64 start = f.now();
        QVERIFY(f.send(ALLY, cargo).ok);
        // Already decided before the merchant arrives, and kept on the shipment for the reward
        // step.
        QCOMPARE(f.shipment().anti_return, anti_return);
        f.pass_at(start + LEG);
        QVERIFY(f.shipment().xp_granted);
        // The granted flag is true in both cases, so the amount has to tell them apart: above 0
        // for an ordinary trip and not for a return.
        QCOMPARE(f.shipment().xp_amount.value_or(-1) > 0, !anti_return);
    }

    void an_ally_sends_merchants_to_the_player() {
        MerchantsFixture f;
        // The ally owns nothing, and the shipment below is created all the same: its own stock is
        // not asked for the cargo.
        f.add_ally(ALLY, QPoint(3, 4), ResourceAmounts{0, 0, 0, 0});
        // This village is in the world but is no ally, so it is refused just like an unknown id.
        // Neither refusal leaves a shipment behind.
        f.add_site(QStringLiteral("rebel_2"), QPoint(1, 1));
        QVERIFY(!f.gm->create_incoming_merchant_shipment(QStringLiteral("nobody"), wood(10)));
        QVERIFY(!f.gm->create_incoming_merchant_shipment(QStringLiteral("rebel_2"), wood(10)));
        QVERIFY(f.shipments().empty());

        // Leaves room for 100 wood and no clay, so the cargo of 300, 50 and 200 is split into 100,
        // 0 and 200 taken and 200, 50 and 0 sent back.
        f.village().resources = {900, 1000, 0, 0};
        const qint64 start = f.now();
        QVERIFY(f.gm->create_incoming_merchant_shipment(ALLY, {300, 50, 200, 0}));
        const MerchantShipment &coming = f.shipment();
        QCOMPARE(coming.phase, QStringLiteral("incoming"));
        QCOMPARE(coming.source_id, std::optional<QString>(ALLY));
        QCOMPARE(coming.source_name, QStringLiteral("دهکده rebel_1"));
        // The merchant belongs to the ally, so the trip carries no merchant id and none of the
        // player's own merchants becomes busy.
        QVERIFY(!coming.merchant_id);
        // An ally at (3, 4) needs 900 s for a leg, against 30 s for one at the own cell.
        QCOMPARE(coming.duration, std::optional<double>(900.0));
        QCOMPARE(coming.arrival_time, std::optional<qint64>(start + 900'000));
        QVERIFY(f.gm->market_busy_merchant_ids().empty());

        f.pass_at(start + 900'000);
        QCOMPARE(f.village().resources, (ResourceAmounts{1000, 1000, 200, 0}));
        QCOMPARE(f.shipment().phase, QStringLiteral("incoming_returning"));
        QCOMPARE(f.shipment().returned_cargo, std::optional<ResourceAmounts>(ResourceAmounts{200, 50, 0, 0}));
        QCOMPARE(f.shipment().arrival_time, std::optional<qint64>(start + 1'800'000));
        const MarketDeliveryRecord &delivery = f.village().market_recent_deliveries->front();
        // With the ally as sender and the player as destination, this is the kind of row the rule
        // against returned goods looks for.
        QCOMPARE(delivery.sender_id, ALLY);
        QCOMPARE(delivery.destination_id, QStringLiteral("player"));
        QCOMPARE(delivery.cargo, (ResourceAmounts{100, 0, 200, 0}));

        f.pass_at(start + 1'800'000);
        QVERIFY(f.shipments().empty());
        // What the player had no room for is credited to the ally once its merchant is home.
        QCOMPARE(f.gm->state->ai_villages.at(ALLY).resources, (ResourceAmounts{200, 50, 0, 0}));
    }

    // With nothing to carry back, an incoming trip is removed on arrival and has no second leg.
    // The player's own trips do travel back after a full delivery, since their merchant stays busy
    // until home.
    void an_incoming_trip_that_fits_ends_at_once_data() {
        QTest::addColumn<ResourceAmounts>("cargo");
        QTest::addColumn<ResourceAmounts>("stock_after");
        QTest::newRow("everything fits")
            << ResourceAmounts{100, 0, 0, 100} << ResourceAmounts{600, 500, 500, 600};
        // A made-up negative amount takes nothing from the stock.
        QTest::newRow("a negative amount is none")
            << ResourceAmounts{-400, 0, 0, 0} << ResourceAmounts{500, 500, 500, 500};
    }
    void an_incoming_trip_that_fits_ends_at_once() {
        QFETCH(ResourceAmounts, cargo);
        QFETCH(ResourceAmounts, stock_after);
        MerchantsFixture f;
        f.add_ally(ALLY);
        f.village().resources = {500, 500, 500, 500};
        QVERIFY(f.gm->create_incoming_merchant_shipment(ALLY, cargo));
        f.pass_at(f.now() + LEG);
        QVERIFY(f.shipments().empty());
        QCOMPARE(f.village().resources, stock_after);
        // The delivery is recorded even when its whole cargo counted as none.
        QCOMPARE(size_of(f.village().market_recent_deliveries), std::size_t(1));
    }

    void trips_move_on_the_game_clock() {
        MerchantsFixture f;
        f.add_ally(ALLY);
        QVERIFY(f.send(ALLY, wood(100)).ok);
        f.gm->set_test_speed_enabled(true);
        // 2.5 real seconds are 25 game seconds: not there yet.
        f.gm->advance_game_time(2.5);
        f.gm->process_merchant_shipments();
        QCOMPARE(f.shipment().phase, QStringLiteral("outgoing"));
        // Brings the total to 30 game seconds, exactly one leg; arriving on the exact time counts
        // as arrived.
        f.gm->advance_game_time(0.5);
        f.gm->process_merchant_shipments();
        QCOMPARE(f.shipment().phase, QStringLiteral("returning"));
        // Another 3 × 10 = 30 game seconds for the way home.
        f.gm->advance_game_time(3.0);
        f.gm->process_merchant_shipments();
        QVERIFY(f.shipments().empty());
    }

    // Two rows that the pass must skip without dropping them: one has a phase it does not handle,
    // though its arrival time is past, and the other is outgoing but has no arrival time to
    // compare with.
    void rows_that_cannot_arrive_stay_as_they_are() {
        MerchantsFixture f;
        f.add_ally(ALLY);
        MerchantShipment lost;
        lost.id = QStringLiteral("merchant_7");
        lost.phase = QStringLiteral("lost");
        lost.arrival_time = f.now() - 1;
        MerchantShipment timeless;
        timeless.id = QStringLiteral("merchant_8");
        timeless.phase = QStringLiteral("outgoing");
        timeless.target_id = ALLY;
        timeless.cargo = wood(10);
        f.shipments() = {lost, timeless};
        f.pass_at(f.now() + 10 * HOUR);
        // Neither row is removed, and their order stays the same even ten hours later.
        QCOMPARE(f.shipments().size(), std::size_t(2));
        QCOMPARE(f.shipment(0).phase, QStringLiteral("lost"));
        QCOMPARE(f.shipment(1).phase, QStringLiteral("outgoing"));
    }

    // Both rows are due but incomplete. The outgoing one has no duration, so its way back takes 30
    // seconds, and the returning one has no returned cargo, so it ends without adding to the
    // stock.
    void a_row_without_length_or_cargo_still_ends() {
        MerchantsFixture f;
        f.add_ally(ALLY);
        MerchantShipment outgoing;
        outgoing.phase = QStringLiteral("outgoing");
        outgoing.target_id = ALLY;
        outgoing.arrival_time = f.now();
        MerchantShipment returning;
        returning.phase = QStringLiteral("returning");
        returning.arrival_time = f.now();
        f.shipments() = {outgoing, returning};
        const ResourceAmounts stock = f.village().resources;
        const qint64 now = f.now();
        f.pass_at(now);
        // The row left is the former outgoing one. Its new arrival lies 30 seconds ahead, so the
        // pass that turned it around does not finish it as well.
        QCOMPARE(f.shipments().size(), std::size_t(1));
        QCOMPARE(f.shipment().phase, QStringLiteral("returning"));
        QCOMPARE(f.shipment().arrival_time, std::optional<qint64>(now + 30'000));
        QCOMPARE(f.village().resources, stock);
    }
};

QTEST_GUILESS_MAIN(TestMerchantPhases)
#include "test_merchant_phases.moc"
