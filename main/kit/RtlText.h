#pragma once

class QLabel;

// The game writes right-to-left text inside a left-to-right layout: only the
// text of a control runs right to left, its containers are never mirrored.
void apply_rtl_text(QLabel *label);

// Labels that hold numbers stay left to right whatever their script.
void apply_ltr_number(QLabel *label);
