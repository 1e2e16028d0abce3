/*
 * Projects grid cells to drawing positions along x - y and x + y, solves the same two equations to
 * get back, and saturates rather than overflows wherever a double becomes an integer.
 */
#include "rules/IsometricMath.h"

#include <cmath>
#include <limits>

namespace {

// A whole-valued double into an integer type without the undefined
// behaviour of an out-of-range conversion.
template <class Int> Int saturate(double whole) {
    if (std::isnan(whole))
        return 0;
    // The upper bound as a double is 2^31 or 2^63, one past the largest value.
    constexpr double upper = -static_cast<double>(std::numeric_limits<Int>::min());
    // The test includes equality because `upper` itself no longer fits, while the lower bound is a
    // representable value and needs only `<`.
    if (whole >= upper)
        return std::numeric_limits<Int>::max();
    if (whole < static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(whole);
}

bool usable(double value) {
    return std::isfinite(value) && value != 0.0;
}

} // namespace

QPointF IsometricMath::grid_to_world(QPointF cell, QPointF tile_size) {
    return {(cell.x() - cell.y()) * tile_size.x() / 2.0, (cell.x() + cell.y()) * tile_size.y() / 2.0};
}

QPoint IsometricMath::world_to_grid(QPointF point, QPointF tile_size) {
    if (!usable(tile_size.x()) || !usable(tile_size.y()) || !std::isfinite(point.x()) ||
        !std::isfinite(point.y()))
        return {0, 0};
    // Dividing by half a tile leaves nx = x - y and ny = x + y, so half their sum is x and half
    // their difference y. With the default tile, point (128, 64) gives nx = 1, ny = 1 and cell (1,
    // 0).
    const double nx = point.x() / (tile_size.x() / 2.0);
    const double ny = point.y() / (tile_size.y() / 2.0);
    return {saturate<int>(std::round((ny + nx) / 2.0)), saturate<int>(std::round((ny - nx) / 2.0))};
}

qint64 IsometricMath::cell_sort_key(QPointF cell, double local_offset_y) {
    // Cell (2, 3) with offset 40 gives 5040; an offset of 1000 or more would pass the next
    // diagonal.
    const double key = (cell.x() + cell.y()) * 1000.0 + local_offset_y;
    if (!std::isfinite(key))
        return 0;
    return saturate<qint64>(std::trunc(key));
}

std::array<QPointF, 4> IsometricMath::diamond_points(QPointF cell, QPointF tile_size) {
    const QPointF centre = grid_to_world(cell, tile_size);
    const double half_w = tile_size.x() / 2.0;
    const double half_h = tile_size.y() / 2.0;
    return {centre + QPointF(0.0, -half_h), centre + QPointF(half_w, 0.0), centre + QPointF(0.0, half_h),
            centre + QPointF(-half_w, 0.0)};
}
