// What the member page's sections read from an alliance record, without a
// widget: the last-seen texts at a fixed clock, the rank in a ranking's
// entries, the support figures and the overview's fields with their
// defaults over records the server may send.
#include "social/AllianceViews.h"

#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;

// The clock is passed in as a value, so the expected texts hold on whatever day the test runs.
// Rows are offsets from it in seconds.
constexpr qint64 NOW = 1'800'000'000;
constexpr qint64 MINUTE = 60;
constexpr qint64 HOUR = 3600;
constexpr qint64 DAY = 86400;

} // namespace

// QtTest runs the private slots as tests, but a slot ending in _data only fills the rows for the
// slot named before the suffix, so both names must change together.
class TestAllianceViews : public QObject {
    Q_OBJECT

  private slots:
    // Minutes are cut, while the larger units round to the nearest. A rounded value that fills the
    // next unit moves up to it: 23 h 40 min is 23.67 hours, rounds to 24 and reads as 1 day; 6.5
    // days round to 7 and read as 1 week.
    void last_seen_data() {
        QTest::addColumn<qint64>("seen");
        QTest::addColumn<QString>("text");
        // Zero and negative times both mean an unknown time, so neither is measured against the
        // clock.
        QTest::newRow("never") << qint64(0) << QStringLiteral("نامشخص");
        QTest::newRow("below zero") << qint64(-5) << QStringLiteral("نامشخص");
        // Cutting 30 seconds to whole minutes gives 0, but the smallest text shown is one minute.
        QTest::newRow("30 s") << NOW - 30 << QStringLiteral("1 دقیقه پیش");
        // This is 3599 seconds ago, or 59.98 minutes; rounding would give 60, cutting gives 59.
        QTest::newRow("59 min 59 s") << NOW - 60 * MINUTE + 1 << QStringLiteral("59 دقیقه پیش");
        QTest::newRow("89 min") << NOW - 89 * MINUTE << QStringLiteral("1 ساعت پیش");
        // 89 / 60 is 1.48 and rounds to 1, while 90 / 60 is exactly 1.5 and goes up to 2.
        QTest::newRow("90 min, a half up") << NOW - 90 * MINUTE << QStringLiteral("2 ساعت پیش");
        QTest::newRow("23 h 40") << NOW - 23 * HOUR - 40 * MINUTE << QStringLiteral("1 روز پیش");
        QTest::newRow("6.5 days") << NOW - 6 * DAY - 12 * HOUR << QStringLiteral("1 هفته پیش");
        QTest::newRow("4.4 weeks") << NOW - 31 * DAY << QStringLiteral("4 هفته پیش");
        QTest::newRow("40 days") << NOW - 40 * DAY << QStringLiteral("1 ماه پیش");
        QTest::newRow("a year") << NOW - 365 * DAY << QStringLiteral("12 ماه پیش");
        // A time after the clock gives the smallest text instead of a negative age.
        QTest::newRow("the future") << NOW + 5 * DAY << QStringLiteral("1 دقیقه پیش");
    }
    void last_seen() {
        QFETCH(qint64, seen);
        QFETCH(QString, text);
        QCOMPARE(AllianceViews::format_last_seen(seen, NOW), text);
    }

    // The column holds a plain qint64, so -1 stands for no rank found.
    void the_rank_data() {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<qint64>("rank");
        // The first usable entry wins, so the later rank 9 for the same id is not reached.
        QTest::newRow("the first match") << QByteArray(R"([{"alliance_id":"al_1","rank":1},
            {"alliance_id":"al_7","rank":7},{"alliance_id":"al_7","rank":9}])")
                                         << qint64(7);
        // An entry with rank 0 is passed over and the search goes on to the next one with the same
        // id.
        QTest::newRow("rank 0 is no match")
            << QByteArray(R"([{"alliance_id":"al_7","rank":0},{"alliance_id":"al_7","rank":12}])")
            << qint64(12);
        QTest::newRow("only rank 0") << QByteArray(R"([{"alliance_id":"al_7","rank":0}])") << qint64(-1);
        QTest::newRow("a real rank cut") << QByteArray(R"([{"alliance_id":"al_7","rank":3.9}])") << qint64(3);
        // A number inside a text is not converted, unlike the real 3.9 above, which is cut to 3.
        QTest::newRow("a text rank") << QByteArray(R"([{"alliance_id":"al_7","rank":"3"}])") << qint64(-1);
        QTest::newRow("outside the list") << QByteArray(R"([{"alliance_id":"al_1","rank":1}])") << qint64(-1);
        QTest::newRow("a numeric id as text") << QByteArray(R"([{"alliance_id":7,"rank":2}])") << qint64(2);
        // The object has the right keys, but entries are looked for in an array alone.
        QTest::newRow("not a list") << QByteArray(R"({"alliance_id":"al_7","rank":1})") << qint64(-1);
        // Null, a number, a bare text and an object without an id must all be passed over without
        // an exception.
        QTest::newRow("bad entries") << QByteArray(R"([null,3,"al_7",{"rank":4}])") << qint64(-1);
    }
    // The id looked for follows from the row's bytes: rows containing "al_ after a quote look for
    // al_7, the others for 7. A new row has to fit that rule.
    void the_rank() {
        QFETCH(QByteArray, entries);
        QFETCH(qint64, rank);
        // Ids compare as text, one the server sent as a number too.
        const QString id = entries.contains("\"al_") ? QStringLiteral("al_7") : QStringLiteral("7");
        const std::optional<qint64> found = AllianceViews::rank_in(Json::parse(entries.toStdString()), id);
        QCOMPARE(found.value_or(-1), rank);
    }

    // Whole numbers are read as whole numbers only: reals cut, texts and
    // null to the default; a missing limit of senders is 8.
    void the_support_figures() {
        // Most fields carry a wrong type or an unusual value, and the limit of senders is left
        // out, so one record exercises many of the fallbacks.
        const Json record{
            {"support",
             {{"used", 12.9},
              {"capacity", "40"},
              {"city_defense", nullptr},
              {"available", -3},
              {"over_capacity", "yes"},
              {"contingents",
               Json::array({{{"id", "c1"}, {"count", 7.6}, {"state", "stationed"}, {"can_recall", true}},
                            nullptr,
                            {{"id", 5}, {"count", "many"}, {"can_recall", 1}}})}}}};
        const std::optional<AllianceViews::Support> support = AllianceViews::support(record);
        // QVERIFY leaves the test when it fails, so the optional is not dereferenced while empty.
        QVERIFY(support);
        QCOMPARE(support->used, qint64(12));
        QCOMPARE(support->capacity, qint64(0));
        QCOMPARE(support->city_defense, qint64(0));
        // Negative figures are kept as sent, not raised to 0.
        QCOMPARE(support->available, qint64(-3));
        QCOMPARE(support->max_senders, qint64(8));
        QVERIFY(!support->over_capacity);
        // The null entry is dropped, so index 1 below is the third entry of the record.
        QCOMPARE(support->contingents.size(), std::size_t(2));
        QCOMPARE(support->contingents[0].count, qint64(7));
        QVERIFY(support->contingents[0].can_recall);
        QCOMPARE(support->contingents[1].id, QStringLiteral("5"));
        QCOMPARE(support->contingents[1].count, qint64(0));
        // The number 1 does not count as true, just as the text "yes" does not above.
        QVERIFY(!support->contingents[1].can_recall);

        // An empty support object counts as no support, the same as a missing key, null, an array
        // or a record that is itself a text.
        for (const Json &none :
             {Json::object(), Json{{"support", nullptr}}, Json{{"support", Json::object()}},
              Json{{"support", Json::array({1})}}, Json("text")})
            QVERIFY2(!AllianceViews::support(none), none.dump().c_str());
    }

    void the_state_names() {
        QCOMPARE(AllianceViews::support_state_name(QStringLiteral("outbound")),
                 QStringLiteral("در مسیر رفت"));
        QCOMPARE(AllianceViews::support_state_name(QStringLiteral("stationed")), QStringLiteral("مستقر"));
        QCOMPARE(AllianceViews::support_state_name(QStringLiteral("locked")), QStringLiteral("در نبرد"));
        QCOMPARE(AllianceViews::support_state_name(QStringLiteral("returning")),
                 QStringLiteral("در حال بازگشت"));
        // An unknown state falls back to its own key, so a new one from the server still shows
        // something.
        QCOMPARE(AllianceViews::support_state_name(QStringLiteral("sieging")), QStringLiteral("sieging"));
        QCOMPARE(AllianceViews::support_state_name(QString()), QString());
    }

    void the_overview_fields() {
        // Without a member_count the length of the members array is used, and that includes the
        // stray 3: two objects and one number give 3.
        const Json bare{{"members", Json::array({Json::object(), Json::object(), 3})},
                        {"parent_alliance", Json::object()}};
        const AllianceViews::Overview plain = AllianceViews::overview(bare);
        QCOMPARE(plain.member_count, qint64(3));
        QCOMPARE(plain.member_capacity, qint64(30));
        QCOMPARE(plain.emblem, QStringLiteral("1.png"));
        // An empty parent object means no parent alliance.
        QVERIFY(!plain.parent_alliance);
        QVERIFY(plain.branches.empty());

        // A null capacity takes the same default of 30 as a missing one, and 12.5 members are cut
        // to 12.
        const Json branch{
            {"member_count", 12.5},
            {"member_capacity", nullptr},
            {"parent_alliance", {{"branch_number", 3}, {"name", "مادر"}}},
            {"branches",
             Json::array({{{"number", 2}, {"name", "دوم"}}, "x", {{"number", 1}, {"name", "یکم"}}})}};
        const AllianceViews::Overview shown = AllianceViews::overview(branch);
        QCOMPARE(shown.member_count, qint64(12));
        QCOMPARE(shown.member_capacity, qint64(30));
        QVERIFY(shown.parent_alliance);
        QCOMPARE(shown.parent_alliance->branch_number, qint64(3));
        QCOMPARE(shown.parent_alliance->name, QStringLiteral("مادر"));
        // The text "x" is skipped and the rest keep the order sent, so number 2 stays ahead of
        // number 1.
        QCOMPARE(shown.branches.size(), std::size_t(2));
        QCOMPARE(shown.branches[0].name, QStringLiteral("دوم"));
        QCOMPARE(shown.branches[1].number, qint64(1));

        // A member without a role is a plain member; bad entries are skipped.
        const Json members{
            {"members", Json::array({{{"id", "a"}, {"online", "true"}, {"last_seen_unix", 9.7}}, nullptr})}};
        const std::vector<AllianceViews::Member> list = AllianceViews::members(members);
        QCOMPARE(list.size(), std::size_t(1));
        QCOMPARE(list[0].role, QStringLiteral("member"));
        // The text "true" is not the boolean true, so the member reads as offline.
        QVERIFY(!list[0].online);
        QCOMPARE(list[0].last_seen_unix, qint64(9));
    }
};

QTEST_MAIN(TestAllianceViews)
#include "test_alliance_views.moc"
