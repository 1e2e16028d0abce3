/*
 * Turns the village's smaller records into JSON and back. Most readers reset the record to its
 * defaults and then fill it key by key, so a missing value ends as a default and not as a stale
 * figure. The commander's reader resets too, but then hands over to overlay_commander, which
 * changes only what the JSON holds and can also be laid over a commander already in use. Buildings
 * and stats carry the keys not read here in `extra` and write them back, while the other records
 * drop such keys.
 */
#include "state/codec/VillageCodecs.h"

#include "state/codec/JsonRead.h"
#include "state/codec/RecordLists.h"

#include <algorithm>

using namespace JsonRead;

void to_json(nlohmann::ordered_json &json, const BuildingEntry &entry) {
    json = Json::object();
    json["level"] = entry.level.value();
    merge_unknown_keys(json, entry.extra);
}

void from_json(const nlohmann::ordered_json &json, BuildingEntry &entry) {
    entry = BuildingEntry{};
    // Clamped as a 64-bit number before the cast, so 5000000000 becomes 1000 and -3 becomes 0;
    // casting first could turn a huge value into a plausible level.
    entry.level =
        static_cast<int>(std::clamp<qint64>(whole_or(member(json, "level"), 0), 0, VillageCodecs::MAX_LEVEL));
    // Names the key read above, so that it is not held a second time in `extra`.
    entry.extra = unknown_keys(json, {"level"});
}

void to_json(nlohmann::ordered_json &json, const VillageStats &stats) {
    json = Json::object();
    json["troops_killed"] = stats.troops_killed;
    json["troops_lost"] = stats.troops_lost;
    json["victories"] = stats.victories;
    json["attack_kills"] = stats.attack_kills;
    json["defense_kills"] = stats.defense_kills;
    // The two optional texts are written only when set, so a key that was absent when read stays
    // absent when written.
    if (stats.avatar)
        json["avatar"] = from_text(*stats.avatar);
    if (stats.theme_mode)
        json["theme_mode"] = from_text(*stats.theme_mode);
    merge_unknown_keys(json, stats.extra);
}

void from_json(const nlohmann::ordered_json &json, VillageStats &stats) {
    stats = VillageStats{};
    stats.troops_killed = whole_or(member(json, "troops_killed"), 0);
    stats.troops_lost = whole_or(member(json, "troops_lost"), 0);
    stats.victories = whole_or(member(json, "victories"), 0);
    stats.attack_kills = whole_or(member(json, "attack_kills"), 0);
    stats.defense_kills = whole_or(member(json, "defense_kills"), 0);
    stats.avatar = text(member(json, "avatar"));
    stats.theme_mode = text(member(json, "theme_mode"));
    // These are the keys read above and must stay in step with them: a new field needs a line in
    // to_json, a line in this function and its name in this list.
    stats.extra = unknown_keys(json, {"troops_killed", "troops_lost", "victories", "attack_kills",
                                      "defense_kills", "avatar", "theme_mode"});
}

void to_json(nlohmann::ordered_json &json, const XpTransaction &transaction) {
    json = Json::object();
    json["transaction_id"] = from_text(transaction.transaction_id);
    json["player_id"] = from_text(transaction.player_id);
    json["timestamp"] = transaction.timestamp;
    json["amount"] = transaction.amount;
    json["balance_before"] = transaction.balance_before;
    json["balance_after"] = transaction.balance_after;
    json["source_type"] = from_text(transaction.source_type);
    json["source_id"] = from_text(transaction.source_id);
    json["metadata"] = transaction.metadata;
}

void from_json(const nlohmann::ordered_json &json, XpTransaction &transaction) {
    transaction = XpTransaction{};
    transaction.transaction_id = id_text(member(json, "transaction_id"));
    transaction.player_id = text_or(member(json, "player_id"), transaction.player_id);
    transaction.timestamp = whole_or(member(json, "timestamp"), 0);
    transaction.amount = whole_or(member(json, "amount"), 0);
    transaction.balance_before = whole_or(member(json, "balance_before"), 0);
    transaction.balance_after = whole_or(member(json, "balance_after"), 0);
    transaction.source_type = text_or(member(json, "source_type"));
    transaction.source_id = id_text(member(json, "source_id"));
    const Json &metadata = member(json, "metadata");
    Json copy;
    // The metadata is copied into a temporary and moved in only when it is an object and the copy
    // reports success. Otherwise the record keeps its default metadata and never holds a half-made
    // copy.
    if (metadata.is_object() && copy_within_depth(metadata, copy))
        transaction.metadata = std::move(copy);
}

void to_json(nlohmann::ordered_json &json, const PvpXpRecord &record) {
    // In nlohmann a braced list of pairs that each start with a string becomes an object, so this
    // gives two named keys and not an array of arrays.
    json = Json{{"enemy_id", from_text(record.enemy_id)}, {"timestamp", record.timestamp}};
}

// There is no reset here because both fields are assigned in every case; a field read only under a
// condition would need one, or a reused record would keep its old value.
void from_json(const nlohmann::ordered_json &json, PvpXpRecord &record) {
    record.enemy_id = id_text(member(json, "enemy_id"));
    record.timestamp = whole_or(member(json, "timestamp"), 0);
}

// CommanderStats::keys() drives both directions, so the names and their order in the JSON come
// from there. The result of field() is dereferenced untested, so every name in keys() must have a
// field.
void to_json(nlohmann::ordered_json &json, const CommanderStats &stats) {
    json = Json::object();
    for (const char *key : CommanderStats::keys())
        json[key] = *stats.field(QString::fromLatin1(key));
}

void from_json(const nlohmann::ordered_json &json, CommanderStats &stats) {
    stats = CommanderStats{};
    for (const char *key : CommanderStats::keys())
        *stats.field(QString::fromLatin1(key)) = whole_or(member(json, key), 0);
}

void to_json(nlohmann::ordered_json &json, const CommanderMarketListing &listing) {
    json = Json{{"item_id", from_text(listing.item_id)},
                {"seller", from_text(listing.seller)},
                {"price", listing.price}};
}

void from_json(const nlohmann::ordered_json &json, CommanderMarketListing &listing) {
    listing.item_id = text_or(member(json, "item_id"));
    listing.seller = text_or(member(json, "seller"));
    listing.price = whole_or(member(json, "price"), 0);
}

void to_json(nlohmann::ordered_json &json, const CommanderState &commander) {
    json = Json::object();
    json["selected"] = commander.selected;
    json["gender"] = from_text(commander.gender);
    json["level"] = commander.level;
    json["experience"] = commander.experience;
    json["experience_required"] = commander.experience_required;
    json["health"] = commander.health;
    json["max_health"] = commander.max_health;
    json["status"] = from_text(commander.status);
    json["revive_at"] = commander.revive_at;
    // Indexing creates the child as null and the called to_json makes it an object in place.
    // Nothing may be added to `json` during that call, since a new key in an ordered_json can move
    // its members and invalidate the reference.
    to_json(json["base_stats"], commander.base_stats);
    json["inventory"] = from_text_list(commander.inventory);
    json["equipped"] = VillageCodecs::equipped_to_json(commander.equipped);
    json["market_listings"] = RecordLists::list_to_json(commander.market_listings);
}

void from_json(const nlohmann::ordered_json &json, CommanderState &commander) {
    // The reset supplies the fallbacks for the overlay: from {"level": 7} comes a commander of
    // level 7 with everything else as in a new CommanderState.
    commander = CommanderState{};
    VillageCodecs::overlay_commander(commander, json);
}

void to_json(nlohmann::ordered_json &json, const AccountState &account) {
    json = Json::object();
    json["name"] = from_text(account.name);
    json["avatar"] = from_text(account.avatar);
    json["music_muted"] = account.music_muted;
    json["music_volume"] = account.music_volume;
    json["theme_mode"] = from_text(account.theme_mode);
    if (account.online_id)
        json["online_id"] = from_text(*account.online_id);
}

void from_json(const nlohmann::ordered_json &json, AccountState &account) {
    account = AccountState{};
    account.name = text_or(member(json, "name"), account.name);
    account.avatar = text_or(member(json, "avatar"), account.avatar);
    account.music_muted = bool_or(member(json, "music_muted"), account.music_muted);
    // A volume of 140 reads as 100 and -5 as 0; without a usable number the record's default is
    // taken.
    account.music_volume =
        std::clamp(real_or(member(json, "music_volume"), account.music_volume), 0.0, 100.0);
    account.theme_mode = text_or(member(json, "theme_mode"), account.theme_mode);
    // The presence of the key is what sets the optional, whatever id_text makes of its value.
    if (has(json, "online_id"))
        account.online_id = id_text(member(json, "online_id"));
}

namespace VillageCodecs {

BuildingMap buildings_from_json(const Json &json) {
    BuildingMap buildings;
    if (!json.is_object())
        return buildings;
    for (auto it = json.begin(); it != json.end(); ++it) {
        // From {"farm": {"level": 3}, "wall": 7} only farm is read; the bad entry does not cost
        // the others.
        if (!it->is_object())
            continue;
        BuildingEntry entry;
        from_json(*it, entry);
        buildings[QString::fromStdString(it.key())] = std::move(entry);
    }
    return buildings;
}

Json buildings_to_json(const BuildingMap &buildings) {
    Json json = Json::object();
    for (const auto &[id, entry] : buildings)
        to_json(json[id.toStdString()], entry);
    return json;
}

OrderedMap<QString, QString> equipped_from_json(const Json &json) {
    OrderedMap<QString, QString> equipped;
    if (!json.is_object())
        return equipped;
    // text() gives an optional, and the is_string test is what permits dereferencing it.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it->is_string())
            equipped[QString::fromStdString(it.key())] = *text(*it);
    return equipped;
}

Json equipped_to_json(const OrderedMap<QString, QString> &equipped) {
    Json json = Json::object();
    for (const auto &[slot, item] : equipped)
        json[slot.toStdString()] = from_text(item);
    return json;
}

// Single values fall back to what the commander already has, while the inventory, the equipped
// items and the listings are replaced whole when the JSON holds one of the right kind. An empty
// inventory array therefore clears the inventory, and a missing one leaves it alone.
void overlay_commander(CommanderState &commander, const Json &json) {
    if (!json.is_object())
        return;
    if (const auto value = boolean(member(json, "selected")))
        commander.selected = *value;
    commander.gender = text_or(member(json, "gender"), commander.gender);
    // The clamp applies only to a level that was sent: 1200 gives 1000, and no level leaves the
    // present one untouched.
    if (const auto value = whole(member(json, "level")))
        commander.level = static_cast<int>(std::clamp<qint64>(*value, 0, MAX_LEVEL));
    commander.experience = whole_or(member(json, "experience"), commander.experience);
    commander.experience_required =
        whole_or(member(json, "experience_required"), commander.experience_required);
    commander.health = whole_or(member(json, "health"), commander.health);
    commander.max_health = whole_or(member(json, "max_health"), commander.max_health);
    commander.status = text_or(member(json, "status"), commander.status);
    commander.revive_at = whole_or(member(json, "revive_at"), commander.revive_at);
    // This from_json resets the stats first, so a base_stats object with a single figure sets the
    // others to 0 instead of keeping them.
    if (member(json, "base_stats").is_object())
        from_json(member(json, "base_stats"), commander.base_stats);
    if (member(json, "inventory").is_array())
        commander.inventory = text_list(member(json, "inventory"));
    if (member(json, "equipped").is_object())
        commander.equipped = equipped_from_json(member(json, "equipped"));
    if (member(json, "market_listings").is_array())
        commander.market_listings =
            RecordLists::list_from_json<CommanderMarketListing>(member(json, "market_listings"));
}

} // namespace VillageCodecs
