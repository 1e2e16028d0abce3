/*
 * Keeps the direct children of one widget stacked by layer number, then by arrival, by sorting
 * them and raising them in that order. Arrivals are numbered by the constructor, by the parent's
 * ChildAdded events and by add_overlay. The same event filter also tracks which registered
 * overlays are showing, which gives the count behind gesture_blocks.
 */
#include "kit/LayerHost.h"

#include <QChildEvent>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

constexpr const char *LAYER_PROPERTY = "layer";
constexpr const char *ARRIVAL_PROPERTY = "layer_arrival";
constexpr const char *HOST_NAME = "LayerHost";

} // namespace

LayerHost::LayerHost(QWidget *parent) : QObject(parent), m_parent(parent) {
    setObjectName(QLatin1StringView(HOST_NAME));
    // Children already there send no ChildAdded, so they are numbered here, before the filter goes
    // in.
    for (QWidget *child : parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        note_arrival(child);
    parent->installEventFilter(this);
}

LayerHost *LayerHost::of(QWidget *parent) {
    if (!parent)
        return nullptr;
    // Found by type and object name, so the name set in the constructor must stay for a second
    // call to return the same host.
    if (auto *host = parent->findChild<LayerHost *>(QLatin1StringView(HOST_NAME), Qt::FindDirectChildrenOnly))
        return host;
    return new LayerHost(parent);
}

int LayerHost::layer_of(const QWidget *child) {
    return child ? child->property(LAYER_PROPERTY).toInt() : 0;
}

void LayerHost::note_arrival(QWidget *child) {
    child->setProperty(ARRIVAL_PROPERTY, ++m_next_arrival);
}

void LayerHost::add_overlay(QWidget *widget, int layer) {
    add_overlay(widget, layer, {});
}

void LayerHost::add_overlay(QWidget *widget, int layer, const std::function<void()> &before_show) {
    if (!widget)
        return;
    // Set before setParent, whose ChildAdded event restacks at once and reads this number.
    widget->setProperty(LAYER_PROPERTY, layer);
    if (widget->parentWidget() != m_parent)
        widget->setParent(m_parent); // arrives through the filter
    else
        note_arrival(widget);
    if (before_show)
        before_show();
    widget->show();
    restack();
}

void LayerHost::set_layer(QWidget *child, int layer) {
    if (!child)
        return;
    child->setProperty(LAYER_PROPERTY, layer);
    restack();
}

void LayerHost::restack() {
    restack_above(nullptr);
}

// Null restacks all the children.
void LayerHost::restack_above(QWidget *newcomer) {
    if (m_restacking)
        return;
    m_restacking = true;
    QList<QWidget *> children = m_parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Lowest first, since each raise() puts its child on top of those before it. Layer 60 arrival
    // 2, layer 0 arrival 5 and layer 60 arrival 1 sort as 0/5, 60/1, 60/2.
    std::stable_sort(children.begin(), children.end(), [](const QWidget *a, const QWidget *b) {
        const int la = layer_of(a);
        const int lb = layer_of(b);
        if (la != lb)
            return la < lb;
        return a->property(ARRIVAL_PROPERTY).toULongLong() < b->property(ARRIVAL_PROPERTY).toULongLong();
    });
    // A newcomer is already on top of its siblings and may still be under
    // construction: only those that belong above it are raised.
    qsizetype first = 0;
    // A newcomer on layer 700 among 60, 700 and 900 sorts third, so just the 900 is raised. If it
    // isn't found, indexOf gives -1 and all are raised.
    if (newcomer)
        first = children.indexOf(newcomer) + 1;
    for (qsizetype i = first; i < children.size(); ++i)
        children[i]->raise();
    m_restacking = false;
}

void LayerHost::block_gestures_while_shown(QWidget *overlay) {
    if (!overlay || m_blockers.contains(overlay))
        return;
    m_blockers.insert(overlay);
    // An overlay already shown sends no new show event, so its present state is taken here.
    if (!overlay->isHidden())
        m_shown_blockers.insert(overlay);
    overlay->installEventFilter(this);
    // Without this a deleted overlay would stay in the count. The pointer serves as a key and is
    // not dereferenced.
    connect(overlay, &QObject::destroyed, this, [this](QObject *gone) {
        m_blockers.remove(gone);
        m_shown_blockers.remove(gone);
    });
}

bool LayerHost::eventFilter(QObject *watched, QEvent *event) {
    // Sent on show() and hide() whether or not the parent is on screen.
    if (event->type() == QEvent::ShowToParent && m_blockers.contains(watched))
        m_shown_blockers.insert(watched);
    else if (event->type() == QEvent::HideToParent && m_blockers.contains(watched))
        m_shown_blockers.remove(watched);
    if (watched == m_parent && event->type() == QEvent::ChildAdded) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        // The child may still be in its constructor, so the type flag is asked rather than a
        // dynamic cast.
        if (child && child->isWidgetType()) {
            // A new child goes on top of its siblings; put the layers back.
            auto *widget = static_cast<QWidget *>(child);
            note_arrival(widget);
            restack_above(widget);
        }
    }
    return QObject::eventFilter(watched, event);
}
