/*
 * Builds dispatch targets from map sites, bare cells and camps. Camp targets keep the camp's own
 * id, by which send_army finds a camp to support.
 */
#include "state/armies/ArmyTarget.h"

namespace {

const QString CAMP_PREFIX = QStringLiteral("کمپ ");

} // namespace

ArmyTarget ArmyTarget::of_site(const WorldVillage &site) {
    return {site.id, site.name, QPointF(site.pos)};
}

ArmyTarget ArmyTarget::camp_tile(QPoint cell) {
    return {QStringLiteral("camp_tile_%1_%2").arg(cell.x()).arg(cell.y()),
            QStringLiteral("کمپ [%1، %2]").arg(cell.x()).arg(cell.y()), QPointF(cell)};
}

ArmyTarget ArmyTarget::camp_support(const WorldCamp &camp) {
    // The cell is passed on even when unset, and send_army then refuses the target.
    return {camp.id, CAMP_PREFIX + camp.founder_name.value_or(QStringLiteral("متحد")), camp.pos};
}

ArmyTarget ArmyTarget::camp_combat(const WorldCamp &camp) {
    return {camp.id, CAMP_PREFIX + camp.founder_name.value_or(QStringLiteral("ناشناس")), camp.pos};
}
