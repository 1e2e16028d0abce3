/*
 * Finds entries in the header's constant tables by linear scan and exact, case-sensitive match; an
 * unknown node yields nullopt, not a default point.
 */
#include "rules/VillageLayout.h"

namespace village_layout {

std::optional<QPointF> resource_point(QStringView node) {
    for (const NamedPoint &entry : RESOURCE_BUILDING_LAYOUT) {
        if (node == QLatin1StringView(entry.node))
            return entry.point;
    }
    return std::nullopt;
}

bool is_fixed_building(QStringView building_id) {
    // RESOURCE_FIELDS doesn't list the town hall, so it needs its own test.
    if (building_id == u"town_hall")
        return true;
    for (const FieldNode &field : RESOURCE_FIELDS) {
        if (building_id == QLatin1StringView(field.building_id))
            return true;
    }
    return false;
}

} // namespace village_layout
