/*
 * Writes the whole game state as one JSON object and rebuilds it, leaving the inner records to
 * their own codecs. Reading fills a fresh state section by section, skips entries of the wrong
 * kind, and hands the result over only at the end. One order matters there: ranking profiles are
 * read before the player directory, because directory entries are linked to them. The sharing
 * itself is not written, so a shared profile appears in full in both sections and is joined again
 * by id.
 */
#include "state/codec/GameStateCodec.h"

#include "state/codec/JsonRead.h"
#include "state/codec/MovementCodecs.h"
#include "state/codec/RecordLists.h"
#include "state/codec/ReportCodecs.h"
#include "state/codec/VillageCodecs.h"
#include "state/codec/VillageStateCodec.h"
#include "state/codec/WorldCodecs.h"

using namespace JsonRead;
using RecordLists::list_from_json;
using RecordLists::list_to_json;

namespace {

// The unqualified call picks the to_json overload by the record's type, so a new kind of record
// needs only its own codec to be used here.
template <class Record> Json record_json(const Record &record) {
    Json json;
    to_json(json, record);
    return json;
}

// Makes a new object on each call, never null; two rows with equal content still give two separate
// records. Sharing is restored only where the directory is read.
template <class Record> std::shared_ptr<Record> shared_from(const Json &json) {
    auto record = std::make_shared<Record>();
    from_json(json, *record);
    return record;
}

// Null profiles are skipped without a placeholder, so later ones move up: a list of A, null, B is
// written as A, B.
Json profiles_to_json(const std::vector<std::shared_ptr<PlayerProfile>> &profiles) {
    Json json = Json::array();
    for (const auto &profile : profiles)
        if (profile)
            json.push_back(record_json(*profile));
    return json;
}

Json conversation_to_json(const Conversation &conversation) {
    return list_to_json(conversation);
}

} // namespace

void to_json(nlohmann::ordered_json &json, const GameState &state) {
    json = Json::object();
    json["account"] = record_json(state.account);
    json["village"] = record_json(state.village);
    json["map"] = Json{{"villages", list_to_json(state.map.villages)}};
    Json alliances = Json::object();
    // A null alliance loses its id as well: the key is absent from the output and does not come
    // back on reading.
    for (const auto &[id, alliance] : state.alliances)
        if (alliance)
            alliances[id.toStdString()] = record_json(*alliance);
    json["alliances"] = std::move(alliances);
    json["ranking_players"] = profiles_to_json(state.ranking_players);
    Json directory = Json::object();
    for (const auto &[id, profile] : state.player_directory)
        if (profile)
            directory[id.toStdString()] = record_json(*profile);
    json["player_directory"] = std::move(directory);
    Json sites = Json::object();
    for (const auto &[id, site] : state.ai_villages)
        sites[id.toStdString()] = record_json(site);
    json["ai_villages"] = std::move(sites);
    Json conversations = Json::object();
    // Unlike a null alliance or profile, a null conversation keeps its id. It is written as an
    // empty list and so reads back as an empty conversation, not a null one.
    for (const auto &[id, conversation] : state.conversations)
        conversations[id.toStdString()] = conversation ? conversation_to_json(*conversation) : Json::array();
    json["conversations"] = std::move(conversations);
    json["world_camps"] = MovementCodecs::camps_to_json(state.world_camps);
    json["incoming_attacks"] = list_to_json(state.incoming_attacks);
    json["incoming_supports"] = list_to_json(state.incoming_supports);
    json["next_camp_id"] = state.next_camp_id;
    json["next_alliance_id"] = state.next_alliance_id;
    json["next_merchant_id"] = state.next_merchant_id;
    json["last_update"] = state.last_update;
    json["battle_reports"] = list_to_json(state.battle_reports);
}

void from_json(const nlohmann::ordered_json &json, GameState &out) {
    // Read into a local state, so `out` keeps its old content until the final move and nothing of
    // it mixes with the new. Input that is no object resets `out` to a default state.
    GameState state;
    if (!json.is_object()) {
        out = std::move(state);
        return;
    }
    from_json(member(json, "account"), state.account);
    from_json(member(json, "village"), state.village);
    state.map.villages = list_from_json<SeedMapVillage>(member(member(json, "map"), "villages"));
    // The reference points into `json`, or to the shared null value if the key is missing; the
    // kind check then skips the whole section.
    const Json &alliances = member(json, "alliances");
    if (alliances.is_object())
        for (auto it = alliances.begin(); it != alliances.end(); ++it)
            if (it->is_object())
                state.alliances[QString::fromStdString(it.key())] = shared_from<AllianceRecord>(*it);
    // Must stay ahead of the directory, which searches this list. Its entries all come from
    // shared_from, so the search can dereference them without a null check.
    const Json &ranking = member(json, "ranking_players");
    if (ranking.is_array())
        for (const auto &row : ranking)
            if (row.is_object())
                state.ranking_players.push_back(shared_from<PlayerProfile>(row));
    const Json &directory = member(json, "player_directory");
    if (directory.is_object())
        for (auto it = directory.begin(); it != directory.end(); ++it) {
            if (!it->is_object())
                continue;
            const QString id = QString::fromStdString(it.key());
            auto profile = shared_from<PlayerProfile>(*it);
            // The match is on the id inside the profile, not on the directory key. If ranking and
            // directory both hold id "7", the copy just read is dropped and the entry points to
            // the ranking's record, whose values win where the two differ. With duplicate ids in
            // the ranking, the first one is taken.
            for (const auto &ranked : state.ranking_players)
                if (ranked->id == profile->id) {
                    profile = ranked;
                    break;
                }
            // Stored under the key as written, even when the profile carries another id.
            state.player_directory[id] = std::move(profile);
        }
    const Json &sites = member(json, "ai_villages");
    if (sites.is_object())
        for (auto it = sites.begin(); it != sites.end(); ++it)
            if (it->is_object()) {
                AiVillageState site;
                from_json(*it, site);
                state.ai_villages[QString::fromStdString(it.key())] = std::move(site);
            }
    const Json &conversations = member(json, "conversations");
    if (conversations.is_object())
        for (auto it = conversations.begin(); it != conversations.end(); ++it)
            if (it->is_array())
                state.conversations[QString::fromStdString(it.key())] =
                    std::make_shared<Conversation>(list_from_json<ChatMessage>(*it));
    state.world_camps = MovementCodecs::camps_from_json(member(json, "world_camps"));
    state.incoming_attacks = list_from_json<IncomingMovement>(member(json, "incoming_attacks"));
    state.incoming_supports = list_from_json<IncomingMovement>(member(json, "incoming_supports"));
    // The fallback is the value a new GameState starts with, so a missing or non-numeric counter
    // keeps that default instead of becoming 0 by rule.
    state.next_camp_id = whole_or(member(json, "next_camp_id"), state.next_camp_id);
    state.next_alliance_id = whole_or(member(json, "next_alliance_id"), state.next_alliance_id);
    state.next_merchant_id = whole_or(member(json, "next_merchant_id"), state.next_merchant_id);
    state.last_update = whole_or(member(json, "last_update"), state.last_update);
    state.battle_reports = list_from_json<BattleReport>(member(json, "battle_reports"));
    out = std::move(state);
}
