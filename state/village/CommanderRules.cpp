/*
 * Works out the commander's death, revival and growth on a CommanderState the caller owns. Revival
 * needs no timer: the status stays "dead" until update_commander_status is called with a late
 * enough clock. commander_is_alive makes that call first and _damage_commander goes through it, so
 * a hit after the wait is over lands on a commander back at full health.
 */
#include "state/village/CommanderRules.h"

#include "rules/GameConstants.h"
#include "rules/GameData.h"
#include "state/core/SaturatingMath.h"

#include <algorithm>
#include <cmath>

namespace CommanderRules {

bool update_commander_status(CommanderState &commander, qint64 now_msec) {
    if (commander.status != u"dead" || now_msec < commander.revive_at)
        return false;
    commander.health = commander.max_health;
    commander.status = QStringLiteral("home");
    commander.revive_at = 0;
    return true;
}

bool commander_is_alive(CommanderState &commander, qint64 now_msec) {
    update_commander_status(commander, now_msec);
    return commander.health > 0 && commander.status != u"dead";
}

CommanderStats commander_effective_stats(const CommanderState &commander, const GameData &data) {
    CommanderStats stats = commander.base_stats;
    for (auto it = commander.equipped.begin(); it != commander.equipped.end(); ++it) {
        const CommanderItemStats &item_stats = data.commander_item(it->second).stats;
        for (auto stat = item_stats.begin(); stat != item_stats.end(); ++stat) {
            // A stat name without a matching field yields null and is skipped. The sum is made on
            // a copy, so worn items never enter base_stats.
            if (qint64 *field = stats.field(stat->first))
                *field += stat->second;
        }
    }
    return stats;
}

Damage _damage_commander(CommanderState &commander, double loss_ratio, qint64 now_msec) {
    // A commander still dead takes 0 damage and keeps its revive time, so further defeats do not
    // prolong the wait.
    if (!commander_is_alive(commander, now_msec))
        return {0, true};
    const qint64 max_health = std::max<qint64>(commander.max_health, 1);
    qint64 damage = 0;
    if (loss_ratio >= GameConstants::CommanderFigures::DEADLY_LOSS_RATIO) {
        damage = max_health;
    } else {
        const double ratio = loss_ratio > 0.0 ? loss_ratio : 0.0; // NaN counts as no loss
        const double raw = std::ceil(ratio * static_cast<double>(max_health));
        // A living commander loses at least 1: with a maximum of 100, a ratio of 0.051 gives
        // ceil(5.1) = 6 and a ratio of 0 gives 1. The full figure is reported even when less
        // health was left.
        damage = std::clamp<qint64>(static_cast<qint64>(raw), 1, max_health);
    }
    commander.health = std::max<qint64>(commander.health - damage, 0);
    const bool died = commander.health == 0;
    if (died) {
        commander.status = QStringLiteral("dead");
        commander.revive_at = now_msec + REVIVE_DELAY_MSEC;
    }
    return {damage, died};
}

qint64 commander_xp_cost(int level, bool has_p6_research) {
    if (level >= GameConstants::COMMANDER_MAX_LEVEL)
        return 0;
    using namespace GameConstants::CommanderFigures;
    const double l = level;
    double base = XP_COST_SQUARE * l * l + XP_COST_LINEAR * l + XP_COST_BASE;
    if (has_p6_research)
        base *= P6_XP_FACTOR;
    // Rounding to the nearest step comes after the research factor, so a reduced price is a
    // multiple of the step too.
    return static_cast<qint64>(std::round(base / double(XP_COST_STEP))) * XP_COST_STEP;
}

void apply_offline_level_up(CommanderState &commander, bool has_p6_research) {
    using namespace GameConstants::CommanderFigures;
    // The level rises first so that the stored price is the following one: going from 4 to 5
    // stores the price of 5 to 6. Neither the XP nor the top level is checked here; both are left
    // to the caller.
    commander.level += 1;
    commander.experience_required = commander_xp_cost(commander.level, has_p6_research);
    CommanderStats &stats = commander.base_stats;
    stats.attack = saturating_add(stats.attack, LEVEL_UP_ATTACK);
    for (qint64 *defence : {&stats.defense_cavalry, &stats.defense_infantry, &stats.defense_archer})
        *defence = saturating_add(*defence, LEVEL_UP_DEFENSE);
    stats.speed = saturating_add(stats.speed, LEVEL_UP_SPEED);
    stats.capacity = saturating_add(stats.capacity, LEVEL_UP_CAPACITY);
    stats.shock = saturating_add(stats.shock, LEVEL_UP_SHOCK);
    for (qint64 *percent : {&stats.army_attack_percent, &stats.army_defense_cavalry_percent,
                            &stats.army_defense_infantry_percent, &stats.army_defense_archer_percent,
                            &stats.army_speed_percent})
        *percent = saturating_add(*percent, LEVEL_UP_ARMY_PERCENT);
}

} // namespace CommanderRules
