#pragma once

#include <QPointF>

// Where the village views put their buttons, as fractions of the 1536 × 1024
// content: the backgrounds lay soil and pads under exactly these points.
namespace village_points {

inline constexpr QPointF VILLAGE_CENTRE{0.505, 0.329};

// The sixteen resource fields: farms, lumber mills, clay pits, iron mines.
inline constexpr QPointF FIELDS[] = {
    {0.28, 0.206},  {0.41, 0.191},  {0.232, 0.286}, {0.357, 0.265}, {0.716, 0.2},   {0.587, 0.182},
    {0.773, 0.292}, {0.645, 0.256}, {0.232, 0.391}, {0.355, 0.396}, {0.318, 0.482}, {0.43, 0.45},
    {0.785, 0.408}, {0.659, 0.383}, {0.71, 0.487},  {0.582, 0.459},
};

inline constexpr QPointF TOWN_HALL{0.512, 0.328};

// The twenty building plots in plot-number order.
inline constexpr QPointF PLOTS[] = {
    {0.719, 0.211}, {0.693, 0.301}, {0.731, 0.455}, {0.635, 0.495}, {0.536, 0.505},
    {0.459, 0.451}, {0.34, 0.471},  {0.377, 0.275}, {0.45, 0.157},  {0.55, 0.154},
    {0.632, 0.157}, {0.8, 0.267},   {0.859, 0.325}, {0.805, 0.419}, {0.648, 0.386},
    {0.295, 0.349}, {0.348, 0.184}, {0.232, 0.428}, {0.187, 0.333}, {0.253, 0.228},
};

} // namespace village_points
