/*
 * Turns the results of offline battles and spy missions into report records, told from the
 * player's side as the attacker. Both battle builders start from battle_common and then add what
 * differs between a village and a camp: names, loot, title and body. The camp spy report is built
 * as a village one and then given its own title. Nothing here keeps state, and a report still
 * needs filing, which stamps its id, time and unread mark.
 */
#include "state/reports/BattleReportBuilder.h"

#include "state/reports/BattleReports.h"

#include <cstdio>

namespace {

// Stands in only for a founder name that is absent; an empty name that is present stays empty.
const QString UNKNOWN_FOUNDER = QStringLiteral("ناشناس");
const QString UNKNOWN_SPIED_FOUNDER = QStringLiteral("بازیکن ناشناس");

// A body line with the count of rounds and the two final morales, "%.1f" each.
QString battle_body(const char *format, const CombatResult &result) {
    // The size is in bytes, and a Persian letter takes two in UTF-8. snprintf cuts a longer text
    // short instead of writing past the end.
    char text[256];
    // The format must take one int and then two doubles, attacker first. The cast is needed
    // because size() is wider than the int that %d reads.
    std::snprintf(text, sizeof text, format, static_cast<int>(result.rounds.size()), result.attacker.morale,
                  result.defender.morale);
    return QString::fromUtf8(text);
}

// First part of a title; the caller appends the preposition and the target's name.
QString attack_outcome(bool victory) {
    return victory ? QStringLiteral("پیروزی در حمله") : QStringLiteral("شکست در حمله");
}

// Ends in the preposition, so the caller's next words must name the spying.
QString spy_outcome(bool success) {
    return success ? QStringLiteral("موفقیت در") : QStringLiteral("شکست در");
}

// The keys every battle report shares, camp or not.
BattleReport battle_common(const UnitTable &units, const CombatResult &result, const QString &village_name,
                           qint64 xp_earned, bool attacker_has_commander) {
    BattleReport report;
    report.kind = QStringLiteral("battle");
    report.side = QStringLiteral("attack");
    report.victory = result.attacker_won;
    report.xp_earned = xp_earned;
    // The same XP goes under both keys; the defender's share is left to the village builder.
    report.attacker_xp_earned = xp_earned;
    // The engine reports no commander figures, so the commander comes out of
    // every battle it reports unharmed.
    report.commander_damage = 0;
    report.commander_died = false;
    report.attacker_has_commander = attacker_has_commander;
    report.defender_has_commander = false;
    report.attack_power = result.attacker_final_power;
    report.defense_power = result.defender_final_power;
    report.attacker_morale = result.attacker.morale;
    report.defender_morale = result.defender.morale;
    report.rounds = result.rounds;
    // Each side's kills come from the other side's dead, so the two calls cross their arguments.
    report.attacker_units =
        BattleReports::_engine_report_rows(units, result.attacker, result.defender.totals.dead);
    report.defender_units =
        BattleReports::_engine_report_rows(units, result.defender, result.attacker.totals.dead);
    report.attacker_id = QStringLiteral("player");
    report.attacker_name = village_name;
    return report;
}

} // namespace

BattleReport BattleReportBuilder::village_battle_report(const UnitTable &units, const CombatResult &result,
                                                        const VillageBattleReportFacts &facts) {
    BattleReport report =
        battle_common(units, result, facts.village_name, facts.xp_earned, facts.attacker_has_commander);
    report.defender_xp_earned = facts.defender_xp_earned;
    // -1 marks a side without a commander, so a health figure left in the facts is not shown for
    // one who stayed home.
    report.attacker_commander_health = facts.attacker_has_commander ? facts.attacker_commander_health : -1;
    report.attacker_commander_max_health = facts.attacker_commander_max_health;
    report.defender_commander_health = -1;
    report.defender_commander_max_health = 100;
    // A beaten attacker carries nothing home, whatever the army holds.
    report.loot = result.attacker_won ? facts.loot : std::nullopt;
    // Defender and target are the same village here, so both pairs of keys get the same values.
    report.defender_name = facts.target_name;
    report.defender_id = facts.target_id;
    report.target_id = facts.target_id;
    report.target_name = facts.target_name;
    report.title = attack_outcome(result.attacker_won) + QStringLiteral(" به ") + facts.target_name;
    report.body = battle_body("نبرد در %d راند پایان یافت. روحیه نهایی: %.1f / %.1f", result);
    return report;
}

BattleReport BattleReportBuilder::camp_battle_report(const UnitTable &units, const CombatResult &result,
                                                     const CampBattleReportFacts &facts) {
    BattleReport report =
        battle_common(units, result, facts.village_name, facts.xp_earned, facts.attacker_has_commander);
    const QString founder_name = facts.founder_name.value_or(UNKNOWN_FOUNDER);
    report.loot = std::nullopt; // a camp yields no loot
    // Only the defender's name carries the camp prefix; target_name keeps the bare founder name.
    report.defender_name = QStringLiteral("کمپ ") + founder_name;
    report.defender_id = facts.founder_id;
    report.target_id = facts.founder_id;
    report.target_name = founder_name;
    report.title = attack_outcome(result.attacker_won) + QStringLiteral(" به کمپ ") + founder_name;
    report.body = battle_body("نبرد کمپ در %d راند پایان یافت. روحیه: %.1f / %.1f", result);
    return report;
}

BattleReport BattleReportBuilder::village_spy_report(const SpyResult &result,
                                                     const VillageSpyReportFacts &facts) {
    BattleReport report;
    report.kind = QStringLiteral("spy");
    report.side = QStringLiteral("attack");
    report.victory = result.success;
    // Independent of victory: spies can get through and still be detected.
    report.detected = result.detected;
    report.target_id = facts.target_id;
    report.target_name = facts.target_name;
    report.title = spy_outcome(result.success) + QStringLiteral(" جاسوسی از ") + facts.target_name;
    report.body = facts.body;
    report.spy_result = result;
    return report;
}

BattleReport BattleReportBuilder::camp_spy_report(const SpyResult &result, const CampSpyReportFacts &facts) {
    const QString founder_name = facts.founder_name.value_or(UNKNOWN_SPIED_FOUNDER);
    // The facts are filled by position: id, name, body. All three are strings, so a changed field
    // order would still compile and mix them up.
    BattleReport report = village_spy_report(result, {facts.founder_id, founder_name, facts.body});
    // Replaces the village title, which does not say that the target was a camp.
    report.title = spy_outcome(result.success) + QStringLiteral(" جاسوسی از کمپ ") + founder_name;
    return report;
}
