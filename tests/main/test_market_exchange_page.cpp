/*
 * Drives the exchange tab through its widgets and compares what they show with figures worked out
 * by hand. Each test builds its own MarketFixture, sets the village stock or the fake server's
 * answer, and only then calls open_page(), because the tab takes its limits and rates as it opens.
 * From there a test moves the slider or a resource list, reads the labels, and may press the
 * exchange button. A successful exchange rebuilds the section at the end of the frame, so tests
 * call end_frame() and look the widgets up again by name. Signed-in tests also check the request
 * sent and which figures come from the server.
 */
#include "fixture_market.h"
#include "fixture_summary.h"

#include "kit/LayerHost.h"
#include "kit/MobileScroll.h"
#include "tests/support/TaskRunner.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;

const QString INVALID_CHOICE = QStringLiteral("انتخاب منابع معتبر نیست.");

// The facts of the rate and pressure lines, right to left.
QStringList rate_line(const char *rate, const char *received) {
    // Both figures arrive as finished text, so a test states the exact rounding it expects:
    // rate_line("0.9", "1") is what two units at 0.9 should show.
    return {QStringLiteral("نرخ فعلی: ۱ واحد = %1 واحد").arg(QLatin1StringView(rate)),
            QStringLiteral("دریافتی: %1").arg(QLatin1StringView(received))};
}

QStringList pressure_line(const QString &word, const char *space) {
    // The middle fact is the same for every route. Only the pressure word and the free space vary.
    return {QStringLiteral("فشار مسیر: %1").arg(word), QStringLiteral("بازیابی خودکار طی ۱۲ ساعت"),
            QStringLiteral("فضای مقصد: %1").arg(QLatin1StringView(space))};
}

QByteArray market_answer(const char *market_fields, const char *village = "{}") {
    // The fields are spliced in as raw JSON without outer braces, and a comma follows them, so
    // market_fields must hold at least one pair. Passing "liquidity": 500 gives {"liquidity": 500,
    // "village": {}}.
    return QByteArrayLiteral("{") + market_fields + QByteArrayLiteral(", \"village\": ") + village +
           QByteArrayLiteral("}");
}

} // namespace

// The market page's frame and its exchange tab, signed out on the local
// rules and signed in against a fake server.
class TestMarketExchangePage : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs a slot ending in _data first and then calls the slot of the same name once per
    // row. The sizes show a panel of at most 760 by 650 that leaves 24 free across and 36 down:
    // 412 - 24 = 388 on the phone, 500 - 36 = 464 on the short screen.
    void the_frame_fits_the_screen_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("panel");
        QTest::newRow("phone") << QSize(412, 915) << QSize(388, 650);
        QTest::newRow("desktop") << QSize(1280, 720) << QSize(760, 650);
        QTest::newRow("short") << QSize(1280, 500) << QSize(760, 464);
    }
    void the_frame_fits_the_screen() {
        QFETCH(QSize, screen);
        QFETCH(QSize, panel);
        MarketFixture f(false, screen);
        f.open_page();
        ModalBackdrop *modal = f.modal();
        QVERIFY(modal);
        QCOMPARE(modal->objectName(), QStringLiteral("MarketTradeModal"));
        QCOMPARE(LayerHost::layer_of(modal), LayerHost::BUILDING_PAGES);
        // The backdrop covers the whole screen, not just the panel, which is what lets it receive
        // presses beside the panel.
        QCOMPARE(modal->size(), screen);
        QWidget *frame_panel = modal->findChild<QWidget *>(QStringLiteral("Panel"));
        QCOMPARE(frame_panel->size(), panel);
        // Centred with integer division: the phone row gives (412 - 388) / 2 = 12 and (915 - 650)
        // / 2 = 132.
        QCOMPARE(frame_panel->pos(),
                 QPoint((screen.width() - panel.width()) / 2, (screen.height() - panel.height()) / 2));
        auto *scroll = modal->findChild<QScrollArea *>(QStringLiteral("Scroll"));
        QCOMPARE(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(MobileScroll::scroll_deadzone(scroll), 8);
        // The gold panel shows between the rows: the scroll body paints no ground.
        QVERIFY(!scroll->widget()->autoFillBackground());
        // The viewport is a widget of its own behind the scrolled body, so either of the two could
        // hide the panel by itself. Both have to stay unfilled.
        QVERIFY(!scroll->viewport()->autoFillBackground());
    }

    void opening_again_leaves_one_page_on_the_exchange_tab() {
        MarketFixture f;
        f.open_page();
        // A QPointer turns null when its object is deleted, so it can prove the first page is gone
        // without touching freed memory.
        QPointer<QWidget> first = f.modal();
        // Leaves the default tab on purpose. Otherwise the later check for "exchange" would also
        // pass if the second opening kept the old mode.
        f.page()._set_market_trade_mode(QStringLiteral("merchant"));
        QVERIFY(!f.find<QSlider>("AmountSlider"));
        f.open_page();
        // Carries out pending deletions, so the count below sees only pages that are meant to
        // stay.
        f.flush_deletes();
        QVERIFY(!first);
        QCOMPARE(f.main->findChildren<ModalBackdrop *>(QStringLiteral("MarketTradeModal")).size(), 1);
        QCOMPARE(f.page().market_trade_mode(), QStringLiteral("exchange"));
        QVERIFY(f.find<QSlider>("AmountSlider"));
    }

    void a_press_outside_the_panel_closes_the_page_and_blocks_touches() {
        MarketFixture f;
        f.open_page();
        QPointer<QWidget> modal = f.modal();
        // Read before the click and compared exactly afterwards, so the test relies on this clock
        // standing still while the click is handled.
        const qint64 now = f.main->monotonic_msec();
        // A point in the corner of the backdrop, which the centred panel does not reach.
        QTest::mouseClick(modal, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!f.page().is_open());
        QVERIFY(!f.main->modals.market_trade_modal);
        QCOMPARE(f.main->touch_block_until_msec, now + 260);
        f.flush_deletes();
        QVERIFY(!modal);
        // Closing again is harmless, and so is a rebuild of a closed page.
        f.page()._close_market_trade_page();
        // Neither call is followed by a check. The test passes as long as both return normally
        // with no page open.
        f.page()._build_market_trade_body();
    }

    void the_close_button_closes_the_page() {
        MarketFixture f;
        f.open_page();
        f.modal()->findChild<QPushButton *>(QStringLiteral("CloseButton"))->click();
        QVERIFY(!f.page().is_open());
    }

    void the_arrow_points_from_the_given_resource_to_the_wanted_one() {
        MarketFixture f(false, QSize(412, 915));
        f.main->show();
        // Positions are compared below, so the window has to be on screen and laid out first.
        // Before that the x values could still be defaults.
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.open_page();
        QWidget *given = f.find<QWidget>("GivenResource");
        QWidget *wanted = f.find<QWidget>("WantedResource");
        auto *arrow = f.find<QLabel>("Arrow");
        QCOMPARE(arrow->text(), QStringLiteral("<"));
        // The given list stands right, and "<" is not mirrored by the
        // right-to-left text pass, so it points left at the wanted one.
        QVERIFY(given->x() > arrow->x());
        QVERIFY(arrow->x() > wanted->x());
        QCOMPARE(arrow->layoutDirection(), Qt::LeftToRight);
    }

    // Only whole units can be traded, so stock is cut and not rounded: 15.9 wood gives a maximum
    // of 15. Rounding to 16 would offer wood the village does not have. Only the text is
    // shortened: 1234 stays the real maximum while the label says 1.2k.
    void the_slider_follows_the_stock_data() {
        QTest::addColumn<double>("wood");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("amount_line");
        QTest::newRow("below one") << 0.6 << 0 << QStringLiteral("0 / 0");
        QTest::newRow("a fraction is cut") << 15.9 << 15 << QStringLiteral("0 / 15");
        QTest::newRow("thousands are short") << 1234.0 << 1234 << QStringLiteral("0 / 1.2k");
    }
    void the_slider_follows_the_stock() {
        QFETCH(double, wood);
        QFETCH(int, maximum);
        QFETCH(QString, amount_line);
        MarketFixture f;
        f.village().resources.wood = wood;
        f.open_page();
        auto *slider = f.find<QSlider>("AmountSlider");
        QCOMPARE(slider->maximum(), maximum);
        QCOMPARE(slider->value(), 0);
        QCOMPARE(f.text("AmountLabel"), amount_line);
        QVERIFY(!f.find<QPushButton>("ExchangeButton")->isEnabled());
        // Beyond the stock the slider stops at it.
        slider->setValue(maximum + 50);
        // QSlider limits setValue() to its range, so asking for 15 + 50 = 65 leaves 15. With less
        // than one unit in stock the range is 0 to 0 and the value cannot move.
        QCOMPARE(slider->value(), maximum);
        // Two is the smallest amount that yields anything at the local rate of 0.9: one unit gives
        // 0.9, cut to 0, and two give 1.8, cut to 1.
        QCOMPARE(f.find<QPushButton>("ExchangeButton")->isEnabled(), maximum >= 2);
    }

    void a_finger_drags_the_amount_along_the_slider() {
        // On this short screen the panel is only 464 high. The slider lies inside a list that also
        // reacts to drags, and the test makes sure the finger moves the slider and leaves the list
        // where it was.
        MarketFixture f(false, QSize(1280, 500));
        f.village().resources = {9000, 100, 100, 100};
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.open_page();
        auto *slider = f.find<QSlider>("AmountSlider");
        auto *scroll = f.modal()->findChild<QScrollArea *>(QStringLiteral("Scroll"));
        QCOMPARE(slider->maximum(), 9000);
        QScrollBar *list = scroll->verticalScrollBar();
        const int top = list->value();
        static QPointingDevice *finger = QTest::createTouchDevice();
        QWidget *screen = f.main.get();

        // From the groove to past the end that is the whole stock.
        const int middle = slider->height() / 2;
        // A horizontal QSlider has its maximum on the left when exactly one of right-to-left
        // layout and inverted appearance is set. If both are set they cancel out.
        const bool mirrored = slider->isRightToLeft() != slider->invertedAppearance();
        const QPoint from = slider->mapTo(screen, QPoint(slider->width() / 3, middle));
        // Ends 4 pixels beyond the maximum's edge, so the value must stop at the full stock. The
        // finger also drifts 6 pixels down, which stays under the list's deadzone of 8.
        const QPoint end = slider->mapTo(screen, QPoint(mirrored ? -4 : slider->width() + 4, middle + 6));
        // Each touch sequence is a temporary that sends its event when the statement ends. Joining
        // these lines into one chain would change how the steps are delivered.
        QTest::touchEvent(screen, finger).press(0, from, screen);
        QTest::touchEvent(screen, finger).move(0, from + (end - from) / 3, screen);
        // Checked in the middle of the drag as well, since a list that scrolled and came back
        // would pass a check made only at the end.
        QCOMPARE(list->value(), top);
        QTest::touchEvent(screen, finger).move(0, end, screen);
        QTest::touchEvent(screen, finger).release(0, end, screen);
        QCOMPARE(slider->value(), 9000);
        QCOMPARE(f.text("AmountLabel"), QStringLiteral("9k / 9k"));
        QVERIFY(f.find<QPushButton>("ExchangeButton")->isEnabled());
        QCOMPARE(list->value(), top);
    }

    // The rate and pressure lines break between their facts, never inside one.
    void the_lines_break_between_their_facts_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("phone") << QSize(412, 915) << true;
        QTest::newRow("full HD") << QSize(1920, 1080) << false;
    }
    void the_lines_break_between_their_facts() {
        QFETCH(QSize, screen);
        QFETCH(bool, wraps);
        MarketFixture f(false, screen);
        f.village().resources = {12345, 100, 100, 100};
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.open_page();
        // 12000 units at 0.9 give 10800, so the facts are measured with long figures and not with
        // zeros.
        f.find<QSlider>("AmountSlider")->setValue(12000);
        f.end_frame();
        // Lets waiting layout events run, so the rows are measured in their final positions.
        QCoreApplication::processEvents();
        const SummaryLayout pressure = summary_layout(f.find<SummaryRow>("PressureLabel"));
        // An empty fault means the layout check found nothing wrong. Otherwise its text becomes
        // the failure message.
        QVERIFY2(pressure.fault.isEmpty(), qPrintable(pressure.fault));
        QCOMPARE(pressure.lines > 1, wraps);
        // Only the fault counts for this row. How many lines it takes is left open, unlike the
        // pressure row above.
        const SummaryLayout rate = summary_layout(f.find<SummaryRow>("RateLabel"));
        QVERIFY2(rate.fault.isEmpty(), qPrintable(rate.fault));
    }

    void the_figures_follow_the_route() {
        MarketFixture f;
        f.village().resources = {500, 100, 100, 100};
        f.open_page();
        auto *slider = f.find<QSlider>("AmountSlider");
        auto *button = f.find<QPushButton>("ExchangeButton");
        auto *wanted = f.find<QComboBox>("WantedResource");
        QCOMPARE(MarketPage::_selected_market_resource(f.find<QComboBox>("GivenResource")),
                 QStringLiteral("wood"));
        QCOMPARE(MarketPage::_selected_market_resource(wanted), QStringLiteral("clay"));
        QCOMPARE(f.items("RateLabel"), rate_line("0.9", "0"));
        // The free space is the destination's capacity less its stock. With 100 clay in store, 900
        // means this village's store holds 1000.
        QCOMPARE(f.items("PressureLabel"), pressure_line(QStringLiteral("کم"), "900"));

        // One unit at 0.9 would receive nothing: the button stays off.
        slider->setValue(1);
        QCOMPARE(f.items("RateLabel"), rate_line("0.9", "0"));
        QVERIFY(!button->isEnabled());
        slider->setValue(2);
        // 2 × 0.9 = 1.8 is cut to 1, and a received amount of at least one turns the button on.
        QCOMPARE(f.items("RateLabel"), rate_line("0.9", "1"));
        QVERIFY(button->isEnabled());

        // The same resource on both sides has no rate.
        wanted->setCurrentIndex(0);
        QCOMPARE(f.items("RateLabel"), rate_line("0.0", "0"));
        QVERIFY(!button->isEnabled());
        // A missing list yields an empty string, so a caller may pass the result of a failed
        // lookup.
        QCOMPARE(MarketPage::_selected_market_resource(nullptr), QString());
    }

    void the_free_space_never_shows_below_zero() {
        MarketFixture f;
        // 5000 clay is far beyond the 1000 the store holds, so a plain subtraction would show
        // -4000.
        f.village().resources = {500, 5000, 100, 100};
        f.open_page();
        QCOMPARE(f.items("PressureLabel"), pressure_line(QStringLiteral("کم"), "0"));
        f.find<QSlider>("AmountSlider")->setValue(100);
        // The page lets the exchange say no.
        QVERIFY(f.find<QPushButton>("ExchangeButton")->isEnabled());
        f.click("ExchangeButton");
        QCOMPARE(f.message(), QStringLiteral("ظرفیت انبار مقصد کافی نیست."));
        // A refused exchange must not take the payment: the wood is still all there.
        QCOMPARE(f.village().resources.wood, 500.0);
        QCOMPARE(f.find<QSlider>("AmountSlider")->value(), 100);
    }

    void a_pressure_at_the_liquidity_fills_the_bar() {
        MarketFixture f;
        // The pressure record is optional and starts out empty here, so it has to be created
        // before a route can be written into it.
        f.village().market_route_pressure.emplace();
        (*f.village().market_route_pressure)[QStringLiteral("wood_to_clay")] =
            RoutePressure{10000.0, f.gm->game_now_msec()};
        (*f.village().market_route_pressure)[QStringLiteral("wood_to_iron")] =
            RoutePressure{2500.0, f.gm->game_now_msec()};
        f.open_page();
        QCOMPARE(f.find<QProgressBar>("PressureBar")->value(), 100);
        QCOMPARE(f.items("PressureLabel").value(0), QStringLiteral("فشار مسیر: زیاد"));
        // Index 2 is iron, which selects the second route. Its 2500 against a liquidity of 10000
        // gives 25 percent and the middle word, while the full 10000 gave 100 and the high one.
        f.find<QComboBox>("WantedResource")->setCurrentIndex(2);
        QCOMPARE(f.find<QProgressBar>("PressureBar")->value(), 25);
        QCOMPARE(f.items("PressureLabel").value(0), QStringLiteral("فشار مسیر: متوسط"));
    }

    void a_local_exchange_starts_the_section_again() {
        MarketFixture f;
        f.village().resources = {500, 100, 100, 100};
        f.open_page();
        f.find<QComboBox>("WantedResource")->setCurrentIndex(2);
        f.find<QSlider>("AmountSlider")->setValue(100);
        f.click("ExchangeButton");
        // 100 wood × 0.9 = 90 iron, so the stocks must become 500 - 100 = 400 and 100 + 90 = 190.
        QCOMPARE(f.message(), QStringLiteral("90 واحد منبع دریافت شد."));
        QCOMPARE(f.village().resources.wood, 400.0);
        QCOMPARE(f.village().resources.iron, 190.0);
        // The old section stays until the end of the frame.
        QCOMPARE(f.find<QSlider>("AmountSlider")->value(), 100);
        // The rebuild replaces the widgets, so pointers taken earlier must not be used after this
        // call. The new section takes its maximum from the 400 wood left and goes back to clay as
        // the wanted resource.
        f.end_frame();
        QCOMPARE(f.find<QSlider>("AmountSlider")->value(), 0);
        QCOMPARE(f.find<QSlider>("AmountSlider")->maximum(), 400);
        QCOMPARE(MarketPage::_selected_market_resource(f.find<QComboBox>("WantedResource")),
                 QStringLiteral("clay"));
        QCOMPARE(f.page().market_trade_mode(), QStringLiteral("exchange"));
    }

    void signed_in_the_page_opens_on_the_market_answer() {
        MarketFixture f(true);
        QVERIFY(f.client->is_authenticated());
        f.village().resources = {500, 100, 100, 100};
        // The route must be in place before open_page(), because opening the page is what sends
        // this request. A pressure of 120 against a liquidity of 100 would be 120 percent, so the
        // bar has to stop at 100.
        f.server.route(
            "GET", "/api/v1/market",
            ScriptedResponse::json(200, market_answer(R"("liquidity": 100, "rates": {"wood_to_clay": 0.5},
                           "pressures": {"wood_to_clay": 120})")));
        f.open_page();
        QCOMPARE(f.server.last_request().path(), QByteArray("/api/v1/market"));
        QCOMPARE(f.items("RateLabel"), rate_line("0.5", "0"));
        QCOMPARE(f.find<QProgressBar>("PressureBar")->value(), 100);
        QCOMPARE(f.items("PressureLabel").value(0), QStringLiteral("فشار مسیر: زیاد"));
        // The same resource has no route in the server's rates either.
        f.find<QComboBox>("WantedResource")->setCurrentIndex(0);
        QCOMPARE(f.items("RateLabel"), rate_line("0.0", "0"));
    }

    void signed_in_a_failed_refresh_opens_on_the_local_rules() {
        MarketFixture f(true);
        f.village().resources = {500, 100, 100, 100};
        f.server.route("GET", "/api/v1/market", ScriptedResponse::json(500, R"({"detail": "down"})"));
        f.open_page();
        QVERIFY(f.page().is_open());
        // The failure is silent: the page opens with no message, and 0.9 is the local rate, not
        // one from the server.
        QCOMPARE(f.message(), QString());
        QCOMPARE(f.items("RateLabel"), rate_line("0.9", "0"));
        QCOMPARE(f.find<QProgressBar>("PressureBar")->value(), 0);
    }

    void signed_in_an_exchange_is_the_servers() {
        MarketFixture f(true);
        f.village().resources = {500, 100, 100, 100};
        f.server.route("GET", "/api/v1/market",
                       ScriptedResponse::json(200, market_answer(R"("rates": {"wood_to_clay": 0.8})")));
        f.open_page();
        f.find<QSlider>("AmountSlider")->setValue(100);
        auto *button = f.find<QPushButton>("ExchangeButton");
        QVERIFY(button->isEnabled());

        // Holding the answer back keeps the exchange in flight until release_held(), which gives
        // the test time to press the button again.
        f.server.enqueue(ScriptedResponse::held_until_released(
            200, R"({"market": {"rates": {"wood_to_clay": 0.7}}, "received": 1234})"));
        // Counted after the page has opened, so the market request is already included and only
        // the exchange adds to it.
        const int before = f.server.request_count();
        button->click();
        QVERIFY(f.server.wait_for_requests(before + 1));
        // In flight, a second press cannot send a second exchange.
        QVERIFY(!button->isEnabled());
        // click() on a disabled button does nothing, so the request count must not move.
        button->click();
        QCOMPARE(f.server.request_count(), before + 1);
        const Json body = Json::parse(f.server.last_request().body.toStdString(), nullptr, false);
        // ordered_json keeps its members in a list and compares them in order, so this also fixes
        // the order source, target, amount. The parse above is told not to throw: a broken body
        // gives a discarded value, and the comparison fails.
        QCOMPARE(body, Json::parse(R"({"source": "wood", "target": "clay", "amount": 100})"));
        QCOMPARE(f.server.release_held(), 1);
        QVERIFY(QTest::qWaitFor([&] { return !f.message().isEmpty(); }));
        // At the rate of 0.8 the page itself would work out 80. The message shows 1234 shortened
        // to 1.2k, which proves the figure comes from the answer.
        QCOMPARE(f.message(), QStringLiteral("1.2k واحد منبع دریافت شد."));
        QCOMPARE(f.client->market_state(), Json::parse(R"({"rates": {"wood_to_clay": 0.7}})"));
        f.end_frame();
        QCOMPARE(f.items("RateLabel"), rate_line("0.7", "0"));
    }

    // Signed in only a rate the server gave can show that an amount would
    // receive nothing; without one the server judges the exchange.
    void signed_in_the_button_waits_for_a_rate_of_the_servers_data() {
        // A rate of 0.04 and a missing rate both show as 0.0, yet only the first turns the button
        // off: 10 × 0.04 = 0.4, cut to 0, is known to give nothing. In the row without a market
        // record, one unit at the local 0.9 would also give 0, but a local rate may not block the
        // button.
        QTest::addColumn<QByteArray>("market");
        QTest::addColumn<int>("amount");
        QTest::addColumn<QStringList>("rate_line");
        QTest::addColumn<bool>("sent");
        QTest::newRow("no rate for the route")
            << market_answer(R"("rates": {"wood_to_iron": 0.8})") << 10 << rate_line("0.0", "0") << true;
        QTest::newRow("no rates at all")
            << market_answer(R"("liquidity": 500)") << 10 << rate_line("0.0", "0") << true;
        // The refresh failed: the local rate shows, yet the server judges.
        QTest::newRow("no market record") << QByteArray() << 1 << rate_line("0.9", "0") << true;
        QTest::newRow("the server's rate gives nothing")
            << market_answer(R"("rates": {"wood_to_clay": 0.04})") << 10 << rate_line("0.0", "0") << false;
        QTest::newRow("the server's rate gives one")
            << market_answer(R"("rates": {"wood_to_clay": 0.1})") << 10 << rate_line("0.1", "1") << true;
    }
    void signed_in_the_button_waits_for_a_rate_of_the_servers() {
        QFETCH(QByteArray, market);
        QFETCH(int, amount);
        // QFETCH names the variable after the column, so inside this function rate_line is the
        // fetched list and hides the helper of the same name.
        QFETCH(QStringList, rate_line);
        QFETCH(bool, sent);
        MarketFixture f(true);
        f.village().resources = {500, 100, 100, 100};
        f.server.route("GET", "/api/v1/market",
                       market.isEmpty() ? ScriptedResponse::json(503, R"({"detail": "down"})")
                                        : ScriptedResponse::json(200, market));
        f.open_page();
        f.find<QSlider>("AmountSlider")->setValue(amount);
        QCOMPARE(f.items("RateLabel"), rate_line);
        auto *button = f.find<QPushButton>("ExchangeButton");
        QCOMPARE(button->isEnabled(), sent);
        // With the button off there is no request to wait for, so this row ends here.
        if (!sent)
            return;
        // Queued only after the page has opened, so it answers the exchange and not the market
        // request.
        f.server.enqueue(ScriptedResponse::json(200, R"({"market": {}, "received": 9})"));
        const int before = f.server.request_count();
        button->click();
        QVERIFY(f.server.wait_for_requests(before + 1));
        QCOMPARE(f.server.last_request().path(), QByteArray("/api/v1/market/exchange"));
        const Json body = Json::parse(f.server.last_request().body.toStdString(), nullptr, false);
        // The extra parentheses are needed because the macro would otherwise split its arguments
        // at the commas inside the braces.
        QCOMPARE(body, (Json{{"source", "wood"}, {"target", "clay"}, {"amount", amount}}));
        QVERIFY(QTest::qWaitFor([&] { return !f.message().isEmpty(); }));
        QCOMPARE(f.message(), QStringLiteral("9 واحد منبع دریافت شد."));
    }

    void signed_in_a_refusal_keeps_the_choices() {
        MarketFixture f(true);
        f.village().resources = {500, 100, 100, 100};
        // An empty market record carries no rate, so the button is on for any chosen amount and
        // the refusal has to come from the server.
        f.server.route("GET", "/api/v1/market", ScriptedResponse::json(200, "{}"));
        f.open_page();
        f.find<QSlider>("AmountSlider")->setValue(50);
        f.server.enqueue(ScriptedResponse::json(400, R"({"detail": "MARKET_CLOSED"})"));
        f.click("ExchangeButton");
        QVERIFY(QTest::qWaitFor([&] { return !f.message().isEmpty(); }));
        QCOMPARE(f.message(), QStringLiteral("MARKET_CLOSED"));
        // Runs the end of the frame before checking. A rebuild wrongly started by the refusal
        // would happen here and reset the slider to 0.
        f.end_frame();
        QCOMPARE(f.find<QSlider>("AmountSlider")->value(), 50);
        QVERIFY(f.find<QPushButton>("ExchangeButton")->isEnabled());
    }
};

// The .moc file has to be included below because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestMarketExchangePage)
#include "test_market_exchange_page.moc"
