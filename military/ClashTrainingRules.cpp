/*
 * Decides what the training modal shows and when it acts: which troops are listed and locked, how
 * long the queue still runs, how many grid columns fit, how progress glides, and when a held press
 * repeats. The functions for these keep no state and take the clock or building levels from the
 * caller. A hold carries its own timers between start and stop and is driven by frame deltas. The
 * request queue runs a coroutine that sends one job, awaits its result, hands it to the answer and
 * only then takes the next.
 */
#include "military/ClashTrainingRules.h"

#include "kit/DurationText.h"
#include "kit/PersianNumerals.h"
#include "rules/UnitDefinition.h"

#include <algorithm>
#include <cmath>

namespace ClashTrainingRules {

namespace {
const QString CAMP = QStringLiteral("CampGround");
const QString CATAPULT = QStringLiteral("catapult");
constexpr int CARD_WIDTH = 168;
constexpr int CARD_GAP = 10;

// An unset lookup and an empty name both end in the fallback, so the lock text never lacks a name.
QString name_or(const LockInputs &in, const QString &building_id, const QString &fallback) {
    const QString name = in.building_name_of ? in.building_name_of(building_id) : QString();
    return name.isEmpty() ? fallback : name;
}
} // namespace

bool troop_listed(const UnitDefinition &unit, const QString &modal_building_id) {
    return modal_building_id == CAMP || unit.building == modal_building_id;
}

// The first failing test gives the message: missing building (camp only), then level, then
// research. In the camp the level comes from the unit's own building, elsewhere from the open one.
// Without a level lookup the level is 0, so every troop is locked.
TroopLock troop_lock(const QString &unit_id, const UnitDefinition &unit, const LockInputs &in) {
    const bool camp = in.modal_building_id == CAMP;
    const QString &own = camp ? unit.building : in.modal_building_id;
    const int level = in.level_of ? in.level_of(own) : 0;
    // A row without a level asks for the first.
    const int required = std::max(1, unit.req_level);
    if (camp && level <= 0)
        return {true, QStringLiteral("🔒 نیاز به ") + name_or(in, own, QStringLiteral("ساختمان مربوطه"))};
    if (level < required)
        return {true, QStringLiteral("🔒 سطح %1").arg(required)};
    if (unit_id == CATAPULT && !in.has_siege_research)
        return {true, QStringLiteral("🔒 پژوهش M10")};
    return {};
}

// Only the head has progress to subtract. A head of 3 units at 20000 ms, started 5000 ms ago,
// leaves 15000 + 2 * 20000 = 55000.
qint64 queue_remaining_msec(const TrainingQueue &queue, qint64 now_msec) {
    if (queue.empty())
        return 0;
    const TrainingQueueEntry &head = queue.front();
    const qint64 length = std::max<qint64>(head.unit_duration, 1);
    const qint64 start = head.current_unit_start > 0 ? head.current_unit_start : now_msec;
    // A start ahead of the clock counts as no progress, and an overdue unit leaves 0, not a
    // negative time.
    const qint64 elapsed = std::max<qint64>(now_msec - start, 0);
    qint64 total = std::max<qint64>(length - elapsed, 0);
    if (head.quantity > 1)
        total += (head.quantity - 1) * length;
    for (std::size_t i = 1; i < queue.size(); ++i) {
        const TrainingQueueEntry &entry = queue[i];
        const qint64 quantity = entry.quantity > 0 ? entry.quantity : 1;
        const qint64 each =
            entry.unit_duration > 0 ? entry.unit_duration : TrainingQueueEntry::DEFAULT_UNIT_DURATION;
        total += quantity * each;
    }
    return total;
}

QString queue_time_text(const TrainingQueue &queue, qint64 now_msec) {
    const QString lead = QStringLiteral("⏱️ زمان باقی‌مانده کل صف: ");
    if (queue.empty())
        return lead + PersianNumerals::_persian_digits(QStringLiteral("00:00"));
    const qint64 msec = queue_remaining_msec(queue, now_msec);
    // Rounded up: the last millisecond still reads as a second to wait.
    return lead + DurationText::_format_time(double((msec + 999) / 1000));
}

QString queue_count_text(const TrainingQueue &queue) {
    qint64 total = 0;
    for (const TrainingQueueEntry &entry : queue)
        total += std::max<qint64>(entry.quantity, 0);
    return QStringLiteral("تعداد کل: %1").arg(total);
}

// At width 532 the roomy count is 522 / 178 = 2, but the tight one is 534 / 178 = 3. Width 0,
// before layout, gives 3.
int troop_grid_columns(int width) {
    const int fit = (width - 20 + CARD_GAP) / (CARD_WIDTH + CARD_GAP);
    // Three where three fit, or a laid-out list too narrow for them (a
    // phone) would push cards past its edge, where a list that never
    // scrolls sideways leaves them out of reach.
    // The tight count keeps only the grid's own 4 px margins.
    if (width > 0 && fit < 3)
        return std::max(1, (width - 8 + CARD_GAP) / (CARD_WIDTH + CARD_GAP));
    return std::max(3, fit);
}

// A gap above 0.4, as when a finished unit restarts the sweep, jumps at once. Otherwise 0.2 toward
// 0.3 with delta 0.05 moves by a 0.7 share to 0.27.
double smooth_progress(double shown, double target, double delta) {
    if (std::abs(target - shown) > 0.4)
        return target;
    const double share = std::clamp(delta * 14.0, 0.05, 1.0);
    return shown + (target - shown) * share;
}

void RepeatHold::start() {
    m_active = true;
    m_duration = 0.0;
    m_timer = 0.0;
}

void RepeatHold::stop() {
    m_active = false;
    m_duration = 0.0;
    m_timer = 0.0;
}

double RepeatHold::interval() const {
    if (m_duration > m_pace.fastest_after)
        return m_pace.fastest_interval;
    if (m_duration > m_pace.faster_after)
        return m_pace.faster_interval;
    return m_pace.interval;
}

// Returns how many repeats fall due this frame; a long frame can yield several.
int RepeatHold::advance(double delta) {
    // Written as a negation so that a NaN delta is refused too.
    if (!m_active || !(delta > 0.0))
        return 0;
    m_duration += delta;
    if (m_duration <= m_pace.delay)
        return 0;
    // Must be above zero, or the loop below would not end.
    const double step = interval();
    m_timer += delta;
    int due = 0;
    // A tiny slack so that frames summing to the interval in floating point
    // count as having reached it.
    while (m_timer + 1e-9 >= step) {
        m_timer -= step;
        ++due;
    }
    return due;
}

void RequestQueue::push(Send send, Answer answer) {
    m_state->jobs.push_back({std::move(send), std::move(answer)});
    if (!m_state->running)
        run(m_state);
}

// The state is taken by value so the suspended coroutine keeps it alive even if the queue object
// is gone.
QCoro::Task<> RequestQueue::run(std::shared_ptr<State> state) {
    state->running = true;
    while (!state->jobs.empty()) {
        // Taken out before the await, since pushes may change the list meanwhile. A push from an
        // answer just appends, as running is still true, and this loop picks it up.
        Job job = std::move(state->jobs.front());
        state->jobs.pop_front();
        const ApiResult result = co_await job.send();
        if (job.answer)
            job.answer(result);
    }
    state->running = false;
}

} // namespace ClashTrainingRules
