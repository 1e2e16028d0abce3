#pragma once

#include <Qt>

class QLabel;
class QWidget;

// The game writes right-to-left text inside a left-to-right layout: only the
// text of a control runs right to left, its containers are never mirrored.
void apply_rtl_text(QLabel *label);

// Labels that hold numbers stay left to right whatever their script. The
// label is marked, so the typography pass keeps its direction.
void apply_ltr_number(QLabel *label);

// The text direction a screen gave a control on purpose. Labels and
// single-line fields carry it as their own layout direction (they hold no
// children), rich and multi-line text in their document, buttons in a mark
// the game style reads when it draws their text.
void set_text_direction(QWidget *control, Qt::LayoutDirection direction);
// True when the control's text was set to run left to right on purpose;
// the typography pass leaves such a control's direction alone.
bool has_explicit_ltr_text(const QWidget *control);
// True when the control's text is drawn right to left though the control
// itself is laid out left to right (buttons, tabs).
bool draws_rtl_text(const QWidget *control);

inline constexpr const char *TEXT_DIRECTION_MARK = "text_direction";
