/*
 * Routes Qt's drawing, layout and sizing calls to the painters for controls that carry a theme
 * record, and hands the rest to Fusion through QProxyStyle. The overrides look up the widget's
 * record, check that control and record fit together, then call a draw or part helper; a false
 * result or an invalid rectangle generally lets the call fall through to the base. An event filter
 * on the application keeps two flags, touch pointer and keyboard navigation, which state_of folds
 * into the ControlState that picks a box. Sizes, part rectangles and painting depend on the same
 * boxes, so they have to change together.
 */
#include "kit/style/GameStyle.h"

#include "kit/style/BoxPainter.h"
#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"
#include "kit/style/ThemeState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace {

// Room that sizeFromContents adds for the arrow. combo_box_part cuts the same 18 pixels off the
// edit field through a constant of its own, so the two have to change together or the text no
// longer fits the room measured for it.
constexpr int COMBO_ARROW_WIDTH = 18;

// Null means the control has no record, and the callers then leave the drawing to the base style.
const ThemeRecord *record_of(const QWidget *widget) {
    return ControlTheme::find(widget);
}

// The option's orientation wins; the widget's serves only when the option is null or of another
// kind. Vertical sliders are refused because slider_part lays the handle out along the width only.
// A true result also proves the record non-null, so callers dereference it without a test of their
// own.
bool is_themed_slider(const QWidget *widget, const QStyleOption *option, const ThemeRecord *record) {
    const auto *slider = qobject_cast<const QSlider *>(widget);
    const auto *options = qstyleoption_cast<const QStyleOptionSlider *>(option);
    const bool horizontal = options ? options->orientation == Qt::Horizontal
                                    : (slider && slider->orientation() == Qt::Horizontal);
    return slider && horizontal && record && record->style(ThemeRecord::StyleRole::slider);
}

// The record is tested first, since has_button_box takes a reference; true therefore means the
// caller may dereference it. The push button test below works the same way.
bool is_themed_combo_box(const QWidget *widget, const ThemeRecord *record) {
    return record && qobject_cast<const QComboBox *>(widget) && has_button_box(*record);
}

bool is_themed_push_button(const QWidget *widget, const ThemeRecord *record) {
    return record && qobject_cast<const QPushButton *>(widget) && has_button_box(*record);
}

// A right-to-left label whose Persian text opens with a Latin amount
// ("1.5k واحد ...") would take its base direction from that first letter and
// run left to right, the amount and the full stop at the wrong ends. Text
// without any right-to-left letter ("1800 / 500", "+10٪") keeps its own.
bool is_mixed_rtl_label(const QWidget *control, const QString &text) {
    // A null control fails the cast, so the later calls on it are not reached. isRightToLeft goes
    // by the first strong letter: "1.5k" before a Persian word starts with k, reads as left to
    // right and goes on to the search below, while text that already opens with Persian needs no
    // help.
    if (!qobject_cast<const QLabel *>(control) || control->layoutDirection() != Qt::RightToLeft ||
        has_explicit_ltr_text(control) || text.isRightToLeft())
        return false;
    // One letter of class R (such as Hebrew) or AL (Arabic and Persian) is enough. Digits, spaces
    // and signs have weak or neutral classes, so "1800 / 500" yields false.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const QChar::Direction direction = c.direction();
        return direction == QChar::DirR || direction == QChar::DirAL;
    });
}

} // namespace

// QProxyStyle takes ownership of the Fusion style. The filter sits on the application, so it sees
// input whichever control it is bound for; built before the application object exists, the style
// would get no filter and both input flags would stay false.
GameStyle::GameStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    setObjectName(QStringLiteral("GameStyle"));
    // Hover and focus looks follow what the player last used: a mouse, a
    // finger or the keys.
    if (qApp)
        qApp->installEventFilter(this);
    apply_tooltip_palette();
}

void GameStyle::set_night(bool night) {
    // An unchanged value spares the walk over the widgets and their repaints.
    if (m_night == night)
        return;
    // The flag has to change first, because apply_tooltip_palette reads it to choose its colours.
    m_night = night;
    apply_tooltip_palette();
    // Scroll bars are the only chrome on screen at any time; tooltips take
    // their palette when they next show.
    for (QWidget *widget : QApplication::allWidgets()) {
        // inherits also matches subclasses of QScrollBar. update only queues a repaint, in which
        // draw_scroll_bar reads the new flag.
        if (widget->inherits("QScrollBar"))
            widget->update();
    }
}

// WA_Hover makes Qt repaint the bar when the mouse enters or leaves; without it the handle could
// keep its old colour until something else caused a repaint.
void GameStyle::polish(QWidget *widget) {
    QProxyStyle::polish(widget);
    // Scroll bars light up under the mouse.
    if (widget && widget->inherits("QScrollBar"))
        widget->setAttribute(Qt::WA_Hover, true);
}

// Only observes: the flags change, but the base class decides the return value, so input still
// goes on to its control. The focus widget is repainted just when m_keyboard_navigation flips,
// since its look depends on that flag.
bool GameStyle::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        // A touch may arrive a second time as mouse events. Without this test such a follow-up
        // would clear the flag that TouchBegin set, and the finger would leave a hover look
        // behind. Either a synthesized source or a touch-screen device counts as a finger.
        m_touch_pointer =
            mouse->source() != Qt::MouseEventNotSynthesized ||
            (mouse->device() && mouse->device()->type() == QInputDevice::DeviceType::TouchScreen);
        // A press ends keyboard navigation but a mere move does not, so nudging the mouse leaves
        // the focus look in place.
        if (event->type() == QEvent::MouseButtonPress && m_keyboard_navigation) {
            m_keyboard_navigation = false;
            if (QWidget *focus = QApplication::focusWidget())
                focus->update();
        }
        break;
    }
    case QEvent::TouchBegin:
        m_touch_pointer = true;
        if (m_keyboard_navigation) {
            m_keyboard_navigation = false;
            if (QWidget *focus = QApplication::focusWidget())
                focus->update();
        }
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        // Tab and the arrows count as navigation; other keys, letters included, leave the flag as
        // it is. Testing the flag before the repaint keeps a held-down arrow from causing one on
        // each repeat.
        const bool navigation = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Up ||
                                key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
        if (navigation && !m_keyboard_navigation) {
            m_keyboard_navigation = true;
            if (QWidget *focus = QApplication::focusWidget())
                focus->update();
        }
        break;
    }
    default:
        break;
    }
    return QProxyStyle::eventFilter(watched, event);
}

// Builds the state in two passes: first from the option's flags, then corrected by the control
// itself when it is a button or a line edit. A null widget, as draw_progress_part passes, keeps
// the option's answer. The option must not be null.
ControlState GameStyle::state_of(const QStyleOption *option, const QWidget *widget) const {
    ControlState state;
    const State flags = option->state;
    state.disabled = !(flags & State_Enabled);
    // A tap can leave State_MouseOver set, so it is masked while the last pointer was a finger.
    // The mask lifts with the next event from a real mouse.
    state.hovered = (flags & State_MouseOver) && !m_touch_pointer;
    state.keyboard_focus = (flags & State_HasFocus) && m_keyboard_navigation;
    state.checked = flags & State_On;
    state.pressed = flags & State_Sunken;
    state.read_only = flags & State_ReadOnly;
    // A plain ground's option carries no button state: the control tells it.
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        // The button can only add to the flags: a state the option already reports stays set.
        state.checked = state.checked || (button->isCheckable() && button->isChecked());
        state.pressed = state.pressed || button->isDown();
    }
    if (const auto *field = qobject_cast<const QLineEdit *>(widget)) {
        // A field shows where the typing goes however it got the focus.
        state.keyboard_focus = field->hasFocus();
        state.read_only = field->isReadOnly();
    }
    return state;
}

// In the switch a break leads to the base style's drawing at the end, and a return ends the
// painting here. Some cases return without painting anything, because Fusion's own frame would
// otherwise land on top of the record's box.
void GameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const {
    const ThemeRecord *record = record_of(widget);
    switch (element) {
    case PE_Widget:
        // The return stands outside the box test: a record that yields no box for this state
        // leaves the ground bare instead of falling back to Fusion.
        if (record) {
            if (const StyleBox *box = box_for_state(*record, state_of(option, widget)))
                paint_box(painter, option->rect, *box);
            return;
        }
        break;
    case PE_PanelLineEdit:
        if (record && qobject_cast<const QLineEdit *>(widget)) {
            draw_line_edit_panel(option, painter, widget, *record);
            return;
        }
        break;
    // PE_PanelLineEdit paints the box together with its border, so a frame here would add a second
    // one.
    case PE_FrameLineEdit:
        if (record && qobject_cast<const QLineEdit *>(widget))
            return;
        break;
    case PE_PanelButtonTool:
    case PE_PanelButtonBevel:
        // A themed tool button's box is its ground, painted already.
        if (record && has_button_box(*record))
            return;
        break;
    case PE_Frame:
    case PE_FrameWindow:
        // A themed frame's box stands in for the platform's frame.
        if (record && plain_box(*record))
            return;
        break;
    case PE_PanelTipLabel:
        draw_tooltip_panel(option, painter);
        return;
    case PE_FrameFocusRect:
        // Boxes of their own show focus; a ring only after keyboard use.
        if (!m_keyboard_navigation || (record && record->style(ThemeRecord::StyleRole::focus)))
            return;
        draw_focus_ring(option, painter);
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// The helpers report whether they drew. False, as for an option of another kind, falls through to
// the base style, so the control still gets painted.
void GameStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const {
    const ThemeRecord *record = record_of(widget);
    switch (element) {
    case CE_PushButton:
        if (is_themed_push_button(widget, record) && draw_push_button(option, painter, widget, *record))
            return;
        break;
    case CE_ShapedFrame:
        if (record && plain_box(*record))
            return;
        break;
    case CE_ProgressBarGroove:
    case CE_ProgressBarContents:
        if (record && qobject_cast<const QProgressBar *>(widget) &&
            draw_progress_part(element, option, painter, *record))
            return;
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

// Scroll bars are drawn here with or without a record; sliders and combo boxes need one that fits
// them.
void GameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                   QPainter *painter, const QWidget *widget) const {
    if (control == CC_ScrollBar && draw_scroll_bar(option, painter, widget))
        return;
    if (control == CC_Slider) {
        const ThemeRecord *record = record_of(widget);
        if (is_themed_slider(widget, option, record) && draw_slider(option, painter, widget, *record))
            return;
    }
    if (control == CC_ComboBox) {
        const ThemeRecord *record = record_of(widget);
        if (is_themed_combo_box(widget, record) && draw_combo_box(option, painter, widget, *record))
            return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// Qt's widgets use these rectangles for layout and for finding what the mouse hit, so they have to
// match what is painted. The draw helpers call the same part functions for their handles and
// arrows.
QRect GameStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                                const QWidget *widget) const {
    if (control == CC_ScrollBar) {
        const QRect part = scroll_bar_part(option, sub);
        // The arrows' empty rectangles are a real answer, so they are returned although not valid;
        // falling through would bring back room for the base style's arrow buttons.
        if (part.isValid() || sub == SC_ScrollBarAddLine || sub == SC_ScrollBarSubLine)
            return part;
    }
    if (control == CC_Slider) {
        const ThemeRecord *record = record_of(widget);
        if (is_themed_slider(widget, option, record)) {
            const QRect part = slider_part(option, sub, *record);
            if (part.isValid())
                return part;
        }
    }
    if (control == CC_ComboBox) {
        const ThemeRecord *record = record_of(widget);
        if (is_themed_combo_box(widget, record)) {
            const QRect part = combo_box_part(option, sub, *record);
            if (part.isValid())
                return part;
        }
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

// Takes border and content margin off the option's rectangle: with a border of 2 and a margin of 6
// on each side, 100 by 30 leaves 84 by 14.
QRect GameStyle::subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const {
    if (element == SE_ShapedFrameContents) {
        // A themed frame's content sits inside its box's border and margins,
        // whatever frame shape it has.
        if (const ThemeRecord *record = record_of(widget)) {
            if (const StyleBox *box = plain_box(*record))
                return option->rect.marginsRemoved(box->border_width + box->content_margin);
        }
    }
    if (element == SE_LineEditContents) {
        if (const ThemeRecord *record = record_of(widget);
            record && qobject_cast<const QLineEdit *>(widget)) {
            // The margins follow the state's box, so the text stays put from state to state only
            // while their boxes agree in border and margin.
            if (const StyleBox *box = box_for_state(*record, state_of(option, widget)))
                return option->rect.marginsRemoved(box->border_width + box->content_margin);
        }
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

// Grows the bare content size by the box's border and margin on both sides: a button text of 80 by
// 20 with a border of 2 and a margin of 10 asks for 104 by 44.
QSize GameStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                  const QWidget *widget) const {
    if (type == CT_PushButton) {
        const ThemeRecord *record = record_of(widget);
        if (is_themed_push_button(widget, record)) {
            // The text and icon with the box's border and inner margins
            // round them, and nothing of the platform's.
            const StyleBox *box = plain_box(*record);
            // The plain box comes first, so the size does not change with hover or press; the
            // state's box steps in only when there is no plain one.
            if (!box)
                box = box_for_state(*record, state_of(option, widget));
            if (box)
                return size.grownBy(box->border_width + box->content_margin);
        }
    }
    if (type == CT_ComboBox) {
        const ThemeRecord *record = record_of(widget);
        if (is_themed_combo_box(widget, record)) {
            // The text, the arrow beside it and the box's room round both.
            const StyleBox *box = plain_box(*record);
            // The arrow is added first and the room goes round both: 80 by 20 becomes 98 by 20
            // and, with a border of 2 and a margin of 10, 122 by 44. Without a plain box the
            // margins are zero and just the arrow is added.
            const QMargins room = box ? box->border_width + box->content_margin : QMargins();
            return QSize(size.width() + COMBO_ARROW_WIDTH, size.height()).grownBy(room);
        }
    }
    if (type == CT_LineEdit) {
        const ThemeRecord *record = record_of(widget);
        if (record && qobject_cast<const QLineEdit *>(widget)) {
            if (const StyleBox *box = plain_box(*record))
                return size.grownBy(box->border_width + box->content_margin);
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int GameStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const {
    switch (metric) {
    // The 8 pixels include the margin of 1 that draw_scroll_bar leaves on either side, so 6 show.
    case PM_ScrollBarExtent:
        return 8;
    // scroll_bar_part uses this as the handle's lower limit, so a very long page still leaves
    // something to grab.
    case PM_ScrollBarSliderMin:
        return 28;
    case PM_ToolTipLabelFrameWidth:
        // Room for the tip's rounded frame round its text.
        return 6;
    // The label of a pressed themed button stays where it is instead of shifting as the base style
    // may have it.
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        if (is_themed_push_button(widget, record_of(widget)))
            return 0;
        break;
    // These sizes repeat the ones in slider_part, 30 by 30 with a picture and 20 by 24 without; if
    // they drift apart, the slider reserves other room than its handle is painted in.
    case PM_SliderThickness:
    case PM_SliderControlThickness:
    case PM_SliderLength: {
        const ThemeRecord *record = record_of(widget);
        if (is_themed_slider(widget, option, record)) {
            // The picture is square and a little taller than the track with
            // its margins; the plain knob is a rounded gold pill.
            const bool picture = record->handle_picture().has_value();
            if (metric == PM_SliderLength)
                return picture ? 30 : 20;
            return picture ? 30 : 24;
        }
        break;
    }
    case PM_TextCursorWidth: {
        // A field with a caret colour has its caret drawn in it instead.
        const ThemeRecord *record = record_of(widget);
        if (record && record->colour(ThemeRecord::ColourRole::caret_color) &&
            qobject_cast<const QLineEdit *>(widget))
            return 0;
        break;
    }
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int GameStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                         QStyleHintReturn *returned) const {
    switch (hint) {
    // Zero keeps the scroll bars in the layout at their full extent instead of letting them float
    // over the page and fade out.
    case SH_ScrollBar_Transient:
        return 0;
    case SH_ScrollBar_ContextMenu:
        return 0;
    case SH_ToolTip_WakeUpDelay:
        return 500;
    default:
        break;
    }
    return QProxyStyle::styleHint(hint, option, widget, returned);
}

// Up to three things change on the way: the base direction of a mixed label, the layout direction
// of a marked control, and an outline. With neither of the last two, the call goes on with the
// corrected flags and the painter is left untouched.
void GameStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette,
                             bool enabled, const QString &text, QPalette::ColorRole text_role) const {
    // A widget paints on itself, so the painter's device names the control.
    const auto *control = dynamic_cast<const QWidget *>(painter->device());
    const ThemeRecord *record = record_of(control);
    std::optional<QColor> outline;
    if (record) {
        const auto &set = record->colour(ThemeRecord::ColourRole::font_outline_color);
        // A fully transparent colour counts as no outline, which saves eight invisible passes.
        if (set && set->alpha() > 0)
            outline = set;
    }
    // A label forces the direction it read from its text on the painting.
    if (is_mixed_rtl_label(control, text))
        flags = (flags & ~Qt::TextForceLeftToRight) | Qt::TextForceRightToLeft;
    const bool rtl = draws_rtl_text(control);
    if (!rtl && !outline) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, text_role);
        return;
    }
    // The widget goes on using this painter, so the layout direction must not outlast the call.
    painter->save();
    // The alignment comes in already made absolute by the control's own
    // (left-to-right) direction; only the text's base direction changes.
    if (rtl) {
        // Under a right-to-left painter Qt swaps left and right alignment; AlignAbsolute stops
        // that, so text aligned left stays left.
        painter->setLayoutDirection(Qt::RightToLeft);
        flags |= Qt::AlignAbsolute;
    }
    if (outline)
        draw_text_with_outline(painter, rect, flags, palette, enabled, text, text_role, *outline);
    else
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, text_role);
    painter->restore();
}

// Draws the text in the outline colour first and in its own colour last, so the real glyphs cover
// the middle and only the rim shows.
void GameStyle::draw_text_with_outline(QPainter *painter, const QRect &rect, int flags,
                                       const QPalette &palette, bool enabled, const QString &text,
                                       QPalette::ColorRole text_role, const QColor &outline) const {
    // With NoRole the base draws with the painter's current pen and ignores the palette, so the
    // outline colour would have no effect. WindowText stands in, and both the rim and the text
    // take their colour from a palette.
    const QPalette::ColorRole role = text_role == QPalette::NoRole ? QPalette::WindowText : text_role;
    // A copy holds the outline colour in all three groups, so the rim looks the same on a disabled
    // or inactive control.
    QPalette ring = palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        ring.setColor(group, role, outline);
    // One pixel round every glyph, in eight steps: cheap and even.
    static constexpr QPoint steps[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (const QPoint &step : steps)
        QProxyStyle::drawItemText(painter, rect.translated(step), flags, ring, enabled, text, role);
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
}

// Null also when a style of another type is installed, since the cast checks the actual type.
GameStyle *game_style() {
    return qobject_cast<GameStyle *>(QApplication::style());
}

void ensure_game_style() {
    if (game_style())
        return;
    // QApplication takes ownership of the style, so nothing here deletes it.
    QApplication::setStyle(new GameStyle());
}
