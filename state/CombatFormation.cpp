/*
 * Turns an army and its formation into the figures a round is fought with. Unit stats, raised by
 * weapon levels and bent by the formation, are summed by class; the attack sums of one side then
 * meet the defence sums of the other to give a pressure. Shock is averaged separately for the
 * morale step. Nothing is kept between calls.
 */
#include "state/CombatEngine.h"

#include <algorithm>

// An unknown or empty name counts as balanced, which changes no stats.
CombatEngine::Formation CombatEngine::_formation_kind(const QString &formation) {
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

FormationSums CombatEngine::_apply_formation(const UnitTable &units, const TroopCounts &troops,
                                             const QString &formation, const WeaponLevels &weapon_levels) {
    const Formation kind = _formation_kind(formation);
    FormationSums sums;
    // This multiplier acts on the enemy: resolve() scales the other side's morale loss by it.
    sums.morale_mult = kind == Formation::deep_assault ? 1.08 : 1.0;
    for (const auto &[unit_id, count] : troops) {
        if (count <= 0)
            continue;
        const QString unit_kind = unit_class(units, unit_id);
        const bool infantry = unit_kind == u"inf";
        const bool archers = unit_kind == u"arch";
        const bool cavalry = unit_kind == u"cav";
        // Other classes, siege and spies among them, add neither attack nor defence.
        if (!infantry && !archers && !cavalry)
            continue;
        double attack = upgraded_stat(units, unit_id, QStringLiteral("attack"), weapon_levels);
        double def_inf = upgraded_stat(units, unit_id, QStringLiteral("def_inf"), weapon_levels);
        double def_arch = upgraded_stat(units, unit_id, QStringLiteral("def_arch"), weapon_levels);
        double def_cav = upgraded_stat(units, unit_id, QStringLiteral("def_cav"), weapon_levels);
        switch (kind) {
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
            // Outside the class test, so archers and cavalry pay for the shield wall too.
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
        const double n = static_cast<double>(count);
        double &attack_sum = infantry ? sums.attack.inf : archers ? sums.attack.arch : sums.attack.cav;
        // Attack goes to the unit's own class, but defence goes to all three, one for each kind of
        // attacker. In a phalanx, 100 infantry with attack 40 and def_cav 50 add 3600 to
        // attack.inf and 6500 to defence.cav.
        attack_sum += n * attack;
        sums.defence.inf += n * def_inf;
        sums.defence.arch += n * def_arch;
        sums.defence.cav += n * def_cav;
        // Kept apart from the class sums, so the later scaling for shaken morale does not touch
        // it.
        if (kind == Formation::cavalry_wedge && cavalry)
            sums.cav_anti_siege += n * attack;
    }
    return sums;
}

double CombatEngine::_battle_pressure(const CombatClassSums &attack, const CombatClassSums &defence,
                                      double defence_bonus) {
    const double total = attack.inf + attack.arch + attack.cav;
    if (total <= 0.0)
        return 0.0;
    // Each defence counts in proportion to the part of the attack it faces.
    const double bonus = 1.0 + std::max(defence_bonus, 0.0);
    // An attack of 600 infantry, 200 archers and 200 cavalry against defences of 500, 300 and 400
    // is held by 300 + 60 + 80 = 440, a pressure of about 2.27.
    const double held = attack.inf / total * defence.inf * bonus +
                        attack.arch / total * defence.arch * bonus + attack.cav / total * defence.cav * bonus;
    // The floor of 1 keeps an army without defence from causing a division by zero.
    return total / std::max(held, 1.0);
}

double CombatEngine::_army_shock(const UnitTable &units, const TroopCounts &troops) {
    double shock = 0.0;
    for (const auto &[unit_id, count] : troops) {
        const auto row = units.find(unit_id);
        if (row != units.end())
            shock += static_cast<double>(std::max<qint64>(count, 0)) * row->second.shock;
    }
    // An average per head, so units with little shock dilute it. An empty army gives 0.
    return shock / static_cast<double>(std::max<qint64>(_count_troops(troops), 1));
}
