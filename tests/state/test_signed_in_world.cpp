/*
 * Checks where the game manager takes alliances, search results, rankings and merchant targets
 * from: the local world when signed out, the JSON records held by the session when signed in. Each
 * test fills those records by hand, flips the authenticated flag and compares what the manager
 * returns. The records deliberately mix in numeric ids, absent keys and entries of the wrong type,
 * because the conversion to typed records has to tolerate them. Manager and session share the live
 * JSON, so one test also inspects what a call wrote back into it.
 */
#include "fixture_game.h"
#include "fixture_session.h"
#include "fixture_world_sites.h"

#include <QtTest>

namespace {

using json = nlohmann::ordered_json;

// A started game that belongs to "alliance_1" offline (as its leader), with
// a session the test signs in or out.
struct SessionFixture : GameFixture {
    FakeSession session;

    SessionFixture() {
        // The game must be started first: the lines below look up alliance_1 and the village in
        // its state.
        gm->init_game();
        gm->set_online_session(&session);
        // A reference into the live state, so the push_back below changes the alliance the manager
        // itself reads.
        AllianceRecord &local = *gm->state->alliances.at(QStringLiteral("alliance_1"));
        local.members.push_back(
            {QStringLiteral("player"), village().name, QStringLiteral("leader"), 0, 0, 0, 0, 0});
        // Membership is recorded on both sides, in the alliance's member list and in the village's
        // alliance_id.
        village().alliance_id = local.id;
    }
};

// One record that covers the awkward cases: a member that is a plain string, a numeric member id,
// a member without a name, a message without an id and no ranking_xp at all. It is const and
// shared by several tests, which copy or dump it.
const json SERVER_ALLIANCE = json::parse(R"({
    "id": 12, "name": "Sun", "tag": "SUN", "viewer_role": "deputy", "member_capacity": 40,
    "members": [{"id": "p1", "name": "Aria", "role": "leader", "power": 50},
                "not a member",
                {"id": 3, "role": "member", "lifetime_xp": 7}],
    "requests": [{"id": "p9", "name": "Dara"}],
    "messages": [{"sender": "Aria", "text": "hi", "time": "2024-01-01 10:00:00"}],
    "branches": []
})");

// Keeps the order of the input, so a comparison with a list of ids checks the sorting as well as
// the content.
QStringList ids_of(const std::vector<std::shared_ptr<AllianceRecord>> &alliances) {
    QStringList ids;
    for (const auto &alliance : alliances)
        ids.append(alliance->id);
    return ids;
}

} // namespace

class TestSignedInWorld : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test pairs a function with the one of the same name plus "_data"; this one supplies the
    // rows for the_player_alliance_follows_the_session and is not run as a test of its own.
    // Renaming one without the other breaks the pairing.
    void the_player_alliance_follows_the_session_data() {
        QTest::addColumn<bool>("signed_in");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("alliance_id");
        QTest::addColumn<QString>("role");
        // Records travel through the table as JSON text and are parsed again in the test. The
        // signed-out row carries the full server record too, which shows that it is ignored rather
        // than merely absent.
        const QString server = QString::fromStdString(SERVER_ALLIANCE.dump());
        QTest::newRow("signed out, the local alliance") << false << server << "alliance_1"
                                                        << "leader";
        QTest::newRow("signed in, the session's") << true << server << "12"
                                                  << "deputy";
        // Signed in, an empty object or an array means no alliance; the manager does not fall back
        // to alliance_1, although the village still names it.
        QTest::newRow("signed in without one") << true << "{}" << QString() << QString();
        QTest::newRow("signed in, not a record") << true << "[1, 2]" << QString() << QString();
        QTest::newRow("signed in, no role given") << true << R"({"id": "a7", "name": "Moon"})"
                                                  << "a7" << QString();
    }
    void the_player_alliance_follows_the_session() {
        QFETCH(bool, signed_in);
        QFETCH(QString, record);
        QFETCH(QString, alliance_id);
        QFETCH(QString, role);
        SessionFixture f;
        f.session.authenticated = signed_in;
        f.session.alliance = json::parse(record.toStdString());
        const std::shared_ptr<AllianceRecord> alliance = f.gm->get_player_alliance();
        // A null alliance is mapped to an empty id, so the rows without an alliance can share this
        // comparison.
        QCOMPARE(alliance ? alliance->id : QString(), alliance_id);
        QCOMPARE(f.gm->get_player_alliance_role(), role);
    }

    void the_session_alliance_reads_as_an_alliance_record() {
        SessionFixture f;
        f.session.authenticated = true;
        f.session.alliance = SERVER_ALLIANCE;
        const std::shared_ptr<AllianceRecord> alliance = f.gm->get_player_alliance();
        QVERIFY(alliance);
        QCOMPARE(alliance->name, QStringLiteral("Sun"));
        QCOMPARE(alliance->tag, QStringLiteral("SUN"));
        QCOMPARE(alliance->member_capacity, std::optional<qint64>(40));
        // The record has no ranking_xp key, and that reads as an empty optional, not as 0.
        QVERIFY(!alliance->ranking_xp);
        // Three entries were sent; the string is dropped, so the member with id 3 moves up to
        // index 1.
        QCOMPARE(alliance->members.size(), std::size_t(2));
        QCOMPARE(alliance->members.at(0).power, qint64(50));
        QCOMPARE(alliance->members.at(1).id, QStringLiteral("3"));
        QCOMPARE(alliance->members.at(1).lifetime_xp, qint64(7));
        QCOMPARE(alliance->requests.at(0).name, QStringLiteral("Dara"));
        QCOMPARE(alliance->messages.at(0).time,
                 std::optional<QString>(QStringLiteral("2024-01-01 10:00:00")));
        QVERIFY(!alliance->messages.at(0).id);
        // Reading changes nothing of the session's record.
        QVERIFY(f.session.alliance == SERVER_ALLIANCE);
    }

    void the_search_signed_in_is_the_last_server_search() {
        SessionFixture f;
        // Zed comes before Abe and a9 before a2, so sorting by name or by id would show up as a
        // changed order. The bare 7 has to be skipped.
        f.session.search_results =
            json::parse(R"([{"id": "a9", "name": "Zed", "members": []}, 7, {"id": "a2", "name": "Abe"}])");
        const QString query = QStringLiteral("no such name");
        QVERIFY(f.gm->search_alliances(query).empty());
        f.session.authenticated = true;
        // The server filtered the list already: the query is not applied, the order is the server's.
        QCOMPARE(ids_of(f.gm->search_alliances(query)), (QStringList{"a9", "a2"}));
        // An object in place of a list yields no results, and the local alliances are not used as
        // a substitute.
        f.session.search_results = json::object();
        QVERIFY(f.gm->search_alliances(query).empty());
        f.session.authenticated = false;
        // Signed out, an empty query matches all three local alliances.
        QCOMPARE(f.gm->search_alliances(QString()).size(), std::size_t(3));
    }

    void the_rankings_signed_in_rank_the_server_search() {
        SessionFixture f;
        f.gm->register_world_rebel(*rebel_site(1)); // one cataphract: power 100
        // The sent powers 1 and 5 differ from the current ones, 414 for the player and 100 for the
        // rebel, so the totals reveal which were used. The last entry is not an alliance and must
        // not be ranked.
        f.session.search_results = json::parse(R"([
            {"id": "a1", "ranking_xp": 0, "members": [
                {"id": "player", "power": 1, "lifetime_xp": 30},
                {"id": "rebel_1", "power": 5, "lifetime_xp": 400},
                {"id": "stranger", "power": 70.5}]},
            {"id": "a2", "ranking_xp": 500, "members": [{"id": "x", "power": 12}]},
            {"id": "a3", "members": [{"id": 4, "lifetime_xp": 700}, "junk"]},
            "junk"
        ])");
        f.session.authenticated = true;
        const std::vector<AllianceRankingEntry> ranking = f.gm->get_alliance_rankings();
        QCOMPARE(ranking.size(), std::size_t(3));
        QCOMPARE(ranking.at(0).alliance.id, QStringLiteral("a3"));
        // Without a ranking_xp of its own, a3 gets the lifetime XP of its members, here 700, which
        // puts it ahead of the 500 sent for a2.
        QCOMPARE(ranking.at(0).alliance.ranking_xp, std::optional<qint64>(700));
        QCOMPARE(ranking.at(0).total_power, qint64(0));
        QCOMPARE(ranking.at(1).alliance.id, QStringLiteral("a2"));
        QCOMPARE(ranking.at(1).alliance.ranking_xp, std::optional<qint64>(500));
        QCOMPARE(ranking.at(1).total_power, qint64(12));
        // The player's lifetime XP already makes it positive; the rest is not added.
        QCOMPARE(ranking.at(2).alliance.id, QStringLiteral("a1"));
        // The sent value is 0, so the members are consulted: the player's 30 is taken and the
        // rebel's 400 left out, giving 30 and not 430.
        QCOMPARE(ranking.at(2).alliance.ranking_xp, std::optional<qint64>(30));
        // The stranger's 70.5 counts as 70 in the whole-number total, which makes 584.
        QCOMPARE(ranking.at(2).total_power, qint64(414 + 100 + 70));
        QCOMPARE(ranking.at(2).alliance.members.at(0).power, qint64(414));

        // The current powers are written into the session's own list; a
        // member known nowhere keeps what the server sent.
        const json &members = f.session.search_results.at(0).at("members");
        // Unlike get_player_alliance(), the ranking call does modify the session's JSON, so later
        // readers of search_results see 414 and 100 instead of 1 and 5.
        QCOMPARE(members.at(0).at("power").get<qint64>(), qint64(414));
        QCOMPARE(members.at(1).at("power").get<qint64>(), qint64(100));
        // Read as a double because the fraction survives in the JSON; only the total drops it.
        QCOMPARE(members.at(2).at("power").get<double>(), 70.5);
        // Member 4 was sent without a power, and no key is added for it.
        QVERIFY(!f.session.search_results.at(2).at("members").at(0).contains("power"));
        // The local alliances are not touched.
        QCOMPARE(f.gm->state->alliances.at(QStringLiteral("alliance_1"))->members.front().power,
                 qint64(1840));
    }

    void the_rankings_signed_out_ignore_the_session() {
        SessionFixture f;
        f.session.search_results = json::parse(R"([{"id": "a1", "ranking_xp": 9000, "members": []}])");
        // Three entries are the local alliances; the session's a1 would have made a list of one.
        QCOMPARE(f.gm->get_alliance_rankings().size(), std::size_t(3));
        f.session.authenticated = true;
        f.session.search_results = json::object();
        QVERIFY(f.gm->get_alliance_rankings().empty());
    }

    void merchant_targets_signed_in_come_from_the_market_record() {
        SessionFixture f;
        f.session.authenticated = true;
        // The first target has a numeric id and no y, which become "7" and 0; the string between
        // the two targets is skipped.
        f.session.market = json::parse(R"({"capacity": 2000, "targets": [
            {"id": 7, "name": "Aria", "position": {"x": 3}},
            "junk",
            {"id": "v2", "name": "Dara", "position": {"x": -4, "y": 5}, "owner": "someone"}
        ]})");
        const std::vector<MerchantTarget> targets = f.gm->get_allied_merchant_targets();
        QCOMPARE(targets.size(), std::size_t(2));
        QCOMPARE(targets.at(0).id, QStringLiteral("7"));
        QCOMPARE(targets.at(0).name, QStringLiteral("Aria"));
        QCOMPARE(targets.at(0).pos, QPointF(3, 0));
        QCOMPARE(targets.at(1).pos, QPointF(-4, 5));
        // The raw JSON row travels with the target, so keys without a field of their own, such as
        // owner, remain available.
        QCOMPARE(targets.at(1).server_row.at("owner").get<std::string>(), std::string("someone"));
        QVERIFY(!targets.at(1).profile);
    }

    void merchant_targets_signed_in_without_a_market_record_use_the_session_alliance() {
        SessionFixture f;
        f.gm->register_world_rebel(*rebel_site(1));
        // Just one of the four members can become a target: the player is left out, the empty id
        // is dropped and "unknown" matches nobody in the world, while rebel_1 was registered
        // above.
        f.session.alliance = json::parse(R"({"id": "s1", "viewer_role": "member", "members": [
            {"id": "player"}, {"id": ""}, {"id": "rebel_1"}, {"id": "unknown"}
        ]})");
        // Signed out the session's records are not read.
        f.session.market = json::parse(R"({"targets": [{"id": "t"}]})");
        QStringList offline;
        for (const MerchantTarget &target : f.gm->get_allied_merchant_targets())
            offline.append(target.id);
        // The player was appended to alliance_1 by the fixture but is missing here, since nobody
        // is their own merchant target.
        QCOMPARE(offline, (QStringList{"ai_leader_1", "ai_member_1"}));

        f.session.authenticated = true;
        // An empty market record makes the manager turn to the members of the session's alliance.
        f.session.market = json::object();
        const std::vector<MerchantTarget> targets = f.gm->get_allied_merchant_targets();
        QCOMPARE(targets.size(), std::size_t(1));
        QCOMPARE(targets.at(0).id, QStringLiteral("rebel_1"));
        // The alliance record carries no position, so this one comes from the rebel registered in
        // the local world.
        QCOMPARE(targets.at(0).pos, QPointF(1, 0));
    }
};

QTEST_GUILESS_MAIN(TestSignedInWorld)
#include "test_signed_in_world.moc"
