/*
 * Fills in the shared troop selection page for teaching captives, and passes each figure on from
 * the GameManager. The base class decides when an override is asked: the headings once at opening,
 * the job and the captives at every signature check, the cost, time and summary whenever the
 * selection is evaluated. Nothing is stored here, so each answer is as fresh as the call. Pressing
 * the button brings control back to start(), whose result tells the base whether to rebuild.
 */
#include "village/TemplePage.h"

#include "kit/MainContext.h"
#include "kit/Theme.h"
#include "kit/WrapLabel.h"
#include "state/GameManager.h"
#include "village/SummaryRow.h"

#include <QLabel>

#include <cmath>

namespace {

const QColor CONVERSION_ORANGE = QColor::fromRgbF(0.95f, 0.52f, 0.1f);

QLabel *heading_line(const QString &text, const QString &name) {
    auto *label = new WrapLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

TemplePage::TemplePage(MainContext &context, QObject *parent) : TroopSelectionView(context, parent) {}

// Handed out by reference, because the base both looks the page up through it and empties it on
// closing.
QPointer<QWidget> &TemplePage::slot() {
    return m_context.modals.conversion_modal;
}

QString TemplePage::page_name() const {
    return QStringLiteral("ConversionModal");
}

QString TemplePage::title() const {
    return QStringLiteral("تعلیم و تبدیل اسرا");
}

QList<QWidget *> TemplePage::heading_lines() {
    GameManager &gm = m_context.game_manager();
    const int level = gm.building_level(QStringLiteral("Temple"));
    // The rate is a fraction and is rounded, not cut: 0.29 * 100.0 comes out just below 29, which
    // a plain cast would show as 28.
    const long long percent = std::llround(gm.temple_conversion_rate() * 100.0);
    QLabel *warning = heading_line(QStringLiteral("اسرایی که تحت تأثیر کاهنان قرار نگیرند اعدام "
                                                  "می‌شوند."),
                                   QStringLiteral("Warning"));
    Theme::set_text_colour(warning, Theme::Role::text_shortage);
    auto *figures = new SummaryRow(QStringLiteral("LevelLine"));
    figures->set_items(
        {QStringLiteral("سطح آتشکده: %1").arg(level), QStringLiteral("احتمال تبدیل: %1٪").arg(percent)});
    // The base inserts these in list order, so the figures come before the warning.
    return {figures, warning};
}

std::optional<TroopSelectionView::RunningJob> TemplePage::running_job() const {
    GameManager &gm = m_context.game_manager();
    // No state counts as no job; the base then goes on to the waiting captives.
    if (!gm.state || !gm.state->village.conversion_queue)
        return std::nullopt;
    const ConversionJob &job = *gm.state->village.conversion_queue;
    return RunningJob{job.units, job.start_time, job.end_time};
}

QString TemplePage::job_text() const {
    // Needs a state and a queued job. signature() asks running_job() first and calls this only
    // when there is one.
    const ConversionJob &job = *m_context.game_manager().state->village.conversion_queue;
    QString text = QStringLiteral("{");
    for (const auto &[unit_id, count] : job.units)
        text += unit_id + QLatin1Char(':') + QString::number(count) + QLatin1Char(',');
    // Three units of kind a, from 100 to 160, read {a:3,}@100-160/60*0.5 at a rate of 0.5. The arg
    // calls apply to the literal alone, so a percent sign in a unit id is never taken for a
    // placeholder.
    return text + QStringLiteral("}@%1-%2/%3*%4")
                      .arg(job.start_time)
                      .arg(job.end_time)
                      .arg(job.duration)
                      .arg(job.conversion_rate);
}

TroopCounts TemplePage::waiting_units() const {
    GameManager &gm = m_context.game_manager();
    return gm.state ? gm.state->village.captive_units : TroopCounts{};
}

QString TemplePage::running_line(const QString &unit_name, qint64 count) const {
    return QStringLiteral("تعلیم %1 اسیر %2").arg(count).arg(unit_name);
}

QColor TemplePage::bar_fill() const {
    return CONVERSION_ORANGE;
}

QString TemplePage::empty_text() const {
    return QStringLiteral("اسیری در آتشکده وجود ندارد.");
}

ResourceAmounts TemplePage::cost_of(const TroopCounts &selection) const {
    return m_context.game_manager().conversion_cost(selection);
}

qint64 TemplePage::seconds_of(const TroopCounts &selection) const {
    return m_context.game_manager().conversion_time(selection);
}

QStringList TemplePage::summary(qint64 total, const QString &time_text, const TroopCounts &selection) const {
    return {QStringLiteral("انتخاب‌شده: %1").arg(total), QStringLiteral("زمان: %1").arg(time_text),
            QStringLiteral("تبدیل تقریبی: %1")
                .arg(m_context.game_manager().temple_conversion_estimate(selection))};
}

QString TemplePage::cost_title() const {
    return QStringLiteral("هزینه تبدیل:");
}

QString TemplePage::button_text() const {
    return QStringLiteral("آغاز تعلیم و تبدیل");
}

QCoro::Task<bool> TemplePage::start(TroopCounts selection) {
    // Signed in as well: the server's records carry no captives, and the
    // conversion travels in the uploaded snapshot.
    const ActionResult result = m_context.game_manager().start_captive_conversion(selection);
    // Shown for a refusal as well as for a start; nothing is awaited on the way.
    m_context._show_simple_message(result.message);
    co_return result.ok;
}
