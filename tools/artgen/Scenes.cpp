/*
 * Draws the village scene that a row's glyph names. One table maps names to functions and serves
 * both the lookup in draw_scene and the list from scene_names, so the two cannot disagree.
 * draw_scene fits a 512-unit square into the image, sets up the isometric painter on it and hands
 * both, with motifs and colours, to the scene function.
 */
#include "tools/artgen/Scenes.h"

#include "tools/artgen/Templates.h"

#include <QHash>

namespace {

const QHash<QString, SceneFunction> &scene_table() {
    static const QHash<QString, SceneFunction> TABLE = {
        {QStringLiteral("sawmill"), scenes::sawmill},
        {QStringLiteral("clay_pit"), scenes::clay_pit},
        {QStringLiteral("iron_mine"), scenes::iron_mine},
        {QStringLiteral("farm"), scenes::farm},
        {QStringLiteral("village_centre"), scenes::village_centre},
        {QStringLiteral("empty_plot"), scenes::empty_plot},
        {QStringLiteral("storehouse"), scenes::storehouse},
        {QStringLiteral("granary"), scenes::granary},
        {QStringLiteral("camp"), scenes::camp},
        {QStringLiteral("spear_yard"), scenes::spear_yard},
        {QStringLiteral("archery"), scenes::archery},
        {QStringLiteral("stable"), scenes::stable},
        {QStringLiteral("forge"), scenes::forge},
        {QStringLiteral("market"), scenes::market},
        {QStringLiteral("herb_pavilion"), scenes::herb_pavilion},
        {QStringLiteral("fire_temple"), scenes::fire_temple},
        {QStringLiteral("lookout"), scenes::lookout},
        {QStringLiteral("gate"), scenes::gate},
        {QStringLiteral("embassy"), scenes::embassy},
        {QStringLiteral("house_of_knowledge"), scenes::house_of_knowledge},
        {QStringLiteral("cave"), scenes::cave},
        {QStringLiteral("shadow_tower"), scenes::shadow_tower},
        {QStringLiteral("carpentry"), scenes::carpentry},
        {QStringLiteral("furnace"), scenes::furnace},
        {QStringLiteral("kiln"), scenes::kiln},
        {QStringLiteral("windmill"), scenes::windmill},
        {QStringLiteral("town_hall_mud"), scenes::town_hall_mud},
        {QStringLiteral("town_hall_columns"), scenes::town_hall_columns},
        {QStringLiteral("town_hall_terrace"), scenes::town_hall_terrace},
        {QStringLiteral("town_hall_palace"), scenes::town_hall_palace},
    };
    return TABLE;
}

// Scenes are drawn on a 512 px square; smaller pictures scale it down.
constexpr double DESIGN_SIZE = 512.0;

} // namespace

QStringList scene_names() {
    // A QHash keeps no fixed order, so a caller that needs a stable list must sort it.
    return scene_table().keys();
}

bool draw_scene(const DrawContext &context, QImage &image) {
    // An unknown name yields a null pointer here; it is caught before a painter is opened, so the
    // image stays untouched on failure.
    const SceneFunction function = scene_table().value(context.row.glyph);
    if (!function) {
        *context.error = QStringLiteral("no scene %1").arg(context.row.glyph);
        return false;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the scale and the rest is split evenly: a 256 by 128 image gets scale
    // 0.25 and a left margin of 64. The translation comes before the scaling because the margin is
    // in image pixels.
    const double scale = std::min(image.width(), image.height()) / DESIGN_SIZE;
    painter.translate((image.width() - DESIGN_SIZE * scale) / 2, (image.height() - DESIGN_SIZE * scale) / 2);
    painter.scale(scale, scale);
    // The diamond spans the width and sits low, leaving the height above it
    // for the building.
    Iso iso(painter, QPointF(256, 352), 118);
    iso.set_line(5.0);
    // The scene holds only references, one of them to the local Iso, so a scene function must not
    // keep it after returning.
    const Scene scene{iso, context.motifs, context.row.colours};
    function(scene);
    return true;
}
