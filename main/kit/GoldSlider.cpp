// The gold quantity slider and the stores' picture cards.
#include "main/kit/MainContext.h"
#include "main/kit/TextureRect.h"
#include "main/kit/ThemeRecord.h"

#include <QFrame>
#include <QGridLayout>
#include <QSlider>

namespace {

QColor rgb(float r, float g, float b, float a = 1.0f) {
    return QColor::fromRgbF(r, g, b, a);
}

constexpr const char *GOLD_HANDLE_PATH = "Assets/UI/gold_slider_handle.svg";

// The track's boxes keep 7 px above and below, so the handle stands out.
StyleBox slider_box(const QColor &fill, const QColor &border, int border_px) {
    StyleBox box = StyleBox::flat(fill, border, border_px, 7);
    box.content_margin = QMargins(0, 7, 0, 7);
    return box;
}

} // namespace

void MainContext::_apply_gold_slider_theme(QSlider *slider) {
    if (!slider)
        return;
    using S = ThemeRecord::StyleRole;
    ThemeRecord record = ControlTheme::record(slider);
    record.set_style(S::slider, slider_box(rgb(0.34f, 0.24f, 0.1f), QColor(0, 0, 0, 0), 0));
    record.set_style(S::grabber_area, slider_box(rgb(0.92f, 0.62f, 0.12f), rgb(1.0f, 0.83f, 0.36f), 2));
    record.set_style(S::grabber_area_highlight,
                     slider_box(rgb(1.0f, 0.76f, 0.18f), rgb(1.0f, 0.92f, 0.58f), 2));
    if (asset_exists(QLatin1StringView(GOLD_HANDLE_PATH)))
        record.set_handle_picture(QLatin1StringView(GOLD_HANDLE_PATH));
    ControlTheme::set_record(slider, record);
}

QFrame *MainContext::_create_art_tile_panel(int size) {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("ArtTile"));
    card->setMinimumSize(size, size);
    card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    card->resize(size, size);
    // Rounded corners: what the card holds is cut to its frame by the sheet.
    ControlTheme::set_style(card, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(rgb(0.08f, 0.05f, 0.02f), rgb(0.78f, 0.6f, 0.22f), 2, 10));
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
