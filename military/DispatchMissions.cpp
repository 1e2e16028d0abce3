/*
 * Maps a mission's text to a row of settings that says which units the modal offers and what a
 * send tells the server, and works out how many cards fit across the grid. The modal asks the row
 * through offers() and retreat_threshold_sent() and does not compare mission names for these
 * answers. Nothing here keeps state between calls.
 */
#include "military/DispatchMissions.h"

#include "rules/UnitDefinition.h"

#include <algorithm>

DispatchMission DispatchMission::of(const QString &mission) {
    using O = Offered;
    const auto row = [](const char *prefix, bool profile, bool origin, bool commander, bool options,
                        O offered, const QString &sent) {
        // The values go in by position, so this order must follow the struct's fields; two swapped
        // bools would still compile.
        return DispatchMission{QString::fromUtf8(prefix), profile, origin, commander, options, offered, sent};
    };
    if (mission == u"attack")
        return row("حمله به ", true, true, true, true, O::non_spies, mission);
    if (mission == u"raid")
        return row("غارت ", true, true, true, true, O::non_spies, mission);
    if (mission == u"spy")
        return row("جاسوسی از ", true, false, false, false, O::spies, mission);
    if (mission == u"camp_spy")
        return row("جاسوسی از کمپ ", false, false, false, false, O::spies, mission);
    if (mission == u"camp")
        return row("برپایی کمپ در ", false, false, true, false, O::all, mission);
    if (mission == u"camp_support")
        return row("اعزام نیرو به ", false, false, true, false, O::all, mission);
    if (mission == u"camp_attack" || mission == u"support")
        return row("اعزام لشکر: ", false, false, true, false, O::non_spies, mission);
    return row("اعزام لشکر: ", false, false, true, false, O::non_spies, QStringLiteral("attack"));
}

bool DispatchMission::offers(const UnitDefinition &unit) const {
    switch (offered) {
    case Offered::spies:
        return unit.is_spy;
    case Offered::all:
        return true;
    // Leaves the switch for the return below it, so a value matching no case is answered as
    // non_spies too.
    case Offered::non_spies:
        break;
    }
    return !unit.is_spy;
}

double DispatchMission::retreat_threshold_sent(double slider_value) const {
    return retreat_and_formation ? slider_value : RETREAT_DEFAULT;
}

QString formation_entry_text(const Formation &formation, bool locked) {
    QString text = QString::fromUtf8(formation.label);
    if (locked)
        text += QStringLiteral(" 🔒");
    return text;
}

int dispatch_grid_columns(int area_width, int modal_width) {
    constexpr int CARD_WIDTH = 168;
    constexpr int NARROW_CARD_WIDTH = 140;
    constexpr int GAP = 10;
    constexpr int MARGINS = 20;
    const int width = area_width > 50 ? area_width : modal_width - 36;
    // n cards take n * 168 + (n - 1) * 10, so one GAP is added before dividing by 178: 600 wide
    // gives 590 / 178 = 3. At 480 this gives 2, and the narrow count below gives 470 / 150 = 3.
    const int columns = (width - MARGINS + GAP) / (CARD_WIDTH + GAP);
    if (columns >= 3)
        return columns;
    // Three full cards do not fit a phone held upright: as many narrower
    // ones as fit, never more than three.
    const int narrow = (width - MARGINS + GAP) / (NARROW_CARD_WIDTH + GAP);
    return std::clamp(narrow, 1, 3);
}
