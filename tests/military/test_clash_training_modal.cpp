// The troop training modal on a main screen: its strip and lines, a press
// and a hold on a troop card, the minus button, and the server requests it
// sends, one at a time, with a failed one said and the live data asked for.
#include "fixture_dispatch.h"

#include "military/CardScale.h"
#include "military/ClashTrainingModal.h"
#include "rules/TrainingQueueEntry.h"
#include "state/GameManager.h"
#include "tests/main/look_checks.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

// Adds to DispatchFixture the means to play a finger on the modal. Time is simulated: frames() and
// hold() call the modal's frame method in steps of 1/60 second, so long presses take no real
// waiting. finger_down is what the modal is told when it asks whether the button is held, and it
// must agree with the events sent, except where a test means a release to get lost.
struct ModalFixture : DispatchFixture {
    // The modal's question about the held button is answered by finger_down in place of the real
    // mouse. The lambda keeps `this`, so a fixture must not be copied or moved. finger_down is
    // declared further down, but its initial value is set before the constructor's body runs.
    explicit ModalFixture(bool signed_in = false, QSize size = QSize(1280, 720))
        : DispatchFixture(signed_in, size) {
        // No finger is down unless a test puts one there.
        training().primary_button_held = [this] { return finger_down; };
    }
    ClashTrainingModal &training() { return main->clash_training(); }
    // Queues, levels and stocks are set by the tests before this call, so the modal is built from
    // them. settle() then lets the work put off by opening finish.
    void open_modal(const char *building_id) {
        main->_open_clash_training_modal(QString::fromLatin1(building_id), nullptr);
        settle();
    }
    // On a shown screen, laid out: for what depends on where the cards stand.
    void open_shown(const char *building_id) {
        // The main screen is shown before the modal opens, so the cards get real places and sizes.
        // The drag tests need them, as a card's target is worked out from where the others stand.
        main->show();
        open_modal(building_id);
        // The looks the new-control hook gave the cards take their room.
        QCoreApplication::processEvents();
    }
    // Looked up anew on each call because the modal is freed on closing and built again on
    // opening. It is null when no modal exists, so the helpers below that use it need an open one.
    QWidget *root() { return main->findChild<QWidget *>(QStringLiteral("ClashTrainingModal")); }
    QString line(const char *name) {
        auto *label = root()->findChild<QLabel *>(QLatin1StringView(name));
        return label ? label->text() : QString();
    }
    // The cards share one object name, so they are told apart by their unit_id property.
    QPushButton *troop_card(const QString &unit_id) {
        for (auto *card : root()->findChildren<QPushButton *>(QStringLiteral("ClashTroopCard")))
            if (card->property("unit_id").toString() == unit_id)
                return card;
        return nullptr;
    }
    // An unlocked card has no cover, which reads as an empty string. The unit must have a card in
    // the open building.
    QString lock_of(const QString &unit_id) {
        auto *cover = troop_card(unit_id)->findChild<QLabel *>(QStringLiteral("LockCover"));
        return cover ? cover->text() : QString();
    }
    // Replaces the building's whole queue and does not add to it. Put directly into the village,
    // it sends no request to the server.
    void queue(const char *building_id, TrainingQueue entries) {
        village().training_queues.insert_or_assign(QString::fromLatin1(building_id),
                                                   std::make_shared<TrainingQueue>(std::move(entries)));
    }
    // Adds up all entries of the unit, as one unit may stand in the queue more than once. A
    // building without a queue counts as 0.
    qint64 queued(const char *building_id, const char *unit_id) {
        const auto found = gm->get_building_training_queue(QString::fromLatin1(building_id));
        qint64 total = 0;
        if (found)
            for (const TrainingQueueEntry &entry : *found)
                if (entry.unit_id == QLatin1StringView(unit_id))
                    total += entry.quantity;
        return total;
    }
    // The bodies of the requests to one path, in the order they were recorded. Parsing is told not
    // to throw, so a broken body still counts as one request and fails at the check of its fields.
    QList<nlohmann::json> sent(const char *path) {
        QList<nlohmann::json> bodies;
        for (const RecordedRequest &request : server.requests())
            if (request.path() == path)
                bodies.append(nlohmann::json::parse(request.body.toStdString(), nullptr, false));
        return bodies;
    }
    // A finger held on a card for `seconds` at 60 frames a second.
    void hold(const QString &unit_id, double seconds) {
        // The flag goes up before the press and down before the release, as the modal may ask for
        // it in any of these calls. The frames in between carry the repeats of the hold.
        finger_down = true;
        training()._clash_on_troop_down(unit_id, false);
        for (int frame = 0; frame < int(std::lround(seconds * 60)); ++frame)
            training()._process_clash_training_modal(1.0 / 60);
        finger_down = false;
        training()._clash_on_troop_up();
    }
    // A finger on a queue card: pressed at its centre, moved by `by` from
    // there, lifted. The events go to the card, as its implicit grab sends them.
    bool finger_down = false;
    // The press point in the card's own coordinates. Drags and the release are measured from here,
    // so `by` is the whole way from the press and not a step from the last move.
    QPoint press_at;
    // Follows Qt's rules for mouse events: a move names no button but reports the left one as
    // held, and a release names the left button but reports none held. sendEvent delivers at once,
    // so the card has handled the event when this returns.
    void mouse(QEvent::Type type, QWidget *card, QPoint local) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(local), QPointF(card->mapToGlobal(local)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(card, &event);
    }
    void press_card(QWidget *card) {
        finger_down = true;
        press_at = QPoint(card->width() / 2, card->height() / 2);
        mouse(QEvent::MouseButtonPress, card, press_at);
    }
    void drag_card(QWidget *card, QPoint by) { mouse(QEvent::MouseMove, card, press_at + by); }
    // The flag is cleared first, so the release is handled with the finger already up.
    void release_card(QWidget *card, QPoint by) {
        finger_down = false;
        mouse(QEvent::MouseButtonRelease, card, press_at + by);
    }
    // Rounding to the nearest frame keeps a product that falls just short of a whole number from
    // losing one. 0.3 seconds is 18 frames, and 1.0 / 60 is exactly one.
    void frames(double seconds) {
        for (int frame = 0; frame < int(std::lround(seconds * 60)); ++frame)
            training()._process_clash_training_modal(1.0 / 60);
    }
    // The order as the cards show it, which during a drag may differ from the queue's own order in
    // queue_units(). A card already freed leaves an empty string, so the positions of the others
    // still hold.
    QStringList strip_units() {
        QStringList units;
        for (const QPointer<QWidget> &card : training().queue_cards())
            units.append(card ? card->property("unit_id").toString() : QString());
        return units;
    }
    QStringList queue_units(const char *building_id) {
        QStringList units;
        if (const auto found = gm->get_building_training_queue(QString::fromLatin1(building_id)))
            for (const TrainingQueueEntry &entry : *found)
                units.append(entry.unit_id);
        return units;
    }
    // A card at rest has no graphics effect left and is back to exactly scale 1 and no turn. The
    // comparison is exact, so a tween has to land on its end value and not merely near it.
    static bool at_rest(const QWidget *card) {
        const CardScale *look = CardScale::find(card);
        return !card->graphicsEffect() && (!look || (look->scale() == 1.0 && look->radians() == 0.0));
    }
    // Sets the stocks to the price of exactly this many units and overwrites what was there, so
    // one unit more cannot be paid for.
    void afford(const char *unit_id, qint64 units) {
        const ResourceAmounts &cost = data.find_unit(QString::fromLatin1(unit_id))->cost;
        village().resources = {cost.wood * units, cost.clay * units, cost.iron * units, cost.food * units};
    }
};

// A queue entry whose unit takes a minute unless told otherwise, long enough not to finish during
// a test. Its start time is left at the default.
TrainingQueueEntry entry(const char *unit_id, qint64 quantity, qint64 duration = 60'000) {
    TrainingQueueEntry row;
    row.unit_id = QString::fromLatin1(unit_id);
    row.quantity = quantity;
    row.unit_duration = duration;
    return row;
}

} // namespace

// The tests call the modal's handlers directly where the rule matters, and send real mouse events
// where the gesture does. With an account signed in they also read what reached the scripted
// server; requests go out one at a time, so a held answer is the way to look at what waits behind
// it. Indices given to the modal count along the shown strip, while those sent to the server count
// inside one building's queue.
class TestClashTrainingModal : public QObject {
    Q_OBJECT
  private slots:
    void the_barracks_grid_shows_its_locks_and_an_empty_queue() {
        ModalFixture f;
        // At level 3 the units that need levels 4, 5 and 10 are covered, and takabara is open.
        f.set_level("barracks", 3);
        f.open_modal("barracks");
        QVERIFY(f.root());
        QCOMPARE(f.root()->findChildren<QPushButton *>(QStringLiteral("ClashTroopCard")).size(), 6);
        QCOMPARE(f.lock_of(QStringLiteral("pigan_zarrin")), QStringLiteral("🔒 سطح 4"));
        QCOMPARE(f.lock_of(QStringLiteral("javidan_piade")), QStringLiteral("🔒 سطح 5"));
        QCOMPARE(f.lock_of(QStringLiteral("war_elephant")), QStringLiteral("🔒 سطح 10"));
        QCOMPARE(f.lock_of(QStringLiteral("takabara")), QString());
        QVERIFY(f.root()->findChild<QLabel *>(QStringLiteral("ClashQueueEmpty")));
        QCOMPARE(f.line("ClashQueueTotalCount"), QStringLiteral("تعداد کل: 0"));
        QCOMPARE(f.line("ClashQueueTotalTime"),
                 QStringLiteral("⏱️ زمان باقی‌مانده کل صف: ۰۰:۰۰"));
        // A locked card says why and queues nothing.
        f.training()._clash_on_troop_down(QStringLiteral("war_elephant"), true);
        // The message names the level that is needed, and the locked unit must not reach the
        // queue.
        QVERIFY(f.message().contains(QStringLiteral("سطح 10")));
        QCOMPARE(f.queued("barracks", "war_elephant"), 0);
    }

    // The modal as a player sees it, on a phone and a wide screen, by day
    // and by night: no text cut, nothing past the screen's edges.
    void the_modal_reads_whole_data() { LookChecks::add_phone_and_desktop_by_day_and_night(); }
    void the_modal_reads_whole() {
        QFETCH(QSize, size);
        QFETCH(bool, night);
        ModalFixture f(false, size);
        // Any asset asked for is reported as there, so the layout is judged with the pictures
        // counted in.
        f.assets = [](const QString &) { return true; };
        f.set_level("barracks", 3);
        f.queue("barracks", {entry("takabara", 12), entry("spearman", 40, 30'000)});
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        // The theme is switched before the modal opens, so its controls are built under the night
        // look.
        if (night) {
            f.gm->state->account.theme_mode = QStringLiteral("night");
            f.main->_apply_game_theme();
        }
        f.open_shown("barracks");
        f.frames(0.2);
        // Layout requests still waiting are carried out now. The sizes and places read below would
        // otherwise be those from before the last change.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect screen = f.main->rect();
        // A visible list has to lie on the screen as a whole, which is what allows the labels
        // inside it to be let off the same check.
        for (auto *list : f.root()->findChildren<QAbstractScrollArea *>()) {
            if (list->isVisible())
                QVERIFY(screen.contains(QRect(list->mapTo(f.main.get(), QPoint()), list->size())));
        }
        for (QLabel *label : f.root()->findChildren<QLabel *>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            // What a list holds may lie scrolled away; the list itself is on screen.
            const QRect shown(label->mapTo(f.main.get(), QPoint()), label->size());
            QVERIFY2(LookChecks::inside_scroll_area(label, f.root()) || screen.contains(shown),
                     qPrintable(label->text()));
            // The text must fit its label even where the label is scrolled out of sight; being in
            // a list excuses its place, not its size.
            QVERIFY2(LookChecks::label_text_fits(label), qPrintable(label->text()));
        }
        LookChecks::save_grab(f.main.get(), QStringLiteral("training"), size, night);
    }

    // The camp has one strip for all buildings: the barracks' 2 and the stable's 1 make 3 units on
    // two cards. Just one of the cards carries the turning sweep, although each is the head of its
    // own queue.
    void the_camp_strip_shows_every_buildings_queue() {
        ModalFixture f;
        f.set_level("barracks", 1);
        f.set_level("stable", 1);
        f.queue("barracks", {entry("takabara", 2)});
        f.queue("stable", {entry("light_cav", 1)});
        f.open_modal("CampGround");
        const auto cards = f.root()->findChildren<QWidget *>(QStringLiteral("ClashQueueCard"));
        QCOMPARE(cards.size(), 2);
        QCOMPARE(f.line("ClashQueueTotalCount"), QStringLiteral("تعداد کل: 3"));
        QCOMPARE(f.root()->findChildren<QWidget *>(QStringLiteral("ClashRadialSweep")).size(), 1);
    }

    // Two seconds of holding would give more than five units, as one second gives 11 when stocks
    // allow, so the stock is the limit here. Running out during a hold ends it without a message.
    void a_hold_queues_what_the_stocks_pay_for_and_sends_it_once() {
        ModalFixture f(true);
        f.set_level("barracks", 1);
        f.afford("takabara", 5);
        f.open_modal("barracks");
        // Opening the modal may have sent requests of its own, so the record is emptied before the
        // part that counts.
        f.server.clear_requests();
        f.hold(QStringLiteral("takabara"), 2.0);
        QCOMPARE(f.queued("barracks", "takabara"), 5);
        QVERIFY(f.message().isEmpty());
        // The units are gathered during the hold and sent as one request with quantity 5, not as
        // five requests.
        QTRY_COMPARE(f.sent("/api/v1/village/train").size(), 1);
        const nlohmann::json body = f.sent("/api/v1/village/train").front();
        QCOMPARE(body.value("unit_id", ""), "takabara");
        QCOMPARE(body.value("building_id", ""), "barracks");
        QCOMPARE(body.value("quantity", 0), 5);
    }

    void signed_out_a_hold_counts_its_units_and_sends_nothing() {
        ModalFixture f;
        f.set_level("barracks", 1);
        f.afford("takabara", 100);
        f.open_modal("barracks");
        f.server.clear_requests();
        // With stock for 100 units the price sets no limit, so 11 follows from the holding time
        // alone. A change of the hold's delay or pace shows up here.
        f.hold(QStringLiteral("takabara"), 1.0);
        QCOMPARE(f.queued("barracks", "takabara"), 11);
        // Signed out there is nobody to send to, so the units must not pile up as pending
        // recruits.
        QVERIFY(f.training().pending_recruits().empty());
        QCOMPARE(f.sent("/api/v1/village/train").size(), 0);
    }

    void a_cancel_waits_behind_the_train_and_names_the_entrys_own_building() {
        ModalFixture f(true);
        f.set_level("barracks", 1);
        f.set_level("stable", 1);
        f.afford("takabara", 1);
        f.queue("stable", {entry("light_cav", 1), entry("raider_cav", 2)});
        // The answer to the train request is kept back until release_held(), which holds the modal
        // in the state where a request is still on its way.
        f.server.route("POST", "/api/v1/village/train", ScriptedResponse::held_until_released(200, "{}"));
        f.open_modal("CampGround");
        f.server.clear_requests();
        f.training()._clash_on_troop_down(QStringLiteral("takabara"), false);
        f.training()._clash_on_troop_up();
        QTRY_COMPARE(f.sent("/api/v1/village/train").size(), 1);
        // The combined strip: the barracks' takabara first, then the stable's two.
        f.training()._clash_cancel_queue_item(2);
        // A short real wait gives a cancel sent too early the time to turn up at the server.
        QTest::qWait(50);
        QCOMPARE(f.sent("/api/v1/village/train/cancel").size(), 0);
        f.server.release_held();
        QTRY_COMPARE(f.sent("/api/v1/village/train/cancel").size(), 1);
        const nlohmann::json body = f.sent("/api/v1/village/train/cancel").front();
        QCOMPARE(body.value("building_id", ""), "stable");
        QCOMPARE(body.value("queue_index", -1), 1);
        // One press takes one unit off, though the entry holds two.
        QCOMPARE(body.value("quantity", 0), 1);
    }

    // On the strip the barracks' entries are 0 and 1 and the stable's is 2, so a move from 0 to 2
    // would carry a unit into a building that does not train it.
    void a_camp_move_stays_inside_one_building() {
        ModalFixture f(true);
        f.set_level("barracks", 1);
        f.set_level("stable", 1);
        f.queue("barracks", {entry("takabara", 1), entry("spearman", 1)});
        f.queue("stable", {entry("light_cav", 1)});
        f.open_modal("CampGround");
        f.server.clear_requests();
        // Onto the stable's card: refused, nothing sent, the order kept.
        QVERIFY(!f.training()._clash_move_queue_item(0, 2));
        QCOMPARE(f.gm->get_building_training_queue(QStringLiteral("barracks"))->front().unit_id,
                 QStringLiteral("takabara"));
        // Within the barracks: moved, and named by the barracks' own indices.
        QVERIFY(f.training()._clash_move_queue_item(1, 0));
        QCOMPARE(f.gm->get_building_training_queue(QStringLiteral("barracks"))->front().unit_id,
                 QStringLiteral("spearman"));
        // A single request in the record also proves that the refused move sent nothing.
        QTRY_COMPARE(f.sent("/api/v1/village/train/reorder").size(), 1);
        const nlohmann::json body = f.sent("/api/v1/village/train/reorder").front();
        QCOMPARE(body.value("building_id", ""), "barracks");
        QCOMPARE(body.value("from_index", -1), 1);
        QCOMPARE(body.value("to_index", -1), 0);
    }

    void a_failed_request_says_why_and_asks_for_the_live_data() {
        ModalFixture f(true);
        f.set_level("barracks", 1);
        f.afford("takabara", 1);
        f.server.route("POST", "/api/v1/village/train", ScriptedResponse::json(500, "{}"));
        f.open_modal("barracks");
        // The refresh is set to idle with no time elapsed, so the 999.0 read at the end can come
        // only from the failed request.
        f.main->refresh.online_live_refresh_in_progress = false;
        f.main->refresh.online_live_refresh_elapsed = 0.0;
        f.training()._clash_on_troop_down(QStringLiteral("takabara"), false);
        f.training()._clash_on_troop_up();
        QTRY_COMPARE(f.message(), QStringLiteral("خطای سرور (500)"));
        QCOMPARE(f.main->refresh.online_live_refresh_elapsed, 999.0);
    }

    // The press itself takes one takabara, 2 to 1. Four seconds of frames then take the other one
    // and the three spearmen, as the hold stays on index 0 and the next entry moves up into it.
    // Going on with an empty queue must do no harm.
    void the_minus_button_takes_units_off_and_its_hold_follows_the_next_entry() {
        ModalFixture f;
        f.set_level("barracks", 1);
        f.queue("barracks", {entry("takabara", 2), entry("spearman", 3)});
        f.open_modal("barracks");
        f.finger_down = true;
        f.training()._clash_on_minus_down(0);
        QCOMPARE(f.queued("barracks", "takabara"), 1);
        for (int frame = 0; frame < 240; ++frame)
            f.training()._process_clash_training_modal(1.0 / 60);
        f.training()._clash_on_minus_up();
        QCOMPARE(f.queued("barracks", "takabara"), 0);
        QCOMPARE(f.queued("barracks", "spearman"), 0);
        QCOMPARE(f.line("ClashQueueTotalCount"), QStringLiteral("تعداد کل: 0"));
    }

    // Two card widths plus the margin are 2 * 106 + 12 = 224, so 230 carries the head past both
    // others. The sign is negative because the head stands at the right and the tail lies to the
    // left. A hold of 0.3 seconds lifts the card, one of 0.2 does not.
    void a_long_press_lifts_a_queue_card_and_the_drop_moves_it_data() {
        QTest::addColumn<int>("cards");
        QTest::addColumn<double>("held");
        QTest::addColumn<int>("drag");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<bool>("moves");
        // Cards are 106 px apart: past both neighbours' centres by more than 12 px.
        QTest::newRow("dropped by its release") << 3 << 0.3 << -230 << false << true;
        QTest::newRow("dropped by a release that never came") << 3 << 0.3 << -230 << true << true;
        QTest::newRow("let go before the long press") << 3 << 0.2 << -230 << false << false;
        QTest::newRow("lifted and put back in its place") << 3 << 0.3 << 0 << false << false;
        QTest::newRow("a lone card never lifts") << 1 << 0.5 << -230 << false << false;
    }
    void a_long_press_lifts_a_queue_card_and_the_drop_moves_it() {
        QFETCH(int, cards);
        QFETCH(double, held);
        QFETCH(int, drag);
        QFETCH(bool, lost);
        QFETCH(bool, moves);
        ModalFixture f(true);
        f.set_level("barracks", 5);
        TrainingQueue entries{entry("takabara", 1), entry("spearman", 2), entry("pigan_zarrin", 3)};
        // Cuts the three entries down to the row's number of cards; with 1 just the takabara is
        // left.
        entries.resize(std::size_t(cards));
        f.queue("barracks", entries);
        f.open_shown("barracks");
        f.server.clear_requests();
        const QStringList before = f.queue_units("barracks");
        QWidget *head = f.training().queue_cards().front();
        f.press_card(head);
        f.frames(held);
        // The card lifts from a quarter of a second on, and only when there is another card to
        // change places with.
        QCOMPARE(f.training().is_reordering(), held >= 0.25 && cards > 1);
        if (f.training().is_reordering()) {
            QCOMPARE(CardScale::find(head)->scale(), 1.15);
            // The others lean, a little.
            const CardScale *other = CardScale::find(f.training().queue_cards()[1]);
            QVERIFY(other && std::abs(other->radians()) <= 0.06);
        }
        f.drag_card(head, QPoint(drag, 0));
        f.frames(0.1);
        if (lost) {
            // The finger is up but no release event is sent. The next frame asks whether the
            // button is still held and has to end the drag by itself.
            f.finger_down = false;
            f.frames(1.0 / 60);
        } else {
            f.release_card(head, QPoint(drag, 0));
        }
        f.settle();
        QVERIFY(!f.training().is_reordering());
        // Whatever way the gesture ended, no card may keep its lifted size, its lean or its
        // effect.
        for (const QPointer<QWidget> &card : f.training().queue_cards())
            QVERIFY(card && ModalFixture::at_rest(card));
        if (!moves) {
            QCOMPARE(f.queue_units("barracks"), before);
            // A request sent by mistake needs a moment to arrive, so the check for none waits a
            // little first.
            QTest::qWait(50);
            QCOMPARE(f.sent("/api/v1/village/train/reorder").size(), 0);
            return;
        }
        QCOMPARE(f.queue_units("barracks"), (QStringList{u"spearman"_s, u"pigan_zarrin"_s, u"takabara"_s}));
        // The strip and the queue must agree after the drop. During the drag only the strip was
        // changed.
        QCOMPARE(f.strip_units(), f.queue_units("barracks"));
        // The way over two places is reported as one move from 0 to 2, not as a step for each card
        // passed.
        QTRY_COMPARE(f.sent("/api/v1/village/train/reorder").size(), 1);
        const nlohmann::json body = f.sent("/api/v1/village/train/reorder").front();
        QCOMPARE(body.value("building_id", ""), "barracks");
        QCOMPARE(body.value("from_index", -1), 0);
        QCOMPARE(body.value("to_index", -1), 2);
    }

    void a_camp_card_dragged_onto_another_buildings_snaps_back() {
        ModalFixture f(true);
        f.set_level("barracks", 1);
        f.set_level("stable", 1);
        f.queue("barracks", {entry("takabara", 1)});
        f.queue("stable", {entry("light_cav", 1)});
        f.open_shown("CampGround");
        f.server.clear_requests();
        QWidget *head = f.training().queue_cards().front();
        f.press_card(head);
        f.frames(0.3);
        // One card's distance plus the margin is 106 + 12 = 118, so 124 is just enough to change
        // places with the next card.
        f.drag_card(head, QPoint(-124, 0));
        f.frames(0.1);
        // The strip follows the finger...
        QCOMPARE(f.strip_units(), (QStringList{u"light_cav"_s, u"takabara"_s}));
        f.release_card(head, QPoint(-124, 0));
        f.settle();
        // ...and the drop puts it back: each building keeps its own queue.
        QCOMPARE(f.strip_units(), (QStringList{u"takabara"_s, u"light_cav"_s}));
        QCOMPARE(f.queue_units("barracks"), QStringList{u"takabara"_s});
        QCOMPARE(f.queue_units("stable"), QStringList{u"light_cav"_s});
        QTest::qWait(50);
        QCOMPARE(f.sent("/api/v1/village/train/reorder").size(), 0);
    }

    void while_a_move_waits_queue_cards_take_no_press_and_closing_drops_a_lifted_card() {
        ModalFixture f(true);
        f.set_level("barracks", 5);
        f.queue("barracks", {entry("takabara", 1), entry("spearman", 1), entry("pigan_zarrin", 1)});
        f.server.route("POST", "/api/v1/village/train/reorder",
                       ScriptedResponse::held_until_released(200, "{}"));
        f.open_shown("barracks");
        f.server.clear_requests();
        QWidget *head = f.training().queue_cards().front();
        // The finger stays down over the closing of the modal: no release is sent for this press.
        f.press_card(head);
        f.frames(0.3);
        f.drag_card(head, QPoint(-124, 0));
        f.frames(0.1);
        // Closing the modal drops the card where it is and frees the strip
        // with its tweens and poses.
        f.training()._close_clash_training_modal();
        f.settle();
        // The wait lets the event loop run on after the cards are freed, so a tween still holding
        // one of them would show itself here.
        QTest::qWait(30);
        QCOMPARE(f.queue_units("barracks"), (QStringList{u"spearman"_s, u"takabara"_s, u"pigan_zarrin"_s}));
        // The move went out although the modal is closed. Its answer is held back, so it stays
        // unanswered through the steps that follow.
        QTRY_COMPARE(f.sent("/api/v1/village/train/reorder").size(), 1);

        // Opened again while the answer waits: a press still lifts a card.
        f.open_shown("barracks");
        // The cards were built anew on opening, so the earlier `head` pointer must not be used
        // again.
        QWidget *card = f.training().queue_cards().front();
        f.press_card(card);
        f.frames(0.3);
        QVERIFY(f.training().is_reordering());
        f.drag_card(card, QPoint(-124, 0));
        f.frames(0.1);
        f.release_card(card, QPoint(-124, 0));
        f.settle();
        // That move waits behind the first; until it is answered a press does nothing.
        card = f.training().queue_cards().front();
        f.press_card(card);
        f.frames(0.3);
        // Two moves are now unsettled, one sent and one waiting. A third could be reckoned from
        // positions the server has not confirmed, so the press is ignored.
        QVERIFY(!f.training().is_reordering());
        f.release_card(card, QPoint());
        // The first answer lets the waiting move go out, which makes two requests in all.
        f.server.release_held();
        QTRY_COMPARE(f.sent("/api/v1/village/train/reorder").size(), 2);
    }

    // The recruited takabara joins the tail, so the strip begins as spearman, pigan_zarrin,
    // takabara, and the drag moves the spearman one place on.
    void an_answer_that_comes_mid_drag_leaves_the_card_in_the_finger() {
        ModalFixture f(true);
        f.set_level("barracks", 5);
        f.afford("takabara", 1);
        f.queue("barracks", {entry("spearman", 1), entry("pigan_zarrin", 1)});
        f.server.route("POST", "/api/v1/village/train", ScriptedResponse::held_until_released(200, "{}"));
        f.open_shown("barracks");
        f.training()._clash_on_troop_down(QStringLiteral("takabara"), false);
        f.training()._clash_on_troop_up();
        // The request must have reached the server before the drag begins, otherwise there would
        // be no answer to arrive in the middle of it.
        QTRY_COMPARE(f.sent("/api/v1/village/train").size(), 1);
        QWidget *head = f.training().queue_cards().front();
        f.press_card(head);
        f.frames(0.3);
        f.drag_card(head, QPoint(-124, 0));
        f.frames(0.1);
        const QStringList dragged{u"pigan_zarrin"_s, u"spearman"_s, u"takabara"_s};
        QCOMPARE(f.strip_units(), dragged);
        f.server.release_held();
        QTest::qWait(100);
        QCOMPARE(f.strip_units(), dragged);
        QVERIFY(f.training().is_reordering());
        // The very same widget has to be in place. A strip rebuilt with the right order would
        // still have taken the card from under the finger.
        QCOMPARE(f.training().queue_cards()[1].data(), head);
        f.release_card(head, QPoint(-124, 0));
        f.settle();
        QCOMPARE(f.queue_units("barracks"), dragged);
    }

    // Two kinds of press are followed with real mouse events: a troop card that stays in place,
    // and a minus button whose own card is taken away by the press.
    void troop_and_minus_presses_shrink_and_spring_back_and_may_go_mid_tween() {
        ModalFixture f;
        f.set_level("barracks", 1);
        f.afford("takabara", 3);
        f.queue("barracks", {entry("spearman", 1), entry("takabara", 2)});
        f.open_shown("barracks");
        QPushButton *card = f.troop_card(QStringLiteral("takabara"));
        QTest::mousePress(card, Qt::LeftButton, {}, QPoint(84, 100));
        // The shrinking is a tween, so the test waits until it arrives at exactly 0.92.
        QTRY_VERIFY(CardScale::find(card) && CardScale::find(card)->scale() == 0.92);
        QVERIFY(card->graphicsEffect());
        QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(84, 100));
        QVERIFY(!CardScale::find(card)->pressed());
        // After the release the card is no longer pressed at once, but its way back to rest takes
        // time.
        QTRY_VERIFY(ModalFixture::at_rest(card));

        // The head's only unit goes: the strip is rebuilt under the finger,
        // and the minus now there still looks held until the release.
        QPointer<QPushButton> minus =
            f.training().queue_cards().front()->findChild<QPushButton *>(QStringLiteral("ClashMinusButton"));
        // The flag has to be up before the press, or the next frame would take the finger for
        // lifted and end the hold.
        f.finger_down = true;
        QTest::mousePress(minus, Qt::LeftButton);
        f.settle();
        f.frames(1.0 / 60);
        QCOMPARE(f.strip_units(), QStringList{u"takabara"_s});
        auto *under =
            f.training().queue_cards().front()->findChild<QPushButton *>(QStringLiteral("ClashMinusButton"));
        // The button must be a new one, not the one pressed. The hold belongs to the place in the
        // strip, so the new button takes over the pressed look.
        QVERIFY(under && under != minus.data());
        QVERIFY(CardScale::find(under) && CardScale::find(under)->pressed());
        // The finger lifts where no release reaches: the frame ends the hold.
        f.finger_down = false;
        f.frames(1.0 / 60);
        QVERIFY(!CardScale::find(under)->pressed());
        // The queue held two takabara and the tap on the troop card added one. The hold on the
        // minus ended before it took any of them.
        QCOMPARE(f.queued("barracks", "takabara"), 3);

        // A card freed in the middle of its tween takes the tween with it.
        QTest::mousePress(f.troop_card(QStringLiteral("takabara")), Qt::LeftButton, {}, QPoint(84, 100));
        f.training()._close_clash_training_modal();
        f.settle();
        // Long enough in real time for a press tween to have run its course, had it outlived its
        // card.
        QTest::qWait(250);
        QVERIFY(!f.root());
    }

    void the_wheel_turns_the_strip_sideways_from_its_head() {
        // A phone's width, so that twelve cards do not fit and the strip can scroll.
        ModalFixture f(false, QSize(412, 915));
        f.set_level("barracks", 1);
        TrainingQueue entries;
        for (int i = 0; i < 12; ++i)
            entries.push_back(entry(i % 2 ? "spearman" : "takabara", 1));
        f.queue("barracks", entries);
        f.open_shown("barracks");
        auto *strip = f.root()->findChild<QScrollArea *>(QStringLiteral("ClashQueueStrip"));
        QScrollBar *bar = strip->horizontalScrollBar();
        // Without room to scroll, the comparisons below would hold for a strip that does nothing.
        QVERIFY(bar->maximum() > 0);
        // The head sits at the right end, in sight.
        QCOMPARE(bar->value(), bar->maximum());
        // Sends a turn of the vertical wheel to the middle of the strip. The angle is in eighths
        // of a degree, so 120 is one notch of a common mouse wheel; the pixel delta is left empty.
        const auto turn = [&](int angle) {
            const QPoint centre = strip->viewport()->rect().center();
            QWheelEvent wheel(QPointF(centre), QPointF(strip->viewport()->mapToGlobal(centre)), QPoint(),
                              QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(strip->viewport(), &wheel);
        };
        turn(-120);
        QCOMPARE(bar->value(), bar->maximum() - 40);
        // Half a notch moves nothing but is remembered. The second half completes 120 and gives
        // the next step of 40 pixels, so finely stepped wheels work too.
        turn(-60);
        QCOMPARE(bar->value(), bar->maximum() - 40);
        turn(-60);
        QCOMPARE(bar->value(), bar->maximum() - 80);
        turn(120);
        QCOMPARE(bar->value(), bar->maximum() - 40);
        // A new entry at the tail leaves the head where it was on screen.
        f.afford("takabara", 1);
        // The queue ends with a spearman (i = 11), so the takabara cannot join the last entry and
        // adds a card. The strip grows at its left end and its maximum with it, so keeping the
        // head in place means keeping the distance from the maximum, not the value.
        QVERIFY(f.training()._clash_recruit_one_unit(QStringLiteral("takabara")));
        f.settle();
        QCOMPARE(bar->value(), bar->maximum() - 40);
    }

    void closing_frees_the_modal_and_sends_what_is_pending() {
        ModalFixture f(true);
        f.set_level("barracks", 1);
        f.afford("takabara", 2);
        f.open_modal("barracks");
        f.server.clear_requests();
        // The unit is recruited without a release, so nothing but the closing is there to send it.
        f.training()._clash_recruit_one_unit(QStringLiteral("takabara"));
        f.training()._close_clash_training_modal();
        // The main screen's pointer is cleared by the time the call returns, so a new modal could
        // be opened at once, while the request still goes out afterwards.
        QVERIFY(!f.main->modals.clash_training_modal);
        QTRY_COMPARE(f.sent("/api/v1/village/train").size(), 1);
    }
};

// The fixtures build whole main screens and send mouse and wheel events, all of which need the
// application object that QTEST_MAIN sets up first.
QTEST_MAIN(TestClashTrainingModal)
#include "test_clash_training_modal.moc"
