// The foot of a battle's summary card: the resources carried off, and what a
// won battle against a rebel site brought in.
#include "kit/MainContext.h"
#include "kit/PictureCache.h"
#include "kit/ProfileRows.h"
#include "kit/RebelCards.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/style/ThemeRecord.h"
#include "mail/BattleReportRules.h"
#include "mail/MailTab.h"
#include "mail/ReportPageParts.h"
#include "rules/GameFormulas.h"
#include "state/records/BattleReport.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

using namespace ReportPageParts;

namespace {

// Marks a card that stands for a resource; the accent below it marks a card without a resource id.
const QColor RESOURCE_ACCENT = QColor::fromRgbF(0.72f, 0.55f, 0.16f);
const QColor ITEM_ACCENT = QColor::fromRgbF(0.55f, 0.42f, 0.78f);

} // namespace

// Adds nothing at all, not even the title, when the report yields no loot entries or the container
// has no layout to take the strip.
void MailTab::_add_battle_report_loot(QWidget *container, const BattleReport &report) {
    const std::vector<std::pair<QString, qint64>> entries = report_loot_entries(report);
    if (!container || !container->layout() || entries.empty())
        return;
    auto *strip = new QFrame(container);
    strip->setObjectName(QStringLiteral("ReportLootStrip"));
    MainContext::_apply_compact_gold_bar_theme(strip);
    // The title on its own line: beside four icons a phone has no room for it.
    auto *column = new QVBoxLayout(strip);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(text_label(QStringLiteral("منابع غارت‌شده:"), 19,
                                 Theme::colour(Theme::Role::text_dark_brown), strip));
    auto *icons = new QWidget(strip);
    auto *row = new QHBoxLayout(icons);
    // Qt mirrors a horizontal box inside a right-to-left widget, so the order seen on screen
    // follows from this direction and the widget's layout direction together.
    row->setDirection(QBoxLayout::RightToLeft);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (const auto &[resource_id, amount] : entries) {
        TextureRect *icon = m_context._resource_icon(resource_id, 35, true);
        icon->setParent(icons);
        icon->setFixedSize(35, 35);
        row->addWidget(icon);
        QLabel *value = text_label(GameFormulas::format_resource_amount(double(amount)), 19,
                                   Theme::colour(Theme::Role::text_near_black), icons, true);
        value->setObjectName(QStringLiteral("ReportLootAmount"));
        row->addWidget(value);
    }
    // Takes up the spare width after the last amount, so the pairs stay packed together instead of
    // spreading across the strip.
    row->addStretch(1);
    column->addWidget(icons);
    container->layout()->addWidget(strip);
}

// Gathers the cards first and only then adds to the container, in the order title, panel, note; a
// report that gives no cards leaves the container untouched.
void MailTab::_add_rebel_battle_report_rewards(QWidget *container, const BattleReport &report) {
    if (!container || !container->layout())
        return;
    const std::vector<SpoilsCard> cards = rebel_spoils_cards(report, m_context.game_data());
    if (cards.empty())
        return;
    QList<QWidget *> shown;
    for (const SpoilsCard &card : cards) {
        // No resource id means no icon path to look up, so the card gets an empty pixmap, the
        // question mark and the item accent.
        if (card.resource_id.isEmpty()) {
            shown << _build_rebel_preview_card(QPixmap(), card.caption, card.value, QStringLiteral("؟"),
                                               ITEM_ACCENT);
            continue;
        }
        const QString path = MainContext::resource_icon_path(card.resource_id);
        // A resource whose picture is not among the assets still gets its card, only with an empty
        // pixmap, so its caption and value are not lost.
        const QPixmap picture = m_context.asset_exists(path) ? PictureCache::load(path) : QPixmap();
        shown << _build_rebel_preview_card(picture, card.caption, card.value, QStringLiteral("؟"),
                                           RESOURCE_ACCENT);
    }
    QLabel *title =
        _create_profile_section_title(m_context, QStringLiteral("غنایم به‌دست‌آمده"));
    title->setParent(container);
    container->layout()->addWidget(title);
    auto *panel = new QFrame(container);
    panel->setObjectName(QStringLiteral("RebelSpoilsPanel"));
    MainContext::_apply_compact_gold_bar_theme(panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    QWidget *grid = _build_rebel_card_grid(shown);
    grid->setParent(panel);
    column->addWidget(grid);
    // The cards' own height, whatever the card around them is asked for.
    const QMargins room = panel->contentsMargins();
    // A grid 120 high in a panel with margins of 8 above and below gives a minimum of 136. The
    // margins are read after the theme is applied, so any it sets are counted.
    panel->setMinimumHeight(grid->sizeHint().height() + room.top() + room.bottom());
    container->layout()->addWidget(panel);
    // Below the cards' panel rather than in it: a wrapping line in the panel
    // would have the cards measured for a height they do not get.
    if (report_has_resource_reward(report)) {
        // A report with cards but no resource reward ends at the panel, since the note speaks of
        // resources only.
        QLabel *note = text_label(
            QStringLiteral("منابع به «انبار غنایم» اضافه شدند؛ برای استفاده باید به انبار شهر منتقل شوند."),
            17, Theme::colour(Theme::Role::text_brown), container);
        note->setObjectName(QStringLiteral("RebelSpoilsNote"));
        container->layout()->addWidget(note);
    }
}
