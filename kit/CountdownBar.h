#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;

// A running job's countdown and, under it, its bar from 0 to 100 without a
// percentage: the building pages, the trips of merchants and the research
// tree show a job this way. Both start empty until the first update.
class CountdownBar : public QWidget {
    Q_OBJECT
  public:
    // `fill` colours the bar on a dark brown track.
    explicit CountdownBar(const QColor &fill, QWidget *parent = nullptr);

    QLabel *countdown_label() const { return m_countdown; }
    QProgressBar *progress() const { return m_progress; }

    // Game-clock ms; a missing start or end counts as now.
    void update_times(std::optional<qint64> start_msec, std::optional<qint64> end_msec, qint64 now_msec);

    // Whole seconds left, rounded up, never below 0.
    static qint64 remaining_seconds(qint64 end_msec, qint64 now_msec);
    // The share of the job done, 0 to 100; a job without length counts 1 ms long.
    static double progress_percent(qint64 start_msec, qint64 end_msec, qint64 now_msec);

  private:
    QLabel *m_countdown;
    QProgressBar *m_progress;
};
