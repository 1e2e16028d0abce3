#pragma once

#include "map/3d/SceneNode.h"
#include "map/MovementPaths.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <QVector3D>

#include <functional>
#include <memory>
#include <vector>

struct GameState;

// One marching figure on the 3D map with its dashed line.
struct MarchingEntry {
    QString key;
    SceneNode *node = nullptr;       // "March_<key>"
    SceneNode *model = nullptr;      // "Model", null when the figure has no model
    SceneNode *trail_inst = nullptr; // "TrailMesh"
    std::shared_ptr<const Mesh> trail;
    QPoint origin;
    QPoint target;
    QVector3D smoothed_pos;
    float heading = 0.0f; // the figure's turn about the vertical, radians
    QColor colour;        // the line's, this frame
    MovementMarker meta;
    // The holder's metadata, which the tap reads.
    MovementMarker meta_data;
    QVector3D world_pos;
};

// The marching markers of the 3D map: one figure per movement of the game
// state on its way (own armies, incoming attacks and supports, merchant
// trips), walking its dashed line by the game clock. Kept from frame to
// frame; a line is redrawn only when its ends change.
class MarchingMarkers3D {
  public:
    static constexpr int DASHES = 28;
    static constexpr float LINE_HEIGHT = 0.08f;
    static constexpr float LINE_OPACITY = 0.7f;
    static constexpr float JUMP_DISTANCE_SQUARED = 100.0f;
    static constexpr double BOB_HEIGHT = 0.08;
    static constexpr double BOB_RATE = 0.006;

    static inline const QColor OUTGOING = QColor::fromRgbF(0.25f, 0.9f, 0.45f);
    static inline const QColor RETURNING = QColor::fromRgbF(1.0f, 0.8f, 0.25f);
    static inline const QColor HOSTILE = QColor::fromRgbF(0.95f, 0.22f, 0.22f);
    static inline const QColor SUPPORT = QColor::fromRgbF(0.2f, 0.65f, 1.0f);
    static inline const QColor MERCHANT = QColor::fromRgbF(0.95f, 0.75f, 0.15f);

    // The figures; tests give their own (the packaged models need the
    // resource).
    using FigureBuilder = std::function<std::unique_ptr<SceneNode>(bool merchant, const QColor &colour)>;
    static FigureBuilder packaged_figures();

    MarchingMarkers3D();

    // Where the markers live; without it nothing is shown.
    SceneNode *container = nullptr;
    FigureBuilder figures;

    // The markers in order of creation.
    const std::vector<MarchingEntry> &active_marching_armies() const { return entries_; }
    const MarchingEntry *find(const QString &key) const;

    // One frame: `state` null clears every marker. `own_cell` is the
    // village's cell; `now` the game clock; `monotonic_msec` drives the bob.
    void sync(const GameState *state, qint64 now, QPoint own_cell, double dt, qint64 monotonic_msec);
    void clear();

  private:
    struct Movement {
        QString key;
        QPoint origin;
        QPoint target;
        double progress = 0.0;
        QColor colour;
        bool returning = false;
        bool merchant = false;
        MovementMarker record;
    };
    void sync_one(const Movement &movement, double dt, double bob);
    std::shared_ptr<const Material> line_material(const QColor &colour);

    std::vector<MarchingEntry> entries_;
    std::vector<std::pair<QRgb, std::shared_ptr<const Material>>> line_materials_;
};
