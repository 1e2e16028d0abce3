/*
 * Works out the alliance tab's decisions from the arguments and a few constant tables, without
 * keeping state between calls. Role questions rest on role_rank(): the rights are derived from it,
 * and the checks on a particular member combine a right with a comparison of ranks. Both
 * signature() overloads end in one join(), so signed-in and signed-out records yield text of the
 * same shape. The flag functions never look at files themselves but ask the caller's exists
 * function. The policy functions all translate through the one list in join_policy_for_index().
 */
#include "social/AllianceRules.h"

#include <QStringList>

#include <algorithm>

namespace AllianceRules {

namespace {

using Json = nlohmann::ordered_json;

// Only a real array is counted. A record that is no object, a missing key and a null value all
// give 0 instead of an exception.
qsizetype list_size(const Json &record, const char *key) {
    if (!record.is_object())
        return 0;
    const auto found = record.find(key);
    return found != record.end() && found->is_array() ? qsizetype(found->size()) : 0;
}

// The one place that fixes the order of the fields. Level 5, alliance "a1", 3 members, 1 request,
// 12 messages, no support and emblem "7" give "5|a1|3|1|12|{}|7". Lists enter by length alone, so
// one request replacing another leaves the text unchanged.
QString join(int embassy_level, const QString &alliance_id, qsizetype members, qsizetype requests,
             qsizetype messages, const QString &support, const QString &emblem) {
    return QStringList{QString::number(embassy_level),
                       alliance_id,
                       QString::number(members),
                       QString::number(requests),
                       QString::number(messages),
                       support,
                       emblem}
        .join(u'|');
}

// The same text an empty JSON object dumps to, so a missing support record and an empty one
// compare as equal.
const QString EMPTY_RECORD = QStringLiteral("{}");

} // namespace

// The match is exact, including case. The length is passed along because a string_view does not
// promise a closing zero.
int role_rank(const QString &role) {
    for (const auto &[name, rank] : ROLE_RANK) {
        if (role == QLatin1StringView(name.data(), qsizetype(name.size())))
            return rank;
    }
    return 0;
}

QString role_name(const QString &role) {
    if (role == u"leader")
        return QStringLiteral("رئیس");
    if (role == u"deputy")
        return QStringLiteral("معاون");
    if (role == u"officer")
        return QStringLiteral("افسر");
    return QStringLiteral("عضو");
}

// Managing goes by rank, the leader's rights by name. A new role of rank 1 in the table would gain
// the four managing rights without an edit here, but none of the leader's.
Rights rights_of(const QString &viewer_role) {
    Rights rights;
    const int rank = role_rank(viewer_role);
    const bool leader = viewer_role == u"leader";
    // Officers and deputies manage; plain members and unknown roles only look.
    rights.expel = rank >= 1;
    rights.see_requests = rank >= 1;
    rights.see_management = rank >= 1;
    rights.edit_announcement = rank >= 1;
    rights.promote = leader;
    rights.edit_description_and_policy = leader;
    rights.change_emblem = leader;
    rights.branches = leader;
    return rights;
}

// The rank must be strictly higher: an officer (1) may expel a member (0), but not a deputy (1),
// and a leader (2) may not expel a leader.
bool may_expel(const QString &viewer_role, const QString &member_role) {
    return rights_of(viewer_role).expel && role_rank(viewer_role) > role_rank(member_role);
}

bool may_promote(const QString &viewer_role, const QString &member_role) {
    return rights_of(viewer_role).promote && role_rank(viewer_role) > role_rank(member_role);
}

QString shown_section(const QString &section) {
    for (const Section &known : SECTIONS) {
        if (section == QLatin1StringView(known.id))
            return section;
    }
    // The fallback is whatever stands first in SECTIONS, so reordering that table would change it.
    return QLatin1StringView(SECTIONS.front().id);
}

// The support record enters with its keys in their stored order, so the same values in another
// order count as a change. An emblem stored as the number 7 and one stored as the text "7" give
// the same result, and a null emblem counts as missing.
QString signature(int embassy_level, const QString &alliance_id, const Json &alliance) {
    QString support = EMPTY_RECORD;
    QString emblem;
    if (alliance.is_object()) {
        if (const auto found = alliance.find("support"); found != alliance.end() && found->is_object())
            support = QString::fromStdString(found->dump());
        if (const auto found = alliance.find("emblem"); found != alliance.end() && !found->is_null())
            emblem = found->is_string() ? QString::fromStdString(found->get<std::string>())
                                        : QString::fromStdString(found->dump());
    }
    return join(embassy_level, alliance_id, list_size(alliance, "members"), list_size(alliance, "requests"),
                list_size(alliance, "messages"), support, emblem);
}

QString signature(int embassy_level, const QString &alliance_id, const AllianceRecord *alliance) {
    // No record still gives a complete signature with zero counts, so joining or leaving changes
    // the text.
    if (!alliance)
        return join(embassy_level, alliance_id, 0, 0, 0, EMPTY_RECORD, QString());
    return join(embassy_level, alliance_id, qsizetype(alliance->members.size()),
                qsizetype(alliance->requests.size()), qsizetype(alliance->messages.size()), EMPTY_RECORD,
                alliance->emblem);
}

// " 7.png " is trimmed and cut to "7", then looked up as "Assets/Images/Flags/7.png". "07", "21"
// and "../1" all end at flag 1, which is returned without asking exists.
QString emblem_path(const QString &emblem, const std::function<bool(const QString &asset_path)> &exists) {
    const QString directory = QLatin1StringView(FLAG_DIRECTORY);
    const QString fallback = directory + QStringLiteral("1.png");
    QString name = emblem.trimmed();
    if (name.endsWith(u".png"))
        name.chop(4);
    // Only the packed flags' own names: no other file and no path.
    bool number = !name.isEmpty() && name.size() <= 2 && name.front() != u'0';
    // Only the ASCII digits pass; QChar::isDigit() would also let in Persian ones. With at most
    // two characters, toInt() below cannot overflow.
    for (const QChar c : name)
        number = number && c >= u'0' && c <= u'9';
    if (!number || name.toInt() > FLAG_COUNT)
        return fallback;
    const QString path = directory + name + QStringLiteral(".png");
    return exists && exists(path) ? path : fallback;
}

// Adds the extension and nothing else: "99" becomes "99.png". Range and presence are tested in
// emblem_path().
QString emblem_file(const QString &emblem) {
    const QString name = emblem.trimmed();
    if (name.isEmpty())
        return QStringLiteral("1.png");
    return name.endsWith(u".png") ? name : name + QStringLiteral(".png");
}

// Without an exists function the list is empty.
std::vector<int> packed_flags(const std::function<bool(const QString &asset_path)> &exists) {
    std::vector<int> numbers;
    const QString directory = QLatin1StringView(FLAG_DIRECTORY);
    for (int number = 1; number <= FLAG_COUNT; ++number) {
        if (exists && exists(directory + QString::number(number) + QStringLiteral(".png")))
            numbers.push_back(number);
    }
    return numbers;
}

// Clamped to 0 through 2, so -1, a combo box's value for no selection, gives "open" and 7 gives
// "invite_only".
QString join_policy_for_index(int index) {
    static const std::array<QString, 3> POLICIES{QStringLiteral("open"), QStringLiteral("request"),
                                                 QStringLiteral("invite_only")};
    return POLICIES[std::size_t(std::clamp(index, 0, int(POLICIES.size()) - 1))];
}

bool is_open_policy(const QString &join_policy) {
    return join_policy == u"open";
}

// The inverse of join_policy_for_index(), found by trying each index. The bound has to grow with
// the list there, or a new policy would count as unknown.
std::optional<int> join_policy_index(const QString &join_policy) {
    for (int index = 0; index < 3; ++index) {
        if (join_policy_for_index(index) == join_policy)
            return index;
    }
    return std::nullopt;
}

// With an unknown "closed" in the record, index 0 sends nothing, while index 2 is a real choice
// and sends "invite_only". A known policy always sends the chosen entry, changed or not.
std::optional<QString> join_policy_to_send(const QString &record_policy, int chosen_index) {
    if (!join_policy_index(record_policy) && chosen_index <= 0)
        return std::nullopt;
    return join_policy_for_index(chosen_index);
}

} // namespace AllianceRules
