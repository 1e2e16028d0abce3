/*
 * Works out the XP of a battle from its losses, the powers of both sides and the recent fights
 * against the same enemy. A fight between players passes its checks first, then the repeat factor,
 * which also changes the caller's history, and last the cap. Rebel battles and plain kill counts
 * have their own simpler rules and touch no history.
 */
#include "state/reports/BattleXp.h"

#include "rules/GameConstants.h"
#include "rules/GameData.h"

#include "state/core/SaturatingMath.h"
#include <algorithm>
#include <cmath>

#include <limits>

namespace {

// Counts of 0 or less are skipped, and sums and products saturate so that huge counts cannot wrap
// around.
qint64 training_xp_sum(const TroopCounts &troops, qint64 factor) {
    qint64 sum = 0;
    for (const auto &[unit_id, count] : troops)
        if (count > 0)
            sum = saturating_add(
                sum, saturating_mul(saturating_mul(count, GameConstants::unit_training_xp(unit_id)), factor));
    return sum;
}

// A rounded XP figure as a whole number; nothing below 0, the largest figure past it.
qint64 to_xp(double rounded) {
    return saturating_count(rounded);
}

} // namespace

// For a kind worth 5 training XP, 10 dead and 4 wounded give 150 + 20 = 170.
qint64 BattleXp::_damage_xp(const TroopCounts &dead, const TroopCounts &wounded) {
    return saturating_add(training_xp_sum(dead, 3), training_xp_sum(wounded, 1));
}

qint64 BattleXp::calculate_pvp_xp(std::vector<PvpXpRecord> &pvp_xp_history, qint64 now_msec,
                                  const QString &enemy_id, double player_start_power,
                                  double enemy_start_power, const TroopCounts &enemy_dead,
                                  const TroopCounts &enemy_wounded, const QString &result, bool friendly) {
    // Written as "not above" so that powers that are not numbers earn nothing.
    if (friendly || !(player_start_power > 0.0))
        return 0;
    const double ratio = enemy_start_power / player_start_power;
    // Returns before the history is touched, so a fight with too weak an enemy does not lower the
    // XP of later ones.
    if (!(ratio >= 0.25))
        return 0;
    const double result_factor = result == u"win" ? 1.15 : result == u"loss" ? 0.75 : 0.9;
    // Records the fight as well as rating it, so it must run exactly once per fight.
    const double repeat_factor = _pvp_repeat_factor(pvp_xp_history, now_msec, enemy_id);
    // A third fight, lost to an enemy of twice the power, with 1000 damage XP: 1000 × 1.5 (clamped
    // from 2) × 0.75 × 0.2 = 225.
    const double earned = std::round(static_cast<double>(_damage_xp(enemy_dead, enemy_wounded)) *
                                     std::clamp(ratio, 0.5, 1.5) * result_factor * repeat_factor);
    return std::min(to_xp(earned), PVP_XP_CAP);
}

double BattleXp::_pvp_repeat_factor(std::vector<PvpXpRecord> &pvp_xp_history, qint64 now_msec,
                                    const QString &enemy_id) {
    qint64 cutoff = 0;
    // If the subtraction overflows, the lowest possible cutoff keeps every record.
    if (__builtin_sub_overflow(now_msec, PVP_REPEAT_WINDOW_MSEC, &cutoff))
        cutoff = std::numeric_limits<qint64>::min();
    // Prunes old records of all enemies, not just this one, which keeps the history from growing
    // without end.
    std::erase_if(pvp_xp_history, [cutoff](const PvpXpRecord &entry) { return entry.timestamp < cutoff; });
    const auto count =
        std::count_if(pvp_xp_history.begin(), pvp_xp_history.end(),
                      [&enemy_id](const PvpXpRecord &entry) { return entry.enemy_id == enemy_id; });
    // Added after the count, so a fight does not count against itself. It is added even when the
    // factor is 0, so fights that earn nothing still hold later ones down.
    pvp_xp_history.push_back({enemy_id, now_msec});
    switch (count) {
    case 0:
        return 1.0;
    case 1:
        return 0.5;
    case 2:
        return 0.2;
    default:
        return 0.0;
    }
}

bool BattleXp::_is_friendly_for_xp(const QString &village_alliance_id, const QString &enemy_id,
                                   const EnemyProfileAllianceLookup &lookup) {
    // Without the first check, a village and an enemy that both lack an alliance would compare
    // equal. The second avoids calling an empty function, which throws.
    if (village_alliance_id.isEmpty() || !lookup)
        return false;
    const std::optional<EnemyProfileAlliance> profile = lookup(enemy_id);
    if (!profile)
        return false;
    // A present `alliance_id` wins even when it is empty; `allianceId` is read only when the first
    // is absent.
    const QString enemy_alliance =
        profile->alliance_id ? *profile->alliance_id : profile->allianceId.value_or(QString());
    return enemy_alliance == village_alliance_id;
}

qint64 BattleXp::rebel_battle_xp(qint64 rebel_level, const TroopCounts &, const TroopCounts &, bool victory) {
    if (!victory)
        return 0;
    // The level itself is the table index, so the clamp also bounds the access: level 25 reads
    // entry 20.
    const qint64 level = std::clamp<qint64>(rebel_level, 1, 20);
    return GameConstants::REBEL_XP_BY_LEVEL[static_cast<std::size_t>(level)];
}

qint64 BattleXp::xp_from_kills(const GameData &data, const TroopCounts &losses) {
    double sum = 0.0;
    for (const auto &[unit_id, count] : losses)
        if (count > 0)
            sum += static_cast<double>(count) * data.unit_power(unit_id);
    // Rounded once, after the whole sum, so fractions of single kinds are not lost on the way.
    return to_xp(std::round(sum));
}
