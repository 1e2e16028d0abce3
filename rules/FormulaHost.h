#pragma once

#include "rules/TroopCounts.h"

#include <QString>
#include <QVariantMap>

#include <functional>

// What the formulas may read and change of the running game. The game manager
// implements it; the formulas never see the state's own types, so the rules
// stay below the state and tests can drive them with a small fake.
class FormulaHost {
  public:
    virtual ~FormulaHost() = default;

    // False before a game exists; most formulas then answer their "no state" value.
    virtual bool has_state() const = 0;

    // The level of one building entry, cut to a whole number; 0 when absent.
    virtual int building_level(const QString &building_id) const = 0;
    // Every building entry in the village's own order.
    virtual void for_each_building(const std::function<void(const QString &id, int level)> &visit) const = 0;

    // Whether the research id stands in the village's completed researches.
    virtual bool research_completed(const QString &research_id) const = 0;

    // The game clock and the prerequisite test switch.
    virtual qint64 game_now_msec() = 0;
    virtual bool building_prerequisites_ignored() const = 0;

    // Every troop group the village feeds: troops at home, every army, the
    // player's own camps and the player's contingents in any camp.
    virtual void for_each_fed_troop_group(const std::function<void(const TroopCounts &)> &visit) const = 0;
};
