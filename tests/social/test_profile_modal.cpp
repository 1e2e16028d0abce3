// The shared profile modal: what a record reads as (the viewer's own from
// the state, others with their defaults), the player view's actions by
// record, the alliance view's figures and flag, the member list, and the
// way to the world map.
#include "kit/TabContainer.h"
#include "kit/TextureRect.h"
#include "map/LocalWorld.h"
#include "social/ProfileRecords.h"
#include "social/VillageDetailsModal.h"
#include "state/records/AllianceRecord.h"
#include "tests/main/fixture_main.h"
#include "tests/support/TaskRunner.h"
#include "worldmap/WorldMap.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;

// Collects the object names of the buttons anywhere below content. isHidden() looks at a widget's
// own flag and not at its ancestors, so the result does not depend on the window being on screen.
// Buttons without a name are left out.
QStringList button_names(QWidget *content) {
    QStringList names;
    for (QPushButton *button : content->findChildren<QPushButton *>())
        if (!button->isHidden() && !button->objectName().isEmpty())
            names.append(button->objectName());
    return names;
}

// Gives the label texts in the order findChildren() walks the object tree, which follows parent
// and child and not the place on screen. stat_value() leans on this order: a stat's value has to
// be the next unhidden label after its name.
QStringList row_texts(QWidget *content) {
    QStringList texts;
    for (QLabel *label : content->findChildren<QLabel *>())
        if (!label->isHidden())
            texts.append(label->text());
    return texts;
}

// The value beside a stat row's name.
QString stat_value(QWidget *content, const QString &name) {
    const QStringList texts = row_texts(content);
    // Matches the whole text of a label and takes the first hit, so a row name must be spelled
    // exactly as the modal shows it.
    const qsizetype at = texts.indexOf(name);
    return at >= 0 && at + 1 < texts.size() ? texts[at + 1] : QStringLiteral("<none>");
}

} // namespace

// The private slots are run by Qt Test; a slot whose name ends in _data fills the table for its
// namesake, which then runs once per row. Each test builds its own MainFixture, so changes to the
// state, hooks or server routes do not carry over to the next row.
class TestProfileModal : public QObject {
    Q_OBJECT
  private slots:
    void records_read_with_their_defaults_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<qint64>("town_hall");
        QTest::addColumn<QString>("alliance");
        QTest::addColumn<bool>("own");
        // With nothing to read, the id and name fall back to their Persian placeholders, the
        // position to the origin and the town hall to 0, not to 1.
        QTest::newRow("empty") << QByteArray("{}") << QString() << "نامشخص"
                               << "دهکده ناشناس" << QPointF() << qint64(0) << "بدون اتحاد" << false;
        // A numeric id is turned into text, 5 into "5", and town_hall stands in when
        // town_hall_level is absent.
        QTest::newRow("x and y without pos")
            << QByteArray(R"({"id": 5, "x": 12.5, "y": -3, "town_hall": 4})") << QString() << "5"
            << "دهکده ناشناس" << QPointF(12.5, -3) << qint64(4) << "بدون اتحاد" << false;
        // Two precedences in one record: the array [7, 8] beats x = 1 and y = 2, and
        // town_hall_level 6 beats town_hall 2.
        QTest::newRow("pos wins over x and y")
            << QByteArray(R"({"id": "v", "name": "N", "pos": [7, 8], "x": 1, "y": 2, "town_hall_level": 6,
                               "town_hall": 2, "alliance_name": "A"})")
            << QString() << "v"
            << "N" << QPointF(7, 8) << qint64(6) << "A" << false;
        // One coordinate of the wrong type discards both: y is a valid 2, yet the position is (0,
        // 0) and not (0, 2).
        QTest::newRow("a text position counts as none")
            << QByteArray(R"({"id": "v", "x": "1", "y": 2})") << QString() << "v"
            << "دهکده ناشناس" << QPointF() << qint64(0) << "بدون اتحاد" << false;
        // For the viewer's own record the state decides: the id becomes "player" whatever the
        // server sent, and the name "x" gives way to the village's own.
        QTest::newRow("marked as the player")
            << QByteArray(R"({"id": "srv1", "is_player": true, "name": "x"})") << QString() << "player"
            << "امبرمارک" << QPointF(0, 0) << qint64(1) << "بدون اتحاد" << true;
        // The same replacement, reached through the account's id in place of the is_player mark.
        // The position given as an object, (40, 40), is dropped as well.
        QTest::newRow("the signed-in account's id")
            << QByteArray(R"({"id": "acc9", "name": "x", "pos": {"x": 40, "y": 40}})") << "acc9"
            << "player"
            << "امبرمارک" << QPointF(0, 0) << qint64(1) << "بدون اتحاد" << true;
        // Both ids are empty and therefore equal, so a plain comparison would take a stranger for
        // the player. The empty id is also kept as it is, unlike the absent id of the first row,
        // which gets the placeholder.
        QTest::newRow("an empty account id matches nothing")
            << QByteArray(R"({"id": "", "name": "x"})") << QString() << ""
            << "x" << QPointF() << qint64(0) << "بدون اتحاد" << false;
    }
    void records_read_with_their_defaults() {
        QFETCH(QByteArray, record);
        QFETCH(QString, account);
        MainFixture f;
        f.open();
        // These values differ from the (0, 0) that the own rows expect, so an own position read
        // from mapX and mapY would fail the test.
        f.village().mapX = 500;
        f.village().mapY = 500;
        // The account's id is passed in directly, so the own rows need neither a signed-in client
        // nor an answer from the server.
        const ProfileRecords::VillageDetails details =
            ProfileRecords::_normalize_village_details(Json::parse(record.toStdString()), *f.gm, account);
        QTEST(details.id, "id");
        QTEST(details.name, "name");
        QTEST(details.position, "position");
        QTEST(details.town_hall_level, "town_hall");
        QTEST(details.alliance_name, "alliance");
        QTEST(details.is_own(), "own");
        if (details.is_own())
            QCOMPARE(details.power, f.gm->calc_player_power());
    }

    // The members column is "count / capacity" as the modal prints it, with a capacity of 30 where
    // the record gives none.
    void alliance_figures_data() {
        QTest::addColumn<QByteArray>("alliance");
        QTest::addColumn<qint64>("power");
        QTest::addColumn<QString>("members");
        QTest::addColumn<QString>("policy");
        QTest::addColumn<QString>("leader");
        QTest::newRow("bare") << QByteArray("{}") << qint64(0) << "0 / 30"
                              << "آزاد"
                              << "نامشخص";
        // Power adds up as 40 + 2 + 0 = 42: the member without a power adds nothing but still
        // counts towards 3 / 10. The leader is the second entry, so taking the first member would
        // name "a".
        QTest::newRow("members summed, a later leader")
            << QByteArray(R"({"members": [{"name": "a", "power": 40, "role": "member"},
                                           {"name": "b", "power": 2, "role": "leader"}, {"name": "c"}],
                               "member_capacity": 10, "join_policy": "invite_only"})")
            << qint64(42) << "3 / 10"
            << "درخواستی"
            << "b";
        // Zero is treated like an absent total, so the single member's 5 is shown.
        QTest::newRow("a total of zero sums the members")
            << QByteArray(R"({"total_power": 0, "members": [{"power": 5}], "join_policy": "open"})")
            << qint64(5) << "1 / 30"
            << "آزاد"
            << "نامشخص";
        // The given 900 stands although the members add up to 5. The policy "request" gets the
        // same label as "invite_only" above.
        QTest::newRow("a given total wins")
            << QByteArray(R"({"total_power": 900, "members": [{"power": 5}], "join_policy": "request"})")
            << qint64(900) << "1 / 30"
            << "درخواستی"
            << "نامشخص";
    }
    // Shows the record through the modal and reads the figures back from its labels, so both the
    // calculation and the rows are covered.
    void alliance_figures() {
        QFETCH(QByteArray, alliance);
        MainFixture f;
        Main &m = f.open();
        m.village_details().show_alliance_profile(Json::parse(alliance.toStdString()));
        QWidget *content = m.village_details().village_details_content();
        QCOMPARE(m.village_details().village_details_heading()->text(), QStringLiteral("پروفایل اتحاد"));
        QFETCH(qint64, power);
        QCOMPARE(stat_value(content, QStringLiteral("قدرت کل")), QString::number(power));
        QTEST(stat_value(content, QStringLiteral("تعداد اعضا")), "members");
        QTEST(stat_value(content, QStringLiteral("نوع عضویت")), "policy");
        QTEST(stat_value(content, QStringLiteral("مدیر اتحاد")), "leader");
    }

    // On a phone held upright and on a desktop, day and night, both views
    // keep every text whole and the alliance's name off its flag.
    void both_views_fit_the_screen_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("night");
        QTest::newRow("phone, day") << QSize(412, 915) << false;
        QTest::newRow("phone, night") << QSize(412, 915) << true;
        QTest::newRow("desktop, day") << QSize(1920, 1080) << false;
    }
    void both_views_fit_the_screen() {
        QFETCH(QSize, size);
        QFETCH(bool, night);
        MainFixture f;
        Main &m = f.open(size);
        m.show();
        // Label sizes mean little until the window has been laid out on screen, so the measuring
        // below waits for that.
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        const Json alliance =
            Json::parse(R"({"name": "پاسداران دروازه‌های خاوران", "tag": "PDK",
            "emblem": "3", "description": "اتحادی برای نگهبانی از مرزهای شرقی و یاری به دهکده‌های تازه‌کار در برابر شورشیان",
            "members": [{"name": "فرمانده بزرگ خاوران", "power": 4000, "role": "leader"}]})");
        const Json player =
            Json::parse(R"({"id": "p9", "name": "دهکده‌ی دوردست", "pos": {"x": -16, "y": -81},
            "alliance_name": "پاسداران دروازه‌های خاوران", "power": 1234567})");
        // Both records go through the same modal in turn, so the player view is also checked after
        // it has replaced the alliance view.
        for (const Json &record : {alliance, player}) {
            // The tag is a key that the alliance record has and the player record lacks, which is
            // enough to choose the view here.
            const bool is_alliance = record.contains("tag");
            if (is_alliance)
                m.village_details().show_alliance_profile(record);
            else
                m.village_details().show_village_details(record);
            QWidget *modal = m.modals.village_details_modal;
            // Comes after the view is filled, so that the branch being themed already holds the
            // new widgets, and before measuring, in case the theme changes their sizes.
            MainContext::_apply_night_theme_to_branch(modal, night);
            // Delivers the pending layout requests at once; without this the widths and heights
            // read below could be those from before the refill.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            QWidget *content = m.village_details().village_details_content();
            // With the variable unset the string is empty and no picture is taken. The grab comes
            // before the checks, so a failing row still leaves its image, for example
            // profile_alliance_412x915_day.png.
            if (const QString dir = qEnvironmentVariable("KOHANDEZH_SCREENSHOT_DIR"); !dir.isEmpty())
                m.grab().save(QDir(dir).filePath(QStringLiteral("profile_%1_%2x%3_%4.png")
                                                     .arg(is_alliance ? "alliance" : "player")
                                                     .arg(size.width())
                                                     .arg(size.height())
                                                     .arg(night ? "night" : "day")));
            for (QLabel *label : content->findChildren<QLabel *>()) {
                // Labels that hold a picture have no text to measure.
                if (label->isHidden() || label->text().isEmpty() || !label->pixmap().isNull())
                    continue;
                const QFontMetrics metrics(label->font());
                const QString why = QStringLiteral("%1 (%2 wide)").arg(label->text()).arg(label->width());
                // Wrapped text is cut off at the bottom, so its needed height is compared;
                // unwrapped text is cut off at the side, so its width is. One pixel of slack
                // absorbs rounding.
                if (label->wordWrap())
                    QVERIFY2(label->heightForWidth(label->width()) <= label->height() + 1, qPrintable(why));
                else
                    QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->contentsRect().width() + 1,
                             qPrintable(why));
            }
            if (auto *flag = content->findChild<QWidget *>(QStringLiteral("AllianceProfileFlag"))) {
                // The flag and the labels may have different parents, so both rectangles are
                // mapped into the modal's coordinates before they are compared.
                const QRect flag_box(flag->mapTo(modal, QPoint()), flag->size());
                for (QLabel *label : content->findChildren<QLabel *>())
                    if (!label->isHidden() &&
                        label->text() == QString::fromStdString(record.value("name", "")))
                        QVERIFY(!QRect(label->mapTo(modal, QPoint()), label->size()).intersects(flag_box));
            }
        }
    }

    void the_own_profile_offers_no_attack_spy_or_chat_data() {
        QTest::addColumn<bool>("signed_in");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("own");
        QTest::newRow("offline own") << false << QByteArray(R"({"id": "player"})") << true;
        QTest::newRow("offline other") << false << QByteArray(R"({"id": "p3", "name": "B"})") << false;
        QTest::newRow("online own by account id")
            << true << QByteArray(R"({"id": "acc9", "name": "me"})") << true;
        QTest::newRow("online other") << true << QByteArray(R"({"id": "p3", "name": "B"})") << false;
    }
    void the_own_profile_offers_no_attack_spy_or_chat() {
        QFETCH(bool, signed_in);
        QFETCH(QByteArray, record);
        QFETCH(bool, own);
        MainFixture f(signed_in);
        f.server.set_unrecorded({});
        // This id makes the record "acc9" the viewer's own in the third row; that record has
        // neither the id "player" nor an is_player mark.
        f.server.route("GET", "/api/v1/me",
                       ScriptedResponse::json(200, R"({"id": "acc9", "username": "me"})"));
        Main &m = f.open();
        if (signed_in)
            QVERIFY(run_to_completion(f.client->fetch_account()).has_value());
        m.village_details().show_village_details(Json::parse(record.toStdString()));
        QWidget *content = m.village_details().village_details_content();
        QVERIFY(m.hooks.village_details_visible());
        const QStringList buttons = button_names(content);
        QVERIFY(buttons.contains(QStringLiteral("VillageDetailsShowOnMap")));
        // Comparing with !own checks both directions: the button must be absent for the player and
        // present for others.
        QCOMPARE(buttons.contains(QStringLiteral("VillageDetailsAttack")), !own);
        QCOMPARE(buttons.contains(QStringLiteral("VillageDetailsSpy")), !own);
        QCOMPARE(buttons.contains(QStringLiteral("VillageDetailsChat")), !own);
        if (own) {
            // Even when the record came in as "acc9", the id shown is the local "player".
            QCOMPARE(content->findChild<QLabel *>(QStringLiteral("VillageDetailsId"))->text(),
                     QStringLiteral("شناسه: player"));
            QCOMPARE(stat_value(content, QStringLiteral("قدرت")), QString::number(f.gm->calc_player_power()));
        }
    }

    void the_chat_button_hides_the_modal_and_names_the_player() {
        MainFixture f;
        Main &m = f.open();
        QString asked;
        // Stands in for opening the chat and joins both arguments, so one comparison checks the
        // id, the name and their order.
        m.hooks.open_direct_chat = [&](const QString &id, const QString &name) { asked = id + u'|' + name; };
        m.village_details().show_village_details(Json{{"id", "p3"}, {"name", "B"}});
        auto *chat = m.village_details().village_details_content()->findChild<QPushButton *>(
            QStringLiteral("VillageDetailsChat"));
        chat->click();
        QCOMPARE(asked, QStringLiteral("p3|B"));
        QVERIFY(!m.hooks.village_details_visible());
    }

    // The cases cover a number completed to a file name, blanks counted as no emblem, and a
    // well-formed name whose file does not exist; the last two end at flag 1.
    void the_flag_follows_the_emblem_data() {
        QTest::addColumn<QString>("emblem");
        QTest::addColumn<QString>("flag");
        QTest::newRow("a bare number") << "7"
                                       << "Assets/Images/Flags/7.png";
        QTest::newRow("spaces") << "   "
                                << "Assets/Images/Flags/1.png";
        QTest::newRow("a missing flag") << "19.png"
                                        << "Assets/Images/Flags/1.png";
    }
    void the_flag_follows_the_emblem() {
        QFETCH(QString, emblem);
        MainFixture f;
        // Set before open(). It reports just flags 1 and 7 as present, so 19.png is missing
        // whatever images are really installed.
        f.assets = [](const QString &path) {
            return path == u"Assets/Images/Flags/1.png" || path == u"Assets/Images/Flags/7.png";
        };
        Main &m = f.open();
        m.village_details().show_alliance_profile(Json{{"name", "A"}, {"emblem", emblem.toStdString()}});
        auto *flag = m.village_details().village_details_content()->findChild<TextureRect *>(
            QStringLiteral("AllianceProfileFlag"));
        QVERIFY(flag);
        QTEST(flag->property("emblem_path").toString(), "flag");
    }

    void a_member_without_an_id_opens_nothing_data() {
        QTest::addColumn<bool>("signed_in");
        QTest::newRow("signed out") << false;
        QTest::newRow("signed in") << true;
    }
    void a_member_without_an_id_opens_nothing() {
        QFETCH(bool, signed_in);
        MainFixture f(signed_in);
        f.server.set_unrecorded({});
        Main &m = f.open();
        // Forgets what opening the game asked for, so the check at the end sees the requests made
        // from here on.
        f.server.clear_requests();
        m.village_details().show_alliance_profile(
            Json{{"name", "A"}, {"members", Json::array({Json{{"name", "z"}}})}});
        QWidget *content = m.village_details().village_details_content();
        // Turns the same content widget into the member list; content is searched again below
        // without being fetched anew.
        content->findChild<QPushButton *>(QStringLiteral("AllianceProfileMembers"))->click();
        QCOMPARE(m.village_details().village_details_heading()->text(), QStringLiteral("اعضای اتحاد"));
        auto *member = content->findChild<QPushButton *>(QStringLiteral("AllianceMemberButton"));
        QVERIFY(member);
        QCOMPARE(member->property("member_text").toString(), QStringLiteral("z — قدرت 0"));
        member->click();
        // A wrongly sent request would go out asynchronously, so it is given time to reach the
        // server before its absence is checked.
        QTest::qWait(50);
        f.end_frame();
        QCOMPARE(m.village_details().village_details_heading()->text(), QStringLiteral("اعضای اتحاد"));
        for (const RecordedRequest &request : f.server.requests())
            QVERIFY2(!request.path().contains("/players/"), request.target.constData());
    }

    void the_own_profile_shows_on_the_world_map() {
        MainFixture f;
        Main &m = f.open();
        QVERIFY(m.world_map()->local_world());
        // The home cell is read from the generated world instead of being written down, so the
        // test does not depend on where the village is placed.
        QPoint home(-1, -1);
        for (const auto &site : m.world_map()->local_world()->villages)
            if (site && site->id == u"player")
                home = site->pos;
        // Somewhere else first, so only the focus can bring it home.
        m.world_map()->focus_village(Json{{"pos", Json{{"x", home.x() + 40}, {"y", home.y() - 30}}}});
        m.village_details().show_village_details(Json{{"id", "player"}});
        m.village_details()
            .village_details_content()
            ->findChild<QPushButton *>(QStringLiteral("VillageDetailsShowOnMap"))
            ->click();
        // One click has three effects: the modal closes, the world map's tab comes forward and the
        // camera selects the home cell.
        QVERIFY(!m.hooks.village_details_visible());
        QCOMPARE(m.main_tabs->current_tab(), int(Main::WORLD_MAP_TAB));
        QCOMPARE(m.world_map()->camera().selected_map_cell, home);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestProfileModal)
#include "test_profile_modal.moc"
