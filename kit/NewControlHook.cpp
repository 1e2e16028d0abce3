#include "kit/NewControlHook.h"

#include <QChildEvent>
#include <QEvent>
#include <QSet>
#include <QTimer>

#include <utility>

NewControlHook::NewControlHook(QWidget *root, Visit visit)
    : QObject(root), m_root(root), m_visit(std::move(visit)) {
    setObjectName(QStringLiteral("NewControlHook"));
    watch_branch(root);
}

void NewControlHook::watch_branch(QWidget *widget) {
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        watch_branch(child);
}

bool NewControlHook::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::ChildAdded) {
        auto *child = static_cast<QChildEvent *>(event)->child();
        // Only widgets are controls; they are checked as such when visited,
        // since the child is not fully made yet.
        if (child && child->isWidgetType()) {
            m_pending.append(QPointer<QWidget>(static_cast<QWidget *>(child)));
            if (!m_flush_queued) {
                m_flush_queued = true;
                QTimer::singleShot(0, this, &NewControlHook::flush);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void NewControlHook::flush() {
    m_flush_queued = false;
    // A visit may add controls; those are visited in a later flush.
    // A control is visited once per flush, however often it arrived and
    // whether it arrived itself or inside another that arrived.
    const QList<QPointer<QWidget>> arrived = std::exchange(m_pending, {});
    QSet<const QWidget *> seen;
    seen.reserve(arrived.size());
    for (const QPointer<QWidget> &widget : arrived) {
        if (widget)
            visit_branch(widget.data(), seen);
    }
}

void NewControlHook::visit_branch(QWidget *widget, QSet<const QWidget *> &seen) {
    if (seen.contains(widget))
        return;
    seen.insert(widget);
    // A control that moved within the tree arrives again; it is visited again.
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
    if (m_visit)
        m_visit(widget);
    // A copy: a visit may add controls, which a later flush visits.
    const QObjectList children = widget->children();
    for (QObject *child : children) {
        if (child->isWidgetType())
            visit_branch(static_cast<QWidget *>(child), seen);
    }
}
