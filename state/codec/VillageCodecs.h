#pragma once

#include "state/records/AccountState.h"
#include "state/records/BuildingEntry.h"
#include "state/records/CommanderState.h"
#include "state/records/VillageStats.h"
#include "state/records/XpRecords.h"

#include <nlohmann/json.hpp>

// Codecs of the village's smaller records: buildings, stats, the XP ledger,
// the commander and the account.

// `level` and every other key as the server sent it. Levels are held within
// 0 to 1000, so a wild number cannot reach the level tables.
void to_json(nlohmann::ordered_json &json, const BuildingEntry &entry);
void from_json(const nlohmann::ordered_json &json, BuildingEntry &entry);

void to_json(nlohmann::ordered_json &json, const VillageStats &stats);
void from_json(const nlohmann::ordered_json &json, VillageStats &stats);

void to_json(nlohmann::ordered_json &json, const XpTransaction &transaction);
void from_json(const nlohmann::ordered_json &json, XpTransaction &transaction);
void to_json(nlohmann::ordered_json &json, const PvpXpRecord &record);
void from_json(const nlohmann::ordered_json &json, PvpXpRecord &record);

void to_json(nlohmann::ordered_json &json, const CommanderStats &stats);
void from_json(const nlohmann::ordered_json &json, CommanderStats &stats);
void to_json(nlohmann::ordered_json &json, const CommanderMarketListing &listing);
void from_json(const nlohmann::ordered_json &json, CommanderMarketListing &listing);
// A record read from scratch starts from the record's own defaults (figures
// 0, no listings), not from a new game's commander.
void to_json(nlohmann::ordered_json &json, const CommanderState &commander);
void from_json(const nlohmann::ordered_json &json, CommanderState &commander);

void to_json(nlohmann::ordered_json &json, const AccountState &account);
void from_json(const nlohmann::ordered_json &json, AccountState &account);

namespace VillageCodecs {

using Json = nlohmann::ordered_json;

inline constexpr int MAX_LEVEL = 1000;

// Building id to entry; values that are not records are left out.
BuildingMap buildings_from_json(const Json &json);
Json buildings_to_json(const BuildingMap &buildings);

// Slot to item id; values that are not texts are left out.
OrderedMap<QString, QString> equipped_from_json(const Json &json);
Json equipped_to_json(const OrderedMap<QString, QString> &equipped);

// Writes the commander keys present in `json` over `commander`; a key of the
// wrong type leaves the value as it was. Used by the server merge.
void overlay_commander(CommanderState &commander, const Json &json);

} // namespace VillageCodecs
