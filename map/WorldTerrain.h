#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The ground kinds a world cell can have; nothing else ever reaches a cell.
enum class TerrainType { water, grass, desert, rocky };

// "water", "grass", "desert", "rocky".
QString terrain_type_name(TerrainType type);

// Answers whether a packaged picture exists at a path written as
// "Assets/Images/...". The map passes its own loader's test; tests pass a set.
using AssetExists = std::function<bool(const QString &path)>;

// The world's cells and the ground under them, shared by the 2D and the 3D
// map. A cell (x, y) runs from -WORLD_LIMIT to WORLD_LIMIT on both axes, y
// growing downward like the rows of the layout picture. No widgets here: the
// maps draw from what this holds.
class WorldTerrain {
  public:
    static constexpr int WORLD_LIMIT = 100;
    static constexpr int WORLD_SIZE = 2 * WORLD_LIMIT + 1;
    // Stands for "no cell at all" (no selection, nothing found).
    static constexpr QPoint NO_CELL{99999, 99999};

    static constexpr const char *LAYOUT_PICTURE_PATH = "Assets/Images/Map/world_map_layout.png";

    // The village's stored position lives in a 0..1000 frame centred on 500;
    // a missing value counts as 500, so the home is then the world's centre.
    static QPoint home_cell(std::optional<qint64> mapX, std::optional<qint64> mapY);

    // The layout rule shared by both maps: the nearest of the four reference
    // colours by squared RGB distance (alpha ignored); on a tie the type that
    // comes first (water, grass, desert, rocky) wins.
    static TerrainType classify_layout_colour(QRgb colour);

    // The packaged layout picture, scaled to WORLD_SIZE a side. Returns false
    // and leaves the picture absent when the asset is missing or unreadable.
    bool load_map_image();
    // The same from another path (a resource ":/..." or a file).
    bool load_map_image(const QString &path);
    // Takes a picture already in memory (scaled the same way); a null image
    // leaves the picture absent.
    void set_map_image(const QImage &picture);
    // Null while there is no layout picture.
    const QImage &map_image() const { return map_image_; }

    // Bilinear scaling to WORLD_SIZE x WORLD_SIZE, sampling at pixel centres;
    // a picture of that size comes back unchanged.
    static QImage scale_to_world(const QImage &picture);

    // The cell's ground straight from the layout picture: grass without a
    // picture or outside the world. Ignores the cache's grass square.
    TerrainType get_tile_type_cached(int x, int y) const;

    // Classifies every cell once, then turns the land around the home
    // square (-2..2 on both axes) into grass so the start never sits in
    // desert or rock; water there stays water.
    void build_terrain_cache();
    // The cached ground of a cell; grass outside the world or before the
    // cache is built.
    TerrainType terrain_tile(int x, int y) const;

    // Where the tile pictures of one ground kind are looked for, in order:
    // the numbered Terrain set (01..09, stopping at the first gap), else the
    // single picture, else the numbered isometric set (1..6). Rock is
    // "mountain" in the first two and "rocky" in the third.
    static QStringList terrain_picture_paths(TerrainType type, const AssetExists &exists);
    // Fills the per-kind picture lists by that search.
    void load_terrain_variations(const AssetExists &exists);
    const QStringList &terrain_variations(TerrainType type) const;

    // The stable per-cell hash that spreads the variants over the world.
    static qint64 tile_variation_hash(int x, int y);
    // The path of the cell's tile picture, or none when the kind has none.
    std::optional<QString> _get_tile_variation(TerrainType type, int x, int y) const;

    // The flat colour a kind is drawn in when it has no picture.
    static QColor _terrain_map_color(TerrainType type);

  private:
    static std::size_t cell_index(int x, int y);

    QImage map_image_;
    std::vector<TerrainType> terrain_tiles_;
    std::array<QStringList, 4> terrain_variations_;
};
