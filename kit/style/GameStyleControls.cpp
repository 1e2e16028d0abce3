// The controls a theme record paints in parts of their own: buttons, bars,
// sliders and single-line fields.
#include "kit/style/BoxPainter.h"
#include "kit/style/GameStyle.h"
#include "kit/style/ThemeRecord.h"
#include "kit/style/ThemeState.h"

#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPolygonF>
#include <QStyleOption>

#include <algorithm>

namespace {

using S = ThemeRecord::StyleRole;

// The slider's track is a band this tall across the control.
constexpr int TRACK_HEIGHT = 14;

// Sets all three groups because Qt picks the group by the control's state. The caller's colour was
// already chosen for that state, and a group left out would bring back the palette's own colour.
void set_text_colour(QPalette &palette, QPalette::ColorRole role, const QColor &colour) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, role, colour);
}

// Reads the picture from the Qt resources at device resolution, stretched to the size asked for:
// 30 by 30 at a ratio of 1.5 is read as 45 by 45 and, once the pixmap knows its ratio, drawn as 30
// by 30 again. The key holds the pixel size, so another scale gets an entry of its own. A picture
// that fails to load gives a null pixmap and is not cached, so the next paint tries again.
QPixmap handle_pixmap(const QString &asset_path, const QSize &size, qreal ratio) {
    const QSize pixels = size * ratio;
    const QString key =
        QStringLiteral("game_style_handle|%1|%2x%3").arg(asset_path).arg(pixels.width()).arg(pixels.height());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QImageReader reader(QStringLiteral(":/") + asset_path);
    reader.setScaledSize(pixels);
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace

// Paints box, focus ring and label in that order, each over the one before. False comes back only
// for an option of another kind, before anything is painted, so Fusion can still draw the whole
// button.
bool GameStyle::draw_push_button(const QStyleOption *option, QPainter *painter, const QWidget *widget,
                                 const ThemeRecord &record) const {
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (!button)
        return false;
    const ControlState state = state_of(option, widget);
    const StyleBox *box = box_for_state(record, state);
    if (box)
        paint_box(painter, button->rect, *box);
    // Without a focus box of its own a button still shows keyboard focus.
    if (state.keyboard_focus && !record.style(S::focus))
        draw_focus_ring(option, painter);
    // A copy, because the option is const and the label needs its own rectangle and text colour.
    // Without a box it keeps the button's full rectangle.
    QStyleOptionButton label = *button;
    if (box)
        label.rect = box_area(QRectF(button->rect), *box)
                         .toRect()
                         .marginsRemoved(box->border_width + box->content_margin);
    if (const auto colour = text_colour_for_state(record, state))
        set_text_colour(label.palette, QPalette::ButtonText, *colour);
    // The label is the platform's: icon and text laid out in the room left.
    proxy()->drawControl(CE_PushButtonLabel, &label, painter, widget);
    return true;
}

// Groove and contents arrive as separate calls. The groove counts as drawn even when no box fits
// the state, while contents without a fill style go back to the base style.
bool GameStyle::draw_progress_part(ControlElement element, const QStyleOption *option, QPainter *painter,
                                   const ThemeRecord &record) const {
    const auto *bar = qstyleoption_cast<const QStyleOptionProgressBar *>(option);
    if (!bar)
        return false;
    if (element == CE_ProgressBarGroove) {
        // No widget is passed on, so the state rests on the option's flags alone.
        if (const StyleBox *track = box_for_state(record, state_of(option, nullptr)))
            paint_box(painter, bar->rect, *track);
        return true;
    }
    const auto &fill = record.style(S::fill);
    if (!fill)
        return false;
    // 64-bit arithmetic keeps extreme limits from overflowing. An empty span, as in a busy bar
    // with both limits at 0, counts as drawn and paints nothing, which also keeps the division
    // below from dividing by zero.
    const qint64 span = qint64(bar->maximum) - bar->minimum;
    if (span <= 0)
        return true;
    // For 50 in a range of 0 to 200 the share is 0.25, so a bar 160 wide is filled for 40 pixels,
    // from the left or, when inverted, from the right. The clamp covers progress outside the
    // limits, such as the minimum - 1 of a reset bar.
    const double share = std::clamp(double(qint64(bar->progress) - bar->minimum) / double(span), 0.0, 1.0);
    if (share <= 0.0)
        return true;
    QRectF done(bar->rect);
    const bool vertical = !(bar->state & State_Horizontal);
    if (vertical) {
        const double height = done.height() * share;
        done.setTop(done.bottom() - height);
    } else if (bar->invertedAppearance) {
        done.setLeft(done.right() - done.width() * share);
    } else {
        done.setWidth(done.width() * share);
    }
    paint_box(painter, done, *fill);
    return true;
}

// Centres track and handle vertically and moves the handle along what its own width leaves free.
// In an area of 200 by 40 the track sits at y 13, 14 high; a plain handle of 20 by 24 sits at y 8
// and travels 180 pixels, so 50 in a range of 0 to 100 puts it at x 90. Other parts get an empty
// rectangle, and subControlRect then asks the base style.
QRect GameStyle::slider_part(const QStyleOptionComplex *option, SubControl sub,
                             const ThemeRecord &record) const {
    const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (!slider)
        return {};
    const QRect &area = slider->rect;
    const bool picture = record.handle_picture().has_value();
    // Cut down where the control is smaller than its handle, so the handle stays inside and its
    // travel does not turn negative.
    const int handle_width = std::min(picture ? 30 : 20, area.width());
    const int handle_height = std::min(picture ? 30 : 24, area.height());
    switch (sub) {
    case SC_SliderGroove: {
        const int height = std::min(TRACK_HEIGHT, area.height());
        return QRect(area.left(), area.top() + (area.height() - height) / 2, area.width(), height);
    }
    case SC_SliderHandle: {
        const int x = sliderPositionFromValue(slider->minimum, slider->maximum, slider->sliderPosition,
                                              area.width() - handle_width, slider->upsideDown);
        return QRect(area.left() + x, area.top() + (area.height() - handle_height) / 2, handle_width,
                     handle_height);
    }
    default:
        return {};
    }
}

bool GameStyle::draw_slider(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget,
                            const ThemeRecord &record) const {
    const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (!slider)
        return false;
    const QRect groove = slider_part(option, SC_SliderGroove, record);
    const QRect handle = slider_part(option, SC_SliderHandle, record);
    if (const auto &track = record.style(S::slider))
        paint_box(painter, groove, *track);
    // The filled part runs from the start of the track to the handle's
    // middle, brighter while the slider is hovered or dragged.
    const ControlState state = state_of(option, widget);
    // The highlight style has to exist as well, so a record without one keeps its plain fill while
    // hovered or dragged.
    const bool lit =
        (state.hovered || (slider->activeSubControls & SC_SliderHandle && slider->state & State_Sunken)) &&
        record.style(S::grabber_area_highlight);
    const auto &filled = lit ? record.style(S::grabber_area_highlight) : record.style(S::grabber_area);
    if (filled) {
        // A handle at x 90 and 20 wide has its middle at 99, so the fill covers 0 to 99. Its end
        // lies under the handle, which is painted later. An upside-down slider fills from the
        // handle to the right end instead.
        QRect part = groove;
        if (slider->upsideDown)
            part.setLeft(handle.center().x());
        else
            part.setRight(handle.center().x());
        if (part.width() > 0)
            paint_box(painter, part, *filled);
    }
    // If the picture cannot be loaded, the plain knob below takes its place, in the rectangle
    // sized for the picture.
    if (const auto &asset = record.handle_picture()) {
        const QPixmap pixmap = handle_pixmap(*asset, handle.size(), painter->device()->devicePixelRatioF());
        if (!pixmap.isNull()) {
            // Fades relative to the painter's current opacity and divides by the same factor
            // afterwards, so later painting finds the opacity it had before.
            if (state.disabled)
                painter->setOpacity(painter->opacity() * 0.6);
            painter->drawPixmap(handle.topLeft(), pixmap);
            if (state.disabled)
                painter->setOpacity(painter->opacity() / 0.6);
            return true;
        }
    }
    // A radius of 12 is more than half the knob's width of 20, so paint_box shrinks it to fit.
    StyleBox knob = StyleBox::flat(QColor(255, 214, 92), QColor(115, 71, 20), 2, 12);
    if (state.disabled)
        knob.bg_color = QColor(190, 170, 120);
    paint_box(painter, handle, knob);
    return true;
}

// Divides the room inside the plain box between text and arrow, so the layout does not move with
// the state. For a box of 120 by 32 with 10 pixels of border and margin on each side, the inside
// runs from x 10 to 109, the arrow takes 92 to 109 and the edit field 10 to 91.
QRect GameStyle::combo_box_part(const QStyleOptionComplex *option, SubControl sub,
                                const ThemeRecord &record) const {
    const StyleBox *box = plain_box(record);
    const QRect inner =
        box ? option->rect.marginsRemoved(box->border_width + box->content_margin) : option->rect;
    constexpr int ARROW = 18;
    switch (sub) {
    case SC_ComboBoxFrame:
        return option->rect;
    case SC_ComboBoxArrow:
        return QRect(inner.right() - ARROW + 1, inner.top(), ARROW, inner.height());
    case SC_ComboBoxEditField:
        return inner.adjusted(0, 0, -ARROW, 0);
    case SC_ComboBoxListBoxPopup:
        return option->rect;
    default:
        return {};
    }
}

// Paints the box, the focus ring and the arrow; QComboBox asks for its text in a separate call,
// CE_ComboBoxLabel.
bool GameStyle::draw_combo_box(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget,
                               const ThemeRecord &record) const {
    const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    if (!combo)
        return false;
    // Changed below for an open list. state_of already reads State_On as checked, so an open box
    // carries both checked and pressed into box_for_state.
    ControlState state = state_of(option, widget);
    // Open, its list shows: it looks held down.
    state.pressed = state.pressed || (combo->state & State_On);
    if (const StyleBox *box = box_for_state(record, state))
        paint_box(painter, combo->rect, *box);
    if (state.keyboard_focus && !record.style(S::focus))
        draw_focus_ring(option, painter);
    // A small down-pointing triangle in the text's colour.
    const QRect arrow = combo_box_part(option, SC_ComboBoxArrow, record);
    // Without a colour for this state in the record, the arrow takes the palette's button text.
    const QColor ink =
        text_colour_for_state(record, state).value_or(combo->palette.color(QPalette::ButtonText));
    const QPointF middle = QRectF(arrow).center();
    // With the arrow 18 wide this is min(5, 6) = 5: a triangle 10 wide and 6 high, from 2.5 above
    // the middle to 3.5 below it.
    const double half = std::min(5.0, arrow.width() / 3.0);
    QPolygonF triangle;
    triangle << QPointF(middle.x() - half, middle.y() - half / 2)
             << QPointF(middle.x() + half, middle.y() - half / 2)
             << QPointF(middle.x(), middle.y() + half / 2 + 1);
    // Keeps the brush, the missing pen and the antialiasing from reaching what is painted next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ink);
    painter->drawPolygon(triangle);
    painter->restore();
    return true;
}

// QLineEdit draws its panel before its text, so both the box and the caret painted here lie
// beneath the letters.
void GameStyle::draw_line_edit_panel(const QStyleOption *option, QPainter *painter, const QWidget *widget,
                                     const ThemeRecord &record) const {
    const ControlState state = state_of(option, widget);
    if (const StyleBox *box = box_for_state(record, state))
        paint_box(painter, option->rect, *box);
    // The caret in the record's colour, steady while the field has focus;
    // the field's own is turned off (pixelMetric).
    const auto &caret = record.colour(ThemeRecord::ColourRole::caret_color);
    const auto *field = qobject_cast<const QLineEdit *>(widget);
    // A read-only field shows no caret even when it has the focus.
    if (caret && field && field->hasFocus() && !field->isReadOnly()) {
        const QRect at = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        painter->fillRect(QRect(at.center().x(), at.top(), 2, at.height()), *caret);
    }
}
