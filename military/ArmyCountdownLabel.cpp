/*
 * Shows one countdown line of an army card and rewrites its text only when a figure in it has
 * changed. A static maker fixes the kind and stores what that kind needs, and update_countdown
 * then works out the seconds left and picks the matching text from ArmyListRules. The text stays
 * empty until the first update.
 */
#include "military/ArmyCountdownLabel.h"

#include "kit/Theme.h"
#include "kit/Typography.h"
#include "military/ArmyListRules.h"

#include <cmath>

ArmyCountdownLabel::ArmyCountdownLabel(Kind kind) : m_kind(kind) {
    setObjectName(QStringLiteral("ArmyCountdownLabel"));
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setWordWrap(true);
    // The figures read from the right like the rest of the card.
    setLayoutDirection(Qt::RightToLeft);
    // Qt mirrors AlignRight to the left in a right-to-left layout; AlignAbsolute keeps it on the
    // right.
    setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    Typography::set_text_size(this, 18);
    Theme::set_text_colour(this, Theme::colour(Theme::Role::ink));
}

ArmyCountdownLabel *ArmyCountdownLabel::outgoing(std::shared_ptr<const ArmyMovement> army) {
    // Made without a parent: whoever calls this has to put the label into a layout or own it
    // otherwise.
    auto *label = new ArmyCountdownLabel(Kind::outgoing);
    label->m_army = std::move(army);
    return label;
}

ArmyCountdownLabel *ArmyCountdownLabel::incoming(qint64 arrival_time, double distance, double slowest_speed) {
    auto *label = new ArmyCountdownLabel(Kind::incoming);
    label->m_arrival_time = arrival_time;
    label->m_distance = distance;
    label->m_slowest_speed = slowest_speed;
    return label;
}

ArmyCountdownLabel *ArmyCountdownLabel::support(qint64 arrival_time) {
    auto *label = new ArmyCountdownLabel(Kind::support);
    label->m_arrival_time = arrival_time;
    return label;
}

void ArmyCountdownLabel::update_countdown(bool signed_in, qint64 now_msec) {
    using namespace ArmyListRules;
    if (m_kind == Kind::outgoing) {
        // The record is dereferenced further down, so an outgoing line without one has to leave
        // here.
        if (!m_army)
            return;
        // Read from the record again at each update, so a changed distance or speed shows as well
        // as the time.
        m_distance = m_army->distance;
        m_slowest_speed = m_army->slowest_speed;
    }
    const qint64 remaining = m_kind == Kind::outgoing ? outgoing_remaining(*m_army, signed_in, now_msec)
                                                      : arrival_remaining(m_arrival_time, now_msec);
    // Most frames the second has not turned: the label is left untouched. A
    // broken figure shows its default, and compares equal to itself as that.
    const Shown shown{remaining, std::isfinite(m_distance) ? m_distance : 0.0,
                      std::isfinite(m_slowest_speed) ? m_slowest_speed : 1.0};
    // Before the first update m_shown holds nothing, so the first call always writes the text.
    if (m_shown && *m_shown == shown)
        return;
    m_shown = shown;
    switch (m_kind) {
    case Kind::outgoing:
        setText(outgoing_line(remaining, shown.distance, shown.slowest_speed));
        break;
    case Kind::incoming:
        setText(incoming_line(remaining, shown.distance, shown.slowest_speed));
        break;
    case Kind::support:
        setText(support_line(remaining));
        break;
    }
}
