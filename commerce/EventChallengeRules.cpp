/*
 * Works out how a staged event is shown from its records alone, with no widget and no state kept
 * between calls. The footer choice runs the stages through the same state test that serves a
 * single stage, so the button and the stages agree.
 */
#include "commerce/EventChallengeRules.h"

namespace EventChallengeRules {

StageState stage_state(const LiveOpsReward &stage, qint64 progress, const QStringList &claimed_reward_ids) {
    if (claimed_reward_ids.contains(stage.reward_id()))
        return StageState::claimed;
    return progress >= stage.progress() ? StageState::claimable : StageState::locked;
}

int stage_border_width(const LiveOpsReward &stage, qint64 progress) {
    return progress >= stage.progress() ? 2 : 1;
}

Footer footer_choice(const LiveOpsEvent &event) {
    if (event.template_name() == u"LEADERBOARD")
        return Footer::leaderboard;
    const std::optional<LiveOpsProgress> standing = event.progress();
    // Without a standing the progress is 0 and nothing is claimed.
    const qint64 progress = standing ? standing->progress() : 0;
    const QStringList claimed = standing ? standing->claimed_reward_ids() : QStringList();
    bool all_claimed = true;
    for (const LiveOpsReward &stage : event.rewards()) {
        const StageState state = stage_state(stage, progress, claimed);
        // One claimable stage settles the footer: at progress 50 with stages 30 (claimed), 50 and
        // 100, the second returns claim_all.
        if (state == StageState::claimable)
            return Footer::claim_all;
        if (state == StageState::locked)
            all_claimed = false;
    }
    return all_claimed ? Footer::all_claimed : Footer::nothing_ready;
}

Banner banner_for(const QString &event_id, bool hero_packaged) {
    const QString id = event_id.toLower();
    // An id holding both "build" and "rebel" ends here.
    if (id.contains(u"palace") || id.contains(u"build"))
        return Banner::palace;
    if (id.contains(u"rebel") || id.contains(u"expedition"))
        return Banner::rebel;
    return hero_packaged ? Banner::hero : Banner::war;
}

} // namespace EventChallengeRules
