// The troop training modal on a main screen: its strip and lines, a press
// and a hold on a troop card, the minus button, and the server requests it
// sends, one at a time, with a failed one said and the live data asked for.
#include "fixture_dispatch.h"

#include "military/ClashTrainingModal.h"
#include "rules/TrainingQueueEntry.h"
#include "state/GameManager.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {

struct ModalFixture : DispatchFixture {
    using DispatchFixture::DispatchFixture;
    ClashTrainingModal &training() { return main->clash_training(); }
    void open_modal(const char *building_id) {
        main->_open_clash_training_modal(QString::fromLatin1(building_id), nullptr);
        settle();
    }
    QWidget *root() { return main->findChild<QWidget *>(QStringLiteral("ClashTrainingModal")); }
    QString line(const char *name) {
        auto *label = root()->findChild<QLabel *>(QLatin1StringView(name));
        return label ? label->text() : QString();
    }
    QPushButton *troop_card(const QString &unit_id) {
        for (auto *card : root()->findChildren<QPushButton *>(QStringLiteral("ClashTroopCard")))
            if (card->property("unit_id").toString() == unit_id)
                return card;
        return nullptr;
    }
    QString lock_of(const QString &unit_id) {
        auto *cover = troop_card(unit_id)->findChild<QLabel *>(QStringLiteral("LockCover"));
        return cover ? cover->text() : QString();
    }
    void queue(const char *building_id, TrainingQueue entries) {
        village().training_queues.insert_or_assign(QString::fromLatin1(building_id),
                                                   std::make_shared<TrainingQueue>(std::move(entries)));
    }
    qint64 queued(const char *building_id, const char *unit_id) {
        const auto found = gm->get_building_training_queue(QString::fromLatin1(building_id));
        qint64 total = 0;
        if (found)
            for (const TrainingQueueEntry &entry : *found)
                if (entry.unit_id == QLatin1StringView(unit_id))
                    total += entry.quantity;
        return total;
    }
    QList<nlohmann::json> sent(const char *path) {
        QList<nlohmann::json> bodies;
        for (const RecordedRequest &request : server.requests())
            if (request.path() == path)
                bodies.append(nlohmann::json::parse(request.body.toStdString(), nullptr, false));
        return bodies;
    }
    // A finger held on a card for `seconds` at 60 frames a second.
    void hold(const QString &unit_id, double seconds) {
        training()._clash_on_troop_down(unit_id, false);
        for (int frame = 0; frame < int(std::lround(seconds * 60)); ++frame)
            training()._process_clash_training_modal(1.0 / 60);
        training()._clash_on_troop_up();
    }
    void afford(const char *unit_id, qint64 units) {
        const ResourceAmounts &cost = data.find_unit(QString::fromLatin1(unit_id))->cost;
        village().resources = {cost.wood * units, cost.clay * units, cost.iron * units, cost.food * units};
    }
};

TrainingQueueEntry entry(const char *unit_id, qint64 quantity, qint64 duration = 60'000) {
    TrainingQueueEntry row;
    row.unit_id = QString::fromLatin1(unit_id);
    row.quantity = quantity;
    row.unit_duration = duration;
    return row;
}

} // namespace

class TestClashTrainingModal : public QObject {
    Q_OBJECT
  private slots:
    void the_barracks_grid_shows_its_locks_and_an_empty_queue() {
        ModalFixture f;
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
        QVERIFY(f.message().contains(QStringLiteral("سطح 10")));
        QCOMPARE(f.queued("barracks", "war_elephant"), 0);
    }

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

    void a_hold_queues_what_the_stocks_pay_for_and_sends_it_once() {
        ModalFixture f(true);
        f.set_level("barracks", 1);
        f.afford("takabara", 5);
        f.open_modal("barracks");
        f.server.clear_requests();
        f.hold(QStringLiteral("takabara"), 2.0);
        QCOMPARE(f.queued("barracks", "takabara"), 5);
        QVERIFY(f.message().isEmpty());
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
        f.hold(QStringLiteral("takabara"), 1.0);
        QCOMPARE(f.queued("barracks", "takabara"), 11);
        QVERIFY(f.training().pending_recruits().empty());
        QCOMPARE(f.sent("/api/v1/village/train").size(), 0);
    }

    void a_cancel_waits_behind_the_train_and_names_the_entrys_own_building() {
        ModalFixture f(true);
        f.set_level("barracks", 1);
        f.set_level("stable", 1);
        f.afford("takabara", 1);
        f.queue("stable", {entry("light_cav", 1), entry("raider_cav", 2)});
        f.server.route("POST", "/api/v1/village/train", ScriptedResponse::held_until_released(200, "{}"));
        f.open_modal("CampGround");
        f.server.clear_requests();
        f.training()._clash_on_troop_down(QStringLiteral("takabara"), false);
        f.training()._clash_on_troop_up();
        QTRY_COMPARE(f.sent("/api/v1/village/train").size(), 1);
        // The combined strip: the barracks' takabara first, then the stable's two.
        f.training()._clash_cancel_queue_item(2);
        QTest::qWait(50);
        QCOMPARE(f.sent("/api/v1/village/train/cancel").size(), 0);
        f.server.release_held();
        QTRY_COMPARE(f.sent("/api/v1/village/train/cancel").size(), 1);
        const nlohmann::json body = f.sent("/api/v1/village/train/cancel").front();
        QCOMPARE(body.value("building_id", ""), "stable");
        QCOMPARE(body.value("queue_index", -1), 1);
        QCOMPARE(body.value("quantity", 0), 1);
    }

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
        f.main->refresh.online_live_refresh_in_progress = false;
        f.main->refresh.online_live_refresh_elapsed = 0.0;
        f.training()._clash_on_troop_down(QStringLiteral("takabara"), false);
        f.training()._clash_on_troop_up();
        QTRY_COMPARE(f.message(), QStringLiteral("خطای سرور (500)"));
        QCOMPARE(f.main->refresh.online_live_refresh_elapsed, 999.0);
    }

    void the_minus_button_takes_units_off_and_its_hold_follows_the_next_entry() {
        ModalFixture f;
        f.set_level("barracks", 1);
        f.queue("barracks", {entry("takabara", 2), entry("spearman", 3)});
        f.open_modal("barracks");
        f.training()._clash_on_minus_down(0);
        QCOMPARE(f.queued("barracks", "takabara"), 1);
        for (int frame = 0; frame < 240; ++frame)
            f.training()._process_clash_training_modal(1.0 / 60);
        f.training()._clash_on_minus_up();
        QCOMPARE(f.queued("barracks", "takabara"), 0);
        QCOMPARE(f.queued("barracks", "spearman"), 0);
        QCOMPARE(f.line("ClashQueueTotalCount"), QStringLiteral("تعداد کل: 0"));
    }

    void closing_frees_the_modal_and_sends_what_is_pending() {
        ModalFixture f(true);
        f.set_level("barracks", 1);
        f.afford("takabara", 2);
        f.open_modal("barracks");
        f.server.clear_requests();
        f.training()._clash_recruit_one_unit(QStringLiteral("takabara"));
        f.training()._close_clash_training_modal();
        QVERIFY(!f.main->modals.clash_training_modal);
        QTRY_COMPARE(f.sent("/api/v1/village/train").size(), 1);
    }
};

QTEST_MAIN(TestClashTrainingModal)
#include "test_clash_training_modal.moc"
