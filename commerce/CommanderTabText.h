#pragma once

#include "rules/CommanderItem.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>
#include <vector>

// What the commander tab shows, worked out without widgets: the screen only
// copies these into its bars and labels.
namespace CommanderTabText {

// A press and release this far apart (px) or closer still count as a tap.
inline constexpr double CARD_TAP_DRAG_THRESHOLD_PX = 18.0;
bool is_card_tap(QPointF press, QPointF release);

struct XpRow {
    qint64 required = 1; // stored back as the commander's experience_required
    int bar_maximum = 1; // never 0: a zero maximum turns the bar into a busy bar
    int bar_value = 0;
    QString label;
    bool can_upgrade = false;
};
// `cost` is the price of the next level, 0 at the top level.
XpRow xp_row(int level, qint64 xp_current, qint64 cost);

struct HealthRow {
    qint64 health = 0;
    qint64 maximum = 1;
    QString label;
    QColor fill;
};
HealthRow health_row(qint64 health, qint64 max_health);
QColor health_colour(qint64 health, qint64 maximum);

// "" while the commander is alive; the countdown never goes below zero.
QString revive_text(const QString &status, qint64 revive_at_msec, qint64 now_msec);

// The pulse of the upgrade button at `msec` since start; white when idle.
QColor upgrade_tint(bool pulsing, qint64 msec);

inline const QColor GAIN_GREEN = QColor::fromRgbF(0.05f, 0.55f, 0.16f);
inline const QColor LOSS_RED = QColor::fromRgbF(0.75f, 0.08f, 0.08f);

// In right-to-left text a sign before digits is a neutral that takes the
// Persian side: "+4" would read "4+". A left-to-right mark before it ties
// the sign to its digits, whatever text stands around.
inline constexpr char16_t LEFT_TO_RIGHT_MARK = u'\u200E';

// "+3", "-2", "+1%" led by the mark; "" for 0.
QString delta_text(qint64 delta, bool is_percent);
// "12", "12%"; a negative value is led by the mark too.
QString value_text(qint64 value, bool is_percent);

struct StatLabel {
    const char *key;
    QString label;
};
// The stats list, in its order, with its labels.
const std::vector<StatLabel> &stat_rows();
inline bool is_percent_stat(const QString &key) {
    return key.endsWith(QStringLiteral("_percent"));
}

// The item popup's lines: "حمله: +4", in the popup's order of keys, with
// the colour of each; keys outside that order get no line.
struct ModifierLine {
    QString text;
    QColor colour;
};
std::vector<ModifierLine> modifier_lines(const CommanderItemStats &stats);

// [background, border] of a rarity tier; an unknown tier gets the default.
std::pair<QColor, QColor> rarity_colours(const QString &rarity);

} // namespace CommanderTabText
