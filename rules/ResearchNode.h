#pragma once

#include "rules/OrderedMap.h"

#include <QList>
#include <QString>
#include <QStringList>

// One research of the evolution tree. It costs XP only, never resources.
struct ResearchNode {
    QString id;
    QString name;           // Persian display name
    int required_level = 0; // lowest House of Knowledge level that offers it
    // The tree's `requires` (a C++ keyword): research ids that must all be
    // completed first; a lock names the first one missing, in this order.
    QStringList requires_ids;
    int xp_cost = 0;
    int time = 0;   // base duration, seconds
    QString effect; // one Persian line saying what it does

    friend bool operator==(const ResearchNode &, const ResearchNode &) = default;
};

// Category id ("economy", "military", "intelligence", "progress") to its ten
// nodes, in the order the tree lays them out.
using ResearchTree = OrderedMap<QString, QList<ResearchNode>>;
