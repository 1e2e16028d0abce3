/*
 * Moves troops and the commander between the village, marching armies and world camps. An arriving
 * army either becomes a camp, joins one, or is sent straight home when neither is possible. A
 * recall goes the other way: a contingent in a foreign camp is added to the village at once, while
 * the player's own camp is turned into a returning army that still has to march. The commander's
 * status in the village must change together with the camp's or contingent's commander flag, as
 * the two describe the same person.
 */
#include "state/armies/CampActions.h"

#include "state/armies/ArmyCamps.h"
#include "state/armies/ArmyGame.h"
#include "state/armies/ArmyTravel.h"
#include "state/core/MissionShares.h"
#include "state/village/JobSupport.h"

#include <algorithm>
#include <memory>

namespace CampActions {

namespace {

const QString &PLAYER_ID = ArmyCamps::PLAYER_ID;

void add_home(VillageState &village, const TroopCounts &troops) {
    JobSupport::add_troops_to(village.troops, troops);
}

void commander_stays_in_camp(VillageState &village) {
    village.commander.status = QStringLiteral("camp");
}

// With next_camp_id at 7 the camp becomes "camp_7" and the counter moves to 8, so the next camp
// gets a different id. The troops are copied, and the army record itself is left as it was.
void found_camp(GameContext &context, const ArmyMovement &army) {
    GameState &state = context.state;
    auto camp = std::make_shared<WorldCamp>();
    camp->id = QStringLiteral("camp_%1").arg(state.next_camp_id);
    camp->pos = army.target_pos;
    camp->founder_id = PLAYER_ID;
    camp->founder_name = state.account.name;
    camp->village_name = state.village.name;
    camp->alliance_id = state.village.alliance_id;
    camp->troops = army.troops;
    camp->has_commander = army.has_commander;
    camp->created_at = context.now();
    state.world_camps.push_back(std::move(camp));
    ++state.next_camp_id;
    if (army.has_commander)
        commander_stays_in_camp(state.village);
}

// Every check comes before the first change, so false means that neither camp nor commander was
// touched. The caller depends on this: it then adds the same troops to the village, which would
// double them if the camp had already taken some.
bool support_camp(GameContext &context, const ArmyMovement &army) {
    GameState &state = context.state;
    const auto camp = ArmyGame::get_camp(context, army.target_id);
    if (!camp)
        return false;
    if (camp->founder_id != PLAYER_ID) {
        // Only a camp of the player's alliance takes support; seeing it once
        // was enough, so the watchtower is not asked again.
        const QString &alliance_id = state.village.alliance_id;
        // The empty test matters because a player and a camp that both lack an alliance would
        // otherwise compare as equal.
        if (camp->alliance_id.isEmpty() || camp->alliance_id != alliance_id)
            return false;
        // Each arrival adds its own entry at the end, even when the player already has one here.
        // That order is what take_latest_contingent reads as age.
        CampContingent contingent;
        contingent.owner_id = PLAYER_ID;
        contingent.owner_name = state.account.name;
        contingent.troops = army.troops;
        contingent.can_recall = true;
        // The commander is recorded with the troops it stays with, so their
        // recall brings it home too.
        contingent.has_commander = army.has_commander;
        camp->allied_contingents.push_back(std::move(contingent));
    } else {
        // Reinforcements for the player's own camp merge into its troops instead of forming a
        // contingent. The commander flag is only ever raised here, so a later army without the
        // commander does not erase one already staying in the camp.
        camp->troops = MissionShares::_combined_troops(camp->troops, army.troops);
        if (army.has_commander)
            camp->has_commander = true;
    }
    if (army.has_commander)
        commander_stays_in_camp(state.village);
    return true;
}

} // namespace

bool _resolve_camp_arrival(GameContext &context, ArmyMovement &army) {
    bool arrived = false;
    if (army.mission == u"camp") {
        arrived = !ArmyGame::blocking_camp_at_position(context, army.target_pos);
        if (arrived)
            found_camp(context, army);
    } else {
        // Any mission other than "camp" is handled as support.
        arrived = support_camp(context, army);
    }
    if (!arrived)
        _return_failed_camp_army(context, army);
    return arrived;
}

void _return_failed_camp_army(GameContext &context, ArmyMovement &army) {
    VillageState &village = context.state.village;
    add_home(village, army.troops);
    // The check keeps a dead commander from being marked as home.
    if (army.has_commander && ArmyGame::commander_is_alive(context))
        village.commander.status = QStringLiteral("home");
}

std::optional<CampContingent> take_latest_contingent(GameContext &context, const QString &camp_id,
                                                     const QString &owner_id) {
    const auto camp = ArmyGame::get_camp(context, camp_id);
    if (!camp)
        return std::nullopt;
    auto &contingents = camp->allied_contingents;
    // Searching from the back finds the owner's newest entry first.
    const auto latest = std::find_if(contingents.rbegin(), contingents.rend(),
                                     [&](const CampContingent &c) { return c.owner_id == owner_id; });
    if (latest == contingents.rend())
        return std::nullopt;
    CampContingent taken = *latest;
    // A reverse iterator's base lies one place after its element. For the element at index 1,
    // base() gives index 2, so stepping on once before taking base() gives index 1, the one to
    // erase. The copy above must come first, since erasing ends the element's life.
    contingents.erase(std::next(latest).base());
    return taken;
}

// This removes as well as reads, so a second call yields the owner's next older contingent. The
// commander flag is not passed on; take_latest_contingent returns the whole record.
TroopCounts recall_allied_camp_troops(GameContext &context, const QString &camp_id, const QString &owner_id) {
    const std::optional<CampContingent> taken = take_latest_contingent(context, camp_id, owner_id);
    return taken ? taken->troops : TroopCounts{};
}

ActionResult recall_player_camp(GameContext &context, const QString &camp_id) {
    const auto camp = ArmyGame::get_camp(context, camp_id);
    if (!camp)
        return ActionResult::failure(QStringLiteral("کمپ پیدا نشد."));
    GameState &state = context.state;
    VillageState &village = state.village;

    if (camp->founder_id != PLAYER_ID) {
        const std::optional<CampContingent> taken = take_latest_contingent(context, camp_id, PLAYER_ID);
        if (!taken)
            return ActionResult::failure(QStringLiteral("نیرویی از شما در این کمپ نیست."));
        add_home(village, taken->troops);
        if (taken->has_commander && ArmyGame::commander_is_alive(context))
            village.commander.status = QStringLiteral("home");
        return ActionResult::success(QStringLiteral("نیروهای کمکی از کمپ بازگشتند."));
    }

    // Nothing is left to march, so no army is created and the camp stays in the world list.
    if (camp->troops.empty()) {
        // A commander left alone in an emptied camp would otherwise be stuck
        // there for good: it comes home by itself.
        if (camp->has_commander) {
            // Clearing the flag makes a repeated recall end in the failure below.
            camp->has_commander = false;
            if (ArmyGame::commander_is_alive(context))
                village.commander.status = QStringLiteral("home");
            return ActionResult::success(QStringLiteral("فرمانده از کمپ بازگشت."));
        }
        return ActionResult::failure(QStringLiteral("نیرویی برای بازگشت در کمپ نیست."));
    }

    // A camp without a position is measured from (0, 0).
    const QPointF camp_cell = camp->pos.value_or(QPointF(0.0, 0.0));
    const double distance = ArmyTravel::cell_distance(ArmyTravel::village_cell(village), camp_cell);
    const double speed = ArmyGame::slowest_army_speed(context, camp->troops, true);
    const double duration = ArmyTravel::_army_travel_time(distance, speed);
    const qint64 now = context.now();

    auto army = std::make_shared<ArmyMovement>();
    army->target_id = camp->id;
    army->target_pos = camp_cell;
    army->target_name = QStringLiteral("کمپ");
    army->troops = camp->troops;
    army->mission = QStringLiteral("camp_recall");
    army->state = QStringLiteral("returning");
    army->progress = 0.0;
    army->duration = duration;
    army->distance = distance;
    army->slowest_speed = speed;
    army->has_commander = camp->has_commander;
    army->departure_time = now;
    // The duration stays in seconds while the clock counts milliseconds: 18000 seconds put the
    // arrival 18,000,000 after now.
    army->arrival_time = now + ArmyTravel::leg_msec(duration);
    village.armies.push_back(std::move(army));

    auto &camps = state.world_camps;
    // The local shared pointer keeps the camp alive after it leaves the list, so its commander
    // flag can still be read below.
    camps.erase(std::remove(camps.begin(), camps.end(), camp), camps.end());
    if (camp->has_commander)
        village.commander.status = QStringLiteral("deployed");
    return ActionResult::success(QStringLiteral("نیروهای کمپ در راه بازگشت هستند."));
}

} // namespace CampActions
