// The one countdown timer of the live-events screens: every event time on
// screen, whatever the number of cards, is kept current by it.
#include "commerce/LiveOpsUI.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace {

const QString HOURGLASS = QStringLiteral("⏳");

// The timing text without the hourglass it starts with, for a pill that
// draws its own.
QString without_hourglass(const QString &text) {
    return text.startsWith(HOURGLASS) ? text.mid(HOURGLASS.size()).trimmed() : text;
}

} // namespace

void LiveOpsUI::_register_time_label(QLabel *label, const LiveOpsEvent &event, QWidget *pill) {
    if (!label)
        return;
    ensure_timer();
    // Never merged with an earlier entry of the same label: each build
    // registers anew, and the tick drops what left the screen.
    m_tracked_time_nodes.push_back(TrackedTimeNode{label, event, pill, std::nullopt, std::nullopt});
}

QFrame *LiveOpsUI::create_time_pill(const LiveOpsEvent &event) {
    const EventTimingInfo timing = _get_event_timing_info(event);
    QFrame *pill = create_tag_pill(without_hourglass(timing.text),
                                   timing.is_upcoming ? COLOR_UPCOMING : COLOR_GOLD_ACCENT, HOURGLASS);
    _register_time_label(pill->findChild<QLabel *>(QStringLiteral("PillText")), event, pill);
    m_tracked_time_nodes.back().glyph_on_pill = true;
    return pill;
}

void LiveOpsUI::ensure_timer() {
    // Before the main screen is shown the entry waits: a later
    // registration makes the timer.
    if (m_timer_node || !main_is_shown())
        return;
    auto *timer = new QTimer(m_main_widget.data());
    timer->setObjectName(QStringLiteral("LiveOpsCountdownTimer"));
    timer->setInterval(TIME_TICK_MSEC);
    connect(timer, &QTimer::timeout, this, &LiveOpsUI::_on_time_tick);
    timer->start();
    m_timer_node = timer;
}

void LiveOpsUI::_on_time_tick() {
    using C = ThemeRecord::ColourRole;
    using S = ThemeRecord::StyleRole;
    const double now = _get_current_server_unix();
    std::vector<TrackedTimeNode> kept;
    kept.reserve(m_tracked_time_nodes.size());
    for (TrackedTimeNode &entry : m_tracked_time_nodes) {
        QLabel *label = entry.label.data();
        // A label off screen even for a moment is dropped for good.
        if (!label || !label->isVisible())
            continue;
        const EventTimingInfo info = event_timing_info(entry.event, now);
        const QString text = entry.glyph_on_pill ? without_hourglass(info.text) : info.text;
        if (label->text() != text)
            label->setText(text);
        const QColor colour =
            info.is_upcoming ? COLOR_UPCOMING_TEXT : (info.is_ended ? COLOR_ENDED : COLOR_GOLD_ACCENT);
        if (entry.shown_text_colour != colour) {
            restyle(label, [label, &colour] { ControlTheme::set_colour(label, C::font_color, colour); });
            entry.shown_text_colour = colour;
        }
        QWidget *pill = entry.pill.data();
        if (pill && pill->isVisible() && entry.shown_badge_colour != info.badge_color) {
            restyle(pill,
                    [pill, &info] { ControlTheme::set_style(pill, S::panel, pill_style(info.badge_color)); });
            entry.shown_badge_colour = info.badge_color;
        }
        kept.push_back(std::move(entry));
    }
    m_tracked_time_nodes = std::move(kept);
}
