/*
 * Ties stat names to the fields of CommanderStats and builds a new game's commander. Both forms of
 * field() search the list from keys() and return the member at the matching position.
 */
#include "state/records/CommanderState.h"

const std::array<const char *, 12> &CommanderStats::keys() {
    static const std::array<const char *, 12> names = {
        "attack",
        "defense_cavalry",
        "defense_infantry",
        "defense_archer",
        "speed",
        "capacity",
        "shock",
        "army_attack_percent",
        "army_defense_cavalry_percent",
        "army_defense_infantry_percent",
        "army_defense_archer_percent",
        "army_speed_percent",
    };
    return names;
}

qint64 *CommanderStats::field(const QString &key) {
    // Must keep the order of keys(): "speed" matches at index 4 and so yields &speed. Every field
    // is a qint64, so a swap in one list alone still compiles but reaches the wrong stat.
    qint64 *fields[] = {&attack,
                        &defense_cavalry,
                        &defense_infantry,
                        &defense_archer,
                        &speed,
                        &capacity,
                        &shock,
                        &army_attack_percent,
                        &army_defense_cavalry_percent,
                        &army_defense_infantry_percent,
                        &army_defense_archer_percent,
                        &army_speed_percent};
    const auto &names = keys();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (key == QLatin1String(names[i]))
            return fields[i];
    return nullptr;
}

const qint64 *CommanderStats::field(const QString &key) const {
    // Casting const away is harmless here, as the search writes nothing and the pointer returned
    // is const again.
    return const_cast<CommanderStats *>(this)->field(key);
}

CommanderState CommanderState::initial() {
    CommanderState commander;
    // Filled by position in the order the fields are declared: 15 is defense_cavalry, the 20 after
    // it defense_infantry.
    commander.base_stats = CommanderStats{20, 15, 20, 12, 10, 50, 2, 10, 8, 8, 8, 5};
    commander.market_listings = {
        // Items of the catalogue, so a bought listing is an item the commander can wear.
        {QStringLiteral("weapon_general"), QStringLiteral("بازرگان تیسفون"), 32},
        {QStringLiteral("armor_great_hero"), QStringLiteral("زره‌ساز پارسه"), 46},
        {QStringLiteral("bracer_army_commander"), QStringLiteral("گوهرفروش هگمتانه"), 24},
    };
    return commander;
}
