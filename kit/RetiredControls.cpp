#include "kit/RetiredControls.h"

#include <QLayout>
#include <QWidget>

namespace {
constexpr char RETIRED_MARK[] = "kohandezh_retired";
} // namespace

void retire_child_controls(QWidget *parent) {
    if (!parent)
        return;
    QLayout *layout = parent->layout();
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        if (layout)
            layout->removeWidget(child);
        // Until it is freed a search by name must not find it in place of
        // its successor.
        child->setObjectName(QString());
        for (QObject *inside : child->findChildren<QObject *>())
            inside->setObjectName(QString());
        child->setProperty(RETIRED_MARK, true);
        child->deleteLater();
    }
}

bool is_retired_control(const QWidget *control) {
    return control && control->property(RETIRED_MARK).toBool();
}
