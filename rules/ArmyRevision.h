#pragma once

#include <atomic>
#include <cstdint>

// One number that moves whenever a troop count, an army list or a camp list
// may have changed anywhere in the game, so the totals read every frame (the
// header's power, the food upkeep) can be kept until it moves. The records
// move it themselves on every write access, construction and destruction:
// no caller can forget to. A write through a reference or an iterator held
// across a read of those totals is the one change it cannot see; take them
// afresh instead. The game's state lives on one thread, so a plain load and
// store is enough.
//
// The troops at home change with every trained unit while the armies and
// camps rarely do, so the village's own home troops move a counter of their
// own (`home()`) and the totals keep the far larger part over the armies.
namespace ArmyRevision {

using Counter = std::atomic<std::uint64_t>;

extern Counter g_counter;
extern Counter g_home_counter;

inline std::uint64_t current(const Counter &counter = g_counter) {
    return counter.load(std::memory_order_relaxed);
}

inline void bump(Counter &counter = g_counter) {
    counter.store(counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

inline std::uint64_t home() {
    return current(g_home_counter);
}

} // namespace ArmyRevision
