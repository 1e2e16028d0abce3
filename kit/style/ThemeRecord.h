#pragma once

#include <QColor>
#include <QMargins>
#include <QMetaType>
#include <QPoint>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class QWidget;

// A flat box: what a panel, a button state, a bar's track or fill looks like.
// Colours may be translucent. Widths and margins are per side (left, top,
// right, bottom); radii per corner.
struct StyleBox {
    struct Radii {
        int top_left = 0;
        int top_right = 0;
        int bottom_right = 0;
        int bottom_left = 0;
        friend bool operator==(const Radii &, const Radii &) = default;
    };

    QColor bg_color = QColor(0, 0, 0, 0);
    QColor border_color = QColor(0, 0, 0, 0);
    QMargins border_width;
    Radii corner_radius;
    // The room between the border and what the box holds.
    QMargins content_margin;
    // Drawn by the game's style inside the control's rectangle: the box
    // shrinks by the shadow's reach so the shadow stays on the control.
    QColor shadow_color = QColor(0, 0, 0, 0);
    int shadow_size = 0;
    QPoint shadow_offset;

    static StyleBox flat(const QColor &fill, const QColor &border, int border_px, int radius,
                         QMargins margins = {});
    void set_border_width_all(int px) { border_width = QMargins(px, px, px, px); }
    void set_corner_radius_all(int px) { corner_radius = {px, px, px, px}; }
    void set_content_margin_all(int px) { content_margin = QMargins(px, px, px, px); }

    friend bool operator==(const StyleBox &, const StyleBox &) = default;
};

// The colours and boxes one control sets for itself, by role. A role that is
// not set leaves the control's platform look for it. Each control owns its
// record by value: changing one control's record never touches another's.
class ThemeRecord {
  public:
    // Text in its states, the outline, the caret, selected text.
    enum class ColourRole {
        font_color,
        font_hover_color,
        font_pressed_color,
        font_focus_color,
        font_disabled_color,
        font_outline_color,
        caret_color,
        selection_color,
    };
    // Panels, button and field states, bar track and fill, read-only fields,
    // the slider's track and its filled parts, and a toggle that is on (a
    // control without that box shows its pressed one while on).
    enum class StyleRole {
        panel,
        normal,
        hover,
        pressed,
        disabled,
        focus,
        background,
        fill,
        read_only,
        slider,
        grabber_area,
        grabber_area_highlight,
        checked,
    };
    static constexpr int COLOUR_ROLE_COUNT = 8;
    static constexpr int STYLE_ROLE_COUNT = 13;

    // The roles' names, in the order above.
    static const std::array<QString, COLOUR_ROLE_COUNT> &colour_role_names();
    static const std::array<QString, STYLE_ROLE_COUNT> &style_role_names();
    static std::optional<ColourRole> colour_role_named(const QString &name);
    static std::optional<StyleRole> style_role_named(const QString &name);

    const std::optional<QColor> &colour(ColourRole role) const;
    void set_colour(ColourRole role, const QColor &colour);
    void clear_colour(ColourRole role);

    const std::optional<StyleBox> &style(StyleRole role) const;
    void set_style(StyleRole role, const StyleBox &box);
    void clear_style(StyleRole role);

    // A slider's handle picture ("Assets/..."); none keeps the platform's.
    const std::optional<QString> &handle_picture() const { return m_handle_picture; }
    void set_handle_picture(const QString &asset_path) { m_handle_picture = asset_path; }

    bool empty() const;

    friend bool operator==(const ThemeRecord &, const ThemeRecord &) = default;

  private:
    std::array<std::optional<QColor>, COLOUR_ROLE_COUNT> m_colours;
    std::array<std::optional<StyleBox>, STYLE_ROLE_COUNT> m_styles;
    std::optional<QString> m_handle_picture;
};

Q_DECLARE_METATYPE(StyleBox)
Q_DECLARE_METATYPE(ThemeRecord)

// The one place where a control's colours are set: its record, kept on the
// control and painted by the game's style (GameStyle.h). Setting a record
// gives the control its text colours through its own palette, its box's
// room through its contents margins where Qt lays out by them, and asks for
// a repaint of that control; no neighbour or child is restyled. A record
// never names a font (fonts stay with the typography pass). Text colours
// reach the control's children through the palette as Qt passes it on,
// unless a child has colours of its own.
class ControlTheme {
  public:
    // A copy of the control's record; empty when it has none.
    static ThemeRecord record(const QWidget *control);
    // The control's record without a copy, or null; valid until the record
    // is next set.
    static const ThemeRecord *find(const QWidget *control);
    // Replaces the control's record and repaints it.
    static void set_record(QWidget *control, const ThemeRecord &record);
    // Changes one role of the control's record.
    static void set_colour(QWidget *control, ThemeRecord::ColourRole role, const QColor &colour);
    static void set_style(QWidget *control, ThemeRecord::StyleRole role, const StyleBox &box);
};
