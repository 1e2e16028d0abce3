#pragma once

#include "state/records/GameState.h"

// The state of a fresh game, before the offline world is seeded.
GameState new_game_state(qint64 now_msec);
