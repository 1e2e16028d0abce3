// The dispatch modal's rules without widgets: the holds' pace, the
// selection's limits and order, the origin signature, the grid's columns,
// the mission table and the targets read from server rows.
#include "military/DispatchMissions.h"
#include "military/DispatchTarget.h"
#include "military/TroopHold.h"
#include "military/TroopSelection.h"
#include "rules/UnitDefinition.h"

#include <QTest>

using Json = nlohmann::ordered_json;
using Refusal = TroopSelection::Refusal;

namespace {

// The frames (counted from 1) on which a hold held from frame 0 takes a step.
QList<int> step_frames(TroopHold::Pace pace, double dt, int frames) {
    // Each call builds its own hold, so runs share nothing. `start` comes before the first
    // `advance`, and a true return from `advance` means one step, whose frame number is kept. The
    // press itself takes no frame here, which is why a list begins with the first repeat.
    TroopHold hold(pace);
    hold.start(QStringLiteral("spearman"));
    QList<int> steps;
    for (int frame = 1; frame <= frames; ++frame) {
        if (hold.advance(dt))
            steps.append(frame);
    }
    return steps;
}

// The list follows the container's own order, so comparing it checks both the counts and the order
// in which units stand in the selection.
QStringList ids(const TroopCounts &counts) {
    QStringList out;
    for (const auto &[id, count] : counts)
        out.append(id + QLatin1Char('=') + QString::number(count));
    return out;
}

} // namespace

// QTest runs the private slots as tests. A slot whose name ends in `_data` is not a test itself:
// it fills the table for the slot of the same name, which then runs once per row and reads its
// columns with QFETCH. No slot keeps state in the class, so each builds what it needs.
class TestDispatchRules : public QObject {
    Q_OBJECT
  private slots:
    void a_held_card_repeats_at_a_rising_pace() {
        // 60 frames a second: the press adds the first unit; the second comes
        // on frame 23 (0.383 s), after the 0.25 s delay and one 0.12 s step.
        const QList<int> add = step_frames(TroopHold::ADD, 1.0 / 60.0, 60 * 4);
        // A failed check leaves the test function, so `first()` below is not reached with an empty
        // list.
        QVERIFY(!add.isEmpty());
        QCOMPARE(add.first(), 23);
        // Eight frames after the last step, 0.133 s: a 0.12 s step is 7.2 frames long, and a step
        // can only fall on a whole frame.
        QCOMPARE(add[1], 31);
        // Never two steps in one frame, and from 2 s on one every 0.03 s at
        // most: at 60 fps that is every other frame.
        for (qsizetype i = 1; i < add.size(); ++i) {
            QVERIFY(add[i] > add[i - 1]);
            // Frame 120 is the 2 s mark. Earlier gaps are still shrinking, so they are only
            // checked for order; later ones must be exactly 2, as 0.03 s is 1.8 frames.
            if (add[i - 1] > 120)
                QCOMPARE(add[i] - add[i - 1], 2);
        }
        // A slow frame of a whole second is still one step.
        QCOMPARE(step_frames(TroopHold::ADD, 1.0, 3), QList<int>({1, 2, 3}));
        // The minus waits 0.22 s, then steps every 0.14 s (frames of 1/64 s,
        // exact in binary: past the delay on frame 15, the step 9 frames on).
        const QList<int> minus = step_frames(TroopHold::REMOVE, 1.0 / 64.0, 64);
        // Frame 23 ends at 0.359 s, just short of 0.22 + 0.14 = 0.36 s. The frame that passes the
        // delay therefore counts whole towards the first step: frames 15 to 23 are nine frames,
        // 0.1406 s.
        QCOMPARE(minus.first(), 23);
        // A hold that was let go takes no step.
        TroopHold hold(TroopHold::ADD);
        hold.start(QStringLiteral("spearman"));
        // Stopping also forgets the unit, so `unit_id` is empty afterwards and even 5 s, far past
        // the delay, brings no step.
        hold.stop();
        QVERIFY(!hold.advance(5.0));
        QCOMPARE(hold.unit_id(), QString());
    }

    void the_selection_stays_within_the_origin_and_the_capacity_data() {
        // A streamed value must have exactly its column's type, hence the `qint64(...)` around
        // each number in the rows. The refusal travels as an int, so the enum needs no metatype
        // declaration.
        QTest::addColumn<qint64>("already"); // spearmen chosen before
        QTest::addColumn<qint64>("others");  // takabara chosen before
        QTest::addColumn<qint64>("adding");
        QTest::addColumn<qint64>("capacity");
        QTest::addColumn<int>("refusal");
        // The origin holds 50 spearmen and 2000 takabara.
        QTest::newRow("fits") << qint64(10) << qint64(0) << qint64(5) << qint64(1000) << int(Refusal::none);
        QTest::newRow("all of the unit chosen")
            << qint64(50) << qint64(0) << qint64(1) << qint64(1000) << int(Refusal::origin_exhausted);
        // Two spearmen are left and five are asked for. The two are not added instead: a refused
        // add changes nothing.
        QTest::newRow("more than is left, some left")
            << qint64(48) << qint64(0) << qint64(5) << qint64(1000) << int(Refusal::origin_short);
        QTest::newRow("the 1001st unit")
            << qint64(0) << qint64(1000) << qint64(1) << qint64(1000) << int(Refusal::army_full);
        // 998 + 5 = 1003 passes the capacity though two places are free, which is a different
        // reason from an army with no room at all.
        QTest::newRow("over the capacity, room left")
            << qint64(0) << qint64(998) << qint64(5) << qint64(1000) << int(Refusal::over_capacity);
        // 50 + 950 = 1000 fills the army just as the last spearman is taken, so both refusals
        // would fit; the origin's limit takes precedence.
        QTest::newRow("at both limits the origin's reason")
            << qint64(50) << qint64(950) << qint64(1) << qint64(1000) << int(Refusal::origin_exhausted);
    }
    void the_selection_stays_within_the_origin_and_the_capacity() {
        QFETCH(qint64, already);
        QFETCH(qint64, others);
        QFETCH(qint64, adding);
        QFETCH(qint64, capacity);
        QFETCH(int, refusal);
        const TroopCounts origin{{QStringLiteral("spearman"), 50}, {QStringLiteral("takabara"), 2000}};
        TroopSelection selection;
        // The setup adds use a capacity of 5000, well above the largest setup of 1000 units, so
        // only the add under test can meet the row's capacity. Zero counts are skipped, so no row
        // depends on what adding nothing returns.
        if (others > 0)
            QCOMPARE(selection.try_add(QStringLiteral("takabara"), others, origin, 5000), Refusal::none);
        if (already > 0)
            QCOMPARE(selection.try_add(QStringLiteral("spearman"), already, origin, 5000), Refusal::none);
        const qint64 before = selection.total();
        QCOMPARE(int(selection.try_add(QStringLiteral("spearman"), adding, origin, capacity)), refusal);
        // Adding is all or nothing: the total grows by the full amount or stays as it was.
        QCOMPARE(selection.total(), refusal == int(Refusal::none) ? before + adding : before);
    }

    void a_unit_chosen_again_goes_to_the_end() {
        const TroopCounts origin{{QStringLiteral("spearman"), 5}, {QStringLiteral("takabara"), 5}};
        TroopSelection selection;
        selection.try_add(QStringLiteral("spearman"), 2, origin, 100);
        selection.try_add(QStringLiteral("takabara"), 1, origin, 100);
        // `remove` returns true only when the unit leaves the selection. One of two spearmen
        // remains here, so it returns false and the unit keeps its first place.
        QVERIFY(!selection.remove(QStringLiteral("spearman"), 1));
        QCOMPARE(ids(selection.counts()), QStringList({"spearman=1", "takabara=1"}));
        QVERIFY(selection.remove(QStringLiteral("spearman"), 1));
        selection.try_add(QStringLiteral("spearman"), 1, origin, 100);
        QCOMPARE(ids(selection.counts()), QStringList({"takabara=1", "spearman=1"}));
        // Removing more than is chosen takes the unit out, not below zero.
        QVERIFY(selection.remove(QStringLiteral("takabara"), 9));
        QCOMPARE(ids(selection.counts()), QStringList({"spearman=1"}));
    }

    void an_origin_that_lost_troops_clamps_the_selection() {
        TroopSelection selection;
        const TroopCounts full{{QStringLiteral("spearman"), 50}, {QStringLiteral("short_bow"), 4}};
        selection.try_add(QStringLiteral("spearman"), 50, full, 1000);
        selection.try_add(QStringLiteral("short_bow"), 4, full, 1000);
        // `clamp_to` reports whether it changed anything, and counts equal to the origin's are
        // left alone.
        QVERIFY(!selection.clamp_to(full));
        const TroopCounts fewer{{QStringLiteral("spearman"), 30}, {QStringLiteral("short_bow"), 0}};
        // Spearmen drop from 50 to 30. The bows fall to 0 and lose their entry instead of staying
        // as "short_bow=0".
        QVERIFY(selection.clamp_to(fewer));
        QCOMPARE(ids(selection.counts()), QStringList({"spearman=30"}));
        // A unit missing from the origin counts as none held, so an empty origin empties the
        // selection.
        QVERIFY(selection.clamp_to(TroopCounts{}));
        QVERIFY(selection.empty());
    }

    void the_origin_signature_names_what_is_there() {
        const TroopCounts origin{{QStringLiteral("takabara"), 12},
                                 {QStringLiteral("short_bow"), 0},
                                 {QStringLiteral("spearman"), 5}};
        // Units with a zero count are left out and the rest are ordered by id, not by their place
        // in the origin: takabara is listed first above but comes second here. The same troops in
        // another order thus give the same text.
        QCOMPARE(origin_troops_signature(origin), QStringLiteral("spearman:5|takabara:12"));
        QCOMPARE(origin_troops_signature(TroopCounts{}), QString());
    }

    void the_grid_fits_its_columns_to_the_width_data() {
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("modal");
        QTest::addColumn<int>("columns");
        QTest::newRow("721") << 721 << 0 << 3;
        QTest::newRow("722") << 722 << 0 << 4;
        QTest::newRow("900") << 900 << 0 << 5;
        QTest::newRow("1080") << 1080 << 0 << 6;
        QTest::newRow("three narrow cards") << 480 << 0 << 3;
        QTest::newRow("a phone held upright") << 360 << 0 << 2;
        QTest::newRow("narrower still") << 200 << 0 << 1;
        // An area of 50 is taken as not laid out yet, so the modal's width stands in: 1116 - 36 =
        // 1080, which gives 6 columns as in the row above.
        QTest::newRow("not laid out: the modal less 36") << 50 << 1116 << 6;
        // With no width to go by, the answer is still one column, never zero.
        QTest::newRow("nothing laid out") << 0 << 0 << 1;
    }
    void the_grid_fits_its_columns_to_the_width() {
        QFETCH(int, area);
        QFETCH(int, modal);
        QFETCH(int, columns);
        QCOMPARE(dispatch_grid_columns(area, modal), columns);
    }

    void each_mission_has_its_title_options_and_sent_mission_data() {
        // QTest turns a plain literal streamed into a row into a QString by reading it as UTF-8,
        // so the Persian titles need no wrapper, but this file must stay saved as UTF-8.
        QTest::addColumn<QString>("mission");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("profile");
        QTest::addColumn<bool>("origin");
        QTest::addColumn<bool>("commander");
        QTest::addColumn<bool>("options");
        QTest::addColumn<int>("offered");
        QTest::addColumn<QString>("sent");
        using O = DispatchMission::Offered;
        QTest::newRow("attack") << "attack"
                                << "حمله به " << true << true << true << true << int(O::non_spies)
                                << "attack";
        QTest::newRow("raid") << "raid"
                              << "غارت " << true << true << true << true << int(O::non_spies) << "raid";
        QTest::newRow("spy") << "spy"
                             << "جاسوسی از " << true << false << false << false << int(O::spies) << "spy";
        QTest::newRow("camp_spy") << "camp_spy"
                                  << "جاسوسی از کمپ " << false << false << false << false << int(O::spies)
                                  << "camp_spy";
        QTest::newRow("camp") << "camp"
                              << "برپایی کمپ در " << false << false << true << false << int(O::all) << "camp";
        QTest::newRow("camp_support")
            << "camp_support"
            << "اعزام نیرو به " << false << false << true << false << int(O::all) << "camp_support";
        QTest::newRow("camp_attack") << "camp_attack"
                                     << "اعزام لشکر: " << false << false << true << false << int(O::non_spies)
                                     << "camp_attack";
        QTest::newRow("support") << "support"
                                 << "اعزام لشکر: " << false << false << true << false << int(O::non_spies)
                                 << "support";
        // The fallback shares only the sent name and the offered units with the attack row. Its
        // title prefix is that of `support`, and it has no profile link, origin picker or retreat
        // options.
        QTest::newRow("unknown goes as an attack")
            << "siege"
            << "اعزام لشکر: " << false << false << true << false << int(O::non_spies) << "attack";
    }
    void each_mission_has_its_title_options_and_sent_mission() {
        QFETCH(QString, mission);
        QFETCH(QString, prefix);
        QFETCH(bool, profile);
        QFETCH(bool, origin);
        QFETCH(bool, commander);
        QFETCH(bool, options);
        QFETCH(int, offered);
        QFETCH(QString, sent);
        const DispatchMission row = DispatchMission::of(mission);
        QCOMPARE(row.title_prefix, prefix);
        QCOMPARE(row.title_opens_profile, profile);
        QCOMPARE(row.origin_picker, origin);
        QCOMPARE(row.commander_shown, commander);
        QCOMPARE(row.retreat_and_formation, options);
        QCOMPARE(int(row.offered), offered);
        QCOMPARE(row.sent, sent);
        // Only the missions with the slider send what it shows.
        QCOMPARE(row.retreat_threshold_sent(60.0), options ? 60.0 : RETREAT_DEFAULT);
        UnitDefinition spy;
        spy.is_spy = true;
        UnitDefinition soldier;
        // A spy is turned away only by `non_spies` and a soldier only by `spies`, so `all` must
        // offer both. The soldier is left as constructed and has to count as a non-spy.
        QCOMPARE(row.offers(spy), offered != int(DispatchMission::Offered::non_spies));
        QCOMPARE(row.offers(soldier), offered != int(DispatchMission::Offered::spies));
    }

    void formations_lock_all_but_the_first() {
        // The caller says whether an entry is locked; the function only puts the padlock after the
        // label. The fixed indexes make this test depend on the order of `FORMATIONS`.
        QCOMPARE(formation_entry_text(FORMATIONS[0], false), QStringLiteral("متعادل"));
        QCOMPARE(formation_entry_text(FORMATIONS[5], true), QStringLiteral("صف پراکنده 🔒"));
        QCOMPARE(QString::fromUtf8(FORMATIONS[1].key), QStringLiteral("phalanx"));
    }

    void a_server_row_gives_its_cell_data() {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<bool>("has_cell");
        QTest::addColumn<QPointF>("cell");
        QTest::addColumn<QString>("name");
        QTest::newRow("pos as a record")
            << QByteArray(R"({"id": "v1", "name": "دژ", "pos": {"x": 12.7, "y": -7}})") << true
            << QPointF(12.7, -7) << "دژ";
        QTest::newRow("pos as a pair")
            << QByteArray(R"({"id": 5, "pos": [3, 4]})") << true << QPointF(3, 4) << "هدف";
        QTest::newRow("x and y without pos")
            << QByteArray(R"({"id": "v2", "x": 12, "y": -7, "type": "empty"})") << true << QPointF(12, -7)
            << "هدف";
        // The presence of `pos` decides, not whether it can be read: there is no falling back to
        // (1, 2), and the target has no cell.
        QTest::newRow("a broken pos wins over x and y")
            << QByteArray(R"({"pos": "12,7", "x": 1, "y": 2})") << false << QPointF() << "هدف";
        // A name that is not text is treated like a missing one and shows the general word for a
        // target.
        QTest::newRow("neither") << QByteArray(R"({"id": "v3", "name": 7})") << false << QPointF() << "هدف";
        QTest::newRow("not a record") << QByteArray(R"([1, 2])") << false << QPointF() << "هدف";
    }
    void a_server_row_gives_its_cell() {
        QFETCH(QByteArray, row);
        QFETCH(bool, has_cell);
        QFETCH(QPointF, cell);
        QFETCH(QString, name);
        // `parse` throws on malformed text, so each row is valid JSON and only its shape is wrong.
        // `of_row` must take even an array without throwing.
        const DispatchTarget target = DispatchTarget::of_row(Json::parse(row.toStdString()));
        QCOMPARE(target.pos.has_value(), has_cell);
        // The check above has already shown that `pos` holds a value when `has_cell` is true, so
        // it can be dereferenced.
        if (has_cell)
            QCOMPARE(*target.pos, cell);
        QCOMPARE(target.shown_name(), name);
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc output
// is included after the class because a Q_OBJECT class defined in a .cpp file has no header to
// carry it.
QTEST_GUILESS_MAIN(TestDispatchRules)
#include "test_dispatch_rules.moc"
