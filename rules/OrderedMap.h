#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <tsl/ordered_map.h>

// Qt's qHash is seeded per process; the map's order never depends on it, but
// a fixed hash keeps iteration-independent lookups reproducible in benchmarks.
struct QStringKeyHash {
    std::size_t operator()(const QString &key) const noexcept { return qHash(key, 0); }
};

// Keyed records whose insertion order the game relies on (troop counts,
// queues by building, tables listed in order). Write through `it.value()`;
// `it->second` is const. Erase is O(n) and invalidates references, so shared
// records live behind std::shared_ptr, never as references into the map.
template <class Key, class Value>
using OrderedMap =
    tsl::ordered_map<Key, Value,
                     std::conditional_t<std::is_same_v<Key, QString>, QStringKeyHash, std::hash<Key>>>;
