/*
 * Checks the world state that a new game builds and what later world data does to it. The tests
 * create a GameFixture, call init_game to seed the map, alliances, rankings and player directory,
 * and then read the results straight from the game state. Later tests pass a list of sites to
 * sync_world_players, or a single rebel to register_world_rebel, after init_game has run. A sync
 * drops the seeded rivals from rankings and directory and gives the ids of rebels to seeded
 * alliance members, so expected names and powers differ before and after it.
 */
#include "fixture_game.h"
#include "fixture_world_sites.h"

#include <QtTest>

namespace {

// Keeps the stored member order, so a comparison also checks who holds which place; in alliance_1
// the deputy sits at index 1, behind the leader.
QStringList member_ids(const AllianceRecord &alliance) {
    QStringList ids;
    for (const AllianceMember &member : alliance.members)
        ids.append(member.id);
    return ids;
}

// Returns a reference into the game state, valid only while the fixture and its record live. The
// lookup with at() throws for an unknown id instead of creating an empty entry.
const AllianceRecord &alliance(GameFixture &f, const char *id) {
    return *f.gm->state->alliances.at(QString::fromLatin1(id));
}

} // namespace

// Qt Test runs the private slots as test cases in declaration order, and a slot ending in _data
// supplies the rows for the slot it is named after. Each test builds its own GameFixture, so the
// order of the tests does not matter to the game state they see.
class TestOfflineWorld : public QObject {
    Q_OBJECT

  private slots:
    void a_new_game_seeds_map_alliances_and_rankings() {
        GameFixture f;
        f.gm->init_game();
        const GameState &state = *f.gm->state;

        // One own village plus 15 enemies. The own village must come first, because the checks
        // below find enemy i at index i + 1.
        QCOMPARE(state.map.villages.size(), std::size_t(16));
        const SeedMapVillage &own = state.map.villages.front();
        QCOMPARE(own.id, QStringLiteral("player"));
        QCOMPARE(own.name, QStringLiteral("امبرمارک"));
        QCOMPARE(own.x, 500);
        QCOMPARE(own.y, 500);
        QVERIFY(own.is_player);
        QCOMPARE(own.power, qint64(414));
        QCOMPARE(own.town_hall_level, 1);
        QCOMPARE(own.alliance_name, QStringLiteral("بدون اتحاد"));
        QVERIFY(!own.allianceId);
        for (int i = 0; i < 15; ++i) {
            const SeedMapVillage &enemy = state.map.villages.at(std::size_t(i + 1));
            // Ids count from 0 but the visible names count from 1: ai_0 is shown with the number 1
            // and ai_14 with 15.
            QCOMPARE(enemy.id, QStringLiteral("ai_%1").arg(i));
            QCOMPARE(enemy.name, QStringLiteral("دهکده دشمن %1").arg(i + 1));
            QVERIFY(enemy.x >= 0 && enemy.x <= 999);
            QVERIFY(enemy.y >= 0 && enemy.y <= 999);
            QCOMPARE(enemy.power, qint64(414));
            QCOMPARE(enemy.xp_total, qint64(1000));
            QVERIFY(!enemy.is_player);
        }

        QStringList alliance_ids;
        for (const auto &[id, record] : state.alliances)
            alliance_ids.append(id);
        // The extra parentheses keep the braced list together as one macro argument; without them
        // the preprocessor would split it at its commas. The comparison is also sensitive to the
        // order in which the alliances are iterated.
        QCOMPARE(alliance_ids, (QStringList{"alliance_1", "alliance_2", "alliance_3"}));
        QCOMPARE(member_ids(alliance(f, "alliance_1")), (QStringList{"ai_leader_1", "ai_member_1"}));
        QCOMPARE(alliance(f, "alliance_1").members.at(1).role, QStringLiteral("deputy"));
        QCOMPARE(alliance(f, "alliance_1").members.at(0).power, qint64(1840));
        QCOMPARE(alliance(f, "alliance_2").join_policy, QStringLiteral("request"));
        QCOMPARE(alliance(f, "alliance_2").members.at(0).power, qint64(2310));
        QCOMPARE(alliance(f, "alliance_2").members.at(1).power, qint64(980));
        QCOMPARE(member_ids(alliance(f, "alliance_3")), QStringList{"ai_leader_3"});
        QCOMPARE(alliance(f, "alliance_3").emblem, QStringLiteral("3.png"));
        QCOMPARE(alliance(f, "alliance_1").messages.size(), std::size_t(1));
        QCOMPARE(alliance(f, "alliance_1").messages.front().sender,
                 alliance(f, "alliance_1").members.front().name);
        QVERIFY(alliance(f, "alliance_3").messages.empty());
        for (const auto &[id, record] : state.alliances) {
            // A seeded alliance has no value at all here, which differs from a stored 0: the
            // optionals are empty.
            QVERIFY(!record->member_capacity);
            QVERIFY(!record->ranking_xp);
            QVERIFY(record->requests.empty());
        }
        // The three seeds use the numbers 1 to 3, so the counter must already stand at 4 or a
        // newly founded alliance would collide with a seed.
        QCOMPARE(state.next_alliance_id, qint64(4));

        QCOMPARE(state.ranking_players.size(), std::size_t(16));
        QCOMPARE(state.ranking_players.front()->id, QStringLiteral("player"));
        QVERIFY(state.ranking_players.front()->is_player);
        const PlayerProfile &first_enemy = *state.ranking_players.at(1);
        QCOMPARE(first_enemy.id, QStringLiteral("ai_0"));
        // Profile positions are relative to the map's middle, while the map stores absolute cells.
        // The own village at (500, 500) is the origin, so an enemy at (620, 480) gets (120, -20).
        QCOMPARE(first_enemy.pos, QPoint(state.map.villages.at(1).x - 500, state.map.villages.at(1).y - 500));
        QCOMPARE(state.player_directory.size(), std::size_t(16));
        // The directory holds the very profiles of the rankings.
        QCOMPARE(state.player_directory.at(QStringLiteral("ai_3")).get(), state.ranking_players.at(4).get());
    }

    // Placement depends on the number given to the fixture: equal numbers must give identical
    // cells in identical order.
    void a_seeded_world_is_the_same_every_time() {
        GameFixture first(42);
        GameFixture second(42);
        GameFixture other(43);
        for (GameFixture *f : {&first, &second, &other})
            f->gm->init_game();
        auto places = [](GameFixture &f) {
            QList<QPoint> cells;
            for (const SeedMapVillage &village : f.gm->state->map.villages)
                cells.append(QPoint(village.x, village.y));
            return cells;
        };
        QCOMPARE(places(first), places(second));
        // One differing cell is enough to pass. The first entry is the own village, fixed at (500,
        // 500), so the difference has to come from the enemies.
        QVERIFY(places(first) != places(other));
    }

    // After the sync the 15 seeded enemies are gone from the rankings. Rebels go to the directory
    // and to ai_villages, but they are not ranked.
    void the_startup_sync_keeps_only_villages_in_the_rankings() {
        GameFixture f;
        f.gm->init_game();
        f.gm->sync_world_players(world_of_rebels(5));
        const GameState &state = *f.gm->state;
        QCOMPARE(state.ranking_players.size(), std::size_t(1));
        const PlayerProfile &own = *state.ranking_players.front();
        // The account's name, not the map's "دهکده من".
        QCOMPARE(own.name, QStringLiteral("بازیکن"));
        QCOMPARE(own.power, qint64(414));
        QCOMPARE(own.xp_total, qint64(1000));
        QCOMPARE(own.profile_type, std::optional<QString>(QStringLiteral("player")));
        // The own profile plus five rebels makes six; the seeded ai_ profiles do not survive the
        // sync.
        QCOMPARE(state.player_directory.size(), std::size_t(6));
        QCOMPARE(state.ai_villages.size(), std::size_t(5));
        for (int n = 1; n <= 5; ++n) {
            const QString id = QStringLiteral("rebel_%1").arg(n);
            const PlayerProfile &rebel = *state.player_directory.at(id);
            QCOMPARE(rebel.profile_type, std::optional<QString>(QStringLiteral("rebel")));
            QCOMPARE(rebel.is_rebel, std::optional<bool>(true));
            QCOMPARE(rebel.rebel_level, std::optional<int>(5));
            // The garrison decides the power, not the map's figure.
            QCOMPARE(rebel.power, qint64(100));
            const AiVillageState &battle = state.ai_villages.at(id);
            QCOMPARE(battle.rebel_level, 5);
            QCOMPARE(battle.troops.at(QStringLiteral("cataphract")), qint64(1));
            QCOMPARE(battle.resources, (ResourceAmounts{0.0, 0.0, 0.0, 0.0}));
        }
    }

    void the_own_name_falls_back_to_the_village() {
        GameFixture f;
        f.gm->init_game();
        // The name has to be cleared before the sync, since the sync is what chooses the name of
        // the own profile.
        f.gm->state->account.name.clear();
        f.gm->sync_world_players(world_of_rebels(0));
        QCOMPARE(f.gm->state->ranking_players.front()->name, QStringLiteral("امبرمارک"));
    }

    // A site carrying nothing but an id still gets a usable profile: a placeholder name, town hall
    // 1, rebel level 0 and the type "player".
    void sites_without_figures_take_the_defaults() {
        GameFixture f;
        f.gm->init_game();
        auto nameless = std::make_shared<WorldVillage>();
        nameless->id = QStringLiteral("v_9");
        nameless->name.clear();
        // The null entry is skipped without disturbing the others, which leaves the own site and
        // v_9 as the two ranked players.
        f.gm->sync_world_players({own_site(), nameless, nullptr});
        const PlayerProfile &profile = *f.gm->state->player_directory.at(QStringLiteral("v_9"));
        QCOMPARE(profile.name, QStringLiteral("دهکده ناشناس"));
        QCOMPARE(profile.town_hall_level, 1);
        QCOMPARE(profile.rebel_level, std::optional<int>(0));
        QCOMPARE(profile.profile_type, std::optional<QString>(QStringLiteral("player")));
        QCOMPARE(f.gm->state->ranking_players.size(), std::size_t(2));
    }

    void seed_members_are_linked_to_rebels_sorted_as_text() {
        GameFixture f;
        f.gm->init_game();
        // Index 0 is not a rebel, so rebel_n sits at index n and the loop below can address it by
        // its number.
        WorldVillageList world = world_of_rebels(300);
        // Distinct garrisons show that each member takes its own rebel's power.
        for (int n : {1, 10, 100, 101, 102})
            world.at(std::size_t(n))->rebel_troops = TroopCounts{{QStringLiteral("cataphract"), n}};
        f.gm->sync_world_players(world);

        // The five seeded member places take the first five ids in text order. With 300 rebels
        // "rebel_10" and "rebel_100" come before "rebel_2", so a numeric sort would give 1 to 5
        // and fail here.
        const QStringList expected{"rebel_1", "rebel_10", "rebel_100", "rebel_101", "rebel_102"};
        QStringList linked = member_ids(alliance(f, "alliance_1")) + member_ids(alliance(f, "alliance_2")) +
                             member_ids(alliance(f, "alliance_3"));
        QCOMPARE(linked, expected);
        for (const char *id : {"alliance_1", "alliance_2", "alliance_3"}) {
            for (const AllianceMember &member : alliance(f, id).members) {
                const PlayerProfile &rebel = *f.gm->state->player_directory.at(member.id);
                QCOMPARE(member.name, rebel.name);
                QCOMPARE(member.power, rebel.power);
                // mid(6) cuts off "rebel_" and leaves the number, which is also the garrison size
                // set above. One cataphract counts 100, so rebel_102 must show 10200.
                QCOMPARE(member.power, member.id.mid(6).toLongLong() * 100);
            }
        }
        // The seed chat now speaks with the new leaders' names.
        QCOMPARE(alliance(f, "alliance_1").messages.front().sender,
                 alliance(f, "alliance_1").members.front().name);
        QCOMPARE(alliance(f, "alliance_2").messages.front().sender,
                 alliance(f, "alliance_2").members.front().name);
    }

    // Three rebels meet five member places. They fill alliance_1 completely, then the first place
    // of alliance_2, and the remaining members keep their seeded identity.
    void linking_stops_when_the_ids_run_out() {
        GameFixture f;
        f.gm->init_game();
        const QString old_sender = alliance(f, "alliance_2").messages.front().sender;
        // Taken by value, because the sync rewrites the alliance's members and a reference could
        // show the new data instead of the old.
        const AllianceMember old_member = alliance(f, "alliance_2").members.at(1);
        f.gm->sync_world_players(world_of_rebels(3));

        QCOMPARE(member_ids(alliance(f, "alliance_1")), (QStringList{"rebel_1", "rebel_2"}));
        QCOMPARE(member_ids(alliance(f, "alliance_2")), (QStringList{"rebel_3", "ai_member_2"}));
        QCOMPARE(alliance(f, "alliance_2").members.at(1).name, old_member.name);
        QCOMPARE(alliance(f, "alliance_2").members.at(1).power, qint64(980));
        QCOMPARE(member_ids(alliance(f, "alliance_3")), QStringList{"ai_leader_3"});
        // The first member of alliance_2 has been replaced, yet its chat keeps the old sender
        // because the ids ran out within this alliance. In alliance_1, where both places were
        // filled, the sender changes.
        QCOMPARE(alliance(f, "alliance_2").messages.front().sender, old_sender);
        QCOMPARE(alliance(f, "alliance_1").messages.front().sender, QStringLiteral("شورشی سطح 5"));
    }

    void register_world_rebel_data() {
        QTest::addColumn<bool>("with_id");
        QTest::addColumn<bool>("with_prepared");
        // The rows must match the columns in order and type, and QFETCH reads them back by the
        // same names. The pair "no id, prepared" is not covered.
        QTest::newRow("a record without an id changes nothing") << false << false;
        QTest::newRow("an own profile is built") << true << false;
        QTest::newRow("a prepared profile is kept") << true << true;
    }

    void register_world_rebel() {
        QFETCH(bool, with_id);
        QFETCH(bool, with_prepared);
        GameFixture f;
        f.gm->init_game();
        // Measured after init_game, so the row without an id can show that the call added nothing
        // to the 16 seeded profiles.
        const std::size_t directory_before = f.gm->state->player_directory.size();

        WorldVillage rebel;
        if (with_id)
            rebel.id = QStringLiteral("rebel_77");
        rebel.pos = QPoint(-4, 9);
        rebel.power = 5;
        // The garrison contradicts the stated power of 5 on purpose of the check below: two
        // cataphracts give 2 * 100 = 200, and the negative count adds nothing.
        rebel.rebel_troops = TroopCounts{{QStringLiteral("cataphract"), 2}, {QStringLiteral("takabara"), -3}};
        std::optional<PlayerProfile> prepared;
        if (with_prepared) {
            prepared = PlayerProfile{};
            prepared->id = QStringLiteral("rebel_77");
            prepared->name = QStringLiteral("آماده");
            prepared->rebel_level = 0;
        }
        f.gm->register_world_rebel(rebel, prepared);

        const GameState &state = *f.gm->state;
        // An empty ai_villages also shows that the seeded enemies have no battle state of their
        // own. The early return is needed because the at() lookups below would throw for an
        // unregistered rebel.
        if (!with_id) {
            QCOMPARE(state.player_directory.size(), directory_before);
            QVERIFY(state.ai_villages.empty());
            return;
        }
        const PlayerProfile &profile = *state.player_directory.at(QStringLiteral("rebel_77"));
        // Holds for both rows: even a prepared profile has its power replaced by the garrison's,
        // while its name is kept.
        QCOMPARE(profile.power, qint64(200));
        QCOMPARE(profile.name, with_prepared ? QStringLiteral("آماده") : QStringLiteral("شورشی"));
        if (!with_prepared) {
            QCOMPARE(profile.town_hall_level, 1);
            QCOMPARE(profile.rebel_level, std::optional<int>(1));
            QCOMPARE(profile.pos, QPoint(-4, 9));
            QCOMPARE(profile.profile_type, std::optional<QString>(QStringLiteral("rebel")));
        }
        // Rebels never enter the rankings.
        QCOMPARE(state.ranking_players.size(), std::size_t(16));
        const AiVillageState &battle = state.ai_villages.at(QStringLiteral("rebel_77"));
        QVERIFY(battle.is_rebel);
        // The battle state gets level 1 in both rows, although the prepared profile carries level
        // 0.
        QCOMPARE(battle.rebel_level, 1);
        QCOMPARE(battle.troops.at(QStringLiteral("cataphract")), qint64(2));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOfflineWorld)
#include "test_offline_world.moc"
