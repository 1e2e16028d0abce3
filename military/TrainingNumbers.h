#pragma once

#include "rules/ResourceAmounts.h"

#include <QString>
#include <QtGlobal>

#include <functional>

struct UnitDefinition;

// The figures of the training cards, free of widgets.
namespace TrainingNumbers {

// The most units of a kind the stocks pay for: the least whole quotient of
// stock by per-unit cost over the resources the unit costs; 0 for a unit
// that costs nothing. Nothing else (queue, upkeep, army size) limits it.
qint64 _get_max_trainable_units(const UnitDefinition &unit, const ResourceAmounts &stock);

// What the researches and the building make of a card's time.
struct TimeFactors {
    int court_of_shadows_level = 0; // shortens the units trained there only
    bool has_p5 = false;
    bool has_p9 = false;
};
// The seconds a card shows for `quantity` units. The queued units' own
// durations follow the game state's rule, not this one.
double card_training_seconds(const UnitDefinition &unit, qint64 quantity, const TimeFactors &factors);

// Whether the army camp's list offers the unit: a soldier whose own
// building stands at its required level (a building the village lacks is
// level 0); never a spy, never a unit without a building.
bool _is_unit_unlocked_for_camp(const UnitDefinition &unit,
                                const std::function<int(const QString &)> &level_of);

} // namespace TrainingNumbers
