/*
 * Answers the rules' questions about completed researches and building levels through the host,
 * with false and 0 while no game exists.
 */
#include "rules/GameFormulas.h"

#include "rules/FormulaHost.h"

GameFormulas::GameFormulas(FormulaHost &gm, const GameData &data) : gm(gm), game_data(data) {}

bool GameFormulas::has_research(const QString &research_id) const {
    return gm.has_state() && gm.research_completed(research_id);
}

int GameFormulas::building_level(const QString &building_id) const {
    return gm.has_state() ? gm.building_level(building_id) : 0;
}
