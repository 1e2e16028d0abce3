// The market page's merchant tab: the trips under way with their countdowns,
// and the form that sends a new merchant with at most one merchant's load.
#include "kit/CountdownBar.h"
#include "kit/DurationText.h"
#include "kit/GoldSlider.h"
#include "kit/MainContext.h"
#include "kit/TextureRect.h"
#include "kit/WrapLabel.h"
#include "kit/style/RtlText.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "village/BuildingPageFrame.h"
#include "village/MarketPage.h"
#include "village/SummaryRow.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int CARGO_ICON_SIZE = 43;
const QColor TRIP_BAR_FILL = QColor::fromRgbF(0.92f, 0.62f, 0.12f);

// The title depends on the phase: an outgoing or returning trip names the target village, an
// incoming one the source village. A phase matching none of the three gets the plain title without
// a name, so a new phase still yields a readable card.
QString trip_title(const MerchantShipment &shipment) {
    // An empty village name is replaced by the given wording, so the title never ends in a blank.
    // The fallback is decoded as UTF-8 because it arrives as a plain char pointer to Persian text.
    const auto or_default = [](const QString &name, const char *fallback) {
        return name.isEmpty() ? QString::fromUtf8(fallback) : name;
    };
    if (shipment.phase == u"outgoing")
        return QStringLiteral("تاجر به سمت %1").arg(or_default(shipment.target_name, "دهکده مقصد"));
    if (shipment.phase == u"returning")
        return QStringLiteral("تاجر در راه برگشت از %1").arg(or_default(shipment.target_name, "دهکده مقصد"));
    if (shipment.phase == u"incoming")
        return QStringLiteral("تاجر ورودی از %1").arg(or_default(shipment.source_name, "دهکده دوست"));
    return QStringLiteral("حرکت تاجر");
}

QLabel *heading(MainContext &context, const QString &text) {
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    context._apply_heading_font(label);
    return label;
}

} // namespace

// State of one build of the send form, shared by its sliders' handlers, the button's handler and a
// send that is waiting. It owns none of the widgets: each QPointer turns null when its widget is
// destroyed, so the struct may outlive the form and users test the pointers first.
struct MarketPage::CargoControls {
    // Read once when the form is built; _update_cargo limits the sum of the four sliders to it.
    qint64 capacity = 0;
    bool has_target = false;
    bool in_flight = false;
    QPointer<QComboBox> targets;
    // One index means the same resource in sliders, in values and in RESOURCE_IDS. Keep the three
    // in step when the resources change.
    std::array<QPointer<QSlider>, 4> sliders;
    std::array<QPointer<QLabel>, 4> values;
    QPointer<QLabel> total;
    QPointer<QPushButton> button;
};

// Only id and phase go in, so a trip that appears, ends or turns round changes the string while
// passing time does not. Two trips could give "a:outgoing|b:returning". Without a game state the
// result is empty, the same as for a village without trips.
QString MarketPage::_get_market_merchant_signature() const {
    const GameManager &gm = m_context.game_manager();
    if (!gm.state)
        return {};
    QString signature;
    for (const MerchantShipment &shipment : gm.state->village.merchant_shipments) {
        if (!signature.isEmpty())
            signature += u'|';
        signature += shipment.id;
        signature += u':';
        signature += shipment.phase;
    }
    return signature;
}

void MarketPage::_build_market_merchant_section() {
    QWidget *content = market_trade_content();
    if (!content)
        return;
    GameManager &gm = m_context.game_manager();
    // Recorded while the cards are built from the same list, so the frame step compares later
    // states with what is on screen and does not ask for a rebuild straight away.
    m_market_merchant_signature = _get_market_merchant_signature();

    const int level = gm.building_level(QStringLiteral("Marketplace"));
    const qint64 capacity = std::max<qint64>(gm.market_merchant_capacity(), 0);
    const qint64 merchants = gm.market_merchant_count();
    const qint64 busy = qint64(gm.market_busy_merchant_ids().size());
    auto *capacity_line = new SummaryRow(QStringLiteral("CapacityLine"), false, 0, content);
    // Free merchants are held at zero: with 2 merchants and 3 busy ids the line reads 0/2, not
    // -1/2.
    capacity_line->set_items(
        {QStringLiteral("تاجران آزاد: %1/%2").arg(std::max<qint64>(merchants - busy, 0)).arg(merchants),
         QStringLiteral("ظرفیت هر تاجر در سطح %1 بازار: %2")
             .arg(QString::number(level), GameManager::format_resource_amount(double(capacity))),
         QStringLiteral("سقف XP روزانه باقی‌مانده: %1")
             .arg(GameManager::format_resource_amount(double(gm.market_daily_xp_remaining())))});
    _add_to_body(capacity_line);

    _add_to_body(heading(m_context, QStringLiteral("تاجران در حرکت")));
    // A local copy of the list; without a game state it is empty and the tab shows the "none" line
    // instead of cards.
    const std::vector<MerchantShipment> trips =
        gm.state ? gm.state->village.merchant_shipments : std::vector<MerchantShipment>{};
    if (trips.empty()) {
        auto *none = new QLabel(QStringLiteral("در حال حاضر تاجری در حرکت نیست."));
        none->setObjectName(QStringLiteral("NoMerchants"));
        none->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        _add_to_body(none);
    }
    for (const MerchantShipment &shipment : trips)
        _add_market_merchant_movement_card(shipment);

    _add_to_body(heading(m_context, QStringLiteral("اعزام تاجر جدید")));
    // The slider and button handlers below capture this pointer by value, which keeps the state
    // alive after this method returns and for as long as one of those connections exists.
    auto cargo = std::make_shared<CargoControls>();
    cargo->capacity = capacity;
    auto *targets = new QComboBox;
    targets->setObjectName(QStringLiteral("TargetList"));
    targets->setLayoutDirection(Qt::RightToLeft);
    targets->setMinimumHeight(44);
    MainContext::_apply_gold_button_theme(targets);
    // The village id travels as the item's data, since names may be missing and fall back to one
    // common wording. _press_send reads the id back from there.
    for (const MerchantTarget &target : gm.get_allied_merchant_targets())
        targets->addItem(target.name.isEmpty() ? QStringLiteral("دهکده هم‌اتحادی")
                                               : target.name,
                         target.id);
    // Must be taken before the placeholder goes in: with no allied village the list is empty here
    // but holds one item a few lines later, and would then pass for a real target.
    cargo->has_target = targets->count() > 0;
    if (cargo->has_target) {
        targets->setCurrentIndex(0);
    } else {
        targets->addItem(QStringLiteral("عضو هم‌اتحادی برای ارسال وجود ندارد"),
                         QString());
        targets->setEnabled(false);
    }
    cargo->targets = targets;
    _add_to_body(targets);

    const GameData &data = m_context.game_data();
    for (int index = 0; index < int(RESOURCE_IDS.size()); ++index) {
        const QString resource_id = QLatin1StringView(RESOURCE_IDS[std::size_t(index)]);
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("CargoRow_") + resource_id);
        auto *line = new QHBoxLayout(row);
        line->setDirection(QBoxLayout::RightToLeft);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(m_context._resource_icon(resource_id, CARGO_ICON_SIZE, true));
        auto *name = new QLabel(data.resource_name(resource_id));
        name->setMinimumWidth(48);
        line->addWidget(name);
        auto *slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(QStringLiteral("CargoSlider_") + resource_id);
        const double stock =
            gm.state ? std::max(resource_amount(gm.state->village.resources, resource_id).value_or(0.0), 0.0)
                     : 0.0;
        // A slider reaches the whole units in stock or one merchant's load, whichever is less: a
        // stock of 120.7 with a capacity of 500 gives 120. This bounds each resource alone; the
        // sum of the four is held by _update_cargo. QSlider works in int, hence the further limit
        // before the cast.
        const double maximum = std::min(std::floor(stock), double(capacity));
        slider->setRange(0, int(std::min(maximum, double(std::numeric_limits<int>::max()))));
        slider->setSingleStep(1);
        slider->setValue(0);
        slider->setMinimumHeight(36);
        _apply_gold_slider_theme(slider);
        line->addWidget(slider, 1);
        auto *value = new QLabel(QStringLiteral("0"));
        value->setObjectName(QStringLiteral("CargoValue_") + resource_id);
        value->setMinimumWidth(56);
        apply_ltr_number(value);
        line->addWidget(value);
        cargo->sliders[std::size_t(index)] = slider;
        cargo->values[std::size_t(index)] = value;
        connect(slider, &QSlider::valueChanged, this, [this, cargo, index] { _update_cargo(*cargo, index); });
        _add_to_body(row);
    }

    auto *total = new QLabel;
    total->setObjectName(QStringLiteral("CargoTotal"));
    total->setAlignment(Qt::AlignCenter);
    cargo->total = total;
    _add_to_body(total);
    auto *button = new QPushButton(QStringLiteral("اعزام تاجر"));
    button->setObjectName(QStringLiteral("SendMerchantButton"));
    button->setMinimumHeight(48);
    MainContext::_apply_gold_button_theme(button);
    cargo->button = button;
    connect(button, &QPushButton::clicked, this, [this, cargo] { _press_send(cargo); });
    _add_to_body(button);
    // No slider has moved yet, so this only fills in the total line and turns the button off, as
    // the load is still zero.
    _update_cargo(*cargo, -1);
}

// `changed` is the index of the slider that moved; -1 for none.
void MarketPage::_update_cargo(CargoControls &cargo, int changed) {
    // A slider that no longer exists counts as zero.
    const auto whole = [&](int index) {
        const QSlider *slider = cargo.sliders[std::size_t(index)];
        return slider ? qint64(slider->value()) : qint64(0);
    };
    qint64 others = 0;
    for (int index = 0; index < 4; ++index) {
        if (index != changed)
            others += whole(index);
    }
    // The slider that moved gives way and the others keep their values. With a capacity of 500 and
    // 300 on the other three, dragging this one to 250 sets it back to 200.
    if (changed >= 0) {
        QSlider *slider = cargo.sliders[std::size_t(changed)];
        const qint64 allowed = std::max<qint64>(cargo.capacity - others, 0);
        if (slider && slider->value() > allowed) {
            // Without the blocker, setValue would emit valueChanged and enter this method again in
            // the middle of the correction.
            const QSignalBlocker quiet(slider);
            slider->setValue(int(allowed));
        }
    }
    // Summed again after the correction, so the total and the button follow the values the sliders
    // now hold.
    qint64 total = 0;
    for (int index = 0; index < 4; ++index)
        total += whole(index);
    if (cargo.total)
        cargo.total->setText(QStringLiteral("بار انتخاب‌شده: %1 / %2")
                                 .arg(GameManager::format_resource_amount(double(total)),
                                      GameManager::format_resource_amount(double(cargo.capacity))));
    // While a send is in flight the button stays off, so a second press
    // cannot send twice.
    if (cargo.button)
        cargo.button->setEnabled(!cargo.in_flight && total >= 1 && cargo.has_target);
    // Written last to show the corrected value; the blocked signal will not bring another call to
    // do it. With -1 the value labels stay as they are.
    if (changed >= 0 && cargo.values[std::size_t(changed)])
        cargo.values[std::size_t(changed)]->setText(
            GameManager::format_resource_amount(double(whole(changed))));
}

// The shared pointer is a by-value parameter, so the coroutine holds the form's state across the
// wait even if the tab is rebuilt meanwhile. The page itself is not held, which is why `self` is
// checked after the wait before any member is used.
QCoro::Task<void> MarketPage::_press_send(std::shared_ptr<CargoControls> cargo) {
    QPointer<MarketPage> self(this);
    if (cargo->in_flight || !cargo->button)
        co_return;
    // Load and target are read before the wait, so moving a slider or picking another village
    // while the answer is pending does not alter this shipment.
    ResourceAmounts load;
    for (int index = 0; index < 4; ++index) {
        const QSlider *slider = cargo->sliders[std::size_t(index)];
        set_resource_amount(load, QLatin1StringView(RESOURCE_IDS[std::size_t(index)]),
                            slider ? double(slider->value()) : 0.0);
    }
    // Stays empty when the list holds just the placeholder.
    QString target_id;
    if (cargo->has_target && cargo->targets && cargo->targets->currentIndex() >= 0)
        target_id = cargo->targets->currentData().toString();
    // Set before the wait: _update_cargo reads this flag, so a slider moved during the send cannot
    // turn the button on again.
    cargo->in_flight = true;
    cargo->button->setEnabled(false);
    const ActionResult result = co_await _send_merchant_request(target_id, load);
    if (!self)
        co_return;
    cargo->in_flight = false;
    m_context._show_simple_message(result.message);
    // Success rebuilds the whole tab, which brings a fresh form with sliders at zero and the new
    // trip list. Failure keeps the form and the chosen load, and _update_cargo turns the button
    // back on for another try.
    if (result.ok) {
        m_context._update_top_bar();
        // The frame can be gone by now if the page was closed during the wait.
        if (BuildingPageFrame *page = frame())
            page->request_rebuild([this] { _build_market_trade_body(); });
    } else {
        _update_cargo(*cargo, -1);
    }
}

// Signed out, the local simulation answers without any wait. Signed in, the server decides and its
// answer is stored here. Both arguments are taken by value because references could dangle once
// the coroutine is suspended.
QCoro::Task<ActionResult> MarketPage::_send_merchant_request(QString target_id, ResourceAmounts cargo) {
    MainContext &context = m_context;
    if (!context.is_authenticated())
        co_return context.game_manager().send_merchant_resources(target_id, cargo);
    QPointer<MarketPage> self(this);
    const ApiResult result = co_await context.online_client().send_merchant(target_id, cargo);
    // The page was destroyed during the request, so nothing of it may be touched, not even to
    // store the answer. The caller makes the same check and drops this result.
    if (!self)
        co_return ActionResult::failure(result.error);
    if (!result.ok)
        co_return ActionResult::failure(result.error.isEmpty() ? QStringLiteral("تاجر اعزام نشد.")
                                                               : result.error);
    // Stored before success is returned, because the caller then refreshes the top bar and
    // rebuilds the tab.
    _store_market_answer(result);
    co_return ActionResult::success(QStringLiteral("تاجر با موفقیت اعزام شد."));
}

void MarketPage::_add_market_merchant_movement_card(const MerchantShipment &shipment) {
    // Made in place, the card and what it holds: a themed control moved to
    // another parent afterwards is restyled with all it holds.
    auto *card = new QWidget(market_trade_content());
    card->setObjectName(QStringLiteral("MerchantCard"));
    MainContext::_apply_gold_panel_theme(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto *title = new WrapLabel(trip_title(shipment), card);
    title->setObjectName(QStringLiteral("TripTitle"));
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(title);
    column->addWidget(m_context._create_resource_cost_row(resource_costs(shipment.cargo),
                                                          QStringLiteral("بار تاجر:"), 34, -1, false, card));
    auto *countdown = new CountdownBar(TRIP_BAR_FILL, card);
    column->addWidget(countdown);
    _add_to_body(card);
    // The trip's id is kept beside its controls so that the frame step can find the trip again.
    // The times are not applied here; _update_market_merchant_movement_ui writes them.
    m_market_merchant_widgets.append({shipment.id, countdown->countdown_label(), countdown->progress()});
}

void MarketPage::_update_market_merchant_movement_ui() {
    BuildingPageFrame *page = frame();
    if (!page || m_market_trade_mode != QLatin1StringView(MERCHANT_MODE))
        return;
    const QString signature = _get_market_merchant_signature();
    if (signature != m_market_merchant_signature) {
        // Stored before the rebuild is requested, so another step that comes first does not
        // request it again. The countdowns are skipped this time, as the cards are about to be
        // replaced.
        m_market_merchant_signature = signature;
        page->request_rebuild([this] { _build_market_trade_body(); });
        return;
    }
    GameManager &gm = m_context.game_manager();
    if (!gm.state || m_market_merchant_widgets.isEmpty())
        return;
    // Read once, so all cards in this step are measured against the same moment.
    const qint64 now = gm.game_now_msec();
    const std::vector<MerchantShipment> &trips = gm.state->village.merchant_shipments;
    for (const MerchantWidgets &widgets : std::as_const(m_market_merchant_widgets)) {
        // Matched by id, not by position, so a card shows its own trip's times whatever the list
        // order.
        const auto trip = std::find_if(trips.begin(), trips.end(), [&](const MerchantShipment &shipment) {
            return shipment.id == widgets.id;
        });
        if (trip == trips.end() || !widgets.timer || !widgets.progress)
            continue;
        // A missing time counts as the present moment, so a trip without an arrival time has
        // nothing left to count down.
        const qint64 departure = trip->departure_time.value_or(now);
        const qint64 arrival = trip->arrival_time.value_or(now);
        const QString text =
            DurationText::_format_time(double(CountdownBar::remaining_seconds(arrival, now)));
        // This runs in the frame loop while the text changes about once a second, so a control is
        // written only when what it shows differs. The bar is compared after rounding: 49.6
        // percent is shown as 50.
        if (widgets.timer->text() != text)
            widgets.timer->setText(text);
        const int value = qRound(CountdownBar::progress_percent(departure, arrival, now));
        if (widgets.progress->value() != value)
            widgets.progress->setValue(value);
    }
}
