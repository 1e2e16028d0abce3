#pragma once

#include "state/records/AllianceRecord.h"
#include "state/records/GameState.h"
#include "state/records/PlayerProfile.h"
#include "state/village/PowerRatings.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// Public profiles by id or name, and the offline rankings of players and
// alliances, over the directory and the alliances of the offline world.
// The look-ups refresh the powers they show on the way.
namespace PlayerProfiles {

// A fresh profile: the player's own, a directory entry's copy, or an
// alliance member the directory lacks; none when the id is found nowhere.
std::optional<PlayerProfile> get_player_profile(GameState &state, const PowerRatings &power,
                                                const QString &player_id);
// The profile of the first directory entry, in directory order, with exactly this name.
std::optional<PlayerProfile> get_player_profile_by_name(GameState &state, const PowerRatings &power,
                                                        const QString &player_name);
// The stored alliance (not a copy) whose id or name is exactly the argument.
std::shared_ptr<AllianceRecord> get_alliance_profile(const GameState &state,
                                                     const QString &alliance_id_or_name);

// Whether the XP of a battle against the enemy counts as one between allies:
// the rule of BattleXp over the enemy's public profile.
bool is_friendly_for_xp(GameState &state, const PowerRatings &power, const QString &enemy_id);

// The ranked profiles of `ranking_players`: by "experience", "attack" or
// "defense", and by power for "power" or any other text; largest first,
// equal values by id.
std::vector<PlayerProfile> get_player_rankings(GameState &state, const PowerRatings &power,
                                               const QString &category);
// The offline alliances with their total power, by ranking XP, largest
// first, equal values by id as text. Writes the members' current power into
// the stored alliances on the way.
std::vector<AllianceRankingEntry> get_alliance_rankings(GameState &state, const PowerRatings &power);

// A member's current power for the alliance rankings: the player's own army
// or a directory entry's power; none for anyone else, who keeps the power
// stored with the member.
std::optional<qint64> current_member_power(const GameState &state, const PowerRatings &power,
                                           const QString &member_id);
// By ranking XP, largest first; equal values by id as text.
void sort_alliance_rankings(std::vector<AllianceRankingEntry> &ranked);

} // namespace PlayerProfiles
