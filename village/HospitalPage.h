/*
 * Declares the hospital's version of TroopSelectionView. The overrides give the base its texts,
 * figures and start action, while the public methods pass hospital-named calls on to the base's
 * page functions. One flag marks a signed-in start that is still waiting.
 */
#pragma once

#include "village/TroopSelectionView.h"

// The hospital page: the wounded waiting in the Hospital, their treatment's
// cost and time, and the one treatment that may run. Signed in the server
// starts it; signed out the local simulation does.
class HospitalPage : public TroopSelectionView {
    Q_OBJECT
  public:
    explicit HospitalPage(MainContext &context, QObject *parent = nullptr);

    void _open_treatment_page() { open_page(); }
    void _close_treatment_page() { close_page(); }
    void _rebuild_treatment_list() { rebuild_list(); }
    QString _get_treatment_ui_signature() const { return signature(); }
    void _update_treatment_ui() { update_ui(); }
    QCoro::Task<bool> _start_treatment_request(TroopCounts selected);

    QWidget *treatment_list() const { return list(); }
    QLabel *treatment_timer_label() const { return timer_label(); }
    QProgressBar *treatment_progress() const { return progress(); }
    const QString &treatment_ui_signature() const { return ui_signature(); }

  protected:
    QPointer<QWidget> &slot() override;
    QString page_name() const override;
    QString title() const override;
    QList<QWidget *> heading_lines() override;
    std::optional<RunningJob> running_job() const override;
    // Has a value to describe only while running_job() returns one.
    QString job_text() const override;
    TroopCounts waiting_units() const override;
    QString running_heading() const override;
    QString running_line(const QString &unit_name, qint64 count) const override;
    QColor bar_fill() const override;
    QString empty_text() const override;
    ResourceAmounts cost_of(const TroopCounts &selection) const override;
    qint64 seconds_of(const TroopCounts &selection) const override;
    QStringList summary(qint64 total, const QString &time_text, const TroopCounts &selection) const override;
    QString cost_title() const override;
    QString button_text() const override;
    // Forwards to _start_treatment_request, so a start from the base and a direct call follow the
    // same path.
    QCoro::Task<bool> start(TroopCounts selection) override;
    bool start_in_flight() const override { return m_in_flight; }

  private:
    // Set just before the server is asked and cleared once it has answered; a signed-out start
    // never sets it.
    bool m_in_flight = false;
};
