#pragma once

#include "online/ApiResult.h"
#include "rules/ActionResult.h"
#include "rules/ResourceAmounts.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class BuildingPageFrame;
class CountdownBar;
class MainContext;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QWidget;
class SummaryRow;
struct MerchantShipment;

// The market page: exchanging one resource for another at the route's rate,
// and sending merchants with resources to allied villages. Signed in the
// server performs both and the page shows its market figures; signed out the
// local simulation does. The page opens on the exchange tab.
class MarketPage : public QObject {
    Q_OBJECT
  public:
    static constexpr const char *EXCHANGE_MODE = "exchange";
    static constexpr const char *MERCHANT_MODE = "merchant";

    explicit MarketPage(MainContext &context, QObject *parent = nullptr);
    ~MarketPage() override;

    // One movement card's live controls.
    struct MerchantWidgets {
        QString id;
        QPointer<QLabel> timer;
        QPointer<QProgressBar> progress;
    };

    // ---- the page ----
    // Opens on the exchange tab, closing a market page already open; signed
    // in, only once the market has answered (or failed to).
    QCoro::Task<void> _open_market_trade_page();
    // Opens the page, then switches it to the merchants (the activity
    // drawer's merchant row and the maps' merchant markers).
    QCoro::Task<void> _open_market_merchant_page();
    void _close_market_trade_page();
    void _set_market_trade_mode(const QString &mode);
    void _build_market_trade_body();
    bool is_open() const;
    const QString &market_trade_mode() const { return m_market_trade_mode; }
    QWidget *market_trade_content() const;

    // ---- the exchange ----
    // The four resources, right to left, wood selected.
    QComboBox *_create_market_resource_option();
    static QString _selected_market_resource(const QComboBox *option);
    void _build_market_exchange_section();
    QCoro::Task<ActionResult> _exchange_market_request(QString source, QString target, qint64 amount);

    // ---- the merchants ----
    void _build_market_merchant_section();
    QCoro::Task<ActionResult> _send_merchant_request(QString target_id, ResourceAmounts cargo);
    void _add_market_merchant_movement_card(const MerchantShipment &shipment);
    // "id:phase|id:phase..." of the village's trips, in list order.
    QString _get_market_merchant_signature() const;
    // The frame loop's step: a changed signature rebuilds the tab at the end
    // of the frame, else the countdowns and bars move.
    void _update_market_merchant_movement_ui();
    const QList<MerchantWidgets> &market_merchant_widgets() const { return m_market_merchant_widgets; }
    const QString &market_merchant_signature() const { return m_market_merchant_signature; }

  private:
    struct ExchangeControls {
        QPointer<QComboBox> given;
        QPointer<QComboBox> wanted;
        QPointer<QSlider> slider;
        QPointer<QLabel> amount;
        QPointer<SummaryRow> rate;
        QPointer<QProgressBar> pressure_bar;
        QPointer<SummaryRow> pressure;
        QPointer<QPushButton> button;
        bool in_flight = false;
    };
    // The exchange section's rule: the slider's maximum, the figures and
    // whether the button may be pressed.
    void _update_exchange(const ExchangeControls &section);
    QCoro::Task<void> _press_exchange(std::shared_ptr<ExchangeControls> section);

    struct CargoControls;
    void _update_cargo(CargoControls &cargo, int changed);
    QCoro::Task<void> _press_send(std::shared_ptr<CargoControls> cargo);
    // The answer of a signed-in write: the new market figures and village.
    void _store_market_answer(const ApiResult &result);
    BuildingPageFrame *frame() const;
    void _add_to_body(QWidget *widget);

    MainContext &m_context;
    QString m_market_trade_mode = QLatin1StringView(EXCHANGE_MODE);
    // The tab the next opening shows first.
    QString m_opening_mode = QLatin1StringView(EXCHANGE_MODE);
    QList<MerchantWidgets> m_market_merchant_widgets;
    QString m_market_merchant_signature;
};
