// The live-events view kit on a main screen of its own: made at start-up,
// the server clock and the event list it reads, the one countdown timer
// (when it is made, what each tick updates and drops, by day and by night),
// the tag pill, the resource chip, the gold buttons, and a main screen that
// has gone.
#include "fixture_liveops.h"
#include "tests/main/fixture_main.h"

#include "commerce/LiveOpsUI.h"
#include "kit/TextureRect.h"
#include "kit/Typography.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QtTest>

namespace {

using C = ThemeRecord::ColourRole;
using S = ThemeRecord::StyleRole;

// A live-events service without a server, on a clock the test sets.
struct Service {
    // Declared first so that it outlives the service, whose preferences file lies in this
    // directory.
    QTemporaryDir dir;
    // Unix seconds, read afresh at each clock call, so a test moves time by assigning here,
    // without telling the service.
    double system_seconds = utc(2026, 9, 8, 20, 30);
    std::unique_ptr<LiveOpsService> service;

    // The clock lambda keeps `this`, so a Service has to stay where it was built. It turns seconds
    // into milliseconds: 1.5 becomes 1500.
    Service() {
        GameEnvironment env;
        env.unix_msec = [this] { return static_cast<qint64>(system_seconds * 1000.0); };
        env.preferences_file_path = dir.filePath(QStringLiteral("account_preferences.cfg"));
        service = std::make_unique<LiveOpsService>(env, QRandomGenerator(3));
    }
    // Lends the service without giving it away; the second place, the daily missions, stays null.
    // A test declares its Service before the view kit that uses it, so the kit is destroyed first.
    LiveOpsServices services() { return {service.get(), nullptr}; }
};

// Reads the colour recorded on the control, not what is painted. A control with no recorded colour
// gives an empty optional, which fails the comparison instead of passing for some default.
std::optional<QColor> text_colour(const QWidget *control) {
    return ControlTheme::record(control).colour(C::font_color);
}

std::optional<StyleBox> panel_box(const QWidget *control) {
    return ControlTheme::record(control).style(S::panel);
}

// The expected texts and colours rest on this event's dates: the tests take it as upcoming at
// 08:30 on 7 September 2026, running on the 8th, and over by the 11th.
const LiveOpsEvent &great_battle() {
    return LiveOpsService::DEFAULT_EVENTS.front();
}

// A card on the screen holding one countdown label drawn muted, as a view
// builds it, and the pill around it.
struct Card {
    // Plain pointers into one widget tree: the frame holds the pill and the pill holds the label.
    // Deleting the frame destroys all three and leaves this Card dangling.
    QFrame *frame;
    QLabel *label;
    QFrame *pill;
};

// The label registered is the pill's own text, so one tick can be checked on both. Registration
// comes last, when the card already sits on the screen; whether it also starts the timer depends
// on the screen being shown by then.
Card add_card(Main &main, LiveOpsUI &ui, const LiveOpsEvent &event = great_battle()) {
    auto *frame = new QFrame;
    auto *column = new QVBoxLayout(frame);
    QFrame *pill = ui.create_tag_pill(QStringLiteral("فصلی"), LiveOpsUI::COLOR_DANGER);
    column->addWidget(pill);
    auto *label = pill->findChild<QLabel *>(QStringLiteral("PillText"));
    // Replaces the danger colour the pill gave its text, so the label starts from a look that the
    // first tick has to change.
    ControlTheme::set_colour(label, C::font_color, LiveOpsUI::COLOR_TEXT_MUTED);
    main.add_overlay(frame, 1100);
    ui._register_time_label(label, event, pill);
    return {frame, label, pill};
}

} // namespace

// Qt Test runs each private slot as a test of its own. Every test builds its own MainFixture ahead
// of the view kit, so no screen, clock or tracked label carries over from one test to the next.
class TestLiveOpsUI : public QObject {
    Q_OBJECT
  private slots:
    void start_up_makes_one_with_the_screen_as_back_reference() {
        MainFixture fx;
        Main &main = fx.open();
        // QVERIFY leaves the test when it fails, so the lines below may dereference the pointer.
        QVERIFY(main.liveops.liveops_ui);
        QCOMPARE(main.liveops.liveops_ui->parent(), &main);
        QCOMPARE(main.liveops.liveops_ui->main_screen(), static_cast<MainContext *>(&main));

        // The application's services are found by name beside the client.
        QObject root;
        // Parented to `root`, which is how the lookup can reach them and what deletes them at the
        // end.
        auto *service = new LiveOpsService(GameEnvironment(), QRandomGenerator(1), &root);
        auto *missions = new DailyMissionsService(&root);
        const LiveOpsServices found = LiveOpsServices::of_application(&root);
        QCOMPARE(found.live_ops.data(), service);
        QCOMPARE(found.daily_missions.data(), missions);
        QVERIFY(!LiveOpsServices::of_application(nullptr).live_ops);
    }

    void the_clock_and_the_list_are_the_services_while_the_screen_shows() {
        MainFixture fx;
        Main &main = fx.open();
        Service service;
        // The manifest puts the server at 18:00:00 while the system clock says 20:30:00, so the
        // service has to carry a difference of two and a half hours.
        service.service->_apply_manifest(
            LiveOpsManifest(json_of(R"({"server_time_utc":"2026-09-08T18:00:00Z"})")));
        LiveOpsUI ui(main, service.services());
        LiveOpsUI without(main, LiveOpsServices{});
        // Far from both of the service's times, so a value read from the wrong clock cannot match
        // by chance.
        const double system_clock = 1'700'000'000.0; // the fixture's game clock

        // Before the screen shows, the system clock and no events.
        QCOMPARE(ui._get_current_server_unix(), system_clock);
        // Without events the list is empty but the pointer is not null, so callers can loop over
        // it unchecked.
        QVERIFY(ui._get_active_events()->empty());

        main.show();
        // Only the system clock moves; the server time has to follow it from 18:00:00 to 18:00:05
        // without a new manifest.
        service.system_seconds += 5;
        QCOMPARE(ui._get_current_server_unix(), utc(2026, 9, 8, 18, 0, 5));
        // The service's own list, not a copy.
        QCOMPARE(ui._get_active_events(), service.service->active_events());
        // Counted from the server's 18:00:05. By the system clock, at 20:30:05, the hours would be
        // fewer: the tests without a manifest read 2 days and 0 hours at 20:30.
        QCOMPARE(ui._get_event_timing_info(great_battle()).text,
                 QStringLiteral("⏳ زمان باقی‌مانده: 2 روز و 2 ساعت"));

        QCOMPARE(without._get_current_server_unix(), system_clock);
        QVERIFY(without._get_active_events()->empty());
    }

    void labels_registered_before_the_screen_shows_wait_for_a_later_registration() {
        MainFixture fx;
        Main &main = fx.open();
        Service service;
        LiveOpsUI ui(main, service.services());
        const Card early = add_card(main, ui);
        QVERIFY(!ui._timer_node());

        main.show();
        fx.end_frame();
        // Neither showing the screen nor a frame makes the timer; only a registration made while
        // the screen shows does.
        QVERIFY(!ui._timer_node());
        const Card later = add_card(main, ui);
        QTimer *timer = ui._timer_node();
        QVERIFY(timer);
        // As a child of the screen the timer goes when the screen goes, so it cannot tick for a
        // screen that is no longer there.
        QCOMPARE(timer->parent(), &main);
        QCOMPARE(timer->interval(), 1000);
        QVERIFY(timer->isActive());
        add_card(main, ui);
        QCOMPARE(main.findChildren<QTimer *>(QStringLiteral("LiveOpsCountdownTimer")).size(), 1);

        // The early label was recorded all along.
        ui._on_time_tick();
        // No manifest was applied here, so the countdown runs from the service's starting time of
        // 20:30. The tick is called by hand to spare the test a second of waiting.
        const QString running = QStringLiteral("⏳ زمان باقی‌مانده: 2 روز و 0 ساعت");
        QCOMPARE(early.label->text(), running);
        QCOMPARE(later.label->text(), running);
    }

    // Three labels meet three fates: one is deleted, one is hidden during a tick, one stays. Only
    // the last may still be tracked at the end.
    void a_tick_keeps_what_is_on_screen_and_drops_the_rest() {
        MainFixture fx;
        Main &main = fx.open();
        main.show();
        Service service;
        LiveOpsUI ui(main, service.services());
        const Card first = add_card(main, ui);
        const Card hidden = add_card(main, ui);
        ui._on_time_tick();
        QCOMPARE(ui._tracked_time_nodes().size(), std::size_t(2));

        // The hub rebuilds: the old card goes, the new one registers anew.
        delete first.frame;
        const Card rebuilt = add_card(main, ui);
        // A label taken off screen for a moment is dropped for good.
        hidden.frame->hide();
        service.system_seconds += 3600;
        // This tick finds the card hidden and forgets it. The second tick, with the card visible
        // again, shows that coming back does not register it anew.
        ui._on_time_tick();
        hidden.frame->show();
        ui._on_time_tick();
        QCOMPARE(ui._tracked_time_nodes().size(), std::size_t(1));
        QCOMPARE(ui._tracked_time_nodes().front().label.data(), rebuilt.label);
        QCOMPARE(rebuilt.label->text(),
                 QStringLiteral("⏳ زمان باقی‌مانده: 1 روز و 23 ساعت"));
        // An hour behind the rebuilt label: the text is still the one from the first tick, since
        // neither later tick wrote to it.
        QCOMPARE(hidden.label->text(),
                 QStringLiteral("⏳ زمان باقی‌مانده: 2 روز و 0 ساعت"));
    }

    void the_first_tick_gives_label_and_pill_their_state_colours() {
        struct Case {
            double now;
            QColor text;
            QColor badge;
        };
        // One moment before the event, one during it and one after it. Each row gets a new screen
        // and card, so its colours come from a first tick and not from a change of state.
        for (const Case &c :
             {Case{utc(2026, 9, 7, 8, 30), LiveOpsUI::COLOR_UPCOMING_TEXT, LiveOpsUI::COLOR_UPCOMING},
              Case{utc(2026, 9, 8), LiveOpsUI::COLOR_GOLD_ACCENT, LiveOpsUI::COLOR_SUCCESS},
              Case{utc(2026, 9, 11), LiveOpsUI::COLOR_ENDED, LiveOpsUI::COLOR_ENDED}}) {
            MainFixture fx;
            Main &main = fx.open();
            main.show();
            Service service;
            service.system_seconds = c.now;
            LiveOpsUI ui(main, service.services());
            const Card card = add_card(main, ui);
            ui._on_time_tick();
            QCOMPARE(text_colour(card.label), std::optional<QColor>(c.text));
            QCOMPARE(panel_box(card.pill), std::optional<StyleBox>(LiveOpsUI::pill_style(c.badge)));
            // May be dereferenced because the comparison above has already failed the test if no
            // box is recorded.
            const QColor fill = panel_box(card.pill)->bg_color;
            // The fill is the badge colour at a quarter of each channel and nine tenths opaque, so
            // a channel of 0.8 becomes 0.2; the border keeps the full colour.
            QCOMPARE(fill,
                     Theme::rgb(c.badge.redF() * 0.25, c.badge.greenF() * 0.25, c.badge.blueF() * 0.25, 0.9));
            QCOMPARE(panel_box(card.pill)->border_color, c.badge);
        }
    }

    void at_night_a_tick_keeps_the_gold_and_day_gets_the_new_colour_back() {
        MainFixture fx;
        Main &main = fx.open();
        main.show();
        main._set_game_theme(QStringLiteral("night"));
        Service service;
        LiveOpsUI ui(main, service.services());
        const Card card = add_card(main, ui);
        // The new-control pass made the card night; the live events take
        // their own look back.
        fx.end_frame();
        // The expected value comes from the screen's own night conversion, which shows that the
        // pass did reach the card before its look is taken back.
        QCOMPARE(text_colour(card.label), std::optional<QColor>(MainContext::_night_text_color(
                                              LiveOpsUI::COLOR_TEXT_MUTED, QStringLiteral("font_color"))));
        ui.keep_gold_by_night(card.frame);
        QCOMPARE(text_colour(card.label), std::optional<QColor>(LiveOpsUI::COLOR_TEXT_MUTED));

        // The tick writes a new colour while night is on; it has to show as given, not in its
        // night version.
        ui._on_time_tick();
        QCOMPARE(text_colour(card.label), std::optional<QColor>(LiveOpsUI::COLOR_GOLD_ACCENT));
        QCOMPARE(panel_box(card.pill),
                 std::optional<StyleBox>(LiveOpsUI::pill_style(LiveOpsUI::COLOR_SUCCESS)));

        // The return to day must not bring back the muted colour the card was built with. What the
        // tick wrote at night has to count as the day look too.
        main._set_game_theme(QStringLiteral("day"));
        QCOMPARE(text_colour(card.label), std::optional<QColor>(LiveOpsUI::COLOR_GOLD_ACCENT));
        QCOMPARE(panel_box(card.pill),
                 std::optional<StyleBox>(LiveOpsUI::pill_style(LiveOpsUI::COLOR_SUCCESS)));
    }

    void a_pill_holds_its_glyph_and_text_right_to_left() {
        MainFixture fx;
        Main &main = fx.open();
        LiveOpsUI ui(main, LiveOpsServices{});

        // The pill is never put into a layout here, so the test owns it and deletes it.
        std::unique_ptr<QFrame> plain(
            ui.create_tag_pill(QStringLiteral("نظامی"), LiveOpsUI::COLOR_TAG_MILITARY));
        QCOMPARE(plain->findChildren<QLabel *>().size(), 1);
        // Without a glyph there is no icon label at all, rather than an empty one taking up room
        // in the row.
        QVERIFY(!plain->findChild<QLabel *>(QStringLiteral("PillIcon")));

        std::unique_ptr<QFrame> pill(
            ui.create_tag_pill(QStringLiteral("در جریان"), LiveOpsUI::COLOR_SUCCESS, QStringLiteral("🔥")));
        auto *icon = pill->findChild<QLabel *>(QStringLiteral("PillIcon"));
        auto *text = pill->findChild<QLabel *>(QStringLiteral("PillText"));
        QVERIFY(icon && text);
        QCOMPARE(icon->text(), QStringLiteral("🔥"));
        auto *row = qobject_cast<QHBoxLayout *>(pill->layout());
        // In this direction item 0 stands at the right edge, so the glyph comes first for a
        // right-to-left reader and the text follows on its left.
        QCOMPARE(row->direction(), QBoxLayout::RightToLeft);
        QCOMPARE(row->itemAt(0)->widget(), icon);
        QCOMPARE(row->itemAt(1)->widget(), text);
        QCOMPARE(text_colour(text), std::optional<QColor>(LiveOpsUI::COLOR_SUCCESS));
        QCOMPARE(text->font().pixelSize(), 13);
        QCOMPARE(icon->font().pixelSize(), 13);
        QCOMPARE(text->font().weight(), QFont::DemiBold);
        // Plain text keeps Qt from reading markup in a label; a tag such as <b> would show as
        // typed.
        QCOMPARE(text->textFormat(), Qt::PlainText);
        QCOMPARE(panel_box(pill.get()),
                 std::optional<StyleBox>(LiveOpsUI::pill_style(LiveOpsUI::COLOR_SUCCESS)));
    }

    void a_chip_shows_its_picture_or_the_glyph() {
        MainFixture fx;
        // Only paths in the resource folder count as existing, which makes "Assets/UI/none.png" a
        // missing picture. Set before the screen opens.
        fx.assets = [](const QString &path) { return path.startsWith(u"Assets/Images/Map/Resources/"); };
        Main &main = fx.open();
        LiveOpsUI ui(main, LiveOpsServices{});
        struct Case {
            QString path;
            QString glyph; // empty: the default
            QString shown; // the glyph shown, empty for the picture
        };
        const QString wood = LiveOpsUI::reward_icon_path(QStringLiteral("WOOD"));
        QCOMPARE(wood, QStringLiteral("Assets/Images/Map/Resources/Wood.png"));
        // A name without a picture gives an empty path, which the chip answers with its glyph.
        QCOMPARE(LiveOpsUI::reward_icon_path(QStringLiteral("gold")), QString());
        for (const Case &c :
             {Case{wood, {}, {}}, Case{QStringLiteral("Assets/UI/none.png"), {}, QStringLiteral("🪙")},
              Case{{}, {}, QStringLiteral("🪙")}, Case{{}, QStringLiteral("⚔"), QStringLiteral("⚔")}}) {
            // An empty glyph leaves the argument out, so the default applies; passing the empty
            // string on would replace that default.
            std::unique_ptr<QFrame> chip(
                c.glyph.isEmpty() ? ui.create_resource_token_chip(c.path, QStringLiteral("10,000"))
                                  : ui.create_resource_token_chip(c.path, QStringLiteral("10,000"), c.glyph));
            const QList<QLabel *> labels = chip->findChildren<QLabel *>();
            auto *picture = chip->findChild<TextureRect *>();
            QCOMPARE(picture != nullptr, c.shown.isEmpty());
            if (picture)
                QCOMPARE(picture->size(), QSize(18, 18));
            // The picture is not a QLabel, so a chip with one has the amount as its only label;
            // with a glyph there are two, the amount last.
            QCOMPARE(labels.size(), c.shown.isEmpty() ? 1 : 2);
            if (!c.shown.isEmpty())
                QCOMPARE(labels.front()->text(), c.shown);
            QCOMPARE(labels.back()->text(), QStringLiteral("10,000"));
            QCOMPARE(text_colour(labels.back()), std::optional<QColor>(LiveOpsUI::COLOR_TEXT_LIGHT));
        }
    }

    void gold_buttons_have_four_states_in_two_variants() {
        MainFixture fx;
        Main &main = fx.open();
        LiveOpsUI ui(main, LiveOpsServices{});
        QPushButton primary(QStringLiteral("دریافت"));
        QPushButton secondary(QStringLiteral("بستن"));
        ui.apply_gold_button_style(&primary, true);
        ui.apply_gold_button_style(&secondary, false);
        for (QPushButton *button : {&primary, &secondary}) {
            const ThemeRecord record = ControlTheme::record(button);
            QVERIFY(record.style(S::normal) && record.style(S::hover) && record.style(S::pressed) &&
                    record.style(S::disabled));
            // Keyboard focus looks just like hovering, so only the other four fills have to differ
            // from one another.
            QCOMPARE(record.style(S::focus), record.style(S::hover));
            const QList<QColor> fills{record.style(S::normal)->bg_color, record.style(S::hover)->bg_color,
                                      record.style(S::pressed)->bg_color,
                                      record.style(S::disabled)->bg_color};
            // A fill counted exactly once has no twin in the list, so the four states can be told
            // apart by colour alone.
            for (qsizetype i = 0; i < fills.size(); ++i)
                QCOMPARE(fills.count(fills[i]), qsizetype(1));
            QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
            QCOMPARE(button->font().weight(), QFont::DemiBold);
            QVERIFY(record.colour(C::font_disabled_color) != record.colour(C::font_color));
        }
        // Dark text on gold, light text on brown.
        QVERIFY(ControlTheme::record(&primary).colour(C::font_color)->lightnessF() < 0.2);
        QCOMPARE(ControlTheme::record(&secondary).colour(C::font_color),
                 std::optional<QColor>(LiveOpsUI::COLOR_TEXT_LIGHT));
    }

    void with_the_main_screen_gone_everything_still_builds_without_fonts_or_timer() {
        MainFixture fx;
        fx.open();
        Service service;
        auto ui = std::make_unique<LiveOpsUI>(*fx.main, service.services());
        // The view kit outlives its screen here, so its reference back has to turn null by itself.
        fx.main.reset();

        QVERIFY(!ui->main_screen());
        std::unique_ptr<QFrame> pill(
            ui->create_tag_pill(QStringLiteral("رویداد"), LiveOpsUI::COLOR_GOLD_BRIGHT));
        auto *text = pill->findChild<QLabel *>(QStringLiteral("PillText"));
        QCOMPARE(text->font().pixelSize(), 13);
        // The pixel size does not depend on the screen, but the semi-bold font does: without a
        // screen the text falls back to another weight.
        QVERIFY(text->font().weight() != QFont::DemiBold);
        QLabel label;
        // No pill is passed, as for a countdown that stands alone. With the screen gone,
        // registering must not start a timer.
        ui->_register_time_label(&label, great_battle());
        QVERIFY(!ui->_timer_node());
        // The clock of the screen's environment still stands in.
        QCOMPARE(ui->_get_current_server_unix(), 1'700'000'000.0);
        // The service is still alive and has events; the list is empty because no screen is
        // showing.
        QVERIFY(ui->_get_active_events()->empty());
        // Nothing to compare: the tick only has to return without touching the screen that is
        // gone.
        ui->_on_time_tick();
    }
};

// Makes the application object that widgets need and runs the slots. The moc include below is
// needed because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLiveOpsUI)
#include "test_liveops_ui.moc"
