#include "state/village/CommanderRules.h"

#include "rules/GameConstants.h"
#include "rules/GameData.h"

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
            if (qint64 *field = stats.field(stat->first))
                *field += stat->second;
        }
    }
    return stats;
}

Damage _damage_commander(CommanderState &commander, double loss_ratio, qint64 now_msec) {
    if (!commander_is_alive(commander, now_msec))
        return {0, true};
    const qint64 max_health = std::max<qint64>(commander.max_health, 1);
    qint64 damage = 0;
    if (loss_ratio >= 0.95) {
        damage = max_health;
    } else {
        const double ratio = loss_ratio > 0.0 ? loss_ratio : 0.0; // NaN counts as no loss
        const double raw = std::ceil(ratio * static_cast<double>(max_health));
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
    const double l = level;
    double base = 150.0 * l * l + 250.0 * l + 100.0;
    if (has_p6_research)
        base *= 0.92;
    return static_cast<qint64>(std::round(base / 50.0)) * 50;
}

} // namespace CommanderRules
