/*
 * Builds the state a fresh game starts from by writing levels and troop counts into a default
 * GameState under their string ids, then stamping the clock. Whatever is not set here keeps its
 * default.
 */
#include "state/village/NewGame.h"

namespace {

// A new village: the 16 fields and the town hall at level 1, the city
// buildings at 0, in this order.
constexpr const char *FIELDS[] = {"lumber_mill", "lumber_mill2", "lumber_mill3", "lumber_mill4",
                                  "clay_pit",    "clay_pit2",    "clay_pit3",    "clay_pit4",
                                  "iron_mine",   "iron_mine2",   "iron_mine3",   "iron_mine4",
                                  "farm",        "farm2",        "farm3",        "farm4"};
constexpr const char *CITY[] = {"stable",     "barracks",       "archery_range",    "Armory",
                                "Carpentry",  "Smelter",        "Bricklaying",      "Mill",
                                "Warehouse",  "Embassy",        "Marketplace",      "Hospital",
                                "Temple",     "FoodWarehouse",  "WatchTower",       "Wall",
                                "CampGround", "CourtOfShadows", "HouseOfKnowledge", "Hideout"};

} // namespace

GameState new_game_state(qint64 now_msec) {
    GameState state;
    BuildingMap &buildings = state.village.buildings;
    for (const char *id : FIELDS)
        buildings[QString::fromLatin1(id)].level = 1;
    // JobSupport::building_level gives 0 for a missing entry as well, so what this loop adds is
    // the entry itself.
    for (const char *id : CITY)
        buildings[QString::fromLatin1(id)].level = 0;
    buildings[QStringLiteral("town_hall")].level = 1;

    TroopCounts &troops = state.village.troops;
    troops[QStringLiteral("takabara")] = 15;
    troops[QStringLiteral("spearman")] = 10;
    troops[QStringLiteral("short_bow")] = 8;

    // ResourceTick measures elapsed time from last_update, so production counts from the game's
    // start and the first tick adds only what was earned since then.
    state.last_update = now_msec;
    return state;
}
