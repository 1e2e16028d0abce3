#pragma once

#include <QString>

class GameManager;

// What the upgrade modal says a building does: its own description, then
// the effect at `level` beside the effect at the next level (never above
// `max_level`). Production for the resource fields, the bonus of the four
// boosters, or the building's own figures; nothing for a building with none.
// Composed from the game as it stands; it changes nothing.
QString building_effect_text(const GameManager &gm, const QString &building_id, int level, int max_level);
