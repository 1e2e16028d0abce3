#pragma once

#include "map/MapCamera.h"
#include "map/MapDetail.h"
#include "map/MovementPaths.h"
#include "state/records/WorldVillage.h"
#include "worldmap/MapSprites.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QStaticText>

#include <optional>
#include <vector>

class GameManager;
class MapPictures;
class QPainter;
class WorldTerrain;

// What one pass of the 2D map reads. The game may be null (no game yet):
// then the terrain, grid, selection and sites are drawn, and nothing of the
// watchtower, the camps or the movements.
struct WorldMapScene {
    const MapCamera &camera;
    const WorldTerrain &terrain;
    // The sites near the camera, in drawing order, and the whole list (for
    // the own site's cell).
    const WorldVillageList &visible_villages;
    const WorldVillageList &villages;
    GameManager *game = nullptr;
    // The names' face; its size is set per zoom.
    QFont name_font;
};

// The 2D map's draw pass, back to front: ground, terrain, the watchtower's
// sight, the grid, the selection, the sites, the camps, the movements. It
// draws into any painter (the widget's, or an image's in tests) over the
// camera's view size, and records where each movement dot landed.
class WorldMapPainter {
  public:
    static constexpr double VILLAGE_VISUAL_SCALE = 2.0;
    static constexpr double VILLAGE_PRESSED_SCALE = 0.9;
    // A tile's square overlaps its neighbours by this much, so no seam shows.
    static constexpr double TILE_OVERLAP = 0.6;
    static constexpr double CAMP_VISUAL_SCALE = 1.55;

    explicit WorldMapPainter(MapPictures &pictures) : m_pictures(pictures), m_sprites(pictures) {}

    // One whole pass; `markers` is emptied and refilled in drawing order.
    void paint(QPainter &painter, const WorldMapScene &scene, std::vector<MovementMarker> &markers);

    // The cells a pass covers: the view plus a border of one cell.
    struct CellRange {
        int first_x = 0;
        int last_x = -1;
        int first_y = 0;
        int last_y = -1;
    };
    static CellRange cell_range(const MapCamera &camera);
    // A cell's square on screen.
    static QRectF cell_rect(const MapCamera &camera, QPoint cell);
    // The terrain's flat colours are kept as a picture; after the terrain
    // cache changes, this makes the next pass read it again.
    void invalidate_terrain() { m_flat_source = nullptr; }
    // The stamps drawn so far for the zooms seen (see MapSprites).
    int sprite_count() const { return m_sprites.sprite_count(); }

  private:
    // The ground, the watchtower's tinted cells and the grid, stamped cell
    // by cell (far out: one scaled picture and the tints).
    void draw_terrain(QPainter &painter, const WorldMapScene &scene, const CellRange &range,
                      const MapDetail &detail);
    void draw_watchtower_rings(QPainter &painter, const WorldMapScene &scene);
    void draw_selection(QPainter &painter, const WorldMapScene &scene, const MapDetail &detail);
    void draw_villages(QPainter &painter, const WorldMapScene &scene, const MapDetail &detail);
    void draw_camps(QPainter &painter, const WorldMapScene &scene, const MapDetail &detail);
    void draw_movements(QPainter &painter, const WorldMapScene &scene, std::vector<MovementMarker> &markers);
    void draw_name_plate(QPainter &painter, const QFont &font, const QString &text, QPointF centre);
    // The dashed path and its dot; returns the dot's pixel.
    QPointF draw_movement_marker(QPainter &painter, const MapCamera &camera, QPointF start, QPointF end,
                                 double t, const QColor &colour);

    // The ground of every cell in its flat colour, one pixel a cell: far
    // out the terrain is this one picture, scaled.
    const QImage &flat_terrain(const WorldTerrain &terrain);
    // A name laid out once per size.
    struct NamePlate {
        QStaticText text;
        double width = 0.0;
    };
    const NamePlate &name_plate(const QFont &font, const QString &text);

    // Where the watchtower looks from and how far; none without a game or
    // a watchtower.
    struct Sight {
        QPoint home;
        double range = 0.0;
        bool covers(int x, int y) const;
    };
    static std::optional<Sight> sight(const WorldMapScene &scene);

    MapPictures &m_pictures;
    MapSprites m_sprites;
    QImage m_flat_terrain;
    const WorldTerrain *m_flat_source = nullptr;
    QHash<QString, NamePlate> m_name_plates;
    QFont m_name_plate_font;
};
