/*
 * Turns ranking data into rows ready to show: rank, name, metric text, and the record a tap will
 * send on. Local rankings enter through `offline_fill`, which numbers rows by their place in the
 * sorted list; server answers enter through `online_fill`, which takes the rank from each entry.
 * Both hand player records to the same row builder, so a server entry is first reshaped by
 * `player_record_of_entry`. Both return a `Fill`, whose footer repeats the player's own row and is
 * switched off for alliances. Nothing here keeps state between calls.
 */
#include "social/RankingRows.h"

#include "kit/Theme.h"
#include "social/ProfileRecords.h"
#include "state/GameManager.h"
#include "state/codec/WorldCodecs.h"

#include <cstdlib>

namespace RankingRows {

namespace {

using ProfileRecords::text_of;
using ProfileRecords::whole_of;

// The chosen key has to match the label picked in `player_metric`, which tests the same names. An
// unknown category falls to power in both places.
const char *metric_key(const QString &category) {
    if (category == u"experience")
        return "xp_total";
    if (category == u"attack")
        return "attack_kills";
    if (category == u"defense")
        return "defense_kills";
    return "power";
}

Row player_row(const Json &record, qint64 rank, const QString &category) {
    Row row;
    row.rank = rank;
    row.name = text_of(record, "name");
    row.metric = player_metric(category, record);
    row.record = record;
    return row;
}

// A value that is not an object gives `end()` and so 0.0, which lets callers pass whatever the
// server sent. Unlike `whole_of`, fractions are kept.
double real_of(const Json &record, const char *key) {
    const auto found = record.is_object() ? record.find(key) : record.end();
    return found != record.end() && found->is_number() ? found->get<double>() : 0.0;
}

} // namespace

bool is_category(const QString &key) {
    for (const Category &category : CATEGORIES)
        if (key == QLatin1StringView(category.key))
            return true;
    return false;
}

// Only "alliances" changes on the way, becoming "alliance"; the other four names are the same on
// both sides.
QString server_category(const QString &key) {
    for (const Category &category : CATEGORIES)
        if (key == QLatin1StringView(category.key))
            return QString::fromLatin1(category.server);
    return key;
}

QString player_metric(const QString &category, const Json &player) {
    const qint64 value = whole_of(player, metric_key(category));
    if (category == u"experience")
        return QStringLiteral("تجربه کل: %1").arg(value);
    if (category == u"attack")
        return QStringLiteral("کشته حمله: %1").arg(value);
    if (category == u"defense")
        return QStringLiteral("کشته دفاع: %1").arg(value);
    return QStringLiteral("قدرت: %1").arg(value);
}

QString alliance_metric(double ranking_xp, qint64 member_count) {
    return QStringLiteral("XP %1 — %2 عضو")
        .arg(GameManager::format_resource_amount(ranking_xp))
        .arg(member_count);
}

Fill offline_fill(GameManager &game, const QString &category) {
    Fill fill;
    if (category == u"alliances") {
        fill.show_footer = false;
        const std::vector<AllianceRankingEntry> ranked = game.get_alliance_rankings();
        for (size_t at = 0; at < ranked.size() && at < size_t(LIST_LIMIT); ++at) {
            const AllianceRankingEntry &entry = ranked[at];
            Row row;
            row.rank = qint64(at) + 1;
            row.alliance = true;
            row.name = QStringLiteral("%1 [%2]").arg(entry.alliance.name, entry.alliance.tag);
            // An alliance without a ranking XP counts as 0 here.
            row.metric = alliance_metric(double(entry.alliance.ranking_xp.value_or(0)),
                                         qint64(entry.alliance.members.size()));
            row.record = Json(entry.alliance);
            // The total is held beside the alliance in the ranking entry, so it is written into
            // the record for the tap to carry.
            row.record["total_power"] = entry.total_power;
            row.alliance_id = entry.alliance.id;
            fill.rows.push_back(std::move(row));
        }
        return fill;
    }
    const std::vector<PlayerProfile> ranked = game.get_player_rankings(category);
    // The loop runs past the limit on purpose, to find the player's own row. At rank 150 (`at` =
    // 149) the row is left out of the list but still fills the footer.
    for (size_t at = 0; at < ranked.size(); ++at) {
        const bool own = ranked[at].id == u"player";
        if (at >= size_t(LIST_LIMIT) && !own)
            continue;
        Row row = player_row(Json(ranked[at]), qint64(at) + 1, category);
        if (own) {
            Row footer = row;
            footer.own = true;
            fill.footer = std::move(footer);
        }
        // Rows inside the list are not marked offline: the footer does it.
        if (at < size_t(LIST_LIMIT))
            fill.rows.push_back(std::move(row));
    }
    return fill;
}

// The result uses the keys that `player_metric` and the profile view read: `player_id` becomes
// `id`, and `position` becomes `pos`. The name falls back to `username` when `village_name` gives
// no text.
Json player_record_of_entry(const Json &entry) {
    Json record = Json::object();
    record["id"] = text_of(entry, "player_id").toStdString();
    record["name"] = text_of(entry, "village_name", text_of(entry, "username")).toStdString();
    for (const char *key : {"power", "xp_total", "attack_kills", "defense_kills"})
        record[key] = whole_of(entry, key);
    // The `contains` test must come first: `[]` on a const JSON object needs the key to exist.
    const Json position =
        entry.is_object() && entry.contains("position") ? entry["position"] : Json::object();
    record["pos"] = Json{{"x", real_of(position, "x")}, {"y", real_of(position, "y")}};
    return record;
}

Fill online_fill(const Json &data, const QString &category, const QString &account_id) {
    Fill fill;
    const Json empty = Json::array();
    // Both choices are lasting objects, so the entries are referred to and not copied. An answer
    // of the wrong shape becomes an empty list.
    const Json &entries =
        data.is_object() && data.contains("entries") && data["entries"].is_array() ? data["entries"] : empty;
    if (category == u"alliances") {
        fill.show_footer = false;
        for (const Json &entry : entries) {
            if (!entry.is_object())
                continue;
            Row row;
            row.rank = whole_of(entry, "rank");
            row.alliance = true;
            row.name = QStringLiteral("%1 [%2]").arg(text_of(entry, "name"), text_of(entry, "tag"));
            // An explicit count wins, then the length of a `members` array, then 0.
            const qint64 members = entry.contains("member_count") ? whole_of(entry, "member_count")
                                   : entry.contains("members") && entry["members"].is_array()
                                       ? qint64(entry["members"].size())
                                       : 0;
            row.metric = alliance_metric(real_of(entry, "ranking_xp"), members);
            row.alliance_id = text_of(entry, "alliance_id", text_of(entry, "id"));
            row.record = entry;
            fill.rows.push_back(std::move(row));
        }
        return fill;
    }
    for (const Json &entry : entries) {
        if (!entry.is_object())
            continue;
        Row row = player_row(player_record_of_entry(entry), whole_of(entry, "rank"), category);
        row.own = !account_id.isEmpty() && text_of(entry, "player_id") == account_id;
        // An own entry with no usable rank has rank 0: it stays marked in the list but makes no
        // footer. The copy is taken before the row is moved into the list below.
        if (row.own && row.rank > 0)
            fill.footer = row;
        fill.rows.push_back(std::move(row));
    }
    return fill;
}

QColor rank_colour(qint64 rank) {
    switch (rank) {
    case 1:
        return Theme::rgb(0.85, 0.55, 0.04);
    case 2:
        return Theme::rgb(0.45, 0.47, 0.5);
    case 3:
        return Theme::rgb(0.58, 0.3, 0.1);
    default:
        return Theme::rgb(0.08, 0.08, 0.08);
    }
}

// The difference counts in both directions. Pressed at 120, a release at 117 or 123 is still a
// tap, and one at 124 is a scroll.
bool row_stayed_stationary(int scroll_at_press, int scroll_now) {
    return std::abs(scroll_now - scroll_at_press) <= TAP_SCROLL_SLACK;
}

} // namespace RankingRows
