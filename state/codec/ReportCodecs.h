#pragma once

#include "state/records/BattleReport.h"
#include "state/records/CombatRecords.h"
#include "state/records/SpyRecords.h"

#include <nlohmann/json.hpp>

// Codecs of battle and spy reports and the engine records they carry. The
// server's reports keep every key we do not read, and a known key of a shape
// we cannot read, in `extra`, so nothing of them is lost.

void to_json(nlohmann::ordered_json &json, const ReportUnitRow &row);
void from_json(const nlohmann::ordered_json &json, ReportUnitRow &row);
void to_json(nlohmann::ordered_json &json, const CombatRound &round);
void from_json(const nlohmann::ordered_json &json, CombatRound &round);
void to_json(nlohmann::ordered_json &json, const SpyTotals &totals);
void from_json(const nlohmann::ordered_json &json, SpyTotals &totals);
void to_json(nlohmann::ordered_json &json, const SpySideResult &side);
void from_json(const nlohmann::ordered_json &json, SpySideResult &side);
void to_json(nlohmann::ordered_json &json, const SpyResult &result);
void from_json(const nlohmann::ordered_json &json, SpyResult &result);
void to_json(nlohmann::ordered_json &json, const BattleReport &report);
void from_json(const nlohmann::ordered_json &json, BattleReport &report);
