/*
 * Shows one page of a stack at a time, found by index or by object name, which doubles as its
 * title; each change of page the stack reports goes out again as tab_changed.
 */
#include "kit/TabContainer.h"

TabContainer::TabContainer(QWidget *parent) : QStackedWidget(parent) {
    connect(this, &QStackedWidget::currentChanged, this, &TabContainer::tab_changed);
}

int TabContainer::add_page(QWidget *page, const QString &name) {
    page->setObjectName(name);
    return addWidget(page);
}

void TabContainer::set_current_tab(int index) {
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}

QString TabContainer::get_tab_title(int index) const {
    const QWidget *page = widget(index);
    return page ? page->objectName() : QString();
}

QWidget *TabContainer::page_named(const QString &name) const {
    for (int i = 0; i < count(); ++i) {
        // Of pages that share a name, the first added is found.
        if (widget(i)->objectName() == name)
            return widget(i);
    }
    return nullptr;
}
