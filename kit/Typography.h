#pragma once

#include <QFont>

class QFont;
class QLabel;
class QObject;
class QString;
class QWidget;

// The main screen's faces. Each holds only its families (the face first,
// then its fallbacks) and its weight, no size: a control that gets one keeps
// the text size it inherits.
struct GameTypefaces {
    QFont font_vazir_regular;  // loaded, never shown
    QFont font_vazir_medium;   // the default face; emoji, symbols
    QFont font_vazir_semibold; // buttons and tabs; Medium, emoji, symbols
    QFont font_vazir_bold;     // headings; Medium, emoji, symbols
    QFont font_afsaneh;        // the Bold face under a second name
    QFont font_emoji;          // Noto Emoji alone
    bool bold_loaded = false;
    bool semibold_loaded = false;
};

class Typography {
  public:
    static constexpr int DEFAULT_TEXT_SIZE = 17;
    // Labels from this text size up take the heading face.
    static constexpr int HEADING_TEXT_SIZE = 21;

    // Registers the packed faces (once per process) and makes the six faces.
    static GameTypefaces load_typefaces();

    // The Medium face at the default size as the application's font, which
    // controls below one with a style sheet fall back on. Before any control
    // of a screen is made.
    static void apply_application_font(const GameTypefaces &faces);
    // The theme of a screen's root: the Medium face at the default size,
    // which every control below inherits.
    static void apply_theme(QWidget *root, const GameTypefaces &faces);

    // The pass over a node and everything below it; nodes that are not
    // controls are walked through.
    static void apply_typography_to_branch(QObject *node, const GameTypefaces &faces);
    // One control: its right-to-left set-up, the theme's face for its kind
    // (SemiBold for buttons and tab bars) and the heading rule for labels.
    static void apply_typography_to_control(QWidget *control, const GameTypefaces &faces);
    // Right-to-left text with a left-to-right layout, by kind of control.
    static void apply_rtl_to_control(QWidget *control);
    // The Bold face as the control's own font, keeping its text size; nothing
    // when the control is gone or the Bold face did not load.
    static void apply_heading_font(QWidget *control, const GameTypefaces &faces);
    // `face` as the control's own font; a control with a font of its own
    // keeps its size, others inherit theirs.
    static void set_face_keeping_size(QWidget *control, const QFont &face);

    // Whether the heading rule gives this label the Bold face: a text size of
    // 21 or more, a text that is not empty, not a whole number in Latin
    // digits (with an optional sign) and does not begin with "#".
    static bool wants_heading_font(const QLabel *label);
    // The same rule for a text a control paints itself at a text size.
    static bool wants_heading_text(const QString &text, int text_size);
    // The text size a control draws with, its own or the inherited one.
    static int effective_text_size(const QWidget *control);
    // Gives a control its own text size in pixels, keeping its face.
    static void set_text_size(QWidget *control, int pixel_size);
};
