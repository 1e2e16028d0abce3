#pragma once

#include "kit/ShownAmount.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// What the top bar last wrote, so a frame formats a figure only when its
// value (or, for a stock, its shown form) has changed.
struct TopBarFigures {
    std::optional<qint64> cap;
    std::optional<qint64> food_cap;
    QString cap_text;
    QString food_cap_text;
    // Wood, clay, iron, food.
    std::array<ShownAmount, 4> stocks;
    std::optional<qint64> power;
    // The header's values, for the labels they were written into.
    std::optional<qint64> xp;
    std::optional<qint64> gold;
    const void *xp_label = nullptr;
    const void *gold_label = nullptr;
};
