#pragma once

#include <QString>

// A finger held on a troop card: one step at the press, then, after a delay,
// one step each interval, the interval shrinking the longer the finger stays.
// Driven by the frame's seconds, so a slow frame never takes two steps.
class TroopHold {
  public:
    struct Pace {
        double delay;
        double interval;
        double faster_after;
        double faster_interval;
        double fastest_after;
        double fastest_interval;
    };
    // Adding from a grid card, and removing with a tray card's minus.
    static constexpr Pace ADD{0.25, 0.12, 0.9, 0.06, 2.0, 0.03};
    static constexpr Pace REMOVE{0.22, 0.14, 0.8, 0.07, 1.8, 0.035};

    explicit TroopHold(Pace pace) : m_pace(pace) {}

    void start(const QString &unit_id);
    void stop();
    bool active() const { return !m_unit_id.isEmpty(); }
    // "" while nothing is held.
    const QString &unit_id() const { return m_unit_id; }
    double duration() const { return m_duration; }
    double tick_timer() const { return m_tick_timer; }

    // Moves the hold on by `delta` seconds; true when one step is due now.
    bool advance(double delta);
    // The wait between steps for the time held so far.
    double interval() const;

  private:
    Pace m_pace;
    QString m_unit_id;
    double m_duration = 0.0;
    double m_tick_timer = 0.0;
};
