/*
 * Finds the tuning row for a building and target level by folding the id to its base, searching
 * the level table and range-checking the level.
 */
#include "rules/BuildingTuning.h"

#include <array>

namespace {

// The field kinds whose extra plots are numbered 2 to 4.
constexpr std::array<QStringView, 4> FIELD_BASE_IDS = {u"farm", u"lumber_mill", u"iron_mine", u"clay_pit"};

} // namespace

QString BuildingTuning::canonical_id(const QString &building_id) {
    for (const QStringView base : FIELD_BASE_IDS) {
        // Just one extra character may follow the base: `farm3` folds to `farm`, while `farm12`
        // and `farm5` stay as they are.
        if (building_id.size() != base.size() + 1 || !building_id.startsWith(base))
            continue;
        const QChar plot = building_id.back();
        if (plot >= u'2' && plot <= u'4')
            return base.toString();
    }
    return building_id;
}

const BuildingLevelRow *BuildingTuning::level_row(const QString &building_id, int target_level) {
    const LevelTable &table = LEVELS();
    const auto rows = table.find(canonical_id(building_id));
    if (rows == table.end() || target_level < 1)
        return nullptr;
    // The level is at least 1 here, so the cast cannot wrap; with 10 rows, level 10 reads index 9
    // and 11 gives nullptr.
    if (static_cast<std::size_t>(target_level) > rows->second.size())
        return nullptr;
    return &rows->second[static_cast<std::size_t>(target_level) - 1];
}

std::optional<BuildingLevelRow> BuildingTuning::level_data(const QString &building_id, int target_level) {
    const BuildingLevelRow *row = level_row(building_id, target_level);
    if (!row)
        return std::nullopt;
    return *row;
}
