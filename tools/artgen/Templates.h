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

// The commander's items: the layer worn on the portrait's canvas and the
// item's icon, from the same slot motif (glyph "motif+layer:gems").
bool draw_commander_overlay(const DrawContext &context, QImage &image);
bool draw_commander_item(const DrawContext &context, QImage &image);
// Alliance flags on their pole (glyph: the charge).
bool draw_flag(const DrawContext &context, QImage &image);
// The stores' cards: an item family at a tier ("motif:tier"), and a pack of
// resources or gold ("container+content:frame level").
bool draw_store_card(const DrawContext &context, QImage &image);
bool draw_pack_card(const DrawContext &context, QImage &image);
// The daily chests on their dark ground and the live events' wide banners.
bool draw_chest(const DrawContext &context, QImage &image);
bool draw_banner(const DrawContext &context, QImage &image);

// The names of every scene draw_scene knows.
QStringList scene_names();
