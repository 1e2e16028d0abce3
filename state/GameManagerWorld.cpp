// The game manager's offline world, profiles, alliances, chat and power
// ratings: each call forwards to the file of state/ that owns the rule.
// Without a game the two ways into an alliance are refused with no text, like
// every other action without a game; the others fail as their first check
// would against an empty village. Signed in, the player's alliance, its search and the
// alliance rankings come from the session's records instead.
#include "state/GameManager.h"

#include "state/core/OnlineSession.h"
#include "state/world/DirectChat.h"
#include "state/world/OfflineAlliances.h"
#include "state/world/OfflineWorld.h"
#include "state/world/PlayerProfiles.h"
#include "state/world/ServerAlliances.h"

// Builds a new view for each call. With a game it points into state and into the cached army
// table, so use it at once: it must not be kept after the game is changed or replaced. Without a
// game it gets a null game and has just the game data to work from.
PowerRatings GameManager::power_ratings() const {
    if (!state)
        return PowerRatings(m_data, nullptr);
    return PowerRatings(m_data, &*state, &m_army_totals.table(m_data, *state));
}

qint64 GameManager::troop_dictionary_power(const TroopCounts &troops, bool use_player_upgrades) const {
    return power_ratings().troop_dictionary_power(troops, use_player_upgrades);
}

qint64 GameManager::calc_player_power() const {
    // Read straight from the cached army totals and not through power_ratings(). The table that
    // power_ratings() hands out comes from the same cache, so both rest on one set of totals.
    return state ? m_army_totals.totals(m_data, *state).player_power : 0;
}

qint64 GameManager::calc_ai_power(const QString &player_id) const {
    return power_ratings().calc_ai_power(player_id);
}

void GameManager::_sync_ai_profile_power(const QString &player_id) {
    if (state)
        ::_sync_ai_profile_power(*state, power_ratings(), player_id);
}

void GameManager::_refresh_all_ai_power_values() {
    if (state)
        ::_refresh_all_ai_power_values(*state, power_ratings());
}

int GameManager::unit_weapon_level(const QString &unit_id) const {
    return power_ratings().unit_weapon_level(unit_id);
}

UnitEffectiveData GameManager::unit_effective_data(const QString &unit_id) const {
    return power_ratings().unit_effective_data(unit_id);
}

double GameManager::player_unit_power(const QString &unit_id) const {
    return power_ratings().player_unit_power(unit_id);
}

double GameManager::player_unit_power_out_of_100(const QString &unit_id) const {
    return power_ratings().player_unit_power_out_of_100(unit_id);
}

void GameManager::generate_map() {
    // Draws on the manager's own m_random, which send_direct_message uses too.
    if (state)
        OfflineWorld::generate_map(*state, power_ratings(), m_random);
}

void GameManager::generate_alliances() {
    if (state)
        OfflineWorld::generate_alliances(*state);
}

void GameManager::generate_ranking_players() {
    if (state)
        OfflineWorld::generate_ranking_players(*state, power_ratings());
}

void GameManager::sync_world_players(const WorldVillageList &world_villages) {
    if (state)
        OfflineWorld::sync_world_players(*state, power_ratings(), world_villages);
}

void GameManager::register_world_rebel(const WorldVillage &rebel_data,
                                       const std::optional<PlayerProfile> &prepared_profile) {
    if (state)
        OfflineWorld::register_world_rebel(*state, power_ratings(), rebel_data, prepared_profile);
}

void GameManager::_rebuild_player_directory() {
    if (state)
        OfflineWorld::_rebuild_player_directory(*state);
}

void GameManager::_link_seed_alliance_members_to_world_players() {
    if (state)
        OfflineWorld::_link_seed_alliance_members_to_world_players(*state);
}

// Not const, because the game is handed over as modifiable. Const methods of the manager therefore
// cannot call it, and neither can code that holds a const manager.
std::optional<PlayerProfile> GameManager::get_player_profile(const QString &player_id) {
    if (!state)
        return std::nullopt;
    return PlayerProfiles::get_player_profile(*state, power_ratings(), player_id);
}

std::optional<PlayerProfile> GameManager::get_player_profile_by_name(const QString &player_name) {
    if (!state)
        return std::nullopt;
    return PlayerProfiles::get_player_profile_by_name(*state, power_ratings(), player_name);
}

std::shared_ptr<AllianceRecord> GameManager::get_alliance_profile(const QString &alliance_id_or_name) const {
    // Null stands for no game here, so test the pointer before use. The record is shared and not
    // copied: a change made through it is seen by everyone who holds it.
    return state ? PlayerProfiles::get_alliance_profile(*state, alliance_id_or_name) : nullptr;
}

std::vector<PlayerProfile> GameManager::get_player_rankings(const QString &category) {
    if (!state)
        return {};
    return PlayerProfiles::get_player_rankings(*state, power_ratings(), category);
}

std::vector<AllianceRankingEntry> GameManager::get_alliance_rankings() {
    // Comes before the sign-in test, unlike in search_alliances, because the server branch also
    // needs the loaded game and its power ratings to build the entries.
    if (!state)
        return {};
    if (is_authenticated())
        return ServerAlliances::get_alliance_rankings(m_session->alliance_search_results(), *state,
                                                      power_ratings());
    return PlayerProfiles::get_alliance_rankings(*state, power_ratings());
}

int GameManager::embassy_level() const {
    return state ? OfflineAlliances::embassy_level(*state) : 0;
}

std::shared_ptr<AllianceRecord> GameManager::get_player_alliance() const {
    // Signed in, the session's record answers even when no game is loaded. m_session is used
    // without a test of its own, so is_authenticated() has to stay false as long as there is no
    // session.
    if (is_authenticated())
        return ServerAlliances::alliance_from_server(m_session->alliance_state());
    return state ? OfflineAlliances::get_player_alliance(*state) : nullptr;
}

QString GameManager::get_player_alliance_role() const {
    // Picks its source by the same test as get_player_alliance. Keep the two alike, or a role from
    // one world could be shown beside an alliance from the other.
    if (is_authenticated())
        return ServerAlliances::viewer_role(m_session->alliance_state());
    return state ? OfflineAlliances::get_player_alliance_role(*state) : QString();
}

std::vector<std::shared_ptr<AllianceRecord>> GameManager::search_alliances(const QString &query) const {
    // Signed in the server has already filtered the list by the query.
    if (is_authenticated())
        return ServerAlliances::search_results(m_session->alliance_search_results());
    // Tested after the sign-in branch, so a signed-in search works without a game and the offline
    // one gives an empty list.
    if (!state)
        return {};
    return OfflineAlliances::search_alliances(*state, query);
}

ActionResult GameManager::request_or_join_alliance(const QString &alliance_id) {
    if (!state)
        return ActionResult::failure({});
    // Works on the loaded game's alliances whether or not the player is signed in, as do the other
    // alliance actions below; the session plays no part in them.
    return OfflineAlliances::request_or_join_alliance(*state, power_ratings(), alliance_id);
}

ActionResult GameManager::create_alliance(const QString &alliance_name, const QString &alliance_tag,
                                          const QString &join_policy) {
    if (!state)
        return ActionResult::failure({});
    return OfflineAlliances::create_alliance(*state, power_ratings(), alliance_name, alliance_tag,
                                             join_policy);
}

ActionResult GameManager::handle_alliance_request(const QString &player_id, bool accept) {
    // This text, like those in the next two methods, stands for the refusal the rule itself would
    // give first. Change the wording in both places together, or the same situation would be
    // reported in two ways.
    if (!state)
        return ActionResult::failure(QStringLiteral("اجازه مدیریت درخواست\u200cها را ندارید."));
    return OfflineAlliances::handle_alliance_request(*state, player_id, accept);
}

ActionResult GameManager::set_alliance_member_role(const QString &player_id, const QString &new_role) {
    if (!state)
        return ActionResult::failure(QStringLiteral("فقط مدیر می\u200cتواند معاون تعیین کند."));
    return OfflineAlliances::set_alliance_member_role(*state, player_id, new_role);
}

ActionResult GameManager::leave_alliance() {
    if (!state)
        return ActionResult::failure(QStringLiteral("عضو اتحادی نیستید."));
    return OfflineAlliances::leave_alliance(*state);
}

bool GameManager::send_alliance_message(const QString &text, const QString &reply_to_id,
                                        const QString &reply_to_sender, const QString &reply_to_snippet) {
    if (!state)
        return false;
    // m_stamps is shared with send_direct_message, so alliance and direct messages take their
    // stamps from one source. The false returned without a game tells the caller that nothing was
    // sent.
    return OfflineAlliances::send_alliance_message(*state, m_stamps, text, reply_to_id, reply_to_sender,
                                                   reply_to_snippet);
}

std::shared_ptr<Conversation> GameManager::get_conversation(const QString &player_id) {
    // A new, empty conversation instead of null, so callers can read it without a test. It belongs
    // to no game: a message added to it is not kept, and the next call returns another one.
    if (!state)
        return std::make_shared<Conversation>();
    return DirectChat::get_conversation(*state, player_id);
}

void GameManager::send_direct_message(const QString &player_id, const QString &text, const QString &reply_id,
                                      const QString &reply_sender, const QString &reply_snippet) {
    // Without a game the message is dropped with no sign to the caller, as there is no return
    // value. The power ratings and the random source go along with the text because the chat rules
    // ask for them.
    if (state)
        DirectChat::send_direct_message(*state, power_ratings(), m_stamps, m_random, player_id, text,
                                        reply_id, reply_sender, reply_snippet);
}
