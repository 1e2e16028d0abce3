// The frame loop's end: the upgrade modal's live check and the primary build
// slot's progress and completion on the construction site that shows it.
#include "main/screen/Main.h"

#include "main/kit/DurationText.h"
#include "rules/GameData.h"
#include "rules/QueueSlot.h"
#include "state/GameManager.h"

#include <QDebug>
#include <QLabel>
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
    const QString signature = _upgrade_modal_live_signature();
    if (upgrade_modal->property(LIVE_SIGNATURE_MARK).toString() == signature)
        return;
    upgrade_modal->setProperty(LIVE_SIGNATURE_MARK, signature);
    // The modal redraws here (_update_upgrade_ui) once the upgrade modal's
    // screen exists: a resource crossed its cost, the level changed, or the
    // primary build slot filled or emptied.
}

// The site's normal look: no progress overlay, the building's name and level.
void Main::_restore_build_site(QWidget *site, const QString &building_id) {
    delete site->findChild<QProgressBar *>(QStringLiteral("BuildProgress"));
    delete site->findChild<QLabel *>(QStringLiteral("BuildCountdownLabel"));
    if (auto *time_label = site->findChild<QLabel *>(QStringLiteral("TimeLabel"))) {
        if (const BuildingDefinition *building = game_data().find_building(building_id))
            time_label->setText(building->name);
    }
    // The site's tint and its picture's tint go back to white here, with the
    // build progress overlays that tint them.
    if (auto *level_label = site->findChild<QLabel *>(QStringLiteral("LevelLabel"))) {
        level_label->setText(QString::number(game_manager().building_level(building_id)));
        // The label's size and, for the town hall, its stage picture follow
        // here with the building labels and the city plots.
    }
}

void Main::_cleanup_orphaned_build_overlay() {
    if (!active_node)
        return;
    GameManager &gm = game_manager();
    if (gm.state && slot_is_busy(gm.state->village.build_queue))
        return;
    const bool shows_progress = active_node->findChild<QProgressBar *>(QStringLiteral("BuildProgress")) ||
                                active_node->findChild<QLabel *>(QStringLiteral("BuildCountdownLabel"));
    if (!shows_progress)
        return;
    _restore_build_site(active_node, active_node->property(BUILDING_ID_MARK).toString());
    active_node.clear();
}

void Main::_process_primary_build() {
    GameManager &gm = game_manager();
    if (!gm.state || !slot_is_busy(gm.state->village.build_queue))
        return;
    // A copy: completing the build empties the slot.
    const BuildQueueEntry q = *gm.state->village.build_queue;

    // Without a live site, the build's own site is found and given its
    // overlay here (_recover_active_build_node, with the progress overlays).

    const qint64 now = gm.game_now_msec();
    if (active_node) {
        if (auto *bar = active_node->findChild<QProgressBar *>(QStringLiteral("BuildProgress"))) {
            bar->setValue(static_cast<int>(q.progress_at(now) * 100.0));
        }
        if (auto *countdown = active_node->findChild<QLabel *>(QStringLiteral("BuildCountdownLabel"))) {
            const double left = std::max(0.0, std::ceil(static_cast<double>(q.end_time - now) / 1000.0));
            const QString text = DurationText::_format_time(left);
            if (countdown->text() != text)
                countdown->setText(text);
        }
    }

    if (is_authenticated()) {
        // Signed in, the server finishes the build: once its end has passed,
        // the village is fetched again here (_finish_online_build).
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
        // A shown upgrade modal of this kind redraws here (_update_upgrade_ui).
    }
}
