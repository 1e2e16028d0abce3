/*
 * Fills in the hospital's side of a troop selection page: its texts, the wounded to choose from,
 * cost and time, and the start of a treatment. The figures are read from the GameManager at each
 * call, so the only state kept here is the flag of a running request. A signed-in start applies
 * the village the server sends back to the GameManager before it reports success.
 */
#include "village/HospitalPage.h"

#include "kit/MainContext.h"
#include "online/OnlineClient.h"
#include "state/GameManager.h"
#include "village/SummaryRow.h"

#include <QLabel>

namespace {

const QColor TREATMENT_GREEN = QColor::fromRgbF(0.2f, 0.62f, 0.24f);

} // namespace

HospitalPage::HospitalPage(MainContext &context, QObject *parent) : TroopSelectionView(context, parent) {}

// Hands out the shared modal pointer itself, not a copy, so whatever is stored through it is what
// the context's modals hold.
QPointer<QWidget> &HospitalPage::slot() {
    return m_context.modals.treatment_modal;
}

QString HospitalPage::page_name() const {
    return QStringLiteral("TreatmentModal");
}

QString HospitalPage::title() const {
    return QStringLiteral("درمان مجروحان");
}

// The capacity is worked out from the same level that is shown, so the two figures cannot disagree
// within one row.
QList<QWidget *> HospitalPage::heading_lines() {
    GameManager &gm = m_context.game_manager();
    const int level = gm.building_level(QStringLiteral("Hospital"));
    auto *figures = new SummaryRow(QStringLiteral("LevelLine"));
    figures->set_items({QStringLiteral("سطح دواخانه: %1").arg(level),
                        QStringLiteral("ظرفیت: %1").arg(gm.format_hospital_capacity_for_level(level)),
                        QStringLiteral("اشغال: %1")
                            .arg(GameManager::format_resource_amount(double(gm.hospital_occupancy())))});
    return {figures};
}

// No loaded state and no treatment under way give the same answer: no job.
std::optional<TroopSelectionView::RunningJob> HospitalPage::running_job() const {
    GameManager &gm = m_context.game_manager();
    if (!gm.state || !gm.state->village.treatment_queue)
        return std::nullopt;
    const TreatmentJob &job = *gm.state->village.treatment_queue;
    // The duration is not read: its unit depends on where the job began.
    return RunningJob{job.units, job.start_time, job.end_time};
}

// Dereferences the state and the queue unchecked: call it only while running_job() has a value.
// Units a:3 and b:2 from 100 to 160 with duration 60 give "{a:3,b:2,}@100-160/60", so a change in
// any of these changes the text.
QString HospitalPage::job_text() const {
    const TreatmentJob &job = *m_context.game_manager().state->village.treatment_queue;
    QString text = QStringLiteral("{");
    for (const auto &[unit_id, count] : job.units)
        text += unit_id + QLatin1Char(':') + QString::number(count) + QLatin1Char(',');
    return text + QStringLiteral("}@%1-%2/%3").arg(job.start_time).arg(job.end_time).arg(job.duration);
}

TroopCounts HospitalPage::waiting_units() const {
    GameManager &gm = m_context.game_manager();
    return gm.state ? gm.state->village.wounded_units : TroopCounts{};
}

QString HospitalPage::running_heading() const {
    return QStringLiteral("نیروهای تحت درمان");
}

QString HospitalPage::running_line(const QString &unit_name, qint64 count) const {
    return QStringLiteral("%1: %2 مجروح").arg(unit_name).arg(count);
}

QColor HospitalPage::bar_fill() const {
    return TREATMENT_GREEN;
}

QString HospitalPage::empty_text() const {
    return QStringLiteral("مجروحی در دواخانه وجود ندارد.");
}

ResourceAmounts HospitalPage::cost_of(const TroopCounts &selection) const {
    return m_context.game_manager().treatment_cost(selection);
}

qint64 HospitalPage::seconds_of(const TroopCounts &selection) const {
    return m_context.game_manager().treatment_time(selection);
}

QStringList HospitalPage::summary(qint64 total, const QString &time_text, const TroopCounts &) const {
    return {QStringLiteral("انتخاب‌شده: %1").arg(total),
            QStringLiteral("زمان: %1").arg(time_text)};
}

QString HospitalPage::cost_title() const {
    return QStringLiteral("هزینه درمان:");
}

QString HospitalPage::button_text() const {
    return QStringLiteral("درمان");
}

QCoro::Task<bool> HospitalPage::start(TroopCounts selection) {
    co_return co_await _start_treatment_request(std::move(selection));
}

// True only when a treatment has begun. The selection is taken by value, so the coroutine owns it
// for as long as it waits.
QCoro::Task<bool> HospitalPage::_start_treatment_request(TroopCounts selected) {
    // Taken as a local reference because the page may be destroyed during the wait, and m_context
    // could not be reached through it afterwards.
    MainContext &context = m_context;
    GameManager &gm = context.game_manager();
    if (!context.is_authenticated()) {
        const ActionResult result = gm.start_treatment(selected);
        context._show_simple_message(result.message);
        co_return result.ok;
    }
    // A second press would pay a second time: the button stays off until
    // the server has answered.
    if (m_in_flight)
        co_return false;
    QPointer<HospitalPage> self(this);
    m_in_flight = true;
    OnlineClient &client = context.online_client();
    const ApiResult result = co_await client.start_treatment(selected);
    // Only the flag belongs to the page. The rest goes through the context, so the answer is
    // stored and its message shown even when the page is gone.
    if (self)
        m_in_flight = false;
    if (!result.ok) {
        context._show_simple_message(result.error.isEmpty() ? QStringLiteral("Treatment failed")
                                                            : result.error);
        co_return false;
    }
    if (client.store_village_if_present(result))
        gm.apply_online_village(client.account(), client.village());
    context._show_simple_message(QStringLiteral("درمان مجروحان آغاز شد."));
    co_return true;
}
