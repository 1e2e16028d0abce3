// The member page's member list: one card per member, the open card's
// action row, and promoting, expelling, handing over the leadership and
// setting a role.
#include "social/AllianceUI.h"

#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"
#include "social/AllianceRules.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QFrame>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace {

using S = ThemeRecord::StyleRole;

// Lower bound for a card's height, applied both to its size hints and to its height for a given
// width.
constexpr int CARD_MIN_HEIGHT = 64;
constexpr int NAME_TEXT_SIZE = 19;
constexpr int DETAIL_TEXT_SIZE = 15;
constexpr int RADIUS = 12;
const QColor PARCHMENT = Theme::rgb(0.95, 0.91, 0.81);
const QColor PARCHMENT_PRESSED = Theme::rgb(0.86, 0.79, 0.64);
const QColor OPEN_GOLD = Theme::rgb(0.98, 0.8, 0.35);
const QColor OPEN_GOLD_PRESSED = Theme::rgb(0.9, 0.7, 0.26);
const QColor ACTION_FILL = Theme::rgb(0.99, 0.9, 0.64);
const QColor FRAME = Theme::rgb(0.55, 0.36, 0.15);
const QColor ONLINE_GREEN = Theme::rgb(0.08, 0.5, 0.12);
const QColor SEEN_GREY = Theme::rgb(0.4, 0.38, 0.35);
// Used as the box's content margins and again as the margins of the card's layout; the text sits
// where the box expects it only while the two agree.
const QMargins CARD_INSIDE(12, 8, 12, 8);

// An open card loses its lower rounding because the action row follows directly below with the
// opposite corners rounded. Changing RADIUS or the frame width here without doing the same in the
// row would break the joined outline.
StyleBox card_box(const QColor &fill, bool open) {
    StyleBox box = StyleBox::flat(fill, FRAME, 2, RADIUS, CARD_INSIDE);
    // The open card and its action row read as one box.
    if (open)
        box.corner_radius = {RADIUS, RADIUS, 0, 0};
    return box;
}

// A member's card: the whole card is the button, as tall as its lines need.
class MemberCard : public QPushButton {
  public:
    // The card takes its width from the list, not from its texts, so a long name cannot push the
    // list wider.
    MemberCard(bool open, QWidget *parent = nullptr) : QPushButton(parent) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
        setCursor(Qt::PointingHandCursor);
        const StyleBox normal = card_box(open ? OPEN_GOLD : PARCHMENT, open);
        // Hover and focus are given the normal box on purpose, so only a press changes the look of
        // a closed or open card.
        ThemeRecord record;
        record.set_style(S::normal, normal);
        record.set_style(S::hover, normal);
        record.set_style(S::focus, normal);
        record.set_style(S::pressed, card_box(open ? OPEN_GOLD_PRESSED : PARCHMENT_PRESSED, open));
        // The open card is "on", so the night look lights it as it does
        // every control that is on.
        if (open) {
            // A checkable button flips its own state on a click. That does not matter here, since
            // the click also runs _toggle_member_expanded, and whether a card is open is decided
            // by the stored id and not by the button.
            setCheckable(true);
            setChecked(true);
            record.set_style(S::checked, normal);
        }
        ControlTheme::set_record(this, record);
    }

    // QPushButton sizes itself by its own text and icon and knows nothing of a layout placed on
    // it. This button has neither, so the hints are taken from the layout.
    QSize sizeHint() const override { return fitted(layout() ? layout()->totalSizeHint() : QSize()); }
    QSize minimumSizeHint() const override {
        return fitted(layout() ? layout()->totalMinimumSize() : QSize());
    }
    // True as soon as something in the layout wraps, as the name line does; the list then asks
    // heightForWidth instead of relying on the hint.
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    // A wrapped name makes the card taller at narrow widths. A layout height of 50 still gives 64,
    // while 90 gives 90; with no layout the minimum holds.
    int heightForWidth(int width) const override {
        return std::max(CARD_MIN_HEIGHT, layout() ? layout()->totalHeightForWidth(width) : 0);
    }

  private:
    // Raises the height only and leaves the width as the layout gave it. Without a layout the
    // invalid size passes through, giving width -1 and height 64.
    static QSize fitted(QSize inner) {
        return QSize(inner.width(), std::max(CARD_MIN_HEIGHT, inner.height()));
    }
};

// A line of the card; presses go through it to the card.
QLabel *card_line(const QString &text, int size, bool wrap) {
    QLabel *label = wrap ? new WrapLabel : new QLabel;
    // Member names are shown as typed; Qt's automatic format could otherwise read markup in them.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(wrap);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    Typography::set_text_size(label, size);
    return label;
}

} // namespace

QString AllianceUI::_format_last_seen(qint64 last_seen_unix, qint64 now_unix) {
    return AllianceViews::format_last_seen(last_seen_unix, now_unix);
}

// Fills the layout that _build_section_body installed on m_section_body. The entries keep the
// order in which AllianceViews::members returns them.
void AllianceUI::_build_members_section(const Json &alliance) {
    auto *body = qobject_cast<QVBoxLayout *>(m_section_body->layout());
    // The viewer's rank comes from the game manager, not from the list, and is worked out once for
    // all entries.
    const int viewer_rank = AllianceRules::role_rank(m_context.game_manager().get_player_alliance_role());
    auto *rows_body = new QWidget;
    rows_body->setObjectName(QStringLiteral("AllianceMemberRows"));
    auto *rows = new QVBoxLayout(rows_body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    for (const AllianceViews::Member &member : AllianceViews::members(alliance))
        rows->addWidget(_build_member_entry(member, viewer_rank));
    // Keeps a short list at the top instead of spreading the cards over the height.
    rows->addStretch(1);
    body->addWidget(
        MobileScroll::new_see_through_list(rows_body, QStringLiteral("AllianceMemberList"), LIST_DEAD_ZONE),
        1);
}

QWidget *AllianceUI::_build_member_entry(const AllianceViews::Member &member, int viewer_rank) {
    // An empty stored id means that no card is open. Without the first test, a member whose id is
    // empty would count as open in that state.
    const bool open = !_expanded_member_id.isEmpty() && member.id == _expanded_member_id;
    auto *entry = new QWidget;
    entry->setObjectName(QStringLiteral("AllianceMemberEntry"));
    auto *stack = new QVBoxLayout(entry);
    stack->setContentsMargins(0, 0, 0, 0);
    // No gap, so the open card and its action row touch and look like one box.
    stack->setSpacing(0);

    auto *card = new MemberCard(open);
    card->setObjectName(QStringLiteral("AllianceMemberCard"));
    card->setProperty("member_id", member.id);
    auto *line = new QHBoxLayout(card);
    line->setDirection(QBoxLayout::RightToLeft);
    line->setContentsMargins(CARD_INSIDE);
    line->setSpacing(10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Only the name wraps; role, last seen time and power each stay on one line.
    QLabel *name = card_line(member.name, NAME_TEXT_SIZE, true);
    name->setObjectName(QStringLiteral("AllianceMemberName"));
    Theme::set_text_colour(name, Theme::Role::text_dark_brown);
    texts->addWidget(name);
    QLabel *role = card_line(_role_name(member.role), DETAIL_TEXT_SIZE, false);
    role->setObjectName(QStringLiteral("AllianceMemberRole"));
    Theme::set_text_colour(role, Theme::Role::text_brown);
    texts->addWidget(role);
    // Formed at the build; the text ages only with the next rebuild.
    QLabel *seen = card_line(
        member.online ? QStringLiteral("آنلاین")
                      : _format_last_seen(member.last_seen_unix, QDateTime::currentSecsSinceEpoch()),
        DETAIL_TEXT_SIZE, false);
    seen->setObjectName(QStringLiteral("AllianceMemberSeen"));
    Theme::set_text_colour(seen, member.online ? ONLINE_GREEN : SEEN_GREY);
    texts->addWidget(seen);
    // The texts take all spare width, and the power keeps just what its figure needs at the other
    // end.
    line->addLayout(texts, 1);
    QLabel *power =
        card_line(GameManager::format_resource_amount(double(member.power)), NAME_TEXT_SIZE, false);
    power->setObjectName(QStringLiteral("AllianceMemberPower"));
    Theme::set_text_colour(power, Theme::Role::text_dark_brown);
    line->addWidget(power, 0, Qt::AlignVCenter);
    // The handler needs its own copy, since member is a reference that ends with the build.
    const QString id = member.id;
    connect(card, &QPushButton::clicked, this, [this, id] { _toggle_member_expanded(id); });
    stack->addWidget(card);
    if (open)
        stack->addWidget(_build_member_action_row(member, viewer_rank));
    return entry;
}

// Builds the buttons by right: details for everyone, expelling for a viewer of higher rank, and
// promoting only when that viewer is also the leader. The handlers carry copies of the id, role
// and name as they were at this build.
QWidget *AllianceUI::_build_member_action_row(const AllianceViews::Member &member, int viewer_rank) {
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("AllianceMemberActions"));
    StyleBox box = StyleBox::flat(ACTION_FILL, FRAME, 2, RADIUS, QMargins(10, 8, 10, 8));
    // The card's lower border already draws the line between the two; a top border here would
    // double it.
    box.border_width.setTop(0);
    box.corner_radius = {0, 0, RADIUS, RADIUS};
    ControlTheme::set_style(row, S::panel, box);
    // On a phone the three words do not fit side by side: one under another.
    auto *line = new QBoxLayout(m_compact ? QBoxLayout::TopToBottom : QBoxLayout::RightToLeft, row);
    line->setSpacing(m_compact ? 6 : 8);
    // Creates, styles and adds one button and returns it, so that the caller can connect it in the
    // same statement. The equal stretch shares the row among however many buttons are added.
    const auto add = [&](const char *name, const QString &text, ButtonLook look) {
        auto *button = new QPushButton(text, row);
        button->setObjectName(QLatin1StringView(name));
        button->setMinimumHeight(42);
        // The width shared, but never below what the word needs.
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        _style_button(button, look);
        line->addWidget(button, 1);
        return button;
    };
    const QString id = member.id;
    const QString role = member.role;
    const QString name = member.name;
    connect(add("AllianceMemberDetails", QStringLiteral("جزئیات"), ButtonLook::plain), &QPushButton::clicked,
            this, [this, id] { _open_member_profile(id); });
    // Only over a lower rank; equal and higher ranks, the viewer's own card
    // among them, offer the profile alone.
    if (viewer_rank > AllianceRules::role_rank(role)) {
        // Rank alone is not enough for promoting: a viewer who outranks the member without being
        // the leader gets the expel button but not this one.
        if (m_context.game_manager().get_player_alliance_role() == u"leader")
            connect(add("AllianceMemberPromote", QStringLiteral("ارتقا"), ButtonLook::plain),
                    &QPushButton::clicked, this,
                    [this, id, role, name] { _confirm_promote_member(id, role, name); });
        connect(add("AllianceMemberKick", QStringLiteral("بیرون انداختن"), ButtonLook::destructive),
                &QPushButton::clicked, this, [this, id, name] { _confirm_kick_member(id, name); });
    }
    return row;
}

// One stored id means opening a card closes the one before. With "a" open, a press on "a" stores
// an empty id and closes it, while a press on "b" stores "b". The refresh makes the change
// visible.
void AllianceUI::_toggle_member_expanded(const QString &member_id) {
    _expanded_member_id = _expanded_member_id == member_id ? QString() : member_id;
    _refresh();
}

// The role travels with the id because _promote_member chooses between two different requests by
// it. Nothing is sent until the dialog is confirmed.
void AllianceUI::_confirm_promote_member(const QString &member_id, const QString &member_role,
                                         const QString &member_name) {
    _show_confirm_dialog(
        QStringLiteral("آیا مطمئن هستید که می‌خواهید %1 را ارتقا دهید؟")
            .arg(member_name),
        [this, member_id, member_role] { _promote_member(member_id, member_role); });
}

// The name serves the question only; the request goes by the id.
void AllianceUI::_confirm_kick_member(const QString &member_id, const QString &member_name) {
    _show_confirm_dialog(
        QStringLiteral(
            "آیا مطمئن هستید که می‌خواهید %1 را از اتحاد اخراج "
            "کنید؟")
            .arg(member_name),
        [this, member_id] { _kick_member(member_id); });
}

// An officer or deputy has no further step but the top, so promoting one hands over the
// leadership. Any other role becomes officer. No guard is needed here, as nothing of the page is
// touched after the wait and the called coroutines keep their own.
QCoro::Task<> AllianceUI::_promote_member(QString member_id, QString member_role) {
    if (member_role == u"officer" || member_role == u"deputy")
        co_await _transfer_leadership(member_id);
    else
        co_await _change_member_role(member_id, QStringLiteral("officer"));
}

// Takes its id by value, because the dialog's handler may be gone before the answer arrives. If
// the page has been closed meanwhile, the answer is dropped without a message.
QCoro::Task<> AllianceUI::_kick_member(QString member_id) {
    QPointer<AllianceUI> self(this);
    const ApiResult answer = co_await m_context.online_client().kick_alliance_member(member_id);
    if (self)
        _apply_alliance_response(answer, QStringLiteral("عضو از اتحاد اخراج شد."));
}

// Follows the same pattern as expelling: one request, then the shared handling of the answer if
// the page still exists.
QCoro::Task<> AllianceUI::_transfer_leadership(QString member_id) {
    QPointer<AllianceUI> self(this);
    const ApiResult answer = co_await m_context.online_client().transfer_alliance_leadership(member_id);
    if (self)
        _apply_alliance_response(answer, QStringLiteral("رهبری اتحاد واگذار شد."));
}

// Signed out, the role is changed in the local game state at once, with no wait and so no guard.
// Signed in, the server decides: a success takes over the alliance from the answer without a
// message, a failure shows the error, and both end in a refresh.
QCoro::Task<> AllianceUI::_change_member_role(QString member_id, QString role) {
    if (!m_context.is_authenticated()) {
        // The local rules refuse quietly what they do not allow.
        m_context.game_manager().set_alliance_member_role(member_id, role);
        _refresh();
        co_return;
    }
    QPointer<AllianceUI> self(this);
    const ApiResult answer = co_await m_context.online_client().set_alliance_role(member_id, role);
    if (!self)
        co_return;
    if (answer.ok)
        _take_answer_alliance(answer);
    else
        _show_status(answer.error.isEmpty() ? QStringLiteral("تغییر نقش انجام نشد.") : answer.error, false);
    _refresh();
}
