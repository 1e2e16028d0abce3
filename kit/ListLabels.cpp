#include "kit/ListLabels.h"

#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/RtlText.h"

#include <QLabel>
#include <QSizePolicy>

QLabel *_create_empty_army_label(const QString &message) {
    auto *label = new WrapLabel(message);
    label->setObjectName(QStringLiteral("EmptyListLabel"));
    // A message may come from the server; it is shown as written.
    label->setTextFormat(Qt::PlainText);
    // The policy first: setting it after the wrapping would drop the
    // height-for-width that lets a long message take a second line.
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(72);
    Typography::set_text_size(label, 26);
    Theme::set_text_colour(label, Theme::rgb(0.35, 0.30, 0.24));
    return label;
}

QColor tinted_ink(const QColor &tint) {
    const QColor ink = Theme::colour(Theme::Role::ink);
    return QColor::fromRgbF(ink.redF() * tint.redF(), ink.greenF() * tint.greenF(),
                            ink.blueF() * tint.blueF(), ink.alphaF() * tint.alphaF());
}

QLabel *_create_info_label(const QString &text, const QColor &txt_color) {
    auto *label = new WrapLabel(text);
    label->setObjectName(QStringLiteral("InfoLabel"));
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setWordWrap(true);
    apply_rtl_text(label);
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    Theme::set_text_colour(label, tinted_ink(txt_color));
    return label;
}
