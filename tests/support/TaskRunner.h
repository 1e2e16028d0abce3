#pragma once

#include <QCoro/QCoroTask>
#include <QTest>

#include <memory>
#include <optional>

// Drives a coroutine from a test: the task starts at once, and wait() spins
// the event loop (never sleeps) until it has finished or the time is up. The
// state is shared with the coroutine, so a task that outlives a failed wait
// writes into live memory, not into a finished test's stack.
template <class T> class PendingTask {
  public:
    explicit PendingTask(QCoro::Task<T> task) : m_state(std::make_shared<State>()) {
        drive(std::move(task), m_state);
    }

    bool done() const { return m_state->value.has_value(); }
    bool wait(int timeout_ms = 10000) const {
        return QTest::qWaitFor([state = m_state] { return state->value.has_value(); }, timeout_ms);
    }
    const T &value() const { return *m_state->value; }

  private:
    struct State {
        std::optional<T> value;
    };

    static QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<State> state) {
        state->value = co_await std::move(task);
    }

    std::shared_ptr<State> m_state;
};

// Runs the task to its end; nothing when it did not finish in time.
template <class T> std::optional<T> run_to_completion(QCoro::Task<T> task, int timeout_ms = 10000) {
    PendingTask<T> pending(std::move(task));
    if (!pending.wait(timeout_ms))
        return std::nullopt;
    return pending.value();
}
