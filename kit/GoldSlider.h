#pragma once

class QSlider;

// The gold look of a horizontal quantity slider: a dark brown track, the
// part left of the handle amber (brighter while hovered or dragged), and
// the gold handle picture when it is packed (else the default handle).
void _apply_gold_slider_theme(QSlider *slider);
