#pragma once

#include <QPixmap>
#include <QPoint>
#include <QSize>

class BuildingButton;
class QWidget;

// Which building a tap on a village view lands on. The buttons' boxes
// overlap (a tall building reaches over the plot behind it), so a box is not
// enough: a tap belongs to what is drawn under the finger. The labels and
// the construction overlays are drawn above every picture, so they come
// first; then the pictures, the one drawn in front first.
namespace building_hit {

// A pixel whose alpha is above this counts as the building's own.
inline constexpr int OPAQUE_ALPHA = 127;

// Whether `picture`, fitted into a box of `box` at `scale` as the buttons
// draw it, is opaque at `point` of the box. Each picture's mask is made once
// per box and scale and kept, so a tap costs a lookup.
bool picture_covers(const QPixmap &picture, QSize box, double scale, QPoint point);

// Whether one of the button's labels or overlays (every shown child but its
// picture) lies under `point`, in the button's own pixels.
bool label_covers(const BuildingButton *button, QPoint point);
// Whether the button's picture (its own or its picture child's) is opaque
// under `point`. A button without any picture is all hit area, as a plain
// button is.
bool picture_of_covers(const BuildingButton *button, QPoint point);

// The building a tap at `point` of `container` (in its pixels) lands on,
// among the container's own building buttons; none when it lands on
// nothing but the ground.
BuildingButton *building_at(const QWidget *container, QPoint point);

// How many masks were made so far (not answered from the kept ones).
int masks_made();

} // namespace building_hit
