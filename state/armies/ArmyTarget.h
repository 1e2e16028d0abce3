#pragma once

#include "state/records/WorldCamp.h"
#include "state/records/WorldVillage.h"

#include <QPoint>
#include <QPointF>
#include <QString>

#include <optional>

// Where an army is sent: a site of the world map, an empty cell for a new
// camp, or a camp to support, attack or spy on. A target without a cell
// cannot be marched to.
struct ArmyTarget {
    QString id; // "" when the target has none
    QString name;
    std::optional<QPointF> pos;

    // A village or rebel of the world map.
    static ArmyTarget of_site(const WorldVillage &site);
    // The empty cell a camp is founded on: "camp_tile_<x>_<y>", "کمپ [x، y]".
    static ArmyTarget camp_tile(QPoint cell);
    // A camp to reinforce, named after its founder ("متحد" without one).
    static ArmyTarget camp_support(const WorldCamp &camp);
    // A camp to attack or spy on, named after its founder ("ناشناس" without one).
    static ArmyTarget camp_combat(const WorldCamp &camp);
};

// Empty land offered for a new camp: the camp tile's target, marked so the
// dispatch modal knows it founds a camp there.
struct CampTileTarget : ArmyTarget {
    bool is_camp_target = true;

    static CampTileTarget of_cell(QPoint cell) {
        CampTileTarget target;
        static_cast<ArmyTarget &>(target) = ArmyTarget::camp_tile(cell);
        return target;
    }
};
