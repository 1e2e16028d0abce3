#pragma once

#include "map/WorldTerrain.h"
#include "rules/TroopCounts.h"
#include "state/records/WorldVillage.h"

#include <QPoint>
#include <QRandomGenerator>
#include <QtGlobal>

#include <memory>
#include <vector>

class GameData;

// Which cells of the world already hold a site. Cells outside the world are
// never free, so they need no mark.
class OccupiedCells {
  public:
    OccupiedCells();
    void mark(QPoint cell);
    bool is_occupied(QPoint cell) const;

  private:
    std::vector<bool> m_cells;
};

// Makes the rebels of the local world: a free land cell, a level that falls
// from the centre to the rim, and a garrison worth about the level's power.
class RebelGenerator {
  public:
    static constexpr int PLACEMENT_TRIES = 250;
    static constexpr double REBEL_POWER_GROWTH = 1.45;

    RebelGenerator(const GameData &data, const WorldTerrain &terrain, QRandomGenerator &random)
        : m_data(data), m_terrain(terrain), m_random(random) {}

    // 0 at the centre, 1 at the corners.
    static double distance_ratio(QPoint cell);
    // The level of a rebel at the cell for a jitter of -2..2: strongest near
    // the centre (at least 17 within about 17 cells), weakest at the rim (at
    // most 3 beyond about 124 cells).
    static int rebel_level_for(QPoint cell, int jitter);
    // The garrison's target power (on the scale where the weakest unit is 1)
    // runs from this minimum to 1.32 times it.
    static double rebel_power_minimum(int level);
    static double rebel_power_maximum(int level) { return rebel_power_minimum(level) * 1.32; }

    // A garrison of non-spy units worth about the target on the weakest-unit scale.
    TroopCounts _compose_rebel_troops(double target_power);
    // A new rebel on a free land cell, taking the counter's next id and
    // marking its cell; null when 250 tries find no such cell.
    std::shared_ptr<WorldVillage> _create_random_rebel(OccupiedCells &occupied, qint64 &next_rebel_id);

  private:
    const GameData &m_data;
    const WorldTerrain &m_terrain;
    QRandomGenerator &m_random;
};
