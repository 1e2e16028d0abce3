// The commander page on a main screen of its own: the XP row at its edges,
// the level bought on the device, health and revival, the preview by tap,
// the item popup, wearing, buying, and the signed-in answers (the equip
// answer's worn items, one request per press).
#include "tests/main/fixture_main.h"

#include "commerce/CommanderTab.h"
#include "commerce/CommanderTabText.h"
#include "kit/TabContainer.h"
#include "kit/TextureRect.h"
#include "kit/style/ThemeRecord.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextLayout>
#include <QtTest>

namespace {

CommanderTab &tab(MainFixture &f) {
    return f.main->commander_tab();
}

// The reference is to the live state inside the fixture's village, so a test that writes through
// it changes what the page reads on its next refresh.
CommanderState &commander(MainFixture &f) {
    return f.village().commander;
}

// Joins the text of the labels under the popup with newlines, and gives an empty string when no
// popup is open. Comparing the result with one sentence therefore also demands that the popup
// holds a single label.
QString message_text(MainFixture &f) {
    QStringList texts;
    if (f.main->resource_details_popup)
        for (QLabel *label : f.main->resource_details_popup->findChildren<QLabel *>())
            texts << label->text();
    return texts.join(u'\n');
}

// Cards are found by object name and told apart by their `commander_item_id` property. isHidden()
// reports an explicit hide, not whether the widget is on screen, so the search also works while
// the main window has never been shown. Null means that no unhidden card carries the id.
QWidget *inventory_card(MainFixture &f, const QString &item_id) {
    for (QWidget *card :
         tab(f).inventory_list()->findChildren<QWidget *>(QStringLiteral("CommanderItemCard")))
        if (card->property("commander_item_id").toString() == item_id && !card->isHidden())
            return card;
    return nullptr;
}

QString stat_delta(MainFixture &f, const QString &name) {
    for (QWidget *row : tab(f).stats_list()->findChildren<QWidget *>(QStringLiteral("CommanderStatRow"))) {
        if (row->isHidden() || row->findChild<QLabel *>(QStringLiteral("Name"))->text() != name)
            continue;
        return row->findChild<QLabel *>(QStringLiteral("Delta"))->text();
    }
    return QStringLiteral("<none>");
}

// Sends one left press and one release straight to `target`, with both points in its own
// coordinates. sendEvent does no hit test, so a child button lying under the point does not get
// the event: the target has to judge the position itself. No move event is sent in between.
void press_release(QWidget *target, QPoint press, QPoint release) {
    QMouseEvent down(QEvent::MouseButtonPress, press, target->mapToGlobal(press), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, release, target->mapToGlobal(release), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &up);
}

// Where the character at `index` lands when `text` is drawn as right-to-left
// text: the middle of its glyph, in px from the left.
qreal drawn_centre(const QString &text, int index) {
    QTextLayout layout(text, QApplication::font());
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough to keep these short texts on one line, since just the first line is laid out and
    // measured.
    line.setLineWidth(4000);
    layout.endLayout();
    // The two cursor positions are the glyph's edges. Their mean is the same whichever edge comes
    // first, so it holds for both left-to-right and right-to-left runs.
    return (line.cursorToX(index) + line.cursorToX(index + 1)) / 2;
}

} // namespace

// The slots that need a main window build their own MainFixture, so no village, commander or
// server state passes from one to the next. MainFixture f(true) is used where the answers come
// from the scripted server.
class TestCommanderTab : public QObject {
    Q_OBJECT
  private slots:
    void the_page_is_the_seventh_and_built_once();
    void the_store_entrance_stands_clear_of_the_events_button();
    void xp_row_at_its_edges();
    void level_bought_on_the_device();
    void health_row_and_revival();
    void a_tap_previews_and_a_drag_does_not();
    void the_item_popup_lists_modifiers_in_order();
    void signed_figures_keep_their_sign_left_of_the_digits();
    void wearing_and_buying_on_the_device();
    void signed_in_equip_answer_is_the_truth_and_one_press_sends_one_request();
    void signed_in_a_level_up_sends_one_request_until_its_answer();
};

void TestCommanderTab::the_page_is_the_seventh_and_built_once() {
    MainFixture f;
    Main &main = f.open();
    QCOMPARE(main.main_tabs->indexOf(tab(f).page()), Main::COMMANDER_TAB);
    // A second build call must add nothing. The count checked next would grow by one if another
    // page were inserted, and it also shows that the commander page is the last one.
    tab(f)._build_commander_tab();
    QCOMPARE(main.main_tabs->count(), Main::COMMANDER_TAB + 1);
    // The seeded listings name items of the table; an empty inventory says so.
    QCOMPARE(commander(f).market_listings.size(), size_t(3));
    for (const CommanderMarketListing &listing : commander(f).market_listings)
        QVERIFY2(f.data.has_commander_item(listing.item_id), qPrintable(listing.item_id));
    QVERIFY(commander(f).inventory.isEmpty());
    QCOMPARE(tab(f).inventory_list()->findChild<QLabel *>(QStringLiteral("EmptyInventoryLabel"))->text(),
             QStringLiteral("هنوز تجهیزی برای فرمانده خریداری نشده است."));
}

void TestCommanderTab::the_store_entrance_stands_clear_of_the_events_button() {
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        MainFixture f;
        Main &main = f.open(size);
        // The window must really be shown here, because the test asks for isVisible() and for the
        // positions that the layouts give.
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.main_tabs->set_current_tab(Main::COMMANDER_TAB);
        // A tab change posts layout requests, and the geometry stays old until they are delivered.
        // The frame, the forced delivery and the second frame let the positions settle before they
        // are measured.
        f.end_frame();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        f.end_frame();
        QAbstractButton *events = main.header.events_button;
        QVERIFY(events && events->isVisible());
        // Both rectangles are mapped into the main window's coordinates. The two buttons have
        // different parents, so their own positions could not be compared.
        const QRect button(events->mapTo(&main, QPoint()), events->size());
        QWidget *entrance = tab(f).store_button();
        const QRect store(entrance->mapTo(&main, QPoint()), entrance->size());
        QVERIFY2(!button.intersects(store), qPrintable(QStringLiteral("%1 wide").arg(size.width())));
        for (QLabel *title : entrance->parentWidget()->findChildren<QLabel *>())
            QVERIFY(!button.intersects(QRect(title->mapTo(&main, QPoint()), title->size())));
    }
}

void TestCommanderTab::xp_row_at_its_edges() {
    // `xp` and `level` are set on the village, and `p6` adds the research P6. The other fields are
    // what the bar, the label and the upgrade button must then show.
    struct Case {
        int level;
        qint64 xp;
        bool p6;
        int maximum;
        int value;
        QString label;
        bool enabled;
    };
    // At level 20 the bar stands full at 1 of 1 and the button is off, though the label still
    // shows the real 830. With 1800 of 500 the bar stops at 500 but the label does not. P6 lowers
    // the first price from 500 to 450, so 449 is one short. At 54300 of 54300 an exact match is
    // enough to buy.
    const Case cases[] = {
        {20, 830, false, 1, 1, QStringLiteral("830 / 1"), false},
        {1, 1800, false, 500, 500, QStringLiteral("1800 / 500"), true},
        {1, 449, true, 450, 449, QStringLiteral("449 / 450"), false},
        {19, 54300, true, 54300, 54300, QStringLiteral("54300 / 54300"), true},
    };
    for (const Case &c : cases) {
        MainFixture f;
        f.open();
        commander(f).level = c.level;
        f.village().xp_current = c.xp;
        if (c.p6)
            f.village().completed_researches.append(QStringLiteral("P6"));
        // The state was changed after the page was opened and no refresh is called, so this one
        // frame has to carry it to the widgets.
        f.main->process(0.016);
        const QString tag = QStringLiteral("level %1 xp %2").arg(c.level).arg(c.xp);
        QCOMPARE(tab(f).xp_bar()->maximum(), c.maximum);
        QCOMPARE(tab(f).xp_bar()->value(), c.value);
        QCOMPARE(tab(f).xp_label()->text(), c.label);
        QVERIFY2(tab(f).upgrade_button()->isEnabled() == c.enabled, qPrintable(tag));
        if (c.level == 20) {
            // No pulse at the top, and a press changes nothing.
            f.monotonic += 200;
            f.main->process(0.016);
            QCOMPARE(tab(f).upgrade_tint(), QColor(255, 255, 255));
            // Called directly because the disabled button would swallow a click. The method itself
            // has to refuse at the top level and leave the XP at 830.
            tab(f)._upgrade_commander();
            QCOMPARE(commander(f).level, 20);
            QCOMPARE(f.village().xp_current, 830);
        }
    }
}

void TestCommanderTab::level_bought_on_the_device() {
    MainFixture f;
    f.open();
    CommanderState &c = commander(f);
    c.level = 1;
    c.base_stats = CommanderStats{};
    c.equipped.clear();
    f.village().xp_current = 500;
    f.village().xp_transactions.clear();
    // A preview is opened first so that the checks after the upgrade can show that buying a level
    // clears it.
    tab(f)._preview_commander_item_stats(QStringLiteral("weapon_simple_soldier"));
    QVERIFY(!tab(f).preview_item_id().isEmpty());
    tab(f)._upgrade_commander();
    QCOMPARE(c.level, 2);
    // The 500 XP is exactly the price of leaving level 1, so nothing remains. The next price then
    // stands at 1200.
    QCOMPARE(f.village().xp_current, 0);
    QCOMPARE(c.experience_required, 1200);
    QCOMPARE(f.village().xp_transactions.size(), size_t(1));
    const XpTransaction &entry = f.village().xp_transactions.back();
    QCOMPARE(entry.source_type, QStringLiteral("COMMANDER_UPGRADE"));
    QCOMPARE(entry.source_id, QStringLiteral("2"));
    QCOMPARE(entry.metadata, (nlohmann::ordered_json{{"from_level", 1}, {"to_level", 2}}));
    // The twelve figures are matched to the stats by position, so a change in the order of
    // CommanderStats' members changes what this line demands.
    const CommanderStats expected{3, 2, 2, 2, 1, 5, 1, 1, 1, 1, 1, 1};
    QVERIFY(c.base_stats == expected);
    QVERIFY(tab(f).preview_item_id().isEmpty());
    QCOMPARE(stat_delta(f, QStringLiteral("حمله فرمانده")), QString());
}

void TestCommanderTab::health_row_and_revival() {
    MainFixture f;
    f.open();
    CommanderState &c = commander(f);
    // A maximum of 0 is raised to 1, and the health of 5 is then cut down to it. The refresh
    // corrects the commander's state itself, not just the widgets.
    c.max_health = 0;
    c.health = 5;
    tab(f)._refresh_commander_stats();
    QCOMPARE(c.max_health, 1);
    QCOMPARE(c.health, 1);
    QCOMPARE(tab(f).health_bar()->maximum(), 1);

    c.max_health = 100;
    c.health = 150;
    tab(f)._refresh_commander_stats();
    QCOMPARE(c.health, 100);
    QCOMPARE(tab(f).health_label()->text(), QStringLiteral("100 / 100"));

    const QColor red = QColor::fromRgbF(0.82f, 0.06f, 0.04f);
    const QColor amber = QColor::fromRgbF(0.94f, 0.68f, 0.05f);
    const QColor green = QColor::fromRgbF(0.08f, 0.68f, 0.2f);
    // The pairs sit on both sides of each border, with a maximum of 100: 19 is still red, 20 to 59
    // is amber, and 60 upwards is green.
    const std::pair<qint64, QColor> colours[] = {
        {19, red}, {20, amber}, {59, amber}, {60, green}, {100, green}};
    for (const auto &[health, colour] : colours) {
        c.health = health;
        f.main->process(0.016);
        QCOMPARE(tab(f).health_fill(), colour);
    }

    // Dead: the countdown, rounded up, then the revival on the next frame.
    const qint64 now = f.gm->game_now_msec();
    c.status = QStringLiteral("dead");
    c.health = 0;
    // One hour and half a second. Rounded up to whole seconds this is 3601, shown as 01:00:01, and
    // the text stays the same if the clock moves on by less than 500 ms before the frame.
    c.revive_at = now + 3'600'500;
    f.main->process(0.016);
    QCOMPARE(tab(f).revive_label()->text(), QStringLiteral("احیای فرمانده تا 01:00:01"));
    QVERIFY(!tab(f).revive_label()->isHidden());
    // A revival time five seconds in the past counts as zero and does not give a negative time.
    QCOMPARE(CommanderTabText::revive_text(QStringLiteral("dead"), now - 5000, now),
             QStringLiteral("احیای فرمانده تا 00:00:00"));
    // Once the time has passed, a single frame brings the commander home with health at the
    // maximum of 100 and hides the countdown.
    c.revive_at = now - 1;
    f.main->process(0.016);
    QCOMPARE(c.status, QStringLiteral("home"));
    QCOMPARE(c.health, 100);
    QVERIFY(tab(f).revive_label()->isHidden());
}

void TestCommanderTab::a_tap_previews_and_a_drag_does_not() {
    MainFixture f;
    f.open();
    CommanderState &c = commander(f);
    c.inventory = {QStringLiteral("armor_simple_soldier"), QStringLiteral("helmet_simple_soldier")};
    c.equipped.clear();
    c.equipped[QStringLiteral("helmet")] = QStringLiteral("helmet_simple_soldier");
    tab(f)._refresh_commander_ui();
    f.end_frame();
    QWidget *armor = inventory_card(f, QStringLiteral("armor_simple_soldier"));
    QVERIFY(armor);
    // A set size makes sure that the fixed points used below lie inside the card, whatever size
    // the layout gave it.
    armor->resize(240, 260);

    // A release 19 px from the press counts as a drag and previews nothing. The next one, at 18
    // px, is still a tap, so the border lies between the two.
    press_release(armor, QPoint(100, 40), QPoint(119, 40));
    QVERIFY(tab(f).preview_item_id().isEmpty());
    press_release(armor, QPoint(100, 40), QPoint(118, 40));
    QCOMPARE(tab(f).preview_item_id(), QStringLiteral("armor_simple_soldier"));
    // The table's armour modifiers stand beside the stats, losses in red.
    const CommanderItemStats &stats = f.data.commander_item(QStringLiteral("armor_simple_soldier")).stats;
    // Each modifier is matched by key to its stat row, and the figure shown there must be the one
    // delta_text makes. Keys ending in "_percent" take the percent form.
    for (const auto &[key, value] : stats)
        for (const CommanderTabText::StatLabel &row : CommanderTabText::stat_rows())
            if (key == QLatin1StringView(row.key))
                QCOMPARE(stat_delta(f, row.label),
                         CommanderTabText::delta_text(value, key.endsWith(u"_percent")));

    // A release on the card's own button acts, not previews.
    tab(f)._preview_commander_item_stats(QString());
    QPushButton *info = armor->findChild<QPushButton *>(QStringLiteral("ItemInfo"));
    // The button's centre is turned into the card's coordinates, because the events go to the
    // card. The card has to notice that the point belongs to its button.
    const QPoint on_info = info->mapTo(armor, info->rect().center());
    press_release(armor, on_info, on_info);
    QVERIFY(tab(f).preview_item_id().isEmpty());

    // A tap on the worn helmet's card clears the preview.
    tab(f)._preview_commander_item_stats(QStringLiteral("armor_simple_soldier"));
    QWidget *helmet = inventory_card(f, QStringLiteral("helmet_simple_soldier"));
    helmet->resize(240, 260);
    press_release(helmet, QPoint(50, 30), QPoint(50, 30));
    QVERIFY(tab(f).preview_item_id().isEmpty());
}

void TestCommanderTab::the_item_popup_lists_modifiers_in_order() {
    MainFixture f;
    f.open();
    tab(f)._show_commander_item_info(QStringLiteral("weapon_simple_soldier"));
    // The second call must not stack another popup on the first. No event loop runs before the
    // count, so a first popup still waiting for deletion under the main window would be counted
    // too.
    tab(f)._show_commander_item_info(QStringLiteral("weapon_simple_soldier"));
    QCOMPARE(f.main->findChildren<QWidget *>(QStringLiteral("CommanderItemInfo")).size(), 1);
    QWidget *popup = tab(f).item_info_popup();
    QVERIFY(popup);
    const QList<QLabel *> lines = popup->findChildren<QLabel *>(QStringLiteral("ModifierLine"));
    QCOMPARE(lines.size(), 2);
    // The U+200E before the sign is the left-to-right mark that holds sign and digits together
    // inside Persian text. It is part of the expected string although it cannot be seen.
    QCOMPARE(lines[0]->text(), QStringLiteral("حمله: \u200E+4"));
    QCOMPARE(ControlTheme::record(lines[0]).colour(ThemeRecord::ColourRole::font_color),
             CommanderTabText::GAIN_GREEN);
    QCOMPARE(lines[1]->text(), QStringLiteral("دفاع در برابر پیاده: \u200E-1"));
    QCOMPARE(ControlTheme::record(lines[1]).colour(ThemeRecord::ColourRole::font_color),
             CommanderTabText::LOSS_RED);
    // An unknown id shows itself and no modifiers.
    tab(f)._show_commander_item_info(QStringLiteral("crown_of_nobody"));
    QCOMPARE(tab(f).item_info_popup()->findChild<QLabel *>(QStringLiteral("ItemName"))->text(),
             QStringLiteral("crown_of_nobody"));
    QVERIFY(tab(f).item_info_popup()->findChildren<QLabel *>(QStringLiteral("ModifierLine")).isEmpty());
    // Its close button is a finger's size and closes it.
    f.end_frame();
    auto *close = tab(f).item_info_popup()->findChild<QPushButton *>(QStringLiteral("CloseButton"));
    QVERIFY(close->width() >= 44 && close->height() >= 44);
    close->click();
    // Delivers pending deferred deletes at once, without a return to the event loop, so that the
    // next line can already expect the popup to be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!tab(f).item_info_popup());
}

void TestCommanderTab::signed_figures_keep_their_sign_left_of_the_digits() {
    // Persian text around a sign makes it take the Persian side, "4+",
    // unless the figure is tied left to right.
    const GameData data;
    QStringList texts;
    for (const CommanderTabText::ModifierLine &line :
         CommanderTabText::modifier_lines(data.commander_item(QStringLiteral("weapon_simple_soldier")).stats))
        texts << line.text;
    // Adds the other forms that carry a sign: plain and percent changes, a negative value, and a
    // figure set between Persian words, where the surrounding text pulls hardest on the sign.
    texts << CommanderTabText::delta_text(3, false) << CommanderTabText::delta_text(-2, false)
          << CommanderTabText::delta_text(1, true) << CommanderTabText::value_text(-2, false)
          << QStringLiteral("فروش %1 طلا").arg(CommanderTabText::delta_text(10, false));
    for (const QString &text : texts) {
        const qsizetype sign = text.indexOf(QRegularExpression(QStringLiteral("[+-]")));
        const qsizetype digit = text.indexOf(QRegularExpression(QStringLiteral("[0-9]")));
        // indexOf gives -1 when nothing matches, so this check fails on a missing sign or digit
        // before either index is used for drawing. It also requires the sign to come first in the
        // stored string.
        QVERIFY2(sign >= 0 && digit > sign, qPrintable(text));
        // The order in the string says nothing about the order on screen. For "+4" the middle of
        // the plus must have a smaller x than the middle of the 4.
        QVERIFY2(drawn_centre(text, int(sign)) < drawn_centre(text, int(digit)), qPrintable(text));
    }
}

void TestCommanderTab::wearing_and_buying_on_the_device() {
    MainFixture f;
    f.open();
    CommanderState &c = commander(f);
    const QString first = QStringLiteral("helmet_simple_soldier");
    const QString second = QStringLiteral("helmet_general");
    c.inventory = {first, second};
    c.equipped.clear();
    tab(f)._equip_commander_item(first);
    // Both helmets share one slot, so the second takes the place of the first. Wearing does not
    // remove an item from the inventory, which still lists both in the same order.
    tab(f)._equip_commander_item(second);
    QCOMPARE(c.equipped.at(QStringLiteral("helmet")), second);
    QCOMPARE(c.inventory, (QStringList{first, second}));
    f.end_frame();
    QCOMPARE(inventory_card(f, first)->findChild<QPushButton *>(QStringLiteral("ItemAction"))->text(),
             QStringLiteral("تجهیز"));
    QVERIFY(!tab(f).layer(QStringLiteral("helmet"))->isHidden());
    // Equipping the item already worn takes it off. The slot's key must disappear from `equipped`,
    // not stay behind with an empty id.
    tab(f)._equip_commander_item(second);
    QVERIFY(!c.equipped.contains(QStringLiteral("helmet")));
    QVERIFY(tab(f).layer(QStringLiteral("helmet"))->isHidden());

    const QString boots = QStringLiteral("boots_king");
    const qint64 price = f.data.commander_item(boots).gold_cost;
    // One gold short is refused with a message. The exact price, tried next, is accepted and
    // leaves 0.
    f.village().gold = price - 1;
    tab(f)._buy_commander_item(boots);
    QCOMPARE(message_text(f), QStringLiteral("طلای کافی برای خرید این تجهیز ندارید."));
    QVERIFY(!c.inventory.contains(boots));
    f.village().gold = price;
    tab(f)._buy_commander_item(boots);
    QCOMPARE(f.village().gold, 0);
    QCOMPARE(c.inventory.last(), boots);
    tab(f)._buy_commander_item(boots);
    QCOMPARE(c.inventory.count(boots), 1);
    // This card is made by the test and put in no layout or list, which is why the test deletes it
    // at the end.
    QWidget *card = tab(f)._create_commander_item_card(boots, true);
    QPushButton *action = card->findChild<QPushButton *>(QStringLiteral("ItemAction"));
    QCOMPARE(action->text(), QStringLiteral("خریداری شده"));
    QVERIFY(!action->isEnabled());
    delete card;
}

void TestCommanderTab::signed_in_equip_answer_is_the_truth_and_one_press_sends_one_request() {
    MainFixture f(true);
    f.open();
    CommanderState &c = commander(f);
    const QString helmet = QStringLiteral("helmet_simple_soldier");
    c.inventory = {helmet};
    c.equipped.clear();
    // The helmet starts out worn, so the press below asks to take it off.
    c.equipped[QStringLiteral("helmet")] = helmet;
    tab(f)._refresh_commander_ui();
    // The answer takes the last worn item off: an empty `equipped`.
    const QByteArray body =
        R"({"village":{"name":"v","commander":{"equipped":{},"inventory":["helmet_simple_soldier"]}}})";
    auto held = ScriptedResponse::json(200, body);
    // A held answer keeps the request open until release_held(), which gives the test time to
    // press again and look at the button while the first request is pending.
    held.held = true;
    f.server.route("POST", "/api/v1/commander/items/equip", held);
    // Cleared after the route is set and just before the press, so that requests made while
    // opening the page are not counted.
    f.server.clear_requests();
    tab(f)._equip_commander_item(helmet);
    tab(f)._equip_commander_item(helmet);
    QVERIFY(f.server.wait_for_requests(1));
    // Gives a wrongly sent second request time to arrive. Counting straight after the first one
    // could miss it.
    QTest::qWait(50);
    QCOMPARE(f.server.requests().size(), 1);
    f.end_frame();
    QVERIFY(!inventory_card(f, helmet)->findChild<QPushButton *>(QStringLiteral("ItemAction"))->isEnabled());
    f.server.release_held();
    // The helmet goes once the answer with its empty `equipped` has been applied, so an empty map
    // must be taken as "nothing worn" and not as "no change". The wait gives up after five
    // seconds.
    QVERIFY(QTest::qWaitFor([&] { return !c.equipped.contains(QStringLiteral("helmet")); }, 5000));
    QVERIFY(tab(f).layer(QStringLiteral("helmet"))->isHidden());
}

void TestCommanderTab::signed_in_a_level_up_sends_one_request_until_its_answer() {
    MainFixture f(true);
    f.open();
    // Ample XP keeps the price from being the reason for a disabled button, so its state below
    // depends on the pending request.
    f.village().xp_current = 1'000'000;
    tab(f)._refresh_commander_ui();
    QPushButton *button = tab(f).upgrade_button();
    QVERIFY(button->isEnabled());
    auto held = ScriptedResponse::json(200, R"({"ok":true})");
    held.held = true;
    f.server.route("POST", "/api/v1/commander/upgrade", held);
    f.server.clear_requests();
    button->click();
    QVERIFY(f.server.wait_for_requests(1));
    // The frames between press and answer keep the button off, so a
    // second press cannot reach the server.
    f.end_frame();
    f.end_frame();
    QVERIFY(!button->isEnabled());
    // Called past the disabled button, so the method must also refuse by itself while a request is
    // open.
    tab(f)._upgrade_commander();
    QTest::qWait(50);
    QCOMPARE(f.server.requests().size(), 1);
    f.server.release_held();
    // The frames are run inside the wait because the button's state is refreshed by them. The
    // answer carries no village, so the button coming back shows that the pending request has been
    // cleared.
    QVERIFY(QTest::qWaitFor(
        [&] {
            f.end_frame();
            return button->isEnabled();
        },
        5000));
}

QTEST_MAIN(TestCommanderTab)
#include "test_commander_tab.moc"
