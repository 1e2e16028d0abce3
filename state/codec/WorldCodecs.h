#pragma once

#include "state/records/AiVillageState.h"
#include "state/records/AllianceRecord.h"
#include "state/records/ChatMessage.h"
#include "state/records/PlayerProfile.h"
#include "state/records/SeedMap.h"
#include "state/records/WorldVillage.h"

#include <nlohmann/json.hpp>

// Codecs of the world's records: map sites, profiles, alliances, chat and
// the rebels' battle state. Positions are cells {x, y}; optional keys are
// written only when set.

void to_json(nlohmann::ordered_json &json, const WorldVillage &village);
void from_json(const nlohmann::ordered_json &json, WorldVillage &village);
void to_json(nlohmann::ordered_json &json, const PlayerProfile &profile);
void from_json(const nlohmann::ordered_json &json, PlayerProfile &profile);
void to_json(nlohmann::ordered_json &json, const AllianceMember &member);
void from_json(const nlohmann::ordered_json &json, AllianceMember &member);
void to_json(nlohmann::ordered_json &json, const AllianceMessage &message);
void from_json(const nlohmann::ordered_json &json, AllianceMessage &message);
// The server's alliance records carry more keys (`viewer_role` and others);
// the local record keeps the ones the offline game knows.
void to_json(nlohmann::ordered_json &json, const AllianceRecord &alliance);
void from_json(const nlohmann::ordered_json &json, AllianceRecord &alliance);
void to_json(nlohmann::ordered_json &json, const ChatMessage &message);
void from_json(const nlohmann::ordered_json &json, ChatMessage &message);
void to_json(nlohmann::ordered_json &json, const AiVillageState &site);
void from_json(const nlohmann::ordered_json &json, AiVillageState &site);
void to_json(nlohmann::ordered_json &json, const SeedMapVillage &village);
void from_json(const nlohmann::ordered_json &json, SeedMapVillage &village);
