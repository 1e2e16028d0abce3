#pragma once

#include "rules/OrderedMap.h"
#include "state/records/WeaponLevels.h"

#include <QString>

#include <cstdint>

class GameData;
struct GameState;

// The figures of each unit kind that the header's power and the food upkeep
// read for every army of every frame: the kind's weight on the 100 scale with
// the village's weapon level, and what it eats. They depend only on the
// kind, its weapon level and the tables, so there is one row per kind,
// rebuilt when the weapon levels or the tables change.
class UnitPowerTable {
  public:
    struct Row {
        double weight_out_of_100 = 0.0;
        double food_consume = 0.0;
    };

    // Brings the rows up to the village's weapon levels; a comparison of the
    // levels when nothing changed.
    void refresh(const GameData &data, const GameState &state);
    // Moves on every rebuild.
    std::uint64_t revision() const { return m_revision; }
    // The kind's row, null for an id outside the tables.
    const Row *find(const QString &unit_id) const {
        const auto it = m_rows.find(unit_id);
        return it == m_rows.end() ? nullptr : &it->second;
    }

  private:
    const GameData *m_data = nullptr;
    WeaponLevels m_levels;
    std::uint64_t m_revision = 0;
    OrderedMap<QString, Row> m_rows;
};
