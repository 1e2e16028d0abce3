/*
 * Fills the offline world with alliances from data written into the code. generate_alliances
 * empties the state's alliance map, has seed_alliance build three records, and stores each one
 * behind a shared pointer under its own id. Each call makes new records, so a pointer taken from
 * the map before a call no longer leads to the stored alliance afterwards.
 */
#include "state/world/OfflineWorld.h"

#include <initializer_list>

namespace {

struct SeedMember {
    const char *id;
    const char16_t *name;
    const char *role;
    qint64 power;
};

AllianceRecord seed_alliance(const char *id, const char16_t *name, const char *tag, const char *policy,
                             const char *emblem, const char16_t *description,
                             std::initializer_list<SeedMember> members, const char16_t *message) {
    AllianceRecord alliance;
    alliance.id = QString::fromLatin1(id);
    alliance.name = QString::fromUtf16(name);
    alliance.tag = QString::fromLatin1(tag);
    alliance.emblem = QString::fromLatin1(emblem);
    alliance.description = QString::fromUtf16(description);
    alliance.join_policy = QString::fromLatin1(policy);
    for (const SeedMember &seed : members) {
        // Filled by position, so this line depends on the order of AllianceMember's fields; the
        // four numbers after the power start at zero.
        alliance.members.push_back({QString::fromLatin1(seed.id), QString::fromUtf16(seed.name),
                                    QString::fromLatin1(seed.role), seed.power, 0, 0, 0, 0});
    }
    // A null message, as for alliance_3, leaves the messages empty. Otherwise the first member
    // listed becomes the sender, so an alliance with a message needs at least one member.
    if (message) {
        AllianceMessage line;
        line.sender = alliance.members.front().name;
        line.text = QString::fromUtf16(message);
        alliance.messages.push_back(line);
    }
    return alliance;
}

} // namespace

namespace OfflineWorld {

void generate_alliances(GameState &state) {
    state.alliances.clear();
    // Taken by value because the elements of an initializer list are const: the copy can be moved
    // from below.
    for (AllianceRecord alliance : {
             seed_alliance(
                 "alliance_1", u"شیران پارس", "PARS", "open", "1.png",
                 u"پاسداران مرزهای پارس؛ هر دهکده\u200cای که بخواهد در کنار ما بجنگد خوش آمده است.",
                 {{"ai_leader_1", u"کوروش", "leader", 1840}, {"ai_member_1", u"آرش", "deputy", 1210}},
                 u"به شیران پارس خوش آمدید! برای دفاع از مرزها آماده باشید."),
             seed_alliance(
                 "alliance_2", u"نگهبانان البرز", "ALBZ", "request", "2.png",
                 u"اتحادی کوهستانی که تنها جنگجویان آزموده را می\u200cپذیرد.",
                 {{"ai_leader_2", u"بهرام", "leader", 2310}, {"ai_member_2", u"سیاوش", "member", 980}},
                 u"درخواست\u200cهای عضویت هر روز بررسی می\u200cشوند."),
             seed_alliance("alliance_3", u"سواران کویر", "KVR", "open", "3.png",
                           u"سوارکاران دشت\u200cهای شرقی که کاروان\u200cها را در امان نگه می\u200cدارند.",
                           {{"ai_leader_3", u"مهرداد", "leader", 2050}}, nullptr),
         }) {
        // Copied before the move: the record's own id may already be emptied by the time the map
        // takes the key.
        const QString id = alliance.id;
        state.alliances.insert_or_assign(id, std::make_shared<AllianceRecord>(std::move(alliance)));
    }
}

} // namespace OfflineWorld
