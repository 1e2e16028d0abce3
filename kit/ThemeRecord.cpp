/*
 * Turns a control's look, kept as colours and boxes by role, into a Qt style sheet that matches
 * that control alone. The record lives on the control as a property: ControlTheme reads a copy,
 * changes it and hands it to set_record, which stores it, renders the sheet and applies it only
 * when its text differs. Rendering numbers the control on first need and writes its rules in a
 * fixed order, since later ones win. Roles and their names convert through tables whose order must
 * follow the enums.
 */
#include "kit/ThemeRecord.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QVariant>
#include <QWidget>

namespace {

// Held as a dynamic property, the record needs no table beside the widgets and goes when its
// widget does.
constexpr const char *RECORD_PROPERTY = "theme_record";
// Every themed control gets its own number, so its sheet's rules match it
// alone and none of its children.
constexpr const char *ID_PROPERTY = "theme_id";

int theme_id(QWidget *control) {
    static int next_id = 0;
    const QVariant id = control->property(ID_PROPERTY);
    if (id.isValid())
        return id.toInt();
    // Numbers start at 1 and are not handed out again when a control goes. The counter has no
    // lock, so this belongs on the GUI thread, like the widgets themselves.
    const int fresh = ++next_id;
    control->setProperty(ID_PROPERTY, fresh);
    return fresh;
}

// Qt's controls draw their own boxes from the sheet; a plain widget paints
// its box only when asked to.
bool needs_styled_background(const QWidget *control) {
    // QLabel and the scroll areas are QFrames, so they count as drawing their own box; a class
    // derived straight from QWidget does not.
    return !qobject_cast<const QFrame *>(control) && !qobject_cast<const QAbstractButton *>(control) &&
           !qobject_cast<const QAbstractSlider *>(control) && !qobject_cast<const QProgressBar *>(control) &&
           !qobject_cast<const QLineEdit *>(control);
}

QString rgba(const QColor &colour) {
    const QColor c = colour.toRgb();
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Style sheets go top, right, bottom, left, while QMargins starts at the left: QMargins(1, 2, 3,
// 4) becomes "2px 3px 4px 1px".
QString sides(const QMargins &m) {
    return QStringLiteral("%1px %2px %3px %4px").arg(m.top()).arg(m.right()).arg(m.bottom()).arg(m.left());
}

// Writes every property, zeros included, so that the box of a state such as hover replaces the
// plain box whole instead of mixing with its border or padding.
QString box_declarations(const StyleBox &box) {
    QString css;
    css += QStringLiteral("background-color: %1; ").arg(rgba(box.bg_color));
    css += QStringLiteral("border-style: solid; border-color: %1; border-width: %2; ")
               .arg(rgba(box.border_color), sides(box.border_width));
    css += QStringLiteral("border-top-left-radius: %1px; border-top-right-radius: %2px; "
                          "border-bottom-right-radius: %3px; border-bottom-left-radius: %4px; ")
               .arg(box.corner_radius.top_left)
               .arg(box.corner_radius.top_right)
               .arg(box.corner_radius.bottom_right)
               .arg(box.corner_radius.bottom_left);
    css += QStringLiteral("padding: %1;").arg(sides(box.content_margin));
    return css;
}

// Where each role's rule applies, after the control's own selector.
const char *style_selector_suffix(ThemeRecord::StyleRole role) {
    using R = ThemeRecord::StyleRole;
    // panel, normal and background share the bare selector, so a record holding several shows the
    // last of them in STYLE_RENDER_ORDER: background over normal over panel.
    switch (role) {
    case R::panel:
    case R::normal:
    case R::background:
        return "";
    case R::hover:
        return ":hover";
    case R::focus:
        return ":focus";
    case R::pressed:
        return ":pressed";
    case R::disabled:
        return ":disabled";
    case R::read_only:
        return ":read-only";
    // From here on the rules style a part inside the control, such as a progress bar's chunk or a
    // slider's groove, and so add to the control's own box rather than override it.
    case R::fill:
        return "::chunk";
    case R::slider:
        return "::groove";
    case R::grabber_area:
        return "::sub-page";
    case R::grabber_area_highlight:
        return "::sub-page:hover";
    }
    return "";
}

// Later rules win among equals: a pressed or disabled control shows that
// state even while hovered or focused.
constexpr std::array STYLE_RENDER_ORDER{
    ThemeRecord::StyleRole::panel,        ThemeRecord::StyleRole::normal,
    ThemeRecord::StyleRole::background,   ThemeRecord::StyleRole::read_only,
    ThemeRecord::StyleRole::hover,        ThemeRecord::StyleRole::focus,
    ThemeRecord::StyleRole::pressed,      ThemeRecord::StyleRole::disabled,
    ThemeRecord::StyleRole::fill,         ThemeRecord::StyleRole::slider,
    ThemeRecord::StyleRole::grabber_area, ThemeRecord::StyleRole::grabber_area_highlight,
};

} // namespace

// Starts with equal sides and corners; a caller that wants one to differ changes the returned box,
// as Theme::apply_wood_bar does with its bottom border.
StyleBox StyleBox::flat(const QColor &fill, const QColor &border, int border_px, int radius,
                        QMargins margins) {
    StyleBox box;
    box.bg_color = fill;
    box.border_color = border;
    box.set_border_width_all(border_px);
    box.set_corner_radius_all(radius);
    box.content_margin = margins;
    return box;
}

// A name's place in this table is its role's number, because colour_role_named casts the index
// straight to the enum. A role added or moved in the enum must be added or moved here too. The
// table is built once, on the first call.
const std::array<QString, ThemeRecord::COLOUR_ROLE_COUNT> &ThemeRecord::colour_role_names() {
    static const std::array<QString, COLOUR_ROLE_COUNT> names{
        QStringLiteral("font_color"),          QStringLiteral("font_hover_color"),
        QStringLiteral("font_pressed_color"),  QStringLiteral("font_focus_color"),
        QStringLiteral("font_disabled_color"), QStringLiteral("font_outline_color"),
        QStringLiteral("caret_color"),         QStringLiteral("selection_color"),
    };
    return names;
}

const std::array<QString, ThemeRecord::STYLE_ROLE_COUNT> &ThemeRecord::style_role_names() {
    static const std::array<QString, STYLE_ROLE_COUNT> names{
        QStringLiteral("panel"),        QStringLiteral("normal"),
        QStringLiteral("hover"),        QStringLiteral("pressed"),
        QStringLiteral("disabled"),     QStringLiteral("focus"),
        QStringLiteral("background"),   QStringLiteral("fill"),
        QStringLiteral("read_only"),    QStringLiteral("slider"),
        QStringLiteral("grabber_area"), QStringLiteral("grabber_area_highlight"),
    };
    return names;
}

// The match is exact, case included: "font_hover_color" sits at index 1 and gives the role
// numbered 1, while an unknown name gives nullopt, which the caller has to check.
std::optional<ThemeRecord::ColourRole> ThemeRecord::colour_role_named(const QString &name) {
    const auto &names = colour_role_names();
    for (int i = 0; i < COLOUR_ROLE_COUNT; ++i) {
        if (names[i] == name)
            return static_cast<ColourRole>(i);
    }
    return std::nullopt;
}

std::optional<ThemeRecord::StyleRole> ThemeRecord::style_role_named(const QString &name) {
    const auto &names = style_role_names();
    for (int i = 0; i < STYLE_ROLE_COUNT; ++i) {
        if (names[i] == name)
            return static_cast<StyleRole>(i);
    }
    return std::nullopt;
}

// The reference points into this record, so do not keep one taken from the temporary that
// ControlTheme::record returns.
const std::optional<QColor> &ThemeRecord::colour(ColourRole role) const {
    return m_colours[static_cast<int>(role)];
}

void ThemeRecord::set_colour(ColourRole role, const QColor &colour) {
    m_colours[static_cast<int>(role)] = colour;
}

// Unset is not the same as transparent: a cleared role adds nothing to the sheet, so the control
// falls back on its other rules.
void ThemeRecord::clear_colour(ColourRole role) {
    m_colours[static_cast<int>(role)].reset();
}

const std::optional<StyleBox> &ThemeRecord::style(StyleRole role) const {
    return m_styles[static_cast<int>(role)];
}

void ThemeRecord::set_style(StyleRole role, const StyleBox &box) {
    m_styles[static_cast<int>(role)] = box;
}

void ThemeRecord::clear_style(StyleRole role) {
    m_styles[static_cast<int>(role)].reset();
}

bool ThemeRecord::empty() const {
    for (const auto &colour : m_colours) {
        if (colour)
            return false;
    }
    for (const auto &style : m_styles) {
        if (style)
            return false;
    }
    // A handle picture counts as content: a record with nothing else must still be rendered.
    return !m_handle_picture;
}

// Gives a copy, and an empty record for a null control or one never themed. Changes to the copy
// show only after set_record.
ThemeRecord ControlTheme::record(const QWidget *control) {
    if (!control)
        return {};
    return control->property(RECORD_PROPERTY).value<ThemeRecord>();
}

void ControlTheme::set_record(QWidget *control, const ThemeRecord &record) {
    if (!control)
        return;
    control->setProperty(RECORD_PROPERTY, QVariant::fromValue(record));
    if (needs_styled_background(control))
        control->setAttribute(Qt::WA_StyledBackground, true);
    // Rendering also gives the control its theme_id. That has to happen before the sheet is set,
    // as Qt does not match property selectors again when a property changes later.
    const QString sheet = render(control, record);
    // Setting a sheet restyles the control and its children, so an equal one is skipped. A new
    // caret or outline colour, for example, changes the stored record and not the sheet.
    if (control->styleSheet() == sheet)
        return;
    // Qt keeps what it has read of an unpolished control's sheet and
    // restyles it only once it is polished: a second sheet given before the
    // first showing (the night pass over a control built this frame, say)
    // would otherwise never be drawn.
    if (!control->styleSheet().isEmpty() && !control->testAttribute(Qt::WA_WState_Polished))
        control->ensurePolished();
    control->setStyleSheet(sheet);
}

// Each call renders the whole sheet again. To change several roles, edit one record and pass it to
// set_record once. A null control is harmless: record gives an empty one and set_record returns.
void ControlTheme::set_colour(QWidget *control, ThemeRecord::ColourRole role, const QColor &colour) {
    ThemeRecord changed = record(control);
    changed.set_colour(role, colour);
    set_record(control, changed);
}

void ControlTheme::set_style(QWidget *control, ThemeRecord::StyleRole role, const StyleBox &box) {
    ThemeRecord changed = record(control);
    changed.set_style(role, box);
    set_record(control, changed);
}

QString ControlTheme::render(const QWidget *control, const ThemeRecord &record) {
    // Leaves before theme_id is called, so a control with nothing to show is given no number.
    if (!control || record.empty())
        return {};
    // The const_cast is needed because theme_id may write the number onto the control. For number
    // 7 the selector reads *[theme_id="7"], and a hover rule adds :hover to it.
    const QString self = QStringLiteral("*[%1=\"%2\"]")
                             .arg(QLatin1StringView(ID_PROPERTY))
                             .arg(theme_id(const_cast<QWidget *>(control)));
    using C = ThemeRecord::ColourRole;
    QString css;
    const auto rule = [&](const QString &suffix, const QString &declarations) {
        css += self + suffix + QStringLiteral(" { ") + declarations + QStringLiteral(" }\n");
    };

    // The plain look first, then the states, which override it.
    for (ThemeRecord::StyleRole role : STYLE_RENDER_ORDER) {
        const auto &box = record.style(role);
        if (box)
            rule(QLatin1StringView(style_selector_suffix(role)), box_declarations(*box));
    }
    QString base;
    if (const auto &c = record.colour(C::font_color))
        base += QStringLiteral("color: %1; ").arg(rgba(*c));
    if (const auto &c = record.colour(C::selection_color))
        base += QStringLiteral("selection-background-color: %1; ").arg(rgba(*c));
    // This rule shares the bare selector with the plain box, but the box sets no text colour, so
    // neither undoes the other.
    if (!base.isEmpty())
        rule(QString(), base.trimmed());
    // A styled track hides the platform's handle: the picture, or a plain
    // gold knob, stands in.
    if (record.style(ThemeRecord::StyleRole::slider))
        rule(QStringLiteral("::groove:horizontal"), QStringLiteral("height: 14px;"));
    if (const auto &picture = record.handle_picture()) {
        // The negative margin lets the handle stand out 8px above and below the groove: 14 + 8 + 8
        // = 30, the same as its width.
        rule(QStringLiteral("::handle:horizontal"),
             QStringLiteral("image: url(:/%1); width: 30px; margin: -8px 0px;").arg(*picture));
    } else if (record.style(ThemeRecord::StyleRole::slider)) {
        // On the 14px groove the knob is 14 + 5 + 5 = 24 high and 20 + 2 + 2 = 24 wide with its
        // border, so a radius of 12 makes it round.
        rule(QStringLiteral("::handle:horizontal"),
             QStringLiteral("background: rgba(255, 214, 92, 255); border: 2px solid rgba(115, 71, 20, 255); "
                            "width: 20px; margin: -5px 0px; border-radius: 12px;"));
    }
    // Outline and caret colours stay in the record for the controls that
    // draw them; a style sheet has no words for them.
    const std::array<std::pair<C, const char *>, 4> states{{
        {C::font_hover_color, ":hover"},
        {C::font_focus_color, ":focus"},
        {C::font_pressed_color, ":pressed"},
        {C::font_disabled_color, ":disabled"},
    }};
    // The order matters here as well: a button is still hovered while pressed, and the pressed
    // colour must come later to win. A state without a colour writes no rule and keeps font_color.
    for (const auto &[role, suffix] : states) {
        if (const auto &c = record.colour(role))
            rule(QLatin1StringView(suffix), QStringLiteral("color: %1;").arg(rgba(*c)));
    }
    return css;
}
