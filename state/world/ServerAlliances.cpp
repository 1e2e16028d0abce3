/*
 * Reads alliance records out of the server's JSON and ranks the alliances of a search. Whole
 * records pass through record_from_server, which has rows_of read the nested members, requests and
 * messages. The ranking is the one function here that changes its JSON: it first writes current
 * powers into the member rows, then converts the row, so the returned record and the session's
 * list show the same numbers.
 */
#include "state/world/ServerAlliances.h"

#include "state/core/ServerFields.h"
#include "state/village/JobSupport.h"
#include "state/world/PlayerProfiles.h"

namespace ServerAlliances {

namespace {

using json = nlohmann::ordered_json;
using ServerFields::text;
using ServerFields::whole;

AllianceMember member_from_server(const json &row) {
    AllianceMember member;
    member.id = text(row, "id").value_or(QString());
    member.name = text(row, "name").value_or(QString());
    member.role = text(row, "role").value_or(QString());
    member.power = whole(row, "power").value_or(0);
    member.xp_total = whole(row, "xp_total").value_or(0);
    member.attack_kills = whole(row, "attack_kills").value_or(0);
    member.defense_kills = whole(row, "defense_kills").value_or(0);
    member.lifetime_xp = whole(row, "lifetime_xp").value_or(0);
    return member;
}

// The id, the time and the reply keys stay unset when they are missing, while the sender and the
// text fall back to an empty string.
AllianceMessage message_from_server(const json &row) {
    AllianceMessage message;
    message.id = text(row, "id");
    message.sender = text(row, "sender").value_or(QString());
    message.text = text(row, "text").value_or(QString());
    message.time = text(row, "time");
    message.reply_to_id = text(row, "reply_to_id");
    message.reply_to_sender = text(row, "reply_to_sender");
    message.reply_to_snippet = text(row, "reply_to_snippet");
    return message;
}

// The reader passed in decides the row type: &member_from_server gives members,
// &message_from_server gives messages. Rows keep the server's order.
template <class Row>
std::vector<Row> rows_of(const json &record, const char *key, Row (*read)(const json &)) {
    std::vector<Row> rows;
    for (const json &row : ServerFields::list(record, key)) {
        if (row.is_object())
            rows.push_back(read(row));
    }
    return rows;
}

AllianceRecord record_from_server(const json &record) {
    AllianceRecord alliance;
    alliance.id = text(record, "id").value_or(QString());
    alliance.name = text(record, "name").value_or(QString());
    alliance.tag = text(record, "tag").value_or(QString());
    alliance.emblem = text(record, "emblem").value_or(QString());
    alliance.description = text(record, "description").value_or(QString());
    alliance.join_policy = text(record, "join_policy").value_or(QString());
    // These two stay unset when the server gives no number, so callers can tell "not given" from
    // zero.
    alliance.member_capacity = whole(record, "member_capacity");
    alliance.ranking_xp = whole(record, "ranking_xp");
    alliance.members = rows_of(record, "members", &member_from_server);
    alliance.requests = rows_of(record, "requests", &member_from_server);
    alliance.messages = rows_of(record, "messages", &message_from_server);
    return alliance;
}

} // namespace

std::shared_ptr<AllianceRecord> alliance_from_server(const json &record) {
    if (!record.is_object() || record.empty())
        return nullptr;
    return std::make_shared<AllianceRecord>(record_from_server(record));
}

QString viewer_role(const json &record) {
    if (!record.is_object() || record.empty())
        return {};
    return text(record, "viewer_role").value_or(QString());
}

// Anything but an array gives an empty list, and each row gets a record of its own that no longer
// depends on the JSON.
std::vector<std::shared_ptr<AllianceRecord>> search_results(const json &results) {
    std::vector<std::shared_ptr<AllianceRecord>> alliances;
    if (!results.is_array())
        return alliances;
    for (const json &row : results) {
        if (row.is_object())
            alliances.push_back(std::make_shared<AllianceRecord>(record_from_server(row)));
    }
    return alliances;
}

std::vector<AllianceRankingEntry> get_alliance_rankings(json &results, GameState &state,
                                                        const PowerRatings &power) {
    // Runs before any member is looked up, so the directory powers read below are the refreshed
    // ones; it runs even when there is nothing to rank.
    _refresh_all_ai_power_values(state, power);
    std::vector<AllianceRankingEntry> ranked;
    if (!results.is_array())
        return ranked;
    // By reference, as are the members below, so that the powers written reach the caller's JSON
    // and not a copy.
    for (json &alliance : results) {
        if (!alliance.is_object())
            continue;
        qint64 ranking_xp = whole(alliance, "ranking_xp").value_or(0);
        qint64 total_power = 0;
        const auto members = alliance.find("members");
        if (members != alliance.end() && members->is_array()) {
            for (json &member : *members) {
                if (!member.is_object())
                    continue;
                qint64 member_power = whole(member, "power").value_or(0);
                // A member found in the offline state gets the current power, in the total and in
                // the JSON alike. For anyone else the server's number counts, or 0 without one.
                if (const auto current = PlayerProfiles::current_member_power(
                        state, power, text(member, "id").value_or(QString()))) {
                    member_power = *current;
                    member["power"] = member_power;
                }
                // Saturating, so huge powers from the server stop at the limit of the type and
                // cannot wrap round to a negative total.
                total_power = JobSupport::saturating_add(total_power, member_power);
                if (ranking_xp <= 0)
                    ranking_xp =
                        JobSupport::saturating_add(ranking_xp, whole(member, "lifetime_xp").value_or(0));
            }
        }
        // Converted only after the member loop: the record then carries the powers just written,
        // which are the ones total_power was added up from.
        AllianceRankingEntry entry{record_from_server(alliance), total_power};
        // Replaces the optional value read from the row, so the entry has a ranking XP even where
        // the server gave none.
        entry.alliance.ranking_xp = ranking_xp;
        ranked.push_back(std::move(entry));
    }
    PlayerProfiles::sort_alliance_rankings(ranked);
    return ranked;
}

} // namespace ServerAlliances
