/*
 * Keeps one label per fact in a wrapping layout and paints the dividers itself from where the
 * labels ended up. Nothing about the dividers is stored: each paint compares neighbouring labels'
 * geometry, so a new wrap moves or drops them. m_labels must therefore stay in the order of the
 * facts.
 */
#include "village/SummaryRow.h"

#include "kit/MobileScroll.h"
#include "kit/Typography.h"
#include "kit/style/ThemeRecord.h"
#include "village/WrappingRow.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

// How much of the shorter neighbour's height the divider takes.
constexpr double DIVIDER_SHARE = 0.6;
constexpr double DIVIDER_OPACITY = 0.55;

} // namespace

SummaryRow::SummaryRow(const QString &name, bool centred, int text_size, QWidget *parent)
    : QWidget(parent), m_text_size(text_size) {
    setObjectName(name);
    // A finger on the facts scrolls the list they stand in.
    MobileScroll::set_touch_mode(this, MobileScroll::TouchMode::ignore);
    auto *row = new WrappingRow(this, ITEM_SPACING, centred);
    row->set_line_spacing(LINE_SPACING);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SummaryRow::set_items(const QStringList &items) {
    // With an equal count the labels survive and only changed texts are set, which spares a
    // relayout when, say, a countdown ticks.
    if (items.size() == m_labels.size()) {
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (m_labels[i]->text() != items[i])
                m_labels[i]->setText(items[i]);
        }
        return;
    }
    qDeleteAll(m_labels);
    // The deleted labels must leave the list at once, because paintEvent() and items() follow its
    // pointers.
    m_labels.clear();
    for (const QString &item : items) {
        // One line each: the row wraps, the fact never does.
        auto *label = new QLabel(item, this);
        label->setObjectName(QLatin1StringView(ITEM_NAME));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(false);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (m_text_size > 0)
            Typography::set_text_size(label, m_text_size);
        layout()->addWidget(label);
        m_labels.append(label);
    }
    update();
}

QStringList SummaryRow::items() const {
    QStringList texts;
    for (const QLabel *label : m_labels)
        texts.append(label->text());
    return texts;
}

void SummaryRow::paintEvent(QPaintEvent *) {
    QColor colour = palette().color(foregroundRole());
    if (const ThemeRecord *record = ControlTheme::find(this)) {
        if (const auto &own = record->colour(ThemeRecord::ColourRole::font_color))
            colour = *own;
    }
    // Multiplying keeps a translucent text colour's own alpha in the result.
    colour.setAlphaF(float(colour.alphaF() * DIVIDER_OPACITY));
    QPainter painter(this);
    painter.setPen(QPen(colour, 1.5));
    // The facts run right to left: a fact's successor stands at its left,
    // on the same line when their heights overlap.
    for (qsizetype i = 0; i + 1 < m_labels.size(); ++i) {
        const QRect right = m_labels[i]->geometry();
        const QRect left = m_labels[i + 1]->geometry();
        // A wrapped successor is on another line, so it fails the overlap test and gets no
        // divider.
        if (m_labels[i]->isHidden() || m_labels[i + 1]->isHidden() || left.right() >= right.left() ||
            left.bottom() < right.top() || left.top() > right.bottom())
            continue;
        // If one label ends at 99 and the next starts at 122, x is (99 + 1 + 122) / 2 = 111, the
        // middle of the 22-pixel gap.
        const double x = (left.right() + 1 + right.left()) / 2.0;
        const double middle =
            (std::max(left.top(), right.top()) + std::min(left.bottom(), right.bottom()) + 1) / 2.0;
        const double half = std::min(left.height(), right.height()) * DIVIDER_SHARE / 2.0;
        painter.drawLine(QPointF(x, middle - half), QPointF(x, middle + half));
    }
}
