#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>

// Where the two village views put their buttons, as fractions of the
// 1536 × 1024 content. The screens anchor their buttons at these points and
// the art generator lays the soil pads and streets under exactly the same
// ones, so the two never drift apart.
namespace village_layout {

struct NamedPoint {
    const char *node; // the button's node name
    QPointF point;
};

// The resource view: the village centre first, then the 16 fields.
inline constexpr std::array<NamedPoint, 17> RESOURCE_BUILDING_LAYOUT{{
    {"VillageCenter", {0.505, 0.329}},
    {"Farm", {0.28, 0.206}},
    {"Farm2", {0.41, 0.191}},
    {"Farm3", {0.232, 0.286}},
    {"Farm4", {0.357, 0.265}},
    {"LumberMill", {0.716, 0.2}},
    {"LumberMill2", {0.587, 0.182}},
    {"LumberMill3", {0.773, 0.292}},
    {"LumberMill4", {0.645, 0.256}},
    {"ClayPit", {0.232, 0.391}},
    {"ClayPit2", {0.355, 0.396}},
    {"ClayPit3", {0.318, 0.482}},
    {"ClayPit4", {0.43, 0.45}},
    {"IronMine", {0.785, 0.408}},
    {"IronMine2", {0.659, 0.383}},
    {"IronMine3", {0.71, 0.487}},
    {"IronMine4", {0.582, 0.459}},
}};

inline constexpr const char *VILLAGE_CENTER_NODE = "VillageCenter";
// Edge lengths in content pixels.
inline constexpr double VILLAGE_CENTER_SIZE = 320.0;
inline constexpr double FIELD_SIZE = 150.0;
inline constexpr double PLOT_SIZE = 150.0;
// The scale of a picture in its building button: an empty plot's, and a
// building's once one stands (or is being built) there.
inline constexpr double CITY_EMPTY_PLOT_VISUAL_SCALE = 1.0;
inline constexpr double CITY_CONSTRUCTED_BUILDING_VISUAL_SCALE = 1.0;

inline constexpr QPointF TOWN_HALL_POINT{0.512, 0.328};

// The part of the content's plane the two village pictures cover, in content
// pixels: past the 1536 × 1024 playable area on every side, farther up (the
// views' focal points stand in the upper half), so that a view of up to
// 1920 × 1080 around its focal point shows land, not bare ground, from the
// least zoom (0.75) up. The art generator draws the surroundings there.
inline constexpr QRectF PICTURE_EXTENT{-512.0, -384.0, 2560.0, 1600.0};

// The city's plots in plot-number order; plots past the last keep the place
// the screen gives them.
inline constexpr std::array<QPointF, 20> PLOT_POINTS{{
    {0.719, 0.211}, {0.693, 0.301}, {0.731, 0.455}, {0.635, 0.495}, {0.536, 0.505},
    {0.459, 0.451}, {0.34, 0.471},  {0.377, 0.275}, {0.45, 0.157},  {0.55, 0.154},
    {0.632, 0.157}, {0.8, 0.267},   {0.859, 0.325}, {0.805, 0.419}, {0.648, 0.386},
    {0.295, 0.349}, {0.348, 0.184}, {0.232, 0.428}, {0.187, 0.333}, {0.253, 0.228},
}};

struct FieldNode {
    const char *node;
    const char *building_id;
};

// The 16 resource-field buttons and the buildings they show.
inline constexpr std::array<FieldNode, 16> RESOURCE_FIELDS{{
    {"LumberMill", "lumber_mill"},
    {"LumberMill2", "lumber_mill2"},
    {"LumberMill3", "lumber_mill3"},
    {"LumberMill4", "lumber_mill4"},
    {"ClayPit", "clay_pit"},
    {"ClayPit2", "clay_pit2"},
    {"ClayPit3", "clay_pit3"},
    {"ClayPit4", "clay_pit4"},
    {"IronMine", "iron_mine"},
    {"IronMine2", "iron_mine2"},
    {"IronMine3", "iron_mine3"},
    {"IronMine4", "iron_mine4"},
    {"Farm", "farm"},
    {"Farm2", "farm2"},
    {"Farm3", "farm3"},
    {"Farm4", "farm4"},
}};

// The resource view's point of a node, if the table holds it.
std::optional<QPointF> resource_point(QStringView node);
// Whether the id belongs on a fixed button (the town hall or a field) and
// never on a plot.
bool is_fixed_building(QStringView building_id);

} // namespace village_layout
