/*
 * Reads and writes one resource by its id through a single shared lookup, and compares or
 * subtracts all four at once.
 */
#include "rules/ResourceAmounts.h"

namespace {

// The pointer leads into `amounts` itself, so it is valid only as long as that record is. An
// unknown id gives null.
double *field(ResourceAmounts &amounts, const QString &resource_id) {
    if (resource_id == u"wood")
        return &amounts.wood;
    if (resource_id == u"clay")
        return &amounts.clay;
    if (resource_id == u"iron")
        return &amounts.iron;
    if (resource_id == u"food")
        return &amounts.food;
    return nullptr;
}

} // namespace

std::optional<double> resource_amount(const ResourceAmounts &amounts, const QString &resource_id) {
    // The cast lets the lookup serve const records too; the pointer is only read from.
    const double *value = field(const_cast<ResourceAmounts &>(amounts), resource_id);
    return value ? std::optional<double>(*value) : std::nullopt;
}

bool set_resource_amount(ResourceAmounts &amounts, const QString &resource_id, double value) {
    double *target = field(amounts, resource_id);
    if (!target)
        return false;
    *target = value;
    return true;
}

// An amount equal to the cost is enough.
bool covers(const ResourceAmounts &stock, const ResourceAmounts &cost) {
    return stock.wood >= cost.wood && stock.clay >= cost.clay && stock.iron >= cost.iron &&
           stock.food >= cost.food;
}

// Does no check of its own: a cost above the stock leaves a negative amount.
void pay(ResourceAmounts &stock, const ResourceAmounts &cost) {
    stock.wood -= cost.wood;
    stock.clay -= cost.clay;
    stock.iron -= cost.iron;
    stock.food -= cost.food;
}
