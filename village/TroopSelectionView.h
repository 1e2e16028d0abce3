#pragma once

#include "rules/ResourceAmounts.h"
#include "rules/TroopCounts.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class BuildingPageFrame;
class MainContext;
class SummaryRow;

class QVBoxLayout;
class QWidget;

// The page the hospital and the temple share: the troops waiting in the
// building by kind, each with a slider, the cost and time of the chosen
// ones and the one button that starts the building's single job; while the
// job runs, only the job with its countdown and bar. The page shows one of
// three views (running, empty, selection), chosen again at every rebuild,
// and rebuilds when its signature (the job and the waiting troops) changes.
class TroopSelectionView : public QObject {
    Q_OBJECT
  public:
    // The running job as the page reads it: only its units and its span.
    struct RunningJob {
        TroopCounts units;
        qint64 start_time = 0;
        qint64 end_time = 0;
    };
    // One slider row of the selection view.
    struct SelectionRow {
        QString unit_id;
        qint64 waiting = 0;
        QPointer<QSlider> slider;
        QPointer<QLabel> count;
    };

    explicit TroopSelectionView(MainContext &context, QObject *parent = nullptr);
    ~TroopSelectionView() override;

    void open_page();
    void close_page();
    void rebuild_list();
    // The platform's text form of the job (or null) and the waiting troops.
    QString signature() const;
    // The frame loop's step.
    void update_ui();

    bool is_open() const;
    QWidget *list() const;
    QLabel *timer_label() const { return m_timer_label; }
    QProgressBar *progress() const { return m_progress; }
    const QString &ui_signature() const { return m_signature; }
    const QList<SelectionRow> &rows() const { return m_rows; }
    // The chosen counts (above 0), in the rows' order.
    TroopCounts selection() const;

  protected:
    MainContext &m_context;

    // ---- what each building fills in ----
    virtual QPointer<QWidget> &slot() = 0;
    virtual QString page_name() const = 0;
    virtual QString title() const = 0;
    // The lines between the header and the list, written once at opening.
    virtual QList<QWidget *> heading_lines() = 0;
    virtual std::optional<RunningJob> running_job() const = 0;
    // The job as the signature writes it; only read while a job runs.
    virtual QString job_text() const = 0;
    virtual TroopCounts waiting_units() const = 0;
    // The running view: its heading (none when empty) and one line per kind.
    virtual QString running_heading() const { return {}; }
    virtual QString running_line(const QString &unit_name, qint64 count) const = 0;
    virtual QColor bar_fill() const = 0;
    virtual QString empty_text() const = 0;
    virtual ResourceAmounts cost_of(const TroopCounts &selection) const = 0;
    virtual qint64 seconds_of(const TroopCounts &selection) const = 0;
    // The summary's facts: "selected" and "time" (the temple adds its
    // estimate), each kept whole on its line.
    virtual QStringList summary(qint64 total, const QString &time_text,
                                const TroopCounts &selection) const = 0;
    virtual QString cost_title() const = 0;
    virtual QString button_text() const = 0;
    // Starts the job of the chosen troops and shows the outcome; true when a
    // job started (the list is then rebuilt at the end of the frame).
    virtual QCoro::Task<bool> start(TroopCounts selection) = 0;
    // Whether a start is waiting for an answer: the button stays off.
    virtual bool start_in_flight() const { return false; }

    BuildingPageFrame *frame() const;
    QString unit_name(const QString &unit_id) const;
    // The selection's figures, the amounts' colours and the button.
    void evaluate_selection();

  private:
    void build_running_view(const RunningJob &job);
    void build_selection_view(const TroopCounts &waiting);
    QCoro::Task<void> press_start();

    QPointer<QLabel> m_timer_label;
    QPointer<QProgressBar> m_progress;
    QString m_signature;
    QList<SelectionRow> m_rows;
    QPointer<SummaryRow> m_summary;
    std::array<QPointer<QLabel>, 4> m_amounts;
    QPointer<QPushButton> m_button;
};
