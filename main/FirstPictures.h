#pragma once

#include <QStringList>

// The packed pictures ("Assets/...") the main screen's first frame shows
// whatever the village: the resource view's ground and its buttons, the
// top bar's icons. The application hands them to PictureCache::prefetch
// before it builds anything else, so they decode on worker threads while
// the fonts, services and keyboard are set up.
QStringList first_frame_pictures();
// The pictures of what the player is likely to open first, hidden at start
// (the city's ground): the application prefetches them once the first
// frame is on screen, so they compete with nothing the start needs.
QStringList later_pictures();
// The navigation column's pictures, kept beside its pages (MainNavigation.cpp).
QStringList navigation_icon_paths();
