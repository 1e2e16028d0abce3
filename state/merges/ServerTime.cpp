/*
 * Carries the server's Unix-millisecond times onto the game clock by converting the span still
 * remaining, not the absolute moment. The form functions copy a row through `local_copy` and write
 * the computed times over its keys, while `arrival_times` yields the figures alone and also feeds
 * `arrival_form`. Real-valued spans pass through `cut_ms`, which bounds them before they become
 * integers. No state is kept between calls: rows of one payload agree because they share one
 * `Conversion`.
 */
#include "state/merges/ServerTime.h"

#include "state/codec/JsonRead.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace JsonRead;

namespace ServerTime {

namespace {

// Far inside the range of qint64 (about 9.2e18), so the cast from double is defined and adding a
// few such values cannot overflow.
constexpr double MAX_MS = 1e17;

// The local form starts as a copy of the row; none when the row is no
// filled record or nests too deep to copy.
std::optional<Json> local_copy(const Json &raw) {
    Json local;
    if (!is_filled_record(raw) || !copy_within_depth(raw, local))
        return std::nullopt;
    return local;
}

} // namespace

qint64 iso_to_unix_seconds(const QString &iso) {
    const QString trimmed = iso.trimmed();
    if (trimmed.isEmpty())
        return 0;
    QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!moment.isValid())
        return 0;
    // A time without a zone is the server's UTC.
    if (moment.timeSpec() == Qt::LocalTime)
        moment.setTimeZone(QTimeZone::utc());
    // The year is checked after the shift to UTC: "1970-01-01T00:30:00+01:00" falls in 1969 there
    // and gives 0.
    const int year = moment.toUTC().date().year();
    if (year < 1970 || year > 9999)
        return 0;
    return moment.toSecsSinceEpoch();
}

qint64 payload_seconds(const Json &payload) {
    const auto text = JsonRead::text(member(payload, "server_time"));
    return text ? iso_to_unix_seconds(*text) : 0;
}

qint64 cut_ms(double msec) {
    // Casting a non-finite double to an integer is undefined, so infinities become the bounds; NaN
    // fails both comparisons and ends as 0.
    if (!std::isfinite(msec))
        return msec > 0 ? static_cast<qint64>(MAX_MS) : (msec < 0 ? -static_cast<qint64>(MAX_MS) : 0);
    return static_cast<qint64>(std::trunc(std::clamp(msec, -MAX_MS, MAX_MS)));
}

qint64 Conversion::remaining_ms(const Json &end_unix_ms) const {
    const auto end = whole(end_unix_ms);
    return end ? std::max<qint64>(*end - server_now, 0) : 0;
}

Json timed_form(const Json &raw, const Conversion &conversion, bool duration_is_msec) {
    std::optional<Json> copy = local_copy(raw);
    if (!copy)
        return Json();
    Json &local = *copy;
    double duration = real_or(member(raw, "duration"), 0.0);
    if (!duration_is_msec)
        duration *= 1000.0;
    // With k = 0.1, now = 1000000, a duration of 60000 and 30000 remaining, the end is 1003000,
    // the duration 6000 and the start 997000: still half done.
    const qint64 local_duration = conversion.stretch(duration);
    const qint64 end =
        conversion.now +
        conversion.stretch(static_cast<double>(conversion.remaining_ms(member(raw, "end_time"))));
    local["duration"] = local_duration;
    local["end_time"] = end;
    local["start_time"] = end - local_duration;
    // `local` is a reference into the optional, so without the move the whole row would be copied
    // again.
    return std::move(local);
}

Json progress_form(const Json &raw, const Conversion &conversion) {
    std::optional<Json> copy = local_copy(raw);
    if (!copy)
        return Json();
    Json &local = *copy;
    const double duration_ms = real_or(member(raw, "duration"), 0.0) * 1000.0 * conversion.time_scale;
    const qint64 end =
        conversion.now +
        conversion.stretch(static_cast<double>(conversion.remaining_ms(member(raw, "end_time"))));
    local["end_time"] = end;
    // The fraction is kept here and cut only for the start: 45 s at k = 0.1 is stored as 4.5, with
    // the start 4500 ms before the end.
    local["duration"] = std::clamp(duration_ms, -MAX_MS, MAX_MS) / 1000.0;
    local["start_time"] = end - cut_ms(duration_ms);
    return std::move(local);
}

std::optional<ArrivalTimes> arrival_times(const Json &raw, const Conversion &conversion, bool with_progress) {
    if (!is_filled_record(raw))
        return std::nullopt;
    return arrival_times(real_or(member(raw, "duration"), 0.0), whole(member(raw, "arrival_time")),
                         conversion, with_progress);
}

ArrivalTimes arrival_times(double duration, std::optional<qint64> arrival_unix_ms,
                           const Conversion &conversion, bool with_progress) {
    const qint64 remaining =
        arrival_unix_ms ? std::max<qint64>(*arrival_unix_ms - conversion.server_now, 0) : 0;
    const qint64 arrival = conversion.now + conversion.stretch(static_cast<double>(remaining));
    ArrivalTimes times;
    times.arrival_time = arrival;
    times.departure_time = arrival - conversion.stretch(duration * 1000.0);
    // Both terms are unscaled server time: a 60 s march with 45000 ms remaining has progress 15.
    if (with_progress)
        times.progress = std::max(duration - static_cast<double>(remaining) / 1000.0, 0.0);
    return times;
}

Json arrival_form(const Json &raw, const Conversion &conversion, bool with_progress) {
    std::optional<ArrivalTimes> times = arrival_times(raw, conversion, with_progress);
    std::optional<Json> copy = times ? local_copy(raw) : std::nullopt;
    if (!copy)
        return Json();
    Json &local = *copy;
    local["arrival_time"] = times->arrival_time;
    local["departure_time"] = times->departure_time;
    if (with_progress)
        local["progress"] = times->progress;
    return std::move(local);
}

} // namespace ServerTime
