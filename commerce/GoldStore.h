#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <array>

class ItemStore;
class MainContext;
class QEvent;
class QFrame;
class QWidget;

// The gold store behind the header's gold button: the balance, the way
// into the item store and seven test packages. A package's button names a
// price, but no payment is taken: its gold is granted at once, by the
// server's test purchase signed in and to the local village signed out.
//
// Its overlay is the screen's `modals.gold_store_modal`; it fills the
// screen's `open_gold_store` hook.
class GoldStore final : public QObject {
    Q_OBJECT
  public:
    struct GoldPackage {
        qint64 gold;
        const char16_t *price;
    };
    // The prices are written as the player reads them, in Persian digits.
    static constexpr std::array<GoldPackage, 7> PACKAGES{{
        {100, u"۲۹٬۰۰۰ تومان"},
        {250, u"۵۹٬۰۰۰ تومان"},
        {550, u"۱۲۹٬۰۰۰ تومان"},
        {1200, u"۲۴۹٬۰۰۰ تومان"},
        {2600, u"۴۹۹٬۰۰۰ تومان"},
        {5500, u"۹۹۰٬۰۰۰ تومان"},
        {15000, u"۲٬۴۹۰٬۰۰۰ تومان"},
    }};

    GoldStore(MainContext &main, ItemStore *item_store, QObject *parent = nullptr);
    // Made under the screen's root and bound to the screen's hook.
    static GoldStore *install(MainContext &main, ItemStore *item_store);

    void _open_gold_store();
    QFrame *_create_gold_package_card(const GoldPackage &package);
    QCoro::Task<> _purchase_test_gold(qint64 amount);
    // A left press or a touch going down outside the panel closes the
    // store and is taken; anything else is left alone.
    bool _on_gold_store_input(QEvent *event, QWidget *panel);
    void _close_gold_store();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    bool is_open() const;
    MainContext &m_main;
    QPointer<ItemStore> m_item_store;
    QPointer<QWidget> m_root;
    QPointer<QWidget> m_panel;
};
