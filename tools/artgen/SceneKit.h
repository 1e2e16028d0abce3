#pragma once

#include "tools/artgen/Iso.h"
#include "tools/artgen/Motifs.h"
#include "tools/artgen/Palette.h"

#include <QList>

// What a village scene draws with: the isometric painter, the motifs and
// the row's colours (accents; a scene has its own defaults).
struct Scene {
    Iso &iso;
    const Motifs &motifs;
    const QList<QColor> &colours;

    QColor accent(int index, const QColor &fallback) const {
        return index < colours.size() ? colours[index] : fallback;
    }
    // A motif standing on the ground at (x, y, z), `height` units tall.
    void motif(const QString &name, double x, double y, double z, double height) const;

    // Pieces shared by several buildings, so that they look alike everywhere.
    void pad(const QColor &colour, double extent = 0.96) const;
    void field_pad() const { pad(art::GRASS); }
    void log_x(double x0, double x1, double y, double z, double r) const;
    void crate(double x, double y, double z, double s) const;
    void jar(double x, double y, double s, const QColor &colour) const;
    void pennant(double x, double y, double z, double height, const QColor &colour) const;
    void spear(double x, double y, double z, double height) const;
    void door_left(double x0, double x1, double y1, double z0, double z1, double u0, double u1, double top,
                   const QColor &colour) const;
    void door_right(double x1, double y0, double y1, double z0, double z1, double u0, double u1, double top,
                    const QColor &colour) const;
    void stripes_ground(double x0, double y0, double x1, double y1, int count, const QColor &a,
                        const QColor &b) const;
};

using SceneFunction = void (*)(const Scene &);
