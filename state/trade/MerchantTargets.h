#pragma once

#include "state/records/AllianceRecord.h"
#include "state/records/MerchantTarget.h"
#include "state/records/PlayerProfile.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <vector>

// The villages the player's merchants may go to.
namespace MerchantTargets {

// The server's destinations: a copy of every row of the market record's
// `targets`, its cell taken from `position` (0 for a missing coordinate).
std::vector<MerchantTarget> server_merchant_targets(const nlohmann::ordered_json &market);

// The members of the player's alliance that have a profile, in member
// order; the player and members without an id are left out.
std::vector<MerchantTarget>
alliance_merchant_targets(const AllianceRecord &alliance,
                          const std::function<std::optional<PlayerProfile>(const QString &)> &profile_of);

bool contains(const std::vector<MerchantTarget> &targets, const QString &target_id);

} // namespace MerchantTargets
