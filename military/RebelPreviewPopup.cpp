/*
 * Fetches a rebel's forecast and shows it in a centred panel with an attack and a cancel button.
 * The request is a coroutine that ends in the builder; the builder first clears any earlier popup,
 * then fills a scrolling column from the forecast and keeps the backdrop in m_popup. Closing goes
 * through one method, which the buttons and the builder share. The attack button hands the same
 * target on to the dispatch modal after the popup has closed.
 */
#include "military/RebelPreviewPopup.h"

#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/ModalBackdrop.h"
#include "kit/PictureCache.h"
#include "kit/RebelCards.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "military/AttackDispatchModal.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <cmath>

namespace {

constexpr QSize PANEL_SIZE{580, 620};
constexpr QSize SCREEN_INSET{24, 36};
const QColor HEADING_VIOLET = Theme::rgb(0.42, 0.22, 0.62);
const QColor TROOP_ACCENT = Theme::rgb(0.78, 0.30, 0.24);
const QColor RESOURCE_ACCENT = Theme::rgb(0.72, 0.55, 0.16);
const QColor TIER_ACCENT = Theme::rgb(0.55, 0.42, 0.78);
// clang-format off
const QString LOOT_NOTE = QStringLiteral("منابع به «انبار غنایم» اضافه می‌شوند و قابل غارت نیستند.");
// clang-format on

QLabel *line(const QString &text, const QString &name, int size, const QColor &colour,
             Qt::Alignment alignment = Qt::AlignCenter) {
    auto *label = new QLabel(text);
    label->setObjectName(name);
    // Unit names and server values land here, so the text is shown as it is and not read as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    Typography::set_text_size(label, size);
    Theme::set_text_colour(label, colour);
    return label;
}

} // namespace

RebelPreviewPopup::RebelPreviewPopup(MainContext &main, AttackDispatchModal &dispatch, QObject *parent)
    : QObject(parent), m_main(main), m_dispatch(dispatch) {
    setObjectName(QStringLiteral("RebelPreview"));
}

// The target is taken by value because it must outlive the wait: the coroutine resumes after the
// caller's own copy may be gone.
QCoro::Task<> RebelPreviewPopup::_show_rebel_preview(DispatchTarget rebel) {
    // A target without a position asks about cell 0, 0.
    const QPointF pos = rebel.pos.value_or(QPointF());
    const auto whole = [](double value) {
        // Cuts toward zero, so 12.9 becomes 12 and -0.5 becomes 0; a value that is not finite
        // becomes 0 before the cast could go wrong.
        return std::isfinite(value) ? qint64(std::trunc(value)) : qint64(0);
    };
    // This object may be destroyed while the answer is on its way. The guarded pointer then reads
    // null, and no member may be touched after the wait until it has been checked.
    QPointer<RebelPreviewPopup> self(this);
    MainContext &main = m_main;
    const ApiResult result = co_await main.online_client().preview_rebel(whole(pos.x()), whole(pos.y()));
    if (!self)
        co_return;
    // The server's own reason is preferred; the general sentence stands in when it sent none.
    if (!result.ok) {
        main._show_simple_message(result.error.isEmpty() ? QStringLiteral("دریافت اطلاعات شورشی ممکن نشد.")
                                                         : result.error);
        co_return;
    }
    _build_rebel_preview_popup(rebel, RebelPreview::from_json(result.object_at("preview")));
}

void RebelPreviewPopup::close_popup() {
    // The guarded pointer is also null when the widget was destroyed from elsewhere, so closing
    // twice or late does nothing.
    if (!m_popup)
        return;
    // Deletion waits for the event loop, and until then the widget is still a child of the root.
    // Without its name it can't be found by the search for a popup, and hidden it no longer covers
    // the screen.
    m_popup->setObjectName(QString());
    m_popup->hide();
    m_popup->deleteLater();
    m_popup = nullptr;
}

QWidget *RebelPreviewPopup::_build_rebel_preview_popup(const DispatchTarget &rebel,
                                                       const RebelPreview &preview) {
    // Runs before the search below: it clears the old popup's name, so what the search still finds
    // is one this object does not hold.
    close_popup();
    QWidget *root = m_main.screen_root();
    // One by that name, whoever made it: there are never two.
    if (auto *stray =
            root->findChild<QWidget *>(QStringLiteral("RebelPreviewPopup"), Qt::FindDirectChildrenOnly)) {
        stray->setObjectName(QString());
        stray->hide();
        stray->deleteLater();
    }
    // The alpha is worked out in whole numbers: 255 * 84 / 100 gives 214.
    auto *backdrop = new ModalBackdrop(root, QColor(8, 6, 4, 255 * BACKDROP_ALPHA_PERCENT / 100));
    backdrop->setObjectName(QStringLiteral("RebelPreviewPopup"));
    m_popup = backdrop;

    auto *panel = new QWidget(backdrop);
    panel->setObjectName(QStringLiteral("Panel"));
    // Keeps presses inside the panel from travelling up to the backdrop behind it.
    panel->setAttribute(Qt::WA_NoMousePropagation);
    MainContext::_apply_gold_panel_theme(panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    QScrollArea *scroll = MobileScroll::new_see_through_list(build_content(preview), QStringLiteral("Scroll"),
                                                             MobileScroll::DEAD_ZONE);
    // The stretch gives the list the spare height, so the button row stays in view below it
    // however long the forecast is.
    column->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    // Right to left puts the attack button, added first, at the right end.
    buttons->setDirection(QBoxLayout::RightToLeft);
    buttons->setSpacing(12);
    auto *attack = new QPushButton(QStringLiteral("حمله"));
    attack->setObjectName(QStringLiteral("AttackButton"));
    auto *cancel = new QPushButton(QStringLiteral("انصراف"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    for (QPushButton *button : {attack, cancel}) {
        MainContext::_apply_gold_button_theme(button);
        button->setMinimumHeight(52);
        Typography::set_text_size(button, 22);
        buttons->addWidget(button, 1);
    }
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] {
        // Called before the popup goes, while it still covers what lies beneath.
        m_main._block_followup_touch();
        close_popup();
    });
    // The target is captured by value, since the reference passed to the builder is gone by the
    // time of the click.
    connect(attack, &QPushButton::clicked, this, [this, rebel] {
        m_main._block_followup_touch();
        // The popup leaves before the modal opens, so the two don't stack. The clicked button is
        // only marked for later deletion, so this handler and its captured target stay valid for
        // the next call.
        close_popup();
        m_dispatch.open(rebel, QStringLiteral("attack"));
    });

    backdrop->place_centred(panel, PANEL_SIZE, SCREEN_INSET);
    m_main.layers().block_gestures_while_shown(backdrop);
    m_main.add_overlay(backdrop, LayerHost::REBEL_PREVIEW);
    // Runs on the next turn of the event loop, when the whole tree is in place. With the backdrop
    // as context, the call is dropped if the popup is destroyed first.
    QTimer::singleShot(0, backdrop, [backdrop] { MobileScroll::configure_all_mobile_scrolls(backdrop); });
    return backdrop;
}

// Builds the column from top to bottom in reading order: heading, verdict, troops, rewards, item
// tiers. The wider grid needs 4 * 96 + 3 * 10 + 80 = 494 pixels plus the 24 of the screen inset,
// so a root narrower than 518 gets three columns.
QWidget *RebelPreviewPopup::build_content(const RebelPreview &preview) {
    const GameData &data = m_main.game_data();
    // Four cards and their gaps, with the panel's margins, or fewer.
    const int columns =
        m_main.screen_root()->width() - SCREEN_INSET.width() >= 4 * 96 + 3 * 10 + 80 ? REBEL_CARD_COLUMNS : 3;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("Content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(10);

    QLabel *heading = line(QStringLiteral("شورشی سطح %1").arg(preview.level), QStringLiteral("Heading"), 30,
                           HEADING_VIOLET);
    m_main._apply_heading_font(heading);
    column->addWidget(heading);

    const RebelRiskDisplay verdict = _rebel_risk_display(preview.risk);
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("VerdictBox"));
    // Fill and border share the verdict's colour; only the fill is thinned, so the text in that
    // same colour stays readable on it.
    QColor fill = verdict.color;
    fill.setAlphaF(0.22f);
    ControlTheme::set_style(box, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(fill, verdict.color, 2, 10, QMargins(10, 8, 10, 8)));
    auto *lines = new QVBoxLayout(box);
    lines->setSpacing(4);
    lines->addWidget(line(QStringLiteral("پیش‌بینی نتیجه: %1").arg(verdict.text),
                          QStringLiteral("VerdictLine"), 22, verdict.color));
    lines->addWidget(line(QStringLiteral("قدرت شورشی: %1   |   قدرت شما: %2")
                              .arg(GameManager::format_resource_amount(double(preview.power)),
                                   GameManager::format_resource_amount(double(preview.player_power))),
                          QStringLiteral("PowerLine"), 18, Theme::colour(Theme::Role::text_dark_brown)));
    lines->addWidget(line(QStringLiteral("قدرت پیشنهادی برای حمله امن: %1")
                              .arg(GameManager::format_resource_amount(preview.recommended_power)),
                          QStringLiteral("RecommendedLine"), 18,
                          Theme::colour(Theme::Role::text_dark_brown)));
    column->addWidget(box);

    const auto section = [&](const QString &text, const QString &name) {
        // The absolute flag pins the title to the right edge, where Qt would otherwise mirror the
        // alignment in a right-to-left layout.
        QLabel *title = line(text, name, 24, Theme::colour(Theme::Role::text_dark_brown),
                             Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        m_main._apply_heading_font(title);
        title->setMinimumHeight(44);
        column->addWidget(title);
    };
    // Gives a null picture for an empty path or an asset that does not exist, so the cache is
    // asked only for files that are there.
    const auto picture = [this](const QString &path) {
        return !path.isEmpty() && m_main.asset_exists(path) ? PictureCache::load(path) : QPixmap();
    };

    section(QStringLiteral("نیروهای شورشی"), QStringLiteral("TroopsTitle"));
    QList<QWidget *> troop_cards;
    for (const auto &[unit_id, count] : preview.troops) {
        // A unit the game data does not know is still listed, under its bare id.
        const UnitDefinition *unit = data.find_unit(unit_id);
        troop_cards.append(_build_rebel_preview_card(
            picture(GameData::unit_icon_path(unit_id)), unit ? unit->name : unit_id,
            GameManager::format_resource_amount(double(count)), QStringLiteral("؟"), TROOP_ACCENT));
    }
    QWidget *troops = _build_rebel_card_grid(troop_cards, columns);
    troops->setObjectName(QStringLiteral("TroopGrid"));
    column->addWidget(troops);

    section(QStringLiteral("جوایز منابع (۱۰۰٪ تضمینی)"), QStringLiteral("RewardsTitle"));
    QList<QWidget *> reward_cards;
    for (const QString &resource :
         {QStringLiteral("wood"), QStringLiteral("clay"), QStringLiteral("iron"), QStringLiteral("food")}) {
        // The four resources show in a fixed order whatever the answer held; one it left out shows
        // as 0, and any other resource is not shown.
        const auto amount = preview.resource_reward.find(resource);
        reward_cards.append(_build_rebel_preview_card(
            picture(MainContext::resource_icon_path(resource)), data.resource_name(resource),
            GameManager::format_resource_amount(amount == preview.resource_reward.end() ? 0.0
                                                                                        : amount->second),
            QStringLiteral("؟"), RESOURCE_ACCENT));
    }
    QWidget *rewards = _build_rebel_card_grid(reward_cards, columns);
    rewards->setObjectName(QStringLiteral("RewardGrid"));
    column->addWidget(rewards);
    column->addWidget(
        line(LOOT_NOTE, QStringLiteral("LootNote"), 16, Theme::colour(Theme::Role::text_brown)));

    section(QStringLiteral("غنیمت آیتم"), QStringLiteral("ItemsTitle"));
    QList<QWidget *> tier_cards;
    for (const RebelPreview::TierCard &tier : preview.tier_cards())
        tier_cards.append(
            _build_rebel_preview_card(QPixmap(), tier.caption, tier.value, QStringLiteral("؟"), TIER_ACCENT));
    QWidget *tiers = _build_rebel_card_grid(tier_cards, columns);
    tiers->setObjectName(QStringLiteral("TierGrid"));
    column->addWidget(tiers);
    column->addWidget(line(preview.drop_line(), QStringLiteral("DropLine"), 18,
                           Theme::colour(Theme::Role::text_dark_brown)));
    // Takes up the leftover height, so a short forecast stays at the top and its rows are not
    // spread apart.
    column->addStretch(1);
    return content;
}
