// The player-profile opener (the record shown at once, the server's fresh
// figures after, stale answers dropped) and the map's details requests:
// a signed-in rebel's forecast popup, everything else a profile.
#include "fixture_dispatch.h"

#include "kit/LayerHost.h"
#include "kit/RebelCards.h"
#include "military/PlayerProfileOpener.h"
#include "military/RebelPreview.h"
#include "military/RebelPreviewPopup.h"
#include "state/GameManager.h"
#include "tests/support/TaskRunner.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;

// Turns a task without a result into one that yields true, so that wait() on a PendingTask<bool>
// can be verified. The inner task is moved into the coroutine, which keeps it alive until it ends;
// true is reached only if it ends without throwing.
QCoro::Task<bool> finished(QCoro::Task<> task) {
    co_await std::move(task);
    co_return true;
}

// The details modal as the hooks see it: what it was asked to show, and
// whether it shows.
struct DetailsModal {
    // Each record passed to the show hook is kept in order, so tests can check how many times the
    // modal was filled as well as what it showed last.
    std::vector<Json> shown;
    bool visible = false;
    QString shown_id;
    // The hooks capture this object by address, so it must stay in place for as long as they can
    // be called. Showing a record makes the modal visible; nothing here hides it again, so a test
    // that needs it closed clears visible itself.
    void attach(MainContext &main) {
        main.hooks.show_village_details = [this](const Json &record) {
            shown.push_back(record);
            visible = true;
            // A record without an id leaves an empty string here, which the id hook then reports
            // as no player.
            shown_id = QString::fromStdString(record.value("id", std::string()));
        };
        main.hooks.village_details_visible = [this] { return visible; };
        // The id is given only while the modal is visible, so a closed modal looks the same as one
        // that shows no player.
        main.hooks.village_details_player_id = [this] { return visible ? shown_id : QString(); };
    }
    QString last_name() const {
        return shown.empty() ? QString() : QString::fromStdString(shown.back().value("name", std::string()));
    }
};

// Collects the label texts in the order findChildren() gives them, so the comparisons also check
// the order of the cards. A null grid gives an empty list, the same as a grid without cards.
QStringList texts_of(QWidget *grid, const char *name) {
    QStringList texts;
    if (!grid)
        return texts;
    for (QLabel *label : grid->findChildren<QLabel *>(QLatin1StringView(name)))
        texts.append(label->text());
    return texts;
}

} // namespace

class TestProfileAndPreview : public QObject {
    Q_OBJECT
  private slots:
    // Each opening shows its given record at once, which makes two. When both answers are
    // released, only p2's may be added, which makes three; p1's answer no longer matches the
    // player on show.
    void signed_in_a_later_player_drops_the_earlier_answer() {
        DispatchFixture f(true);
        DetailsModal details;
        details.attach(*f.main);
        PlayerProfileOpener &opener = f.main->profile_opener();
        f.server.route("GET", "/api/v1/players/p1/profile",
                       ScriptedResponse::held_until_released(200, R"({"id": "p1", "name": "A تازه"})"));
        f.server.route("GET", "/api/v1/players/p2/profile",
                       ScriptedResponse::held_until_released(200, R"({"id": "p2", "name": "B تازه"})"));
        PendingTask<bool> first(finished(opener.show_player_profile(Json{{"id", "p1"}, {"name", "A"}})));
        PendingTask<bool> second(finished(opener.show_player_profile(Json{{"id", "p2"}, {"name", "B"}})));
        // Both requests must be waiting at the server before either is answered, so that p1's
        // answer surely arrives after the modal has moved on to p2.
        QVERIFY(QTest::qWaitFor([&] { return f.server.held_count() == 2; }));
        f.server.release_held();
        QVERIFY(first.wait());
        QVERIFY(second.wait());
        QCOMPARE(details.shown.size(), size_t(3));
        QCOMPARE(details.last_name(), QStringLiteral("B تازه"));
        // Neither the given records nor the answers carry a profile_type, so the opener has to add
        // it to the early and the fresh record alike.
        for (const Json &record : details.shown)
            QCOMPARE(QString::fromStdString(record.value("profile_type", std::string())),
                     QStringLiteral("player"));
    }

    // In both rows p1's answer arrives while the modal is open but on something else. Being
    // visible is therefore not enough for an answer to be applied: the id on show must match too.
    void signed_in_a_late_answer_keeps_the_view_the_modal_moved_to_data() {
        QTest::addColumn<bool>("to_own_profile");
        QTest::addColumn<QString>("shown_last");
        QTest::newRow("the own profile") << true << QStringLiteral("من");
        QTest::newRow("an alliance") << false << QStringLiteral("A");
    }
    void signed_in_a_late_answer_keeps_the_view_the_modal_moved_to() {
        QFETCH(bool, to_own_profile);
        QFETCH(QString, shown_last);
        DispatchFixture f(true);
        DetailsModal details;
        details.attach(*f.main);
        f.server.route("GET", "/api/v1/players/p1/profile",
                       ScriptedResponse::held_until_released(200, R"({"id": "p1", "name": "A تازه"})"));
        PlayerProfileOpener &opener = f.main->profile_opener();
        PendingTask<bool> first(finished(opener.show_player_profile(Json{{"id", "p1"}, {"name", "A"}})));
        // The view may move only once p1's request is on its way; otherwise the answer would not
        // be a late one.
        QVERIFY(QTest::qWaitFor([&] { return f.server.held_count() == 1; }));
        // The own profile is shown through the opener and becomes the last record. The alliance is
        // only simulated by clearing the id, which adds no record, so the last name remains the A
        // given at the start.
        if (to_own_profile)
            QVERIFY(PendingTask<bool>(
                        finished(opener.show_player_profile(Json{{"id", "player"}, {"name", "من"}})))
                        .wait());
        else
            details.shown_id.clear(); // the alliance view names no player
        f.server.release_held();
        QVERIFY(first.wait());
        QCOMPARE(details.last_name(), shown_last);
    }

    void signed_in_what_is_not_fetched_or_not_applied_data() {
        QTest::addColumn<QByteArray>("player");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("close_first");
        QTest::addColumn<int>("fetches");
        QTest::addColumn<QString>("shown_last");
        // Here and in the row without an id there is nothing to ask the server for, so the given
        // record is all that shows. The status in these two rows plays no part.
        QTest::newRow("the own village")
            << QByteArray(R"({"id": "player", "name": "من"})") << 200 << false << 0 << "من";
        QTest::newRow("no id") << QByteArray(R"({"name": "بی‌نام"})") << 200 << false << 0
                               << "بی‌نام";
        // A failed fetch is still one request, but the record shown at the start stays, with no
        // message about the failure.
        QTest::newRow("a failed fetch")
            << QByteArray(R"({"id": "p1", "name": "A"})") << 500 << false << 1 << "A";
        QTest::newRow("closed before the answer")
            << QByteArray(R"({"id": "p1", "name": "A"})") << 200 << true << 1 << "A";
        // The counterpart to the rows above: the same player with a good answer and the modal
        // still open, so the fresh name replaces the given one.
        QTest::newRow("applied") << QByteArray(R"({"id": "p1", "name": "A"})") << 200 << false << 1
                                 << "A تازه";
    }
    void signed_in_what_is_not_fetched_or_not_applied() {
        QFETCH(QByteArray, player);
        QFETCH(int, status);
        QFETCH(bool, close_first);
        QFETCH(int, fetches);
        QFETCH(QString, shown_last);
        DispatchFixture f(true);
        DetailsModal details;
        details.attach(*f.main);
        f.server.route("GET", "/api/v1/players/p1/profile",
                       ScriptedResponse::json(status, R"({"id": "p1", "name": "A تازه"})"));
        // This held answer has to win over the one routed just above for the same path, or the
        // wait for a held request below would fail.
        if (close_first)
            f.server.route("GET", "/api/v1/players/p1/profile",
                           ScriptedResponse::held_until_released(200, R"({"id": "p1", "name": "A تازه"})"));
        // Requests made before this point are dropped, so the count below starts with the profile
        // call.
        f.server.clear_requests();
        PendingTask<bool> task(
            finished(f.main->profile_opener().show_player_profile(Json::parse(player.toStdString()))));
        if (close_first) {
            // The modal is closed only after the request has reached the server. Closing it
            // earlier would test whether a fetch starts, not whether its answer is applied.
            QVERIFY(QTest::qWaitFor([&] { return f.server.held_count() == 1; }));
            details.visible = false;
            f.server.release_held();
        }
        QVERIFY(task.wait());
        // Only player paths are counted, so other requests the signed-in game may send do not
        // disturb the result.
        int sent = 0;
        for (const RecordedRequest &request : f.server.requests())
            sent += request.path().startsWith("/api/v1/players/") ? 1 : 0;
        QCOMPARE(sent, fetches);
        QCOMPARE(details.last_name(), shown_last);
        QCOMPARE(f.message(), QString());
    }

    void signed_out_the_local_game_knows_the_player_better() {
        DispatchFixture f;
        DetailsModal details;
        details.attach(*f.main);
        // The directory must hold a player before begin() is dereferenced on the next line.
        QVERIFY(!f.gm->state->player_directory.empty());
        const auto known = f.gm->state->player_directory.begin();
        // The id is known but the name is out of date: the local directory's name must replace the
        // one passed in.
        f.main->show_player_profile(Json{{"id", known->first.toStdString()}, {"name", "نام کهنه"}});
        QCOMPARE(details.last_name(), known->second->name);
        QCOMPARE(QString::fromStdString(details.shown.back().value("profile_type", std::string())),
                 QStringLiteral("player"));
        // An unknown id keeps the name it came with, but its profile_type is still overwritten:
        // rebel goes in and player comes out.
        f.main->show_player_profile(Json{{"id", "nobody"}, {"name", "غریبه"}, {"profile_type", "rebel"}});
        QCOMPARE(details.last_name(), QStringLiteral("غریبه"));
        QCOMPARE(QString::fromStdString(details.shown.back().value("profile_type", std::string())),
                 QStringLiteral("player"));
        // A rebel asked about signed out is the game's copy of it, as a
        // player's profile, with no request.
        const std::optional<PlayerProfile> local = f.gm->get_player_profile(QStringLiteral("rebel_3"));
        // The optional must hold a profile before its name is read below.
        QVERIFY(local);
        auto rebel = DispatchFixture::site(QPoint(5, 6), "rebel_3", "شورشیان کوه");
        rebel->is_rebel = true;
        f.main->_on_request_village_details(rebel);
        QCOMPARE(details.last_name(), local->name);
        // The count covers the whole test, so the two profiles opened earlier sent nothing either.
        QCOMPARE(f.server.request_count(), 0);
        QVERIFY(!f.main->rebel_preview().popup());
    }

    // No record is passed in, only an id, so nothing can show until a source has answered. The
    // three cases run in one fixture, and the list of shown records is emptied or found empty
    // before each.
    void by_id_the_server_then_the_local_game_then_nothing() {
        DispatchFixture f(true);
        DetailsModal details;
        details.attach(*f.main);
        const auto known = f.gm->state->player_directory.begin();
        const QString known_id = known->first;
        // The server fails: the local game's copy shows instead.
        f.server.route("GET", QByteArray("/api/v1/players/") + known_id.toUtf8() + "/profile",
                       ScriptedResponse::json(500, "{}"));
        PendingTask<bool> local(finished(f.main->profile_opener()._open_player_profile_by_id(known_id)));
        QVERIFY(local.wait());
        // The modal may be filled after the task itself has ended, so the check waits for the
        // first record.
        QTRY_VERIFY(!details.shown.empty());
        QCOMPARE(QString::fromStdString(details.shown.front().value("name", std::string())),
                 known->second->name);
        // Nobody knows the id: nothing shows, and no message.
        details.shown.clear();
        f.server.route("GET", "/api/v1/players/nobody/profile",
                       ScriptedResponse::json(404, R"({"detail": "PLAYER_NOT_FOUND"})"));
        // The server answers 404 and the local game has no such player either, so both sources are
        // used up. The task still ends normally.
        PendingTask<bool> unknown(finished(f.main->profile_opener()._open_player_profile_by_id("nobody")));
        QVERIFY(unknown.wait());
        QVERIFY(details.shown.empty());
        QCOMPARE(f.message(), QString());
        // The server knows it: its answer is the profile.
        f.server.route("GET", "/api/v1/players/p5/profile",
                       ScriptedResponse::json(200, R"({"id": "p5", "name": "پنجمی"})"));
        PendingTask<bool> served(finished(f.main->profile_opener()._open_player_profile_by_id("p5")));
        QVERIFY(served.wait());
        QTRY_VERIFY(!details.shown.empty());
        // Reading the first record, not the last, also shows that no placeholder came before the
        // server's answer.
        QCOMPARE(QString::fromStdString(details.shown.front().value("name", std::string())),
                 QStringLiteral("پنجمی"));
    }

    void the_forecast_reads_its_defaults_and_tiers_data() {
        QTest::addColumn<QByteArray>("preview");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("drop_line");
        // A card shows the drop chance times the tier's share: 0.25 × 0.6 gives 15.0 and 0.25 ×
        // 0.4 gives 10.0. Tier 3 has a share of 0 and gets no card. In the drop line, 1500
        // experience is shortened to 1.5k.
        QTest::newRow("three tiers, one empty")
            << QByteArray(R"({"item_drop_chance": 0.25, "item_tier_chances": {"1": 0.6, "2": 0.4, "3": 0},
                             "max_xp": 1500})")
            << QStringList({"رتبه I", "رتبه II"}) << QStringList({"15.0٪", "10.0٪"})
            << "احتمال کلی افت آیتم: 25٪   |   تجربه: 1.5k";
        // The JSON lists 2 before 10, and ordered_json keeps that order, yet the card for 10 must
        // come first because the keys are compared as text. Tier 10 is captioned with its digits,
        // not a Roman numeral. The missing max_xp reads as 0.
        QTest::newRow("keys in text order")
            << QByteArray(R"({"item_drop_chance": 1, "item_tier_chances": {"2": 0.5, "10": 0.5}})")
            << QStringList({"رتبه 10", "رتبه II"}) << QStringList({"50.0٪", "50.0٪"})
            << "احتمال کلی افت آیتم: 100٪   |   تجربه: 0";
        // A string for a number, an array for an object and a null must all fall back to defaults
        // without throwing.
        QTest::newRow("wrong kinds are defaults")
            << QByteArray(R"({"item_drop_chance": "high", "item_tier_chances": [1, 2], "max_xp": null})")
            << QStringList() << QStringList() << "احتمال کلی افت آیتم: 0٪   |   تجربه: 0";
    }
    void the_forecast_reads_its_defaults_and_tiers() {
        QFETCH(QByteArray, preview);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, values);
        QFETCH(QString, drop_line);
        const RebelPreview read = RebelPreview::from_json(Json::parse(preview.toStdString()));
        QStringList shown_captions;
        QStringList shown_values;
        for (const RebelPreview::TierCard &card : read.tier_cards()) {
            shown_captions.append(card.caption);
            shown_values.append(card.value);
        }
        QCOMPARE(shown_captions, captions);
        QCOMPARE(shown_values, values);
        QCOMPARE(read.drop_line(), drop_line);
        // No row gives a level or a risk, so these are the defaults in every case: level 1 and the
        // recommended risk.
        QCOMPARE(read.level, 1);
        QCOMPARE(read.risk, QStringLiteral("recommended"));
        QCOMPARE(_rebel_risk_display(read.risk).text, QStringLiteral("توصیه‌شده"));
        QCOMPARE(_rebel_risk_display(QStringLiteral("dangerous")).text, QStringLiteral("خطرناک"));
    }

    void signed_in_a_rebel_shows_its_forecast() {
        DispatchFixture f(true);
        f.server.route("POST", "/api/v1/rebels/preview", ScriptedResponse::json(200, R"({"preview": {
            "level": 7, "power": 12000, "player_power": 9000, "risk": "risky", "recommended_power": 15000,
            "troops": {"spearman": 120, "ghost_unit": 3}, "resource_reward": {"iron": 800},
            "item_drop_chance": 0.25, "item_tier_chances": {"1": 0.6, "2": 0.4, "3": 0}}})"));
        auto rebel = DispatchFixture::site(QPoint(12, -7), "rebel_4", "شورشیان دره");
        rebel->is_rebel = true;
        f.main->_on_request_village_details(rebel);
        QTRY_VERIFY(f.main->rebel_preview().popup());
        QWidget *popup = f.main->rebel_preview().popup();
        QCOMPARE(popup->objectName(), QStringLiteral("RebelPreviewPopup"));
        QCOMPARE(LayerHost::layer_of(popup), LayerHost::REBEL_PREVIEW);
        // While the forecast is open, the village underneath must not react to gestures.
        QVERIFY(f.main->_village_gestures_blocked());
        // The request names the rebel by its coordinates alone, without the id. The body is
        // compared as text, so the order of the keys counts too.
        QCOMPARE(QString::fromStdString(f.sent_body("/api/v1/rebels/preview").dump()),
                 QStringLiteral(R"({"x":12,"y":-7})"));
        QCOMPARE(BuildingPagesFixture::text(popup, "Heading"), QStringLiteral("شورشی سطح 7"));
        QCOMPARE(BuildingPagesFixture::text(popup, "VerdictLine"),
                 QStringLiteral("پیش‌بینی نتیجه: پرریسک"));
        // The rebel's power comes first and the player's second, both shortened: 12000 to 12k and
        // 9000 to 9k.
        QCOMPARE(BuildingPagesFixture::text(popup, "PowerLine"),
                 QStringLiteral("قدرت شورشی: 12k   |   قدرت شما: 9k"));
        QWidget *troops = popup->findChild<QWidget *>(QStringLiteral("TroopGrid"));
        // A unit found in the game data is captioned with its name. One the data does not know
        // keeps its raw id and its card, so no troops vanish from the forecast.
        QCOMPARE(
            texts_of(troops, "RebelCardCaption"),
            QStringList({f.data.find_unit(QStringLiteral("spearman"))->name, QStringLiteral("ghost_unit")}));
        QCOMPARE(texts_of(troops, "RebelCardValue"), QStringList({"120", "3"}));
        // Every resource has its card, 0 where the answer gives none.
        QWidget *rewards = popup->findChild<QWidget *>(QStringLiteral("RewardGrid"));
        // Only iron is in the answer; it takes the third of the four cards, in a fixed order that
        // does not depend on the answer.
        QCOMPARE(texts_of(rewards, "RebelCardValue"), QStringList({"0", "0", "800", "0"}));
        QWidget *tiers = popup->findChild<QWidget *>(QStringLiteral("TierGrid"));
        QCOMPARE(texts_of(tiers, "RebelCardValue"), QStringList({"15.0٪", "10.0٪"}));
        QCOMPARE(BuildingPagesFixture::text(popup, "DropLine"),
                 QStringLiteral("احتمال کلی افت آیتم: 25٪   |   تجربه: 0"));

        // A second answer replaces the popup: never two.
        f.main->_on_request_village_details(rebel);
        // The old popup is still there until the second answer arrives, so the wait is for a
        // different pointer, not just for any popup.
        QTRY_VERIFY(f.main->rebel_preview().popup() && f.main->rebel_preview().popup() != popup);
        // A replaced popup may remain a child of the main window for a moment, so the children are
        // counted after things have settled.
        f.settle();
        QCOMPARE(
            f.main->findChildren<QWidget *>(QStringLiteral("RebelPreviewPopup"), Qt::FindDirectChildrenOnly)
                .size(),
            1);

        // Its attack leads into the dispatch modal on the same rebel.
        f.main->rebel_preview().popup()->findChild<QPushButton *>(QStringLiteral("AttackButton"))->click();
        f.settle();
        QVERIFY(!f.main->rebel_preview().popup());
        QVERIFY(f.modal().modal_bg);
        // The preview answer holds no name, so the title shows that the site clicked on the map
        // was carried through to the dispatch modal.
        QCOMPARE(f.modal().title_label->text(), QStringLiteral("حمله به شورشیان دره"));
    }

    // A caption that wraps to two lines still sits below its card's picture,
    // beside cards whose captions take one line.
    void a_wrapped_caption_stays_below_its_picture() {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        // The three cards share a row 412 pixels wide, which leaves little room for each caption.
        // The zero-width non-joiner in the middle one separates letters without adding a space.
        const QStringList captions = {QStringLiteral("سپردار"), QStringLiteral("شمشیرزن (قیچی\u200cدار)"),
                                      QStringLiteral("سوار سبک (آغاجری)")};
        QList<QWidget *> cards;
        for (const QString &caption : captions)
            cards.append(_build_rebel_preview_card(QPixmap(), caption, QStringLiteral("40"),
                                                   QStringLiteral("?"), QColor(200, 60, 40)));
        column->addWidget(_build_rebel_card_grid(cards));
        // The stretch takes up the spare height of the window. Without it the grid could be pulled
        // taller, and a caption given too little room would go unnoticed.
        column->addStretch(1);
        window.resize(412, 600);
        window.show();
        // The geometry checked below is settled only once the window has been shown and its
        // layouts have run.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (QWidget *card : cards) {
            auto *frame = card->findChild<QWidget *>(QStringLiteral("RebelCardFrame"));
            auto *caption = card->findChild<QLabel *>(QStringLiteral("RebelCardCaption"));
            auto *value = card->findChild<QLabel *>(QStringLiteral("RebelCardValue"));
            // QRect::bottom() is the last row inside the rectangle, so a strictly greater top
            // means that the picture and the caption share no row of pixels.
            QVERIFY2(caption->geometry().top() > frame->geometry().bottom(), qPrintable(caption->text()));
            // heightForWidth() gives the height the wrapped text needs at the width the label
            // really got. Anything less would cut off the second line.
            QVERIFY2(caption->height() >= caption->heightForWidth(caption->width()),
                     qPrintable(caption->text()));
            QVERIFY2(value->geometry().top() > caption->geometry().bottom(), qPrintable(caption->text()));
        }
    }

    void signed_in_a_refused_forecast_says_why_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // When the answer has a detail, that text is the message; without one, the message is
        // built from the status, as in the 503 row.
        QTest::newRow("the server's reason")
            << 404 << QByteArray(R"({"detail": "REBEL_NOT_FOUND"})") << "REBEL_NOT_FOUND";
        QTest::newRow("the status") << 503 << QByteArray("{}") << "خطای سرور (503)";
    }
    void signed_in_a_refused_forecast_says_why() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        DispatchFixture f(true);
        f.server.route("POST", "/api/v1/rebels/preview", ScriptedResponse::json(status, body));
        auto rebel = DispatchFixture::site(QPoint(1, 2), "rebel_1", "شورشی");
        rebel->is_rebel = true;
        f.main->_on_request_village_details(rebel);
        // The refusal arrives later, so the message is waited for first. By then the answer has
        // been handled, and a missing popup means that none was opened for it.
        QTRY_COMPARE(f.message(), message);
        QVERIFY(!f.main->rebel_preview().popup());
    }

    void the_attack_without_a_camp_ground_closes_the_forecast_and_says_why() {
        DispatchFixture f(true);
        // Level 0 stands for a camp ground that is not built, which is what makes the dispatch
        // refuse below.
        f.set_level("CampGround", 0);
        DispatchTarget rebel =
            DispatchTarget::of_site(DispatchFixture::site(QPoint(1, 2), "rebel_1", "شورشی"));
        // The popup is built directly from a default preview, with no request. It therefore also
        // shows how an empty forecast looks: the recommended verdict and no troop cards.
        f.main->rebel_preview()._build_rebel_preview_popup(rebel, RebelPreview{});
        f.settle();
        QCOMPARE(BuildingPagesFixture::text(f.main->rebel_preview().popup(), "VerdictLine"),
                 QStringLiteral("پیش‌بینی نتیجه: توصیه‌شده"));
        QVERIFY(texts_of(f.main->rebel_preview().popup()->findChild<QWidget *>(QStringLiteral("TroopGrid")),
                         "RebelCardValue")
                    .isEmpty());
        f.main->rebel_preview().popup()->findChild<QPushButton *>(QStringLiteral("AttackButton"))->click();
        f.settle();
        // The forecast closes although the dispatch is refused, so the message is not left behind
        // an open popup.
        QVERIFY(!f.main->rebel_preview().popup());
        QVERIFY(!f.modal().modal_bg);
        // Only the start of the message is compared, so the rest of its wording may change without
        // breaking this test.
        QVERIFY(f.message().startsWith(QStringLiteral("برای اعزام نیرو")));
    }
};

// This defines main(), so the test has to be built as a program of its own, apart from other tests
// that use the same macro.
QTEST_MAIN(TestProfileAndPreview)
#include "test_profile_and_preview.moc"
