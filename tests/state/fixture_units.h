#pragma once

#include "rules/UnitDefinition.h"

#include <QString>

// The game's 22 troop kinds with the figures the battle and spy engines read,
// for tests that need real figures and no more of the rules than that.
inline UnitTable fixture_unit_table() {
    struct Row {
        const char *id;
        const char *building;
        int attack, def_inf, def_arch, def_cav, shock, speed;
        int spy_power, counter_spy_power;
    };
    static const Row rows[] = {
        {"takabara", "barracks", 10, 10, 38, 5, 0, 60, 0, 0},
        {"spearman", "barracks", 5, 20, 28, 90, 0, 50, 0, 0},
        {"swordsman", "barracks", 80, 48, 58, 22, 1, 50, 0, 0},
        {"pigan_zarrin", "barracks", 135, 75, 85, 35, 2, 40, 0, 0},
        {"javidan_piade", "barracks", 85, 150, 160, 125, 4, 50, 0, 0},
        {"war_elephant", "barracks", 125, 105, 95, 105, 6, 30, 0, 0},
        {"short_bow", "archery_range", 20, 5, 15, 28, 0, 60, 0, 0},
        {"composite_bow", "archery_range", 40, 15, 30, 48, 0, 50, 0, 0},
        {"poison_arrow", "archery_range", 46, 20, 38, 58, 1, 50, 0, 0},
        {"armor_piercing", "archery_range", 105, 85, 130, 145, 3, 50, 0, 0},
        {"fire_arrow", "archery_range", 138, 25, 48, 82, 6, 50, 0, 0},
        {"royal_archer", "archery_range", 148, 55, 90, 110, 5, 50, 0, 0},
        {"light_cav", "stable", 32, 42, 12, 22, 0, 180, 0, 0},
        {"raider_cav", "stable", 45, 48, 15, 27, 1, 160, 0, 0},
        {"parthian_cav", "stable", 83, 55, 22, 22, 1, 140, 0, 0},
        {"medium_cav", "stable", 158, 80, 35, 50, 2, 120, 0, 0},
        {"heavy_cav", "stable", 100, 145, 105, 135, 4, 90, 0, 0},
        {"cataphract", "stable", 146, 120, 75, 112, 5, 80, 0, 0},
        {"shadow_walker", "CourtOfShadows", 0, 0, 0, 0, 0, 100, 45, 20},
        {"secret_keeper", "CourtOfShadows", 0, 0, 0, 0, 0, 55, 30, 100},
        {"royal_eye", "CourtOfShadows", 0, 0, 0, 0, 0, 70, 100, 65},
        {"catapult", "Armory", 30, 20, 35, 10, 2, 18, 0, 0},
    };
    UnitTable units;
    for (const Row &row : rows) {
        UnitDefinition unit;
        unit.building = QString::fromLatin1(row.building);
        unit.attack = row.attack;
        unit.def_inf = row.def_inf;
        unit.def_arch = row.def_arch;
        unit.def_cav = row.def_cav;
        unit.shock = row.shock;
        unit.fear = row.shock;
        unit.speed = row.speed;
        unit.is_spy = unit.building == u"CourtOfShadows";
        unit.spy_power = row.spy_power;
        unit.counter_spy_power = row.counter_spy_power;
        if (QString::fromLatin1(row.id) == u"catapult") {
            unit.unit_class = QStringLiteral("siege");
            unit.is_siege = true;
        }
        units[QString::fromLatin1(row.id)] = unit;
    }
    return units;
}
