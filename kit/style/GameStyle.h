#pragma once

#include <QProxyStyle>

#include <optional>

class ThemeRecord;
struct ControlState;

// The application's style, over Fusion: every control that carries a theme
// record (ThemeRecord.h) is painted from it, its boxes and its text colours
// by state (normal, hover, keyboard focus, on, pressed, disabled), its outline
// and caret; the kit's own chrome (scroll bars, tooltips, focus rings) is
// drawn in the game's browns and golds, by day or by night. Controls without
// a record keep Fusion's look. The text of a control marked right to left
// (RtlText.h) is laid out right to left while the control itself keeps its
// left-to-right arrangement.
//
// A hover look follows a real mouse only: a finger leaves no control looking
// hovered. A focus look appears only after keyboard navigation.
class GameStyle : public QProxyStyle {
    Q_OBJECT
  public:
    GameStyle();

    // The chrome by night; the controls' own records change through the
    // night pass, not here.
    void set_night(bool night);
    bool night() const { return m_night; }
    // A branch whose screens keep their day look by night (the live
    // events' wood and gold): its scroll bars keep the day's chrome too.
    static void keep_day_chrome(QWidget *branch);
    static bool keeps_day_chrome(const QWidget *control);
    // Whether the last pointer was a finger, and whether the player moves
    // focus with the keys now.
    bool touch_pointer() const { return m_touch_pointer; }
    bool keyboard_navigation() const { return m_keyboard_navigation; }

    // The state a control shows for an option: hover only under a mouse,
    // focus only after the keys, on and pressed from the control itself.
    ControlState state_of(const QStyleOption *option, const QWidget *widget) const;

    void polish(QWidget *widget) override;
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returned = nullptr) const override;
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole text_role = QPalette::NoRole) const override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // The chrome's parts (GameStyleChrome.cpp).
    bool draw_scroll_bar(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const;
    QRect scroll_bar_part(const QStyleOptionComplex *option, SubControl sub) const;
    void draw_tooltip_panel(const QStyleOption *option, QPainter *painter) const;
    void draw_focus_ring(const QStyleOption *option, QPainter *painter) const;
    void apply_tooltip_palette() const;
    // The records' controls (GameStyleControls.cpp).
    bool draw_push_button(const QStyleOption *option, QPainter *painter, const QWidget *widget,
                          const ThemeRecord &record) const;
    bool draw_combo_box(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget,
                        const ThemeRecord &record) const;
    QRect combo_box_part(const QStyleOptionComplex *option, SubControl sub, const ThemeRecord &record) const;
    bool draw_slider(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget,
                     const ThemeRecord &record) const;
    QRect slider_part(const QStyleOptionComplex *option, SubControl sub, const ThemeRecord &record) const;
    bool draw_progress_part(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const ThemeRecord &record) const;
    void draw_line_edit_panel(const QStyleOption *option, QPainter *painter, const QWidget *widget,
                              const ThemeRecord &record) const;
    void draw_text_with_outline(QPainter *painter, const QRect &rect, int flags, const QPalette &palette,
                                bool enabled, const QString &text, QPalette::ColorRole text_role,
                                const QColor &outline) const;

    bool m_night = false;
    bool m_touch_pointer = false;
    bool m_keyboard_navigation = false;
};

// The application's game style, or null before ensure_game_style.
GameStyle *game_style();
// Makes GameStyle the application's style, once; later calls do nothing.
void ensure_game_style();
