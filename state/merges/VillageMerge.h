#pragma once

#include <nlohmann/json.hpp>

struct GameContext;

// The server's whole village over the local state (every server answer that
// carries a village). The server owns the village while the player is signed
// in: the merge writes the keys it names, converts server times once onto
// the game clock, and leaves the rest of the state as it is. It never fails:
// an absent key, or one of the wrong type, takes its default.
namespace VillageMerge {

inline constexpr const char *NO_ALLIANCE_NAME = "بدون اتحاد";
// Stored positions are the cell plus half the position frame (MAP_SIZE 1000).
inline constexpr int POSITION_OFFSET = 500;

// True when the payload was merged; false when it was dropped (not a
// record, empty or older than the newest one applied).
bool apply(GameContext &context, const nlohmann::ordered_json &account_payload,
           const nlohmann::ordered_json &village_payload);

} // namespace VillageMerge
