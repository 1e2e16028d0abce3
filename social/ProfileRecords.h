#pragma once

#include <QPointF>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json.hpp>

class GameManager;

// What the shared profile modal shows, read from whatever record its caller
// had at hand (a map entry, a ranking row, a server profile, the local
// directory) without any widget.
namespace ProfileRecords {

using Json = nlohmann::ordered_json;

// A record's text key: texts as they are, whole numbers written out,
// anything else (or a missing key) `fallback`.
QString text_of(const Json &record, const char *key, const QString &fallback = QString());
// A record's number key cut to a whole number; 0 for anything else.
qint64 whole_of(const Json &record, const char *key);

// One village or player as the player view lays it out.
struct VillageDetails {
    QString id;
    QString name;
    qint64 power = 0;
    qint64 xp_total = 0;
    QPointF position;
    qint64 town_hall_level = 0;
    QString alliance_name;
    qint64 attack_kills = 0;
    qint64 defense_kills = 0;

    bool is_own() const { return id == u"player"; }
};

// The viewer's own record: marked so, or "player", or carrying the signed-in
// account's id (the server's rows name the player by that id, and attacking
// oneself must never be offered).
bool is_own_record(const Json &record, const QString &account_id);

// The cell of a record: `pos` ({x, y} or [x, y]), else its `x` and `y`, else (0, 0).
QPointF position_of(const Json &record);

// The viewer's own figures come from the game state, never from the record.
VillageDetails _normalize_village_details(const Json &record, const GameManager &game,
                                          const QString &account_id);

// The attack and spy target: the record as given, with the shown id, name
// and cell.
Json profile_target(const Json &record, const VillageDetails &details);

// An alliance as the alliance view lays it out.
struct AllianceProfile {
    QString title;
    qint64 total_power = 0;
    qint64 member_count = 0;
    qint64 member_capacity = 30;
    qint64 ranking_xp = 0;
    QString join_policy_text;
    QString leader_name;
    QString description;
    QString emblem;
};
AllianceProfile read_alliance_profile(const Json &alliance);

// One member button of the member list.
struct MemberLine {
    QString id;
    QString text;
};
std::vector<MemberLine> member_lines(const Json &alliance);

} // namespace ProfileRecords
