/*
 * Settles a player's attack at its target and writes the outcome straight into the game state.
 * _resolve_player_mission looks the target up and passes it on to a spy mission, a village battle
 * or a camp battle. Both battles follow the same path: spies are set aside, the engine fights with
 * the rest, the survivors are divided among those who brought them, and XP, statistics and a
 * report follow. The order matters, because troop records are overwritten along the way and later
 * steps need either the figures from before the fight or the survivors.
 */
#include "state/armies/MissionResolution.h"

#include "rules/GameData.h"
#include "state/armies/ArmyGame.h"
#include "state/armies/ArmyTravel.h"
#include "state/armies/SpyMissions.h"
#include "state/combat/CombatEngine.h"
#include "state/combat/SpyEngine.h"
#include "state/core/MissionShares.h"
#include "state/core/TroopSum.h"
#include "state/reports/BattleReportBuilder.h"
#include "state/reports/BattleXp.h"
#include "state/reports/LootRules.h"
#include "state/village/CommanderRules.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace MissionResolution {

namespace {

constexpr double M10_CAMP_XP_FACTOR = 1.05;
constexpr double DEFENDER_XP_MIN_RATIO = 0.25;

QString outcome(bool victory) {
    return victory ? QStringLiteral("win") : QStringLiteral("loss");
}

qint64 lost_head_count(const CombatTotals &totals) {
    return totals.dead + totals.wounded + totals.captured + totals.fled;
}

// Only enemy dead count as kills, and they raise both kill counters. The caller decides what
// belongs to its own losses; both battles here count dead, wounded, captured and fled.
void add_to_stats(VillageStats &stats, qint64 own_losses, qint64 enemy_dead, bool victory) {
    stats.troops_lost += own_losses;
    stats.troops_killed += enemy_dead;
    stats.attack_kills += enemy_dead;
    if (victory)
        ++stats.victories;
}

// The combat engine reports nothing of a commander.
EngineCommanderResult commander_figures(const CombatSideResult &) {
    // Both fields stay empty, which _apply_engine_commander_result reads as no damage.
    return {};
}

// The XP a defending player would have earned; written into the report and
// given to nobody.
qint64 defender_xp(const CombatResult &result, double attack_power, double defence_power) {
    // The floor of 1.0 avoids dividing by zero when nobody defends. Below a ratio of 0.25 there is
    // no XP; from there up to 0.5 the ratio counts as 0.5, and above 1.5 as 1.5. An attack of 500
    // against a defence of 1000 that is beaten off, with 200 damage XP, gives 200 × 0.5 × 1.15 =
    // 115 before the cap.
    const double ratio = attack_power / std::max(defence_power, 1.0);
    if (ratio < DEFENDER_XP_MIN_RATIO)
        return 0;
    const double factor = result.attacker_won ? 0.75 : 1.15;
    const double xp = double(BattleXp::_damage_xp(result.attacker.dead, result.attacker.wounded)) *
                      std::clamp(ratio, 0.5, 1.5) * factor;
    return std::min<qint64>(std::llround(xp), BattleXp::PVP_XP_CAP);
}

} // namespace

std::optional<QString> _resolve_player_mission(GameContext &context, ArmyMovement &army) {
    // Camp missions branch off first because their target is found through get_camp, not through
    // the profile and village lookups below.
    if (army.mission == u"camp_attack" || army.mission == u"camp_spy") {
        _resolve_player_camp_mission(context, army);
        return std::nullopt;
    }
    const std::optional<PlayerProfile> profile = ArmyGame::player_profile(context, army.target_id);
    auto site = context.state.ai_villages.find(army.target_id);
    if (!profile || site == context.state.ai_villages.end())
        return std::nullopt;
    if (army.mission == u"spy") {
        // site.value() refers to the stored village, so the mission's changes to it are lasting.
        SpyMissions::_resolve_player_spy_mission(context, army, *profile, site.value());
        return std::nullopt;
    }
    return _resolve_matrix_player_battle(context, army, *profile, site.value());
}

void _resolve_player_camp_mission(GameContext &context, ArmyMovement &army) {
    const std::shared_ptr<WorldCamp> camp = ArmyGame::get_camp(context, army.target_id);
    if (!camp)
        return;
    // A combined copy, spies included; the mission handlers pick out the units they need. The
    // camp's own records must stay separate, as they decide later who gets which survivors.
    TroopCounts defenders = camp->troops;
    for (const CampContingent &contingent : camp->allied_contingents)
        defenders = MissionShares::_combined_troops(defenders, contingent.troops);
    if (army.mission == u"camp_spy")
        SpyMissions::_resolve_player_camp_spy_mission(context, army, *camp, defenders);
    else
        _resolve_matrix_camp_battle(context, army, *camp, defenders);
}

std::optional<QString> _resolve_matrix_player_battle(GameContext &context, ArmyMovement &army,
                                                     const PlayerProfile &target_profile,
                                                     AiVillageState &rebel_state) {
    GameState &state = context.state;
    const UnitTable &units = context.data.UNITS();
    const QString target_id = target_profile.id.isEmpty() ? army.target_id : target_profile.id;
    // Taken before the fight, so the report tells whether the commander took part even if the
    // battle kills it.
    const bool commander_present = army.has_commander && ArmyGame::commander_is_alive(context);

    // Index 0 is the leading army and index i + 1 is allied army i. An allied army without troops
    // still gets an empty entry, which keeps the indices in step.
    std::vector<TroopCounts> brought{army.troops};
    TroopCounts attacking = army.troops;
    for (const AlliedArmy &allied : army.allied_armies) {
        brought.push_back(allied.troops.value_or(TroopCounts{}));
        attacking = MissionShares::_combined_troops(attacking, brought.back());
    }
    // The spies must be read here, before the village's troops are overwritten with the survivors.
    const TroopCounts spies_aside = SpyEngine::extract_spies(units, rebel_state.troops);
    const TroopCounts fighting_defenders = MissionShares::_without_spies(units, rebel_state.troops);
    const bool is_rebel = rebel_state.is_rebel;

    const CombatResult result = CombatEngine::resolve(units, attacking, fighting_defenders);
    const CombatAttackerResult &attacker = result.attacker;
    const CombatSideResult &defender = result.defender;

    // Survivors and losses are split so that the parts add up to the whole:
    // the leading army first, then the allied armies in the order they joined.
    const std::vector<TroopCounts> survivors =
        MissionShares::largest_remainder_shares(attacker.survivors, brought);
    // If 5 of 10 equal units survive and two armies brought 5 each, both are due 2.5; the leading
    // army gets 3 and the other 2, where rounding each would make 6.
    army.troops = survivors.front();
    army.wounded_units = MissionShares::largest_remainder_shares(attacker.wounded, brought).front();
    for (std::size_t i = 0; i < army.allied_armies.size(); ++i)
        army.allied_armies[i].troops = survivors[i + 1];

    army.captive_units = defender.captured;
    // The engine saw only the fighters, so without adding the spies back the village would lose
    // them in every battle.
    rebel_state.troops = MissionShares::_combined_troops(defender.survivors, spies_aside);

    _apply_engine_commander_result(context, commander_figures(attacker));

    const bool victory = result.attacker_won;
    // Both powers are measured on the troops that entered the fight, not on the survivors.
    const double attack_power = double(ArmyGame::power(context).troop_dictionary_power(attacking, true));
    const double defence_power = double(ArmyGame::power(context).troop_dictionary_power(fighting_defenders));
    const qint64 xp = is_rebel ? BattleXp::rebel_battle_xp(rebel_state.rebel_level, {}, {}, victory)
                               : ArmyGame::calculate_pvp_xp(context, target_id, attack_power, defence_power,
                                                            defender.dead, defender.wounded, outcome(victory),
                                                            ArmyGame::is_friendly_for_xp(context, target_id));
    context.add_xp(xp, is_rebel ? QStringLiteral("REBEL_VICTORY") : QStringLiteral("PVP_BATTLE"), target_id,
                   {{"result", outcome(victory).toStdString()}, {"rebel_level", rebel_state.rebel_level}});

    // Only the leading army's share of each kind of loss counts towards the player's statistics;
    // the allies' losses are left out.
    qint64 own_losses = 0;
    for (const TroopCounts *lost : {&attacker.dead, &attacker.wounded, &attacker.captured, &attacker.fled})
        own_losses +=
            MissionShares::head_count(MissionShares::largest_remainder_shares(*lost, brought).front());
    add_to_stats(state.village.stats, own_losses, defender.totals.dead, victory);

    if (victory) {
        // Nothing of the beaten side's stock is protected.
        army.loot = LootRules::_take_resources_for_loot(
            rebel_state.resources, ArmyGame::army_loot_capacity(context, army.troops, true));
    }

    VillageBattleReportFacts facts;
    facts.village_name = state.village.name;
    facts.target_id = target_id;
    facts.target_name = target_profile.name;
    facts.xp_earned = xp;
    facts.defender_xp_earned = is_rebel ? 0 : defender_xp(result, attack_power, defence_power);
    facts.attacker_has_commander = commander_present;
    // Read after the commander's result was applied, so the report shows the health left after the
    // battle.
    facts.attacker_commander_health = state.village.commander.health;
    facts.attacker_commander_max_health = state.village.commander.max_health;
    facts.loot = army.loot;
    ArmyGame::add_battle_report(context, BattleReportBuilder::village_battle_report(units, result, facts));

    if (!is_rebel)
        return std::nullopt;
    // rebel_state refers to the entry erased here and must not be used from this point on.
    // target_id is a copy of its own, so it can still be returned.
    state.ai_villages.erase(army.target_id);
    state.player_directory.erase(target_id);
    return target_id;
}

void _resolve_matrix_camp_battle(GameContext &context, ArmyMovement &army, WorldCamp &camp,
                                 const TroopCounts &camp_defenders) {
    GameState &state = context.state;
    const UnitTable &units = context.data.UNITS();
    // A copy, because army.troops is replaced by the survivors while the XP still needs the
    // original strength.
    const TroopCounts attacking = army.troops;
    const TroopCounts fighting_defenders = MissionShares::_without_spies(units, camp_defenders);
    const bool commander_present = army.has_commander && ArmyGame::commander_is_alive(context);

    const CombatResult result = CombatEngine::resolve(units, attacking, fighting_defenders);
    const CombatAttackerResult &attacker = result.attacker;
    const CombatSideResult &defender = result.defender;

    army.troops = attacker.survivors;
    army.wounded_units = attacker.wounded;
    army.captive_units = defender.captured;
    _apply_engine_commander_result(context, commander_figures(attacker));

    // The founder and every contingent keep their part of the surviving
    // fighters, split so that the parts add up to the survivors (equal
    // remainders to the founder first); their spies stayed out of the fight.
    std::vector<TroopCounts> brought{MissionShares::_without_spies(units, camp.troops)};
    for (const CampContingent &contingent : camp.allied_contingents)
        brought.push_back(MissionShares::_without_spies(units, contingent.troops));
    const std::vector<TroopCounts> shares =
        MissionShares::largest_remainder_shares(defender.survivors, brought);
    TroopCounts shared_out;
    for (const TroopCounts &share : shares)
        shared_out = MissionShares::_combined_troops(shared_out, share);
    // Survivors that no share covers go to the founder, so none disappear: with 10 survivors and
    // shares adding up to 9, the founder receives the last one.
    const TroopCounts unclaimed = MissionShares::_dictionary_subtract(defender.survivors, shared_out);

    // The founder's spies are taken from camp.troops before the next statement overwrites it.
    TroopCounts founder =
        MissionShares::_combined_troops(shares.front(), SpyEngine::extract_spies(units, camp.troops));
    camp.troops = MissionShares::_combined_troops(founder, unclaimed);
    for (std::size_t i = 0; i < camp.allied_contingents.size(); ++i) {
        TroopCounts &troops = camp.allied_contingents[i].troops;
        troops = MissionShares::_combined_troops(shares[i + 1], SpyEngine::extract_spies(units, troops));
    }

    const bool victory = result.attacker_won;
    // XP needs some enemy id, so a camp without a founder is booked as "camp"; the report gets an
    // empty id instead.
    const QString founder_id = camp.founder_id.value_or(QStringLiteral("camp"));
    qint64 xp = ArmyGame::calculate_pvp_xp(
        context, founder_id, double(ArmyGame::power(context).troop_dictionary_power(attacking, true)),
        double(ArmyGame::power(context).troop_dictionary_power(fighting_defenders)), defender.dead,
        defender.wounded, outcome(victory), ArmyGame::is_friendly_for_xp(context, founder_id));
    // The bonus is applied before the XP is credited and reported, so both show the same figure.
    // 200 XP become 210.
    if (context.has_research(QStringLiteral("M10")))
        xp = std::llround(double(xp) * M10_CAMP_XP_FACTOR);
    const QString camp_id = camp.id.isEmpty() ? QStringLiteral("camp") : camp.id;
    context.add_xp(xp, QStringLiteral("PVP_BATTLE"), camp_id,
                   {{"enemy_id", founder_id.toStdString()}, {"result", outcome(victory).toStdString()}});

    // A single army fought here, so the attacker's totals are its own losses and need no
    // splitting.
    add_to_stats(state.village.stats, lost_head_count(attacker.totals), defender.totals.dead, victory);

    CampBattleReportFacts facts;
    facts.village_name = state.village.name;
    facts.founder_id = camp.founder_id.value_or(QString());
    facts.founder_name = camp.founder_name;
    facts.xp_earned = xp;
    facts.attacker_has_commander = commander_present;
    ArmyGame::add_battle_report(context, BattleReportBuilder::camp_battle_report(units, result, facts));
}

void _apply_engine_commander_result(GameContext &context, const EngineCommanderResult &side) {
    // Missing, zero, negative and NaN damage all leave the commander untouched, and so does a
    // reported death that comes without damage.
    const double damage = side.commander_damage.value_or(0.0);
    if (!(damage > 0.0))
        return;
    CommanderState &commander = context.state.village.commander;
    // The remainder is cut, so 40 health less 39.5 damage leaves 0.5, which becomes 0 and means
    // death. The test below compares with exactly 0 and so counts on to_troops giving nothing
    // negative.
    commander.health = to_troops(std::trunc(double(commander.health) - damage));
    if (commander.health == 0 || side.commander_died.value_or(false)) {
        commander.health = 0;
        commander.status = QStringLiteral("dead");
        commander.revive_at = context.now() + CommanderRules::REVIVE_DELAY_MSEC;
    }
}

} // namespace MissionResolution
