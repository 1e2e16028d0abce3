#pragma once

#include <QString>

#include <array>
#include <optional>

// The four resources. The village stock holds real numbers (production adds
// fractions every frame); costs, cargo and caps are whole numbers kept in the
// same record.
struct ResourceAmounts {
    double wood = 0.0;
    double clay = 0.0;
    double iron = 0.0;
    double food = 0.0;

    friend bool operator==(const ResourceAmounts &, const ResourceAmounts &) = default;
};

// Resource ids in their fixed order; the server and stored records use them.
inline constexpr std::array<const char *, 4> RESOURCE_IDS = {"wood", "clay", "iron", "food"};

// The amount of one resource by id; an unknown id has no amount.
std::optional<double> resource_amount(const ResourceAmounts &amounts, const QString &resource_id);

// Writes one resource by id; returns false (and changes nothing) for an unknown id.
bool set_resource_amount(ResourceAmounts &amounts, const QString &resource_id, double value);

// Whether the stock holds at least the cost of every resource.
bool covers(const ResourceAmounts &stock, const ResourceAmounts &cost);
// Takes the cost out of the stock; callers check `covers` first.
void pay(ResourceAmounts &stock, const ResourceAmounts &cost);
