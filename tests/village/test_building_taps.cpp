// Taps on the top bar's resource labels, on the city plots and on the
// buildings: the production details popup, the build list's opening and
// the action menu with its two buttons.
#include "fixture_build_menu.h"

#include "kit/LayerHost.h"
#include "kit/style/ThemeRecord.h"
#include "village/BuildSite.h"
#include "village/BuildingButton.h"
#include "village/BuildingHitTest.h"
#include "village/VillagePlacement.h"

#include <optional>

namespace {

// The texts come out in a fixed order, production before consumption. A line the popup does not
// have is left out rather than given as an empty string, so the list's size alone tells whether
// there is a consumption line.
QStringList line_texts(QWidget *popup) {
    QStringList texts;
    for (const char *name : {"ProductionLine", "ConsumptionLine"}) {
        if (auto *line = popup->findChild<QLabel *>(QLatin1StringView(name)))
            texts << line->text();
    }
    return texts;
}

// A label of the screen's own at a chosen place, standing in for a top-bar label.
QLabel *label_at(QWidget *screen, QRect place) {
    // The screen owns the label. The explicit show() is needed because a child added to a parent
    // that is already showing stays hidden until it is shown itself.
    auto *label = new QLabel(QStringLiteral("۱۲۳"), screen);
    label->setGeometry(place);
    label->show();
    return label;
}

// The widget's box in the screen's own coordinates, whatever it is nested in, so that boxes with
// different parents can be compared. As with any QRect, right() and bottom() name the last pixel
// inside: x 700 with width 180 gives right() 879, not 880.
QRect on_screen(const BuildMenuFixture &f, const QWidget *widget) {
    return QRect(widget->mapTo(f.screen, QPoint(0, 0)), widget->size());
}

// The building's picture as drawn in its box, alone: which of its pixels
// show something.
QImage drawn_alone(PictureButton *button) {
    // A button without a visual yields an empty pixmap rather than a crash. The picture is
    // rendered at the button's size, so a pixel of the image has the same coordinates as a point
    // in the button.
    auto *picture = button->findChild<BuildingVisual *>();
    return building_picture::render(picture ? picture->picture() : QPixmap(), button->size(), Qt::white, {},
                                    1.0);
}

// A market standing on plot 2 in front of the empty plot 1, the two boxes
// overlapping by two thirds.
void market_in_front_of_an_empty_plot(BuildMenuFixture &f) {
    // In content coordinates the plot covers (600, 400) to (750, 550) and the market (650, 460) to
    // (800, 610). They share 100 by 90 units, which is the market's upper left corner and the
    // plot's lower right one. The search loop in a_tap_lands_on_what_is_drawn_under_it relies on
    // these numbers, so change both together.
    VillageContent *city = f.screen->city_content();
    city->place_child(f.plot(1), QRectF(600, 400, 150, 150));
    city->place_child(f.plot(2), QRectF(650, 460, 150, 150));
    build_site::set_visual(f.plot(1), QStringLiteral("Assets/Images/Village/EmptyPlot.png"), 1.0);
    BuildingButton::set_building_id(f.plot(2), QStringLiteral("Marketplace"));
    build_site::set_visual(f.plot(2), building_picture::path_of(QStringLiteral("Marketplace")), 1.0);
    // Comes after both boxes are placed, since the order in depth follows from where they stand:
    // the market's lower edge is at 610, the plot's at 550.
    village_placement::stack_by_depth(city);
    f.settle();
}

// A hidden label under the object name TimeLabel, owned by the node. It starts hidden so that a
// test can tell when the menu brings it into view.
QLabel *name_label(QWidget *node) {
    auto *label = new QLabel(QStringLiteral("سربازخانه"), node);
    label->setObjectName(QStringLiteral("TimeLabel"));
    label->hide();
    return label;
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data fills the table
// of rows for its namesake. Every test builds its own BuildMenuFixture, so no screen, menu or
// selected plot carries over from one test or row to the next.
class TestBuildingTaps : public QObject {
    Q_OBJECT

  private slots:
    // Expected lines for the production figures set in the test below. The characters U+2066 and
    // U+2069 isolate the figure as left-to-right text, which keeps the sign in front of the number
    // inside the right-to-left sentence; they are part of the compared string.
    void the_production_details_show_each_resources_figures_data() {
        QTest::addColumn<QString>("resource_id");
        QTest::addColumn<int>("minimum_height");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("wood, a thousand and a half")
            << "wood" << 82 << QStringList{QStringLiteral("\u2066+1.5k\u2069 تولید در ساعت")};
        QTest::newRow("clay, two thousand")
            << "clay" << 82 << QStringList{QStringLiteral("\u2066+2k\u2069 تولید در ساعت")};
        // The test feeds in 999.6. Rounding would give 1000 and the short form 1k, so this row
        // pins that the fraction is cut off.
        QTest::newRow("iron, cut down below a thousand")
            << "iron" << 82 << QStringList{QStringLiteral("\u2066+999\u2069 تولید در ساعت")};
        // The one row with two lines, and so the taller minimum: 108 against 82, 26 px more for
        // the consumption line.
        QTest::newRow("food, with its upkeep")
            << "food" << 108
            << QStringList{QStringLiteral("\u2066+12.3k\u2069 تولید در ساعت"),
                           QStringLiteral("\u2066-40\u2069 مصرف در ساعت")};
    }
    void the_production_details_show_each_resources_figures() {
        QFETCH(QString, resource_id);
        QFETCH(int, minimum_height);
        QFETCH(QStringList, lines);
        // Signed in the server's figures are shown as they come.
        BuildMenuFixture f(true);
        // Chosen to reach each form of the figure: 1500 becomes 1.5k, 2000 becomes 2k without a
        // decimal, 999.6 stays below the k form and 12345 is shortened to 12.3k.
        f.village().server_production_per_hour = OrderedMap<QString, double>{
            {"wood", 1500.0}, {"clay", 2000.0}, {"iron", 999.6}, {"food", 12'345.0}};
        // Any troops the fixture starts with would add to the upkeep, so they go first. Forty
        // spearmen then give a consumption of 40, one each.
        f.village().troops.clear();
        f.village().troops[QStringLiteral("spearman")] = 40;
        // Checks the premise before the popup is opened: if the upkeep rule changes, the test
        // stops here and not at a puzzling difference in the popup's text.
        QCOMPARE(f.gm->food_consumption_per_hour(), 40.0);
        // The place is chosen for the position checks below: the label spans x 700 to 879 and ends
        // at y 80.
        QLabel *label = label_at(f.screen, QRect(700, 40, 180, 40));
        f.screen->hooks.show_resource_details(label, resource_id);

        QWidget *popup = f.screen->resource_details_popup;
        QVERIFY(popup);
        QCOMPARE(popup->objectName(), QStringLiteral("ResourceDetailsPopup"));
        QCOMPARE(LayerHost::layer_of(popup), LayerHost::SMALL_POPUPS);
        QCOMPARE(popup->minimumSize(), QSize(225, minimum_height));
        QVERIFY(popup->width() >= 225 && popup->height() >= minimum_height);
        QCOMPARE(line_texts(popup), lines);
        QCOMPARE(popup->findChild<QLabel *>(QStringLiteral("ResourceName"))->text(),
                 f.data.resource_name(resource_id));
        // With this attribute the mouse events over the icon go to the widget beneath it, as if
        // the icon were not there.
        QVERIFY(popup->findChild<QWidget *>(QStringLiteral("ResourceIcon"))
                    ->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Under the label, right edges in line.
        const QRect at = on_screen(f, popup);
        // The label's last column is 700 + 180 - 1 = 879. Its lower edge is at 40 + 40 = 80, so a
        // top of 85 leaves a gap of 5 px.
        QCOMPARE(at.right(), 879);
        QCOMPARE(at.top(), 85);
        // Everything it holds fits inside it.
        for (QWidget *child : popup->findChildren<QWidget *>())
            QVERIFY(popup->rect().contains(child->geometry()));
    }

    // Both labels stand where the usual place would run off the screen. Right edges in line with a
    // label ending at x 60 would start a popup at least 225 px wide at -165 or further left; it is
    // pushed back to a margin of 4.
    void the_production_details_stay_inside_the_screen() {
        BuildMenuFixture f;
        f.screen->hooks.show_resource_details(label_at(f.screen, QRect(0, 30, 60, 30)),
                                              QStringLiteral("wood"));
        QCOMPARE(on_screen(f, f.screen->resource_details_popup).left(), 4);
        // This label ends at y 730, already below the 720 px screen, so the popup has to move up.
        f.screen->hooks.show_resource_details(label_at(f.screen, QRect(300, 700, 60, 30)),
                                              QStringLiteral("clay"));
        QWidget *popup = f.screen->resource_details_popup;
        // A margin of 4 px at the bottom as well. The further 1 is there because bottom() is the
        // last row inside the box: 715 on a screen 720 high.
        QCOMPARE(on_screen(f, popup).bottom(), 720 - 4 - 1);
        // The one slot: a second popup replaced the first.
        f.settle();
        QCOMPARE(f.screen->findChildren<QWidget *>(QStringLiteral("ResourceDetailsPopup")).size(), 1);
    }

    // Goes through a click on the header box around the food label, where the two tests above call
    // the hook directly. Two lines show that it was food's details that opened, the resource with
    // both production and consumption.
    void the_header_boxes_open_the_production_details() {
        BuildMenuFixture f;
        QWidget *box = f.screen->food_label->parentWidget();
        f.click(f.centre_of(box));
        QVERIFY(f.screen->resource_details_popup);
        QCOMPARE(f.screen->resource_details_popup->objectName(), QStringLiteral("ResourceDetailsPopup"));
        QCOMPARE(line_texts(f.screen->resource_details_popup).size(), 2);
    }

    // An empty label means the building has no second button, and its third column is then not
    // looked at. The third column is the entry the screen notes in its opened list; for training
    // it joins the building's id and the name of the node it stands on, here EmptyPlot for plot 1.
    void the_second_action_follows_the_building_data() {
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("opens");
        QTest::newRow("market") << "Marketplace"
                                << "تجارت"
                                << "market";
        QTest::newRow("armory") << "Armory"
                                << "ارتقای سلاح"
                                << "armory";
        QTest::newRow("hospital") << "Hospital"
                                  << "درمان"
                                  << "hospital";
        QTest::newRow("temple") << "Temple"
                                << "تبدیل"
                                << "temple";
        QTest::newRow("house of knowledge") << "HouseOfKnowledge"
                                            << "پژوهش"
                                            << "evolution_tree";
        QTest::newRow("barracks") << "barracks"
                                  << "ساخت نیرو"
                                  << "training:barracks:EmptyPlot";
        QTest::newRow("archery range") << "archery_range"
                                       << "ساخت نیرو"
                                       << "training:archery_range:EmptyPlot";
        QTest::newRow("stable") << "stable"
                                << "ساخت نیرو"
                                << "training:stable:EmptyPlot";
        QTest::newRow("camp ground") << "CampGround"
                                     << "ساخت نیرو"
                                     << "training:CampGround:EmptyPlot";
        QTest::newRow("court of shadows") << "CourtOfShadows"
                                          << "آموزش جاسوس"
                                          << "training:CourtOfShadows:EmptyPlot";
        QTest::newRow("wall") << "Wall"
                              << ""
                              << "";
        QTest::newRow("town hall") << "town_hall"
                                   << ""
                                   << "";
        QTest::newRow("a field") << "clay_pit3"
                                 << ""
                                 << "";
    }
    void the_second_action_follows_the_building() {
        QFETCH(QString, building_id);
        QFETCH(QString, label);
        QFETCH(QString, opens);
        // The label is asked for without a screen first, which separates a wrong table entry from
        // a fault in how the menu uses it.
        QCOMPARE(BuildingTaps::_building_secondary_action_label(building_id), label);

        BuildMenuFixture f;
        PictureButton *plot = f.plot(1);
        // The property is what makes the plot count as built on. Without it the same press would
        // open the build list, as a_plot_opens_the_build_list_unless_a_build_holds_it shows.
        plot->setProperty("building_id", building_id);
        f.screen->_on_plot_pressed(plot);
        QCOMPARE(f.screen->selected_plot.data(), plot);
        QVERIFY(f.screen->build_modal->isHidden());
        QWidget *menu = f.taps().building_action_menu;
        QVERIFY(menu);
        QPushButton *secondary = f.taps().building_action_menu_secondary_button;
        // Both sides are bools: there is a button exactly when there is a label. Rows with an
        // empty label end just below, having nothing to click.
        QCOMPARE(secondary != nullptr, !label.isEmpty());
        if (!secondary)
            return;
        QCOMPARE(secondary->text(), label);
        secondary->click();
        QCOMPARE(f.screen->opened, QStringList{opens});
        // The reference is cleared at once by the click. The widget itself is looked for only
        // after settling, since a widget given to deleteLater() stays a child until the event loop
        // has run.
        QVERIFY(!f.taps().building_action_menu);
        f.settle();
        QVERIFY(!f.screen->findChild<QWidget *>(QStringLiteral("BuildingActionMenu")));
    }

    void the_menu_stands_beside_its_building() {
        BuildMenuFixture f;
        PictureButton *plot = f.plot(2);
        f.screen->_on_building_pressed(QStringLiteral("barracks"), plot);
        auto *menu = f.screen->findChild<QWidget *>(QStringLiteral("BuildingActionMenu"));
        QVERIFY(menu);
        QCOMPARE(menu, f.taps().building_action_menu.data());
        QCOMPARE(LayerHost::layer_of(menu), LayerHost::BUILDING_ACTION_MENU);
        // The menu is as large as the whole screen, with the buttons placed on it. That is why a
        // tap beside the buttons lands on the menu and not on the city.
        QCOMPARE(menu->geometry(), f.screen->rect());
        const auto dim = ControlTheme::record(menu).style(ThemeRecord::StyleRole::panel);
        QVERIFY(dim);
        // Compared as a whole percentage because QColor keeps its channels as 16-bit integers, so
        // an alpha of 0.06 does not come back exactly.
        QCOMPARE(qRound(dim->bg_color.alphaF() * 100), 6);

        QPushButton *upgrade = f.taps().building_action_menu_upgrade_button;
        QPushButton *secondary = f.taps().building_action_menu_secondary_button;
        QCOMPARE(upgrade->text(), QStringLiteral("ارتقا"));
        QCOMPARE(upgrade->size(), QSize(132, 50));
        QCOMPARE(secondary->size(), QSize(132, 50));
        QCOMPARE(upgrade->focusPolicy(), Qt::NoFocus);
        const QRectF building(QPointF(plot->mapTo(f.screen, QPoint(0, 0))), QSizeF(plot->size()));
        // Distance from the building's centre to the near edge of either button. A box 150 px wide
        // gives 78, so the buttons stand 3 px clear of its edge at 75. A box 100 px wide would
        // give 52, and the floor of 76 applies instead.
        const double side = std::max(0.52 * building.width(), 76.0);
        // The button is placed by its upper left corner, so half its height of 50 is taken off to
        // centre it on the building.
        QCOMPARE(upgrade->pos(),
                 QPoint(qRound(building.center().x() + side), qRound(building.center().y() - 25.0)));
        // Mirrored to the left: the button's own width of 132 is taken off too, so that its right
        // edge is the one at the distance side. With the centre at x 400 and side 78 it starts at
        // 190 and ends at 322, while the upgrade button starts at 478.
        QCOMPARE(secondary->pos(), QPoint(qRound(building.center().x() - side - 132), upgrade->y()));
        // And again after the layout pass, in the same place.
        f.settle();
        QCOMPARE(upgrade->pos().y(), secondary->pos().y());

        // Upgrade: the menu goes, the building's modal opens for the node.
        upgrade->click();
        QVERIFY(!f.taps().building_action_menu);
        QCOMPARE(f.screen->opened, QStringList{QStringLiteral("upgrade:barracks:EmptyPlot2")});
    }

    // Positions are those of the upper left corner of a 150 px box. At x -10 the box is cut by the
    // left edge; at x 170 it reaches 320 of the screen's 412 px. The town hall row repeats the
    // right edge with a single button.
    void the_menu_keeps_clear_of_the_building_and_the_screens_edges_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("building_id");
        // Where the building's box stands in the city view on a phone.
        QTest::newRow("at the left edge, over the drawer's toggle") << QPoint(-10, 480) << "Marketplace";
        QTest::newRow("at the right edge, by the navigation") << QPoint(170, 300) << "Marketplace";
        QTest::newRow("at the top, under the header") << QPoint(80, 4) << "Marketplace";
        QTest::newRow("at the bottom") << QPoint(80, 670) << "Marketplace";
        QTest::newRow("in the middle") << QPoint(80, 330) << "Marketplace";
        QTest::newRow("at the right edge, one button") << QPoint(170, 300) << "town_hall";
    }
    // On a phone the two 132 px buttons cannot stand at both sides of a
    // building: they go where there is room, never over the building, the
    // drawer's toggle, the navigation column or the header.
    void the_menu_keeps_clear_of_the_building_and_the_screens_edges() {
        QFETCH(QPoint, at);
        QFETCH(QString, building_id);
        // On this width both buttons beside a 150 px building would need 132 + 150 + 132 = 414 px,
        // more than the 412 there are even without gaps, the toggle or the navigation.
        BuildMenuFixture f(false, QSize(412, 915));
        PictureButton *building = f.plot(1);
        QWidget *view = f.screen->city_view;
        const QPoint content_at = f.screen->city_content()->pos();
        // The rows give places as seen in the view, while place_child takes the content's
        // coordinates, so the content's own offset is taken off first.
        f.screen->city_content()->place_child(building, QRectF(QPointF(at - content_at), QSizeF(150, 150)));
        f.screen->_on_building_pressed(building_id, building);
        f.settle();

        // Hides the helper of the same name at the top and does the same with the fixture already
        // captured, so the calls below take only the widget.
        const auto on_screen = [&f](const QWidget *widget) {
            return QRect(widget->mapTo(f.screen, QPoint(0, 0)), widget->size());
        };
        const QRect building_rect = on_screen(building);
        const QRect view_rect = on_screen(view);
        const QRect toggle =
            on_screen(f.screen->findChild<QWidget *>(QStringLiteral("VillageActivityDrawerToggle")));
        const QRect navigation =
            on_screen(f.screen->findChild<QWidget *>(QStringLiteral("CustomNavigation")));
        QList<QRect> buttons{on_screen(f.taps().building_action_menu_upgrade_button)};
        if (QWidget *secondary = f.taps().building_action_menu_secondary_button)
            buttons << on_screen(secondary);
        // Pins the number of buttons before the loop; otherwise a missing second button would let
        // a row pass with less checked.
        QCOMPARE(buttons.size(), building_id == u"town_hall" ? 1 : 2);
        for (const QRect &button : buttons) {
            // The button's position goes into the failure message, as the loop would not otherwise
            // tell which button failed or where it stood.
            const QString where = QStringLiteral("(%1, %2)").arg(button.x()).arg(button.y());
            QVERIFY2(view_rect.contains(button), qPrintable(where));
            // Strict comparisons on first and last pixels: a button may touch the toggle or the
            // navigation but not share a column with them.
            QVERIFY2(button.left() > toggle.right() && button.right() < navigation.left(), qPrintable(where));
            QVERIFY2(!button.intersects(building_rect), qPrintable(where));
        }
        if (buttons.size() == 2)
            QVERIFY(!buttons[0].intersects(buttons[1]));
    }

    // The column shows names which of the two pictures is opaque at the tapped point, and opens
    // names what the tap must lead to: the market's action menu, the plot's build list or nothing
    // at all.
    void a_tap_lands_on_what_is_drawn_under_it_data() {
        QTest::addColumn<bool>("plot_on_top");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<QString>("opens");
        // Stacked by depth the market, standing lower, is in front.
        QTest::newRow("the market alone") << false << "market"
                                          << "market";
        QTest::newRow("the plot through the market's clear pixels") << false << "plot"
                                                                    << "plot";
        QTest::newRow("both, the market in front") << false << "both"
                                                   << "market";
        QTest::newRow("neither") << false << "neither"
                                 << "nothing";
        // The plot stacked over the market: its clear pixels let the
        // market's stalls through.
        QTest::newRow("the market under the plot's clear pixels") << true << "market"
                                                                  << "market";
        QTest::newRow("both, the plot in front") << true << "both"
                                                 << "plot";
    }
    // A tap opens what is drawn under the finger, however the boxes overlap:
    // the building drawn in front where both show, the one behind through
    // clear pixels, nothing over bare ground.
    void a_tap_lands_on_what_is_drawn_under_it() {
        QFETCH(bool, plot_on_top);
        QFETCH(QString, shows);
        QFETCH(QString, opens);
        BuildMenuFixture f(false, QSize(1280, 720), true);
        market_in_front_of_an_empty_plot(f);
        PictureButton *plot = f.plot(1);
        PictureButton *market = f.plot(2);
        // Overrides the order by depth that the helper has just set, without moving either box.
        if (plot_on_top)
            plot->raise();
        // Each picture is drawn by itself because on the screen the front one covers the other,
        // and the pixels there could not tell what the one behind has at that point.
        const QImage plot_alone = drawn_alone(plot);
        const QImage market_alone = drawn_alone(market);
        // A point of the overlap where each picture is fully there or not at all.
        std::optional<QPoint> found;
        // The bounds are the overlap in the market's own coordinates: 750 - 650 = 100 across and
        // 550 - 460 = 90 down. The search stops at the first point that fits the row.
        for (int y = 0; y < 90 && !found; ++y) {
            for (int x = 0; x < 100 && !found; ++x) {
                const QPoint in_market(x, y);
                const int market_alpha = qAlpha(market_alone.pixel(in_market));
                // Moves the point from the market's box to the plot's, an offset of (50, 60) here.
                // The market's (0, 0) is the plot's (50, 60), and the last point tried, (99, 89),
                // is the plot's (149, 149), still inside its 150 px image.
                const int plot_alpha = qAlpha(plot_alone.pixel(in_market + market->pos() - plot->pos()));
                // Half-transparent pixels at the pictures' soft edges are passed over: whether
                // they count as hit depends on a threshold this test does not mean to pin.
                if ((market_alpha != 0 && market_alpha != 255) || (plot_alpha != 0 && plot_alpha != 255))
                    continue;
                const QString here = market_alpha && plot_alpha ? QStringLiteral("both")
                                     : market_alpha             ? QStringLiteral("market")
                                     : plot_alpha               ? QStringLiteral("plot")
                                                                : QStringLiteral("neither");
                if (here == shows)
                    found = in_market;
            }
        }
        // Must hold before found is dereferenced below. It fails if the pictures or boxes change
        // so far that the overlap no longer has a point of the wanted kind.
        QVERIFY(found);
        f.tap(market->mapTo(f.screen, *found));
        const bool menu = f.taps().building_action_menu;
        const bool build_list = f.screen->build_modal->isVisible();
        if (opens == u"market") {
            QVERIFY(menu && !build_list);
            QCOMPARE(f.screen->selected_plot.data(), market);
            // The label for trading belongs to the market, so the open menu is known to be the
            // market's own and not just any menu.
            QCOMPARE(f.taps().building_action_menu_secondary_button->text(), QStringLiteral("تجارت"));
        } else if (opens == u"plot") {
            QVERIFY(build_list && !menu);
            QCOMPARE(f.screen->selected_plot.data(), plot);
        } else {
            QVERIFY(!menu && !build_list);
            // A tap on bare ground leaves no plot selected either, not only no window open.
            QVERIFY(!f.screen->selected_plot);
        }
    }

    // A tap reads masks made once per picture and zoom, not the pictures.
    void a_tap_again_at_the_same_zoom_makes_no_new_mask() {
        BuildMenuFixture f(false, QSize(1280, 720), true);
        market_in_front_of_an_empty_plot(f);
        const QPoint at = f.centre_of(f.plot(2));
        f.tap(at);
        QVERIFY(f.taps().building_action_menu);
        // Read after the first tap, which may make masks. Only the difference matters, so masks
        // made by earlier tests do not disturb the count.
        const int made = building_hit::masks_made();
        for (int again = 0; again < 3; ++again) {
            // An open menu covers the screen, so without closing it the next tap would land on the
            // dim layer and not on the building.
            f.screen->_close_building_action_menu();
            f.settle();
            f.tap(at);
            QVERIFY(f.taps().building_action_menu);
        }
        QCOMPARE(building_hit::masks_made(), made);
    }

    // Whatever stands in front, every label is drawn over it: the plot's
    // level shows whole under a market stacked above it.
    void a_level_label_shows_over_the_picture_in_front_of_it() {
        BuildMenuFixture f(false, QSize(1280, 720), true);
        VillageContent *city = f.screen->city_content();
        PictureButton *behind = f.plot(1);
        PictureButton *front = f.plot(2);
        city->place_child(behind, QRectF(600, 400, 150, 150));
        // Creates the labels on the node, among them the LevelLabel looked up below.
        f.screen->_setup_building_labels(behind, QStringLiteral("Warehouse"));
        // The market's body over the warehouse's top edge, where its level is.
        city->place_child(front, QRectF(600, 345, 150, 150));
        build_site::set_visual(front, building_picture::path_of(QStringLiteral("Marketplace")), 1.0);
        // By depth the warehouse would be in front, as it stands 55 lower. Raising the market
        // forces the case under test: its box spans y 345 to 495 and covers the upper 95 of the
        // warehouse's 150.
        front->raise();
        f.settle();
        auto *level = behind->findChild<QLabel *>(QStringLiteral("LevelLabel"));
        QVERIFY(level && level->isVisible());
        const QRect label_on_screen(level->mapTo(f.screen, QPoint(0, 0)), level->size());
        // Makes sure the label really lies within the market's box; outside it the label would
        // show in any case and the comparison would prove nothing.
        QVERIFY(QRect(front->mapTo(f.screen, QPoint(0, 0)), front->size()).contains(label_on_screen));

        QImage alone(level->size(), QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::transparent);
        // Only DrawChildren is passed, which leaves out the window background, so pixels the label
        // does not paint stay transparent and can be told from its own.
        level->render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
        const QImage screen = f.screen->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        int compared = 0;
        for (int y = 0; y < alone.height(); ++y) {
            for (int x = 0; x < alone.width(); ++x) {
                const QRgb own = alone.pixel(x, y);
                // Pixels that are not fully opaque are blended with whatever lies beneath and
                // differ on the screen by right. Only opaque ones must match exactly.
                if (qAlpha(own) < 255)
                    continue;
                ++compared;
                QCOMPARE(screen.pixel(label_on_screen.topLeft() + QPoint(x, y)), own);
            }
        }
        // Keeps the test from passing on an empty comparison, for example when the label paints
        // next to nothing opaque.
        QVERIFY(compared > 50);
    }

    void the_town_hall_and_the_fields_show_only_the_upgrade() {
        BuildMenuFixture f;
        // All three ids are pressed on the same node, so it is the id and not the node that
        // decides about the second button. No menu is closed in between, which sets up the count
        // after the loop.
        for (const char *id : {"town_hall", "lumber_mill", "farm4"}) {
            f.screen->_on_building_pressed(QLatin1StringView(id), f.town_hall());
            QVERIFY(f.taps().building_action_menu_upgrade_button);
            QVERIFY(!f.taps().building_action_menu_secondary_button);
        }
        f.settle();
        // One menu at a time.
        QCOMPARE(f.screen->findChildren<QWidget *>(QStringLiteral("BuildingActionMenu")).size(), 1);
    }

    // The five ways a menu can go away. Each must hide the building's name again, whichever path
    // the code takes.
    void the_name_label_shows_while_the_menu_is_open_data() {
        QTest::addColumn<QString>("closed_by");
        QTest::newRow("the upgrade button") << "upgrade";
        QTest::newRow("the second button") << "secondary";
        QTest::newRow("the dim layer") << "layer";
        QTest::newRow("another menu") << "another";
        QTest::newRow("the closer") << "close";
    }
    void the_name_label_shows_while_the_menu_is_open() {
        QFETCH(QString, closed_by);
        BuildMenuFixture f;
        // Made before the press, because the menu picks up the label while it opens.
        QLabel *name = name_label(f.plot(1));
        f.screen->_on_building_pressed(QStringLiteral("barracks"), f.plot(1));
        // isVisibleTo() asks whether the label would show if its plot did, so the answer does not
        // depend on whether the plot's own ancestors are visible.
        QVERIFY(name->isVisibleTo(f.plot(1)));
        QCOMPARE(f.taps().building_action_menu_name_label.data(), name);
        if (closed_by == u"upgrade")
            f.taps().building_action_menu_upgrade_button->click();
        else if (closed_by == u"secondary")
            f.taps().building_action_menu_secondary_button->click();
        else if (closed_by == u"layer")
            f.click(QPoint(30, 690));
        else if (closed_by == u"another")
            f.screen->_on_building_pressed(QStringLiteral("town_hall"), f.town_hall());
        else
            f.screen->_close_building_action_menu();
        QVERIFY(name->isHidden());
        // The new menu shows its own building's name (the town hall's).
        QCOMPARE(f.taps().building_action_menu_name_label.data() != nullptr, closed_by == u"another");
        // For the another row this closes the town hall's menu; in the other rows the menu is
        // already gone and the call has to be harmless.
        f.screen->_close_building_action_menu();
        QVERIFY(!f.taps().building_action_menu_name_label);
        // Closing again does nothing.
        f.screen->_close_building_action_menu();
    }

    void a_tap_on_the_dim_layer_only_closes_the_menu() {
        BuildMenuFixture f;
        f.screen->_on_building_pressed(QStringLiteral("barracks"), f.plot(1));
        // A tap where a plot lies beneath: it does not reach the plot.
        const QPoint on_plot = f.centre_of(f.plot(3));
        // Counts real clicks on the plot, which tells a tap that was stopped from one that arrived
        // but had no visible effect.
        int pressed = 0;
        connect(f.plot(3), &QAbstractButton::clicked, [&] { ++pressed; });
        f.tap(on_plot);
        QVERIFY(!f.taps().building_action_menu);
        QCOMPARE(pressed, 0);
        QVERIFY(f.screen->opened.isEmpty());
        // Closing by the layer blocks touches for 260 ms. The time comes from the fixture's clock,
        // which the test moves by hand, so nothing here waits or depends on the machine's speed.
        QCOMPARE(f.screen->touch_block_until_msec, f.monotonic + 260);
        // A second tap within the block is swallowed ...
        f.monotonic += 200;
        // At 200 ms, 60 ms of the block are left. Settling first lets the closed menu disappear,
        // so it is the block that stops this tap and not a layer still lying over the plot.
        f.settle();
        f.tap(on_plot);
        QCOMPARE(pressed, 0);
        // ... the next one goes through.
        f.monotonic += 100;
        // Now 300 ms after closing, past the 260. It also shows that the swallowed tap did not
        // start the block anew, which would have lasted until 460.
        f.tap(on_plot);
        QCOMPARE(pressed, 1);
    }

    // What is being built, seen from plot 2: nothing, something on another plot, or its own
    // building in one of the two slots.
    void a_plot_opens_the_build_list_unless_a_build_holds_it_data() {
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("opens");
        QTest::newRow("an empty plot") << "" << true;
        QTest::newRow("another plot builds") << "other" << true;
        QTest::newRow("its building in the primary slot") << "primary" << false;
        QTest::newRow("its building in the extra slot") << "extra" << false;
    }
    void a_plot_opens_the_build_list_unless_a_build_holds_it() {
        QFETCH(QString, running);
        QFETCH(bool, opens);
        BuildMenuFixture f;
        // The second argument names the node being built on: EmptyPlot2 is the plot pressed below,
        // EmptyPlot3 a different one. The third puts the build in the extra slot.
        if (running == u"other")
            f.run_build("Warehouse", "EmptyPlot3");
        else if (!running.isEmpty())
            f.run_build("Warehouse", "EmptyPlot2", running == u"extra");
        f.screen->_on_plot_pressed(f.plot(2));
        // The plot becomes the selected one even when a running build keeps the list shut.
        QCOMPARE(f.screen->selected_plot.data(), f.plot(2));
        QCOMPARE(f.screen->build_modal->isVisible(), opens);
        QVERIFY(!f.taps().building_action_menu);
        // A list that stays closed must not have been filled with cards either.
        QCOMPARE(f.card_ids().isEmpty(), !opens);
    }
};

// Supplies main() with an application object, which widgets need before they can be created. The
// .moc file is included after the class because a Q_OBJECT class declared in a .cpp file has its
// generated code compiled here.
QTEST_MAIN(TestBuildingTaps)
#include "test_building_taps.moc"
