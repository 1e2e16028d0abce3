/*
 * Turns the village's armies and the incoming attacks and supports into grouped buttons laid over
 * the screen, with a popup of countdown cards for the open group. An update collects the groups
 * afresh into m_groups, rebuilds the buttons when the structure signature differs, then refreshes
 * the popup in place, or rebuilds it when its number of entries changed. The open group is
 * remembered by id in the shared alert state, while m_cards holds the popup's labels in entry
 * order. Updates have no effect until the column has been created.
 */
#include "military/ArmyMovementAlert.h"

#include "kit/DurationText.h"
#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/PictureCache.h"
#include "kit/RetiredControls.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"
#include "state/GameManager.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace ArmyAlertGroups;

namespace {

const QString HIDE_TEXT = QStringLiteral("−");
const QString HIDE_TOOLTIP = QStringLiteral("مخفی‌کردن حرکت ارتش‌ها");

// Building a card and refreshing it both take the title from here, so an entry without one shows
// the same general title in both.
QString card_title(const Entry &entry) {
    return entry.title.isEmpty() ? QStringLiteral("حرکت نیرو") : entry.title;
}

} // namespace

ArmyMovementAlert::ArmyMovementAlert(MainContext &main, QObject *parent) : QObject(parent), m_main(main) {}

void ArmyMovementAlert::_create_army_movement_alert() {
    QWidget *root = m_main.screen_root();
    auto &alerts = m_main.army_alerts;
    // A second call finds the column and leaves it alone, so there is one column and one toggle.
    if (!root || alerts.army_movement_alert)
        return;

    auto *toggle = new QPushButton(HIDE_TEXT);
    toggle->setObjectName(QStringLiteral("ArmyAlertVisibilityToggle"));
    toggle->setToolTip(HIDE_TOOLTIP);
    MainContext::_apply_gold_button_theme(toggle);
    toggle->setGeometry(COLUMN_LEFT, 130, 50, 48);
    connect(toggle, &QPushButton::clicked, this, [this] { m_main._toggle_army_alert_visibility(); });
    alerts.army_alert_visibility_toggle = toggle;
    m_main.layers().add_overlay(toggle, LayerHost::ARMY_ALERTS + TOGGLE_LAYER_OFFSET);

    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("ArmyMovementAlert"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(BUTTON_SPACING);
    // The column follows its layout's size hint, so it grows and shrinks as buttons come and go.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    column->move(COLUMN_LEFT, COLUMN_TOP);
    alerts.army_movement_alert = column;
    m_main.layers().add_overlay(column, LayerHost::ARMY_ALERTS);

    // Comes after the column is stored, since the update returns at once without it.
    _update_army_movement_alert();
}

void ArmyMovementAlert::_update_army_movement_alert() {
    auto &alerts = m_main.army_alerts;
    QWidget *column = alerts.army_movement_alert;
    GameManager &gm = m_main.game_manager();
    if (!column || !gm.state)
        return;
    m_groups = collect(gm.state->village.armies, gm.state->incoming_attacks, gm.state->incoming_supports,
                       gm.game_now_msec());
    const bool any = !m_groups.empty();
    // The toggle depends on the groups alone, not on the collapsed flag; otherwise a collapsed
    // column would hide the button that brings it back.
    if (QAbstractButton *toggle = alerts.army_alert_visibility_toggle)
        toggle->setVisible(any);
    column->setVisible(any && !alerts.army_alerts_collapsed);
    // With no movement left the open group is forgotten too, so its popup does not reopen by
    // itself later. The signature and the old buttons stay, and serve again if the same structure
    // returns.
    if (!any) {
        alerts.expanded_army_alert_group.clear();
        _hide_army_alert_timers();
        return;
    }
    const QString signature = structure_signature(m_groups);
    // Rebuilding on each update would replace a button between its press and its release, and the
    // click would be lost.
    if (signature != m_signature) {
        m_signature = signature;
        _rebuild_army_alert_buttons();
    }
    _update_army_alert_timer_popup();
}

void ArmyMovementAlert::_rebuild_army_alert_buttons() {
    QWidget *column = m_main.army_alerts.army_movement_alert;
    if (!column)
        return;
    QLayout *layout = column->layout();
    empty_layout(layout);
    for (const Group &group : m_groups) {
        auto *button = new QPushButton(QStringLiteral(" %1").arg(group.entries.size()), column);
        button->setObjectName(QStringLiteral("ArmyAlertButton_%1").arg(group.id));
        button->setIcon(QIcon(PictureCache::load(group.icon)));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(group.tooltip);
        button->setFixedSize(COLUMN_RIGHT - COLUMN_LEFT, BUTTON_HEIGHT);
        MainContext::_apply_gold_button_theme(button);
        for (ThemeRecord::ColourRole role :
             {ThemeRecord::ColourRole::font_color, ThemeRecord::ColourRole::font_hover_color,
              ThemeRecord::ColourRole::font_pressed_color})
            ControlTheme::set_colour(button, role, group.color);
        // The id is copied because group refers into m_groups, which the next update replaces
        // while the button lives on.
        connect(button, &QPushButton::clicked, this, [this, id = group.id] { _toggle_army_alert_group(id); });
        layout->addWidget(button);
        // A widget added under a parent that is already visible does not appear with it; it has to
        // be shown itself.
        button->show();
    }
    m_main._apply_typography_to_branch(column);
}

void ArmyMovementAlert::_toggle_army_alert_group(const QString &group_id) {
    auto &alerts = m_main.army_alerts;
    // Pressing the open group's button closes it. With group A open, a press on B stores B, and
    // the show call below removes A's popup before it builds B's.
    if (alerts.expanded_army_alert_group == group_id) {
        alerts.expanded_army_alert_group.clear();
        _hide_army_alert_timers();
        return;
    }
    alerts.expanded_army_alert_group = group_id;
    _show_army_alert_timer_popup(group_id);
}

void ArmyMovementAlert::_show_army_alert_timer_popup(const QString &group_id) {
    const auto found = std::find_if(m_groups.begin(), m_groups.end(),
                                    [&group_id](const Group &group) { return group.id == group_id; });
    // Goes ahead of the checks, so an unknown id still takes the old popup away. It also empties
    // m_cards, which the loop below fills again from the start.
    _hide_army_alert_timers();
    QWidget *root = m_main.screen_root();
    if (found == m_groups.end() || !root)
        return;
    const Group &group = *found;
    // The group's place among the buttons, from 0, which popup_rect needs along with the number of
    // cards.
    const int index = int(found - m_groups.begin());

    auto *popup = new QFrame;
    popup->setObjectName(QStringLiteral("ArmyAlertTimerPopup"));
    ControlTheme::set_style(
        popup, ThemeRecord::StyleRole::panel,
        StyleBox::flat(QColor::fromRgbF(0.16f, 0.1f, 0.05f, 0.96f), group.color, 2, 8, QMargins(8, 8, 8, 8)));
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    // darker(112) divides the colour's brightness by 1.12: a value of 224 becomes 200.
    const QColor border = group.color.darker(112);
    for (const Entry &entry : group.entries) {
        auto *card = new QFrame;
        card->setMinimumHeight(82);
        ControlTheme::set_style(
            card, ThemeRecord::StyleRole::panel,
            StyleBox::flat(QColor::fromRgbF(0.24f, 0.16f, 0.08f), border, 1, 6, QMargins(6, 4, 6, 4)));
        auto *card_layout = new QVBoxLayout(card);
        card_layout->setContentsMargins(8, 6, 8, 6);
        card_layout->setSpacing(4);
        auto *title = new WrapLabel(card_title(entry));
        title->setWordWrap(true);
        title->setLayoutDirection(Qt::RightToLeft);
        ControlTheme::set_colour(title, ThemeRecord::ColourRole::font_color, QColor(245, 232, 205));
        auto *timer = new QLabel(DurationText::_format_time(double(entry.remaining)));
        timer->setAlignment(Qt::AlignCenter);
        // Set against the title's right-to-left direction, so the parts of the duration keep their
        // order.
        timer->setLayoutDirection(Qt::LeftToRight);
        ControlTheme::set_colour(timer, ThemeRecord::ColourRole::font_color, group.color.lighter(130));
        auto *bar = new QProgressBar;
        bar->setRange(0, 100);
        // The cast drops any fraction, so 99.6 shows as 99. QProgressBar ignores a value outside
        // its range and keeps the one it had.
        bar->setValue(int(entry.progress));
        bar->setTextVisible(false);
        bar->setFixedHeight(10);
        ControlTheme::set_style(
            bar, ThemeRecord::StyleRole::background,
            StyleBox::flat(QColor::fromRgbF(0.1f, 0.07f, 0.04f), QColor(0, 0, 0, 0), 0, 4));
        ControlTheme::set_style(bar, ThemeRecord::StyleRole::fill,
                                StyleBox::flat(group.color, QColor(0, 0, 0, 0), 0, 4));
        card_layout->addWidget(title);
        card_layout->addWidget(timer);
        card_layout->addWidget(bar);

        // The whole card answers a press, over its texts.
        auto *press = new QPushButton(card);
        // Made after the labels and the bar have joined the card, so it is stacked above them and
        // gets the mouse first. No layout holds it, so its size has to be set by hand.
        press->setObjectName(QStringLiteral("ArmyAlertCardButton"));
        press->setFlat(true);
        press->setCursor(Qt::PointingHandCursor);
        press->setToolTip(QStringLiteral("نمایش روی نقشه"));
        ControlTheme::set_style(press, ThemeRecord::StyleRole::normal,
                                StyleBox::flat(QColor(0, 0, 0, 0), QColor(0, 0, 0, 0), 0, 0));
        ControlTheme::set_style(press, ThemeRecord::StyleRole::hover,
                                StyleBox::flat(QColor(255, 255, 255, 24), QColor(0, 0, 0, 0), 0, 6));
        ControlTheme::set_style(press, ThemeRecord::StyleRole::pressed,
                                StyleBox::flat(QColor(255, 255, 255, 40), QColor(0, 0, 0, 0), 0, 6));
        // Lets eventFilter fit the press button again whenever the card's size changes.
        card->installEventFilter(this);
        connect(press, &QPushButton::clicked, this, [this, entry] {
            if (follow_movement)
                follow_movement(entry);
        });
        layout->addWidget(card);
        // Pushed in entry order: the refresh pairs card k with entry k.
        m_cards.push_back({title, timer, bar});
    }
    popup->setGeometry(popup_rect(index, int(group.entries.size()), root->width()));
    m_main.army_alerts.army_alert_timer_popup = popup;
    m_main.layers().add_overlay(popup, LayerHost::ARMY_ALERTS + POPUP_LAYER_OFFSET);
    m_main._apply_typography_to_branch(popup);
    popup->setMinimumHeight(popup->height());
    // The overlay buttons cover their cards once the cards have their size.
    for (QPushButton *press : popup->findChildren<QPushButton *>(QStringLiteral("ArmyAlertCardButton")))
        press->setGeometry(press->parentWidget()->rect());
}

bool ArmyMovementAlert::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize) {
        if (auto *card = qobject_cast<QWidget *>(watched)) {
            // Looks at direct children only, which is where the popup builder puts the button.
            if (auto *press = card->findChild<QPushButton *>(QStringLiteral("ArmyAlertCardButton"),
                                                             Qt::FindDirectChildrenOnly))
                press->setGeometry(card->rect());
        }
    }
    // The base returns false, so the card still handles its own resize.
    return QObject::eventFilter(watched, event);
}

void ArmyMovementAlert::_update_army_alert_timer_popup() {
    auto &alerts = m_main.army_alerts;
    if (alerts.expanded_army_alert_group.isEmpty() || !alerts.army_alert_timer_popup)
        return;
    // Looked up by id, since the groups were collected anew and a position may now belong to
    // another group.
    const auto found = std::find_if(m_groups.begin(), m_groups.end(), [&alerts](const Group &group) {
        return group.id == alerts.expanded_army_alert_group;
    });
    if (found == m_groups.end()) {
        alerts.expanded_army_alert_group.clear();
        _hide_army_alert_timers();
        return;
    }
    // The number of cards is fixed when the popup is built. If one of three movements ends, two
    // entries meet three cards, and the popup is made again with the height for two.
    if (found->entries.size() != m_cards.size()) {
        _show_army_alert_timer_popup(found->id);
        return;
    }
    // The sizes are equal here, so k is valid in both vectors.
    for (size_t k = 0; k < m_cards.size(); ++k) {
        const Entry &entry = found->entries[k];
        const CardLabels &card = m_cards[k];
        if (card.title)
            card.title->setText(card_title(entry));
        if (card.timer)
            card.timer->setText(DurationText::_format_time(double(entry.remaining)));
        if (card.bar)
            card.bar->setValue(int(entry.progress));
    }
}

// Leaves the expanded group id alone, because the show call uses this to replace the popup of a
// group that stays open. Callers that close the group clear the id themselves.
void ArmyMovementAlert::_hide_army_alert_timers() {
    auto &alerts = m_main.army_alerts;
    if (QWidget *popup = alerts.army_alert_timer_popup) {
        popup->hide();
        // Deletion waits for the event loop, so this may run inside a click handler of the popup's
        // own buttons. Hiding first keeps the old popup from showing beside its successor.
        popup->deleteLater();
    }
    alerts.army_alert_timer_popup = nullptr;
    m_cards.clear();
}
