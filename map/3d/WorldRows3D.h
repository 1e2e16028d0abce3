#pragma once

#include "state/records/WorldCamp.h"

#include <QPoint>
#include <QPointF>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <memory>

// How the 3D map reads the server's raw world rows. A row that is not a
// record reads as empty; a missing or wrongly typed key takes its default.
namespace world_rows_3d {

using Json = nlohmann::ordered_json;

// A whole number (reals cut toward zero); `fallback` for anything else.
qint64 whole(const Json &row, const char *key, qint64 fallback = 0);
// A text, a number written out; empty for anything else.
QString text(const Json &row, const char *key);
// The row's (x, y), 0 where absent.
QPoint cell_of(const Json &row);

// `rebel_level`, else `level`, else 0; then 0 or less becomes the
// `town_hall_level` (1 when absent).
int rebel_level(const Json &row);

// `founder_name`, else `player_name`, trimmed; empty without either.
QString camp_founder(const WorldCamp &camp);
// The camp's cell, its point cut to whole numbers; (0, 0) without one.
QPoint camp_cell(const WorldCamp &camp);

// The shown name of a village: its name ("دهکده" when absent) trimmed, with
// the player in brackets when the player is neither empty nor the name.
QString village_label(const Json &row, bool own);

// Any stored position as a cell: a record's `x` and `y`, a list's first two
// items, both cut toward zero; (0, 0) for anything else.
QPoint _parse_cell_coord(const Json &value);
// A point, each coordinate rounded to the nearest whole number.
QPoint _parse_cell_coord(QPointF value);
inline QPoint _parse_cell_coord(QPoint value) {
    return value;
}

// A fixed 32-bit hash of everything an entity node shows or sends: each
// village's id, cell, name, player, level, alliance; each rebel's; each
// camp's id, cell, founder and alliance; and the own id. Two calls on equal
// rows give equal hashes on every run.
quint32 entities_hash(const Json &villages, const Json &rebels, const WorldCampList &camps,
                      const QString &own_id);

} // namespace world_rows_3d
