#pragma once

#include "map/MapCamera.h"

#include <algorithm>
#include <cmath>

// What the 2D map draws at a zoom. Every threshold is strictly above: at
// exactly 0.35 the map still shows flat colours and dots.
struct MapDetail {
    static constexpr double GRID_ZOOM = 0.3;
    static constexpr double TILE_ZOOM = MapCamera::STRATEGIC_ZOOM;
    static constexpr double VILLAGE_PICTURE_ZOOM = 0.55;
    static constexpr double NAME_ZOOM = 0.85;
    static constexpr double NAME_BASE_SIZE = 18.0;

    bool grid = false;
    // Tile pictures, the selection as a box, relation outlines, camp pictures.
    bool tiles = false;
    bool village_pictures = false;
    bool names = false;
    // The name plate's pixel size.
    int name_size = 0;

    static MapDetail at(double zoom) {
        MapDetail detail;
        detail.grid = zoom > GRID_ZOOM;
        detail.tiles = zoom > TILE_ZOOM;
        detail.village_pictures = zoom > VILLAGE_PICTURE_ZOOM;
        detail.names = zoom > NAME_ZOOM;
        detail.name_size = int(std::round(NAME_BASE_SIZE * std::clamp(zoom, 0.8, 1.3)));
        return detail;
    }
};
