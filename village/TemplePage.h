#pragma once

#include "village/TroopSelectionView.h"

// The temple page: the captives waiting in the Temple, what teaching the
// chosen ones costs, how long it takes and how many are expected to join;
// the rest are executed. The conversion always runs on the local state,
// signed in too (it reaches the server inside the uploaded snapshot).
class TemplePage : public TroopSelectionView {
    Q_OBJECT
  public:
    explicit TemplePage(MainContext &context, QObject *parent = nullptr);

    void _open_conversion_page() { open_page(); }
    void _close_conversion_page() { close_page(); }
    void _rebuild_conversion_list() { rebuild_list(); }
    QString _get_conversion_ui_signature() const { return signature(); }
    void _update_conversion_ui() { update_ui(); }

    QWidget *conversion_list() const { return list(); }
    QLabel *conversion_timer_label() const { return timer_label(); }
    QProgressBar *conversion_progress() const { return progress(); }
    const QString &conversion_ui_signature() const { return ui_signature(); }

  protected:
    QPointer<QWidget> &slot() override;
    QString page_name() const override;
    QString title() const override;
    QList<QWidget *> heading_lines() override;
    std::optional<RunningJob> running_job() const override;
    QString job_text() const override;
    TroopCounts waiting_units() const override;
    QString running_line(const QString &unit_name, qint64 count) const override;
    QColor bar_fill() const override;
    QString empty_text() const override;
    ResourceAmounts cost_of(const TroopCounts &selection) const override;
    qint64 seconds_of(const TroopCounts &selection) const override;
    QStringList summary(qint64 total, const QString &time_text, const TroopCounts &selection) const override;
    QString cost_title() const override;
    QString button_text() const override;
    QCoro::Task<bool> start(TroopCounts selection) override;
};
