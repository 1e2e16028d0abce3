#pragma once

#include "state/records/ArmyMovement.h"
#include "state/records/IncomingMovement.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <vector>

// The movement alerts' groups, free of widgets: which movement goes where,
// the order of the groups and their cards, and where the popup stands.
namespace ArmyAlertGroups {

inline constexpr int COLUMN_LEFT = 12;
inline constexpr int COLUMN_TOP = 184;
inline constexpr int COLUMN_RIGHT = 116;
inline constexpr int BUTTON_HEIGHT = 46;
inline constexpr int BUTTON_SPACING = 5;
inline constexpr int POPUP_MIN_WIDTH = 190;
inline constexpr int POPUP_MAX_WIDTH = 320;
inline constexpr int POPUP_WIDTH_MARGIN = 124;
inline constexpr int POPUP_BASE_HEIGHT = 18;
inline constexpr int POPUP_CARD_HEIGHT = 92;

// One movement as its card shows it.
struct Entry {
    qint64 remaining = 0;  // whole seconds, at least 0
    double progress = 0.0; // percent of the way, 0 to 100
    QString title;
    QString follow_kind; // "incoming", "army" or "incoming_support"
    QString movement_id; // may be empty: the card still shows
};

struct Group {
    QString id; // "hostile", "outgoing" or "support"
    std::vector<Entry> entries;
    qint64 nearest = 0;
    QColor color;
    QString tooltip;
    QString icon;
};

QColor hostile_colour();
QColor outgoing_colour();
QColor support_colour();

// The non-empty groups, nearest first; equal times keep hostile, outgoing,
// support, and inside a group the order of the records.
std::vector<Group> collect(const ArmyList &armies, const std::vector<IncomingMovement> &incoming_attacks,
                           const std::vector<IncomingMovement> &incoming_supports, qint64 now_msec);

// The groups' ids and entry counts in order: the buttons change only with it.
QString structure_signature(const std::vector<Group> &groups);

// The popup of the group at `index` of the column, for `entries` cards.
QRect popup_rect(int index, int entries, int viewport_width);

// How far a line of controls at `line` must keep from the left edge to stay
// clear of the column standing at `column` (both in the screen's
// coordinates): 0 when the column is empty or beside the line.
int clear_of_column(const QRect &column, const QRect &line, int gap = 6);

// One line of a row of buttons flowing round what lies over the screen:
// how many buttons it holds and how far it keeps from either edge.
struct FlowLine {
    int count = 0;
    int left = 0;
    int right = 0;
    bool operator==(const FlowLine &) const = default;
};
// The lines of `buttons` buttons, each at least `widest` wide, starting at
// the top of `row` and keeping clear of `covers` (the alerts at the left, the
// events button at the right; empty ones are ignored), all in the screen's
// coordinates. A line level with a cover on its left or right side is inset
// from that side; a line with no room for one button stays empty; each line
// holds as many as fit. Lines are `line_height` tall, and lines and buttons
// `spacing` apart.
std::vector<FlowLine> flow_lines(const QRect &row, const std::vector<QRect> &covers, int buttons, int widest,
                                 int line_height = 44, int spacing = 6);

// The army tab's sub-tab that shows the group's movements.
QString subtab_for_group(const QString &group_id);

} // namespace ArmyAlertGroups
