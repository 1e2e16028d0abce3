#pragma once

#include "rules/ResourceAmounts.h"
#include "rules/TroopCounts.h"
#include "rules/UnitDefinition.h"
#include "state/records/SpyRecords.h"

#include <QString>

#include <optional>

// The lines of a spy report. The mail tab shows each line that holds a
// colon as a row: the label before it, the value after it.
namespace SpyReportText {

// "<prefix> کشته: <dead>" and "<prefix> مجروح: <wounded>" of one side.
QString loss_lines(const QString &prefix, const SpySideResult &side);
// What the spies saw: the head count, the troop summary, the four
// resources as whole numbers (all 0 when none are given) and the commander line.
QString _spy_report_body(const UnitTable &units, const TroopCounts &troops,
                         const std::optional<ResourceAmounts> &resources);
// "<name>: <count>" for every unit above 0, in the record's order, joined by
// "، "; a unit the table lacks goes by its id; "بدون نیرو" for none.
QString _troop_summary(const UnitTable &units, const TroopCounts &troops);

} // namespace SpyReportText
