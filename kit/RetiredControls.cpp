/*
 * Takes controls out of use while their own handlers may still be running: they vanish from view
 * and layout at once, and the event loop deletes them later. Retiring and replacing go through
 * retire_in, which leaves the control under its parent with a mark that is_retired_control reads.
 * Emptying a layout detaches its controls instead and sets no mark.
 */
#include "kit/RetiredControls.h"

#include <QBoxLayout>
#include <QLayout>
#include <QWidget>

namespace {
constexpr char RETIRED_MARK[] = "kohandezh_retired";

void retire_in(QWidget *child, QLayout *layout) {
    child->hide();
    if (layout)
        layout->removeWidget(child);
    // Until it is freed a search by name must not find it in place of its
    // successor.
    child->setObjectName(QString());
    for (QObject *inside : child->findChildren<QObject *>())
        inside->setObjectName(QString());
    child->setProperty(RETIRED_MARK, true);
    child->deleteLater();
}

// The box layout at or below `layout` that holds `widget` directly.
QBoxLayout *box_holding(QLayout *layout, const QWidget *widget) {
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return qobject_cast<QBoxLayout *>(layout);
        if (QBoxLayout *found = box_holding(item->layout(), widget))
            return found;
    }
    return nullptr;
}

} // namespace

void retire_child_controls(QWidget *parent) {
    if (!parent)
        return;
    QLayout *layout = parent->layout();
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        retire_in(child, layout);
}

void retire_control(QWidget *control) {
    if (!control)
        return;
    QWidget *parent = control->parentWidget();
    QLayout *layout = parent ? parent->layout() : nullptr;
    // removeWidget looks only at a layout's own items, so the nested box has to be found first;
    // without one the parent's layout is tried.
    QLayout *holder = box_holding(layout, control);
    retire_in(control, holder ? holder : layout);
}

bool replace_control(QWidget *control, QWidget *replacement) {
    if (!control || !replacement || !control->parentWidget())
        return false;
    QBoxLayout *box = box_holding(control->parentWidget()->layout(), control);
    if (!box)
        return false;
    // Read before the insert, which puts the replacement at this index and pushes the control one
    // place on until retire_in removes it.
    const int index = box->indexOf(control);
    const int stretch = box->stretch(index);
    const Qt::Alignment alignment = box->itemAt(index)->alignment();
    if (replacement->parentWidget() != control->parentWidget())
        replacement->setParent(control->parentWidget());
    box->insertWidget(index, replacement, stretch, alignment);
    retire_in(control, box);
    return true;
}

void empty_layout(QLayout *layout) {
    if (!layout)
        return;
    // takeAt hands over the item but not its widget, hence the two separate deletions.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        delete item;
    }
}

bool is_retired_control(const QWidget *control) {
    return control && control->property(RETIRED_MARK).toBool();
}
