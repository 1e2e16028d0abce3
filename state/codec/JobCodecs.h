#pragma once

#include "state/records/MarketRecords.h"
#include "state/records/VillageJobs.h"

#include <nlohmann/json.hpp>

// Codecs of the armory, hospital and temple jobs and of the market's
// pressures and histories. A job from the server keeps the keys we do not
// read, so they travel back in the state snapshot.

void to_json(nlohmann::ordered_json &json, const WeaponUpgradeJob &job);
void from_json(const nlohmann::ordered_json &json, WeaponUpgradeJob &job);
void to_json(nlohmann::ordered_json &json, const TreatmentJob &job);
void from_json(const nlohmann::ordered_json &json, TreatmentJob &job);
void to_json(nlohmann::ordered_json &json, const ConversionJob &job);
void from_json(const nlohmann::ordered_json &json, ConversionJob &job);

void to_json(nlohmann::ordered_json &json, const RoutePressure &pressure);
// A bare number is a pressure without an update time ("now").
void from_json(const nlohmann::ordered_json &json, RoutePressure &pressure);
void to_json(nlohmann::ordered_json &json, const MarketTripRecord &record);
void from_json(const nlohmann::ordered_json &json, MarketTripRecord &record);
void to_json(nlohmann::ordered_json &json, const MarketTradeXpRecord &record);
void from_json(const nlohmann::ordered_json &json, MarketTradeXpRecord &record);
void to_json(nlohmann::ordered_json &json, const MarketDeliveryRecord &record);
void from_json(const nlohmann::ordered_json &json, MarketDeliveryRecord &record);
