/*
 * Builds the commander page once, then keeps its widgets in step with the village state held by
 * the game manager. A refresh reads that state, passes the raw numbers through CommanderTabText
 * and copies the finished rows into bars and labels; clamped health and the XP requirement are
 * written back to the state on the way. The refresh and update methods return early while their
 * widgets or the game state are absent, so they may run before the page is built. Upgrading goes
 * either through the online client or through local XP spending, and both paths end by clearing
 * the item preview and redrawing the stats.
 */
#include "commerce/CommanderTab.h"

#include "commerce/CommanderStore.h"
#include "commerce/CommanderTabText.h"
#include "kit/FloatingClearance.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/PictureCache.h"
#include "kit/TabContainer.h"
#include "kit/TextureRect.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"
#include "rules/GameConstants.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "state/village/CommanderRules.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using S = ThemeRecord::StyleRole;
// Free rows between the events button and the management column below it.
constexpr int EVENTS_BUTTON_GAP = 7;

// Takes the item at index 0 until none is left, since each removal moves the rest down. The widget
// must already have a layout, as the pointer is used unchecked.
void clear_layout(QWidget *list) {
    QLayout *layout = list->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Hidden at once because deleteLater only acts when control is back in the event loop;
            // until then the old row would still be painted among the new ones.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands over ownership of the layout item, which is separate from the widget it
        // wraps, so both have to be freed.
        delete item;
    }
}

// The border is derived from the fill: darker(140) divides the colour's brightness by 1.4, so a
// new fill brings a matching edge.
void set_bar_fill(QProgressBar *bar, const QColor &fill) {
    ControlTheme::set_style(bar, S::fill, StyleBox::flat(fill, fill.darker(140), 1, 4));
}

} // namespace

CommanderTab::CommanderTab(MainContext &context, QObject *parent)
    : QObject(parent), m_context(context), m_store(new CommanderStore(context, *this, this)) {}

// Finds the slot's index in SLOTS and returns the layer at the same index. The result is null for
// an unknown slot, and also for a known one before the portrait column is built.
TextureRect *CommanderTab::layer(const QString &slot) const {
    for (size_t i = 0; i < SLOTS.size(); ++i)
        if (slot == QLatin1StringView(SLOTS[i]))
            return m_layers[i];
    return nullptr;
}

void CommanderTab::_build_commander_tab() {
    TabContainer *tabs = m_context.main_tabs;
    // A page already registered under this name makes a second call do nothing, so the member
    // pointers keep naming the first set of widgets.
    if (!tabs || tabs->page_named(QString::fromUtf8(PAGE_NAME)))
        return;
    m_page = new QWidget(tabs);
    m_page->setObjectName(QStringLiteral("CommanderTab"));
    auto *page_layout = new QVBoxLayout(m_page);
    page_layout->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("CommanderBody"));
    // Left to right whatever the text direction: the portrait leads.
    body->setLayoutDirection(Qt::LeftToRight);
    // Kept as a plain QBoxLayout pointer because fit_columns switches its direction between row
    // and stack.
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight, body);
    m_columns->setContentsMargins(12, 12, 12, 12);
    m_columns->setSpacing(12);
    // Stretch 0 leaves the portrait at its own width, while the two columns after it share the
    // remaining width equally.
    m_columns->addWidget(build_portrait_column(), 0);
    m_columns->addWidget(build_stats_column(), 1);
    m_columns->addWidget(build_management_column(), 1);
    page_layout->addWidget(MobileScroll::new_see_through_list(body, QStringLiteral("CommanderPageScroll"),
                                                              MobileScroll::DEAD_ZONE));
    m_page->installEventFilter(this);
    tabs->add_page(m_page, QString::fromUtf8(PAGE_NAME));
    // Comes last, because it fills the widgets that the three column builders have just created.
    _refresh_commander_ui();
}

// Chooses between the row and the stack from the page's current width. A width of 899 stacks the
// columns with side margins of 4 and lists at least 420 high; at exactly 900 they stand side by
// side with margins of 12 and no minimum. The page, the columns layout and both scroll areas must
// exist, as they are not tested here.
void CommanderTab::fit_columns() {
    // Too narrow for three columns side by side (a phone held upright):
    // they stack, the page scrolls, and each list keeps a readable height.
    const bool narrow = m_page->width() < NARROW_WIDTH;
    m_columns->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_columns->setContentsMargins(narrow ? 4 : 12, 12, narrow ? 4 : 12, 12);
    // Zero matters in the wide case: it lifts the minimum left over from a narrow layout, so the
    // lists can shrink with the window again.
    const int list_height = narrow ? NARROW_LIST_HEIGHT : 0;
    m_stats_scroll->setMinimumHeight(list_height);
    m_inventory_scroll->setMinimumHeight(list_height);
    // Must follow setDirection, because the clearance depends on the direction now in force.
    clear_events_button();
}

// Sets the management column's top margin to the part covered by the floating button. It can be
// called at any stage of building, since missing widgets or a missing layout end it early.
void CommanderTab::clear_events_button() {
    if (!m_management || !m_page || !m_columns || !m_management->layout())
        return;
    // Zero stands for the stacked layout, so turning from wide to narrow also takes away a margin
    // set earlier.
    int room = 0;
    // Stacked on a phone, the portrait stands under the button and the
    // column lies further down.
    if (m_columns->direction() == QBoxLayout::LeftToRight)
        room = FloatingClearance::insets(m_context.header.events_button.data(), m_management.data(),
                                         EVENTS_BUTTON_GAP)
                   .top;
    QLayout *layout = m_management->layout();
    // Only a changed value is written, so repeated calls with the same inset ask for no new layout
    // pass.
    if (layout->contentsMargins().top() != room)
        layout->setContentsMargins(0, room, 0, 0);
}

// Stacks the portrait and the seven worn layers as children of one stage that has no layout. The
// layers start out without textures; _refresh_commander_portrait supplies them and decides which
// are visible.
QWidget *CommanderTab::build_portrait_column() {
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("CommanderPortraitColumn"));
    MainContext::_apply_gold_panel_theme(column);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(2, 2, 2, 2);
    m_stage = new QWidget(column);
    m_stage->setObjectName(QStringLiteral("CommanderStage"));
    // Equal minimum and maximum pin the stage to 300 by 450, so resizing the column cannot change
    // the frame the layers are drawn in.
    m_stage->setMinimumSize(300, 450);
    m_stage->setMaximumSize(300, 450);
    layout->addWidget(m_stage, 0, Qt::AlignCenter);
    layout->addStretch(1);
    // Created bottom to top: among equal depths the later child lies above.
    for (size_t i = 0; i < SLOTS.size(); ++i) {
        const QString slot = QString::fromLatin1(SLOTS[i]);
        // The horse lies behind everything at depth 0 and the shield in front at depth 2. The rest
        // share depth 1 with the portrait, where creation order decides.
        const int depth = slot == u"horse" ? 0 : slot == u"shield" ? 2 : 1;
        // Creating the portrait just before the helmet puts it above the horse and beneath the
        // helmet, armor and later pieces of the same depth.
        if (slot == u"helmet") {
            m_portrait = MainContext::_new_commander_overlay(1);
            m_portrait->setObjectName(QStringLiteral("CommanderPortrait"));
            m_portrait->setParent(m_stage);
        }
        TextureRect *overlay = MainContext::_new_commander_overlay(depth);
        overlay->setObjectName(QStringLiteral("CommanderLayer_") + slot);
        overlay->setParent(m_stage);
        // The index must stay the one used in SLOTS: layer() and _refresh_commander_portrait pair
        // the two arrays by position.
        m_layers[i] = overlay;
    }
    return column;
}

// Creates the XP row, the health bar, the revive label and an empty stats list. The values come
// later from the update methods, and the list's rows from _refresh_commander_stats.
QWidget *CommanderTab::build_stats_column() {
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("CommanderStatsColumn"));
    MainContext::_apply_gold_panel_theme(column);
    auto *layout = new QVBoxLayout(column);
    layout->addWidget(_commander_section_title(QStringLiteral("ویژگی‌های فرمانده")));

    auto *xp_row = new QWidget(column);
    xp_row->setLayoutDirection(Qt::LeftToRight);
    auto *xp_layout = new QHBoxLayout(xp_row);
    xp_layout->setContentsMargins(0, 0, 0, 0);
    m_xp_bar = new QProgressBar(xp_row);
    m_xp_bar->setObjectName(QStringLiteral("CommanderXpBar"));
    m_xp_bar->setTextVisible(false);
    m_xp_bar->setMinimumHeight(26);
    set_bar_fill(m_xp_bar, QColor::fromRgbF(0.35f, 0.55f, 0.9f));
    // The label is a child of the bar and fills it through a layout of its own, so the numbers sit
    // centred over the fill. The bar's built-in percentage text is switched off for this reason.
    m_xp_label = new QLabel(m_xp_bar);
    m_xp_label->setObjectName(QStringLiteral("CommanderXpLabel"));
    m_xp_label->setAlignment(Qt::AlignCenter);
    m_xp_label->setLayoutDirection(Qt::LeftToRight);
    auto *xp_bar_layout = new QHBoxLayout(m_xp_bar);
    xp_bar_layout->setContentsMargins(0, 0, 0, 0);
    xp_bar_layout->addWidget(m_xp_label);
    m_upgrade_btn = new QPushButton(QStringLiteral("ارتقا"), xp_row);
    m_upgrade_btn->setObjectName(QStringLiteral("CommanderUpgradeButton"));
    MainContext::_apply_gold_button_theme(m_upgrade_btn);
    // Read after the gold theme is applied, so it holds the themed box. The pulse tints this saved
    // copy each time; tinting the button's current box instead would darken it further with every
    // call.
    m_upgrade_normal_box = ControlTheme::record(m_upgrade_btn).style(S::normal).value_or(StyleBox{});
    // The returned task is dropped on purpose: a QCoro task starts running when called and carries
    // on after its Task object is gone.
    connect(m_upgrade_btn, &QPushButton::clicked, this, [this] { _upgrade_commander(); });
    xp_layout->addWidget(m_xp_bar, 1);
    xp_layout->addWidget(m_upgrade_btn);
    layout->addWidget(xp_row);

    m_health_bar = new QProgressBar(column);
    m_health_bar->setObjectName(QStringLiteral("CommanderHealthBar"));
    m_health_bar->setTextVisible(false);
    m_health_bar->setMinimumHeight(26);
    m_health_label = new QLabel(m_health_bar);
    m_health_label->setObjectName(QStringLiteral("CommanderHealthLabel"));
    m_health_label->setAlignment(Qt::AlignCenter);
    m_health_label->setLayoutDirection(Qt::LeftToRight);
    auto *health_layout = new QHBoxLayout(m_health_bar);
    health_layout->setContentsMargins(0, 0, 0, 0);
    health_layout->addWidget(m_health_label);
    layout->addWidget(m_health_bar);

    m_revive_label = new QLabel(column);
    m_revive_label->setObjectName(QStringLiteral("CommanderReviveLabel"));
    m_revive_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Takes no room until _update_commander_health_ui has a countdown to show.
    m_revive_label->hide();
    layout->addWidget(m_revive_label);

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("CommanderStatsList"));
    auto *list_layout = new QVBoxLayout(list);
    list_layout->setContentsMargins(0, 0, 0, 0);
    list_layout->setSpacing(4);
    list_layout->setAlignment(Qt::AlignTop);
    // This is the inner widget whose layout is emptied and refilled, not the scroll area around
    // it, which is kept separately for its minimum height.
    m_stats_list = list;
    m_stats_scroll = MobileScroll::new_see_through_list(list, QStringLiteral("CommanderStatsScroll"),
                                                        MobileScroll::DEAD_ZONE);
    layout->addWidget(m_stats_scroll, 1);
    return column;
}

// Puts the store entry above the inventory list, which takes all spare height. The outer layout
// starts without margins because its top margin belongs to clear_events_button.
QWidget *CommanderTab::build_management_column() {
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("CommanderManagementColumn"));
    m_management = column;
    // The column is watched as well as the page, since its own geometry enters into the button
    // clearance.
    column->installEventFilter(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *store = new QWidget(column);
    MainContext::_apply_gold_panel_theme(store);
    auto *store_layout = new QVBoxLayout(store);
    store_layout->addWidget(_commander_section_title(QStringLiteral("فروشگاه تجهیزات")));
    m_store_btn = new QPushButton(QStringLiteral("ورود به فروشگاه و بازار تجهیزات"), store);
    m_store_btn->setObjectName(QStringLiteral("CommanderStoreButton"));
    MainContext::_apply_gold_button_theme(m_store_btn);
    connect(m_store_btn, &QPushButton::clicked, m_store, &CommanderStore::_open_commander_store);
    store_layout->addWidget(m_store_btn);
    layout->addWidget(store);

    auto *inventory = new QWidget(column);
    MainContext::_apply_gold_panel_theme(inventory);
    auto *inventory_layout = new QVBoxLayout(inventory);
    inventory_layout->addWidget(_commander_section_title(QStringLiteral("تجهیزات موجود فرمانده")));
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("CommanderInventoryList"));
    auto *list_layout = new QVBoxLayout(list);
    list_layout->setContentsMargins(0, 0, 0, 0);
    list_layout->setSpacing(8);
    list_layout->setAlignment(Qt::AlignTop);
    m_inventory_list = list;
    m_inventory_scroll = MobileScroll::new_see_through_list(list, QStringLiteral("CommanderInventoryScroll"),
                                                            MobileScroll::DEAD_ZONE);
    inventory_layout->addWidget(m_inventory_scroll, 1);
    layout->addWidget(inventory, 1);
    return column;
}

// The label is returned without a parent; adding it to the caller's layout gives it one, and with
// that an owner.
QLabel *CommanderTab::_commander_section_title(const QString &title) {
    auto *label = new QLabel(title);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setLayoutDirection(Qt::RightToLeft);
    m_context._apply_heading_font(label);
    return label;
}

void CommanderTab::_refresh_commander_ui() {
    _refresh_commander_portrait();
    _refresh_commander_stats();
    _refresh_commander_inventory();
    m_store->_fetch_commander_market();
}

void CommanderTab::_refresh_commander_portrait() {
    GameManager &gm = m_context.game_manager();
    if (!m_stage || !gm.state)
        return;
    const CommanderState &commander = gm.state->village.commander;
    // A missing picture gives an empty pixmap, which also replaces any texture set before.
    m_portrait->set_texture(m_context.asset_exists(QString::fromLatin1(PORTRAIT_PATH))
                                ? PictureCache::load(QString::fromLatin1(PORTRAIT_PATH))
                                : QPixmap());
    m_portrait->show();
    const GameData &data = m_context.game_data();
    for (size_t i = 0; i < SLOTS.size(); ++i) {
        TextureRect *overlay = m_layers[i];
        const auto worn = commander.equipped.find(QString::fromLatin1(SLOTS[i]));
        // A slot counts as worn only with a non-empty item id, so an entry that is present but
        // blank hides its layer just as an absent one does.
        const bool shown = worn != commander.equipped.end() && !worn->second.isEmpty();
        overlay->setVisible(shown);
        if (!shown)
            continue;
        const QString &path = data.commander_item(worn->second).overlay;
        // A worn item without an overlay picture keeps its layer visible but empty, so the
        // previous item's picture does not linger there.
        overlay->set_texture(!path.isEmpty() && m_context.asset_exists(path) ? PictureCache::load(path)
                                                                             : QPixmap());
    }
}

// Note that the XP belongs to the village while the level belongs to the commander. The
// requirement is worked out anew on each call, so a changed level shows without a full refresh.
void CommanderTab::_update_commander_xp_ui() {
    GameManager &gm = m_context.game_manager();
    if (!m_xp_bar || !gm.state)
        return;
    CommanderState &commander = gm.state->village.commander;
    const qint64 xp = gm.state->village.xp_current;
    const CommanderTabText::XpRow row =
        CommanderTabText::xp_row(commander.level, xp, gm.commander_xp_cost(commander.level));
    // The pulse compares the village's XP with this stored figure rather than asking for the cost
    // again, so it relies on this method having run.
    commander.experience_required = row.required;
    // The maximum goes first because QProgressBar ignores a value outside its range: moving from a
    // maximum of 100 to 200, a value of 150 set first would be lost.
    m_xp_bar->setMaximum(row.bar_maximum);
    m_xp_bar->setValue(row.bar_value);
    m_xp_label->setText(row.label);
    // Without the in-flight test, an update arriving during a request would switch the button back
    // on before the answer.
    m_upgrade_btn->setEnabled(row.can_upgrade && !m_upgrade_in_flight);
}

// Recolours the button's normal box for the current moment. It also runs when no upgrade is
// possible: the tint is then white, which restores the themed colour.
void CommanderTab::_update_commander_upgrade_pulse() {
    GameManager &gm = m_context.game_manager();
    if (!m_upgrade_btn || !gm.state)
        return;
    const CommanderState &commander = gm.state->village.commander;
    const bool pulsing = commander.level < GameConstants::COMMANDER_MAX_LEVEL &&
                         gm.state->village.xp_current >= commander.experience_required;
    m_upgrade_tint = CommanderTabText::upgrade_tint(pulsing, m_context.monotonic_msec());
    StyleBox box = m_upgrade_normal_box;
    const QColor base = box.bg_color;
    // Each channel is multiplied by the tint and alpha is kept. A blue of 0.5 under a tint blue of
    // 0.35 becomes 0.175, while a white tint changes nothing.
    box.bg_color =
        QColor::fromRgbF(base.redF() * m_upgrade_tint.redF(), base.greenF() * m_upgrade_tint.greenF(),
                         base.blueF() * m_upgrade_tint.blueF(), base.alphaF());
    ControlTheme::set_style(m_upgrade_btn, S::normal, box);
}

void CommanderTab::_update_commander_health_ui() {
    GameManager &gm = m_context.game_manager();
    if (!m_health_bar || !gm.state)
        return;
    // Runs before the commander is read, so the health, status and revival time shown below
    // include whatever it updates.
    gm.update_commander_status();
    const CommanderState &commander = gm.state->village.commander;
    const CommanderTabText::HealthRow row =
        CommanderTabText::health_row(commander.health, commander.max_health);
    // The bar takes int, so larger 64-bit values are capped here instead of wrapping to negative;
    // the label still shows the full numbers.
    m_health_bar->setMaximum(int(std::min<qint64>(row.maximum, std::numeric_limits<int>::max())));
    m_health_bar->setValue(int(std::min<qint64>(row.health, std::numeric_limits<int>::max())));
    m_health_label->setText(row.label);
    m_health_fill = row.fill;
    set_bar_fill(m_health_bar, row.fill);
    const QString revive =
        CommanderTabText::revive_text(commander.status, commander.revive_at, gm.game_now_msec());
    m_revive_label->setText(revive);
    m_revive_label->setVisible(!revive.isEmpty());
}

// Brings the bars up to date, then rebuilds the list from scratch: one row for the level, followed
// by one per entry of stat_rows().
void CommanderTab::_refresh_commander_stats() {
    GameManager &gm = m_context.game_manager();
    if (!m_stats_list || !gm.state)
        return;
    _update_commander_xp_ui();
    CommanderState &commander = gm.state->village.commander;
    const CommanderTabText::HealthRow health =
        CommanderTabText::health_row(commander.health, commander.max_health);
    // The clamped figures go back into the state: 120 health with a maximum of 100 is stored as
    // 100, and a maximum of 0 becomes 1.
    commander.max_health = health.maximum;
    commander.health = health.health;
    _update_commander_health_ui();

    clear_layout(m_stats_list);
    const CommanderStats effective = gm.commander_effective_stats();
    const CommanderItemStats &preview = m_context.game_data().commander_item(m_preview_item_id).stats;
    // The level is not among stat_rows() and gets a fixed delta of 0, so a preview never marks it.
    _add_commander_stat_row(QStringLiteral("سطح"), commander.level, 0);
    for (const CommanderTabText::StatLabel &stat : CommanderTabText::stat_rows()) {
        const QString key = QString::fromLatin1(stat.key);
        const qint64 *value = effective.field(key);
        const auto delta = preview.find(key);
        // The delta is the previewed item's own modifier, not its difference from what is worn in
        // that slot. A key unknown to the effective stats shows 0, and one the item lacks leaves
        // the delta blank.
        _add_commander_stat_row(stat.label, value ? *value : 0, delta == preview.end() ? 0 : delta->second,
                                CommanderTabText::is_percent_stat(key));
    }
}

// Appends one row to the list, whose layout must exist. The row runs right to left, so the name,
// added first, stands at the right and the delta at the left.
void CommanderTab::_add_commander_stat_row(const QString &stat_name, qint64 current_value,
                                           qint64 preview_delta, bool is_percent) {
    auto *row = new QWidget(m_stats_list);
    row->setObjectName(QStringLiteral("CommanderStatRow"));
    row->setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 4, 2);
    auto *name = new QLabel(stat_name, row);
    name->setObjectName(QStringLiteral("Name"));
    auto *value = new QLabel(CommanderTabText::value_text(current_value, is_percent), row);
    value->setObjectName(QStringLiteral("Value"));
    auto *delta = new QLabel(CommanderTabText::delta_text(preview_delta, is_percent), row);
    delta->setObjectName(QStringLiteral("Delta"));
    // A zero delta has empty text, so its label stays in the row uncoloured.
    if (preview_delta != 0)
        ControlTheme::set_colour(delta, ThemeRecord::ColourRole::font_color,
                                 preview_delta > 0 ? CommanderTabText::GAIN_GREEN
                                                   : CommanderTabText::LOSS_RED);
    layout->addWidget(name, 1);
    layout->addWidget(value);
    layout->addWidget(delta);
    m_stats_list->layout()->addWidget(row);
}

// Selects the item whose modifiers appear beside the stats. Choosing the item already worn in its
// slot clears the preview instead.
void CommanderTab::_preview_commander_item_stats(const QString &item_id) {
    GameManager &gm = m_context.game_manager();
    if (!gm.state)
        return;
    const QString slot = m_context.game_data().commander_item(item_id).slot;
    const auto &equipped = gm.state->village.commander.equipped;
    const auto worn = equipped.find(slot);
    // The slot has to be non-empty before the match counts, so an item without a slot is never
    // taken as worn.
    const bool is_worn = !slot.isEmpty() && worn != equipped.end() && worn->second == item_id;
    m_preview_item_id = is_worn ? QString() : item_id;
    _refresh_commander_stats();
}

// Signed in, the level and XP change only through the village the server returns; otherwise the
// cost is checked, spent and applied locally. The refusals on the local path are silent.
QCoro::Task<void> CommanderTab::_upgrade_commander() {
    MainContext &context = m_context;
    GameManager &gm = context.game_manager();
    if (!gm.state)
        co_return;
    if (context.is_authenticated()) {
        // One request at a time: the button stays off until the answer.
        if (m_upgrade_in_flight)
            co_return;
        // The tab can be destroyed while the coroutine is suspended. The guarded pointer is tested
        // right after the await, before any member is touched again.
        QPointer<CommanderTab> self(this);
        // Set before the await, so a second click during the request returns at the check above.
        m_upgrade_in_flight = true;
        if (m_upgrade_btn)
            m_upgrade_btn->setEnabled(false);
        OnlineClient &client = context.online_client();
        const ApiResult result = co_await client.upgrade_commander();
        if (!self)
            co_return;
        // Cleared for success and failure alike, and before the XP update, which reads it to
        // decide whether the button may be enabled.
        m_upgrade_in_flight = false;
        if (!result.ok) {
            context._show_simple_message(result.error.isEmpty() ? QStringLiteral("Commander upgrade failed")
                                                                : result.error);
            _update_commander_xp_ui();
            co_return;
        }
        // The local state is replaced only when the reply carried a village; without one, the
        // refresh below redraws the figures already held.
        if (client.store_village_if_present(result))
            gm.apply_online_village(client.account(), client.village());
        m_preview_item_id.clear();
        _refresh_commander_stats();
        context._update_top_bar();
        co_return;
    }
    CommanderState &commander = gm.state->village.commander;
    if (commander.level >= GameConstants::COMMANDER_MAX_LEVEL)
        co_return;
    const qint64 cost = gm.commander_xp_cost(commander.level);
    if (gm.state->village.xp_current < cost)
        co_return;
    // Remembered before the level changes, since the spending record names both ends of the step,
    // such as 4 and 5.
    const int from = commander.level;
    // Payment precedes the level-up, so a refused spend leaves the level as it was.
    if (!gm.spend_xp(cost, QStringLiteral("COMMANDER_UPGRADE"), QString::number(from + 1),
                     nlohmann::ordered_json{{"from_level", from}, {"to_level", from + 1}}))
        co_return;
    CommanderRules::apply_offline_level_up(commander, gm.has_research(QStringLiteral("P6")));
    m_preview_item_id.clear();
    _refresh_commander_stats();
    context._update_top_bar();
}
