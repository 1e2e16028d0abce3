#pragma once

#include "rules/ActionResult.h"
#include "rules/TroopCounts.h"
#include "rules/UnitDefinition.h"
#include "state/records/CombatRecords.h"
#include "state/records/VillageState.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The hospital: wounded troops wait in its beds, and one treatment at a time
// heals a chosen group back into the troops. Wounded beyond the free beds die
// at admission. Units under treatment keep their beds until they are healed.
namespace Hospital {

// Beds at a Hospital level; none below level 1. `more_beds` is the research
// that adds 15 %.
qint64 hospital_capacity_for_level(int level, bool more_beds);
// The village's beds: its Hospital's level, with M7 researched or not.
qint64 hospital_capacity(const VillageState &village);
// The beds in thousands with one decimal: 500 beds read "0.5k".
QString format_capacity(qint64 beds);

// Waiting wounded plus the units of the running treatment; negatives count as none.
qint64 hospital_occupancy(const VillageState &village);

struct Admission {
    TroopCounts accepted;
    TroopCounts killed;
};
// Admits arriving wounded into the free beds, kind by kind in the record's
// order; those that do not fit are reported in `killed` and are lost.
Admission _deposit_wounded(VillageState &village, qint64 capacity, const TroopCounts &wounded_units);

// A quarter of the losses (cut), but at least one of a loss of two or more.
TroopCounts _wounded_from_losses(const TroopCounts &losses);

// Moves up to the overflow's counts of the side's wounded into its dead.
void _reclassify_hospital_overflow(CombatSideResult &side, const TroopCounts &overflow);

// Whole seconds to treat a selection: a tenth of its training time, cut by
// 10 % with each of the two healing researches, rounded up, at least 1.
qint64 treatment_time(const UnitTable &units, const TroopCounts &selected_units, bool faster_healing,
                      bool faster_everything);
// A tenth of the selection's training cost, rounded up per kind and resource.
ResourceAmounts treatment_cost(const UnitTable &units, const TroopCounts &selected_units);

struct TreatmentRules {
    const UnitTable &units;
    bool faster_healing = false;    // M3
    bool faster_everything = false; // P9
};
// Starts a treatment; refuses (changing nothing) while one runs, without a
// Hospital, for more wounded than are waiting, for an empty choice or
// without the resources, in that order.
ActionResult start_treatment(VillageState &village, const TreatmentRules &rules,
                             const TroopCounts &selected_units, qint64 now_msec);

// Heals the treated units into the troops once the clock reaches the job's
// end and frees the slot; the finished job, or nullopt while nothing is due.
std::optional<TreatmentJob> process_treatment_queue(VillageState &village, qint64 now_msec);

} // namespace Hospital
