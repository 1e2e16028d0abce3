#pragma once

#include "rules/ResourceAmounts.h"

#include <QStringList>

#include <cstdint>

class GameFormulas;
struct GameState;

// The village's own hourly production of each resource and its storage
// caps, the figures every frame's tick and the top bar read. They follow
// from the building levels and the completed researches alone, so they are
// kept and worked out again only when one of those changed: a level moves
// the building revision, and the research list is held shared with the
// state's, so it stays the same list until the state's is written to. The
// food upkeep is kept apart, behind the army revision (ArmyTotals).
// Commander items lend the army its figures, never the village's economy.
class EconomyFigures {
  public:
    struct Figures {
        ResourceAmounts production_per_hour;
        ResourceAmounts caps;
    };

    // The figures of `state`, as `formulas` (which read that state) give them.
    const Figures &figures(const GameState &state, const GameFormulas &formulas);

  private:
    bool is_current(const GameState &state);

    const GameState *m_state = nullptr;
    std::uint64_t m_building_revision = 0;
    QStringList m_researches;
    Figures m_figures;
};
