/*
 * Checks how a combat or spy result becomes a report, and how a report is filed in the game state.
 * The row tests feed small hand-made sides to _engine_report_rows, then real battles from
 * CombatEngine, where sums are checked instead of fixed figures. The builder tests pass a fixed
 * battle plus a facts struct and compare the finished report, including which optional fields stay
 * empty. Filing is tested apart, on a GameFixture whose clocks are set by the test. Slots with a
 * _data partner run once for each row it adds.
 */
#include "fixture_game.h"
#include "fixture_troops.h"
#include "fixture_units.h"
#include "state/combat/CombatEngine.h"
#include "state/combat/SpyEngine.h"
#include "state/reports/BattleReportBuilder.h"
#include "state/reports/BattleReports.h"

#include <QtTest>

#include <numeric>

// Lets these types travel through QVariant, which addColumn and QFETCH rely on. It has to stand
// outside the anonymous namespace and before the first use.
Q_DECLARE_METATYPE(CombatSideResult)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Three kinds with known attacks, and one that fights with none.
UnitTable row_units() {
    // Ids left out here, such as "zz" and "stranger", are left out on purpose: they exercise the
    // fallback attack of 1.
    UnitTable units;
    units[QStringLiteral("light")].attack = 10;
    units[QStringLiteral("heavy")].attack = 30;
    units[QStringLiteral("idle")].attack = 0;
    return units;
}

// A side where each unit's outcome is {dead, wounded, captured, survivors}.
CombatSideResult side(std::initializer_list<std::pair<const char *, std::array<qint64, 4>>> units) {
    // The head count is derived, so {2, 1, 0, 7} starts with 10 and adds up by itself. Fled and
    // the side's totals stay unset; a test that needs them fills them in afterwards.
    CombatSideResult result;
    for (const auto &[unit_id, counts] : units) {
        const QString id = QString::fromLatin1(unit_id);
        result.initial[id] = counts[0] + counts[1] + counts[2] + counts[3];
        result.dead[id] = counts[0];
        result.wounded[id] = counts[1];
        result.captured[id] = counts[2];
        result.survivors[id] = counts[3];
    }
    return result;
}

// Keeps the row order, which matters because the last row takes the rounding remainder.
QList<qint64> kills_of(const std::vector<ReportUnitRow> &rows) {
    QList<qint64> kills;
    for (const ReportUnitRow &row : rows)
        kills.append(row.kills);
    return kills;
}

// A battle with known figures, so that report fields can be compared exactly. The flag changes the
// winner and nothing else: losses, morale and powers are the same for a win and a defeat.
CombatResult fixed_battle(bool attacker_won) {
    CombatResult result;
    result.attacker_won = attacker_won;
    result.winner = attacker_won ? QStringLiteral("attacker") : QStringLiteral("defender");
    // Three rounds, numbered from 1; the report body quotes this count.
    result.rounds.resize(3);
    for (int i = 0; i < 3; ++i)
        result.rounds[static_cast<std::size_t>(i)].round = i + 1;
    // The attacker has a type derived from CombatSideResult, so the cast assigns the base part
    // alone. The totals must follow, since this assignment overwrites them.
    static_cast<CombatSideResult &>(result.attacker) = side({{"light", {2, 1, 0, 7}}});
    result.attacker.morale = 61.27;
    // Dead, wounded, captured, fled, returned. Written by hand, they must agree with the side
    // above: 2 + 1 + 0 + 0 + 7 is its 10 heads. The report rows are built from the per-unit
    // counts, the kills from the other side's total dead.
    result.attacker.totals = {2, 1, 0, 0, 7};
    result.defender = side({{"heavy", {4, 0, 1, 5}}});
    result.defender.morale = 18.04;
    result.defender.totals = {4, 0, 1, 0, 5};
    result.attacker_final_power = 7;
    result.defender_final_power = 5;
    return result;
}

} // namespace

class TestBattleReports : public QObject {
    Q_OBJECT

  private slots:
    // Both ids carry the same clock value, 1000000, so the suffix is what keeps them apart. The
    // newest report sits at index 0, and the time text comes from the fixture's wall clock.
    void filing_stamps_and_puts_first() {
        GameFixture fixture;
        fixture.gm->init_game();
        BattleReport first;
        first.title = QStringLiteral("first");
        BattleReport second;
        second.title = QStringLiteral("second");
        // Both filed within the same millisecond of the monotonic clock.
        fixture.gm->_add_battle_report(first);
        fixture.gm->_add_battle_report(second);

        const auto &reports = fixture.gm->state->battle_reports;
        QCOMPARE(reports.size(), std::size_t(2));
        QCOMPARE(reports[0].title, QStringLiteral("second"));
        QCOMPARE(reports[0].id, QStringLiteral("report_1000000_1"));
        QCOMPARE(reports[1].id, QStringLiteral("report_1000000_0"));
        QCOMPARE(reports[0].time, QStringLiteral("2024-03-09 07:05:03"));
        QVERIFY(reports[0].unread);
        QVERIFY(reports[1].unread);
    }

    void the_id_reads_the_monotonic_clock_not_the_game_clock() {
        GameFixture fixture;
        fixture.gm->init_game();
        fixture.gm->set_test_speed_enabled(true);
        // Moves the game clock, at test speed, while the monotonic clock stays put. The id must
        // show the value set on the next line and nothing of this advance.
        fixture.gm->advance_game_time(30.0);
        fixture.monotonic = 1'004'321;
        fixture.gm->_add_battle_report({});
        QCOMPARE(fixture.gm->state->battle_reports.front().id, QStringLiteral("report_1004321_0"));
    }

    void a_new_game_holds_no_reports_and_filing_without_a_game_does_nothing() {
        GameFixture fixture;
        // There is no state yet. The call must return without creating one, as the next check
        // shows.
        fixture.gm->_add_battle_report({});
        QVERIFY(!fixture.gm->state);
        fixture.gm->init_game();
        fixture.gm->_add_battle_report({});
        // Starting again drops the report filed just before, so the list is empty and not merely
        // short.
        fixture.gm->init_game();
        QVERIFY(fixture.gm->state->battle_reports.empty());
    }

    void report_time_text_data() {
        QTest::addColumn<QDateTime>("local");
        QTest::addColumn<QString>("text");
        QTest::newRow("leading zeros")
            << QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)) << "2025-01-02 03:04:05";
        QTest::newRow("end of a year")
            << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)) << "1999-12-31 23:59:59";
        // Cut off, not rounded: 12:00:00.999 stays 12:00:00 and does not become 12:00:01.
        QTest::newRow("milliseconds dropped")
            << QDateTime(QDate(2024, 6, 30), QTime(12, 0, 0, 999)) << "2024-06-30 12:00:00";
        // A default QDateTime is invalid and gives an empty text.
        QTest::newRow("invalid") << QDateTime() << "";
    }
    void report_time_text() {
        // QFETCH finds a column by the variable's name and type, so both must match the addColumn
        // call.
        QFETCH(QDateTime, local);
        QFETCH(QString, text);
        QCOMPARE(BattleReports::report_time_text(local), text);
    }

    // A row's weight is its starting heads times its attack, the dead included. Each row but the
    // last gets the rounded-down share of the enemy dead, and the last gets what is left, so the
    // kills add up to the enemy dead exactly. Row order therefore changes the outcome.
    void kills_data() {
        QTest::addColumn<CombatSideResult>("side_result");
        QTest::addColumn<qint64>("enemy_dead");
        QTest::addColumn<QList<qint64>>("kills");
        // Weights 100 and 300 of 400: floor(7 × 100 / 400) = 1, the rest to the last.
        QTest::newRow("last row takes the rest")
            << side({{"light", {0, 0, 0, 10}}, {"heavy", {5, 0, 0, 5}}}) << qint64(7) << QList<qint64>{1, 6};
        // Weights 100, 300, 100 of 500: floor(2.2), floor(6.6), and 11 - 8.
        QTest::newRow("three rows") << side({{"light", {1, 2, 3, 4}},
                                             {"heavy", {10, 0, 0, 0}},
                                             {"zz", {0, 0, 0, 100}}})
                                    << qint64(11) << QList<qint64>{2, 6, 3};
        // A single row is also the last one, so it takes the whole 9.
        QTest::newRow("one unit takes every kill")
            << side({{"heavy", {3, 0, 0, 1}}}) << qint64(9) << QList<qint64>{9};
        // Both weights are 0, so there is no total to divide by. The kills must still land
        // somewhere, and the last row gets them.
        QTest::newRow("all attack 0: all to the last")
            << side({{"idle", {0, 0, 0, 5}}, {"idle2", {2, 0, 0, 0}}}) << qint64(4) << QList<qint64>{0, 4};
        QTest::newRow("no heads to weigh: all to the last")
            << side({{"light", {0, 0, 0, 0}}, {"heavy", {0, 0, 0, 0}}}) << qint64(6) << QList<qint64>{0, 6};
        // A unit the table lacks fights with attack 1: weights 10 and 10.
        QTest::newRow("unknown unit counts attack 1")
            << side({{"stranger", {0, 0, 0, 10}}, {"light", {0, 0, 0, 1}}}) << qint64(5)
            << QList<qint64>{2, 3};
        QTest::newRow("no enemy dead")
            << side({{"light", {1, 0, 0, 1}}, {"heavy", {0, 0, 0, 1}}}) << qint64(0) << QList<qint64>{0, 0};
        // Clamped to 0, so a row never shows negative kills.
        QTest::newRow("negative enemy dead counts none")
            << side({{"light", {0, 0, 0, 3}}}) << qint64(-4) << QList<qint64>{0};
        // With no row to hold them the 12 dead are credited to nobody: the sum rule needs at least
        // one unit.
        QTest::newRow("no units, no rows") << CombatSideResult{} << qint64(12) << QList<qint64>{};
    }
    void kills() {
        QFETCH(CombatSideResult, side_result);
        QFETCH(qint64, enemy_dead);
        QFETCH(QList<qint64>, kills);
        UnitTable units = row_units();
        // Without this entry "idle2" would fall back to attack 1 and the row would no longer test
        // a side without any attack.
        units[QStringLiteral("idle2")].attack = 0;
        const auto rows = BattleReports::_engine_report_rows(units, side_result, enemy_dead);
        QCOMPARE(kills_of(rows), kills);
    }

    void rows_follow_the_side_and_its_order() {
        CombatSideResult result = side({{"heavy", {4, 3, 2, 6}}, {"light", {0, 0, 0, 0}}});
        // side() set the starting count to 15. The row below shows 16, because it adds up the
        // outcomes, 4 + 3 + 2 + 1 + 6, and does not read the starting count.
        result.fled[QStringLiteral("heavy")] = 1;
        result.initial[QStringLiteral("absent")] = 8; // in no outcome record: all zeros
        const auto rows = BattleReports::_engine_report_rows(row_units(), result, 0);
        QCOMPARE(rows.size(), std::size_t(3));
        // After the id come initial, kills and losses. The losses of 10 are 4 dead, 3 wounded, 2
        // prisoners and 1 fled; the two sixes are returned and survivors.
        const ReportUnitRow heavy{QStringLiteral("heavy"), 16, 0, 10, 4, 3, 2, 1, 6, 6, std::nullopt};
        QCOMPARE(rows[0], heavy);
        // A unit with no heads still gets its row.
        QCOMPARE(rows[1].unit_id, QStringLiteral("light"));
        QCOMPARE(rows[1].initial, qint64(0));
        const ReportUnitRow absent{QStringLiteral("absent"), 0, 0, 0, 0, 0, 0, 0, 0, 0, std::nullopt};
        QCOMPARE(rows[2], absent);
    }

    void rows_of_real_battles_account_for_every_head_data() {
        QTest::addColumn<TroopCounts>("attacker");
        QTest::addColumn<TroopCounts>("defender");
        QTest::newRow("infantry and archers") << troops({{"spearman", 120}, {"short_bow", 80}})
                                              << troops({{"takabara", 150}, {"swordsman", 40}});
        QTest::newRow("mixed with catapults")
            << troops({{"heavy_cav", 60}, {"composite_bow", 90}, {"catapult", 12}})
            << troops({{"spearman", 200}, {"fire_arrow", 30}, {"light_cav", 25}});
        // The two lopsided pairs push one side towards total loss, where empty outcomes and small
        // totals are the likeliest to break the sums.
        QTest::newRow("a crushing attack") << troops({{"cataphract", 300}}) << troops({{"takabara", 7}});
        QTest::newRow("a hopeless attack") << troops({{"takabara", 3}}) << troops({{"war_elephant", 80}});
    }
    void rows_of_real_battles_account_for_every_head() {
        QFETCH(TroopCounts, attacker);
        QFETCH(TroopCounts, defender);
        const CombatResult result = CombatEngine::resolve(test_units(), attacker, defender);
        // The lambda returns void because a failing QCOMPARE returns from it. Such a failure ends
        // this check alone, and the other side is still checked.
        const auto check = [](const std::vector<ReportUnitRow> &rows, const CombatSideResult &own,
                              qint64 enemy_dead) {
            const CombatTotals &t = own.totals;
            qint64 initial = 0, kills = 0, returned = 0;
            for (const ReportUnitRow &row : rows) {
                // Within a row, starting heads split into four kinds of loss plus the returned,
                // with no head counted twice or left out.
                QCOMPARE(row.initial, row.dead + row.wounded + row.prisoners + row.fled + row.returned);
                QCOMPARE(row.losses, row.dead + row.wounded + row.prisoners + row.fled);
                QCOMPARE(row.survivors, row.returned);
                QVERIFY(row.kills >= 0);
                initial += row.initial;
                kills += row.kills;
                returned += row.returned;
            }
            // The rows together must give the side's own totals, which the engine counted
            // separately.
            QCOMPARE(initial, t.dead + t.wounded + t.captured + t.fled + t.returned);
            QCOMPARE(returned, t.returned);
            // An exact match, not a near one: the last row's remainder makes up for the rounding
            // in the others.
            QCOMPARE(kills, enemy_dead);
        };
        // Kills are the other side's dead, so the totals are crossed here and in the call for the
        // defender.
        const auto attacker_rows =
            BattleReports::_engine_report_rows(test_units(), result.attacker, result.defender.totals.dead);
        const auto defender_rows =
            BattleReports::_engine_report_rows(test_units(), result.defender, result.attacker.totals.dead);
        check(attacker_rows, result.attacker, result.defender.totals.dead);
        check(defender_rows, result.defender, result.attacker.totals.dead);
        // One row for each kind sent, even if none of it survived.
        QCOMPARE(attacker_rows.size(), static_cast<std::size_t>(attacker.size()));
    }

    void village_battle_report() {
        const CombatResult result = fixed_battle(true);
        VillageBattleReportFacts facts;
        facts.village_name = QStringLiteral("امبرمارک");
        facts.target_id = QStringLiteral("rebel_12");
        facts.target_name = QStringLiteral("دژ یاغیان");
        facts.xp_earned = 230;
        facts.defender_xp_earned = 41;
        facts.attacker_has_commander = true;
        facts.attacker_commander_health = 88;
        facts.attacker_commander_max_health = 120;
        facts.loot = ResourceAmounts{60, 10, 0, 50};
        const BattleReport report = BattleReportBuilder::village_battle_report(row_units(), result, facts);

        QCOMPARE(report.kind, QStringLiteral("battle"));
        QCOMPARE(report.side, QStringLiteral("attack"));
        QVERIFY(report.victory);
        QCOMPARE(report.xp_earned, qint64(230));
        // The attacker's experience appears twice, in xp_earned and in attacker_xp_earned; a
        // change to one has to reach the other.
        QCOMPARE(report.attacker_xp_earned, qint64(230));
        QCOMPARE(report.defender_xp_earned, qint64(41));
        QCOMPARE(report.commander_damage, qint64(0));
        QCOMPARE(report.commander_died, false);
        QCOMPARE(report.attacker_has_commander, true);
        QCOMPARE(report.defender_has_commander, false);
        QCOMPARE(report.attacker_commander_health, qint64(88));
        QCOMPARE(report.attacker_commander_max_health, qint64(120));
        QCOMPARE(report.defender_commander_health, qint64(-1));
        QCOMPARE(report.defender_commander_max_health, qint64(100));
        QCOMPARE(report.attack_power, qint64(7));
        QCOMPARE(report.defense_power, qint64(5));
        // Morale is stored in full here and rounded to one decimal in the body alone: 61.27 reads
        // 61.3 and 18.04 reads 18.0.
        QCOMPARE(report.attacker_morale, 61.27);
        QCOMPARE(report.defender_morale, 18.04);
        QCOMPARE(report.rounds, result.rounds);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(report.loot, (ResourceAmounts{60, 10, 0, 50}));
        QCOMPARE(report.attacker_units->size(), std::size_t(1));
        // With one unit on each side, that row takes the whole toll: 4 for the attacker, 2 for the
        // defender.
        QCOMPARE(report.attacker_units->front().kills, qint64(4)); // the defender's dead
        QCOMPARE(report.defender_units->front().kills, qint64(2));
        QCOMPARE(report.defender_units->front().prisoners, qint64(1));
        QCOMPARE(report.attacker_id, QStringLiteral("player"));
        QCOMPARE(report.attacker_name, QStringLiteral("امبرمارک"));
        QCOMPARE(report.defender_name, QStringLiteral("دژ یاغیان"));
        QCOMPARE(report.defender_id, QStringLiteral("rebel_12"));
        QCOMPARE(report.target_id, QStringLiteral("rebel_12"));
        QCOMPARE(report.target_name, QStringLiteral("دژ یاغیان"));
        QCOMPARE(report.title, QStringLiteral("پیروزی در حمله به دژ یاغیان"));
        QCOMPARE(report.body, QStringLiteral("نبرد در 3 راند پایان یافت. روحیه نهایی: 61.3 / 18.0"));
        QVERIFY(!report.detected);
        QVERIFY(!report.spy_result);
    }

    void a_lost_battle_carries_no_loot_and_no_commander_shows_minus_one() {
        VillageBattleReportFacts facts;
        facts.target_name = QStringLiteral("دهکده");
        facts.loot = ResourceAmounts{5, 5, 5, 5}; // whatever the army holds
        facts.attacker_commander_health = 70;     // not read without the commander
        const BattleReport report =
            BattleReportBuilder::village_battle_report(row_units(), fixed_battle(false), facts);
        QVERIFY(!report.victory);
        // The loot is absent, not four zeros, even though the facts carry some.
        QVERIFY(!report.loot);
        QCOMPARE(report.attacker_has_commander, false);
        // The health of 70 in the facts is ignored because attacker_has_commander was left unset.
        // The flag decides, not the number.
        QCOMPARE(report.attacker_commander_health, qint64(-1));
        QCOMPARE(report.attacker_commander_max_health, qint64(100));
        QCOMPARE(report.defender_xp_earned, qint64(0));
        QCOMPARE(report.title, QStringLiteral("شکست در حمله به دهکده"));
    }

    void camp_battle_report_data() {
        QTest::addColumn<bool>("won");
        QTest::addColumn<std::optional<QString>>("founder_name");
        QTest::addColumn<QString>("target_name");
        QTest::addColumn<QString>("defender_name");
        QTest::addColumn<QString>("title");
        // The third value is target_name, the bare founder's name, and the fourth is
        // defender_name, with the camp prefix. The title uses the prefixed form. Without a founder
        // name a placeholder word takes its place in both.
        QTest::newRow("won, founder named")
            << true << std::optional<QString>(QStringLiteral("کوروش")) << "کوروش"
            << "کمپ کوروش"
            << "پیروزی در حمله به کمپ کوروش";
        QTest::newRow("lost, founder unnamed") << false << std::optional<QString>() << "ناشناس"
                                               << "کمپ ناشناس"
                                               << "شکست در حمله به کمپ ناشناس";
    }
    void camp_battle_report() {
        QFETCH(bool, won);
        QFETCH(std::optional<QString>, founder_name);
        QFETCH(QString, target_name);
        QFETCH(QString, defender_name);
        QFETCH(QString, title);
        CampBattleReportFacts facts;
        facts.village_name = QStringLiteral("امبرمارک");
        // The founder's id serves as both target_id and defender_id, as a camp has no id of its
        // own in these facts.
        facts.founder_id = QStringLiteral("ai_3");
        facts.founder_name = founder_name;
        facts.xp_earned = 22045;
        facts.attacker_has_commander = true;
        const BattleReport report =
            BattleReportBuilder::camp_battle_report(row_units(), fixed_battle(won), facts);

        QCOMPARE(report.victory, won);
        QVERIFY(!report.loot); // a camp never yields loot
        QCOMPARE(report.target_name, target_name);
        QCOMPARE(report.defender_name, defender_name);
        QCOMPARE(report.title, title);
        QCOMPARE(report.target_id, QStringLiteral("ai_3"));
        QCOMPARE(report.defender_id, QStringLiteral("ai_3"));
        QCOMPARE(report.attacker_id, QStringLiteral("player"));
        QCOMPARE(report.xp_earned, qint64(22045));
        QCOMPARE(report.attacker_xp_earned, qint64(22045));
        QCOMPARE(report.attacker_has_commander, true);
        QCOMPARE(report.defender_has_commander, false);
        QCOMPARE(report.commander_damage, qint64(0));
        QCOMPARE(report.commander_died, false);
        // Keys a camp report does not carry.
        QVERIFY(!report.defender_xp_earned);
        QVERIFY(!report.attacker_commander_health);
        QVERIFY(!report.attacker_commander_max_health);
        QVERIFY(!report.defender_commander_health);
        QVERIFY(!report.defender_commander_max_health);
        QCOMPARE(report.body, QStringLiteral("نبرد کمپ در 3 راند پایان یافت. روحیه: 61.3 / 18.0"));
    }

    void spy_reports_data() {
        QTest::addColumn<bool>("camp");
        QTest::addColumn<TroopCounts>("guard");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("target_name");
        QTest::addColumn<QString>("title");
        // An unguarded target is spied on unseen.
        QTest::newRow("village, success")
            << false << TroopCounts{} << std::optional<QString>(QStringLiteral("دژ")) << "دژ"
            << "موفقیت در جاسوسی از دژ";
        // 500 guards against the 10 spies sent below are enough to make the mission fail.
        QTest::newRow("village, failure")
            << false << troops({{"royal_eye", 500}}) << std::optional<QString>(QStringLiteral("دژ")) << "دژ"
            << "شکست در جاسوسی از دژ";
        QTest::newRow("camp, success, named")
            << true << TroopCounts{} << std::optional<QString>(QStringLiteral("آرش")) << "آرش"
            << "موفقیت در جاسوسی از کمپ آرش";
        // The placeholder for an unnamed founder is longer than the one in a camp battle report,
        // so the two are not interchangeable.
        QTest::newRow("camp, failure, unnamed")
            << true << troops({{"royal_eye", 500}}) << std::optional<QString>() << "بازیکن ناشناس"
            << "شکست در جاسوسی از کمپ بازیکن ناشناس";
    }
    void spy_reports() {
        QFETCH(bool, camp);
        QFETCH(TroopCounts, guard);
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, target_name);
        QFETCH(QString, title);
        // The verdict comes from the real engine, while the expected titles are fixed in the
        // table. A change to the spy rules or unit figures that flips an outcome will show up here
        // as a wrong title.
        const SpyResult result = SpyEngine::resolve(test_units(), troops({{"shadow_walker", 10}}), guard);
        // The same text is used whatever the outcome, which shows that the builder passes the body
        // through and does not compose it.
        const QString body = QStringLiteral("جاسوسان مهاجم کشته: 0");
        // The name is dereferenced in the village branch alone, so a village row in the table must
        // have one. The camp branch hands over the optional itself and lets the builder fill in
        // the placeholder.
        const BattleReport report =
            camp ? BattleReportBuilder::camp_spy_report(result, {QStringLiteral("ai_9"), name, body})
                 : BattleReportBuilder::village_spy_report(result, {QStringLiteral("ai_9"), *name, body});
        QCOMPARE(report.kind, QStringLiteral("spy"));
        QCOMPARE(report.side, QStringLiteral("attack"));
        QCOMPARE(report.victory, result.success);
        QCOMPARE(report.detected, result.detected);
        QCOMPARE(report.target_id, QStringLiteral("ai_9"));
        QCOMPARE(report.target_name, target_name);
        QCOMPARE(report.title, title);
        QCOMPARE(report.body, body);
        // An empty optional compares unequal to a value, so this also proves that the result is
        // present.
        QVERIFY(report.spy_result == result);
        // A spy report carries none of the battle keys.
        QVERIFY(!report.loot && !report.rounds && !report.attacker_units && !report.xp_earned);
    }
};

// Runs without a GUI application, as nothing here draws. The moc include below is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestBattleReports)
#include "test_battle_reports.moc"
