#pragma once

#include "map/WorldTerrain.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <array>
#include <vector>

// The 2D map's pictures: each file decoded once, then kept scaled to the
// size the current zoom draws it at, so a frame only copies pixels and
// never scales a picture per cell.
class MapPictures {
  public:
    enum class Entity { village_player, village_enemy, rebel, camp };
    static constexpr int ENTITY_COUNT = 4;

    static constexpr const char *VILLAGE_PLAYER_PATH = "Assets/Images/Map/village_player.png";
    static constexpr const char *VILLAGE_ENEMY_PATH = "Assets/Images/Map/village_enemy.png";
    static constexpr const char *REBEL_PATH = "Assets/Images/Map/Rebels.png";
    static constexpr const char *CAMP_PATH = "Assets/Images/Map/Isometric/entities/alliance_camp.png";

    // A packed asset at the path, else an image file at the path, else one
    // beside the program at that path; a null image when none reads.
    static QImage _safe_load_texture(const QString &path, const AssetExists &exists);

    // The tile pictures the terrain found and the four entity pictures; a
    // picture that does not load is left out.
    void load_textures(const WorldTerrain &terrain, const AssetExists &exists);
    // Pictures taken as given (tests, benchmarks): tiles by kind and the
    // entities by their key; null images count as missing.
    void set_tile_pictures(TerrainType type, const std::vector<QImage> &pictures);
    void set_entity_picture(Entity entity, const QImage &picture);

    bool has_entity(Entity entity) const { return !m_entities[std::size_t(entity)].isNull(); }
    // The cell's variant of a kind, as the terrain picks it; -1 for none.
    int tile_variant(TerrainType type, int x, int y) const;
    int tile_count(TerrainType type) const { return int(m_tiles[std::size_t(type)].size()); }

    // The picture scaled to a square of `side` pixels (whole pixels, at
    // least 1); null when it is missing. Scaled once per side and kept
    // while that side is drawn.
    QPixmap tile(TerrainType type, int variant, int side);
    QPixmap entity(Entity entity, int side);
    // Whether the scaled tile covers its square fully: then the flat colour
    // under it never shows.
    bool tile_is_opaque(TerrainType type, int variant) const;

    // How many scaled copies are held, for the tests of the cache.
    int scaled_count() const { return int(m_scaled.size()); }
    int scale_operations() const { return m_scale_operations; }

  private:
    struct Source {
        QImage image;
        bool opaque = false;
    };
    QPixmap scaled(quint32 source_key, const Source &source, int side);

    std::array<std::vector<Source>, 4> m_tiles;
    std::array<QImage, ENTITY_COUNT> m_entities;
    QHash<quint64, QPixmap> m_scaled;
    int m_scale_operations = 0;
};
