// The style's own chrome, in the game's colours by day and by night: thin
// scroll bars without arrows, tooltips on parchment, keyboard focus rings.
#include "kit/style/BoxPainter.h"
#include "kit/style/GameStyle.h"

#include <QPainter>
#include <QStyleOption>
#include <QToolTip>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

// One set of colours for the chrome. chrome() fills it by position, so a new or moved field has to
// be matched in both of its lists, or colours land in the wrong place.
struct Chrome {
    QColor track;
    QColor handle;
    QColor handle_lit;
    QColor tip_fill;
    QColor tip_border;
    QColor tip_text;
    QColor ring;
};

// Both sets are built on the first call and live until the program ends, so callers may hold on to
// the reference.
const Chrome &chrome(bool night) {
    static const Chrome day{
        QColor::fromRgbF(0.35f, 0.24f, 0.13f, 0.22f), QColor::fromRgbF(0.65f, 0.42f, 0.12f, 0.85f),
        QColor::fromRgbF(0.85f, 0.6f, 0.2f),          QColor::fromRgbF(0.95f, 0.89f, 0.74f),
        QColor::fromRgbF(0.65f, 0.42f, 0.12f),        QColor::fromRgbF(0.23f, 0.16f, 0.08f),
        QColor::fromRgbF(0.85f, 0.52f, 0.08f),
    };
    static const Chrome dark{
        QColor::fromRgbF(0.07f, 0.09f, 0.14f, 0.55f), QColor::fromRgbF(0.32f, 0.52f, 0.82f, 0.85f),
        QColor::fromRgbF(0.45f, 0.65f, 0.95f),        QColor::fromRgbF(0.05f, 0.08f, 0.15f),
        QColor::fromRgbF(0.32f, 0.52f, 0.82f),        QColor::fromRgbF(0.86f, 0.9f, 0.98f),
        QColor::fromRgbF(0.45f, 0.65f, 0.95f),
    };
    return night ? dark : day;
}

// The dynamic property that keep_day_chrome writes and keeps_day_chrome reads.
constexpr const char *DAY_CHROME_MARK = "keeps_day_chrome";

} // namespace

// Splits the bar's length into sub-page, handle and add-page without gaps. With a length of 200, a
// range of 0 to 300 and a page step of 100, the handle is 200 * 100 / 400 = 50 long; at position
// 150 it starts at 150 * 150 / 300 = 75, and the add-page part covers the 75 pixels from 125 on.
QRect GameStyle::scroll_bar_part(const QStyleOptionComplex *option, SubControl sub) const {
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (!bar)
        return {};
    const QRect &area = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? area.width() : area.height();
    // Held in 64 bits, as the difference of two ints and its product with the length can exceed an
    // int.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int handle = length;
    if (range > 0) {
        // A page step of zero or less counts as 1. The lower limit is itself cut to the length,
        // because std::clamp requires it not to exceed the upper one; a bar shorter than 28 is
        // then all handle.
        const qint64 page = std::max(1, bar->pageStep);
        handle = int(std::clamp<qint64>(qint64(length) * page / (range + page),
                                        std::min(length, pixelMetric(PM_ScrollBarSliderMin)), length));
    }
    const int start = range > 0 ? sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                          length - handle, bar->upsideDown)
                                : 0;
    const auto along = [&](int from, int size) {
        return horizontal ? QRect(area.left() + from, area.top(), size, area.height())
                          : QRect(area.left(), area.top() + from, area.width(), size);
    };
    switch (sub) {
    case SC_ScrollBarAddLine:
    case SC_ScrollBarSubLine:
        // No arrows: the whole length is track.
        return {};
    case SC_ScrollBarGroove:
        return area;
    case SC_ScrollBarSlider:
        return along(start, handle);
    case SC_ScrollBarSubPage:
        return along(0, start);
    case SC_ScrollBarAddPage:
        return along(start + handle, length - start - handle);
    default:
        return {};
    }
}

void GameStyle::keep_day_chrome(QWidget *branch) {
    if (branch)
        branch->setProperty(DAY_CHROME_MARK, true);
}

// Looks at the control and then up through its parents, so one mark on a branch also covers
// widgets added to it later. Null gives false.
bool GameStyle::keeps_day_chrome(const QWidget *control) {
    for (const QWidget *node = control; node; node = node->parentWidget())
        if (node->property(DAY_CHROME_MARK).toBool())
            return true;
    return false;
}

bool GameStyle::draw_scroll_bar(const QStyleOptionComplex *option, QPainter *painter,
                                const QWidget *widget) const {
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (!bar)
        return false;
    // By day the first test already decides, which spares the walk up the parents.
    const Chrome &colours = chrome(m_night && !keeps_day_chrome(widget));
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int thickness = horizontal ? bar->rect.height() : bar->rect.width();
    // Taken from the full thickness: 4 for a bar of 8, though the inset line is 6 thick. paint_box
    // shrinks it to fit, so the ends come out round.
    const int radius = thickness / 2;
    // A thin line inside a margin, so the bar reads light over any page.
    const QRect inset = bar->rect.adjusted(1, 1, -1, -1);
    paint_box(painter, inset, StyleBox::flat(colours.track, QColor(0, 0, 0, 0), 0, radius));
    const QRect handle = scroll_bar_part(option, SC_ScrollBarSlider).adjusted(1, 1, -1, -1);
    // With nothing to scroll only the track shows.
    if (bar->maximum > bar->minimum && handle.isValid()) {
        // Hover counts for a real mouse only, but a handle being dragged lights up under a finger
        // too.
        const bool lit = (bar->state & State_MouseOver && !m_touch_pointer) ||
                         (bar->activeSubControls & SC_ScrollBarSlider && bar->state & State_Sunken);
        paint_box(painter, handle,
                  StyleBox::flat(lit ? colours.handle_lit : colours.handle, QColor(0, 0, 0, 0), 0, radius));
    }
    return true;
}

void GameStyle::draw_tooltip_panel(const QStyleOption *option, QPainter *painter) const {
    const Chrome &colours = chrome(m_night);
    paint_box(painter, option->rect, StyleBox::flat(colours.tip_fill, colours.tip_border, 2, 6));
}

// The fill is fully transparent, so the control under the ring stays visible.
void GameStyle::draw_focus_ring(const QStyleOption *option, QPainter *painter) const {
    StyleBox ring = StyleBox::flat(QColor(0, 0, 0, 0), chrome(m_night).ring, 2, 8);
    paint_box(painter, option->rect, ring);
}

// Starts from the current tooltip palette, so roles not named here keep their colours. Ground and
// text are set under both pairs of roles, so the text suits the panel from draw_tooltip_panel
// whichever pair is read.
void GameStyle::apply_tooltip_palette() const {
    const Chrome &colours = chrome(m_night);
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, colours.tip_fill);
    palette.setColor(QPalette::ToolTipText, colours.tip_text);
    palette.setColor(QPalette::Window, colours.tip_fill);
    palette.setColor(QPalette::WindowText, colours.tip_text);
    QToolTip::setPalette(palette);
}
