// The frame loop's end: the upgrade modal's live check and the primary build
// slot's progress and completion on the construction site that shows it,
// locally or (signed in) by the server's village.
#include "main/Main.h"

#include "kit/PictureButton.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "rules/QueueSlot.h"
#include "state/GameManager.h"
#include "village/BuildSite.h"
#include "village/BuildingButton.h"
#include "village/UpgradeModal.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char *BUILDING_ID_MARK = "building_id";
constexpr const char *LIVE_SIGNATURE_MARK = "live_signature";

} // namespace

QString Main::_upgrade_modal_live_signature() const {
    const GameManager &gm = m_services.game_manager;
    if (!gm.state)
        return {};
    const VillageState &village = gm.state->village;
    const int level = gm.building_level(current_upgrade_building_id);
    const ResourceAmounts cost = gm.build_cost(current_upgrade_building_id, level);
    int shortage = 0;
    const std::array<std::pair<double, double>, 4> stock_and_cost{{
        {village.resources.wood, cost.wood},
        {village.resources.clay, cost.clay},
        {village.resources.iron, cost.iron},
        {village.resources.food, cost.food},
    }};
    for (std::size_t bit = 0; bit < stock_and_cost.size(); ++bit) {
        if (stock_and_cost[bit].first < stock_and_cost[bit].second)
            shortage |= 1 << bit;
    }
    const QString queued =
        slot_is_busy(village.build_queue) ? QStringLiteral("true") : QStringLiteral("false");
    return QStringLiteral("%1|%2|%3").arg(QString::number(shortage), QString::number(level), queued);
}

void Main::_process_upgrade_modal_live_check() {
    if (upgrade_modal->isHidden() || building_modal_mode != u"upgrade" ||
        current_upgrade_building_id.isEmpty())
        return;
    // A resource crossed its cost, the level changed, the primary build slot
    // filled or emptied, or a start began or ended waiting for the server.
    const QString signature = _upgrade_modal_live_signature();
    if (upgrade_modal->property(LIVE_SIGNATURE_MARK).toString() == signature &&
        !m_upgrade_modal->start_pending_changed())
        return;
    upgrade_modal->setProperty(LIVE_SIGNATURE_MARK, signature);
    _update_upgrade_ui();
}

// The site's normal look: no progress overlay, the building's name and level.
void Main::_restore_build_site(QWidget *site, const QString &building_id) {
    _clear_build_overlay(site, building_id);
    _show_building_level(site, building_id, game_manager().building_level(building_id));
}

void Main::_clear_build_overlay(QWidget *site, const QString &building_id) {
    build_site::remove_overlay(site);
    if (auto *time_label = site->findChild<QLabel *>(QStringLiteral("TimeLabel"))) {
        if (const BuildingDefinition *building = game_data().find_building(building_id)) {
            time_label->setText(building->name);
            _resize_building_label(time_label);
        }
    }
    BuildingButton::reset_tints(site);
}

void Main::_show_building_level(QWidget *site, const QString &building_id, int level) {
    auto *level_label = site->findChild<QLabel *>(QStringLiteral("LevelLabel"));
    if (!level_label)
        return;
    level_label->setText(QString::number(level));
    _resize_building_label(level_label);
    if (building_id == u"town_hall")
        _set_town_hall_level_texture(site, level);
}

void Main::_cleanup_orphaned_build_overlay() {
    if (!active_node)
        return;
    GameManager &gm = game_manager();
    if (gm.state && slot_is_busy(gm.state->village.build_queue))
        return;
    if (!build_site::shows_overlay(active_node))
        return;
    _restore_build_site(active_node, active_node->property(BUILDING_ID_MARK).toString());
    active_node.clear();
}

void Main::_process_primary_build(double delta) {
    GameManager &gm = game_manager();
    if (!gm.state || !slot_is_busy(gm.state->village.build_queue)) {
        // Nothing overdue: the next finished build is fetched at once.
        m_build_sync_tries = 0;
        m_build_sync_wait = 0.0;
        m_sought_build_site.reset();
        return;
    }
    // A copy: completing the build empties the slot.
    const BuildQueueEntry q = *gm.state->village.build_queue;

    // Without a live site (after a reload, say), the build's own site is
    // found and made a construction site again. A build with no site in the
    // city (a resource field's) is not searched for again every frame
    // through every plot: once, until the slot holds another build.
    if (!active_node && !(m_sought_build_site && m_sought_build_site->is(q))) {
        _recover_active_build_node(q);
        if (active_node)
            m_sought_build_site.reset();
        else
            m_sought_build_site = SoughtBuildSite{q.building_id, q.plot_name, q.start_time, q.end_time};
    }

    const qint64 now = gm.game_now_msec();
    if (active_node)
        build_site::follow(active_node, q, now);

    if (is_authenticated()) {
        _process_online_build_completion(q, now, delta);
        return;
    }

    const std::optional<BuildCompletion> done = gm.process_build_queue();
    if (!done)
        return;
    _show_completed_build(done->building_id, !done->plot_name.isEmpty());
}

void Main::_show_completed_build(const QString &building_id, bool new_building) {
    if (active_node) {
        _restore_build_site(active_node, building_id);
        if (new_building)
            active_node->setProperty(BUILDING_ID_MARK, building_id);
        active_node.clear();
    }
    if (!new_building) {
        qInfo().noquote() << QStringLiteral("ساختمان ") + building_id + QStringLiteral(" ارتقا یافت!");
        if (!upgrade_modal->isHidden() && building_modal_mode == u"upgrade")
            _update_upgrade_ui();
    }
}

// Signed in, the server finishes the build: once its end has passed, the
// village is fetched. While the server still holds the build (its clock runs
// behind ours, or the fetch failed) the fetch is tried again, each time a
// little later, so a fast server is not asked sixty times a second.
void Main::_process_online_build_completion(const BuildQueueEntry &q, qint64 now, double delta) {
    if (now < q.end_time) {
        m_build_sync_tries = 0;
        m_build_sync_wait = 0.0;
        return;
    }
    if (refresh.online_build_sync_in_progress)
        return;
    if (m_build_sync_wait > 0.0) {
        m_build_sync_wait -= delta;
        return;
    }
    ++m_build_sync_tries;
    _finish_online_build(q);
}

QCoro::Task<> Main::_finish_online_build(BuildQueueEntry q) {
    const QPointer<Main> self(this);
    // The node that shows this build now; by the answer the player may have
    // started another build elsewhere, which then holds active_node.
    const QPointer<QWidget> build_site = active_node;
    refresh.online_build_sync_in_progress = true;
    const ApiResult result = co_await online_client().fetch_village();
    if (!self)
        co_return;
    refresh.online_build_sync_in_progress = false;
    const int doublings = std::clamp(m_build_sync_tries - 1, 0, 4);
    m_build_sync_wait = std::min(BUILD_SYNC_FIRST_WAIT * double(1 << doublings), BUILD_SYNC_MAX_WAIT);
    if (!result.ok || !online_client().is_current_session(result))
        co_return;
    // The client keeps the village it brings as its cached one.
    game_manager().apply_online_village(online_client().account(), result.data_object());
    _show_online_build_result(q, build_site);
}

// The level shown is the server's: a build the server has not finished yet
// is back in the slot with its new end, and shows its progress again.
void Main::_show_online_build_result(const BuildQueueEntry &q, QWidget *build_site) {
    const QString &building_id = q.building_id;
    const QString &plot_name = q.plot_name;
    QWidget *node = build_site;
    if (!node)
        node = plot_name.isEmpty() ? static_cast<QWidget *>(_find_city_plot_by_building_id(building_id))
                                   : static_cast<QWidget *>(_find_city_plot_by_name(plot_name));
    if (node) {
        _clear_build_overlay(node, building_id);
        if (!plot_name.isEmpty())
            node->setProperty(BUILDING_ID_MARK, building_id);
        const GameManager &gm = game_manager();
        if (gm.state) {
            const auto entry = gm.state->village.buildings.find(building_id);
            if (entry != gm.state->village.buildings.end())
                _show_building_level(node, building_id, entry->second.level);
        }
        // A node that took up a newer build meanwhile keeps it.
        if (active_node == node)
            active_node.clear();
    }
    if (building_modal_mode == u"upgrade" && current_upgrade_building_id == building_id)
        _update_upgrade_ui();
}
