// Signed in, the server owns the village. Between its answers the local state
// keeps counting; these loops keep it close: the live data every 5 s, the
// whole village every 30 s, the world every 30 s on the map page, and the
// local state goes up every 60 s. Every failure is silent and waits a full
// period; the counters count real seconds.
#include "main/Main.h"

#include "kit/TabContainer.h"
#include "kit/WorldMap3DRows.h"
#include "online/OnlineClient.h"
#include "state/GameManager.h"
#include "state/codec/CoreCodecs.h"
#include "state/codec/JsonRead.h"
#include "state/codec/MovementCodecs.h"
#include "worldmap/WorldMap.h"

#include <QPointer>

#include <algorithm>

using Json = nlohmann::ordered_json;

namespace {

// Whether an answer may change anything: it succeeded, in the session that
// is still held.
bool usable(const OnlineClient &client, const ApiResult &result) {
    return result.ok && client.is_current_session(result);
}

// The answer's list; null when its data is something else.
const Json *list_data(const ApiResult &result) {
    return result.has_data() && result.data->is_array() ? &*result.data : nullptr;
}

} // namespace

// ---- the timed loops ----

// The upload waits until the state holds a server village: before that it
// is a fresh local game and would overwrite the player's village.
void Main::_process_online_save(double delta) {
    if (refresh.online_save_in_progress || !_online_state_upload_allowed())
        return;
    refresh.online_save_elapsed += delta;
    if (refresh.online_save_elapsed < ONLINE_SAVE_PERIOD)
        return;
    refresh.online_save_elapsed = 0.0;
    _send_online_save();
}

void Main::_process_online_live_refresh(double delta) {
    if (!is_authenticated())
        return;
    const bool early = _early_live_refresh_due(delta);
    if (refresh.online_live_refresh_in_progress)
        return;
    refresh.online_live_refresh_elapsed += delta;
    if (!early && refresh.online_live_refresh_elapsed < ONLINE_LIVE_REFRESH_PERIOD)
        return;
    refresh.online_live_refresh_elapsed = 0.0;
    _send_online_live_refresh(early);
}

// A server a moment behind our clock still shows the ended job; asking it
// again every frame would be sixty requests a second.
bool Main::_early_live_refresh_due(double delta) {
    QString overdue = m_overdue_research;
    if (!m_overdue_training.isEmpty())
        overdue += (overdue.isEmpty() ? QString() : QStringLiteral("|")) + m_overdue_training;
    if (overdue != m_early_live_jobs) {
        // Nothing ended, or another job did: the next one is asked at once.
        m_early_live_jobs = overdue;
        m_early_live_tries = 0;
        m_early_live_wait = 0.0;
    }
    if (overdue.isEmpty() || refresh.online_live_refresh_in_progress)
        return false;
    if (m_early_live_wait > 0.0) {
        m_early_live_wait -= delta;
        if (m_early_live_wait > 0.0)
            return false;
    }
    ++m_early_live_tries;
    return true;
}

// No flag: a refresh started by the map page or at start-up may overlap
// this one; each applies its answers as they come.
void Main::_process_online_world_refresh(double delta) {
    if (!is_authenticated() || main_tabs->current_tab() != WORLD_MAP_TAB)
        return;
    refresh.online_world_refresh_elapsed += delta;
    if (refresh.online_world_refresh_elapsed < ONLINE_WORLD_REFRESH_PERIOD)
        return;
    refresh.online_world_refresh_elapsed = 0.0;
    _refresh_online_world();
}

void Main::_process_online_village_refresh(double delta) {
    if (refresh.online_village_refresh_in_progress || !is_authenticated())
        return;
    refresh.online_village_refresh_elapsed += delta;
    if (refresh.online_village_refresh_elapsed < ONLINE_VILLAGE_REFRESH_PERIOD)
        return;
    refresh.online_village_refresh_elapsed = 0.0;
    _send_online_village_refresh();
}

// ---- their requests ----
// The screen may be gone when an answer comes (the player signed out): every
// coroutine checks it before touching anything of it.

QCoro::Task<> Main::_send_online_save() {
    const QPointer<Main> self(this);
    refresh.online_save_in_progress = true;
    // The answer is not read: the next upload carries the newer state anyway.
    co_await online_client().save_village_state(game_manager().online_village_snapshot());
    if (!self)
        co_return;
    refresh.online_save_in_progress = false;
}

QCoro::Task<> Main::_send_online_live_refresh(bool early) {
    const QPointer<Main> self(this);
    refresh.online_live_refresh_in_progress = true;
    const QString asked_for = m_early_live_jobs;
    const ApiResult result = co_await online_client().fetch_village_live();
    if (!self)
        co_return;
    refresh.online_live_refresh_in_progress = false;
    // The next early one waits from this answer, longer each time.
    if (early && asked_for == m_early_live_jobs) {
        const int doublings = std::clamp(m_early_live_tries - 1, 0, 4);
        m_early_live_wait = std::min(EARLY_LIVE_FIRST_WAIT * double(1 << doublings), EARLY_LIVE_MAX_WAIT);
    }
    if (usable(online_client(), result))
        game_manager().apply_online_live(result.data_object());
}

QCoro::Task<> Main::_send_online_village_refresh() {
    const QPointer<Main> self(this);
    refresh.online_village_refresh_in_progress = true;
    // The client keeps the village it brings as its cached one.
    const ApiResult result = co_await online_client().fetch_village();
    if (!self)
        co_return;
    refresh.online_village_refresh_in_progress = false;
    if (usable(online_client(), result))
        game_manager().apply_online_village(online_client().account(), result.data_object());
}

// ---- the world ----

QCoro::Task<> Main::_refresh_online_world() {
    if (!is_authenticated())
        co_return;
    // The world is asked around the player's village, so without one there
    // is nothing to ask.
    const Json &village = online_client().village();
    if (!village.is_object() || village.empty())
        co_return;
    const QPoint centre = CoreCodecs::cell_from_json(JsonRead::member(village, "position"));
    const QPointer<Main> self(this);

    const ApiResult villages =
        co_await online_client().fetch_world_villages(centre.x(), centre.y(), ONLINE_WORLD_RADIUS);
    if (!self || !online_client().is_current_session(villages))
        co_return;
    const ApiResult camps = co_await online_client().fetch_world_camps(0, 0, ONLINE_WORLD_RADIUS);
    if (!self || !online_client().is_current_session(camps))
        co_return;
    // The camps go first, so the villages drawn next see them.
    if (const Json *rows = list_data(camps); rows && camps.ok)
        _apply_online_world_camps(*rows);
    if (const Json *rows = list_data(villages); rows && villages.ok)
        _apply_online_world_villages(*rows);

    const ApiResult rebels =
        co_await online_client().fetch_world_rebels(centre.x(), centre.y(), ONLINE_WORLD_RADIUS);
    if (!self || !usable(online_client(), rebels))
        co_return;
    if (const Json *rows = list_data(rebels))
        _apply_online_world_rebels(*rows);
}

WorldCampList Main::_online_world_camps_from_rows(const Json &rows) {
    WorldCampList camps;
    if (!rows.is_array())
        return camps;
    for (const Json &row : rows) {
        if (!row.is_object())
            continue;
        auto camp = std::make_shared<WorldCamp>();
        from_json(row, *camp);
        const Json &pos = JsonRead::member(row, "pos");
        camp->pos = QPointF(JsonRead::real_or(JsonRead::member(pos, "x"), 0.0),
                            JsonRead::real_or(JsonRead::member(pos, "y"), 0.0));
        camps.push_back(std::move(camp));
    }
    return camps;
}

// A part whose data is no list is skipped like a failed one: what the maps
// show stays as it was.
void Main::_apply_online_world_camps(const Json &rows) {
    GameManager &gm = game_manager();
    if (!gm.state)
        return;
    // The 2D map reads the camps from the state whenever it draws.
    gm.state->world_camps = _online_world_camps_from_rows(rows);
    if (world_map_3d.world_map_3d_rows)
        world_map_3d.world_map_3d_rows->apply_world_camps(gm.state->world_camps);
}

void Main::_apply_online_world_villages(const Json &rows) {
    const QString own_id = JsonRead::id_text(JsonRead::member(online_client().village(), "id"));
    if (m_world_map)
        m_world_map->apply_online_villages(rows, own_id);
    if (world_map_3d.world_map_3d_rows)
        world_map_3d.world_map_3d_rows->apply_online_villages(rows, own_id);
}

// An empty list goes on as it is: both maps then show no rebels, as the
// server has none around the village.
void Main::_apply_online_world_rebels(const Json &rows) {
    if (m_world_map)
        m_world_map->apply_online_rebels(rows);
    if (world_map_3d.world_map_3d_rows)
        world_map_3d.world_map_3d_rows->apply_online_rebels(rows);
}

// ---- jobs that end on the server ----

// Not while a live refresh is on its way, as for training: an entry the
// server has not cleared yet would make every answer ask for another.
void Main::_check_online_research_completion() {
    if (refresh.online_live_refresh_in_progress)
        return;
    m_overdue_research.clear();
    GameManager &gm = game_manager();
    if (!gm.state)
        return;
    const VillageState &village = gm.state->village;
    const qint64 now = gm.game_now_msec();
    const auto note_if_ended = [this, now](const QString &slot_name, const ResearchSlot &slot) {
        if (!slot_is_busy(slot) || now < slot->end_time)
            return;
        if (!m_overdue_research.isEmpty())
            m_overdue_research += u'|';
        m_overdue_research += QStringLiteral("research:%1:%2").arg(slot_name, slot->research_id);
    };
    note_if_ended(QString(), village.research_queue);
    if (village.research_queues) {
        for (auto it = village.research_queues->begin(); it != village.research_queues->end(); ++it)
            note_if_ended(it->first, it->second);
    }
}

// Not while a live refresh is on its way: its answer brings the unit, and
// until then the last finding stands.
void Main::_check_online_training_completion() {
    if (refresh.online_live_refresh_in_progress)
        return;
    m_overdue_training.clear();
    GameManager &gm = game_manager();
    if (!gm.state)
        return;
    const qint64 now = gm.game_now_msec();
    for (const auto &[building_id, queue] : gm.state->village.training_queues) {
        if (!queue || queue->empty())
            continue;
        const TrainingQueueEntry &head = queue->front();
        if (head.current_unit_start > 0 && now >= head.current_unit_start + head.unit_length()) {
            if (!m_overdue_training.isEmpty())
                m_overdue_training += u'|';
            m_overdue_training += QStringLiteral("training:%1:%2").arg(building_id, head.unit_id);
        }
    }
}
