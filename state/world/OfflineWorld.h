#pragma once

#include "state/records/GameState.h"
#include "state/records/PlayerProfile.h"
#include "state/records/WorldVillage.h"
#include "state/village/PowerRatings.h"

#include <QRandomGenerator>

#include <optional>

// The small world of a signed-out game: the seed map and alliances of a new
// game, the ranking list and the player directory, and the battle state of
// every rebel the world map hands over.
namespace OfflineWorld {

// The own village and fifteen enemy villages at random places of the seed map.
void generate_map(GameState &state, const PowerRatings &power, QRandomGenerator &random);
// The three computer-run alliances, replacing any others.
void generate_alliances(GameState &state);
// The rankings from the seed map, then the directory from the rankings.
void generate_ranking_players(GameState &state, const PowerRatings &power);

// Rebuilds the rankings and the directory from the world map's sites,
// registers every rebel for local battles and links the seed alliances'
// members to sites of that world.
void sync_world_players(GameState &state, const PowerRatings &power, const WorldVillageList &world_villages);
// Makes one rebel known to the directory and the battle states. Its profile
// power always comes from its garrison. A record without an id changes nothing.
void register_world_rebel(GameState &state, const PowerRatings &power, const WorldVillage &rebel_data,
                          const std::optional<PlayerProfile> &prepared_profile = std::nullopt);

// The directory from the rankings, the very same profiles; a later
// duplicate id wins.
void _rebuild_player_directory(GameState &state);
// Gives the seed alliances' members, in order, the directory's other ids
// sorted as text, and names the new leader as the sender of the seed chat.
void _link_seed_alliance_members_to_world_players(GameState &state);

} // namespace OfflineWorld
