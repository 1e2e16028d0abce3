#pragma once

#include "rules/BuildingLevelRow.h"
#include "rules/OrderedMap.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// The per-level tuning of the buildings: costs, times, XP and prerequisites
// by level, storage caps and field output. Pure lookups over constant tables;
// never instantiated.
class BuildingTuning {
  public:
    BuildingTuning() = delete;

    // One building's rows; the row of level L sits at index L - 1.
    using LevelRows = std::vector<BuildingLevelRow>;
    // Canonical building id to its rows, in a fixed order.
    using LevelTable = OrderedMap<QString, LevelRows>;
    // Resource id to the hourly output of one field; level L at index L - 1.
    using ProductionTable = OrderedMap<QString, std::array<int, 20>>;

    // The level table of the 25 canonical building ids: levels 1 to 20, and
    // 1 to 10 for `CourtOfShadows`. Built on first use (thread-safe), then
    // read-only for the rest of the run.
    static const LevelTable &LEVELS();

    // Capacity of one resource by storage level 0 to 20; level 0 is a village
    // without the storage building.
    static constexpr std::array<int, 21> STORAGE_CAPACITY = {
        1000,   1500,   2200,   3300,   5000,   7500,   11500,  18000,   30000,   50000,  100000,
        130000, 170000, 220000, 300000, 420000, 580000, 800000, 1100000, 1550000, 2100000};

    // Hourly output of one field by resource (`wood`, `clay`, `iron`, `food`)
    // and field level 1 to 20. Built on first use (thread-safe).
    static const ProductionTable &PRODUCTION_PER_FIELD();

    // The four plots of a field kind share one sequence of rows: `farm2` to
    // `farm4`, `lumber_mill2` to `lumber_mill4`, `iron_mine2` to `iron_mine4`
    // and `clay_pit2` to `clay_pit4` fold onto their base id. Every other id,
    // known or not, comes back unchanged (exact, case-sensitive match).
    static QString canonical_id(const QString &building_id);

    // A copy of the row for raising `building_id` (folded through
    // canonical_id) to `target_level`; empty when the building is unknown or
    // has no row at that level. The level is not clamped.
    static std::optional<BuildingLevelRow> level_data(const QString &building_id, int target_level);

    // The same row without a copy: a pointer into the constant table, or
    // nullptr where level_data is empty. Valid for the whole run.
    static const BuildingLevelRow *level_row(const QString &building_id, int target_level);

    // Capacity at a storage level, the level clamped to 0..20.
    static int storage_capacity(int level);

    // Hourly output of one field of `resource_id` at `level`, the level
    // clamped to 0..20; 0 at level 0 and below and for any other resource id.
    static double production(const QString &resource_id, int level);
};
