#pragma once

#include <QString>

// A figure shown in the full Persian amount form ("۱.۲k") that is written
// again only when its value leaves the span of values that read the same.
// A stock grows a little every frame but its text changes a few times a
// minute at most, so most frames cost two comparisons instead of a
// formatting.
class ShownAmount {
  public:
    // True when the text changed (and on the first call).
    bool update(double value);
    const QString &text() const { return m_text; }

    // Values that surely read as `value` does: [low, high), empty (low >
    // high) where none can be promised. Whole numbers below a thousand keep
    // their whole part; above it the one decimal of thousands or millions,
    // less a hair at each end, where the rounding of a half could go either
    // way; so a value inside never reads differently, and one outside is
    // simply formatted again.
    struct Span {
        double low = 1.0;
        double high = 0.0;
        bool holds(double value) const { return low <= value && value < high; }
    };
    static Span same_text_span(double value);

  private:
    Span m_span;
    bool m_written = false;
    QString m_text;
};
