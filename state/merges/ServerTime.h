#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <optional>

// Server times onto the game clock. A payload says when the server built it
// (`server_time`); every end or arrival time in it is Unix milliseconds, and
// the local copies are game-clock milliseconds whose remaining spans are
// stretched by the clock's speed, so a job shows the same share done and,
// at test speed, the rest passes ten times faster.
namespace ServerTime {

using Json = nlohmann::ordered_json;

// `server_time` of a payload, an ISO-8601 date-time, as whole Unix seconds.
// Absent, empty, unreadable or outside the years 1970 to 9999: 0.
qint64 payload_seconds(const Json &payload);
qint64 iso_to_unix_seconds(const QString &iso);

// A real count of milliseconds cut to a whole number, held within +-1e17 so
// that sums and differences of times stay far from overflow; NaN is 0.
qint64 cut_ms(double msec);

// What one payload's conversions share.
struct Conversion {
    qint64 now = 0;          // the game clock when the payload is applied
    double time_scale = 1.0; // as the payload's own test switch set it
    qint64 server_now = 0;   // Unix ms the server's times are measured from

    // max(end - server_now, 0); a missing or non-numeric end counts as server_now.
    qint64 remaining_ms(const Json &end_unix_ms) const;
    // A real span of the server, in ms, on the game clock (x time_scale, cut).
    qint64 stretch(double span_ms) const { return cut_ms(span_ms * time_scale); }
};

// The timed form (build slots, treatment; `duration` in ms, or in seconds
// when `duration_is_msec` is false): `end_time` = now + remaining x k,
// `duration` x k in ms, `start_time` = end - duration; every other key as
// sent. Null when `raw` is not a record, is empty or nests too deep to copy.
Json timed_form(const Json &raw, const Conversion &conversion, bool duration_is_msec = true);
// The progress form (research, weapon upgrade, conversion; `duration` in
// seconds): the end as above, `duration` x k in seconds with a fraction,
// `start_time` = end - duration x 1000 x k.
Json progress_form(const Json &raw, const Conversion &conversion);
// The arrival form (armies, incoming armies, merchants; `duration` in
// seconds): `arrival_time` = now + remaining x k, `departure_time` = arrival -
// duration x 1000 x k; with `with_progress`, `progress` = max(duration -
// remaining / 1000, 0) seconds, not stretched.
Json arrival_form(const Json &raw, const Conversion &conversion, bool with_progress = false);
// The three figures of the arrival form alone, for a caller that reads the
// row itself and writes them over what it read: no copy of the row. None
// when `raw` is not a record or is empty. As the form holds them, before a
// reader holds them within its range.
struct ArrivalTimes {
    qint64 arrival_time = 0;
    qint64 departure_time = 0;
    double progress = 0.0; // 0 without `with_progress`
};
std::optional<ArrivalTimes> arrival_times(const Json &raw, const Conversion &conversion,
                                          bool with_progress = false);
// The same from a row's `duration` (seconds) and `arrival_time` (Unix ms) as
// read already; an arrival time that is none counts as the server's now.
ArrivalTimes arrival_times(double duration, std::optional<qint64> arrival_unix_ms,
                           const Conversion &conversion, bool with_progress);

} // namespace ServerTime
