#pragma once

// The battle's arithmetic on plain arrays, shared by the engine's public steps
// and by `resolve`, which looks every unit's figures up once per battle
// instead of once per round. Only the combat engine's own files use this.

#include "rules/TroopCounts.h"
#include "rules/UnitDefinition.h"
#include "state/records/CombatRecords.h"
#include "state/records/WeaponLevels.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace combat_core {

enum class Formation { balanced, phalanx, shield_wall, cavalry_wedge, deep_assault, skirmish_line };
// A name outside the formations fights as balanced.
Formation formation_kind(const QString &formation);

// `other` is a class text the engine has no rules for: it neither attacks
// nor defends, yet it is not spared round losses the way siege and spies are.
enum class UnitKind { inf, arch, cav, siege, spy, other };
UnitKind unit_kind(const QString &unit_class);

// One unit id of a side with the figures it fights with in this battle.
struct SideUnit {
    QString id;
    UnitKind kind = UnitKind::inf;
    double attack = 0.0; // raised by the side's weapon level
    double def_inf = 0.0;
    double def_arch = 0.0;
    double def_cav = 0.0;
    double shock = 0.0;

    bool attacks() const { return kind == UnitKind::inf || kind == UnitKind::arch || kind == UnitKind::cav; }
    // Takes a share of the round's losses.
    bool fights() const { return kind != UnitKind::siege && kind != UnitKind::spy; }
};

// The side's unit ids in record order, with their figures.
std::vector<SideUnit> side_units(const UnitTable &units, const TroopCounts &troops,
                                 const WeaponLevels &weapon_levels);
// The record's counts in the same order, each at least 0.
std::vector<qint64> side_counts(const TroopCounts &troops);
qint64 head_count(const std::vector<qint64> &counts);

FormationSums formation_sums(const std::vector<SideUnit> &side, const std::vector<qint64> &counts,
                             Formation formation);
double army_shock(const std::vector<SideUnit> &side, const std::vector<qint64> &counts);

// Loss weights of the listed members of a side (indices into `side`), in that order.
std::vector<double> exposure_weights(const std::vector<SideUnit> &side, const std::vector<qint64> &counts,
                                     const std::vector<std::size_t> &members, Formation formation);
// Losses per entry of `counts`, spread by `weights` (same order and length).
std::vector<qint64> allocate_losses(const std::vector<qint64> &counts, qint64 loss_total,
                                    const std::vector<double> &weights);
// The lost pool's split: the shares that come home wounded and that are
// taken prisoner, by the side's end state.
struct PoolShares {
    double wounded = 0.0;
    double captured = 0.0;
};
PoolShares pool_shares(const QString &side_state, bool is_winner, bool is_rebel);
struct PoolPart {
    qint64 wounded = 0;
    qint64 captured = 0;
    qint64 permanent = 0;
};
// One unit's lost count (below zero as 0) split by the shares.
PoolPart split_count(qint64 count, const PoolShares &shares);

qint64 anti_siege_losses(qint64 fire_archers, double fire_attack, Formation enemy_formation,
                         double enemy_cav_anti_siege, qint64 catapult_count, qint64 escort_count);

} // namespace combat_core
