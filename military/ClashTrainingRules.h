#pragma once

#include "online/ApiResult.h"
#include "rules/TrainingQueueEntry.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <deque>
#include <functional>
#include <memory>

struct UnitDefinition;

// The training modal's figures and rules, free of widgets.
namespace ClashTrainingRules {

// Whether a troop card is locked, and the text on its cover.
struct TroopLock {
    bool locked = false;
    QString text;
};
struct LockInputs {
    // The modal's building; "CampGround" lists every unit under its own building.
    QString modal_building_id;
    std::function<int(const QString &building_id)> level_of;
    std::function<QString(const QString &building_id)> building_name_of; // "" when unknown
    bool has_siege_research = false;
};
TroopLock troop_lock(const QString &unit_id, const UnitDefinition &unit, const LockInputs &in);
// Whether the modal lists the unit at all.
bool troop_listed(const UnitDefinition &unit, const QString &modal_building_id);

// The milliseconds the whole queue still needs, one entry after another,
// at `now`: the head's unit in progress, its remaining units, every later entry.
qint64 queue_remaining_msec(const TrainingQueue &queue, qint64 now_msec);
// The total time line; an empty queue shows Persian zeros.
QString queue_time_text(const TrainingQueue &queue, qint64 now_msec);
QString queue_count_text(const TrainingQueue &queue);

// Columns of 168 px cards 10 px apart in a list `width` wide: at least 3,
// unless a list already laid out is too narrow for them; then what fits.
int troop_grid_columns(int width);

// The sweep's shown share: a jump when far off (a unit just finished),
// else an eased step toward the target.
double smooth_progress(double shown, double target, double delta);

// A held press that repeats: the first step comes with the press, repeats
// begin past `delay`, each frame's interval is chosen once from the time
// held, and a long frame runs several steps, keeping the remainder.
class RepeatHold {
  public:
    struct Pace {
        double delay;
        double interval;
        double faster_after;
        double faster_interval;
        double fastest_after;
        double fastest_interval;
    };
    static constexpr Pace RECRUIT{0.22, 0.1, 0.7, 0.055, 1.8, 0.03};
    static constexpr Pace CANCEL{0.22, 0.14, 0.8, 0.07, 1.8, 0.035};

    explicit RepeatHold(Pace pace) : m_pace(pace) {}
    void start();
    void stop();
    bool active() const { return m_active; }
    // Moves the hold on by `delta` seconds and gives the steps due now. The
    // caller stops the hold when a step fails; the rest are then dropped.
    int advance(double delta);

  private:
    double interval() const;
    Pace m_pace;
    bool m_active = false;
    double m_duration = 0.0;
    double m_timer = 0.0;
};

// Server requests sent one at a time, in the order they were asked for, so
// a cancel or a move never overtakes the request before it.
class RequestQueue {
  public:
    using Send = std::function<QCoro::Task<ApiResult>()>;
    using Answer = std::function<void(const ApiResult &)>;
    void push(Send send, Answer answer);
    bool busy() const { return m_state->running; }
    qsizetype waiting() const { return qsizetype(m_state->jobs.size()); }

  private:
    struct Job {
        Send send;
        Answer answer;
    };
    // Shared with the running loop, so a queue freed while a request waits
    // leaves the loop working on live memory.
    struct State {
        std::deque<Job> jobs;
        bool running = false;
    };
    static QCoro::Task<> run(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace ClashTrainingRules
