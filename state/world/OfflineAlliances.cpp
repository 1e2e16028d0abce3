/*
 * Carries out the signed-out player's alliance actions on the alliance records and the village
 * stored in the game state. A membership is kept in two places, the village's alliance id and name
 * and the record's member list, so joining, founding and leaving change both. Later actions find
 * the record through the village's id and read the player's rights from the role in the member
 * list. Records are shared pointers, so a change made through a looked-up alliance is a change to
 * the stored one.
 */
#include "state/world/OfflineAlliances.h"

#include <algorithm>

namespace {

const QString PLAYER_ID = QStringLiteral("player");
const QString NO_ALLIANCE = QStringLiteral("بدون اتحاد");
constexpr int JOIN_EMBASSY_LEVEL = 1;
constexpr int FOUND_EMBASSY_LEVEL = 5;
constexpr qsizetype MIN_NAME_LENGTH = 3;
constexpr qsizetype MIN_TAG_LENGTH = 2;

// The values are matched by position, so their order must follow the record's fields. Power is a
// snapshot taken now; get_alliance_rankings later writes a current one over it.
AllianceMember player_member(const GameState &state, const PowerRatings &power, const QString &role) {
    return {PLAYER_ID, state.village.name, role, power.calc_player_power(), 0, 0, 0, 0};
}

bool has_alliance(const GameState &state) {
    return !state.village.alliance_id.isEmpty();
}

// Sets only the village's half of the membership; the caller adds the player to the member list
// itself.
void enter_alliance(VillageState &village, const AllianceRecord &alliance) {
    village.alliance_id = alliance.id;
    village.alliance_name = alliance.name;
}

// The empty role of someone without a membership matches none of the three and is refused.
bool can_manage_requests(const QString &role) {
    return role == u"leader" || role == u"deputy" || role == u"officer";
}

} // namespace

namespace OfflineAlliances {

// A village without the building counts as level 0, which fails both the joining and the founding
// requirement without a special case.
int embassy_level(const GameState &state) {
    const auto it = state.village.buildings.find(QStringLiteral("Embassy"));
    return it == state.village.buildings.end() ? 0 : it->second.level;
}

// An id that no stored alliance carries gives null just as an empty id does, so callers need a
// single null check.
std::shared_ptr<AllianceRecord> get_player_alliance(const GameState &state) {
    const QString &id = state.village.alliance_id;
    if (id.isEmpty())
        return nullptr;
    const auto it = state.alliances.find(id);
    return it == state.alliances.end() ? nullptr : it->second;
}

QString get_player_alliance_role(const GameState &state) {
    const std::shared_ptr<AllianceRecord> alliance = get_player_alliance(state);
    if (!alliance)
        return {};
    for (const AllianceMember &member : alliance->members) {
        if (member.id == PLAYER_ID)
            return member.role;
    }
    return {};
}

std::vector<std::shared_ptr<AllianceRecord>> search_alliances(const GameState &state, const QString &query) {
    // Both sides of the comparison are lower-cased, so " Wo " becomes "wo" and finds an alliance
    // named "Wolves".
    const QString needle = query.trimmed().toLower();
    std::vector<std::shared_ptr<AllianceRecord>> found;
    for (const auto &[id, alliance] : state.alliances) {
        if (!alliance)
            continue;
        if (needle.isEmpty() || alliance->name.toLower().contains(needle) ||
            alliance->tag.toLower().contains(needle))
            found.push_back(alliance);
    }
    // Equal sizes keep the alliances' own order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a->members.size() > b->members.size(); });
    return found;
}

ActionResult request_or_join_alliance(GameState &state, const PowerRatings &power,
                                      const QString &alliance_id) {
    if (embassy_level(state) < JOIN_EMBASSY_LEVEL)
        return ActionResult::failure(QStringLiteral("برای عضویت، سفارتخانه سطح ۱ لازم است."));
    if (has_alliance(state))
        return ActionResult::failure(QStringLiteral("شما در حال حاضر عضو یک اتحاد هستید."));
    const auto it = state.alliances.find(alliance_id);
    if (it == state.alliances.end() || !it->second)
        return ActionResult::failure(QStringLiteral("اتحاد پیدا نشد."));
    AllianceRecord &alliance = *it->second;
    if (alliance.is_full())
        return ActionResult::failure(QStringLiteral("ظرفیت اتحاد تکمیل است."));

    // Only the exact policy "open" lets the player in at once; any other text leads to a request,
    // which does not touch the village's alliance fields.
    if (alliance.join_policy == u"open") {
        alliance.members.push_back(player_member(state, power, QStringLiteral("member")));
        enter_alliance(state.village, alliance);
        return ActionResult::success(QStringLiteral("با موفقیت عضو اتحاد شدید."));
    }
    // One waiting request per alliance: a second entry with the same id would outlive the answer
    // to the first, since answering removes a single entry.
    const bool already_asked =
        std::any_of(alliance.requests.begin(), alliance.requests.end(),
                    [](const AllianceMember &request) { return request.id == PLAYER_ID; });
    if (already_asked)
        return ActionResult::failure(QStringLiteral("درخواست شما قبلاً ارسال شده است."));
    // The role is stored with the request because the whole entry is moved into the member list on
    // acceptance.
    alliance.requests.push_back(player_member(state, power, QStringLiteral("member")));
    return ActionResult::success(QStringLiteral("درخواست عضویت ارسال شد."));
}

ActionResult create_alliance(GameState &state, const PowerRatings &power, const QString &alliance_name,
                             const QString &alliance_tag, const QString &join_policy) {
    VillageState &village = state.village;
    if (embassy_level(state) < FOUND_EMBASSY_LEVEL)
        return ActionResult::failure(QStringLiteral("برای ساخت اتحاد، سفارتخانه سطح ۵ لازم است."));
    if (has_alliance(state))
        return ActionResult::failure(QStringLiteral("ابتدا باید از اتحاد فعلی خارج شوید."));
    // Only tested here. The gold is taken at the very end, so a refusal over the name or tag costs
    // nothing.
    if (village.gold < FOUNDING_GOLD)
        return ActionResult::failure(QStringLiteral("برای ساخت اتحاد ۵۰۰۰ طلا لازم است."));
    const QString name = alliance_name.trimmed();
    const QString tag = alliance_tag.trimmed().toUpper();
    // Lengths are taken after trimming: " ab " counts as 2 characters, too short for a name but
    // enough for a tag.
    if (name.size() < MIN_NAME_LENGTH || tag.size() < MIN_TAG_LENGTH)
        return ActionResult::failure(QStringLiteral("نام یا نشان اتحاد خیلی کوتاه است."));
    const QString name_key = name.toLower();
    const QString tag_key = tag.toLower();
    for (const auto &[id, other] : state.alliances) {
        // Names are compared with names and tags with tags, ignoring case; one clash of either
        // kind is enough to refuse.
        if (other && (other->name.toLower() == name_key || other->tag.toLower() == tag_key))
            return ActionResult::failure(QStringLiteral("نام یا نشان اتحاد تکراری است."));
    }

    auto alliance = std::make_shared<AllianceRecord>();
    // With the counter at 4 the id is "alliance_4" and the next founding gets 5. Leaving does not
    // hand a number back, so an alliance erased there does not free its id for a new one.
    alliance->id = QStringLiteral("alliance_%1").arg(state.next_alliance_id);
    ++state.next_alliance_id;
    alliance->name = name;
    alliance->tag = tag;
    alliance->emblem = QStringLiteral("1.png");
    alliance->description = QStringLiteral("اتحاد ") + name;
    alliance->join_policy = join_policy;
    alliance->member_capacity = AllianceRecord::DEFAULT_MEMBER_CAPACITY;
    // Copied once at founding; XP the village gains afterwards does not reach this field by
    // itself.
    alliance->ranking_xp = village.xp_total;
    alliance->members.push_back(player_member(state, power, QStringLiteral("leader")));
    state.alliances.insert_or_assign(alliance->id, alliance);
    enter_alliance(village, *alliance);
    village.gold -= FOUNDING_GOLD;
    return ActionResult::success(QStringLiteral("اتحاد با موفقیت ساخته شد."));
}

// The role check runs before the request is searched for, so a plain member learns nothing about
// whether the request exists.
ActionResult handle_alliance_request(GameState &state, const QString &player_id, bool accept) {
    const std::shared_ptr<AllianceRecord> alliance = get_player_alliance(state);
    if (!alliance || !can_manage_requests(get_player_alliance_role(state)))
        return ActionResult::failure(QStringLiteral("اجازه مدیریت درخواست\u200cها را ندارید."));
    auto &requests = alliance->requests;
    const auto request = std::find_if(requests.begin(), requests.end(),
                                      [&](const AllianceMember &entry) { return entry.id == player_id; });
    if (request == requests.end())
        return ActionResult::failure(QStringLiteral("درخواست پیدا نشد."));
    // Capacity first: a request that cannot be accepted now stays for a
    // later answer instead of vanishing.
    if (accept && alliance->is_full())
        return ActionResult::failure(QStringLiteral("ظرفیت اتحاد تکمیل است."));
    // Copied out first, because erase invalidates the iterator and the entry would be gone before
    // it could join the members.
    AllianceMember accepted = *request;
    requests.erase(request);
    // The entry moves over as it stands, with the role and power it had when the request was made.
    // A declined one is simply dropped.
    if (accept)
        alliance->members.push_back(std::move(accepted));
    return ActionResult::success(QStringLiteral("درخواست بررسی شد."));
}

ActionResult set_alliance_member_role(GameState &state, const QString &player_id, const QString &new_role) {
    if (get_player_alliance_role(state) != u"leader")
        return ActionResult::failure(QStringLiteral("فقط مدیر می\u200cتواند معاون تعیین کند."));
    // "leader" is not among the accepted roles, so this call cannot produce a second leader.
    if (new_role != u"member" && new_role != u"deputy" && new_role != u"officer")
        return ActionResult::failure(QStringLiteral("نقش نامعتبر است."));
    // Not null here: the role "leader" can only have been read from an alliance that was found.
    const std::shared_ptr<AllianceRecord> alliance = get_player_alliance(state);
    for (AllianceMember &member : alliance->members) {
        // The player's own entry is passed over, so the leader cannot demote themselves; trying it
        // ends in the same answer as an unknown id.
        if (member.id == player_id && member.id != PLAYER_ID) {
            member.role = new_role;
            return ActionResult::success(QStringLiteral("نقش عضو تغییر کرد."));
        }
    }
    return ActionResult::failure(QStringLiteral("عضو پیدا نشد."));
}

ActionResult leave_alliance(GameState &state) {
    const std::shared_ptr<AllianceRecord> alliance = get_player_alliance(state);
    if (!alliance)
        return ActionResult::failure(QStringLiteral("عضو اتحادی نیستید."));
    // A leader alone in the alliance may go: the removal below then empties the member list and
    // the alliance is dissolved with it.
    if (get_player_alliance_role(state) == u"leader" && alliance->members.size() > 1)
        return ActionResult::failure(QStringLiteral("پیش از خروج باید مدیریت را واگذار کنید."));

    // A copy, not a reference: the village's id is cleared before the alliance is erased, and a
    // reference would by then read as empty.
    const QString key = state.village.alliance_id;
    auto &members = alliance->members;
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [](const AllianceMember &member) { return member.id == PLAYER_ID; }),
                  members.end());
    state.village.alliance_id.clear();
    state.village.alliance_name = NO_ALLIANCE;
    // Without this an alliance with no members would stay in the search results and rankings and
    // keep its name and tag taken.
    if (members.empty())
        state.alliances.erase(key);
    return ActionResult::success(QStringLiteral("از اتحاد خارج شدید."));
}

bool send_alliance_message(GameState &state, ChatStamps &stamps, const QString &text,
                           const QString &reply_to_id, const QString &reply_to_sender,
                           const QString &reply_to_snippet) {
    // The alliance must exist and the text must not be blank before a stamp is drawn, so a refused
    // message uses up no message number.
    const std::shared_ptr<AllianceRecord> alliance = get_player_alliance(state);
    const QString trimmed = text.trimmed();
    if (!alliance || trimmed.isEmpty())
        return false;
    AllianceMessage message;
    message.id = stamps.next_message_id();
    message.sender = state.village.name;
    message.text = trimmed;
    message.time = stamps.local_time_text();
    message.reply_to_id = reply_to_id;
    message.reply_to_sender = reply_to_sender;
    message.reply_to_snippet = reply_to_snippet;
    auto &messages = alliance->messages;
    messages.push_back(std::move(message));
    // One call adds one message, so a chat at 100 grows to 101 and dropping the oldest brings it
    // back to 100.
    if (messages.size() > std::size_t(MAX_ALLIANCE_MESSAGES))
        messages.erase(messages.begin());
    return true;
}

} // namespace OfflineAlliances
