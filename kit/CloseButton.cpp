#include "kit/CloseButton.h"

#include "kit/MainContext.h"
#include "kit/Typography.h"
#include "kit/style/GameStyle.h"
#include "kit/style/ThemeRecord.h"
#include "kit/style/ThemeState.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

#include <algorithm>

namespace {

// The glyph's colour in the button's state, from its own theme record (which
// the night look recolours), as the game style picks a button's text colour.
QColor glyph_colour(const QPushButton *button, const QStyleOptionButton &option) {
    const ThemeRecord *record = ControlTheme::find(button);
    const GameStyle *style = game_style();
    if (record && style) {
        if (const auto colour = text_colour_for_state(*record, style->state_of(&option, button)))
            return *colour;
    }
    return option.palette.color(QPalette::ButtonText);
}

} // namespace

CloseButton::CloseButton(const GameTypefaces &faces, QWidget *parent)
    : QPushButton(QStringLiteral("×"), parent) {
    setObjectName(QStringLiteral("CloseButton"));
    setFixedSize(SIDE, SIDE);
    MainContext::_apply_gold_button_theme(this);
    Typography::set_text_size(this, GLYPH_TEXT_SIZE);
    Typography::apply_heading_font(this, faces);
}

void CloseButton::paintEvent(QPaintEvent *) {
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString glyph = option.text;
    // The theme draws the box in its state; the glyph is drawn here.
    option.text.clear();
    QPainter painter(this);
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    if (glyph.isEmpty())
        return;
    QPainterPath outline;
    outline.addText(QPointF(0, 0), font(), glyph);
    const QRectF bounds = outline.boundingRect();
    const double longest = std::max(bounds.width(), bounds.height());
    if (longest <= 0)
        return;
    const double scale = GLYPH_SPAN * std::min(width(), height()) / longest;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(QRectF(rect()).center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    painter.fillPath(outline, glyph_colour(this, option));
}
