// The movement alerts' groups: which movement lands in which group, the
// order of groups and cards, the countdown and bar of a card, and where the
// popup of a group stands.
#include "military/ArmyAlertGroups.h"

#include <QRect>
#include <QTest>

#include <memory>

using namespace ArmyAlertGroups;

// QFETCH and addColumn carry values through QVariant, so the vector type has to be known to the
// meta-type system before the sub-tab rows use it. The macro must stand at global scope, outside
// the anonymous namespace below.
Q_DECLARE_METATYPE(std::vector<FlowLine>)

namespace {

// Milliseconds, handed to collect() as the current time so that results never depend on the real
// clock. It is large enough that subtracting a minute for a departure stays well above zero, which
// the "no times" row uses as a case of its own.
constexpr qint64 NOW = 10'000'000;

// Builds one of the player's own movements, already 60 seconds under way and due in
// `seconds_left`. With 120, it left at 9,940,000 and arrives at 10,120,000. The default id is the
// same on each call, so tests that tell armies apart pass their own.
std::shared_ptr<ArmyMovement> army(const QString &mission, qint64 seconds_left,
                                   const QString &state = "marching", const QString &id = "a1",
                                   const QString &target = "Pasargad") {
    auto record = std::make_shared<ArmyMovement>();
    record->id = id;
    record->mission = mission;
    record->state = state;
    record->target_name = target;
    record->departure_time = NOW - 60'000;
    record->arrival_time = NOW + seconds_left * 1000;
    return record;
}

// Serves for hostile attacks and for allied support alike: the record holds no mark of its side,
// and the argument of collect() it is passed in decides, the second for hostile and the third for
// support. The source and village names are left unset for the tests that need them.
IncomingMovement incoming(qint64 seconds_left, const QString &id = "m1") {
    IncomingMovement record;
    record.movement_id = id;
    record.attacker_name = QStringLiteral("Ecbatana");
    record.departure_time = NOW - 60'000;
    record.arrival_time = NOW + seconds_left * 1000;
    return record;
}

// Reduces the groups to their ids in the order collect() returned them, so one comparison checks
// both which groups exist and how they are sorted.
QStringList ids(const std::vector<Group> &groups) {
    QStringList out;
    for (const Group &group : groups)
        out.append(group.id);
    return out;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in `_data` is not a test
// itself: it fills the table for the slot of the same name, which then runs once for each row.
// Renaming one of a pair without the other breaks that link.
class TestArmyAlertGroups : public QObject {
    Q_OBJECT
  private slots:
    // The outgoing army is 120 seconds away and the hostile one 300, so the smaller time wins over
    // the red-first order used for ties. `nearest` is in seconds, although the records hold
    // milliseconds.
    void the_nearest_group_comes_first() {
        ArmyList armies;
        armies.push_back(army("attack", 120));
        const auto groups = collect(armies, {incoming(300)}, {}, NOW);
        QCOMPARE(ids(groups), (QStringList{"outgoing", "hostile"}));
        QCOMPARE(groups[0].nearest, qint64(120));
        QCOMPARE(groups[0].color, outgoing_colour());
        QCOMPARE(groups[1].color, hostile_colour());
    }

    // With 60 seconds left in each group, time cannot decide and the fixed order must. The
    // returning army is pushed before the attack so that insertion order alone would give a
    // different result.
    void equal_times_keep_red_blue_green() {
        ArmyList armies;
        armies.push_back(army("attack", 60, "returning", "back")); // green
        armies.push_back(army("attack", 60));                      // blue
        const auto groups = collect(armies, {incoming(60)}, {}, NOW);
        QCOMPARE(ids(groups), (QStringList{"hostile", "outgoing", "support"}));
        QCOMPARE(groups[1].icon, QStringLiteral("Assets/Icons/swords.svg"));
        QCOMPARE(groups[2].icon, QStringLiteral("Assets/Icons/shield.svg"));
        QCOMPARE(groups[2].tooltip, QStringLiteral("نیروهای کمکی و بازگشتی"));
    }

    void each_own_army_finds_its_group_and_title_data() {
        QTest::addColumn<QString>("mission");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("title");
        QTest::newRow("attack") << "attack"
                                << "marching"
                                << "Susa"
                                << "outgoing"
                                << "حمله به Susa";
        QTest::newRow("no mission is an attack") << ""
                                                 << "marching"
                                                 << "Susa"
                                                 << "outgoing"
                                                 << "حمله به Susa";
        // A camp spy shares the attack title, while a plain spy has wording of its own; both still
        // belong to the outgoing group.
        QTest::newRow("spying on a camp") << "camp_spy"
                                          << "marching"
                                          << "Susa"
                                          << "outgoing"
                                          << "حمله به Susa";
        QTest::newRow("spying") << "spy"
                                << "marching"
                                << "Susa"
                                << "outgoing"
                                << "جاسوسی از Susa";
        QTest::newRow("founding a camp") << "camp"
                                         << "marching"
                                         << "Susa"
                                         << "support"
                                         << "اعزام برای برپایی Susa";
        QTest::newRow("joining a camp") << "camp_support"
                                        << "marching"
                                        << "Susa"
                                        << "support"
                                        << "اعزام نیرو به Susa";
        QTest::newRow("support") << "support"
                                 << "marching"
                                 << "Susa"
                                 << "support"
                                 << "نیروی کمکی به Susa";
        // The state outranks the mission here: the same "attack" that counts as outgoing on its
        // way there moves to the support group once it is returning.
        QTest::newRow("coming home") << "attack"
                                     << "returning"
                                     << "Susa"
                                     << "support"
                                     << "بازگشت نیرو از Susa";
        // An empty target name is replaced by a fixed wording for an unknown village, so the title
        // never ends in a blank.
        QTest::newRow("a nameless target") << "attack"
                                           << "marching"
                                           << ""
                                           << "outgoing"
                                           << "حمله به دهکده ناشناس";
    }
    void each_own_army_finds_its_group_and_title() {
        QFETCH(QString, mission);
        QFETCH(QString, state);
        QFETCH(QString, target);
        QFETCH(QString, group);
        QFETCH(QString, title);
        ArmyList armies;
        armies.push_back(army(mission, 30, state, "x", target));
        const auto groups = collect(armies, {}, {}, NOW);
        QCOMPARE(ids(groups), QStringList{group});
        QCOMPARE(groups[0].entries[0].title, title);
        QCOMPARE(groups[0].entries[0].follow_kind, QStringLiteral("army"));
        QCOMPARE(groups[0].entries[0].movement_id, QStringLiteral("x"));
    }

    // The rows walk down the fallback order: the source name first, then the village name, then a
    // general wording for an allied village. The first row sets both names to prove that the
    // source wins.
    void an_allied_support_is_named_by_what_it_has_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("village");
        QTest::addColumn<QString>("title");
        QTest::newRow("its source") << "Anshan"
                                    << "Gabae"
                                    << "نیروی کمکی از Anshan";
        QTest::newRow("its village") << ""
                                     << "Gabae"
                                     << "نیروی کمکی از Gabae";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "نیروی کمکی از دهکده متحد";
    }
    void an_allied_support_is_named_by_what_it_has() {
        QFETCH(QString, source);
        QFETCH(QString, village);
        QFETCH(QString, title);
        IncomingMovement help = incoming(40, "s1");
        // An empty column leaves the field untouched instead of storing an empty string, so these
        // rows exercise a name that was never set.
        if (!source.isEmpty())
            help.source_name = source;
        if (!village.isEmpty())
            help.village_name = village;
        const auto groups = collect({}, {}, {help}, NOW);
        QCOMPARE(ids(groups), QStringList{"support"});
        QCOMPARE(groups[0].entries[0].title, title);
        QCOMPARE(groups[0].entries[0].follow_kind, QStringLiteral("incoming_support"));
    }

    // The spy and the attacks share the outgoing group, so they are sorted together. The 30-second
    // card moves ahead of the two at 90, and those two must stay in the order they were pushed,
    // which calls for a stable sort.
    void cards_are_nearest_first_and_ties_keep_their_order() {
        ArmyList armies;
        armies.push_back(army("attack", 90, "marching", "late"));
        armies.push_back(army("spy", 30, "marching", "first"));
        armies.push_back(army("attack", 90, "marching", "later"));
        const auto groups = collect(armies, {}, {}, NOW);
        QStringList order;
        for (const Entry &entry : groups[0].entries)
            order.append(entry.movement_id);
        QCOMPARE(order, (QStringList{"first", "late", "later"}));
    }

    void a_card_counts_whole_seconds_and_its_share_of_the_way_data() {
        QTest::addColumn<qint64>("departure");
        QTest::addColumn<qint64>("arrival");
        QTest::addColumn<qint64>("remaining");
        QTest::addColumn<double>("progress");
        // 1500 ms left rounds up to 2 seconds, so a card does not show zero before arrival. The
        // bar is 1500 of 3000 ms, or 50 percent.
        QTest::newRow("part of a second rounds up") << NOW - 1500 << NOW + 1500 << qint64(2) << 50.0;
        // 4000 ms have passed on a 3000 ms journey, which would be about 133 percent; the bar
        // stops at 100 and the countdown at 0.
        QTest::newRow("arrived") << NOW - 4000 << NOW - 1000 << qint64(0) << 100.0;
        // The departure is still a second ahead, so the share of the way would be negative and is
        // held at 0, while the countdown already runs to the arrival.
        QTest::newRow("not yet left") << NOW + 1000 << NOW + 5000 << qint64(5) << 0.0;
        // Equal times leave a journey of zero length to divide by. The expected bar is 0, not the
        // 100 of an arrived movement.
        QTest::newRow("no times") << qint64(0) << qint64(0) << qint64(0) << 0.0;
    }
    void a_card_counts_whole_seconds_and_its_share_of_the_way() {
        QFETCH(qint64, departure);
        QFETCH(qint64, arrival);
        QFETCH(qint64, remaining);
        QFETCH(double, progress);
        IncomingMovement attack = incoming(0);
        attack.departure_time = departure;
        attack.arrival_time = arrival;
        const auto groups = collect({}, {attack}, {}, NOW);
        QCOMPARE(groups[0].entries[0].remaining, remaining);
        QCOMPARE(groups[0].entries[0].progress, progress);
    }

    void the_signature_follows_groups_and_counts_not_time() {
        ArmyList armies;
        armies.push_back(army("attack", 120));
        const QString before = structure_signature(collect(armies, {incoming(300)}, {}, NOW));
        // Five seconds later the countdowns read 115 and 295, but the groups, their order and
        // their counts are the same, so the signature must not change.
        QCOMPARE(structure_signature(collect(armies, {incoming(300)}, {}, NOW + 5000)), before);
        // The second army joins the outgoing group and raises its count from one to two, with the
        // groups and their order unchanged.
        armies.push_back(army("attack", 200, "marching", "a2"));
        QVERIFY(structure_signature(collect(armies, {incoming(300)}, {}, NOW)) != before);
        // The hostile army coming nearer changes the order, and so the buttons.
        QVERIFY(structure_signature(collect(armies, {incoming(10)}, {}, NOW)) != before);
    }

    // The id is optional on the record. Without it the movement still gets an entry, whose own id
    // is an empty string.
    void a_movement_without_an_id_keeps_its_card() {
        IncomingMovement attack = incoming(50);
        attack.movement_id.reset();
        const auto groups = collect({}, {attack}, {}, NOW);
        QCOMPARE(groups[0].entries.size(), size_t(1));
        QVERIFY(groups[0].entries[0].movement_id.isEmpty());
    }

    void the_popup_stands_beside_its_button_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("viewport");
        QTest::addColumn<QRect>("rect");
        // Each later button lowers the top by 51 px: 184, 235, 286. The height is 92 px per entry
        // plus 18, giving 110, 202 and 294. The width here is 288, between the 190 of the narrow
        // row and the 320 of the desktop row.
        QTest::newRow("phone, first") << 0 << 1 << 412 << QRect(116, 184, 288, 110);
        QTest::newRow("desktop, third") << 2 << 3 << 1920 << QRect(116, 286, 320, 294);
        QTest::newRow("narrow, second") << 1 << 2 << 200 << QRect(116, 235, 190, 202);
    }
    void the_popup_stands_beside_its_button() {
        QFETCH(int, index);
        QFETCH(int, entries);
        QFETCH(int, viewport);
        QFETCH(QRect, rect);
        QCOMPARE(popup_rect(index, entries, viewport), rect);
    }

    // Group ids and sub-tab ids differ for support, which opens "returning". An id that matches no
    // group falls back to "home".
    void a_group_opens_its_sub_tab_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("subtab");
        QTest::newRow("hostile") << "hostile"
                                 << "hostile";
        QTest::newRow("outgoing") << "outgoing"
                                  << "outgoing";
        QTest::newRow("support") << "support"
                                 << "returning";
        QTest::newRow("unknown") << "other"
                                 << "home";
    }
    void a_group_opens_its_sub_tab() {
        QFETCH(QString, group);
        QFETCH(QString, subtab);
        QCOMPARE(subtab_for_group(group), subtab);
    }

    void lines_level_with_the_column_keep_clear_of_it_data() {
        QTest::addColumn<QRect>("column");
        QTest::addColumn<QRect>("line");
        QTest::addColumn<int>("inset");
        // Covers x from 12 up to 116 and y from 184 up to 332, the edges which the rows below
        // probe. A line level with it must start at 122, 6 px past its right side: from x 12 that
        // takes an inset of 110, from x 60 one of 62.
        const QRect column(12, 184, 104, 148); // three buttons
        QTest::newRow("level, from the screen's edge") << column << QRect(12, 200, 388, 44) << 110;
        // Ends at 185, one pixel into the column, and so is pushed aside. The next row is one
        // pixel shorter, ends exactly at 184 and keeps its full width.
        QTest::newRow("touching its top") << column << QRect(12, 140, 388, 45) << 110;
        QTest::newRow("just above it") << column << QRect(12, 140, 388, 44) << 0;
        QTest::newRow("below it") << column << QRect(12, 332, 388, 44) << 0;
        QTest::newRow("already to its right") << column << QRect(200, 200, 300, 44) << 0;
        QTest::newRow("starting inside it") << column << QRect(60, 200, 300, 44) << 62;
        QTest::newRow("no column") << QRect() << QRect(12, 200, 388, 44) << 0;
    }
    void lines_level_with_the_column_keep_clear_of_it() {
        QFETCH(QRect, column);
        QFETCH(QRect, line);
        QFETCH(int, inset);
        QCOMPARE(clear_of_column(column, line), inset);
    }

    void sub_tabs_flow_round_what_covers_them_data() {
        QTest::addColumn<QRect>("row");
        QTest::addColumn<QRect>("alerts");
        QTest::addColumn<QRect>("events");
        QTest::addColumn<std::vector<FlowLine>>("lines");
        // The column with its toggle at the left, the events button at the right.
        const QRect alerts(12, 130, 104, 202);
        const QRect phone(12, 150, 300, 400);
        const QRect phone_events(220, 148, 95, 97);
        using Lines = std::vector<FlowLine>;
        QTest::newRow("phone, nothing over it") << phone << QRect() << QRect() << Lines(3, {2, 0, 0});
        QTest::newRow("phone, the events button")
            << phone << QRect() << phone_events << Lines{{1, 0, 98}, {1, 0, 98}, {2, 0, 0}, {2, 0, 0}};
        // Between the two obstacles 300 - 110 - 98 leaves 92 px, less than one title, so those
        // lines hold zero titles and only take up height. Once past the events button 190 px fit
        // one title, and below the column 300 px fit two. The counts still add up to six.
        QTest::newRow("phone, both: below the gap, beside the column, then whole")
            << phone << alerts << phone_events
            << Lines{{0, 110, 98}, {0, 110, 98}, {1, 110, 0}, {1, 110, 0}, {2, 0, 0}, {2, 0, 0}};
        // The right inset of 90 ends the line at 1722, 6 px before the events button at 1728. The
        // 1600 px left between the insets hold the six titles on one line.
        QTest::newRow("desktop, both")
            << QRect(12, 90, 1800, 400) << alerts << QRect(1728, 85, 95, 97) << Lines{{6, 110, 90}};
        // No obstacle is in the way here, so waiting for a wider line would never help: a title
        // goes on each line even though 100 px is less than it needs.
        QTest::newRow("narrower than a button")
            << QRect(12, 150, 100, 400) << QRect() << QRect() << Lines(6, {1, 0, 0});
    }
    void sub_tabs_flow_round_what_covers_them() {
        QFETCH(QRect, row);
        QFETCH(QRect, alerts);
        QFETCH(QRect, events);
        QFETCH(std::vector<FlowLine>, lines);
        // Each title needs 140 px.
        const std::vector<FlowLine> flowed = flow_lines(row, {alerts, events}, 6, 140);
        // QCOMPARE leaves the test on a mismatch, so the loop indexes both vectors only when their
        // sizes agree. Comparing field by field shows which value of a line is off.
        QCOMPARE(flowed.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            QCOMPARE(flowed[i].count, lines[i].count);
            QCOMPARE(flowed[i].left, lines[i].left);
            QCOMPARE(flowed[i].right, lines[i].right);
        }
    }
};

// Generates the main() that runs the slots. Because the Q_OBJECT class is defined in a .cpp file,
// its moc output has to be included after it.
QTEST_MAIN(TestArmyAlertGroups)
#include "test_army_alert_groups.moc"
