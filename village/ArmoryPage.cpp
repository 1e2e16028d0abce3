/*
 * Shows one card for each listed kind of unit, with its weapon level and an upgrade button, and
 * keeps the cards in step with the village. A signature sums up the state the cards depend on:
 * while it stays the same only the countdown is refreshed, and when it changes a rebuild is
 * requested. The rebuild updates cards in place where it can, makes the others anew and restores
 * the scroll position. A press starts the upgrade locally or, when signed in, through the server,
 * and success also ends in a rebuild.
 */
#include "village/ArmoryPage.h"

#include "kit/CountdownBar.h"
#include "kit/DurationText.h"
#include "kit/MainContext.h"
#include "kit/QuietFill.h"
#include "kit/RetiredControls.h"
#include "kit/Theme.h"
#include "kit/UnitPicture.h"
#include "kit/WrapLabel.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "village/BuildingPageFrame.h"
#include "village/SummaryRow.h"
#include "village/WrappingRow.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr const char *PAGE_NAME = "WeaponUpgradeModal";
// Property on each upgrade button telling whether its card offers an upgrade. It is kept apart
// from the enabled state, which also depends on a request being under way.
constexpr const char *OFFERED_MARK = "upgrade_offered";
// Property on each card holding the shape it was made with, compared at the next rebuild to decide
// between updating and replacing it.
constexpr const char *SHAPE_MARK = "weapon_card_shape";
constexpr int PICTURE_SIZE = 132;
constexpr int COST_ICON_SIZE = 34;
constexpr int COMPACT_COST_ICON_SIZE = 26;
constexpr int COMPACT_PANEL_WIDTH = 600;
const QColor BONUS_GREEN = QColor::fromRgbF(0.12f, 0.5f, 0.16f);
const QColor UPGRADE_PURPLE = QColor::fromRgbF(0.56f, 0.3f, 0.78f);

// The object name matters beyond styling: update_cards_in_place() finds labels by it.
QLabel *right_aligned(const QString &text, const QString &name, QWidget *parent = nullptr) {
    auto *label = new WrapLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// The context is held by reference and must outlive this object.
ArmoryPage::ArmoryPage(MainContext &context, QObject *parent) : QObject(parent), m_context(context) {}

// Looked up from the context's slot at each use instead of being cached, so callers have to handle
// null, which means no page is open.
BuildingPageFrame *ArmoryPage::frame() const {
    return BuildingPageFrame::of(m_context.modals.weapon_upgrade_modal);
}

bool ArmoryPage::is_open() const {
    return frame() != nullptr;
}

QWidget *ArmoryPage::weapon_upgrade_list() const {
    BuildingPageFrame *page = frame();
    return page ? page->content() : nullptr;
}

void ArmoryPage::_open_weapon_upgrade_page() {
    MainContext &context = m_context;
    BuildingPageFrame *page =
        BuildingPageFrame::open(context, context.modals.weapon_upgrade_modal, QLatin1StringView(PAGE_NAME),
                                QStringLiteral("ارتقای سلاح نیروها"));
    // Written once: a new Armory level shows here when the page opens again.
    const int armory_level = context.game_manager().building_level(QStringLiteral("Armory"));
    auto *level_line = new SummaryRow(QStringLiteral("LevelLine"));
    level_line->set_items({QStringLiteral("سطح اسلحه‌سازی: %1").arg(armory_level),
                           QStringLiteral("سقف ارتقای سلاح هر نیرو: %1").arg(armory_level)});
    // Index 1 places the line directly after the column's first item.
    page->column()->insertWidget(1, level_line);
    _rebuild_weapon_upgrade_list();
}

void ArmoryPage::_close_weapon_upgrade_page() {
    if (BuildingPageFrame *page = frame())
        page->close();
    // The slot is what frame() reads, and the two controls belong to a card of the closed page.
    // With them cleared, a later update finds nothing to write to.
    m_context.modals.weapon_upgrade_modal = nullptr;
    m_timer_label = nullptr;
    m_progress = nullptr;
}

// The order returned is the order of the cards: trained kinds first in the village's own order,
// then, when signed in, further kinds in the order of the game data. A change of order alone
// therefore changes the signature and makes the list be filled afresh.
QStringList ArmoryPage::listed_unit_ids() const {
    GameManager &gm = m_context.game_manager();
    if (!gm.state)
        return {};
    const VillageState &village = gm.state->village;
    const GameData &data = m_context.game_data();
    QStringList ids;
    const auto add = [&](const QString &unit_id) {
        const UnitDefinition *unit = data.find_unit(unit_id);
        // Drops ids the game data does not know, spies, and kinds already added, since the two
        // sources below can name the same unit.
        if (unit && !unit->is_spy && !ids.contains(unit_id))
            ids.append(unit_id);
    };
    for (const QString &unit_id : village.trained_unit_types)
        add(unit_id);
    if (m_context.is_authenticated()) {
        for (const auto &[unit_id, unit] : data.UNITS()) {
            const auto troops = village.troops.find(unit_id);
            // Signed in, a kind also counts when the village has troops of it or an entry for its
            // weapon level, even with no troops left.
            if ((troops != village.troops.end() && troops->second > 0) ||
                village.unit_weapon_levels.contains(unit_id))
                add(unit_id);
        }
    }
    return ids;
}

// With a job running, the text is its unit, target level and end time, then the listed ids. Idle
// with unit a at level 2, it is "none:a=2,|a". Whatever should trigger a rebuild by itself has to
// be part of this text.
QString ArmoryPage::_get_weapon_upgrade_ui_signature() const {
    GameManager &gm = m_context.game_manager();
    if (!gm.state)
        return QStringLiteral("none:");
    const VillageState &village = gm.state->village;
    QString text;
    if (const auto &job = village.weapon_upgrade_queue) {
        text = QStringLiteral("%1:%2:%3")
                   .arg(job->unit_id)
                   .arg(job->target_level.value_or(0))
                   .arg(job->end_time);
    } else {
        text = QStringLiteral("none:");
        for (const auto &[unit_id, level] : village.unit_weapon_levels)
            text += unit_id + QLatin1Char('=') + QString::number(level) + QLatin1Char(',');
    }
    // Signed in, troops arriving can add a card without touching any level.
    return text + QLatin1Char('|') + listed_unit_ids().join(QLatin1Char(','));
}

// Gathers what a card shows, for both making a card and updating one, so the two paths cannot
// disagree on texts or on whether the upgrade is offered.
ArmoryPage::CardFacts ArmoryPage::card_facts(const QString &unit_id) const {
    GameManager &gm = m_context.game_manager();
    CardFacts facts;
    facts.level = gm.unit_weapon_level(unit_id);
    facts.armory_level = gm.building_level(QStringLiteral("Armory"));
    facts.job = gm.state ? gm.state->village.weapon_upgrade_queue : std::optional<WeaponUpgradeJob>();
    // A job for another unit leaves this false while facts.job is set; that combination gives the
    // busy button below.
    facts.upgrading = facts.job && facts.job->unit_id == unit_id;
    // An Armory at level 3 allows weapons up to level 3. A unit being upgraded is handled before
    // this test in both chains below.
    facts.at_cap = facts.level >= facts.armory_level;
    // A narrow panel (a phone held upright) cannot hold the picture, the
    // cost and the button side by side: the card then stacks them.
    BuildingPageFrame *page = frame();
    facts.compact = page && page->panel()->width() < COMPACT_PANEL_WIDTH;
    facts.level_text = QStringLiteral("سطح سلاح: %1 / %2").arg(facts.level).arg(facts.armory_level);
    QString kind;
    if (facts.upgrading) {
        kind = QStringLiteral("upgrading");
    } else if (facts.at_cap) {
        kind = QStringLiteral("cap");
    } else {
        facts.cost = resource_costs(gm.armory_weapon_upgrade_cost(unit_id));
        facts.time_text = QStringLiteral("زمان ارتقا: ") +
                          DurationText::_format_time(double(gm.armory_weapon_upgrade_time(unit_id)));
        kind = QStringLiteral("cost");
        // The amounts are part of the shape because the in-place update does not touch the cost
        // row: a changed price must lead to a new card.
        for (auto it = facts.cost.cbegin(); it != facts.cost.cend(); ++it)
            kind += QLatin1Char(':') + it.key() + QLatin1Char('=') + QString::number(it.value(), 'f', 0);
    }
    if (facts.upgrading) {
        facts.button_text = QStringLiteral("در حال ارتقا به سطح %1").arg(facts.job->target_level.value_or(0));
    } else if (facts.at_cap) {
        facts.button_text = QStringLiteral("حداکثر سطح فعلی");
    } else if (facts.job) {
        facts.button_text = QStringLiteral("اسلحه‌سازی مشغول است");
    } else {
        facts.button_text = QStringLiteral("ارتقا به سطح %1").arg(facts.level + 1);
        // Offered means below the cap with no job running. The village's stores are not compared
        // with the cost here.
        facts.offered = true;
    }
    // What the card's controls are made of: a card whose shape stays is
    // updated in place, another is made anew.
    facts.shape = QStringLiteral("%1|%2").arg(facts.compact ? 1 : 0).arg(kind);
    return facts;
}

// Returns false only before anything has been changed, so the caller can still clear and refill
// the list. All names are checked first, and only then does the second loop alter cards.
bool ArmoryPage::update_cards_in_place(const QStringList &ids) {
    BuildingPageFrame *page = frame();
    QLayout *list = page ? page->content()->layout() : nullptr;
    if (!list || ids.isEmpty())
        return false;
    // The same cards, in the same order, and nothing else but the stretch.
    QList<QWidget *> cards;
    for (int i = 0; i < list->count(); ++i) {
        if (QWidget *widget = list->itemAt(i)->widget())
            cards.append(widget);
    }
    // An empty-list line also counts as a widget here, but its name matches no card, so the check
    // below turns it down.
    if (cards.size() != ids.size())
        return false;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (cards[i]->objectName() != QStringLiteral("WeaponCard_") + ids[i])
            return false;
    }
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const CardFacts facts = card_facts(ids[i]);
        QWidget *card = cards[i];
        if (card->property(SHAPE_MARK).toString() != facts.shape) {
            // Only this card is made anew, and the others keep their controls. The new card sets
            // its own texts, mark and countdown pointers, so the rest of the loop is skipped.
            replace_control(card, _create_weapon_upgrade_card(ids[i]));
            continue;
        }
        const auto set_text = [card](const char *name, const QString &text) {
            auto *label = card->findChild<QLabel *>(QLatin1StringView(name));
            if (label && label->text() != text)
                label->setText(text);
        };
        set_text("WeaponLevel", facts.level_text);
        // Only a card that shows a cost has this line.
        if (!facts.upgrading && !facts.at_cap)
            set_text("UpgradeTime", facts.time_text);
        if (auto *button = card->findChild<QPushButton *>(QStringLiteral("UpgradeButton"))) {
            if (button->text() != facts.button_text)
                button->setText(facts.button_text);
            // Only the mark is set here; _refresh_card_buttons() turns it into the enabled state
            // at the end of the rebuild.
            button->setProperty(OFFERED_MARK, facts.offered);
        }
        // The rebuild cleared both pointers beforehand. A countdown that stays in place must be
        // hooked up again, or it would stop moving.
        if (facts.upgrading) {
            if (auto *countdown = card->findChild<CountdownBar *>(QStringLiteral("UpgradeCountdown"))) {
                m_timer_label = countdown->countdown_label();
                m_progress = countdown->progress();
            }
        }
    }
    return true;
}

// The order matters: the anchor is measured on the old cards, then the cards change, then the
// buttons are set, and only then is the view moved back.
void ArmoryPage::_rebuild_weapon_upgrade_list() {
    BuildingPageFrame *page = frame();
    if (!page)
        return;
    m_timer_label = nullptr;
    m_progress = nullptr;
    // Stored before the cards are filled, so the next update does not ask for another rebuild of
    // the state shown here.
    m_signature = _get_weapon_upgrade_ui_signature();
    const std::optional<ViewAnchor> anchor = view_anchor();
    GameManager &gm = m_context.game_manager();
    const QStringList ids = listed_unit_ids();
    // The same kinds as shown: their cards change in place.
    if (!update_cards_in_place(ids)) {
        const QuietFill quiet(m_context, page->content());
        page->clear_content();
        QLayout *list = page->content()->layout();
        // The line says that no troops have been made yet, so it is left out when the trained list
        // holds only kinds that get no card, such as spies.
        if (ids.isEmpty() && (!gm.state || gm.state->village.trained_unit_types.isEmpty())) {
            list->addWidget(right_aligned(QStringLiteral("هنوز نیرویی برای ارتقای سلاح ساخته نشده است."),
                                          QStringLiteral("EmptyLine")));
        }
        for (const QString &unit_id : ids)
            list->addWidget(_create_weapon_upgrade_card(unit_id));
        // The cards keep their own heights, from the top.
        if (auto *column = qobject_cast<QVBoxLayout *>(list))
            column->addStretch(1);
    }
    // Needed after both paths: a new card enables its button by the offer alone and knows nothing
    // of a request under way.
    _refresh_card_buttons();
    if (anchor)
        keep_in_view(*anchor);
    // A signed-in start still waiting keeps its card for the rebuild of its answer.
    if (!m_in_flight)
        m_pressed_unit.clear();
}

// Picks the card that should seem to stand still through a rebuild: the one whose button was
// pressed or, failing that, the first one reaching into the view. Nothing is returned while the
// content is not visible or has no card to hold on to.
std::optional<ArmoryPage::ViewAnchor> ArmoryPage::view_anchor() const {
    BuildingPageFrame *page = frame();
    if (!page || !page->content()->isVisible())
        return std::nullopt;
    const int top = page->scroll()->verticalScrollBar()->value();
    QWidget *chosen = nullptr;
    const QString pressed = QStringLiteral("WeaponCard_") + m_pressed_unit;
    for (QWidget *card : page->content()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Controls already replaced may still be children of the content, so they are passed over
        // here and in keep_in_view().
        if (is_retired_control(card) || card->isHidden() || !card->objectName().startsWith(u"WeaponCard_"))
            continue;
        if (!m_pressed_unit.isEmpty() && card->objectName() == pressed) {
            chosen = card;
            break;
        }
        // The search goes on after this choice, because the pressed card may come later and takes
        // precedence.
        if (!chosen && card->geometry().bottom() >= top)
            chosen = card;
    }
    if (!chosen)
        return std::nullopt;
    // The offset is the card's distance from the top of the view, negative when the card begins
    // above it. A card at 300 with the bar at 250 gives 50; if it then moves to 420, the bar is
    // set to 370.
    return ViewAnchor{chosen->objectName(), chosen->y() - top};
}

void ArmoryPage::keep_in_view(const ViewAnchor &anchor) {
    BuildingPageFrame *page = frame();
    if (!page)
        return;
    QWidget *content = page->content();
    // The new cards measured as they will be drawn, now: their text pass
    // and their show would come at the end of the frame, after the view
    // was set, and move every card below the first new one.
    m_context._flush_new_controls();
    for (QWidget *card : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Qt sets this attribute once show() or hide() has been called on the widget itself. A
        // card hidden on purpose thus stays hidden, and only new ones not yet shown go on.
        if (is_retired_control(card) || card->isVisible() ||
            card->testAttribute(Qt::WA_WState_ExplicitShowHide))
            continue;
        card->ensurePolished();
        card->show();
    }
    // The list's layout, then the scroll area's measure of it.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Looked up by name, since the card may have been replaced. If its kind is no longer listed,
    // the bar stays where it is; near the end of the list the bar's range may stop it short of the
    // wanted place.
    auto *card = content->findChild<QWidget *>(anchor.card_name, Qt::FindDirectChildrenOnly);
    if (card && !is_retired_control(card))
        page->scroll()->verticalScrollBar()->setValue(card->y() - anchor.offset);
}

// Builds a whole card from card_facts(). The object names and the two properties set here are what
// update_cards_in_place() relies on, so a renamed control would silently stop being updated.
QWidget *ArmoryPage::_create_weapon_upgrade_card(const QString &unit_id) {
    const UnitDefinition *unit = m_context.game_data().find_unit(unit_id);
    const CardFacts facts = card_facts(unit_id);
    const bool compact = facts.compact;

    // Made in place, the card and what it holds: a themed control moved to
    // another parent afterwards is restyled with all it holds. On a narrow
    // panel the picture and the name stay side by side at its head.
    BuildingPageFrame *page = frame();
    auto *card = new QWidget(page ? page->content() : nullptr);
    card->setObjectName(QStringLiteral("WeaponCard_") + unit_id);
    card->setProperty(SHAPE_MARK, facts.shape);
    MainContext::_apply_gold_panel_theme(card);
    // In the wide form the first item added stands at the right, so the button, added last, ends
    // up at the left.
    auto *row = new QBoxLayout(compact ? QBoxLayout::TopToBottom : QBoxLayout::RightToLeft, card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(compact ? 6 : 12);

    auto *head = new QHBoxLayout;
    head->setDirection(QBoxLayout::RightToLeft);
    head->setSpacing(12);
    head->addWidget(new UnitPicture(m_context, unit_id, PICTURE_SIZE, card), 0, Qt::AlignCenter);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    // A unit missing from the game data is shown by its id.
    auto *name = right_aligned(unit ? unit->name : unit_id, QStringLiteral("UnitName"), card);
    Theme::set_text_colour(name, Theme::Role::text_dark_brown);
    column->addWidget(name);
    column->addWidget(right_aligned(facts.level_text, QStringLiteral("WeaponLevel"), card));
    // Compact, the column so far goes beside the picture, and a new one takes the remaining lines
    // across the full width below. In the wide form the same column carries on and joins the head
    // further down.
    if (compact) {
        head->addLayout(column, 1);
        row->addLayout(head);
        column = new QVBoxLayout;
        column->setSpacing(4);
    }
    auto *bonus = right_aligned(
        QStringLiteral(
            "هر سطح: ۵٪ افزایش حمله، دفاع‌ها، سرعت، شوک و ظرفیت "
            "غنیمت"),
        QStringLiteral("LevelBonus"), card);
    Theme::set_text_colour(bonus, BONUS_GREEN);
    column->addWidget(bonus);
    if (facts.upgrading) {
        auto *countdown = new CountdownBar(UPGRADE_PURPLE, card);
        countdown->setObjectName(QStringLiteral("UpgradeCountdown"));
        // The village holds at most one weapon job, so only one card has a countdown and a single
        // pair of pointers is enough.
        m_timer_label = countdown->countdown_label();
        m_progress = countdown->progress();
        column->addWidget(countdown);
    } else if (!facts.at_cap) {
        if (compact) {
            // A phone's card is narrower than the four amounts of a strong
            // kind: the row wraps rather than squeezing them.
            QWidget *row = WrappingRow::new_row(card);
            m_context._fill_resource_cost_row(row, facts.cost, QStringLiteral("هزینه:"),
                                              COMPACT_COST_ICON_SIZE, -1, false);
            // Inside this block `row` is the cost row and hides the card's layout of the same
            // name.
            column->addWidget(row);
        } else {
            column->addWidget(m_context._create_resource_cost_row(facts.cost, QStringLiteral("هزینه:"),
                                                                  COST_ICON_SIZE, -1, false, card));
        }
        column->addWidget(right_aligned(facts.time_text, QStringLiteral("UpgradeTime"), card));
    }
    if (compact) {
        row->addLayout(column);
    } else {
        head->addLayout(column, 1);
        row->addLayout(head, 1);
    }

    auto *button = new QPushButton(facts.button_text, card);
    button->setObjectName(QStringLiteral("UpgradeButton"));
    button->setMinimumHeight(48);
    button->setProperty(OFFERED_MARK, facts.offered);
    button->setEnabled(facts.offered);
    MainContext::_apply_gold_button_theme(button);
    // The id is captured by value because the reference passed in ends with this call. Naming
    // `this` as receiver drops the connection when the ArmoryPage goes.
    connect(button, &QPushButton::clicked, this, [this, unit_id] { _start_weapon_upgrade_request(unit_id); });
    if (compact)
        row->addWidget(button);
    else
        row->addWidget(button, 0, Qt::AlignVCenter);
    return card;
}

void ArmoryPage::_refresh_card_buttons() {
    QWidget *list = weapon_upgrade_list();
    if (!list)
        return;
    // Enabled needs both the card's own offer and no request under way, so one call serves to lock
    // all the buttons and to release them again.
    for (QPushButton *button : list->findChildren<QPushButton *>(QStringLiteral("UpgradeButton")))
        button->setEnabled(button->property(OFFERED_MARK).toBool() && !m_in_flight);
}

// The id is taken by value: the coroutine may still need it after waiting, when the card whose
// handler passed it could be gone.
QCoro::Task<void> ArmoryPage::_start_weapon_upgrade_request(QString unit_id) {
    MainContext &context = m_context;
    GameManager &gm = context.game_manager();
    if (m_in_flight)
        co_return;
    // Remembered so that view_anchor() holds this card still in the rebuild that follows. The
    // failure paths clear it again, since no rebuild is requested there.
    m_pressed_unit = unit_id;
    // Without a sign-in the game manager decides at once. Nothing is awaited on this path, so the
    // in-flight flag is not needed.
    if (!context.is_authenticated()) {
        const ActionResult result = gm.upgrade_unit_weapon(unit_id);
        context._show_simple_message(result.message);
        if (result.ok) {
            if (result.cost)
                context._show_cost_notification(*result.cost);
            context._update_top_bar();
            if (BuildingPageFrame *page = frame())
                page->request_rebuild([this] { _rebuild_weapon_upgrade_list(); });
        } else {
            m_pressed_unit.clear();
        }
        co_return;
    }
    // A second press would pay a second time: the buttons stay off until
    // the server has answered.
    QPointer<ArmoryPage> self(this);
    m_in_flight = true;
    _refresh_card_buttons();
    OnlineClient &client = context.online_client();
    const ApiResult result = co_await client.start_weapon_upgrade(unit_id);
    // The object can be destroyed during the wait, so no member may be touched before this check.
    if (!self)
        co_return;
    // Reset before the buttons are refreshed, as the refresh reads it; on success it also lets the
    // rebuild forget the pressed unit.
    m_in_flight = false;
    if (!result.ok) {
        m_pressed_unit.clear();
        context._show_simple_message(result.error.isEmpty() ? QStringLiteral("Weapon upgrade failed")
                                                            : result.error);
        _refresh_card_buttons();
        co_return;
    }
    // The returned village is applied before the rebuild is requested, so the cards and the
    // signature are made from the new levels and job.
    if (client.store_village_if_present(result))
        gm.apply_online_village(client.account(), client.village());
    context._update_top_bar();
    _refresh_card_buttons();
    if (BuildingPageFrame *page = frame())
        page->request_rebuild([this] { _rebuild_weapon_upgrade_list(); });
}

// Meant to be called repeatedly while the page is open: it compares signatures and, when nothing
// has changed, touches only the countdown's text and bar.
void ArmoryPage::_update_weapon_upgrade_ui() {
    BuildingPageFrame *page = frame();
    if (!page)
        return;
    const QString signature = _get_weapon_upgrade_ui_signature();
    if (signature != m_signature) {
        // Stored at once, so further calls before the rebuild has run do not request it again.
        m_signature = signature;
        page->request_rebuild([this] { _rebuild_weapon_upgrade_list(); });
        return;
    }
    GameManager &gm = m_context.game_manager();
    // The pointers can be null even with a job running, for instance when its unit is not among
    // the listed ones and so has no countdown.
    if (!gm.state || !gm.state->village.weapon_upgrade_queue || !m_timer_label || !m_progress)
        return;
    const WeaponUpgradeJob &job = *gm.state->village.weapon_upgrade_queue;
    const qint64 now = gm.game_now_msec();
    const QString text =
        DurationText::_format_time(double(CountdownBar::remaining_seconds(job.end_time, now)));
    if (m_timer_label->text() != text)
        m_timer_label->setText(text);
    // The bar moves in whole steps, 41.6 percent showing as 42, and is written only when that
    // number changes.
    const int value = qRound(CountdownBar::progress_percent(job.start_time, job.end_time, now));
    if (m_progress->value() != value)
        m_progress->setValue(value);
}
