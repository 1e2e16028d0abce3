#pragma once

#include "state/armies/ArmyTarget.h"
#include "state/records/WorldVillage.h"

#include <nlohmann/json.hpp>

#include <memory>

// Where the dispatch modal sends an army, as its opener gave it: the army's
// target, and the map's own entry when the target is a site of the map (the
// entry itself, so the title's profile reads what the map shows now).
struct DispatchTarget : ArmyTarget {
    bool is_camp_target = false;
    bool is_camp_combat_target = false;
    std::shared_ptr<WorldVillage> site;

    // A village or rebel of the 2D map; none gives a target without id or cell.
    static DispatchTarget of_site(std::shared_ptr<WorldVillage> site);
    // A server row (the 3D map's villages and rebels): `id`, `name` and the
    // cell from `pos` ({x, y} or [x, y]) or else from the row's own `x` and
    // `y`. Keys of the wrong type count as missing.
    static DispatchTarget of_row(const nlohmann::ordered_json &row);

    // The title's name: "هدف" for a target without one.
    QString shown_name() const;
    // The record a profile opens on: the site's, or the id, name and cell.
    nlohmann::ordered_json profile_record() const;
};
