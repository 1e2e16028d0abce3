/*
 * Sorts the sites into square chunks and collects those near the camera. Building fills the chunk
 * table and the span of occupied chunks together, and the query relies on both, so a site that is
 * added, removed or moved shows up correctly only after a new build. The query clips the camera's
 * box to that span, then walks either the box or the existing chunks, whichever are fewer, with
 * the same order of results. It selects whole chunks, so some returned sites may lie outside the
 * view.
 */
#include "map/VillageIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Plain division truncates toward zero and would put cells -9 to 9 all in chunk 0. With divisor
// 10, -1 gives quotient 0 and a remainder, so -1; -10 divides evenly and stays -1; -11 gives -2.
int floor_div(int value, int divisor) {
    const int quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// A camera coordinate's chunk, held to a range a chunk key can take.
int chunk_axis(double value) {
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (!std::isfinite(value))
        return 0;
    const double chunk = std::floor(value / VillageIndex::CHUNK_CELLS);
    constexpr double bound = double(std::numeric_limits<int>::max() / 4);
    return int(std::clamp(chunk, -bound, bound));
}

} // namespace

QPoint VillageIndex::chunk_key(QPoint cell) {
    return QPoint(floor_div(cell.x(), CHUNK_CELLS), floor_div(cell.y(), CHUNK_CELLS));
}

QPoint VillageIndex::chunk_of_point(QPointF point) {
    return QPoint(chunk_axis(point.x()), chunk_axis(point.y()));
}

// At zoom 1 a chunk is 640 pixels wide, so a diagonal of 2200 gives 3.44, rounded up to 4, plus 2:
// a radius of 6.
int VillageIndex::visible_chunk_radius(double view_diagonal_pixels, double zoom) {
    constexpr int widest = std::numeric_limits<int>::max() / 4;
    const double chunk_pixels = CELL_PIXELS * zoom * CHUNK_CELLS;
    // Written as a negation so that a NaN zoom is caught along with zero and negative ones.
    if (!(chunk_pixels > 0.0) || !std::isfinite(view_diagonal_pixels))
        return widest;
    const double chunks = std::ceil(std::max(view_diagonal_pixels, 0.0) / chunk_pixels);
    // Compared as doubles before the cast, so neither the cast nor the addition can overflow.
    return chunks >= double(widest - 2) ? widest : int(chunks) + 2;
}

void VillageIndex::build(const WorldVillageList &villages) {
    m_chunks.clear();
    bool first = true;
    for (const std::shared_ptr<WorldVillage> &village : villages) {
        if (!village)
            continue;
        const QPoint key = chunk_key(village->pos);
        m_chunks[key].push_back(village);
        // The span starts from a real key, not from (0, 0). With no sites it keeps old values,
        // which the query never reads because it returns first on an empty table.
        if (first) {
            m_min_chunk = m_max_chunk = key;
            first = false;
        } else {
            m_min_chunk = QPoint(std::min(m_min_chunk.x(), key.x()), std::min(m_min_chunk.y(), key.y()));
            m_max_chunk = QPoint(std::max(m_max_chunk.x(), key.x()), std::max(m_max_chunk.y(), key.y()));
        }
    }
}

// A look-up never inserts a chunk. The reference to a stored chunk holds only until the next
// build.
const WorldVillageList &VillageIndex::chunk(QPoint key) const {
    static const WorldVillageList none;
    const auto it = m_chunks.constFind(key);
    return it == m_chunks.constEnd() ? none : it.value();
}

WorldVillageList VillageIndex::visible_around(QPointF cam_pos, double view_diagonal_pixels,
                                              double zoom) const {
    WorldVillageList visible;
    if (m_chunks.isEmpty())
        return visible;
    const QPoint centre = chunk_of_point(cam_pos);
    const qint64 radius = visible_chunk_radius(view_diagonal_pixels, zoom);
    // Only the occupied span can hold anything; qint64 keeps centre +/- radius defined.
    const int first_x = int(std::max<qint64>(qint64(centre.x()) - radius, m_min_chunk.x()));
    const int last_x = int(std::min<qint64>(qint64(centre.x()) + radius, m_max_chunk.x()));
    const int first_y = int(std::max<qint64>(qint64(centre.y()) - radius, m_min_chunk.y()));
    const int last_y = int(std::min<qint64>(qint64(centre.y()) + radius, m_max_chunk.y()));
    if (first_x > last_x || first_y > last_y)
        return visible;

    // Two sites in chunks (0, 0) and (1000000, 0) can span 1000001 box chunks while the table
    // holds 2.
    const qint64 box_chunks = (qint64(last_x) - first_x + 1) * (qint64(last_y) - first_y + 1);
    if (box_chunks > qint64(m_chunks.size())) {
        // Sites spread far apart (server positions far outside the world):
        // visit only the chunks that exist, in the same order.
        std::vector<QPoint> keys;
        for (auto it = m_chunks.constBegin(); it != m_chunks.constEnd(); ++it) {
            const QPoint key = it.key();
            if (key.x() >= first_x && key.x() <= last_x && key.y() >= first_y && key.y() <= last_y)
                keys.push_back(key);
        }
        // QHash iterates in no fixed order; sorting by x, then y, matches the nested loops below.
        std::sort(keys.begin(), keys.end(),
                  [](QPoint a, QPoint b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
        for (const QPoint key : keys) {
            const WorldVillageList &entries = chunk(key);
            visible.insert(visible.end(), entries.begin(), entries.end());
        }
        return visible;
    }
    for (int cx = first_x; cx <= last_x; ++cx) {
        for (int cy = first_y; cy <= last_y; ++cy) {
            const WorldVillageList &entries = chunk(QPoint(cx, cy));
            visible.insert(visible.end(), entries.begin(), entries.end());
        }
    }
    return visible;
}
