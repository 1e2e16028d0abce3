// The events hub's order and view: which event is featured, the ended
// events after the others, the count pill, the standing and progress of a
// card and its reward chips.
#include "fixture_hub.h"

#include "commerce/EventHubOrder.h"
#include "kit/TextureRect.h"

#include <QProgressBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The server clock of the cases: 2026-09-08 20:30 UTC.
const double NOW = utc(2026, 9, 8, 20, 30);

// Builds the event from JSON as the server would send it. A null end leaves the "end_at" key out,
// which stands for an event without an end.
LiveOpsEvent make_event(const QString &id, const char *template_name, const char *start, const char *end) {
    Json json{{"event_id", id.toStdString()}, {"template", template_name}, {"start_at", start}};
    if (end)
        json["end_at"] = end;
    return LiveOpsEvent(json);
}

// Orders the events at the fixed NOW and gives back their ids, so a case can state its result as a
// short list.
QStringList order_of(const std::vector<LiveOpsEvent> &events) {
    QStringList ids;
    for (const LiveOpsEvent &e : event_hub_order(events, NOW))
        ids << e.event_id();
    return ids;
}

} // namespace

// The first slot checks the pure ordering against the fixed clock. The others build widgets,
// either one view or card alone or the whole hub on a phone-sized window, and read the texts and
// clicks back.
class TestEventHubView : public QObject {
    Q_OBJECT
  private slots:
    void the_order_features_upcoming_then_leaderboards_then_the_soonest() {
        // Seen from NOW, "past" is a week gone, "soon" is 3.5 hours ahead (12,600 s) and "later" a
        // little over 11 days ahead (963,000 s).
        const char *past = "2026-09-01T00:00:00Z";
        const char *soon = "2026-09-09T00:00:00Z";
        const char *later = "2026-09-20T00:00:00Z";
        struct Case {
            const char *what;
            std::vector<LiveOpsEvent> events;
            QStringList order;
        };
        // An event without an end ranks as if 999,999 s were left. An end on 30 September is
        // 1,827,000 s away and so comes after it, while "soon" with 12,600 s comes before. The
        // events marked "later" elsewhere have 963,000 s left, which would fall before it, hence
        // the further date in that row. The last row needs a stable sort, as nothing but the input
        // order separates its events.
        const Case cases[] = {
            {"upcoming before a running leaderboard",
             {make_event("lb", "LEADERBOARD", past, later), make_event("up", "MILESTONE", soon, later)},
             {"up", "lb"}},
            {"of two upcoming the sooner start",
             {make_event("late", "MILESTONE", later, "2026-09-30T00:00:00Z"),
              make_event("early", "MILESTONE", soon, "2026-09-30T00:00:00Z")},
             {"early", "late"}},
            {"leaderboards first even when they end later",
             {make_event("task", "TASK_LIST", past, soon), make_event("lb", "LEADERBOARD", past, later)},
             {"lb", "task"}},
            {"of two running alike the sooner end; no end counts 999999 s",
             {make_event("never", "MILESTONE", past, nullptr),
              make_event("later", "MILESTONE", past, "2026-09-30T00:00:00Z"),
              make_event("soon", "MILESTONE", past, soon)},
             {"soon", "never", "later"}},
            {"ended events after every other, even leaderboards and upcoming",
             {make_event("ended_lb", "LEADERBOARD", past, "2026-09-05T00:00:00Z"),
              make_event("ended", "MILESTONE", past, "2026-09-02T00:00:00Z"),
              make_event("run", "MILESTONE", past, later), make_event("up", "TASK_LIST", soon, later)},
             {"up", "run", "ended_lb", "ended"}},
            {"equal events keep their order",
             {make_event("a", "MILESTONE", past, soon), make_event("b", "MILESTONE", past, soon),
              make_event("c", "MILESTONE", past, soon)},
             {"a", "b", "c"}},
        };
        // The case's description is the failure message, so a failing row can be told from the
        // others.
        for (const Case &c : cases)
            QVERIFY2(order_of(c.events) == c.order, c.what);
    }

    void one_event_is_banner_and_card_and_the_card_shows_its_standing() {
        HubFixture hub;
        LiveOpsUI &ui = *hub.main->liveops.liveops_ui;
        QWidget body;
        auto *column = new QVBoxLayout(&body);
        // The event has no title and no end, and its progress of 25 lies beyond the target of 20,
        // so one card covers these fallbacks together.
        const std::vector<LiveOpsEvent> one{LiveOpsEvent(json_of(R"({"event_id":"m1","template":"MILESTONE",
            "start_at":"2026-09-01T00:00:00Z","objective":{"target":20},"progress":{"progress":25},
            "rewards":[{"type":"GOLD","amount":1500},{"type":"Wood","amount":20}]})"))};
        QStringList opened;
        ui.build_event_hub_view(
            column, one, [&](const LiveOpsEvent &e) { opened << e.event_id(); }, [](const QString &) {});
        // With a single event the banner doesn't take it away from the list: it appears once in
        // each.
        QCOMPARE(body.findChildren<QFrame *>(QStringLiteral("FeaturedHeroBanner")).size(), 1);
        QCOMPARE(body.findChildren<QFrame *>(QStringLiteral("EventHubCard")).size(), 1);
        const QStringList shown = HubFixture::texts(&body);
        QVERIFY(shown.contains("1 رویداد در دسترس"));
        QVERIFY(shown.contains("نبرد حماسی پادشاهی"));
        // Without a title the card falls back to the event's id.
        QCOMPARE(body.findChild<QLabel *>(QStringLiteral("CardTitle"))->text(), QStringLiteral("m1"));
        // The text shows the true count even beyond the target, while the bar stops at its end.
        // QProgressBar ignores a value outside its range, so the view has to cap the value before
        // setting it.
        QVERIFY(shown.contains("پیشرفت: 25 / 20"));
        auto *bar = body.findChild<QProgressBar *>(QStringLiteral("CardProgress"));
        QCOMPARE(bar->value(), bar->maximum());
        // Gold has no picture: the gift glyph; wood its icon.
        QVERIFY(shown.contains("🎁"));
        // Amounts are grouped in thousands: 1500 reads 1,500.
        QVERIFY(shown.contains("1,500"));
        auto *chips = body.findChild<QWidget *>(QStringLiteral("CardRewards"));
        // The expected number depends on whether the wood icon is packaged: one picture if it is,
        // none if not. The reward's type is written "Wood" while the icon is looked up as "wood",
        // so the lookup must not mind case.
        QCOMPARE(chips->findChildren<TextureRect *>().size(),
                 hub.main->asset_exists(MainContext::resource_icon_path("wood")) ? 1 : 0);
        body.findChild<QPushButton *>(QStringLiteral("CardButton"))->click();
        body.findChild<QPushButton *>(QStringLiteral("BannerButton"))->click();
        // The card's button and the banner's both hand over the same event through the one
        // handler.
        QCOMPARE(opened, QStringList({"m1", "m1"}));
    }

    void a_leaderboard_card_shows_the_grouped_rank_or_none() {
        HubFixture hub;
        LiveOpsUI &ui = *hub.main->liveops.liveops_ui;
        QStringList asked;
        // Builds one card without a parent, so the unique_ptr has to delete it. The rank's text is
        // copied out before the card goes.
        const auto rank_of = [&](const char *json) {
            std::unique_ptr<QFrame> card(ui._build_event_hub_card(
                LiveOpsEvent(json_of(json)), [](const LiveOpsEvent &) {},
                [&](const QString &id) { asked << id; }));
            // The click must reach the second handler, which takes an id. The first one, for
            // opening an event, is left empty, so a wrong call would leave the id out of the list.
            card->findChild<QPushButton *>(QStringLiteral("CardButton"))->click();
            return card->findChild<QLabel *>(QStringLiteral("CardRank"))->text();
        };
        QCOMPARE(rank_of(R"({"event_id":"a","template":"LEADERBOARD","rank":1500})"),
                 QStringLiteral("رتبه فعلی شما: 1,500"));
        // A null rank reads as no rank and must not turn into rank 0.
        QCOMPARE(rank_of(R"({"event_id":"b","template":"LEADERBOARD","rank":null})"),
                 QStringLiteral("بدون رتبه"));
        QCOMPARE(asked, QStringList({"a", "b"}));
    }

    void on_a_phone_the_long_buttons_read_whole_and_the_time_pill_has_one_hourglass() {
        HubFixture hub(QSize(412, 915));
        hub.serve_events(R"([{"event_id":"m1","template":"MILESTONE","schema_version":1,"title_key":"فتح دژ",
            "start_at":"2026-09-01T00:00:00Z","end_at":"2026-09-20T00:00:00Z"}])");
        QVERIFY(hub.open_hub(QStringLiteral("EVENT")));
        // Applies the waiting layout changes now. Before that the widths can be out of date and
        // the comparison with the size hints would mean nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QWidget *modal = hub.modal();
        QList<QPushButton *> buttons = modal->findChildren<QPushButton *>(QStringLiteral("CardButton"));
        buttons << modal->findChild<QPushButton *>(QStringLiteral("BannerButton"));
        // Guards the loop below: with too few buttons found it would pass without having checked
        // much.
        QVERIFY(buttons.size() >= 3);
        for (QPushButton *button : buttons)
            QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));

        auto *pill = modal->findChild<QWidget *>(QStringLiteral("BannerTimePill"));
        // Counts over all the pill's texts joined together, so it doesn't matter whether the
        // hourglass has a label of its own or is part of the time text.
        const auto hourglasses = [pill] {
            return HubFixture::texts(pill).join(u' ').count(QStringLiteral("⏳"));
        };
        QCOMPARE(hourglasses(), 1);
        // Moves the clock on by an hour and runs the tick by hand. The tick rewrites the remaining
        // time, here to 1 day and 23 hours, and must not bring a second hourglass with it.
        hub.system_seconds += 3600;
        hub.main->liveops.liveops_ui->_on_time_tick();
        QCOMPARE(hourglasses(), 1);
        QVERIFY(HubFixture::texts(pill).contains(
            QStringLiteral("زمان باقی‌مانده: 1 روز و 23 ساعت")));
    }

    void an_empty_list_shows_only_the_empty_line() {
        HubFixture hub;
        QWidget body;
        auto *column = new QVBoxLayout(&body);
        // All the handlers are empty, which is fine here because an empty list gives no button
        // that could call them.
        hub.main->liveops.liveops_ui->build_event_hub_view(column, {}, {}, {});
        QCOMPARE(HubFixture::texts(&body), QStringList({"در حال حاضر رویداد فعالی وجود ندارد."}));
    }
};

// Runs under a QApplication, which the widgets need.
QTEST_MAIN(TestEventHubView)
#include "test_event_hub_view.moc"
