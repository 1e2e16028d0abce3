#pragma once

#include "rules/TroopCounts.h"
#include "rules/UnitDefinition.h"
#include "state/records/SpyRecords.h"
#include "state/records/WeaponLevels.h"

#include <QString>
#include <QtGlobal>

#include <array>

// Resolves a spy mission between the attacker's spies and the target's guard.
// Nothing here is random and nothing is kept between calls; the arguments are
// never changed. Every function that needs unit figures takes the unit table.
class SpyEngine {
  public:
    static constexpr const char *ENGINE_VERSION = "1.1-tuned";
    // Loss rates by the ratio of the stronger side's power to the weaker's, in rising ratio.
    static constexpr std::array<SpyLossAnchor, 11> ANCHORS = {{
        {1.0, 0.12, 0.15},
        {1.1, 0.1, 0.2},
        {1.25, 0.08, 0.25},
        {1.5, 0.06, 0.3},
        {2.0, 0.04, 0.38},
        {3.0, 0.025, 0.48},
        {4.0, 0.015, 0.58},
        {6.0, 0.01, 0.68},
        {10.0, 0.005, 0.8},
        {20.0, 0.0025, 0.9},
        {40.0, 0.001, 0.95},
    }};

    // The spies of any troop record, in its order, with positive whole counts.
    static TroopCounts clean_spies(const UnitTable &units, const TroopCounts &troops);
    static TroopCounts extract_spies(const UnitTable &units, const TroopCounts &troops);
    // Count-weighted mean march speed of the record's spies; 100 without spies.
    static double group_speed(const UnitTable &units, const TroopCounts &troops);

    // The mission.
    static SpyResult resolve(const UnitTable &units, const TroopCounts &attacker_troops,
                             const TroopCounts &defender_troops,
                             const WeaponLevels &attacker_weapon_levels = {},
                             const WeaponLevels &defender_weapon_levels = {},
                             const SpyResearchFlags &flags = {});

    static double calculate_power(const UnitTable &units, const TroopCounts &spies, const QString &stat_key,
                                  const WeaponLevels &weapon_levels);
    static SpyLossRates interpolate_losses(double ratio);
    static SpyLossAllocation allocate_spy_losses(const TroopCounts &spies, qint64 loss_count);
    static double armory_bonus(double weapon_level);
    static double upgraded_stat(const UnitTable &units, const QString &unit_id, const QString &key,
                                const WeaponLevels &weapon_levels);
    static qint64 _count_spies(const TroopCounts &spies);

    // The start-up check against fixed missions: true when every sample
    // matched; each mismatch is written as a critical line.
    static bool _validate_spy_engine_invariants(const UnitTable &units);
};
