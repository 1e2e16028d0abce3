/*
 * Lays out the header as buttons followed by a bar, and the bar's boxes as a grid. Buttons and bar
 * share one line while the bar fits beside them; otherwise the buttons wrap and the bar goes below
 * them at full width. One routine both measures and places, so the height reported for a width is
 * the height the placement uses. The grid keeps its boxes in one row while it can and then folds
 * them into fewer columns. Both layouts pass over hidden items, and own their layout items but not
 * the widgets in them.
 */
#include "main/HeaderLayout.h"

#include <QWidget>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Wide enough for any row on one line.
constexpr int UNBOUNDED = std::numeric_limits<int>::max() / 4;

void delete_items(QList<QLayoutItem *> &items) {
    qDeleteAll(items);
    items.clear();
}

// A widget item counts as empty while its widget is hidden, so a hidden button takes neither width
// nor a gap. It keeps its index in count() and itemAt() all the same.
QList<QLayoutItem *> shown(const QList<QLayoutItem *> &items) {
    QList<QLayoutItem *> result;
    for (QLayoutItem *item : items) {
        if (!item->isEmpty())
            result.append(item);
    }
    return result;
}

} // namespace

// ---- the header's row ----

HeaderLayout::HeaderLayout(QWidget *parent) : QLayout(parent) {
    // The arithmetic below reads the constants MARGINS and SPACING directly, so setting other
    // margins or spacing on the layout later would not move anything.
    setContentsMargins(MARGINS);
    setSpacing(SPACING);
}

HeaderLayout::~HeaderLayout() {
    delete_items(m_buttons);
    delete m_bar;
}

void HeaderLayout::add_button(QWidget *button) {
    addChildWidget(button);
    m_buttons.append(new QWidgetItem(button));
    invalidate();
}

void HeaderLayout::set_bar(QWidget *bar) {
    addChildWidget(bar);
    // This deletes the old item alone. The old bar's widget stays a child of the same parent, and
    // what becomes of it is up to the caller.
    delete m_bar;
    m_bar = new QWidgetItem(bar);
    invalidate();
}

void HeaderLayout::addItem(QLayoutItem *item) {
    // Items added the plain way count as buttons.
    m_buttons.append(item);
}

int HeaderLayout::count() const {
    return static_cast<int>(m_buttons.size()) + (m_bar ? 1 : 0);
}

// The bar comes right after the last button: with three buttons it has index 3, and it moves down
// when one is taken. The indices must have no holes, as Qt walks a layout until it gets null.
QLayoutItem *HeaderLayout::itemAt(int index) const {
    if (index >= 0 && index < m_buttons.size())
        return m_buttons.at(index);
    return index == m_buttons.size() ? m_bar : nullptr;
}

QLayoutItem *HeaderLayout::takeAt(int index) {
    if (index >= 0 && index < m_buttons.size())
        return m_buttons.takeAt(index);
    // The caller owns what it takes; clearing m_bar in the same step keeps the destructor from
    // deleting the item again.
    if (index == m_buttons.size() && m_bar)
        return std::exchange(m_bar, nullptr);
    return nullptr;
}

int HeaderLayout::buttons_width(bool gaps) const {
    const QList<QLayoutItem *> buttons = shown(m_buttons);
    int width = 0;
    for (QLayoutItem *button : buttons)
        width += button->sizeHint().width();
    const int between = SPACING + (gaps ? BUTTON_GAP : 0);
    // Three buttons have two gaps between them. The maximum keeps a row without buttons at 0
    // instead of minus one gap.
    return width + std::max<int>(0, static_cast<int>(buttons.size()) - 1) * between;
}

bool HeaderLayout::bar_shares_line(int width) const {
    if (!m_bar || m_bar->isEmpty())
        return true;
    const int inner = width - MARGINS.left() - MARGINS.right();
    // The gap before the bar is counted only when a button stands in front of it.
    const int before_bar = shown(m_buttons).isEmpty() ? 0 : buttons_width(true) + BUTTON_GAP + SPACING;
    // Goes by the bar's preferred width, not its least: the bar moves to a line of its own before
    // it would have to shrink beside the buttons.
    return before_bar + m_bar->sizeHint().width() <= inner;
}

int HeaderLayout::heightForWidth(int width) const {
    // A dry run: the height of 0 doesn't matter, because arrange() uses only the position and
    // width of its rectangle.
    return arrange(QRect(0, 0, width, 0), false);
}

int HeaderLayout::one_line_height() const {
    // A quarter of the largest int leaves room for adding margins and gaps without overflow.
    return heightForWidth(UNBOUNDED);
}

int HeaderLayout::growth(int width) const {
    // Below its minimum width the header scrolls instead of narrowing further, so such a width
    // counts as the minimum. If one line takes 60 and the wrapped header 130, the result is 70.
    const int at = std::max(width, minimumSize().width());
    return std::max(0, heightForWidth(at) - one_line_height());
}

QSize HeaderLayout::minimumSize() const {
    // As narrow as its widest button or the bar's narrowest: below that the
    // header scrolls sideways.
    int width = 0;
    for (QLayoutItem *button : shown(m_buttons))
        width = std::max(width, button->sizeHint().width());
    if (m_bar && !m_bar->isEmpty())
        width = std::max(width, m_bar->minimumSize().width());
    width += MARGINS.left() + MARGINS.right();
    return {width, one_line_height()};
}

// At exactly this width bar_shares_line() still says yes, so a header given its preferred size
// stays on one line.
QSize HeaderLayout::sizeHint() const {
    int width = buttons_width(true);
    if (m_bar && !m_bar->isEmpty())
        width += BUTTON_GAP + SPACING + m_bar->sizeHint().width();
    return {width + MARGINS.left() + MARGINS.right(), one_line_height()};
}

void HeaderLayout::setGeometry(const QRect &rect) {
    QLayout::setGeometry(rect);
    // Centred in a taller header.
    const int needed = arrange(rect, false);
    // The first pass measures, the second places. A rectangle 100 high that needs 60 starts 20
    // lower; one that is too low starts at its top. Only the top edge moves, so both passes break
    // the lines alike.
    arrange(rect.adjusted(0, std::max(0, (rect.height() - needed) / 2), 0, 0), true);
}

// Returns the height used, margins included, and touches the items only when apply is set.
int HeaderLayout::arrange(const QRect &rect, bool apply) const {
    const QRect area = rect.marginsRemoved(MARGINS);
    const QList<QLayoutItem *> buttons = shown(m_buttons);
    QLayoutItem *bar = m_bar && !m_bar->isEmpty() ? m_bar : nullptr;
    const auto place = [apply](QLayoutItem *item, const QRect &at) {
        if (apply)
            item->setGeometry(at);
    };

    if (bar_shares_line(rect.width())) {
        int line = bar ? bar->sizeHint().height() : 0;
        for (QLayoutItem *button : buttons)
            line = std::max(line, button->sizeHint().height());
        int x = area.left();
        for (QLayoutItem *button : buttons) {
            const QSize hint = button->sizeHint();
            place(button, QRect(QPoint(x, area.top() + (line - hint.height()) / 2), hint));
            x += hint.width() + BUTTON_GAP + SPACING;
        }
        if (bar) {
            const int height = bar->sizeHint().height();
            // QRect::right() is the last pixel inside, hence the + 1. The bar takes all the width
            // that remains, not just its preferred one.
            place(bar, QRect(x, area.top() + (line - height) / 2, std::max(0, area.right() + 1 - x), height));
        }
        return MARGINS.top() + line + MARGINS.bottom();
    }

    // The buttons keep their gaps while their line has room for them.
    const int between = SPACING + (buttons_width(true) <= area.width() ? BUTTON_GAP : 0);
    int top = area.top();
    qsizetype first = 0;
    while (first < buttons.size()) {
        qsizetype end = first;
        int used = 0;
        int line = 0;
        while (end < buttons.size()) {
            const QSize hint = buttons.at(end)->sizeHint();
            // The first button of a line is taken whatever its width, or the loop would never get
            // past one wider than the line. With a width of 200 and gaps of 10, buttons of 90, 90
            // and 50 need 90, 190 and 250, so the third starts a new line.
            const int needed = used + (end > first ? between : 0) + hint.width();
            if (end > first && needed > area.width())
                break;
            used = needed;
            line = std::max(line, hint.height());
            ++end;
        }
        // Placed in a second run, because the height to centre the buttons in is known only once
        // the line is complete.
        int x = area.left();
        for (qsizetype i = first; i < end; ++i) {
            const QSize hint = buttons.at(i)->sizeHint();
            place(buttons.at(i), QRect(QPoint(x, top + (line - hint.height()) / 2), hint));
            x += hint.width() + between;
        }
        top += line + LINE_SPACING;
        first = end;
    }
    if (buttons.isEmpty())
        top += LINE_SPACING;
    if (bar) {
        // On its own line the bar may fold its contents, so its height is asked for at that line's
        // width.
        const int height =
            bar->hasHeightForWidth() ? bar->heightForWidth(area.width()) : bar->sizeHint().height();
        place(bar, QRect(area.left(), top, area.width(), height));
        top += height;
    } else {
        top -= LINE_SPACING;
    }
    return top - rect.top() + MARGINS.bottom();
}

// ---- the resource bar's boxes ----

ResourceBoxGrid::ResourceBoxGrid(QWidget *parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(SPACING);
}

ResourceBoxGrid::~ResourceBoxGrid() {
    delete_items(m_items);
}

void ResourceBoxGrid::addItem(QLayoutItem *item) {
    m_items.append(item);
}

QLayoutItem *ResourceBoxGrid::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *ResourceBoxGrid::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int ResourceBoxGrid::full_width() const {
    const QList<QLayoutItem *> boxes = shown(m_items);
    int width = 0;
    for (QLayoutItem *box : boxes)
        width += std::max(FULL_BOX_WIDTH, box->sizeHint().width());
    return width + std::max<int>(0, static_cast<int>(boxes.size()) - 1) * SPACING;
}

int ResourceBoxGrid::row_height() const {
    // The boxes' own least height, whatever they hold: a box that changes
    // its look with its width never changes the bar's height.
    int height = 0;
    for (QLayoutItem *box : shown(m_items))
        height = std::max(height, box->minimumSize().height());
    return height;
}

int ResourceBoxGrid::columns(int width) const {
    // At least 1 even without boxes, since heightForWidth() and setGeometry() divide by the
    // result.
    int columns = std::max<int>(1, static_cast<int>(shown(m_items).size()));
    if (width >= full_width())
        return columns;
    // Halves and rounds up until narrow boxes fit: five boxes go to 3 columns, then 2, then 1. One
    // column is accepted even if it is too wide.
    while (columns > 1 && columns * NARROW_BOX_WIDTH + (columns - 1) * SPACING > width)
        columns = (columns + 1) / 2;
    return columns;
}

int ResourceBoxGrid::heightForWidth(int width) const {
    const auto boxes = static_cast<int>(shown(m_items).size());
    if (boxes == 0)
        return 0;
    const int across = columns(width);
    // Division rounded up: five boxes over 3 columns make 2 rows.
    const int rows = (boxes + across - 1) / across;
    return rows * row_height() + (rows - 1) * SPACING;
}

QSize ResourceBoxGrid::minimumSize() const {
    int width = 0;
    for (QLayoutItem *box : shown(m_items))
        width = std::max({width, NARROW_BOX_WIDTH, box->minimumSize().width()});
    return {width, row_height()};
}

QSize ResourceBoxGrid::sizeHint() const {
    return {full_width(), row_height()};
}

void ResourceBoxGrid::setGeometry(const QRect &rect) {
    QLayout::setGeometry(rect);
    const QList<QLayoutItem *> boxes = shown(m_items);
    if (boxes.isEmpty())
        return;
    const int height = row_height();
    if (rect.width() >= full_width()) {
        // At the right end, each at its full width.
        int x = rect.right() + 1;
        // Placed from the last box to the first, moving left from the right edge; spare width
        // stays at the left.
        for (qsizetype i = boxes.size() - 1; i >= 0; --i) {
            const int width = std::max(FULL_BOX_WIDTH, boxes.at(i)->sizeHint().width());
            x -= width;
            boxes.at(i)->setGeometry(QRect(x, rect.top() + (rect.height() - height) / 2, width, height));
            x -= SPACING;
        }
        return;
    }
    const int across = columns(rect.width());
    const int room = rect.width() - (across - 1) * SPACING;
    // The column's left edge, counted from the left; the widths share the
    // remainder so that the boxes fill the line exactly.
    const auto left_of = [&](int column) { return rect.left() + column * room / across + column * SPACING; };
    for (qsizetype read = 0; read < boxes.size(); ++read) {
        // The last box is read first, at the top right.
        QLayoutItem *box = boxes.at(boxes.size() - 1 - read);
        const int row = static_cast<int>(read) / across;
        // With 3 columns, reads 0, 1 and 2 go to columns 2, 1 and 0, and read 3 starts the next
        // row at column 2. A short last row leaves its gap at the left.
        const int column = across - 1 - static_cast<int>(read) % across;
        const int left = left_of(column);
        // Each box ends where the next column's spacing begins, the last one at the rectangle's
        // edge. A room of 100 over 3 columns, spacing aside, has edges at 0, 33 and 66, so the
        // widths are 33, 33 and 34.
        const int right = column + 1 < across ? left_of(column + 1) - SPACING : rect.right() + 1;
        box->setGeometry(QRect(left, rect.top() + row * (height + SPACING), right - left, height));
    }
}
