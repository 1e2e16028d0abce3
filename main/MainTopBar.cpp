/*
 * Keeps the stock, power, XP and gold labels in step with the game state. A pass compares the
 * current values with the figures remembered in m_top_bar and formats new text only for what
 * differs, so it can run often at little cost. The caps are settled before the stocks because a
 * stock's text carries its cap. Without a game state nothing is touched.
 */
#include "main/Main.h"

#include "kit/style/RtlText.h"
#include "state/GameManager.h"

#include <QLabel>

#include <array>
#include <utility>

// False for a null label and for text that already stands there; true only after a real
// replacement.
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
    TopBarFigures &shown = m_top_bar;

    // One cap text serves wood, clay and iron alike; food has its own.
    bool caps_changed = false;
    const qint64 cap = gm.resource_storage_cap_display(QStringLiteral("wood"));
    if (shown.cap != cap) {
        shown.cap = cap;
        shown.cap_text = _format_persian_amount_compact(static_cast<double>(cap));
        caps_changed = true;
    }
    const qint64 food_cap = gm.resource_storage_cap_display(QStringLiteral("food"));
    if (shown.food_cap != food_cap) {
        shown.food_cap = food_cap;
        shown.food_cap_text = _format_persian_amount_compact(static_cast<double>(food_cap));
        caps_changed = true;
    }
    const std::array<std::pair<QLabel *, double>, 4> stocks{{{wood_label, village.resources.wood},
                                                             {clay_label, village.resources.clay},
                                                             {iron_label, village.resources.iron},
                                                             {food_label, village.resources.food}}};
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        const auto &[label, amount] = stocks[i];
        // update() has to stay the first operand: it also moves the remembered stock on. With
        // caps_changed tested first, a pass with a new cap would skip it and text() would still
        // give the old amount.
        if (!shown.stocks[i].update(amount) && !caps_changed)
            continue;
        const QString &of = label == food_label ? shown.food_cap_text : shown.cap_text;
        _set_label_text_if_changed(label, QStringLiteral("%1 / %2").arg(shown.stocks[i].text(), of));
    }

    // Signed in, the server's figure counts and a missing one shows as 0; the local calculation
    // serves only the game without an account.
    const qint64 power = signed_in ? village.server_power.value_or(0) : gm.calc_player_power();
    if (shown.power != power) {
        shown.power = power;
        _set_label_text_if_changed(power_label, QStringLiteral("💪\n") +
                                                    _format_persian_amount(static_cast<double>(power)));
    }

    // Stock, slash and cap read in that order inside the right-to-left screen.
    for (QLabel *label : {wood_label, clay_label, iron_label, food_label}) {
        if (!has_explicit_ltr_text(label))
            set_text_direction(label, Qt::LeftToRight);
    }

    // The header's two values, once it has made them.
    if (header.xp_value_label &&
        (shown.xp != village.xp_current || shown.xp_label != header.xp_value_label.data())) {
        shown.xp = village.xp_current;
        // The label is remembered beside the value, so a newly made header label gets its text
        // even when the XP has not moved.
        shown.xp_label = header.xp_value_label.data();
        _set_label_text_if_changed(header.xp_value_label,
                                   _format_persian_amount(static_cast<double>(village.xp_current)));
    }
    if (header.gold_value_label &&
        (shown.gold != village.gold || shown.gold_label != header.gold_value_label.data())) {
        shown.gold = village.gold;
        shown.gold_label = header.gold_value_label.data();
        _set_label_text_if_changed(header.gold_value_label,
                                   _format_persian_amount(static_cast<double>(village.gold)));
    }
}
