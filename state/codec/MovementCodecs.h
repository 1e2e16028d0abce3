#pragma once

#include "state/records/ArmyMovement.h"
#include "state/records/IncomingMovement.h"
#include "state/records/MerchantShipment.h"
#include "state/records/WorldCamp.h"

#include <nlohmann/json.hpp>

// Codecs of what moves on the map: the player's armies, foreign armies on
// their way, merchants and the camps. Positions are cells {x, y} (reals; a
// missing coordinate is 0). Optional keys are written only when set.

void to_json(nlohmann::ordered_json &json, const AlliedArmy &army);
void from_json(const nlohmann::ordered_json &json, AlliedArmy &army);
void to_json(nlohmann::ordered_json &json, const ArmyMovement &army);
void from_json(const nlohmann::ordered_json &json, ArmyMovement &army);
// Every key of the row that is not typed stays in `extra`.
void to_json(nlohmann::ordered_json &json, const IncomingMovement &movement);
void from_json(const nlohmann::ordered_json &json, IncomingMovement &movement);
void to_json(nlohmann::ordered_json &json, const MerchantShipment &shipment);
void from_json(const nlohmann::ordered_json &json, MerchantShipment &shipment);
void to_json(nlohmann::ordered_json &json, const CampContingent &contingent);
void from_json(const nlohmann::ordered_json &json, CampContingent &contingent);
void to_json(nlohmann::ordered_json &json, const WorldCamp &camp);
void from_json(const nlohmann::ordered_json &json, WorldCamp &camp);

namespace MovementCodecs {

using Json = nlohmann::ordered_json;

// The row without its `troops`, which stay none: for an answer whose troops
// are not taken, so they are never read.
IncomingMovement incoming_without_troops(const Json &json);

// Lists of shared records, as the village and the map hold them.
ArmyList armies_from_json(const Json &json);
Json armies_to_json(const ArmyList &armies);
WorldCampList camps_from_json(const Json &json);
Json camps_to_json(const WorldCampList &camps);

} // namespace MovementCodecs
