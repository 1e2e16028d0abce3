#pragma once

#include "state/records/AccountState.h"
#include "state/records/BattleReport.h"
#include "state/records/VillageState.h"

#include <QtGlobal>

// Everything the game knows, held by the game manager as its `state`.
struct GameState {
    AccountState account;
    VillageState village;
    qint64 next_camp_id = 1;
    qint64 next_alliance_id = 4;
    qint64 next_merchant_id = 1;
    qint64 last_update = 0; // game clock, ms
    // Newest first.
    std::vector<BattleReport> battle_reports;
};
