#include "state/merges/ServerTime.h"

#include "state/codec/JsonRead.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

using namespace JsonRead;

namespace ServerTime {

namespace {

constexpr double MAX_MS = 1e17;

// A record worth converting: a filled record that copies safely.
bool convertible(const Json &raw, const Conversion &conversion) {
    return is_filled_record(raw) && (conversion.rows_within_depth || within_depth(raw));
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
    if (!std::isfinite(msec))
        return msec > 0 ? static_cast<qint64>(MAX_MS) : (msec < 0 ? -static_cast<qint64>(MAX_MS) : 0);
    return static_cast<qint64>(std::trunc(std::clamp(msec, -MAX_MS, MAX_MS)));
}

qint64 Conversion::remaining_ms(const Json &end_unix_ms) const {
    const auto end = whole(end_unix_ms);
    return end ? std::max<qint64>(*end - server_now, 0) : 0;
}

Json timed_form(const Json &raw, const Conversion &conversion, bool duration_is_msec) {
    if (!convertible(raw, conversion))
        return Json();
    Json local = raw;
    double duration = real_or(member(raw, "duration"), 0.0);
    if (!duration_is_msec)
        duration *= 1000.0;
    const qint64 local_duration = conversion.stretch(duration);
    const qint64 end =
        conversion.now +
        conversion.stretch(static_cast<double>(conversion.remaining_ms(member(raw, "end_time"))));
    local["duration"] = local_duration;
    local["end_time"] = end;
    local["start_time"] = end - local_duration;
    return local;
}

Json progress_form(const Json &raw, const Conversion &conversion) {
    if (!convertible(raw, conversion))
        return Json();
    Json local = raw;
    const double duration_ms = real_or(member(raw, "duration"), 0.0) * 1000.0 * conversion.time_scale;
    const qint64 end =
        conversion.now +
        conversion.stretch(static_cast<double>(conversion.remaining_ms(member(raw, "end_time"))));
    local["end_time"] = end;
    local["duration"] = std::clamp(duration_ms, -MAX_MS, MAX_MS) / 1000.0;
    local["start_time"] = end - cut_ms(duration_ms);
    return local;
}

std::optional<ArrivalTimes> arrival_times(const Json &raw, const Conversion &conversion, bool with_progress) {
    if (!convertible(raw, conversion))
        return std::nullopt;
    const double duration = real_or(member(raw, "duration"), 0.0);
    const qint64 remaining = conversion.remaining_ms(member(raw, "arrival_time"));
    const qint64 arrival = conversion.now + conversion.stretch(static_cast<double>(remaining));
    ArrivalTimes times;
    times.arrival_time = arrival;
    times.departure_time = arrival - conversion.stretch(duration * 1000.0);
    if (with_progress)
        times.progress = std::max(duration - static_cast<double>(remaining) / 1000.0, 0.0);
    return times;
}

Json arrival_form(const Json &raw, const Conversion &conversion, bool with_progress) {
    std::optional<ArrivalTimes> times = arrival_times(raw, conversion, with_progress);
    if (!times)
        return Json();
    Json local = raw;
    local["arrival_time"] = std::move(times->arrival_time);
    local["departure_time"] = std::move(times->departure_time);
    if (with_progress)
        local["progress"] = std::move(times->progress);
    return local;
}

} // namespace ServerTime
