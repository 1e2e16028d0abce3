#pragma once

#include "map/WorldTerrain.h"

#include <QColor>
#include <QHash>
#include <QPixmap>

class MapPictures;

// The small pictures a pass of the 2D map is stamped from, each drawn once
// for the zoom and then copied: a cell with its ground, the watchtower's
// tint and the grid's edges; a site's relation outline; a movement's dot.
//
// Qt's raster engine hands every shape of more than a few dozen spans to
// its thread pool and waits for it; a map frame of hundreds of outlines and
// long lines spent most of its time on those hand-overs. A copied picture
// never goes that way.
class MapSprites {
  public:
    // Where a cell's ground comes from: a terrain kind's picture (variant
    // >= 0), its flat colour (variant -1), or the ground beyond the world.
    struct Cell {
        TerrainType type = TerrainType::grass;
        int variant = -1;
        bool beyond_world = false;
        bool tinted = false; // inside the watchtower's sight
        bool grid = false;
    };

    explicit MapSprites(MapPictures &pictures) : m_pictures(pictures) {}

    // A cell's square of `side` (fractional) pixels, as a copy of whole
    // pixels at least `side` + the tiles' overlap wide; opaque.
    QPixmap cell(const Cell &cell, double side, double zoom);
    // The watchtower's tint alone, for the far zooms where the ground is
    // one scaled picture.
    QPixmap tint(double side);
    // A cell's outline 2 px inside its square, antialiased.
    QPixmap outline(const QColor &colour, double width, double side);
    // A filled disc with a ring of the same radius; centred on the
    // picture's centre.
    QPixmap dot(const QColor &fill, double radius, const QColor &ring, double ring_width);

    // The copies' size for a cell side: whole pixels, overlap included.
    static int cell_pixels(double side);
    int sprite_count() const { return int(m_cells.size() + m_sprites.size()); }

  private:
    QPixmap remember(const QString &key, QPixmap sprite);
    void paint_tint(QPainter &painter, double side) const;

    MapPictures &m_pictures;
    QHash<quint64, QPixmap> m_cells;
    QHash<QString, QPixmap> m_sprites;
};
