// The build list of an empty plot: the offer and its order, the cards, the
// confirmation and the start, signed out and signed in.
#include "fixture_build_menu.h"

#include "kit/DurationText.h"
#include "kit/LayerHost.h"
#include "kit/PictureCache.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/style/ThemeRecord.h"
#include "village/BuildingButton.h"

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// The 20 city buildings in the rank table's order.
const QStringList RANK_ORDER{
    "Warehouse", "FoodWarehouse", "CampGround",    "barracks",         "Carpentry",
    "Smelter",   "Bricklaying",   "Mill",          "Temple",           "WatchTower",
    "Wall",      "Hideout",       "archery_range", "HouseOfKnowledge", "Embassy",
    "Hospital",  "Armory",        "Marketplace",   "stable",           "CourtOfShadows",
};

// The whole message shown when a building is already under way. The confirmation test compares it
// letter for letter, so it must change together with the menu's text.
const QString BUSY = QStringLiteral("ساختمان دیگری در حال ساخت است.");

// A label whose record holds no font colour gives an invalid QColor, which equals no real colour,
// so a comparison fails instead of passing by chance.
QColor text_colour(QWidget *label) {
    return ControlTheme::record(label).colour(ThemeRecord::ColourRole::font_color).value_or(QColor());
}

QString label_text(QWidget *under, const char *name) {
    auto *label = under ? under->findChild<QLabel *>(QLatin1StringView(name)) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

// The texts of a cost row, right to left: the prefix, then each amount.
QStringList row_texts(QWidget *row) {
    // Texts come in layout order, not by x position, so the mirrored drawing of a right-to-left
    // row does not change the result.
    QStringList texts;
    auto *layout = row->layout();
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *item = layout->itemAt(i)->widget();
        // Spacers and nested layouts have no widget and add no text.
        if (!item)
            continue;
        if (auto *label = qobject_cast<QLabel *>(item))
            texts << label->text();
        else if (auto *amount = item->findChild<QLabel *>())
            texts << amount->text();
    }
    return texts;
}

// A pixel of the night's navy: dark, with blue the strongest channel.
bool is_navy(QRgb pixel) {
    // Equal channels pass, so plain black counts as navy too. Ruled out are pixels with more red
    // or green than blue, and those with a gray of 90 or more.
    return qBlue(pixel) >= qRed(pixel) && qBlue(pixel) >= qGreen(pixel) && qGray(pixel) < 90;
}

// Light and blue-white, as the night's icon outline; neither the wheat's
// yellows nor the day's parchment.
bool is_light_outline(QRgb pixel) {
    // White passes as well (gray 255, blue equal to red), while a yellow such as 240, 200, 80
    // fails because its blue is below its red.
    return qGray(pixel) > 170 && qBlue(pixel) >= qRed(pixel);
}

// Counts the wanted pixels and grows the smallest rectangle around them. The count starts from
// zero at each call, so one variable can serve again; with no match the rectangle stays null.
QRect bounds_of(const QImage &image, const std::function<bool(QRgb)> &wanted, int *count) {
    QRect bounds;
    *count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!wanted(image.pixel(x, y)))
                continue;
            ++*count;
            // Uniting a null rectangle with another gives the other, so the first match needs no
            // case of its own.
            bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

QByteArray body_of(const Json &json) {
    return QByteArray::fromStdString(json.dump());
}

// The server's answer to a start: the village, its new build in the slot.
QByteArray started_answer(const char *building_id, const char *plot_name) {
    // A brace list becomes a JSON object only when each element is a pair that starts with a
    // string. Dropping one level of braces here would make an array instead.
    Json village{{"buildings", {{"town_hall", {{"level", 1}}}}}};
    // Indexing a missing key creates it, so "queues" comes into being as an object on this line.
    // The duration is the one run_build() uses as well.
    village["queues"]["build_queue"] = {{"building_id", building_id},
                                        {"plot_name", plot_name},
                                        {"duration", 60'000},
                                        {"end_time", 1'700'000'060'000}};
    return body_of(Json{{"village", village}});
}

} // namespace

// Each test that needs a screen builds its own fixture, so no village, server or window state
// carries over. The usual path is _on_plot_pressed() to open the list, a click on a card for the
// confirmation, then YesButton for the start; some tests enter part-way through
// _populate_build_list() or _on_build_btn_pressed(). A slot ending in _data gives the rows for the
// slot it is named after.
class TestBuildMenu : public QObject {
    Q_OBJECT

  private slots:
    // The town hall's level may change which prerequisites are met, and so the order, but not
    // which buildings are offered.
    void a_fresh_village_lists_its_twenty_city_buildings_data() {
        QTest::addColumn<int>("town_hall");
        QTest::newRow("fresh") << 1;
        QTest::newRow("town hall 2") << 2;
        QTest::newRow("town hall 6") << 6;
    }
    // Checks the set of cards first, then the order by walking over neighbours, so no fixed list
    // is needed for each town hall level.
    void a_fresh_village_lists_its_twenty_city_buildings() {
        QFETCH(int, town_hall);
        BuildMenuFixture f;
        f.village().buildings[QStringLiteral("town_hall")].level = town_hall;
        f.screen->_on_plot_pressed(f.plot(1));
        const QStringList ids = f.card_ids();
        QCOMPARE(ids.size(), 20);
        // Compared as sets because prerequisites can move cards away from the rank order. Together
        // with the count of 20 this also rules out a card shown twice.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()), QSet<QString>(RANK_ORDER.begin(), RANK_ORDER.end()));
        // Met first by rank; then by the number missing, then by rank.
        bool met_part = true;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const PrerequisiteStatus status = f.gm->building_prerequisite_status(ids[i], 1);
            // met_part tells whether the card before was met. A met card after an unmet one fails
            // here, so the met cards must form one block at the head.
            QVERIFY2(!status.met || met_part, qPrintable(ids[i]));
            met_part = status.met;
            if (i == 0)
                continue;
            const PrerequisiteStatus before = f.gm->building_prerequisite_status(ids[i - 1], 1);
            // At the step from met to unmet the keys are not compared, because there the block
            // alone decides the order.
            if (status.met != before.met)
                continue;
            // Pairs compare by their first part, then by their second: (1, 70) comes before (2,
            // 10), so fewer missing prerequisites beat a better rank.
            const auto key = [](const PrerequisiteStatus &s, const QString &id) {
                return std::pair(s.missing.size(), BuildMenu::_building_build_menu_priority(id));
            };
            // Strictly less, so two neighbours may not tie.
            QVERIFY2(key(before, ids[i - 1]) < key(status, ids[i]), qPrintable(ids[i]));
        }
        // Together with the next check this shows that above level 1 both blocks hold cards; the
        // walk alone would also pass if one of them were empty.
        QVERIFY(!f.gm->building_prerequisite_status(ids.last(), 1).met);
        if (town_hall > 1)
            QVERIFY(f.gm->building_prerequisite_status(ids.first(), 1).met);
        // Filled anew at each opening: never two sets of cards.
        f.screen->build_modal->hide();
        f.screen->_on_plot_pressed(f.plot(1));
        // Cards of the first opening may still await their deferred deletion, so that is run
        // before the count. The count takes all direct button children, since card_ids() would
        // leave hidden leftovers out.
        f.settle();
        QCOMPARE(f.screen->build_list->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly).size(),
                 20);
    }

    // Under the switch no prerequisite may influence the list, so it must equal RANK_ORDER card by
    // card and not merely as a set.
    void with_the_test_switch_rank_alone_sorts_and_no_card_names_a_prerequisite() {
        BuildMenuFixture f;
        f.village().buildings[QStringLiteral("town_hall")].level = 2;
        f.gm->set_test_ignore_building_prerequisites(true);
        f.screen->_on_plot_pressed(f.plot(1));
        QCOMPARE(f.card_ids(), RANK_ORDER);
        QVERIFY(f.screen->build_list->findChildren<QLabel *>(QStringLiteral("Prerequisite")).isEmpty());
    }

    // An id outside the table, be it the town hall or an empty string, gets 1000 and would sort
    // behind ranks such as 10 and 70.
    void the_ranks_cover_the_city_buildings_only() {
        QCOMPARE(BuildMenu::_building_build_menu_priority(QStringLiteral("Warehouse")), 10);
        QCOMPARE(BuildMenu::_building_build_menu_priority(QStringLiteral("CourtOfShadows")), 70);
        QCOMPARE(BuildMenu::_building_build_menu_priority(QStringLiteral("town_hall")), 1000);
        QCOMPARE(BuildMenu::_building_build_menu_priority(QString()), 1000);
    }

    // The rows carry only names; the test turns them into village states, because a running build
    // can be set up only once the fixture exists.
    void built_and_running_buildings_are_not_offered_data() {
        QTest::addColumn<QString>("case_name");
        QTest::newRow("level 0 is offered") << "level0";
        QTest::newRow("level 1 is not") << "level1";
        QTest::newRow("building in the primary slot") << "primary";
        QTest::newRow("building in the extra slot") << "extra";
    }
    // Whether a building is offered goes by its level and by both build slots. An entry at level 0
    // still counts as unbuilt.
    void built_and_running_buildings_are_not_offered() {
        QFETCH(QString, case_name);
        BuildMenuFixture f;
        f.village().buildings[QStringLiteral("town_hall")].level = 2;
        const QString mill = QStringLiteral("Mill");
        if (case_name == u"level0")
            f.village().buildings[mill].level = 0;
        else if (case_name == u"level1")
            f.village().buildings[mill].level = 1;
        else
            f.run_build("Mill", "EmptyPlot4", case_name == u"extra");
        // Filled directly, without a tap on a plot, as only the offer is under test.
        f.menu()._populate_build_list();
        QCOMPARE(f.card_ids().contains(mill), case_name == u"level0");
        // The count shows that no card but the Mill's went away.
        QCOMPARE(f.card_ids().size(), case_name == u"level0" ? 20 : 19);
    }

    // Expected values are worked out from the game data and the GameManager, so new costs or times
    // leave the test valid, while a change of wording, order or height has to be made here too.
    void a_card_shows_picture_cost_time_and_what_is_missing() {
        BuildMenuFixture f;
        f.village().buildings[QStringLiteral("town_hall")].level = 2;
        f.menu()._populate_build_list();
        for (const QString &id : f.card_ids()) {
            QAbstractButton *card = f.card(id);
            const BuildingDefinition *building = f.data.find_building(id);
            const PrerequisiteStatus status = f.gm->building_prerequisite_status(id, 1);
            QCOMPARE(label_text(card, "BuildingName"), building->name);
            QCOMPARE(label_text(card, "BuildingDescription"), building->desc);
            QCOMPARE(card->toolTip(), QStringLiteral("برای انتخاب %1 کلیک کنید").arg(building->name));
            QCOMPARE(card->findChild<QWidget *>(QStringLiteral("BuildingPicture"))->size(), QSize(92, 92));
            // Cost and time are asked for level 0, which the build starts from; prerequisites and
            // the XP reward are asked for level 1, which it reaches.
            QCOMPARE(label_text(card, "BuildTime"),
                     QStringLiteral("زمان ساخت: ") + DurationText::_format_time(f.gm->build_time(id, 0)));
            const ResourceAmounts cost = f.gm->build_cost(id, 0);
            // The order is part of the check: the prefix, wood, clay, iron, food, and then the XP
            // reward as a fifth amount.
            QCOMPARE(row_texts(card->findChild<QWidget *>(QStringLiteral("CostRow"))),
                     (QStringList{QStringLiteral("هزینه:"), GameManager::format_resource_amount(cost.wood),
                                  GameManager::format_resource_amount(cost.clay),
                                  GameManager::format_resource_amount(cost.iron),
                                  GameManager::format_resource_amount(cost.food),
                                  GameManager::format_resource_amount(f.gm->building_xp_reward(id, 1))}));
            auto *missing = card->findChild<QLabel *>(QStringLiteral("Prerequisite"));
            // Holds both ways: an unmet building must have the line and a met one must not.
            QCOMPARE(missing != nullptr, !status.met);
            const QString line = QStringLiteral("پیش‌نیاز: ") + status.text;
            if (missing) {
                QCOMPARE(missing->text(), line);
                QCOMPARE(text_colour(missing), Theme::colour(Theme::Role::text_shortage));
            }
            // 134 and 20 a line: the description's 1 to 3, the prerequisite's 1 to 4.
            const int description_lines = std::clamp(int(std::ceil(building->desc.size() / 58.0)), 1, 3);
            // The prefix counts towards the line's length. A line of 105 characters gives 105 / 52
            // = 2.02, so 3 lines, and anything past 208 stays at 4.
            const int missing_lines = status.met ? 0 : std::clamp(int(std::ceil(line.size() / 52.0)), 1, 4);
            // A two-line description with a three-line prerequisite asks for 134 + 20 * 5 = 234.
            // The least is 154, for one line of description and nothing missing.
            QCOMPARE(card->minimumHeight(), 134 + 20 * (description_lines + missing_lines));
            QVERIFY(card->height() >= card->minimumHeight());
        }
    }

    void at_night_the_list_its_track_its_warnings_and_icons_read_on_navy_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << QSize(412, 915);
        QTest::newRow("desktop") << QSize(1920, 1080);
    }

    // By night the list stayed white with a grey track, its dark red
    // prerequisite lines and the wheat icon all but lost on the navy cards.
    void at_night_the_list_its_track_its_warnings_and_icons_read_on_navy() {
        QFETCH(QSize, size);
        // Pictures are switched on because the wheat icon is found by its real picture further
        // down.
        BuildMenuFixture f(false, size, true);
        // Set before the list opens, so the cards are filled by night. The switch back to day near
        // the end covers cards that already exist.
        f.screen->_set_game_theme(QStringLiteral("night"));
        f.screen->_on_plot_pressed(f.plot(1));
        f.settle();
        QWidget *panel = f.screen->build_panel;
        const QImage shown = panel->grab().toImage();
        // Reads the pixel at a point given in a widget's own coordinates. Widget positions serve
        // directly as image positions, which holds at a device pixel ratio of 1.
        const auto at = [&](QWidget *from, QPoint point) { return shown.pixel(from->mapTo(panel, point)); };

        // The ground between the first two cards, and the track below the handle.
        const QStringList ids = f.card_ids();
        QVERIFY(ids.size() > 2);
        QWidget *first = f.card(ids[0]);
        // In the first card's coordinates: at half its width and just below its lower edge, where
        // the list's own ground shows.
        const QPoint gap(first->width() / 2, first->height() + 3);
        QVERIFY(f.card(ids[1])->geometry().top() > first->geometry().bottom() + 3);
        QVERIFY2(is_navy(at(first, gap)), qPrintable(QColor(at(first, gap)).name()));
        QScrollBar *bar = f.screen->build_modal->findChild<QScrollArea *>()->verticalScrollBar();
        // At value 0 the handle sits at the top, and a maximum above 0 means that it does not fill
        // the bar, so a point 6 px from the lower end lies on the track.
        QVERIFY(bar->isVisible() && bar->maximum() > 0 && bar->value() == 0);
        const QPoint track(bar->width() / 2, bar->height() - 6);
        QVERIFY2(is_navy(at(bar, track)), qPrintable(QColor(at(bar, track)).name()));

        // Every prerequisite line in the night's light red.
        int warnings = 0;
        for (QLabel *line : f.screen->build_list->findChildren<QLabel *>(QStringLiteral("Prerequisite"))) {
            QCOMPARE(text_colour(line), Theme::colour(Theme::Role::night_red));
            ++warnings;
        }
        // Without a single prerequisite line the loop above would pass with nothing checked.
        QVERIFY(warnings > 0);

        // The wheat keeps a light rim all round on its navy card.
        const qint64 wheat =
            PictureCache::load(QStringLiteral("Assets/Images/Map/Resources/Food.png")).cacheKey();
        // The wheat is recognised by its cache key. Copies of one pixmap share that key, so the
        // search works as long as the card holds the very picture that PictureCache hands out.
        TextureRect *icon = nullptr;
        for (TextureRect *picture : first->findChildren<TextureRect *>()) {
            if (picture->texture().cacheKey() == wheat)
                icon = picture;
        }
        QVERIFY(icon);
        // Cut from the grab of the whole panel, not drawn alone, so the navy card behind the icon
        // is in the image as well.
        const QImage around = shown.copy(QRect(icon->mapTo(panel, QPoint()), icon->size()));
        int rim = 0, picture = 0;
        const QRect lit = bounds_of(around, is_light_outline, &rim);
        // Whatever is neither navy nor outline counts as the picture itself, and that includes
        // blended pixels along its edge.
        const QRect drawn = bounds_of(
            around, [](QRgb pixel) { return !is_navy(pixel) && !is_light_outline(pixel); }, &picture);
        // Both kinds need more than 40 pixels, or a few stray ones could set the rectangles
        // compared next.
        QVERIFY2(rim > 40 && picture > 40, qPrintable(QStringLiteral("%1 %2").arg(rim).arg(picture)));
        // The rim's box must enclose the picture's box less one pixel on each side, which leaves
        // room for blended edge pixels. A picture reaching from x 3 to 22 thus needs a rim that
        // spans at least 4 to 21.
        QVERIFY(lit.contains(drawn.adjusted(1, 1, -1, -1)));

        // By day the same card has no rim and the line its day red.
        f.screen->_set_game_theme(QStringLiteral("day"));
        // The icon found by night is used again here, so the theme switch has to restyle the
        // existing cards; replacing them would leave this pointer dangling.
        const QImage day = panel->grab().toImage().copy(QRect(icon->mapTo(panel, QPoint()), icon->size()));
        // Only the count matters this time, and bounds_of() sets rim back to zero before it
        // counts.
        bounds_of(day, is_light_outline, &rim);
        QCOMPARE(rim, 0);
        for (QLabel *line : f.screen->build_list->findChildren<QLabel *>(QStringLiteral("Prerequisite")))
            QCOMPARE(text_colour(line), Theme::colour(Theme::Role::text_shortage));
    }

    // "missing" stands for a text the test builds from the village, and an empty message means
    // that the confirmation must open. The busy row with CourtOfShadows would fail both checks, so
    // it shows which of them comes first.
    void the_confirmation_checks_the_slot_then_the_prerequisites_data() {
        QTest::addColumn<bool>("slot_busy");
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<QString>("message");
        QTest::newRow("busy slot wins") << true << "CourtOfShadows" << BUSY;
        QTest::newRow("busy slot, met building") << true << "Warehouse" << BUSY;
        QTest::newRow("unmet prerequisites") << false << "CourtOfShadows"
                                             << "missing";
        QTest::newRow("all well") << false << "Warehouse"
                                  << "";
    }
    void the_confirmation_checks_the_slot_then_the_prerequisites() {
        QFETCH(bool, slot_busy);
        QFETCH(QString, building_id);
        QFETCH(QString, message);
        BuildMenuFixture f;
        f.village().buildings[QStringLiteral("town_hall")].level = 2;
        // The running Mill sits on EmptyPlot4, so plot 1 is still free and its list opens.
        if (slot_busy)
            f.run_build("Mill", "EmptyPlot4");
        f.screen->_on_plot_pressed(f.plot(1));
        // Every card is pressable; the checks come here.
        QVERIFY(f.card(building_id)->isEnabled());
        f.card(building_id)->click();
        if (message == u"missing") {
            const PrerequisiteStatus status = f.gm->building_prerequisite_status(building_id, 1);
            QVERIFY(!status.met);
            // The names follow on a new line, joined with the Persian comma, in the order the
            // status gives them.
            message = QStringLiteral("پیش‌نیاز ساخت فراهم نیست:\n") +
                      status.missing.join(QStringLiteral("، "));
        }
        QCOMPARE(f.message(), message);
        // Exactly one of the two appears: a message or the confirmation.
        QCOMPARE(f.confirmation() != nullptr, message.isEmpty());
    }

    void the_confirmation_asks_with_cost_and_time() {
        BuildMenuFixture f;
        f.village().buildings[QStringLiteral("town_hall")].level = 2;
        f.screen->_on_plot_pressed(f.plot(1));
        f.card(QStringLiteral("Warehouse"))->click();
        QWidget *modal = f.confirmation();
        QVERIFY(modal);
        QCOMPARE(modal->objectName(), QStringLiteral("BuildConfirmationModal"));
        QCOMPARE(modal->parentWidget(), f.screen);
        QCOMPARE(LayerHost::layer_of(modal), LayerHost::BUILD_CONFIRMATION);
        // Compared in whole percent, so small rounding in the stored alpha does not matter: the
        // dimmer is 68 percent opaque.
        QCOMPARE(
            qRound(ControlTheme::record(modal).style(ThemeRecord::StyleRole::panel)->bg_color.alphaF() * 100),
            68);
        QWidget *panel = modal->findChild<QWidget *>(QStringLiteral("Panel"));
        QCOMPARE(panel->size(), QSize(480, 300));
        QCOMPARE(panel->geometry().center(), modal->rect().center());
        QCOMPARE(label_text(panel, "Title"), QStringLiteral("تأیید ساخت انبار"));
        QCOMPARE(label_text(panel, "Question"), QStringLiteral("آیا مطمئن هستید که این ساختمان ساخته شود؟"));
        QCOMPARE(label_text(panel, "BuildTime"),
                 QStringLiteral("زمان: ") + DurationText::_format_time(f.gm->build_time("Warehouse", 0)));
        // The amounts are checked on the cards; here the prefix is enough to show that the row is
        // present.
        QCOMPARE(row_texts(panel->findChild<QWidget *>(QStringLiteral("CostRow"))).first(),
                 QStringLiteral("هزینه:"));
        QPushButton *yes = f.confirmation_button("YesButton");
        QPushButton *no = f.confirmation_button("NoButton");
        QCOMPARE(yes->text(), QStringLiteral("بله"));
        QCOMPARE(no->text(), QStringLiteral("خیر"));
        QCOMPARE(yes->size(), QSize(120, 46));
        // Right to left: yes first, at the right.
        QVERIFY(yes->x() > no->x());
        // Everything fits inside the panel.
        for (QWidget *child : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(panel->rect().contains(child->geometry()), qPrintable(child->objectName()));

        // "No" closes it; the list stays open under it.
        no->click();
        // The screen's pointer to the modal is cleared at once, while the widget may live on until
        // its deferred deletion. That is why the search by object name waits for settle().
        QVERIFY(!f.confirmation());
        QVERIFY(f.screen->build_modal->isVisible());
        f.settle();
        QVERIFY(!f.screen->findChild<QWidget *>(QStringLiteral("BuildConfirmationModal")));
        // The list's own close button hides it.
        f.screen->close_modal_btn->click();
        QVERIFY(f.screen->build_modal->isHidden());
    }

    // The QPointer turns null only when the first modal is really destroyed, so the test can tell
    // a freed modal from one that is merely hidden or no longer pointed to.
    void a_second_confirmation_replaces_the_first() {
        BuildMenuFixture f;
        f.village().buildings[QStringLiteral("town_hall")].level = 2;
        f.screen->_on_plot_pressed(f.plot(1));
        f.card(QStringLiteral("Warehouse"))->click();
        QPointer<QWidget> first = f.confirmation();
        // click() goes straight to the card even though the first confirmation is still open above
        // the list, so the replacement is reached without closing anything first.
        f.card(QStringLiteral("FoodWarehouse"))->click();
        QVERIFY(f.confirmation() != first.data());
        QCOMPARE(label_text(f.confirmation(), "Title"), QStringLiteral("تأیید ساخت انبار غذا"));
        f.settle();
        QVERIFY(!first);
        QCOMPARE(f.screen->findChildren<QWidget *>(QStringLiteral("BuildConfirmationModal")).size(), 1);
    }

    void a_press_on_the_dimmer_closes_the_confirmation_only() {
        BuildMenuFixture f;
        f.village().buildings[QStringLiteral("town_hall")].level = 2;
        f.screen->_on_plot_pressed(f.plot(1));
        f.card(QStringLiteral("Warehouse"))->click();
        // A mouse event sent to the window, which finds its target by position as a player's press
        // would. The corner is far from the 480 by 300 panel in the middle.
        f.click(QPoint(10, 10));
        QVERIFY(!f.confirmation());
        // The closing press starts a touch block of 260 ms. The exact comparison counts on the
        // fixture's clock not moving between the press and this line.
        QCOMPARE(f.screen->touch_block_until_msec, f.monotonic + 260);
        QVERIFY(f.screen->build_modal->isVisible());
        QVERIFY(!f.village().build_queue);
    }

    void a_press_outside_the_lists_panel_hides_it() {
        BuildMenuFixture f;
        f.screen->_on_plot_pressed(f.plot(1));
        QWidget *modal = f.screen->build_modal;
        QWidget *panel = f.screen->build_panel;
        // Inside the panel, on its own ground: the list stays.
        f.click(panel->mapTo(f.screen, QPoint(panel->width() / 2, 6)));
        QVERIFY(modal->isVisible());
        // A press that closes nothing must not start the touch block either.
        QVERIFY(!f.screen->touch_block_running());
        // On the modal's edge, outside the panel: it hides, and the tap's
        // rest reaches nothing.
        f.click(modal->mapTo(f.screen, QPoint(4, modal->height() / 2)));
        QVERIFY(modal->isHidden());
        QCOMPARE(f.screen->touch_block_until_msec, f.monotonic + 260);
    }

    // On a wide screen the list keeps the upgrade modal's width, centred,
    // and each card holds its picture, texts and costs together; on a phone
    // it takes the width.
    void the_list_keeps_to_900_px_centred_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("full HD") << QSize(1920, 1080);
        QTest::newRow("phone") << QSize(412, 915);
    }
    void the_list_keeps_to_900_px_centred() {
        QFETCH(QSize, screen);
        BuildMenuFixture f(false, screen);
        f.screen->_on_plot_pressed(f.plot(1));
        f.settle();
        QWidget *modal = f.screen->build_modal;
        QWidget *panel = f.screen->build_panel;
        QVERIFY(panel->isVisible());
        // Mapped into the modal's coordinates, so the gaps on both sides can be measured whatever
        // widgets lie between the two.
        const QRect inside(panel->mapTo(modal, QPoint(0, 0)), panel->size());
        QVERIFY(inside.width() <= BuildMenu::MAX_PANEL_WIDTH);
        const int left = inside.left();
        // QRect::right() is left + width - 1, hence the further 1. A panel 900 wide at x 50 in a
        // modal of 1000 ends at 949 and leaves 1000 - 949 - 1 = 50.
        const int right = modal->width() - inside.right() - 1;
        // An odd remainder cannot be split evenly, so the two sides may differ by one pixel.
        QVERIFY2(std::abs(left - right) <= 1, qPrintable(QStringLiteral("%1 | %2").arg(left).arg(right)));
        // A narrow modal gives the panel all its width but the two margins; a wide one gives it
        // the maximum, short by one pixel at most.
        if (modal->width() <= BuildMenu::MAX_PANEL_WIDTH)
            QCOMPARE(inside.width(), modal->width() - 2 * BuildMenu::MODAL_MARGIN);
        else
            QVERIFY(inside.width() >= BuildMenu::MAX_PANEL_WIDTH - 1);
        QVERIFY(f.screen->build_list->width() <= BuildMenu::MAX_PANEL_WIDTH);
        for (const QString &id : f.card_ids()) {
            QAbstractButton *card = f.card(id);
            QVERIFY(card->width() <= BuildMenu::MAX_PANEL_WIDTH);
            for (const char *part : {"BuildingPicture", "BuildingName", "BuildingDescription", "CostRow"}) {
                auto *widget = card->findChild<QWidget *>(QLatin1StringView(part));
                // Mapped rather than read from geometry(), because a part may sit inside another
                // widget of the card and not directly in it.
                const QRect placed(widget->mapTo(card, QPoint(0, 0)), widget->size());
                QVERIFY2(card->rect().contains(placed), part);
            }
        }
    }

    void a_cost_icon_on_a_card_names_its_resource() {
        BuildMenuFixture f;
        f.village().buildings[QStringLiteral("town_hall")].level = 2;
        f.screen->_on_plot_pressed(f.plot(1));
        // The click below goes by position, so pending layout work has to be done before the
        // icon's centre is taken.
        f.settle();
        QAbstractButton *card = f.card(QStringLiteral("Warehouse"));
        QWidget *icon = nullptr;
        for (QWidget *child : card->findChildren<QWidget *>()) {
            // Only a visible icon will do, since a click at the place of a hidden one would land
            // on something else.
            if (child->property("interactive_texture").toBool() && child->isVisible()) {
                icon = child;
                break;
            }
        }
        QVERIFY(icon);
        f.click(f.centre_of(icon));
        QVERIFY(f.screen->resource_details_popup);
        QCOMPARE(f.screen->resource_details_popup->objectName(), QStringLiteral("ResourceNamePopup"));
        // The icon keeps the press to itself: the card under it neither opens its confirmation nor
        // stays pressed down.
        QVERIFY(!f.confirmation());
        QVERIFY(!card->isDown());
    }

    void signed_out_a_start_builds_on_the_plot_and_closes_the_list() {
        BuildMenuFixture f;
        f.village().buildings[QStringLiteral("town_hall")].level = 2;
        f.screen->_on_plot_pressed(f.plot(2));
        f.card(QStringLiteral("Warehouse"))->click();
        // Read before the start, because a signed-out start takes the cost from the village at
        // once.
        const double wood = f.village().resources.wood;
        const ResourceAmounts cost = f.gm->build_cost(QStringLiteral("Warehouse"), 0);
        f.confirmation_button("YesButton")->click();
        QVERIFY(!f.confirmation());
        QVERIFY(f.village().build_queue);
        QCOMPARE(f.village().build_queue->building_id, QStringLiteral("Warehouse"));
        QCOMPARE(f.village().build_queue->plot_name, QStringLiteral("EmptyPlot2"));
        QCOMPARE(f.village().resources.wood, wood - cost.wood);
        QVERIFY(f.screen->build_modal->isHidden());
        // active_node points at the plot whose site belongs to the primary slot.
        QCOMPARE(f.screen->active_node.data(), f.plot(2));
        // The plot takes no second building now, and the building is not offered again.
        f.screen->_on_plot_pressed(f.plot(2));
        // A plot with a build running opens no list, while the free plot 3 below does, without the
        // building that is under way.
        QVERIFY(f.screen->build_modal->isHidden());
        f.screen->_on_plot_pressed(f.plot(3));
        QVERIFY(!f.card_ids().contains(QStringLiteral("Warehouse")));
    }

    void a_start_turns_the_plot_into_a_construction_site_data() {
        QTest::addColumn<bool>("pictures");
        QTest::newRow("with the building's picture") << true;
        QTest::newRow("its picture missing") << false;
    }
    // Follows one plot from empty ground through the site to the finished building. The label
    // pointers taken during the build are used to the end, so these labels must be kept and
    // updated, not made anew.
    void a_start_turns_the_plot_into_a_construction_site() {
        QFETCH(bool, pictures);
        BuildMenuFixture f(false, QSize(1280, 720), pictures);
        f.village().buildings[QStringLiteral("town_hall")].level = 2;
        auto *plot = qobject_cast<BuildingButton *>(f.plot(2));
        QVERIFY(plot);
        // Zero stands for a plot that has no visual yet.
        const qint64 empty_plot_picture = plot->visual() ? plot->visual()->picture().cacheKey() : 0;
        f.screen->_on_plot_pressed(plot);
        // Enters behind the confirmation; the plot pressed just before is the one that gets built
        // on.
        f.menu()._on_build_btn_pressed(QStringLiteral("Warehouse"));
        // "1^" at its top, the name hidden at its bottom, the overlay on it.
        auto *level = plot->findChild<QLabel *>(QStringLiteral("LevelLabel"), Qt::FindDirectChildrenOnly);
        // Direct children only, so that a label inside the progress overlay cannot be taken for
        // the plot's own.
        auto *name = plot->findChild<QLabel *>(QStringLiteral("TimeLabel"), Qt::FindDirectChildrenOnly);
        QVERIFY(level && name);
        QCOMPARE(level->text(), QStringLiteral("1^"));
        QVERIFY(level->y() < plot->height() / 2);
        QCOMPARE(name->text(), QStringLiteral("انبار"));
        QVERIFY(name->isHidden());
        QVERIFY(name->y() > plot->height() / 2);
        QCOMPARE(plot->findChildren<QWidget *>(QStringLiteral("BuildProgress")).size(), 1);
        QCOMPARE(plot->findChildren<QWidget *>(QStringLiteral("BuildCountdownLabel")).size(), 1);
        // The building's picture on the plot; without it, the plot tinted.
        QVERIFY(plot->visual());
        // One comparison serves both rows: the picture must change exactly when pictures are to be
        // had. Otherwise the old picture stays and the tint checked next marks the site.
        QCOMPARE(plot->visual()->picture().cacheKey() != empty_plot_picture, pictures);
        QCOMPARE(plot->tint(), pictures ? QColor(Qt::white) : BuildingButton::missing_picture_tint());
        // Badges of the paid cost under the top bar.
        QVERIFY(!f.screen->findChildren<QWidget *>(QStringLiteral("CostNotification")).isEmpty());
        // The building's mark comes with its completion, not before.
        QCOMPARE(BuildingButton::building_id_of(plot), QString());

        // The frame loop takes the site over: the countdown runs on it, and
        // at the end the plot carries the building.
        f.run_frames(10.0);
        QVERIFY(!plot->findChild<QLabel *>(QStringLiteral("BuildCountdownLabel"))->text().isEmpty());
        // The whole build time and one second more, on top of the 10 already run, is sure to pass
        // the end of the build.
        f.run_frames(double(f.gm->build_time(QStringLiteral("Warehouse"), 0)) + 1.0);
        QCOMPARE(BuildingButton::building_id_of(plot), QStringLiteral("Warehouse"));
        // The same label as before, now without its "^".
        QCOMPARE(level->text(), QStringLiteral("1"));
        QVERIFY(!plot->findChild<QWidget *>(QStringLiteral("BuildProgress")));
        // Now a tap opens its menu, with no second building.
        f.screen->_on_plot_pressed(plot);
        QVERIFY(f.taps().building_action_menu);
        QVERIFY(f.screen->build_modal->isHidden());
        // This is the label that had to be hidden while the build ran.
        QVERIFY(name->isVisible());
    }

    void a_start_in_the_extra_slot_leaves_the_primary_site_tracked() {
        BuildMenuFixture f;
        f.village().buildings[QStringLiteral("town_hall")].level = 2;
        // With this research done a second build can start beside a running one and is kept in
        // build_queues. Without it the same press gets the busy message, as the confirmation test
        // shows.
        f.village().completed_researches << QStringLiteral("P4");
        f.run_build("FoodWarehouse", "EmptyPlot");
        // run_build() fills only the slot, so the tracked plot is set by hand to the state a real
        // start leaves behind.
        f.screen->active_node = f.plot(1);
        f.screen->_on_plot_pressed(f.plot(3));
        f.card(QStringLiteral("Warehouse"))->click();
        f.confirmation_button("YesButton")->click();
        QVERIFY(f.village().build_queues);
        // Takes the map's first entry whatever its key, which is enough because the FoodWarehouse
        // went into the primary slot and not into this map.
        QCOMPARE(f.village().build_queues->begin()->second->plot_name, QStringLiteral("EmptyPlot3"));
        // The extra build dresses its own plot but must not take over active_node, or the frame
        // loop would lose the primary site.
        QCOMPARE(f.screen->active_node.data(), f.plot(1));
        QCOMPARE(f.plot(3)->findChild<QLabel *>(QStringLiteral("LevelLabel"))->text(), QStringLiteral("1^"));
        QVERIFY(f.screen->build_modal->isHidden());
        // Both plots and both buildings are taken now.
        f.screen->_on_plot_pressed(f.plot(1));
        QVERIFY(f.screen->build_modal->isHidden());
        f.screen->_on_plot_pressed(f.plot(2));
        // Plot 2 is free, so its list opens, and it has to leave out the buildings of both slots.
        QVERIFY(!f.card_ids().contains(QStringLiteral("Warehouse")));
        QVERIFY(!f.card_ids().contains(QStringLiteral("FoodWarehouse")));
    }

    // The confirmation looks only at the slot and the prerequisites, so it opens even with no
    // wood. The refusal comes after YesButton, when the cost is due.
    void signed_out_a_refused_start_pays_nothing_and_keeps_the_list() {
        BuildMenuFixture f;
        f.village().buildings[QStringLiteral("town_hall")].level = 2;
        f.village().resources.wood = 0;
        f.screen->_on_plot_pressed(f.plot(1));
        f.card(QStringLiteral("Warehouse"))->click();
        f.confirmation_button("YesButton")->click();
        QVERIFY(!f.village().build_queue);
        QVERIFY(f.screen->build_modal->isVisible());
        // On this path the refusal brings up no simple message, unlike a refusal by the server
        // when signed in.
        QCOMPARE(f.message(), QString());
        QVERIFY(!f.screen->active_node);
    }

    void signed_in_a_start_posts_and_dresses_the_plot_of_its_press() {
        BuildMenuFixture f(true);
        f.village().buildings[QStringLiteral("town_hall")].level = 2;
        f.screen->_on_plot_pressed(f.plot(3));
        f.card(QStringLiteral("Warehouse"))->click();
        // Queued just before the press, because the next recorded request takes the queued answer
        // whatever its path. Being held, it keeps the start in flight for the steps that follow.
        f.server.enqueue(
            ScriptedResponse::held_until_released(200, started_answer("Warehouse", "EmptyPlot3")));
        // The signed-in screen may have sent requests of its own already, so the counts below are
        // relative to this one.
        const int before = f.server.request_count();
        f.confirmation_button("YesButton")->click();
        QVERIFY(f.server.wait_for_requests(before + 1));
        QCOMPARE(f.server.last_request().method, QByteArray("POST"));
        QCOMPARE(f.server.last_request().path(), QByteArray("/api/v1/village/build"));
        // Parsed with exceptions off: a body that is not JSON gives a discarded value, which fails
        // the comparison instead of throwing out of the test.
        QCOMPARE(Json::parse(f.server.last_request().body.toStdString(), nullptr, false),
                 Json::parse(R"({"building_id": "Warehouse", "plot_name": "EmptyPlot3"})"));
        // This flag stays up until the answer has been dealt with, and while it is up a further
        // confirmed start sends nothing.
        QVERIFY(f.screen->build_start_pending);

        // Meanwhile the player taps another plot and confirms another
        // building: nothing is sent while the first start waits.
        f.screen->_on_plot_pressed(f.plot(1));
        f.card(QStringLiteral("FoodWarehouse"))->click();
        f.confirmation_button("YesButton")->click();
        f.settle();
        QCOMPARE(f.server.request_count(), before + 1);

        QCOMPARE(f.server.release_held(), 1);
        // The fake server runs in this same event loop, so its answer travels only while the test
        // spins here. The flag going down marks the end of the start.
        QVERIFY(QTest::qWaitFor([&] { return !f.screen->build_start_pending; }));
        QVERIFY(f.village().build_queue);
        QCOMPARE(f.village().build_queue->plot_name, QStringLiteral("EmptyPlot3"));
        // The plot of the press is dressed, not the one tapped since.
        QCOMPARE(f.screen->active_node.data(), f.plot(3));
        QCOMPARE(f.plot(3)->findChild<QLabel *>(QStringLiteral("LevelLabel"))->text(), QStringLiteral("1^"));
        QVERIFY(f.plot(3)->findChild<QWidget *>(QStringLiteral("BuildProgress")));
        // Plot 1 was the last one tapped, so a site on it would mean that the answer had been
        // applied to the current plot and not to the remembered one.
        QVERIFY(!f.plot(1)->findChild<QWidget *>(QStringLiteral("BuildProgress")));
        QVERIFY(f.screen->build_modal->isHidden());
        QCOMPARE(f.message(), QString());
    }

    // Destroys the plot while its start is in flight. The code that takes the answer must notice
    // this and neither touch the dead widget nor pick another plot.
    void signed_in_a_plot_gone_before_the_answer_is_not_dressed() {
        BuildMenuFixture f(true);
        f.village().buildings[QStringLiteral("town_hall")].level = 2;
        f.screen->_on_plot_pressed(f.plot(4));
        f.server.enqueue(
            ScriptedResponse::held_until_released(200, started_answer("Warehouse", "EmptyPlot4")));
        f.menu()._on_build_btn_pressed(QStringLiteral("Warehouse"));
        QVERIFY(f.server.wait_for_requests(f.server.request_count()));
        // Waits until the server holds the answer, so the plot goes while the request is truly
        // under way and not before it was sent.
        QTRY_COMPARE(f.server.held_count(), 1);
        // Deleted outright and not through deleteLater(), so the plot is gone before the answer is
        // released.
        delete f.plot(4);
        QCOMPARE(f.server.release_held(), 1);
        QVERIFY(QTest::qWaitFor([&] { return !f.screen->build_start_pending; }));
        // The village is the server's; no other plot took the site.
        QCOMPARE(f.village().build_queue->plot_name, QStringLiteral("EmptyPlot4"));
        // The build is in the village all the same, but there is no plot on screen to track for
        // it.
        QVERIFY(!f.screen->active_node);
    }

    void signed_in_an_answer_without_its_village_leaves_no_site_behind() {
        BuildMenuFixture f(true);
        f.village().buildings[QStringLiteral("town_hall")].level = 2;
        f.screen->_on_plot_pressed(f.plot(2));
        // A successful status whose body has no village, so the client learns of no running build
        // from it.
        f.server.enqueue(ScriptedResponse::json(200, "{}"));
        f.menu()._on_build_btn_pressed(QStringLiteral("Warehouse"));
        QVERIFY(QTest::qWaitFor([&] { return !f.screen->build_start_pending; }));
        // The status alone is enough for the plot to be tracked for now, although the village has
        // nothing in its slot.
        QCOMPARE(f.screen->active_node.data(), f.plot(2));
        // No build runs in the village: the next frame lets the site go.
        f.screen->process(0.016);
        // The frame finds no build behind the tracked site, so it forgets the plot and takes the
        // progress overlay off it.
        QVERIFY(!f.screen->active_node);
        QVERIFY(!f.plot(2)->findChild<QWidget *>(QStringLiteral("BuildProgress")));
    }

    // A "detail" in the body is shown to the player as it stands. Without one the message is made
    // from the status code, as in the second row.
    void signed_in_a_refusal_says_why_and_keeps_the_list_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("the server's detail")
            << 400 << QByteArray(R"({"detail": "PLOT_TAKEN"})") << "PLOT_TAKEN";
        QTest::newRow("a server error") << 500 << QByteArray("{}") << "خطای سرور (500)";
    }
    void signed_in_a_refusal_says_why_and_keeps_the_list() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        BuildMenuFixture f(true);
        f.village().buildings[QStringLiteral("town_hall")].level = 2;
        f.screen->_on_plot_pressed(f.plot(1));
        // Queued before the card is clicked, so opening the confirmation must send no recorded
        // request, or that request would use up this answer.
        f.server.enqueue(ScriptedResponse::json(status, body));
        f.card(QStringLiteral("Warehouse"))->click();
        f.confirmation_button("YesButton")->click();
        QVERIFY(QTest::qWaitFor([&] { return !f.screen->build_start_pending; }));
        QCOMPARE(f.message(), message);
        // A refusal leaves the list open, the build slot empty and no plot tracked, just as before
        // the press.
        QVERIFY(f.screen->build_modal->isVisible());
        QVERIFY(!f.village().build_queue);
        QVERIFY(!f.screen->active_node);
    }
};

// Supplies main(), which runs the private slots above as tests, once for each row where a _data
// slot gives rows.
QTEST_MAIN(TestBuildMenu)
#include "test_build_menu.moc"
