/*
 * Looks a figure up by comparing the key with the known names in turn; the match is exact, case
 * included. A figure of 0 still comes back as a value, so a caller must test for presence and not
 * for a non-zero number.
 */
#include "state/core/UnitStatField.h"

std::optional<double> unit_stat_field(const UnitDefinition &unit, const QString &key) {
    if (key == u"attack")
        return unit.attack;
    if (key == u"def_inf")
        return unit.def_inf;
    if (key == u"def_arch")
        return unit.def_arch;
    if (key == u"def_cav")
        return unit.def_cav;
    if (key == u"spy_power")
        return unit.spy_power;
    if (key == u"counter_spy_power")
        return unit.counter_spy_power;
    if (key == u"shock")
        return unit.shock;
    if (key == u"fear")
        return unit.fear;
    if (key == u"speed")
        return unit.speed;
    if (key == u"loot")
        return unit.loot;
    if (key == u"food_consume")
        return unit.food_consume;
    if (key == u"power")
        return unit.power;
    if (key == u"req_level")
        return unit.req_level;
    if (key == u"time")
        return unit.time;
    return std::nullopt;
}
