/*
 * Builds the rankings page and keeps it filled: a title, category toggles, a scrolling list and a
 * fixed footer with the player's own row. Building waits until the game state exists; after that,
 * a refresh or a new category leads to `_populate_rankings`, which fills from the local game at
 * once or awaits the server. Both ways end in `show_fill`, which only adds rows, so the containers
 * must be emptied first. `m_generation` is raised by each new request and lets late answers be
 * dropped. Width alone decides between the wide and the stacked layout, and `resizeEvent` keeps
 * toggles, margins and rows in step with it.
 */
#include "social/RankingUI.h"

#include "kit/FloatingClearance.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/RetiredControls.h"
#include "kit/TabContainer.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"
#include "social/ProfileRecords.h"
#include "state/GameManager.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;
using C = ThemeRecord::ColourRole;
using S = ThemeRecord::StyleRole;

constexpr int PLAYER_ROW_HEIGHT = 68;
constexpr int ALLIANCE_ROW_HEIGHT = 72;
// About one frame at sixty frames a second.
constexpr int STARTUP_RETRY_MSEC = 16;
// Shared by the toggles and the rows: at 639 the toggles take three columns and the rows stack, at
// 640 both go wide.
constexpr int WIDE_TOGGLES_WIDTH = 640;
// Between the rows and the activity drawer's tab beside them.
constexpr int DRAWER_GAP = 6;
constexpr int ROW_TEXT_GAP = 12;
constexpr int STACKED_TEXT_GAP = 0;
constexpr int ROW_SIDE = 14;
constexpr int STACKED_ROW_SIDE = 10;
constexpr int ROW_EDGE = 4;
const QString OWN_ROW_HOVER = QStringLiteral("شما");
const QString OWN_FOOTER_HOVER = QStringLiteral("رتبه شما");

// Parchment with a gold hover and a darker press: the rows and the toggles.
void apply_parchment_look(QWidget *control) {
    const QColor edge = Theme::colour(Theme::Role::gold_dark);
    ThemeRecord record;
    record.set_style(S::normal,
                     StyleBox::flat(Theme::colour(Theme::Role::parchment), edge, 1, 8, {10, 6, 10, 6}));
    record.set_style(S::hover, StyleBox::flat(Theme::colour(Theme::Role::gold), edge, 2, 8, {10, 6, 10, 6}));
    record.set_style(S::pressed,
                     StyleBox::flat(Theme::colour(Theme::Role::parchment_shade), edge, 2, 8, {10, 6, 10, 6}));
    record.set_style(S::checked,
                     StyleBox::flat(Theme::colour(Theme::Role::gold), edge, 2, 8, {10, 6, 10, 6}));
    record.set_colour(C::font_color, Theme::colour(Theme::Role::text_dark_brown));
    record.set_colour(C::font_hover_color, Theme::colour(Theme::Role::text_dark_brown));
    record.set_colour(C::font_pressed_color, Theme::colour(Theme::Role::text_dark_brown));
    ControlTheme::set_record(control, record);
}

QLabel *row_label(const QString &text, int size, const QColor &colour, Qt::Alignment alignment) {
    auto *label = new QLabel(text);
    // Names come from players, so markup in them must show as typed and not be interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // The label lies on top of the row's button; letting the mouse through is what makes a press
    // on the text reach the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    Typography::set_text_size(label, size);
    Theme::set_text_colour(label, colour);
    return label;
}

// A name too long for its row ends in "…" rather than running under the
// rank or the metric; the label keeps the whole name as its text.
class ElidedName : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    // The cut is worked out at every paint from the current width, so a resize needs no extra
    // handling and `text()` never loses the full name.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        const QRect room = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
        style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), shown,
                              foregroundRole());
    }
};

// `show_fill` casts the layouts of the list and the footer back to `QVBoxLayout`, so both boxes
// have to get their layout here or one of the same type.
QVBoxLayout *column_of(QWidget *widget, int gap) {
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    return column;
}

} // namespace

RankingUI::RankingUI(MainContext &context, QWidget *parent) : QWidget(parent), m_context(context) {
    setObjectName(QStringLiteral("RankingUI"));
    // With both directions ignored, the size of the page's content does not press on the window
    // around it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Building starts from the event loop, after the constructor has returned. As `this` is the
    // timer's context, a page destroyed earlier is never built.
    QTimer::singleShot(0, this, &RankingUI::_build);
}

void RankingUI::_build() {
    if (m_built)
        return;
    // The rows read the game state: wait for it, a frame at a time.
    if (!m_context.game_manager().state) {
        QTimer::singleShot(STARTUP_RETRY_MSEC, this, &RankingUI::_build);
        return;
    }
    // Set before the work starts, so any further queued call stops at the check above.
    m_built = true;
    retire_child_controls(this);
    // A widget holds one layout at a time, so an old one must go before the new column can be
    // installed. Deleting null does nothing when there was none.
    delete layout();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto *title = row_label(QStringLiteral("رده‌بندی"), 36,
                            Theme::colour(Theme::Role::text_dark_brown), Qt::AlignHCenter);
    title->setObjectName(QStringLiteral("RankingTitle"));
    m_title = title;
    m_context._apply_heading_font(title);
    column->addWidget(title);

    auto *toggles = new QWidget;
    toggles->setObjectName(QStringLiteral("RankingCategories"));
    auto *toggle_grid = new QGridLayout(toggles);
    toggle_grid->setContentsMargins(0, 0, 0, 0);
    toggle_grid->setSpacing(6);
    m_toggle_grid = toggle_grid;
    auto *group = new QButtonGroup(toggles);
    // Exclusive, so a click on one toggle releases the former one without code here.
    group->setExclusive(true);
    for (const RankingRows::Category &category : RankingRows::CATEGORIES) {
        const QString key = QString::fromLatin1(category.key);
        auto *button = new QPushButton(QString::fromUtf16(category.title));
        button->setObjectName(QStringLiteral("RankingCategory_") + key);
        button->setCheckable(true);
        // The category may have been chosen before the page was built; the toggle then starts out
        // matching it.
        button->setChecked(key == current_category);
        button->setMinimumHeight(44);
        // Titles put no minimum on the width, so the columns can share the page evenly through
        // their stretch.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        apply_parchment_look(button);
        group->addButton(button);
        connect(button, &QPushButton::clicked, this, [this, key] { _select_category(key); });
        category_buttons.insert(key, button);
    }
    // The buttons enter the grid only here. The page may not have its final width yet;
    // `resizeEvent` places them again if the column count changes.
    place_toggles();
    column->addWidget(toggles);

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("RankingList"));
    auto *list_column = column_of(list, 8);
    // Keeps a short list together at the top instead of spreading its rows over the height.
    list_column->setAlignment(Qt::AlignTop);
    list_container = list;
    ranking_scroll =
        MobileScroll::new_see_through_list(list, QStringLiteral("RankingScroll"), MobileScroll::DEAD_ZONE);
    column->addWidget(ranking_scroll, 1);

    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("PlayerFixedRankingFooter"));
    column_of(footer, 5);
    player_footer = footer;
    column->addWidget(footer);

    m_context._apply_typography_to_branch(this);
    // Signed in a fill asks the server: only for a page the player sees.
    // Selecting the page later fills it through refresh_rankings.
    if (m_context.main_tabs && m_context.main_tabs->currentWidget() == this)
        _populate_rankings();
}

// Does nothing before the page is built. The margins are set first, so the new rows are added to a
// box that already has its final clearance.
void RankingUI::refresh_rankings() {
    if (!m_built)
        return;
    keep_clear_of_events_button();
    keep_clear_of_drawer_tab();
    _populate_rankings();
}

void RankingUI::keep_clear_of_events_button() {
    // The header's events button hangs over the page's top right corner:
    // the title grows down past it, so the first category stays in reach.
    QWidget *events = m_context.header.events_button;
    // `isHidden` tells whether the button itself was hidden, not whether some parent happens to be
    // out of sight.
    if (!m_title || !events || events->isHidden() || !window())
        return;
    m_title->setMinimumHeight(FloatingClearance::insets(events, m_title, 0).top);
}

// Choosing the current category again or an unknown one changes nothing and asks for nothing. The
// choice is remembered even before the page is built, and `_build` picks it up.
void RankingUI::_select_category(const QString &category) {
    if (category == current_category || !RankingRows::is_category(category))
        return;
    current_category = category;
    // Needed when the category is set from code; after a click the button group has already done
    // it.
    for (auto it = category_buttons.cbegin(); it != category_buttons.cend(); ++it)
        if (it.value())
            it.value()->setChecked(it.key() == category);
    if (!m_built)
        return;
    if (category == u"alliances" && m_context.is_authenticated()) {
        // The search only refreshes the records a tap on an alliance sends.
        QPointer<RankingUI> self(this);
        // The lambda captures nothing and takes parameters instead: a coroutine copies its
        // parameters into its own frame, while captures would vanish with the temporary lambda at
        // the first suspension.
        [](QPointer<RankingUI> self, MainContext &context) -> QCoro::Task<> {
            co_await context.online_client().fetch_alliances(QString());
            // The page may have been destroyed during the wait. If it is alive the rankings are
            // asked for whatever the search returned, for the category current by then.
            if (self)
                self->_populate_rankings();
        }(self, m_context);
        // The list is emptied while the search runs.
        retire_child_controls(list_container);
        retire_child_controls(player_footer);
        // Drops an answer still on its way for the former category. Without this a late power
        // answer would pass the generation check and be read as alliance entries.
        ++m_generation;
        return;
    }
    _populate_rankings();
}

QCoro::Task<> RankingUI::_populate_rankings() {
    if (!list_container || !player_footer)
        co_return;
    // Each call takes a new number and keeps its own copy. If power takes 4 and a quick switch to
    // attack takes 5, the answer for 4 no longer matches and is dropped, whichever arrives first.
    const quint64 generation = ++m_generation;
    // Old rows go before the wait, so they never stand under another category's toggle. A failed
    // request leaves the list empty.
    retire_child_controls(list_container);
    retire_child_controls(player_footer);
    const QString category = current_category;
    if (!m_context.is_authenticated()) {
        show_fill(RankingRows::offline_fill(m_context.game_manager(), category));
        co_return;
    }
    // Set ahead of the answer, so the list does not change height when the rows arrive.
    player_footer->setVisible(category != u"alliances");
    QPointer<RankingUI> self(this);
    OnlineClient &client = m_context.online_client();
    const ApiResult result =
        co_await client.fetch_rankings(RankingRows::server_category(category), RankingRows::LIST_LIMIT, 0);
    // The order matters: `m_generation` belongs to the page and may be read only once `self` is
    // known to be alive.
    if (!self || generation != m_generation || !result.ok)
        co_return;
    _fill_from_answer(result.data_object());
}

// Clears again before adding, so it also works when rows are still showing. `current_category` is
// the category that was asked for, because a change of category on a built page raises the
// generation.
void RankingUI::_fill_from_answer(const Json &data) {
    if (!list_container || !player_footer)
        return;
    retire_child_controls(list_container);
    retire_child_controls(player_footer);
    show_fill(RankingRows::online_fill(data, current_category,
                                       ProfileRecords::text_of(m_context.online_client().account(), "id")));
}

void RankingUI::show_fill(const RankingRows::Fill &fill) {
    player_footer->setVisible(fill.show_footer);
    auto *list = static_cast<QVBoxLayout *>(list_container->layout());
    for (const RankingRows::Row &row : fill.rows)
        list->addWidget(make_row(row, row.own ? OWN_ROW_HOVER : QString()));
    // With `show_footer` set but no own row, the footer stays visible and empty.
    if (fill.show_footer && fill.footer) {
        auto *footer = static_cast<QVBoxLayout *>(player_footer->layout());
        auto *separator = new QFrame;
        separator->setObjectName(QStringLiteral("RankingFooterSeparator"));
        separator->setFixedHeight(5);
        footer->addWidget(separator);
        // The fill is const, so a copy is marked as own; that gives the footer row its gold look
        // whether the fill was local or from the server.
        RankingRows::Row own = *fill.footer;
        own.own = true;
        footer->addWidget(make_row(own, OWN_FOOTER_HOVER));
    }
    m_context._apply_typography_to_branch(list_container);
    m_context._apply_typography_to_branch(player_footer);
    // `make_row` uses the day colours each time, so the night theme has to be laid over every new
    // set of rows.
    if (m_context.night_theme_active) {
        MainContext::_apply_night_theme_to_branch(list_container, true);
        MainContext::_apply_night_theme_to_branch(player_footer, true);
    }
}

// The button has no parent yet; the caller gives it one by adding it to a layout.
QPushButton *RankingUI::make_row(const RankingRows::Row &row, const QString &hover) {
    auto *button = new QPushButton;
    button->setObjectName(row.alliance ? QStringLiteral("AllianceRankingRow")
                                       : QStringLiteral("PlayerRankingRow"));
    button->setMinimumHeight(row.alliance ? ALLIANCE_ROW_HEIGHT : PLAYER_ROW_HEIGHT);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Also the mark by which `arrange_rows` tells a ranking row from other buttons.
    button->setProperty("rank", row.rank);
    if (!hover.isEmpty())
        button->setToolTip(hover);
    if (row.own)
        MainContext::_apply_gold_button_theme(button);
    else
        apply_parchment_look(button);
    MobileScroll::make_mobile_scroll_child_friendly(button);

    auto *content = new QHBoxLayout(button);
    content->setDirection(QBoxLayout::RightToLeft);
    content->setSpacing(12);
    QLabel *rank = row_label(QStringLiteral("#%1").arg(row.rank), 29, RankingRows::rank_colour(row.rank),
                             Qt::AlignRight);
    rank->setObjectName(QStringLiteral("RankingRank"));
    // The rank is added first and the texts second; `arrange_row` counts on this when it takes
    // item 1.
    content->addWidget(rank);
    auto *name = new ElidedName(row.name);
    name->setTextFormat(Qt::PlainText);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    Typography::set_text_size(name, 27);
    Theme::set_text_colour(name, Theme::colour(Theme::Role::text_dark_brown));
    name->setObjectName(QStringLiteral("RankingName"));
    // A long name asks for no width, so it cannot squeeze the metric. It takes what is left
    // through its stretch and is cut with "…" when painted.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *texts = new QBoxLayout(QBoxLayout::RightToLeft);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->addWidget(name, 1);
    QLabel *metric = row_label(row.metric, 22, Theme::colour(Theme::Role::text_near_black), Qt::AlignLeft);
    metric->setObjectName(QStringLiteral("RankingMetric"));
    texts->addWidget(metric);
    content->addLayout(texts, 1);
    // `arrange_row` overwrites the minimum height, so the base value is kept apart. Otherwise a
    // row that once grew could not shrink back.
    button->setProperty("least_height", button->minimumHeight());
    arrange_row(button, rows_stacked());

    // Press and click work as a pair: the press stores the scroll position, and the click counts
    // only if the list has hardly moved since. Dragging the list by a row thus opens no profile.
    connect(button, &QPushButton::pressed, this, &RankingUI::_remember_row_scroll);
    // The row is captured by value, because the fill it came from is gone by the time of a tap.
    connect(button, &QPushButton::clicked, this, [this, row] {
        if (_row_stayed_stationary())
            on_row_tap(row);
    });
    return button;
}

bool RankingUI::rows_stacked() const {
    return width() < WIDE_TOGGLES_WIDTH;
}

// Turns an existing row between side by side and stacked without rebuilding it. The metric sits
// beside the name on a wide page and below it on a narrow one.
void RankingUI::arrange_row(QPushButton *row, bool stacked) const {
    auto *content = row ? qobject_cast<QBoxLayout *>(row->layout()) : nullptr;
    QLayoutItem *item = content && content->count() > 1 ? content->itemAt(1) : nullptr;
    auto *texts = item ? qobject_cast<QBoxLayout *>(item->layout()) : nullptr;
    auto *metric = row->findChild<QLabel *>(QStringLiteral("RankingMetric"));
    if (!texts || !metric)
        return;
    texts->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::RightToLeft);
    texts->setSpacing(stacked ? STACKED_TEXT_GAP : ROW_TEXT_GAP);
    const int side = stacked ? STACKED_ROW_SIDE : ROW_SIDE;
    content->setContentsMargins(side, ROW_EDGE, side, ROW_EDGE);
    metric->setAlignment((stacked ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // Comes after direction, spacing and margins, since all of them feed the size hint. For a
    // player row with base 68, a hint of 80 gives 80 and a hint of 60 stays at 68.
    row->setMinimumHeight(std::max(row->property("least_height").toInt(), content->sizeHint().height()));
}

// Needed only when the width crosses the limit, as new rows are arranged while being made.
void RankingUI::arrange_rows() {
    const bool stacked = rows_stacked();
    for (QWidget *box : {list_container.data(), player_footer.data()})
        if (box)
            for (QPushButton *row : box->findChildren<QPushButton *>())
                if (row->property("rank").isValid())
                    arrange_row(row, stacked);
}

void RankingUI::keep_clear_of_drawer_tab() {
    // Looked up once: the page lives as long as the main screen.
    if (!m_drawer_toggle)
        if (QWidget *root = m_context.screen_root())
            m_drawer_toggle = root->findChild<QWidget *>(QStringLiteral("VillageActivityDrawerToggle"));
    // The drawer's tab stands on the screen's left edge over every page.
    // Where there is room the rows keep clear of it, so no metric hides
    // under it; on a phone the rows pass beneath it, their metric under the
    // name at the row's right, so only a name as wide as the row meets it.
    for (QWidget *box : {list_container.data(), player_footer.data()}) {
        if (!box || !box->layout())
            continue;
        // Zero is also written back, so the margin disappears once the tab is hidden or the page
        // becomes narrow.
        int left = 0;
        if (m_drawer_toggle && !m_drawer_toggle->isHidden() && !rows_stacked()) {
            // For the list, the clearance is measured against the viewport, the part that stays in
            // place while the rows scroll.
            QWidget *part = box == list_container.data() && ranking_scroll ? ranking_scroll->viewport() : box;
            left = FloatingClearance::insets(m_drawer_toggle.data(), part, DRAWER_GAP).left;
        }
        QMargins margins = box->layout()->contentsMargins();
        if (margins.left() != left) {
            margins.setLeft(left);
            box->layout()->setContentsMargins(margins);
        }
    }
}

void RankingUI::place_toggles() {
    if (!m_toggle_grid)
        return;
    // Five titles side by side need a tablet's width; a phone takes them in
    // rows of three, still from the right.
    const int columns = width() >= WIDE_TOGGLES_WIDTH ? int(RankingRows::CATEGORIES.size()) : 3;
    // Resizes that keep the column count leave the grid untouched.
    if (columns == m_toggle_columns)
        return;
    m_toggle_columns = columns;
    for (int at = 0; at < int(RankingRows::CATEGORIES.size()); ++at) {
        QPushButton *button = category_buttons.value(QString::fromLatin1(RankingRows::CATEGORIES[at].key));
        if (!button)
            continue;
        m_toggle_grid->removeWidget(button);
        // The column is counted down so the first title comes last in grid order. With three
        // columns, item 0 goes to row 0, column 2; item 2 to row 0, column 0; item 4 to row 1,
        // column 1.
        m_toggle_grid->addWidget(button, at / columns, columns - 1 - at % columns);
    }
    // Runs over all five columns so that going from five to three sets the last two back to 0;
    // with a stretch left on them, empty columns would still take width.
    for (int column = 0; column < int(RankingRows::CATEGORIES.size()); ++column)
        m_toggle_grid->setColumnStretch(column, column < columns ? 1 : 0);
}

void RankingUI::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    place_toggles();
    keep_clear_of_events_button();
    keep_clear_of_drawer_tab();
    // True only when the limit is crossed: 600 to 700 rearranges the rows, 700 to 800 does not. On
    // the first resize the old width is -1 and counts as narrow.
    if ((event->oldSize().width() < WIDE_TOGGLES_WIDTH) != rows_stacked())
        arrange_rows();
}

int RankingUI::scroll_offset() const {
    return ranking_scroll ? ranking_scroll->verticalScrollBar()->value() : 0;
}

void RankingUI::_remember_row_scroll() {
    m_scroll_at_press = scroll_offset();
}

bool RankingUI::_row_stayed_stationary() const {
    // Without a scroll area nothing can have moved, so the click counts as a tap.
    if (!ranking_scroll)
        return true;
    return RankingRows::row_stayed_stationary(m_scroll_at_press, scroll_offset());
}

// A player row sends the record it was built with. A signed-in alliance row first looks for a
// fuller record with the same id among the search results that `_select_category` asked for, and
// sends its own record if there is none.
void RankingUI::on_row_tap(const RankingRows::Row &row) {
    if (!row.alliance) {
        emit player_profile_requested(row.record);
        return;
    }
    if (m_context.is_authenticated()) {
        const Json &found = m_context.online_client().alliance_search_results();
        if (found.is_array())
            for (const Json &alliance : found)
                if (ProfileRecords::text_of(alliance, "id") == row.alliance_id &&
                    !row.alliance_id.isEmpty()) {
                    emit alliance_profile_requested(alliance);
                    return;
                }
    }
    emit alliance_profile_requested(row.record);
}
