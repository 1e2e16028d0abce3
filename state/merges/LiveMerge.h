#pragma once

#include <nlohmann/json.hpp>

struct GameContext;

// The five-second live payload over the local state: armies, merchants,
// resources, troops, XP and every running queue, between the village
// refreshes. It shares the watermark, the time conversions and the training
// merge with the village merge; a small drop of a resource (the production
// of a few seconds) is taken for clock drift and ignored.
namespace LiveMerge {

// A drop of at most this many seconds of production, plus a few units, is
// ignored.
inline constexpr double DRIFT_SECONDS = 20.0;
inline constexpr double DRIFT_UNITS = 5.0;

// The tolerated drop of a resource at `hourly` production.
double drift_tolerance(double hourly);

// Only a record is a live payload; anything else is ignored.
void apply(GameContext &context, const nlohmann::ordered_json &payload);

} // namespace LiveMerge
