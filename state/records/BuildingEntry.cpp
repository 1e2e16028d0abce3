/*
 * Defines the one building revision counter that all source files share.
 */
#include "state/records/BuildingEntry.h"

namespace BuildingRevision {

Counter g_counter{1};

} // namespace BuildingRevision
