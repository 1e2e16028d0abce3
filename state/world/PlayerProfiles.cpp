/*
 * Assembles player profiles and sorted rankings from the village, the directory, the battle states
 * and the alliances. A look-up by id tries the player first, then the directory, then the alliance
 * member lists, and hands back a copy. Looking up is not purely reading: directory look-ups and
 * the alliance ranking write power values into the stored alliance members. Both rankings call
 * _refresh_all_ai_power_values before they read any power, and that order matters because the
 * values are compared with one another.
 */
#include "state/world/PlayerProfiles.h"

#include "state/reports/BattleXp.h"

#include <algorithm>

namespace {

const QString PLAYER_ID = QStringLiteral("player");
const QString NO_ALLIANCE = QStringLiteral("بدون اتحاد");
// A computer-run member the directory lacks gets a town hall to match its power.
constexpr qint64 POWER_PER_TOWN_HALL_LEVEL = 150;

// Built from the village on every call, so the result does not depend on the player's entry in the
// directory, which may hold older figures.
PlayerProfile own_profile(const GameState &state, const PowerRatings &power) {
    const VillageState &village = state.village;
    PlayerProfile profile;
    profile.id = PLAYER_ID;
    profile.name = state.account.name.isEmpty() ? village.name : state.account.name;
    profile.power = power.calc_player_power();
    profile.xp_total = village.xp_total;
    profile.attack_kills = village.stats.attack_kills;
    profile.defense_kills = village.stats.defense_kills;
    profile.troops_killed = village.stats.troops_killed;
    const auto town_hall = village.buildings.find(QStringLiteral("town_hall"));
    profile.town_hall_level = town_hall == village.buildings.end() ? 0 : town_hall->second.level;
    profile.is_player = true;
    profile.profile_type = QStringLiteral("player");
    // The fallback applies when no name is set at all; a name that is set but empty is passed on
    // as it is.
    profile.alliance_name = village.alliance_name.value_or(NO_ALLIANCE);
    profile.alliance_id = village.alliance_id;
    return profile;
}

// Needs an existing, non-null directory entry for the id; get_player_profile checks this first.
// Otherwise at() throws or a null pointer is dereferenced.
PlayerProfile directory_profile(GameState &state, const PowerRatings &power, const QString &player_id) {
    const auto site = state.ai_villages.find(player_id);
    const bool has_battle_state = site != state.ai_villages.end();
    if (has_battle_state)
        _sync_ai_profile_power(state, power, player_id);

    // Copied after the power sync so that the copy has what the sync wrote. From here on the
    // changes go to the copy and leave the directory entry alone.
    PlayerProfile profile = *state.player_directory.at(player_id);
    profile.profile_type =
        profile.is_rebel.value_or(false) ? QStringLiteral("rebel") : QStringLiteral("player");
    // Worked out anew from the two kill counts, replacing the stored figure: 12 in attack and 5 in
    // defence give 17.
    profile.troops_killed = profile.attack_kills + profile.defense_kills;
    if (has_battle_state) {
        const AiVillageState &battle_state = state.ai_villages.at(player_id);
        profile.troops_lost = battle_state.stats.troops_lost;
        profile.victories = battle_state.stats.victories;
    }
    // Starts as "no alliance", so a membership that has since ended cannot linger from the stored
    // profile.
    profile.alliance_name = NO_ALLIANCE;
    profile.alliance_id = QString();
    for (const auto &[alliance_id, alliance] : state.alliances) {
        if (!alliance)
            continue;
        for (AllianceMember &member : alliance->members) {
            if (member.id != player_id)
                continue;
            profile.alliance_name = alliance->name;
            profile.alliance_id = alliance->id;
            // Writes the power back into the member entry, which is why the state is not const
            // here. The loop does not stop at a match, so every entry with this id is updated.
            member.power = profile.power;
        }
    }
    return profile;
}

// Last resort for members the directory does not know. The first entry with the id decides, and
// its figures are used as stored, without a power refresh.
std::optional<PlayerProfile> alliance_member_profile(const GameState &state, const QString &player_id) {
    for (const auto &[alliance_id, alliance] : state.alliances) {
        if (!alliance)
            continue;
        for (const AllianceMember &member : alliance->members) {
            if (member.id != player_id)
                continue;
            PlayerProfile profile;
            profile.id = member.id;
            profile.name = member.name;
            profile.power = member.power;
            profile.xp_total = member.xp_total;
            profile.attack_kills = member.attack_kills;
            profile.defense_kills = member.defense_kills;
            profile.troops_killed = member.attack_kills + member.defense_kills;
            // Whole-number division with a floor of 1: power 460 gives level 3, while power 100
            // would give 0 and is raised to 1.
            profile.town_hall_level = int(std::max<qint64>(1, member.power / POWER_PER_TOWN_HALL_LEVEL));
            profile.is_player = false;
            profile.profile_type = QStringLiteral("player");
            profile.alliance_name = alliance->name;
            profile.alliance_id = alliance->id;
            return profile;
        }
    }
    return std::nullopt;
}

// An unknown category is no error; it ranks by power like the power category itself.
qint64 ranking_key(const PlayerProfile &profile, const QString &category) {
    if (category == u"experience")
        return profile.xp_total;
    if (category == u"attack")
        return profile.attack_kills;
    if (category == u"defense")
        return profile.defense_kills;
    return profile.power;
}

} // namespace

namespace PlayerProfiles {

std::optional<PlayerProfile> get_player_profile(GameState &state, const PowerRatings &power,
                                                const QString &player_id) {
    // Comes before the directory, which usually has a "player" entry too, so that the live village
    // wins over the stored profile.
    if (player_id == PLAYER_ID)
        return own_profile(state, power);
    const auto entry = state.player_directory.find(player_id);
    if (entry != state.player_directory.end() && entry->second)
        return directory_profile(state, power, player_id);
    return alliance_member_profile(state, player_id);
}

// Compares exactly, case included, with the names stored in the directory and then looks up by id.
// With equal names the first in directory order is taken; someone known only as an alliance member
// is not found this way.
std::optional<PlayerProfile> get_player_profile_by_name(GameState &state, const PowerRatings &power,
                                                        const QString &player_name) {
    for (const auto &[id, profile] : state.player_directory) {
        if (profile && profile->name == player_name)
            return get_player_profile(state, power, id);
    }
    return std::nullopt;
}

std::shared_ptr<AllianceRecord> get_alliance_profile(const GameState &state,
                                                     const QString &alliance_id_or_name) {
    // Id and name are tested together in one pass, so the first alliance that matches by either is
    // returned.
    for (const auto &[id, alliance] : state.alliances) {
        if (alliance && (alliance->id == alliance_id_or_name || alliance->name == alliance_id_or_name))
            return alliance;
    }
    return nullptr;
}

std::vector<PlayerProfile> get_player_rankings(GameState &state, const PowerRatings &power,
                                               const QString &category) {
    _refresh_all_ai_power_values(state, power);
    std::vector<PlayerProfile> ranked;
    ranked.reserve(state.ranking_players.size());
    for (const std::shared_ptr<PlayerProfile> &entry : state.ranking_players) {
        // Every ranked id is in the directory, so a look-up always finds it;
        // a blank row would help nobody if one did not.
        if (!entry)
            continue;
        // The list only supplies ids. Each row is looked up afresh, so the player's row shows live
        // values and the others carry their alliance and battle statistics.
        if (std::optional<PlayerProfile> profile = get_player_profile(state, power, entry->id))
            ranked.push_back(std::move(*profile));
    }
    std::stable_sort(ranked.begin(), ranked.end(), [&](const PlayerProfile &a, const PlayerProfile &b) {
        const qint64 key_a = ranking_key(a, category);
        const qint64 key_b = ranking_key(b, category);
        // Equal values fall back to the id, compared as text, so the order does not jump between
        // calls: with 500 XP each, "ai_10" stands before "ai_2".
        if (key_a != key_b)
            return key_a > key_b;
        return a.id < b.id;
    });
    return ranked;
}

std::vector<AllianceRankingEntry> get_alliance_rankings(GameState &state, const PowerRatings &power) {
    _refresh_all_ai_power_values(state, power);
    std::vector<AllianceRankingEntry> ranked;
    for (const auto &[alliance_id, alliance] : state.alliances) {
        if (!alliance)
            continue;
        qint64 ranking_xp = alliance->ranking_xp.value_or(0);
        qint64 total_power = 0;
        for (AllianceMember &member : alliance->members) {
            // Stored in the member itself, not just added up. A member the directory does not know
            // keeps the last power, so the total still counts them.
            member.power = current_member_power(state, power, member.id).value_or(member.power);
            total_power += member.power;
            if (ranking_xp <= 0)
                ranking_xp += member.lifetime_xp;
        }
        // The row gets its own copy of the alliance, taken after the loop so that it has the new
        // member powers. The ranking XP set on it next stays in the row and does not change the
        // stored alliance.
        AllianceRankingEntry entry{*alliance, total_power};
        entry.alliance.ranking_xp = ranking_xp;
        ranked.push_back(std::move(entry));
    }
    sort_alliance_rankings(ranked);
    return ranked;
}

// Reads the power as the directory has it and refreshes nothing, so for others than the player the
// result is only as current as the last refresh. No value means the id is unknown, which differs
// from a power of 0.
std::optional<qint64> current_member_power(const GameState &state, const PowerRatings &power,
                                           const QString &member_id) {
    if (member_id == PLAYER_ID)
        return power.calc_player_power();
    const auto entry = state.player_directory.find(member_id);
    if (entry != state.player_directory.end() && entry->second)
        return entry->second->power;
    return std::nullopt;
}

// Highest ranking XP first; a missing value counts as 0. Ties go by id as text, so "alliance_10"
// precedes "alliance_2". Total power plays no part in the order.
void sort_alliance_rankings(std::vector<AllianceRankingEntry> &ranked) {
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const AllianceRankingEntry &a, const AllianceRankingEntry &b) {
                         const qint64 xp_a = a.alliance.ranking_xp.value_or(0);
                         const qint64 xp_b = b.alliance.ranking_xp.value_or(0);
                         if (xp_a != xp_b)
                             return xp_a > xp_b;
                         return a.alliance.id < b.alliance.id;
                     });
}

// The decision itself is made in BattleXp; this supplies the player's alliance id and a way to
// look up the enemy's. The state is not const because that look-up may write power values.
bool is_friendly_for_xp(GameState &state, const PowerRatings &power, const QString &enemy_id) {
    return BattleXp::_is_friendly_for_xp(state.village.alliance_id, enemy_id, [&](const QString &id) {
        // The alliance keys of the enemy's public profile; none when it has none.
        const std::optional<PlayerProfile> profile = get_player_profile(state, power, id);
        // An enemy with a profile but no alliance still yields an entry, with an empty id, and so
        // differs from an enemy that is not found.
        return profile ? std::optional(EnemyProfileAlliance{profile->alliance_id, std::nullopt})
                       : std::nullopt;
    });
}

} // namespace PlayerProfiles
