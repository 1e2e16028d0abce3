/*
 * Turns battle reports into JSON and back, together with the unit rows, combat rounds and spy
 * results nested in them. The fixed keys of a report are written in any case and read with
 * defaults, whereas the optional ones go through `put` on writing and `OptionalKeys` on reading,
 * so that absent stays distinct from zero or false. What a report holds beyond its typed members
 * is gathered in `extra`: first the unknown keys, then the optional keys of an unexpected shape.
 * The writer merges `extra` in last, after the typed keys.
 */
#include "state/codec/ReportCodecs.h"

#include "state/codec/CoreCodecs.h"
#include "state/codec/JsonRead.h"
#include "state/codec/RecordLists.h"

#include <algorithm>

using namespace JsonRead;
using CoreCodecs::troop_counts_from_json;
using CoreCodecs::troop_counts_to_json;

void to_json(nlohmann::ordered_json &json, const ReportUnitRow &row) {
    // Each inner pair starts with a string, so the braces build an object, and assigning it
    // discards whatever `json` held before.
    json = Json{{"unit_id", from_text(row.unit_id)},
                {"initial", row.initial},
                {"kills", row.kills},
                {"losses", row.losses},
                {"dead", row.dead},
                {"wounded", row.wounded},
                {"prisoners", row.prisoners},
                {"fled", row.fled},
                {"survivors", row.survivors},
                {"returned", row.returned}};
    // `count` is the one optional key of a row: a row that came without it is written without it,
    // while a count of 0 is still written.
    if (row.count)
        json["count"] = *row.count;
}

void from_json(const nlohmann::ordered_json &json, ReportUnitRow &row) {
    // Clears `count` as well, which the code below sets only when the key holds a number. Keys of
    // a row that are not typed are not kept.
    row = ReportUnitRow{};
    row.unit_id = text_or(member(json, "unit_id"));
    row.initial = whole_or(member(json, "initial"), 0);
    row.kills = whole_or(member(json, "kills"), 0);
    row.losses = whole_or(member(json, "losses"), 0);
    row.dead = whole_or(member(json, "dead"), 0);
    row.wounded = whole_or(member(json, "wounded"), 0);
    row.prisoners = whole_or(member(json, "prisoners"), 0);
    row.fled = whole_or(member(json, "fled"), 0);
    row.survivors = whole_or(member(json, "survivors"), 0);
    row.returned = whole_or(member(json, "returned"), 0);
    // The number test comes first because `whole_or` alone would turn a missing count into 0 and
    // so lose the difference between "no count" and "none".
    if (const Json &count = member(json, "count"); count.is_number())
        row.count = whole_or(count, 0);
}

void to_json(nlohmann::ordered_json &json, const CombatRound &round) {
    json = Json::object();
    json["round"] = round.round;
    json["attacker_losses"] = troop_counts_to_json(round.attacker_losses);
    json["defender_losses"] = troop_counts_to_json(round.defender_losses);
    json["attacker_morale"] = round.attacker_morale;
    json["defender_morale"] = round.defender_morale;
    json["attacker_pressure"] = round.attacker_pressure;
    json["defender_pressure"] = round.defender_pressure;
}

void from_json(const nlohmann::ordered_json &json, CombatRound &round) {
    round = CombatRound{};
    // The clamp works on 64 bits before the cast to `int`, so a huge value cannot wrap. 4294967297
    // becomes 1000000, where a bare cast would typically give 1; -5 becomes 0.
    round.round = static_cast<int>(std::clamp<qint64>(whole_or(member(json, "round"), 0), 0, 1'000'000));
    round.attacker_losses = troop_counts_from_json(member(json, "attacker_losses"));
    round.defender_losses = troop_counts_from_json(member(json, "defender_losses"));
    round.attacker_morale = real_or(member(json, "attacker_morale"), 0.0);
    round.defender_morale = real_or(member(json, "defender_morale"), 0.0);
    round.attacker_pressure = real_or(member(json, "attacker_pressure"), 0.0);
    round.defender_pressure = real_or(member(json, "defender_pressure"), 0.0);
}

void to_json(nlohmann::ordered_json &json, const SpyTotals &totals) {
    json = Json{{"dead", totals.dead}, {"wounded", totals.wounded},     {"captured", totals.captured},
                {"fled", totals.fled}, {"survivors", totals.survivors}, {"returned", totals.returned}};
}

// No reset is needed, since each of the six totals is assigned here. A field added to the record
// needs its own line, or a reused object keeps the old value.
void from_json(const nlohmann::ordered_json &json, SpyTotals &totals) {
    totals.dead = whole_or(member(json, "dead"), 0);
    totals.wounded = whole_or(member(json, "wounded"), 0);
    totals.captured = whole_or(member(json, "captured"), 0);
    totals.fled = whole_or(member(json, "fled"), 0);
    totals.survivors = whole_or(member(json, "survivors"), 0);
    totals.returned = whole_or(member(json, "returned"), 0);
}

void to_json(nlohmann::ordered_json &json, const SpySideResult &side) {
    json = Json::object();
    json["initial"] = troop_counts_to_json(side.initial);
    json["survivors"] = troop_counts_to_json(side.survivors);
    json["dead"] = troop_counts_to_json(side.dead);
    json["wounded"] = troop_counts_to_json(side.wounded);
    // `json["totals"]` creates the key with a null value, and the nested writer fills it in place,
    // without a temporary.
    to_json(json["totals"], side.totals);
}

void from_json(const nlohmann::ordered_json &json, SpySideResult &side) {
    side.initial = troop_counts_from_json(member(json, "initial"));
    side.survivors = troop_counts_from_json(member(json, "survivors"));
    side.dead = troop_counts_from_json(member(json, "dead"));
    side.wounded = troop_counts_from_json(member(json, "wounded"));
    // The nested reader is called even when `totals` is missing, so it depends on `member` and
    // `whole_or` coping with a value that is not an object. The same holds for the two sides read
    // in `SpyResult`.
    from_json(member(json, "totals"), side.totals);
}

void to_json(nlohmann::ordered_json &json, const SpyResult &result) {
    json = Json::object();
    json["success"] = result.success;
    json["detected"] = result.detected;
    json["attacker_power"] = result.attacker_power;
    json["defender_power"] = result.defender_power;
    json["power_ratio"] = result.power_ratio;
    // Both sides are written whether or not they hold troops, so a written spy result has the same
    // set of keys each time.
    to_json(json["attacker"], result.attacker);
    to_json(json["defender"], result.defender);
    json["engine_version"] = from_text(result.engine_version);
}

void from_json(const nlohmann::ordered_json &json, SpyResult &result) {
    // Resets the whole result, both sides included, before the nested readers fill them.
    result = SpyResult{};
    result.success = bool_or(member(json, "success"), false);
    result.detected = bool_or(member(json, "detected"), false);
    result.attacker_power = real_or(member(json, "attacker_power"), 0.0);
    result.defender_power = real_or(member(json, "defender_power"), 0.0);
    result.power_ratio = real_or(member(json, "power_ratio"), 0.0);
    from_json(member(json, "attacker"), result.attacker);
    from_json(member(json, "defender"), result.defender);
    result.engine_version = text_or(member(json, "engine_version"));
}

namespace {

// Reads the optional keys of a report: a key of the expected shape fills its
// member, a key of another shape is kept in `extra` as it came.
struct OptionalKeys {
    // Both members are references: the struct must not outlive the JSON being read or the report
    // whose `extra` it fills.
    const Json &json;
    Json &extra;

    // Keeps the value of a key that could not be read into its typed member, so it can be written
    // back later. A missing key and an explicit null look the same here and leave no trace, so a
    // null optional key is absent when the report is written again.
    void keep_unreadable(const char *key) {
        const Json &value = member(json, key);
        Json copy;
        // A value that `copy_within_depth` refuses is left out of `extra`. The copy goes into a
        // local first, so a refused value does not leave a half-made key behind.
        if (!value.is_null() && copy_within_depth(value, copy))
            extra[key] = std::move(copy);
    }
    // Sets the member or keeps the raw value, not both. For `"xp_earned": "many"` the member stays
    // unset and `extra` holds the text "many", which goes back out under the same key. The readers
    // for reals, flags and text below follow the same pattern.
    void whole_number(const char *key, std::optional<qint64> &out) {
        out = whole(member(json, key));
        if (!out)
            keep_unreadable(key);
    }
    void real_number(const char *key, std::optional<double> &out) {
        out = real(member(json, key));
        if (!out)
            keep_unreadable(key);
    }
    void flag(const char *key, std::optional<bool> &out) {
        out = boolean(member(json, key));
        if (!out)
            keep_unreadable(key);
    }
    void words(const char *key, std::optional<QString> &out) {
        out = text(member(json, key));
        if (!out)
            keep_unreadable(key);
    }
    // The shape test looks at the outer value only. An array sets the member even when it is
    // empty, so `[]` is written back as `[]`; elements that are not records are dropped by
    // `list_from_json` and do not reach `extra`.
    template <class Record> void list(const char *key, std::optional<std::vector<Record>> &out) {
        const Json &value = member(json, key);
        if (value.is_array())
            out = RecordLists::list_from_json<Record>(value);
        else
            keep_unreadable(key);
    }
    // Any object counts as the expected shape, even `{}`. An empty `spy_result` therefore becomes
    // a result with default values and is written back with its keys filled in. When the value is
    // not an object, `out` is left as it was, which relies on the report having been reset
    // beforehand.
    template <class Record> void record(const char *key, std::optional<Record> &out) {
        const Json &value = member(json, key);
        if (value.is_object()) {
            Record read;
            from_json(value, read);
            out = std::move(read);
        } else {
            keep_unreadable(key);
        }
    }
};

// Writes a key only when its member is set, which mirrors `OptionalKeys`. The test is on the
// optional, not on its value: an `xp_earned` of 0 or a `detected` of false is still written.
// `write` turns the held value into JSON.
template <class Value, class Write>
void put(Json &json, const char *key, const std::optional<Value> &value, Write write) {
    if (value)
        json[key] = write(*value);
}

} // namespace

void to_json(nlohmann::ordered_json &json, const BattleReport &report) {
    json = Json::object();
    json["id"] = from_text(report.id);
    json["time"] = from_text(report.time);
    json["unread"] = report.unread;
    json["kind"] = from_text(report.kind);
    json["side"] = from_text(report.side);
    json["victory"] = report.victory;
    json["title"] = from_text(report.title);
    json["body"] = from_text(report.body);
    json["target_id"] = from_text(report.target_id);
    json["target_name"] = from_text(report.target_name);
    // Generic on purpose of use: the same lambda serves the whole numbers, reals and flags below,
    // and the JSON type follows from the member's type.
    const auto number = [](auto value) { return Json(value); };
    const auto words = [](const QString &value) { return from_text(value); };
    put(json, "xp_earned", report.xp_earned, number);
    put(json, "attacker_xp_earned", report.attacker_xp_earned, number);
    put(json, "defender_xp_earned", report.defender_xp_earned, number);
    put(json, "commander_damage", report.commander_damage, number);
    put(json, "commander_died", report.commander_died, number);
    put(json, "attacker_has_commander", report.attacker_has_commander, number);
    put(json, "defender_has_commander", report.defender_has_commander, number);
    put(json, "attacker_commander_health", report.attacker_commander_health, number);
    put(json, "attacker_commander_max_health", report.attacker_commander_max_health, number);
    put(json, "defender_commander_health", report.defender_commander_health, number);
    put(json, "defender_commander_max_health", report.defender_commander_max_health, number);
    put(json, "attack_power", report.attack_power, number);
    put(json, "defense_power", report.defense_power, number);
    put(json, "attacker_morale", report.attacker_morale, number);
    put(json, "defender_morale", report.defender_morale, number);
    put(json, "rounds", report.rounds, [](const auto &rounds) { return RecordLists::list_to_json(rounds); });
    // `put` wants the JSON as a return value, while `to_json` fills a reference, hence the local
    // in between. The spy result below does the same.
    put(json, "loot", report.loot, [](const ResourceAmounts &loot) {
        Json out;
        to_json(out, loot);
        return out;
    });
    put(json, "attacker_units", report.attacker_units,
        [](const auto &rows) { return RecordLists::list_to_json(rows); });
    put(json, "defender_units", report.defender_units,
        [](const auto &rows) { return RecordLists::list_to_json(rows); });
    put(json, "attacker_id", report.attacker_id, words);
    put(json, "attacker_name", report.attacker_name, words);
    put(json, "defender_id", report.defender_id, words);
    put(json, "defender_name", report.defender_name, words);
    put(json, "detected", report.detected, number);
    put(json, "spy_result", report.spy_result, [](const SpyResult &result) {
        Json out;
        to_json(out, result);
        return out;
    });
    // After a read, `extra` shares no key with what was written above: unknown keys are not typed
    // ones, and a misshapen optional key is kept only while its member is unset. Code that later
    // sets such a member should drop the key from `extra`, or both compete for one name here.
    merge_unknown_keys(json, report.extra);
}

void from_json(const nlohmann::ordered_json &json, BattleReport &report) {
    // The reset comes first for two reasons: the defaults of `kind` and `side` are taken from the
    // fresh report below, and the list and record readers leave an unset member untouched.
    report = BattleReport{};
    report.id = id_text(member(json, "id"));
    report.time = text_or(member(json, "time"));
    report.unread = bool_or(member(json, "unread"), false);
    // The fallback is the value the record itself starts with, so the default for `kind` is
    // defined in one place; `side` works alike.
    report.kind = text_or(member(json, "kind"), report.kind);
    report.side = text_or(member(json, "side"), report.side);
    report.victory = bool_or(member(json, "victory"), false);
    report.title = text_or(member(json, "title"));
    report.body = text_or(member(json, "body"));
    report.target_id = id_text(member(json, "target_id"));
    report.target_name = text_or(member(json, "target_name"));

    // Names the fixed and the optional keys together. An optional key missing here would land in
    // `extra` even when its member was read, and so be held twice. A new optional key needs three
    // places: this list, a `keys` call below and a `put` in the writer. A fixed key that cannot be
    // read takes its default, and since it is listed, its raw value is not kept.
    report.extra = unknown_keys(json, {"id",
                                       "time",
                                       "unread",
                                       "kind",
                                       "side",
                                       "victory",
                                       "title",
                                       "body",
                                       "target_id",
                                       "target_name",
                                       "xp_earned",
                                       "attacker_xp_earned",
                                       "defender_xp_earned",
                                       "commander_damage",
                                       "commander_died",
                                       "attacker_has_commander",
                                       "defender_has_commander",
                                       "attacker_commander_health",
                                       "attacker_commander_max_health",
                                       "defender_commander_health",
                                       "defender_commander_max_health",
                                       "attack_power",
                                       "defense_power",
                                       "attacker_morale",
                                       "defender_morale",
                                       "rounds",
                                       "loot",
                                       "attacker_units",
                                       "defender_units",
                                       "attacker_id",
                                       "attacker_name",
                                       "defender_id",
                                       "defender_name",
                                       "detected",
                                       "spy_result"});
    // Has to come after the assignment to `report.extra`, which would otherwise wipe the misshapen
    // values these calls add.
    OptionalKeys keys{json, report.extra};
    keys.whole_number("xp_earned", report.xp_earned);
    keys.whole_number("attacker_xp_earned", report.attacker_xp_earned);
    keys.whole_number("defender_xp_earned", report.defender_xp_earned);
    keys.whole_number("commander_damage", report.commander_damage);
    keys.flag("commander_died", report.commander_died);
    keys.flag("attacker_has_commander", report.attacker_has_commander);
    keys.flag("defender_has_commander", report.defender_has_commander);
    keys.whole_number("attacker_commander_health", report.attacker_commander_health);
    keys.whole_number("attacker_commander_max_health", report.attacker_commander_max_health);
    keys.whole_number("defender_commander_health", report.defender_commander_health);
    keys.whole_number("defender_commander_max_health", report.defender_commander_max_health);
    // The powers of a report are whole numbers, unlike `attacker_power` and `defender_power` in a
    // spy result, which are reals. A value that `whole` does not accept stays in `extra`.
    keys.whole_number("attack_power", report.attack_power);
    keys.whole_number("defense_power", report.defense_power);
    keys.real_number("attacker_morale", report.attacker_morale);
    keys.real_number("defender_morale", report.defender_morale);
    // The record type is deduced from the member, here `CombatRound`, which selects the matching
    // `from_json` for the elements.
    keys.list("rounds", report.rounds);
    keys.record("loot", report.loot);
    keys.list("attacker_units", report.attacker_units);
    keys.list("defender_units", report.defender_units);
    keys.words("attacker_id", report.attacker_id);
    keys.words("attacker_name", report.attacker_name);
    keys.words("defender_id", report.defender_id);
    keys.words("defender_name", report.defender_name);
    keys.flag("detected", report.detected);
    // The raw `spy_result` is kept only when it is not an object. Inside an object, unknown keys
    // are dropped, because `SpyResult` is read without extras of its own.
    keys.record("spy_result", report.spy_result);
}
