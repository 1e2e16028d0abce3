#pragma once

#include <QRect>

class QWidget;

// How a part of a page keeps clear of a control that floats over the page
// (the header's events button, which hangs over the top right corner of
// every tab, or the activity drawer's tab on the left edge): the same rule for every page, so no page lets it
// cover a button and each leaves only the room it needs.
namespace FloatingClearance {

struct Insets {
    // In from the part's right edge, so the floating control lies beside
    // what the part holds; only where the two overlap.
    int right = 0;
    // In from the part's left edge, so what the part holds lies beside a
    // control floating over its left end; only where the two overlap.
    int left = 0;
    // Down from the part's top edge, so what the part holds starts below
    // the floating control; wherever the two share columns and the part
    // reaches down to it.
    int top = 0;
    bool operator==(const Insets &) const = default;
};

// Both rectangles in one coordinate system. `gap` is the free space left
// between the floating control and what gives way to it.
Insets insets(const QRect &floating, const QRect &part, int gap);

// A control's rectangle in its window's coordinates.
QRect window_rect(const QWidget *control);

// The insets of `part` against `floating`, both where they stand now;
// none when either is missing or they lie in different windows. Whether a
// hidden control still counts is the caller's choice: a page that fits
// itself only when it is laid out keeps the room the control will need.
Insets insets(const QWidget *floating, const QWidget *part, int gap);

} // namespace FloatingClearance
