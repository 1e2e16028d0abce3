#pragma once

#include <QColor>
#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <vector>

class GameManager;

// The rankings' rows worked out without widgets: which categories there
// are, what each row shows and which row is the player's own, from the
// local game or from the server's answer.
namespace RankingRows {

using Json = nlohmann::ordered_json;

inline constexpr int LIST_LIMIT = 100;
// How far the list may scroll between a row's press and release for the
// release still to count as a tap.
inline constexpr int TAP_SCROLL_SLACK = 3;

struct Category {
    const char *key;
    const char16_t *title;
    const char *server;
};
inline constexpr std::array<Category, 5> CATEGORIES{{
    {"power", u"قوی‌ترین", "power"},
    {"experience", u"باتجربه‌ترین", "experience"},
    {"attack", u"جنگاورترین", "attack"},
    {"defense", u"مدافع‌ترین", "defense"},
    {"alliances", u"اتحادها", "alliance"},
}};
bool is_category(const QString &key);
// The server's name of a category; the key itself for anything unknown.
QString server_category(const QString &key);

struct Row {
    qint64 rank = 0;
    QString name;
    QString metric;
    bool alliance = false;
    bool own = false;
    // What a tap sends: the player's record, or the alliance's.
    Json record;
    // An alliance row's id, for the server's fuller record.
    QString alliance_id;
};

struct Fill {
    std::vector<Row> rows;
    // The player's own row repeated under the list.
    std::optional<Row> footer;
    bool show_footer = true;
};

// The metric a player record shows in a category.
QString player_metric(const QString &category, const Json &player);
// "XP 12.5k — 8 عضو".
QString alliance_metric(double ranking_xp, qint64 member_count);

// Signed out: the local simulation's rankings.
Fill offline_fill(GameManager &game, const QString &category);
// Signed in: the `data` of the server's answer for the category; the own
// row is the one whose `player_id` is `account_id` (never for an empty id).
Fill online_fill(const Json &data, const QString &category, const QString &account_id);

// A `RankingEntry` as the player record a tap opens.
Json player_record_of_entry(const Json &entry);

// The rank's colour: gold, silver grey, bronze, then near black.
QColor rank_colour(qint64 rank);

bool row_stayed_stationary(int scroll_at_press, int scroll_now);

} // namespace RankingRows
