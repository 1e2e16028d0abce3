/*
 * Walks the Qt child tree by object name: node_at resolves a path step by step through child_named
 * and stops at the first miss, while unique_node leaves the search to Qt.
 */
#include "kit/NodePath.h"

namespace {

bool is_qt_helper(const QObject *object) {
    return object->objectName().startsWith(QLatin1StringView("qt_"));
}

// A direct child of that name, looking through Qt's helper children.
QObject *child_named(QObject *parent, const QString &name) {
    for (QObject *child : parent->children()) {
        if (child->objectName() == name)
            return child;
    }
    // A second pass, so a direct child wins over a namesake inside a helper; helpers nested in
    // helpers are searched too.
    for (QObject *child : parent->children()) {
        if (!is_qt_helper(child))
            continue;
        if (QObject *found = child_named(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

QObject *node_at(QObject *root, const QString &path) {
    if (!root)
        return nullptr;
    QObject *node = root;
    // Empty parts are dropped: "/A//B" equals "A/B", and an empty path gives `root` itself.
    for (const QStringView step : QStringView(path).split(u'/', Qt::SkipEmptyParts)) {
        node = child_named(node, step.toString());
        if (!node)
            return nullptr;
    }
    return node;
}

QObject *unique_node(QObject *root, const QString &name) {
    if (!root || name.isEmpty())
        return nullptr;
    return root->findChild<QObject *>(name, Qt::FindChildrenRecursively);
}
