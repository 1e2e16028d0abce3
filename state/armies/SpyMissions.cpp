/*
 * Runs the fight between the spies of both sides, writes the result back and files a report. Both
 * missions extract the spies, let SpyEngine decide, give the army its survivors and replace only
 * the spies in the target's troops. What the report reveals is the target as it stood before the
 * fight. A village has one garrison to update, while a camp's surviving guard must first be
 * divided among its holders.
 */
#include "state/armies/SpyMissions.h"

#include "rules/GameData.h"
#include "state/armies/ArmyGame.h"
#include "state/combat/SpyEngine.h"
#include "state/core/MissionShares.h"
#include "state/reports/BattleReportBuilder.h"
#include "state/reports/SpyReportText.h"

#include <vector>

namespace SpyMissions {

namespace {

const QString ATTACKING_SPIES = QStringLiteral("جاسوسان مهاجم");

// The losses are reported in any case, the findings only after a success.
QString report_body(const SpyResult &result, const QString &findings) {
    QString body = SpyReportText::loss_lines(ATTACKING_SPIES, result.attacker);
    if (result.success)
        body += u'\n' + findings;
    return body;
}

// The army brings its surviving spies home; spies are never wounded, but the
// engine's record is carried all the same.
void spies_come_back(ArmyMovement &army, const SpyResult &result) {
    army.troops = result.attacker.survivors;
    army.wounded_units = result.attacker.wounded;
}

// Wounded spies add up over several missions; a record not yet set counts as empty.
void add_wounded_spies(std::optional<TroopCounts> &wounded_spies, const TroopCounts &wounded) {
    wounded_spies = MissionShares::_combined_troops(wounded_spies.value_or(TroopCounts{}), wounded);
}

} // namespace

void _resolve_player_spy_mission(GameContext &context, ArmyMovement &army,
                                 const PlayerProfile &target_profile, AiVillageState &rebel_state) {
    const UnitTable &units = context.data.UNITS();
    const TroopCounts attacking_spies = SpyEngine::extract_spies(units, army.troops);
    const TroopCounts defending_spies = SpyEngine::extract_spies(units, rebel_state.troops);
    // Copied now because the village's troops are changed before the report is written.
    const TroopCounts troops_seen = rebel_state.troops;
    const ResourceAmounts stock_seen = rebel_state.resources;

    const SpyResult result = SpyEngine::resolve(units, attacking_spies, defending_spies);
    spies_come_back(army, result);
    // Units other than spies keep their counts.
    rebel_state.troops = MissionShares::_replace_spies(units, rebel_state.troops, result.defender.survivors);
    add_wounded_spies(rebel_state.wounded_spies, result.defender.wounded);

    const QString body = report_body(result, SpyReportText::_spy_report_body(units, troops_seen, stock_seen));
    ArmyGame::add_battle_report(context, BattleReportBuilder::village_spy_report(
                                             result, {target_profile.id, target_profile.name, body}));
}

void _resolve_player_camp_spy_mission(GameContext &context, ArmyMovement &army, WorldCamp &camp,
                                      const TroopCounts &camp_defenders) {
    const UnitTable &units = context.data.UNITS();
    const TroopCounts attacking_spies = SpyEngine::extract_spies(units, army.troops);
    const TroopCounts defending_spies = SpyEngine::extract_spies(units, camp_defenders);

    const SpyResult result = SpyEngine::resolve(units, attacking_spies, defending_spies);
    spies_come_back(army, result);

    // The surviving guard is split by what each holder brought, so that the
    // parts add up to the survivors: rounding each part on its own could
    // leave the camp more spies than lived.
    std::vector<TroopCounts> holders{SpyEngine::extract_spies(units, camp.troops)};
    for (const CampContingent &contingent : camp.allied_contingents)
        holders.push_back(SpyEngine::extract_spies(units, contingent.troops));
    // Shares follow the order of holders: the founder at 0, contingent i at i + 1. With 3
    // survivors from two holders of 2 each, both are due 1.5, and the parts become 2 and 1 instead
    // of 2 and 2.
    const std::vector<TroopCounts> shares =
        MissionShares::largest_remainder_shares(result.defender.survivors, holders);

    camp.troops = MissionShares::_replace_spies(units, camp.troops, shares.front());
    // The wounded are not split: the camp keeps one record for the founder and all contingents.
    add_wounded_spies(camp.wounded_spies, result.defender.wounded);
    for (std::size_t i = 0; i < camp.allied_contingents.size(); ++i) {
        TroopCounts &troops = camp.allied_contingents[i].troops;
        troops = MissionShares::_replace_spies(units, troops, shares[i + 1]);
    }

    // camp_defenders is the caller's combined copy, untouched by the changes above, so it still
    // shows the whole garrison from before the fight.
    const QString body =
        report_body(result, SpyReportText::_spy_report_body(units, camp_defenders, std::nullopt));
    ArmyGame::add_battle_report(context,
                                BattleReportBuilder::camp_spy_report(
                                    result, {camp.founder_id.value_or(QString()), camp.founder_name, body}));
}

} // namespace SpyMissions
