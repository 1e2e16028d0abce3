/*
 * Turns one battle or spy report into the plain figures and label/value rows a page can show.
 * Fields the record has no typed member for are read from its loose JSON through extra_member, and
 * the small helpers above the public functions turn a missing or wrongly typed value into 0, an
 * empty string or an empty list. For battles, unit rows are filled out, summed per side, and those
 * sums feed the XP of the side that gave no figure. For spy reports, each function tries several
 * places in the record in a fixed order and settles on one of them. Nothing here changes the
 * report or keeps state beyond constant lookup tables.
 */
#include "mail/BattleReportRules.h"

#include "rules/GameData.h"
#include "rules/GameFormulas.h"
#include "state/records/BattleReport.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

// Returns a reference either into the report or to one shared null value, so callers can test
// is_object() or is_string() without checking for the key first. The reference must not outlive
// the report.
const Json &extra_member(const BattleReport &report, const char *key) {
    static const Json none;
    const auto found = report.extra.find(key);
    return found == report.extra.end() ? none : *found;
}

// A whole number from JSON: an integer, or a real cut toward zero; else 0.
qint64 whole_of(const Json &value) {
    // Booleans and numeric strings are not numbers to the JSON library, so they fall through to 0.
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double real = value.get<double>();
        // The bound keeps the cast within what qint64 can hold, since converting an out-of-range
        // double is undefined, and NaN and infinities give 0 too. 3.9 becomes 3 and -3.9 becomes
        // -3.
        return std::isfinite(real) && std::fabs(real) < 9.0e15 ? static_cast<qint64>(std::trunc(real)) : 0;
    }
    return 0;
}

// Anything but an object sums to 0, so a missing member can be passed in directly.
qint64 sum_of(const Json &counts) {
    qint64 sum = 0;
    if (counts.is_object())
        for (const auto &[unit_id, count] : counts.items())
            sum += whole_of(count);
    return sum;
}

qint64 sum_of(const TroopCounts &counts) {
    qint64 sum = 0;
    for (const auto &[unit_id, count] : counts)
        sum += count;
    return sum;
}

QString text_of(const Json &value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// Keeps the order in which the record lists its units, because ordered_json iterates by insertion.
// Entries that truncate to 0, such as 0.7, are left out along with negative ones.
std::vector<std::pair<QString, qint64>> positive_counts(const Json &counts) {
    std::vector<std::pair<QString, qint64>> shown;
    if (!counts.is_object())
        return shown;
    for (const auto &[unit_id, count] : counts.items()) {
        const qint64 value = whole_of(count);
        if (value > 0 && !unit_id.empty())
            shown.emplace_back(QString::fromStdString(unit_id), value);
    }
    return shown;
}

} // namespace

// With losses 10, survivors 5 and all else 0, the result is dead 10 and returned 5. With losses 10
// and wounded 4, the breakdown counts as given, so dead stays at the row's own figure, even 0.
FilledUnitRow fill_unit_row(const ReportUnitRow &row) {
    // A row of losses and survivors alone stands for dead and returned.
    const bool breakdown = row.dead != 0 || row.wounded != 0 || row.prisoners != 0 || row.fled != 0;
    FilledUnitRow filled;
    filled.unit_id = row.unit_id;
    filled.initial = row.initial;
    filled.dead = breakdown ? row.dead : row.losses;
    filled.wounded = row.wounded;
    filled.prisoners = row.prisoners;
    filled.fled = row.fled;
    // A returned count of 0 cannot be told from one not given, so survivors stands in for both.
    filled.returned = row.returned != 0 ? row.returned : row.survivors;
    return filled;
}

SideTotals _report_unit_totals(const std::vector<ReportUnitRow> &rows, const GameData &data) {
    SideTotals totals;
    for (const ReportUnitRow &row : rows) {
        // Summing the filled row rather than the raw one keeps the totals in step with what
        // fill_unit_row yields for each row.
        const FilledUnitRow filled = fill_unit_row(row);
        totals.initial += filled.initial;
        totals.dead += filled.dead;
        totals.wounded += filled.wounded;
        totals.prisoners += filled.prisoners;
        totals.fled += filled.fled;
        totals.returned += filled.returned;
        const double power = data.unit_power(filled.unit_id);
        // Prisoners and fled units count toward the power lost but not toward damage_xp below,
        // which takes the dead and wounded alone.
        const qint64 removed = filled.dead + filled.wounded + filled.prisoners + filled.fled;
        totals.nominal_power_lost += static_cast<double>(removed) * power;
        // Rounding happens per row, before adding: two rows with one dead each at power 0.5 give 1
        // + 1 = 2, whereas rounding their sum would give 1.
        totals.damage_xp += std::llround(static_cast<double>(filled.dead + filled.wounded) * power);
    }
    return totals;
}

// Each SideTotals holds that side's own casualties, so the damage a side did is read from the
// other side's totals. If the player attacked and the defender's XP is absent, the defender earns
// attacker.damage_xp.
SideXp report_side_xp(const BattleReport &report, const SideTotals &attacker, const SideTotals &defender) {
    SideXp xp{report.attacker_xp_earned.value_or(0), report.defender_xp_earned.value_or(0)};
    if (report.side == QLatin1String("attack")) {
        // xp_earned overrides the player's side key when both are present. The player's side gets
        // no damage-based fallback: with neither given it stays 0.
        if (report.xp_earned)
            xp.attacker = *report.xp_earned;
        if (!report.defender_xp_earned)
            xp.defender = attacker.damage_xp;
    } else {
        if (report.xp_earned)
            xp.defender = *report.xp_earned;
        if (!report.attacker_xp_earned)
            xp.attacker = defender.damage_xp;
    }
    return xp;
}

bool report_players_side(const BattleReport &report, bool attacker) {
    // Any side other than "attack" is taken as the player defending, the same split report_side_xp
    // makes.
    return (report.side == QLatin1String("attack")) == attacker;
}

QMap<QString, double> commander_column_values(const BattleReport &report, bool players_side) {
    if (!players_side) {
        // Nothing is known of that commander's fate: blank below its presence.
        const double blank = std::nan("");
        return {{QStringLiteral("initial"), 1.0},   {QStringLiteral("dead"), blank},
                {QStringLiteral("wounded"), blank}, {QStringLiteral("prisoners"), blank},
                {QStringLiteral("fled"), blank},    {QStringLiteral("returned"), blank}};
    }
    const bool died = report.commander_died.value_or(false);
    const bool hurt = report.commander_damage.value_or(0) > 0;
    // Death overrides injury, so a commander who was damaged and died shows dead 1, wounded 0. One
    // who was hurt and lived counts as both wounded and returned.
    return {{QStringLiteral("initial"), 1.0},
            {QStringLiteral("dead"), died ? 1.0 : 0.0},
            {QStringLiteral("wounded"), hurt && !died ? 1.0 : 0.0},
            {QStringLiteral("prisoners"), 0.0},
            {QStringLiteral("fled"), 0.0},
            {QStringLiteral("returned"), died ? 0.0 : 1.0}};
}

std::vector<std::pair<QString, qint64>> report_loot_entries(const BattleReport &report) {
    std::vector<std::pair<QString, qint64>> entries;
    if (!report.loot)
        return entries;
    double total = 0.0;
    for (const char *id : RESOURCE_IDS) {
        // An amount resource_amount does not supply is treated as 0.
        const double amount = resource_amount(*report.loot, QLatin1String(id)).value_or(0.0);
        total += std::max(0.0, amount);
        // Amounts are cut to whole units, so anything below 1 gets no entry: wood 0.6 and clay
        // 12.8 yield clay 12 alone.
        if (amount >= 1.0)
            entries.emplace_back(QLatin1String(id), static_cast<qint64>(std::trunc(amount)));
    }
    if (total <= 0.0)
        entries.clear();
    return entries;
}

QString rebel_item_family_label(const QString &family) {
    static const QMap<QString, QString> labels{
        {QStringLiteral("build_speed"), QStringLiteral("شتاب ساخت")},
        {QStringLiteral("training_speed"), QStringLiteral("شتاب آموزش نیرو")},
        {QStringLiteral("research_speed"), QStringLiteral("شتاب پژوهش")},
        {QStringLiteral("production_speed"), QStringLiteral("افزایش تولید")},
        {QStringLiteral("march_speed"), QStringLiteral("شتاب حرکت لشکر")},
        {QStringLiteral("healing_speed"), QStringLiteral("شتاب درمان")},
        {QStringLiteral("shield"), QStringLiteral("سپر دفاعی")},
        {QStringLiteral("relocation"), QStringLiteral("جابه‌جایی نقشه")},
        {QStringLiteral("extra_worker"), QStringLiteral("کارگر اضافه")},
    };
    // A family not in the table yields an empty string, which rebel_spoils_cards relies on to fall
    // back to the raw family name.
    return labels.value(family);
}

QString rebel_item_tier_label(const QString &tier) {
    static const QMap<QString, QString> roman{{QStringLiteral("1"), QStringLiteral("I")},
                                              {QStringLiteral("2"), QStringLiteral("II")},
                                              {QStringLiteral("3"), QStringLiteral("III")},
                                              {QStringLiteral("4"), QStringLiteral("IV")},
                                              {QStringLiteral("5"), QStringLiteral("V")}};
    return roman.value(tier, tier);
}

// Looks only at whether the object has members, not at their amounts: a reward of {"wood": 0}
// counts here although rebel_spoils_cards makes no card of it.
bool report_has_resource_reward(const BattleReport &report) {
    const Json &reward = extra_member(report, "resource_reward");
    return reward.is_object() && !reward.empty();
}

std::vector<SpoilsCard> rebel_spoils_cards(const BattleReport &report, const GameData &data) {
    std::vector<SpoilsCard> cards;
    // The flag must be a JSON boolean; a 1 or a "true" string yields no cards.
    const Json &rebel = extra_member(report, "is_rebel");
    if (!(rebel.is_boolean() && rebel.get<bool>()) || !report.victory)
        return cards;
    const Json &reward = extra_member(report, "resource_reward");
    for (const char *id : RESOURCE_IDS) {
        // The contains() test has to come first, because operator[] on a const JSON object must
        // not be given a missing key.
        const qint64 amount = reward.is_object() && reward.contains(id) ? whole_of(reward[id]) : 0;
        if (amount > 0)
            cards.push_back({QLatin1String(id), data.resource_name(QLatin1String(id)),
                             GameFormulas::format_resource_amount(static_cast<double>(amount))});
    }
    // "build_speed_t3" splits into "build_speed" and "3", giving tier III. A missing item or one
    // without "_t" leaves a single piece and so no card.
    const QStringList pieces = text_of(extra_member(report, "item_dropped")).split(QStringLiteral("_t"));
    if (pieces.size() >= 2) {
        const QString label = rebel_item_family_label(pieces[0]);
        cards.push_back({QString(), label.isEmpty() ? pieces[0] : label,
                         QStringLiteral("رتبه %1").arg(rebel_item_tier_label(pieces[1]))});
    }
    return cards;
}

std::vector<BodyRow> report_body_rows(const QString &body, const QString &plain_label,
                                      const QStringList &dropped_prefixes) {
    std::vector<BodyRow> rows;
    const QStringList lines = body.split(QLatin1Char('\n'));
    for (const QString &written : lines) {
        // Trimming comes before the prefix test, so indented lines are dropped as well, and it
        // also removes a trailing carriage return.
        const QString line = written.trimmed();
        if (line.isEmpty())
            continue;
        bool dropped = false;
        for (const QString &prefix : dropped_prefixes)
            dropped = dropped || line.startsWith(prefix);
        if (dropped)
            continue;
        // Only the first colon splits the line: "Time: 12:30" gives the label "Time" and the value
        // "12:30".
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            rows.push_back({plain_label, line});
        else
            rows.push_back({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return rows;
}

// The first source that is an object wins outright, even an empty one, and figures are not mixed
// between sources. A survivors or dead map missing beside it counts as 0.
SpyCounts spy_mission_counts(const BattleReport &report) {
    const Json &sent = extra_member(report, "attacker_sent");
    if (sent.is_object())
        return {sum_of(sent), sum_of(extra_member(report, "attacker_survivors")),
                sum_of(extra_member(report, "attacker_dead"))};
    const Json &spies = extra_member(report, "attacker_spies");
    if (spies.is_object())
        return {sum_of(spies), sum_of(extra_member(report, "attacker_returned")),
                sum_of(extra_member(report, "attacker_dead"))};
    if (report.spy_result) {
        // The engine's totals carry no count of those sent.
        const SpySideResult &attacker = report.spy_result->attacker;
        return {sum_of(attacker.initial), attacker.totals.survivors, attacker.totals.dead};
    }
    // A result of a shape of the server's own, kept as it came.
    const Json &result = extra_member(report, "spy_result");
    if (result.is_object()) {
        // Because the other arm is a temporary, the conditional yields a copy, and binding it to a
        // const reference keeps that copy alive to the end of the block. The same holds for
        // totals.
        const Json &attacker = result.contains("attacker") ? result["attacker"] : Json();
        const Json &totals =
            attacker.is_object() && attacker.contains("totals") ? attacker["totals"] : Json();
        const bool counted = totals.is_object() && totals.contains("initial");
        const Json none;
        // A total under "initial" is preferred; without one, the per-unit counts in the attacker's
        // "initial" are added up.
        return {counted ? whole_of(totals["initial"])
                        : sum_of(attacker.is_object() && attacker.contains("initial") ? attacker["initial"]
                                                                                      : none),
                totals.is_object() && totals.contains("survivors") ? whole_of(totals["survivors"]) : 0,
                totals.is_object() && totals.contains("dead") ? whole_of(totals["dead"]) : 0};
    }
    return {};
}

QMap<QString, qint64> spy_body_resources(const QString &body) {
    // The colon is part of each name, so a line merely starting with the word does not match.
    static const std::array<std::pair<const char16_t *, const char *>, 4> names{
        {{u"چوب:", "wood"}, {u"خشت:", "clay"}, {u"آهن:", "iron"}, {u"گندم:", "food"}}};
    QMap<QString, qint64> resources;
    for (const QString &line : body.split(QLatin1Char('\n'))) {
        for (const auto &[name, id] : names) {
            const QString prefix = QString::fromUtf16(name);
            if (!line.startsWith(prefix))
                continue;
            const QString after = line.mid(prefix.size());
            const qsizetype next = after.indexOf(QLatin1Char(':'));
            // Reads the text between the name and the next colon, or the line's end. Text that
            // does not parse as a whole number stores 0, and the key is still present.
            resources[QLatin1String(id)] = (next < 0 ? after : after.left(next)).trimmed().toLongLong();
        }
    }
    return resources;
}

QMap<QString, qint64> spy_seen_resources(const BattleReport &report) {
    QMap<QString, qint64> seen;
    const Json &own = extra_member(report, "resources");
    const Json &intel = extra_member(report, "intel");
    const Json *source = nullptr;
    // An object under `resources` shuts out the intelligence even when it holds no known resource;
    // the body is then the only fallback left.
    if (own.is_object())
        source = &own;
    else if (intel.is_object() && intel.contains("resources") && intel["resources"].is_object())
        source = &intel["resources"];
    if (source)
        for (const char *id : RESOURCE_IDS)
            if (source->contains(id))
                seen[QLatin1String(id)] = whole_of((*source)[id]);
    if (seen.isEmpty() && !report.body.isEmpty())
        seen = spy_body_resources(report.body);
    return seen;
}

std::vector<std::pair<QString, qint64>> spy_seen_garrison(const BattleReport &report) {
    std::vector<std::pair<QString, qint64>> shown;
    if (report.defender_units) {
        // Rows as the server lists them: a list never falls back.
        for (const ReportUnitRow &row : *report.defender_units) {
            // A count that is given wins even at 0, which hides the row; initial is used only
            // where count is absent.
            const qint64 standing = row.count.value_or(row.initial);
            if (!row.unit_id.isEmpty() && standing > 0)
                shown.emplace_back(row.unit_id, standing);
        }
        return shown;
    }
    const Json &units = extra_member(report, "defender_units");
    const Json &intel = extra_member(report, "intel");
    const bool empty_map = !units.is_object() || units.empty();
    // A map with any entries is final, even if none is above 0. The intelligence is consulted only
    // when the map is missing or empty.
    if (!empty_map || !intel.is_object())
        return positive_counts(units);
    // The order sets the preference: an object under "exact_class_totals" ends the search, and
    // "troops" is not read even if the first is empty.
    for (const char *key : {"exact_class_totals", "troops"})
        if (intel.contains(key) && intel[key].is_object())
            return positive_counts(intel[key]);
    return shown;
}

std::vector<BodyRow> spy_further_rows(const QString &body) {
    // The first four prefixes are the ones spy_body_resources reads, so a resource name changed in
    // one list has to change in the other, or its line would turn up among the further rows.
    static const QStringList dropped{QStringLiteral("چوب:"),
                                     QStringLiteral("خشت:"),
                                     QStringLiteral("آهن:"),
                                     QStringLiteral("گندم:"),
                                     QStringLiteral("تعداد کل نیروها:"),
                                     QStringLiteral("ترکیب نیروها:"),
                                     QStringLiteral("جاسوسان مهاجم کشته:"),
                                     QStringLiteral("جاسوسان مهاجم مجروح:")};
    return report_body_rows(body, QStringLiteral("توضیحات"), dropped);
}
