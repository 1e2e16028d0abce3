#pragma once

#include "rules/OrderedMap.h"
#include "state/records/AccountState.h"
#include "state/records/AiVillageState.h"
#include "state/records/AllianceRecord.h"
#include "state/records/BattleReport.h"
#include "state/records/ChatMessage.h"
#include "state/records/EditMark.h"
#include "state/records/IncomingMovement.h"
#include "state/records/PlayerProfile.h"
#include "state/records/SeedMap.h"
#include "state/records/VillageState.h"
#include "state/records/WorldCamp.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

// Everything the game knows, held by the game manager as its `state`.
// Alliances, profiles and conversations are shared records (the directory
// holds the very profiles of the rankings; look-ups hand out the stored
// alliance), so a copy of a state shares them with the original.
struct GameState {
    AccountState account;
    VillageState village;
    SeedMap map;
    OrderedMap<QString, std::shared_ptr<AllianceRecord>> alliances; // by alliance id
    std::vector<std::shared_ptr<PlayerProfile>> ranking_players;
    OrderedMap<QString, std::shared_ptr<PlayerProfile>> player_directory; // by player id
    OrderedMap<QString, AiVillageState> ai_villages;                      // rebel sites by id
    OrderedMap<QString, std::shared_ptr<Conversation>> conversations;     // by partner id
    // Army camps on the map, in order of founding.
    WorldCampList world_camps;
    // Foreign armies on their way to the village, as the server lists them.
    std::vector<IncomingMovement> incoming_attacks;
    std::vector<IncomingMovement> incoming_supports;
    qint64 next_camp_id = 1;
    qint64 next_alliance_id = 4;
    qint64 next_merchant_id = 1;
    qint64 last_update = 0; // game clock, ms
    // Newest first.
    std::vector<BattleReport> battle_reports;
    // Bumped by every local edit of the reports (one filed, one read), so
    // the village merge knows the reports it wrote are still as it left them.
    EditMark battle_reports_mark;
};
