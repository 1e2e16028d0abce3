#pragma once

#include "state/core/GameEnvironment.h"

#include <QString>
#include <QtGlobal>

// The id and the time text that every chat message carries, direct or in an
// alliance. An id is the monotonic clock's microseconds followed by a running
// number, so two messages made within the same microsecond (a message and
// its canned reply) still differ.
class ChatStamps {
  public:
    explicit ChatStamps(const GameEnvironment &environment) : m_environment(environment) {}

    // "<microseconds>_<n>", n counting up from 1 for the whole run.
    QString next_message_id();
    // The device's local date and time: "yyyy-MM-dd HH:mm:ss".
    QString local_time_text() const;

  private:
    qint64 monotonic_usec() const;

    const GameEnvironment &m_environment;
    qint64 m_counter = 0;
};
