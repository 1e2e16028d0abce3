// The two small widgets every live-events view uses: the tag pill and the
// resource chip.
#include "commerce/LiveOpsUI.h"

#include "kit/TextureRect.h"
#include "kit/Typography.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace {

using C = ThemeRecord::ColourRole;
using S = ThemeRecord::StyleRole;

const QColor CHIP_FILL = Theme::rgb(0.08, 0.06, 0.045, 0.9);

// A right-to-left row filling the frame's box.
QHBoxLayout *rtl_row(QFrame *frame) {
    auto *row = new QHBoxLayout(frame);
    row->setDirection(QBoxLayout::RightToLeft);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    return row;
}

QLabel *small_label(const QString &text, QWidget *parent, int size) {
    auto *label = new QLabel(parent);
    // Event and reward texts come from the server.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    Typography::set_text_size(label, size);
    return label;
}

} // namespace

StyleBox LiveOpsUI::pill_style(const QColor &colour) {
    const QColor fill = Theme::rgb(colour.redF() * 0.25, colour.greenF() * 0.25, colour.blueF() * 0.25, 0.9);
    return StyleBox::flat(fill, colour, 1, 9, QMargins(8, 2, 8, 2));
}

QFrame *LiveOpsUI::create_tag_pill(const QString &text, const QColor &tag_colour,
                                   const QString &glyph) const {
    auto *pill = new QFrame;
    // Its own box, which the countdown timer recolours.
    ControlTheme::set_style(pill, S::panel, pill_style(tag_colour));
    // A pill never cuts its text: the row around it makes room or wraps.
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QHBoxLayout *row = rtl_row(pill);
    if (!glyph.isEmpty()) {
        QLabel *icon = small_label(glyph, pill, PILL_TEXT_SIZE);
        icon->setObjectName(QStringLiteral("PillIcon"));
        // Light whatever the state colour the timer gives the pill later.
        ControlTheme::set_colour(icon, C::font_color, COLOR_TEXT_LIGHT);
        row->addWidget(icon);
    }
    QLabel *label = small_label(text, pill, PILL_TEXT_SIZE);
    label->setObjectName(QStringLiteral("PillText"));
    ControlTheme::set_colour(label, C::font_color, tag_colour);
    _apply_app_font(label, true);
    row->addWidget(label);
    return pill;
}

QFrame *LiveOpsUI::create_resource_token_chip(const QString &picture_path, const QString &text,
                                              const QString &fallback_glyph) const {
    auto *chip = new QFrame;
    ControlTheme::set_style(chip, S::panel,
                            StyleBox::flat(CHIP_FILL, COLOR_CARD_BORDER, 1, 8, QMargins(6, 3, 8, 3)));
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QHBoxLayout *row = rtl_row(chip);
    if (asset_exists(picture_path)) {
        auto *picture = new TextureRect(chip);
        picture->load(picture_path);
        picture->setFixedSize(CHIP_PICTURE_SIZE, CHIP_PICTURE_SIZE);
        row->addWidget(picture);
    } else {
        QLabel *glyph = small_label(fallback_glyph, chip, PILL_TEXT_SIZE);
        // The coin, and any other glyph, in gold on the dark chip.
        ControlTheme::set_colour(glyph, C::font_color, COLOR_GOLD_ACCENT);
        row->addWidget(glyph);
    }
    QLabel *value = small_label(text, chip, PILL_TEXT_SIZE);
    ControlTheme::set_colour(value, C::font_color, COLOR_TEXT_LIGHT);
    _apply_app_font(value);
    row->addWidget(value);
    return chip;
}
