#pragma once

#include "rules/TrainingQueueEntry.h"
#include "state/merges/ServerTime.h"

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <functional>

// The server's training queues merged into the local ones. The server sends
// one batch per building (a head and the entries waiting behind it); the
// local queue keeps its own clock where the two agree closely, so the unit
// in progress does not jump with every payload, and keeps local entries the
// server has not seen yet.
namespace TrainingMerge {

// The local time of one unit (the training rules), for a server entry
// without a unit length of its own.
using UnitTime = std::function<qint64(const QString &building_id, const QString &unit_id)>;

// A local queue the server no longer lists survives when its unit in
// progress started less than this long ago (or ahead).
inline constexpr qint64 UNLISTED_GRACE_MS = 10'000;
// A local head's start within this of the server's is kept.
inline constexpr qint64 START_TOLERANCE_MS = 3'500;

// `payload_server_msec` is the payload's own server time: 0 (none) counts
// every remaining span as 0. Queues are rewritten in place, so a screen's
// handle on a building's queue stays live.
void sync(TrainingQueues &queues, const nlohmann::ordered_json &raw_online_training,
          const ServerTime::Conversion &conversion, qint64 payload_server_msec, const UnitTime &unit_time);

} // namespace TrainingMerge
