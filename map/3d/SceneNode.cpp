/*
 * Keeps the scene as a tree in which each parent owns its children and a child holds a plain
 * pointer back. Adding and taking a child keep both links in step, and transforms and visibility
 * are worked out on demand by following the parent links upwards, so nothing is cached and a moved
 * parent shows at once.
 */
#include "map/3d/SceneNode.h"

#include <QStringList>

SceneNode::SceneNode(QString node_name, Kind node_kind) : name(std::move(node_name)), kind(node_kind) {}

SceneNode *SceneNode::add_child(std::unique_ptr<SceneNode> child) {
    if (!child)
        return nullptr;
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

std::unique_ptr<SceneNode> SceneNode::take_child(SceneNode *child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() != child)
            continue;
        // Moved out before the erase, which would otherwise destroy the child and its subtree.
        std::unique_ptr<SceneNode> taken = std::move(*it);
        children_.erase(it);
        taken->parent_ = nullptr;
        return taken;
    }
    return nullptr;
}

void SceneNode::clear_children() {
    children_.clear();
}

SceneNode *SceneNode::find(const QString &node_name) {
    // Shares the const search; dropping const is sound because this object is not const here.
    return const_cast<SceneNode *>(static_cast<const SceneNode *>(this)->find(node_name));
}

const SceneNode *SceneNode::find(const QString &node_name) const {
    if (name == node_name)
        return this;
    for (const auto &child : children_)
        if (const SceneNode *found = static_cast<const SceneNode &>(*child).find(node_name))
            return found;
    return nullptr;
}

SceneNode *SceneNode::node_at(const QString &path) {
    SceneNode *node = this;
    // Empty parts are skipped, so "A//B" equals "A/B" and an empty path gives this node.
    for (const QString &step : path.split(u'/', Qt::SkipEmptyParts)) {
        SceneNode *next = nullptr;
        for (const auto &child : node->children_)
            if (child->name == step) {
                next = child.get();
                break;
            }
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}

QMatrix4x4 SceneNode::local_transform() const {
    QMatrix4x4 m;
    // Each call multiplies on the right, so a point is scaled first, then rotated, then moved: (1,
    // 0, 0) at scale 2 and position (5, 0, 0) lands on (7, 0, 0).
    m.translate(position);
    m.rotate(rotation);
    m.scale(scale);
    return m;
}

QMatrix4x4 SceneNode::world_transform() const {
    return parent_ ? parent_->world_transform() * local_transform() : local_transform();
}

QVector3D SceneNode::world_position() const {
    return world_transform().map(QVector3D());
}

bool SceneNode::visible_in_tree() const {
    for (const SceneNode *node = this; node; node = node->parent_)
        if (!node->visible)
            return false;
    return true;
}

std::unique_ptr<SceneNode> make_mesh_node(const QString &name, std::shared_ptr<const Mesh> mesh,
                                          std::shared_ptr<const Material> material) {
    auto node = std::make_unique<SceneNode>(name, SceneNode::Kind::mesh);
    node->mesh = std::move(mesh);
    node->material_override = std::move(material);
    return node;
}

std::unique_ptr<SceneNode> make_label_node(const QString &name, const LabelText &label) {
    auto node = std::make_unique<SceneNode>(name, SceneNode::Kind::label);
    node->label = label;
    return node;
}
