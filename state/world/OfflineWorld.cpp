/*
 * Fills the ranking list, the player directory and the local battle states, either from a randomly
 * placed seed map or from the sites of the world map. On the seed path generate_map has to run
 * before generate_ranking_players, which reads the villages it stored. On the world path
 * sync_world_players rebuilds the rankings and the directory, then adds the rebels, then ties
 * alliance members to directory entries. Rankings and directory share their profile objects, so a
 * change made through one shows in the other. Rebels taken from the world map go into the
 * directory and the battle states but not into the rankings.
 */
#include "state/world/OfflineWorld.h"

#include "rules/GameConstants.h"

#include <algorithm>

namespace {

const QString PLAYER_ID = QStringLiteral("player");
const QString NO_ALLIANCE = QStringLiteral("بدون اتحاد");
constexpr int SEED_ENEMY_VILLAGES = 15;
// Origin of the seed frame: seed villages count from a corner of the map, profile positions from
// this centre.
constexpr int SEED_FRAME_CENTRE = GameConstants::MAP_SIZE / 2;

int town_hall_level(const VillageState &village) {
    const auto it = village.buildings.find(QStringLiteral("town_hall"));
    return it == village.buildings.end() ? 0 : it->second.level;
}

// The account's name, or the village's when the account has none.
QString own_display_name(const GameState &state) {
    return state.account.name.isEmpty() ? state.village.name : state.account.name;
}

// Copies the site's own figures, then replaces name, power and XP for the player's site, because
// the village in the game state is the authority on those and the map's values may lag behind it.
PlayerProfile profile_of_world_village(const GameState &state, const PowerRatings &power,
                                       const WorldVillage &site) {
    PlayerProfile profile;
    profile.id = site.id;
    profile.name = site.name.isEmpty() ? QStringLiteral("دهکده ناشناس") : site.name;
    profile.power = site.power;
    profile.xp_total = site.xp_total;
    profile.attack_kills = site.attack_kills;
    profile.defense_kills = site.defense_kills;
    profile.troops_killed = site.troops_killed;
    profile.troops_lost = site.troops_lost;
    profile.victories = site.victories;
    profile.town_hall_level = site.town_hall_level;
    profile.pos = site.pos;
    profile.is_player = site.is_player;
    // Sites that are not rebels get the type "player" even when is_player is false; the type
    // separates rebels from everyone else, not the user from others.
    profile.profile_type = site.rebel() ? QStringLiteral("rebel") : QStringLiteral("player");
    profile.is_rebel = site.rebel();
    profile.rebel_level = site.rebel_level.value_or(0);
    if (site.id == PLAYER_ID) {
        profile.name = own_display_name(state);
        profile.power = power.calc_player_power();
        profile.xp_total = state.village.xp_total;
    }
    return profile;
}

} // namespace

namespace OfflineWorld {

void generate_map(GameState &state, const PowerRatings &power, QRandomGenerator &random) {
    std::vector<SeedMapVillage> &villages = state.map.villages;
    // A repeated call replaces the seed map instead of adding another set of villages to it.
    villages.clear();
    const VillageState &village = state.village;

    SeedMapVillage own;
    own.id = PLAYER_ID;
    own.name = village.name;
    own.x = SEED_FRAME_CENTRE;
    own.y = SEED_FRAME_CENTRE;
    own.is_player = true;
    own.power = power.calc_player_power();
    own.xp_total = village.xp_total;
    own.town_hall_level = town_hall_level(village);
    own.troops_killed = village.stats.troops_killed;
    own.troops_lost = village.stats.troops_lost;
    own.victories = village.stats.victories;
    own.alliance_name = NO_ALLIANCE;
    villages.push_back(own);

    // Every enemy is as strong as the player's home troops at the start.
    const qint64 enemy_power = power.troop_dictionary_power(village.troops);
    for (int i = 0; i < SEED_ENEMY_VILLAGES; ++i) {
        SeedMapVillage enemy;
        // Ids count from 0 and names from 1, so "ai_0" is shown with number 1 and "ai_14" with 15.
        enemy.id = QStringLiteral("ai_%1").arg(i);
        enemy.name = QStringLiteral("دهکده دشمن %1").arg(i + 1);
        // bounded leaves out its upper limit, so coordinates run from 0 to MAP_SIZE - 1.
        enemy.x = int(random.bounded(GameConstants::MAP_SIZE));
        enemy.y = int(random.bounded(GameConstants::MAP_SIZE));
        enemy.power = enemy_power;
        enemy.xp_total = 1000;
        enemy.town_hall_level = 1;
        enemy.alliance_name = NO_ALLIANCE;
        villages.push_back(enemy);
    }
}

// The own entry is built from the village and not from its seed, so it has the present power and
// XP even if the map was generated earlier.
void generate_ranking_players(GameState &state, const PowerRatings &power) {
    state.ranking_players.clear();
    const VillageState &village = state.village;

    auto own = std::make_shared<PlayerProfile>();
    own->id = PLAYER_ID;
    own->name = village.name;
    own->power = power.calc_player_power();
    own->xp_total = village.xp_total;
    own->attack_kills = village.stats.attack_kills;
    own->defense_kills = village.stats.defense_kills;
    own->town_hall_level = town_hall_level(village);
    own->is_player = true;
    state.ranking_players.push_back(own);

    for (const SeedMapVillage &seed : state.map.villages) {
        // The player was added above; taking the seed as well would list them twice.
        if (seed.id == PLAYER_ID)
            continue;
        auto profile = std::make_shared<PlayerProfile>();
        profile->id = seed.id;
        profile->name = seed.name;
        profile->power = seed.power;
        profile->xp_total = seed.xp_total;
        profile->town_hall_level = seed.town_hall_level;
        // Shifts corner-based seed coordinates to centre-based ones: a village 3 fields right of
        // the centre and 2 above it in y gets (3, -2).
        profile->pos = QPoint(seed.x - SEED_FRAME_CENTRE, seed.y - SEED_FRAME_CENTRE);
        state.ranking_players.push_back(profile);
    }
    // Comes last because the directory is filled from the finished ranking list.
    _rebuild_player_directory(state);
}

void _rebuild_player_directory(GameState &state) {
    state.player_directory.clear();
    for (const std::shared_ptr<PlayerProfile> &profile : state.ranking_players) {
        // Stores the pointer, not a copy of the profile, which is what keeps rankings and
        // directory in step. Null entries are left out.
        if (profile)
            state.player_directory.insert_or_assign(profile->id, profile);
    }
}

void sync_world_players(GameState &state, const PowerRatings &power, const WorldVillageList &world_villages) {
    state.ranking_players.clear();
    // Rebels are held back here because the directory is cleared and refilled from the rankings
    // below; entries registered during this loop would be lost.
    std::vector<PlayerProfile> rebels;
    for (const std::shared_ptr<WorldVillage> &site : world_villages) {
        if (!site)
            continue;
        PlayerProfile profile = profile_of_world_village(state, power, *site);
        if (site->rebel())
            rebels.push_back(std::move(profile));
        else
            state.ranking_players.push_back(std::make_shared<PlayerProfile>(std::move(profile)));
    }
    _rebuild_player_directory(state);

    for (const PlayerProfile &rebel : rebels) {
        // The garrison is in the site record and not in the profile, so the site is looked up
        // again by id.
        const auto site = std::find_if(world_villages.begin(), world_villages.end(),
                                       [&](const auto &entry) { return entry && entry->id == rebel.id; });
        if (site != world_villages.end())
            register_world_rebel(state, power, **site, rebel);
    }
    // Has to follow the registrations: the ids handed to alliance members come from the complete
    // directory, rebels included.
    _link_seed_alliance_members_to_world_players(state);
}

// Works with or without a ready profile. sync_world_players passes the one it built from the site;
// without one, a profile is put together here from the site's name, position and level.
void register_world_rebel(GameState &state, const PowerRatings &power, const WorldVillage &rebel_data,
                          const std::optional<PlayerProfile> &prepared_profile) {
    if (rebel_data.id.isEmpty())
        return;
    // A rebel without a stated level is treated as level 1, both in its battle state and in a
    // profile made here.
    const int level = rebel_data.rebel_level.value_or(1);

    PlayerProfile profile;
    if (prepared_profile) {
        // Copied, so setting the power below does not reach into the caller's profile.
        profile = *prepared_profile;
    } else {
        profile.id = rebel_data.id;
        profile.name = rebel_data.name.isEmpty() ? QStringLiteral("شورشی") : rebel_data.name;
        profile.town_hall_level = level;
        profile.pos = rebel_data.pos;
        profile.is_player = false;
        profile.profile_type = QStringLiteral("rebel");
        profile.is_rebel = true;
        profile.rebel_level = level;
    }
    // The garrison decides, whatever power the map gave.
    const TroopCounts troops = rebel_data.rebel_troops.value_or(TroopCounts{});
    profile.power = power.troop_dictionary_power(troops);
    state.player_directory.insert_or_assign(rebel_data.id,
                                            std::make_shared<PlayerProfile>(std::move(profile)));

    // Starts from a fresh record, so registering a known id again replaces its whole battle state,
    // troops and statistics included.
    AiVillageState site;
    site.id = rebel_data.id;
    site.is_rebel = true;
    site.rebel_level = level;
    site.troops = troops;
    state.ai_villages.insert_or_assign(rebel_data.id, std::move(site));
}

void _link_seed_alliance_members_to_world_players(GameState &state) {
    QStringList ids;
    for (const auto &[id, profile] : state.player_directory) {
        if (id != PLAYER_ID)
            ids.append(id);
    }
    // Sorting makes the assignment independent of the order in which the directory is walked. The
    // order is that of text, so "ai_10" comes before "ai_2".
    std::sort(ids.begin(), ids.end());

    // Runs on across all alliances, so no id is handed out twice in one pass.
    qsizetype next = 0;
    for (auto it = state.alliances.begin(); it != state.alliances.end(); ++it) {
        AllianceRecord *alliance = it->second.get();
        if (!alliance)
            continue;
        for (AllianceMember &member : alliance->members) {
            // Running out of ids ends the whole pass. With 3 ids and two alliances of 2 members,
            // the second alliance has one member replaced and keeps its chat senders as they were.
            if (next >= ids.size())
                return;
            // The position moves on before the null test, so an id without a profile is used up
            // and that member stays unchanged.
            const std::shared_ptr<PlayerProfile> &profile = state.player_directory.at(ids.at(next++));
            if (!profile)
                continue;
            // Only id, name and power change. The role stays with the place in the list, which is
            // why the leader can still be found by role afterwards.
            member.id = profile->id;
            member.name = profile->name;
            member.power = profile->power;
        }
        if (alliance->messages.empty())
            continue;
        const auto leader = std::find_if(alliance->members.begin(), alliance->members.end(),
                                         [](const AllianceMember &m) { return m.role == u"leader"; });
        // Without a leader, or with a nameless one, the messages keep the senders they had.
        if (leader == alliance->members.end() || leader->name.isEmpty())
            continue;
        for (AllianceMessage &message : alliance->messages)
            message.sender = leader->name;
    }
}

} // namespace OfflineWorld
