#pragma once

#include <QObject>
#include <QString>

// Nodes are found by their object names. A path "A/B/C" names a child of
// `root`, then its child, and so on. Qt's own helper widgets (the page stack
// of a tab widget, the viewport of a scroll area, all named "qt_...") sit
// between a node and the children a screen gave it; a step looks through
// them, so paths name only the game's own nodes.
QObject *node_at(QObject *root, const QString &path);

template <class T> T *node_at(QObject *root, const QString &path) {
    return qobject_cast<T *>(node_at(root, path));
}

// The first descendant with this name anywhere under `root` (a "unique name").
QObject *unique_node(QObject *root, const QString &name);
