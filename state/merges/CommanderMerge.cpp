/*
 * Lays the server's commander over a copy of the local one. `merged` first drops from the overlay
 * the keys that would undo local choices, then converts the revival time; `take_answer_equipped`
 * replaces the worn items alone.
 */
#include "state/merges/CommanderMerge.h"

#include "state/codec/JsonRead.h"
#include "state/codec/VillageCodecs.h"

#include <algorithm>

using namespace JsonRead;

namespace CommanderMerge {

CommanderState merged(const CommanderState &local, const nlohmann::ordered_json &server,
                      const ServerTime::Conversion &conversion) {
    if (!server.is_object())
        return local;
    // Keys too deep to copy are left out of the overlay.
    Json over;
    if (!copy_within_depth(server, over))
        over = unknown_keys(server, {});
    const Json &equipped = member(server, "equipped");
    if (equipped.is_object() && equipped.empty() && !local.equipped.empty())
        over.erase("equipped");
    if (!bool_or(member(server, "selected"), false) && local.selected) {
        over.erase("selected");
        over.erase("gender");
    }
    CommanderState commander = local;
    VillageCodecs::overlay_commander(commander, over);
    const auto revive_at = real(member(server, "revive_at"));
    // The status tested is the one after the overlay. With `revive_at` 1000 and a server clock of
    // 940000 ms, 60000 ms are left to stretch; a time already past counts as 0 left.
    if (commander.status == u"dead" && revive_at) {
        const double revive_unix_ms = *revive_at * 1000.0;
        const double left = std::max(revive_unix_ms - static_cast<double>(conversion.server_now), 0.0);
        commander.revive_at = conversion.now + conversion.stretch(left);
    }
    return commander;
}

void take_answer_equipped(CommanderState &commander, const nlohmann::ordered_json &server) {
    if (!server.is_object() || !server.contains("equipped") || !server["equipped"].is_object())
        return;
    // Emptied first, so items missing from the answer do not linger.
    commander.equipped.clear();
    VillageCodecs::overlay_commander(commander, Json{{"equipped", server["equipped"]}});
}

} // namespace CommanderMerge
