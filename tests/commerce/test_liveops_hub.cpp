// The live-events hub on a signed-in main screen with a fake server: what
// each hub and tab lists, the refusal texts, the tab kept between
// openings, and the answers of its actions, which rebuild only a hub the
// player still has open.
#include "fixture_hub.h"

#include "commerce/LiveOpsHubRules.h"
#include "kit/LayerHost.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

using Action = LiveOpsHubRules::Action;

// Expected twice in the refusal table: for the bare cooldown code and for the same code with a
// stage after a colon.
const QString COOLDOWN =
    QStringLiteral("این مرحله را به‌تازگی دریافت کرده‌اید؛") +
    QStringLiteral(" کمی بعد دوباره تلاش کنید.");

// Builds the list in the order of the JSON array, so a test can check the order as well as the
// choice of events.
LiveOpsEventList events_of(const char *json) {
    LiveOpsEventList events;
    for (const Json &event : json_of(json))
        events.push_back(LiveOpsEvent(event));
    return events;
}

// Reduces events to their ids without sorting, so comparing the result with a literal list fails
// on a wrong order as well as on a missing or extra event.
QStringList ids(const std::vector<LiveOpsEvent> &events) {
    QStringList found;
    for (const LiveOpsEvent &event : events)
        found << event.event_id();
    return found;
}

// A score of 40 is past chest1's 30 and the chest is marked claimable, while R1 stands at 1 of 5.
// The score is also the 40 expected in the daily tab's text.
const QByteArray STATE = R"({"score":40,"reroll_used":false,"missions":[{"id":"R1","label":"برداشت چوب",
    "progress":1,"target":5,"points":10}],"chests":[{"id":"chest1","score":30,"claimable":true}]})";

} // namespace

// Qt Test runs each private slot as a test of its own, in the order declared here. The tests that
// need a screen build their fixture as a local, so server routes set in one are not there in the
// next.
class TestLiveOpsHub : public QObject {
    Q_OBJECT
  private slots:
    void refusals_read_as_the_players_text_never_the_servers() {
        struct Case {
            Action action;
            const char *error;
            QStringView shown;
        };
        // The text depends on the action as well as the code: ALREADY_CLAIMED has its own sentence
        // for a chest but gives the general one for a swap. Codes match by exact case, so the
        // lower-case cooldown falls to the general sentence, as do an empty error and raw server
        // text. A suffix such as ":stage_3" still counts as the cooldown.
        const Case cases[] = {
            {Action::mission_swap, "REROLL_ALREADY_USED",
             u"امروز قبلاً از تعویض رایگان استفاده کرده‌اید."},
            {Action::mission_swap, "NO_ALTERNATIVE_AVAILABLE", u"ماموریت جایگزینی در دسترس نیست."},
            {Action::mission_swap, "ارتباط با سرور قطع شد (99)", u"تعویض ماموریت ممکن نشد."},
            {Action::mission_swap, "ALREADY_CLAIMED", u"تعویض ماموریت ممکن نشد."},
            {Action::chest_claim, "SCORE_NOT_REACHED", u"هنوز امتیاز کافی برای این صندوق را ندارید."},
            {Action::chest_claim, "ALREADY_CLAIMED", u"این صندوق قبلاً دریافت شده است."},
            {Action::chest_claim, "CLIENT_NOT_AVAILABLE", u"دریافت صندوق ممکن نشد."},
            {Action::claim_all, "NOTHING_TO_CLAIM", u"چیزی برای دریافت آماده نیست."},
            {Action::claim_all, "VERSION_CONFLICT", u"اطلاعات رویداد تغییر کرده؛ دوباره تلاش کنید."},
            {Action::claim_all, "ENDGAME_CLAIM_COOLDOWN", COOLDOWN},
            {Action::claim_all, "ENDGAME_CLAIM_COOLDOWN:stage_3", COOLDOWN},
            {Action::claim_all, "endgame_claim_cooldown", u"دریافت جوایز ممکن نشد."},
            {Action::claim_all, "", u"دریافت جوایز ممکن نشد."},
        };
        // Some errors hold Persian text, so the bytes are decoded as UTF-8. The expected view
        // becomes a QString because QCOMPARE needs both sides to be of one type.
        for (const Case &c : cases)
            QCOMPARE(LiveOpsHubRules::failure_message(c.action, QString::fromUtf8(c.error)),
                     c.shown.toString());
    }

    void each_hub_and_tab_lists_its_events_in_list_order() {
        const LiveOpsEventList events = events_of(R"([
            {"event_id":"no_kind"},
            {"event_id":"season","kind":"MISSION"},
            {"event_id":"login","kind":"MISSION","reset_period":"daily"},
            {"event_id":"weekly","kind":"MISSION","reset_period":"weekly"},
            {"event_id":"other","kind":"STORE"},
            {"event_id":"event","kind":"EVENT"}])");
        // An event without a kind counts as an EVENT. The tab has no say in this hub: "daily" is
        // passed, yet both events come back although neither has a reset period.
        QCOMPARE(ids(LiveOpsHubRules::hub_events(events, "EVENT", "daily")),
                 QStringList({"no_kind", "event"}));
        // The seasonal tab takes the missions that are not daily, so a missing reset period and
        // "weekly" both land here.
        QCOMPARE(ids(LiveOpsHubRules::hub_events(events, "MISSION", "seasonal")),
                 QStringList({"season", "weekly"}));
        QCOMPARE(ids(LiveOpsHubRules::hub_events(events, "MISSION", "daily")), QStringList({"login"}));
        // Empty although the list holds three missions: this tab shows the daily state with its
        // score and chests, not entries of the event list.
        QVERIFY(LiveOpsHubRules::hub_events(events, "MISSION", "daily_missions").empty());
    }

    void signed_out_both_header_buttons_give_only_the_online_only_message() {
        MainFixture fx(false);
        Main &main = fx.open(QSize(412, 915));
        // Both buttons are pressed on the same screen, so the request count checked at the end of
        // each round covers all clicks so far.
        for (QAbstractButton *button :
             {main.header.missions_button.data(), main.header.events_button.data()}) {
            QVERIFY(button);
            button->click();
            fx.end_frame();
            const auto *popup = main.findChild<QWidget *>(QStringLiteral("SimpleMessage"));
            QVERIFY(popup);
            // The whole list of texts is compared, so any second text in the popup would fail the
            // test.
            QCOMPARE(HubFixture::texts(popup), QStringList({"این بخش فقط در حالت آنلاین در دسترس است."}));
            QVERIFY(!main.modals.liveops_modal);
            QCOMPARE(fx.server.request_count(), 0);
        }
    }

    void the_missions_hub_shows_the_daily_state_and_reopens_on_the_last_tab() {
        HubFixture hub;
        hub.serve_events(R"([{"event_id":"season","kind":"MISSION","template":"MILESTONE","schema_version":1,
            "title_key":"فتح فصل","start_at":"2026-09-01T00:00:00Z","end_at":"2026-09-30T00:00:00Z"}])");
        hub.serve_missions(STATE);
        // Only the built-in events are on the list at first: none of them is a mission.
        QVERIFY(hub.open_hub(QStringLiteral("MISSION")));
        // Kept to tell the first modal from the one a tab click builds in its place.
        QWidget *modal = hub.modal();
        QVERIFY(modal);
        QCOMPARE(modal->objectName(), QStringLiteral("LiveOpsModal"));
        QCOMPARE(hub.main->modals.liveops_modal.data(), modal);
        QVERIFY(HubFixture::texts(modal).contains("ماموریت‌ها"));
        QVERIFY(HubFixture::texts(modal).contains("امتیاز امروز: 40"));
        auto *panel = modal->findChild<QWidget *>(QStringLiteral("Panel"));
        QVERIFY(panel);
        // The rectangle is exact for the fixture's default window size, so a change to that size
        // or to the panel's margins shows up here.
        QCOMPARE(panel->geometry(), QRect(20, 45, 371, 824));
        QVERIFY(hub.button("ماموریت‌های روزانه")->isChecked());

        hub.button("ماموریت فصلی")->click();
        // Switching tabs replaces the whole modal. The wait asks for a modal that exists and
        // differs from the first, since there may be none for a moment in between.
        QVERIFY(HubFixture::wait_for([&] { return hub.modal() && hub.modal() != modal; }));
        QVERIFY(HubFixture::texts(hub.modal()).contains("فتح فصل"));
        hub.button("بستن")->click();
        QVERIFY(HubFixture::wait_for([&] { return !hub.main->modals.liveops_modal; }));

        // Opened again on the same main screen with no tab named, so the seasonal tab can only be
        // checked because the hub kept the last choice.
        QVERIFY(hub.open_hub(QStringLiteral("MISSION")));
        QVERIFY(hub.button("ماموریت فصلی")->isChecked());
        QVERIFY(!hub.button("ماموریت‌های روزانه")->isChecked());
        // The only mission served has no reset period and so belongs to the seasonal tab, which
        // leaves this one with its empty text.
        hub.button("جایزه ورود روزانه")->click();
        QVERIFY(HubFixture::wait_for([&] {
            return HubFixture::texts(hub.modal()).contains("در حال حاضر ماموریتی در این بخش وجود ندارد.");
        }));
    }

    void the_events_hub_lists_events_without_kind() {
        HubFixture hub;
        hub.serve_events(
            R"([{"event_id":"plain","template":"MILESTONE","schema_version":1,"title_key":"بی‌نوع",
            "start_at":"2026-09-01T00:00:00Z"},{"event_id":"m","kind":"MISSION","template":"MILESTONE",
            "title_key":"ماموریتی"}])");
        QVERIFY(hub.open_hub(QStringLiteral("EVENT")));
        const QStringList shown = HubFixture::texts(hub.modal());
        QVERIFY(shown.contains("مرکز رویدادها"));
        QVERIFY(shown.contains("بی‌نوع"));
        QVERIFY(!shown.contains("ماموریتی"));
        // The tab row belongs to the missions hub alone.
        QVERIFY(!hub.modal()->findChild<QWidget *>(QStringLiteral("HubTabs")));
    }

    void an_answer_rebuilds_only_a_hub_still_open_and_tells_either_way() {
        HubFixture hub;
        hub.serve_missions(STATE);
        hub.fx.server.route("POST", "/api/v1/daily-missions/claim-chest", ScriptedResponse::json(200, "{}"));
        QVERIFY(hub.open_hub(QStringLiteral("MISSION")));

        // Open: the answer without a village still toasts, and the hub is built anew.
        QWidget *first = hub.modal();
        QVERIFY(finish(hub.hub->_claim_daily_chest(QStringLiteral("chest1"), std::nullopt)));
        QCOMPARE(hub.toast(), QStringLiteral("✓ صندوق دریافت شد"));
        QVERIFY(hub.modal());
        QVERIFY(hub.modal() != first);

        // Closed while the answer was on its way: it stays closed.
        auto claim = hub.hub->_claim_daily_chest(QStringLiteral("chest1"), std::nullopt);
        // The order matters: the claim has been started but not finished when the hub is closed,
        // and only then is it run to its end.
        hub.button("بستن")->click();
        QVERIFY(finish(std::move(claim)));
        QVERIFY(HubFixture::wait_for([&] { return !hub.main->modals.liveops_modal; }));
        // Gives a rebuild that was merely queued the chance to run. Without this the next check
        // could pass before an unwanted hub appears.
        QCoreApplication::processEvents();
        QVERIFY(!hub.main->modals.liveops_modal);

        // The code travels in the "detail" field of the 409 answer and must come out as the swap's
        // own sentence, even with the hub closed.
        hub.fx.server.route("POST", "/api/v1/daily-missions/reroll",
                            ScriptedResponse::json(409, R"({"detail":"REROLL_ALREADY_USED"})"));
        QVERIFY(finish(hub.hub->_reroll_daily_mission(QStringLiteral("R1"))));
        QCOMPARE(hub.message(),
                 QStringLiteral(
                     "امروز قبلاً از تعویض رایگان استفاده کرده‌اید."));
        // A refusal shows its message but must not bring the closed hub back.
        QVERIFY(!hub.main->modals.liveops_modal);
    }

    void a_swap_without_connection_and_a_claim_all_without_count() {
        HubFixture hub;
        hub.serve_missions(STATE);
        hub.fx.server.route("POST", "/api/v1/liveops/events/great_battle_bloodshed_01/claim_all",
                            ScriptedResponse::json(200, R"({"claimed":[]})"));
        QVERIFY(hub.open_hub(QStringLiteral("EVENT")));
        // The answer holds an empty "claimed" list and no count, so the toast must say 0 and not
        // the 3 passed in here.
        QVERIFY(finish(hub.hub->_claim_all_liveops_rewards(QStringLiteral("great_battle_bloodshed_01"), 3)));
        QCOMPARE(hub.toast(), QStringLiteral("✓ 0 جایزه دریافت شد"));
        QVERIFY(hub.modal());

        // Stopped only after the hub has loaded, so the swap is the request that fails. The player
        // gets the swap's general sentence, not the connection error.
        hub.fx.server.stop();
        QVERIFY(finish(hub.hub->_reroll_daily_mission(QStringLiteral("R1"))));
        QCOMPARE(hub.message(), QStringLiteral("تعویض ماموریت ممکن نشد."));
        // The hub came back on the last list it had.
        QVERIFY(HubFixture::wait_for([&] { return hub.modal() != nullptr; }));
    }

    void by_night_the_hub_keeps_its_gold_and_other_screens_turn_navy() {
        using S = ThemeRecord::StyleRole;
        using C = ThemeRecord::ColourRole;
        HubFixture hub;
        // The mode is only a value in the account state until _apply_game_theme puts it on the
        // screen. Both happen before the hub opens, so the hub is built by night.
        hub.fx.gm->state->account.theme_mode = QStringLiteral("night");
        hub.main->_apply_game_theme();
        QVERIFY(hub.open_hub(QStringLiteral("EVENT")));
        QWidget *modal = hub.modal();
        // Reads the background from the control's theme record, not from painted pixels. The
        // control must exist and have a style for the role asked for.
        const auto fill = [](const QWidget *control, S role = S::panel) {
            return ControlTheme::record(control).style(role)->bg_color;
        };
        QCOMPARE(fill(modal->findChild<QWidget *>(QStringLiteral("Panel"))), LiveOpsPalette::COLOR_PANEL_BG);
        QCOMPARE(fill(modal->findChild<QWidget *>(QStringLiteral("EventHubCard"))),
                 LiveOpsPalette::COLOR_CARD_BG);
        auto *close = modal->findChild<QPushButton *>(QStringLiteral("HubClose"));
        auto *details = modal->findChild<QPushButton *>(QStringLiteral("BannerButton"));
        const QColor primary_fill = fill(details, S::normal);
        const QColor primary_text = *ControlTheme::record(details).colour(C::font_color);
        // Gold means much red and little blue: a fill of (230, 180, 60) gives 0.90 and 0.24 and
        // passes, while a navy one fails on both. The text on it must stay dark.
        QVERIFY(primary_fill.redF() > 0.8 && primary_fill.blueF() < 0.3);
        QVERIFY(primary_text.lightnessF() < 0.2);

        // A box of another screen still turns navy.
        auto *other = new QFrame;
        // The box gets a card style from the hub's own LiveOpsUI, so the different fill after
        // add_overlay comes from where it stands and not from how it was styled.
        ControlTheme::set_style(other, S::panel, LiveOpsUI::create_card_style());
        hub.main->add_overlay(other, LayerHost::SMALL_POPUPS);
        QVERIFY(fill(other) != LiveOpsPalette::COLOR_CARD_BG);
        delete other;

        // The countdown's restyling keeps the gold too.
        auto *pill = modal->findChild<QWidget *>(QStringLiteral("BannerTimePill"));
        // Called directly, so the test need not wait for the countdown's timer.
        hub.main->liveops.liveops_ui->_on_time_tick();
        QVERIFY(ControlTheme::record(pill).style(S::panel) ==
                LiveOpsUI::pill_style(LiveOpsPalette::COLOR_SUCCESS));

        // Its scroll bar keeps the day's brown too, not the night's blue.
        auto *scroll = modal->findChild<QScrollArea *>(QStringLiteral("HubScroll"));
        QVERIFY(scroll);
        QScrollBar *bar = scroll->verticalScrollBar();
        // The content must really overflow, or there would be no visible bar to compare.
        QVERIFY(bar->isVisible() && bar->maximum() > 0);
        const QImage bar_by_night = bar->grab().toImage();

        // Day gives back the same looks.
        const ThemeRecord close_by_night = ControlTheme::record(close);
        hub.fx.gm->state->account.theme_mode = QStringLiteral("day");
        // The hub stays open through the change, and the control pointers taken by night are read
        // again below. This therefore also relies on a theme change restyling the controls instead
        // of rebuilding them.
        hub.main->_apply_game_theme();
        // The whole record is compared, not just the fill, so a changed font colour or border
        // would fail too.
        QVERIFY(ControlTheme::record(close) == close_by_night);
        QCOMPARE(fill(details, S::normal), primary_fill);
        QCOMPARE(bar->grab().toImage(), bar_by_night);
    }

    void on_a_phone_and_a_desktop_nothing_in_the_hubs_is_squeezed() {
        // Long mission titles and pills, the third chest's long choice, and
        // an event whose countdown reads days and hours.
        const QByteArray missions = R"({"score":40,"missions":[
            {"id":"R1","label":"برداشت چوب از جنگل","progress":1,"target":5,"points":10},
            {"id":"d2","label":"ساخت یک ساختمان","progress":2,"target":2,"points":15,"done":true},
            {"id":"A4","label":"کمک به هم‌پیمانان","target":3,"points":5}],
            "chests":[{"score":10},{"score":30},{"score":60,"claimable":true}],
            "chest3_options":[{"family":"speedup_building"},{"family":"shield"}]})";
        const QByteArray events = R"([{"event_id":"long","template":"MILESTONE","schema_version":1,
            "title_key":"سرکوب شورشیان مرزی","start_at":"2026-09-01T00:00:00Z","end_at":"2026-09-30T23:00:00Z"}])";
        for (const QSize size : {QSize(412, 915), QSize(1920, 1080)}) {
            const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            // A new fixture for each size, while both hubs of that size share one.
            HubFixture hub(size);
            hub.serve_missions(missions);
            hub.serve_events(events);
            for (const char *kind : {"MISSION", "EVENT"}) {
                QVERIFY(hub.open_hub(QString::fromLatin1(kind)));
                hub.fx.end_frame();
                // Layout requests are posted events. Sending them now settles the widths, which
                // would otherwise be measured before the rows are laid out.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                auto *scroll = hub.modal()->findChild<QScrollArea *>(QStringLiteral("HubScroll"));
                QVERIFY(scroll);
                // A body wider than its view at least squeezes its rows and cuts their text.
                const int least = scroll->widget()->minimumSizeHint().width();
                // With a least width of 400 in a view of 371 this fails and prints "412x915
                // MISSION: 400 > 371", naming the window and the hub at fault.
                QVERIFY2(least <= scroll->viewport()->width(),
                         qPrintable(QStringLiteral("%1 %2: %3 > %4")
                                        .arg(at, kind)
                                        .arg(least)
                                        .arg(scroll->viewport()->width())));
                // A label narrower than its size hint cuts its text, even when the body as a whole
                // fits the view.
                for (const QLabel *text : hub.modal()->findChildren<QLabel *>(QStringLiteral("PillText")))
                    QVERIFY2(text->width() >= text->sizeHint().width(), qPrintable(at + u' ' + text->text()));
                for (const QPushButton *choice :
                     hub.modal()->findChildren<QPushButton *>(QStringLiteral("ChestButton")))
                    QVERIFY2(choice->width() >= choice->sizeHint().width(),
                             qPrintable(at + u' ' + choice->text()));
            }
        }
    }

    void the_leaderboard_takes_the_events_title_or_the_fallback() {
        HubFixture hub;
        hub.serve_events(
            R"([{"event_id":"top","template":"LEADERBOARD","schema_version":1,"title_key":"سرداران"}])");
        hub.fx.server.route("GET", "/api/v1/liveops/events/top/leaderboard",
                            ScriptedResponse::json(200, R"({"entries":[{"rank":1,"score":90}]})"));
        // Opening the hub loads the served list. The title is looked up there, so this must come
        // before the leaderboard is asked for.
        QVERIFY(hub.open_hub(QStringLiteral("EVENT")));
        QStringList titles;
        // Starts at -1 so that a callback that never ran cannot pass for an empty list, which
        // gives 0.
        qsizetype entries = -1;
        // Takes the place of the screen that would open and records what it would be given. It
        // holds references to the two locals above, so it may only be called within this test.
        hub.hub->open_event_leaderboard = [&](const QString &, const QString &title, const Json &list) {
            titles << title;
            entries = static_cast<qsizetype>(list.size());
        };
        QVERIFY(finish(hub.hub->_show_liveops_leaderboard(QStringLiteral("top"))));
        QCOMPARE(entries, 1);
        // "gone" is neither among the served events nor given a route. The board still opens, with
        // the fallback title and no entries.
        QVERIFY(finish(hub.hub->_show_liveops_leaderboard(QStringLiteral("gone"))));
        QCOMPARE(titles, QStringList({"سرداران", "رویداد ویژه"}));
        // The second call must overwrite the 1 left by the first.
        QCOMPARE(entries, 0);
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestLiveOpsHub)
#include "test_liveops_hub.moc"
