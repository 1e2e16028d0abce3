/*
 * Checks the lookups that turn stored game state into player profiles, alliance records and
 * ranking lists. The tests change the state directly after init_game, then call a lookup and
 * compare both its result and what it left in the state. That second half matters because the
 * lookups differ: player profiles come back as copies, alliances as the stored record, and some
 * calls write refreshed powers back. The directory, the alliance members and the garrisons in
 * ai_villages may hold different figures for one player, and the tests fix which of them wins.
 */
#include "fixture_game.h"
#include "fixture_world_sites.h"

#include <QtTest>

namespace {

// A profile of the rankings list (and so of the directory).
std::shared_ptr<PlayerProfile> ranked(GameFixture &f, const QString &id, qint64 power, qint64 xp = 0,
                                      qint64 attack = 0, qint64 defense = 0) {
    auto profile = std::make_shared<PlayerProfile>();
    profile->id = id;
    profile->name = id;
    profile->power = power;
    profile->xp_total = xp;
    profile->attack_kills = attack;
    profile->defense_kills = defense;
    // Adds the profile to the rankings list alone. The directory learns of it when
    // _rebuild_player_directory runs, so a test that adds players this way has to call that
    // afterwards.
    f.gm->state->ranking_players.push_back(profile);
    return profile;
}

// Gives write access to the stored record, so a test can change an alliance in place and see what
// the next lookup makes of it.
AllianceRecord &alliance(GameFixture &f, const char *id) {
    return *f.gm->state->alliances.at(QString::fromLatin1(id));
}

// Reduces a ranking to its ids in order, which lets one list comparison check the complete
// sorting.
QStringList ids_of(const std::vector<PlayerProfile> &profiles) {
    QStringList ids;
    for (const PlayerProfile &profile : profiles)
        ids.append(profile.id);
    return ids;
}

} // namespace

class TestPlayerProfiles : public QObject {
    Q_OBJECT

  private slots:
    // The own profile reports the village's separate total of 40 killed troops and not the sum 3 +
    // 4 = 7 of its attack and defence kills.
    void the_own_profile_counts_kills_from_the_stats() {
        GameFixture f;
        f.gm->init_game();
        VillageStats &stats = f.village().stats;
        stats.troops_killed = 40;
        stats.attack_kills = 3;
        stats.defense_kills = 4;
        const std::optional<PlayerProfile> own = f.gm->get_player_profile(QStringLiteral("player"));
        QVERIFY(own);
        QCOMPARE(own->name, QStringLiteral("بازیکن"));
        QCOMPARE(own->troops_killed, qint64(40));
        QCOMPARE(own->power, qint64(414));
        QCOMPARE(own->town_hall_level, 1);
        QCOMPARE(own->pos, QPoint(0, 0));
        QVERIFY(own->is_player);
        QCOMPARE(own->profile_type, std::optional<QString>(QStringLiteral("player")));
        QCOMPARE(own->alliance_name, std::optional<QString>(QStringLiteral("بدون اتحاد")));
        // Without an alliance the id is present but empty; an optional holding no value would not
        // compare equal.
        QCOMPARE(own->alliance_id, std::optional<QString>(QString()));

        // Everyone else counts attack and defence kills.
        f.gm->state->player_directory.at(QStringLiteral("ai_2"))->attack_kills = 5;
        f.gm->state->player_directory.at(QStringLiteral("ai_2"))->defense_kills = 6;
        f.gm->state->player_directory.at(QStringLiteral("ai_2"))->troops_killed = 99;
        const std::optional<PlayerProfile> other = f.gm->get_player_profile(QStringLiteral("ai_2"));
        // The sum 5 + 6 = 11 replaces the stored 99 in the returned profile.
        QCOMPARE(other->troops_killed, qint64(11));
        QCOMPARE(other->profile_type, std::optional<QString>(QStringLiteral("player")));
        QCOMPARE(other->alliance_name, std::optional<QString>(QStringLiteral("بدون اتحاد")));
        // A copy: changing it leaves the directory alone.
        QCOMPARE(f.gm->state->player_directory.at(QStringLiteral("ai_2"))->troops_killed, qint64(99));
    }

    void a_linked_member_takes_its_profile_power() {
        GameFixture f;
        f.gm->init_game();
        // Linking gives rebel_1 and rebel_2 the two places of alliance_1. Without this sync
        // rebel_2 would have neither a directory entry nor an alliance.
        f.gm->sync_world_players(world_of_rebels(3));
        // The rebel's garrison grew since the link.
        f.gm->state->ai_villages.at(QStringLiteral("rebel_2")).troops[QStringLiteral("cataphract")] = 9;
        f.gm->state->ai_villages.at(QStringLiteral("rebel_2")).stats.victories = 2;
        const std::optional<PlayerProfile> profile = f.gm->get_player_profile(QStringLiteral("rebel_2"));
        // Nine cataphracts at 100 each give 900, read from the garrison at the time of the call
        // and not from the 100 stored at the sync.
        QCOMPARE(profile->power, qint64(900));
        QCOMPARE(profile->profile_type, std::optional<QString>(QStringLiteral("rebel")));
        QCOMPARE(profile->victories, qint64(2));
        QCOMPARE(profile->alliance_id, std::optional<QString>(QStringLiteral("alliance_1")));
        QCOMPARE(profile->alliance_name, std::optional<QString>(alliance(f, "alliance_1").name));
        // The lookup also has a side effect: the fresh power is written to the alliance member and
        // to the directory, so the three places agree afterwards.
        QCOMPARE(alliance(f, "alliance_1").members.at(1).power, qint64(900));
        QCOMPARE(f.gm->state->player_directory.at(QStringLiteral("rebel_2"))->power, qint64(900));
    }

    void a_member_outside_the_directory_data() {
        QTest::addColumn<qint64>("power");
        QTest::addColumn<int>("town_hall");
        // The town hall level is derived from the member's power, and small or zero power still
        // gives level 1.
        QTest::newRow("1840 power") << qint64(1840) << 12;
        QTest::newRow("100 power") << qint64(100) << 1;
        QTest::newRow("no power") << qint64(0) << 1;
    }

    void a_member_outside_the_directory() {
        QFETCH(qint64, power);
        QFETCH(int, town_hall);
        GameFixture f;
        f.gm->init_game();
        // The seeded leader belongs to an alliance but is not one of the 16 profiles in the
        // directory, so its profile has to be built from the member record. Kills are again the
        // sum, 2 + 3 = 5.
        AllianceMember &member = alliance(f, "alliance_1").members.front();
        member.power = power;
        member.attack_kills = 2;
        member.defense_kills = 3;
        const std::optional<PlayerProfile> profile = f.gm->get_player_profile(QStringLiteral("ai_leader_1"));
        QVERIFY(profile);
        QCOMPARE(profile->town_hall_level, town_hall);
        QCOMPARE(profile->troops_killed, qint64(5));
        QCOMPARE(profile->alliance_id, std::optional<QString>(QStringLiteral("alliance_1")));
        // An id found neither in the directory nor among alliance members gives an empty optional,
        // which callers must test before use.
        QVERIFY(!f.gm->get_player_profile(QStringLiteral("nobody")));
    }

    void profiles_by_name_and_alliances_by_id_or_name() {
        GameFixture f;
        // Before init_game even the own id finds nothing; the call has to answer with an empty
        // optional and not fail.
        QVERIFY(!f.gm->get_player_profile(QStringLiteral("player")));
        f.gm->init_game();
        const std::optional<PlayerProfile> found =
            f.gm->get_player_profile_by_name(QStringLiteral("دهکده دشمن 3"));
        QCOMPARE(found->id, QStringLiteral("ai_2"));
        // The name must match as a whole: this text is the beginning of 15 enemy names and still
        // finds nobody.
        QVERIFY(!f.gm->get_player_profile_by_name(QStringLiteral("دهکده دشمن")));

        const QString name = alliance(f, "alliance_2").name;
        const std::shared_ptr<AllianceRecord> by_id =
            f.gm->get_alliance_profile(QStringLiteral("alliance_2"));
        const std::shared_ptr<AllianceRecord> by_name = f.gm->get_alliance_profile(name);
        // Compares addresses, not contents: both ways of searching must lead to one and the same
        // record, so a change made through either is seen by the other.
        QCOMPARE(by_id.get(), by_name.get());
        // The stored record itself.
        by_name->description = QStringLiteral("تازه");
        QCOMPARE(alliance(f, "alliance_2").description, QStringLiteral("تازه"));
        QVERIFY(!f.gm->get_alliance_profile(QStringLiteral("alliance_9")));
    }

    void player_rankings_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("power") << "power" << QStringList{"b", "c", "a", "player"};
        QTest::newRow("an unknown category ranks by power") << "gold" << QStringList{"b", "c", "a", "player"};
        // The own entry is added with 0 experience yet comes first, so its figure is taken from
        // the village and not from the list. The others follow with 30, 20 and 10.
        QTest::newRow("experience") << "experience" << QStringList{"player", "a", "c", "b"};
        // a and c both have 5 attack kills and are ordered by id, although c was added first; b
        // follows with 1.
        QTest::newRow("attack, equal values by id") << "attack" << QStringList{"a", "c", "b", "player"};
        QTest::newRow("defense, all equal: by id") << "defense" << QStringList{"a", "b", "c", "player"};
    }

    void player_rankings() {
        QFETCH(QString, category);
        QFETCH(QStringList, order);
        GameFixture f;
        f.gm->init_game();
        GameState &state = *f.gm->state;
        // Removes the 16 seeded players so that the ranking holds exactly the four added below.
        // They are added out of order, so insertion order cannot pass for sorting.
        state.ranking_players.clear();
        ranked(f, QStringLiteral("player"), 0);
        ranked(f, QStringLiteral("c"), 700, 20, 5);
        ranked(f, QStringLiteral("b"), 900, 10, 1);
        ranked(f, QStringLiteral("a"), 500, 30, 5);
        // Brings the directory in line with the replaced list before the ranking is read.
        f.gm->_rebuild_player_directory();
        f.village().troops.clear(); // the own power is 0
        QCOMPARE(ids_of(f.gm->get_player_rankings(category)), order);
    }

    // Covers two ways to have no ranked players: a game not yet initialised, and an initialised
    // one whose list was emptied.
    void no_ranked_players_rank_nothing() {
        GameFixture f;
        QVERIFY(f.gm->get_player_rankings(QStringLiteral("power")).empty());
        f.gm->init_game();
        f.gm->state->ranking_players.clear();
        QVERIFY(f.gm->get_player_rankings(QStringLiteral("power")).empty());
    }

    void alliance_rankings_tie_by_id_as_text() {
        GameFixture f;
        f.gm->init_game();
        GameState &state = *f.gm->state;
        for (const char *id : {"alliance_2", "alliance_10"}) {
            // A deep enough copy to carry its own id. For "alliance_2" it replaces the seed and
            // for "alliance_10" it adds a record, which makes four alliances in total.
            auto extra = std::make_shared<AllianceRecord>(alliance(f, "alliance_3"));
            extra->id = QString::fromLatin1(id);
            state.alliances.insert_or_assign(extra->id, extra);
        }
        std::vector<AllianceRankingEntry> ranking = f.gm->get_alliance_rankings();
        QStringList order;
        for (const AllianceRankingEntry &entry : ranking)
            order.append(entry.alliance.id);
        // All seeds rank with 0; "alliance_10" sorts before "alliance_2".
        QCOMPARE(order, (QStringList{"alliance_1", "alliance_10", "alliance_2", "alliance_3"}));
        // Total power is the sum over the members: the leader's 1840 and the deputy's 1210 give
        // 3050.
        QCOMPARE(ranking.front().total_power, qint64(1840 + 1210));
        // The stored seed has no ranking XP; the ranking entry shows that absence as 0.
        QCOMPARE(ranking.front().alliance.ranking_xp, std::optional<qint64>(0));
    }

    void alliance_rankings_count_founding_xp_and_lifetime_xp() {
        GameFixture f;
        f.gm->init_game();
        // Level, gold and experience have to be in place before create_alliance is called, since
        // the test depends on the founding being accepted.
        f.village().buildings[QStringLiteral("Embassy")].level = 5;
        f.village().gold = 6000;
        f.village().xp_total = 2500;
        QVERIFY(
            f.gm->create_alliance(QStringLiteral("یاران مهر"), QStringLiteral("MEHR"), QStringLiteral("open"))
                .ok);
        // A seed alliance without ranking XP takes its members' lifetime XP
        // while the sum is still 0 or less.
        alliance(f, "alliance_3").members.front().lifetime_xp = 0;
        alliance(f, "alliance_2").members.at(0).lifetime_xp = 300;
        alliance(f, "alliance_2").members.at(1).lifetime_xp = 50;

        const std::vector<AllianceRankingEntry> ranking = f.gm->get_alliance_rankings();
        // The new alliance gets number 4, the next after the three seeds. Its ranking XP equals
        // the founder's 2500, which puts it ahead of alliance_2 with 300.
        QCOMPARE(ranking.at(0).alliance.id, QStringLiteral("alliance_4"));
        QCOMPARE(ranking.at(0).alliance.ranking_xp, std::optional<qint64>(2500));
        QCOMPARE(ranking.at(0).total_power, qint64(414));
        QCOMPARE(ranking.at(1).alliance.id, QStringLiteral("alliance_2"));
        // The first member brings the sum from 0 to 300. It is then above 0, so the second
        // member's 50 is not added and the result is 300, not 350.
        QCOMPARE(ranking.at(1).alliance.ranking_xp, std::optional<qint64>(300));
        // The stored record keeps its own (absent) ranking XP.
        QVERIFY(!alliance(f, "alliance_2").ranking_xp);
    }

    // Building the ranking refreshes member powers inside the stored alliances, so it changes
    // state as well as reading it.
    void alliance_rankings_write_current_powers_into_the_alliances() {
        GameFixture f;
        f.gm->init_game();
        f.gm->sync_world_players(world_of_rebels(5));
        f.gm->state->ai_villages.at(QStringLiteral("rebel_1")).troops[QStringLiteral("cataphract")] = 3;
        // The player joins with an outdated power of 1, which the ranking must replace with the
        // village's 414.
        alliance(f, "alliance_3")
            .members.push_back({QStringLiteral("player"), QStringLiteral("بازیکن"), QStringLiteral("member"),
                                1, 0, 0, 0, 0});
        alliance(f, "alliance_3")
            .members.push_back({QStringLiteral("stranger"), QStringLiteral("غریبه"), QStringLiteral("member"),
                                77, 0, 0, 0, 0});
        const std::vector<AllianceRankingEntry> ranking = f.gm->get_alliance_rankings();
        QCOMPARE(alliance(f, "alliance_1").members.front().power, qint64(300));
        // Bound after both push_back calls, because growing the vector could have invalidated an
        // earlier reference to one of its elements.
        const std::vector<AllianceMember> &third = alliance(f, "alliance_3").members;
        QCOMPARE(third.at(0).power, qint64(100)); // rebel_5
        QCOMPARE(third.at(1).power, qint64(414)); // the player
        QCOMPARE(third.at(2).power, qint64(77));  // no directory entry: kept
        for (const AllianceRankingEntry &entry : ranking) {
            // The entry is looked up by id so that the check does not depend on its rank. The
            // expected total, 591, uses the refreshed powers together with the kept 77.
            if (entry.alliance.id == u"alliance_3")
                QCOMPARE(entry.total_power, qint64(100 + 414 + 77));
        }
    }
};

// Supplies a main function without a GUI, and the moc include after it provides the meta-object
// code that the Q_OBJECT class needs to link.
QTEST_GUILESS_MAIN(TestPlayerProfiles)
#include "test_player_profiles.moc"
