// The square picture cards of the gold store and the item store.
#include "kit/MainContext.h"
#include "kit/TextureRect.h"
#include "kit/style/ThemeRecord.h"

#include <QFrame>
#include <QGridLayout>

QFrame *MainContext::_create_art_tile_panel(int size) {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("ArtTile"));
    card->setMinimumSize(size, size);
    card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    card->resize(size, size);
    // Rounded corners: what the card holds is cut to its frame by the sheet.
    ControlTheme::set_style(
        card, ThemeRecord::StyleRole::panel,
        StyleBox::flat(QColor::fromRgbF(0.08f, 0.05f, 0.02f), QColor::fromRgbF(0.78f, 0.6f, 0.22f), 2, 10));
    return card;
}

void MainContext::_add_art_tile_background(QWidget *card, const QString &picture_path) {
    if (!card || !asset_exists(picture_path))
        return;
    auto *picture = new TextureRect(card);
    picture->setObjectName(QStringLiteral("ArtTileBackground"));
    picture->load(picture_path);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *grid = qobject_cast<QGridLayout *>(card->layout());
    if (!grid && !card->layout()) {
        grid = new QGridLayout(card);
        grid->setContentsMargins(0, 0, 0, 0);
    }
    if (grid) {
        // The picture lies under whatever else the card holds.
        grid->addWidget(picture, 0, 0);
        picture->lower();
    } else {
        picture->setGeometry(card->rect());
        picture->lower();
        picture->show();
    }
}
