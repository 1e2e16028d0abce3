#pragma once

#include "commerce/ItemStoreRecords.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

struct ApiResult;
class MainContext;
class QAbstractButton;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The item store: the main screen's modal where gold buys boosts, a shield,
// relocations, an extra worker and resource packages; where the player sees
// and uses what they own; and where the spoils warehouse is emptied into
// the city. Everything it changes is the server's to decide: each
// purchase, use or move is one call, and the store shows what comes back.
//
// Its overlay is the screen's `modals.item_store_modal`; the catalog, the
// inventory and the gold it shows live here as long as the screen does.
class ItemStore final : public QObject {
    Q_OBJECT
  public:
    static constexpr const char *SHOP = "shop";
    static constexpr const char *BAG = "bag";
    static constexpr const char *RESOURCES = "resources";
    static constexpr int TILE_SIZE = 170;

    explicit ItemStore(MainContext &main, QObject *parent = nullptr);
    // Made under the screen's root.
    static ItemStore *install(MainContext &main);

    void _open_item_store(const QString &section = QString::fromLatin1(SHOP));
    static ShopCatalog _get_default_item_catalog() { return default_item_catalog(); }
    QCoro::Task<> _sync_item_store_online();
    void _build_item_store();
    void _refresh_item_store_content();
    QCoro::Task<> _refresh_item_store_state();

    void _build_item_store_shop(QVBoxLayout *body);
    QFrame *_create_item_shop_tile(const QString &family_id, const StoreItemFamily &family,
                                   const QString &tier_key, const StoreItemTier &tier);
    QFrame *_create_resource_package_tile(const QString &resource_id, const QString &package_key,
                                          const ResourcePackage &package);
    void _confirm_purchase_store_item(const QString &family_id, qint64 tier, const QString &item_label,
                                      qint64 gold_cost);
    QCoro::Task<> _purchase_store_item(QString family_id, qint64 tier, QString item_label = QString());
    void _confirm_purchase_store_resources(const QString &resource_id, qint64 tier,
                                           const QString &package_label, qint64 gold_cost);
    QCoro::Task<> _purchase_store_resources(QString resource_id, qint64 tier,
                                            QString package_label = QString());

    void _build_item_store_bag(QVBoxLayout *body);
    void _build_item_store_resources(QVBoxLayout *body);
    QFrame *_create_bag_item_tile(const QString &family_id, qint64 tier, qint64 count,
                                  const QString &family_label, const QString &tier_label);
    QFrame *_create_warehouse_resource_tile(const QString &resource_id, qint64 amount);
    QCoro::Task<> _use_store_item(QString family_id, qint64 tier);
    QCoro::Task<> _transfer_store_resource(QString resource_id, qint64 amount);

    // ---- the store's members ----
    ShopCatalog item_store_catalog = ShopCatalog(nlohmann::ordered_json::object());
    InventoryState item_store_inventory;
    qint64 item_store_gold = 0;
    QString item_store_section = QString::fromLatin1(SHOP);
    QPointer<QWidget> item_store_body;
    QPointer<QLabel> item_store_gold_label;
    QMap<QString, QPointer<QAbstractButton>> item_store_tab_buttons;

    bool is_open() const;

  private:
    // Takes the inventory and gold of an answer, keeping the old values
    // for an absent key. True when the answer was ok.
    bool take_inventory(const ApiResult &result);
    void take_village(const ApiResult &result);
    void close();
    QString resource_name(const QString &resource_id) const;
    // A tile's button out of play from its press until its action is over,
    // so a second press spends nothing more.
    QCoro::Task<> use_from_tile(QPointer<QPushButton> button, QString family_id, qint64 tier);
    QCoro::Task<> transfer_from_tile(QPointer<QPushButton> button, QString resource_id, qint64 amount);

    MainContext &m_main;
    QPointer<QWidget> m_root;
};
