/*
 * Turns one side's troops and formation into the sums a battle is fought with. The formation name
 * becomes an enum, each unit's figures are scaled by it, and the results are added up by class of
 * attack and by the class defended against. _battle_pressure then weighs one side's attack sums
 * against the other's defence sums. Unit and count lists are matched by index, so both must be
 * built from the same troop record.
 */
#include "state/combat/CombatCore.h"
#include "state/combat/CombatEngine.h"

#include <algorithm>

namespace combat_core {

// The match is exact, case included; an empty or unknown name fights as balanced, which scales
// nothing.
Formation formation_kind(const QString &formation) {
    if (formation == u"phalanx")
        return Formation::phalanx;
    if (formation == u"shield_wall")
        return Formation::shield_wall;
    if (formation == u"cavalry_wedge")
        return Formation::cavalry_wedge;
    if (formation == u"deep_assault")
        return Formation::deep_assault;
    if (formation == u"skirmish_line")
        return Formation::skirmish_line;
    return Formation::balanced;
}

FormationSums formation_sums(const std::vector<SideUnit> &side, const std::vector<qint64> &counts,
                             Formation formation) {
    FormationSums sums;
    // Handed back for the caller to apply; the sums below do not contain it.
    sums.morale_mult = formation == Formation::deep_assault ? 1.08 : 1.0;
    for (std::size_t i = 0; i < side.size(); ++i) {
        const SideUnit &unit = side[i];
        // A unit that does not attack is skipped whole, so it adds nothing to the defence sums
        // either.
        if (counts[i] <= 0 || !unit.attacks())
            continue;
        const bool infantry = unit.kind == UnitKind::inf;
        const bool archers = unit.kind == UnitKind::arch;
        const bool cavalry = unit.kind == UnitKind::cav;
        double attack = unit.attack;
        double def_inf = unit.def_inf;
        double def_arch = unit.def_arch;
        double def_cav = unit.def_cav;
        // Works on copies, so the side's own figures stay unscaled for the next call. Some changes
        // reach infantry alone, while others, such as shield_wall's attack × 0.88, reach all units
        // counted here.
        switch (formation) {
        case Formation::balanced:
            break;
        case Formation::phalanx:
            if (infantry) {
                def_cav *= 1.3;
                def_arch *= 0.85;
                attack *= 0.9;
            }
            break;
        case Formation::shield_wall:
            if (infantry)
                def_arch *= 1.25;
            attack *= 0.88;
            def_cav *= 0.9;
            break;
        case Formation::cavalry_wedge:
            if (cavalry)
                attack *= 1.2;
            break;
        case Formation::deep_assault:
            if (infantry)
                attack *= 1.12;
            def_arch *= 0.88;
            break;
        case Formation::skirmish_line:
            if (archers)
                attack *= 1.15;
            def_cav *= 0.8;
            break;
        }
        const double n = static_cast<double>(counts[i]);
        double &attack_sum = infantry ? sums.attack.inf : archers ? sums.attack.arch : sums.attack.cav;
        attack_sum += n * attack;
        // In a phalanx, 100 infantry with def_cav 10 add 100 × 13 = 1300 to defence.cav.
        sums.defence.inf += n * def_inf;
        sums.defence.arch += n * def_arch;
        sums.defence.cav += n * def_cav;
        // Already counted in attack.cav; this second tally, with the 1.2 included, feeds the wedge
        // part of anti_siege_losses.
        if (formation == Formation::cavalry_wedge && cavalry)
            sums.cav_anti_siege += n * attack;
    }
    return sums;
}

// Mean shock per head, so troops without shock dilute it: 10 heads of shock 5 among 90 of 0 give
// 0.5. An empty side gives 0.
double army_shock(const std::vector<SideUnit> &side, const std::vector<qint64> &counts) {
    double shock = 0.0;
    for (std::size_t i = 0; i < side.size(); ++i)
        shock += static_cast<double>(std::max<qint64>(counts[i], 0)) * side[i].shock;
    return shock / static_cast<double>(std::max<qint64>(head_count(counts), 1));
}

} // namespace combat_core

FormationSums CombatEngine::_apply_formation(const UnitTable &units, const TroopCounts &troops,
                                             const QString &formation, const WeaponLevels &weapon_levels) {
    return combat_core::formation_sums(combat_core::side_units(units, troops, weapon_levels),
                                       combat_core::side_counts(troops),
                                       combat_core::formation_kind(formation));
}

double CombatEngine::_battle_pressure(const CombatClassSums &attack, const CombatClassSums &defence,
                                      double defence_bonus) {
    const double total = attack.inf + attack.arch + attack.cav;
    if (total <= 0.0)
        return 0.0;
    // Each defence counts in proportion to the part of the attack it faces.
    const double bonus = 1.0 + std::max(defence_bonus, 0.0);
    // Attack 300 inf and 100 cav against defence 200 inf and 400 cav, no bonus: 0.75 × 200 + 0.25
    // × 400 = 250, a pressure of 1.6.
    const double held = attack.inf / total * defence.inf * bonus +
                        attack.arch / total * defence.arch * bonus + attack.cav / total * defence.cav * bonus;
    // The floor of 1 keeps the pressure finite against a side with no defence.
    return total / std::max(held, 1.0);
}

// Weapon levels are left empty because side_units does not raise shock by them.
double CombatEngine::_army_shock(const UnitTable &units, const TroopCounts &troops) {
    return combat_core::army_shock(combat_core::side_units(units, troops, {}),
                                   combat_core::side_counts(troops));
}
