#pragma once

struct GameContext;

// The march tick of the player's armies while signed out.
namespace ArmyMarches {

// Moves every army that is not done by the frame (× the clock's speed).
// An army that reaches its target either stays in a camp or turns home at
// once and has its mission resolved there; an army that reaches home hands
// over its troops, wounded, captives and loot. Armies are handled in the
// order they were sent, and finished ones leave the list at the end.
void update_armies(GameContext &context, double delta_seconds);

} // namespace ArmyMarches
