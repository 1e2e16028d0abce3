#pragma once

#include "commerce/CommanderListing.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <qcorotask.h>

#include <vector>

class CommanderTab;
struct ApiResult;
class MainContext;
class QPushButton;
class QWidget;
struct CommanderItem;
struct CommanderMarketListing;

// The commander's equipment store and market, a modal over the commander
// page in three modes: the game's own offers, the players' listings and the
// player's items for sale. Signed in it trades on the server's market;
// signed out the system store sells the item table, the players' market is
// the commander record's listings and an item sells at once for gold.
class CommanderStore : public QObject {
    Q_OBJECT
  public:
    CommanderStore(MainContext &context, CommanderTab &tab, QObject *parent = nullptr);

    void _open_commander_store();
    void _close_commander_store();
    void _set_commander_store_mode(const QString &mode);
    // Nothing while the store is closed.
    void _refresh_commander_store_content();
    // Signed in only, one at a time: one asked for meanwhile is dropped.
    QCoro::Task<void> _fetch_commander_market();

    struct ActionCard {
        QWidget *card = nullptr;
        QPushButton *action = nullptr;
    };
    // The market card with its button bare, for the caller to attach.
    ActionCard _create_store_action_card(const CommanderItem &item, const QString &item_id,
                                         const QString &subtitle_text, const QString &action_text,
                                         bool action_disabled = false);
    QWidget *_create_market_listing_card(const CommanderListing &listing, const QString &own_id);
    QWidget *_create_local_market_listing_card(const CommanderMarketListing &listing);
    QWidget *_create_sell_item_card(const QString &item_id);

    void _show_list_for_sale_popup(const QString &item_id);
    void _confirm_list_commander_item();
    QCoro::Task<void> _list_commander_item_for_sale(QString item_id, qint64 price);
    QCoro::Task<void> _buy_commander_listing(QString listing_id);
    QCoro::Task<void> _cancel_commander_listing(QString listing_id);
    void _buy_market_listing(CommanderMarketListing listing);
    void _sell_commander_item(const QString &item_id, qint64 sell_price);

    // ---- read by tests ----
    const QString &commander_store_mode() const { return m_mode; }
    const std::vector<CommanderListing> &commander_market_listings() const { return m_listings; }
    bool commander_market_loading() const { return m_loading; }
    QWidget *store_modal() const { return m_modal; }
    QWidget *grid() const { return m_grid_body; }
    QWidget *list_for_sale_popup() const { return m_list_popup; }
    QLineEdit *price_field() const { return m_price_field; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // What every signed-in list, buy and cancel does with its answer.
    void after_write(const ApiResult &result, const QString &fallback, bool purchase);
    void place_panel();
    // Puts the cards into rows of the grid's width, right to left.
    void lay_out_cards();
    void close_list_popup();
    void add_card(QWidget *card);
    void add_placeholder(const QString &text);
    QString own_account_id();

    MainContext &m_context;
    CommanderTab &m_tab;
    QString m_mode = QString::fromLatin1("system");
    std::vector<CommanderListing> m_listings;
    bool m_loading = false;
    QPointer<QWidget> m_modal;
    QPointer<QWidget> m_panel;
    QPointer<QBoxLayout> m_mode_row;
    QPointer<QWidget> m_grid_body;
    // The grid: rows of cards, each row as high as its tallest card.
    QPointer<QVBoxLayout> m_rows;
    QList<QPointer<QWidget>> m_cards;
    int m_grid_columns = 3;
    QPointer<QWidget> m_list_popup;
    QPointer<QLineEdit> m_price_field;
    QString m_list_item_id;
    // Listing ids being bought or withdrawn and item ids being listed:
    // their buttons stay off until the answer.
    QSet<QString> m_pending_buys;
    QSet<QString> m_pending_cancels;
    QSet<QString> m_pending_lists;
};
