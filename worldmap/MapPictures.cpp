/*
 * Loads the map's tile and entity pictures and hands out square copies at the side asked for.
 * load_textures fills the sources, tile_variant picks a picture for a cell, and tile and entity
 * fetch the copy through scaled, which keeps it for the next call. Replacing a source empties
 * those copies, because their keys name a slot and not the picture in it. A missing picture shows
 * as a null image, variant -1 or a null pixmap.
 */
#include "worldmap/MapPictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// Every zoom step of a glide asks for new sizes; past this many copies the
// old sizes go.
constexpr int SCALED_LIMIT = 256;
// Sets a bit above the tile keys, which are type * 256 + variant: type 2, variant 3 is 0x203,
// while entity 2 is 0x10002. This holds as long as type and variant stay below 256.
constexpr quint32 ENTITY_KEY = 0x10000;

QImage read_image(const QString &path) {
    QImage image(path);
    if (image.isNull())
        return {};
    // Both formats use 32 bits a pixel, which is what lets fully_opaque read a row as QRgb values.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

// Goes by the pixels, not the format: a picture with an alpha channel still counts as opaque when
// each alpha is 255.
bool fully_opaque(const QImage &image) {
    if (!image.hasAlphaChannel())
        return true;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) != 255)
                return false;
        }
    }
    return true;
}

} // namespace

// Tries the built-in resources, then the path as given, then the program's own folder. A picture
// that exists but does not decode passes the search on; the last place's result is returned even
// if null.
QImage MapPictures::_safe_load_texture(const QString &path, const AssetExists &exists) {
    if (path.isEmpty())
        return {};
    // `exists` replaces only the test for the resource and gets the path without the ":/" prefix.
    const bool packed = exists ? exists(path) : QFile::exists(QStringLiteral(":/") + path);
    if (packed) {
        QImage image = read_image(QStringLiteral(":/") + path);
        if (!image.isNull())
            return image;
    }
    if (QFile::exists(path)) {
        QImage image = read_image(path);
        if (!image.isNull())
            return image;
    }
    const QString beside = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(path);
    if (QFile::exists(beside))
        return read_image(beside);
    return {};
}

void MapPictures::load_textures(const WorldTerrain &terrain, const AssetExists &exists) {
    for (const TerrainType type :
         {TerrainType::grass, TerrainType::desert, TerrainType::rocky, TerrainType::water}) {
        std::vector<QImage> pictures;
        // Failed loads go in as null images, and set_tile_pictures drops them.
        for (const QString &path : terrain.terrain_variations(type))
            pictures.push_back(_safe_load_texture(path, exists));
        set_tile_pictures(type, pictures);
    }
    set_entity_picture(Entity::village_player,
                       _safe_load_texture(QString::fromLatin1(VILLAGE_PLAYER_PATH), exists));
    set_entity_picture(Entity::village_enemy,
                       _safe_load_texture(QString::fromLatin1(VILLAGE_ENEMY_PATH), exists));
    set_entity_picture(Entity::rebel, _safe_load_texture(QString::fromLatin1(REBEL_PATH), exists));
    set_entity_picture(Entity::camp, _safe_load_texture(QString::fromLatin1(CAMP_PATH), exists));
}

void MapPictures::set_tile_pictures(TerrainType type, const std::vector<QImage> &pictures) {
    std::vector<Source> &tiles = m_tiles[std::size_t(type)];
    tiles.clear();
    // A picture that does not read only shortens the list, as a missing
    // file does.
    for (const QImage &picture : pictures) {
        // Dropping one moves the later variants down: if the second of three does not read, the
        // third becomes variant 1.
        if (!picture.isNull())
            tiles.push_back(Source{picture, fully_opaque(picture)});
    }
    m_scaled.clear();
}

void MapPictures::set_entity_picture(Entity entity, const QImage &picture) {
    m_entities[std::size_t(entity)] = picture;
    m_scaled.clear();
}

int MapPictures::tile_variant(TerrainType type, int x, int y) const {
    const qint64 count = qint64(m_tiles[std::size_t(type)].size());
    if (count == 0)
        return -1;
    // The remainder is a valid index into the list and depends on its length, so a shorter list
    // can change which picture a cell shows.
    return count == 1 ? 0 : int(WorldTerrain::tile_variation_hash(x, y) % count);
}

bool MapPictures::tile_is_opaque(TerrainType type, int variant) const {
    const std::vector<Source> &tiles = m_tiles[std::size_t(type)];
    return variant >= 0 && variant < int(tiles.size()) && tiles[std::size_t(variant)].opaque;
}

QPixmap MapPictures::tile(TerrainType type, int variant, int side) {
    const std::vector<Source> &tiles = m_tiles[std::size_t(type)];
    if (variant < 0 || variant >= int(tiles.size()))
        return {};
    return scaled((quint32(type) << 8) | quint32(variant), tiles[std::size_t(variant)], side);
}

QPixmap MapPictures::entity(Entity entity, int side) {
    const QImage &image = m_entities[std::size_t(entity)];
    if (image.isNull())
        return {};
    // scaled does not look at the opaque flag, so false will do here.
    return scaled(ENTITY_KEY | quint32(entity), Source{image, false}, side);
}

QPixmap MapPictures::scaled(quint32 source_key, const Source &source, int side) {
    // A side of 0 or less would give a null image, so the smallest copy is 1 x 1.
    side = std::max(side, 1);
    // The source takes the high 32 bits and the side the low ones: tile 0x203 at side 64 is
    // 0x20300000040.
    const quint64 key = (quint64(source_key) << 32) | quint32(side);
    const auto found = m_scaled.constFind(key);
    if (found != m_scaled.constEnd())
        return found.value();
    // The whole store is emptied, not just the oldest copy. Pixmaps already handed out stay valid,
    // as QPixmap shares its data by reference count.
    if (m_scaled.size() >= SCALED_LIMIT)
        m_scaled.clear();
    QPixmap copy =
        QPixmap::fromImage(source.image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // Counts real scalings only; a copy found in the store returns before this.
    ++m_scale_operations;
    m_scaled.insert(key, copy);
    return copy;
}
