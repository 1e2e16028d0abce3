/*
 * Turns the small shared records into JSON and back, with readers that replace or drop a bad value
 * instead of failing. The maps from id to number share one pair of templates, and the public
 * functions above them mostly choose the map type and the range to clamp to. Real figures are
 * written through the same template but have a reader of their own, since the shared one takes
 * whole numbers.
 */
#include "state/codec/CoreCodecs.h"

#include "state/codec/JsonRead.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

using namespace JsonRead;

void to_json(nlohmann::ordered_json &json, const ResourceAmounts &amounts) {
    json = Json::object();
    json["wood"] = amounts.wood;
    json["clay"] = amounts.clay;
    json["iron"] = amounts.iron;
    json["food"] = amounts.food;
}

void from_json(const nlohmann::ordered_json &json, ResourceAmounts &amounts) {
    // Every cargo and cost is one: the fields directly, no id made per resource.
    static constexpr KeyIndex<4> KEYS{{"wood", "clay", "iron", "food"}};
    const Members<4> row(json, KEYS);
    // Each index is the key's place in KEYS, so the two must change together: swapping "wood" and
    // "clay" there alone would swap the amounts.
    amounts.wood = real_or(row[0], 0.0);
    amounts.clay = real_or(row[1], 0.0);
    amounts.iron = real_or(row[2], 0.0);
    amounts.food = real_or(row[3], 0.0);
}

namespace CoreCodecs {

namespace {

// Two coordinates at this bound add up to 2'000'000'000, still below the int limit of
// 2'147'483'647; three would not fit.
constexpr qint64 MAX_CELL = 1'000'000'000;

template <class Value, class Map = OrderedMap<QString, Value>>
Map numbers_from_json(const Json &json, qint64 low, qint64 high) {
    Map numbers;
    if (!json.is_object())
        return numbers;
    // One allocation for the entries, not one per doubling.
    numbers.reserve(json.size());
    // The clamp runs on qint64 before the cast, so a number too large for Value stops at the
    // bound: read as int, 5'000'000'000 becomes 2'147'483'647.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (const auto number = whole(*it))
            numbers[recurring_key(it.key())] = static_cast<Value>(std::clamp(*number, low, high));
    return numbers;
}

template <class Map> Json numbers_to_json(const Map &numbers) {
    Json json = Json::object();
    for (const auto &[id, value] : numbers)
        json[id.toStdString()] = value;
    return json;
}

} // namespace

TroopCounts troop_counts_from_json(const Json &json) {
    return numbers_from_json<qint64, TroopCounts>(json, 0, MAX_MAGNITUDE);
}

Json troop_counts_to_json(const TroopCounts &troops) {
    return numbers_to_json(troops);
}

OrderedMap<QString, double> figures_from_json(const Json &json) {
    OrderedMap<QString, double> figures;
    if (!json.is_object())
        return figures;
    // Fractions are kept and no range is applied, unlike in numbers_from_json.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (const auto figure = real(*it))
            figures[QString::fromStdString(it.key())] = *figure;
    return figures;
}

Json figures_to_json(const OrderedMap<QString, double> &figures) {
    return numbers_to_json(figures);
}

TroopCounts levels_from_json(const Json &json) {
    // The range is symmetric, so -5 stays -5 here, where troop_counts_from_json makes it 0.
    return numbers_from_json<qint64, TroopCounts>(json, -MAX_MAGNITUDE, MAX_MAGNITUDE);
}

Json levels_to_json(const TroopCounts &levels) {
    return numbers_to_json(levels);
}

OrderedMap<QString, int> int_levels_from_json(const Json &json) {
    return numbers_from_json<int>(json, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

Json int_levels_to_json(const OrderedMap<QString, int> &levels) {
    return numbers_to_json(levels);
}

QPoint cell_from_json(const Json &json) {
    // A missing key, or a value that is no object, gives null and so 0: {"x": 5000000000} reads as
    // (1000000000, 0).
    const auto coordinate = [&json](const char *key) {
        return static_cast<int>(std::clamp<qint64>(whole_or(member(json, key), 0), -MAX_CELL, MAX_CELL));
    };
    return QPoint(coordinate("x"), coordinate("y"));
}

Json cell_to_json(const QPoint &cell) {
    return Json{{"x", cell.x()}, {"y", cell.y()}};
}

} // namespace CoreCodecs
