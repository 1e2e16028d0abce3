#pragma once

#include "state/records/GameState.h"

#include <nlohmann/json.hpp>

#include <optional>

// The part of the village the client uploads while signed in (the body of
// "PUT /api/v1/village/state"). Queue records travel as the state holds
// them: game-clock times and local durations, server keys included.
namespace VillageSnapshot {

// An empty record without a state. Changes nothing.
nlohmann::ordered_json build(const std::optional<GameState> &state);

} // namespace VillageSnapshot
