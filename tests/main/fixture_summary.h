#pragma once

#include "village/SummaryRow.h"

#include <QLabel>
#include <QSet>
#include <QString>

// How a shown summary line lies: each fact whole on one line inside the row,
// and on how many lines the facts stand.
struct SummaryLayout {
    QString fault; // empty when every fact shows whole
    int lines = 0;
};

inline SummaryLayout summary_layout(const SummaryRow *row) {
    SummaryLayout layout;
    if (!row || !row->isVisible()) {
        layout.fault = QStringLiteral("no shown row");
        return layout;
    }
    QSet<int> tops;
    for (const QLabel *item : row->item_labels()) {
        const QRect placed = item->geometry();
        const QSize whole = item->sizeHint();
        if (!item->isVisible() || item->wordWrap())
            layout.fault = item->text() + QStringLiteral(": hidden or wrapping");
        else if (placed.width() < whole.width() || placed.height() < whole.height())
            layout.fault =
                item->text() + QStringLiteral(": cut to %1 × %2").arg(placed.width()).arg(placed.height());
        else if (!row->rect().contains(placed))
            layout.fault = item->text() + QStringLiteral(": outside the row");
        tops.insert(placed.center().y());
    }
    // The row itself inside what shows of its parent.
    if (row->parentWidget() && row->geometry().right() >= row->parentWidget()->width())
        layout.fault = QStringLiteral("the row runs past its parent");
    layout.lines = int(tops.size());
    return layout;
}
