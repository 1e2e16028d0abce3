/*
 * Checks how much XP a fight is worth against figures worked out by hand. Losses become damage XP,
 * which the power ratio, the result and a repeat factor then scale; rebel battles and kills follow
 * rules of their own. The repeat factor reads a history that counted fights append to, so the
 * order and times of the calls within a test decide the figures. The last tests put the same rules
 * to the game manager, which supplies the clock, the village's history and the alliances.
 */
#include "fixture_game.h"
#include "fixture_troops.h"
#include "state/reports/BattleXp.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Lets Qt's metatype system hold this type, so that it can be a column in friendly_data(). The
// macro belongs at global scope, hence its place above the anonymous namespace.
Q_DECLARE_METATYPE(std::optional<EnemyProfileAlliance>)

namespace {

const QString ENEMY = QStringLiteral("ai_4");
constexpr qint64 DAY = 86'400'000;

// Damage XP 200: 50 dead spearmen (× 1 × 3) and 50 wounded (× 1).
TroopCounts enemy_dead() {
    return troops({{"spearman", 50}});
}
TroopCounts enemy_wounded() {
    return troops({{"spearman", 50}});
}

// A counted fight appends to the history passed in, so calls that share one history influence each
// other. With the defaults a first fight earns 200 × (100 / 100) × 1.15 for the win = 230.
qint64 pvp(std::vector<PvpXpRecord> &history, qint64 now, double player_power = 100.0,
           double enemy_power = 100.0, const QString &result = QStringLiteral("win"), bool friendly = false) {
    return BattleXp::calculate_pvp_xp(history, now, ENEMY, player_power, enemy_power, enemy_dead(),
                                      enemy_wounded(), result, friendly);
}

} // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data fills the rows for
// its namesake, which then runs once per row. QFETCH finds a value by column name, so local
// variables and addColumn names must match.
class TestBattleXp : public QObject {
    Q_OBJECT

  private slots:
    void damage_xp_data() {
        QTest::addColumn<TroopCounts>("dead");
        QTest::addColumn<TroopCounts>("wounded");
        QTest::addColumn<qint64>("xp");
        QTest::newRow("nothing lost") << TroopCounts{} << TroopCounts{} << qint64(0);
        QTest::newRow("dead weigh three times") << troops({{"spearman", 10}}) << TroopCounts{} << qint64(30);
        QTest::newRow("wounded weigh once") << TroopCounts{} << troops({{"cataphract", 2}}) << qint64(24);
        // Dead: 2 × 3 × 10 = 60 and 1 × 3 × 6 = 18; wounded: 3 × 5 = 15.
        QTest::newRow("both, by training XP") << troops({{"war_elephant", 2}, {"royal_eye", 1}})
                                              << troops({{"medium_cav", 3}}) << qint64(60 + 18 + 15);
        // A unit without training XP of its own counts 1.
        QTest::newRow("catapult counts 1")
            << troops({{"catapult", 4}}) << troops({{"catapult", 1}}) << qint64(13);
        // The −9 dead are taken as 0; multiplied through they would add −27 and make the total
        // −25.
        QTest::newRow("negative counts are none")
            << troops({{"spearman", -9}}) << troops({{"spearman", 2}}) << qint64(2);
        // Multiplying this count by 12 and 3 would overflow a qint64, so the sum has to saturate.
        QTest::newRow("absurd counts stop at the largest figure")
            << troops({{"cataphract", std::numeric_limits<qint64>::max()}}) << TroopCounts{}
            << std::numeric_limits<qint64>::max();
    }
    void damage_xp() {
        QFETCH(TroopCounts, dead);
        QFETCH(TroopCounts, wounded);
        QFETCH(qint64, xp);
        QCOMPARE(BattleXp::_damage_xp(dead, wounded), xp);
    }

    void repeated_fights_against_one_enemy_earn_less_down_to_zero() {
        std::vector<PvpXpRecord> history;
        // 200 × 1.15 × 1.0, 0.5, 0.2 and 0.0.
        const QList<qint64> expected{230, 115, 46, 0};
        // The factor follows from the number of earlier fights still in the history. These are a
        // minute apart, so none of them leaves the 24-hour window in between.
        for (int fight = 0; fight < expected.size(); ++fight) {
            QCOMPARE(pvp(history, 1'000 + fight * 60'000), expected[fight]);
            QCOMPARE(history.size(), static_cast<std::size_t>(fight + 1)); // the fourth still leaves an entry
        }
        QCOMPARE(history.back().enemy_id, ENEMY);
        QCOMPARE(history.back().timestamp, qint64(1'000 + 3 * 60'000));
        // Another enemy is weighed apart.
        QCOMPARE(BattleXp::calculate_pvp_xp(history, 500'000, QStringLiteral("ai_5"), 100, 100, enemy_dead(),
                                            enemy_wounded(), QStringLiteral("win")),
                 qint64(230));
    }

    void the_window_edge_still_counts_data() {
        QTest::addColumn<qint64>("later");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("entries_after");
        // An entry whose age equals the limit is kept and halves the factor. One millisecond more
        // and it is removed from the vector, not just skipped, so the new entry is the only one
        // left.
        QTest::newRow("exactly 24 hours later") << DAY << 0.5 << 2;
        QTest::newRow("a millisecond past it") << DAY + 1 << 1.0 << 1;
        QTest::newRow("an hour later") << qint64(3'600'000) << 0.5 << 2;
    }
    void the_window_edge_still_counts() {
        QFETCH(qint64, later);
        QFETCH(double, factor);
        QFETCH(int, entries_after);
        const qint64 first = 5 * DAY;
        std::vector<PvpXpRecord> history{{ENEMY, first}};
        // The call counts the earlier fights and also appends the current one, so asking for the
        // factor changes the history. If the new entry were counted too, a first fight would find
        // itself and get 0.5.
        QCOMPARE(BattleXp::_pvp_repeat_factor(history, first + later, ENEMY), factor);
        QCOMPARE(history.size(), static_cast<std::size_t>(entries_after));
        QCOMPARE(history.back().timestamp, first + later);
    }

    void repeat_factor_counts_only_this_enemy() {
        std::vector<PvpXpRecord> history{{QStringLiteral("a"), 10},
                                         {ENEMY, 20},
                                         {QStringLiteral("b"), 30},
                                         {ENEMY, 40},
                                         {ENEMY, 50},
                                         {ENEMY, 60}};
        // Each call adds an entry for the enemy it asks about. Every name is therefore asked just
        // once, and six entries become ten.
        QCOMPARE(BattleXp::_pvp_repeat_factor(history, 100, QStringLiteral("a")), 0.5);
        QCOMPARE(BattleXp::_pvp_repeat_factor(history, 100, QStringLiteral("b")), 0.5);
        QCOMPARE(BattleXp::_pvp_repeat_factor(history, 100, ENEMY), 0.0);
        QCOMPARE(BattleXp::_pvp_repeat_factor(history, 100, QStringLiteral("c")), 1.0);
        QCOMPARE(history.size(), std::size_t(10));
    }

    void pvp_xp_data() {
        QTest::addColumn<double>("player_power");
        QTest::addColumn<double>("enemy_power");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("friendly");
        QTest::addColumn<qint64>("xp");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("even win") << 100.0 << 100.0 << "win" << false << qint64(230) << true;
        // The result factors are 0.75 for this loss and 0.9 for the draw below: 200 × 0.75 = 150
        // and 200 × 0.9 = 180.
        QTest::newRow("even loss") << 100.0 << 100.0 << "loss" << false << qint64(150) << true;
        QTest::newRow("draw or anything else") << 100.0 << 100.0 << "draw" << false << qint64(180) << true;
        // The ratio is enemy over own power, 25 / 100 = 0.25. That is still accepted but raised to
        // the floor of 0.5: 200 × 0.5 × 1.15 = 115.
        QTest::newRow("exactly a quarter: ratio 0.5")
            << 100.0 << 25.0 << "win" << false << qint64(115) << true;
        // Below the limit the fight earns nothing and leaves no history entry, so it does not
        // lower the factor of a later one.
        QTest::newRow("just below a quarter") << 100.0 << 24.999 << "win" << false << qint64(0) << false;
        QTest::newRow("ratio 0.8 stands") << 100.0 << 80.0 << "win" << false << qint64(184) << true;
        // 400 / 100 = 4 is held at 1.5, hence 200 × 1.5 × 1.15 = 345.
        QTest::newRow("stronger enemy: ratio 1.5") << 100.0 << 400.0 << "win" << false << qint64(345) << true;
        QTest::newRow("friendly") << 100.0 << 100.0 << "win" << true << qint64(0) << false;
        QTest::newRow("no own power") << 0.0 << 100.0 << "win" << false << qint64(0) << false;
        // −100 / −5 = 20 would pass for a strong enemy, so own power has to be judged by itself
        // and not through the ratio.
        QTest::newRow("negative own power") << -5.0 << -100.0 << "win" << false << qint64(0) << false;
        // Ordered comparisons with NaN are false, so a plain "power <= 0" would let it through.
        QTest::newRow("own power not a number")
            << std::nan("") << 100.0 << "win" << false << qint64(0) << false;
        QTest::newRow("enemy power not a number")
            << 100.0 << std::nan("") << "win" << false << qint64(0) << false;
    }
    void pvp_xp() {
        QFETCH(double, player_power);
        QFETCH(double, enemy_power);
        QFETCH(QString, result);
        QFETCH(bool, friendly);
        QFETCH(qint64, xp);
        QFETCH(bool, recorded);
        std::vector<PvpXpRecord> history;
        QCOMPARE(pvp(history, 1'000, player_power, enemy_power, result, friendly), xp);
        QCOMPARE(history.size(), std::size_t(recorded ? 1 : 0));
    }

    void one_fight_never_earns_past_the_cap() {
        std::vector<PvpXpRecord> history;
        // 10000 dead cataphracts are 360000 damage XP.
        const qint64 xp = BattleXp::calculate_pvp_xp(
            history, 0, ENEMY, 100, 150, troops({{"cataphract", 10'000}}), {}, QStringLiteral("win"));
        QCOMPARE(xp, BattleXp::PVP_XP_CAP);
        // With the literal checked as well as the constant, a changed PVP_XP_CAP fails here.
        QCOMPARE(xp, qint64(20995));
        // An overwhelming enemy still weighs only 1.5: 36 × 1.5 × 1.15 = 62.1.
        std::vector<PvpXpRecord> fresh;
        // The fight above is in the other history; sharing it would halve this one.
        QCOMPARE(
            BattleXp::calculate_pvp_xp(fresh, 0, ENEMY, 1, 1e300, troops({{"cataphract", 1}}), {}, "win"),
            qint64(62));
    }

// GCC 12 at -O2 and above takes the empty std::optional<QString> rows below
// for uninitialised once QString's destructor is inlined into them; it is a
// false alarm (the optional's engaged flag guards the destructor).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
    void friendly_data() {
        QTest::addColumn<QString>("village_alliance");
        QTest::addColumn<std::optional<EnemyProfileAlliance>>("profile");
        QTest::addColumn<bool>("friendly");
        // Makes a profile that was found, with either key present or absent. A look-up that finds
        // nothing is the unset optional of the "no profile" row.
        const auto keys = [](std::optional<QString> alliance_id, std::optional<QString> allianceId) {
            return std::optional<EnemyProfileAlliance>(EnemyProfileAlliance{alliance_id, allianceId});
        };
        const std::optional<QString> none;
        const std::optional<QString> a1 = QStringLiteral("alliance_1");
        const std::optional<QString> a2 = QStringLiteral("alliance_2");
        const std::optional<QString> empty = QString();
        QTest::newRow("same alliance") << "alliance_1" << keys(a1, none) << true;
        QTest::newRow("another alliance") << "alliance_1" << keys(a2, none) << false;
        QTest::newRow("no profile") << "alliance_1" << std::optional<EnemyProfileAlliance>() << false;
        // Neither side has an alliance here. Comparing the two ids alone would find them equal, so
        // a village without an alliance has to be ruled out separately.
        QTest::newRow("village without alliance") << "" << keys(empty, none) << false;
        QTest::newRow("read under allianceId") << "alliance_1" << keys(none, a1) << true;
        // The village's id stands under allianceId, but that key is not consulted once alliance_id
        // holds a value.
        QTest::newRow("alliance_id wins over allianceId") << "alliance_1" << keys(a2, a1) << false;
        QTest::newRow("profile without alliance") << "alliance_1" << keys(none, none) << false;
        QTest::newRow("enemy without alliance") << "alliance_1" << keys(empty, none) << false;
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    void friendly() {
        QFETCH(QString, village_alliance);
        QFETCH(std::optional<EnemyProfileAlliance>, profile);
        QFETCH(bool, friendly);
        QString asked;
        const auto lookup = [&](const QString &enemy_id) {
            asked = enemy_id;
            return profile;
        };
        QCOMPARE(BattleXp::_is_friendly_for_xp(village_alliance, ENEMY, lookup), friendly);
        // For a village without an alliance the test leaves open whether the look-up is called at
        // all.
        if (!village_alliance.isEmpty())
            QCOMPARE(asked, ENEMY);
        QVERIFY(!BattleXp::_is_friendly_for_xp(village_alliance, ENEMY, {})); // no look-up, no friend
    }

    void rebel_xp_data() {
        QTest::addColumn<qint64>("level");
        QTest::addColumn<bool>("victory");
        QTest::addColumn<qint64>("xp");
        QTest::newRow("level 1") << qint64(1) << true << qint64(50);
        // Levels are held within 1 to 20: 0 and −3 earn the 50 of level 1, and 25 earns the 2980
        // of level 20.
        QTest::newRow("level 0 earns level 1") << qint64(0) << true << qint64(50);
        QTest::newRow("below zero earns level 1") << qint64(-3) << true << qint64(50);
        QTest::newRow("level 10") << qint64(10) << true << qint64(350);
        QTest::newRow("level 13") << qint64(13) << true << qint64(660);
        QTest::newRow("level 20") << qint64(20) << true << qint64(2980);
        QTest::newRow("level 25 earns level 20") << qint64(25) << true << qint64(2980);
        QTest::newRow("a lost battle") << qint64(7) << false << qint64(0);
    }
    void rebel_xp() {
        QFETCH(qint64, level);
        QFETCH(bool, victory);
        QFETCH(qint64, xp);
        // The troops and their losses do not count.
        QCOMPARE(BattleXp::rebel_battle_xp(level, troops({{"spearman", 999}}), troops({{"spearman", 999}}),
                                           victory),
                 xp);
        QCOMPARE(BattleXp::rebel_battle_xp(level, {}, {}, victory), xp);
    }

    void xp_from_kills() {
        const GameData data;
        QCOMPARE(BattleXp::xp_from_kills(data, {}), qint64(0));
        // The weakest unit rates exactly 1; a unit the table lacks rates nothing.
        QCOMPARE(BattleXp::xp_from_kills(data, troops({{"takabara", 7}, {"no_such_unit", 40}})), qint64(7));
        // Unit power is a double and the sum is rounded once at the end; rounding each unit first
        // could give another figure. The −5 takabara count as none instead of taking XP away.
        const double cataphract = data.unit_power(QStringLiteral("cataphract"));
        QCOMPARE(BattleXp::xp_from_kills(data, troops({{"cataphract", 3}, {"takabara", -5}})),
                 static_cast<qint64>(std::round(3 * cataphract)));
    }

    void the_manager_weighs_fights_on_the_game_clock() {
        GameFixture fixture;
        QCOMPARE(fixture.gm->calculate_pvp_xp(ENEMY, 100, 100, enemy_dead(), enemy_wounded(), "win"),
                 qint64(0));
        fixture.gm->init_game();
        fixture.gm->advance_game_time(2.5);
        const qint64 now = fixture.gm->game_now_msec();
        QCOMPARE(fixture.gm->calculate_pvp_xp(ENEMY, 100, 100, enemy_dead(), enemy_wounded(), "win"),
                 qint64(230));
        // Asking for the factor records a fight too. The history therefore holds two entries
        // below, and the next fight earns 200 × 1.15 × 0.2 = 46.
        QCOMPARE(fixture.gm->_pvp_repeat_factor(ENEMY), 0.5);
        // A reference into the village, so the last size check sees the vector after old entries
        // were dropped.
        const auto &history = fixture.village().pvp_xp_history;
        QCOMPARE(history.size(), std::size_t(2));
        QCOMPARE(history.front().timestamp, now);
        QCOMPARE(fixture.gm->calculate_pvp_xp(ENEMY, 100, 100, enemy_dead(), enemy_wounded(), "win"),
                 qint64(46));
        // A day and a second later the three are forgotten.
        fixture.gm->advance_game_time((DAY + 1000) / 1000.0);
        QCOMPARE(fixture.gm->calculate_pvp_xp(ENEMY, 100, 100, enemy_dead(), enemy_wounded(), "win"),
                 qint64(230));
        QCOMPARE(history.size(), std::size_t(1));
        // The XP itself is booked by the caller.
        QCOMPARE(fixture.village().xp_current, qint64(1000));
    }

    void the_manager_finds_no_friend_without_an_alliance() {
        GameFixture fixture;
        QVERIFY(!fixture.gm->_is_friendly_for_xp(ENEMY));
        fixture.gm->init_game();
        QVERIFY(!fixture.gm->_is_friendly_for_xp(ENEMY));
    }

    void a_member_of_the_players_alliance_is_a_friend() {
        GameFixture fixture;
        fixture.gm->init_game();
        const auto &alliances = fixture.gm->state->alliances;
        QVERIFY(!alliances.empty());
        const std::shared_ptr<AllianceRecord> alliance = alliances.begin()->second;
        // A failed QVERIFY returns from the test, so front() is not reached with an empty list.
        QVERIFY(!alliance->members.empty());
        const QString member_id = alliance->members.front().id;
        // The same member is asked about twice, and only the village's alliance_id changes in
        // between.
        QVERIFY(!fixture.gm->_is_friendly_for_xp(member_id));
        fixture.village().alliance_id = alliance->id;
        QVERIFY(fixture.gm->_is_friendly_for_xp(member_id));
    }
};

// Sets up a QCoreApplication, so no display is needed. The .moc file included below holds the
// generated code for the Q_OBJECT class defined in this .cpp file; without it the program does not
// link.
QTEST_GUILESS_MAIN(TestBattleXp)
#include "test_battle_xp.moc"
