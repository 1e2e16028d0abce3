// The unit information popup and the star row: the figures shown (the
// weapon's raise, a spy's own), the star row's states, buying a star signed
// out and in, and the popup's life on the screen.
#include "fixture_dispatch.h"

#include "kit/LayerHost.h"
#include "military/UnitFigures.h"
#include "military/UnitInfoPopup.h"
#include "state/GameManager.h"
#include "tests/main/look_checks.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

namespace {

QString cell_value(QWidget *popup, const QString &name) {
    for (QWidget *cell : popup->findChildren<QWidget *>(QStringLiteral("StatCell"))) {
        auto *label = cell->findChild<QLabel *>(QStringLiteral("StatName"));
        if (label && label->text() == name)
            return cell->findChild<QLabel *>(QStringLiteral("StatValue"))->text();
    }
    return QStringLiteral("<none>");
}

} // namespace

class TestUnitInfo : public QObject {
    Q_OBJECT
  private slots:
    // The bar shows the smaller of the experience and the price: 2500 of 3000 stays 2500, while
    // 5000 of 3000 is cut to 3000. The button needs the full price, an unlocked card and a star
    // left to gain.
    void the_star_row_shows_the_way_to_the_next_star_data() {
        QTest::addColumn<int>("stars");
        QTest::addColumn<qint64>("experience");
        QTest::addColumn<qint64>("required");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<qint64>("shown");
        QTest::newRow("short of the price") << 0 << qint64(2500) << qint64(3000) << false << "2500 / 3000"
                                            << "ارتقا" << false << qint64(2500);
        QTest::newRow("more than enough") << 0 << qint64(5000) << qint64(3000) << false << "3000 / 3000"
                                          << "ارتقا" << true << qint64(3000);
        // The price is met, 9000 against 8000, and the bar is full, yet the lock keeps the button
        // disabled.
        QTest::newRow("a locked card") << 1 << qint64(9000) << qint64(8000) << true << "8000 / 8000"
                                       << "ارتقا" << false << qint64(8000);
        // With three stars the label reads "maximum" and the button "complete". The experience
        // plays no part: the bar stands full at 1 of 1.
        QTest::newRow("all three stars") << 3 << qint64(90000) << qint64(1) << false << "حداکثر"
                                         << "کامل" << false << qint64(1);
    }
    void the_star_row_shows_the_way_to_the_next_star() {
        QFETCH(int, stars);
        QFETCH(qint64, experience);
        QFETCH(qint64, required);
        QFETCH(bool, locked);
        QFETCH(QString, label);
        QFETCH(QString, button);
        QFETCH(bool, enabled);
        QFETCH(qint64, shown);
        const StarRowFigures row = StarRowFigures::of(stars, experience, required, locked);
        QCOMPARE(row.label, label);
        QCOMPARE(row.button, button);
        QCOMPARE(row.enabled, enabled);
        QCOMPARE(row.shown, shown);
        // Holds for all rows: a value above the maximum would be refused by a progress bar, which
        // would then keep its earlier value.
        QCOMPARE(row.shown <= row.maximum, true);
    }

    void figures_show_their_fraction_only_when_they_have_one_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 138.0 << "138";
        QTest::newRow("raised") << 151.8 << "151.8";
        // Multiplying in binary floating point can leave 151.79999999999998 for 151.8; the text
        // must not show that tail.
        QTest::newRow("a tiny error") << 151.79999999999998 << "151.8";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("not a number") << std::nan("") << "0";
    }
    void figures_show_their_fraction_only_when_they_have_one() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(unit_figure_text(value), text);
    }

    // Two levels add 13.8 to 138, so one level is worth 5 percent of the table's figure, not
    // compounded (that would give about 152.1). For a weak unit 5 percent is less than 1, and a
    // level then adds 1 instead, so two levels make up 2 of the 12.
    void the_weapon_raises_what_the_stats_show_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("weapon");
        QTest::addColumn<QString>("attack");
        QTest::newRow("the table's figure") << "fire_arrow" << 0 << "138";
        QTest::newRow("two levels on 138") << "fire_arrow" << 2 << "151.8";
        QTest::newRow("at least one a level") << "takabara" << 2 << "12";
    }
    void the_weapon_raises_what_the_stats_show() {
        QFETCH(QString, unit);
        QFETCH(int, weapon);
        QFETCH(QString, attack);
        DispatchFixture f;
        // Set before the popup opens, so that its figures are built with this level.
        f.village().unit_weapon_levels[unit] = weapon;
        QWidget *popup = f.main->unit_info()._show_unit_info(unit);
        f.settle();
        QCOMPARE(cell_value(popup, QStringLiteral("حمله")), attack);
        QCOMPARE(BuildingPagesFixture::text(popup, "WeaponLevel"),
                 QStringLiteral("سطح سلاح: %1").arg(weapon));
        QVERIFY(popup->findChild<QWidget *>(QStringLiteral("TrainingMasteryRow")));
        // The cell tells the XP gained for each unit built. Only its plus sign is checked, so the
        // amount can change in the unit table without breaking this test.
        QVERIFY(cell_value(popup, QStringLiteral("XP ساخت هر واحد")).startsWith(u'+'));
    }

    void a_spy_shows_its_own_figures_and_no_star_row() {
        DispatchFixture f;
        QWidget *popup = f.main->unit_info()._show_unit_info(QStringLiteral("royal_eye"));
        f.settle();
        // Confirms that the table still has this unit as a spy; otherwise the checks below would
        // fail for a reason that has nothing to do with the popup.
        const UnitDefinition *spy = f.data.find_unit(QStringLiteral("royal_eye"));
        QVERIFY(spy && spy->is_spy);
        QCOMPARE(cell_value(popup, QStringLiteral("قدرت جاسوسی")), QString::number(spy->spy_power));
        QCOMPARE(cell_value(popup, QStringLiteral("قدرت جنگی")), QStringLiteral("0"));
        QCOMPARE(cell_value(popup, QStringLiteral("حمله")), QStringLiteral("<none>"));
        QVERIFY(!popup->findChild<QWidget *>(QStringLiteral("TrainingMasteryRow")));
        QVERIFY(!popup->findChild<QLabel *>(QStringLiteral("StarHeading")));
    }

    void the_popup_lies_over_the_modals_and_closes_on_its_backdrop() {
        // Signed out, on a window the size of a phone: the panel of 380 px leaves 32 px of the
        // width free.
        DispatchFixture f(false, QSize(412, 915));
        f.home("spearman", 5);
        f.open_attack();
        // The dispatch modal's info button opens it, above the modal.
        f.card(QStringLiteral("spearman"))->findChild<QPushButton *>(QStringLiteral("InfoButton"))->click();
        f.settle();
        QWidget *first = f.main->unit_info().popup();
        QVERIFY(first);
        QCOMPARE(LayerHost::layer_of(first), LayerHost::UNIT_INFORMATION);
        QCOMPARE(first->findChild<QWidget *>(QStringLiteral("Panel"))->size(), QSize(380, 680));
        QVERIFY(f.main->_village_gestures_blocked());
        // A second unit replaces the first: never two.
        f.main->_show_unit_info(QStringLiteral("takabara"));
        f.settle();
        QVERIFY(f.main->unit_info().popup() != first);
        // Counts the popups under the main window itself, so an old one left beneath the new one
        // would be found even though popup() no longer returns it.
        QCOMPARE(f.main->findChildren<QWidget *>(QStringLiteral("UnitInfoPopup"), Qt::FindDirectChildrenOnly)
                     .size(),
                 1);
        // An id the table does not know opens nothing.
        QWidget *shown = f.main->unit_info().popup();
        // The popup already open stays as it was: the id is looked up before the old popup is
        // replaced.
        f.main->_show_unit_info(QStringLiteral("dragon"));
        QCOMPARE(f.main->unit_info().popup(), shown);
        // A press on the panel stays; one on the backdrop closes and blocks
        // the rest of the touch.
        QWidget *panel = shown->findChild<QWidget *>(QStringLiteral("Panel"));
        // Near the panel's lower left corner, in the panel's own coordinates. The touch block
        // checked next must not be running, as it starts only when a press closes the popup.
        QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(10, panel->height() - 10));
        QVERIFY(f.main->unit_info().popup());
        QVERIFY(!f.main->touch_block_running());
        // The press goes to the popup itself, whose free area around the panel is the backdrop.
        // The popup is gone at once, with no settle in between, and the touch block already runs.
        QTest::mousePress(shown, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!f.main->unit_info().popup());
        QVERIFY(f.main->touch_block_running());
        QVERIFY(f.root());
    }

    // The popup as a player sees it, on a phone and a wide screen, by day
    // and by night, for a soldier and a spy: inside the screen, no text cut.
    void the_popup_reads_whole_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("night");
        QTest::addColumn<QString>("unit");
        // Two sizes, two themes and two units give eight rows, each named after its values, such
        // as "412x915 night royal_eye".
        for (const QSize size : {QSize(412, 915), QSize(1920, 1080)}) {
            for (const bool night : {false, true}) {
                for (const char *unit : {"takabara", "royal_eye"})
                    QTest::addRow("%dx%d %s %s", size.width(), size.height(), night ? "night" : "day", unit)
                        << size << night << QString::fromLatin1(unit);
            }
        }
    }
    void the_popup_reads_whole() {
        QFETCH(QSize, size);
        QFETCH(bool, night);
        QFETCH(QString, unit);
        DispatchFixture f(false, size);
        // The window must really be shown: isVisible is false for the children of a hidden window,
        // and the loop below would skip all the labels and check nothing.
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        if (night) {
            // The theme is applied before the popup opens, so that the popup is built under it.
            f.gm->state->account.theme_mode = QStringLiteral("night");
            f.main->_apply_game_theme();
        }
        f.village().xp_current = 2500;
        QWidget *popup = f.main->unit_info()._show_unit_info(unit);
        f.settle();
        // Delivers the layout requests still waiting for any widget, so the positions measured
        // below are the final ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect screen = f.main->rect();
        // Both rectangles are in the main window's coordinates; the popup's own origin is mapped
        // there first.
        QVERIFY(screen.contains(QRect(popup->mapTo(f.main.get(), QPoint()), popup->size())));
        for (QLabel *label : popup->findChildren<QLabel *>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            const QRect shown(label->mapTo(f.main.get(), QPoint()), label->size());
            // A label within a scroll area may lie off the screen, since the player can scroll to
            // it. Its text must still fit the label, which the next check asks of both kinds.
            QVERIFY2(LookChecks::inside_scroll_area(label, popup) || screen.contains(shown),
                     qPrintable(label->text()));
            QVERIFY2(LookChecks::label_text_fits(label), qPrintable(label->text()));
        }
        LookChecks::save_grab(f.main.get(), QStringLiteral("unit_info_") + unit, size, night);
    }

    void signed_out_a_star_is_bought_and_the_cards_rebuilt_after_the_press() {
        DispatchFixture f;
        f.village().xp_current = 5000;
        const qint64 price = f.gm->unit_training_experience_required(QStringLiteral("takabara"));
        // The button is enabled only when the XP covers the price, so a price raised above 5000 in
        // the unit table fails here and not at the click.
        QVERIFY(price <= 5000);
        int rebuilds = 0;
        // Replaces the window's own rebuild with a counter, so the test sees when it is asked for.
        // The lambda refers to the local rebuilds and must not run after this function ends.
        f.main->unit_info().rebuild_unit_list = [&] { ++rebuilds; };
        QWidget *popup = f.main->unit_info()._show_unit_info(QStringLiteral("takabara"));
        f.settle();
        auto *button = popup->findChild<QPushButton *>(QStringLiteral("StarButton"));
        QVERIFY(button->isEnabled());
        button->click();
        // Signed out, the purchase is complete when click returns: the star is there and exactly
        // its price has left the XP.
        QCOMPARE(f.gm->unit_training_stars(QStringLiteral("takabara")), 1);
        QCOMPARE(f.village().xp_current, 5000 - price);
        // The rebuild waits until the press is over and comes once, during the settle. Done inside
        // the click, it could destroy widgets that are still handling that click.
        QCOMPARE(rebuilds, 0);
        f.settle();
        QCOMPARE(rebuilds, 1);
        // A refusal (too little XP now) changes nothing and says nothing.
        f.village().xp_current = 0;
        // The same button as before the purchase, so the popup has to keep this widget alive after
        // a star is bought. Neither the stars nor the count of rebuilds may move.
        button->click();
        f.settle();
        QCOMPARE(f.gm->unit_training_stars(QStringLiteral("takabara")), 1);
        QCOMPARE(rebuilds, 1);
        QCOMPARE(f.message(), QString());
    }

    // A "detail" in the answer is shown word for word; without one the message is built from the
    // status, "Server error (500)".
    void signed_in_a_refused_star_says_why_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("the server's reason")
            << 400 << QByteArray(R"({"detail": "NOT_ENOUGH_XP"})") << "NOT_ENOUGH_XP";
        QTest::newRow("the status") << 500 << QByteArray("{}") << "خطای سرور (500)";
    }
    void signed_in_a_refused_star_says_why() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        DispatchFixture f(true);
        // Enough XP for the button to be enabled; a disabled one would ignore the click and no
        // request would be sent.
        f.village().xp_current = 50000;
        f.server.route("POST", "/api/v1/units/star", ScriptedResponse::json(status, body));
        QWidget *popup = f.main->unit_info()._show_unit_info(QStringLiteral("takabara"));
        f.settle();
        popup->findChild<QPushButton *>(QStringLiteral("StarButton"))->click();
        // Waits for the scripted answer to arrive. The checks after it rely on that: before the
        // answer, a star count of 0 would prove nothing.
        QTRY_COMPARE(f.message(), message);
        QCOMPARE(f.gm->unit_training_stars(QStringLiteral("takabara")), 0);
        // The default is a std::string, so a body without unit_id gives an empty text and a failed
        // comparison instead of an exception.
        QCOMPARE(QString::fromStdString(f.sent_body("/api/v1/units/star").value("unit_id", std::string())),
                 QStringLiteral("takabara"));
    }
};

QTEST_MAIN(TestUnitInfo)
#include "test_unit_info.moc"
