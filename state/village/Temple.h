#pragma once

#include "rules/ActionResult.h"
#include "rules/TroopCounts.h"
#include "rules/UnitDefinition.h"
#include "state/records/VillageState.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The temple holds the captives armies bring home, with no limit. One
// conversion at a time teaches a chosen group; when it ends, the share fixed
// at its start joins the troops and the rest are executed.
namespace Temple {

inline constexpr qint64 MIN_CONVERSION_SECONDS = 45;

// Adds arriving captives; negative counts add none.
void _deposit_captives(VillageState &village, const TroopCounts &captives);

// The share that joins: 20 % plus 5 % per Temple level, at most 85 %.
double temple_conversion_rate(int temple_level);

// `count` × `rate` rounded, halves away from zero. A rate is meant in steps
// of 5 %, so a product a hair's breadth from a half (0.35 is not exact in
// binary) is taken as that half.
qint64 joined_count(qint64 count, double rate);
// The temple page's estimate of a selection: its total × the rate, rounded
// once for the whole (the completion rounds per kind instead).
qint64 conversion_estimate(const TroopCounts &selected_units, double rate);

// Whole seconds: each captive's work is twice its training time, at least 12
// s; the sum is divided by the square root of the Temple level (at least 1),
// rounded up, at least 45 s.
qint64 conversion_time(const UnitTable &units, const TroopCounts &selected_units, int temple_level);
// The same price as a treatment of the same units.
ResourceAmounts conversion_cost(const UnitTable &units, const TroopCounts &selected_units);

// Starts a conversion; refuses (changing nothing) while signed in, while one
// runs, without a Temple, for more captives than are held, for an empty
// choice or without the resources, in that order. Signed in, the server owns
// the job slot and knows nothing of captives: a job started here would be
// paid for and then lost at the next live refresh.
ActionResult start_captive_conversion(VillageState &village, const UnitTable &units,
                                      const TroopCounts &selected_units, qint64 now_msec, bool signed_in);

// Once the clock reaches the job's end: each kind's share joins the troops
// (and counts as trained from then on), the rest are executed, the slot is
// freed. nullopt while nothing is due.
std::optional<FinishedConversion> process_conversion_queue(VillageState &village, qint64 now_msec);

} // namespace Temple
