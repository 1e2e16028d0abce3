#pragma once

#include "commerce/LiveOpsRecords.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the challenge modal shows of a staged event, free of widgets: each
// stage's state, the one footer button and the banner picture.
namespace EventChallengeRules {

enum class StageState { claimed, claimable, locked };

// Claimed once its reward is among the claimed ones, whatever the progress;
// else ready as soon as the progress reaches the stage.
StageState stage_state(const LiveOpsReward &stage, qint64 progress, const QStringList &claimed_reward_ids);
// A reached stage stands out, claimed or not.
int stage_border_width(const LiveOpsReward &stage, qint64 progress);

enum class Footer {
    leaderboard, // the board of a leaderboard event
    claim_all,   // some reached stage is not claimed yet
    all_claimed, // no stage left, also for an event without stages
    nothing_ready,
};
Footer footer_choice(const LiveOpsEvent &event);

enum class Banner { palace, rebel, hero, war };
// By the event's id in any case, the palace first; the hero picture where
// the game has it, else the war picture.
Banner banner_for(const QString &event_id, bool hero_packaged);

} // namespace EventChallengeRules
