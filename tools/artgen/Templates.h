#pragma once

#include "tools/artgen/ArtTable.h"
#include "tools/artgen/Motifs.h"

#include <QImage>
#include <QString>

// The drawing templates. Each draws one row into an image of the row's
// size; a false result comes with a message naming what was missing.
struct DrawContext {
    const ArtRow &row;
    const Motifs &motifs;
    QString *error;
};

// True when the template is known; it names the function to use.
bool draw_row(const DrawContext &context, QImage &image);

// Village pictures: a scene drawn on the 2:1 ground diamond (buildings,
// the town hall's stages, the village centre, the empty plot).
bool draw_scene(const DrawContext &context, QImage &image);
// The two village views' backgrounds and the loading screen.
bool draw_village_background(const DrawContext &context, QImage &image);
bool draw_loading_screen(const DrawContext &context, QImage &image);
// Motif layers on a ground: icons, units, research, avatars.
bool draw_layers(const DrawContext &context, QImage &image);

// Seamless terrain tiles (glyph "kind.variant") and the 2D map's
// villages, rebels and camps.
bool draw_terrain(const DrawContext &context, QImage &image);
bool draw_map_entity(const DrawContext &context, QImage &image);

// The names of every scene draw_scene knows.
QStringList scene_names();
