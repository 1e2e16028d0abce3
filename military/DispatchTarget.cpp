/*
 * Builds a dispatch target from a site of the map or from a server row, and turns a target back
 * into the JSON record a profile opens on. The row is read through small helpers that answer with
 * nothing for a missing key or a wrong type, so a poor row gives a target with fewer fields. A
 * target with a site takes its record from the site, and its own fields are used only without one.
 */
#include "military/DispatchTarget.h"

#include "state/codec/WorldCodecs.h"

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

std::optional<double> number_at(const Json &row, const char *key) {
    const auto found = row.find(key);
    if (found == row.end() || !found->is_number())
        return std::nullopt;
    const double value = found->get<double>();
    // Coordinates must be finite, as profile_record() later converts them to int.
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Both coordinates or none: {x: 3} gives no point, while [3, 4, 9] gives (3, 4).
std::optional<QPointF> point_of(const Json &value) {
    if (value.is_object()) {
        const auto x = number_at(value, "x");
        const auto y = number_at(value, "y");
        if (x && y)
            return QPointF(*x, *y);
    } else if (value.is_array() && value.size() >= 2 && value[0].is_number() && value[1].is_number()) {
        const double x = value[0].get<double>();
        const double y = value[1].get<double>();
        if (std::isfinite(x) && std::isfinite(y))
            return QPointF(x, y);
    }
    return std::nullopt;
}

QString text_at(const Json &row, const char *key) {
    const auto found = row.find(key);
    if (found == row.end())
        return QString();
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>());
    // Whole numbers only: 42 becomes "42", but 4.5 gives an empty text.
    if (found->is_number_integer())
        return QString::number(found->get<qint64>());
    return QString();
}

} // namespace

DispatchTarget DispatchTarget::of_site(std::shared_ptr<WorldVillage> site) {
    DispatchTarget target;
    // Fills just the ArmyTarget part, and must read *site before the pointer is moved away below.
    if (site)
        static_cast<ArmyTarget &>(target) = ArmyTarget::of_site(*site);
    target.site = std::move(site);
    return target;
}

DispatchTarget DispatchTarget::of_row(const Json &row) {
    DispatchTarget target;
    if (!row.is_object())
        return target;
    target.id = text_at(row, "id");
    // A name is shown as text only; an id may come as a number.
    if (const auto name = row.find("name"); name != row.end() && name->is_string())
        target.name = QString::fromStdString(name->get<std::string>());
    if (const auto pos = row.find("pos"); pos != row.end()) {
        target.pos = point_of(*pos);
    } else if (const auto x = number_at(row, "x"), y = number_at(row, "y"); x && y) {
        target.pos = QPointF(*x, *y);
    }
    return target;
}

QString DispatchTarget::shown_name() const {
    return name.isEmpty() ? QStringLiteral("هدف") : name;
}

Json DispatchTarget::profile_record() const {
    if (site)
        return Json(*site);
    Json record = Json::object();
    record["id"] = id.toStdString();
    if (!name.isEmpty())
        record["name"] = name.toStdString();
    // Cut toward zero, so 3.7 gives 3 and -3.7 gives -3. Without a cell the key is left out.
    if (pos)
        record["pos"] = {{"x", int(std::trunc(pos->x()))}, {"y", int(std::trunc(pos->y()))}};
    return record;
}
