// The member page's overview: the alliance's card with its emblem, name,
// the viewer's role, its figures, notices and branch relations, and the
// button that leaves it; the rank lookup and leaving.
#include "social/AllianceUI.h"

#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/PictureCache.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"
#include "social/AllianceRules.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace {

constexpr int BADGE_SIZE = 96;
constexpr int COMPACT_BADGE_SIZE = 72;
constexpr int NAME_TEXT_SIZE = 26;
constexpr int COMPACT_NAME_TEXT_SIZE = 22;
constexpr int ROW_TEXT_SIZE = 18;
// A translucent brown; the divider's StyleBox further down takes it for both of its colours.
const QColor DIVIDER = Theme::rgb(0.55, 0.36, 0.15, 0.6);

// The leader's emblem: a picture that answers a primary press.
class PressableBadge : public TextureRect {
  public:
    // An empty function is allowed here: the press handler tests it before calling, so the picture
    // then swallows the press and does nothing more.
    PressableBadge(std::function<void()> on_press, QWidget *parent = nullptr)
        : TextureRect(parent), m_on_press(std::move(on_press)) {
        setCursor(Qt::PointingHandCursor);
        // Inside the scrolling card a tap on it still reaches it.
        setProperty(MobileScroll::INTERACTIVE_TEXTURE_MARK, true);
    }

  protected:
    // The left button acts as soon as it goes down, without waiting for the release. Accepting the
    // event keeps it from travelling on to the parent widgets, while other buttons get the plain
    // picture's handling.
    void mousePressEvent(QMouseEvent *event) override {
        if (event->button() != Qt::LeftButton) {
            TextureRect::mousePressEvent(event);
            return;
        }
        event->accept();
        if (m_on_press)
            m_on_press();
    }

  private:
    std::function<void()> m_on_press;
};

// The plain format is set before the text, so a name holding something like "<b>" is shown as
// typed and not read as markup. The label has no parent yet; the layout it is added to gives it
// one.
QLabel *row_label(const QString &text, Theme::Role colour) {
    auto *label = new WrapLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    Typography::set_text_size(label, ROW_TEXT_SIZE);
    Theme::set_text_colour(label, colour);
    return label;
}

} // namespace

// Builds the whole section from one reading of the record and keeps no pointers to its labels, so
// a later change shows up through another build. It expects the section body to have a QVBoxLayout
// already: for any other layout the cast yields null, and the last step adds to it.
void AllianceUI::_build_overview_section(const Json &alliance) {
    auto *body = qobject_cast<QVBoxLayout *>(m_section_body->layout());
    const AllianceViews::Overview view = AllianceViews::overview(alliance);
    // Started and not awaited, so the build goes on with whatever rank is stored. When a rank
    // arrives later, the coroutine calls _refresh() to have it shown.
    _maybe_fetch_alliance_rank(view.id);

    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("AllianceOverviewCard"));
    _style_panel(card);
    auto *column = new QVBoxLayout(card);
    column->setSpacing(10);

    // The header: the emblem at the right, the name and the role beside it.
    auto *header = new QHBoxLayout;
    header->setDirection(QBoxLayout::RightToLeft);
    header->setSpacing(12);
    // Compared with the role itself and not read from AllianceRules::rights_of(). A change to who
    // may alter the emblem therefore has to be made both here and in change_emblem.
    const bool leader = m_context.game_manager().get_player_alliance_role() == u"leader";
    // Shared by the picture and the button under it. It captures only this, so nothing local to
    // the build has to outlive it, and it does nothing without a picker callback or a shown
    // record. The shared_ptr keeps the record alive until the picker call returns.
    const auto open_picker = [this] {
        if (!open_emblem_picker)
            return;
        // The record as it is at the press, not as this build saw it.
        if (const std::shared_ptr<AllianceRecord> shown = _shown_alliance())
            open_emblem_picker(_alliance_payload(*shown));
    };
    auto *emblem_column = new QVBoxLayout;
    emblem_column->setSpacing(4);
    TextureRect *badge = leader ? new PressableBadge(open_picker) : new TextureRect;
    badge->setObjectName(QStringLiteral("AllianceEmblem"));
    const int badge_size = m_compact ? COMPACT_BADGE_SIZE : BADGE_SIZE;
    badge->setFixedSize(badge_size, badge_size);
    const QString emblem = _alliance_emblem_path(view.emblem);
    badge->set_texture(PictureCache::load(emblem));
    // The path also stays on the widget as a dynamic property, so the picture in use can be told
    // without comparing textures.
    badge->setProperty("emblem_path", emblem);
    emblem_column->addWidget(badge, 0, Qt::AlignHCenter);
    if (leader) {
        badge->setToolTip(QStringLiteral("کلیک برای تغییر نماد اتحاد"));
        auto *change = new QPushButton(QStringLiteral("تغییر نماد"));
        change->setObjectName(QStringLiteral("AllianceEmblemChange"));
        change->setMinimumHeight(36);
        _style_button(change);
        connect(change, &QPushButton::clicked, this, open_picker);
        emblem_column->addWidget(change, 0, Qt::AlignHCenter);
    }
    // Holds the emblem and its button at the top when the names beside them grow taller.
    emblem_column->addStretch(1);
    header->addLayout(emblem_column);

    auto *names = new QVBoxLayout;
    names->setSpacing(4);
    auto *name = new WrapLabel;
    name->setObjectName(QStringLiteral("AllianceOverviewName"));
    name->setTextFormat(Qt::PlainText);
    // Both values go into one arg() call, which fills the markers in a single pass. A name "A%2"
    // with the tag "XY" gives "A%2 [XY]"; two chained calls would fill the marker inside the name
    // as well and give "AXY [XY]".
    name->setText(QStringLiteral("%1 [%2]").arg(view.name, view.tag));
    name->setWordWrap(true);
    Typography::set_text_size(name, m_compact ? COMPACT_NAME_TEXT_SIZE : NAME_TEXT_SIZE);
    Theme::set_text_colour(name, Theme::Role::text_dark_brown);
    m_context._apply_heading_font(name);
    names->addWidget(name);
    QLabel *role = row_label(QStringLiteral("نقش شما: ") +
                                 _role_name(m_context.game_manager().get_player_alliance_role()),
                             Theme::Role::text_brown);
    role->setObjectName(QStringLiteral("AllianceOverviewRole"));
    names->addWidget(role);
    names->addStretch(1);
    // The stretch hands the names all the width the emblem leaves, which is what long names wrap
    // within.
    header->addLayout(names, 1);
    column->addLayout(header);

    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("AllianceOverviewDivider"));
    divider->setFixedHeight(2);
    ControlTheme::set_style(divider, ThemeRecord::StyleRole::panel, StyleBox::flat(DIVIDER, DIVIDER, 0, 1));
    column->addWidget(divider);

    // The stored rank counts only together with the id it was fetched for, so a rank kept from one
    // alliance is never shown for another. Until a matching one above 0 is stored, the row shows
    // the waiting text.
    const bool ranked = _alliance_rank_for_id == view.id && _alliance_rank > 0;
    // Each entry gives a row's object name, caption and value, in display order. The counts become
    // strings first because the arg() that fills several markers at once takes strings: 12 members
    // of 50 read "12 / 50" before the word for members.
    const struct {
        const char *name;
        QString label;
        QString value;
    } rows[] = {
        {"AllianceCapacityRow", QStringLiteral("ظرفیت اتحاد"),
         QStringLiteral("%1 / %2 عضو")
             .arg(QString::number(view.member_count), QString::number(view.member_capacity))},
        {"AllianceXpRow", QStringLiteral("تجربه اتحاد"),
         GameManager::format_resource_amount(double(view.ranking_xp))},
        {"AllianceRankRow", QStringLiteral("رتبه اتحاد"),
         ranked ? QStringLiteral("#%1").arg(_alliance_rank) : QStringLiteral("در حال محاسبه...")},
    };
    for (const auto &row : rows) {
        QWidget *line = _overview_stat_row(row.label, row.value);
        line->setObjectName(QLatin1StringView(row.name));
        column->addWidget(line);
    }

    // The notices, each only when it has something to say.
    const auto notice = [&](const char *object_name, const QString &text) {
        // Lines are appended straight to the card, so the order of the calls below is the order on
        // the page.
        QLabel *label = _message(text);
        label->setObjectName(QLatin1StringView(object_name));
        column->addWidget(label);
    };
    if (!view.description.isEmpty())
        notice("AllianceDescription", view.description);
    if (!view.announcement.isEmpty())
        notice("AllianceAnnouncement", QStringLiteral("اعلان: ") + view.announcement);
    if (view.parent_alliance)
        notice("AllianceParentLine",
               QStringLiteral("شعبه %1 اتحاد %2")
                   .arg(QString::number(view.parent_alliance->branch_number), view.parent_alliance->name));
    // All branch lines carry the same object name, so a lookup by that name has to expect several
    // labels, or none.
    for (const AllianceViews::Branch &branch : view.branches)
        notice("AllianceBranchLine",
               QStringLiteral("شعبه %1: %2").arg(QString::number(branch.number), branch.name));

    auto *leave = new QPushButton(QStringLiteral("خروج از اتحاد"));
    leave->setObjectName(QStringLiteral("AllianceLeaveButton"));
    leave->setMinimumSize(180, 46);
    _style_button(leave, ButtonLook::destructive);
    connect(leave, &QPushButton::clicked, this, [this] { _leave_alliance(); });
    column->addSpacing(4);
    column->addWidget(leave, 0, Qt::AlignHCenter);

    // The card sits in a holder with a stretch below it, so in a tall window it keeps its own
    // height instead of being pulled down the whole page.
    auto *holder = new QWidget;
    auto *holder_column = new QVBoxLayout(holder);
    holder_column->setContentsMargins(0, 0, 0, 0);
    holder_column->addWidget(card);
    holder_column->addStretch(1);
    body->addWidget(
        MobileScroll::new_see_through_list(holder, QStringLiteral("AllianceOverviewScroll"), LIST_DEAD_ZONE),
        1);
}

QWidget *AllianceUI::_overview_stat_row(const QString &label_text, const QString &value_text) {
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setDirection(QBoxLayout::RightToLeft);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    QLabel *label = row_label(label_text, Theme::Role::text_brown);
    label->setObjectName(QStringLiteral("AllianceStatLabel"));
    line->addWidget(label, 1);
    QLabel *value = row_label(value_text, Theme::Role::text_dark_brown);
    value->setObjectName(QStringLiteral("AllianceStatValue"));
    // row_label() turns wrapping on. It goes off again here so that a figure like "12 / 50" stays
    // on one line, and the caption, which has the stretch, wraps instead.
    value->setWordWrap(false);
    line->addWidget(value, 0);
    return row;
}

// The id is taken by value because the coroutine's frame must own it: the view it came from is
// gone once the build returns, long before the answer.
QCoro::Task<> AllianceUI::_maybe_fetch_alliance_rank(QString alliance_id) {
    if (!m_context.is_authenticated() || alliance_id.isEmpty())
        co_return;
    // This also ends the cycle with the build: storing a rank calls _refresh(), the new overview
    // calls this method again, and that call stops here.
    if (_alliance_rank_for_id == alliance_id && _alliance_rank > 0)
        co_return;
    // Nothing guards against overlap: every build while the rank is missing
    // asks again, and the later builds see the rank and ask no more.
    QPointer<AllianceUI> self(this);
    const ApiResult answer =
        co_await m_context.online_client().fetch_rankings(QStringLiteral("alliance"), 100, 0);
    // The panel may have been destroyed during the wait, so self is tested before any member is
    // touched. A failed request leaves the stored rank as it was and reports nothing.
    if (!self || !answer.ok)
        co_return;
    const std::optional<qint64> rank = AllianceViews::rank_in(answer.array_at("entries"), alliance_id);
    if (!rank)
        co_return;
    // Held to the int range before narrowing: a rank of 3000000000 is stored as 2147483647 instead
    // of wrapping to a negative number, which would read as no rank.
    _alliance_rank = int(std::min<qint64>(*rank, std::numeric_limits<int>::max()));
    // Stored with the id that was asked for. If the player changed alliance during the wait, the
    // ids differ and the build ignores this rank.
    _alliance_rank_for_id = alliance_id;
    // In another section there is nothing to redraw; the next overview build reads the stored
    // rank.
    if (current_section == u"overview")
        _refresh();
}

// Signed out, the local game state does the leaving and supplies the message. Signed in, the
// server decides first, and the local records change only after it agrees.
QCoro::Task<> AllianceUI::_leave_alliance() {
    QPointer<AllianceUI> self(this);
    GameManager &gm = m_context.game_manager();
    if (!m_context.is_authenticated()) {
        const ActionResult result = gm.leave_alliance();
        _show_status(result.message, result.ok);
        _refresh();
        co_return;
    }
    OnlineClient &client = m_context.online_client();
    const ApiResult answer = co_await client.leave_alliance();
    // gm and client are references obtained through this panel's context, so they are used again
    // only after this test.
    if (!self)
        co_return;
    if (answer.ok) {
        // An answer of a session since replaced leaves the new one's records alone.
        if (client.is_current_session(answer)) {
            // The session's record and the village's id and name are emptied together, so that
            // neither still names the alliance just left.
            client.set_alliance_state(Json::object());
            if (gm.state) {
                gm.state->village.alliance_id.clear();
                gm.state->village.alliance_name = QStringLiteral("بدون اتحاد");
            }
        }
        _show_status(QStringLiteral("از اتحاد خارج شدید."), true);
    } else {
        // The server's own text is preferred; the general sentence fills in when it sent none.
        _show_status(answer.error.isEmpty() ? QStringLiteral("خروج از اتحاد انجام نشد.") : answer.error,
                     false);
    }
    // Reached after a refusal too, so the page is redrawn from the records whatever the answer
    // was.
    _refresh();
}
