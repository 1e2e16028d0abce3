/*
 * Builds the small widgets and colours the report pages are put together from. Label text goes
 * through text_label, which settles format, wrapping, direction, size and colour in one place, and
 * two_line_header stacks two such labels in a gold panel. ElidingButton keeps its whole text apart
 * from the text it shows, so each resize can shorten it afresh.
 */
#include "mail/ReportPageParts.h"

#include "kit/MainContext.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/RtlText.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

#include <algorithm>

namespace ReportPageParts {

QString left_to_right(const QString &text) {
    // U+2066 opens a left-to-right isolate and U+2069 closes it, so the text's order holds without
    // disturbing the words around it.
    return QChar(0x2066) + text + QChar(0x2069);
}

QColor lighter_by(const QColor &colour, double step) {
    // Only the upper end is held: 0.9 with a step of 0.2 gives 1.0. Alpha passes unchanged.
    const auto up = [step](float channel) { return static_cast<float>(std::min(1.0, channel + step)); };
    return QColor::fromRgbF(up(colour.redF()), up(colour.greenF()), up(colour.blueF()), colour.alphaF());
}

QLabel *text_label(const QString &text, int size, const QColor &colour, QWidget *parent, bool ltr,
                   bool wraps) {
    auto *label = new WrapLabel(text, parent);
    // QLabel guesses at rich text by default; this shows a name with tags in it literally.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(!ltr && wraps);
    if (ltr)
        apply_ltr_number(label);
    else
        apply_rtl_text(label);
    Typography::set_text_size(label, size);
    Theme::set_text_colour(label, colour);
    return label;
}

QWidget *two_line_header(const QString &first, const QColor &first_colour, const QString &second) {
    // The panel starts without a parent, so the caller must give it one.
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("ReportPageHeader"));
    MainContext::_apply_gold_panel_theme(panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *title = text_label(first, 27, first_colour, panel);
    title->setObjectName(QStringLiteral("ReportPageTitle"));
    column->addWidget(title);
    QLabel *when = text_label(second, 19, Theme::colour(Theme::Role::text_brown), panel);
    when->setObjectName(QStringLiteral("ReportPageTime"));
    column->addWidget(when);
    return panel;
}

ElidingButton::ElidingButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent), m_full_text(text) {}

void ElidingButton::resizeEvent(QResizeEvent *event) {
    QPushButton::resizeEvent(event);
    // The box's own room round the text.
    const int room = std::max(0, width() - 16);
    // Cut from m_full_text, not from text(), so a button that grows again gets its lost letters
    // back.
    const QString shown = fontMetrics().elidedText(m_full_text, Qt::ElideRight, room);
    if (text() != shown)
        setText(shown);
}

} // namespace ReportPageParts
