#pragma once

#include <QString>

#include <array>

struct UnitDefinition;

// What the dispatch modal shows and sends for each mission.
struct DispatchMission {
    enum class Offered { non_spies, spies, all };

    QString title_prefix;
    // The title's press leads to the target's profile.
    bool title_opens_profile = false;
    // Signed in, with own camps holding troops, the army may leave from one.
    bool origin_picker = false;
    bool commander_shown = true;
    bool retreat_and_formation = false;
    Offered offered = Offered::non_spies;
    // What a signed-in send tells the server.
    QString sent;

    // Any text: a mission outside the known eight is shown and sent as a
    // plain attack on the target, without its options.
    static DispatchMission of(const QString &mission);
    bool offers(const UnitDefinition &unit) const;
    // The retreat threshold only means something where the player sets it.
    double retreat_threshold_sent(double slider_value) const;
};

// The retreat threshold, in percent, when the player sets none.
inline constexpr double RETREAT_DEFAULT = 22.0;
inline constexpr int RETREAT_MIN = 0;
inline constexpr int RETREAT_MAX = 80;

// The formations of an attack, in drop-down order; all but the first need
// the research "M4".
struct Formation {
    const char *key;
    const char *label;
};
inline constexpr std::array<Formation, 6> FORMATIONS{{
    {"balanced", "متعادل"},
    {"phalanx", "فالانکس"},
    {"shield_wall", "دیوار سپر"},
    {"cavalry_wedge", "ستون رخنه"},
    {"deep_assault", "حمله عمیق"},
    {"skirmish_line", "صف پراکنده"},
}};
inline constexpr const char *FORMATION_RESEARCH = "M4";
// A drop-down entry's text: locked ones carry a padlock after the label.
QString formation_entry_text(const Formation &formation, bool locked);

// How many unit cards fit across the grid: cards at least 168 px wide, 10 px
// apart, 10 px of margin each side, never fewer than 3 where three fit. A
// narrower area (a phone held upright) takes up to three cards of at least
// 140 px, and at least one. Before the grid's area is laid out (50 px or
// less) the modal's width less 36 stands in.
int dispatch_grid_columns(int area_width, int modal_width);
