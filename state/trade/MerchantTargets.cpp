/*
 * Builds the list of villages the merchants may be sent to, from one of two sources: the rows of a
 * market record, or the members of an alliance matched with their profiles. Both builders skip
 * entries they cannot use and keep the source's order, and the lookup by id works on either list.
 */
#include "state/trade/MerchantTargets.h"

#include "state/core/ServerFields.h"

#include <algorithm>

namespace MerchantTargets {

std::vector<MerchantTarget> server_merchant_targets(const nlohmann::ordered_json &market) {
    std::vector<MerchantTarget> targets;
    for (const nlohmann::ordered_json &row : ServerFields::list(market, "targets")) {
        // A row that is not a record names no village to go to.
        if (!row.is_object())
            continue;
        MerchantTarget target;
        target.id = ServerFields::text(row, "id").value_or(QString());
        target.name = ServerFields::text(row, "name").value_or(QString());
        // A row without a position stays in the list with the target's default cell; only a
        // coordinate missing inside the position becomes 0.
        const auto position = row.find("position");
        if (position != row.end())
            target.pos = QPointF(ServerFields::number(*position, "x").value_or(0.0),
                                 ServerFields::number(*position, "y").value_or(0.0));
        target.server_row = row;
        targets.push_back(std::move(target));
    }
    return targets;
}

std::vector<MerchantTarget>
alliance_merchant_targets(const AllianceRecord &alliance,
                          const std::function<std::optional<PlayerProfile>(const QString &)> &profile_of) {
    std::vector<MerchantTarget> targets;
    for (const AllianceMember &member : alliance.members) {
        if (member.id.isEmpty() || member.id == u"player")
            continue;
        std::optional<PlayerProfile> profile = profile_of(member.id);
        if (!profile)
            continue;
        MerchantTarget target;
        target.id = member.id;
        target.name = profile->name;
        target.pos = profile->pos;
        // Moved last, because the name and position above are still read from the profile.
        target.profile = std::move(profile);
        targets.push_back(std::move(target));
    }
    return targets;
}

// A linear scan comparing ids exactly; an empty list gives false.
bool contains(const std::vector<MerchantTarget> &targets, const QString &target_id) {
    return std::any_of(targets.begin(), targets.end(),
                       [&](const MerchantTarget &target) { return target.id == target_id; });
}

} // namespace MerchantTargets
