#pragma once

#include "map/3d/Material.h"
#include "map/3d/Mesh.h"
#include "map/3d/VisibilityRange.h"

#include <QColor>
#include <QMatrix4x4>
#include <QQuaternion>
#include <QSizeF>
#include <QString>
#include <QVector3D>

#include <memory>
#include <vector>

// What a camera node sees through: a perspective lens and the size of the
// view it draws into, in logical pixels.
struct CameraLens {
    float fov_deg = 50.0f;
    float near_plane = 0.25f;
    float far_plane = 3000.0f;
    QSizeF viewport{1280.0, 720.0};
};

// A text that always faces the camera at a constant size on screen.
struct LabelText {
    QString text;
    QColor colour = Qt::white;
    int font_pixel_size = 14;
    QString font_family = QStringLiteral("Vazirmatn");
    bool bold = true;
    int outline_size = 2;
    QColor outline_colour = QColor(0, 0, 0, 191);
    // Higher priorities draw later, over the others.
    int priority = 0;
};

// One node of the 3D scene: a name that code and tests look up, a
// transform relative to its parent, visibility, children it owns and at
// most one thing to draw (a mesh, an instanced set of one mesh, a label or
// a camera). A visibility range applies to the node and everything under
// it, measured from the node's own origin.
class SceneNode {
  public:
    enum class Kind { empty, mesh, instances, label, camera };

    explicit SceneNode(QString name = {}, Kind kind = Kind::empty);
    SceneNode(const SceneNode &) = delete;
    SceneNode &operator=(const SceneNode &) = delete;

    QString name;
    Kind kind;

    QVector3D position;
    QQuaternion rotation;
    QVector3D scale{1.0f, 1.0f, 1.0f};
    bool visible = true;

    // Mesh and instanced nodes: the geometry, and the material that
    // replaces whatever the geometry came with.
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material_override;
    // Mesh and instanced nodes: a cheaper mesh that stands in for the
    // geometry from `stand_in_distance` on (measured from the node's origin,
    // or from each copy's). Over the
    // margin beyond it the two cross-fade pixel by pixel, each drawing where
    // the other does not, so the swap never pops and nothing shows through.
    std::shared_ptr<const Mesh> stand_in;
    float stand_in_distance = 0.0f;
    float stand_in_margin = 0.0f;
    // Instanced nodes: one transform per copy, relative to the node.
    std::vector<QMatrix4x4> instances;

    LabelText label;
    CameraLens lens;

    VisibilityRange visibility_range;
    // The hysteresis state of the range; the renderer keeps it.
    mutable bool range_shown = true;

    SceneNode *parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneNode>> &children() const { return children_; }
    SceneNode *add_child(std::unique_ptr<SceneNode> child);
    // Detaches a child and hands it back; null when it is not a child.
    std::unique_ptr<SceneNode> take_child(SceneNode *child);
    void clear_children();

    // The first node of that name in the subtree, this node included,
    // depth first in child order; null when there is none.
    SceneNode *find(const QString &node_name);
    const SceneNode *find(const QString &node_name) const;
    // A path of child names, "A/B/C", from this node; null when a step is
    // missing.
    SceneNode *node_at(const QString &path);

    // Visits this node and all below it, depth first.
    template <typename Visit> void walk(Visit &&visit) {
        visit(*this);
        for (auto &child : children_)
            child->walk(visit);
    }
    template <typename Visit> void walk(Visit &&visit) const {
        visit(*this);
        for (const auto &child : children_)
            static_cast<const SceneNode &>(*child).walk(visit);
    }

    QMatrix4x4 local_transform() const;
    QMatrix4x4 world_transform() const;
    QVector3D world_position() const;
    // Visible itself and every ancestor visible.
    bool visible_in_tree() const;

  private:
    SceneNode *parent_ = nullptr;
    std::vector<std::unique_ptr<SceneNode>> children_;
};

// A mesh node with its geometry and material, ready to add.
std::unique_ptr<SceneNode> make_mesh_node(const QString &name, std::shared_ptr<const Mesh> mesh,
                                          std::shared_ptr<const Material> material);
// A label node with its text.
std::unique_ptr<SceneNode> make_label_node(const QString &name, const LabelText &label);
