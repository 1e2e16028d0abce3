/*
 * Works out the ground of each world cell from a layout picture and chooses the tile picture to
 * draw there. The picture is loaded or set first, then the cache build classifies its pixels once;
 * terrain_tile() reads only that cache, so a new picture has no effect there until the cache is
 * built again. get_tile_type_cached() reads the picture directly on each call. The lists of tile
 * pictures are a separate state, filled by load_terrain_variations() and needed before a variation
 * can be chosen.
 */
#include "map/WorldTerrain.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

struct LayoutColour {
    TerrainType type;
    int red;
    int green;
    int blue;
};

// The painter's palette of the layout picture, in tie-breaking order. The
// "desert" key colour is a green; it is only a key, never drawn.
constexpr std::array<LayoutColour, 4> LAYOUT_COLOURS = {{
    {TerrainType::water, 0, 162, 232},
    {TerrainType::grass, 181, 230, 29},
    {TerrainType::desert, 34, 177, 76},
    {TerrainType::rocky, 200, 191, 231},
}};

// The order in which the tile pictures are looked for.
constexpr std::array<TerrainType, 4> PICTURE_SEARCH_ORDER = {TerrainType::grass, TerrainType::desert,
                                                             TerrainType::rocky, TerrainType::water};

constexpr int NUMBERED_TERRAIN_PICTURES = 9;
constexpr int NUMBERED_ISOMETRIC_PICTURES = 6;

// The slot of a kind in terrain_variations_. A value outside the enum falls to the grass slot, so
// the index always stays below 4.
std::size_t type_index(TerrainType type) {
    switch (type) {
    case TerrainType::water:
        return 0;
    case TerrainType::desert:
        return 2;
    case TerrainType::rocky:
        return 3;
    case TerrainType::grass:
    default:
        return 1;
    }
}

// Both limits belong to the world, which is why a side has 201 cells and not 200.
bool inside_world(int x, int y) {
    return x >= -WorldTerrain::WORLD_LIMIT && x <= WorldTerrain::WORLD_LIMIT &&
           y >= -WorldTerrain::WORLD_LIMIT && y <= WorldTerrain::WORLD_LIMIT;
}

// Frame 500 gives cell 0 and frame 450 gives -50. Frame 620 gives 120, which is outside the world,
// so callers cannot take the result for a valid cell.
int cell_axis_from_frame(std::optional<qint64> value) {
    constexpr qint64 centre = 500;
    // Out-of-frame server values still give a cell; the clamp only keeps the
    // subtraction and the narrowing defined.
    const qint64 frame =
        std::clamp<qint64>(value.value_or(centre), qint64(INT_MIN) + centre, qint64(INT_MAX) + centre);
    return int(frame - centre);
}

// One channel of a bilinear sample between four neighbours.
int blend(int top_left, int top_right, int bottom_left, int bottom_right, double fx, double fy) {
    // With weights from 0 to 1 the result lies between the smallest and largest neighbour, so a
    // channel stays in 0..255.
    const double top = top_left + (top_right - top_left) * fx;
    const double bottom = bottom_left + (bottom_right - bottom_left) * fx;
    return int(std::round(top + (bottom - top) * fy));
}

// Where destination pixel `d` samples the source, its centre mapped onto the
// source's centres, held inside the picture.
double source_position(int d, int source_size, int target_size) {
    // Shrinking 402 pixels to 201 puts target 0 at 0.5 * 2 - 0.5 = 0.5, halfway between source
    // pixels 0 and 1. Enlarging 100 to 201 gives about -0.25, which the clamp raises to 0.
    const double position = (d + 0.5) * double(source_size) / double(target_size) - 0.5;
    return std::clamp(position, 0.0, double(source_size - 1));
}

} // namespace

// These words also form the isometric picture paths in terrain_picture_paths(), so changing one
// changes which files are looked for.
QString terrain_type_name(TerrainType type) {
    switch (type) {
    case TerrainType::water:
        return QStringLiteral("water");
    case TerrainType::desert:
        return QStringLiteral("desert");
    case TerrainType::rocky:
        return QStringLiteral("rocky");
    case TerrainType::grass:
    default:
        return QStringLiteral("grass");
    }
}

QPoint WorldTerrain::home_cell(std::optional<qint64> mapX, std::optional<qint64> mapY) {
    return QPoint(cell_axis_from_frame(mapX), cell_axis_from_frame(mapY));
}

TerrainType WorldTerrain::classify_layout_colour(QRgb colour) {
    const int red = qRed(colour);
    const int green = qGreen(colour);
    const int blue = qBlue(colour);
    TerrainType best = LAYOUT_COLOURS[0].type;
    int best_distance = INT_MAX;
    for (const LayoutColour &reference : LAYOUT_COLOURS) {
        const int dr = red - reference.red;
        const int dg = green - reference.green;
        const int db = blue - reference.blue;
        // At most 3 * 255 * 255 = 195075, well within int. Black, for instance, is 80068 from
        // water, 86502 from grass, 38261 from desert and 129842 from rocky, so it counts as
        // desert.
        const int distance = dr * dr + dg * dg + db * db;
        // The strict comparison lets the earlier entry win a tie, so the order of the table
        // matters.
        if (distance < best_distance) {
            best_distance = distance;
            best = reference.type;
        }
    }
    return best;
}

bool WorldTerrain::load_map_image() {
    return load_map_image(QStringLiteral(":/") + QLatin1String(LAYOUT_PICTURE_PATH));
}

bool WorldTerrain::load_map_image(const QString &path) {
    // Dropped first, so a failed load does not leave the previous picture in place. The tile cache
    // is not touched.
    map_image_ = QImage();
    if (!QFile::exists(path))
        return false;
    set_map_image(QImage(path));
    // A file that exists but cannot be decoded yields a null image, which passes through the
    // scaling as null and is reported here.
    return !map_image_.isNull();
}

void WorldTerrain::set_map_image(const QImage &picture) {
    map_image_ = scale_to_world(picture);
}

QImage WorldTerrain::scale_to_world(const QImage &picture) {
    if (picture.isNull())
        return QImage();
    // The scan lines are read below as QRgb values, which needs this 32-bit layout.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    if (source.width() == WORLD_SIZE && source.height() == WORLD_SIZE)
        return source;

    QImage scaled(WORLD_SIZE, WORLD_SIZE, QImage::Format_ARGB32);
    const int width = source.width();
    const int height = source.height();
    for (int dy = 0; dy < WORLD_SIZE; ++dy) {
        const double sy = source_position(dy, height, WORLD_SIZE);
        const int y0 = int(sy);
        // On the last row both neighbours are the same row, so nothing is read past the picture;
        // this also covers a picture one pixel high.
        const int y1 = std::min(y0 + 1, height - 1);
        const double fy = sy - y0;
        const auto *row0 = reinterpret_cast<const QRgb *>(source.constScanLine(y0));
        const auto *row1 = reinterpret_cast<const QRgb *>(source.constScanLine(y1));
        auto *out = reinterpret_cast<QRgb *>(scaled.scanLine(dy));
        for (int dx = 0; dx < WORLD_SIZE; ++dx) {
            const double sx = source_position(dx, width, WORLD_SIZE);
            const int x0 = int(sx);
            const int x1 = std::min(x0 + 1, width - 1);
            const double fx = sx - x0;
            const QRgb a = row0[x0], b = row0[x1], c = row1[x0], d = row1[x1];
            out[dx] = qRgba(blend(qRed(a), qRed(b), qRed(c), qRed(d), fx, fy),
                            blend(qGreen(a), qGreen(b), qGreen(c), qGreen(d), fx, fy),
                            blend(qBlue(a), qBlue(b), qBlue(c), qBlue(d), fx, fy),
                            blend(qAlpha(a), qAlpha(b), qAlpha(c), qAlpha(d), fx, fy));
        }
    }
    return scaled;
}

TerrainType WorldTerrain::get_tile_type_cached(int x, int y) const {
    if (map_image_.isNull() || !inside_world(x, y))
        return TerrainType::grass;
    // The shift maps cell (-100, -100) to pixel (0, 0) and cell (0, 0) to pixel (100, 100). It
    // relies on the picture being WORLD_SIZE a side, which set_map_image() ensures.
    return classify_layout_colour(map_image_.pixel(x + WORLD_LIMIT, y + WORLD_LIMIT));
}

// Row by row: (-100, -100) is 0, (0, 0) is 100 * 201 + 100 = 20200 and (100, 100) is 40400, the
// last. The cell must be inside the world, as nothing is checked here.
std::size_t WorldTerrain::cell_index(int x, int y) {
    return std::size_t(y + WORLD_LIMIT) * WORLD_SIZE + std::size_t(x + WORLD_LIMIT);
}

void WorldTerrain::build_terrain_cache() {
    terrain_tiles_.assign(std::size_t(WORLD_SIZE) * WORLD_SIZE, TerrainType::grass);
    for (int y = -WORLD_LIMIT; y <= WORLD_LIMIT; ++y) {
        for (int x = -WORLD_LIMIT; x <= WORLD_LIMIT; ++x)
            terrain_tiles_[cell_index(x, y)] = get_tile_type_cached(x, y);
    }
    // Has to follow the full pass, which would otherwise overwrite the grass.
    for (int y = -2; y <= 2; ++y) {
        for (int x = -2; x <= 2; ++x) {
            TerrainType &tile = terrain_tiles_[cell_index(x, y)];
            if (tile != TerrainType::water)
                tile = TerrainType::grass;
        }
    }
}

TerrainType WorldTerrain::terrain_tile(int x, int y) const {
    if (terrain_tiles_.empty() || !inside_world(x, y))
        return TerrainType::grass;
    return terrain_tiles_[cell_index(x, y)];
}

QStringList WorldTerrain::terrain_picture_paths(TerrainType type, const AssetExists &exists) {
    QStringList found;
    // Calling an empty std::function throws, so no test means no pictures.
    if (!exists)
        return found;
    const QString name = terrain_type_name(type);
    const QString word = type == TerrainType::rocky ? QStringLiteral("mountain") : name;

    for (int number = 1; number <= NUMBERED_TERRAIN_PICTURES; ++number) {
        const QString path = QStringLiteral("Assets/Images/Map/Terrain/%1_%2.png")
                                 .arg(word, QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')));
        // Numbers after a gap are ignored: with 01, 02 and 04 present, only the first two are
        // used.
        if (!exists(path))
            break;
        found.append(path);
    }
    // The sets are never mixed; one numbered picture is enough to skip the later places.
    if (!found.isEmpty())
        return found;

    const QString single = QStringLiteral("Assets/Images/Map/%1.png").arg(word);
    if (exists(single))
        return {single};

    for (int number = 1; number <= NUMBERED_ISOMETRIC_PICTURES; ++number) {
        const QString path = QStringLiteral("Assets/Images/Map/Isometric/terrain/%1_%2.png")
                                 .arg(name, QString::number(number));
        if (!exists(path))
            break;
        found.append(path);
    }
    return found;
}

void WorldTerrain::load_terrain_variations(const AssetExists &exists) {
    // Each kind's list is replaced, so a second call drops what the first one found.
    for (TerrainType type : PICTURE_SEARCH_ORDER)
        terrain_variations_[type_index(type)] = terrain_picture_paths(type, exists);
}

const QStringList &WorldTerrain::terrain_variations(TerrainType type) const {
    return terrain_variations_[type_index(type)];
}

// Int inputs keep the 64-bit products far from overflow, and the result is never negative, so a
// remainder of it is a valid index.
qint64 WorldTerrain::tile_variation_hash(int x, int y) {
    const qint64 mixed = (qint64(x) * 73856093) ^ (qint64(y) * 19349663) ^ qint64(83492791);
    return mixed < 0 ? -mixed : mixed;
}

std::optional<QString> WorldTerrain::_get_tile_variation(TerrainType type, int x, int y) const {
    const QStringList &pictures = terrain_variations(type);
    if (pictures.isEmpty())
        return std::nullopt;
    if (pictures.size() == 1)
        return pictures.front();
    // Cell (0, 0) hashes to 83492791; with 4 pictures the remainder is 3, the last one. The choice
    // depends on the list's size, so adding a picture reshuffles the cells.
    return pictures.at(qsizetype(tile_variation_hash(x, y) % pictures.size()));
}

// Separate from the layout palette: changing a colour here alters the drawing but not how cells
// are classified. Only water has the same value in both.
QColor WorldTerrain::_terrain_map_color(TerrainType type) {
    switch (type) {
    case TerrainType::water:
        return QColor(0, 162, 232);
    case TerrainType::rocky:
        return QColor(165, 155, 140);
    case TerrainType::desert:
        return QColor(225, 185, 115);
    case TerrainType::grass:
    default:
        return QColor(120, 185, 45);
    }
}
