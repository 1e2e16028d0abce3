/*
 * Decides what the army lists contain and how their lines read, without touching a widget. Unit
 * lists are filtered and put in a fixed order, titles and countdown lines are built from single
 * records, and signature flattens the relevant state into one string. A caller rebuilds its lists
 * when that string differs from the one it kept, so a field left out of it does not cause a
 * rebuild by itself. Figures are checked before they are shown or converted, since a record may
 * hold values that are not finite.
 */
#include "military/ArmyListRules.h"

#include "kit/DurationText.h"
#include "rules/GameData.h"
#include "state/core/TroopSum.h"
#include "state/records/GameState.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ArmyListRules {

namespace {

// Far beyond any march, and still a whole number of seconds a clock text can show.
constexpr double MAX_SECONDS = 1.0e12;

// Rounds up, so 0.2 seconds still shows as 1. The cap comes before the cast because converting a
// double outside the range of qint64 is undefined; NaN, infinity and anything not above 0 give 0.
qint64 whole_seconds_up(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0)
        return 0;
    return static_cast<qint64>(std::ceil(std::min(seconds, MAX_SECONDS)));
}

// A figure from the server may be anything; a line shows the default then.
double shown_figure(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

QString figure_text(double value) {
    return QString::number(value, 'f', 1);
}

bool by_id(const UnitCount &a, const UnitCount &b) {
    return QString::compare(a.unit_id, b.unit_id) < 0;
}

// Takes pointers so that no name is copied until one is chosen. The first that is present and not
// empty wins, and the order in the list is the priority. The pointers themselves must not be null.
QString first_filled(std::initializer_list<const std::optional<QString> *> names, const QString &fallback) {
    for (const std::optional<QString> *name : names) {
        if (*name && !(*name)->isEmpty())
            return **name;
    }
    return fallback;
}

QString target_name(const ArmyMovement &army) {
    return army.target_name.isEmpty() ? QStringLiteral("نامشخص") : army.target_name;
}

// The separators keep one record's fields from reading as another's.
void put(QString &out, QStringView text) {
    out.append(text);
    out.append(QChar(0x1f));
}

void put(QString &out, qint64 number) {
    out.append(QString::number(number));
    out.append(QChar(0x1f));
}

// Sorting by id gives equal troops equal text whatever order the container holds. With zero_counts
// a unit that is listed with nothing left is written too, so its appearing or going changes the
// text.
void put_sorted_troops(QString &out, const TroopCounts &troops, bool zero_counts) {
    std::vector<UnitCount> units;
    units.reserve(troops.size());
    for (const auto &[unit_id, count] : troops) {
        if (zero_counts || count > 0)
            units.push_back({unit_id, count});
    }
    std::sort(units.begin(), units.end(), by_id);
    for (const UnitCount &unit : units) {
        put(out, unit.unit_id);
        put(out, unit.count);
    }
    // Closes the list with a separator of its own, so what follows cannot be read as one more
    // unit.
    out.append(QChar(0x1e));
}

} // namespace

// An id that is not in the table gives an empty string.
QString empty_text(const QString &list_id) {
    static const QHash<QString, QString> texts{
        {QStringLiteral("home"), QStringLiteral("هنوز نیرویی در دهکده آموزش ندیده است.")},
        {QStringLiteral("allied"), QStringLiteral("نیرویی از متحدان در دهکده مستقر نیست.")},
        {QStringLiteral("outgoing"), QStringLiteral("در حال حاضر لشکری اعزام نشده است.")},
        {QStringLiteral("returning"), QStringLiteral("نیروی بازگشتی یا کمکی در حال حرکت نیست.")},
        {QStringLiteral("hostile"), QStringLiteral("لشکری در حال حرکت به سمت دهکده نیست.")},
    };
    return texts.value(list_id);
}

std::vector<UnitCount> stationed_units(const TroopCounts &troops, const GameData &data) {
    struct Named {
        UnitCount unit;
        QString name;
    };
    std::vector<Named> named;
    for (const auto &[unit_id, count] : troops) {
        // The lookup is made only for a count above 0, and a unit the table does not know is left
        // out, since there would be no name to sort it by.
        const UnitDefinition *unit = count > 0 ? data.find_unit(unit_id) : nullptr;
        if (unit)
            named.push_back({{unit_id, count}, unit->name});
    }
    // Equal names keep the order of the ids, whatever order the map holds.
    std::sort(named.begin(), named.end(), [](const Named &a, const Named &b) {
        // Compares names first and ids only on a tie, which makes the order complete: two
        // different units never compare as equal.
        const int by_name = QString::compare(a.name, b.name);
        return by_name != 0 ? by_name < 0 : by_id(a.unit, b.unit);
    });
    std::vector<UnitCount> units;
    units.reserve(named.size());
    for (const Named &entry : named)
        units.push_back(entry.unit);
    return units;
}

std::vector<UnitCount> army_units(const TroopCounts &troops) {
    std::vector<UnitCount> units;
    for (const auto &[unit_id, count] : troops) {
        if (count > 0)
            units.push_back({unit_id, count});
    }
    std::sort(units.begin(), units.end(), by_id);
    return units;
}

// Adds through add_troops and not with a plain +, so the treatment of negative and huge counts
// rests on that function, as in camp_units.
qint64 army_total(const TroopCounts &troops) {
    qint64 total = 0;
    for (const auto &entry : troops)
        total = add_troops(total, entry.second);
    return total;
}

// Looks for the unit in the list built so far, so units stay in the order they first appear. Own
// troops of 5 a, with a contingent of 3 a and 2 b, give 8 a and then 2 b.
std::vector<UnitCount> camp_units(const WorldCamp &camp) {
    std::vector<UnitCount> units;
    const auto add = [&units](const QString &unit_id, qint64 count) {
        const auto found = std::find_if(units.begin(), units.end(), [&unit_id](const UnitCount &unit) {
            return unit.unit_id == unit_id;
        });
        // A negative first count is stored as 0, so it does not eat into what a contingent adds
        // later.
        if (found == units.end())
            units.push_back({unit_id, std::max<qint64>(count, 0)});
        else
            found->count = add_troops(found->count, count);
    };
    const TroopCounts &own = camp.troops;
    for (const auto &[unit_id, count] : own)
        add(unit_id, count);
    for (const CampContingent &contingent : std::as_const(camp.allied_contingents)) {
        const TroopCounts &brought = contingent.troops;
        for (const auto &[unit_id, count] : brought)
            add(unit_id, count);
    }
    // Done only after all contingents are in: a unit the camp itself has none of keeps its place
    // and may still get a count from an ally.
    std::erase_if(units, [](const UnitCount &unit) { return unit.count <= 0; });
    return units;
}

// ArmyLists compares this one answer for both lists, so an army is in exactly one of them.
bool in_returning_list(const ArmyMovement &army) {
    return army.state == u"returning" || army.mission == u"support";
}

std::vector<std::shared_ptr<WorldCamp>> own_camps(const WorldCampList &camps) {
    std::vector<std::shared_ptr<WorldCamp>> own;
    for (const std::shared_ptr<WorldCamp> &camp : camps) {
        // A camp without a founder is nobody's and is skipped, as is a null record. The result
        // shares the records and does not copy them.
        if (camp && camp->founder_id && *camp->founder_id == u"player")
            own.push_back(camp);
    }
    return own;
}

// Made from the record's fields and not its address, so the same march is found again when its
// record has been replaced by a new object.
QString army_key(const ArmyMovement &army) {
    return army.target_id + QLatin1Char(':') + QString::number(army.departure_time);
}

QString army_title(const ArmyMovement &army) {
    const QString leg =
        army.state == u"returning" ? QStringLiteral("در حال بازگشت") : QStringLiteral("در حال حرکت");
    // Both values go into one arg call, so a "%1" inside a target's name stays as it is and is not
    // filled in.
    return QStringLiteral("%1 — مقصد: %2").arg(leg, target_name(army));
}

QString details_button_text(bool expanded) {
    return expanded ? QStringLiteral("بستن جزئیات") : QStringLiteral("جزئیات");
}

QString army_total_text(qint64 total) {
    return QStringLiteral("مجموع نیروهای اعزامی: %1").arg(total);
}

QString camp_heading(const WorldCamp &camp) {
    // A camp without a position is shown at 0, 0.
    const QPointF cell = camp.pos.value_or(QPointF());
    const auto whole = [](double value) {
        // Cuts towards zero, so -3.7 becomes -3. The clamp keeps the cast within range, and a
        // value that is not finite becomes 0.
        return std::isfinite(value) ? static_cast<qint64>(std::clamp(std::trunc(value), -1.0e15, 1.0e15))
                                    : qint64(0);
    };
    return QStringLiteral("کمپ مستقر در [%1، %2]").arg(whole(cell.x())).arg(whole(cell.y()));
}

QString incoming_title(const IncomingMovement &attack) {
    return QStringLiteral("حمله ورودی از %1")
        .arg(first_filled({&attack.attacker_name}, QStringLiteral("دشمن ناشناس")));
}

QString support_title(const IncomingMovement &support) {
    return QStringLiteral("نیروی کمکی از ") +
           first_filled({&support.source_name, &support.village_name}, QStringLiteral("دهکده متحد"));
}

qint64 outgoing_remaining(const ArmyMovement &army, bool signed_in, qint64 now_msec) {
    // The arrival time is used only when signed in and only if the record has one.
    if (signed_in && army.arrival_time > 0)
        return arrival_remaining(army.arrival_time, now_msec);
    // A duration of 90 with a progress of 30.5 leaves 59.5, shown as 60. Progress beyond the
    // duration gives 0.
    return whole_seconds_up(army.duration - army.progress);
}

qint64 arrival_remaining(qint64 arrival_time, qint64 now_msec) {
    // In ms as a real number: a difference of two extreme clocks cannot wrap.
    return whole_seconds_up((static_cast<double>(arrival_time) - static_cast<double>(now_msec)) / 1000.0);
}

// The figures are checked here as well as in the countdown label, so the function can be called
// with any value. Each is shown with one decimal.
QString outgoing_line(qint64 remaining, double distance, double slowest_speed) {
    return QStringLiteral(
               "زمان باقی‌مانده: %1   |   فاصله: %2   |   سرعت لشکر: %3")
        .arg(DurationText::_format_time(double(remaining)), figure_text(shown_figure(distance, 0.0)),
             figure_text(shown_figure(slowest_speed, 1.0)));
}

QString incoming_line(qint64 remaining, double distance, double slowest_speed) {
    return QStringLiteral("رسیدن تا: %1   |   فاصله: %2   |   سرعت لشکر: %3")
        .arg(DurationText::_format_time(double(remaining)), figure_text(shown_figure(distance, 0.0)),
             figure_text(shown_figure(slowest_speed, 1.0)));
}

QString support_line(qint64 remaining) {
    return QStringLiteral("زمان رسیدن: ") + DurationText::_format_time(double(remaining));
}

QString signature(const GameState *state) {
    if (!state)
        return QString();
    const VillageState &village = state->village;
    QString out;
    // Only a guess at the length to save reallocations; a longer text still fits.
    out.reserve(256 + 64 * int(village.armies.size() + state->incoming_attacks.size() +
                               state->incoming_supports.size() + state->world_camps.size()));
    put_sorted_troops(out, village.troops, false);
    for (const std::shared_ptr<ArmyMovement> &army : std::as_const(village.armies)) {
        if (!army)
            continue;
        put(out, army->target_name);
        // The state is included because an army that turns home has to move from one list to the
        // other.
        put(out, army->state.text());
        put_sorted_troops(out, army->troops, false);
        put(out, army->departure_time);
    }
    // This mark ends a section, so an entry at the end of one cannot pass for the start of the
    // next.
    out.append(QChar(0x1d));
    for (const IncomingMovement &attack : state->incoming_attacks) {
        put(out, attack.attacker_id);
        put(out, attack.arrival_time);
    }
    out.append(QChar(0x1d));
    for (const IncomingMovement &support : state->incoming_supports) {
        put(out, support.source_name.value_or(QString()));
        put(out, support.arrival_time);
    }
    out.append(QChar(0x1d));
    for (const std::shared_ptr<WorldCamp> &camp : std::as_const(state->world_camps)) {
        if (!camp)
            continue;
        put(out, camp->id);
        // A missing position is written as nan, which keeps it apart from a camp that really
        // stands at 0, 0, although the heading of both reads the same.
        const QPointF cell = camp->pos.value_or(QPointF(std::nan(""), std::nan("")));
        out.append(QString::number(cell.x()) + QLatin1Char(',') + QString::number(cell.y()));
        out.append(QChar(0x1f));
        const TroopCounts &troops = camp->troops;
        // Written in the container's own order, unlike the sorted lists, because camp_units shows
        // the camp's own units in that order too.
        for (const auto &[unit_id, count] : troops) {
            put(out, unit_id);
            put(out, count);
        }
        out.append(QChar(0x1e));
    }
    out.append(QChar(0x1d));
    put_sorted_troops(out, village.allied_troops, true);
    return out;
}

} // namespace ArmyListRules
