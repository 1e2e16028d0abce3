#pragma once

#include "rules/OrderedMap.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>

// One number that moves whenever a building level may have changed
// anywhere in the game, so the figures worked out from the levels every
// frame (the village's production and storage caps) can be kept until it
// moves. The levels move it themselves: no caller can forget to. The game's
// state lives on one thread, so a plain load and store is enough.
namespace BuildingRevision {

using Counter = std::atomic<std::uint64_t>;
extern Counter g_counter;

inline std::uint64_t current() {
    return g_counter.load(std::memory_order_relaxed);
}

inline void bump() {
    g_counter.store(g_counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

} // namespace BuildingRevision

// A building's level: reads as a plain int, and moves the building revision
// whenever it is written, and when one other than 0 is made or dropped (an
// entry added to or removed from a village, a village replaced), reached
// through whatever map, iterator or reference.
class BuildingLevel {
  public:
    // Explicit, so a level mixed with a plain int (in a ?: say) is an int.
    BuildingLevel() : m_level(0) {}
    explicit BuildingLevel(int level) : m_level(level) { note(); }
    BuildingLevel(const BuildingLevel &other) : m_level(other.m_level) { note(); }
    BuildingLevel &operator=(const BuildingLevel &other) { return *this = other.m_level; }
    BuildingLevel &operator=(int level) {
        BuildingRevision::bump();
        m_level = level;
        return *this;
    }
    ~BuildingLevel() { note(); }

    operator int() const { return m_level; }
    int value() const { return m_level; }
    BuildingLevel &operator+=(int step) { return *this = m_level + step; }
    BuildingLevel &operator-=(int step) { return *this = m_level - step; }
    BuildingLevel &operator++() { return *this += 1; }
    BuildingLevel &operator--() { return *this -= 1; }

  private:
    void note() const {
        if (m_level != 0)
            BuildingRevision::bump();
    }
    int m_level;
};

// One building of the village. Only `level` is read; an entry that came from
// the server keeps the keys we do not know so they travel back unchanged.
struct BuildingEntry {
    BuildingLevel level; // 0 = not built
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
};

// Building id to its entry, in the village's own order.
using BuildingMap = OrderedMap<QString, BuildingEntry>;
