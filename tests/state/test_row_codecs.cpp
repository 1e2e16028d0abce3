// The rows of armies, incoming armies and merchants are read in one walk over
// their keys. Here each tricky row is read that way and key by key, as the
// rows were read before, and both records must match to the letter: missing,
// wrong-typed, repeated, unknown and too deep keys, rows that are no records.
#include "fixture_json.h"

#include "state/codec/CoreCodecs.h"
#include "state/codec/JsonRead.h"
#include "state/codec/MovementCodecs.h"
#include "state/codec/RecordLists.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

using Json = nlohmann::ordered_json;
using namespace JsonRead;
using CoreCodecs::troop_counts_from_json;

namespace {

// The readers key by key, each `member` a search of the row.
namespace KeyByKey {

// A coordinate that is missing or no number counts as 0, and the rest is held within a billion
// either way. A position of {"x":1} gives (1, 0).
QPointF cell(const Json &json) {
    const auto coordinate = [&json](const char *key) {
        return std::clamp(real_or(member(json, key), 0.0), -1e9, 1e9);
    };
    return QPointF(coordinate("x"), coordinate("y"));
}

// A value that is no record gives no position at all, where cell would give (0, 0). In the
// merchant row the source_pos list [0,0] is therefore absent, while the target_pos with only an x
// is a position.
std::optional<QPointF> optional_cell(const Json &json) {
    return json.is_object() ? std::optional<QPointF>(cell(json)) : std::nullopt;
}

// Starts from the known resources and not from the row's keys, so other keys are ignored and
// missing ones become 0: {"wood":5,"food":"a"} gives 5 wood and no food.
ResourceAmounts resources(const Json &json) {
    ResourceAmounts amounts;
    for (const char *resource : RESOURCE_IDS)
        set_resource_amount(amounts, QString::fromLatin1(resource), real_or(member(json, resource), 0.0));
    return amounts;
}

// Keeps an empty record apart from none: {} gives four zeros, null or a missing key gives nothing.
std::optional<ResourceAmounts> optional_resources(const Json &json) {
    return json.is_object() ? std::optional<ResourceAmounts>(resources(json)) : std::nullopt;
}

// A missing key and a null both mean no id. Any other value, a list or a truth value included, is
// handed to id_text.
std::optional<QString> optional_id(const Json &record, const char *key) {
    if (!has(record, key) || member(record, key).is_null())
        return std::nullopt;
    return id_text(member(record, key));
}

// An empty record is a known army of no troops; anything that is no record means the troops are
// not known.
std::optional<TroopCounts> optional_troops(const Json &json) {
    return json.is_object() ? std::optional<TroopCounts>(troop_counts_from_json(json)) : std::nullopt;
}

// Every field is looked up on its own, so the order of the row's keys cannot matter. Troops and
// allied armies go through the library's own readers; what is independent here is the reading of
// the row's own keys. Unknown keys are not gathered, unlike in the two readers below.
ArmyMovement army(const Json &json) {
    ArmyMovement army;
    army.id = optional_id(json, "id");
    army.origin_camp_id = optional_id(json, "origin_camp_id");
    army.target_id = id_text(member(json, "target_id"));
    army.target_pos = cell(member(json, "target_pos"));
    army.target_name = text_or(member(json, "target_name"));
    army.troops = troop_counts_from_json(member(json, "troops"));
    army.mission = text_or(member(json, "mission"));
    // The fallback is the value a new record starts with, so a row without a state keeps that
    // default and does not get an empty text.
    army.state = text_or(member(json, "state"), army.state);
    army.progress = real_or(member(json, "progress"), 0.0);
    army.duration = real_or(member(json, "duration"), 0.0);
    army.distance = real_or(member(json, "distance"), 0.0);
    // Falls back to the record's own default as well, not to 0 like the numbers around it.
    army.slowest_speed = real_or(member(json, "slowest_speed"), army.slowest_speed);
    army.has_commander = bool_or(member(json, "has_commander"), false);
    // Read without a fallback: a missing or wrong-typed formation stays unset, where target_name
    // and mission would become empty texts.
    army.formation = text(member(json, "formation"));
    army.allied_armies = RecordLists::list_from_json<AlliedArmy>(member(json, "allied_armies"));
    army.max_allied_armies = whole(member(json, "max_allied_armies"));
    army.loot = optional_resources(member(json, "loot"));
    army.departure_time = whole_or(member(json, "departure_time"), 0);
    army.arrival_time = whole_or(member(json, "arrival_time"), 0);
    army.wounded_units = troop_counts_from_json(member(json, "wounded_units"));
    army.captive_units = troop_counts_from_json(member(json, "captive_units"));
    return army;
}

// Most texts stay optional here, so a missing mission is unset and not empty as it is for an army.
IncomingMovement incoming(const Json &json) {
    IncomingMovement movement;
    movement.movement_id = optional_id(json, "movement_id");
    movement.id = optional_id(json, "id");
    movement.attacker_id = id_text(member(json, "attacker_id"));
    movement.attacker_name = text(member(json, "attacker_name"));
    movement.source_name = text(member(json, "source_name"));
    movement.village_name = text(member(json, "village_name"));
    movement.mission = text(member(json, "mission"));
    movement.duration = real_or(member(json, "duration"), 0.0);
    // Distance and slowest speed are read without a fallback, unlike duration above, which becomes
    // 0 when it is missing.
    movement.distance = real(member(json, "distance"));
    movement.slowest_speed = real(member(json, "slowest_speed"));
    movement.troops = optional_troops(member(json, "troops"));
    movement.done = boolean(member(json, "done"));
    movement.departure_time = whole_or(member(json, "departure_time"), 0);
    movement.arrival_time = whole_or(member(json, "arrival_time"), 0);
    movement.attacker_pos = cell(member(json, "attacker_pos"));
    movement.target_pos = cell(member(json, "target_pos"));
    // This list must name the same keys that are read above. A key read but not listed would also
    // turn up in extra; one listed but not read would be lost. In the incoming row, origin_id and
    // banner end up here.
    movement.extra =
        unknown_keys(json, {"movement_id", "id", "attacker_id", "attacker_name", "source_name",
                            "village_name", "mission", "duration", "distance", "slowest_speed", "troops",
                            "done", "departure_time", "arrival_time", "attacker_pos", "target_pos"});
    return movement;
}

MerchantShipment shipment(const Json &json) {
    MerchantShipment shipment;
    shipment.id = id_text(member(json, "id"));
    shipment.merchant_id = whole(member(json, "merchant_id"));
    shipment.phase = text_or(member(json, "phase"));
    shipment.target_id = id_text(member(json, "target_id"));
    shipment.target_name = text_or(member(json, "target_name"));
    shipment.source_id = optional_id(json, "source_id");
    shipment.source_name = text_or(member(json, "source_name"));
    // The cargo is a record in every case, all zeros when the key is missing. The delivered and
    // returned cargo below can be absent instead.
    shipment.cargo = resources(member(json, "cargo"));
    shipment.repeat_index = whole(member(json, "repeat_index"));
    shipment.distance = real(member(json, "distance"));
    shipment.xp_granted = bool_or(member(json, "xp_granted"), false);
    shipment.xp_amount = whole(member(json, "xp_amount"));
    shipment.anti_return = bool_or(member(json, "anti_return"), false);
    shipment.delivered_cargo = optional_resources(member(json, "delivered_cargo"));
    shipment.returned_cargo = optional_resources(member(json, "returned_cargo"));
    // No fallback for the times and the duration, unlike in the army and incoming rows, where a
    // missing one becomes 0.
    shipment.departure_time = whole(member(json, "departure_time"));
    shipment.arrival_time = whole(member(json, "arrival_time"));
    shipment.duration = real(member(json, "duration"));
    shipment.target_pos = optional_cell(member(json, "target_pos"));
    shipment.source_pos = optional_cell(member(json, "source_pos"));
    // As for incoming rows, the list has to match the keys read above; the merchant row's escort
    // is what remains.
    shipment.extra =
        unknown_keys(json, {"id",           "merchant_id",     "phase",          "target_id",
                            "target_name",  "source_id",       "source_name",    "cargo",
                            "repeat_index", "distance",        "xp_granted",     "xp_amount",
                            "anti_return",  "delivered_cargo", "returned_cargo", "departure_time",
                            "arrival_time", "duration",        "target_pos",     "source_pos"});
    return shipment;
}

} // namespace KeyByKey

// Turns a record into a tree so that one comparison covers all the fields to_json writes. A field
// it leaves out would go unnoticed, and extra is therefore compared separately.
template <class Record> Json written(const Record &record) {
    Json json;
    to_json(json, record);
    return json;
}

// The record is default-constructed first, so a key the row lacks leaves the member's own default
// for from_json to keep or replace. This is the one-walk side of each comparison.
template <class Record> Record read(const Json &row) {
    Record record;
    from_json(row, record);
    return record;
}

// The number itself counts as a level: nested(1) is 1 and nested(3) is [[1]].
Json nested(int levels) {
    Json value = 1;
    for (int i = 1; i < levels; ++i)
        value = Json::array({std::move(value)});
    return value;
}

// Every key of all three rows, each with a value of the wrong kind.
Json wrong_types() {
    Json row = Json::object();
    const Json odd[] = {Json("7"),
                        Json(7),
                        Json(-7.5),
                        Json(true),
                        Json(nullptr),
                        Json::array({1}),
                        Json::object({{"x", "1"}})};
    // Deals the seven values out in turn: id gets the text 7, origin_camp_id the number 7, and
    // state, the eighth key, starts over with the text. A key's value follows from its place in
    // the list, so inserting one shifts the values of all keys after it.
    int i = 0;
    for (const char *key : {"id",
                            "origin_camp_id",
                            "target_id",
                            "target_pos",
                            "target_name",
                            "troops",
                            "mission",
                            "state",
                            "progress",
                            "duration",
                            "distance",
                            "slowest_speed",
                            "has_commander",
                            "formation",
                            "allied_armies",
                            "max_allied_armies",
                            "loot",
                            "departure_time",
                            "arrival_time",
                            "wounded_units",
                            "captive_units",
                            "movement_id",
                            "attacker_id",
                            "attacker_name",
                            "source_name",
                            "village_name",
                            "done",
                            "attacker_pos",
                            "merchant_id",
                            "phase",
                            "source_id",
                            "cargo",
                            "repeat_index",
                            "xp_granted",
                            "xp_amount",
                            "anti_return",
                            "delivered_cargo",
                            "returned_cargo",
                            "source_pos"})
        row[key] = odd[i++ % std::size(odd)];
    return row;
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name without that ending, which
// Qt Test then runs once for each row.
class TestRowCodecs : public QObject {
    Q_OBJECT

  private slots:
    void one_walk_reads_as_key_by_key_data() {
        QTest::addColumn<Json>("row");
        // Inside this function the name hides JsonRead's text, so a call here adds a row and reads
        // nothing.
        const auto text = [](const char *name, const char *json) {
            // Parsing without exceptions gives a discarded value for bad input. The check below
            // stops the run with the source text, so a typo in a row cannot pass as just another
            // odd value.
            const Json row = Json::parse(json, nullptr, false);
            if (row.is_discarded())
                qFatal("bad test JSON: %s", json);
            QTest::newRow(name) << row;
        };
        text("empty", "{}");
        // An ordinary army with oddities mixed in: a null id, a text as the amount of food, a bare
        // 3 among the allied armies and a fraction where a count belongs.
        text("army row", R"({"id":1001,"origin_camp_id":null,"mission":"spy","state":"returning",
            "target_id":"rebel_2","target_name":"شورشی","target_pos":{"x":-24,"y":24},
            "troops":{"takabara":300,"light_cav":120},"duration":601,"distance":12.5,"slowest_speed":60,
            "arrival_time":1700000010000,"formation":"wedge","loot":{"wood":5,"food":"a"},
            "allied_armies":[{"troops":{"spearman":2}},3,{}],"max_allied_armies":2.9})");
        // Half a target position, a list as the source position, a numeric id for the source, a
        // text for merchant_id, and an unknown key with a tree of its own.
        text("merchant row", R"({"id":"merchant_3","phase":"outgoing","target_name":"دهکده","source_name":"",
            "cargo":{"wood":500,"clay":200.5,"iron":-3,"food":1e300},"duration":300,"arrival_time":5,
            "target_pos":{"x":1},"source_pos":[0,0],"source_id":12,"merchant_id":"1","escort":{"a":[1,2]}})");
        text("incoming row",
             R"({"movement_id":"mv1","origin_id":5001,"attacker_name":"مهاجم","mission":"support",
            "duration":900,"distance":20.0,"slowest_speed":30,"arrival_time":1700000020000,
            "attacker_pos":{"x":1,"y":1},"target_pos":{"x":0,"y":0},"troops":{"takabara":100,"cataphract":-5},
            "done":true,"banner":"red"})");
        // The parser keeps one of a repeated key; both readers see that one.
        text("repeated keys",
             R"({"id":"a","id":"b","mission":1,"mission":"attack","origin_id":1,"origin_id":2,
            "troops":{"takabara":1,"takabara":2},"cargo":{"wood":1,"wood":2}})");
        // Same length and ends as typed keys, one byte apart.
        text("near keys", R"({"tarXet_id":"x","missoon":"y","duratiin":3,"phasf":"z","":"empty key",
            "ID":"upper","id ":"space","troops_":{"a":1}})");
        // Whole and fractional reals, a negative number, a truth value, a list, and 2^64 - 1,
        // which fits an unsigned 64-bit integer but not a signed one.
        text("ids of every kind", R"({"id":12.0,"movement_id":12.5,"origin_camp_id":-3,"source_id":true,
            "target_id":18446744073709551615,"attacker_id":[1]})");
        // Numbers at and past the ends of 64-bit integers. A real like -1e300 fits no integer
        // type, and casting it unchecked is undefined in C++. The slowest speed of 0 is present,
        // which is not the same as a missing one.
        text("extremes", R"({"duration":-1e308,"progress":1e20,"arrival_time":-9223372036854775808,
            "departure_time":18446744073709551615,"merchant_id":-1e300,"xp_amount":-0.5,"slowest_speed":0})");
        // Texts of many bytes per letter, empty ones, a zero character at the start, a surrogate
        // pair and a zero-width character: lengths must come from the string and not from a
        // terminator.
        text(
            "long and odd texts",
            R"({"target_name":"یک نام بسیار بلند برای دهکده‌ای در آن سوی کوه‌های البرز",
            "mission":"","state":"","phase":"\u0000nul","attacker_name":"\ud83d\ude00","source_name":"a\u200cb"})");
        QTest::newRow("wrong types") << wrong_types();
        // JSON text cannot express NaN or infinity, so this row is built in code.
        QTest::newRow("real numbers") << Json{{"duration", std::nan("")},
                                              {"distance", std::numeric_limits<double>::infinity()},
                                              {"arrival_time", -std::numeric_limits<double>::infinity()},
                                              {"troops", {{"takabara", std::nan("")}, {"spearman", 2.7}}}};
        // The parser refuses such bytes, so they are set directly: two that never occur in UTF-8,
        // a lead byte with nothing after it, and a three-byte character cut short, used as a key.
        QTest::newRow("invalid utf-8") << Json{{"target_name", std::string("\xff\xfe", 2)},
                                               {"mission", std::string("a\xc3", 2)},
                                               {"troops", {{std::string("\xe2\x82", 2), 1}}}};
        // Neither deep nor shallow is a known key, so both are candidates for extra. The two
        // readers must agree on which of them is kept and in what form.
        QTest::newRow("too deep extras") << Json{{"deep", nested(200)}, {"shallow", nested(5)}, {"id", "x"}};
        // A record inside a list is still no record: the id within must not be picked up
        // differently by the two readers.
        QTest::newRow("not a record: list") << Json::array({Json{{"id", "x"}}});
        QTest::newRow("not a record: text") << Json("id");
        QTest::newRow("not a record: null") << Json();
    }
    void one_walk_reads_as_key_by_key() {
        QFETCH(Json, row);
        // The library's == would not do: it takes 1 and 1.0 as equal and NaN as different from
        // itself, while identical does the opposite in both cases. Each row is read as all three
        // kinds of record, whichever kind it resembles.
        QVERIFY(identical(written(read<ArmyMovement>(row)), written(KeyByKey::army(row))));
        const IncomingMovement movement = read<IncomingMovement>(row);
        const IncomingMovement movement_by_key = KeyByKey::incoming(row);
        QVERIFY(identical(written(movement), written(movement_by_key)));
        QVERIFY(identical(movement.extra, movement_by_key.extra));
        const MerchantShipment shipment = read<MerchantShipment>(row);
        const MerchantShipment shipment_by_key = KeyByKey::shipment(row);
        QVERIFY(identical(written(shipment), written(shipment_by_key)));
        QVERIFY(identical(shipment.extra, shipment_by_key.extra));
        // The row itself is read as amounts, so keys such as id or troops are the unknown ones
        // here.
        QCOMPARE(read<ResourceAmounts>(row), KeyByKey::resources(row));
    }

    // The shared copies of recurring texts: the same text, empty or null,
    // however many others took their slots meanwhile.
    void recurring_texts_read_as_texts() {
        // An empty text, a common one, two values that are no text, and a byte that is not valid
        // UTF-8.
        std::vector<Json> values{Json(""), Json("attack"), Json(7), Json(), Json(std::string("\xff", 1))};
        // 3000 reads of 1500 different names: each comes back after 1499 others, by which time its
        // shared slot may hold another text.
        for (int i = 0; i < 3000; ++i)
            values.emplace_back((QStringLiteral("دهکده ") + QString::number(i % 1500)).toStdString());
        for (const Json &value : values) {
            const std::optional<QString> expected = text(value);
            const std::optional<QString> shared = recurring_text(value);
            QCOMPARE(shared.has_value(), expected.has_value());
            // Values that are no text end here, since get_ref further down would throw for them.
            if (!expected)
                continue;
            QCOMPARE(*shared, *expected);
            // Needs its own check because Qt treats a null QString and an empty one as equal.
            QCOMPARE(shared->isNull(), expected->isNull());
            QCOMPARE(recurring_text_or(value), *expected);
            QCOMPARE(recurring_key(value.get_ref<const std::string &>()), *expected);
        }
        QCOMPARE(recurring_text_or(Json(3), QStringLiteral("fallback")), QStringLiteral("fallback"));
    }

    // Rows are compared with the last answer's as trees or as byte forms:
    // both tell the same trees apart, and neither confuses a kind, a length
    // or an order with another.
    void byte_forms_tell_trees_apart_as_identical_does_data() {
        QTest::addColumn<Json>("a");
        QTest::addColumn<Json>("b");
        QTest::addColumn<bool>("same");
        const auto parsed = [](const char *text) { return Json::parse(text); };
        QTest::newRow("equal rows") << parsed(R"({"id": 7, "troops": {"a": 1}, "name": "دهکده"})")
                                    << parsed(R"({"id": 7, "troops": {"a": 1}, "name": "دهکده"})") << true;
        // The tree stores these as different kinds of number although their values are equal, so
        // they count as different.
        QTest::newRow("1 and 1.0") << parsed("[1]") << parsed("[1.0]") << false;
        // Built in code because the parser reads a plain 1 as unsigned. Both would print the same,
        // yet they must stay apart.
        QTest::newRow("signed and unsigned")
            << Json::array({Json(std::int64_t(1))}) << Json::array({Json(std::uint64_t(1))}) << false;
        QTest::newRow("null and false") << parsed("[null]") << parsed("[false]") << false;
        QTest::newRow("true and 1") << parsed("[true]") << parsed("[1]") << false;
        QTest::newRow("a text and a number") << parsed(R"({"a": "1"})") << parsed(R"({"a": 1})") << false;
        QTest::newRow("key order") << parsed(R"({"a": 1, "b": 2})") << parsed(R"({"b": 2, "a": 1})") << false;
        // The same letters in the same order: a form that merely joined the contents would see no
        // difference.
        QTest::newRow("texts split") << parsed(R"(["ab"])") << parsed(R"(["a", "b"])") << false;
        QTest::newRow("key and value split") << parsed(R"({"ab": ""})") << parsed(R"({"a": "b"})") << false;
        // The leaves 1 and 2 come in the same order on both sides; only where the inner list ends
        // differs.
        QTest::newRow("nesting moved") << parsed("[[1], 2]") << parsed("[[1, 2]]") << false;
        QTest::newRow("containers swapped") << parsed("[{}, []]") << parsed("[[], {}]") << false;
        QTest::newRow("a key a byte apart")
            << parsed(R"({"arrival_time": 1})") << parsed(R"({"arrival_timf": 1})") << false;
        QTest::newRow("a deep leaf") << parsed(R"({"a": [{"b": [1, 2, {"c": "x"}]}]})")
                                     << parsed(R"({"a": [{"b": [1, 2, {"c": "y"}]}]})") << false;
        // NaN is unequal to itself in C++, so a comparison by value would report such a row as
        // changed every time.
        QTest::newRow("NaN and NaN") << Json::array({std::nan("")}) << Json::array({std::nan("")}) << true;
        QTest::newRow("NaN and a number") << Json::array({std::nan("")}) << Json::array({2.0}) << false;
        // The length is given explicitly, because a string built from the literal alone would end
        // at the zero byte.
        QTest::newRow("text with a zero byte")
            << Json::array({std::string("a\0b", 3)}) << Json::array({std::string("a\0c", 3)}) << false;
        // The difference is in the 21st and last byte, which a check of the first eight alone
        // would miss.
        QTest::newRow("a byte past the eighth of a text")
            << parsed(R"(["a report's long title"])") << parsed(R"(["a report's long titlf"])") << false;
        // Filling up to a full word with zeros makes both look alike, so the length has to be part
        // of the form and of the digest.
        QTest::newRow("a text padded with zeros")
            << Json::array({std::string("abc")}) << Json::array({std::string("abc\0", 4)}) << false;
        // Two changes of the top bit alone cancel in a hash that only
        // multiplies; the digest must still tell them apart.
        const std::uint64_t top = std::uint64_t(1) << 63;
        // Modulo 2^64 an odd factor maps 2^63 to itself, and 2^63 + 2^63 is 0, the same as for two
        // zeros.
        QTest::newRow("the top bit of two numbers")
            << Json::array({top, top}) << Json::array({std::uint64_t(0), std::uint64_t(0)}) << false;
    }
    void byte_forms_tell_trees_apart_as_identical_does() {
        QFETCH(Json, a);
        QFETCH(Json, b);
        QFETCH(bool, same);
        QCOMPARE(identical(a, b), same);
        // The second form starts with old content and the first one empty, so equal rows give
        // equal forms only if write_byte_form replaces what it finds and does not append.
        std::string form_a, form_b = "left over";
        write_byte_form(a, form_a);
        write_byte_form(b, form_b);
        QCOMPARE(form_a == form_b, same);
        // The digest, which keeps no form, tells them apart alike.
        QCOMPARE(byte_form_digest(a) == byte_form_digest(b), same);
        // The size in the digest is the length of the byte form, though no form is written to get
        // it.
        QCOMPARE(byte_form_digest(b).size, std::uint64_t(form_b.size()));
        // Compared with the earlier form up to the first difference, and
        // written from there: the same answer, and the very form.
        std::string out = "left over";
        // The row compared is b, and form_a stands for the earlier answer, so out can only become
        // the form of b.
        const FormComparison compared = same_byte_form_or_write(b, form_a, out);
        QCOMPARE(compared.same, same);
        // When nothing changed, out must be left untouched. Otherwise it holds the whole new form,
        // with the part shared with the earlier one included.
        QCOMPARE(out, same ? std::string("left over") : form_b);
    }

    // Where the first difference lies: a row whose first key and value are
    // the earlier one's is that row changed further on.
    void a_compare_tells_where_rows_part_data() {
        QTest::addColumn<Json>("earlier");
        QTest::addColumn<Json>("row");
        QTest::addColumn<int>("same_items");
        const auto parsed = [](const char *text) { return Json::parse(text); };
        // In the rows built on this one the expected number is one more than the leading pairs
        // that match: two equal pairs before a changed arrival_time give 3, a changed id gives 1.
        // It is 0 when the number of items differs. So 2 or more means that the id is the same.
        const Json row = parsed(R"({"id": 7, "mission": "attack", "arrival_time": 100})");
        QTest::newRow("the last key's value")
            << row << parsed(R"({"id": 7, "mission": "attack", "arrival_time": 101})") << 3;
        QTest::newRow("the id") << row << parsed(R"({"id": 8, "mission": "attack", "arrival_time": 100})")
                                << 1;
        QTest::newRow("a key more") << row
                                    << parsed(
                                           R"({"id": 7, "mission": "attack", "arrival_time": 100, "x": 1})")
                                    << 0;
        // The id matches and mission does not, hence 2. The longer text begins with the old one,
        // so its length must count too.
        QTest::newRow("a longer text")
            << row << parsed(R"({"id": 7, "mission": "attack and more", "arrival_time": 100})") << 2;
        // What is left agrees with the earlier list, but the count of items already differs, hence
        // 0.
        QTest::newRow("cut short") << parsed(R"(["a", "b"])") << parsed(R"(["a"])") << 0;
    }
    void a_compare_tells_where_rows_part() {
        QFETCH(Json, earlier);
        QFETCH(Json, row);
        QFETCH(int, same_items);
        std::string earlier_form, expected, out;
        write_byte_form(earlier, earlier_form);
        write_byte_form(row, expected);
        const FormComparison compared = same_byte_form_or_write(row, earlier_form, out);
        QVERIFY(!compared.same);
        QCOMPARE(compared.same_items, same_items);
        // The part before the first difference has to be in out as well, not only what was written
        // after it.
        QCOMPARE(out, expected);
    }

    // A copy checks the depth as it goes: up to the limit it is the tree to
    // the letter, past it nothing, however deep the value (no recursion).
    void copies_stop_at_the_depth_limit_data() {
        QTest::addColumn<int>("levels");
        QTest::addColumn<bool>("copied");
        QTest::newRow("a leaf") << 1 << true;
        QTest::newRow("at the limit") << MAX_COPY_DEPTH << true;
        // Together with the row above, this pins the limit to the exact level.
        QTest::newRow("one past it") << MAX_COPY_DEPTH + 1 << false;
        // Deep enough that a walk calling itself once per level could run out of stack.
        QTest::newRow("far past it") << 100'000 << false;
    }
    void copies_stop_at_the_depth_limit() {
        QFETCH(int, levels);
        QFETCH(bool, copied);
        // Lists inside records inside lists, a text at the bottom.
        std::string text, closing;
        // Opens one container fewer than levels, as the text at the bottom is a level too. For 3
        // levels this gives [1, {"k": "x"}], with lists at even steps and records at odd ones.
        for (int i = 0; i + 1 < levels; ++i) {
            text += i % 2 ? R"({"k": )" : "[1, ";
            closing += i % 2 ? '}' : ']';
        }
        // The closing signs were collected from the outside in, while the innermost container has
        // to close first.
        std::reverse(closing.begin(), closing.end());
        text += R"("x")" + closing;
        const Json value = Json::parse(text, nullptr, false);
        QVERIFY(!value.is_discarded());
        // Depth is given one more than the limit, so that a tree one level too deep can still be
        // told from one exactly at the limit.
        QCOMPARE(depth(value, MAX_COPY_DEPTH + 1) <= MAX_COPY_DEPTH, copied);
        // Old content in the target shows whether a refused copy clears it: it must end as null,
        // neither untouched nor half filled.
        Json copy = "left over";
        QCOMPARE(copy_within_depth(value, copy), copied);
        if (copied)
            QVERIFY(identical(copy, value));
        else
            QVERIFY(copy.is_null());
        // Null is the sign of refusal here. That is unambiguous because none of the values in this
        // test is itself null.
        QCOMPARE(bounded_copy(value).is_null(), !copied);
    }
};

// Runs without an application object, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestRowCodecs)

#include "test_row_codecs.moc"
