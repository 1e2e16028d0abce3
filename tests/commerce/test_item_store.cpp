// The item store: its catalog, the shop's tiles and purchases, the bag and
// the spoils warehouse, on a main screen over a fake game server.
#include "fixture_liveops.h"
#include "tests/main/fixture_main.h"

#include "commerce/ItemStore.h"
#include "kit/ModalBackdrop.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>

namespace {

// A main screen with its item store, signed in or out.
struct StoreFixture {
    MainFixture fx;
    Main *main = nullptr;
    ItemStore *store = nullptr;

    // The picture lookup has to be replaced before fx.open builds the screen. With all_pictures a
    // picture counts as present when the file exists in the Qt resources, which the bag test needs
    // to tell tiles with art from tiles without.
    explicit StoreFixture(bool signed_in, bool all_pictures = false) : fx(signed_in) {
        if (all_pictures)
            fx.assets = [](const QString &path) { return QFile::exists(QStringLiteral(":/") + path); };
        main = &fx.open(QSize(412, 915));
        main->show();
        store = main->findChild<ItemStore *>(QStringLiteral("ItemStore"));
    }

    // Sets the answers to the two requests of the opening sync. Call it before open(), or the sync
    // meets whatever the routes held until then. A later route() for the same path changes what
    // the next fetch gets.
    void serve(const QByteArray &catalog, const QByteArray &inventory) {
        fx.server.route("GET", "/api/v1/shop/catalog", ScriptedResponse::json(200, catalog));
        fx.server.route("GET", "/api/v1/inventory", ScriptedResponse::json(200, inventory));
    }
    // Opens at a section and, signed in, waits for the opening sync.
    void open(const QString &section = QStringLiteral("shop")) {
        // The count is taken before the store opens, because opening sends the requests. Two more
        // than before means that both the catalog and the inventory have been asked for. Signed
        // out there is nothing to wait for.
        const int before = fx.server.request_count();
        store->_open_item_store(section);
        if (main->is_authenticated()) {
            QVERIFY(QTest::qWaitFor([&] { return fx.server.request_count() >= before + 2; }));
            // The second answer is read as soon as it arrives.
            QTest::qWait(100);
        }
        settle();
    }
    // Runs posted work and then the pending deletions, which processEvents alone leaves queued
    // here. A redraw or a closed dialog may post more, hence several rounds.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    QWidget *modal() const { return main->modals.item_store_modal; }
    QWidget *body() const { return store->item_store_body; }
    QString gold_label() const {
        return store->item_store_gold_label ? store->item_store_gold_label->text() : QString();
    }
    // Walks the grid's layout, not its children, so the tiles come in the order they are laid out
    // and an index names a place in the grid. A missing body or grid gives an empty list. A spacer
    // in the layout would appear as a null entry.
    QList<QWidget *> tiles(const QString &grid_name) const {
        QList<QWidget *> found;
        if (auto *grid = body() ? body()->findChild<QWidget *>(grid_name) : nullptr) {
            for (int i = 0; i < grid->layout()->count(); ++i)
                found << grid->layout()->itemAt(i)->widget();
        }
        return found;
    }
    // Labels come first and buttons after them, whatever their place on the tile. Empty texts are
    // kept, so the size of the list is the number of labels and buttons.
    static QStringList texts(const QWidget *node) {
        QStringList found;
        if (!node)
            return found;
        for (const QLabel *label : node->findChildren<QLabel *>())
            found << label->text();
        for (const QAbstractButton *button : node->findChildren<QAbstractButton *>())
            found << button->text();
        return found;
    }
    // The text must match exactly and the widget must be a push button. A label with the same
    // words gives nullptr, which the bag test uses to tell an action from a mere note.
    static QPushButton *button(const QWidget *node, const QString &text) {
        if (!node)
            return nullptr;
        for (QPushButton *found : node->findChildren<QPushButton *>())
            if (found->text() == text)
                return found;
        return nullptr;
    }
    QString message() const {
        const auto *popup = main->findChild<QWidget *>(QStringLiteral("SimpleMessage"));
        return popup ? texts(popup).join(u' ') : QString();
    }
    // With several toasts the last one found wins. The tick and its space are two characters, so
    // mid(2) leaves the bare text that the tests compare.
    QString toast() const {
        QString shown;
        for (const QWidget *toast : main->findChildren<QWidget *>(QStringLiteral("SuccessToast")))
            shown = texts(toast).join(u' ');
        // The toast's tick leads its text.
        return shown.startsWith(u"\u2713 ") ? shown.mid(2) : shown;
    }
    // A hidden dialog counts as no question, so one that stays in the tree after an answer is not
    // read again. The loop returns at its first label, which therefore has to be the question.
    QString confirm_question() const {
        const auto *dialog = main->findChild<QWidget *>(QStringLiteral("MainConfirmOverlay"));
        if (!dialog || dialog->isHidden())
            return QString();
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            return label->text();
        return QString();
    }
    // Presses yes in the dialog that is up, so a question must have been asked and settled first.
    // As in the other helpers, a failed QVERIFY leaves this function but not the test.
    void confirm() {
        auto *dialog = main->findChild<QWidget *>(QStringLiteral("MainConfirmOverlay"));
        QVERIFY(dialog);
        auto *yes = dialog->findChild<QPushButton *>(QStringLiteral("ConfirmButton"));
        QVERIFY(yes);
        yes->click();
        settle();
    }
    void cancel() {
        auto *dialog = main->findChild<QWidget *>(QStringLiteral("MainConfirmOverlay"));
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
        settle();
    }
    // The texts of the body's name-and-value rows, "name=value".
    QStringList rows() const {
        QStringList found;
        if (!body())
            return found;
        // A row needs both its name and its value label, as neither is checked for null. The
        // result keeps the order in which the rows are found, and the bag test compares that order
        // too.
        for (const QWidget *row : body()->findChildren<QWidget *>(QStringLiteral("ProfileStatRow"))) {
            const auto *name = row->findChild<QLabel *>(QStringLiteral("ProfileStatName"));
            const auto *value = row->findChild<QLabel *>(QStringLiteral("ProfileStatValue"));
            found << name->text() + u'=' + value->text();
        }
        return found;
    }
    QStringList titles() const {
        QStringList found;
        if (body())
            for (const QLabel *title : body()->findChildren<QLabel *>(QStringLiteral("ProfileSectionTitle")))
                found << title->text();
        return found;
    }
    // Counts by path alone, whatever the method, and from the last clear_requests on. The
    // comparison adds 1 for a match and 0 otherwise.
    int requests_to(const QByteArray &path) const {
        int count = 0;
        for (const RecordedRequest &request : fx.server.requests())
            count += request.path() == path;
        return count;
    }
};

// An answer with an empty catalog leaves the built-in one in place, so tests that serve this can
// rely on the built-in families, ranks and prices while signed in.
const QByteArray EMPTY_CATALOG = R"({"catalog":{}})";

} // namespace

// The first and third tests work on plain records without a screen. The others build a
// StoreFixture, and those that loop over server answers build a new one for each case, so that no
// route, request or popup carries over.
class TestItemStore : public QObject {
    Q_OBJECT
  private slots:
    void built_in_catalog_keeps_the_table();
    void shop_tiles_show_only_what_a_tier_has();
    void records_of_the_wrong_shape_read_as_defaults();
    void server_catalog_replaces_the_whole_catalog_or_nothing();
    void package_tiles_name_their_amount_and_resource();
    void signed_out_purchase_ends_in_the_sign_in_answer();
    void purchase_refetch_keeps_what_the_answer_leaves_out();
    void purchase_answered_after_closing_shows_its_toast_only();
    void pressing_the_pressed_tab_keeps_it_pressed();
    void bag_rows_follow_the_inventory();
    void bag_tiles_split_owned_keys();
    void use_button_waits_for_its_answer();
    void warehouse_shows_four_tiles_and_moves_what_was_shown();
};

void TestItemStore::built_in_catalog_keeps_the_table() {
    const ShopCatalog catalog = ItemStore::_get_default_item_catalog();
    QStringList ids;
    for (const auto &[id, family] : catalog.families())
        ids << id;
    // The ids are not in alphabetical order, so this also checks that the families come out in the
    // order of the table.
    QCOMPARE(ids, QStringList({"build_speed", "training_speed", "research_speed", "production_speed",
                               "healing_speed", "march_speed", "shield", "relocation", "extra_worker"}));
    struct Case {
        const char *family;
        int tiers;
        int tier;
        double bonus;    // 0: none
        double duration; // 0: none
        qint64 gold;
    };
    const Case cases[] = {
        {"healing_speed", 5, 1, 0.15, 3600, 8},    {"training_speed", 5, 4, 0.4, 28800, 115},
        {"research_speed", 5, 5, 0.5, 43200, 200}, {"march_speed", 5, 3, 0.25, 0, 30},
        {"shield", 5, 5, 0, 86400, 250},           {"relocation", 3, 3, 0, 0, 320},
        {"extra_worker", 1, 1, 0, 0, 200},
    };
    for (const Case &c : cases) {
        const auto family = catalog.family(QString::fromLatin1(c.family));
        QVERIFY2(family, c.family);
        const auto tiers = family->tiers();
        QCOMPARE(int(tiers.size()), c.tiers);
        // The case counts tiers from 1 while the list starts at 0: tier 5 of the shield is at
        // index 4, with 86400 seconds and a price of 250. Each entry pairs the tier's key with its
        // record, hence second.
        const StoreItemTier &tier = tiers.at(std::size_t(c.tier - 1)).second;
        // A tier without a bonus or duration gives an empty optional, which value_or turns into
        // the 0 that the table uses for none.
        QCOMPARE(tier.bonus().value_or(0.0), c.bonus);
        QCOMPARE(tier.duration().value_or(0.0), c.duration);
        QCOMPARE(tier.gold(), c.gold);
    }
    // Index 1 is the second relocation tier. Its mode is read from the raw record, with an empty
    // text as the default if the key is absent.
    QVERIFY(catalog.family(QStringLiteral("relocation"))->tiers().at(1).second.json().value("mode", "") ==
            "hunter");
    QStringList packages;
    for (const auto &[key, package] : catalog.resource_packages())
        packages << QStringLiteral("%1:%2/%3").arg(key).arg(package.amount()).arg(package.gold());
    // Packages are written as key:amount/gold, so 3:50000/45 is the third package, 50000 units for
    // 45 gold. One comparison covers order, amounts and prices.
    QCOMPARE(packages, QStringList({"1:2000/5", "2:10000/15", "3:50000/45", "4:150000/120", "5:500000/300"}));
    QCOMPARE(catalog.tier_label(QStringLiteral("4")), QStringLiteral("IV"));
    // A fresh copy each time: one that a caller changes leaves the next alone.
    QVERIFY(ItemStore::_get_default_item_catalog().json() == catalog.json());
}

void TestItemStore::records_of_the_wrong_shape_read_as_defaults() {
    // Every value here is well-formed JSON of a kind the readers do not expect. They have to skip
    // the record or fall back to a default, never throw, since a server answer goes through the
    // same classes.
    const ShopCatalog catalog(
        json_of(R"({"families":{"a":{"label":7,"tiers":{"1":{"gold":"9","bonus":"x",)"
                R"("duration":null},"2":[],"3":{"gold":2.7,"bonus":1e300}}},"b":[],"c":5},)"
                R"("resource_packages":[1],"tier_labels":{"1":3}})"));
    const auto families = catalog.families();
    // Of the three families just "a" is an object. The array "b" and the number "c" are dropped
    // instead of becoming empty families.
    QCOMPARE(int(families.size()), 1);
    const StoreItemFamily &family = families.at(0).second;
    // The label is a number, so the reader falls back to the id it is given.
    QCOMPARE(family.label(QStringLiteral("a")), QStringLiteral("a"));
    const auto tiers = family.tiers();
    // Tier "2" is an array and is skipped, which moves tier "3" to index 1 in the checks below.
    QCOMPARE(int(tiers.size()), 2);
    // Numbers written as text are not converted: gold "9" reads as 0. A bonus of the wrong kind
    // and a null duration stay unset, which differs from being 0.
    QCOMPARE(tiers.at(0).second.gold(), qint64(0));
    QVERIFY(!tiers.at(0).second.bonus() && !tiers.at(0).second.duration());
    // A fractional price is cut, not rounded: 2.7 gives 2.
    QCOMPARE(tiers.at(1).second.gold(), qint64(2));
    // A bonus of 1e300 would overflow a 64-bit integer once turned into a percentage, so
    // whole_percent stops at a thousand million.
    QCOMPARE(whole_percent(*tiers.at(1).second.bonus()), qint64(1'000'000'000));
    QVERIFY(catalog.resource_packages().empty());
    QCOMPARE(catalog.tier_label(QStringLiteral("1")), QStringLiteral("1"));

    const InventoryState inventory(
        json_of(R"({"consumables":[1],"active_buffs":{"x":5,"y":[1,{"bonus":"z"}]},)"
                R"("shield":true,"extra_worker_charges":"3","resource_inventory":)"
                R"({"wood":"9","iron":2.5}})"));
    QVERIFY(inventory.consumables().empty() && !inventory.has_consumables());
    const auto boosts = inventory.active_buffs();
    // Both buffs stay in the list despite their odd content. For "y" the count takes in the bare
    // number as well as the object, which makes 2, while neither of them adds to the bonus.
    QCOMPARE(int(boosts.size()), 2);
    QCOMPARE(boosts.at(1).count, 2);
    QCOMPARE(boosts.at(1).bonus, 0.0);
    // The shield is a plain true and not an object, so it has no flags to read and counts as
    // neither active nor cooling down.
    QVERIFY(!inventory.shield_active() && !inventory.shield_on_cooldown());
    QCOMPARE(inventory.extra_worker_charges(), qint64(0));
    QCOMPARE(inventory.stored_resource(QStringLiteral("wood")), qint64(0));
    // Stored resources treat fractions differently from prices: 2.5 comes out as 3 here, while a
    // price of 2.7 became 2 above. Keep the two conversions apart.
    QCOMPARE(inventory.stored_resource(QStringLiteral("iron")), qint64(3));

    struct Key {
        const char *key;
        bool split;
        const char *family;
        qint64 tier;
    };
    // A key splits into the family and the number after the final "_t". If that part is not a
    // number the key still splits, with tier 0, as relocation_tx shows. A key without such a part,
    // like amulet, gives nothing.
    const Key keys[] = {
        {"build_speed_t3", true, "build_speed", 3},
        {"training_speed_t2", true, "training_speed", 2},
        {"amulet", false, "", 0},
        {"relocation_tx", true, "relocation", 0},
    };
    for (const Key &k : keys) {
        const auto split = split_owned_item_key(QString::fromLatin1(k.key));
        QCOMPARE(bool(split), k.split);
        if (split) {
            QCOMPARE(split->first, QString::fromLatin1(k.family));
            QCOMPARE(split->second, k.tier);
        }
    }
}

void TestItemStore::shop_tiles_show_only_what_a_tier_has() {
    StoreFixture s(false);
    s.open();
    QVERIFY(s.modal());
    struct Case {
        const char *family;
        int tier_index;
        QStringList shown;
        QStringList absent_marks; // a text fragment no label may hold
    };
    // The index starts at 0 here, so healing_speed 0 is rank I: a bonus of 0.15 shows as +15٪,
    // 3600 seconds as 01:00:00. A full day shows as 24:00:00. The marks rule out a percentage or a
    // clock on tiers that have no bonus or no duration.
    const Case cases[] = {
        {"healing_speed", 0, {"رتبه I", "+15٪", "01:00:00", "8 طلا"}, {}},
        {"march_speed", 2, {"رتبه III", "+25٪", "30 طلا"}, {":"}},
        {"shield", 4, {"رتبه V", "24:00:00", "250 طلا"}, {"٪"}},
        {"relocation", 1, {"رتبه II", "140 طلا"}, {"٪", ":"}},
        {"extra_worker", 0, {"رتبه I", "200 طلا"}, {"٪", ":"}},
    };
    for (const Case &c : cases) {
        const QList<QWidget *> tiles = s.tiles(QStringLiteral("ItemGrid_%1").arg(QLatin1String(c.family)));
        QVERIFY2(tiles.size() > c.tier_index, c.family);
        const QStringList texts = StoreFixture::texts(tiles.at(c.tier_index));
        // Together with the search for each text below, the equal count proves that the tile has
        // no further label or button, not even a blank one. The price is counted as well, being
        // the text of the button.
        QCOMPARE(texts.size(), c.shown.size());
        for (const QString &text : c.shown)
            QVERIFY2(texts.contains(text), qPrintable(QStringLiteral("%1: %2").arg(c.family, text)));
        for (const QString &mark : c.absent_marks)
            for (const QString &text : texts)
                QVERIFY2(!text.contains(mark), qPrintable(QStringLiteral("%1: %2").arg(c.family, text)));
    }
    // The healing tier's price asks with the family, the rank and the price.
    QPushButton *buy = StoreFixture::button(s.tiles(QStringLiteral("ItemGrid_healing_speed")).at(0),
                                            QStringLiteral("8 طلا"));
    buy->click();
    s.settle();
    QCOMPARE(s.confirm_question(), QStringLiteral("خرید شتاب درمان (رتبه I) به قیمت 8 طلا؟"));
}

void TestItemStore::server_catalog_replaces_the_whole_catalog_or_nothing() {
    // A family of the server's with keys that sort as text, no tier labels
    // and no packages.
    const QByteArray server_catalog =
        R"({"catalog":{"families":{"dragon":{"tiers":{"2":{"gold":7},"10":{"gold":9},"1":{"gold":3}}}}}})";
    struct Case {
        const char *name;
        // An empty answer selects the route that fails with status 500 in the loop below.
        QByteArray answer;
        bool replaced;
    };
    const Case cases[] = {
        {"server catalog", server_catalog, true},
        {"empty catalog", EMPTY_CATALOG, false},
        {"no catalog", R"({"other":1})", false},
        {"catalog of another kind", R"({"catalog":[1,2]})", false},
        {"failed fetch", "", false},
    };
    for (const Case &c : cases) {
        StoreFixture s(true);
        if (c.answer.isEmpty())
            s.fx.server.route("GET", "/api/v1/shop/catalog", ScriptedResponse::json(500, "{}"));
        else
            s.fx.server.route("GET", "/api/v1/shop/catalog", ScriptedResponse::json(200, c.answer));
        s.fx.server.route("GET", "/api/v1/inventory", ScriptedResponse::json(200, "{}"));
        s.open();
        // A replaced catalog is recognised by its dragon family. In the other cases nothing
        // visible changes, so the condition holds at once and the wait inside open() has to be
        // enough.
        QVERIFY(QTest::qWaitFor(
            [&] { return s.store->item_store_catalog.family(QStringLiteral("dragon")) || !c.replaced; }));
        s.settle();
        const QStringList titles = s.titles();
        if (c.replaced) {
            // The family came without a label and shows its id. The heading of the resource
            // packages stays although this catalog has none.
            QCOMPARE(titles, QStringList({"dragon", "بسته‌های منابع"}));
            QStringList pills;
            for (QWidget *tile : s.tiles(QStringLiteral("ItemGrid_dragon")))
                pills << tile->findChild<QLabel *>(QStringLiteral("CardPill"))->text();
            // The keys were sent as 2, 10, 1 and come out sorted as text, which puts 10 before 2.
            // With no tier labels the ranks show the keys themselves.
            QCOMPARE(pills, QStringList({"رتبه 1", "رتبه 10", "رتبه 2"}));
            for (const char *resource : {"wood", "clay", "iron", "food"})
                QVERIFY(s.tiles(QStringLiteral("PackageGrid_%1").arg(QLatin1String(resource))).isEmpty());
            // All four resources keep their heading when there is no package to list under it.
            QCOMPARE(s.body()->findChildren<QLabel *>(QStringLiteral("PackageHeading")).size(), 4);
        } else {
            // Anything but a catalog with content leaves the built-in one whole, seen here by one
            // of its family titles and by its five food packages.
            QVERIFY2(titles.contains(QStringLiteral("شتاب ساخت")), c.name);
            QCOMPARE(s.tiles(QStringLiteral("PackageGrid_food")).size(), 5);
        }
    }
}

void TestItemStore::package_tiles_name_their_amount_and_resource() {
    StoreFixture s(false);
    s.open();
    struct Case {
        const char *resource;
        int index;
        QString figure;
        QString question;
    };
    // The index picks the package: index 3 is the fourth one, 150000 units for 120 gold, shown as
    // 150k. The question has to repeat the tile's short amount and name the resource whose grid
    // the tile is in.
    const Case cases[] = {
        {"wood", 0, "2k", "خرید 2k چوب به قیمت 5 طلا؟"},
        {"iron", 3, "150k", "خرید 150k آهن به قیمت 120 طلا؟"},
        {"food", 4, "500k", "خرید 500k غذا به قیمت 300 طلا؟"},
    };
    for (const Case &c : cases) {
        QWidget *tile = s.tiles(QStringLiteral("PackageGrid_%1").arg(QLatin1String(c.resource))).at(c.index);
        QCOMPARE(tile->findChild<QLabel *>(QStringLiteral("CardFigure"))->text(), c.figure);
        tile->findChild<QPushButton *>()->click();
        s.settle();
        QCOMPARE(s.confirm_question(), c.question);
        // All cases share one screen, so the question is dismissed before the next tile asks its
        // own.
        s.cancel();
    }
}

void TestItemStore::signed_out_purchase_ends_in_the_sign_in_answer() {
    StoreFixture s(false);
    s.open();
    const qint64 gold = s.fx.village().gold;
    // Runs the whole path of a tap: the price button asks, confirm() agrees, and the sign-in
    // message follows. The tile offers the purchase while signed out, too; the refusal comes after
    // the question.
    s.tiles(QStringLiteral("ItemGrid_shield")).at(0)->findChild<QPushButton *>()->click();
    s.settle();
    s.confirm();
    QVERIFY(QTest::qWaitFor([&] { return !s.message().isEmpty(); }));
    QCOMPARE(s.message(), QStringLiteral("ابتدا وارد حساب شوید"));
    // The refusal is made on the client. No request goes out, the gold stays as it was and no
    // toast claims a purchase.
    QCOMPARE(s.fx.server.request_count(), 0);
    QCOMPARE(s.fx.village().gold, gold);
    QVERIFY(s.toast().isEmpty());
}

void TestItemStore::purchase_refetch_keeps_what_the_answer_leaves_out() {
    // What the store showed before the purchase, and the refetch's answer.
    const QByteArray before = R"({"gold":1200,"inventory":{"consumables":{"build_speed_t1":2}}})";
    struct Case {
        const char *name;
        QByteArray refetch;
        int status;
        QString gold;
        QStringList bag_counts;
    };
    // A key missing from the refetch keeps the shown value, while a key that is present counts
    // even when it is 0 or empty. Thus "nothing" leaves 1.2k and ×2 on screen, but "both" brings
    // the gold to 0 and empties the bag.
    const Case cases[] = {
        {"nothing", "{}", 200, "1.2k طلا", {"×2"}},
        {"only gold", R"({"gold":50})", 200, "50 طلا", {"×2"}},
        {"only inventory", R"({"inventory":{"consumables":{"build_speed_t1":3}}})", 200, "1.2k طلا", {"×3"}},
        {"both", R"({"gold":0,"inventory":{}})", 200, "0 طلا", {}},
        {"failed", "{}", 500, "1.2k طلا", {"×2"}},
    };
    for (const Case &c : cases) {
        StoreFixture s(true);
        s.serve(EMPTY_CATALOG, before);
        s.open(QStringLiteral("bag"));
        // Makes sure that the first answer is on screen, as the cases that expect 1.2k afterwards
        // would prove nothing otherwise.
        QCOMPARE(s.gold_label(), QStringLiteral("1.2k طلا"));
        s.fx.server.route("POST", "/api/v1/shop/buy-item", ScriptedResponse::json(200, "{}"));
        // Changed after the store has opened, so the opening sync read the old inventory and the
        // refetch after the purchase gets this answer.
        s.fx.server.route("GET", "/api/v1/inventory", ScriptedResponse::json(c.status, c.refetch));
        // Taken after the opening sync. The request at this index is then the purchase, and the
        // one after it the refetch.
        const int requests = s.fx.server.request_count();
        s.store->_confirm_purchase_store_item(QStringLiteral("build_speed"), 1,
                                              QStringLiteral("شتاب ساخت (رتبه I)"), 12);
        s.settle();
        s.confirm();
        QVERIFY(QTest::qWaitFor([&] { return s.fx.server.request_count() == requests + 2; }));
        // The server counts a request when it arrives, before the client has read the answer, so
        // the store needs a little longer to redraw.
        QTest::qWait(100);
        s.settle();
        // The toast follows from the purchase answer alone and must appear in the failed case as
        // well. It is built from the title passed to the question.
        QCOMPARE(s.toast(), QStringLiteral("شتاب ساخت (رتبه I) خریداری شد"));
        QVERIFY2(s.gold_label() == c.gold, c.name);
        QStringList counts;
        for (QWidget *tile : s.tiles(QStringLiteral("BagGrid")))
            counts << tile->findChild<QLabel *>(QStringLiteral("CardFigure"))->text();
        QVERIFY2(counts == c.bag_counts, c.name);
        const QByteArray body = s.fx.server.requests().at(requests).body;
        QVERIFY(json_of(body) == json_of(R"({"family":"build_speed","tier":1})"));
    }
}

void TestItemStore::purchase_answered_after_closing_shows_its_toast_only() {
    struct Case {
        const char *name;
        ScriptedResponse answer;
        QString toast;
        QString message;
    };
    // The server holds these answers back until release_held, which lets the test close the store
    // while the purchase is still on its way.
    const Case cases[] = {
        {"bought", ScriptedResponse::held_until_released(200, "{}"), "2k چوب خریداری شد", ""},
        {"refused", ScriptedResponse::held_until_released(400, R"({"detail":"طلای کافی ندارید"})"), "",
         "طلای کافی ندارید"},
    };
    for (const Case &c : cases) {
        StoreFixture s(true);
        s.serve(EMPTY_CATALOG, "{}");
        s.open();
        s.fx.server.route("POST", "/api/v1/shop/buy-resources", c.answer);
        s.store->_purchase_store_resources(QStringLiteral("wood"), 1, QStringLiteral("2k چوب"));
        // The request has to reach the server before the store closes, so that the case is about a
        // late answer and not about a purchase that was never sent.
        QVERIFY(QTest::qWaitFor([&] { return s.requests_to("/api/v1/shop/buy-resources") == 1; }));
        s.modal()->findChild<QPushButton *>(QStringLiteral("ItemStoreClose"))->click();
        s.settle();
        QVERIFY(!s.modal());
        s.fx.server.release_held();
        QVERIFY(QTest::qWaitFor([&] { return !s.toast().isEmpty() || !s.message().isEmpty(); }));
        s.settle();
        // The wait above ends with the first notice. This pause gives a second notice or a
        // reopened store time to show up before the checks that they are absent.
        QTest::qWait(50);
        s.settle();
        QVERIFY2(s.toast() == c.toast, c.name);
        QVERIFY2(s.message() == c.message, c.name);
        QVERIFY2(!s.modal(), c.name);
    }
}

void TestItemStore::pressing_the_pressed_tab_keeps_it_pressed() {
    StoreFixture s(false);
    s.open(QStringLiteral("resources"));
    // Looks the button up again on every call, so the checks also hold if a change of section
    // replaces the tab buttons.
    auto tab = [&](const char *id) { return s.store->item_store_tab_buttons.value(QLatin1String(id)); };
    QVERIFY(tab("resources")->isChecked());
    QVERIFY(!tab("shop")->isChecked());
    // A checkable button on its own would uncheck itself on this click. The section has to stay
    // selected, with its four tiles still in the body.
    tab("resources")->click();
    s.settle();
    QVERIFY(tab("resources")->isChecked());
    QCOMPARE(s.tiles(QStringLiteral("WarehouseGrid")).size(), 4);
    tab("bag")->click();
    s.settle();
    QVERIFY(tab("bag")->isChecked());
    QVERIFY(!tab("resources")->isChecked());
    QCOMPARE(s.titles(), QStringList({"آیتم‌های من"}));
}

void TestItemStore::bag_rows_follow_the_inventory() {
    struct Case {
        const char *name;
        QByteArray inventory;
        QStringList rows;
        QStringList titles;
        bool empty_text;
    };
    // Boosts of one family merge into a row: 0.1 and 0.2 give +30٪ and 2 items. A family unknown
    // to the catalog shows its id. An active shield takes precedence over its cooldown, and zero
    // charges make no row. The empty text depends on owned items alone, so it stays beside boosts
    // or a shield.
    const Case cases[] = {
        {"empty", "{}", {}, {"آیتم‌های من"}, true},
        {"two boosts of a family",
         R"({"active_buffs":{"build_speed":[{"bonus":0.1},{"bonus":0.2}],"dragon":[{"bonus":0.05}]}})",
         {"شتاب ساخت=+30٪ (2 آیتم)", "dragon=+5٪ (1 آیتم)"},
         {"تقویت‌های فعال", "آیتم‌های من"},
         true},
        {"shield up and cooling",
         R"({"shield":{"is_active":true,"on_cooldown":true}})",
         {"سپر دفاعی=فعال"},
         {"آیتم‌های من"},
         true},
        {"shield cooling",
         R"({"shield":{"is_active":false,"on_cooldown":true}})",
         {"سپر دفاعی=در دوره‌ی استراحت"},
         {"آیتم‌های من"},
         true},
        {"no charges", R"({"extra_worker_charges":0})", {}, {"آیتم‌های من"}, true},
        {"three charges",
         R"({"extra_worker_charges":3,"consumables":{"shield_t1":1}})",
         {"کارگر اضافه آماده=3"},
         {"آیتم‌های من"},
         false},
    };
    for (const Case &c : cases) {
        StoreFixture s(true);
        s.serve(EMPTY_CATALOG, R"({"inventory":)" + c.inventory + "}");
        s.open(QStringLiteral("bag"));
        QVERIFY2(s.rows() == c.rows,
                 qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + s.rows().join(u'|')));
        QVERIFY2(s.titles() == c.titles, c.name);
        const bool empty_text = s.body()->findChild<QLabel *>(QStringLiteral("EmptyListLabel")) != nullptr;
        QVERIFY2(empty_text == c.empty_text, c.name);
        if (empty_text)
            QCOMPARE(s.body()->findChild<QLabel *>(QStringLiteral("EmptyListLabel"))->text(),
                     QStringLiteral("هنوز آیتمی ندارید."));
    }
}

void TestItemStore::bag_tiles_split_owned_keys() {
    StoreFixture s(true, true);
    // This catalog replaces the built-in one, so the shield is unknown here and just ranks 1 and 2
    // have labels. The two families have no tiers, yet owned items of theirs must still be drawn.
    s.serve(R"({"catalog":{"families":{"build_speed":{"label":"شتاب ساخت","tiers":{}},)"
            R"("march_speed":{"label":"شتاب حرکت لشکر","tiers":{}}},"tier_labels":{"1":"I","2":"II"}}})",
            R"({"inventory":{"consumables":{"build_speed_t2":4,"amulet":2,"dragon_t1":1,)"
            R"("march_speed_t1":0,"shield_t7":1}}})");
    s.open(QStringLiteral("bag"));
    struct Expected {
        QString pill;
        QString rank;
        QString count;
        QString action;
        bool picture;
    };
    // Five items are owned and four tiles expected: amulet has no rank in its key and is left out.
    // A count of 0 still gets its tile. The march boost has a note in place of the use button, as
    // it is spent when an army is sent.
    const Expected expected[] = {
        {"شتاب ساخت", "رتبه II", "×4", "استفاده", true},
        {"dragon", "رتبه I", "×1", "استفاده", false},
        {"شتاب حرکت لشکر", "رتبه I", "×0", "هنگام اعزام", true},
        // A family the catalog lacks shows its id, a tier without a label its number.
        {"shield", "رتبه 7", "×1", "استفاده", false},
    };
    const QList<QWidget *> tiles = s.tiles(QStringLiteral("BagGrid"));
    // Checked before the loop, as the tiles' indexes are used on the expected array as well.
    QCOMPARE(tiles.size(), int(std::size(expected)));
    for (int i = 0; i < tiles.size(); ++i) {
        const Expected &e = expected[i];
        QWidget *tile = tiles.at(i);
        QCOMPARE(tile->findChild<QLabel *>(QStringLiteral("CardPill"))->text(), e.pill);
        const QStringList texts = StoreFixture::texts(tile);
        QVERIFY2(texts.contains(e.rank) && texts.contains(e.count) && texts.contains(e.action),
                 qPrintable(texts.join(u'|')));
        const bool is_button = StoreFixture::button(tile, e.action) != nullptr;
        // The note on the march tile must not be a button, so finding one has to coincide with the
        // use text.
        QCOMPARE(is_button, e.action == u"استفاده");
        QVERIFY2((tile->findChild<QWidget *>(QStringLiteral("ArtTileBackground")) != nullptr) == e.picture,
                 qPrintable(e.pill));
    }
}

void TestItemStore::use_button_waits_for_its_answer() {
    struct Case {
        const char *name;
        ScriptedResponse answer;
        QString message;
        int inventory_fetches;
        qint64 gold_after; // -1: the village as it was
    };
    // A use that succeeds fetches the inventory once, whether or not the answer carries a village.
    // A refusal fetches nothing and shows the server's detail. The answers are held so that the
    // waiting state can be inspected.
    const Case cases[] = {
        {"used", ScriptedResponse::held_until_released(200, R"({"village":{"gold":777}})"), "", 1, 777},
        {"used, no village", ScriptedResponse::held_until_released(200, "{}"), "", 1, -1},
        {"refused",
         ScriptedResponse::held_until_released(
             409, R"({"detail":"سپر در دوره‌ی استراحت است"})"),
         "سپر در دوره‌ی استراحت است", 0, -1},
    };
    for (const Case &c : cases) {
        StoreFixture s(true);
        const qint64 gold_before = s.fx.village().gold;
        s.serve(EMPTY_CATALOG, R"({"inventory":{"consumables":{"shield_t1":2}}})");
        s.open(QStringLiteral("bag"));
        // Clears the opening sync from the record, so the use request is at index 0 and the
        // inventory fetches are counted from zero.
        s.fx.server.clear_requests();
        s.fx.server.route("POST", "/api/v1/items/use", c.answer);
        QPushButton *use =
            StoreFixture::button(s.tiles(QStringLiteral("BagGrid")).at(0), QStringLiteral("استفاده"));
        QVERIFY(use);
        QTest::mouseClick(use, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return s.requests_to("/api/v1/items/use") == 1; }));
        QVERIFY(!use->isEnabled());
        // A second tap while the first is on its way spends nothing.
        QTest::mouseClick(use, Qt::LeftButton);
        // A call to click() takes another way in than the mouse event above, so both are tried on
        // the disabled button. The pause after it lets a wrongly sent second request arrive before
        // the count is checked.
        use->click();
        QTest::qWait(50);
        QCOMPARE(s.requests_to("/api/v1/items/use"), 1);
        QVERIFY(json_of(s.fx.server.requests().at(0).body) == json_of(R"({"family":"shield","tier":1})"));
        s.fx.server.release_held();
        // For the refusal the expected number is 0 and this holds at once; the pause and settle
        // below are then what give the message time to appear. For the other cases the count is
        // compared again afterwards, to catch an extra fetch.
        QVERIFY(QTest::qWaitFor([&] { return s.requests_to("/api/v1/inventory") == c.inventory_fetches; }));
        QTest::qWait(50);
        s.settle();
        QVERIFY2(s.message() == c.message, c.name);
        QCOMPARE(s.requests_to("/api/v1/inventory"), c.inventory_fetches);
        QCOMPARE(s.fx.village().gold, c.gold_after < 0 ? gold_before : c.gold_after);
        // The tile on screen (the same one after a refusal, a new one after
        // the redraw) can be pressed again.
        QPushButton *again =
            StoreFixture::button(s.tiles(QStringLiteral("BagGrid")).at(0), QStringLiteral("استفاده"));
        QVERIFY(again && again->isEnabled());
    }
}

void TestItemStore::warehouse_shows_four_tiles_and_moves_what_was_shown() {
    {
        // Signed out there is no inventory to fetch, so the four tiles show 0 and have nothing to
        // move: their buttons are there but disabled.
        StoreFixture s(false);
        s.open(QStringLiteral("resources"));
        const QList<QWidget *> tiles = s.tiles(QStringLiteral("WarehouseGrid"));
        QCOMPARE(tiles.size(), 4);
        QStringList pills;
        for (QWidget *tile : tiles) {
            pills << tile->findChild<QLabel *>(QStringLiteral("CardPill"))->text();
            QCOMPARE(tile->findChild<QLabel *>(QStringLiteral("CardFigure"))->text(), QStringLiteral("0"));
            QVERIFY(!StoreFixture::button(tile, QStringLiteral("انتقال به شهر"))->isEnabled());
        }
        QCOMPARE(pills, QStringList({"چوب", "رس", "آهن", "غذا"}));
    }
    struct Case {
        const char *name;
        ScriptedResponse answer;
        QString message;
    };
    // The message takes its amount from the answer and not from the request: 1800 is sent, 1500 is
    // reported moved and 1.5k is shown. An answer without the number reads as 0.
    const Case cases[] = {
        {"moved", ScriptedResponse::held_until_released(200, R"({"moved":1500})"),
         "1.5k واحد به انبار شهر منتقل شد."},
        {"no moved", ScriptedResponse::held_until_released(200, "{}"), "0 واحد به انبار شهر منتقل شد."},
        {"refused", ScriptedResponse::held_until_released(400, R"({"detail":"انبار شهر پر است"})"),
         "انبار شهر پر است"},
    };
    for (const Case &c : cases) {
        StoreFixture s(true);
        s.serve(EMPTY_CATALOG, R"({"inventory":{"resource_inventory":{"iron":1800}}})");
        s.open(QStringLiteral("resources"));
        // The tiles come in the fixed order checked above, wood, clay, iron, food, so index 2 is
        // iron.
        QWidget *iron = s.tiles(QStringLiteral("WarehouseGrid")).at(2);
        QCOMPARE(iron->findChild<QLabel *>(QStringLiteral("CardFigure"))->text(), QStringLiteral("1.8k"));
        s.fx.server.clear_requests();
        s.fx.server.route("POST", "/api/v1/inventory/transfer", c.answer);
        QPushButton *move = StoreFixture::button(iron, QStringLiteral("انتقال به شهر"));
        QVERIFY(move->isEnabled());
        move->click();
        // The second click comes before any event has been processed, so the first one must block
        // it at once and not when the answer arrives. The count of 1 below checks that.
        move->click();
        QVERIFY(QTest::qWaitFor([&] { return s.requests_to("/api/v1/inventory/transfer") == 1; }));
        QVERIFY(!move->isEnabled());
        QTest::qWait(50);
        QCOMPARE(s.requests_to("/api/v1/inventory/transfer"), 1);
        // The whole stored amount goes out as a plain number, not in the short form that the tile
        // shows.
        QVERIFY(json_of(s.fx.server.requests().at(0).body) ==
                json_of(R"({"resource_id":"iron","amount":1800})"));
        s.fx.server.release_held();
        QVERIFY(QTest::qWaitFor([&] { return !s.message().isEmpty(); }));
        QVERIFY2(s.message() == c.message, qPrintable(s.message()));
    }
}

// The test class is declared in this source file, so the moc output included after this line
// supplies its meta-object. Without it the Q_OBJECT class would not link.
QTEST_MAIN(TestItemStore)
#include "test_item_store.moc"
