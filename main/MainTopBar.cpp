#include "main/Main.h"

#include "kit/style/RtlText.h"
#include "state/GameManager.h"

#include <QLabel>

#include <cmath>

bool Main::_set_label_text_if_changed(QLabel *label, const QString &text) {
    if (!label || label->text() == text)
        return false;
    label->setText(text);
    return true;
}

void Main::_update_top_bar() {
    GameManager &gm = game_manager();
    if (!gm.state)
        return;
    const VillageState &village = gm.state->village;
    const bool signed_in = is_authenticated();

    // One cap text serves wood, clay and iron alike; food has its own.
    const QString cap = _format_persian_amount_compact(
        static_cast<double>(gm.resource_storage_cap_display(QStringLiteral("wood"))));
    const QString food_cap = _format_persian_amount_compact(
        static_cast<double>(gm.resource_storage_cap_display(QStringLiteral("food"))));
    const auto stock = [](double amount, const QString &of) {
        return QStringLiteral("%1 / %2").arg(_format_persian_amount(amount), of);
    };
    _set_label_text_if_changed(wood_label, stock(village.resources.wood, cap));
    _set_label_text_if_changed(clay_label, stock(village.resources.clay, cap));
    _set_label_text_if_changed(iron_label, stock(village.resources.iron, cap));
    _set_label_text_if_changed(food_label, stock(village.resources.food, food_cap));

    const qint64 power = signed_in ? village.server_power.value_or(0) : gm.calc_player_power();
    _set_label_text_if_changed(power_label,
                               QStringLiteral("💪\n") + _format_persian_amount(static_cast<double>(power)));

    // Stock, slash and cap read in that order inside the right-to-left screen.
    for (QLabel *label : {wood_label, clay_label, iron_label, food_label}) {
        if (!has_explicit_ltr_text(label))
            set_text_direction(label, Qt::LeftToRight);
    }

    if (header.xp_value_label)
        _set_label_text_if_changed(header.xp_value_label,
                                   _format_persian_amount(static_cast<double>(village.xp_current)));
    if (header.gold_value_label)
        _set_label_text_if_changed(header.gold_value_label,
                                   _format_persian_amount(static_cast<double>(village.gold)));
}
