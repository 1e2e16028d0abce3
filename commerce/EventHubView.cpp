// The events hub's body: the featured banner, the section header and the
// event cards, which the missions hub's event tabs use alone too.
#include "commerce/EventHubOrder.h"
#include "commerce/LiveOpsUI.h"
#include "commerce/LiveOpsViewParts.h"

#include "kit/MainContext.h"
#include "kit/PictureCache.h"
#include "kit/Typography.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using S = ThemeRecord::StyleRole;
using namespace LiveOpsViewParts;

const QColor BANNER_SHADE = Theme::rgb(0.04, 0.03, 0.02, 0.7);
constexpr int BANNER_TITLE_SIZE = 28;
constexpr int BANNER_MIN_HEIGHT = 220;

// Keeps a child over the whole of its parent, less an inset on every side.
class FollowInside : public QObject {
  public:
    // The child is also the QObject parent of this filter, so the filter is deleted with the child
    // and needs no other owner.
    FollowInside(QWidget *parent, QWidget *child, int inset)
        : QObject(child), m_child(child), m_inset(inset) {
        parent->installEventFilter(this);
    }
    // The child is placed on a resize of the parent and not in the constructor, so it has no
    // proper geometry until the parent's first resize event. Returning false lets the parent
    // handle the event as well.
    bool eventFilter(QObject *watched, QEvent *event) override {
        // The cast holds because the filter is installed on a QWidget alone. A parent of 400 by
        // 220 with an inset of 3 puts the child at (3, 3) with a size of 394 by 214.
        if (event->type() == QEvent::Resize)
            m_child->setGeometry(
                static_cast<QWidget *>(watched)->rect().adjusted(m_inset, m_inset, -m_inset, -m_inset));
        return false;
    }

  private:
    // Not null-checked: it is the filter's QObject parent, so it lives at least as long as the
    // filter does.
    QWidget *m_child;
    int m_inset;
};

// An exact, case-sensitive match, the same test that event_hub_order and footer_choice make. It
// decides which callback a button gets, so the three places have to change together.
bool is_leaderboard(const LiveOpsEvent &event) {
    return event.template_name() == u"LEADERBOARD";
}

// beside_stretch goes on to fit_text_to_width. The banner passes true, since its button shares a
// row with a stretch; the cards put theirs straight into the column and keep the default.
QPushButton *action_button(const QString &text, QWidget *parent, bool beside_stretch = false) {
    auto *button = new QPushButton(text, parent);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The labels are long, and a card on a phone held upright is narrow.
    fit_text_to_width(button, beside_stretch);
    return button;
}

} // namespace

void LiveOpsUI::build_event_hub_view(QVBoxLayout *column, const std::vector<LiveOpsEvent> &events,
                                     const OpenEvent &open_event, const OpenLeaderboard &open_leaderboard) {
    if (!column)
        return;
    // This return also guarantees that ordered.front() below has an element to give.
    if (events.empty()) {
        column->addWidget(
            empty_text(QStringLiteral("در حال حاضر رویداد فعالی وجود ندارد."), COLOR_TEXT_MUTED));
        return;
    }
    // The clock is read once for the whole order. The banner and the cards ask for their timing
    // again by themselves while they are built.
    const std::vector<LiveOpsEvent> ordered = event_hub_order(events, _get_current_server_unix());
    column->addWidget(_build_featured_hero_banner(ordered.front(), open_event, open_leaderboard));

    auto *header = new QWidget;
    QHBoxLayout *row = rtl_row(header);
    QLabel *title = wrapped_label(QStringLiteral("رویدادها و چالش‌های امپراتوری"),
                                  COLOR_GOLD_BRIGHT);
    _apply_heading_font(title);
    row->addWidget(title, 1);
    // The count covers the whole list, ended events included, because the ordering drops none.
    row->addWidget(create_tag_pill(QStringLiteral("%1 رویداد در دسترس").arg(ordered.size()),
                                   COLOR_GOLD_ACCENT, QStringLiteral("⚡")));
    column->addWidget(header);

    // Starts at the first event again, so the featured one appears both in the banner and as a
    // card.
    for (const LiveOpsEvent &event : ordered)
        column->addWidget(_build_event_hub_card(event, open_event, open_leaderboard));
}

QFrame *LiveOpsUI::_build_featured_hero_banner(const LiveOpsEvent &event, const OpenEvent &open_event,
                                               const OpenLeaderboard &open_leaderboard) {
    // Made without a parent; the caller's addWidget gives it one and with it an owner.
    auto *banner = new QFrame;
    banner->setObjectName(QStringLiteral("FeaturedHeroBanner"));
    ControlTheme::set_style(banner, S::panel,
                            StyleBox::flat(COLOR_CARD_BG, COLOR_GOLD_ACCENT, 3, 14, QMargins(3, 3, 3, 3)));
    banner->setMinimumHeight(BANNER_MIN_HEIGHT);
    const QString picture_path = QString::fromLatin1(PATH_BANNER_HERO);
    // Where the picture is not packaged a null pixmap is passed on, and the CoverPicture is made
    // all the same.
    const QPixmap picture = asset_exists(picture_path) ? PictureCache::load(picture_path) : QPixmap();
    // The picture lies outside the layout, behind the texts, so the banner
    // grows with its wrapped texts as any card does.
    auto *ground = new CoverPicture(picture, BANNER_SHADE, banner);
    ground->setObjectName(QStringLiteral("BannerPicture"));
    // Puts the picture at the bottom of the banner's children, so the texts and the button added
    // later are painted over it.
    ground->lower();
    // The pointer is not kept because the filter belongs to the picture. The inset of 3 equals the
    // banner's border width, which leaves the border uncovered.
    new FollowInside(banner, ground, 3);

    QWidget *content = banner;
    QVBoxLayout *text_column = column(content, 10);
    text_column->setContentsMargins(21, 19, 21, 19);

    // Only the upcoming state is told apart for the status pill: an ended event, featured when no
    // other is left, gets the same pill as a running one.
    const EventTimingInfo timing = _get_event_timing_info(event);
    auto *pills = new QWidget;
    QHBoxLayout *pill_row = rtl_row(pills);
    // The status keeps the state the banner was built in; only the time
    // pill follows the countdown.
    pill_row->addWidget(
        timing.is_upcoming
            ? create_tag_pill(QStringLiteral("شروع به زودی"), COLOR_UPCOMING, QStringLiteral("⏳"))
            : create_tag_pill(QStringLiteral("رویداد ویژه فصل"), COLOR_DANGER, QStringLiteral("🔥")));
    QFrame *time_pill = create_time_pill(event);
    time_pill->setObjectName(QStringLiteral("BannerTimePill"));
    pill_row->addStretch(1);
    // Its own line: the countdown is long, and a phone has no room for it
    // beside the status.
    auto *time_row = new QWidget;
    QHBoxLayout *time_layout = rtl_row(time_row);
    time_layout->addWidget(time_pill);
    // The stretch takes the rest of the line, so the pill is not pulled to the full width of the
    // banner.
    time_layout->addStretch(1);
    text_column->addWidget(pills);
    text_column->addWidget(time_row);

    // The text of title_key is shown as it stands. Unlike the hub card, the banner goes straight
    // to a fixed title when it is empty and does not try the event id.
    const QString title_text =
        event.title_key().isEmpty() ? QStringLiteral("نبرد حماسی پادشاهی") : event.title_key();
    QLabel *title = wrapped_label(title_text, COLOR_GOLD_BRIGHT, BANNER_TITLE_SIZE);
    title->setObjectName(QStringLiteral("BannerTitle"));
    _apply_heading_font(title);
    text_column->addWidget(title);
    const QString description =
        event.description_key().isEmpty()
            ? QStringLiteral("با فتح مراحل مختلف و نبرد با دشمنان، جوایز باشکوه امپراتوری را از آن خود کنید!")
            : event.description_key();
    text_column->addWidget(wrapped_label(description, COLOR_TEXT_LIGHT));
    // Takes up the height left over when the texts are shorter than the banner's minimum, which
    // keeps the button at the bottom edge.
    text_column->addStretch(1);

    // Both branches below set it, so the shared naming and styling after them need no null check.
    QPushButton *button = nullptr;
    if (is_leaderboard(event)) {
        button =
            action_button(QStringLiteral("🏆 جدول رتبه‌بندی رویداد"), content, true);
        // Copied because the click comes long after this call: the event reference leads into the
        // local ordered list of build_event_hub_view, which is gone by then. The callback is
        // captured by value for the same reason.
        const QString event_id = event.event_id();
        QObject::connect(button, &QPushButton::clicked, button, [open_leaderboard, event_id] {
            if (open_leaderboard)
                open_leaderboard(event_id);
        });
    } else {
        button = action_button(QStringLiteral("⚔️ ورود به چالش و مشاهده جوایز"),
                               content, true);
        // Takes a copy of the whole event, so the challenge opens with the data the banner was
        // built from, even if the event list has changed since. With an empty callback the button
        // stays visible and a click does nothing.
        QObject::connect(button, &QPushButton::clicked, button, [open_event, event] {
            if (open_event)
                open_event(event);
        });
    }
    button->setObjectName(QStringLiteral("BannerButton"));
    apply_gold_button_style(button, true);
    auto *button_row = new QWidget;
    QHBoxLayout *buttons = rtl_row(button_row);
    buttons->addWidget(button);
    buttons->addStretch(1);
    text_column->addWidget(button_row);
    return banner;
}

QFrame *LiveOpsUI::_build_event_hub_card(const LiveOpsEvent &event, const OpenEvent &open_event,
                                         const OpenLeaderboard &open_leaderboard) {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("EventHubCard"));
    ControlTheme::set_style(card, S::panel, create_card_style(COLOR_CARD_BG, COLOR_CARD_BORDER, 2, 12, 14));
    QVBoxLayout *content = column(card, 10);
    content->setContentsMargins(14, 14, 14, 14);
    // Chosen once for the whole card: it sets the kind of pill and, further down, whether the card
    // shows a rank and score or a progress bar with rewards.
    const bool leaderboard = is_leaderboard(event);
    const EventTimingInfo timing = _get_event_timing_info(event);

    auto *header = new QWidget;
    QHBoxLayout *row = rtl_row(header);
    row->addWidget(leaderboard ? create_tag_pill(QStringLiteral("🏆 جدول رتبه‌بندی"),
                                                 COLOR_GOLD_ACCENT, QStringLiteral("👑"))
                               : create_tag_pill(QStringLiteral("🎯 چالش مرحله‌ای"),
                                                 COLOR_SUCCESS, QStringLiteral("\u2694\uFE0F")));
    // A second pill appears for upcoming events alone; running and ended ones are told apart by
    // the countdown text.
    if (timing.is_upcoming)
        row->addWidget(create_tag_pill(QStringLiteral("شروع به زودی"), COLOR_UPCOMING, QStringLiteral("⏳")));
    // Falls back in steps: the title, then the event id, then a general word, so the card never
    // has an empty heading.
    QString title_text = event.title_key();
    if (title_text.isEmpty())
        title_text = event.event_id();
    if (title_text.isEmpty())
        title_text = QStringLiteral("رویداد");
    row->addStretch(1);
    content->addWidget(header);
    // The title and the countdown on lines of their own: beside the pills a
    // phone held upright leaves the title a word per line and cuts the rest.
    QLabel *title = wrapped_label(title_text, COLOR_GOLD_BRIGHT);
    title->setObjectName(QStringLiteral("CardTitle"));
    _apply_heading_font(title);
    content->addWidget(title);
    // Wrapped: "22 روز و 3 ساعت" left is wider than a phone's card.
    QLabel *time = wrapped_label(timing.text, timing.is_upcoming ? COLOR_UPCOMING_TEXT : COLOR_TEXT_MUTED);
    time->setObjectName(QStringLiteral("CardTime"));
    _apply_app_font(time, timing.is_upcoming);
    content->addWidget(time);
    _register_time_label(time, event);

    // An empty description adds no label at all, so no blank line and no extra spacing is left in
    // the card. The banner shows a default text instead.
    if (!event.description_key().isEmpty())
        content->addWidget(wrapped_label(event.description_key(), COLOR_TEXT_LIGHT));

    // A player without a standing is shown with 0 points or 0 progress; both kinds of card read
    // this value.
    const std::optional<LiveOpsProgress> standing = event.progress();
    const qint64 progress = standing ? standing->progress() : 0;
    if (leaderboard) {
        auto *standing_row = new QWidget;
        QHBoxLayout *standing_layout = rtl_row(standing_row);
        // The rank is separate from the score: a missing rank gives the "no rank" text while the
        // score is still shown beside it.
        const std::optional<qint64> rank = event.rank();
        QLabel *rank_label = label(rank ? QStringLiteral("رتبه فعلی شما: %1").arg(_format_num(*rank))
                                        : QStringLiteral("بدون رتبه"),
                                   COLOR_GOLD_BRIGHT);
        rank_label->setObjectName(QStringLiteral("CardRank"));
        _apply_app_font(rank_label, true);
        standing_layout->addWidget(rank_label);
        standing_layout->addWidget(
            label(QStringLiteral("امتیاز: %1").arg(_format_num(progress)), COLOR_TEXT_MUTED));
        standing_layout->addStretch(1);
        content->addWidget(standing_row);
        QPushButton *button =
            action_button(QStringLiteral("مشاهده جدول رتبه‌بندی و جوایز"), card);
        button->setObjectName(QStringLiteral("CardButton"));
        apply_gold_button_style(button, true);
        const QString event_id = event.event_id();
        QObject::connect(button, &QPushButton::clicked, button, [open_leaderboard, event_id] {
            if (open_leaderboard)
                open_leaderboard(event_id);
        });
        content->addWidget(button);
        // Ends the leaderboard card here, so the objective, the bar and the reward chips below
        // concern staged events alone.
        return card;
    }

    const qint64 target = event.objective().target();
    // The bar and the text under it take the same two numbers. The text is not capped here, so 12
    // of 10 is written as 12 / 10.
    QProgressBar *bar = progress_bar(target, progress, COLOR_GOLD_ACCENT);
    bar->setObjectName(QStringLiteral("CardProgress"));
    content->addWidget(bar);
    QLabel *progress_text = label(
        QStringLiteral("پیشرفت: %1 / %2").arg(_format_num(progress), _format_num(target)), COLOR_TEXT_LIGHT);
    progress_text->setObjectName(QStringLiteral("CardProgressText"));
    content->addWidget(progress_text);
    const std::vector<LiveOpsReward> rewards = event.rewards();
    // Without rewards the row is left out entirely, as an empty widget would still take the
    // column's spacing.
    if (!rewards.empty()) {
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("CardRewards"));
        QHBoxLayout *chip_row = rtl_row(chips, 6);
        // One chip per reward in list order; two rewards of the same type stay two chips. The type
        // is lowered before the lookup, so "GOLD" and "gold" ask for the same icon path.
        for (const LiveOpsReward &reward : rewards)
            chip_row->addWidget(create_resource_token_chip(reward_icon_path(reward.type().toLower()),
                                                           _format_num(reward.amount()),
                                                           QStringLiteral("🎁")));
        chip_row->addStretch(1);
        content->addWidget(chips);
    }
    QPushButton *button =
        action_button(QStringLiteral("مشاهده جزئیات و جوایز مرحله‌ای"), card);
    button->setObjectName(QStringLiteral("CardButton"));
    apply_gold_button_style(button, true);
    // The copied event keeps the click independent of the list the cards were built from. The
    // button as context object ends the connection when the card is deleted.
    QObject::connect(button, &QPushButton::clicked, button, [open_event, event] {
        if (open_event)
            open_event(event);
    });
    content->addWidget(button);
    return card;
}
