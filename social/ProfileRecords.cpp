/*
 * Turns loosely typed JSON records of villages and alliances into plain values for display,
 * putting a fallback in place of a missing or ill-typed field instead of failing. The text, number
 * and position readers all look fields up through one helper that accepts any JSON value. A record
 * of the player's own village is only recognised by its content; its figures then come from the
 * live game state. Normalised details can be written back over a record to make a target that
 * reads the same way again. Nothing is kept between calls.
 */
#include "social/ProfileRecords.h"

#include "kit/ProfileRows.h"
#include "state/GameManager.h"
#include "state/core/JsonWhole.h"

#include <cmath>

namespace ProfileRecords {

namespace {

const QString NO_ALLIANCE = QStringLiteral("بدون اتحاد");

// Numbers only: a string such as "12" is not parsed, and an infinite or NaN value counts as
// absent, so positions read from records stay finite.
std::optional<double> real_of(const Json &value) {
    if (!value.is_number())
        return std::nullopt;
    const double real = value.get<double>();
    return std::isfinite(real) ? std::optional<double>(real) : std::nullopt;
}

// The pointer leads into `record` and is good only while that lives unchanged. A key holding JSON
// null is still found, so callers must check the type as well.
const Json *member(const Json &record, const char *key) {
    if (!record.is_object())
        return nullptr;
    const auto found = record.find(key);
    return found == record.end() ? nullptr : &*found;
}

} // namespace

// Whole numbers are turned into digits, so an id of 42 and one of "42" compare equal. A string is
// returned even when empty; a fraction, boolean, null or container gives the fallback.
QString text_of(const Json &record, const char *key, const QString &fallback) {
    const Json *value = member(record, key);
    if (!value)
        return fallback;
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    if (value->is_number_integer())
        return QString::number(value->get<qint64>());
    return fallback;
}

qint64 whole_of(const Json &record, const char *key) {
    const Json *value = member(record, key);
    return value ? JsonWhole::read(*value, JsonWhole::SATURATING).value_or(0) : 0;
}

// A true `is_player` settles it, but a false one does not: the id is still compared. An empty
// `account_id` matches nothing, which keeps a record with an empty id from passing as the
// player's.
bool is_own_record(const Json &record, const QString &account_id) {
    const Json *own = member(record, "is_player");
    if (own && own->is_boolean() && own->get<bool>())
        return true;
    const QString id = text_of(record, "id");
    return id == u"player" || (!account_id.isEmpty() && id == account_id);
}

// `pos` wins whenever the key is there, even if unusable: {"pos": "a", "x": 3, "y": 4} gives the
// origin, not (3, 4).
QPointF position_of(const Json &record) {
    if (const Json *pos = member(record, "pos")) {
        if (pos->is_object()) {
            // Each coordinate falls back alone, so {"x": 12} gives (12, 0). The `contains` test is
            // needed because [] on a const object must not be given a missing key.
            const auto x = pos->contains("x") ? real_of((*pos)["x"]) : std::nullopt;
            const auto y = pos->contains("y") ? real_of((*pos)["y"]) : std::nullopt;
            return QPointF(x.value_or(0.0), y.value_or(0.0));
        }
        if (pos->is_array() && pos->size() >= 2)
            return QPointF(real_of((*pos)[0]).value_or(0.0), real_of((*pos)[1]).value_or(0.0));
        return QPointF();
    }
    const Json *x = member(record, "x");
    const Json *y = member(record, "y");
    // Unlike in `pos`, the flat pair counts only when both are usable: a lone x of 3 gives the
    // origin.
    if (x && y) {
        const auto rx = real_of(*x);
        const auto ry = real_of(*y);
        if (rx && ry)
            return QPointF(*rx, *ry);
    }
    return QPointF();
}

VillageDetails _normalize_village_details(const Json &record, const GameManager &game,
                                          const QString &account_id) {
    VillageDetails details;
    if (is_own_record(record, account_id) && game.state) {
        const VillageState &village = game.state->village;
        details.id = QStringLiteral("player");
        details.name = village.name;
        details.power = game.calc_player_power();
        details.xp_total = village.xp_total;
        // The state counts map cells with 500 as the centre: mapX 512 and mapY 490 become (12,
        // -10). Positions from records are taken without this shift.
        details.position = QPointF(village.mapX - 500, village.mapY - 500);
        details.town_hall_level = game.building_level(QStringLiteral("town_hall"));
        details.alliance_name = village.alliance_name.value_or(NO_ALLIANCE);
        details.attack_kills = village.stats.attack_kills;
        details.defense_kills = village.stats.defense_kills;
        return details;
    }
    details.id = text_of(record, "id", QStringLiteral("نامشخص"));
    details.name = text_of(record, "name", QStringLiteral("دهکده ناشناس"));
    details.power = whole_of(record, "power");
    details.xp_total = whole_of(record, "xp_total");
    details.position = position_of(record);
    // Chosen by presence, not by value: an unreadable `town_hall_level` gives 0 without
    // `town_hall` being tried.
    details.town_hall_level = member(record, "town_hall_level") ? whole_of(record, "town_hall_level")
                                                                : whole_of(record, "town_hall");
    details.alliance_name = text_of(record, "alliance_name", NO_ALLIANCE);
    details.attack_kills = whole_of(record, "attack_kills");
    details.defense_kills = whole_of(record, "defense_kills");
    return details;
}

// Other fields of the record are kept. Flat x and y may stay too, but `position_of` prefers the
// `pos` written here. The player's own target carries the id "player", so `is_own_record` knows it
// again.
Json profile_target(const Json &record, const VillageDetails &details) {
    Json target = record.is_object() ? record : Json::object();
    target["id"] = details.id.toStdString();
    target["name"] = details.name.toStdString();
    target["pos"] = Json{{"x", details.position.x()}, {"y", details.position.y()}};
    return target;
}

AllianceProfile read_alliance_profile(const Json &alliance) {
    AllianceProfile profile;
    // Both texts go into one `arg` call, so a "%2" inside an alliance name is not taken for a
    // placeholder.
    profile.title = QStringLiteral("%1 [%2]").arg(text_of(alliance, "name", QStringLiteral("اتحاد ناشناس")),
                                                  text_of(alliance, "tag"));
    const Json *members = member(alliance, "members");
    const bool has_members = members && members->is_array();
    profile.total_power = whole_of(alliance, "total_power");
    // A missing, zero or negative total is replaced by the members' sum: powers of 300 and 200
    // give 500. Resetting to 0 first keeps a negative total out of it.
    if (profile.total_power <= 0) {
        profile.total_power = 0;
        if (has_members)
            for (const Json &one : *members)
                profile.total_power += whole_of(one, "power");
    }
    profile.member_count = has_members ? qint64(members->size()) : 0;
    // Without the key the capacity keeps the default of the struct.
    if (member(alliance, "member_capacity"))
        profile.member_capacity = whole_of(alliance, "member_capacity");
    profile.ranking_xp = whole_of(alliance, "ranking_xp");
    const QString policy = text_of(alliance, "join_policy", QStringLiteral("open"));
    // A missing policy reads as open, while any other text than "open" is shown as by request.
    profile.join_policy_text = policy == u"open" ? QStringLiteral("آزاد") : QStringLiteral("درخواستی");
    profile.leader_name = QStringLiteral("نامشخص");
    if (has_members)
        for (const Json &one : *members)
            if (text_of(one, "role") == u"leader") {
                profile.leader_name = text_of(one, "name");
                break;
            }
    profile.description = text_of(alliance, "description");
    profile.emblem = text_of(alliance, "emblem", QStringLiteral("1.png"));
    return profile;
}

// Gives one line per array element in the same order, so the count agrees with `member_count`;
// even a malformed element gets a line, with the fallback name and a power of 0.
std::vector<MemberLine> member_lines(const Json &alliance) {
    std::vector<MemberLine> lines;
    const Json *members = member(alliance, "members");
    if (!members || !members->is_array())
        return lines;
    for (const Json &one : *members)
        lines.push_back({text_of(one, "id"), QStringLiteral("%1 — قدرت %2")
                                                 .arg(text_of(one, "name", QStringLiteral("بازیکن ناشناس")),
                                                      _format_profile_number(whole_of(one, "power")))});
    return lines;
}

} // namespace ProfileRecords
