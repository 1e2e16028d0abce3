#pragma once

#include "rules/TroopCounts.h"
#include "rules/UnitDefinition.h"
#include "state/records/CombatRecords.h"
#include "state/records/WeaponLevels.h"

#include <QString>
#include <QtGlobal>

#include <array>

// Resolves one battle between an attacking and a defending troop record.
// Nothing here is random and nothing is kept between calls: the same
// arguments always give the same result, and the arguments are never changed.
// Every function that needs unit figures takes the unit table it should use,
// so the battle simulator can fight with its own changed copy.
class CombatEngine {
  public:
    static constexpr const char *ENGINE_VERSION = "1.1-tuned";
    static constexpr int MAX_ROUNDS = 9;
    static constexpr double MORALE_COLLAPSE = 22.0; // at or below: the side collapses
    static constexpr double MORALE_SHAKEN = 50.0;   // below (and above collapse): attacks × 0.9
    static constexpr std::array<const char *, 6> FORMATIONS = {
        "balanced", "phalanx", "shield_wall", "cavalry_wedge", "deep_assault", "skirmish_line"};

    // The battle.
    static CombatResult resolve(const UnitTable &units, const TroopCounts &attacker_troops,
                                const TroopCounts &defender_troops,
                                const CombatContext &attacker_context = {},
                                const CombatContext &defender_context = {});

    // Share of the wall bonus that `catapults` cancel, 0 to 0.7.
    static double calculate_breach(qint64 catapults, qint64 wall_level, bool has_m8 = false);
    // The defence bonus a wall of that level gives its city.
    static double calculate_wall_bonus(qint64 wall_level);

    // Unit figures: "inf", "arch", "cav", "siege" or "spy"; an id the table lacks is "inf".
    static QString unit_class(const UnitTable &units, const QString &unit_id);
    // Relative stat gain of a weapon level; level 20 doubles a stat.
    static double armory_bonus(double weapon_level);
    // A fighting or spying stat raised by the side's weapon level; siege weapons are never raised.
    static double upgraded_stat(const UnitTable &units, const QString &unit_id, const QString &key,
                                const WeaponLevels &weapon_levels);

    // The steps of a battle, open so each can be checked on its own.
    static FormationSums _apply_formation(const UnitTable &units, const TroopCounts &troops,
                                          const QString &formation, const WeaponLevels &weapon_levels);
    static double _battle_pressure(const CombatClassSums &attack, const CombatClassSums &defence,
                                   double defence_bonus);
    static double _army_shock(const UnitTable &units, const TroopCounts &troops);
    static qint64 _count_troops(const TroopCounts &troops);
    static LossWeights _exposure_weights(const UnitTable &units, const TroopCounts &combat_troops,
                                         const QString &formation);
    static TroopCounts _allocate_losses(const TroopCounts &combat_troops, qint64 loss_total,
                                        const LossWeights &weights);
    static qint64 _anti_siege_losses(const UnitTable &units, const TroopCounts &enemy_troops,
                                     const QString &enemy_formation, double enemy_cav_anti_siege,
                                     const WeaponLevels &enemy_weapon_levels, qint64 catapult_count,
                                     qint64 escort_count);
    static CombatPoolSplit _split_pool(const TroopCounts &lost, const QString &side_state, bool is_winner,
                                       bool is_rebel);

    // The start-up check against fixed battles: true when every sample
    // matched; each mismatch is written as a critical line.
    static bool _validate_combat_engine_invariants(const UnitTable &units);
};
