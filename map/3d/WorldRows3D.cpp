/*
 * Turns loosely typed JSON village and rebel rows, and camp records, into cells, levels, labels
 * and a single change hash. Keyed JSON reads go through `member`, whose null for a missing key
 * lets each reader fall to its default. `entities_hash` is built on the same readers, so rows that
 * read alike hash alike however their JSON was written.
 */
#include "map/3d/WorldRows3D.h"

#include "state/core/JsonWhole.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace world_rows_3d {

namespace {

const QString DEFAULT_VILLAGE_NAME = QStringLiteral("دهکده");

const Json &member(const Json &row, const char *key) {
    static const Json absent;
    if (!row.is_object())
        return absent;
    const auto it = row.find(key);
    return it == row.end() ? absent : *it;
}

// Clamps before narrowing, so 5000000000 becomes 1000000000 instead of wrapping round.
int to_int(qint64 value) {
    return int(std::clamp<qint64>(value, -1000000000, 1000000000));
}

int rounded(double value) {
    if (!std::isfinite(value))
        return 0;
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    return int(std::clamp(std::round(value), -1.0e9, 1.0e9));
}

int cut(double value) {
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(std::trunc(value), -1.0e9, 1.0e9));
}

struct Fnv {
    quint32 hash = 2166136261u;
    void bytes(const QByteArray &data) {
        for (const char byte : data) {
            // `char` may be signed; without the cast a byte above 127 would be sign-extended and
            // the hash would differ between platforms.
            hash ^= quint32(static_cast<unsigned char>(byte));
            hash *= 16777619u;
        }
        // A separator no text holds keeps "ab"+"c" apart from "a"+"bc".
        hash ^= 0xffu;
        hash *= 16777619u;
    }
    void text(const QString &value) { bytes(value.toUtf8()); }
    void number(qint64 value) { bytes(QByteArray::number(value)); }
};

} // namespace

qint64 whole(const Json &row, const char *key, qint64 fallback) {
    return JsonWhole::read(member(row, key), JsonWhole::FULL_RANGE).value_or(fallback);
}

QString text(const Json &row, const char *key) {
    const Json &value = member(row, key);
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer() || value.is_number_unsigned())
        return QString::fromStdString(value.dump());
    if (value.is_number_float()) {
        const double raw = value.get<double>();
        // A whole real is written like an integer, so an id sent as 12.0 matches one sent as 12.
        // The bound keeps the cast within qint64.
        if (std::isfinite(raw) && raw == std::trunc(raw) && std::abs(raw) < 1e15)
            return QString::number(qint64(raw));
        return QString::fromStdString(value.dump());
    }
    return {};
}

QPoint cell_of(const Json &row) {
    return {to_int(whole(row, "x")), to_int(whole(row, "y"))};
}

int rebel_level(const Json &row) {
    qint64 level = 0;
    if (const auto own = JsonWhole::read(member(row, "rebel_level"), JsonWhole::FULL_RANGE))
        level = *own;
    else if (const auto plain = JsonWhole::read(member(row, "level"), JsonWhole::FULL_RANGE))
        level = *plain;
    // A `rebel_level` of 0 does not fall back to `level`: with 0 and 5 present, `town_hall_level`
    // decides.
    if (level <= 0)
        level = whole(row, "town_hall_level", 1);
    return to_int(level);
}

QString camp_founder(const WorldCamp &camp) {
    if (camp.founder_name)
        return camp.founder_name->trimmed();
    if (camp.player_name)
        return camp.player_name->trimmed();
    return {};
}

QPoint camp_cell(const WorldCamp &camp) {
    if (!camp.pos)
        return {0, 0};
    return {cut(camp.pos->x()), cut(camp.pos->y())};
}

QString village_label(const Json &row, bool own) {
    const Json &raw_name = member(row, "name");
    // Only a missing or null name gets the default; an empty one stays empty.
    const QString name = (raw_name.is_null() ? DEFAULT_VILLAGE_NAME : text(row, "name")).trimmed();
    if (own)
        return name;
    const QString player = text(row, "player_name").trimmed();
    if (player.isEmpty() || player == name)
        return name;
    // Both texts go in with one `arg` call, so a "%2" inside the name is not itself filled in.
    return QStringLiteral("%1 (%2)").arg(name, player);
}

QPoint _parse_cell_coord(const Json &value) {
    if (value.is_object())
        return cell_of(value);
    if (value.is_array() && value.size() >= 2) {
        const auto item = [&](size_t i) {
            // Each item falls to 0 by itself: [null, 5] gives (0, 5).
            return to_int(JsonWhole::read(value[i], JsonWhole::FULL_RANGE).value_or(0));
        };
        return {item(0), item(1)};
    }
    return {0, 0};
}

QPoint _parse_cell_coord(QPointF value) {
    return {rounded(value.x()), rounded(value.y())};
}

quint32 entities_hash(const Json &villages, const Json &rebels, const WorldCampList &camps,
                      const QString &own_id) {
    Fnv fnv;
    const auto row_fields = [&](const Json &row) {
        const QPoint cell = cell_of(row);
        fnv.text(text(row, "id"));
        fnv.number(cell.x());
        fnv.number(cell.y());
        fnv.text(text(row, "name"));
        fnv.text(text(row, "player_name"));
        fnv.number(rebel_level(row));
        fnv.text(text(row, "alliance_id"));
        fnv.text(text(row, "alliance_name"));
    };
    // The count goes in ahead of the rows, so a row that moves from villages to rebels changes the
    // hash; -1 tells a non-list from an empty list. Rows are hashed in order, so reordering counts
    // as a change too.
    fnv.number(villages.is_array() ? qint64(villages.size()) : -1);
    if (villages.is_array())
        for (const Json &row : villages)
            row_fields(row);
    fnv.number(rebels.is_array() ? qint64(rebels.size()) : -1);
    if (rebels.is_array())
        for (const Json &row : rebels)
            row_fields(row);
    fnv.number(qint64(camps.size()));
    for (const std::shared_ptr<WorldCamp> &camp : camps) {
        if (!camp) {
            fnv.text(QStringLiteral("-"));
            continue;
        }
        const QPoint cell = camp_cell(*camp);
        fnv.text(camp->id);
        fnv.number(cell.x());
        fnv.number(cell.y());
        fnv.text(camp_founder(*camp));
        fnv.text(camp->alliance_id);
    }
    fnv.text(own_id);
    return fnv.hash;
}

} // namespace world_rows_3d
