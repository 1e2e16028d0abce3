/*
 * Checks the weapon upgrade page against the village state: which unit kinds get a card, what a
 * card's button, level, cost and time read, and how a running upgrade is shown. Tests set the
 * state first, open the page, then read widgets back by object name. Clicks change the village at
 * once when signed out; signed in, they send a request to a scripted server whose reply has to be
 * queued before the click. A refresh may replace the cards, so the helpers look them up anew on
 * each call, and tests let the page settle before reading it.
 */
#include "fixture_building_pages.h"

#include "kit/DurationText.h"
#include "kit/LayerHost.h"
#include "kit/RetiredControls.h"
#include "village/ArmoryPage.h"
#include "village/BuildingPageFrame.h"

#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;

// Button text of a card whose weapon level has reached the armory's level.
const QString AT_CAP = QStringLiteral("حداکثر سطح فعلی");
// Button text of the cards that could be upgraded while another kind's upgrade is running.
const QString BUSY = QStringLiteral("اسلحه‌سازی مشغول است");
const QString NOTHING_TRAINED = QStringLiteral("هنوز نیرویی برای ارتقای سلاح ساخته نشده است.");

// Reaches the page through the main window's own instance, so the tests drive the same object that
// the frame loop updates.
struct ArmoryFixture : BuildingPagesFixture {
    using BuildingPagesFixture::BuildingPagesFixture;
    ArmoryPage &page() { return main->armory_page(); }
    QWidget *list() { return page().weapon_upgrade_list(); }
    // The joined name is a temporary that lives until the end of this return statement, long
    // enough for the lookup but not for keeping the pointer.
    QWidget *card(const char *unit_id) {
        return find<QWidget>(list(), (QByteArrayLiteral("WeaponCard_") + unit_id).constData());
    }
    QPushButton *button(const char *unit_id) { return find<QPushButton>(card(unit_id), "UpgradeButton"); }
    // Lists the cards in child order with the name prefix removed. A name without the prefix
    // passes through unchanged, so the empty-list label appears as "EmptyLine".
    QStringList card_ids() {
        QStringList ids;
        // A replaced card is hidden at once and freed after the frame.
        for (QWidget *child : list()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!is_retired_control(child))
                ids.append(child->objectName().remove(QStringLiteral("WeaponCard_")));
        return ids;
    }
    void open_page() {
        page()._open_weapon_upgrade_page();
        settle();
    }
};

} // namespace

// The armory page signed out on the local rules and signed in against a
// fake server.
class TestArmoryPage : public QObject {
    Q_OBJECT

  private slots:
    // The level line is fixed when the page opens, while a card reads the level at each rebuild.
    // After the armory goes from 4 to 5, the line still says 4 and the card already says 0 / 5.
    void the_page_opens_in_the_frame_with_its_level_line() {
        ArmoryFixture f;
        f.set_level("Armory", 4);
        f.main->_open_weapon_upgrade_page();
        f.settle();
        QWidget *modal = f.main->modals.weapon_upgrade_modal;
        QVERIFY(modal);
        const QStringList level_line{QStringLiteral("سطح اسلحه‌سازی: 4"),
                                     QStringLiteral("سقف ارتقای سلاح هر نیرو: 4")};
        QCOMPARE(modal->objectName(), QStringLiteral("WeaponUpgradeModal"));
        QCOMPARE(LayerHost::layer_of(modal), LayerHost::BUILDING_PAGES);
        QCOMPARE(f.items(modal, "LevelLine"), level_line);
        // Written at opening only.
        f.set_level("Armory", 5);
        f.page()._rebuild_weapon_upgrade_list();
        QCOMPARE(f.items(modal, "LevelLine"), level_line);
        QCOMPARE(f.text(f.card("takabara"), "WeaponLevel"), QStringLiteral("سطح سلاح: 0 / 5"));
        // Opening again leaves one page.
        QPointer<QWidget> first = modal;
        // The old page may be hidden and waiting for deletion or already gone. The QPointer turns
        // null in the second case, so both count as closed.
        f.open_page();
        QVERIFY(!first || first->isHidden());
        QVERIFY(f.main->modals.weapon_upgrade_modal != first);
        f.page()._close_weapon_upgrade_page();
        QVERIFY(!f.page().is_open());
        // With the page closed, a refresh and a second close have to return quietly. Nothing is
        // compared afterwards; getting through the calls is the test.
        f.page()._update_weapon_upgrade_ui();
        f.page()._close_weapon_upgrade_page();
    }

    void on_a_phone_every_card_shows_its_cost_whole() {
        ArmoryFixture f(false, QSize(412, 915));
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.set_level("Armory", 3);
        // The elephant's iron is the widest amount.
        f.village().trained_unit_types = {QStringLiteral("war_elephant"), QStringLiteral("javidan_piade")};
        // The trained kinds are set before the page opens because the cards are built from them.
        f.open_page();
        f.end_frame();
        for (const char *unit_id : {"war_elephant", "javidan_piade"}) {
            QWidget *card = f.card(unit_id);
            QVERIFY(card);
            for (QLabel *label : card->findChildren<QLabel *>()) {
                // A wrapping label may be narrower than its full text, and an empty one has
                // nothing to cut off, so neither is measured.
                if (label->wordWrap() || label->text().isEmpty())
                    continue;
                // Labels can sit in nested containers, so their position is mapped to the card
                // before it is compared with the card's own rectangle.
                const QRect inside(label->mapTo(card, QPoint(0, 0)), label->size());
                // For a label without wrapping, the minimum size hint covers the whole text.
                // Anything narrower would cut the amount off.
                QVERIFY2(label->width() >= label->minimumSizeHint().width(), qPrintable(label->text()));
                QVERIFY2(card->rect().contains(inside), qPrintable(label->text()));
            }
        }
    }

    void the_list_follows_the_trained_kinds_data() {
        QTest::addColumn<QStringList>("trained");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<bool>("empty_line");
        QTest::newRow("none trained") << QStringList() << QStringList() << true;
        // The empty line depends on the trained list being empty, not on the number of cards. Here
        // three ids are trained, none earns a card, and the line still stays away.
        QTest::newRow("spies and unknown ids")
            << QStringList{"royal_eye", "shadow_walker", "dragon"} << QStringList() << false;
        // A kind listed twice gets one card, at its first place: heavy_cav, takabara.
        QTest::newRow("in the trained order, spies left out")
            << QStringList{"heavy_cav", "secret_keeper", "takabara", "heavy_cav"}
            << QStringList{"heavy_cav", "takabara"} << false;
    }
    void the_list_follows_the_trained_kinds() {
        QFETCH(QStringList, trained);
        QFETCH(QStringList, cards);
        QFETCH(bool, empty_line);
        ArmoryFixture f;
        f.village().trained_unit_types = trained;
        f.village().troops[QStringLiteral("swordsman")] = 40; // signed out, troops add no card
        f.open_page();
        // With nothing trained, the label is the list's sole visible child, so the id list holds
        // its name instead of any card.
        QCOMPARE(f.card_ids(), empty_line ? QStringList{QStringLiteral("EmptyLine")} : cards);
        QCOMPARE(f.text(f.list(), "EmptyLine"), empty_line ? NOTHING_TRAINED : QStringLiteral("<none>"));
    }

    // The armory level is never set here, so the cap is 0 and a weapon at level 0 has already
    // reached it. A capped card also leaves out the upgrade time.
    void without_an_armory_every_card_is_at_the_cap() {
        ArmoryFixture f;
        f.open_page();
        QCOMPARE(f.card_ids(), (QStringList{"takabara", "spearman", "short_bow"}));
        for (const char *id : {"takabara", "spearman", "short_bow"}) {
            QCOMPARE(f.text(f.card(id), "WeaponLevel"), QStringLiteral("سطح سلاح: 0 / 0"));
            QCOMPARE(f.button(id)->text(), AT_CAP);
            QVERIFY(!f.button(id)->isEnabled());
            QCOMPARE(f.text(f.card(id), "UpgradeTime"), QStringLiteral("<none>"));
        }
    }

    void a_card_offers_the_next_level_with_its_cost_and_time() {
        ArmoryFixture f;
        f.set_level("Armory", 3);
        // Level 2 under a cap of 3 leaves one step, so the button offers level 3 and is enabled.
        f.village().unit_weapon_levels[QStringLiteral("spearman")] = 2;
        f.open_page();
        QPushButton *button = f.button("spearman");
        QCOMPARE(button->text(), QStringLiteral("ارتقا به سطح 3"));
        QVERIFY(button->isEnabled());
        // The expected time comes from the same game call, so this checks that the label shows and
        // formats it, not how long an upgrade takes.
        QCOMPARE(f.text(f.card("spearman"), "UpgradeTime"),
                 QStringLiteral("زمان ارتقا: ") +
                     DurationText::_format_time(
                         double(f.gm->armory_weapon_upgrade_time(QStringLiteral("spearman")))));
        QCOMPARE(
            f.text(f.card("spearman"), "LevelBonus"),
            QStringLiteral(
                "هر سطح: ۵٪ افزایش حمله، دفاع‌ها، سرعت، شوک و ظرفیت "
                "غنیمت"));
        QVERIFY(f.find<QWidget>(f.card("spearman"), "UnitPicture")->property("interactive_texture").toBool());
        // A shortage leaves the button on; the start refuses it.
        f.village().resources = {};
        button->click();
        QCOMPARE(f.message(), QStringLiteral("منابع کافی برای ارتقای سلاح ندارید."));
        QVERIFY(!f.village().weapon_upgrade_queue);
    }

    void a_running_upgrade_counts_down_on_its_card_and_busies_the_others_data() {
        QTest::addColumn<bool>("test_speed");
        QTest::newRow("real speed") << false;
        QTest::newRow("test speed") << true;
    }
    void a_running_upgrade_counts_down_on_its_card_and_busies_the_others() {
        QFETCH(bool, test_speed);
        ArmoryFixture f;
        // The speed is chosen before the upgrade starts, so the whole countdown runs at it.
        f.gm->set_test_speed_enabled(test_speed);
        f.set_level("Armory", 2);
        // The level equals the cap of 2. Further down this card must read as capped rather than
        // busy, which shows that the cap takes precedence over the running job.
        f.village().unit_weapon_levels[QStringLiteral("short_bow")] = 2;
        f.open_page();
        const double wood_before = f.village().resources.wood;
        f.button("takabara")->click();
        QCOMPARE(f.message(), QStringLiteral("ارتقای سلاح به سطح 1 آغاز شد."));
        QVERIFY(f.village().resources.wood < wood_before);
        f.settle();

        QCOMPARE(f.button("takabara")->text(), QStringLiteral("در حال ارتقا به سطح 1"));
        QVERIFY(!f.button("takabara")->isEnabled());
        QCOMPARE(f.text(f.card("takabara"), "UpgradeTime"), QStringLiteral("<none>"));
        QVERIFY(f.page().weapon_upgrade_timer_label());
        // The timer label exists as soon as the list is rebuilt but stays blank until a frame
        // fills it in.
        QCOMPARE(f.page().weapon_upgrade_timer_label()->text(), QString());
        QCOMPARE(f.button("spearman")->text(), BUSY);
        QVERIFY(!f.button("spearman")->isEnabled());
        // A busy card keeps its upgrade time on show; the card being upgraded has the countdown in
        // its place.
        QVERIFY(f.text(f.card("spearman"), "UpgradeTime") != QStringLiteral("<none>"));
        QCOMPARE(f.button("short_bow")->text(), AT_CAP);

        // The job is copied so that its start and end stay at hand while frames run. Both times
        // are in milliseconds.
        const WeaponUpgradeJob job = *f.village().weapon_upgrade_queue;
        const qint64 span_seconds = (job.end_time - job.start_time) / 1000;
        // Two real seconds are twenty game seconds at the test speed.
        QVERIFY(span_seconds > 20);
        f.run_frames(2.0);
        const qint64 passed = test_speed ? 20 : 2;
        QCOMPARE(f.page().weapon_upgrade_timer_label()->text(),
                 DurationText::_format_time(double(span_seconds - passed)));
        // The bar holds the rounded percentage of the span that has passed. With a span of 120
        // seconds, 20 passed gives 16.67 and shows 17, while 2 passed gives 1.67 and shows 2.
        QCOMPARE(f.page().weapon_upgrade_progress()->value(), qRound(100.0 * passed / double(span_seconds)));
    }

    // The countdown stops at zero and the bar at 100 when the clock has run past the end but the
    // job is still queued. Once the queue is processed, the next refresh finds no job, drops the
    // timer and offers level 2.
    void a_passed_upgrade_shows_zero_until_it_leaves_the_state() {
        ArmoryFixture f;
        f.set_level("Armory", 2);
        f.open_page();
        f.button("spearman")->click();
        f.settle();
        // Past its end, but not yet completed: the frame loop does that.
        f.gm->advance_game_time(3600.0);
        f.page()._update_weapon_upgrade_ui();
        QCOMPARE(f.page().weapon_upgrade_timer_label()->text(), QStringLiteral("00:00:00"));
        QCOMPARE(f.page().weapon_upgrade_progress()->value(), 100);
        QVERIFY(f.gm->process_weapon_upgrade_queue());
        f.page()._update_weapon_upgrade_ui();
        f.settle();
        QVERIFY(f.page()._get_weapon_upgrade_ui_signature().startsWith(QStringLiteral("none:")));
        QVERIFY(!f.page().weapon_upgrade_timer_label());
        QCOMPARE(f.text(f.card("spearman"), "WeaponLevel"), QStringLiteral("سطح سلاح: 1 / 2"));
        QCOMPARE(f.button("spearman")->text(), QStringLiteral("ارتقا به سطح 2"));
    }

    // Starting an upgrade rebuilds the list: the card pressed stays where
    // it stood in the list's view, at both sizes, signed out and signed in.
    void the_pressed_card_keeps_its_place_through_the_rebuild_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("signed_in");
        QTest::newRow("desktop") << QSize(1280, 720) << false;
        QTest::newRow("phone") << QSize(412, 915) << false;
        QTest::newRow("phone, signed in") << QSize(412, 915) << true;
    }
    void the_pressed_card_keeps_its_place_through_the_rebuild() {
        QFETCH(QSize, screen);
        QFETCH(bool, signed_in);
        ArmoryFixture f(signed_in, screen);
        f.set_level("Armory", 5);
        // Enough of each resource that the signed-out start cannot be refused for a shortage.
        f.village().resources = {900000, 900000, 900000, 900000};
        // Ten kinds make the list taller than the view at both sizes, without which there would be
        // no scroll position to keep.
        f.village().trained_unit_types = {"takabara",      "spearman",    "swordsman",  "short_bow",
                                          "composite_bow", "light_cav",   "raider_cav", "medium_cav",
                                          "heavy_cav",     "war_elephant"};
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.open_page();
        // Pending layout events must run first, or the card positions and the scroll range read
        // below would not be final.
        QCoreApplication::processEvents();
        auto *scroll =
            f.main->modals.weapon_upgrade_modal->findChild<QScrollArea *>(QStringLiteral("Scroll"));
        QScrollBar *bar = scroll->verticalScrollBar();
        QVERIFY(bar->maximum() > 400);
        // A card in the middle of the list, scrolled to the middle of the view.
        QWidget *card = f.card("medium_cav");
        // Puts the card's top a third of the way down the view: a card at 900 in a view 600 high
        // gives a scroll value of 700 and an offset of 200.
        bar->setValue(card->y() - scroll->viewport()->height() / 3);
        // At either end the bar would clamp the value, and the card could then keep or lose its
        // place for reasons unrelated to the rebuild.
        QVERIFY(bar->value() > 0 && bar->value() < bar->maximum());
        const int offset = card->y() - bar->value();
        // The reply must carry the running job, since signed in the queue comes from the server.
        // Without it the rebuilt list would have no timer.
        if (signed_in)
            f.server.enqueue(
                ScriptedResponse::json(200, R"({"village": {"buildings": {"Armory": {"level": 5}},
                         "queues": {"weapon_upgrade_queue": {"unit_id": "medium_cav", "target_level": 1,
                                    "duration": 120, "end_time": 1700000120000}}}})"));
        f.button("medium_cav")->click();
        if (signed_in)
            QVERIFY(QTest::qWaitFor([&] { return !f.page().request_in_flight(); }));
        f.settle();
        QCoreApplication::processEvents();
        QVERIFY(f.page().weapon_upgrade_timer_label());
        QWidget *rebuilt = f.card("medium_cav");
        // The old pointer is used for comparison alone, as its widget may be gone by now. A
        // different address shows that the list really was rebuilt.
        QVERIFY(rebuilt && rebuilt != card);
        // What has to match is the distance from the top of the view. The scroll value itself may
        // change if cards above have changed height.
        QCOMPARE(rebuilt->y() - bar->value(), offset);
        // A frame later it is still there.
        f.main->process(0.016);
        f.settle();
        QCOMPARE(f.card("medium_cav")->y() - bar->value(), offset);
    }

    // The signature is what tells the page to rebuild, and it is worked out from the village
    // without a page being open. It begins with unit, target level and end time, or with "none:"
    // when no job runs.
    void the_signature_follows_the_job_and_the_levels() {
        ArmoryFixture f;
        ArmoryPage &page = f.page();
        const QString idle = page._get_weapon_upgrade_ui_signature();
        QVERIFY(idle.startsWith(QStringLiteral("none:")));
        f.village().unit_weapon_levels[QStringLiteral("takabara")] = 1;
        const QString levelled = page._get_weapon_upgrade_ui_signature();
        QVERIFY(levelled != idle);
        WeaponUpgradeJob job;
        job.unit_id = QStringLiteral("takabara");
        job.target_level = 2;
        job.end_time = 9000;
        f.village().weapon_upgrade_queue = job;
        QVERIFY(page._get_weapon_upgrade_ui_signature().startsWith(QStringLiteral("takabara:2:9000")));
        // A job without a target level is written with 0, so the signature keeps its shape.
        f.village().weapon_upgrade_queue->target_level.reset();
        f.village().weapon_upgrade_queue->end_time = 9500;
        QVERIFY(page._get_weapon_upgrade_ui_signature().startsWith(QStringLiteral("takabara:0:9500")));
    }

    // ---- signed in ----

    void signed_in_every_kind_the_village_holds_gets_a_card() {
        ArmoryFixture f(true);
        QVERIFY(f.client->is_authenticated());
        f.village().trained_unit_types = {QStringLiteral("spearman")};
        f.village().troops.clear();
        // In the unit table's order after the trained kinds; spies, empty
        // troop counts and unknown ids get none.
        f.village().troops[QStringLiteral("cataphract")] = 3;
        f.village().troops[QStringLiteral("royal_eye")] = 5;
        f.village().troops[QStringLiteral("swordsman")] = 0;
        f.village().troops[QStringLiteral("dragon")] = 2;
        // A weapon level is enough for a card even though the village has no such troops.
        f.village().unit_weapon_levels[QStringLiteral("composite_bow")] = 1;
        f.open_page();
        // The trained spearman leads and the others follow in table order. The swordsman count of
        // 0 earns nothing until it becomes 8 below, when its card goes in before composite_bow
        // rather than at the end.
        QCOMPARE(f.card_ids(), (QStringList{"spearman", "composite_bow", "cataphract"}));
        // Troops arriving add their card on the next frame.
        const QString before = f.page()._get_weapon_upgrade_ui_signature();
        f.village().troops[QStringLiteral("swordsman")] = 8;
        QVERIFY(f.page()._get_weapon_upgrade_ui_signature() != before);
        f.main->process(0.016);
        f.settle();
        QCOMPARE(f.card_ids(), (QStringList{"spearman", "swordsman", "composite_bow", "cataphract"}));
    }

    void signed_in_a_start_is_the_servers_and_cannot_be_sent_twice() {
        ArmoryFixture f(true);
        f.set_level("Armory", 3);
        f.open_page();
        // The reply is held back so that the page can be examined while its request is still under
        // way.
        f.server.enqueue(ScriptedResponse::held_until_released(200, R"({"village": {}})"));
        const int before = f.server.request_count();
        const double wood = f.village().resources.wood;
        f.button("spearman")->click();
        QVERIFY(f.server.wait_for_requests(before + 1));
        QCOMPARE(f.server.last_request().path(), QByteArray("/api/v1/armory/upgrade"));
        // Parsing without exceptions turns a malformed body into a discarded value, which fails
        // the comparison instead of aborting the test.
        QCOMPARE(Json::parse(f.server.last_request().body.toStdString(), nullptr, false),
                 Json::parse(R"({"unit_id": "spearman"})"));
        QVERIFY(f.page().request_in_flight());
        for (const char *id : {"takabara", "spearman", "short_bow"})
            QVERIFY(!f.button(id)->isEnabled());
        // Calls the start directly, past the disabled buttons, so that the page's own check for a
        // request in flight is what stops the second one.
        f.page()._start_weapon_upgrade_request(QStringLiteral("takabara"));
        QCOMPARE(f.server.request_count(), before + 1);
        QCOMPARE(f.server.release_held(), 1);
        QVERIFY(QTest::qWaitFor([&] { return !f.page().request_in_flight(); }));
        f.settle();
        // No message on success, and nothing paid locally.
        QCOMPARE(f.message(), QString());
        QCOMPARE(f.village().resources.wood, wood);
        // The reply brought no job, so the card is free again once the request has ended.
        QVERIFY(f.button("spearman")->isEnabled());
    }

    void signed_in_a_refusal_shows_the_servers_text() {
        ArmoryFixture f(true);
        f.set_level("Armory", 3);
        f.open_page();
        f.server.enqueue(ScriptedResponse::json(400, R"({"detail": "ARMORY_BUSY"})"));
        f.button("takabara")->click();
        QVERIFY(QTest::qWaitFor([&] { return !f.message().isEmpty(); }));
        QCOMPARE(f.message(), QStringLiteral("ARMORY_BUSY"));
        // A refusal must also end the in-flight state, or the player could not try again.
        QVERIFY(f.button("takabara")->isEnabled());
    }
};

// The tests create widgets, so this main sets up a QApplication.
QTEST_MAIN(TestArmoryPage)
#include "test_armory_page.moc"
