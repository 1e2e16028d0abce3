#pragma once

#include "commerce/DailyMissionsRecords.h"
#include "online/ApiResult.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

class OnlineClient;

// The player's daily missions as the server last reported them, for the
// whole run: the server decides everything; the client fetches, asks for
// the day's one swap and claims chests.
//
// Like the live-events service it reaches the server through the object
// named "OnlineClient" among its parent's own children.
class DailyMissionsService final : public QObject {
    Q_OBJECT
  public:
    explicit DailyMissionsService(QObject *parent = nullptr);

    // The last state received, an empty record before the first. Replaced
    // whole by a successful refresh or reroll; never merged, never cleared
    // (not at sign-out either: the hub refreshes before it shows it).
    const DailyMissionsState &state() const { return m_state; }

    // Signed in, fetches the state and takes it on success; otherwise, and
    // on failure, the state stays.
    QCoro::Task<> refresh();
    // Asks to swap the mission; a success takes the answer as the whole new
    // state. Sent signed out too, for the client to refuse.
    QCoro::Task<ApiResult> reroll(QString mission_id);
    // Asks for the chest; `choice_index` goes along only when given. The
    // state stays: the caller refreshes.
    QCoro::Task<ApiResult> claim_chest(QString chest_id, std::optional<qint64> choice_index = std::nullopt);

    OnlineClient *_online_client() const;

  private:
    // Takes a successful answer's `data` (an empty record when it has none)
    // as the state, when it is a record and belongs to the session it was
    // asked in.
    void take_state(const ApiResult &result, OnlineClient *client);

    DailyMissionsState m_state;
};
