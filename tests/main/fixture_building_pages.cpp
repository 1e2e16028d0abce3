/*
 * Reads the armory, hospital and temple pages as texts and counts for the tests, without changing
 * them.
 */
#include "fixture_building_pages.h"

QStringList BuildingPagesFixture::texts(QWidget *under, const char *name) {
    QStringList result;
    for (QLabel *label : all<QLabel>(under, name))
        result.append(label->text());
    return result;
}

// -1 means there is no list, which keeps it apart from an empty one at 0.
int BuildingPagesFixture::shown_rows(QWidget *list) {
    if (!list)
        return -1;
    int count = 0;
    for (QWidget *child : list->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        count += child->parentWidget() == list ? 1 : 0;
    return count;
}

QString BuildingPagesFixture::message() {
    QWidget *popup = main->resource_details_popup;
    if (!popup)
        return {};
    QLabel *label = popup->findChild<QLabel *>();
    return label ? label->text() : QString();
}
