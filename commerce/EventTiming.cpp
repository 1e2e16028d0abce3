/*
 * Sorts an event into one of four outcomes, tested in this order: no end, upcoming, running, over.
 * An empty end is settled before the start is read, so such an event does not show as upcoming.
 */
#include "commerce/EventTiming.h"

#include "commerce/LiveOpsPalette.h"
#include "commerce/LiveOpsText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 WITHOUT_END_SECONDS = 999999;

// Seconds from `now` to `moment`, cut toward zero and held in range.
qint64 seconds_until(double moment, double now) {
    const double gap = std::trunc(moment - now);
    // Just under the largest qint64, about 9.22e18. Casting a double beyond that range is
    // undefined in C++, so a huge gap is held here first.
    constexpr double limit = 9.0e18;
    return static_cast<qint64>(std::clamp(gap, -limit, limit));
}

} // namespace

EventTimingInfo event_timing_info(const LiveOpsEvent &event, double now) {
    EventTimingInfo info;
    const QString end_at = event.end_at();
    if (end_at.isEmpty()) {
        info.text = QStringLiteral("نامحدود");
        info.badge_color = LiveOpsPalette::COLOR_SUCCESS;
        info.seconds_remaining = WITHOUT_END_SECONDS;
        return info;
    }
    const double start = LiveOpsText::parse_iso_to_unix(event.start_at());
    const double end = LiveOpsText::parse_iso_to_unix(end_at);
    const qint64 to_start = start == 0.0 ? 0 : seconds_until(start, now);
    const qint64 to_end = seconds_until(end, now);
    // A start 90.5 seconds ahead gives 90 and lands here; one 0.5 ahead gives 0 and falls through
    // to the end test.
    if (to_start > 0) {
        info.text = QStringLiteral("⏳ زمان تا آغاز: ") + LiveOpsText::format_duration(to_start);
        info.is_upcoming = true;
        info.badge_color = LiveOpsPalette::COLOR_UPCOMING;
        info.seconds_remaining = to_start;
    } else if (to_end > 0) {
        info.text =
            QStringLiteral("⏳ زمان باقی‌مانده: ") + LiveOpsText::format_duration(to_end);
        info.badge_color = LiveOpsPalette::COLOR_SUCCESS;
        info.seconds_remaining = to_end;
    } else {
        info.text = QStringLiteral("به پایان رسیده");
        info.is_ended = true;
        info.badge_color = LiveOpsPalette::COLOR_ENDED;
    }
    return info;
}
