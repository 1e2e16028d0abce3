#include "commerce/DailyMissionsRecords.h"

std::vector<DailyChest> DailyMissionsState::chests() const {
    // A chest's default id is its place in the track, which the plain list
    // reader does not know.
    const std::vector<JsonView> elements = list<JsonView>("chests");
    std::vector<DailyChest> chests;
    chests.reserve(elements.size());
    int position = 1;
    for (const JsonView &element : elements)
        chests.emplace_back(element.shared_node(), position++);
    return chests;
}
