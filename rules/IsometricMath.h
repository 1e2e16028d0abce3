#pragma once

#include <QPoint>
#include <QPointF>

#include <array>

// Arithmetic of a diamond-shaped grid: cells (grid units) to drawing
// positions (y grows downward) and back, a drawing order and cell outlines.
// Pure functions; never instantiated.
class IsometricMath {
  public:
    IsometricMath() = delete;

    static constexpr double TILE_WIDTH = 256.0;
    static constexpr double TILE_HEIGHT = 128.0;
    // Width and height of one diamond, the default of every operation.
    static constexpr QPointF TILE_SIZE{TILE_WIDTH, TILE_HEIGHT};

    // Centre of the cell's diamond.
    static QPointF grid_to_world(QPointF cell, QPointF tile_size = TILE_SIZE);

    // The whole cell whose diamond holds `point`, each component rounded
    // with halves away from zero. Components beyond the int range saturate;
    // a tile size with a zero or non-finite component, or a non-finite point,
    // gives the cell (0, 0).
    static QPoint world_to_grid(QPointF point, QPointF tile_size = TILE_SIZE);

    // Drawing-order key, smaller first: (x + y) * 1000 + local_offset_y, cut
    // toward zero. Saturates at the qint64 range; non-finite input gives 0.
    static qint64 cell_sort_key(QPointF cell, double local_offset_y = 0.0);

    // Corners of the cell's diamond: top, right, bottom, left.
    static std::array<QPointF, 4> diamond_points(QPointF cell, QPointF tile_size = TILE_SIZE);
};
