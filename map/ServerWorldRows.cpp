/*
 * Reads the server's JSON village and rebel lists and merges them into the map's list of sites.
 * Each raw row first becomes a plain row struct through tolerant readers that put a default in
 * place of missing or mistyped values, and is then copied onto a site with its numbers held to int
 * range where needed. The two merge methods each keep the signature of the last list they applied
 * and return early when it comes again. The village merge carries the rebels over and the rebel
 * merge leaves the other sites alone, so they can run in either order.
 */
#include "map/ServerWorldRows.h"

#include "state/core/JsonWhole.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace {

using json = nlohmann::ordered_json;

// The same text is the initialiser of WorldVillageRow::alliance_name in the header; the two must
// change together.
const QString NO_ALLIANCE = QStringLiteral("بدون اتحاد");

// Null when the row is no object or lacks the key. A JSON null still comes back as a pointer, so
// callers must test the type. The pointer reaches into the row and is good only while the row
// lives unchanged.
const json *member(const json &row, const char *key) {
    if (!row.is_object())
        return nullptr;
    const auto it = row.find(key);
    return it == row.end() ? nullptr : &*it;
}

// A whole number, a real cut toward zero; anything else is the default.
qint64 whole(const json &row, const char *key, qint64 fallback) {
    const json *value = member(row, key);
    if (!value)
        return fallback;
    return JsonWhole::read(*value, JsonWhole::FULL_RANGE).value_or(fallback);
}

// No value, rather than an empty string, lets a caller tell a missing name from one sent empty; an
// empty one is kept as sent.
std::optional<QString> text(const json &row, const char *key) {
    const json *value = member(row, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

// The server's ids may come as numbers; the map keeps them as text.
QString id_text(const json &row) {
    const json *value = member(row, "id");
    if (!value)
        return {};
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    // This test must come before the next one, which is also true for unsigned numbers: an id
    // above the signed 64-bit maximum would turn negative there.
    if (value->is_number_unsigned())
        return QString::number(value->get<quint64>());
    if (value->is_number_integer())
        return QString::number(value->get<qint64>());
    if (value->is_number_float())
        return QString::number(value->get<double>());
    // An empty id never counts as the own village, because the merge compares ids only when the
    // own id is not empty.
    return {};
}

// A cell coordinate the map can hold; server positions outside the world still place a site.
int cell_axis(qint64 value) {
    // Half the int range keeps the difference of two such coordinates inside int: 1073741823 -
    // (-1073741824) is exactly 2147483647.
    return int(std::clamp<qint64>(value, INT_MIN / 2, INT_MAX / 2));
}

// Id, name and the player and rebel flags are left to the caller, since the own site and a new
// site treat them differently.
void copy_village_figures(WorldVillage &site, const WorldVillageRow &row) {
    site.pos = QPoint(cell_axis(row.x), cell_axis(row.y));
    site.power = row.power;
    site.xp_total = row.xp_total;
    site.town_hall_level = int(std::clamp<qint64>(row.town_hall_level, INT_MIN, INT_MAX));
    site.troops_killed = row.troops_killed;
    site.attack_kills = row.attack_kills;
    site.defense_kills = row.defense_kills;
    site.troops_lost = row.troops_lost;
    site.victories = row.victories;
    site.alliance_id = row.alliance_id;
    site.alliance_name = row.alliance_name;
}

} // namespace

WorldVillageRow WorldVillageRow::from_json(const nlohmann::ordered_json &row) {
    WorldVillageRow parsed;
    parsed.id = id_text(row);
    parsed.name = text(row, "name");
    // These fallbacks overwrite the struct's initialisers, so a default changed in one place must
    // change in the other.
    parsed.x = whole(row, "x", 0);
    parsed.y = whole(row, "y", 0);
    parsed.power = whole(row, "power", 0);
    parsed.xp_total = whole(row, "xp_total", 0);
    parsed.town_hall_level = whole(row, "town_hall_level", 1);
    parsed.troops_killed = whole(row, "troops_killed", 0);
    parsed.attack_kills = whole(row, "attack_kills", 0);
    parsed.defense_kills = whole(row, "defense_kills", 0);
    parsed.troops_lost = whole(row, "troops_lost", 0);
    parsed.victories = whole(row, "victories", 0);
    parsed.alliance_id = text(row, "alliance_id").value_or(QString());
    parsed.alliance_name = text(row, "alliance_name").value_or(NO_ALLIANCE);
    return parsed;
}

WorldRebelRow WorldRebelRow::from_json(const nlohmann::ordered_json &row) {
    WorldRebelRow parsed;
    parsed.id = id_text(row);
    parsed.x = whole(row, "x", 0);
    parsed.y = whole(row, "y", 0);
    parsed.level = whole(row, "level", 1);
    parsed.power = whole(row, "power", 0);
    return parsed;
}

// The order of rows and of the keys within a row counts, as ordered_json keeps it: the same rows
// in another order give another signature. Invalid UTF-8 is replaced in the dump instead of
// throwing.
quint32 ServerWorldRows::rows_signature(const nlohmann::ordered_json &rows) {
    // 32-bit FNV-1a over the compact text of the list.
    const std::string content = rows.dump(-1, ' ', false, json::error_handler_t::replace);
    quint32 hash = 2166136261u;
    for (const char byte : content) {
        // Where char is signed, byte 0xE2 would otherwise widen to 0xFFFFFFE2 and give a different
        // hash.
        hash ^= quint32(static_cast<unsigned char>(byte));
        hash *= 16777619u;
    }
    return hash;
}

ServerWorldRows::VillagesApplied ServerWorldRows::apply_online_villages(WorldVillageList &villages,
                                                                        const nlohmann::ordered_json &rows,
                                                                        const QString &own_village_id) {
    VillagesApplied applied;
    // Rows that are not a list are no answer at all.
    if (!rows.is_array())
        return applied;
    const quint32 signature = rows_signature(rows);
    if (signature == online_village_signature)
        return applied;
    online_village_signature = signature;

    std::shared_ptr<WorldVillage> own;
    WorldVillageList kept_rebels;
    for (const std::shared_ptr<WorldVillage> &site : villages) {
        if (!site)
            continue;
        // The first player site becomes the own one; a later site stays only if it is a rebel.
        if (site->is_player && !own)
            own = site;
        else if (site->rebel())
            kept_rebels.push_back(site);
    }

    // Built aside with the same shared pointers, so whoever holds the own site or a rebel keeps
    // seeing the live object. The order is own site, rebels, then villages in row order.
    WorldVillageList rebuilt;
    if (own)
        rebuilt.push_back(own);
    rebuilt.insert(rebuilt.end(), kept_rebels.begin(), kept_rebels.end());
    for (const json &raw : rows) {
        if (!raw.is_object())
            continue;
        const WorldVillageRow row = WorldVillageRow::from_json(raw);
        const bool is_own_row = !own_village_id.isEmpty() && row.id == own_village_id;
        // The own site already stands at the front, so it is updated and not added again. Without
        // one, the own row falls through and becomes a new site flagged as the player's, which the
        // next merge then finds.
        if (is_own_row && own) {
            own->name = row.name.value_or(own->name.isEmpty() ? QStringLiteral("دهکده من") : own->name);
            copy_village_figures(*own, row);
            continue;
        }
        auto site = std::make_shared<WorldVillage>();
        site->id = row.id;
        site->name = row.name.value_or(QStringLiteral("دهکده"));
        site->is_player = is_own_row;
        site->is_rebel = false;
        copy_village_figures(*site, row);
        rebuilt.push_back(std::move(site));
    }
    villages = std::move(rebuilt);

    applied.changed = true;
    // Set by the first applied list, even an empty one; later changed lists report a change
    // without moving the camera.
    if (!online_home_initialized) {
        online_home_initialized = true;
        applied.centre_on_home = true;
    }
    return applied;
}

bool ServerWorldRows::apply_online_rebels(WorldVillageList &villages, const nlohmann::ordered_json &rows) {
    // A payload that is no list is no answer. An empty list is one: signed
    // in, the generated rebels (local ids the server does not know) go.
    if (!rows.is_array())
        return false;
    const json &list = rows;
    const quint32 signature = rows_signature(rows);
    if (signature == online_rebel_signature)
        return false;
    online_rebel_signature = signature;

    villages.erase(std::remove_if(villages.begin(), villages.end(),
                                  [](const auto &site) { return !site || site->rebel(); }),
                   villages.end());
    for (const json &raw : list) {
        if (!raw.is_object())
            continue;
        const WorldRebelRow row = WorldRebelRow::from_json(raw);
        // One clamped level feeds the name and both level fields, so they cannot disagree.
        const int level = int(std::clamp<qint64>(row.level, INT_MIN, INT_MAX));
        auto rebel = std::make_shared<WorldVillage>();
        rebel->id = row.id;
        rebel->name = QStringLiteral("شورشی سطح %1").arg(level);
        rebel->pos = QPoint(cell_axis(row.x), cell_axis(row.y));
        rebel->is_player = false;
        rebel->is_rebel = true;
        rebel->rebel_level = level;
        rebel->town_hall_level = level;
        rebel->power = row.power;
        rebel->alliance_name = QStringLiteral("شورشیان");
        villages.push_back(std::move(rebel));
    }
    return true;
}
