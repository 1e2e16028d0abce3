/*
 * Turns the world's records into ordered JSON objects and back, with a to_json and from_json pair
 * for each record type. Writing starts from an empty object and adds keys in statement order,
 * which ordered_json keeps in its output. Reading first resets the record to its defaults, then
 * fetches the named keys through the JsonRead helpers, which take a fallback or fill an optional.
 * Nested troop counts and lists are handed to CoreCodecs and RecordLists. Keys that a reader does
 * not name are dropped, so a new field has to be added to both halves of its pair to survive a
 * save and load.
 */
#include "state/codec/WorldCodecs.h"

#include "state/codec/CoreCodecs.h"
#include "state/codec/JsonRead.h"
#include "state/codec/RecordLists.h"

#include <algorithm>

using namespace JsonRead;
using CoreCodecs::cell_from_json;
using CoreCodecs::cell_to_json;

namespace {

// Clamps before the cast because the number arrives as 64 bits and int is narrower: 5'000'000'000
// becomes 1'000'000'000 instead of an unrelated int. The fallback goes through the same clamp.
int small_whole(const Json &value, int fallback) {
    return static_cast<int>(std::clamp<qint64>(whole_or(value, fallback), -1'000'000'000, 1'000'000'000));
}

// Keeps "not given" apart from a number: a value that is not whole gives an empty optional rather
// than a default, so the result can be assigned straight to an optional field.
std::optional<int> optional_small_whole(const Json &value) {
    if (!whole(value))
        return std::nullopt;
    // The check above has already passed, so the 0 merely fills the fallback parameter.
    return small_whole(value, 0);
}

// Leaves the key out when the optional is unset. A text that is set but empty is still written, so
// the two cases stay distinct in the record.
void put_text(Json &json, const char *key, const std::optional<QString> &value) {
    if (value)
        json[key] = from_text(*value);
}

} // namespace

void to_json(nlohmann::ordered_json &json, const WorldVillage &village) {
    // Replaces whatever the caller's json held, so no old key can remain beside the new ones.
    json = Json::object();
    json["id"] = from_text(village.id);
    json["name"] = from_text(village.name);
    json["pos"] = cell_to_json(village.pos);
    json["is_player"] = village.is_player;
    // This asks whether the optional is set, not what it holds: an is_rebel of false and a
    // rebel_level of 0 are both written.
    if (village.is_rebel)
        json["is_rebel"] = *village.is_rebel;
    if (village.rebel_level)
        json["rebel_level"] = *village.rebel_level;
    if (village.rebel_troops)
        json["rebel_troops"] = CoreCodecs::troop_counts_to_json(*village.rebel_troops);
    json["power"] = village.power;
    json["xp_total"] = village.xp_total;
    json["town_hall_level"] = village.town_hall_level;
    json["troops_killed"] = village.troops_killed;
    json["attack_kills"] = village.attack_kills;
    json["defense_kills"] = village.defense_kills;
    json["troops_lost"] = village.troops_lost;
    json["victories"] = village.victories;
    put_text(json, "alliance_id", village.alliance_id);
    put_text(json, "alliance_name", village.alliance_name);
}

void from_json(const nlohmann::ordered_json &json, WorldVillage &village) {
    // The reset matters when the caller passes a used record: optionals whose keys are missing
    // must end up unset, not keep their previous value.
    village = WorldVillage{};
    village.id = id_text(member(json, "id"));
    village.name = text_or(member(json, "name"));
    village.pos = cell_from_json(member(json, "pos"));
    village.is_player = bool_or(member(json, "is_player"), false);
    village.is_rebel = boolean(member(json, "is_rebel"));
    village.rebel_level = optional_small_whole(member(json, "rebel_level"));
    // Without this check the optional would be set even for a missing key. An empty object still
    // counts as given and yields a set record, which to_json then writes again.
    if (member(json, "rebel_troops").is_object())
        village.rebel_troops = CoreCodecs::troop_counts_from_json(member(json, "rebel_troops"));
    village.power = whole_or(member(json, "power"), 0);
    village.xp_total = whole_or(member(json, "xp_total"), 0);
    // Levels fall back to 1 while the counters around them fall back to 0.
    village.town_hall_level = small_whole(member(json, "town_hall_level"), 1);
    village.troops_killed = whole_or(member(json, "troops_killed"), 0);
    village.attack_kills = whole_or(member(json, "attack_kills"), 0);
    village.defense_kills = whole_or(member(json, "defense_kills"), 0);
    village.troops_lost = whole_or(member(json, "troops_lost"), 0);
    village.victories = whole_or(member(json, "victories"), 0);
    // id_text returns a plain text, and assigning that would set the optional in any case. The has
    // check is what keeps a village without an alliance unset; alliance_name needs none because
    // text already gives an optional.
    if (has(json, "alliance_id"))
        village.alliance_id = id_text(member(json, "alliance_id"));
    village.alliance_name = text(member(json, "alliance_name"));
}

// Shares most keys with WorldVillage but in a different order, for instance pos comes after the
// counters. Moving a statement changes the written text, not what from_json finds, since it looks
// keys up by name.
void to_json(nlohmann::ordered_json &json, const PlayerProfile &profile) {
    json = Json::object();
    json["id"] = from_text(profile.id);
    json["name"] = from_text(profile.name);
    json["power"] = profile.power;
    json["xp_total"] = profile.xp_total;
    json["attack_kills"] = profile.attack_kills;
    json["defense_kills"] = profile.defense_kills;
    json["troops_killed"] = profile.troops_killed;
    json["troops_lost"] = profile.troops_lost;
    json["victories"] = profile.victories;
    json["town_hall_level"] = profile.town_hall_level;
    json["pos"] = cell_to_json(profile.pos);
    json["is_player"] = profile.is_player;
    put_text(json, "profile_type", profile.profile_type);
    if (profile.is_rebel)
        json["is_rebel"] = *profile.is_rebel;
    if (profile.rebel_level)
        json["rebel_level"] = *profile.rebel_level;
    put_text(json, "alliance_name", profile.alliance_name);
    put_text(json, "alliance_id", profile.alliance_id);
    // A separate key from the profile's own id, present only for profiles that name a village.
    put_text(json, "village_id", profile.village_id);
    if (profile.is_real_player)
        json["is_real_player"] = *profile.is_real_player;
}

void from_json(const nlohmann::ordered_json &json, PlayerProfile &profile) {
    profile = PlayerProfile{};
    profile.id = id_text(member(json, "id"));
    profile.name = text_or(member(json, "name"));
    profile.power = whole_or(member(json, "power"), 0);
    profile.xp_total = whole_or(member(json, "xp_total"), 0);
    profile.attack_kills = whole_or(member(json, "attack_kills"), 0);
    profile.defense_kills = whole_or(member(json, "defense_kills"), 0);
    profile.troops_killed = whole_or(member(json, "troops_killed"), 0);
    profile.troops_lost = whole_or(member(json, "troops_lost"), 0);
    profile.victories = whole_or(member(json, "victories"), 0);
    profile.town_hall_level = small_whole(member(json, "town_hall_level"), 1);
    profile.pos = cell_from_json(member(json, "pos"));
    profile.is_player = bool_or(member(json, "is_player"), false);
    profile.profile_type = text(member(json, "profile_type"));
    profile.is_rebel = boolean(member(json, "is_rebel"));
    profile.rebel_level = optional_small_whole(member(json, "rebel_level"));
    profile.alliance_name = text(member(json, "alliance_name"));
    if (has(json, "alliance_id"))
        profile.alliance_id = id_text(member(json, "alliance_id"));
    // Guarded like alliance_id, so a profile without the key keeps an unset village_id instead of
    // an empty one.
    if (has(json, "village_id"))
        profile.village_id = id_text(member(json, "village_id"));
    profile.is_real_player = boolean(member(json, "is_real_player"));
}

// Serves both the members and the requests list of an AllianceRecord, so a key added here appears
// in both.
void to_json(nlohmann::ordered_json &json, const AllianceMember &record) {
    // The library builds an object from this list because each entry is a pair that starts with a
    // text. One entry of another shape would turn the whole value into an array.
    json = Json{{"id", from_text(record.id)},
                {"name", from_text(record.name)},
                {"role", from_text(record.role)},
                {"power", record.power},
                {"xp_total", record.xp_total},
                {"attack_kills", record.attack_kills},
                {"defense_kills", record.defense_kills},
                {"lifetime_xp", record.lifetime_xp}};
}

void from_json(const nlohmann::ordered_json &json, AllianceMember &record) {
    record = AllianceMember{};
    record.id = id_text(member(json, "id"));
    record.name = text_or(member(json, "name"));
    record.role = text_or(member(json, "role"));
    record.power = whole_or(member(json, "power"), 0);
    record.xp_total = whole_or(member(json, "xp_total"), 0);
    record.attack_kills = whole_or(member(json, "attack_kills"), 0);
    record.defense_kills = whole_or(member(json, "defense_kills"), 0);
    record.lifetime_xp = whole_or(member(json, "lifetime_xp"), 0);
}

void to_json(nlohmann::ordered_json &json, const AllianceMessage &message) {
    json = Json::object();
    // An alliance message may have no id, unlike a ChatMessage, whose id is always written.
    put_text(json, "id", message.id);
    json["sender"] = from_text(message.sender);
    json["text"] = from_text(message.text);
    put_text(json, "time", message.time);
    put_text(json, "reply_to_id", message.reply_to_id);
    put_text(json, "reply_to_sender", message.reply_to_sender);
    put_text(json, "reply_to_snippet", message.reply_to_snippet);
}

void from_json(const nlohmann::ordered_json &json, AllianceMessage &message) {
    message = AllianceMessage{};
    // Both ids of the message are read only when present, so a message that answers nothing keeps
    // reply_to_id unset.
    if (has(json, "id"))
        message.id = id_text(member(json, "id"));
    message.sender = text_or(member(json, "sender"));
    message.text = text_or(member(json, "text"));
    message.time = text(member(json, "time"));
    if (has(json, "reply_to_id"))
        message.reply_to_id = id_text(member(json, "reply_to_id"));
    message.reply_to_sender = text(member(json, "reply_to_sender"));
    message.reply_to_snippet = text(member(json, "reply_to_snippet"));
}

void to_json(nlohmann::ordered_json &json, const AllianceRecord &alliance) {
    json = Json::object();
    json["id"] = from_text(alliance.id);
    json["name"] = from_text(alliance.name);
    json["tag"] = from_text(alliance.tag);
    json["emblem"] = from_text(alliance.emblem);
    json["description"] = from_text(alliance.description);
    json["join_policy"] = from_text(alliance.join_policy);
    // The capacity and the ranking are left out when unset; the three lists below are written even
    // when they are empty.
    if (alliance.member_capacity)
        json["member_capacity"] = *alliance.member_capacity;
    if (alliance.ranking_xp)
        json["ranking_xp"] = *alliance.ranking_xp;
    json["members"] = RecordLists::list_to_json(alliance.members);
    json["requests"] = RecordLists::list_to_json(alliance.requests);
    json["messages"] = RecordLists::list_to_json(alliance.messages);
}

void from_json(const nlohmann::ordered_json &json, AllianceRecord &alliance) {
    alliance = AllianceRecord{};
    alliance.id = id_text(member(json, "id"));
    alliance.name = text_or(member(json, "name"));
    alliance.tag = text_or(member(json, "tag"));
    alliance.emblem = text_or(member(json, "emblem"));
    alliance.description = text_or(member(json, "description"));
    alliance.join_policy = text_or(member(json, "join_policy"));
    // Read at full 64-bit width without a default: an unset capacity stays distinguishable from a
    // capacity of 0.
    alliance.member_capacity = whole(member(json, "member_capacity"));
    alliance.ranking_xp = whole(member(json, "ranking_xp"));
    // The element type is named because the JSON itself does not say which record its entries are.
    // Requests use the same type as members.
    alliance.members = RecordLists::list_from_json<AllianceMember>(member(json, "members"));
    alliance.requests = RecordLists::list_from_json<AllianceMember>(member(json, "requests"));
    alliance.messages = RecordLists::list_from_json<AllianceMessage>(member(json, "messages"));
}

// Here id, sender_id and time are always written and sender is optional; in AllianceMessage it is
// sender that is always there while id and time may be missing.
void to_json(nlohmann::ordered_json &json, const ChatMessage &message) {
    json = Json::object();
    json["id"] = from_text(message.id);
    json["sender_id"] = from_text(message.sender_id);
    put_text(json, "sender", message.sender);
    json["text"] = from_text(message.text);
    json["time"] = from_text(message.time);
    json["unread"] = message.unread;
    put_text(json, "reply_to_id", message.reply_to_id);
    put_text(json, "reply_to_sender", message.reply_to_sender);
    put_text(json, "reply_to_snippet", message.reply_to_snippet);
}

void from_json(const nlohmann::ordered_json &json, ChatMessage &message) {
    message = ChatMessage{};
    message.id = id_text(member(json, "id"));
    message.sender_id = id_text(member(json, "sender_id"));
    message.sender = text(member(json, "sender"));
    message.text = text_or(member(json, "text"));
    message.time = text_or(member(json, "time"));
    // A message without the key counts as read.
    message.unread = bool_or(member(json, "unread"), false);
    if (has(json, "reply_to_id"))
        message.reply_to_id = id_text(member(json, "reply_to_id"));
    message.reply_to_sender = text(member(json, "reply_to_sender"));
    message.reply_to_snippet = text(member(json, "reply_to_snippet"));
}

void to_json(nlohmann::ordered_json &json, const AiVillageState &site) {
    json = Json::object();
    json["id"] = from_text(site.id);
    json["is_rebel"] = site.is_rebel;
    json["rebel_level"] = site.rebel_level;
    json["troops"] = CoreCodecs::troop_counts_to_json(site.troops);
    // Indexing creates the key with a null value, and the nested call fills it in place. The
    // reference should not be held any longer: ordered_json stores its entries in a vector, so
    // adding another key can move them.
    to_json(json["resources"], site.resources);
    json["stats"] = Json{{"troops_lost", site.stats.troops_lost}, {"victories", site.stats.victories}};
}

void from_json(const nlohmann::ordered_json &json, AiVillageState &site) {
    site = AiVillageState{};
    site.id = id_text(member(json, "id"));
    // Defaults to true, so a site record without the key is taken as a rebel site, and the next
    // line gives it level 1.
    site.is_rebel = bool_or(member(json, "is_rebel"), true);
    site.rebel_level = small_whole(member(json, "rebel_level"), 1);
    site.troops = CoreCodecs::troop_counts_from_json(member(json, "troops"));
    from_json(member(json, "resources"), site.resources);
    // The counters sit one level down under "stats", as to_json nests them, and each falls back to
    // 0 on its own.
    site.stats.troops_lost = whole_or(member(member(json, "stats"), "troops_lost"), 0);
    site.stats.victories = whole_or(member(member(json, "stats"), "victories"), 0);
}

// Differs from the other map records in shape: x and y are top-level keys instead of a pos cell,
// and alliance_name is always written.
void to_json(nlohmann::ordered_json &json, const SeedMapVillage &village) {
    json = Json::object();
    json["id"] = from_text(village.id);
    json["name"] = from_text(village.name);
    json["x"] = village.x;
    json["y"] = village.y;
    json["is_player"] = village.is_player;
    json["power"] = village.power;
    json["xp_total"] = village.xp_total;
    json["town_hall_level"] = village.town_hall_level;
    json["troops_killed"] = village.troops_killed;
    json["troops_lost"] = village.troops_lost;
    json["victories"] = village.victories;
    json["alliance_name"] = from_text(village.alliance_name);
    // Written as an explicit null when unset, so this key is always present, unlike the optional
    // keys that go through put_text. Its spelling also differs from alliance_id elsewhere, and the
    // reader must match it.
    json["allianceId"] = village.allianceId ? from_text(*village.allianceId) : Json();
}

void from_json(const nlohmann::ordered_json &json, SeedMapVillage &village) {
    village = SeedMapVillage{};
    village.id = id_text(member(json, "id"));
    village.name = text_or(member(json, "name"));
    // A missing coordinate becomes 500, each axis separately: a record with only x = 120 is placed
    // at 120, 500.
    village.x = small_whole(member(json, "x"), 500);
    village.y = small_whole(member(json, "y"), 500);
    village.is_player = bool_or(member(json, "is_player"), false);
    village.power = whole_or(member(json, "power"), 0);
    village.xp_total = whole_or(member(json, "xp_total"), 0);
    village.town_hall_level = small_whole(member(json, "town_hall_level"), 1);
    village.troops_killed = whole_or(member(json, "troops_killed"), 0);
    village.troops_lost = whole_or(member(json, "troops_lost"), 0);
    village.victories = whole_or(member(json, "victories"), 0);
    village.alliance_name = text_or(member(json, "alliance_name"));
    // Read with text, not with has and id_text as the other records' alliance ids are.
    village.allianceId = text(member(json, "allianceId"));
}
