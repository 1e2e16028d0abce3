#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// The packed pictures ("Assets/..."), each decoded once per run and shared
// by every control that shows it (pixmaps share their data). Pages that
// build a card per kind would otherwise decode the same file per card at
// every opening. The table of pictures is fixed, so this holds little more
// than what the screens show anyway; it empties with the application.
namespace PictureCache {
// The picture at an asset path; a null pixmap when it cannot be read (not
// kept, so a picture packed later still loads).
QPixmap load(const QString &asset_path);
// Starts decoding the picture at `asset_path` on a worker thread, so that a
// large one is ready by the time a screen first draws it: the village
// grounds decode while the main screen builds its controls. load() then
// waits for it only as long as it still takes. Nothing when it is kept or
// already on its way.
void prefetch(const QString &asset_path);
// The same for many pictures, in their order, on at most three worker
// threads shared among them: the first screen's pictures decode while the
// application sets up its fonts, services and keyboard.
void prefetch(const QStringList &asset_paths);
// How many pictures were decoded so far (not answered from the cache).
int decoded_count();
} // namespace PictureCache
