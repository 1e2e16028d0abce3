/*
 * Provides the store's building pieces: a card layout that fills rows from the right, a fitter
 * that sizes a panel to its backdrop, and ready-styled labels, buttons and rows. The layout
 * measures and places cards with the same routine, so the height it reports matches what it draws.
 * The labels get their text, colour and size through one helper. Most pieces come back without a
 * parent, and the caller hands them over by adding them to a layout.
 */
#include "commerce/ItemStoreWidgets.h"

#include "kit/MainContext.h"
#include "kit/ModalBackdrop.h"
#include "kit/ProfileRows.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ItemStoreWidgets {

namespace {

using C = ThemeRecord::ColourRole;
using S = ThemeRecord::StyleRole;

const QColor CARD_TEXT = Theme::rgb(1.0, 0.93, 0.74);
const QColor CARD_FIGURE = Theme::rgb(1.0, 0.84, 0.4);
const QColor PILL_GROUND = Theme::rgb(0.1, 0.06, 0.02, 0.82);
const QColor PILL_EDGE = Theme::rgb(0.78, 0.6, 0.22);
constexpr int PILL_TEXT_SIZE = 13;
constexpr int CARD_LINE_SIZE = 14;
constexpr int FIGURE_TEXT_SIZE = 24;
// A long name and the value column side by side within a phone's width
// less the panel's frame.
constexpr int STAT_TEXT_SIZE = 22;
constexpr int STAT_VALUE_WIDTH = 140;
// In the screen's logical pixels: 699 is narrow, 700 is not.
constexpr int NARROW_SCREEN_WIDTH = 700;
const QColor FACE_GROUND = Theme::rgb(0.1, 0.06, 0.02, 0.6);

// A `text_size` of 0 leaves the label's size alone, as `centred_note` does.
void dress(QLabel *label, const QString &text, const QColor &colour, int text_size) {
    // Item names can come from the server; as plain text, something like "<b>" is shown literally
    // instead of being taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    ControlTheme::set_colour(label, C::font_color, colour);
    if (text_size > 0)
        Typography::set_text_size(label, text_size);
}

} // namespace

RtlFlowLayout::RtlFlowLayout(QWidget *parent, bool centred, int spacing)
    : QLayout(parent), m_centred(centred), m_gap(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

// QLayout leaves its items to the subclass, so they are deleted here. The loop ends because
// `takeAt(0)` gives null once the list is empty. Deleting an item does not delete the widget it
// stands for.
RtlFlowLayout::~RtlFlowLayout() {
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void RtlFlowLayout::addItem(QLayoutItem *item) {
    m_items.append(item);
}

// Qt's contract for layouts: null outside the range, otherwise the item leaves the list and
// belongs to the caller.
QLayoutItem *RtlFlowLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

// A dry run of `arrange`: the rectangle's height plays no part, and no card is moved.
int RtlFlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

// The widest and the tallest card, plus margins: the layout can shrink to a single column.
QSize RtlFlowLayout::minimumSize() const {
    QSize least;
    for (const QLayoutItem *item : m_items)
        least = least.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return least + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// No wish for more than one card's room; the width comes from the parent, and the height follows
// from it through `heightForWidth`.
QSize RtlFlowLayout::sizeHint() const {
    return minimumSize();
}

void RtlFlowLayout::setGeometry(const QRect &rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// Places the cards when `apply` is true and returns the height needed, margins included. With
// three cards 170 wide, a gap of 10 and a width of 400, two fit (350) and the third would need
// 530, so it starts a second row.
int RtlFlowLayout::arrange(const QRect &rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int top = area.top();
    int height_used = 0;
    // One row at a time: as many cards as fit, then placed from the right.
    for (qsizetype first = 0; first < m_items.size();) {
        int row_width = 0;
        int row_height = 0;
        qsizetype last = first;
        while (last < m_items.size()) {
            const QSize size = m_items.at(last)->sizeHint();
            const int needed = row_width + (last > first ? m_gap : 0) + size.width();
            // The first card of a row is taken even when it is wider than the area. Without `last
            // > first`, such a card would leave `last` at `first` and the outer loop would never
            // end.
            if (last > first && needed > area.width())
                break;
            row_width = needed;
            row_height = std::max(row_height, size.height());
            ++last;
        }
        // QRect's `right()` is the last column inside, one less than left plus width; adding 1
        // gives the edge itself.
        int right = area.right() + 1;
        // Half the spare width goes to the right side. In a width of 400, a row of 350 starts 25
        // in, at 375; its 170-wide cards then begin at 205 and, after a gap of 10, at 25.
        if (m_centred)
            right -= std::max(0, (area.width() - row_width) / 2);
        for (qsizetype index = first; index < last; ++index) {
            const QSize size = m_items.at(index)->sizeHint();
            right -= size.width();
            if (apply)
                m_items.at(index)->setGeometry(QRect(QPoint(right, top), size));
            right -= m_gap;
        }
        // Measured before the gap is added, so no gap counts below the last row: two rows of 200
        // with a gap of 10 need 410.
        height_used = top + row_height - area.top();
        top += row_height + m_gap;
        first = last;
    }
    const QMargins margins = contentsMargins();
    return height_used + margins.top() + margins.bottom();
}

// The layout is handed out through `layout` so the caller can add cards to it; pass null if it is
// not needed. The layout belongs to the returned widget.
QWidget *new_card_flow(const QString &name, bool centred, RtlFlowLayout **layout) {
    auto *flow = new QWidget;
    flow->setObjectName(name);
    auto *made = new RtlFlowLayout(flow, centred);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    flow->setSizePolicy(policy);
    if (layout)
        *layout = made;
    return flow;
}

// A child of the backdrop, so it is deleted with it. It fits once at the start because a backdrop
// that already has its size may send no resize event.
InsetFit::InsetFit(ModalBackdrop *backdrop, QWidget *panel, double inset, QSize least)
    : QObject(backdrop), m_backdrop(backdrop), m_panel(panel), m_inset(inset), m_least(least) {
    backdrop->installEventFilter(this);
    fit();
}

bool InsetFit::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_backdrop && event->type() == QEvent::Resize)
        fit();
    // False lets the backdrop handle its own resize as usual.
    return false;
}

void InsetFit::fit() {
    const QSize room = m_backdrop->size();
    // The least size wins over the inset, but never over the screen itself.
    const QSize least = m_least.boundedTo(room);
    // With an inset of 0.05 in a room of 1000 by 600, the panel gets 900 by 540. A least size of
    // 700 by 580 would raise only the height, to 580, and leave 100 by 20 over.
    const int width = std::max(int(room.width() * (1.0 - 2.0 * m_inset)), least.width());
    const int height = std::max(int(room.height() * (1.0 - 2.0 * m_inset)), least.height());
    m_backdrop->place_centred(m_panel, QSize(width, height), room - QSize(width, height));
}

QLabel *text_label(const QString &text, const QColor &colour, int text_size) {
    auto *made = new QLabel;
    dress(made, text, colour, text_size);
    return made;
}

QLabel *centred_note(const QString &text, const QColor &colour) {
    auto *made = new WrapLabel;
    dress(made, text, colour, 0);
    made->setWordWrap(true);
    made->setAlignment(Qt::AlignCenter);
    // Setting a policy replaces the label's own, so the height-for-width flag is set again here;
    // without it, layouts would not ask how tall the wrapped text is.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    made->setSizePolicy(policy);
    return made;
}

QLabel *card_pill(const QString &text) {
    QLabel *pill = text_label(text, CARD_TEXT, PILL_TEXT_SIZE);
    pill->setObjectName(QStringLiteral("CardPill"));
    pill->setAlignment(Qt::AlignCenter);
    ControlTheme::set_style(pill, S::normal,
                            StyleBox::flat(PILL_GROUND, PILL_EDGE, 1, 8, QMargins(8, 1, 8, 1)));
    // Maximum keeps the pill no wider than its text and padding, so it does not stretch across the
    // card.
    pill->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return pill;
}

QLabel *card_figure(const QString &text) {
    QLabel *figure = text_label(text, CARD_FIGURE, FIGURE_TEXT_SIZE);
    figure->setObjectName(QStringLiteral("CardFigure"));
    figure->setAlignment(Qt::AlignCenter);
    // The figures sit on the picture: a dark band keeps them readable.
    ControlTheme::set_style(figure, S::normal, StyleBox::flat(FACE_GROUND, QColor(0, 0, 0, 0), 0, 8));
    return figure;
}

QLabel *card_line(const QString &text) {
    QLabel *line = text_label(text, CARD_TEXT, CARD_LINE_SIZE);
    line->setObjectName(QStringLiteral("CardLine"));
    line->setAlignment(Qt::AlignCenter);
    ControlTheme::set_style(line, S::normal, StyleBox::flat(FACE_GROUND, QColor(0, 0, 0, 0), 0, 6));
    return line;
}

QPushButton *card_button(const QString &text) {
    auto *button = new QPushButton(text);
    button->setObjectName(QStringLiteral("CardButton"));
    MainContext::_apply_gold_button_theme(button);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// Call once per card: Qt refuses a second layout on the same widget. Tile builders cast the face's
// layout to QVBoxLayout, so it must stay one.
QWidget *card_face(QFrame *card) {
    auto *grid = new QGridLayout(card);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *face = new QWidget;
    face->setObjectName(QStringLiteral("CardFace"));
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);
    grid->addWidget(face, 0, 0);
    return face;
}

// No screen counts as wide, so the rows then keep their normal sizes.
bool is_narrow_screen(const QWidget *screen) {
    return screen && screen->width() < NARROW_SCREEN_WIDTH;
}

// On a narrow screen both labels are found by object name and resized; a row lacking either name
// is returned with that part unchanged.
QWidget *store_stat_row(const QString &name, const QString &value, bool narrow) {
    QWidget *row = _create_profile_stat_row(name, value);
    if (!narrow)
        return row;
    if (auto *name_label = row->findChild<QLabel *>(QStringLiteral("ProfileStatName")))
        Typography::set_text_size(name_label, STAT_TEXT_SIZE);
    if (auto *value_label = row->findChild<QLabel *>(QStringLiteral("ProfileStatValue"))) {
        Typography::set_text_size(value_label, STAT_TEXT_SIZE);
        // A fixed least width keeps the value column from being squeezed by a long name.
        value_label->setMinimumWidth(STAT_VALUE_WIDTH);
    }
    return row;
}

QColor title_colour() {
    return Theme::rgb(0.5, 0.29, 0.05);
}

QColor text_colour() {
    return Theme::rgb(0.3, 0.22, 0.13);
}

} // namespace ItemStoreWidgets
