// The dispatch modal's troop picker: the tray of chosen troops, the grid of
// what the origin holds, taps and holds, and the per-frame origin check.
#include "military/AttackDispatchModal.h"
#include "military/TroopCards.h"

#include "kit/MainContext.h"
#include "kit/RetiredControls.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "military/CardScale.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <map>

namespace {

// clang-format off
const QString EMPTY_TRAY = QStringLiteral("هیچ نیرویی انتخاب نشده است. از کارت‌های زیر لمس کنید.");
// clang-format on

QLabel *placeholder(const QString &text, const QString &name) {
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(72);
    Typography::set_text_size(label, 19);
    Theme::set_text_colour(label, Theme::rgb(0.35, 0.30, 0.24));
    return label;
}

// The cards about to be replaced, by unit, so their looks carry over.
template <typename Card> std::map<QString, QPointer<Card>> cards_by_unit(QWidget *container) {
    // QPointer, because the cards are retired before their looks are read: one deleted in between
    // reads as null. Of two cards for one unit, emplace keeps the first.
    std::map<QString, QPointer<Card>> cards;
    for (Card *card : container->findChildren<Card *>(Qt::FindDirectChildrenOnly))
        if (!is_retired_control(card) &&
            (CardScale::find(card) || CardScale::find(card->template findChild<QPushButton *>())))
            cards.emplace(card->unit_id(), card);
    return cards;
}

void clear_layout(QWidget *container) {
    // Deleting a layout item does not delete its widget, so the cards themselves are handed over
    // here and the loop below frees only the items. The container must already have a layout.
    retire_child_controls(container);
    QLayout *layout = container->layout();
    while (QLayoutItem *item = layout->takeAt(0))
        delete item;
}

} // namespace

// Returns a copy, empty without a state, so callers can keep it across a refresh. The grid, the
// add check and the clamp all read the origin through here and so agree on what it holds.
TroopCounts AttackDispatchModal::_origin_troops() const {
    const GameManager &gm = main.game_manager();
    if (!gm.state)
        return {};
    if (!origin_camp)
        return TroopCounts(gm.state->village.troops);
    // The state's camp records are replaced by every refresh: the origin is
    // the camp of that id as the state holds it now.
    for (const std::shared_ptr<WorldCamp> &camp : gm.state->world_camps) {
        if (camp && camp->id == origin_camp->id)
            return camp->troops;
    }
    // A camp that has left the state holds nothing; the counts in origin_camp itself are not used
    // in its place.
    return {};
}

QString AttackDispatchModal::_get_origin_troops_signature() const {
    return origin_troops_signature(_origin_troops());
}

void AttackDispatchModal::_refresh_all_ui() {
    // Recorded before the rebuild, so the next process() does not take the same troops for a
    // change and build the grid again.
    _last_origin_troops_sig = _get_origin_troops_signature();
    _refresh_selected_tray();
    _refresh_available_grid();
    update_availability();
}

void AttackDispatchModal::_refresh_selected_tray() {
    QWidget *tray = selected_tray_container;
    if (!tray)
        return;
    // Must come before clear_layout(), which retires these cards.
    const auto old_cards = cards_by_unit<TrayTroopCard>(tray);
    clear_layout(tray);
    // The cast is unchecked: whoever builds the tray must give it a QBoxLayout.
    auto *row = static_cast<QBoxLayout *>(tray->layout());
    if (selected_troops.empty()) {
        row->addWidget(placeholder(EMPTY_TRAY, QStringLiteral("EmptyTrayLabel")), 1);
        return;
    }
    for (const auto &[unit_id, count] : selected_troops.counts()) {
        if (count <= 0)
            continue;
        const QString path = GameData::unit_icon_path(unit_id);
        auto *card =
            new TrayTroopCard(unit_id, main.asset_exists(path) ? path : QString(), count, TRAY_CARD_SIZE);
        connect(card, &TrayTroopCard::minus_pressed, this, &AttackDispatchModal::_on_minus_down);
        connect(card, &TrayTroopCard::minus_released, this, &AttackDispatchModal::_on_minus_up);
        if (const auto old = old_cards.find(unit_id); old != old_cards.end() && old->second)
            card->take_look_from(*old->second);
        row->addWidget(card);
    }
    // The stretch after the last card takes the spare width, so the cards stay packed together at
    // the row's start.
    row->addStretch(1);
}

int AttackDispatchModal::_grid_columns() const {
    // A missing widget counts as 0. With no area the modal's width decides, and with neither the
    // result is still 1, which matters because the grid divides by it.
    const int area = available_scroll_ref ? available_scroll_ref->viewport()->width() : 0;
    const int modal = modal_bg ? modal_bg->width() : 0;
    return dispatch_grid_columns(area, modal);
}

void AttackDispatchModal::_refresh_available_grid() {
    QWidget *grid = available_grid;
    if (!grid)
        return;
    const auto old_cards = cards_by_unit<GridTroopCard>(grid);
    clear_layout(grid);
    auto *layout = static_cast<QGridLayout *>(grid->layout());
    const int columns = _grid_columns();
    grid->setProperty("columns", columns);
    const GameData &data = main.game_data();
    const TroopCounts origin = _origin_troops();
    int index = 0;
    for (const auto &[unit_id, unit] : data.UNITS()) {
        if (!m_mission.offers(unit))
            continue;
        const auto held = origin.find(unit_id);
        // A unit the origin has no entry for counts as none held, and gets no card.
        const qint64 available = held == origin.end() ? 0 : held->second;
        if (available <= 0)
            continue;
        GridTroopCard::Figures figures;
        figures.unit_id = unit_id;
        figures.name = unit.name;
        const QString path = GameData::unit_icon_path(unit_id);
        if (main.asset_exists(path))
            figures.picture_path = path;
        // The origin's whole holding, not what is left after the selection; the chosen count goes
        // beside it in `selected`.
        figures.available = available;
        figures.selected = selected_troops.count(unit_id);
        figures.power = data.unit_power_out_of_100(unit_id);
        figures.speed = unit.speed > 0 ? unit.speed : 10;
        figures.loot = unit.loot;
        auto *card = new GridTroopCard(figures);
        connect(card, &GridTroopCard::pressed, this, &AttackDispatchModal::_on_troop_down);
        connect(card, &GridTroopCard::released, this, &AttackDispatchModal::_on_troop_up);
        connect(card, &GridTroopCard::info_requested, this, &AttackDispatchModal::_open_unit_info);
        if (const auto old = old_cards.find(unit_id); old != old_cards.end() && old->second)
            if (const CardScale *look = CardScale::find(old->second))
                look->carry_to(card);
        // Right to left: the first card in the rightmost column.
        layout->addWidget(card, index / columns, columns - 1 - index % columns);
        // Counts only the cards placed, so skipped units leave no gaps. With 3 columns, index 0
        // sits in row 0, column 2, and index 4 in row 1, column 3 - 1 - 1 = 1.
        ++index;
    }
    if (index == 0) {
        layout->addWidget(placeholder(origin_camp
                                          ? QStringLiteral("نیروی آماده برای اعزام در این کمپ وجود ندارد.")
                                          : QStringLiteral("نیروی آماده برای اعزام در دهکده وجود ندارد."),
                                      QStringLiteral("EmptyGridLabel")),
                          0, 0, 1, columns);
    }
    layout->setRowStretch(layout->rowCount(), 1);
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void AttackDispatchModal::_on_troop_down(const QString &unit_id) {
    m_looks_pressed = true;
    add_hold.start(unit_id);
    // The press itself adds the first unit and is the one that may show a message; the repeats
    // from process() fail silently. A success rebuilds the grid, so the pressed card is replaced
    // while the finger is still down.
    _try_add_unit(unit_id, 1, true);
}

void AttackDispatchModal::_on_troop_up() {
    add_hold.stop();
    release_pressed_looks();
}

void AttackDispatchModal::_on_minus_down(const QString &unit_id) {
    m_looks_pressed = true;
    // Started before the decrement, which may have to stop this very hold when it takes the unit's
    // last troop; the other way round, the hold would start after that stop.
    minus_hold.start(unit_id);
    _decrement_selected_troop(unit_id, 1);
}

void AttackDispatchModal::_on_minus_up() {
    minus_hold.stop();
    release_pressed_looks();
}

void AttackDispatchModal::release_pressed_looks() {
    // process() calls this every frame while the button is up; the flag spares the search through
    // the cards when no press is outstanding.
    if (!m_looks_pressed)
        return;
    m_looks_pressed = false;
    if (available_grid)
        for (GridTroopCard *card : available_grid->findChildren<GridTroopCard *>(Qt::FindDirectChildrenOnly))
            card->show_released();
    if (selected_tray_container)
        for (TrayTroopCard *card :
             selected_tray_container->findChildren<TrayTroopCard *>(Qt::FindDirectChildrenOnly))
            card->show_released();
}

void AttackDispatchModal::_open_unit_info(const QString &unit_id) {
    // The hold ends first, so units are not added behind the info that opens.
    add_hold.stop();
    main._show_unit_info(unit_id);
}

bool AttackDispatchModal::_try_add_unit(const QString &unit_id, qint64 count, bool show_popup_on_fail) {
    GameManager &gm = main.game_manager();
    const qint64 capacity = gm.camp_army_capacity();
    // The origin and capacity are read afresh for each unit, so a long hold meets the limits as
    // they are now. The false returned on a refusal is what ends the hold in process().
    const TroopSelection::Refusal refusal =
        selected_troops.try_add(unit_id, count, _origin_troops(), capacity);
    if (refusal == TroopSelection::Refusal::none) {
        _refresh_all_ui();
        return true;
    }
    if (!show_popup_on_fail)
        return false;
    if (refusal == TroopSelection::Refusal::origin_exhausted) {
        const UnitDefinition *unit = main.game_data().find_unit(unit_id);
        main._show_simple_message(QStringLiteral("تعداد بیشتری از نیروی «%1» در مبدأ وجود ندارد.")
                                      .arg(unit ? unit->name : unit_id));
    } else if (refusal == TroopSelection::Refusal::army_full) {
        main._show_simple_message(QStringLiteral("ظرفیت لشکر تکمیل شده است (%1 نیرو).").arg(capacity));
    }
    return false;
}

void AttackDispatchModal::_decrement_selected_troop(const QString &unit_id, qint64 count) {
    // The hold stops only if it is for the unit just removed. The refresh below runs either way.
    if (selected_troops.remove(unit_id, count) && minus_hold.unit_id() == unit_id)
        minus_hold.stop();
    _refresh_all_ui();
}

void AttackDispatchModal::process(double delta) {
    // Hidden by hand (not merely on a screen not yet shown): nothing to follow.
    if (!modal_bg || modal_bg->isHidden())
        return;
    // Follows the origin before the holds advance, so a repeat in this frame works on a selection
    // already fitted to the new troops. Comparing signatures keeps the grid from being rebuilt on
    // every frame.
    const QString signature = _get_origin_troops_signature();
    if (signature != _last_origin_troops_sig) {
        _last_origin_troops_sig = signature;
        // Clamped before the grid is rebuilt, since its cards show the selected counts. The tray
        // shows nothing but the selection, so it is rebuilt only when that changed.
        const bool clamped = selected_troops.clamp_to(_origin_troops());
        _refresh_available_grid();
        if (clamped)
            _refresh_selected_tray();
        update_availability();
    }
    // Asks for the button itself, as the card that was pressed may have been replaced and its
    // release signal not arrive. Without the callback the holds end every frame, and a press gives
    // just its first step.
    if (!primary_button_held || !primary_button_held()) {
        add_hold.stop();
        minus_hold.stop();
        release_pressed_looks();
    }
    // Adds at most one unit a frame. A refusal, with the origin used up or the army full, stops
    // the hold instead of trying again on later frames.
    if (add_hold.advance(delta) && !_try_add_unit(add_hold.unit_id(), 1, false))
        add_hold.stop();
    if (minus_hold.advance(delta))
        _decrement_selected_troop(minus_hold.unit_id(), 1);
}
