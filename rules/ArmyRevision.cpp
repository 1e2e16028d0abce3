/*
 * Defines the two shared change counters, both starting from one.
 */
#include "rules/ArmyRevision.h"

namespace ArmyRevision {

Counter g_counter{1};
Counter g_home_counter{1};

} // namespace ArmyRevision
