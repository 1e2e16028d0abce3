#pragma once

#include "rules/OrderedMap.h"
#include "rules/ResourceAmounts.h"

#include <QString>

// One troop kind. Figures are whole numbers except `fear` and `power`, which
// are derived once when the game data is created.
struct UnitDefinition {
    QString name;     // Persian display name
    QString building; // building id that trains the unit
    int req_level = 0;
    ResourceAmounts cost; // price of one unit (whole numbers)
    int time = 0;         // base training time of one unit, seconds
    int attack = 0;
    int def_inf = 0;
    int def_arch = 0;
    int def_cav = 0;
    int shock = 0;
    double fear = 0.0; // set to `shock` at start-up
    int speed = 0;     // map cells per hour
    int loot = 0;      // resources one unit carries home
    int food_consume = 0;
    double power = 0.0; // raw power / the weakest unit's raw power
    bool is_spy = false;
    int spy_power = 0;         // spies only
    int counter_spy_power = 0; // spies only
    QString unit_class;        // the table's `class`: "siege" on the catapult, else empty
    bool is_siege = false;
    QString desc;
    QString pros;
    QString cons;
};

// Unit id to definition, in table order (the order screens list units in).
using UnitTable = OrderedMap<QString, UnitDefinition>;
