// The event leaderboard modal over the hub: the podium and the rows of an
// event's standings as the server ranked them, and the rewards of its rank
// bands, on two tabs.
#include "commerce/LeaderboardRules.h"
#include "commerce/LiveOpsUI.h"
#include "commerce/LiveOpsViewParts.h"

#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/ModalBackdrop.h"
#include "kit/Typography.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

using S = ThemeRecord::StyleRole;
using namespace LiveOpsViewParts;

constexpr int SCROLL_DEAD_ZONE = 10;
constexpr int PODIUM_MIN_HEIGHT = 200;
constexpr int PEDESTAL_MIN_WIDTH = 130;
constexpr int BLOCK_MIN_WIDTH = 120;
constexpr int PODIUM_SPACING = 8;
// Below this the modal is laid out for a phone held upright.
constexpr int NARROW_SCREEN = 700;
// The panel's box and column margins and the podium card's box margin,
// each side.
constexpr int PODIUM_CHROME = 12 + 16 + 10;
const QColor SILVER = Theme::rgb(0.75, 0.78, 0.82);
const QColor BRONZE = Theme::rgb(0.8, 0.52, 0.3);
const QColor SILVER_TITLE = Theme::rgb(0.85, 0.88, 0.92);
const QColor BRONZE_TITLE = Theme::rgb(0.82, 0.55, 0.32);
const QColor OWN_ROW_FILL = Theme::rgb(0.2, 0.26, 0.16, 0.95);
constexpr double LEADERBOARD_WIDTH_SHARE = 0.84;
// The two values active_leaderboard_tab is compared with. Whatever is not REWARDS is treated as
// the ranking tab, so an unset value needs no special case.
const QString RANKING = QStringLiteral("ranking");
const QString REWARDS = QStringLiteral("rewards");

// One pedestal of the podium. The height is that of the block under the name, not of the whole
// pedestal, whose texts come on top of it.
struct Place {
    int place;
    int height;
    QColor accent;
    const char16_t *glyph;
};

// A reward card with fixed wording, shown when the event brings no rank rewards of its own. The
// amounts are part of the text and are not read from any record.
struct BuiltInBand {
    const char16_t *title;
    const char16_t *text;
    QColor colour;
};

// Filled on the first call and kept from then on, so the palette colours are not read during
// start-up, when globals of other source files may not be set up yet.
const std::array<BuiltInBand, 5> &built_in_bands() {
    static const std::array<BuiltInBand, 5> bands{{
        {u"👑 رتبه ۱ (قهرمان بزرگ)",
         u"۵۰۰,۰۰۰ سکه طلا + ۵۰۰ الماس + صندوق سلطنتی افسانه‌ای",
         LiveOpsPalette::COLOR_GOLD_BRIGHT},
        {u"🥈 رتبه‌های ۲ تا ۳", u"۲۵۰,۰۰۰ سکه طلا + ۲۵۰ الماس + صندوق حماسی طلا",
         SILVER_TITLE},
        {u"🥉 رتبه‌های ۴ تا ۱۰",
         u"۱۰۰,۰۰۰ سکه طلا + ۱۰۰ الماس + صندوق نقره‌ای", BRONZE_TITLE},
        {u"📜 رتبه‌های ۱۱ تا ۵۰", u"۵۰,۰۰۰ سکه طلا + ۵۰ الماس + صندوق برنزی",
         LiveOpsPalette::COLOR_GOLD_ACCENT},
        {u"🪙 رتبه‌های ۵۱ تا ۱۰۰", u"۲۰,۰۰۰ سکه طلا + بسته منابع ویژه",
         LiveOpsPalette::COLOR_TEXT_MUTED},
    }};
    return bands;
}

// A vertical list over the rest of the column.
QVBoxLayout *add_list(QVBoxLayout *column, const QString &name) {
    // The returned layout is still empty: the caller fills it and ends it with a stretch, which
    // keeps a few short entries at the top instead of spread over the height.
    auto *body = new QWidget;
    // Qualified because the parameter named column hides the helper function of that name.
    QVBoxLayout *rows = LiveOpsViewParts::column(body, 8);
    column->addWidget(MobileScroll::new_see_through_list(body, name, SCROLL_DEAD_ZONE), 1);
    return rows;
}

} // namespace

// Builds the whole modal first and shows it last. The tabs share one content area, which is
// cleared and filled anew at each tab press from the entries and the event copied here, so nothing
// is fetched again while the modal is open.
void LiveOpsUI::open_event_leaderboard_modal(const QString &event_id, const QString &title,
                                             const std::vector<LeaderboardEntry> &entries) {
    MainContext *main = main_screen();
    // Checked before the old modal is freed, so without a main screen an open modal stays as it
    // is.
    if (!main)
        return;
    // At most one leaderboard is open at a time; the member holds the modal of the last call.
    free_modal(leaderboard_modal);
    // Stays a default event when the id is not among the active ones. The modal then still opens
    // with the given title and entries, but without a countdown pill.
    LiveOpsEvent event;
    bool found = false;
    for (const LiveOpsEvent &listed : *_get_active_events()) {
        if (listed.event_id() == event_id) {
            event = listed;
            found = true;
            break;
        }
    }

    auto *backdrop = new ModalBackdrop(main->screen_root(), COLOR_OVERLAY);
    backdrop->setObjectName(QStringLiteral("EventLeaderboardModal"));
    leaderboard_modal = backdrop;
    auto *panel = new QFrame(backdrop);
    panel->setObjectName(QStringLiteral("Panel"));
    ControlTheme::set_style(panel, S::panel, create_panel_style());
    QVBoxLayout *content = column(panel, 12);
    content->setContentsMargins(16, 14, 16, 14);

    auto *header = new QWidget;
    QHBoxLayout *header_row = rtl_row(header);
    QLabel *heading =
        wrapped_label(QStringLiteral("جدول رتبه‌بندی - %1").arg(title), COLOR_GOLD_BRIGHT);
    heading->setObjectName(QStringLiteral("LeaderboardTitle"));
    _apply_heading_font(heading);
    header_row->addWidget(heading, 1);
    // Null when the event was not found. The pill is made without a parent, and the two opposite
    // tests on narrow below place it exactly once, in the header or on its own line.
    QFrame *pill = nullptr;
    if (found) {
        pill = create_time_pill(event);
        pill->setObjectName(QStringLiteral("LeaderboardTimePill"));
    }
    // Beside the title where the panel is wide; a phone held upright has
    // room for the countdown only on a line of its own.
    const bool narrow = main->screen_root()->width() < NARROW_SCREEN;
    if (pill && !narrow)
        header_row->addWidget(pill, 0, Qt::AlignTop);
    auto *close = new QPushButton(QStringLiteral("بستن"), header);
    close->setObjectName(QStringLiteral("LeaderboardClose"));
    apply_gold_button_style(close, false);
    // Goes null by itself once the backdrop is deleted, so the handler never holds a dangling
    // pointer.
    QPointer<QWidget> self(backdrop);
    QObject::connect(close, &QPushButton::clicked, backdrop, [self] { free_modal(self); });
    header_row->addWidget(close, 0, Qt::AlignTop);
    content->addWidget(header);
    if (pill && narrow) {
        auto *pill_line = new QWidget;
        QHBoxLayout *pill_row = rtl_row(pill_line);
        pill_row->addWidget(pill);
        pill_row->addStretch(1);
        content->addWidget(pill_line);
    }

    auto *tabs = new QWidget;
    tabs->setObjectName(QStringLiteral("LeaderboardTabs"));
    QHBoxLayout *tab_row = rtl_row(tabs, 6);
    auto *ranking = new QPushButton(QStringLiteral("🏆 جدول رتبه‌بندی"), tabs);
    ranking->setObjectName(QStringLiteral("Tab_ranking"));
    auto *rewards = new QPushButton(QStringLiteral("🎁 جوایز رتبه‌ها"), tabs);
    rewards->setObjectName(QStringLiteral("Tab_rewards"));
    for (QPushButton *tab : {ranking, rewards}) {
        tab->setCheckable(true);
        fit_text_to_width(tab);
        tab_row->addWidget(tab, 1);
    }
    content->addWidget(tabs);

    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("LeaderboardContent"));
    QVBoxLayout *area_column = column(area, 10);
    content->addWidget(area, 1);

    // The tab buttons belong to the backdrop and not to this object, so a click could come after
    // this object is gone; the guarded pointer turns that into a plain return.
    QPointer<LiveOpsUI> ui(this);
    // Entries and event are captured by copy because both references end with this call, while the
    // tabs can be pressed as long as the modal lives.
    const auto show_tab = [ui, ranking, rewards, area_column, entries, event](const QString &tab) {
        if (!ui)
            return;
        // Has to come before the render call, which takes the tab to build from this member and
        // not from an argument.
        ui->active_leaderboard_tab = tab;
        // A click on a checkable button toggles it, so pressing the active tab would uncheck it;
        // setting both states here puts that right. setChecked emits no clicked signal, so
        // show_tab is not entered again.
        ranking->setChecked(tab != REWARDS);
        rewards->setChecked(tab == REWARDS);
        ui->apply_gold_button_style(ranking, tab != REWARDS);
        ui->apply_gold_button_style(rewards, tab == REWARDS);
        ui->_render_leaderboard_content(area_column, entries, event);
    };
    QObject::connect(ranking, &QPushButton::clicked, backdrop, [show_tab] { show_tab(RANKING); });
    QObject::connect(rewards, &QPushButton::clicked, backdrop, [show_tab] { show_tab(REWARDS); });
    // Opens on the tab used last, since the member outlives the modal. This first fill runs before
    // the modal is shown, which the visibility check in the render method relies on.
    show_tab(active_leaderboard_tab == REWARDS ? REWARDS : RANKING);

    // The width share has to be the one pedestal_width calculates with, or the podium would be
    // sized for a different panel.
    keep_panel_share(backdrop, panel, LEADERBOARD_WIDTH_SHARE, 0.88);
    show_modal(backdrop, LayerHost::EVENT_LEADERBOARD);
}

// Gives the width for one of three equal pedestals, between 60 and 130. On a screen 360 wide the
// panel gets 302, less 76 for margins is 226, less 16 for the two gaps is 210, so 70 each. At 700
// the share would be 165 and is cut to 130.
int LiveOpsUI::pedestal_width() const {
    // Three pedestals side by side on a phone too: narrower there.
    int room = 3 * PEDESTAL_MIN_WIDTH + 2 * PODIUM_SPACING;
    if (MainContext *main = main_screen())
        room = qRound(main->screen_root()->width() * LEADERBOARD_WIDTH_SHARE) - 2 * PODIUM_CHROME;
    // The lower bound wins on very small screens: at a width of 200 the share is 25, yet 60 is
    // returned, and three pedestals then need more than the room reckoned here.
    return std::clamp((room - 2 * PODIUM_SPACING) / 3, 60, PEDESTAL_MIN_WIDTH);
}

void LiveOpsUI::_render_leaderboard_content(QVBoxLayout *content,
                                            const std::vector<LeaderboardEntry> &entries,
                                            const LiveOpsEvent &event) {
    if (!content)
        return;
    // takeAt hands over the layout item alone, and deleting it does not delete its widget, so the
    // two are released separately. A stretch has no widget, so null is passed on for it.
    while (QLayoutItem *item = content->takeAt(0)) {
        free_modal(item->widget());
        delete item;
    }
    if (active_leaderboard_tab == REWARDS)
        _build_rank_rewards_view(content, event);
    else
        _build_ranking_view(content, entries, event);
    // A tab pressed on an open modal builds anew inside it.
    if (QWidget *area = content->parentWidget(); area && area->isVisible()) {
        keep_gold_by_night(area);
        if (MainContext *main = main_screen())
            main->_apply_typography_to_branch(area);
    }
}

void LiveOpsUI::_build_ranking_view(QVBoxLayout *column, const std::vector<LeaderboardEntry> &entries,
                                    const LiveOpsEvent &) {
    // Here the card and a stretch go straight into the shared column, with no scroll list.
    if (entries.empty()) {
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("LeaderboardEmpty"));
        ControlTheme::set_style(card, S::panel,
                                create_card_style(COLOR_CARD_BG, COLOR_CARD_BORDER, 1, 12, 24));
        QVBoxLayout *lines = LiveOpsViewParts::column(card, 12);
        lines->setContentsMargins(24, 24, 24, 24);
        QLabel *cup = label(QStringLiteral("🏆"), COLOR_GOLD_BRIGHT, 48);
        cup->setAlignment(Qt::AlignCenter);
        lines->addWidget(cup);
        QLabel *text = wrapped_label(QStringLiteral("هنوز امتیازی در این رویداد ثبت نشده است.\n"
                                                    "با نابودی نیروهای دشمن و پیروزی در نبردها، اولین قهرمان "
                                                    "در جدول رتبه‌بندی باشید!"),
                                     COLOR_TEXT_LIGHT);
        text->setAlignment(Qt::AlignCenter);
        lines->addWidget(text);
        column->addWidget(card);
        column->addStretch(1);
        return;
    }
    // The podium takes the first three positions and the list the rest. Both go by position in the
    // vector and not by rank(), so the entries must arrive best first.
    column->addWidget(_build_top3_podium(entries));
    QVBoxLayout *rows = add_list(column, QStringLiteral("LeaderboardRows"));
    // With three entries or fewer the loop adds nothing and the list stays empty below the podium.
    for (std::size_t i = 3; i < entries.size(); ++i)
        rows->addWidget(_build_leaderboard_row(entries[i]));
    rows->addStretch(1);
}

QFrame *LiveOpsUI::_build_top3_podium(const std::vector<LeaderboardEntry> &entries) {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("Podium"));
    ControlTheme::set_style(card, S::panel, create_card_style(COLOR_CARD_BG, COLOR_CARD_BORDER, 1, 12, 10));
    // The wrapped names make its height follow its width, past this.
    card->setMinimumHeight(PODIUM_MIN_HEIGHT);
    QHBoxLayout *row = rtl_row(card, PODIUM_SPACING);

    // Right to left 2, 1, 3: the winner in the middle.
    const Place places[] = {
        {2, 140, SILVER, u"🥈"}, {1, 175, COLOR_GOLD_BRIGHT, u"👑"}, {3, 115, BRONZE, u"🥉"}};
    // This stretch and the one after the loop keep the pedestals centred, also when there are
    // fewer than three.
    row->addStretch(1);
    for (const Place &place : places) {
        // Place 2 reads entries[1], place 1 entries[0] and place 3 entries[2]. A missing or empty
        // entry leaves its pedestal out, and no later entry moves up into it.
        const std::size_t index = static_cast<std::size_t>(place.place - 1);
        if (index >= entries.size() || entries[index].is_empty())
            continue;
        row->addWidget(_build_podium_pedestal(entries[index], place.place, place.height, place.accent,
                                              QString::fromUtf16(place.glyph)),
                       0, Qt::AlignBottom);
    }
    row->addStretch(1);
    return card;
}

QWidget *LiveOpsUI::_build_podium_pedestal(const LeaderboardEntry &entry, int place, int pedestal_height,
                                           const QColor &accent, const QString &glyph) {
    auto *pedestal = new QWidget;
    pedestal->setObjectName(QStringLiteral("Pedestal_%1").arg(place));
    // Used as a minimum, so the pedestals are alike in width unless their content needs more.
    const int width = pedestal_width();
    pedestal->setMinimumWidth(width);
    QVBoxLayout *lines = column(pedestal, 4);
    // The pedestals of different heights stand on one base line.
    lines->addStretch(1);
    const bool winner = place == 1;
    QLabel *mark = label(glyph, accent, winner ? 34 : 26);
    mark->setAlignment(Qt::AlignCenter);
    lines->addWidget(mark);
    // The name wraps, so a long one makes the pedestal taller rather than wider. The player's own
    // entry is not marked on the podium, unlike in the rows below it.
    QLabel *name = wrapped_label(
        entry.village_name().isEmpty() ? QStringLiteral("قهرمان") : entry.village_name(), accent);
    name->setObjectName(QStringLiteral("PedestalName"));
    name->setAlignment(Qt::AlignCenter);
    _apply_app_font(name, true);
    lines->addWidget(name);
    QLabel *score =
        wrapped_label(QStringLiteral("%1 امتیاز").arg(_format_num(entry.score())), COLOR_TEXT_LIGHT);
    score->setObjectName(QStringLiteral("PedestalScore"));
    score->setAlignment(Qt::AlignCenter);
    lines->addWidget(score);
    auto *block = new QFrame;
    block->setObjectName(QStringLiteral("PedestalBlock"));
    // Never asks for more than the pedestal itself: with a width of 70 the block asks for 70, with
    // 130 for 120. A fixed 120 would push the podium past a narrow screen.
    block->setMinimumWidth(std::min(BLOCK_MIN_WIDTH, width));
    block->setFixedHeight(pedestal_height);
    // A quarter of each colour channel gives a dark tone of the accent, so the border and the
    // number in the full accent stand out. Silver at 0.75, 0.78, 0.82 becomes about 0.19, 0.20,
    // 0.21.
    const QColor fill = Theme::rgb(accent.redF() * 0.25, accent.greenF() * 0.25, accent.blueF() * 0.25, 0.95);
    ControlTheme::set_style(block, S::panel, StyleBox::flat(fill, accent, 2, 8));
    QVBoxLayout *inside = column(block, 0);
    QLabel *number = label(QString::number(place), accent, winner ? 40 : 30);
    number->setAlignment(Qt::AlignCenter);
    _apply_heading_font(number);
    inside->addWidget(number);
    lines->addWidget(block);
    return pedestal;
}

QFrame *LiveOpsUI::_build_leaderboard_row(const LeaderboardEntry &entry) {
    // Decides the fill, border, pill colour, name colour and name weight together, so the player's
    // own row differs in all of them.
    const bool own = entry.is_you();
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("LeaderboardRow"));
    ControlTheme::set_style(
        card, S::panel,
        own ? StyleBox::flat(OWN_ROW_FILL, COLOR_SUCCESS, 2, 8, QMargins(8, 8, 8, 8))
            : StyleBox::flat(COLOR_CARD_BG, COLOR_CARD_BORDER, 1, 8, QMargins(8, 8, 8, 8)));
    QHBoxLayout *row = rtl_row(card, 8);
    row->setContentsMargins(8, 8, 8, 8);
    // Prints the rank stored in the entry, not its position in the list, so ties or gaps in the
    // given ranks are shown as they are.
    row->addWidget(create_tag_pill(QStringLiteral("رتبه %1").arg(entry.rank()),
                                   own ? COLOR_SUCCESS : COLOR_GOLD_ACCENT));
    // The fallback is chosen before the mark for the own row is added, so a nameless player still
    // gets the mark.
    QString name = entry.village_name().isEmpty() ? QStringLiteral("بازیکن") : entry.village_name();
    if (own)
        name += QStringLiteral(" (شما)");
    QLabel *name_label = wrapped_label(name, own ? COLOR_SUCCESS : COLOR_TEXT_LIGHT);
    name_label->setObjectName(QStringLiteral("RowName"));
    _apply_app_font(name_label, own);
    row->addWidget(name_label, 1);
    QLabel *score = label(QStringLiteral("%1 امتیاز").arg(_format_num(entry.score())), COLOR_GOLD_BRIGHT);
    score->setObjectName(QStringLiteral("RowScore"));
    _apply_app_font(score, true);
    row->addWidget(score);
    return card;
}

void LiveOpsUI::_build_rank_rewards_view(QVBoxLayout *column, const LiveOpsEvent &event) {
    QVBoxLayout *cards = add_list(column, QStringLiteral("RankRewards"));
    // Shared by the built-in and the event's own bands, so both look alike. The chip may be null,
    // in which case the heading has the line to itself. It is used within this call alone, so the
    // captured layout pointer stays valid.
    const auto add_card = [this, cards](const QString &title, const QColor &colour, QWidget *chip,
                                        const QString &text, const QColor &text_colour) {
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("RankRewardCard"));
        ControlTheme::set_style(card, S::panel,
                                create_card_style(COLOR_CARD_BG, COLOR_CARD_BORDER, 1, 10, 12));
        QVBoxLayout *lines = LiveOpsViewParts::column(card, 6);
        lines->setContentsMargins(12, 12, 12, 12);
        auto *header = new QWidget;
        QHBoxLayout *header_row = rtl_row(header);
        QLabel *heading = wrapped_label(title, colour);
        heading->setObjectName(QStringLiteral("BandTitle"));
        _apply_heading_font(heading);
        header_row->addWidget(heading, 1);
        if (chip)
            header_row->addWidget(chip, 0, Qt::AlignTop);
        lines->addWidget(header);
        QLabel *body = wrapped_label(text, text_colour);
        body->setObjectName(QStringLiteral("BandText"));
        lines->addWidget(body);
        cards->addWidget(card);
    };
    const std::vector<LiveOpsRankReward> bands = event.rank_rewards();
    // The two sources are never mixed: an event with even one band of its own shows none of the
    // built-in ones, and with no bands the loop further down runs zero times.
    if (bands.empty()) {
        for (const BuiltInBand &band : built_in_bands())
            add_card(QString::fromUtf16(band.title), band.colour, nullptr, QString::fromUtf16(band.text),
                     COLOR_TEXT_LIGHT);
    }
    // Cards appear in the order the event lists its bands; nothing is sorted or merged here.
    for (const LiveOpsRankReward &band : bands) {
        const LeaderboardRules::BandTitle title =
            LeaderboardRules::band_title(LeaderboardRules::band_range(band));
        // Formatted once and used in both the chip and the sentence, so the two always show the
        // same number.
        const QString amount = _format_num(band.amount());
        add_card(title.text, title.colour,
                 create_resource_token_chip(QString(), QStringLiteral("%1 طلا").arg(amount),
                                            QStringLiteral("🪙")),
                 QStringLiteral("پاداش نهایی پایان رویداد: %1 سکه طلا که مستقیماً به خزانه واریز "
                                "می‌گردد.")
                     .arg(amount),
                 COLOR_TEXT_MUTED);
    }
    cards->addStretch(1);
}
