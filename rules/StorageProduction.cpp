/*
 * Works out what a resource field yields per hour and what a storage holds at a given level. The
 * production table is computed from a base and a growth factor per resource, once, and then only
 * read. Levels outside the tables are clamped rather than refused.
 */
#include "rules/BuildingTuning.h"

#include <algorithm>
#include <cmath>

namespace {

struct FieldOutput {
    const char *resource_id;
    double base; // level 1, per hour
    double growth;
};

constexpr FieldOutput FIELD_OUTPUT[] = {
    {"wood", 120, 1.30},
    {"clay", 110, 1.31},
    {"iron", 100, 1.31},
    {"food", 150, 1.40},
};

BuildingTuning::ProductionTable build_production_table() {
    BuildingTuning::ProductionTable table;
    for (const FieldOutput &field : FIELD_OUTPUT) {
        // Index 0 is level 1, where the power is 1 and the base comes out unchanged. Wood at level
        // 2 is 120 * 1.30 = 156; clay is 144.1, stored as 144.
        std::array<int, 20> outputs{};
        // No exact product is a half, so the usual rounding is safe here.
        for (std::size_t i = 0; i < outputs.size(); ++i)
            outputs[i] =
                static_cast<int>(std::round(field.base * std::pow(field.growth, static_cast<double>(i))));
        table.insert({QString::fromLatin1(field.resource_id), outputs});
    }
    return table;
}

} // namespace

const BuildingTuning::ProductionTable &BuildingTuning::PRODUCTION_PER_FIELD() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const ProductionTable table = build_production_table();
    return table;
}

int BuildingTuning::storage_capacity(int level) {
    const int last = static_cast<int>(STORAGE_CAPACITY.size()) - 1;
    // Here the level is the index itself, so level 0 has its own entry, unlike in the production
    // table.
    return STORAGE_CAPACITY[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

double BuildingTuning::production(const QString &resource_id, int level) {
    const ProductionTable &table = PRODUCTION_PER_FIELD();
    const auto outputs = table.find(resource_id);
    if (outputs == table.end())
        return 0.0;
    // Level 25 counts as 20, and a negative level as 0, which yields nothing.
    const int clamped = std::clamp(level, 0, static_cast<int>(outputs->second.size()));
    if (clamped == 0)
        return 0.0;
    return outputs->second[static_cast<std::size_t>(clamped) - 1];
}
