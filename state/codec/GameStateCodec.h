#pragma once

#include "state/records/GameState.h"

#include <nlohmann/json.hpp>

// The whole game as one record. The player directory is written whole;
// reading links a directory entry to the ranking profile of the same id, so
// the two share their records again, as in a live game.
void to_json(nlohmann::ordered_json &json, const GameState &state);
void from_json(const nlohmann::ordered_json &json, GameState &state);
