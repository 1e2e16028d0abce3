// The gold store: its balance, its test grants signed in and out, the press
// outside its panel and the way into the item store.
#include "fixture_liveops.h"
#include "tests/main/fixture_main.h"

#include "commerce/GoldStore.h"
#include "commerce/ItemStore.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

struct GoldFixture {
    MainFixture fx;
    Main *main = nullptr;

    explicit GoldFixture(bool signed_in, QSize size = QSize(412, 915)) : fx(signed_in) {
        main = &fx.open(size);
        main->show();
    }
    // processEvents leaves DeferredDelete events queued when no event loop runs around it, so they
    // are sent by hand, to all receivers. Without that a closed modal or popup could still be
    // found by name. The rounds repeat because a handler may post further work.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // A failed QVERIFY here records the failure and returns from this helper, not from the test,
    // so the calling slot still runs its next line.
    void open() {
        QVERIFY(main->hooks.open_gold_store);
        main->hooks.open_gold_store();
        settle();
    }
    QWidget *modal() const { return main->modals.gold_store_modal; }
    QString balance() const {
        auto *label = modal() ? modal()->findChild<QLabel *>(QStringLiteral("GoldBalanceLabel")) : nullptr;
        return label ? label->text() : QString();
    }
    // Finds a card by the text it shows: 2600 is formatted to 2.6k and compared with the card's
    // figure. The store must be open, as modal() is not checked for null. An amount that no card
    // shows gives nullptr, so pass one of the amounts on sale.
    QPushButton *card_button(qint64 gold) const {
        for (QWidget *card : modal()->findChildren<QWidget *>(QStringLiteral("GoldPackageCard"))) {
            const auto *figure = card->findChild<QLabel *>(QStringLiteral("CardFigure"));
            if (figure->text() ==
                QStringLiteral("%1 طلا").arg(GameManager::format_resource_amount(double(gold))))
                return card->findChild<QPushButton *>();
        }
        return nullptr;
    }
    QString message() const {
        const auto *popup = main->findChild<QWidget *>(QStringLiteral("SimpleMessage"));
        if (!popup)
            return QString();
        QStringList texts;
        for (const QLabel *label : popup->findChildren<QLabel *>())
            texts << label->text();
        return texts.join(u' ');
    }
    void close_message() { main->_set_popup_slot(nullptr); }
    // The position is in the target's own coordinates. The event goes straight to the target, and
    // one it ignores passes on to its parents, so a press on a label also tests what lies behind
    // it.
    void press(QWidget *target, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(target, button, Qt::NoModifier, at);
        QTest::mouseRelease(target, button, Qt::NoModifier, at);
        settle();
    }
};

} // namespace

class TestGoldStore : public QObject {
    Q_OBJECT
  private slots:
    void opens_with_the_balance_and_seven_cards();
    void signed_out_grant_adds_to_the_village();
    void signed_in_grant_takes_the_server_village_or_its_error();
    void only_a_press_outside_the_panel_closes_it();
    void item_store_button_leaves_only_the_item_store();
};

void TestGoldStore::opens_with_the_balance_and_seven_cards() {
    GoldFixture g(false);
    g.fx.village().gold = 1200;
    // The header's gold button, then the hook once more.
    g.main->header.gold_button->click();
    g.settle();
    QVERIFY(g.modal());
    g.open();
    // Opening twice must not stack two stores. The count is taken after open() has settled, so a
    // replaced modal is already gone from the tree.
    QCOMPARE(g.main->findChildren<QWidget *>(QStringLiteral("GoldStoreModal")).size(), 1);
    QCOMPARE(g.balance(), QStringLiteral("موجودی: 1.2k طلا"));
    QStringList figures;
    QStringList prices;
    for (QWidget *card : g.modal()->findChildren<QWidget *>(QStringLiteral("GoldPackageCard"))) {
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("CardPill"))->text(), QStringLiteral("بسته طلا"));
        figures << card->findChild<QLabel *>(QStringLiteral("CardFigure"))->text();
        prices << card->findChild<QPushButton *>()->text();
    }
    // One comparison checks the number of cards, their order and the short form: 550 stays whole,
    // 1200 becomes 1.2k and 15000 becomes 15k without a decimal.
    QCOMPARE(figures,
             QStringList({"100 طلا", "250 طلا", "550 طلا", "1.2k طلا", "2.6k طلا", "5.5k طلا", "15k طلا"}));
    QCOMPARE(prices.at(4), QStringLiteral("۴۹۹٬۰۰۰ تومان"));
    QCOMPARE(prices.at(6), QStringLiteral("۲٬۴۹۰٬۰۰۰ تومان"));
    QVERIFY(GameData::gold_pack_icon_path(2600).contains(u"05_2600_gold"));
    // The panel stays inside the screen and at least its least size.
    const QRect panel = g.modal()->findChild<QWidget *>(QStringLiteral("Panel"))->geometry();
    QVERIFY(g.modal()->rect().contains(panel));
    QVERIFY(panel.width() >= 320 && panel.height() >= 480);
}

void TestGoldStore::signed_out_grant_adds_to_the_village() {
    GoldFixture g(false);
    const qint64 before = g.fx.village().gold;
    g.open();
    g.card_button(2600)->click();
    g.settle();
    // Signed out, the grant is added on the spot: the village, the header, the store's balance and
    // the message must all agree without a server.
    QCOMPARE(g.fx.village().gold, before + 2600);
    QCOMPARE(g.main->header.gold_value_label->text(), Main::_format_persian_amount(double(before + 2600)));
    QCOMPARE(
        g.balance(),
        QStringLiteral("موجودی شما: %1 طلا").arg(GameManager::format_resource_amount(double(before + 2600))));
    QCOMPARE(g.message(), QStringLiteral("2.6k طلا به حساب آزمایشی اضافه شد."));
    // The longer balance leaves the item-store button its whole title on a phone.
    g.settle();
    // Runs the pending layout pass, so that the button's width reflects the longer balance text
    // before it is compared with the width its title asks for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto *to_items = g.modal()->findChild<QPushButton *>(QStringLiteral("GoldStoreItemStoreButton"));
    QVERIFY(to_items->width() >= to_items->sizeHint().width());
    // Closing the message leaves the store open; no server was asked.
    g.close_message();
    g.settle();
    QVERIFY(g.modal());
    QCOMPARE(g.fx.server.request_count(), 0);
}

void TestGoldStore::signed_in_grant_takes_the_server_village_or_its_error() {
    struct Case {
        const char *name;
        ScriptedResponse answer;
        qint64 gold_after; // -1: unchanged
        QString message;
    };
    // The granted case sets the gold to the answer's 4321 whatever it was before, rather than
    // raising it by the 100 pressed. The refusal has to leave village and balance alone and show
    // the server's own detail text.
    const Case cases[] = {
        {"granted", ScriptedResponse::json(200, R"({"village":{"gold":4321}})"), 4321,
         "100 طلا به حساب آزمایشی اضافه شد."},
        {"refused", ScriptedResponse::json(503, R"({"detail":"خرید آزمایشی بسته است"})"), -1,
         "خرید آزمایشی بسته است"},
    };
    for (const Case &c : cases) {
        GoldFixture g(true);
        const qint64 before = g.fx.village().gold;
        g.fx.server.route("POST", "/api/v1/gold/test-purchase", c.answer);
        g.open();
        const QString balance_before = g.balance();
        g.card_button(100)->click();
        // Both outcomes end in a popup, so its text is the sign that the answer has been handled;
        // the checks below would run too early without the wait.
        QVERIFY(QTest::qWaitFor([&] { return !g.message().isEmpty(); }));
        QVERIFY2(g.message() == c.message, qPrintable(g.message()));
        QVERIFY(json_of(g.fx.server.last_request().body) == json_of(R"({"amount":100})"));
        if (c.gold_after < 0) {
            QCOMPARE(g.fx.village().gold, before);
            QCOMPARE(g.balance(), balance_before);
        } else {
            QCOMPARE(g.fx.village().gold, c.gold_after);
            QCOMPARE(g.balance(), QStringLiteral("موجودی شما: 4.3k طلا"));
            QCOMPARE(g.main->header.gold_value_label->text(), Main::_format_persian_amount(4321.0));
        }
    }
}

void TestGoldStore::only_a_press_outside_the_panel_closes_it() {
    struct Case {
        const char *name;
        // Where, on the open store, the press goes down.
        std::function<std::pair<QWidget *, QPoint>(QWidget *modal, QWidget *panel)> where;
        Qt::MouseButton button;
        bool closes;
    };
    // Makes a case that presses the centre of a named child. The inner lambda keeps just the
    // pointer to the name, which stays valid because the names passed are string literals.
    const auto on_child = [](const char *name) {
        return [name](QWidget *modal, QWidget *) {
            QWidget *child = modal->findChild<QWidget *>(QLatin1String(name));
            return std::make_pair(child, child->rect().center());
        };
    };
    // The first two cases press the same point and differ in the button: the left one closes the
    // store, the right one must not. The rest aim at the panel or at a widget of the store.
    const Case cases[] = {
        {"dim corner", [](QWidget *modal, QWidget *) { return std::make_pair(modal, QPoint(3, 3)); },
         Qt::LeftButton, true},
        {"dim corner, right button",
         [](QWidget *modal, QWidget *) { return std::make_pair(modal, QPoint(3, 3)); }, Qt::RightButton,
         false},
        {"balance", on_child("GoldBalanceLabel"), Qt::LeftButton, false},
        {"title", on_child("GoldStoreTitle"), Qt::LeftButton, false},
        {"beside the cards",
         [](QWidget *modal, QWidget *) {
             return std::make_pair(modal->findChild<QWidget *>(QStringLiteral("GoldPackageGrid")),
                                   QPoint(3, 3));
         },
         Qt::LeftButton, false},
        {"panel edge", [](QWidget *, QWidget *panel) { return std::make_pair(panel, QPoint(4, 4)); },
         Qt::LeftButton, false},
    };
    for (const Case &c : cases) {
        GoldFixture g(false);
        g.open();
        QWidget *modal = g.modal();
        const auto [target, at] = c.where(modal, modal->findChild<QWidget *>(QStringLiteral("Panel")));
        g.press(target, at, c.button);
        // A closing press must leave the modal pointer null, and any other must leave it set,
        // hence the inequality.
        QVERIFY2(bool(g.modal()) != c.closes, c.name);
    }
}

void TestGoldStore::item_store_button_leaves_only_the_item_store() {
    GoldFixture g(false);
    auto *store = g.main->findChild<ItemStore *>(QStringLiteral("ItemStore"));
    // Starting on the bag gives the final check on the shop section its meaning: the button has to
    // switch the section, not merely uncover the store as it was.
    store->_open_item_store(QStringLiteral("bag"));
    g.open();
    g.modal()->findChild<QPushButton *>(QStringLiteral("GoldStoreItemStoreButton"))->click();
    g.settle();
    QVERIFY(!g.modal());
    QCOMPARE(g.main->findChildren<QWidget *>(QStringLiteral("GoldStoreModal")).size(), 0);
    QCOMPARE(g.main->findChildren<QWidget *>(QStringLiteral("ItemStoreModal")).size(), 1);
    QCOMPARE(store->item_store_section, QStringLiteral("shop"));
    QVERIFY(store->item_store_tab_buttons.value(QStringLiteral("shop"))->isChecked());
}

QTEST_MAIN(TestGoldStore)
#include "test_gold_store.moc"
