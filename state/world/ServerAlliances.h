#pragma once

#include "state/records/AllianceRecord.h"
#include "state/records/GameState.h"
#include "state/village/PowerRatings.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

// The signed-in side of the alliance look-ups: the session's alliance
// records read as the game's alliance records. A missing or wrongly typed
// key takes the record's default; a row that is not a record is skipped.
namespace ServerAlliances {

// The alliance the session holds for the player; null when that record is empty.
std::shared_ptr<AllianceRecord> alliance_from_server(const nlohmann::ordered_json &record);
// The player's role as the server gave it in the alliance record; "" without one.
QString viewer_role(const nlohmann::ordered_json &record);
// Every alliance of the last server search, in the server's order.
std::vector<std::shared_ptr<AllianceRecord>> search_results(const nlohmann::ordered_json &results);

// The alliances of the last server search, ranked as the offline ones are.
// Each member's current power is written into the search results
// themselves, so the session's list shows it too.
std::vector<AllianceRankingEntry> get_alliance_rankings(nlohmann::ordered_json &results, GameState &state,
                                                        const PowerRatings &power);

} // namespace ServerAlliances
