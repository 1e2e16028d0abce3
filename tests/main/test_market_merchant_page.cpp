/*
 * Checks the merchant tab: how much one merchant may load, what a send does, and how the cards of
 * running trips follow the clock. MerchantPage prepares the village before the page opens, and
 * open_merchants() then brings up the tab. Signed-out tests take the ally and the capacity from
 * the game state and send by the local rules, while signed-in tests take them from the fake
 * server's market answer. Successful sends and trip changes rebuild the tab at the end of the
 * frame, so tests call end_frame() before they read the new widgets.
 */
#include "fixture_market.h"

#include "state/records/AllianceRecord.h"
#include "state/records/WorldVillage.h"
#include "tests/support/TaskRunner.h"

#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;

// The text of the single entry that fills the target list when there is nobody to send to.
const QString NO_TARGET =
    QStringLiteral("عضو هم‌اتحادی برای ارسال وجود ندارد");

// A signed-out game with a Marketplace at level 1 (one merchant carrying
// 1000) and, when asked, one ally the merchants may go to.
struct MerchantPage : MarketFixture {
    explicit MerchantPage(bool with_ally = true, bool signed_in = false) : MarketFixture(signed_in) {
        village().buildings[QStringLiteral("Marketplace")].level = 1;
        // 900 of each is less than the 1000 one merchant carries, so filling a merchant takes at
        // least two resources and the load rule can be tested between sliders.
        village().resources = {900, 900, 900, 900};
        if (with_ally)
            add_ally(QStringLiteral("ally_1"));
    }
    // Ties three records together under one id: the village's alliance, the member list and a site
    // in the world. The member list is replaced, not extended, so a second call would leave only
    // its own ally beside the player.
    void add_ally(const QString &id) {
        auto alliance = gm->state->alliances.at(QStringLiteral("alliance_1"));
        village().alliance_id = alliance->id;
        village().alliance_name = alliance->name;
        alliance->members = {
            {QStringLiteral("player"), village().name, QStringLiteral("member"), 0, 0, 0, 0, 0},
            {id, QStringLiteral("دهکده ") + id, QStringLiteral("member"), 0, 0, 0, 0, 0}};
        WorldVillage site;
        site.id = id;
        site.name = QStringLiteral("دهکده ") + id;
        site.pos = QPoint(3, 4);
        // The ally's village gets its place on the map through the rebel registry, so the site
        // carries rebel fields with a default troop count.
        site.is_rebel = true;
        site.rebel_level = 1;
        site.rebel_troops = TroopCounts{};
        gm->register_world_rebel(site);
    }
    // An opening starts on the exchange tab, so the switch has to follow open_page(). Ending the
    // frame then settles delayed work before a test takes pointers to the widgets.
    void open_merchants() {
        open_page();
        page()._set_market_trade_mode(QStringLiteral("merchant"));
        end_frame();
    }
    QSlider *cargo(const char *resource) {
        // The joined name is a temporary that lives until the end of this statement, long enough
        // for the lookup. Storing the constData() pointer instead would leave it dangling.
        return find<QSlider>((QByteArrayLiteral("CargoSlider_") + resource).constData());
    }
    // An outgoing load of 100 wood to ally_1 by merchant 1. Times are game milliseconds, and a
    // test that needs another kind of trip changes the fields afterwards.
    MerchantShipment trip(const QString &id, const QString &phase, qint64 departure, qint64 arrival) {
        MerchantShipment shipment;
        shipment.id = id;
        shipment.merchant_id = 1;
        shipment.phase = phase;
        shipment.target_id = QStringLiteral("ally_1");
        shipment.target_name = QStringLiteral("دهکده ally_1");
        shipment.cargo = {100, 0, 0, 0};
        shipment.departure_time = departure;
        shipment.arrival_time = arrival;
        return shipment;
    }
    QStringList card_titles() {
        QStringList titles;
        // findChildren() returns the labels in the order of the object tree, and the tests compare
        // that order with the order of the shipments.
        for (QLabel *label :
             page().market_trade_content()->findChildren<QLabel *>(QStringLiteral("TripTitle")))
            titles << label->text();
        return titles;
    }
};

} // namespace

// The market page's merchant tab: the form's load rule, the trips' cards
// and the per-frame step.
class TestMarketMerchantPage : public QObject {
    Q_OBJECT

  private slots:
    void without_an_ally_nothing_can_be_sent() {
        MerchantPage f(false);
        f.open_merchants();
        auto *targets = f.find<QComboBox>("TargetList");
        // The placeholder counts as an entry, so the list holds one item and not zero. It is
        // disabled so that the text cannot be taken for a target.
        QCOMPARE(targets->count(), 1);
        QCOMPARE(targets->currentText(), NO_TARGET);
        QVERIFY(!targets->isEnabled());
        // The load can still be set without a target, and the total follows it. Only the send
        // button stays off.
        f.cargo("wood")->setValue(300);
        QCOMPARE(f.text("CargoTotal"), QStringLiteral("بار انتخاب‌شده: 300 / 1k"));
        QVERIFY(!f.find<QPushButton>("SendMerchantButton")->isEnabled());
        QCOMPARE(f.text("NoMerchants"), QStringLiteral("در حال حاضر تاجری در حرکت نیست."));
    }

    void without_a_marketplace_every_load_is_zero() {
        MerchantPage f;
        // Overrides the level 1 from the constructor and must come before the tab opens. There are
        // still 900 of each resource in stock, so a maximum of 0 comes from the missing capacity
        // alone.
        f.village().buildings[QStringLiteral("Marketplace")].level = 0;
        f.open_merchants();
        for (const char *resource : RESOURCE_IDS)
            QCOMPARE(f.cargo(resource)->maximum(), 0);
        QCOMPARE(f.text("CargoTotal"), QStringLiteral("بار انتخاب‌شده: 0 / 0"));
        QVERIFY(!f.find<QPushButton>("SendMerchantButton")->isEnabled());
    }

    void the_load_stays_within_one_merchant() {
        MerchantPage f;
        f.open_merchants();
        QCOMPARE(f.cargo("wood")->maximum(), 900);
        auto *button = f.find<QPushButton>("SendMerchantButton");
        QVERIFY(!button->isEnabled());
        f.cargo("wood")->setValue(600);
        f.cargo("clay")->setValue(900);
        // Wood takes 600 of the 1000, so the request for 900 clay is cut to the 400 that are left.
        QCOMPARE(f.cargo("clay")->value(), 400);
        QCOMPARE(f.text("CargoValue_clay"), QStringLiteral("400"));
        QCOMPARE(f.text("CargoTotal"), QStringLiteral("بار انتخاب‌شده: 1k / 1k"));
        // Taking wood back frees the space at once: 100 + 900 = 1000 fits exactly, and the clay is
        // no longer cut.
        f.cargo("wood")->setValue(100);
        f.cargo("clay")->setValue(900);
        QCOMPARE(f.cargo("clay")->value(), 900);
        QCOMPARE(f.text("CargoTotal"), QStringLiteral("بار انتخاب‌شده: 1k / 1k"));
        QVERIFY(button->isEnabled());
        // A full merchant leaves nothing for the other two.
        f.cargo("iron")->setValue(50);
        QCOMPARE(f.cargo("iron")->value(), 0);
    }

    void a_local_send_starts_a_trip_and_the_tab_again() {
        MerchantPage f;
        f.open_merchants();
        f.cargo("iron")->setValue(250);
        f.click("SendMerchantButton");
        QCOMPARE(f.message(), QStringLiteral("تاجر با 250 واحد منابع اعزام شد."));
        // The load leaves the stock at the moment of sending: 900 - 250 = 650.
        QCOMPARE(f.village().resources.iron, 650.0);
        f.end_frame();
        QCOMPARE(f.page().market_trade_mode(), QStringLiteral("merchant"));
        QCOMPARE(f.cargo("iron")->value(), 0);
        QCOMPARE(f.card_titles(), QStringList{QStringLiteral("تاجر به سمت دهکده ally_1")});
        // One entry per trip card, which the per-frame step uses to reach the timer and the
        // progress bar.
        QCOMPARE(f.page().market_merchant_widgets().size(), 1);
        QCOMPARE(f.items("CapacityLine").value(0), QStringLiteral("تاجران آزاد: 0/1"));
    }

    void at_night_a_trip_card_shows_the_night_panel() {
        MerchantPage f;
        // The theme is set and its frame ended before the tab opens, so the card is built under
        // the night look.
        f.main->_set_game_theme(QStringLiteral("night"));
        f.end_frame();
        const qint64 now = f.gm->game_now_msec();
        f.village().merchant_shipments.push_back(
            f.trip(QStringLiteral("merchant_1"), QStringLiteral("outgoing"), now, now + 60'000));
        f.open_merchants();
        auto *card = f.find<QWidget>("MerchantCard");
        QVERIFY(card);
        // Its text is made light at night, so its ground must be dark too:
        // the panel drawn, not only the look recorded on the card.
        const QColor ground = card->grab().toImage().pixelColor(card->width() / 2, 6);
        QVERIFY2(ground.lightnessF() < 0.3, qPrintable(ground.name()));
    }

    void with_every_merchant_away_the_send_still_asks() {
        MerchantPage f;
        const qint64 now = f.gm->game_now_msec();
        f.village().merchant_shipments.push_back(
            f.trip(QStringLiteral("merchant_1"), QStringLiteral("outgoing"), now, now + 60'000));
        f.open_merchants();
        QCOMPARE(f.items("CapacityLine"),
                 (QStringList{QStringLiteral("تاجران آزاد: 0/1"),
                              QStringLiteral("ظرفیت هر تاجر در سطح 1 بازار: 1k"),
                              QStringLiteral("سقف XP روزانه باقی‌مانده: 600")}));
        f.cargo("wood")->setValue(10);
        // The button does not look at the free merchants. The press goes through, and the send
        // itself gives the reason in a message.
        QVERIFY(f.find<QPushButton>("SendMerchantButton")->isEnabled());
        f.click("SendMerchantButton");
        QCOMPARE(
            f.message(),
            QStringLiteral("تاجر آزاد یا سهمیه سفر باقی‌مانده ندارید."));
        // The refusal leaves the load as it was, so the player need not set it again.
        QCOMPARE(f.cargo("wood")->value(), 10);
    }

    void the_cards_count_down_and_rebuild_on_a_change() {
        MerchantPage f;
        const qint64 now = f.gm->game_now_msec();
        MerchantShipment incoming =
            f.trip(QStringLiteral("merchant_2"), QStringLiteral("incoming"), now, now + 90'500);
        // A trip without a merchant id is carried by someone else's merchant. Clearing the source
        // name makes the card fall back to its general wording for a friendly village.
        incoming.merchant_id.reset();
        incoming.source_id = QStringLiteral("ally_1");
        incoming.source_name.clear();
        f.village().merchant_shipments = {
            f.trip(QStringLiteral("merchant_1"), QStringLiteral("outgoing"), now - 40'000, now - 1),
            incoming,
        };
        f.open_merchants();
        QCOMPARE(f.card_titles(), (QStringList{QStringLiteral("تاجر به سمت دهکده ally_1"),
                                               QStringLiteral("تاجر ورودی از دهکده دوست")}));
        // The signature joins id and phase for each trip and holds no times, so a countdown alone
        // never changes it and does not rebuild the cards.
        QCOMPARE(f.page()._get_market_merchant_signature(),
                 QStringLiteral("merchant_1:outgoing|merchant_2:incoming"));
        // The incoming merchant is not one of ours.
        QCOMPARE(f.items("CapacityLine").value(0), QStringLiteral("تاجران آزاد: 0/1"));
        const auto widgets = f.page().market_merchant_widgets();
        QCOMPARE(widgets.size(), 2);
        // A new card has an empty timer until the first update step fills it.
        QCOMPARE(widgets[0].timer->text(), QString());

        f.page()._update_market_merchant_movement_ui();
        // This trip arrived one millisecond ago. The remaining time stops at zero instead of going
        // negative, and the progress stops at 100.
        QCOMPARE(widgets[0].timer->text(), QStringLiteral("00:00:00"));
        QCOMPARE(widgets[0].progress->value(), 100);
        // Seconds are rounded up: 90500 ms is 90.5 s and shows as 91 s, or 1:31. A timer therefore
        // reaches zero only when the trip is over.
        QCOMPARE(widgets[1].timer->text(), QStringLiteral("00:01:31"));
        QCOMPARE(widgets[1].progress->value(), 0);

        // A phase change rebuilds the tab at the end of the frame that sees it.
        f.village().merchant_shipments[0].phase = QStringLiteral("returning");
        f.village().merchant_shipments[0].departure_time = now;
        f.village().merchant_shipments[0].arrival_time = now + 40'000;
        // This step notices the new signature but leaves the old cards standing, as the next line
        // shows. The widgets copied above belong to those cards and must not be used after
        // end_frame().
        f.page()._update_market_merchant_movement_ui();
        QCOMPARE(f.card_titles().first(), QStringLiteral("تاجر به سمت دهکده ally_1"));
        f.end_frame();
        QCOMPARE(f.card_titles().first(), QStringLiteral("تاجر در راه برگشت از دهکده ally_1"));
        QCOMPARE(f.page().market_merchant_signature(),
                 QStringLiteral("merchant_1:returning|merchant_2:incoming"));
    }

    void the_frame_loop_moves_the_cards_only_on_the_merchant_tab() {
        MerchantPage f;
        const qint64 now = f.gm->game_now_msec();
        f.village().merchant_shipments = {
            f.trip(QStringLiteral("merchant_1"), QStringLiteral("returning"), now, now + 3'600'000)};
        f.open_merchants();
        const auto widgets = f.page().market_merchant_widgets();
        f.main->process(0.016);
        // After 16 ms, 3599.984 s remain, which round up to a full hour.
        QCOMPARE(widgets[0].timer->text(), QStringLiteral("01:00:00"));
        f.run_frames(600.0);
        // About 600 of 3600 seconds is 16.67 percent, rounded to 17, where cutting would give 16.
        QCOMPARE(widgets[0].progress->value(), 17);
        f.page()._set_market_trade_mode(QStringLiteral("exchange"));
        // The list must be empty as soon as the tab changes, or the next frame would write to
        // labels of a tab that is being removed.
        QVERIFY(f.page().market_merchant_widgets().isEmpty());
        // Changes the trips while the exchange tab is open. The frame step must not take this as a
        // reason to rebuild, and the amount slider has to survive.
        f.village().merchant_shipments.clear();
        f.main->process(0.016);
        f.end_frame();
        QVERIFY(f.find<QSlider>("AmountSlider"));
    }

    void signed_in_a_send_posts_every_resource() {
        // Created without a local ally, so both targets can only come from the server's answer.
        // The second has no name and gets the general wording.
        MerchantPage f(false, true);
        f.server.route("GET", "/api/v1/market",
                       ScriptedResponse::json(200, R"({"capacity": 2000, "merchant_count": 2,
            "targets": [{"id": "v-9", "name": "کاروان‌سرا"}, {"id": "v-10"}], "village": {}})"));
        f.open_merchants();
        auto *targets = f.find<QComboBox>("TargetList");
        QCOMPARE(targets->count(), 2);
        QCOMPARE(targets->itemText(1), QStringLiteral("دهکده هم‌اتحادی"));
        // The third fact of the line is left out of the comparison. The capacity of 2k is the
        // server's, since a level 1 Marketplace gives 1000 by the local rules.
        QCOMPARE(f.items("CapacityLine").mid(0, 2),
                 (QStringList{QStringLiteral("تاجران آزاد: 2/2"),
                              QStringLiteral("ظرفیت هر تاجر در سطح 1 بازار: 2k")}));
        targets->setCurrentIndex(1);
        f.cargo("clay")->setValue(700);

        f.server.enqueue(ScriptedResponse::held_until_released(200, R"({"market": {"capacity": 3000}})"));
        const int before = f.server.request_count();
        auto *button = f.find<QPushButton>("SendMerchantButton");
        button->click();
        QVERIFY(f.server.wait_for_requests(before + 1));
        QVERIFY(!button->isEnabled());
        button->click();
        QCOMPARE(f.server.request_count(), before + 1);
        QCOMPARE(f.server.last_request().path(), QByteArray("/api/v1/market/merchants/send"));
        // All four resources are sent, with zeros for the untouched ones, and the order of the
        // keys counts in this comparison. The target is the id behind the second entry, not its
        // shown text.
        QCOMPARE(Json::parse(f.server.last_request().body.toStdString(), nullptr, false),
                 Json::parse(R"({"target_village_id": "v-10",
                                 "cargo": {"wood": 0, "clay": 700, "iron": 0, "food": 0}})"));
        f.server.release_held();
        QVERIFY(QTest::qWaitFor([&] { return !f.message().isEmpty(); }));
        QCOMPARE(f.message(), QStringLiteral("تاجر با موفقیت اعزام شد."));
        // The new market record replaces the old one and is not merged into it: merchant_count and
        // targets from the first answer are gone.
        QCOMPARE(f.client->market_state(), Json::parse(R"({"capacity": 3000})"));
        f.end_frame();
        QCOMPARE(f.text("CargoTotal"), QStringLiteral("بار انتخاب‌شده: 0 / 3k"));
    }

    void signed_in_a_refusal_keeps_the_load() {
        MerchantPage f(false, true);
        f.server.route("GET", "/api/v1/market",
                       ScriptedResponse::json(200, R"({"capacity": 2000, "targets": [{"id": "v-9"}]})"));
        f.open_merchants();
        f.cargo("food")->setValue(5);
        f.server.enqueue(ScriptedResponse::json(409, R"({"detail": "MERCHANT_BUSY"})"));
        f.click("SendMerchantButton");
        QVERIFY(QTest::qWaitFor([&] { return !f.message().isEmpty(); }));
        QCOMPARE(f.message(), QStringLiteral("MERCHANT_BUSY"));
        // Comes before the checks so that a rebuild wrongly caused by the refusal would show up as
        // a load of 0.
        f.end_frame();
        QCOMPARE(f.cargo("food")->value(), 5);
        QVERIFY(f.find<QPushButton>("SendMerchantButton")->isEnabled());
    }

    void the_openers_switch_to_the_merchants_after_the_answer() {
        MerchantPage f(false, true);
        f.server.route("GET", "/api/v1/market",
                       ScriptedResponse::held_until_released(200, R"({"capacity": 2000})"));
        // Opening only sends the request. The page is built when the answer arrives, and the
        // switch to the merchant tab has to wait for that, since an opening starts on the exchange
        // tab.
        f.main->_open_market_merchant_page();
        QVERIFY(f.server.wait_for_requests(1));
        // Checked while the answer is still held, which proves the page does not open early.
        QVERIFY(!f.page().is_open());
        f.server.release_held();
        QVERIFY(QTest::qWaitFor([&] { return f.page().is_open(); }));
        QCOMPARE(f.page().market_trade_mode(), QStringLiteral("merchant"));
        QVERIFY(f.cargo("wood"));
    }
};

// Defines main(), so this class needs a program of its own and cannot be linked together with
// another test that does the same.
QTEST_MAIN(TestMarketMerchantPage)
#include "test_market_merchant_page.moc"
