// The member page's sections signed in, against the fake game server: the
// rank lookup, the server-only fields of the overview, the member actions'
// requests, answering join requests, the support figures and recall,
// leaving, and the sections' fit on a phone and a desktop.
#include "fixture_alliance.h"

#include "online/OnlineClient.h"

#include <QPushButton>
#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;

// Kept without the query, because requests_to compares only the path; the_rank checks the query on
// its own.
const QByteArray RANKINGS = "/api/v1/rankings";

QByteArray body(const Json &json) {
    return QByteArray::fromStdString(json.dump());
}

// The viewer "p1" in `role` over `count` members: p2 an officer, p3 a
// deputy, the rest plain members, every third one online.
Json server_alliance(const char *role = "leader", int count = 4) {
    Json members = Json::array();
    for (int n = 1; n <= count; ++n) {
        // p1 is the viewer and takes the given role; with the default count of 4 only p4 is a
        // plain member, so tests use him wherever they need one.
        const char *member_role = n == 1 ? role : n == 2 ? "officer" : n == 3 ? "deputy" : "member";
        // n % 3 == 0 puts p3 online in the list of 4, and ten members in the list of 30. Power
        // grows with the number, so p4 has 4000.
        members.push_back({{"id", "p" + std::to_string(n)},
                           {"name", "بازیکن " + std::to_string(n)},
                           {"role", member_role},
                           {"power", 1000 * n},
                           {"online", n % 3 == 0},
                           {"last_seen_unix", 1'700'000'000}});
    }
    return Json{{"id", "al_7"},       {"name", "یاران مهر"},       {"tag", "MEHR"},
                {"members", members}, {"requests", Json::array()}, {"messages", Json::array()},
                {"viewer_role", role}};
}

Json contingent(int n, const char *state, bool recall) {
    // The fraction shows whether the page cuts or rounds: n = 1 sends 41.9, and the support test
    // expects 41.
    return Json{{"id", "c" + std::to_string(n)},
                {"owner_name", "بازیکن " + std::to_string(n)},
                {"host_name", "دژ شمالی"},
                {"count", 40.9 + n},
                {"state", state},
                {"can_recall", recall}};
}

Json with_support(Json alliance, Json contingents, bool over = false) {
    // The parts add up to the used figure, 70 + 30 + 20 = 120, which is above the capacity of 100.
    // The alliance comes in by value, so the caller's copy stays unchanged.
    alliance["support"] = Json{{"used", 120},         {"capacity", 100},           {"city_defense", 70},
                               {"camps", 30},         {"incoming_reserved", 20},   {"available", 0},
                               {"active_senders", 3}, {"contingents", contingents}};
    // The flag is left out altogether when it is off. As the figures read 120 of 100 either way,
    // the warning can be shown to follow this flag and not the numbers.
    if (over)
        alliance["support"]["over_capacity"] = true;
    return alliance;
}

QList<RecordedRequest> requests_to(const AllianceFixture &f, const QByteArray &method,
                                   const QByteArray &path) {
    // Matches come in the order the server lists them, so first() and last() are the oldest and
    // newest. Wait with answered before calling either, as they need a list that isn't empty.
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : f.server.requests())
        if (request.method == method && request.path() == path)
            matching << request;
    return matching;
}

Json body_of(const RecordedRequest &request) {
    // Exceptions are switched off: an unreadable body gives a discarded value, which fails the
    // comparison instead of ending the run with a throw.
    return Json::parse(request.body.toStdString(), nullptr, false);
}

void serve_rankings(AllianceFixture &f, const Json &entries) {
    f.server.route("GET", RANKINGS, ScriptedResponse::json(200, body(Json{{"entries", entries}})));
}

QPushButton *card_of(AllianceFixture &f, const QString &member_id) {
    for (QPushButton *card : f.all<QPushButton>(QStringLiteral("AllianceMemberCard")))
        if (card->property("member_id").toString() == member_id)
            return card;
    return nullptr;
}

QString rank_shown(AllianceFixture &f) {
    QWidget *row = f.find(QStringLiteral("AllianceRankRow"));
    QLabel *value = row ? row->findChild<QLabel *>(QStringLiteral("AllianceStatValue")) : nullptr;
    return value ? value->text() : QStringLiteral("<none>");
}

bool answered(AllianceFixture &f, const QByteArray &method, const QByteArray &path, int count = 1) {
    // True once the server has recorded exactly the given count of such requests; one too many
    // makes it wait out the 5 seconds and return false. It tells nothing about the client having
    // handled the answer, so tests wait a second time for the text or state that follows.
    return QTest::qWaitFor([&] { return requests_to(f, method, path).size() == count; }, 5000);
}

// Opens the tab on the alliance, the ranking answering `entries`; false
// when the overview never asked for the rank.
bool open_on(AllianceFixture &f, const Json &alliance, const Json &entries = Json::array(),
             QSize size = QSize(1280, 720), bool shown = false) {
    // Both routes are set before the tab opens, because opening it already sends requests. Call
    // this while the overview is the section to be shown, since the ranking request it waits for
    // comes from there.
    f.serve_alliance(alliance);
    serve_rankings(f, entries);
    f.open_tab(size, shown);
    // A shown screen may build the overview more than once while it settles,
    // and each build asks until the rank is found.
    const bool asked = QTest::qWaitFor([&] { return !requests_to(f, "GET", RANKINGS).isEmpty(); }, 5000);
    // The wait above ends when the request is recorded; these 20 ms let its answer reach the page.
    QTest::qWait(20);
    return asked;
}

} // namespace

// Plays a signed-in viewer, p1, against scripted answers. A test typically opens the tab with
// open_on, sets the route an action will hit, clicks through the widgets, and then checks three
// things in turn: that the request arrived, what its body says, and what the page or client shows
// after the answer. Routes have to be set before the click, and each result needs its own wait
// because answers arrive through the event loop. Where a success answer carries an alliance, the
// page is expected to follow it.
class TestAllianceSectionsOnline : public QObject {
    Q_OBJECT

  private slots:
    // The rank shows once the ranking's first 100 hold the alliance with a
    // rank above 0; until then every overview build asks again.
    void the_rank_data() {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QString>("shown");
        // al_7 is the id server_alliance uses; al_1 ahead of it shows that the match is by id and
        // not by place.
        QTest::newRow("among the first 100")
            << QByteArray(R"([{"alliance_id":"al_1","rank":1},{"alliance_id":"al_7","rank":4}])")
            << QStringLiteral("#4");
        QTest::newRow("outside them")
            << QByteArray(R"([{"alliance_id":"al_1","rank":1}])") << QStringLiteral("در حال محاسبه...");
        QTest::newRow("rank 0") << QByteArray(R"([{"alliance_id":"al_7","rank":0}])")
                                << QStringLiteral("در حال محاسبه...");
        QTest::newRow("entries not a list")
            << QByteArray(R"({"al_7":4})") << QStringLiteral("در حال محاسبه...");
    }
    void the_rank() {
        QFETCH(QByteArray, entries);
        QFETCH(QString, shown);
        AllianceFixture f(true);
        QVERIFY(open_on(f, server_alliance(), Json::parse(entries.toStdString())));
        const RecordedRequest asked = requests_to(f, "GET", RANKINGS).first();
        QCOMPARE(asked.query(), QByteArray("category=alliance&limit=100&offset=0"));
        // For the rows without a rank the placeholder is on screen from the start, so this passes
        // at once; the pause in open_on is what gives the answer time to change it.
        QVERIFY(QTest::qWaitFor([&] { return rank_shown(f) == shown; }, 2000));
        QVERIFY(f.tab->feedback_text.isEmpty());

        const int before = int(requests_to(f, "GET", RANKINGS).size());
        f.tab->_refresh();
        const bool found = shown.startsWith(u'#');
        if (!found)
            QVERIFY(answered(f, "GET", RANKINGS, before + 1));
        // Time for a surplus request to show up, so the exact count below means something: before
        // + 0 with the rank found, before + 1 without.
        QTest::qWait(20);
        QCOMPARE(int(requests_to(f, "GET", RANKINGS).size()), before + (found ? 0 : 1));
        QCOMPARE(rank_shown(f), shown);
    }

    // Found while the members show: no rebuild; the next overview shows it
    // without asking again.
    void a_rank_found_elsewhere_waits_for_the_overview() {
        AllianceFixture f(true);
        f.serve_alliance(server_alliance());
        // Held back, so that the section can be changed while the ranking request is still under
        // way.
        f.server.route(
            "GET", RANKINGS,
            ScriptedResponse::held_until_released(
                200, body(Json{{"entries", Json::array({{{"alliance_id", "al_7"}, {"rank", 9}}})}})));
        f.open_tab();
        QVERIFY(answered(f, "GET", RANKINGS));
        f.find<QPushButton>(QStringLiteral("AllianceSection_members"))->click();
        // The root widget is remembered and compared after the answer: the same pointer means the
        // members page wasn't rebuilt.
        QWidget *built = f.tab->page_root();
        f.server.release_held();
        QVERIFY(QTest::qWaitFor([&] { return f.tab->_alliance_rank == 9; }, 5000));
        QCOMPARE(f.tab->page_root(), built);
        f.find<QPushButton>(QStringLiteral("AllianceSection_overview"))->click();
        QCOMPARE(rank_shown(f), QStringLiteral("#9"));
        QTest::qWait(20);
        QCOMPARE(requests_to(f, "GET", RANKINGS).size(), 1);
    }

    // The fields only the server sends: its own member count, the
    // announcement and the branch relations in list order.
    void the_overview_of_a_branch() {
        AllianceFixture f(true);
        Json alliance = server_alliance("officer");
        // Only 4 members are in the list, so the "17 / 40" expected below has to come from these
        // two fields.
        alliance["member_count"] = 17;
        alliance["member_capacity"] = 40;
        alliance["announcement"] = "جنگ در سپیده‌دم";
        alliance["parent_alliance"] = {{"branch_number", 3}, {"name", "مادر"}};
        // Number 2 is put before 1 so that a page sorting by number would fail the comparison.
        alliance["branches"] =
            Json::array({{{"number", 2}, {"name", "دوم"}}, {{"number", 1}, {"name", "یکم"}}});
        QVERIFY(open_on(f, alliance));
        QWidget *capacity = f.find(QStringLiteral("AllianceCapacityRow"));
        QCOMPARE(capacity->findChild<QLabel *>(QStringLiteral("AllianceStatValue"))->text(),
                 QStringLiteral("17 / 40 عضو"));
        QCOMPARE(f.text_of(QStringLiteral("AllianceAnnouncement")),
                 QStringLiteral("اعلان: جنگ در سپیده‌دم"));
        QCOMPARE(f.text_of(QStringLiteral("AllianceParentLine")), QStringLiteral("شعبه 3 اتحاد مادر"));
        QStringList branches;
        for (QLabel *line : f.all<QLabel>(QStringLiteral("AllianceBranchLine")))
            branches << line->text();
        QCOMPARE(branches, (QStringList{QStringLiteral("شعبه 2: دوم"), QStringLiteral("شعبه 1: یکم")}));
        QVERIFY(!f.find(QStringLiteral("AllianceEmblemChange")));
    }

    // The leader promoting an officer hands over the leadership; a plain
    // member becomes an officer; "خیر" on expelling sends nothing, "بله"
    // sends the member's id.
    void the_member_actions() {
        AllianceFixture f(true);
        QVERIFY(open_on(f, server_alliance()));
        f.tab->_switch_section(QStringLiteral("members"));
        QCOMPARE(card_of(f, QStringLiteral("p3"))
                     ->findChild<QLabel *>(QStringLiteral("AllianceMemberSeen"))
                     ->text(),
                 QStringLiteral("آنلاین"));
        QCOMPARE(card_of(f, QStringLiteral("p3"))
                     ->findChild<QLabel *>(QStringLiteral("AllianceMemberSeen"))
                     ->palette()
                     .color(QPalette::WindowText),
                 f.green());

        // The handover seen from the server: p1 falls to officer and p2, at index 1, becomes
        // leader.
        Json after = server_alliance("officer");
        after["members"][1]["role"] = "leader";
        f.server.route("POST", "/api/v1/alliance/leadership",
                       ScriptedResponse::json(200, body(Json{{"alliance", after}})));
        card_of(f, QStringLiteral("p2"))->click();
        f.find<QPushButton>(QStringLiteral("AllianceMemberPromote"))->click();
        f.find<QPushButton>(QStringLiteral("AllianceConfirmYes"))->click();
        QVERIFY(answered(f, "POST", "/api/v1/alliance/leadership"));
        QVERIFY(body_of(requests_to(f, "POST", "/api/v1/alliance/leadership").first()) ==
                (Json{{"player_id", "p2"}}));
        QVERIFY(QTest::qWaitFor(
            [&] { return f.tab->feedback_text == QStringLiteral("رهبری اتحاد واگذار شد."); }));
        // The role is read through the game manager, which must now give the one in the answer.
        QCOMPARE(f.gm->get_player_alliance_role(), QStringLiteral("officer"));
        QVERIFY(!f.find(QStringLiteral("AllianceMemberPromote")));

        // An officer now: a plain member can only be expelled.
        card_of(f, QStringLiteral("p4"))->click();
        f.find<QPushButton>(QStringLiteral("AllianceMemberKick"))->click();
        f.find<QPushButton>(QStringLiteral("AllianceConfirmNo"))->click();
        f.end_frame();
        // Nothing is expected to arrive, so there is no event to wait for; a short pause gives a
        // wrongly sent request time to be recorded.
        QTest::qWait(20);
        QVERIFY(requests_to(f, "POST", "/api/v1/alliance/members/kick").isEmpty());
        // The detail in the body is what the page should show, in place of a general text for the
        // status.
        f.server.route("POST", "/api/v1/alliance/members/kick",
                       ScriptedResponse::json(403, body(Json{{"detail", "اجازه ندارید"}})));
        f.find<QPushButton>(QStringLiteral("AllianceMemberKick"))->click();
        f.find<QPushButton>(QStringLiteral("AllianceConfirmYes"))->click();
        QVERIFY(answered(f, "POST", "/api/v1/alliance/members/kick"));
        QVERIFY(body_of(requests_to(f, "POST", "/api/v1/alliance/members/kick").first()) ==
                (Json{{"player_id", "p4"}}));
        QVERIFY(QTest::qWaitFor([&] { return f.tab->feedback_text == QStringLiteral("اجازه ندارید"); }));
        QVERIFY(!f.tab->feedback_success);
    }

    void setting_a_role_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("status_text");
        QTest::newRow("accepted") << 200 << QString();
        // The refusal has an empty object as its body, so the page falls back to a general text
        // with the status code, here 403. Success leaves the text empty.
        QTest::newRow("refused") << 403 << QStringLiteral("خطای سرور (403)");
    }
    void setting_a_role() {
        QFETCH(int, status);
        QFETCH(QString, status_text);
        AllianceFixture f(true);
        QVERIFY(open_on(f, server_alliance()));
        f.tab->_switch_section(QStringLiteral("members"));
        Json after = server_alliance();
        after["members"][3]["role"] = "officer";
        f.server.route("PATCH", "/api/v1/alliance/members/role",
                       ScriptedResponse::json(status, status == 200 ? body(Json{{"alliance", after}})
                                                                    : QByteArray("{}")));
        card_of(f, QStringLiteral("p4"))->click();
        f.find<QPushButton>(QStringLiteral("AllianceMemberPromote"))->click();
        f.find<QPushButton>(QStringLiteral("AllianceConfirmYes"))->click();
        QVERIFY(answered(f, "PATCH", "/api/v1/alliance/members/role"));
        // This request names the member as member_id, while leadership and kick use player_id.
        QVERIFY(body_of(requests_to(f, "PATCH", "/api/v1/alliance/members/role").first()) ==
                (Json{{"member_id", "p4"}, {"role", "officer"}}));
        // Success writes no text to wait for, so that case waits until the client holds the
        // answered alliance.
        QVERIFY(QTest::qWaitFor([&] {
            return status == 200 ? f.client->alliance_state() == after : !f.tab->feedback_text.isEmpty();
        }));
        QCOMPARE(f.tab->feedback_text, status_text);
        QCOMPARE(card_of(f, QStringLiteral("p4"))
                     ->findChild<QLabel *>(QStringLiteral("AllianceMemberRole"))
                     ->text(),
                 status == 200 ? QStringLiteral("افسر") : QStringLiteral("عضو"));
    }

    // The answer's body, and an applicant the local game does not know
    // opens no profile.
    void answering_a_request() {
        AllianceFixture f(true);
        Json alliance = server_alliance("officer");
        // This applicant exists only in the server's answer, so the local game has no profile to
        // open for him.
        alliance["requests"] = Json::array({{{"id", "stranger"}, {"name", "غریبه"}, {"power", 640}}});
        QVERIFY(open_on(f, alliance));
        f.tab->_switch_section(QStringLiteral("requests"));
        QList<Json> asked;
        QObject::connect(f.tab, &AllianceUI::player_profile_requested, [&](const Json &p) { asked << p; });
        auto *name = f.find<QPushButton>(QStringLiteral("AllianceRequestName"));
        QCOMPARE(name->findChild<QLabel *>(QStringLiteral("AllianceRequestNameText"))->text(),
                 QStringLiteral("غریبه — قدرت 640"));
        name->click();
        QVERIFY(asked.isEmpty());

        // The first answer fails on purpose: the row must stay after it, as the accept button is
        // pressed for the same applicant later.
        f.server.route("POST", "/api/v1/alliance/requests/handle", ScriptedResponse::json(500, "{}"));
        f.find<QPushButton>(QStringLiteral("AllianceRequestReject"))->click();
        QVERIFY(answered(f, "POST", "/api/v1/alliance/requests/handle"));
        QVERIFY(body_of(requests_to(f, "POST", "/api/v1/alliance/requests/handle").first()) ==
                (Json{{"applicant_id", "stranger"}, {"accept", false}}));
        QVERIFY(QTest::qWaitFor([&] { return f.tab->feedback_text == QStringLiteral("خطای سرور (500)"); }));

        // The answered alliance has an empty request list and the new member without role or
        // power, fields the client has to do without.
        Json after = server_alliance("officer");
        after["members"].push_back({{"id", "stranger"}, {"name", "غریبه"}});
        f.server.route("POST", "/api/v1/alliance/requests/handle",
                       ScriptedResponse::json(200, body(Json{{"alliance", after}})));
        f.find<QPushButton>(QStringLiteral("AllianceRequestAccept"))->click();
        QVERIFY(answered(f, "POST", "/api/v1/alliance/requests/handle", 2));
        QVERIFY(body_of(requests_to(f, "POST", "/api/v1/alliance/requests/handle").last()) ==
                (Json{{"applicant_id", "stranger"}, {"accept", true}}));
        QVERIFY(QTest::qWaitFor([&] { return !f.find(QStringLiteral("AllianceRequestRow")); }));
        QCOMPARE(f.text_of(QStringLiteral("AllianceSectionNotice")),
                 QStringLiteral("درخواست عضویت جدیدی وجود ندارد."));
    }

    void the_support_figures_data() {
        QTest::addColumn<bool>("over");
        QTest::addColumn<bool>("contingents");
        QTest::newRow("over capacity, with contingents") << true << true;
        QTest::newRow("within capacity, none") << false << false;
    }
    void the_support_figures() {
        QFETCH(bool, over);
        QFETCH(bool, contingents);
        AllianceFixture f(true);
        // Three cases in one list: a state with its own text, the state sieging, which the page
        // shows as it came, and a locked one that can be recalled all the same.
        const Json list = contingents
                              ? Json::array({contingent(1, "outbound", true), contingent(2, "sieging", false),
                                             contingent(3, "locked", true)})
                              : Json::array();
        QVERIFY(open_on(f, with_support(server_alliance(), list, over)));
        f.tab->_switch_section(QStringLiteral("support"));
        QCOMPARE(f.text_of(QStringLiteral("AllianceSupportCapacity")),
                 QStringLiteral("ظرفیت سفارتخانه: 120 / 100"));
        QCOMPARE(f.text_of(QStringLiteral("AllianceSupportPlaces")),
                 QStringLiteral("دفاع شهر: 70  |  کمپ‌ها: 30  |  در مسیر: 20"));
        // The 3 is active_senders from the answer; the 8 isn't among the served fields, so it
        // comes from the client.
        QCOMPARE(f.text_of(QStringLiteral("AllianceSupportSenders")),
                 QStringLiteral("ظرفیت آزاد: 0  |  فرستندگان: 3 / 8"));
        QCOMPARE(bool(f.find(QStringLiteral("AllianceSupportOverCapacity"))), over);
        if (over)
            QCOMPARE(f.colour_of(QStringLiteral("AllianceSupportOverCapacity")), f.red());
        if (!contingents) {
            QCOMPARE(f.text_of(QStringLiteral("AllianceSectionNotice")),
                     QStringLiteral("نیروی کمکی فعال یا در مسیر ندارید."));
            return;
        }
        QVERIFY(!f.find(QStringLiteral("AllianceSectionNotice")));
        const QList<QWidget *> cards = f.all(QStringLiteral("AllianceContingentCard"));
        QCOMPARE(cards.size(), 3);
        // Route, count with state, and 1 or 0 for a recall button are joined into one line per
        // card, so a single comparison covers order and content.
        QStringList lines;
        for (QWidget *card : cards)
            lines << card->findChild<QLabel *>(QStringLiteral("AllianceContingentRoute"))->text() + u'|' +
                         card->findChild<QLabel *>(QStringLiteral("AllianceContingentState"))->text() + u'|' +
                         QString::number(bool(
                             card->findChild<QPushButton *>(QStringLiteral("AllianceContingentRecall"))));
        // 41.9, 42.9 and 43.9 are cut to 41, 42 and 43. The button follows can_recall and not the
        // state: the third is in battle and has one.
        QCOMPARE(lines, (QStringList{QStringLiteral("بازیکن 1 <- دژ شمالی|41 نیرو — در مسیر رفت|1"),
                                     QStringLiteral("بازیکن 2 <- دژ شمالی|42 نیرو — sieging|0"),
                                     QStringLiteral("بازیکن 3 <- دژ شمالی|43 نیرو — در نبرد|1")}));
    }

    void recalling_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("status_text");
        QTest::newRow("accepted") << 200 << QStringLiteral("نیروی کمکی وارد مسیر بازگشت شد.");
        QTest::newRow("refused") << 409 << QStringLiteral("در نبرد است");
    }
    void recalling() {
        QFETCH(int, status);
        QFETCH(QString, status_text);
        AllianceFixture f(true);
        QVERIFY(open_on(f, with_support(server_alliance(), Json::array({contingent(1, "stationed", true)}))));
        f.tab->_switch_section(QStringLiteral("support"));
        // The same contingent after the recall: on its way back and with can_recall off, so its
        // button should vanish.
        const Json after = with_support(server_alliance(), Json::array({contingent(1, "returning", false)}));
        f.server.route("POST", "/api/v1/alliance/support/recall",
                       ScriptedResponse::json(status, status == 200 ? body(Json{{"alliance", after}})
                                                                    : body(Json{{"detail", "در نبرد است"}})));
        f.find<QPushButton>(QStringLiteral("AllianceContingentRecall"))->click();
        QVERIFY(answered(f, "POST", "/api/v1/alliance/support/recall"));
        QVERIFY(body_of(requests_to(f, "POST", "/api/v1/alliance/support/recall").first()) ==
                (Json{{"contingent_id", "c1"}}));
        QVERIFY(QTest::qWaitFor([&] { return f.tab->feedback_text == status_text; }));
        QCOMPARE(f.tab->feedback_success, status == 200);
        QCOMPARE(bool(f.find(QStringLiteral("AllianceContingentRecall"))), status != 200);
    }

    void leaving_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("status_text");
        QTest::newRow("accepted") << 200 << QStringLiteral("از اتحاد خارج شدید.");
        QTest::newRow("refused") << 400 << QStringLiteral("رهبر نمی‌تواند خارج شود");
    }
    void leaving() {
        QFETCH(int, status);
        QFETCH(QString, status_text);
        AllianceFixture f(true);
        QVERIFY(open_on(f, server_alliance()));
        // Set by hand so that the test can see it cleared on success and kept on refusal.
        f.village().alliance_id = QStringLiteral("al_7");
        // Both cases get the same body. On 200 the detail must be ignored in favour of the fixed
        // leaving text; on 400 it is the text shown.
        f.server.route("POST", "/api/v1/alliance/leave",
                       ScriptedResponse::json(
                           status, body(Json{{"detail", "رهبر نمی‌تواند خارج شود"}})));
        f.find<QPushButton>(QStringLiteral("AllianceLeaveButton"))->click();
        QVERIFY(!f.find(QStringLiteral("AllianceConfirmDialog")));
        QVERIFY(answered(f, "POST", "/api/v1/alliance/leave"));
        QVERIFY(QTest::qWaitFor([&] { return f.tab->feedback_text == status_text; }));
        const bool left = status == 200;
        QCOMPARE(f.client->alliance_state().empty(), left);
        QCOMPARE(f.village().alliance_id.isEmpty(), left);
        if (left)
            QCOMPARE(f.village().alliance_name.value_or(QString()), QStringLiteral("بدون اتحاد"));
        // Exactly one of the two pages may stand: the list with its status line after leaving, the
        // overview after a refusal.
        QCOMPARE(bool(f.find(QStringLiteral("AllianceStatusLine"))), left);
        QCOMPARE(bool(f.find(QStringLiteral("AllianceOverviewCard"))), !left);
    }

    // Every section at a phone's size and at full HD, with 30 members (one
    // card open) and 10 contingents: nothing runs past the tab's sides and
    // no button or single-line text is cut.
    void the_sections_fit_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("section");
        for (const QSize size : {QSize(412, 915), QSize(1920, 1080)})
            for (const char *section : {"overview", "members", "requests", "support"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2x%3")
                                             .arg(QLatin1StringView(section))
                                             .arg(size.width())
                                             .arg(size.height())))
                    << size << QString::fromLatin1(section);
    }
    void the_sections_fit() {
        QFETCH(QSize, size);
        QFETCH(QString, section);
        AllianceFixture f(true);
        Json list = Json::array();
        // Odd numbers can be recalled and even ones can't, so cards with and without the button
        // are measured.
        for (int n = 1; n <= 10; ++n)
            list.push_back(contingent(n, n % 2 ? "stationed" : "returning", n % 2));
        Json alliance = with_support(server_alliance("leader", 30), list, true);
        alliance["description"] = "اتحادی برای نگهبانی از مرزهای شرقی و یاری به همسایگان در روزهای سخت";
        alliance["parent_alliance"] = {{"branch_number", 3}, {"name", "شیران پارس"}};
        for (int n = 0; n < 5; ++n)
            alliance["requests"].push_back({{"id", "r" + std::to_string(n)},
                                            {"name", "خواهان با نامی بلند " + std::to_string(n)},
                                            {"power", 123456}});
        // The window is really shown, as isVisible and the laid-out sizes below depend on it.
        QVERIFY(open_on(f, alliance, Json::array(), size, true));
        // Set before the switch, so the members section is built with the card open. p5 is a plain
        // member and the viewer a leader, which gives the row all three actions, its longest form.
        f.tab->_expanded_member_id = QStringLiteral("p5");
        f.tab->_switch_section(section);
        // Pending layout work is carried out now; without it the loop could measure sizes from
        // before the switch.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        const QRect tab = f.tab->rect();
        const QWidget *toggle = f.main->findChild<QWidget *>(QStringLiteral("VillageActivityDrawerToggle"));
        QVERIFY(toggle);
        // The toggle is looked up in the main window, so its corner goes up to that window and
        // from there down into the tab. The rectangles compared below all use the tab's
        // coordinates.
        const QRect handle(f.tab->mapFrom(f.main.get(), toggle->mapTo(f.main.get(), QPoint(0, 0))),
                           toggle->size());
        for (QWidget *control : f.tab->section_body()->findChildren<QWidget *>()) {
            if (!control->isVisible() || control->width() <= 0)
                continue;
            const QRect at(control->mapTo(f.tab, QPoint(0, 0)), control->size());
            const QString what =
                control->metaObject()->className() + QStringLiteral(" ") + control->objectName();
            // Only the sides are checked, as a section may be taller than the tab and scroll. The
            // check after it takes only widgets without children, because a container may stretch
            // under the drawer's tab while its contents keep clear.
            QVERIFY2(at.left() >= 0 && at.right() <= tab.right(), qPrintable(what));
            // Nothing of a section hides under the drawer's tab, scrolled or not.
            if (!control->findChild<QWidget *>())
                QVERIFY2(at.left() > handle.right() || at.top() > handle.bottom() ||
                             at.bottom() < handle.top(),
                         qPrintable(what + QStringLiteral(" under the drawer's tab")));
            // Text stays empty for wrapped labels and other widgets, which skips the width check.
            // A button with 80 px inside its margins fails with a text 81 px wide.
            QString text;
            if (auto *button = qobject_cast<QPushButton *>(control))
                text = button->text();
            else if (auto *label = qobject_cast<QLabel *>(control); label && !label->wordWrap())
                text = label->text();
            if (!text.isEmpty())
                QVERIFY2(control->fontMetrics().horizontalAdvance(text) <= control->contentsRect().width(),
                         qPrintable(what + QStringLiteral(": ") + text));
            // A wrapped label is cut in height, not width: it needs at least the height its text
            // takes at the present width.
            if (auto *label = qobject_cast<QLabel *>(control); label && label->wordWrap())
                QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                         qPrintable(what + QStringLiteral(" cut: ") + label->text()));
        }
    }

    // On a phone the activity drawer's tab stands over the tab's left
    // edge: the question keeps clear of it.
    void the_question_keeps_clear_of_the_drawer_tab() {
        AllianceFixture f(true);
        QVERIFY(open_on(f, server_alliance(), Json::array(), QSize(412, 915), true));
        f.tab->_switch_section(QStringLiteral("members"));
        card_of(f, QStringLiteral("p4"))->click();
        f.find<QPushButton>(QStringLiteral("AllianceMemberKick"))->click();
        // The dialog was only just created, so its layout must be applied before its place is
        // read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QWidget *toggle = f.main->findChild<QWidget *>(QStringLiteral("VillageActivityDrawerToggle"));
        QVERIFY(toggle && toggle->isVisible());
        QWidget *panel =
            f.find(QStringLiteral("AllianceConfirmDialog"))->findChild<QWidget *>(QStringLiteral("Panel"));
        // Both rectangles are mapped to the main window, since positions given in different
        // parents' coordinates can't be compared.
        const QRect handle(toggle->mapTo(f.main.get(), QPoint(0, 0)), toggle->size());
        const QRect question(panel->mapTo(f.main.get(), QPoint(0, 0)), panel->size());
        QVERIFY2(!question.intersects(handle), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                              .arg(question.x())
                                                              .arg(question.y())
                                                              .arg(question.width())
                                                              .arg(question.height())));
        // Whole, and inside the question's box.
        for (QPushButton *button : panel->findChildren<QPushButton *>()) {
            QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) <=
                    button->contentsRect().width());
            // The button's corner is mapped to the panel first, since the button may sit in a
            // nested widget and its own position would then be relative to that.
            QVERIFY2(panel->rect().contains(QRect(button->mapTo(panel, QPoint(0, 0)), button->size())),
                     qPrintable(button->text()));
        }
    }
};

// The widgets need a QApplication, and qWait and qWaitFor run its event loop, through which the
// answers reach the client.
QTEST_MAIN(TestAllianceSectionsOnline)
#include "test_alliance_sections_online.moc"
