/*
 * Runs the market page's opening coroutine to its end, reads the message popup and clicks controls
 * by name.
 */
#include "fixture_market.h"

#include "tests/support/TaskRunner.h"

#include <QTest>

void MarketFixture::open_page() {
    // The page is an argument: a capture would die with this temporary lambda while the coroutine
    // waits.
    PendingTask<bool> opened([](MarketPage &market) -> QCoro::Task<bool> {
        co_await market._open_market_trade_page();
        co_return true;
    }(page()));
    QVERIFY(opened.wait());
    end_frame();
}

QString MarketFixture::message() {
    QWidget *popup = main->resource_details_popup;
    if (!popup)
        return {};
    QLabel *label = popup->findChild<QLabel *>();
    return label ? label->text() : QString();
}

void MarketFixture::click(const char *name) {
    QPushButton *button = find<QPushButton>(name);
    QVERIFY2(button, name);
    button->click();
}
