#pragma once

#include "state/records/WorldCamp.h"

#include <QString>
#include <nlohmann/json.hpp>

// What the signed-in world refresh hands the 3D map: the server's camps (their
// positions already points), village rows and rebel rows. The 3D map keeps the
// rows and rebuilds its models when they change. It implements this and puts
// itself into MainContext::world_map_3d_rows while it exists.
class WorldMap3DRows {
  public:
    virtual ~WorldMap3DRows() = default;

    virtual void apply_world_camps(const WorldCampList &camps) = 0;
    virtual void apply_online_villages(const nlohmann::ordered_json &rows, const QString &own_village_id) = 0;
    virtual void apply_online_rebels(const nlohmann::ordered_json &rows) = 0;

  protected:
    WorldMap3DRows() = default;
    WorldMap3DRows(const WorldMap3DRows &) = default;
    WorldMap3DRows &operator=(const WorldMap3DRows &) = default;
};
