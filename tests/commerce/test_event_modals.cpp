// The event challenge and leaderboard modals over the hub: stage states and
// the footer's choice, the banner by the event's id, the podium's places by
// list position, the player's own row, the rank bands' titles and the tab
// kept between openings.
#include "fixture_hub.h"

#include "commerce/EventChallengeRules.h"
#include "commerce/LeaderboardRules.h"
#include "kit/LayerHost.h"

#include <QRegularExpression>
#include <QScrollArea>
#include <QtTest>

#include <algorithm>

namespace {

using Footer = EventChallengeRules::Footer;
using StageState = EventChallengeRules::StageState;
using Banner = EventChallengeRules::Banner;

// Returns a reference to the entry in the service's own list, so nothing is copied. An unknown id
// ends the program through qFatal, which doesn't return; a mistyped id thus stops the run at once
// instead of giving an empty event.
const LiveOpsEvent &built_in(const char *id) {
    for (const LiveOpsEvent &event : LiveOpsService::DEFAULT_EVENTS)
        if (event.event_id() == QLatin1String(id))
            return event;
    qFatal("no built-in event %s", id);
}

// The built-in rebel hunt with a standing of its own.
LiveOpsEvent rebel_hunt_with(const Json &progress) {
    // Works on a copy of the JSON, so the built-in event stays as it is for the other cases. The
    // progress object is replaced whole: a key left out, such as the version, is really absent.
    Json json = built_in("rebel_hunt_01").json();
    json["progress"] = progress;
    return LiveOpsEvent(json);
}

// The texts of the stage boxes in the order of the widget tree, which the tests read as stage 1,
// 2, 3.
QStringList statuses(const QWidget *modal) {
    QStringList found;
    for (const QLabel *status : modal->findChildren<QLabel *>(QStringLiteral("StageStatus")))
        found << status->text();
    return found;
}

// Null when the modal has no such button. Callers use the result directly, so the modal must be
// open and built.
QPushButton *footer(const QWidget *modal) {
    return modal->findChild<QPushButton *>(QStringLiteral("ChallengeFooter"));
}

// Keeps the order of the JSON array, which matters because the podium gives its places by position
// in the list.
std::vector<LeaderboardEntry> entries_of(const char *json) {
    std::vector<LeaderboardEntry> entries;
    for (const Json &entry : json_of(json))
        entries.emplace_back(entry);
    return entries;
}

// Titles of the reward bands in tree order, from the best rank down.
QStringList band_titles(const QWidget *modal) {
    QStringList found;
    for (const QLabel *title : modal->findChildren<QLabel *>(QStringLiteral("BandTitle")))
        found << title->text();
    return found;
}

// Pedestals from right to left, as the player reads them.
QStringList pedestals_right_to_left(const QWidget *modal) {
    QList<QWidget *> found;
    // The pattern is anchored at both ends, so it takes "Pedestal_1" but not the "PedestalName"
    // label inside it.
    for (QWidget *pedestal : modal->findChildren<QWidget *>(QRegularExpression("^Pedestal_\\d$")))
        found << pedestal;
    // A larger x lies further right and comes first. The positions are relative to the parent, so
    // the pedestals must share one, and the layout must have run: call settle() before.
    std::sort(found.begin(), found.end(), [](QWidget *a, QWidget *b) { return a->x() > b->x(); });
    QStringList names;
    // Cuts the nine characters of "Pedestal_" off the object name. "Pedestal_2" with the name
    // label "ب" becomes "2:ب".
    for (QWidget *pedestal : found)
        names << pedestal->objectName().mid(9) + u':' +
                     pedestal->findChild<QLabel *>(QStringLiteral("PedestalName"))->text();
    return names;
}

// One string for each listed row, its texts joined by a bar, such as "رتبه 4|د|15,000 امتیاز". A
// changed order or an extra text in a row shows up too.
QStringList rows(const QWidget *modal) {
    QStringList found;
    for (const QFrame *row : modal->findChildren<QFrame *>(QStringLiteral("LeaderboardRow")))
        found << HubFixture::texts(row).join(u'|');
    return found;
}

// Brings the widgets to rest before they are measured or searched. DeferredDelete is sent by name
// because processEvents() alone doesn't deliver it here, and a replaced widget would still be
// found. Several rounds are needed since one layout pass or deletion can post the next.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

// The first three slots check the pure rules for stages, banners and rank bands. The rest open the
// modals through the hub fixture, find their parts by object name and read back texts, places and
// handler calls. Opening a modal replaces the one before it, and the old one is deleted only when
// the event loop gets to it, hence the QPointers and the calls to settle().
class TestEventModals : public QObject {
    Q_OBJECT
  private slots:
    void stages_and_the_footer_follow_progress_and_claims() {
        struct Case {
            const char *what;
            LiveOpsEvent event;
            QList<StageState> states;
            Footer footer;
        };
        const QList<StageState> none;
        // The rebel hunt has stages at 5, 10 and 20 points. At 12 with r1 claimed, r2 is ready and
        // r3 is not, so the footer offers the claim. A claimed r3 at progress 0 stays claimed, but
        // the other two are still locked, so nothing is ready. An event without stages has nothing
        // left to claim and counts as all claimed. A leaderboard's template decides the footer
        // before any stage is looked at.
        const Case cases[] = {
            {"no standing: all locked",
             built_in("rebel_hunt_01"),
             {StageState::locked, StageState::locked, StageState::locked},
             Footer::nothing_ready},
            {"12 with r1 claimed",
             rebel_hunt_with({{"progress", 12}, {"progress_version", 4}, {"claimed_reward_ids", {"r1"}}}),
             {StageState::claimed, StageState::claimable, StageState::locked},
             Footer::claim_all},
            {"25, all claimed",
             rebel_hunt_with({{"progress", 25}, {"claimed_reward_ids", {"r1", "r2", "r3"}}}),
             {StageState::claimed, StageState::claimed, StageState::claimed},
             Footer::all_claimed},
            {"a claim below the progress still counts as claimed",
             rebel_hunt_with({{"progress", 0}, {"claimed_reward_ids", {"r3"}}}),
             {StageState::locked, StageState::locked, StageState::claimed},
             Footer::nothing_ready},
            {"no stages", LiveOpsEvent(json_of(R"({"event_id":"x","template":"MILESTONE"})")), none,
             Footer::all_claimed},
            {"a stage at 0 is ready at once",
             LiveOpsEvent(json_of(R"({"template":"TASK_LIST","rewards":[{"reward_id":"a","progress":0}]})")),
             {StageState::claimable},
             Footer::claim_all},
            {"a leaderboard's footer whatever its stages",
             LiveOpsEvent(
                 json_of(R"({"template":"LEADERBOARD","rewards":[{"reward_id":"a","progress":0}]})")),
             {StageState::claimable},
             Footer::leaderboard},
        };
        for (const Case &c : cases) {
            // Without a standing the stages are judged at progress 0 with no claims. That locks
            // the rebel hunt's stages, but a stage asking for 0 points is ready.
            const std::optional<LiveOpsProgress> standing = c.event.progress();
            const qint64 progress = standing ? standing->progress() : 0;
            const QStringList claimed = standing ? standing->claimed_reward_ids() : QStringList();
            QList<StageState> states;
            for (const LiveOpsReward &stage : c.event.rewards())
                states << EventChallengeRules::stage_state(stage, progress, claimed);
            QVERIFY2(states == c.states, c.what);
            // The footer rule gets the whole event and must find the standing itself, while the
            // stage rule is given progress and claims apart. Checking both on one event keeps them
            // in step.
            QVERIFY2(EventChallengeRules::footer_choice(c.event) == c.footer, c.what);
        }
        // The thick border marks a reached stage, claimed or not.
        const LiveOpsReward ten(json_of(R"({"reward_id":"r2","progress":10})"));
        // The bound is included: 10 of 10 points gives the width of 2, 9 gives 1.
        QCOMPARE(EventChallengeRules::stage_border_width(ten, 10), 2);
        QCOMPARE(EventChallengeRules::stage_border_width(ten, 9), 1);
    }

    void the_banner_follows_the_events_id_in_any_case() {
        struct Case {
            const char *id;
            bool hero_packaged;
            Banner banner;
        };
        // The palace words are tested before the rebel ones, so "rebel_palace" is a palace. Only
        // an id that matches neither group depends on the packaged hero picture: with it the
        // banner is the hero, without it the war one. The empty id takes this last path too, and
        // "Expedition_7" keeps its rebel banner although no hero picture is there.
        const Case cases[] = {
            {"Palace_Build_02", true, Banner::palace},
            {"CITY_BUILD", true, Banner::palace},
            {"rebel_palace", true, Banner::palace},
            {"rebel_hunt_01", true, Banner::rebel},
            {"Expedition_7", false, Banner::rebel},
            {"great_battle_bloodshed_01", true, Banner::hero},
            {"great_battle_bloodshed_01", false, Banner::war},
            {"", true, Banner::hero},
        };
        for (const Case &c : cases)
            QVERIFY2(EventChallengeRules::banner_for(QString::fromLatin1(c.id), c.hero_packaged) == c.banner,
                     c.id);
    }

    void the_rank_band_titles_by_first_and_last_rank() {
        struct Case {
            const char *band;
            QStringView title;
            QColor colour;
        };
        // Compared exactly with the colours the rule returns, so these components have to change
        // together with the rule's.
        const QColor silver = Theme::rgb(0.85, 0.88, 0.92);
        const QColor bronze = Theme::rgb(0.82, 0.55, 0.32);
        // A missing first rank counts as 1 and a missing last rank as the first. The gold title
        // needs 1 to 1: a band of 1 to 3 falls to the general medal. Rank 2 alone has a title
        // without a range, but rank 4 alone still reads "4 تا 4". The fixed titles are written
        // with Persian digits, while ranges built from numbers use Latin ones without grouping, as
        // in 1500.
        const Case cases[] = {
            {R"({"rank":1})", u"👑 رتبه ۱ (قهرمان بزرگ امپراتوری)", LiveOpsPalette::COLOR_GOLD_BRIGHT},
            {R"({})", u"👑 رتبه ۱ (قهرمان بزرگ امپراتوری)", LiveOpsPalette::COLOR_GOLD_BRIGHT},
            {R"({"rank":2})", u"🥈 رتبه ۲", silver},
            {R"({"rank":2,"rank_to":3})", u"🥈 رتبه‌های 2 تا 3", silver},
            {R"({"rank":1,"rank_to":3})", u"\U0001F396\uFE0F رتبه‌های 1 تا 3",
             LiveOpsPalette::COLOR_TEXT_LIGHT},
            {R"({"rank":4})", u"🥉 رتبه‌های 4 تا 4", bronze},
            {R"({"rank":4,"rank_to":10})", u"🥉 رتبه‌های 4 تا 10", bronze},
            {R"({"rank":1500,"rank_to":2000})", u"\U0001F396\uFE0F رتبه‌های 1500 تا 2000",
             LiveOpsPalette::COLOR_TEXT_LIGHT},
        };
        for (const Case &c : cases) {
            // Two steps as in the view: band_range() fills in missing ranks, then band_title()
            // picks text and colour from the pair.
            const LeaderboardRules::BandTitle title = LeaderboardRules::band_title(
                LeaderboardRules::band_range(LiveOpsRankReward(json_of(c.band))));
            QCOMPARE(title.text, c.title.toString());
            QCOMPARE(title.colour, c.colour);
        }
    }

    void the_built_in_rebel_hunt_shows_locked_stages_and_a_closed_footer() {
        HubFixture hub(QSize(412, 915), true);
        LiveOpsUI &ui = *hub.main->liveops.liveops_ui;
        ui.open_event_challenge_modal(built_in("rebel_hunt_01"), {}, {});
        // A QPointer turns null when the widget is deleted, which lets the test see the old modal
        // go after another has replaced it.
        QPointer<QWidget> modal = ui.challenge_modal;
        QVERIFY(modal);
        QCOMPARE(modal->objectName(), QStringLiteral("EventChallengeModal"));
        QCOMPARE(LayerHost::layer_of(modal), LayerHost::EVENT_CHALLENGE);
        // The packaged path is read from a property, so the right banner can be checked without
        // comparing pixels.
        QCOMPARE(
            modal->findChild<QWidget *>(QStringLiteral("BannerPicture"))->property("picture_path").toString(),
            QString::fromLatin1(LiveOpsUI::PATH_BANNER_REBEL));
        QCOMPARE(statuses(modal), QStringList({"🔒 قفل", "🔒 قفل", "🔒 قفل"}));
        const QStringList shown = HubFixture::texts(modal);
        // Stage numbers, thresholds, grouped amounts, the gift glyph for a reward without a
        // picture, the heading, the title and the way back must all be on show at once.
        for (const char *text : {"مرحله 1", "امتیاز: 5", "10,000", "امتیاز: 10", "15,000", "امتیاز: 20", "🎁",
                                 "100", "مسیر مراحل و جوایز", "سرکوب شورشیان مرزی", "← بازگشت"})
            QVERIFY2(shown.contains(QString::fromUtf8(text)), text);
        // Stage 1 at the right.
        QVERIFY(modal->findChild<QWidget *>("Stage_1")->x() > modal->findChild<QWidget *>("Stage_2")->x());
        // The closed footer gives its reason: nothing is ready yet. Further down the same disabled
        // button reads that all is claimed.
        QCOMPARE(footer(modal)->text(), QStringLiteral("هنوز جایزه‌ای آماده نیست"));
        QVERIFY(!footer(modal)->isEnabled());

        // Opening another replaces it; a press beside the panel does nothing.
        ui.open_event_challenge_modal(
            rebel_hunt_with({{"progress", 25}, {"claimed_reward_ids", {"r1", "r2", "r3"}}}), {}, {});
        // The replaced modal is hidden at once but still exists. It is deleted only when settle()
        // lets the event loop deliver the deletion, after which the QPointer is null.
        QVERIFY(modal->isHidden());
        settle();
        QVERIFY(!modal.data());
        // Counted over the whole main window, so an old modal left behind in any layer would show.
        QCOMPARE(hub.main->findChildren<QWidget *>(QStringLiteral("EventChallengeModal")).size(), 1);
        // The point (3, 3) is in the modal's corner, outside the panel. The press must neither
        // close the modal nor fall through it.
        QTest::mouseClick(ui.challenge_modal, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(ui.challenge_modal && ui.challenge_modal->isVisible());
        QCOMPARE(footer(ui.challenge_modal)->text(), QStringLiteral("همه جوایز دریافت شد"));
        QVERIFY(!footer(ui.challenge_modal)->isEnabled());
        ui.challenge_modal->findChild<QPushButton *>(QStringLiteral("ChallengeBack"))->click();
        QVERIFY(ui.challenge_modal->isHidden());
    }

    void on_a_phone_nothing_is_cut_and_the_pedestals_stand_apart() {
        HubFixture hub(QSize(412, 915));
        LiveOpsUI &ui = *hub.main->liveops.liveops_ui;
        // Lists the texts of visible labels and buttons that are narrower than their size hint,
        // that is, cut off. Labels with word wrap are left out because they grow in height
        // instead. Returning the texts and not a bool makes a failure name the cut ones.
        const auto whole = [](const QWidget *modal) {
            QStringList cut;
            for (const QLabel *label : modal->findChildren<QLabel *>())
                if (label->isVisible() && !label->wordWrap() && label->sizeHint().width() > label->width())
                    cut << label->text();
            for (const QPushButton *button : modal->findChildren<QPushButton *>())
                if (button->isVisible() && button->sizeHint().width() > button->width())
                    cut << button->text();
            return cut;
        };
        ui.open_event_challenge_modal(rebel_hunt_with({{"progress", 12}, {"claimed_reward_ids", {"r1"}}}), {},
                                      {});
        settle();
        QCOMPARE(whole(ui.challenge_modal), QStringList());
        // The row opens on stage 1, at its right end.
        auto *scroll = ui.challenge_modal->findChild<QScrollArea *>(QStringLiteral("StageScroll"));
        auto *first = ui.challenge_modal->findChild<QWidget *>(QStringLiteral("Stage_1"));
        // The first stage's rectangle in the viewport's coordinates. It has to lie wholly inside,
        // so the player sees stage 1 without scrolling.
        const QRect shown(first->mapTo(scroll->viewport(), QPoint(0, 0)), first->size());
        QVERIFY(scroll->viewport()->rect().contains(shown));

        // A long title and scores of up to seven digits, to press on the narrow width.
        ui.open_event_leaderboard_modal(
            QStringLiteral("great_battle_bloodshed_01"), QStringLiteral("کشتار بزرگ: نبرد ۳ روزه امپراتوری"),
            entries_of(
                R"([{"village_name":"دژ سیمرغ","score":1250000},{"village_name":"Tehran","score":975000},
                {"village_name":"کوه","score":50000}])"));
        settle();
        QCOMPARE(whole(ui.leaderboard_modal), QStringList());
        auto *podium = ui.leaderboard_modal->findChild<QWidget *>(QStringLiteral("Podium"));
        // Starts as a null rectangle, which intersects nothing, so the first pedestal passes. The
        // names below go from left to right, third, first, second, and so each one is compared
        // with its direct neighbour.
        QRect before;
        for (const char *name : {"Pedestal_3", "Pedestal_1", "Pedestal_2"}) {
            const QRect pedestal = podium->findChild<QWidget *>(QString::fromLatin1(name))->geometry();
            QVERIFY2(podium->rect().contains(pedestal), name);
            QVERIFY2(!pedestal.intersects(before), name);
            before = pedestal;
        }
        // Carries the podium's top right corner into the modal's coordinates. The panel's geometry
        // is given in its parent's, so the two can be compared only while the panel is a direct
        // child of the modal.
        QVERIFY(ui.leaderboard_modal->findChild<QWidget *>(QStringLiteral("Panel"))
                    ->geometry()
                    .contains(podium->mapTo(ui.leaderboard_modal, podium->rect().topRight())));
    }

    void on_a_wide_screen_the_banner_track_and_podium_keep_their_least_sizes() {
        HubFixture hub(QSize(1920, 1080));
        LiveOpsUI &ui = *hub.main->liveops.liveops_ui;
        // One stage and a very short description, so the content itself asks for little room and
        // the least sizes have to hold on their own.
        ui.open_event_challenge_modal(LiveOpsEvent(json_of(R"({"event_id":"short","description_key":"کوتاه",
            "rewards":[{"reward_id":"a","progress":1}]})")),
                                      {}, {});
        settle();
        QVERIFY(ui.challenge_modal->findChild<QWidget *>(QStringLiteral("ChallengeBanner"))->height() >= 160);
        QVERIFY(ui.challenge_modal->findChild<QWidget *>(QStringLiteral("StageScroll"))->height() >= 140);
        const QSize box = ui.challenge_modal->findChild<QWidget *>(QStringLiteral("Stage_1"))->size();
        QVERIFY(box.width() >= 130 && box.height() >= 120);
        // A single empty entry gives no pedestal, and the podium still has to keep its height.
        ui.open_event_leaderboard_modal(QStringLiteral("x"), QStringLiteral("x"), entries_of(R"([{}])"));
        settle();
        QVERIFY(ui.leaderboard_modal->findChild<QWidget *>(QStringLiteral("Podium"))->height() >= 200);
    }

    void the_claim_hands_over_id_and_version_and_closes_before_the_answer() {
        HubFixture hub;
        LiveOpsUI &ui = *hub.main->liveops.liveops_ui;
        struct Case {
            Json progress;
            std::optional<qint64> version;
        };
        // The same standing with and without a version. A missing version must arrive as no value,
        // not as 0, which the server could take for a real version.
        const Case cases[] = {
            {{{"progress", 12}, {"progress_version", 4}, {"claimed_reward_ids", {"r1"}}}, 4},
            {{{"progress", 12}, {"claimed_reward_ids", {"r1"}}}, std::nullopt},
        };
        for (const Case &c : cases) {
            QStringList claims;
            // Starts at -1, which no case expects. Were it empty, the second case would pass even
            // if the handler never set it.
            std::optional<qint64> handed = -1;
            ui.open_event_challenge_modal(rebel_hunt_with(c.progress),
                                          [&](const QString &id, std::optional<qint64> version) {
                                              claims << id;
                                              handed = version;
                                          },
                                          {});
            QPointer<QWidget> modal = ui.challenge_modal;
            QCOMPARE(statuses(modal), QStringList({"✓ دریافت شد", "✨ آماده دریافت", "🔒 قفل"}));
            QCOMPARE(footer(modal)->text(), QStringLiteral("🎁 دریافت همه جوایز آماده"));
            // The handler runs within the click and gives no answer of any kind. The modal is
            // hidden all the same, so closing can't depend on the server's reply.
            footer(modal)->click();
            QCOMPARE(claims, QStringList({"rebel_hunt_01"}));
            QCOMPARE(handed, c.version);
            QVERIFY(modal->isHidden());
        }
    }

    void the_time_pill_reads_the_end_and_a_leaderboard_footer_opens_the_board() {
        HubFixture hub;
        LiveOpsUI &ui = *hub.main->liveops.liveops_ui;
        // Looks the modal up anew at each call, since every opening below replaces the one before.
        const auto pill_text = [&] {
            return HubFixture::texts(
                       ui.challenge_modal->findChild<QWidget *>(QStringLiteral("ChallengeTimePill")))
                .join(u' ');
        };
        // Ended with a reached stage left: the claim stays open.
        ui.open_event_challenge_modal(
            LiveOpsEvent(
                json_of(R"({"event_id":"old","template":"MILESTONE","start_at":"2026-08-01T00:00:00Z",
                "end_at":"2026-09-01T00:00:00Z","rewards":[{"reward_id":"a","progress":3}],"progress":{"progress":3}})")),
            {}, {});
        QCOMPARE(pill_text(), QStringLiteral("⏳ به پایان رسیده"));
        // The end of the event doesn't close the footer: progress 3 has reached the stage at 3,
        // and the reward is unclaimed.
        QVERIFY(footer(ui.challenge_modal)->isEnabled());
        ui.open_event_challenge_modal(LiveOpsEvent(json_of(R"({"event_id":"ever","template":"MILESTONE"})")),
                                      {}, {});
        // An event without an end reads as unlimited, and one without a title gets the general
        // heading.
        QCOMPARE(pill_text(), QStringLiteral("⏳ نامحدود"));
        QVERIFY(ui.challenge_modal->findChild<QLabel *>(QStringLiteral("ChallengeTitle"))->text() ==
                QStringLiteral("جزئیات رویداد"));

        QStringList boards;
        ui.open_event_challenge_modal(built_in("great_battle_bloodshed_01"), {},
                                      [&](const QString &id) { boards << id; });
        QPointer<QWidget> modal = ui.challenge_modal;
        // For a leaderboard the footer leads to the board. It hides the modal and passes the
        // event's id to the second handler; the claim handler, empty here, is not needed.
        QCOMPARE(footer(modal)->text(), QStringLiteral("🏆 مشاهده جدول رتبه‌بندی"));
        footer(modal)->click();
        QVERIFY(modal->isHidden());
        QCOMPARE(boards, QStringList({"great_battle_bloodshed_01"}));
    }

    void through_the_hub_a_claim_answers_over_the_hub_and_the_board_opens_on_top() {
        HubFixture hub;
        // Progress 6 has passed the only stage at 5, so exactly one reward is ready. The version 9
        // is there to be found again in the claim's body.
        hub.serve_events(R"([{"event_id":"rebel_hunt_01","template":"MILESTONE","schema_version":1,
            "title_key":"سرکوب","start_at":"2026-08-01T00:00:00Z","end_at":"2026-10-01T00:00:00Z",
            "rewards":[{"reward_id":"r1","progress":5,"type":"wood","amount":10}],
            "progress":{"progress":6,"progress_version":9}}])");
        hub.fx.server.route("POST", "/api/v1/liveops/events/rebel_hunt_01/claim_all",
                            ScriptedResponse::json(200, R"({"count":1})"));
        QVERIFY(hub.open_hub(QStringLiteral("EVENT")));
        // Kept to be compared with the hub's later modal. After the claim only the address is
        // used, as the widget itself may be gone by then.
        QWidget *first_hub = hub.modal();
        QPushButton *details = nullptr;
        // Cards of other kinds of event use the same object name for their button, so the right
        // one is picked by its text.
        for (QPushButton *button : first_hub->findChildren<QPushButton *>(QStringLiteral("CardButton")))
            if (button->text() == QStringLiteral("مشاهده جزئیات و جوایز مرحله‌ای"))
                details = button;
        QVERIFY(details);
        details->click();
        LiveOpsUI &ui = *hub.main->liveops.liveops_ui;
        QPointer<QWidget> challenge = ui.challenge_modal;
        QVERIFY(challenge && challenge->isVisible());
        footer(challenge)->click();
        QVERIFY(challenge->isHidden());
        // The number in the toast is the "count" of the server's answer, and the toast appears
        // although the challenge modal has closed already.
        QVERIFY(
            HubFixture::wait_for([&] { return hub.toast().contains(QStringLiteral("1 جایزه دریافت شد")); }));
        // After the claim the hub is built anew. In between there may be no modal, so the pointer
        // is tested before it is compared with the old one.
        QVERIFY(HubFixture::wait_for([&] { return hub.modal() && hub.modal() != first_hub; }));
        QVERIFY(!challenge);
        Json sent;
        // Searches all requests for the POST. The hub is fetched again after the claim, so the
        // last request need not be the claim itself.
        for (const RecordedRequest &request : hub.fx.server.requests())
            if (request.method == "POST")
                sent = json_of(request.body);
        // The version shown to the player goes back as the expected one. Were the key missing, the
        // default of 0 would fail against 9.
        QCOMPARE(sent.value("expected_progress_version", 0), 9);

        // The board of a leaderboard card lies over the hub.
        hub.fx.server.route(
            "GET", "/api/v1/liveops/events/great_battle_bloodshed_01/leaderboard",
            ScriptedResponse::json(200, R"({"entries":[{"rank":1,"village_name":"سیمرغ","score":5}]})"));
        // Calls the hub directly with the event's id, and the board's modal is there once the task
        // has ended.
        QVERIFY(finish(hub.hub->_show_liveops_leaderboard(QStringLiteral("great_battle_bloodshed_01"))));
        QWidget *board = ui.leaderboard_modal;
        QVERIFY(board && board->isVisible());
        QCOMPARE(LayerHost::layer_of(board), LayerHost::EVENT_LEADERBOARD);
        // Among siblings Qt draws the later child on top, so a higher index means that the board
        // lies over the hub.
        QVERIFY(board->parentWidget()->children().indexOf(board) >
                board->parentWidget()->children().indexOf(hub.modal()));
        QCOMPARE(pedestals_right_to_left(board), QStringList({"1:سیمرغ"}));
    }

    void the_podium_takes_places_by_position_and_rows_mark_only_the_player() {
        HubFixture hub(QSize(1920, 1080));
        LiveOpsUI &ui = *hub.main->liveops.liveops_ui;
        struct Case {
            const char *what;
            const char *entries;
            QStringList pedestals;
            QStringList rows;
        };
        const Case cases[] = {
            {"one", R"([{"rank":1,"village_name":"الف","score":15000}])", {"1:الف"}, {}},
            {"two: second at the right",
             R"([{"village_name":"الف"},{"village_name":"ب"}])",
             {"2:ب", "1:الف"},
             {}},
            {"a tie for first keeps the list's places",
             R"([{"rank":1,"village_name":"الف","is_you":true},{"rank":1,"village_name":"ب"},{"rank":3},
                 {"rank":4,"score":12.9}])",
             {"2:ب", "1:الف", "3:قهرمان"},
             {"رتبه 4|بازیکن|12 امتیاز"}},
            {"an empty entry leaves its place out",
             R"([{"village_name":"الف"},{},{"village_name":"ج"}])",
             {"1:الف", "3:ج"},
             {}},
            {"the player's own row further down",
             R"([{"rank":1},{"rank":2},{"rank":3},{"rank":4,"village_name":"د","score":15000},
                 {"rank":5,"village_name":"من","score":7,"is_you":true}])",
             {"2:قهرمان", "1:قهرمان", "3:قهرمان"},
             {"رتبه 4|د|15,000 امتیاز", "رتبه 5|من (شما)|7 امتیاز"}},
        };
        // Each opening replaces the last board. Without settle() the widgets of the old one could
        // still be found and the new pedestals would not have their places yet.
        for (const Case &c : cases) {
            ui.open_event_leaderboard_modal(QStringLiteral("x"), QStringLiteral("x"), entries_of(c.entries));
            settle();
            QVERIFY2(pedestals_right_to_left(ui.leaderboard_modal) == c.pedestals, c.what);
            QVERIFY2(rows(ui.leaderboard_modal) == c.rows, c.what);
        }
        // Whatever the rest, the pedestals stand centred on the podium.
        ui.open_event_leaderboard_modal(QStringLiteral("x"), QStringLiteral("x"),
                                        entries_of(R"([{"village_name":"الف","score":15000}])"));
        settle();
        auto *podium = ui.leaderboard_modal->findChild<QWidget *>(QStringLiteral("Podium"));
        auto *winner = podium->findChild<QWidget *>(QStringLiteral("Pedestal_1"));
        // The free side places must not push a lone winner off the middle. Two pixels are allowed
        // because centres are rounded to whole numbers.
        QVERIFY(qAbs(winner->geometry().center().x() - podium->rect().center().x()) <= 2);
        QVERIFY(HubFixture::texts(winner).contains("15,000 امتیاز"));
        // The player's row is green, a row of another the card's.
        ui.open_event_leaderboard_modal(QStringLiteral("x"), QStringLiteral("x"),
                                        entries_of(R"([{},{},{},{"is_you":true},{}])"));
        // Of the five entries the first three belong to the podium, which leaves two rows: index 0
        // is the player, index 1 another. The last entry is empty and still gets a row, unlike an
        // empty one on the podium.
        const QList<QFrame *> listed =
            ui.leaderboard_modal->findChildren<QFrame *>(QStringLiteral("LeaderboardRow"));
        // The border colour comes from the style recorded on the frame, so nothing has to be
        // painted for the check.
        QCOMPARE(ControlTheme::record(listed[0]).style(ThemeRecord::StyleRole::panel)->border_color,
                 LiveOpsPalette::COLOR_SUCCESS);
        QCOMPARE(ControlTheme::record(listed[1]).style(ThemeRecord::StyleRole::panel)->border_color,
                 LiveOpsPalette::COLOR_CARD_BORDER);
    }

    void the_rewards_tab_shows_the_events_bands_or_the_built_in_ones_and_is_kept() {
        HubFixture hub;
        LiveOpsUI &ui = *hub.main->liveops.liveops_ui;
        hub.main->show();
        // An event the service does not list: no time pill, the built-in bands.
        ui.open_event_leaderboard_modal(QStringLiteral("gone"), QStringLiteral("رویداد ویژه"), {});
        // The id is unknown to the service, so the title given by the caller is all the modal has
        // for its heading. An empty list of entries shows a card of its own on the ranking tab.
        QWidget *modal = ui.leaderboard_modal;
        QCOMPARE(LayerHost::layer_of(modal), LayerHost::EVENT_LEADERBOARD);
        QVERIFY(!modal->findChild<QWidget *>(QStringLiteral("LeaderboardTimePill")));
        QVERIFY(HubFixture::texts(modal).contains("جدول رتبه‌بندی - رویداد ویژه"));
        QVERIFY(modal->findChild<QWidget *>(QStringLiteral("LeaderboardEmpty")));
        QVERIFY(modal->findChild<QPushButton *>(QStringLiteral("Tab_ranking"))->isChecked());
        modal->findChild<QPushButton *>(QStringLiteral("Tab_rewards"))->click();
        // Changing the tab replaces the content, and findChild() would also find parts that still
        // wait for their deletion.
        settle();
        QVERIFY(!modal->findChild<QWidget *>(QStringLiteral("LeaderboardEmpty")));
        QVERIFY(!modal->findChild<QPushButton *>(QStringLiteral("Tab_ranking"))->isChecked());
        // These titles are fixed texts with Persian digits. The listed event further down has
        // bands of its own, whose titles are built from their ranks with Latin digits, so the two
        // sources can be told apart.
        QCOMPARE(band_titles(modal),
                 QStringList({"👑 رتبه ۱ (قهرمان بزرگ)", "🥈 رتبه‌های ۲ تا ۳",
                              "🥉 رتبه‌های ۴ تا ۱۰", "📜 رتبه‌های ۱۱ تا ۵۰",
                              "🪙 رتبه‌های ۵۱ تا ۱۰۰"}));
        modal->findChild<QPushButton *>(QStringLiteral("LeaderboardClose"))->click();
        QVERIFY(modal->isHidden());

        // The next board, of a listed event, opens on the rewards tab.
        ui.open_event_leaderboard_modal(QStringLiteral("great_battle_bloodshed_01"), QStringLiteral("کشتار"),
                                        {});
        // The modal is a new one and must be fetched again. The chosen tab outlives it because it
        // is kept in the LiveOpsUI and not in the modal.
        modal = ui.leaderboard_modal;
        QVERIFY(modal->findChild<QPushButton *>(QStringLiteral("Tab_rewards"))->isChecked());
        // Only an event the service lists has an end to count down to, so the pill that was absent
        // for "gone" is here.
        QCOMPARE(
            HubFixture::texts(modal->findChild<QWidget *>(QStringLiteral("LeaderboardTimePill"))).join(u' '),
            QStringLiteral("⏳ زمان باقی‌مانده: 2 روز و 0 ساعت"));
        // Titles come from the same rule as in the band cases above: 1 to 1, 2 to 3 and 4 to 10
        // have their own, and the bands from 11 on share the general medal.
        QCOMPARE(
            band_titles(modal),
            QStringList({"👑 رتبه ۱ (قهرمان بزرگ امپراتوری)", "🥈 رتبه‌های 2 تا 3",
                         "🥉 رتبه‌های 4 تا 10", "\U0001F396\uFE0F رتبه‌های 11 تا 50",
                         "\U0001F396\uFE0F رتبه‌های 51 تا 100"}));
        const QStringList shown = HubFixture::texts(modal);
        for (const char *text : {"500,000 طلا", "250,000 طلا", "100,000 طلا", "50,000 طلا", "20,000 طلا"})
            QVERIFY2(shown.contains(QString::fromUtf8(text)), text);
        // The note repeats the prize of the first band, 500,000, with the amount grouped as in the
        // list.
        QVERIFY(shown.contains("پاداش نهایی پایان رویداد: 500,000 سکه طلا که مستقیماً به خزانه واریز "
                               "می‌گردد."));
        // Back on the ranking tab: the empty card again.
        modal->findChild<QPushButton *>(QStringLiteral("Tab_ranking"))->click();
        settle();
        QVERIFY(modal->findChild<QWidget *>(QStringLiteral("LeaderboardEmpty")));
        // The click writes the choice back to the LiveOpsUI, so the next board would open on the
        // ranking again.
        QCOMPARE(ui.active_leaderboard_tab, QStringLiteral("ranking"));
    }
};

// A QApplication is needed for the modals, their layouts and the simulated mouse press.
QTEST_MAIN(TestEventModals)
#include "test_event_modals.moc"
