/*
 * Turns an item's picture path and rarity into the parts a card is built from: two small getters
 * choose the path and the colours, and picture_frame() makes the styled frame from them. No state
 * is kept here. The frame comes back without a parent, so the caller has to add it to a layout or
 * delete it.
 */
#include "commerce/CommanderCardParts.h"

#include "commerce/CommanderTabText.h"
#include "kit/MainContext.h"
#include "kit/PictureCache.h"
#include "kit/TextureRect.h"
#include "kit/style/ThemeRecord.h"
#include "rules/CommanderItem.h"

#include <QPainter>
#include <QVBoxLayout>

namespace CommanderCardParts {

namespace {

// Paints into a new pixmap, so the one from PictureCache keeps its full strength. The pixel ratio
// is copied before painting to hold the size on screen: 128 px at ratio 2 still draws as 64.
QPixmap faded(const QPixmap &picture, double opacity) {
    if (opacity >= 1.0 || picture.isNull())
        return picture;
    QPixmap out(picture.size());
    out.setDevicePixelRatio(picture.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setOpacity(opacity);
    painter.drawPixmap(0, 0, picture);
    return out;
}

} // namespace

QWidget *picture_frame(MainContext &context, const QString &path, const QColor &background,
                       const QColor *border, int size, double opacity) {
    auto *frame = new QWidget;
    frame->setObjectName(QStringLiteral("ItemPictureFrame"));
    frame->setFixedSize(size, size);
    ControlTheme::set_style(frame, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(background, border ? *border : background, border ? 1 : 0, 6));
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(4, 4, 4, 4);
    if (!path.isEmpty() && context.asset_exists(path)) {
        auto *picture = new TextureRect(frame);
        picture->setObjectName(QStringLiteral("ItemPicture"));
        picture->set_texture(faded(PictureCache::load(path), opacity));
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(picture);
    }
    return frame;
}

QString card_picture_path(const CommanderItem &item) {
    return item.image.isEmpty() ? item.overlay : item.image;
}

std::pair<QColor, QColor> item_rarity_colours(const CommanderItem &item) {
    return CommanderTabText::rarity_colours(item.rarity.isEmpty() ? QStringLiteral("normal") : item.rarity);
}

} // namespace CommanderCardParts
