// The missions hub's daily tab: the day's chest track, the header with the
// missions done, and one card per mission. It shows the server's state as
// it came and decides nothing of its own.
#include "commerce/DailyMissionsRules.h"
#include "commerce/LiveOpsUI.h"
#include "commerce/LiveOpsViewParts.h"

#include "kit/MainContext.h"
#include "kit/TextureRect.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

using S = ThemeRecord::StyleRole;
using namespace LiveOpsViewParts;
using DailyMissionsRules::ChestState;

const QColor CHEST_FILL = Theme::rgb(0.12, 0.1, 0.08, 0.95);
const QColor CLAIMED_BORDER = Theme::rgb(0.25, 0.45, 0.28, 0.8);
const QColor DONE_BORDER = Theme::rgb(0.25, 0.55, 0.3, 0.85);
constexpr int CHEST_MIN_WIDTH = 170;
constexpr int CHEST_PICTURE_SIZE = 80;

// A picture multiplied by a tint, as the chest states dim theirs.
QPixmap tinted(const QPixmap &picture, const QColor &tint) {
    // Opaque white would change nothing, so the picture comes back as it is. A null picture is
    // returned here too, because a painter cannot begin on a pixmap without size.
    if (picture.isNull() || tint == QColor(255, 255, 255))
        return picture;
    QPixmap result(picture.size());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setOpacity(tint.alphaF());
    painter.drawPixmap(0, 0, picture);
    painter.setOpacity(1.0);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(result.rect(), QColor(tint.red(), tint.green(), tint.blue()));
    // The opaque fill above covered the whole rectangle, the picture's see-through corners
    // included. Keeping the result only where the picture itself has coverage cuts it back to the
    // picture's outline.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawPixmap(0, 0, picture);
    return result;
}

// The chest cards side by side, the first at the right; where the screen
// is too narrow for all of them at their least width they go on as many
// lines as they need instead of being cut.
class ChestRow : public QWidget {
  public:
    static constexpr int SPACING = 10;

    // At least one column, because add divides by the column count and a track without chests
    // would ask for none.
    explicit ChestRow(int columns) : m_grid(new QGridLayout(this)), m_columns(std::max(1, columns)) {
        setObjectName(QStringLiteral("ChestRow"));
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(SPACING);
    }
    void add(QWidget *card) {
        const int i = m_count++;
        m_grid->addWidget(card, i / m_columns, m_columns - 1 - i % m_columns);
        // Every column that holds a card gets the same stretch, so the cards share the width
        // evenly. The track asks for no more columns than it has chests, so with chests to show no
        // column is left empty.
        m_grid->setColumnStretch(m_columns - 1 - i % m_columns, 1);
    }

  private:
    QGridLayout *m_grid;
    int m_columns;
    int m_count = 0;
};

// The hub's panel is nine tenths of the screen; its margins, the track's
// and the scroll bar take about this much more.
constexpr int TRACK_CHROME = 90;
// The least a mission's title beside its two pills should have.
constexpr int MISSION_TITLE_ROOM = 140;

} // namespace

void LiveOpsUI::build_daily_missions_view(QVBoxLayout *column, const DailyMissionsState &state,
                                          const ChestAction &chest_action, const SwapAction &swap_action) {
    if (!column)
        return;
    // A state with no fields, as before the first answer, gets the empty text and nothing else. A
    // state that has fields but no missions goes on: it still shows its track and header.
    if (!state.json().is_object() || state.json().empty()) {
        column->addWidget(empty_text(
            QStringLiteral(
                "در حال حاضر ماموریت روزانه‌ای در دسترس نیست."),
            COLOR_TEXT_MUTED));
        return;
    }
    column->addWidget(_build_milestone_chest_track(state, chest_action));

    // The list is built from the record at each call, so it is read once here and serves both the
    // count and the cards below.
    const std::vector<DailyMission> missions = state.missions();
    qsizetype done = 0;
    for (const DailyMission &mission : missions)
        done += mission.done() ? 1 : 0;
    auto *header = new QWidget;
    QHBoxLayout *row = rtl_row(header);
    QLabel *title = label(QStringLiteral("ماموریت‌های امروز"), COLOR_GOLD_BRIGHT);
    _apply_heading_font(title);
    row->addWidget(title);
    row->addStretch(1);
    // With an empty mission list both counts are 0, so the pill reads 0 / 0 in the success colour.
    const qsizetype total = static_cast<qsizetype>(missions.size());
    QFrame *count = create_tag_pill(QStringLiteral("%1 / %2 تکمیل شده").arg(done).arg(total),
                                    done == total ? COLOR_SUCCESS : COLOR_GOLD_ACCENT, QStringLiteral("✓"));
    count->setObjectName(QStringLiteral("MissionsDonePill"));
    row->addWidget(count);
    column->addWidget(header);

    const bool reroll_used = state.reroll_used();
    for (const DailyMission &mission : missions)
        column->addWidget(_build_mission_card(mission, reroll_used, swap_action));
}

// Builds the frame around the chests: the title with the day's score, then a ChestRow whose column
// count is settled before the first card is added, since each card's cell is computed from it.
QFrame *LiveOpsUI::_build_milestone_chest_track(const DailyMissionsState &state,
                                                const ChestAction &chest_action) {
    auto *track = new QFrame;
    track->setObjectName(QStringLiteral("ChestTrack"));
    ControlTheme::set_style(track, S::panel, create_panel_style(COLOR_CARD_BG, COLOR_CARD_BORDER, 2, 14, 14));
    QVBoxLayout *content = column(track, 12);
    content->setContentsMargins(14, 14, 14, 14);

    auto *top = new QWidget;
    QHBoxLayout *top_row = rtl_row(top);
    QLabel *title = wrapped_label(QStringLiteral("مسیر پیشرفت و صندوق‌های روزانه"),
                                  COLOR_GOLD_BRIGHT);
    _apply_heading_font(title);
    top_row->addWidget(title, 1);
    QFrame *score = create_tag_pill(QStringLiteral("امتیاز امروز: %1").arg(state.score()), COLOR_GOLD_BRIGHT,
                                    QStringLiteral("⭐"));
    score->setObjectName(QStringLiteral("ScorePill"));
    top_row->addWidget(score);
    content->addWidget(top);

    const int chest_count = static_cast<int>(state.chests().size());
    // Without a main screen there is no width to measure, so all chests stay on one line.
    int columns = chest_count;
    if (MainContext *main = main_screen()) {
        // n cards need n widths and n - 1 gaps, so one gap is added to the room before dividing by
        // a card and its gap. A screen 1000 wide leaves 900 - 90 = 810, and 820 / 180 gives 4
        // columns, cut to 3 for three chests. A screen 400 wide leaves 270, and 280 / 180 gives 1.
        // The upper bound is kept at 1 or more because std::clamp is undefined when it lies below
        // the lower one.
        const int room = main->screen_root()->width() * 9 / 10 - TRACK_CHROME;
        columns = std::clamp((room + ChestRow::SPACING) / (CHEST_MIN_WIDTH + ChestRow::SPACING), 1,
                             std::max(1, chest_count));
    }
    auto *chests = new ChestRow(columns);
    const QStringList claimed = state.claimed_chests();
    // Counts from 1 in step with the position chests() hands out for default ids. A third chest
    // that the server leaves unnamed is therefore "chest3" and gets both the gold picture and the
    // choice buttons.
    int position = 0;
    for (const DailyChest &chest : state.chests()) {
        ++position;
        // The claimed ids are compared exactly, capitals included, so an id in another case leaves
        // the chest unclaimed here.
        const QString id = chest.id();
        chests->add(_build_chest_node_card(id, chest.score(), chest.claimable(), claimed.contains(id),
                                           DailyMissionsRules::chest_picture(position), state, chest_action));
    }
    content->addWidget(chests);
    return track;
}

// Settles border, tint and status text by the chest's state first, then stacks picture, score and
// status, and last the buttons. The whole state is passed along only for the choices of "chest3".
QFrame *LiveOpsUI::_build_chest_node_card(const QString &chest_id, qint64 required_score, bool claimable,
                                          bool claimed, const QString &picture_path,
                                          const DailyMissionsState &state, const ChestAction &chest_action) {
    const ChestState chest_state = DailyMissionsRules::chest_state(claimed, claimable);
    QColor border = COLOR_CARD_BORDER;
    int border_width = 1;
    QColor tint(255, 255, 255);
    QString status;
    QColor status_colour;
    switch (chest_state) {
    case ChestState::claimed:
        border = CLAIMED_BORDER;
        // A claimed chest looks claimed even if the server still flags it claimable; the flag then
        // shows only in the wider border.
        border_width = claimable ? 2 : 1;
        tint = Theme::rgb(0.65, 0.65, 0.65, 0.75);
        status = QStringLiteral("✓ دریافت شد");
        status_colour = COLOR_SUCCESS;
        break;
    case ChestState::claimable:
        border = COLOR_GOLD_BRIGHT;
        border_width = 2;
        status = QStringLiteral("✨ آماده دریافت");
        status_colour = COLOR_GOLD_BRIGHT;
        break;
    case ChestState::locked:
        tint = Theme::rgb(0.85, 0.85, 0.85, 0.9);
        status = QStringLiteral("🔒 قفل");
        status_colour = COLOR_TEXT_MUTED;
        break;
    }

    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("ChestCard"));
    card->setProperty("chest_id", chest_id);
    card->setMinimumWidth(CHEST_MIN_WIDTH);
    ControlTheme::set_style(card, S::panel,
                            StyleBox::flat(CHEST_FILL, border, border_width, 10, QMargins(8, 8, 8, 8)));
    QVBoxLayout *content = column(card, 6);
    content->setContentsMargins(8, 8, 8, 8);
    content->setAlignment(Qt::AlignHCenter);

    auto *picture = new TextureRect(card);
    picture->setObjectName(QStringLiteral("ChestPicture"));
    picture->setProperty("picture_path", picture_path);
    // The size is fixed whether or not the picture exists, so a missing one leaves a gap of the
    // same size and the texts of neighbouring cards stay level.
    picture->setFixedSize(CHEST_PICTURE_SIZE, CHEST_PICTURE_SIZE);
    if (asset_exists(picture_path)) {
        picture->load(picture_path);
        // The tint works on the texture that load has just set, so it has to come after it.
        picture->set_texture(tinted(picture->texture(), tint));
    }
    content->addWidget(picture, 0, Qt::AlignHCenter);

    QLabel *score = label(QStringLiteral("%1 امتیاز").arg(required_score), COLOR_GOLD_BRIGHT);
    score->setAlignment(Qt::AlignCenter);
    _apply_app_font(score, true);
    content->addWidget(score);
    QLabel *status_label = label(status, status_colour);
    status_label->setObjectName(QStringLiteral("ChestStatus"));
    status_label->setAlignment(Qt::AlignCenter);
    content->addWidget(status_label);
    // A claimed chest has nothing left to ask for and ends here without a button. A locked one
    // goes on and shows its buttons disabled.
    if (chest_state == ChestState::claimed)
        return card;

    const bool ready = chest_state == ChestState::claimable;
    // This lambda borrows the locals by reference, which holds because it is called only before
    // the method returns. The click handler inside outlives the method, so it copies the action,
    // the id and the choice.
    const auto add_button = [&](const QString &text, std::optional<qint64> choice) {
        auto *button = new QPushButton(text, card);
        button->setObjectName(QStringLiteral("ChestButton"));
        button->setEnabled(ready);
        apply_gold_button_style(button, ready);
        // A choice's long name ("انتخاب: شتاب‌دهنده ساخت") on a phone's one column.
        fit_text_to_width(button);
        QObject::connect(button, &QPushButton::clicked, button, [chest_action, chest_id, choice] {
            if (chest_action)
                chest_action(chest_id, choice);
        });
        content->addWidget(button);
    };
    // One button for each item offered, numbered from 0 in list order: pressing the second sends
    // choice 1. The order must stay that of the server's list, as the number is all that names the
    // item. With no options the card has no button. Other chests have a single button and send no
    // choice.
    if (chest_id == u"chest3") {
        qint64 index = 0;
        for (const DailyChestChoice &choice : state.chest3_options())
            add_button(QStringLiteral("انتخاب: %1").arg(_get_item_family_label(choice.family())), index++);
    } else {
        add_button(QStringLiteral("دریافت پاداش"), std::nullopt);
    }
    return card;
}

QFrame *LiveOpsUI::_build_mission_card(const DailyMission &mission, bool swap_used,
                                       const SwapAction &swap_action) {
    const bool done = mission.done();
    const bool hard = mission.hard();
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("MissionCard"));
    card->setProperty("mission_id", mission.id());
    // Done outranks hard: a hard mission that is done takes the done border and no longer the
    // danger colour. Either one widens the border to 2.
    const QColor border = done ? DONE_BORDER : hard ? COLOR_DANGER : COLOR_CARD_BORDER;
    ControlTheme::set_style(card, S::panel,
                            create_card_style(COLOR_CARD_BG, border, done || hard ? 2 : 1, 10, 12));
    QVBoxLayout *content = column(card, 8);
    content->setContentsMargins(12, 12, 12, 12);

    // The record falls back to the id when the server sends no label, so the title is then the id,
    // and the category words are sought in it as well.
    const QString shown_label = mission.label();
    const DailyMissionsRules::Category category = _get_mission_category_info(mission.id(), shown_label);
    auto *header = new QWidget;
    QHBoxLayout *row = rtl_row(header);
    QFrame *category_pill = create_tag_pill(category.name, category.color, category.glyph);
    category_pill->setObjectName(QStringLiteral("CategoryPill"));
    row->addWidget(category_pill);
    QLabel *title = wrapped_label(shown_label, done ? COLOR_TEXT_LIGHT : COLOR_GOLD_BRIGHT);
    title->setObjectName(QStringLiteral("MissionTitle"));
    _apply_heading_font(title);
    QFrame *points_pill = create_tag_pill(QStringLiteral("+%1 امتیاز").arg(mission.points()),
                                          COLOR_GOLD_BRIGHT, QStringLiteral("⭐"));
    points_pill->setObjectName(QStringLiteral("PointsPill"));
    // The title between the pills where the card leaves it room; on a phone
    // held upright the three squeeze each other, the title to a word a line
    // and the pills' own text cut, so the title takes a line of its own.
    const int pills =
        category_pill->sizeHint().width() + points_pill->sizeHint().width() + 2 * row->spacing();
    MainContext *main = main_screen();
    // The room is reckoned as for the chest track. A screen 400 wide leaves 270, so the title
    // stays beside the pills only if they and the gaps take 130 or less; at 600 wide they may take
    // 310. Without a main screen the title stays beside them.
    const bool title_beside =
        !main || pills + MISSION_TITLE_ROOM <= main->screen_root()->width() * 9 / 10 - TRACK_CHROME;
    // The title has no parent until a layout takes it, so exactly one of the two places must add
    // it. When it moves below, the stretch fills its place and keeps the points pill at the far
    // end of the row.
    if (title_beside)
        row->addWidget(title, 1);
    else
        row->addStretch(1);
    row->addWidget(points_pill);
    content->addWidget(header);
    if (!title_beside)
        content->addWidget(title);

    // Where the server names neither number, the record gives target 1 and progress 0, so the bar
    // is set for 0 of 1 and not for an empty range.
    QProgressBar *bar =
        progress_bar(mission.target(), mission.progress(), done ? COLOR_SUCCESS : COLOR_GOLD_ACCENT);
    bar->setObjectName(QStringLiteral("MissionProgress"));
    content->addWidget(bar);

    auto *footer = new QWidget;
    QHBoxLayout *footer_row = rtl_row(footer);
    // Wrapped, so beside the swap button it fits a phone's card.
    QLabel *footer_text =
        done ? wrapped_label(QStringLiteral("✓ انجام شد"), COLOR_SUCCESS)
             : wrapped_label(QStringLiteral("پیشرفت: %1 / %2")
                                 .arg(_format_num(mission.progress()), _format_num(mission.target())),
                             COLOR_TEXT_MUTED);
    footer_text->setObjectName(QStringLiteral("MissionFooter"));
    footer_row->addWidget(footer_text, 1);
    // The used flag belongs to the day, not to the mission, so once it is set the button is gone
    // from every card, even from an "R" mission that is not done.
    if (DailyMissionsRules::offers_swap(mission, swap_used)) {
        auto *swap = new QPushButton(QStringLiteral("🔄 تعویض رایگان"), footer);
        swap->setObjectName(QStringLiteral("SwapButton"));
        apply_gold_button_style(swap, false);
        // The id is copied for the handler because the mission belongs to a list that is gone by
        // the time of a click.
        const QString id = mission.id();
        QObject::connect(swap, &QPushButton::clicked, swap, [swap_action, id] {
            if (swap_action)
                swap_action(id);
        });
        footer_row->addWidget(swap);
    }
    content->addWidget(footer);
    return card;
}
