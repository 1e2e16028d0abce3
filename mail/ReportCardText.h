#pragma once

#include <QColor>
#include <QString>

struct BattleReport;

// What a report card says without opening it: the outcome badge and the
// other side's name, with the profile a tap on the name opens.

struct ReportOutcomeBadge {
    QString text;
    QColor colour;
    friend bool operator==(const ReportOutcomeBadge &, const ReportOutcomeBadge &) = default;
};
// A spy mission is badged as such whatever came of it; any other kind reads
// as a battle, won or lost, attacked or defended.
ReportOutcomeBadge report_outcome_badge(const BattleReport &report);

// The player attacked (any other side: defended).
bool report_is_attack(const BattleReport &report);

// The other side's name: the target's, else the defender's (an attack) or
// the attacker's (a defence); "" when none is known.
QString report_other_side_name(const BattleReport &report);
// The same with the id.
QString report_other_side_id(const BattleReport &report);

// The name button's text: "به " or "از طرف " and the name, "دهکده" when the
// report names nobody.
QString report_name_button_text(const BattleReport &report);
// The name as the button shows it, for the tooltip.
QString report_shown_name(const BattleReport &report);
