#pragma once

#include "rules/ResourceAmounts.h"
#include "rules/TroopCounts.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// Battle figures of a computer-run site, kept for its profile.
struct AiVillageStats {
    qint64 troops_lost = 0;
    qint64 victories = 0;
};

// The local battle state of a rebel site; the battles read and erase it.
struct AiVillageState {
    QString id;
    bool is_rebel = true;
    int rebel_level = 1;
    TroopCounts troops;
    ResourceAmounts resources{0.0, 0.0, 0.0, 0.0};
    // Added by the first spy fight at the site.
    std::optional<TroopCounts> wounded_spies;
    AiVillageStats stats;
};
