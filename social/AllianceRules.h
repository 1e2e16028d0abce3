#pragma once

#include "state/records/AllianceRecord.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// What the alliance tab decides without a widget: who may act on whom, the
// names of roles and sections, the change signature the tab compares every
// frame, and which flag picture an emblem name shows.
namespace AllianceRules {

// Who may act on whom: a viewer acts only on a member of lower rank. Any
// other role, the empty one included, ranks 0.
inline constexpr std::array<std::pair<std::string_view, int>, 4> ROLE_RANK{{
    {"leader", 2},
    {"officer", 1},
    {"deputy", 1},
    {"member", 0},
}};
int role_rank(const QString &role);
// "رئیس", "معاون", "افسر", and "عضو" for every other value.
QString role_name(const QString &role);

// What the viewer's role lets the tab offer.
struct Rights {
    // Expelling and promoting reach only members of lower rank (may_expel,
    // may_promote); these say whether the role reaches anybody at all.
    bool expel = false;
    bool promote = false;
    // The join requests and the management section; without the right the
    // section shows a notice instead.
    bool see_requests = false;
    bool see_management = false;
    bool edit_announcement = false;
    // Shown to officers and deputies too, but locked for them.
    bool edit_description_and_policy = false;
    bool change_emblem = false;
    bool branches = false;
};
Rights rights_of(const QString &viewer_role);
bool may_expel(const QString &viewer_role, const QString &member_role);
bool may_promote(const QString &viewer_role, const QString &member_role);

// The member page's sections, in menu order (the menu runs right to left).
struct Section {
    const char *id;
    const char16_t *text;
};
inline constexpr std::array<Section, 6> SECTIONS{{
    {"overview", u"نمای کلی"},
    {"members", u"اعضا"},
    {"chat", u"گفت\u200cوگو"},
    {"requests", u"درخواست\u200cها"},
    {"support", u"نیروی کمکی"},
    {"management", u"مدیریت"},
}};
// The section a value shows: itself when it is one of the six, else the overview.
QString shown_section(const QString &section);

// The change signature: the Embassy level, the village's alliance id, the
// counts of members, requests and messages (0 for a missing list), the text
// form of the support record ("{}" when missing) and the emblem as text (""
// when missing), joined by "|". Signed in from the session's record, which
// keeps keys the typed record lacks; signed out from the local record (none
// without an alliance), which has no support.
QString signature(int embassy_level, const QString &alliance_id, const nlohmann::ordered_json &alliance);
QString signature(int embassy_level, const QString &alliance_id, const AllianceRecord *alliance);

// The flag picture of an emblem name: "N" or "N.png" for N from 1 to 20,
// surrounding spaces ignored, when that picture is packed; flag 1 for
// anything else (an empty name, another file, a path).
inline constexpr const char *FLAG_DIRECTORY = "Assets/Images/Flags/";
inline constexpr int FLAG_COUNT = 20;
QString emblem_path(const QString &emblem, const std::function<bool(const QString &asset_path)> &exists);
// The file name an emblem stands for: "1.png" when empty, ".png" added
// where it lacks it ("5" is "5.png").
QString emblem_file(const QString &emblem);
// The flag numbers the picker offers: 1 to 20 whose picture is packed, in order.
std::vector<int> packed_flags(const std::function<bool(const QString &asset_path)> &exists);

// What the discovery page shows and holds the player to: the Embassy level
// that lets him join, the level and gold that let him found, and the
// longest tag the form takes.
inline constexpr int JOIN_EMBASSY_LEVEL = 1;
inline constexpr int FOUNDING_EMBASSY_LEVEL = 5;
inline constexpr qint64 FOUNDING_GOLD = 5000;
inline constexpr int TAG_MAX_LENGTH = 6;

// The management's limits: the announcement and description in
// characters, the branch number asked for.
inline constexpr int SETTINGS_TEXT_LIMIT = 500;
inline constexpr int BRANCH_NUMBER_MIN = 1;
inline constexpr int BRANCH_NUMBER_MAX = 99;

// The founding form's choice: "open", "request" or "invite_only" for 0, 1
// and 2, an index outside held to the nearest.
QString join_policy_for_index(int index);
// Only "open" lets a player in at once; every other policy is a request.
bool is_open_policy(const QString &join_policy);
// The choice's entry for a policy; none for a value that is not one of the
// three (the choice then shows its first entry).
std::optional<int> join_policy_index(const QString &join_policy);
// What a save by the leader sends as the policy: the chosen entry's, except
// that a policy the choice does not know, left as shown, is not sent, so an
// edit of the announcement never opens the alliance by accident.
std::optional<QString> join_policy_to_send(const QString &record_policy, int chosen_index);

} // namespace AllianceRules
