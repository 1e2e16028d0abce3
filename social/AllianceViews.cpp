/*
 * Turns an alliance's JSON record into the plain structs a page can show, and a few raw values
 * into Persian wording. The readers go through the small helpers at the top, which put a default
 * in place of a missing or unsuitable value, so the readers themselves carry no error handling.
 * List readers keep the order of their input and drop entries that are not objects. Nothing is
 * kept between calls: the functions share no state, can run in any order and leave the record as
 * it was.
 */
#include "social/AllianceViews.h"

#include "state/core/JsonWhole.h"
#include "state/core/ServerFields.h"

#include <algorithm>
#include <cmath>

namespace AllianceViews {

namespace {

// The pointer leads into `record` itself, so it is good only while that record lives unchanged.
// Null covers both a record that is no object and a missing key; a key that holds JSON null still
// gives a pointer, so the caller has to check the type.
const Json *field(const Json &record, const char *key) {
    if (!record.is_object())
        return nullptr;
    const auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}

// The fallback answers both for a missing key and for a value that JsonWhole::read finds no number
// in; callers cannot tell the two apart.
qint64 whole(const Json &record, const char *key, qint64 fallback) {
    const Json *value = field(record, key);
    return value ? JsonWhole::read(*value, JsonWhole::FULL_RANGE).value_or(fallback) : fallback;
}

QString text(const Json &record, const char *key, const QString &fallback = {}) {
    return ServerFields::text(record, key).value_or(fallback);
}

// Strict about the type: only a JSON true counts. A 1 or the string "true" reads as false, just as
// a missing key does.
bool flag(const Json &record, const char *key) {
    const Json *value = field(record, key);
    return value && value->is_boolean() && value->get<bool>();
}

// Halves up, as the last-seen texts count.
qint64 rounded(double value) {
    return qint64(std::floor(value + 0.5));
}

constexpr qint64 MINUTE = 60;
constexpr qint64 HOUR = 3600;
constexpr qint64 DAY = 86400;
constexpr qint64 WEEK = 604800;
// 30.4375 days in seconds, an average month: 60 days are 5184000 / 2629800 = 1.97, which rounds to
// 2 months.
constexpr qint64 MONTH = 2629800;

} // namespace

Overview overview(const Json &alliance) {
    Overview view;
    view.id = text(alliance, "id");
    view.name = text(alliance, "name");
    view.tag = text(alliance, "tag");
    // Passing the struct's own value as the fallback keeps the default in one place, the header.
    view.emblem = text(alliance, "emblem", view.emblem);
    view.member_count =
        whole(alliance, "member_count", qint64(ServerFields::list(alliance, "members").size()));
    view.member_capacity = whole(alliance, "member_capacity", Overview::DEFAULT_CAPACITY);
    view.ranking_xp = whole(alliance, "ranking_xp", 0);
    view.description = text(alliance, "description");
    view.announcement = text(alliance, "announcement");
    // An object with any key at all makes a parent: {"branch_number": 2} gives branch 2 with an
    // empty name, while {} and null give none.
    if (const Json *parent = field(alliance, "parent_alliance");
        parent && parent->is_object() && !parent->empty())
        view.parent_alliance = ParentAlliance{whole(*parent, "branch_number", 0), text(*parent, "name")};
    for (const Json &branch : ServerFields::list(alliance, "branches")) {
        if (branch.is_object())
            view.branches.push_back({whole(branch, "number", 0), text(branch, "name")});
    }
    return view;
}

std::vector<Member> members(const Json &alliance) {
    std::vector<Member> list;
    for (const Json &entry : ServerFields::list(alliance, "members")) {
        if (!entry.is_object())
            continue;
        Member member;
        member.id = text(entry, "id");
        member.name = text(entry, "name");
        member.role = text(entry, "role", member.role);
        member.power = whole(entry, "power", 0);
        member.online = flag(entry, "online");
        member.last_seen_unix = whole(entry, "last_seen_unix", 0);
        list.push_back(std::move(member));
    }
    return list;
}

std::vector<JoinRequest> requests(const Json &alliance) {
    std::vector<JoinRequest> list;
    for (const Json &entry : ServerFields::list(alliance, "requests")) {
        if (entry.is_object())
            list.push_back({text(entry, "id"), text(entry, "name"), whole(entry, "power", 0)});
    }
    return list;
}

std::optional<Support> support(const Json &alliance) {
    const Json *record = field(alliance, "support");
    if (!record || !record->is_object() || record->empty())
        return std::nullopt;
    // From here on a view is returned even if no key below can be read; the figures are then 0 and
    // the sender limit is 8.
    Support view;
    view.used = whole(*record, "used", 0);
    view.capacity = whole(*record, "capacity", 0);
    view.city_defense = whole(*record, "city_defense", 0);
    view.camps = whole(*record, "camps", 0);
    view.incoming_reserved = whole(*record, "incoming_reserved", 0);
    // Taken as the record states it, like over_capacity below. Neither is worked out from used and
    // capacity.
    view.available = whole(*record, "available", 0);
    view.active_senders = whole(*record, "active_senders", 0);
    view.max_senders = whole(*record, "max_senders", Support::DEFAULT_MAX_SENDERS);
    view.over_capacity = flag(*record, "over_capacity");
    for (const Json &entry : ServerFields::list(*record, "contingents")) {
        if (!entry.is_object())
            continue;
        // Filled by position, so the order here has to follow the fields of Contingent; two
        // swapped strings would still compile.
        view.contingents.push_back({text(entry, "id"), text(entry, "owner_name"), text(entry, "host_name"),
                                    whole(entry, "count", 0), text(entry, "state"),
                                    flag(entry, "can_recall")});
    }
    return view;
}

Settings settings(const Json &alliance) {
    Settings view;
    view.announcement = text(alliance, "announcement");
    view.description = text(alliance, "description");
    view.join_policy = text(alliance, "join_policy", view.join_policy);
    view.emblem = text(alliance, "emblem", view.emblem);
    return view;
}

std::vector<BranchRequest> branch_requests(const Json &alliance) {
    std::vector<BranchRequest> list;
    for (const Json &entry : ServerFields::list(alliance, "branch_requests")) {
        if (entry.is_object())
            list.push_back({text(entry, "id"), text(entry, "child_name"), whole(entry, "number", 0)});
    }
    return list;
}

// `listed` is the array of rows itself, not a record holding one under a key, so its type is
// tested here and not left to ServerFields::list.
std::vector<BranchCandidate> branch_candidates(const Json &listed, const QString &own_id) {
    std::vector<BranchCandidate> list;
    if (!listed.is_array())
        return list;
    for (const Json &row : listed) {
        const QString id = text(row, "id");
        // A row without an id could not be asked for.
        if (!row.is_object() || id.isEmpty() || id == own_id)
            continue;
        list.push_back({id, text(row, "name"), text(row, "tag")});
    }
    return list;
}

std::vector<ChatMessage> messages(const Json &alliance) {
    std::vector<ChatMessage> list;
    for (const Json &entry : ServerFields::list(alliance, "messages")) {
        if (!entry.is_object())
            continue;
        // Seven strings filled by position: the order must match ChatMessage, and the compiler
        // would not notice a swap.
        list.push_back({text(entry, "id"), text(entry, "sender"), text(entry, "text"), text(entry, "time"),
                        text(entry, "reply_to_id"), text(entry, "reply_to_sender"),
                        text(entry, "reply_to_snippet")});
    }
    return list;
}

QString support_state_name(const QString &state) {
    if (state == u"outbound")
        return QStringLiteral("در مسیر رفت");
    if (state == u"stationed")
        return QStringLiteral("مستقر");
    if (state == u"locked")
        return QStringLiteral("در نبرد");
    if (state == u"returning")
        return QStringLiteral("در حال بازگشت");
    return state;
}

QString format_last_seen(qint64 last_seen_unix, qint64 now_unix) {
    if (last_seen_unix <= 0)
        return QStringLiteral("نامشخص");
    // A time still to come counts as just now.
    const qint64 elapsed = now_unix > last_seen_unix ? now_unix - last_seen_unix : 0;
    // Whole minutes, cut down: 3599 s gives 59, and 30 s gives 0, which max() lifts to 1.
    const qint64 minutes = elapsed / MINUTE;
    if (minutes < 60)
        return QStringLiteral("%1 دقیقه پیش").arg(std::max<qint64>(1, minutes));
    // A double from here on, since integer division would cut 1.5 hours to 1 before rounded()
    // could make it 2.
    const double seconds = double(elapsed);
    // Each limit tests the rounded figure, so "24 hours" never appears. 84600 s is 23.5 hours,
    // which rounds to 24 and moves on to days, where 0.98 rounds to 1. Likewise 6.5 days reads as
    // 1 week, and 4.5 weeks rounds to 5 and reads as 1 month.
    if (const qint64 hours = rounded(seconds / HOUR); hours < 24)
        return QStringLiteral("%1 ساعت پیش").arg(hours);
    if (const qint64 days = rounded(seconds / DAY); days < 7)
        return QStringLiteral("%1 روز پیش").arg(days);
    if (const qint64 weeks = rounded(seconds / WEEK); weeks < 5)
        return QStringLiteral("%1 هفته پیش").arg(weeks);
    return QStringLiteral("%1 ماه پیش").arg(rounded(seconds / MONTH));
}

std::optional<qint64> rank_in(const Json &entries, const QString &alliance_id) {
    if (!entries.is_array())
        return std::nullopt;
    for (const Json &entry : entries) {
        if (text(entry, "alliance_id") != alliance_id)
            continue;
        // A missing rank reads as 0 and does not end the search: with rank 0 and then rank 7 for
        // the same id, the answer is 7.
        if (const qint64 rank = whole(entry, "rank", 0); rank > 0)
            return rank;
    }
    return std::nullopt;
}

} // namespace AllianceViews
