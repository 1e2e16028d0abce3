// The market page's frame, its tabs and the exchange tab.
#include "village/MarketPage.h"

#include "kit/GoldSlider.h"
#include "kit/MainContext.h"
#include "kit/QuietFill.h"
#include "kit/Theme.h"
#include "kit/WrapLabel.h"
#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "village/BuildingPageFrame.h"
#include "village/SummaryRow.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr const char *PAGE_NAME = "MarketTradeModal";

QLabel *centred_label(QWidget *parent, const QString &name) {
    auto *label = new WrapLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

MarketPage::MarketPage(MainContext &context, QObject *parent) : QObject(parent), m_context(context) {}

MarketPage::~MarketPage() = default;

// Looked up from the shared modal pointer on each call instead of being remembered, so callers
// must expect null whenever the page is not open.
BuildingPageFrame *MarketPage::frame() const {
    return BuildingPageFrame::of(m_context.modals.market_trade_modal);
}

bool MarketPage::is_open() const {
    return frame() != nullptr;
}

QWidget *MarketPage::market_trade_content() const {
    BuildingPageFrame *page = frame();
    return page ? page->content() : nullptr;
}

// The layout makes the content the widget's parent, which is why the section builders can create
// most widgets without one. Widgets appear in the order they are added.
void MarketPage::_add_to_body(QWidget *widget) {
    if (QWidget *content = market_trade_content())
        content->layout()->addWidget(widget);
}

// The market state is taken only from an answer of the current session. The village has its own
// check in the client, and the game state is touched only if the client stored one.
void MarketPage::_store_market_answer(const ApiResult &result) {
    OnlineClient &client = m_context.online_client();
    if (client.is_current_session(result))
        client.set_market_state(result.object_at("market"));
    if (client.store_village_if_present(result))
        m_context.game_manager().apply_online_village(client.account(), client.village());
}

// Signed in, the page is built only after the server has answered, so that it is filled from the
// refreshed village. Signed out there is no wait.
QCoro::Task<void> MarketPage::_open_market_trade_page() {
    // This object may be destroyed while the fetch waits; nothing of it may be used afterwards
    // until the pointer has been checked.
    QPointer<MarketPage> self(this);
    MainContext &context = m_context;
    if (context.is_authenticated()) {
        OnlineClient &client = context.online_client();
        const ApiResult result = co_await client.fetch_market();
        if (!self)
            co_return;
        // A failed refresh opens on whatever the client still holds.
        if (result.ok && client.store_village_if_present(result))
            context.game_manager().apply_online_village(client.account(), client.village());
    }

    BuildingPageFrame *page =
        BuildingPageFrame::open(context, context.modals.market_trade_modal, QLatin1StringView(PAGE_NAME),
                                QStringLiteral("بازار و تجارت"));
    connect(page, &BuildingPageFrame::closing, this, [this] { m_market_merchant_widgets.clear(); });

    auto *tabs = new QHBoxLayout;
    tabs->setDirection(QBoxLayout::RightToLeft);
    tabs->setSpacing(8);
    // The button keeps the mode as a bare pointer, so only text that lives as long as the program,
    // such as the mode constants, may be passed in.
    const auto add_tab = [&](const QString &name, const QString &text, const char *mode) {
        auto *button = new QPushButton(text, page->panel());
        button->setObjectName(name);
        button->setMinimumHeight(44);
        // The shown tab stays on.
        button->setCheckable(true);
        MainContext::_apply_gold_button_theme(button);
        connect(button, &QPushButton::clicked, this,
                [this, mode] { _set_market_trade_mode(QLatin1StringView(mode)); });
        tabs->addWidget(button, 1);
    };
    add_tab(QStringLiteral("ExchangeTab"), QStringLiteral("مبادله منابع"), EXCHANGE_MODE);
    add_tab(QStringLiteral("MerchantTab"), QStringLiteral("ارسال تاجر"), MERCHANT_MODE);
    // Index 1 puts the tabs after the column's first item and before the rest.
    page->column()->insertLayout(1, tabs);

    // The tab it opens on is built alone: the merchants' opener asks for
    // its own tab before the page is filled.
    m_market_trade_mode = std::exchange(m_opening_mode, QLatin1StringView(EXCHANGE_MODE));
    _build_market_trade_body();
}

// The request is left in m_opening_mode before the opening starts, because that function builds
// the body itself at its end.
QCoro::Task<void> MarketPage::_open_market_merchant_page() {
    QPointer<MarketPage> self(this);
    m_opening_mode = QLatin1StringView(MERCHANT_MODE);
    co_await _open_market_trade_page();
    // Two openings can overlap. If a plain one was already waiting and finishes first, it uses up
    // the merchant request, and this one then opens on the exchange; the tab is corrected here.
    if (self && is_open() && m_market_trade_mode != QLatin1StringView(MERCHANT_MODE))
        _set_market_trade_mode(QLatin1StringView(MERCHANT_MODE));
}

// Clearing the shared pointer makes the page count as closed at once, however the frame goes about
// its own closing.
void MarketPage::_close_market_trade_page() {
    if (BuildingPageFrame *page = frame())
        page->close();
    m_context.modals.market_trade_modal = nullptr;
}

// Every text other than the merchant mode becomes the exchange mode, so no third value can be
// stored here. The body is rebuilt even if the mode stays the same.
void MarketPage::_set_market_trade_mode(const QString &mode) {
    m_market_trade_mode = mode == QLatin1StringView(MERCHANT_MODE) ? QLatin1StringView(MERCHANT_MODE)
                                                                   : QLatin1StringView(EXCHANGE_MODE);
    _build_market_trade_body();
}

void MarketPage::_build_market_trade_body() {
    BuildingPageFrame *page = frame();
    if (!page)
        return;
    // Emptied before the content is cleared, so it holds nothing of the old body while the new one
    // is built.
    m_market_merchant_widgets.clear();
    // Lives until the end of the function and so spans both the clearing and the refilling.
    const QuietFill quiet(m_context, page->content());
    page->clear_content();
    const bool merchant = m_market_trade_mode == QLatin1StringView(MERCHANT_MODE);
    // A click on a checkable button flips it, so pressing the tab already shown would switch it
    // off. Setting both from the mode puts that right, and setChecked does not emit clicked, so
    // this does not start another rebuild.
    for (const auto &[name, on] : {std::pair{"ExchangeTab", !merchant}, std::pair{"MerchantTab", merchant}}) {
        if (auto *tab = page->panel()->findChild<QPushButton *>(QLatin1StringView(name)))
            tab->setChecked(on);
    }
    if (merchant)
        _build_market_merchant_section();
    else
        _build_market_exchange_section();
}

// Each entry shows the resource's name and carries its id as item data; the id is what
// _selected_market_resource reads back.
QComboBox *MarketPage::_create_market_resource_option() {
    auto *option = new QComboBox;
    option->setLayoutDirection(Qt::RightToLeft);
    option->setMinimumHeight(44);
    MainContext::_apply_gold_button_theme(option);
    const GameData &data = m_context.game_data();
    for (const char *id : RESOURCE_IDS) {
        const QString resource_id = QLatin1StringView(id);
        option->addItem(data.resource_name(resource_id), resource_id);
    }
    option->setCurrentIndex(0);
    return option;
}

// An empty id stands for no selector or nothing selected; Qt reports the latter as index -1.
QString MarketPage::_selected_market_resource(const QComboBox *option) {
    if (!option || option->currentIndex() < 0)
        return {};
    return option->currentData().toString();
}

void MarketPage::_build_market_exchange_section() {
    QWidget *content = market_trade_content();
    if (!content)
        return;
    auto *intro =
        new WrapLabel(QStringLiteral("منابع خود را تبدیل کنید. هرچه از یک مسیر مبادله بیشتر استفاده شود، "
                                     "نرخ آن به‌دلیل تورم گران‌تر می‌شود."));
    intro->setObjectName(QStringLiteral("Intro"));
    intro->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _add_to_body(intro);

    auto *selectors = new QWidget;
    selectors->setObjectName(QStringLiteral("Selectors"));
    auto *selector_row = new QHBoxLayout(selectors);
    selector_row->setDirection(QBoxLayout::RightToLeft);
    selector_row->setContentsMargins(0, 0, 0, 0);
    selector_row->setSpacing(10);
    QComboBox *given_option = _create_market_resource_option();
    given_option->setObjectName(QStringLiteral("GivenResource"));
    auto *arrow = new QLabel(QStringLiteral("<"));
    arrow->setObjectName(QStringLiteral("Arrow"));
    // In right-to-left text "<" is drawn mirrored and would point back at
    // the given resource.
    set_text_direction(arrow, Qt::LeftToRight);
    QComboBox *wanted_option = _create_market_resource_option();
    wanted_option->setObjectName(QStringLiteral("WantedResource"));
    // The two selectors must start on different resources: with the same one on both sides the
    // exchange button stays off.
    wanted_option->setCurrentIndex(1);
    selector_row->addStretch(1);
    selector_row->addWidget(given_option);
    selector_row->addWidget(arrow);
    selector_row->addWidget(wanted_option);
    selector_row->addStretch(1);
    _add_to_body(selectors);

    auto *slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("AmountSlider"));
    // Nothing can be chosen until the first _update_exchange sets the maximum from the stock.
    slider->setRange(0, 0);
    slider->setSingleStep(1);
    slider->setMinimumHeight(36);
    _apply_gold_slider_theme(slider);
    _add_to_body(slider);

    QLabel *amount_label = centred_label(content, QStringLiteral("AmountLabel"));
    _add_to_body(amount_label);
    // The figures of each line break between them, never inside one.
    auto *rate_label = new SummaryRow(QStringLiteral("RateLabel"), true, 0, content);
    _add_to_body(rate_label);
    auto *pressure_bar = new QProgressBar;
    pressure_bar->setObjectName(QStringLiteral("PressureBar"));
    pressure_bar->setRange(0, 100);
    pressure_bar->setTextVisible(false);
    pressure_bar->setFixedHeight(18);
    ThemeRecord bar_look;
    bar_look.set_style(ThemeRecord::StyleRole::background,
                       StyleBox::flat(Theme::colour(Theme::Role::bar_track), QColor(0, 0, 0, 0), 0, 6));
    bar_look.set_style(ThemeRecord::StyleRole::fill,
                       StyleBox::flat(QColor::fromRgbF(0.92f, 0.62f, 0.12f), QColor(0, 0, 0, 0), 0, 6));
    ControlTheme::set_record(pressure_bar, bar_look);
    _add_to_body(pressure_bar);
    auto *pressure_label = new SummaryRow(QStringLiteral("PressureLabel"), true, 0, content);
    _add_to_body(pressure_label);

    auto *button = new QPushButton(QStringLiteral("انجام مبادله"));
    button->setObjectName(QStringLiteral("ExchangeButton"));
    button->setMinimumHeight(48);
    MainContext::_apply_gold_button_theme(button);
    _add_to_body(button);

    // The handlers and a waiting _press_exchange share this one record, so it stays alive even if
    // the body is rebuilt during the request. The values below are assigned by position and must
    // follow the member order of ExchangeControls.
    auto section = std::make_shared<ExchangeControls>();
    *section = {given_option, wanted_option, slider,         amount_label,
                rate_label,   pressure_bar,  pressure_label, button};
    const auto update = [this, section] { _update_exchange(*section); };
    // The button is the context object of these connections, so they end with it when the content
    // is cleared and no update runs for an old section.
    connect(given_option, &QComboBox::currentIndexChanged, button, update);
    connect(wanted_option, &QComboBox::currentIndexChanged, button, update);
    connect(slider, &QSlider::valueChanged, button, update);
    connect(button, &QPushButton::clicked, this, [this, section] { _press_exchange(section); });
    // Fills the texts, the slider's range and the button's state once, as no signal has fired for
    // them yet.
    update();
}

// Works everything out afresh from the selectors, the slider and the current village, so it can
// run after any change and in any order.
void MarketPage::_update_exchange(const ExchangeControls &section) {
    if (!section.given || !section.wanted || !section.slider || !section.button)
        return;
    GameManager &gm = m_context.game_manager();
    const QString given = _selected_market_resource(section.given);
    const QString wanted = _selected_market_resource(section.wanted);
    const VillageState *village = gm.state ? &gm.state->village : nullptr;
    const auto stock_of = [village](const QString &id) {
        return village ? resource_amount(village->resources, id).value_or(0.0) : 0.0;
    };
    const double stock = std::max(stock_of(given), 0.0);
    // Only whole units can be traded and the slider holds an int: a stock of 1250.7 gives 1250,
    // and a stock beyond the int range is cut to its largest value.
    const int maximum = int(std::min(std::floor(stock), double(std::numeric_limits<int>::max())));
    {
        // The value a lower maximum cuts is written by the rule itself below.
        const QSignalBlocker quiet(section.slider);
        section.slider->setMaximum(maximum);
    }
    // Read after the maximum is set. With the slider at 500 and a stock of 300 it has already been
    // cut to 300.
    const qint64 amount = section.slider->value();
    const double rate = gm.market_exchange_rate(given, wanted);
    const double pressure = gm.market_route_pressure(given, wanted);
    // Fractions are dropped: 7 units at a rate of 0.4 bring 2, and 2 units bring 0.
    const double received = std::floor(double(amount) * rate);
    section.amount->setText(QStringLiteral("%1 / %2").arg(GameManager::format_resource_amount(double(amount)),
                                                          GameManager::format_resource_amount(maximum)));
    // The rate is rounded for display only. A rate of 0.46 reads 0.5, yet 10 units bring 4,
    // because the amount received uses the full rate.
    section.rate->set_items(
        {QStringLiteral("نرخ فعلی: ۱ واحد = %1 واحد").arg(QString::number(rate, 'f', 1)),
         QStringLiteral("دریافتی: %1").arg(GameManager::format_resource_amount(received))});
    // The divisor is at least 1, so a liquidity of 0 cannot divide by zero. A pressure of 30
    // against a liquidity of 120 fills 25 per cent; more pressure than liquidity shows as a full
    // bar.
    const double share = pressure / std::max(gm.market_liquidity(), 1.0) * 100.0;
    section.pressure_bar->setValue(int(std::clamp(share, 0.0, 100.0)));
    // A cap of 1000 with 940.6 in stock leaves 60, and a stock above the cap leaves 0. The figure
    // is information only and plays no part in enabling the button.
    const double space =
        std::max(double(gm.resource_storage_cap(wanted)) - std::floor(stock_of(wanted)), 0.0);
    section.pressure->set_items(
        {QStringLiteral("فشار مسیر: %1").arg(gm.market_pressure_label(pressure)),
         QStringLiteral("بازیابی خودکار طی ۱۲ ساعت"),
         QStringLiteral("فضای مقصد: %1").arg(GameManager::format_resource_amount(space))});
    // An amount that would receive nothing is not offered: the local
    // exchange refuses it, and so would the server at a rate it gave.
    // Signed in without the server's rate for the route the shown 0 is no
    // rate at all: the server judges. While one is in flight the button
    // stays off, so a second press cannot pay twice.
    const bool rate_known = !m_context.is_authenticated() || gm.market_rate_is_servers(given, wanted);
    const bool receives_nothing = rate_known && received < 1;
    // An empty stock holds the amount at 0 and so keeps the button off as well.
    section.button->setEnabled(!section.in_flight && amount >= 1 && given != wanted && !receives_nothing);
}

// Takes its own share of the section, so the record outlasts the handler that started it and any
// rebuild during the wait.
QCoro::Task<void> MarketPage::_press_exchange(std::shared_ptr<ExchangeControls> section) {
    QPointer<MarketPage> self(this);
    if (section->in_flight || !section->slider)
        co_return;
    // Switching the button off is not enough alone: moving the slider during the wait runs
    // _update_exchange, which would switch it on again without this flag.
    section->in_flight = true;
    section->button->setEnabled(false);
    // The resources and the amount are read before the wait, so later changes to the controls do
    // not alter the request.
    const QString given = _selected_market_resource(section->given);
    const QString wanted = _selected_market_resource(section->wanted);
    const ActionResult result = co_await _exchange_market_request(given, wanted, section->slider->value());
    if (!self)
        co_return;
    // Must be cleared before _update_exchange runs below, or a failed exchange would leave the
    // button off.
    section->in_flight = false;
    m_context._show_simple_message(result.message);
    if (result.ok) {
        m_context._update_top_bar();
        // The rebuild follows the mode current when it runs, so a switch to the merchants during
        // the wait is kept. On the exchange tab it creates new controls, with the slider back at
        // 0.
        if (BuildingPageFrame *page = frame())
            page->request_rebuild([this] { _build_market_trade_body(); });
    } else {
        // A failure keeps the player's choices and only brings the figures and the button up to
        // date.
        _update_exchange(*section);
    }
}

// Signed out, the local rules answer at once without waiting. Either way the caller gets one
// result whose message is ready to show.
QCoro::Task<ActionResult> MarketPage::_exchange_market_request(QString source, QString target,
                                                               qint64 amount) {
    MainContext &context = m_context;
    if (!context.is_authenticated())
        co_return context.game_manager().exchange_market_resources(source, target, amount);
    QPointer<MarketPage> self(this);
    const ApiResult result = co_await context.online_client().exchange_market(source, target, amount);
    // Storing the answer needs this object, so without it the function can only return;
    // _press_exchange makes the same check and stops there.
    if (!self)
        co_return ActionResult::failure(result.error);
    if (!result.ok)
        co_return ActionResult::failure(result.error.isEmpty() ? QStringLiteral("مبادله انجام نشد.")
                                                               : result.error);
    // Stored before the result is returned, so the top bar and the rebuilt body that follow a
    // success read the new village.
    _store_market_answer(result);
    const double received = double(result.integer_at("received", 0));
    co_return ActionResult::success(
        QStringLiteral("%1 واحد منبع دریافت شد.").arg(GameManager::format_resource_amount(received)));
}
