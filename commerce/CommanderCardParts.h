#pragma once

#include <QColor>
#include <QString>

#include <utility>

class MainContext;
class QWidget;
struct CommanderItem;

// Pieces the commander's item cards share, in the inventory and the store.
namespace CommanderCardParts {

// A square frame of `size` px in the rarity's colours (no border when
// `border` is null) holding the picture at `path` when it is packed; the
// picture is drawn at `opacity`.
QWidget *picture_frame(MainContext &context, const QString &path, const QColor &background,
                       const QColor *border, int size, double opacity = 1.0);

// A card's picture: the item's icon, or its worn layer when it has none.
QString card_picture_path(const CommanderItem &item);

// [background, border] of the item's tier; an item without one is "normal".
std::pair<QColor, QColor> item_rarity_colours(const CommanderItem &item);

} // namespace CommanderCardParts
