#pragma once

#include "online/ui/KeyboardLayouts.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>

class KeyboardKey;
class KeyPreview;
class KeySounds;
class QScrollArea;
class QStackedLayout;
class QTimer;

struct VirtualKeyboardOptions {
    // The keyboard's own frame tick (the backspace repeat). Tests leave it
    // off and call process() with the frame times they choose.
    bool frame_timer = true;
    // The six sound players; a benchmark or a test may go without them.
    bool sound = true;
};

// The on-screen keyboard of every text field on a touch screen. It is a child
// of the top-level window, above every screen, and attaches itself: it watches
// which control gains the focus and types into it with the same key events a
// hardware keyboard sends, so no field needs code of its own.
//
// While it shows it covers the whole window: its panel at the bottom, and
// above it a clear backdrop that closes it on a press and lets the press go no
// further.
class VirtualKeyboard final : public QWidget {
    Q_OBJECT
  public:
    static constexpr double KEY_HEIGHT = 64.0;
    static constexpr double ROW_SPACING = 6.0;
    static constexpr double HEIGHT_FRACTION = 0.58;
    static constexpr int FONT_SIZE = 30;
    static constexpr double BACKSPACE_FIRST_REPEAT_DELAY = 0.4;
    static constexpr double BACKSPACE_MAX_INTERVAL = 0.28;
    static constexpr double BACKSPACE_MIN_INTERVAL = 0.04;
    static constexpr double BACKSPACE_ACCELERATION = 0.08;
    static constexpr int NAV_GAP = 8;
    static constexpr int KEY_GAP = 5;
    // At most this many focusable controls are walked for "⇤" and "⇥".
    static constexpr int ADJACENT_FIELD_STEPS = 25;

    enum class Mode { fa, en, num, emoji };

    explicit VirtualKeyboard(QWidget *window, VirtualKeyboardOptions options = {});
    ~VirtualKeyboard() override;

    // The panel's height while the keyboard shows, else 0.
    double get_visible_height() const;

    void show_for(QWidget *control);
    void hide_keyboard();
    // One frame; `delta` is the real time since the last one, in seconds.
    void process(double delta);

    // ---- what shows, for the screens and tests ----
    QWidget *target() const { return m_target; }
    Mode mode() const { return m_mode; }
    Mode last_letter_mode() const { return m_last_letter_mode; }
    Mode _effective_letter_mode() const;
    bool shift() const { return m_shift; }
    bool is_backspace_held() const { return m_backspace_held; }
    // The panel and its keys are built when the keyboard first shows (or
    // one of these asks for them): most runs never type on the screen.
    QWidget *panel() const { return built().m_panel; }
    KeyPreview *preview() const { return built().m_preview; }
    KeySounds *sounds() const { return built().m_sounds; }
    QWidget *layout_widget(Mode mode) const { return built().m_layouts[static_cast<int>(mode)]; }
    const QList<KeyboardKey *> &english_letter_keys() const { return built().m_letter_keys; }
    bool is_built() const { return m_panel != nullptr; }
    // The key whose label is `label` in the layout shown or the two fixed
    // rows; nullptr when none.
    KeyboardKey *visible_key(const QString &label) const;

    static bool has_touch_screen();
    // An editable single-line or multi-line text field, or number box.
    static bool is_text_field(const QWidget *control);
    // A field that asks for digits (its input hints), or a single-line
    // field for whole or decimal numbers.
    static bool is_number_field(const QWidget *control);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

  private:
    // Building (VirtualKeyboardPanel.cpp).
    const VirtualKeyboard &built() const;
    void _ensure_built();
    void _build();
    QWidget *_build_letter_layout(const std::array<QStringList, 3> &rows, bool english);
    QWidget *_build_emoji_layout();
    KeyboardKey *_make_key(const QString &label, KeyKind kind, KeySize size, KeySound sound);
    void _update_panel_height();

    void _on_focus_changed(QWidget *old, QWidget *now);
    void _apply_mode();
    void _set_mode(Mode mode);
    void _reset_shift();
    void _on_key_down(KeyboardKey *key);
    void _on_key_up(KeyboardKey *key);
    void _type_label(KeyboardKey *key);
    void _on_shift_pressed();
    void _on_numbers_toggle_pressed();
    void _on_emoji_toggle_pressed();
    void _on_language_toggle_pressed();
    void _on_backspace_down();
    void _on_backspace_up();
    void _on_enter_pressed();
    void _on_close_pressed();
    void _focus_adjacent_field(bool forward);
    void _send_key(const QString &text, int key);
    void _on_frame_timer();
    bool _preview_allowed() const;

    VirtualKeyboardOptions m_options;
    QPointer<QWidget> m_target;
    Mode m_mode = Mode::fa;
    Mode m_last_letter_mode = Mode::fa;
    bool m_shift = false;

    bool m_backspace_held = false;
    double m_backspace_held_seconds = 0.0;
    double m_backspace_next_repeat = 0.0;

    QWidget *m_panel = nullptr;
    QStackedLayout *m_layout_stack = nullptr;
    std::array<QWidget *, 4> m_layouts{};
    QScrollArea *m_emoji_scroll = nullptr;
    QList<KeyboardKey *> m_letter_keys;
    QList<KeyboardKey *> m_fixed_keys; // the navigation and control rows
    KeyboardKey *m_shift_key = nullptr;
    KeyboardKey *m_numbers_key = nullptr;
    KeyboardKey *m_space_key = nullptr;
    KeyPreview *m_preview = nullptr;
    KeySounds *m_sounds = nullptr;
    QString m_emoji_family;
    QString m_symbols_family;

    QTimer *m_frame_timer = nullptr;
    QElapsedTimer m_frame_clock;
};
