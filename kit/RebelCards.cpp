/*
 * Builds the rebel cards and the grid that holds them, and maps a risk word to its shown text and
 * colour. A card is a column of a fixed square frame, an optional wrapped caption and a value; its
 * own size hints report the height the wrapped caption needs, which the grid relies on to size its
 * rows. The grid takes finished cards and mirrors their columns so that they read from the right.
 */
#include "kit/RebelCards.h"

#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/style/ThemeRecord.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace {

constexpr int GLYPH_SIZE = 46;

// A card of a fixed width asks for the height its wrapped caption needs at
// that width: a grid sizes its rows by the hints alone, and a two-line
// caption squeezed into one line's height would sit over the picture.
class FixedWidthCard : public QWidget {
  public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return for_width(QWidget::sizeHint()); }
    QSize minimumSizeHint() const override { return for_width(QWidget::minimumSizeHint()); }

  private:
    // Relies on minimumWidth() being the card's final width, which setFixedWidth() provides. The
    // larger height wins, so a hint that is already tall enough stays as it is.
    QSize for_width(QSize hint) const {
        if (layout() && layout()->hasHeightForWidth())
            hint.setHeight(std::max(hint.height(), layout()->totalHeightForWidth(minimumWidth())));
        return hint;
    }
};

} // namespace

// The match is exact and case-sensitive: "Risky" or an empty text falls through to the last, green
// entry.
RebelRiskDisplay _rebel_risk_display(const QString &risk) {
    if (risk == u"dangerous")
        return {QStringLiteral("خطرناک"), Theme::rgb(0.85, 0.14, 0.10)};
    if (risk == u"risky")
        return {QStringLiteral("پرریسک"), Theme::rgb(0.88, 0.50, 0.06)};
    if (risk == u"attackable")
        return {QStringLiteral("قابل حمله"), Theme::rgb(0.85, 0.76, 0.15)};
    return {QStringLiteral("توصیه‌شده"), Theme::rgb(0.20, 0.68, 0.24)};
}

QWidget *_build_rebel_preview_card(const QPixmap &picture, const QString &caption, const QString &value_text,
                                   const QString &fallback_glyph, const QColor &accent) {
    auto *card = new FixedWidthCard;
    card->setObjectName(QStringLiteral("RebelCard"));
    card->setFixedWidth(REBEL_CARD_SIZE.width());
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("RebelCardFrame"));
    frame->setFixedSize(REBEL_CARD_SIZE);
    ControlTheme::set_style(frame, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(Theme::rgb(1.0, 0.97, 0.88, 0.6), accent, 2, 10));
    auto *inside = new QVBoxLayout(frame);
    // Leaves the picture or glyph at most 88 × 88 px of the 96 px frame.
    inside->setContentsMargins(4, 4, 4, 4);
    if (!picture.isNull()) {
        auto *shown = new TextureRect;
        shown->setObjectName(QStringLiteral("RebelCardPicture"));
        shown->set_texture(picture);
        inside->addWidget(shown);
    } else {
        auto *glyph = new QLabel(fallback_glyph);
        glyph->setObjectName(QStringLiteral("RebelCardGlyph"));
        glyph->setAlignment(Qt::AlignCenter);
        Typography::set_text_size(glyph, GLYPH_SIZE);
        Theme::set_text_colour(glyph, accent);
        inside->addWidget(glyph);
    }
    column->addWidget(frame);

    if (!caption.isEmpty()) {
        auto *label = new QLabel(caption);
        label->setObjectName(QStringLiteral("RebelCardCaption"));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        Typography::set_text_size(label, 15);
        Theme::set_text_colour(label, Theme::Role::text_brown);
        column->addWidget(label);
    }
    auto *value = new QLabel(value_text);
    value->setObjectName(QStringLiteral("RebelCardValue"));
    value->setTextFormat(Qt::PlainText);
    value->setAlignment(Qt::AlignCenter);
    Typography::set_text_size(value, 19);
    Theme::set_text_colour(value, Theme::Role::text_near_black);
    column->addWidget(value);
    // Spare height goes below the value, so frame, caption and value stay together at the top.
    column->addStretch(1);
    return card;
}

QWidget *_build_rebel_card_grid(const QList<QWidget *> &cards, int columns) {
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("RebelCardGrid"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(12);
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A count of zero or less becomes one column, since the placement below divides by it.
    columns = std::max(columns, 1);
    // A short last row keeps the columns of the rows above it.
    const int used = std::min<int>(columns, std::max<int>(int(cards.size()), 1));
    // Columns count down from the right. Six cards in four columns: card 0 goes to row 0, column
    // 3, card 3 to column 0, and card 5 to row 1, column 2. With only two cards `used` is 2, so
    // they take columns 1 and 0 and no empty columns, with their spacing, push them off centre.
    // The layout makes each card a child of the grid, which then owns it.
    for (int i = 0; i < cards.size(); ++i)
        layout->addWidget(cards[i], i / columns, used - 1 - i % columns, Qt::AlignTop);
    return grid;
}
