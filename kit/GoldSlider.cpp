#include "kit/GoldSlider.h"

#include "kit/Theme.h"
#include "kit/style/ThemeRecord.h"

#include <QFile>
#include <QSlider>

namespace {

constexpr const char *HANDLE_PICTURE = ":/Assets/UI/gold_slider_handle.svg";

// The track's boxes keep 7 px above and below, as the filled part does.
StyleBox track_box(const QColor &fill, const QColor &border, int border_px) {
    StyleBox box = StyleBox::flat(fill, border, border_px, 7, QMargins(0, 7, 0, 7));
    return box;
}

} // namespace

void _apply_gold_slider_theme(QSlider *slider) {
    if (!slider)
        return;
    using S = ThemeRecord::StyleRole;
    ThemeRecord record = ControlTheme::record(slider);
    record.set_style(S::slider, track_box(Theme::rgb(0.34f, 0.24f, 0.1f), QColor(0, 0, 0, 0), 0));
    record.set_style(S::grabber_area,
                     track_box(Theme::rgb(0.92f, 0.62f, 0.12f), Theme::rgb(1.0f, 0.83f, 0.36f), 2));
    record.set_style(S::grabber_area_highlight,
                     track_box(Theme::rgb(1.0f, 0.76f, 0.18f), Theme::rgb(1.0f, 0.92f, 0.58f), 2));
    // The track's height and the handle follow from the record when it is
    // rendered (ThemeRecord.cpp), so they survive every later re-render.
    if (QFile::exists(QLatin1StringView(HANDLE_PICTURE)))
        record.set_handle_picture(QString::fromLatin1(HANDLE_PICTURE).mid(2));
    ControlTheme::set_record(slider, record);
}
