#pragma once

#include "rules/TroopCounts.h"
#include "state/records/XpRecords.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

class GameData;

// The alliance keys of an enemy's public profile. A profile that lacks
// `alliance_id` is read under `allianceId`.
struct EnemyProfileAlliance {
    std::optional<QString> alliance_id;
    std::optional<QString> allianceId;
};

// The enemy's public profile by player id, reduced to its alliance keys;
// none when the enemy has no profile.
using EnemyProfileAllianceLookup =
    std::function<std::optional<EnemyProfileAlliance>(const QString &enemy_id)>;

// The XP a locally resolved battle earns the player. Booking it in the
// ledger is the caller's part; the one state kept here is the village's
// record of recent fights against players, which the caller hands in.
class BattleXp {
  public:
    // No single fight between players earns more.
    static constexpr qint64 PVP_XP_CAP = 20995;
    // Fights against one enemy within this much game time earn less and less.
    static constexpr qint64 PVP_REPEAT_WINDOW_MSEC = 86'400'000;

    // Σ dead × training XP × 3 + Σ wounded × training XP.
    static qint64 _damage_xp(const TroopCounts &dead, const TroopCounts &wounded);

    // A fight between players: 0 for a friendly fight, no own power or an
    // enemy below a quarter of it, none of which is recorded; otherwise the
    // fight is recorded and earns the damage XP × the power ratio (clamped
    // to 0.5 .. 1.5) × the result factor ("win" 1.15, "loss" 0.75, else 0.9)
    // × the repeat factor, rounded, at most the cap.
    static qint64 calculate_pvp_xp(std::vector<PvpXpRecord> &pvp_xp_history, qint64 now_msec,
                                   const QString &enemy_id, double player_start_power,
                                   double enemy_start_power, const TroopCounts &enemy_dead,
                                   const TroopCounts &enemy_wounded, const QString &result,
                                   bool friendly = false);

    // Drops the records older than the window (a record exactly at its edge
    // stays), records this fight and answers 1.0, 0.5, 0.2 or 0.0 for 0, 1,
    // 2, or 3 and more earlier fights against the enemy within the window.
    static double _pvp_repeat_factor(std::vector<PvpXpRecord> &pvp_xp_history, qint64 now_msec,
                                     const QString &enemy_id);

    // Whether the enemy belongs to the village's alliance; never without one.
    static bool _is_friendly_for_xp(const QString &village_alliance_id, const QString &enemy_id,
                                    const EnemyProfileAllianceLookup &lookup);

    // A won rebel battle earns its level's fixed XP (levels clamped to
    // 1..20), whatever the troops; a lost one nothing.
    static qint64 rebel_battle_xp(qint64 rebel_level, const TroopCounts &rebel_initial,
                                  const TroopCounts &rebel_losses, bool victory);

    // The nearest whole number to Σ count × unit power (units the table lacks weigh 0).
    static qint64 xp_from_kills(const GameData &data, const TroopCounts &losses);
};
