// The alliance tab signed in, against the fake game server: start-up, the
// 8-second refresh while the page shows, answers that return the alliance
// (or fail to), joining, founding and searching.
#include "fixture_alliance.h"

#include "online/OnlineClient.h"
#include "tests/support/TaskRunner.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;

// The two paths differ by one letter. A GET on the first returns the player's own alliance; the
// second lists alliances on GET and founds one on POST.
const QByteArray ALLIANCE = "/api/v1/alliance";
const QByteArray ALLIANCES = "/api/v1/alliances";

// Dumps without spaces and, as Json is the ordered kind, with keys in the order they were written.
// The founding test compares request bytes with this, so the order of its keys matters.
QByteArray body(const Json &json) {
    return QByteArray::fromStdString(json.dump());
}

// With two members, p1 is the leader at x 4 and p2 a plain member at x 5. Positions carry no y;
// the profile test relies on that when it expects 0.
Json server_alliance(const char *name = "یاران مهر", int members = 2) {
    // Made an array up front, so that a count of 0 would give [] and not null.
    Json list = Json::array();
    for (int n = 0; n < members; ++n)
        list.push_back({{"id", "p" + std::to_string(n + 1)},
                        {"name", "عضو " + std::to_string(n + 1)},
                        {"role", n == 0 ? "leader" : "member"},
                        {"position", {{"x", 4 + n}}}});
    return Json{{"id", "al_7"},
                {"name", name},
                {"tag", "MEHR"},
                {"join_policy", "request"},
                {"members", list},
                {"requests", Json::array()},
                {"messages", Json::array()},
                {"viewer_role", "leader"},
                {"support", {{"used", 1}, {"capacity", 10}}}};
}

// A row for the discovery list, with a single empty object standing for its one member.
Json listed(const char *id, const char *name, const char *tag) {
    return Json{{"id", id},          {"name", name},
                {"tag", tag},        {"join_policy", "open"},
                {"description", ""}, {"members", Json::array({Json::object()})}};
}

const Json TWO_ROWS = Json::array({listed("al_1", "شیران", "SHR"), listed("al_2", "البرز", "ALBZ")});

// Frames of `step` seconds until `seconds` have passed, each one's requests
// given the time to arrive.
void run(AllianceFixture &f, double seconds, double step = 0.5) {
    // Rounded because a quotient such as 0.3 / 0.1 falls just below 3 and truncation would lose a
    // frame. At the default step, 8 seconds are 16 frames.
    for (int frames = qRound(seconds / step); frames > 0; --frames) {
        f.frame(step);
        // Frame time is simulated, but the requests need the real event loop, which turns only
        // while the test waits.
        QTest::qWait(1);
    }
}

// Waits up to 5 real seconds for the flag to fall. If no fetch is under way it returns true at
// once, so a caller that must know a fetch happened also checks the request count or the data
// shown.
bool refreshed(AllianceFixture &f) {
    return QTest::qWaitFor([&] { return !f.tab->online_refreshing; }, 5000);
}

// The tab's actions as tasks the test can wait for.
QCoro::Task<bool> join(AllianceUI *tab, QString alliance_id) {
    // Returning a bool gives run_to_completion a value to hand back, which the tests check for
    // presence. The QString is taken by value so that it lives in the coroutine frame across the
    // suspension.
    co_await tab->_join_alliance(alliance_id);
    co_return true;
}
QCoro::Task<bool> found(AllianceUI *tab, QString name, QString tag, int policy) {
    co_await tab->_create_alliance(name, tag, policy);
    co_return true;
}

// Returns the requests themselves, in recorded order, for tests that look at a body or target. The
// path is compared without the query, so a search with ?query= is found under ALLIANCES too.
QList<RecordedRequest> requests_to(const AllianceFixture &f, const QByteArray &method,
                                   const QByteArray &path) {
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : f.server.requests())
        if (request.method == method && request.path() == path)
            matching << request;
    return matching;
}

} // namespace

// Each test builds its own fixture and sets its own routes, so none relies on what another one
// served. A slot ending in _data supplies the rows for the slot of the same name, which runs once
// per row.
class TestAllianceOnline : public QObject {
    Q_OBJECT

  private slots:
    // Start-up fetches the alliance and the list; the refresh then runs
    // every 8 s of the page showing, and resumes where it stopped.
    void the_refresh_counts_only_while_the_page_shows() {
        AllianceFixture f(true);
        // Routes are set before open_tab because opening already sends both requests.
        f.serve_alliance(server_alliance());
        f.serve_alliance_list(TWO_ROWS);
        f.open_tab();
        QCOMPARE(f.requests_to("GET", ALLIANCE), 1);
        QCOMPARE(f.requests_to("GET", ALLIANCES), 1);
        QCOMPARE(f.text_of(QStringLiteral("AllianceTitle")), QStringLiteral("یاران مهر [MEHR]"));

        // The page shows for 6 s, then for 1.5 s after the return: 7.5 s in all and still no
        // fetch. The last half second makes it 8. The 20 s spent on the other tab would cover two
        // periods if they counted.
        run(f, 6.0);
        f.main->main_tabs->set_current_tab(Main::VILLAGE_TAB);
        run(f, 20.0);
        QCOMPARE(f.requests_to("GET", ALLIANCE), 1);
        f.main->main_tabs->set_current_tab(Main::ALLIANCE_TAB);
        run(f, 1.5);
        QCOMPARE(f.requests_to("GET", ALLIANCE), 1);
        run(f, 0.5);
        QVERIFY(QTest::qWaitFor([&] { return f.requests_to("GET", ALLIANCE) == 2; }));
    }

    // The count goes on while a fetch hangs: one that took longer than 8 s
    // is followed in the frame after it ends; never two at once.
    void a_slow_fetch_is_followed_at_once() {
        AllianceFixture f(true);
        f.serve_alliance(server_alliance());
        f.open_tab();
        // Replaced only after start-up, which would otherwise hang on the held answer itself.
        f.server.route("GET", ALLIANCE, ScriptedResponse::held_until_released(200, body(server_alliance())));
        run(f, 8.0);
        QVERIFY(QTest::qWaitFor([&] { return f.requests_to("GET", ALLIANCE) == 2; }));
        QVERIFY(f.tab->online_refreshing);
        // Nine more seconds exceed a whole period, yet the count must stay at 2 while the answer
        // is held.
        run(f, 9.0);
        QCOMPARE(f.requests_to("GET", ALLIANCE), 2);
        // The normal route is back before the release, so that the third fetch is not held as
        // well.
        f.serve_alliance(server_alliance());
        f.server.release_held();
        QVERIFY(refreshed(f));
        // One half-second frame is enough because the 9 s have already been counted. A count that
        // began only when the answer arrived would need 16 frames.
        f.frame(0.5);
        QVERIFY(QTest::qWaitFor([&] { return f.requests_to("GET", ALLIANCE) == 3; }));
    }

    // Only a different record rebuilds, a change the signature cannot see
    // (a new name) among them.
    void a_refresh_rebuilds_only_for_a_changed_record() {
        AllianceFixture f(true);
        f.serve_alliance(server_alliance());
        f.open_tab();
        // A rebuild puts a new root widget in place, so comparing this pointer tells whether one
        // took place.
        QWidget *built = f.tab->page_root();
        run(f, 8.0);
        QVERIFY(refreshed(f));
        QCOMPARE(f.tab->page_root(), built);

        f.serve_alliance(server_alliance("یاران مهر و ماه"));
        run(f, 8.0);
        QVERIFY(refreshed(f));
        QVERIFY(f.tab->page_root() != built);
        QCOMPARE(f.text_of(QStringLiteral("AllianceTitle")), QStringLiteral("یاران مهر و ماه [MEHR]"));

        // The support figures are in the signature: the next frame rebuilds.
        built = f.tab->page_root();
        // Edits a copy and stores it straight in the client instead of serving it, so this rebuild
        // is tested apart from the refresh.
        Json changed = f.client->alliance_state();
        changed["support"]["used"] = 2;
        f.client->set_alliance_state(changed);
        f.frame();
        QVERIFY(f.tab->page_root() != built);
    }

    // Accepted meanwhile: the first fetch that brings an alliance opens
    // the member page.
    void the_first_fetch_with_an_alliance_opens_the_member_page() {
        AllianceFixture f(true);
        // No alliance is served as null here and as an empty object in the later tests; the
        // discovery rows appear for both.
        f.serve_alliance(Json(nullptr));
        f.serve_alliance_list(TWO_ROWS);
        f.open_tab();
        QCOMPARE(names_listed(f),
                 (QStringList{QStringLiteral("شیران [SHR]"), QStringLiteral("البرز [ALBZ]")}));
        f.serve_alliance(server_alliance());
        run(f, 8.0);
        QVERIFY(refreshed(f));
        QCOMPARE(f.text_of(QStringLiteral("AllianceTitle")), QStringLiteral("یاران مهر [MEHR]"));
    }

    // An ok answer that does not carry the alliance as a record keeps the
    // one shown (the member is still a member) and fetches it anew; one
    // that does replaces it.
    void an_answer_without_the_alliance_keeps_the_member_page_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("stored");
        QTest::newRow("no alliance key") << QByteArray("{}") << false;
        QTest::newRow("null") << QByteArray(R"({"alliance":null})") << false;
        QTest::newRow("an empty record") << QByteArray(R"({"alliance":{}})") << false;
        QTest::newRow("a list") << QByteArray(R"({"alliance":[1]})") << false;
        QTest::newRow("a text") << QByteArray(R"({"alliance":"al_7"})") << false;
        // This body is not JSON, but with status 200 the result still counts as ok, which the test
        // checks before applying it.
        QTest::newRow("a bare text body") << QByteArray("done") << false;
        // One member and a shorter name set this record apart from the two-member one shown
        // before.
        QTest::newRow("the record") << body(Json{{"alliance", server_alliance("یاران", 1)}}) << true;
    }
    void an_answer_without_the_alliance_keeps_the_member_page() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, stored);
        AllianceFixture f(true);
        f.serve_alliance(server_alliance());
        f.open_tab();
        const Json before = f.client->alliance_state();
        const int fetches = f.requests_to("GET", ALLIANCE);
        f.server.route("POST", "/api/v1/alliance/members/kick", ScriptedResponse::json(200, answer));
        // The client is called directly and its result handed to the tab below, so the handling of
        // the answer is tested without going through the page's buttons.
        const std::optional<ApiResult> kicked =
            run_to_completion(f.client->kick_alliance_member(QStringLiteral("p2")));
        QVERIFY(kicked && kicked->ok);
        // Served before the answer is applied, since an answer without the record starts a new
        // fetch at once.
        f.serve_alliance(server_alliance("یاران", 1));
        f.tab->_apply_alliance_response(*kicked, QStringLiteral("عضو از اتحاد اخراج شد."));

        QCOMPARE(f.tab->feedback_text, QStringLiteral("عضو از اتحاد اخراج شد."));
        QVERIFY(f.tab->feedback_success);
        QVERIFY(f.find(QStringLiteral("AllianceHeader")));
        QCOMPARE(f.text_of(QStringLiteral("AllianceStatusNotice")), QStringLiteral("عضو از اتحاد اخراج شد."));
        // A stored record needs no second fetch: the flag stays down and the request count does
        // not move.
        if (stored) {
            QCOMPARE(f.client->alliance_state()["members"].size(), std::size_t(1));
            QCOMPARE(f.tab->online_refreshing, false);
            QCOMPARE(f.requests_to("GET", ALLIANCE), fetches);
            return;
        }
        // Checked before anything waits: the old record is still in place and the fetch is only
        // under way. The wait in refreshed() lets the new one in.
        QVERIFY(f.client->alliance_state() == before);
        QVERIFY(f.tab->online_refreshing);
        QVERIFY(refreshed(f));
        QCOMPARE(f.requests_to("GET", ALLIANCE), fetches + 1);
        // The 1 comes from the record fetched anew, as the one kept until then had two members.
        QCOMPARE(f.text_of(QStringLiteral("AllianceSummary")),
                 QStringLiteral("1 / 30 عضو — عضویت با درخواست"));
    }

    void a_failed_answer_reports_the_server_text() {
        AllianceFixture f(true);
        f.serve_alliance(server_alliance());
        f.open_tab();
        const Json before = f.client->alliance_state();
        f.server.route("POST", "/api/v1/alliance/leadership",
                       ScriptedResponse::json(403, R"({"detail":"فقط رهبر اتحاد"})"));
        const std::optional<ApiResult> answer =
            run_to_completion(f.client->transfer_alliance_leadership(QStringLiteral("p2")));
        QVERIFY(answer && !answer->ok);
        // The success text is passed here too, but for a failed answer the server's detail must
        // appear in its place, in red.
        f.tab->_apply_alliance_response(*answer, QStringLiteral("رهبری اتحاد واگذار شد."));
        QCOMPARE(f.text_of(QStringLiteral("AllianceStatusNotice")), QStringLiteral("فقط رهبر اتحاد"));
        QCOMPARE(f.colour_of(QStringLiteral("AllianceStatusNotice")), f.red());
        QVERIFY(f.client->alliance_state() == before);
    }

    // Joined or founded without the record: the page stays until the fetch
    // that follows brings the alliance.
    void joined_or_founded_without_the_record_data() {
        QTest::addColumn<bool>("founding");
        QTest::newRow("joined") << false;
        QTest::newRow("founded") << true;
    }
    void joined_or_founded_without_the_record() {
        QFETCH(bool, founding);
        AllianceFixture f(true);
        f.serve_alliance(Json::object());
        f.serve_alliance_list(TWO_ROWS);
        f.open_tab();
        f.server.route("POST", "/api/v1/alliances/join",
                       ScriptedResponse::json(200, R"({"outcome":"joined"})"));
        f.server.route("POST", "/api/v1/alliances", ScriptedResponse::json(200, R"({"id":"al_7"})"));
        // Changed after start-up, so the page opens without an alliance and the fetch after the
        // action finds one.
        f.serve_alliance(server_alliance());
        // An index past the choices founds an invitation-only alliance.
        const std::optional<bool> done =
            founding ? run_to_completion(found(f.tab, QStringLiteral("یاران مهر"), QStringLiteral("MEHR"), 7))
                     : run_to_completion(join(f.tab, QStringLiteral("al_1")));
        QVERIFY(done);
        QCOMPARE(f.tab->feedback_text, founding ? QStringLiteral("اتحاد با موفقیت ساخته شد.")
                                                : QStringLiteral("با موفقیت عضو اتحاد شدید."));
        // value(0) yields an empty request if none was sent, so the comparison fails instead of
        // reading past the list. The index 7 must arrive as invite_only.
        if (founding)
            QCOMPARE(requests_to(f, "POST", ALLIANCES).value(0).body,
                     body(Json{{"name", "یاران مهر"}, {"tag", "MEHR"}, {"join_policy", "invite_only"}}));
        // The test steps no 8 seconds here, so the fetch has to come from the action itself.
        QVERIFY(refreshed(f));
        QCOMPARE(f.text_of(QStringLiteral("AllianceTitle")), QStringLiteral("یاران مهر [MEHR]"));
    }

    // A request to join keeps the discovery page, reports so and renews the
    // rows for the last search.
    void a_join_request_keeps_the_discovery_page() {
        AllianceFixture f(true);
        f.serve_alliance(Json::object());
        f.serve_alliance_list(TWO_ROWS);
        f.open_tab();
        f.tab->search_query = QStringLiteral("a b");
        // The answer names an alliance, but the outcome is only a request, so the client's state
        // must stay empty.
        f.server.route("POST", "/api/v1/alliances/join",
                       ScriptedResponse::json(200, R"({"outcome":"requested","alliance":{"id":"al_2"}})"));
        // Drops the start-up list request, so that the first one found below is the renewal. The
        // space in the search must reach the server as %20.
        f.server.clear_requests();
        QVERIFY(run_to_completion(join(f.tab, QStringLiteral("al_2"))));
        QCOMPARE(f.text_of(QStringLiteral("AllianceStatusLine")), QStringLiteral("درخواست عضویت ارسال شد."));
        QVERIFY(f.client->alliance_state().empty());
        QCOMPARE(requests_to(f, "POST", "/api/v1/alliances/join").value(0).body,
                 QByteArray(R"({"alliance_id":"al_2"})"));
        QCOMPARE(requests_to(f, "GET", ALLIANCES).value(0).target,
                 QByteArray("/api/v1/alliances?query=a%20b"));
    }

    // A failed search leaves the earlier rows and says nothing, though the
    // field shows the new query.
    void a_failed_search_keeps_the_rows() {
        AllianceFixture f(true);
        f.serve_alliance(Json::object());
        f.serve_alliance_list(TWO_ROWS);
        f.open_tab();
        // Fails only from here on, once start-up has filled the rows. The spaces typed around the
        // query are expected to be trimmed.
        f.server.route("GET", ALLIANCES, ScriptedResponse::json(500, "{}"));
        f.find<QLineEdit>(QStringLiteral("AllianceSearchField"))->setText(QStringLiteral(" البرز "));
        f.find<QPushButton>(QStringLiteral("AllianceSearchButton"))->click();
        QVERIFY(QTest::qWaitFor(
            [&] { return f.tab->search_query == u"البرز" && f.requests_to("GET", ALLIANCES) == 2; }));
        // Looks the field up again at each poll and allows for null, as a rebuild may replace the
        // widget.
        QVERIFY(QTest::qWaitFor([&] {
            const auto *field = f.find<QLineEdit>(QStringLiteral("AllianceSearchField"));
            return field && field->text() == u"البرز";
        }));
        // Both rows remain, though only the second matches the query.
        QCOMPARE(names_listed(f),
                 (QStringList{QStringLiteral("شیران [SHR]"), QStringLiteral("البرز [ALBZ]")}));
        QVERIFY(f.tab->feedback_text.isEmpty());
    }

    // Signed in a member's profile is his record in the alliance, placed
    // and marked with the alliance.
    void a_member_profile_carries_the_alliance() {
        AllianceFixture f(true);
        f.serve_alliance(server_alliance());
        f.open_tab();
        QList<Json> asked;
        // The lambda runs directly when the signal is emitted, so both profiles are collected
        // without waiting.
        QObject::connect(f.tab, &AllianceUI::player_profile_requested, [&](const Json &p) { asked << p; });
        f.tab->_open_member_profile(QStringLiteral("p2"));
        f.tab->_open_player_profile_by_name(QStringLiteral("عضو 1"));
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked[0]["name"] == Json("عضو 2"));
        // p2 is the second member, so x is 4 + 1 = 5; the y absent from the record is filled in as
        // 0.
        QVERIFY(asked[0]["pos"] == (Json{{"x", 5}, {"y", 0}}));
        QVERIFY(asked[0]["alliance_id"] == Json("al_7"));
        QVERIFY(asked[0]["alliance_name"] == Json("یاران مهر"));
        QVERIFY(asked[1]["id"] == Json("p1"));
    }
};

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAllianceOnline)
#include "test_alliance_online.moc"
