#pragma once

#include <QPixmap>

// A picture cut to a circle covering a square of `side` px, as the header,
// the personal profile and the avatar picker show avatars. A null picture
// gives a transparent square.
QPixmap circular_portrait(const QPixmap &source, int side);
