#pragma once

#include <QtGlobal>

#include <algorithm>
#include <optional>

// A queue slot holds null (std::nullopt), an empty record (an entry whose
// `empty_record` is set, as the server may send one) or a running entry. The
// first two both count as free.
template <class Entry> bool slot_is_free(const std::optional<Entry> &slot) {
    return !slot || slot->empty_record;
}

template <class Entry> bool slot_is_busy(const std::optional<Entry> &slot) {
    return !slot_is_free(slot);
}

// How much of a job is done at `now`, from 0 to 1. A job without length (a
// zero or negative duration, as bad data may carry) counts as done once it
// has started, instead of dividing by zero.
inline double progress_fraction(qint64 start_msec, qint64 duration_msec, qint64 now_msec) {
    if (duration_msec <= 0)
        return now_msec >= start_msec ? 1.0 : 0.0;
    const double fraction = static_cast<double>(now_msec - start_msec) / static_cast<double>(duration_msec);
    return std::clamp(fraction, 0.0, 1.0);
}
