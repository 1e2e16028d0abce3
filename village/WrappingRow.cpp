/*
 * Lays its items out from right to left, over as many lines as the width calls for. The line
 * breaking lives in arrange alone: heightForWidth runs it to measure and setGeometry runs it to
 * place, so both agree for the same width. Sizes come from the items' size hints, and the layout
 * owns the items it is given.
 */
#include "village/WrappingRow.h"

#include "kit/MobileScroll.h"

#include <QWidget>

#include <algorithm>

WrappingRow::WrappingRow(QWidget *parent, int spacing, bool centred) : QLayout(parent), m_centred(centred) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

WrappingRow::~WrappingRow() {
    // takeAt shortens the list, which ends the loop. Deleting a layout item does not delete the
    // widget it stands for.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

QWidget *WrappingRow::new_row(QWidget *parent, bool centred) {
    auto *row = new QWidget(parent);
    MobileScroll::set_touch_mode(row, MobileScroll::TouchMode::ignore);
    // Constructing the layout with `row` as parent installs it there, and the row then owns it.
    new WrappingRow(row, 10, centred);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    row->setSizePolicy(policy);
    return row;
}

void WrappingRow::addItem(QLayoutItem *item) {
    m_items.append(item);
}

QLayoutItem *WrappingRow::itemAt(int index) const {
    // Null past the end is how Qt's walks over a layout know to stop.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *WrappingRow::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int WrappingRow::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrappingRow::minimumSize() const {
    // As narrow as its widest item: everything else wraps.
    QSize size;
    // The height is that of the tallest single item; the height of wrapped lines comes from
    // heightForWidth.
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize WrappingRow::sizeHint() const {
    // One line when there is room for it.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        const QSize hint = item->sizeHint();
        // The gap is added only once there is some width: hints of 40, 60 and 50 with a gap of 10
        // make 170.
        width += hint.width() + (width > 0 ? spacing() : 0);
        height = std::max(height, hint.height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

void WrappingRow::setGeometry(const QRect &rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrappingRow::arrange(const QRect &rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = spacing();
    int top = area.top();
    int used = 0;
    qsizetype first = 0;
    // One line at a time: as many items as fit, then placed right to left.
    while (first < m_items.size()) {
        int line_width = 0;
        int line_height = 0;
        qsizetype end = first;
        for (; end < m_items.size(); ++end) {
            const QSize hint = m_items.at(end)->sizeHint();
            // With width 200 and gap 10, items of 90, 90 and 50 add up to 90, 190, then 250, so
            // the third starts a new line.
            const int wider = line_width + (end > first ? gap : 0) + hint.width();
            // The first item of a line is taken however wide it is. Otherwise `first` would never
            // advance and the outer loop would not end.
            if (end > first && wider > area.width())
                break;
            line_width = wider;
            line_height = std::max(line_height, hint.height());
        }
        if (apply) {
            // QRect::right() is the last pixel inside, so one more gives the edge itself.
            int right = area.right() + 1;
            // A line of 190 in 200 moves in by 5; the floor of 0 keeps an overwide line at the
            // right edge.
            if (m_centred)
                right -= std::max(0, (area.width() - line_width) / 2);
            for (qsizetype i = first; i < end; ++i) {
                QLayoutItem *item = m_items.at(i);
                // An item wider than the area is narrowed to it, so it does not stick out on the
                // left.
                const QSize hint = item->sizeHint().boundedTo(QSize(area.width(), line_height));
                item->setGeometry(QRect(right - hint.width(), top + (line_height - hint.height()) / 2,
                                        hint.width(), hint.height()));
                right -= hint.width() + gap;
            }
        }
        // Leaves out the spacing below the last line. With no items it stays 0 and only the
        // margins count.
        used = top + line_height - area.top();
        top += line_height + (m_line_spacing >= 0 ? m_line_spacing : gap);
        first = end;
    }
    const QMargins margins = contentsMargins();
    return used + margins.top() + margins.bottom();
}
