#include "kit/style/ThemeRecord.h"

#include "kit/style/ControlTable.h"
#include "kit/style/ThemeState.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

#include <memory>

namespace {

using SharedRecord = std::shared_ptr<const ThemeRecord>;

// What a control keeps of its theme: the record, shared so the style reads
// it without a copy, and whether its palette is the record's.
struct Kept {
    SharedRecord record;
    bool palette = false;
};

ControlTable<Kept> &kept() {
    static ControlTable<Kept> table;
    return table;
}

// Push buttons, sliders, bars and fields draw their boxes in their own
// parts; any other control (a tool or picture button too) has its box
// painted as its ground.
bool theme_paints_own_ground(const QWidget *control) {
    return !qobject_cast<const QPushButton *>(control) && !qobject_cast<const QAbstractSlider *>(control) &&
           !qobject_cast<const QProgressBar *>(control) && !qobject_cast<const QLineEdit *>(control);
}

// Controls that draw text of their own. A container's text colours stay in
// its record: they are its own, not its children's, and a palette given to a
// container would pass to everything below it, which costs a walk of the
// branch per container when the night look recolours a page.
bool draws_text(const QWidget *control) {
    return qobject_cast<const QLabel *>(control) || qobject_cast<const QAbstractButton *>(control) ||
           qobject_cast<const QLineEdit *>(control) || qobject_cast<const QComboBox *>(control) ||
           qobject_cast<const QAbstractSpinBox *>(control) || qobject_cast<const QTextEdit *>(control) ||
           qobject_cast<const QPlainTextEdit *>(control) || qobject_cast<const QTabBar *>(control) ||
           qobject_cast<const QProgressBar *>(control);
}

// The text colours of a control that draws text go into its palette, so
// everything Qt draws for it (plain and rich text, fields, carets) reads
// them. The palette is the record's alone: a record without colours gives
// the inherited one back.
void apply_record_palette(QWidget *control, Kept &keep, const ThemeRecord &record) {
    if (!draws_text(control))
        return;
    using C = ThemeRecord::ColourRole;
    const auto &text = record.colour(C::font_color);
    const auto &disabled = record.colour(C::font_disabled_color);
    const auto &selection = record.colour(C::selection_color);
    if (!text && !disabled && !selection) {
        if (keep.palette) {
            keep.palette = false;
            control->setPalette(QPalette());
        }
        return;
    }
    QPalette palette;
    const auto set_text = [&](QPalette::ColorGroup group, const QColor &colour) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, role, colour);
        // A field's hint is its text faded, as Qt fades its own: the
        // default's dark grey would all but vanish on a night field.
        QColor hint = colour;
        hint.setAlphaF(colour.alphaF() * 0.55f);
        palette.setColor(group, QPalette::PlaceholderText, hint);
    };
    if (text) {
        set_text(QPalette::Active, *text);
        set_text(QPalette::Inactive, *text);
    }
    // A disabled control keeps its text colour unless the record gives one.
    if (disabled)
        set_text(QPalette::Disabled, *disabled);
    else if (text)
        set_text(QPalette::Disabled, *text);
    if (selection)
        palette.setColor(QPalette::Highlight, *selection);
    keep.palette = true;
    control->setPalette(palette);
}

// A frame (a label too) lays its content out inside its frame's width, which
// it asks of the style: the game style gives the plain box's border and
// inner margins (GameStyle::subElementRect). The frame works it out again
// when its style changes; a new record asks for that now.
void apply_record_margins(QWidget *control, const ThemeRecord &old_record, const ThemeRecord &record) {
    auto *frame = qobject_cast<QFrame *>(control);
    if (!frame)
        return;
    const auto room = [](const ThemeRecord &r) {
        const StyleBox *box = plain_box(r);
        return box ? box->border_width + box->content_margin : QMargins();
    };
    if (room(old_record) != room(record))
        frame->setFrameStyle(frame->frameStyle());
}

} // namespace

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
        QStringLiteral("checked"),
    };
    return names;
}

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

const std::optional<QColor> &ThemeRecord::colour(ColourRole role) const {
    return m_colours[static_cast<int>(role)];
}

void ThemeRecord::set_colour(ColourRole role, const QColor &colour) {
    m_colours[static_cast<int>(role)] = colour;
}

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
    return !m_handle_picture;
}

ThemeRecord ControlTheme::record(const QWidget *control) {
    const ThemeRecord *found = find(control);
    return found ? *found : ThemeRecord();
}

const ThemeRecord *ControlTheme::find(const QWidget *control) {
    if (!control)
        return nullptr;
    const Kept *keep = kept().find(control);
    return keep ? keep->record.get() : nullptr;
}

void ControlTheme::set_record(QWidget *control, const ThemeRecord &record) {
    if (!control)
        return;
    const ThemeRecord *found = find(control);
    if (found ? *found == record : record.empty())
        return;
    const ThemeRecord old = found ? *found : ThemeRecord();
    Kept &keep = kept().at(control);
    keep.record = record.empty() ? nullptr : std::make_shared<const ThemeRecord>(record);
    if (!record.empty() && theme_paints_own_ground(control))
        control->setAttribute(Qt::WA_StyledBackground, true);
    if (record.style(ThemeRecord::StyleRole::hover) ||
        record.colour(ThemeRecord::ColourRole::font_hover_color))
        control->setAttribute(Qt::WA_Hover, true);
    apply_record_palette(control, keep, record);
    apply_record_margins(control, old, record);
    control->update();
}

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
