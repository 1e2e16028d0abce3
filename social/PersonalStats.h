#pragma once

#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class GameManager;

// The own village's figures of the personal statistics, in five categories,
// worked out without a widget: the screen lays out the rows it is given.
namespace PersonalStats {

// "general", "military", "resources", "research", "economy", in button order.
QStringList category_ids();
QString category_title(const QString &category);

struct ResourceFigures {
    QString id;        // "food", "wood", "clay", "iron"
    double rate = 0.0; // the hourly total the game shows
    double base = 0.0; // the fields' and mines' own output
    int booster_level = 0;
    QStringList held_researches; // of those that count for this resource
    double research_percent = 0.0;
    double consumption = 0.0; // food only
};

struct ResearchEntry {
    QString id;
    QString name;   // empty when the tree holds no such node
    QString effect; // likewise
};

struct Figures {
    QString village_name = QStringLiteral("دهکده من");
    QString alliance_name = QStringLiteral("بدون اتحاد");
    int map_x = 500;
    int map_y = 500;
    qint64 power = 0;
    qint64 xp_total = 0;
    qint64 gold = 0;
    qint64 kills = 0;
    double wall_multiplier = 1.0;
    int wall_level = 0;
    int commander_level = 1;
    qint64 troop_total = 0;
    std::vector<ResourceFigures> resources; // in table order
    qint64 wood_cap = 0;
    qint64 food_cap = 0;
    // Prefix ("P", "E", "M", "I") to the completed researches of its branch.
    QMap<QString, std::vector<ResearchEntry>> branches;
    qint64 completed_total = 0;
    int research_queue_capacity = 1;
    qint64 merchants = 0;
    qint64 busy_merchants = 0;
    qint64 merchant_capacity = 0;
    qint64 working_builders = 0;
    qint64 builder_slots = 1;
    int market_level = 0;
};

// The kills a profile shows: the running total, or, while that is 0, the
// attack and defence kills added.
qint64 kill_count(qint64 troops_killed, qint64 attack_kills, qint64 defense_kills);

// Reads everything from the game; a manager without a game gives defaults.
Figures gather(const GameManager &gm);

struct Row {
    enum class Kind {
        section,         // a section title: `label`
        value,           // a label and value row
        sub_detail,      // a breakdown line, its value in `colour` when valid
        resource_header, // `key` the resource, `icon`, `label` name, `value` rate, `open`
        research_header, // `key` the prefix, `label` title, `value` count, `open`
        research_item,   // `label` "[id] name", `value` the effect line
        note,            // an empty branch's line: `label`
    };
    Kind kind = Kind::value;
    QString label;
    QString value;
    QColor colour;
    QString key;
    QString icon;
    bool open = false;
};

// Open state of the resource entries (by resource id) and research
// branches (by prefix); a key not held is closed.
using OpenState = QMap<QString, bool>;

// The rows of one category; an unknown category gives the general one.
std::vector<Row> rows(const QString &category, const Figures &figures, const OpenState &resources_open,
                      const OpenState &research_open);

} // namespace PersonalStats
