/*
 * Builds the heading and the name-and-value row out of labels styled through Typography and Theme,
 * and turns figures into the text such a row can show. The number functions are separate from the
 * row builder, which takes its value as finished text.
 */
#include "kit/ProfileRows.h"

#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/RtlText.h"

#include <QBoxLayout>
#include <QLabel>
#include <QWidget>

#include <cmath>

QLabel *_create_profile_section_title(const GameTypefaces &faces, const QString &title) {
    // A title longer than a phone's page takes a second line, not a cut.
    auto *label = new WrapLabel(title);
    label->setObjectName(QStringLiteral("ProfileSectionTitle"));
    label->setTextFormat(Qt::PlainText);
    label->setMinimumHeight(44);
    apply_rtl_text(label);
    // AlignAbsolute keeps the text at the physical right; without it Qt swaps left and right in a
    // right-to-left widget.
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignBottom);
    Typography::set_text_size(label, 29);
    Typography::apply_heading_font(label, faces);
    Theme::set_text_colour(label, Theme::rgb(0.5, 0.29, 0.05));
    return label;
}

QWidget *_create_profile_stat_row(const QString &name, const QString &value) {
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("ProfileStatRow"));
    row->setMinimumHeight(42);
    auto *layout = new QHBoxLayout(row);
    // The first widget added lands at the right, so the name must be added before the value.
    layout->setDirection(QBoxLayout::RightToLeft);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto *name_label = new QLabel(name, row);
    name_label->setObjectName(QStringLiteral("ProfileStatName"));
    name_label->setTextFormat(Qt::PlainText);
    apply_rtl_text(name_label);
    name_label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    name_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Typography::set_text_size(name_label, 26);
    Theme::set_text_colour(name_label, Theme::rgb(0.3, 0.22, 0.13));
    layout->addWidget(name_label, 1);

    auto *value_label = new QLabel(value, row);
    value_label->setObjectName(QStringLiteral("ProfileStatValue"));
    value_label->setTextFormat(Qt::PlainText);
    apply_ltr_number(value_label);
    value_label->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    value_label->setMinimumWidth(180);
    // Minimum makes the size hint a lower bound: a value wider than 180 px pushes the column out
    // instead of being cut, and the name gives up the width.
    value_label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    Typography::set_text_size(value_label, 26);
    Theme::set_text_colour(value_label, Theme::rgb(0.12, 0.08, 0.03));
    layout->addWidget(value_label, 0);
    return row;
}

QString _format_profile_number(double value) {
    // Out of range for a whole number, or not a number at all: nothing to print.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return QStringLiteral("0");
    // The bound above lies just under 2^63 (about 9.223e18), so the cast cannot overflow. 1250.9
    // prints "1250" and -3.7 prints "-3".
    return QString::number(static_cast<qint64>(std::trunc(value)));
}

QString _format_profile_number(qint64 value) {
    return QString::number(value);
}
