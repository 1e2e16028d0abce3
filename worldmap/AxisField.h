#pragma once

#include <QString>

class QSpinBox;

// One coordinate box of a map's search panel, the same on the 2D and 3D
// maps: whole cells within the world, the axis as its prefix, no arrows,
// digits read left to right in the parchment box the search panel uses.
QSpinBox *make_axis_field(const QString &axis, const QString &object_name, int least_height);
