// The reports mode of the mail page: one card per report, newest first, in
// the order the state holds them.
#include "kit/ListLabels.h"
#include "kit/MainContext.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"
#include "mail/CardClock.h"
#include "mail/Envelope.h"
#include "mail/MailTab.h"
#include "mail/ReportCard.h"
#include "mail/ReportCardMiddle.h"
#include "mail/ReportCardText.h"
#include "online/OnlineClient.h"
#include "state/GameManager.h"
#include "state/codec/WorldCodecs.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cmath>

#include <nlohmann/json.hpp>

namespace {

// The look is chosen from the unread flag at the moment the card is made. Both looks share their
// margins and differ in fill, border and shadow.
ThemeRecord card_record(bool unread) {
    StyleBox box = unread ? StyleBox::flat(Theme::rgb(0.98, 0.93, 0.8), Theme::colour(Theme::Role::gold), 2,
                                           12, QMargins(12, 8, 12, 8))
                          : StyleBox::flat(Theme::rgb(0.86, 0.78, 0.62), Theme::rgb(0.5, 0.35, 0.18), 1, 12,
                                           QMargins(12, 8, 12, 8));
    box.shadow_color = QColor(0, 0, 0, unread ? 80 : 40);
    box.shadow_size = unread ? 5 : 2;
    box.shadow_offset = QPoint(0, unread ? 3 : 1);
    ThemeRecord record;
    record.set_style(ThemeRecord::StyleRole::panel, box);
    return record;
}

QLabel *outcome_pill(const ReportOutcomeBadge &badge, QWidget *parent) {
    auto *pill = new QLabel(badge.text, parent);
    pill->setObjectName(QStringLiteral("ReportOutcomeBadge"));
    pill->setAlignment(Qt::AlignCenter);
    // Mouse events pass through the pill, so a tap on the badge reaches the card and opens the
    // report like a tap beside it.
    pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    ThemeRecord record;
    record.set_style(ThemeRecord::StyleRole::panel,
                     StyleBox::flat(badge.colour, badge.colour.darker(130), 1, 10, QMargins(10, 2, 10, 2)));
    record.set_colour(ThemeRecord::ColourRole::font_color, QColor(Qt::white));
    ControlTheme::set_record(pill, record);
    Typography::set_text_size(pill, 18);
    // The face's tall line needs more than the box's margins give.
    pill->setMinimumHeight(32);
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

ThemeRecord name_button_record() {
    using S = ThemeRecord::StyleRole;
    using C = ThemeRecord::ColourRole;
    ThemeRecord record;
    const StyleBox flat = StyleBox::flat(QColor(0, 0, 0, 0), QColor(0, 0, 0, 0), 0, 6, QMargins(4, 0, 4, 0));
    StyleBox pressed = flat;
    pressed.bg_color = QColor(0, 0, 0, 25);
    // Hover and focus get the same clear box as the normal state; hovering shows in the text
    // colour, and pressing adds a faint dark fill.
    for (S role : {S::normal, S::hover, S::focus})
        record.set_style(role, flat);
    record.set_style(S::pressed, pressed);
    record.set_colour(C::font_color, Theme::colour(Theme::Role::text_dark_brown));
    record.set_colour(C::font_hover_color, Theme::colour(Theme::Role::gold_dark));
    record.set_colour(C::font_pressed_color, Theme::colour(Theme::Role::gold_dark));
    return record;
}

} // namespace

void MailTab::_build_battle_reports() {
    QWidget *body = mail_body();
    GameManager &gm = m_context.game_manager();
    if (!body || !body->layout())
        return;
    // A missing state and an empty list end alike, in the label that says no report has arrived.
    const std::vector<BattleReport> *reports = gm.state ? &gm.state->battle_reports : nullptr;
    if (!reports || reports->empty()) {
        QLabel *empty = _create_empty_army_label(QStringLiteral("هنوز گزارش نبردی دریافت نشده است."));
        empty->setParent(body);
        body->layout()->addWidget(empty);
        return;
    }
    // The index becomes the card's identity when its report has no id, so it must be the place in
    // battle_reports itself, not a running count of the cards drawn.
    for (int index = 0; index < static_cast<int>(reports->size()); ++index)
        _add_report_card((*reports)[static_cast<size_t>(index)], index);
}

void MailTab::_add_report_card(const BattleReport &report, int index) {
    QWidget *body = mail_body();
    auto *card = new ReportCard(report.id, index, body);
    ControlTheme::set_record(card, card_record(report.unread));
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    card->setMinimumHeight(76);
    auto *row = new QHBoxLayout(card);
    row->setDirection(QBoxLayout::RightToLeft);
    row->setSpacing(12);

    auto *envelope = new Envelope(m_context, report.unread, card);
    envelope->setObjectName(QStringLiteral("ReportEnvelope"));
    row->addWidget(envelope, 0, Qt::AlignVCenter);

    QLabel *pill = outcome_pill(report_outcome_badge(report), card);

    auto *name = new QPushButton(report_name_button_text(report), card);
    name->setObjectName(QStringLiteral("ReportNameButton"));
    name->setFocusPolicy(Qt::NoFocus);
    name->setCursor(Qt::PointingHandCursor);
    name->setToolTip(QStringLiteral("مشاهده پروفایل ") + report_shown_name(report));
    ControlTheme::set_record(name, name_button_record());
    if (m_context.bold_loaded)
        name->setFont(m_context.font_afsaneh);
    Typography::set_text_size(name, 21);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    card->watch_name_button(name);
    // The QPointer turns null once the card is deleted, so the slot cannot follow a dangling
    // pointer.
    QPointer<ReportCard> guarded(card);
    connect(name, &QPushButton::clicked, this, [this, guarded] {
        if (guarded)
            _open_report_target_profile(guarded);
    });
    // ReportCardMiddle makes itself the parent of the pill and the button, replacing the card they
    // were created under. The stretch of 1 gives it the width left between the envelope and the
    // clock.
    row->addWidget(new ReportCardMiddle(pill, name, card), 1);

    row->addWidget(make_card_clock(card, report.time, QStringLiteral("Report"), 20), 0, Qt::AlignVCenter);

    card->on_input = [this](QEvent *event, ReportCard *target) {
        return _on_battle_report_card_input(event, target);
    };
    body->layout()->addWidget(card);
}

bool MailTab::_on_battle_report_card_input(QEvent *event, ReportCard *card) {
    if (!event || !card)
        return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    // Global positions measure how far the pointer itself travelled; local ones would also shift
    // if the card scrolled beneath it.
    const QPointF at = mouse->globalPosition();
    if (event->type() == QEvent::MouseButtonPress) {
        card->tap_press_pos = at;
        // Using the press makes the card accept it, and Qt then sends the matching release here
        // rather than to a parent widget.
        return true;
    }
    // A release without a recorded press is measured against itself, which gives a distance of 0.
    // The reset keeps one press from serving two releases.
    const QPointF pressed_at = card->tap_press_pos.value_or(at);
    card->tap_press_pos.reset();
    const QPointF moved = at - pressed_at;
    if (std::hypot(moved.x(), moved.y()) > ReportCard::CARD_TAP_DRAG_THRESHOLD_PX)
        return true;
    // The flag is spent by the release it blocks, so the next tap on the card opens the report
    // again.
    if (card->suppress_report_open) {
        card->suppress_report_open = false;
        return true;
    }
    _open_battle_report(card);
    return true;
}

// The returned pointer leads into the state's vector and holds only until that vector changes, so
// use it at once and do not keep it.
BattleReport *MailTab::report_of_card(const ReportCard *card) {
    GameManager &gm = m_context.game_manager();
    if (!card || !gm.state)
        return nullptr;
    std::vector<BattleReport> &reports = gm.state->battle_reports;
    if (!card->report_id().isEmpty()) {
        for (BattleReport &report : reports)
            if (report.id == card->report_id())
                return &report;
        return nullptr;
    }
    // The place is trusted only while the record there has no id either. If a merge has put a
    // report with an id at index 2, a card without an id made for index 2 gets null instead of
    // someone else's report.
    const int index = card->report_index();
    if (index < 0 || index >= static_cast<int>(reports.size()) ||
        !reports[static_cast<size_t>(index)].id.isEmpty())
        return nullptr;
    return &reports[static_cast<size_t>(index)];
}

void MailTab::_open_battle_report(ReportCard *card) {
    if (BattleReport *report = report_of_card(card))
        _show_battle_report_details(*report);
}

void MailTab::_open_report_target_profile(ReportCard *card) {
    BattleReport *report = report_of_card(card);
    m_context._block_followup_touch(260);
    if (card) {
        // The flag stays up until the zero timer fires, after the event now being handled, so a
        // release reaching the card within that event cannot open the report on top of the
        // profile. The card may be gone by then; the guarded pointer is null in that case and the
        // clearing does nothing.
        card->suppress_report_open = true;
        QPointer<ReportCard> guarded(card);
        QTimer::singleShot(0, this, [this, guarded] { _clear_report_card_suppression(guarded); });
    }
    if (!report)
        return;
    const QString id = report_other_side_id(*report);
    if (!id.isEmpty()) {
        // The task is not awaited: it runs up to its first suspension and then finishes on its
        // own.
        _open_player_profile_by_id(id);
        return;
    }
    const QString name = report_other_side_name(*report);
    if (name.isEmpty())
        return;
    // Without an id there is only the local search by name; the server is not asked.
    const std::optional<PlayerProfile> profile = m_context.game_manager().get_player_profile_by_name(name);
    if (!profile || !m_context.hooks.show_player_profile)
        return;
    nlohmann::ordered_json record;
    to_json(record, *profile);
    m_context.hooks.show_player_profile(record);
}

void MailTab::_clear_report_card_suppression(ReportCard *card) {
    if (card)
        card->suppress_report_open = false;
}

// The id is taken by value because the coroutine outlives the caller's local string: its frame
// needs a copy of its own across the co_await.
QCoro::Task<void> MailTab::_open_player_profile_by_id(QString player_id) {
    QPointer<MailTab> self(this);
    if (m_context.is_authenticated()) {
        const ApiResult result = co_await m_context.online_client().fetch_player_profile(player_id);
        // The page may be destroyed while the request is under way, so this check must come before
        // any member is touched again.
        if (!self)
            co_return;
        // A failed or empty answer falls through to the local record, so a signed-in player can
        // still see a profile when the request fails.
        if (result.ok && result.data_object().is_object() && !result.data_object().empty()) {
            if (m_context.hooks.show_player_profile)
                m_context.hooks.show_player_profile(result.data_object());
            co_return;
        }
    }
    const std::optional<PlayerProfile> profile = m_context.game_manager().get_player_profile(player_id);
    if (!profile || !m_context.hooks.show_player_profile)
        co_return;
    // The hook takes JSON, so the local profile is converted to the form in which a server record
    // is handed over.
    nlohmann::ordered_json record;
    to_json(record, *profile);
    m_context.hooks.show_player_profile(record);
}
