// The commander's equipment store and market on a main screen of its own:
// the payouts and typed prices, the panel beside the navigation at a phone's
// and a desktop's size, the three modes signed out (the item table, the
// record's listings, instant sales) and signed in (the server's offers by
// seller, the listing popup, one request per press).
#include "tests/main/fixture_main.h"

#include "commerce/CommanderMarketText.h"
#include "commerce/CommanderStore.h"
#include "commerce/CommanderTab.h"
#include "commerce/CommanderTabText.h"
#include "kit/LayerHost.h"
#include "tests/support/TaskRunner.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;
namespace Text = CommanderMarketText;

CommanderTab &tab(MainFixture &f) {
    return f.main->commander_tab();
}

CommanderStore &store(MainFixture &f) {
    return tab(f).store();
}

CommanderState &commander(MainFixture &f) {
    return f.village().commander;
}

// The cards the grid shows now, in grid order.
QList<QWidget *> cards(MainFixture &f) {
    QList<QWidget *> shown;
    // With the store closed there is no grid, and the list is empty.
    if (!store(f).grid())
        return shown;
    // isHidden() looks at the card's own flag, so cards count even when the main window was not
    // shown. Children without the item id property, such as a placeholder label, are skipped.
    for (QWidget *child : store(f).grid()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden() && child->property("commander_item_id").isValid())
            shown << child;
    return shown;
}

QPushButton *action_of(QWidget *card) {
    return card->findChild<QPushButton *>(QStringLiteral("ItemAction"));
}

// nth counts only cards of this item, because the decrement runs after the id has matched. With
// nth = 1 the first match compares 1 with 0 and is passed over, and the second is returned. Null
// when there are too few.
QWidget *card_of(MainFixture &f, const QString &item_id, int nth = 0) {
    for (QWidget *card : cards(f))
        if (card->property("commander_item_id").toString() == item_id && nth-- == 0)
            return card;
    return nullptr;
}

// Needs an open store, since the grid is used unchecked. Empty when no placeholder label is
// visible.
QString placeholder(MainFixture &f) {
    for (QLabel *label : store(f).grid()->findChildren<QLabel *>(QStringLiteral("EmptyStoreLabel")))
        if (!label->isHidden())
            return label->text();
    return QString();
}

// Joins the labels of the popup with line breaks, so an exact comparison also proves that the
// popup holds no other label. Empty when there is no popup.
QString message_text(MainFixture &f) {
    QStringList texts;
    if (f.main->resource_details_popup)
        for (QLabel *label : f.main->resource_details_popup->findChildren<QLabel *>())
            texts << label->text();
    return texts.join(u'\n');
}

QPushButton *mode_button(MainFixture &f, const char *name) {
    return store(f).store_modal()->findChild<QPushButton *>(QString::fromLatin1(name));
}

// The events go directly to the target, without a search for the widget under the point, and are
// handled before this returns. An event the target ignores still climbs to its parents.
void left_press(QWidget *target, QPoint at) {
    QMouseEvent down(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(target, &up);
}

// A signed-in screen whose own market fetches are recorded, with the
// account's id known to the client.
void sign_in_as(MainFixture &f, const QByteArray &account) {
    // Alliance requests stay out of the record, so counts and first-request checks see the traffic
    // a test is about.
    f.server.set_unrecorded({{"GET", "/api/v1/alliance"}, {"GET", "/api/v1/alliances"}});
    f.server.route("GET", "/api/v1/me", ScriptedResponse::json(200, account));
    // A failing QVERIFY leaves only this helper; the calling test runs on. The tests call this
    // before open(), so the account id is already known when the screen starts.
    QVERIFY(run_to_completion(f.client->fetch_account()));
}

int requests_to(MainFixture &f, const QByteArray &method, const QByteArray &path) {
    int count = 0;
    for (const RecordedRequest &request : f.server.requests())
        count += request.method == method && request.path() == path;
    return count;
}

// Eight entries, of which five are usable: the one without an id, the string and the bare number
// are dropped. The usable ones cover two system offers, with and without a seller name, an offer
// by u7, who is the signed-in player in these tests, and an id sent as a number.
const QByteArray MARKET = R"({"listings":[
    {"id":"s1","item_id":"weapon_king","price":300,"is_system":true},
    {"id":"s2","item_id":"boots_general","price":130,"is_system":true,"seller_name":"بازار شاهی"},
    {"id":"p1","item_id":"helmet_simple_soldier","seller_id":"u7","seller_name":"آرش","price":25},
    {"id":"p2","item_id":"armor_general","seller_id":"u9","seller_name":"کاوه","price":150},
    {"id":42,"item_id":"shield_king","seller_id":"u9","price":310},
    {"item_id":"weapon_diamond","price":1}, "junk", 17]})";

} // namespace

// Tests that need a screen build their own MainFixture, so gold, inventory and scripted routes do
// not carry over from one to the next.
class TestCommanderStore : public QObject {
    Q_OBJECT
  private slots:
    void sale_payouts_and_typed_prices();
    void the_panel_stops_short_of_the_navigation();
    void signed_out_modes_and_the_mode_kept();
    void signed_out_purchase_and_sale();
    void signed_in_offers_by_seller();
    void listing_popup_reads_every_digit_and_refuses_nothing_typed();
    void signed_in_writes_send_one_request_per_press();
    void a_refused_write_shows_the_servers_text_and_changes_nothing();
};

void TestCommanderStore::sale_payouts_and_typed_prices() {
    // The payout is half the cost, rounded down, but at least 1: 45 gives 22, 3 gives 1, and a
    // cost of 0 still gives 1.
    const std::pair<qint64, qint64> payouts[] = {{20, 10}, {45, 22}, {1, 1}, {0, 1}, {3, 1}, {950, 475}};
    for (const auto &[cost, paid] : payouts)
        QCOMPARE(Text::instant_sale_payout(cost), paid);

    // Zero means no valid price. Latin, Persian and Arabic digits may be mixed, outer spaces are
    // ignored, and a word after the number is dropped. The upper limit is the largest 32-bit
    // signed value: 2147483647 passes, one more gives 0, and the long run of nines must give 0
    // rather than a wrapped number.
    const std::pair<QString, qint64> prices[] = {
        {QStringLiteral("45"), 45},
        {QStringLiteral("۴۵"), 45},
        {QStringLiteral("٤٥"), 45},
        {QStringLiteral("  ۲۵  "), 25},
        {QStringLiteral("4۵"), 45},
        {QStringLiteral("۱۲۰ طلا"), 120},
        {QString(), 0},
        {QStringLiteral("طلا"), 0},
        {QStringLiteral("0"), 0},
        {QStringLiteral("-5"), 0},
        {QStringLiteral("2147483647"), 2147483647},
        {QStringLiteral("2147483648"), 0},
        {QStringLiteral("۹۹۹۹۹۹۹۹۹۹۹۹۹۹۹۹۹۹۹۹۹"), 0},
    };
    // The typed text is the failure message, so a failing row names itself.
    for (const auto &[typed, price] : prices)
        QVERIFY2(Text::listing_price_from_text(typed) == price, qPrintable(typed));
}

void TestCommanderStore::the_panel_stops_short_of_the_navigation() {
    for (const QSize size : {QSize(1280, 720), QSize(412, 915), QSize(1920, 1080)}) {
        MainFixture f;
        Main &main = f.open(size);
        main.show();
        // Widths and positions are compared below, so the window has to be really on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        store(f)._open_commander_store();
        f.end_frame();
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        QWidget *modal = store(f).store_modal();
        QCOMPARE(LayerHost::layer_of(modal), LayerHost::COMMANDER_STORE);
        QWidget *panel = modal->findChild<QWidget *>(QStringLiteral("Panel"));
        // The expected rectangle comes from the shared layout function, so this checks that the
        // panel follows it. The comparison with the navigation below is the independent check that
        // the result leaves room.
        QCOMPARE(panel->geometry(), Text::store_panel_rect(size, main._screen_margin_right()));
        auto *navigation = main.findChild<QWidget *>(QStringLiteral("CustomNavigation"));
        // QRect::right() is the last column inside the panel, so the strict comparison lets the
        // two touch but not overlap.
        QVERIFY2(panel->geometry().right() < navigation->geometry().left(), qPrintable(tag));
        // Nothing is cut: every button keeps the width its text needs.
        for (const char *mode : {"SystemModeButton", "MarketModeButton", "SellModeButton"}) {
            QPushButton *button = mode_button(f, mode);
            QVERIFY2(button->width() >= button->minimumSizeHint().width(), qPrintable(tag + u' ' + mode));
        }
        const QList<QWidget *> shown = cards(f);
        QCOMPARE(shown.size(), int(f.data.COMMANDER_ITEMS().size()));
        // The table's order reads right to left, row by row.
        if (size.width() > 1000)
            QVERIFY2(shown[0]->x() > shown[1]->x() && shown[1]->x() > shown[2]->x(), qPrintable(tag));
        // The first card ends above the top of the last one, so the grid wraps into several rows.
        QVERIFY2(shown[0]->geometry().bottom() < shown.last()->y(), qPrintable(tag));
        for (QWidget *card : shown.mid(0, 4)) {
            QPushButton *action = action_of(card);
            QVERIFY2(action->width() >= action->minimumSizeHint().width(), qPrintable(tag));
            // The cards are direct children of the grid, so their geometry is already in the
            // grid's coordinates.
            QVERIFY2(card->geometry().right() <= store(f).grid()->width(), qPrintable(tag));
        }
    }
}

void TestCommanderStore::signed_out_modes_and_the_mode_kept() {
    MainFixture f;
    f.open();
    // Set before the store opens, so the first drawing already shows this weapon as bought.
    commander(f).inventory = {QStringLiteral("weapon_simple_soldier")};
    store(f)._open_commander_store();
    f.end_frame();
    QVERIFY(mode_button(f, "SystemModeButton")->isChecked());
    // Every row of the table, in table order, as the store's item cards.
    const QList<QWidget *> system = cards(f);
    QCOMPARE(system.size(), int(f.data.COMMANDER_ITEMS().size()));
    QCOMPARE(system.first()->property("commander_item_id").toString(),
             f.data.COMMANDER_ITEMS().begin()->first);
    QCOMPARE(action_of(card_of(f, QStringLiteral("weapon_simple_soldier")))->text(),
             QStringLiteral("خریداری شده"));
    // A purchase there draws the store again with the item owned.
    f.village().gold = 45;
    // The 45 gold set above is exactly the price, so the purchase must go through and leave 0. The
    // card is looked up again afterwards because a redraw may replace the widgets.
    action_of(card_of(f, QStringLiteral("helmet_experienced_soldier")))->click();
    f.end_frame();
    QCOMPARE(f.village().gold, 0);
    QVERIFY(!action_of(card_of(f, QStringLiteral("helmet_experienced_soldier")))->isEnabled());

    mode_button(f, "MarketModeButton")->click();
    f.end_frame();
    QCOMPARE(store(f).commander_store_mode(), QStringLiteral("market"));
    QVERIFY(!mode_button(f, "SystemModeButton")->isChecked());
    const QList<QWidget *> market = cards(f);
    // The signed-out market starts with three listings in the commander's own record; no server is
    // involved.
    QCOMPARE(market.size(), 3);
    QWidget *first = market.first();
    QCOMPARE(first->findChild<QLabel *>(QStringLiteral("ItemSubtitle"))->text(),
             QStringLiteral("فروشنده: بازرگان تیسفون"));
    QCOMPARE(action_of(first)->text(), QStringLiteral("خرید با 32 طلا"));

    mode_button(f, "SellModeButton")->click();
    commander(f).inventory.clear();
    // The test changed the record directly, which does not redraw the store, so the refresh is
    // asked for by hand.
    store(f)._refresh_commander_store_content();
    f.end_frame();
    QCOMPARE(placeholder(f), QStringLiteral("تجهیزی برای فروش در اختیار ندارید."));
    commander(f).market_listings.clear();
    store(f)._set_commander_store_mode(QStringLiteral("market"));
    // There is no end_frame() before this check: the change of mode has to redraw the content
    // within the call.
    QCOMPARE(placeholder(f), QStringLiteral("در حال حاضر آگهی فعالی وجود ندارد."));

    // Closed and opened again, the store shows the mode last chosen.
    store(f)._close_commander_store();
    f.end_frame();
    QVERIFY(!store(f).store_modal());
    f.monotonic += 300; // past the follow-up touch block
    store(f)._open_commander_store();
    f.end_frame();
    QVERIFY(mode_button(f, "MarketModeButton")->isChecked());
    QCOMPARE(placeholder(f), QStringLiteral("در حال حاضر آگهی فعالی وجود ندارد."));

    // A press on the dimmed ground closes it; one on the panel does not.
    QWidget *panel = store(f).store_modal()->findChild<QWidget *>(QStringLiteral("Panel"));
    // The press is sent to the panel itself. An ignored press would climb to the modal around it,
    // so the store must stay open whichever of the two receives it.
    left_press(panel, QPoint(panel->width() / 2, panel->height() - 4));
    f.end_frame();
    QVERIFY(store(f).store_modal());
    // The point lies in the modal's corner, outside the panel.
    left_press(store(f).store_modal(), QPoint(3, 3));
    f.end_frame();
    QVERIFY(!store(f).store_modal());
}

void TestCommanderStore::signed_out_purchase_and_sale() {
    MainFixture f;
    f.open();
    // A reference to the live record, so the checks below see what the store writes.
    CommanderState &c = commander(f);
    c.inventory.clear();
    c.equipped.clear();
    // A second row of the same item from another seller.
    c.market_listings.push_back({QStringLiteral("weapon_general"), QStringLiteral("دیگری"), 40});
    store(f)._open_commander_store();
    store(f)._set_commander_store_mode(QStringLiteral("market"));
    f.end_frame();

    // One gold short of the 32 asked. The refusal must leave both the gold and the four listings,
    // three built in and one added, as they were.
    f.village().gold = 31;
    action_of(card_of(f, QStringLiteral("weapon_general")))->click();
    QCOMPARE(message_text(f), QStringLiteral("طلای کافی برای خرید این تجهیز ندارید."));
    QCOMPARE(c.market_listings.size(), size_t(4));
    QCOMPARE(f.village().gold, 31);

    f.village().gold = 32;
    // Two cards carry this item, and card_of() takes the first, the 32-gold one. The purchase must
    // remove just that row; the 40-gold listing stays at the end of the list.
    action_of(card_of(f, QStringLiteral("weapon_general")))->click();
    f.end_frame();
    QCOMPARE(message_text(f), QStringLiteral("تجهیز با موفقیت خریداری شد."));
    QCOMPARE(f.village().gold, 0);
    QCOMPARE(c.inventory, QStringList{QStringLiteral("weapon_general")});
    QCOMPARE(c.market_listings.size(), size_t(3));
    QCOMPARE(c.market_listings.back().seller, QStringLiteral("دیگری"));
    QWidget *other = card_of(f, QStringLiteral("weapon_general"));
    // The other seller's offer stays visible, but the item is now owned, so its button is off.
    QCOMPARE(action_of(other)->text(), QStringLiteral("خریداری شده"));
    QVERIFY(!action_of(other)->isEnabled());

    // Selling the worn 20-gold weapon pays 10, takes it off and drops its
    // modifiers; an unknown id pays 1.
    const QString worn = QStringLiteral("weapon_simple_soldier");
    const QString unknown = QStringLiteral("violet_ring");
    c.inventory = {worn, unknown};
    c.equipped[QStringLiteral("weapon")] = worn;
    // Inventory and equipment were written directly; this brings the commander's page, with its
    // weapon layer, in line with them.
    tab(f)._refresh_commander_ui();
    // Taken with the weapon on. After the sale the value must be 4 lower, which is this weapon's
    // share.
    const qint64 attack = f.gm->commander_effective_stats().attack;
    store(f)._set_commander_store_mode(QStringLiteral("sell"));
    f.end_frame();
    QVERIFY(!tab(f).layer(QStringLiteral("weapon"))->isHidden());
    // The left-to-right mark before the sign keeps "+10" in that order inside right-to-left text,
    // and is part of the expected string.
    QCOMPARE(action_of(card_of(f, worn))->text(), QStringLiteral("فروش \u200E+10 طلا"));
    QCOMPARE(action_of(card_of(f, unknown))->text(), QStringLiteral("فروش \u200E+1 طلا"));
    // An id that is not in the item table has no name of its own, so the card shows the id.
    QCOMPARE(card_of(f, unknown)->findChild<QLabel *>(QStringLiteral("ItemName"))->text(), unknown);
    f.village().gold = 5;
    action_of(card_of(f, worn))->click();
    f.end_frame();
    // 5 gold before the sale plus the payout of 10.
    QCOMPARE(f.village().gold, 15);
    QCOMPARE(c.inventory, QStringList{unknown});
    QVERIFY(!c.equipped.contains(QStringLiteral("weapon")));
    QVERIFY(tab(f).layer(QStringLiteral("weapon"))->isHidden());
    QCOMPARE(f.gm->commander_effective_stats().attack, attack - 4);
    QCOMPARE(cards(f).size(), 1);
    // A second sale of what is gone pays nothing.
    store(f)._sell_commander_item(worn, 10);
    QCOMPARE(f.village().gold, 15);
}

void TestCommanderStore::signed_in_offers_by_seller() {
    MainFixture f(true);
    sign_in_as(f, R"({"id":"u7","username":"arash"})");
    // Holding the answer keeps the fetch open, so the loading state can be checked before
    // release_held() lets it through.
    f.server.route("GET", "/api/v1/commander/market", ScriptedResponse::held_until_released(200, MARKET));
    f.open();
    // The page fetched at start-up; the store's own fetch waits for it.
    QCOMPARE(requests_to(f, "GET", "/api/v1/commander/market"), 1);
    // Both items are also on offer in the scripted market, which sets up the owned and own-listing
    // cases below.
    commander(f).inventory = {QStringLiteral("helmet_simple_soldier"), QStringLiteral("armor_general")};
    store(f)._open_commander_store();
    f.end_frame();
    QVERIFY(store(f).commander_market_loading());
    QCOMPARE(requests_to(f, "GET", "/api/v1/commander/market"), 1);
    QCOMPARE(placeholder(f), QStringLiteral("در حال بارگذاری فروشگاه..."));

    f.server.release_held();
    QVERIFY(QTest::qWaitFor([&] { return !store(f).commander_market_loading(); }, 5000));
    f.end_frame();
    const QList<QWidget *> system = cards(f);
    // System mode shows only the two offers marked is_system. The first has no seller name and
    // falls back to the game's label; the second keeps the name the server sent.
    QCOMPARE(system.size(), 2);
    QCOMPARE(system[0]->findChild<QLabel *>(QStringLiteral("ItemSubtitle"))->text(),
             QStringLiteral("فروشنده: بازی"));
    QCOMPARE(action_of(system[0])->text(), QStringLiteral("خرید با 300 طلا"));
    QCOMPARE(system[1]->findChild<QLabel *>(QStringLiteral("ItemSubtitle"))->text(),
             QStringLiteral("فروشنده: بازار شاهی"));

    store(f)._set_commander_store_mode(QStringLiteral("market"));
    f.end_frame();
    struct Expect {
        const char *item;
        QString text;
        bool enabled;
    };
    // The order of the rules matters. The helmet is both held and listed by u7, and the player's
    // own listing wins, so it can be cancelled. The armor is held but sold by u9, so it counts as
    // bought. The shield is neither, so it can be bought.
    const Expect expected[] = {
        // The player's own listing, of an item the player also holds.
        {"helmet_simple_soldier", QStringLiteral("لغو آگهی"), true},
        {"armor_general", QStringLiteral("خریداری شده"), false},
        {"shield_king", QStringLiteral("خرید با 310 طلا"), true},
    };
    QCOMPARE(cards(f).size(), 3);
    for (const Expect &e : expected) {
        QWidget *card = card_of(f, QString::fromLatin1(e.item));
        QVERIFY2(card, e.item);
        QCOMPARE(action_of(card)->text(), e.text);
        QVERIFY2(action_of(card)->isEnabled() == e.enabled, e.item);
    }
    // A player's listing without a seller name gets the same fallback label as a system offer.
    QCOMPARE(card_of(f, QStringLiteral("shield_king"))
                 ->findChild<QLabel *>(QStringLiteral("ItemSubtitle"))
                 ->text(),
             QStringLiteral("فروشنده: بازی"));

    // With no account id no listing is the player's own.
    f.server.route("GET", "/api/v1/me", ScriptedResponse::json(200, R"({"id":"","username":"arash"})"));
    QVERIFY(run_to_completion(f.client->fetch_account()));
    // The listings are not fetched again; only the account changed. The helmet's seller u7 no
    // longer matches the player, so the next rule applies and it shows as bought.
    store(f)._refresh_commander_store_content();
    QCOMPARE(action_of(card_of(f, QStringLiteral("helmet_simple_soldier")))->text(),
             QStringLiteral("خریداری شده"));

    // A failed fetch keeps the offers and shows nothing.
    f.server.route("GET", "/api/v1/commander/market", ScriptedResponse::json(500, "{}"));
    store(f)._fetch_commander_market();
    QVERIFY(QTest::qWaitFor([&] { return !store(f).commander_market_loading(); }, 5000));
    // Five of the eight scripted entries: the unusable ones were dropped when the first answer was
    // read, and the failed fetch left the rest in place.
    QCOMPARE(store(f).commander_market_listings().size(), size_t(5));
    QVERIFY(message_text(f).isEmpty());
}

void TestCommanderStore::listing_popup_reads_every_digit_and_refuses_nothing_typed() {
    MainFixture f(true);
    sign_in_as(f, R"({"id":"u7"})");
    f.open();
    const QString helmet = QStringLiteral("helmet_experienced_soldier");
    commander(f).inventory = {helmet};
    store(f)._open_commander_store();
    store(f)._set_commander_store_mode(QStringLiteral("sell"));
    f.end_frame();
    QCOMPARE(card_of(f, helmet)->findChild<QLabel *>(QStringLiteral("ItemSubtitle"))->text(),
             QStringLiteral("حداقل قیمت آگهی: 45 طلا"));
    action_of(card_of(f, helmet))->click();
    f.end_frame();
    QWidget *popup = store(f).list_for_sale_popup();
    QVERIFY(popup);
    QCOMPARE(LayerHost::layer_of(popup), LayerHost::STORES);
    // The field starts with the minimum price, the same 45 the card showed.
    QCOMPARE(store(f).price_field()->text(), QStringLiteral("45"));
    QCOMPARE(popup->findChild<QLabel *>(QStringLiteral("ListHint"))->text(),
             QStringLiteral("حداقل قیمت مجاز بر اساس کمیابی این تجهیز: 45 طلا"));

    // Start-up traffic is dropped, so the counts below begin with the popup.
    f.server.clear_requests();
    auto *confirm = popup->findChild<QPushButton *>(QStringLiteral("ListConfirmButton"));
    // Each of these reads as price 0. The popup must be the same object afterwards, not a reopened
    // one, and no request may go out.
    for (const QString &typed : {QString(), QStringLiteral("0"), QStringLiteral("طلا")}) {
        store(f).price_field()->setText(typed);
        confirm->click();
        QVERIFY2(store(f).list_for_sale_popup() == popup, qPrintable(typed));
    }
    QCOMPARE(requests_to(f, "POST", "/api/v1/commander/market/list"), 0);

    // Persian digits, below the minimum: sent, and the server decides.
    f.server.route("POST", "/api/v1/commander/market/list",
                   ScriptedResponse::held_until_released(200, R"({"village":{"name":"v"}})"));
    store(f).price_field()->setText(QStringLiteral("۲۵"));
    confirm->click();
    // The popup closes at the press, while the server's answer is still held.
    QVERIFY(!store(f).list_for_sale_popup());
    QVERIFY(f.server.wait_for_requests(1));
    // The typed Persian digits must reach the server as the JSON number 25, not as text. Parsing
    // without exceptions turns a bad body into a failed comparison.
    QCOMPARE(Json::parse(f.server.last_request().body.toStdString(), nullptr, false),
             (Json{{"item_id", "helmet_experienced_soldier"}, {"price", 25}}));
    f.end_frame();
    // Until the answer the item cannot be listed a second time.
    QVERIFY(!action_of(card_of(f, helmet))->isEnabled());
    // Called directly, past the disabled button, so the method itself has to refuse a second
    // listing while the first is pending.
    store(f)._list_commander_item_for_sale(helmet, 30);
    // Gives a wrong second request time to arrive before the count.
    QTest::qWait(50);
    QCOMPARE(requests_to(f, "POST", "/api/v1/commander/market/list"), 1);
    f.server.release_held();
    // An accepted listing is followed by a new market fetch, which serves as the sign that the
    // answer has been handled.
    QVERIFY(QTest::qWaitFor([&] { return requests_to(f, "GET", "/api/v1/commander/market") == 1; }, 5000));
    f.end_frame();
    QVERIFY(action_of(card_of(f, helmet))->isEnabled());

    // A press beside the popup's panel closes it.
    action_of(card_of(f, helmet))->click();
    f.end_frame();
    QVERIFY(store(f).list_for_sale_popup());
    left_press(store(f).list_for_sale_popup(), QPoint(2, 2));
    f.end_frame();
    QVERIFY(!store(f).list_for_sale_popup());
}

void TestCommanderStore::signed_in_writes_send_one_request_per_press() {
    struct Case {
        const char *item;
        QByteArray path;
        const char *listing_id; // a number the server sent goes back as its text
        // A purchase ends with a success message; a cancelled listing ends without one.
        bool purchase;
    };
    // The shield's id came as the number 42 and must go back as the text "42". The helmet belongs
    // to u7, the signed-in player, so its button cancels the listing instead of buying.
    const Case cases[] = {
        {"shield_king", "/api/v1/commander/market/buy", "42", true},
        {"helmet_simple_soldier", "/api/v1/commander/market/cancel", "p1", false},
    };
    for (const Case &c : cases) {
        MainFixture f(true);
        sign_in_as(f, R"({"id":"u7"})");
        f.server.route("GET", "/api/v1/commander/market", ScriptedResponse::json(200, MARKET));
        f.open();
        QVERIFY(QTest::qWaitFor([&] { return !store(f).commander_market_listings().empty(); }, 5000));
        store(f)._open_commander_store();
        store(f)._set_commander_store_mode(QStringLiteral("market"));
        // Opening the store can start a fetch of its own, so the test waits again; a late answer
        // would otherwise disturb the counts.
        QVERIFY(QTest::qWaitFor([&] { return !store(f).commander_market_loading(); }, 5000));
        f.end_frame();
        // Both cases get the same village, so the final gold of 7 and the single shield can only
        // come from the answer, not from local arithmetic on the price.
        const QByteArray answer =
            R"({"village":{"name":"v","gold":7,"commander":{"inventory":["shield_king"]}}})";
        f.server.route("POST", c.path, ScriptedResponse::held_until_released(200, answer));
        // Cleared just before the press, so the first recorded request is the write itself.
        f.server.clear_requests();
        QPushButton *action = action_of(card_of(f, QString::fromLatin1(c.item)));
        action->click();
        QVERIFY(!action->isEnabled());
        // click() on a disabled button does nothing, so this second press sends nothing as long as
        // the first one turned the button off at once.
        action->click();
        QVERIFY(f.server.wait_for_requests(1));
        // A redraw meanwhile keeps the button off.
        store(f)._refresh_commander_store_content();
        f.end_frame();
        // The card is looked up again, since the redraw may have replaced the one that action
        // points to.
        QVERIFY(!action_of(card_of(f, QString::fromLatin1(c.item)))->isEnabled());
        QTest::qWait(50);
        QCOMPARE(requests_to(f, "POST", c.path), 1);
        QCOMPARE(Json::parse(f.server.requests().first().body.toStdString(), nullptr, false),
                 (Json{{"listing_id", c.listing_id}}));
        f.server.release_held();
        // The market is fetched again after the write, so one such request means the answer has
        // been taken in.
        QVERIFY(
            QTest::qWaitFor([&] { return requests_to(f, "GET", "/api/v1/commander/market") == 1; }, 5000));
        f.end_frame();
        QCOMPARE(commander(f).inventory, QStringList{QStringLiteral("shield_king")});
        QCOMPARE(f.village().gold, 7);
        QCOMPARE(message_text(f), c.purchase ? QStringLiteral("تجهیز با موفقیت خریداری شد.") : QString());
        // The inventory list was drawn again from the answer.
        bool listed = false;
        for (QWidget *card :
             tab(f).inventory_list()->findChildren<QWidget *>(QStringLiteral("CommanderItemCard")))
            listed |= !card->isHidden() && card->property("commander_item_id").toString() == u"shield_king";
        QVERIFY(listed);
    }
}

void TestCommanderStore::a_refused_write_shows_the_servers_text_and_changes_nothing() {
    MainFixture f(true);
    sign_in_as(f, R"({"id":"u7"})");
    f.server.route("GET", "/api/v1/commander/market", ScriptedResponse::json(200, MARKET));
    f.open();
    QVERIFY(QTest::qWaitFor([&] { return !store(f).commander_market_listings().empty(); }, 5000));
    commander(f).inventory.clear();
    // 400 gold covers the 300 asked for weapon_king, so a refusal has to come from the server, not
    // from a lack of gold on this side.
    f.village().gold = 400;
    store(f)._open_commander_store();
    QVERIFY(QTest::qWaitFor([&] { return !store(f).commander_market_loading(); }, 5000));
    f.end_frame();
    f.server.route("POST", "/api/v1/commander/market/buy",
                   ScriptedResponse::json(400, R"({"detail":"طلای کافی ندارید"})"));
    f.server.clear_requests();
    // No mode was chosen, so the store is in system mode, where weapon_king is offered.
    QPushButton *action = action_of(card_of(f, QStringLiteral("weapon_king")));
    action->click();
    // The popup is the sign that the refusal has arrived; the state is checked only after it.
    QVERIFY(QTest::qWaitFor([&] { return !message_text(f).isEmpty(); }, 5000));
    QCOMPARE(message_text(f), QStringLiteral("طلای کافی ندارید"));
    f.end_frame();
    QVERIFY(commander(f).inventory.isEmpty());
    QCOMPARE(f.village().gold, 400);
    // Unlike an accepted write, a refused one does not fetch the market again.
    QCOMPARE(requests_to(f, "GET", "/api/v1/commander/market"), 0);
    // The button comes back on, so the player can try again.
    QVERIFY(action_of(card_of(f, QStringLiteral("weapon_king")))->isEnabled());
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestCommanderStore)
#include "test_commander_store.moc"
