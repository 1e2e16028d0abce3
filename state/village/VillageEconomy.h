#pragma once

#include "state/village/EconomyFigures.h"

#include <QString>
#include <QtGlobal>

class GameFormulas;
struct GameContext;
struct VillageState;

// The figures the player sees of the village's stocks and the tick that grows
// them: signed in the server's caps and hourly figures stand in for the local
// ones (when its record has the resource), so the tick runs on what is shown.
namespace VillageEconomy {

qint64 storage_cap_display(const VillageState &village, const GameFormulas &formulas, bool signed_in,
                           const QString &resource_id);
double production_per_hour_display(const VillageState &village, const GameFormulas &formulas, bool signed_in,
                                   const QString &resource_id);
// The same over the village's own figures as kept (EconomyFigures).
qint64 storage_cap_display(const VillageState &village, const EconomyFigures::Figures &local, bool signed_in,
                           const QString &resource_id);
double production_per_hour_display(const VillageState &village, const EconomyFigures::Figures &local,
                                   bool signed_in, const QString &resource_id);

// One frame of production and upkeep up to the game clock.
void update_resources(GameContext &context);

} // namespace VillageEconomy
