/*
 * Arranges a badge and a name button in one of two ways, by comparing the width at hand with the
 * width both need side by side. heightForWidth answers the parent layout for a width not yet
 * given, and fit applies the same test after each resize, so the height asked for matches the
 * arrangement drawn.
 */
#include "mail/ReportCardMiddle.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace {

constexpr int SPACING = 10;
// The button's own room round its text.
constexpr int NAME_PADDING = 16;

} // namespace

ReportCardMiddle::ReportCardMiddle(QLabel *badge, QAbstractButton *name, QWidget *parent)
    : QWidget(parent), m_badge(badge), m_name(name), m_full_name(name ? name->text() : QString()) {
    setObjectName(QStringLiteral("ReportCardMiddle"));
    // Its width is whatever the card leaves; what it holds fits itself to it.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_layout = new QBoxLayout(QBoxLayout::RightToLeft, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(SPACING);
    badge->setParent(this);
    name->setParent(this);
    m_layout->addWidget(badge, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_layout->addWidget(name, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_layout->addStretch(1);
}

bool ReportCardMiddle::stacked() const {
    return m_layout->direction() == QBoxLayout::TopToBottom;
}

void ReportCardMiddle::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    fit();
}

// Measures the full name, not the button's current text: a shortened text would seem to fit and
// flip the layout back. A badge 60 wide with a name of 100 needs 60 + 10 + 116 = 186.
bool ReportCardMiddle::side_by_side_at(int width) const {
    const int name_width = QFontMetrics(m_name->font()).horizontalAdvance(m_full_name) + NAME_PADDING;
    return m_badge->sizeHint().width() + SPACING + name_width <= width;
}

bool ReportCardMiddle::hasHeightForWidth() const {
    return true;
}

int ReportCardMiddle::heightForWidth(int width) const {
    const int badge = m_badge->sizeHint().height();
    const int name = m_name->sizeHint().height();
    return side_by_side_at(width) ? std::max(badge, name) : badge + SPACING + name;
}

QSize ReportCardMiddle::sizeHint() const {
    const QSize hint = QWidget::sizeHint();
    // A width of 0 gives the test nothing to work with, so the layout's own hint width stands in.
    return {hint.width(), heightForWidth(width() > 0 ? width() : hint.width())};
}

void ReportCardMiddle::fit() {
    const QFontMetrics metrics(m_name->font());
    const bool side_by_side = side_by_side_at(width());
    const QBoxLayout::Direction direction = side_by_side ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom;
    if (m_layout->direction() != direction)
        m_layout->setDirection(direction);
    const QString shown =
        side_by_side ? m_full_name
                     : metrics.elidedText(m_full_name, Qt::ElideRight, std::max(0, width() - NAME_PADDING));
    // Setting a text makes the button ask for a new layout, so an unchanged one is left alone
    // during a resize.
    if (m_name->text() != shown)
        m_name->setText(shown);
}
