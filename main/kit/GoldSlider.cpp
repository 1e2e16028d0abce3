#include "main/kit/GoldSlider.h"

#include "main/kit/ThemeRecord.h"

#include <QFile>
#include <QSlider>

namespace {

constexpr const char *HANDLE_PICTURE = ":/Assets/UI/gold_slider_handle.svg";

QColor rgb(float r, float g, float b) {
    return QColor::fromRgbF(r, g, b);
}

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
    record.set_style(S::slider, track_box(rgb(0.34f, 0.24f, 0.1f), QColor(0, 0, 0, 0), 0));
    record.set_style(S::grabber_area, track_box(rgb(0.92f, 0.62f, 0.12f), rgb(1.0f, 0.83f, 0.36f), 2));
    record.set_style(S::grabber_area_highlight,
                     track_box(rgb(1.0f, 0.76f, 0.18f), rgb(1.0f, 0.92f, 0.58f), 2));
    ControlTheme::set_record(slider, record);
    // The track's height and the handle are not roles of the record: they
    // follow the rendered sheet. Without the handle picture a plain gold knob
    // stands in, since a styled track hides the platform's own handle.
    QString extra = QStringLiteral("QSlider::groove:horizontal { height: 14px; }\n");
    if (QFile::exists(QLatin1StringView(HANDLE_PICTURE))) {
        extra +=
            QStringLiteral("QSlider::handle:horizontal { image: url(%1); width: 30px; margin: -8px 0; }\n")
                .arg(QLatin1StringView(HANDLE_PICTURE));
    } else {
        extra += QStringLiteral("QSlider::handle:horizontal { background: rgba(255, 214, 92, 255); "
                                "border: 2px solid rgba(115, 71, 20, 255); width: 20px; margin: -5px 0; "
                                "border-radius: 12px; }\n");
    }
    slider->setStyleSheet(slider->styleSheet() + extra);
}
