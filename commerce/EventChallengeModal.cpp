// The event challenge modal over the hub: one staged event's banner, its
// stage track and the footer that claims every reached stage at once.
#include "commerce/EventChallengeRules.h"
#include "commerce/LiveOpsUI.h"
#include "commerce/LiveOpsViewParts.h"

#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/ModalBackdrop.h"
#include "kit/PictureCache.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using S = ThemeRecord::StyleRole;
using namespace LiveOpsViewParts;
using EventChallengeRules::Footer;
using EventChallengeRules::StageState;

// Shared by the modal's body and the stage row inside it.
constexpr int SCROLL_DEAD_ZONE = 10;
constexpr int BANNER_MIN_HEIGHT = 160;
constexpr int TRACK_MIN_HEIGHT = 140;
constexpr int STAGE_MIN_WIDTH = 130;
constexpr int STAGE_MIN_HEIGHT = 120;
const QColor BANNER_SHADE = Theme::rgb(0.04, 0.03, 0.02, 0.72);
const QColor STAGE_FILL = Theme::rgb(0.12, 0.1, 0.08, 0.95);
const char *const DEFAULT_DESCRIPTION = "با انجام ماموریت‌ها و کسب امتیاز، "
                                        "مراحل این چالش را فتح کنید.";

// A row that scrolls sideways only, as high as its boxes ask (at least the
// track's height), so no box is cut at the bottom.
class SidewaysScroll : public QScrollArea {
  public:
    // Sets up the row to keep the viewport's size while it fits and to scroll sideways once its
    // boxes need more. The handler below answers each change of the range, not just the first, so
    // a row that is laid out again with another width returns to stage 1.
    SidewaysScroll() {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        viewport()->setAutoFillBackground(false);
        // Stage 1 is at the right: the row opens on its right end.
        connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this,
                [this](int, int maximum) { horizontalScrollBar()->setValue(maximum); });
    }
    // Takes ownership of the row. setWidget turns the row's own background on, so it is switched
    // off after that call and not before. The filter lets eventFilter see when the row's contents
    // ask for a new layout.
    void set_row(QWidget *row) {
        setWidget(row);
        row->setAutoFillBackground(false);
        row->installEventFilter(this);
    }
    QSize sizeHint() const override { return QSize(QScrollArea::sizeHint().width(), wanted_height()); }
    // The minimum height equals the wanted one, so a crowded column cannot squeeze the boxes. The
    // minimum width is 0, so a long row scrolls instead of widening the modal.
    QSize minimumSizeHint() const override { return QSize(0, wanted_height()); }
    bool eventFilter(QObject *watched, QEvent *event) override {
        // A layout request on the row means its boxes may have another height, so the parent
        // layout is told to ask for the size hints again. The second request is posted to the
        // scroll area, not to the row, so it does not come back through this branch, and it is
        // handled only after the current event is done.
        if (watched == widget() && event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            // The boxes' texts took their final faces after the row was
            // sized: the row is sized again, or they are cut.
            QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
        }
        return QScrollArea::eventFilter(watched, event);
    }

  private:
    // The scroll bar's height is counted even while the bar is hidden, so the boxes are not
    // covered when it appears. With a bar of 12, a row of 150 asks for 162, while a row of 100
    // would ask for 112 and is raised to 140. Before a row is set its height counts as 0.
    int wanted_height() const {
        const int row = widget() ? widget()->sizeHint().height() : 0;
        return std::max(TRACK_MIN_HEIGHT, row + horizontalScrollBar()->sizeHint().height());
    }
};

struct StageLook {
    QColor border;
    QString status;
    QColor status_colour;
};

// The locked look stands after the switch, so it also serves as the way out for a value that no
// case names.
StageLook stage_look(StageState state) {
    switch (state) {
    case StageState::claimed:
        return {LiveOpsPalette::COLOR_SUCCESS, QStringLiteral("✓ دریافت شد"), LiveOpsPalette::COLOR_SUCCESS};
    case StageState::claimable:
        return {LiveOpsPalette::COLOR_GOLD_BRIGHT, QStringLiteral("✨ آماده دریافت"),
                LiveOpsPalette::COLOR_GOLD_BRIGHT};
    case StageState::locked:
        break;
    }
    return {LiveOpsPalette::COLOR_CARD_BORDER, QStringLiteral("🔒 قفل"), LiveOpsPalette::COLOR_TEXT_MUTED};
}

const char *banner_path(EventChallengeRules::Banner banner) {
    switch (banner) {
    case EventChallengeRules::Banner::palace:
        return LiveOpsUI::PATH_BANNER_PALACE;
    case EventChallengeRules::Banner::rebel:
        return LiveOpsUI::PATH_BANNER_REBEL;
    case EventChallengeRules::Banner::hero:
        return LiveOpsUI::PATH_BANNER_HERO;
    case EventChallengeRules::Banner::war:
        break;
    }
    return LiveOpsUI::PATH_BANNER_WAR;
}

} // namespace

// Hides the modal at once but leaves the deletion to the event loop, so a click handler of the
// modal can run to its end after calling this. Null is accepted, which lets handlers pass a guard
// pointer whose modal has already gone.
void LiveOpsUI::free_modal(QWidget *modal) {
    if (!modal)
        return;
    // Its own buttons may be what freed it.
    modal->hide();
    modal->deleteLater();
}

void LiveOpsUI::show_modal(QWidget *modal, int layer) {
    keep_gold_by_night(modal);
    if (MainContext *main = main_screen()) {
        main->add_overlay(modal, layer);
        // Comes last, over the finished modal: widgets added to it later are not reached by this
        // call.
        main->_apply_typography_to_branch(modal);
    }
}

// Builds the modal from top to bottom as header, scrolling body and footer, and shows it only when
// complete. The event is read during this call alone; whatever the buttons need later is copied
// into their handlers.
void LiveOpsUI::open_event_challenge_modal(const LiveOpsEvent &event, const ClaimAll &claim_all,
                                           const OpenLeaderboard &open_leaderboard) {
    MainContext *main = main_screen();
    if (!main)
        return;
    // One challenge modal at a time. The old one is only hidden here and deleted later, so both
    // exist for a moment, and challenge_modal must point to the new one from now on. Without a
    // main screen the method has already returned and an open modal stays.
    free_modal(challenge_modal);
    auto *backdrop = new ModalBackdrop(main->screen_root(), COLOR_OVERLAY);
    backdrop->setObjectName(QStringLiteral("EventChallengeModal"));
    challenge_modal = backdrop;

    auto *panel = new QFrame(backdrop);
    panel->setObjectName(QStringLiteral("Panel"));
    ControlTheme::set_style(panel, S::panel, create_panel_style());
    QVBoxLayout *content = column(panel, 12);
    content->setContentsMargins(16, 14, 16, 14);

    auto *header = new QWidget;
    QHBoxLayout *header_row = rtl_row(header);
    QLabel *title = wrapped_label(
        event.title_key().isEmpty() ? QStringLiteral("جزئیات رویداد") : event.title_key(), COLOR_GOLD_BRIGHT);
    title->setObjectName(QStringLiteral("ChallengeTitle"));
    _apply_heading_font(title);
    header_row->addWidget(title, 1);
    auto *back = new QPushButton(QStringLiteral("← بازگشت"), header);
    back->setObjectName(QStringLiteral("ChallengeBack"));
    apply_gold_button_style(back, false);
    // The handlers hold this guard and not the bare pointer, so it reads null once the modal is
    // deleted. Their connections also have the backdrop as context and end with it.
    QPointer<QWidget> self(backdrop);
    QObject::connect(back, &QPushButton::clicked, backdrop, [self] { free_modal(self); });
    header_row->addWidget(back, 0, Qt::AlignTop);
    content->addWidget(header);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("ChallengeBody"));
    QVBoxLayout *body_column = column(body, 14);
    body_column->addWidget(_build_event_challenge_hero_banner(event));
    body_column->addWidget(_build_stepped_milestones_track(event));
    body_column->addStretch(1);
    // The body alone has a stretch, so it takes the spare height and scrolls, while the header and
    // the footer stay in view.
    content->addWidget(
        MobileScroll::new_see_through_list(body, QStringLiteral("ChallengeScroll"), SCROLL_DEAD_ZONE), 1);

    auto *footer = new QPushButton(panel);
    footer->setObjectName(QStringLiteral("ChallengeFooter"));
    footer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QString event_id = event.event_id();
    switch (EventChallengeRules::footer_choice(event)) {
    case Footer::leaderboard:
        footer->setText(QStringLiteral("🏆 مشاهده جدول رتبه‌بندی"));
        apply_gold_button_style(footer, true);
        // Here the modal goes before the leaderboard opens. Its deletion is deferred, so the
        // captured action and id are still alive for the call that follows.
        QObject::connect(footer, &QPushButton::clicked, backdrop, [self, open_leaderboard, event_id] {
            free_modal(self);
            if (open_leaderboard)
                open_leaderboard(event_id);
        });
        break;
    case Footer::claim_all: {
        footer->setText(QStringLiteral("🎁 دریافت همه جوایز آماده"));
        apply_gold_button_style(footer, true);
        // The version is the one that belongs to the progress shown when the modal was built, and
        // it is sent with the claim even if newer progress has come since. It stays unset when the
        // event has no progress or the progress has no version.
        const std::optional<LiveOpsProgress> standing = event.progress();
        const std::optional<qint64> version = standing ? standing->progress_version() : std::nullopt;
        QObject::connect(footer, &QPushButton::clicked, backdrop, [self, claim_all, event_id, version] {
            // The action waits on the server; the modal goes now, and the
            // hub beneath tells the answer.
            if (claim_all)
                claim_all(event_id, version);
            free_modal(self);
        });
        break;
    }
    // This case and the next connect no handler: the disabled button only tells why there is
    // nothing to claim.
    case Footer::all_claimed:
        footer->setText(QStringLiteral("همه جوایز دریافت شد"));
        footer->setEnabled(false);
        apply_gold_button_style(footer, false);
        break;
    case Footer::nothing_ready:
        footer->setText(QStringLiteral("هنوز جایزه‌ای آماده نیست"));
        footer->setEnabled(false);
        apply_gold_button_style(footer, false);
        break;
    }
    // Done after the switch, when the footer has its final text.
    fit_text_to_width(footer);
    content->addWidget(footer);

    keep_panel_share(backdrop, panel, 0.9, 0.9);
    show_modal(backdrop, LayerHost::EVENT_CHALLENGE);
}

QFrame *LiveOpsUI::_build_event_challenge_hero_banner(const LiveOpsEvent &event) {
    auto *banner = new QFrame;
    banner->setObjectName(QStringLiteral("ChallengeBanner"));
    ControlTheme::set_style(banner, S::panel, StyleBox::flat(COLOR_CARD_BG, COLOR_GOLD_ACCENT, 2, 12));
    // Its wrapped description makes its height follow its width, which
    // grows it past this.
    banner->setMinimumHeight(BANNER_MIN_HEIGHT);
    // Whether the hero picture exists is told to banner_for, so that the choice can take it into
    // account. The picture finally chosen is checked again on its own, and if it is missing the
    // banner keeps its texts over a null pixmap.
    const bool hero = asset_exists(QString::fromLatin1(PATH_BANNER_HERO));
    const QString path =
        QString::fromLatin1(banner_path(EventChallengeRules::banner_for(event.event_id(), hero)));
    const QPixmap picture = asset_exists(path) ? PictureCache::load(path) : QPixmap();
    // The picture and the texts share the one cell: the picture follows
    // the banner, which grows with its wrapped texts.
    auto *grid = new QGridLayout(banner);
    grid->setContentsMargins(2, 2, 2, 2);
    auto *ground = new CoverPicture(picture, BANNER_SHADE, banner);
    ground->setObjectName(QStringLiteral("BannerPicture"));
    // The path is recorded only when a picture was really loaded, so a file that exists but cannot
    // be read leaves it empty too.
    ground->setProperty("picture_path", picture.isNull() ? QString() : path);
    grid->addWidget(ground, 0, 0);

    auto *texts = new QWidget(banner);
    QVBoxLayout *text_column = column(texts, 10);
    text_column->setContentsMargins(16, 16, 16, 16);
    QFrame *time_pill = create_time_pill(event);
    time_pill->setObjectName(QStringLiteral("ChallengeTimePill"));
    auto *pill_row = new QWidget;
    QHBoxLayout *pills = rtl_row(pill_row);
    pills->addWidget(time_pill);
    pills->addStretch(1);
    text_column->addWidget(pill_row);
    const QString description =
        event.description_key().isEmpty() ? QString::fromUtf8(DEFAULT_DESCRIPTION) : event.description_key();
    QLabel *text = wrapped_label(description, COLOR_TEXT_LIGHT);
    text->setObjectName(QStringLiteral("ChallengeDescription"));
    text_column->addWidget(text);
    text_column->addStretch(1);
    grid->addWidget(texts, 0, 0);
    // Both widgets fill the same cell, so the picture has to be the lowest or it would cover the
    // texts.
    ground->lower();
    return banner;
}

QFrame *LiveOpsUI::_build_stepped_milestones_track(const LiveOpsEvent &event) {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("MilestonesTrack"));
    ControlTheme::set_style(card, S::panel, create_card_style(COLOR_CARD_BG, COLOR_CARD_BORDER, 2, 12, 14));
    QVBoxLayout *content = column(card, 10);
    content->setContentsMargins(14, 14, 14, 14);
    QLabel *title = label(QStringLiteral("مسیر مراحل و جوایز"), COLOR_GOLD_BRIGHT);
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _apply_heading_font(title);
    content->addWidget(title);

    const std::vector<LiveOpsReward> stages = event.rewards();
    // An event without stages keeps the card with its title and gets no scrolling row.
    if (stages.empty())
        return card;
    // No progress record counts as 0 points and nothing claimed, so the stages are still shown,
    // judged from that start.
    const std::optional<LiveOpsProgress> standing = event.progress();
    const qint64 progress = standing ? standing->progress() : 0;
    const QStringList claimed = standing ? standing->claimed_reward_ids() : QStringList();

    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("StageRow"));
    // Stage 1 at the right.
    QHBoxLayout *boxes = rtl_row(row, 10);
    int position = 0;
    for (const LiveOpsReward &stage : stages) {
        ++position;
        // The look depends on the claimed ids as well as on the progress. The border width below
        // is given only the stage and the progress, so it cannot tell a claimed stage from one
        // waiting to be claimed.
        const StageLook look = stage_look(EventChallengeRules::stage_state(stage, progress, claimed));
        auto *box = new AtLeastFrame(QSize(STAGE_MIN_WIDTH, STAGE_MIN_HEIGHT));
        box->setObjectName(QStringLiteral("Stage_%1").arg(position));
        ControlTheme::set_style(box, S::panel,
                                StyleBox::flat(STAGE_FILL, look.border,
                                               EventChallengeRules::stage_border_width(stage, progress), 10,
                                               QMargins(8, 8, 8, 8)));
        QVBoxLayout *lines = column(box, 6);
        lines->setContentsMargins(8, 8, 8, 8);
        const auto centred = [lines](QWidget *line) { lines->addWidget(line, 0, Qt::AlignHCenter); };
        QLabel *name = label(QStringLiteral("مرحله %1").arg(position), COLOR_TEXT_MUTED);
        name->setAlignment(Qt::AlignCenter);
        centred(name);
        centred(create_resource_token_chip(reward_icon_path(stage.type()), _format_num(stage.amount()),
                                           QStringLiteral("🎁")));
        // stage.progress() is the score written on this stage, not the player's own, which is the
        // local progress read above the loop.
        QLabel *score =
            label(QStringLiteral("امتیاز: %1").arg(_format_num(stage.progress())), COLOR_GOLD_BRIGHT);
        score->setAlignment(Qt::AlignCenter);
        _apply_app_font(score, true);
        centred(score);
        QLabel *status = label(look.status, look.status_colour);
        status->setObjectName(QStringLiteral("StageStatus"));
        status->setAlignment(Qt::AlignCenter);
        centred(status);
        boxes->addWidget(box);
    }
    // Takes the spare width after the last box, so a few stages stay together at the right instead
    // of spreading over the row.
    boxes->addStretch(1);
    auto *scroll = new SidewaysScroll;
    scroll->setObjectName(QStringLiteral("StageScroll"));
    // The row already has its layout and all its boxes here, so the scroll area takes its first
    // size from the full contents.
    scroll->set_row(row);
    MobileScroll::set_scroll_deadzone(scroll, SCROLL_DEAD_ZONE);
    content->addWidget(scroll);
    return card;
}
