#pragma once

#include "map/LocalWorld.h"
#include "map/WorldTerrain.h"
#include "rules/GameData.h"

#include <QImage>

#include <memory>

// The packaged world layout and a local world over it with a fixed seed.
struct WorldFixture {
    GameData data;
    WorldTerrain terrain;
    std::unique_ptr<LocalWorld> world;

    explicit WorldFixture(quint32 seed = 11, bool packaged_layout = true) {
        if (packaged_layout)
            terrain.load_map_image();
        world = std::make_unique<LocalWorld>(data, terrain, seed);
    }

    // A layout of one colour everywhere.
    void paint_all(QRgb colour) {
        QImage picture(WorldTerrain::WORLD_SIZE, WorldTerrain::WORLD_SIZE, QImage::Format_RGB32);
        picture.fill(colour);
        terrain.set_map_image(picture);
    }
};
