#pragma once

#include "state/records/WorldVillage.h"

#include <QHash>
#include <QPoint>
#include <QPointF>

// A coarse spatial index of the map's sites: chunks of 10 x 10 cells, so the
// sites near the camera come from a few look-ups instead of a pass over the
// whole list.
class VillageIndex {
  public:
    static constexpr int CHUNK_CELLS = 10;
    // A cell's size on screen at zoom 1, in pixels.
    static constexpr double CELL_PIXELS = 64.0;

    // The chunk of a cell, dividing toward minus infinity: cell -1 lies in
    // chunk -1, cell 0 in chunk 0.
    static QPoint chunk_key(QPoint cell);
    // The chunk of a camera point.
    static QPoint chunk_of_point(QPointF point);
    // How many chunks around the centre a view must reach: the view's
    // diagonal in chunks, rounded up, plus 2.
    static int visible_chunk_radius(double view_diagonal_pixels, double zoom);

    // Rebuilds the chunks from the list; entries keep their list order
    // within a chunk.
    void build(const WorldVillageList &villages);
    const WorldVillageList &chunk(QPoint key) const;
    int chunk_count() const { return int(m_chunks.size()); }

    // The sites of every chunk within the radius of the camera's chunk,
    // chunk x outer, chunk y inner: the drawing order and the order of the
    // hit tests.
    WorldVillageList visible_around(QPointF cam_pos, double view_diagonal_pixels, double zoom) const;

  private:
    QHash<QPoint, WorldVillageList> m_chunks;
    // The span of chunks that hold anything, so a far-out view never walks
    // empty space.
    QPoint m_min_chunk;
    QPoint m_max_chunk;
};
