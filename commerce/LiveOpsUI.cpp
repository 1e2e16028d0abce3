/*
 * Supplies the shared looks, fonts, clock and event readings of the live-events screens, along
 * with their night handling. Methods that need the main screen ask main_screen() or
 * main_is_shown() at each call, so they fall back once its root widget is gone or hidden. Event
 * timing takes its time from the service's clock through _get_current_server_unix(), with
 * system_unix() as the fallback. Button looks go through restyle(), which steps out of the night
 * look, applies the change and marks the control as night again through take_as_night().
 * keep_gold_by_night() uses that same helper on a whole branch.
 */
#include "commerce/LiveOpsUI.h"

#include "kit/MainContext.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/style/GameStyle.h"
#include "state/GameManager.h"
#include "state/core/JsonWhole.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFile>
#include <QTimer>
#include <QWidget>

namespace {

using S = ThemeRecord::StyleRole;
using C = ThemeRecord::ColourRole;

// The gold buttons' boxes and texts.
constexpr int BUTTON_BORDER = 2;
constexpr int BUTTON_RADIUS = 8;
const QMargins BUTTON_MARGINS(14, 6, 14, 6);
const QColor BRIGHT_GOLD_BORDER = Theme::rgb(1.0, 0.9, 0.55);

struct ButtonLook {
    QColor fill, border, hover_fill, pressed_fill, text;
};

const ButtonLook PRIMARY{Theme::rgb(0.86, 0.68, 0.26), Theme::rgb(0.72, 0.54, 0.22),
                         Theme::rgb(0.98, 0.82, 0.4), Theme::rgb(0.66, 0.5, 0.18),
                         Theme::rgb(0.09, 0.06, 0.03)};
const ButtonLook SECONDARY{Theme::rgb(0.24, 0.18, 0.12), Theme::rgb(0.48, 0.38, 0.18),
                           Theme::rgb(0.34, 0.26, 0.17), Theme::rgb(0.15, 0.11, 0.07),
                           LiveOpsPalette::COLOR_TEXT_LIGHT};
const QColor DISABLED_FILL = Theme::rgb(0.4, 0.4, 0.4, 0.45);
const QColor DISABLED_BORDER = Theme::rgb(0.55, 0.55, 0.55, 0.5);
const QColor DISABLED_TEXT = Theme::rgb(0.62, 0.62, 0.62);

} // namespace

// The clock function is copied out of the game's environment here, so system_unix() can read it
// later without going through the main screen.
LiveOpsUI::LiveOpsUI(MainContext &main, LiveOpsServices services, QObject *parent)
    : QObject(parent), m_main(&main), m_main_widget(main.screen_root()), m_services(std::move(services)),
      m_unix_msec(main.game_manager().environment().unix_msec) {
    setObjectName(QStringLiteral("LiveOpsUI"));
}

LiveOpsUI::~LiveOpsUI() {
    // The timer serves this object alone.
    delete m_timer_node.data();
}

// m_main is a raw pointer that does not notice the screen's end; the QPointer to its root widget
// does, turning null when that widget is destroyed. Go through this method and test the result
// instead of using m_main directly.
MainContext *LiveOpsUI::main_screen() const {
    return m_main_widget ? m_main : nullptr;
}

// isVisible() is also false while a parent is hidden, so an existing main screen can still count
// as not shown.
bool LiveOpsUI::main_is_shown() const {
    return m_main_widget && m_main_widget->isVisible();
}

double LiveOpsUI::system_unix() const {
    // An empty clock function falls back to the computer's clock. Milliseconds become seconds with
    // the fraction kept: 1500 gives 1.5.
    const qint64 msec = m_unix_msec ? m_unix_msec() : QDateTime::currentMSecsSinceEpoch();
    return static_cast<double>(msec) / 1000.0;
}

bool LiveOpsUI::asset_exists(const QString &asset_path) const {
    if (asset_path.isEmpty())
        return false;
    if (MainContext *main = main_screen())
        return main->asset_exists(asset_path);
    // Without the main screen the path is looked up among the Qt resources compiled into the
    // program, hence the ":/" prefix.
    return QFile::exists(QStringLiteral(":/") + asset_path);
}

// ---- looks ----

StyleBox LiveOpsUI::create_panel_style(const QColor &fill, const QColor &border, int border_width,
                                       int corner_radius, int margin) {
    return StyleBox::flat(fill, border, border_width, corner_radius,
                          QMargins(margin, margin, margin, margin));
}

StyleBox LiveOpsUI::create_card_style(const QColor &fill, const QColor &border, int border_width,
                                      int corner_radius, int margin) {
    return create_panel_style(fill, border, border_width, corner_radius, margin);
}

void LiveOpsUI::apply_gold_button_style(QAbstractButton *button, bool primary) const {
    if (!button)
        return;
    const ButtonLook &look = primary ? PRIMARY : SECONDARY;
    const StyleBox normal =
        StyleBox::flat(look.fill, look.border, BUTTON_BORDER, BUTTON_RADIUS, BUTTON_MARGINS);
    // Each state starts as a copy of the normal box and changes colours alone. Border width,
    // radius and margins stay equal, so the text does not shift when the button is hovered or
    // pressed.
    const auto state = [&normal](const QColor &fill, const QColor &border) {
        StyleBox box = normal;
        box.bg_color = fill;
        box.border_color = border;
        return box;
    };
    // Starting from the button's present record keeps the roles that are not set below.
    ThemeRecord record = ControlTheme::record(button);
    record.set_style(S::normal, normal);
    const StyleBox hover = state(look.hover_fill, BRIGHT_GOLD_BORDER);
    record.set_style(S::hover, hover);
    record.set_style(S::focus, hover);
    record.set_style(S::pressed, state(look.pressed_fill, look.border));
    record.set_style(S::disabled, state(DISABLED_FILL, DISABLED_BORDER));
    for (C role : {C::font_color, C::font_hover_color, C::font_focus_color, C::font_pressed_color})
        record.set_colour(role, look.text);
    record.set_colour(C::font_disabled_color, DISABLED_TEXT);
    restyle(button, [&] { ControlTheme::set_record(button, record); });
    button->setCursor(Qt::PointingHandCursor);
    // The font comes after restyle() because it is set on the control itself, not through the
    // record written above.
    _apply_app_font(button, true);
}

void LiveOpsUI::_apply_app_font(QWidget *control, bool bold) const {
    MainContext *main = main_screen();
    // Plain text keeps the theme's face: nothing to set.
    if (!control || !main || !bold || !main->semibold_loaded)
        return;
    Typography::set_face_keeping_size(control, main->font_vazir_semibold);
}

void LiveOpsUI::_apply_heading_font(QWidget *control) const {
    MainContext *main = main_screen();
    if (!control || !main)
        return;
    // If the heading face is missing the SemiBold one is tried, and if that did not load either
    // the control keeps the font it has.
    if (main->bold_loaded)
        main->_apply_heading_font(control);
    else
        _apply_app_font(control, true);
}

// ---- numbers, texts and times ----

qint64 LiveOpsUI::_safe_int(const Json &value, qint64 fallback) {
    // The fallback stands in whenever the read yields no whole number, so callers need no check of
    // their own.
    return JsonWhole::read(value, JsonWhole::FULL_RANGE).value_or(fallback);
}

double LiveOpsUI::_get_current_server_unix() const {
    if (main_is_shown() && m_services.live_ops)
        return m_services.live_ops->get_current_server_unix();
    return system_unix();
}

std::shared_ptr<const LiveOpsEventList> LiveOpsUI::_get_active_events() const {
    if (main_is_shown() && m_services.live_ops)
        return m_services.live_ops->active_events();
    // One empty list is made on first use and shared by later calls, so this branch gives callers
    // a list they can loop over, not a null pointer.
    static const auto none = std::make_shared<const LiveOpsEventList>();
    return none;
}

EventTimingInfo LiveOpsUI::_get_event_timing_info(const LiveOpsEvent &event) const {
    return event_timing_info(event, _get_current_server_unix());
}

QString LiveOpsUI::reward_icon_path(const QString &reward_type) {
    return MainContext::resource_icon_path(reward_type.toLower());
}

namespace {

// Night with the day look: the night pass keeps the look it finds as the
// day's and treats the control as done.
void take_as_night(QWidget *control) {
    // A control the night pass reached first shows its day look again.
    MainContext::_apply_night_theme_to_control(control, false);
    // The look must be read between the two passes: before the first it may be the night look, and
    // after the second it is the night look again. Writing it back last leaves the control marked
    // as night but showing its day colours.
    const ThemeRecord day = ControlTheme::record(control);
    MainContext::_apply_night_theme_to_control(control, true);
    ControlTheme::set_record(control, day);
}

} // namespace

void LiveOpsUI::keep_gold_by_night(QWidget *branch) const {
    // This runs ahead of the night check, so a branch built by day gets its chrome kept as well.
    GameStyle::keep_day_chrome(branch);
    MainContext *main = main_screen();
    if (!branch || !main || !main->night_theme_active)
        return;
    take_as_night(branch);
    // findChildren() goes down through all levels but leaves out the branch itself, which is why
    // the branch is handled on its own first.
    for (QWidget *control : branch->findChildren<QWidget *>())
        take_as_night(control);
}

// By day only the change runs. At night the day look has to return first, or the change would be
// made on top of night colours and those would then be kept as the day look. The night flag is
// read once, so both halves agree even if the change were to alter it.
void LiveOpsUI::restyle(QWidget *control, const std::function<void()> &change) const {
    MainContext *main = main_screen();
    const bool night = main && main->night_theme_active;
    if (night)
        MainContext::_apply_night_theme_to_control(control, false);
    change();
    if (night)
        take_as_night(control);
}
