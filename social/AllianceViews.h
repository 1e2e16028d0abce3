#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

// Typed views over an alliance record as the member page's sections read
// it: the server's record signed in, the local record's JSON form signed
// out. Every field has its default, so a record with missing or wrongly
// typed keys shows defaults and never breaks a section. Free of widgets.
namespace AllianceViews {

using Json = nlohmann::ordered_json;

// The alliance this one is a branch of.
struct ParentAlliance {
    qint64 branch_number = 0;
    QString name;
};

struct Branch {
    qint64 number = 0;
    QString name;
};

struct Overview {
    static constexpr qint64 DEFAULT_CAPACITY = 30;

    QString id;
    QString name;
    QString tag;
    QString emblem = QStringLiteral("1.png");
    // The record's own count, else the number of members listed.
    qint64 member_count = 0;
    qint64 member_capacity = DEFAULT_CAPACITY;
    qint64 ranking_xp = 0;
    QString description;
    QString announcement;
    // None when the record is nobody's branch (missing or empty).
    std::optional<ParentAlliance> parent_alliance;
    std::vector<Branch> branches;
};
Overview overview(const Json &alliance);

struct Member {
    QString id;
    QString name;
    QString role = QStringLiteral("member");
    qint64 power = 0;
    bool online = false;
    // Unix seconds; 0 when unknown.
    qint64 last_seen_unix = 0;
};
// The members in the record's order; entries that are not records are skipped.
std::vector<Member> members(const Json &alliance);

struct JoinRequest {
    QString id;
    QString name;
    qint64 power = 0;
};
std::vector<JoinRequest> requests(const Json &alliance);

struct Contingent {
    QString id;
    QString owner_name;
    QString host_name;
    qint64 count = 0;
    QString state;
    bool can_recall = false;
};

struct Support {
    static constexpr qint64 DEFAULT_MAX_SENDERS = 8;

    qint64 used = 0;
    qint64 capacity = 0;
    qint64 city_defense = 0;
    qint64 camps = 0;
    qint64 incoming_reserved = 0;
    qint64 available = 0;
    qint64 active_senders = 0;
    qint64 max_senders = DEFAULT_MAX_SENDERS;
    bool over_capacity = false;
    std::vector<Contingent> contingents;
};
// None when the record has no support, or an empty one, to show.
std::optional<Support> support(const Json &alliance);

// What the management section shows and edits.
struct Settings {
    QString announcement;
    QString description;
    QString join_policy = QStringLiteral("request");
    QString emblem = QStringLiteral("1.png");
};
Settings settings(const Json &alliance);

// Another alliance asking to become a branch of this one.
struct BranchRequest {
    QString id;
    QString child_name;
    qint64 number = 0;
};
std::vector<BranchRequest> branch_requests(const Json &alliance);

// An alliance this one may ask to take it as a branch: the listed rows
// with an id, less the alliance itself.
struct BranchCandidate {
    QString id;
    QString name;
    QString tag;
};
std::vector<BranchCandidate> branch_candidates(const Json &listed, const QString &own_id);

// A line of the alliance chat. A null field reads as a missing one.
struct ChatMessage {
    QString id;
    QString sender;
    QString text;
    QString time;
    QString reply_to_id;
    QString reply_to_sender;
    QString reply_to_snippet;
};
// Oldest first, as the record holds them; entries that are not records are skipped.
std::vector<ChatMessage> messages(const Json &alliance);

// The Persian name of a contingent's state; a state without one shows as it came.
QString support_state_name(const QString &state);

// How long ago a member was last seen, at `now_unix`: "نامشخص" for 0 or
// less; minutes cut down (at least one) below an hour, then hours, days,
// weeks and months rounded with halves up. A time still to come reads as a
// minute ago.
QString format_last_seen(qint64 last_seen_unix, qint64 now_unix);

// The alliance's place in a ranking's entries: the rank of the first entry
// for the id with a rank above 0; none when the list has no such entry.
std::optional<qint64> rank_in(const Json &entries, const QString &alliance_id);

} // namespace AllianceViews
