// The personal profile on a main screen: the rename signed out and signed
// in (where the server's answer decides), the alliance row's jump, the
// avatar picker and the choice it saves, and the statistics' open entries.
#include "kit/TabContainer.h"
#include "social/PersonalProfile.h"
#include "tests/main/fixture_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

namespace {

// The child is dereferenced without a check, so it must exist by then; the tests call this after
// f.open().
PersonalProfile &profile(MainFixture &f) {
    return *f.main->findChild<PersonalProfile *>(QStringLiteral("PersonalProfile"));
}

// Read from the main screen on each call instead of being kept, which lets a test compare an
// earlier pointer with the present one.
QWidget *modal(MainFixture &f) {
    return f.main->modals.personal_profile_modal;
}

// A null root gives null, so lookups can be nested, as in a button inside a row inside the body.
// The search goes through all descendants and the type must match as well as the name.
template <class T = QWidget> T *named(QWidget *root, const QString &name) {
    return root ? root->findChild<T *>(name) : nullptr;
}

// A missing row yields a marker text, so a comparison fails with a readable message instead of
// dereferencing null. A row that exists must contain its value label.
QString row_value(MainFixture &f, const QString &row) {
    QWidget *found = named(profile(f).body(), row);
    return found ? named<QLabel>(found, QStringLiteral("ProfileRowValue"))->text()
                 : QStringLiteral("<no row>");
}

// Opens a fresh dialog, enters the text exactly as given and confirms. It returns void because
// QVERIFY leaves by a plain return; that return ends this helper and not the calling test.
void press_rename(MainFixture &f, const QString &typed) {
    profile(f)._open_rename_village_dialog();
    QWidget *dialog = profile(f).dialog();
    QVERIFY(dialog);
    named<QLineEdit>(dialog, QStringLiteral("RenameVillageField"))->setText(typed);
    named<QPushButton>(dialog, QStringLiteral("RenameVillageConfirm"))->click();
}

// Gathers the texts of all labels at any depth inside panels named SimpleMessage, so a test can
// look for a message without knowing which label holds it.
QStringList simple_messages(MainFixture &f) {
    QStringList texts;
    for (QWidget *panel : f.main->findChildren<QWidget *>(QStringLiteral("SimpleMessage")))
        for (QLabel *label : panel->findChildren<QLabel *>())
            texts << label->text();
    return texts;
}

} // namespace

// Each test builds its own MainFixture, so no village, account or server state carries over. Tests
// built with MainFixture f(true) script the server's replies through f.server.
class TestPersonalProfile : public QObject {
    Q_OBJECT

  private slots:
    void the_header_avatar_opens_the_profile_view() {
        MainFixture f;
        f.open();
        // With troops_killed at 0, the 7 expected in the row has to come from 3 attack kills plus
        // 4 defense kills.
        f.village().stats.troops_killed = 0;
        f.village().stats.attack_kills = 3;
        f.village().stats.defense_kills = 4;
        // The record's frame is offset by 500 from the one shown: 512 - 500 is 12 and 497 - 500 is
        // -3.
        f.village().mapX = 512;
        f.village().mapY = 497;
        f.main->header.player_avatar_button->click();
        QVERIFY(modal(f) && !modal(f)->isHidden());
        // The first view has nothing to go back to; the statistics view shows this button.
        QVERIFY(profile(f).back_button()->isHidden());
        QCOMPARE(row_value(f, QStringLiteral("KillsRow")), QStringLiteral("۷ نفر"));
        QCOMPARE(row_value(f, QStringLiteral("CoordinatesRow")), QStringLiteral("( ۱۲ , -۳ )"));
        // Its button centres the map on the cell it shows, not on the record's raw frame.
        QPoint centred(-1000, -1000);
        // The starting point of -1000, -1000 differs from the expected cell, so the comparison
        // also fails if the hook is not called.
        f.main->hooks.show_village_on_world_map = [&](int x, int y) { centred = QPoint(x, y); };
        named<QPushButton>(named(profile(f).body(), QStringLiteral("CoordinatesRow")),
                           QStringLiteral("ProfileRowButton"))
            ->click();
        QCOMPARE(centred, QPoint(12, -3));
        // The jump to the map hides the profile too, which is why the avatar button is pressed
        // again next.
        QVERIFY(modal(f)->isHidden());
        f.main->header.player_avatar_button->click();
        // Closing only hides; the same modal opens again.
        QWidget *first = modal(f);
        named<QPushButton>(first, QStringLiteral("PersonalProfileClose"))->click();
        QVERIFY(first->isHidden());
        f.main->header.player_avatar_button->click();
        // Comparing pointers shows that the modal is reused, not merely that one is open.
        QCOMPARE(modal(f), first);
    }

    // On a phone held upright and on a desktop, with a long village name,
    // the view never runs past its scroll's sides and no text is cut.
    void the_view_fits_a_phone_and_a_desktop_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << QSize(412, 915);
        QTest::newRow("desktop") << QSize(1280, 720);
    }
    void the_view_fits_a_phone_and_a_desktop() {
        QFETCH(QSize, size);
        MainFixture f;
        f.open(size);
        // The window must really be shown: children of a hidden window report isVisible() as
        // false, and the loop below would then skip them all.
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.village().name = QStringLiteral("دژ بلند کوهستان\u200Cهای البرز");
        f.main->header.player_avatar_button->click();
        // Pending layout requests are delivered first and the remaining events after them, so the
        // sizes measured below are settled ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        auto *scroll = named<QScrollArea>(profile(f).body(), QStringLiteral("PersonalProfileScroll"));
        QVERIFY(scroll && scroll->isVisible());
        QWidget *viewport = scroll->viewport();
        // findChildren goes through all depths, so labels and buttons nested inside rows are
        // measured too.
        for (QWidget *control : scroll->widget()->findChildren<QWidget *>()) {
            if (!control->isVisible())
                continue;
            QString shown;
            if (auto *label = qobject_cast<QLabel *>(control))
                shown = label->text();
            else if (auto *button = qobject_cast<QPushButton *>(control))
                shown = button->text();
            // The object name and text go into the failure message, since one loop checks many
            // widgets.
            const QString what = control->objectName() + u' ' + shown;
            // Mapping to the viewport puts nested widgets in one frame. QRect::right() is left +
            // width - 1, so a widget filling a viewport 400 wide ends at 399 and passes the strict
            // comparison.
            const QRect at(control->mapTo(viewport, QPoint()), control->size());
            QVERIFY2(
                at.left() >= 0 && at.right() < viewport->width(),
                qPrintable(
                    what +
                    QStringLiteral(" %1..%2 in %3").arg(at.left()).arg(at.right()).arg(viewport->width())));
            auto *label = qobject_cast<QLabel *>(control);
            // A wrapping label may be wider than its box as a single line, so it is judged by the
            // height its text needs at the present width. Other texts must fit on one line.
            if (label && label->wordWrap())
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(what));
            else if (!shown.isEmpty())
                QVERIFY2(control->fontMetrics().horizontalAdvance(shown) <= control->contentsRect().width(),
                         qPrintable(what));
        }
    }

    // The rename's field shows its box by day and by night: its edge stands
    // apart from the dialog around it.
    void the_rename_field_shows_its_box_data() {
        QTest::addColumn<QString>("theme");
        QTest::newRow("day") << QStringLiteral("day");
        QTest::newRow("night") << QStringLiteral("night");
    }
    void the_rename_field_shows_its_box() {
        QFETCH(QString, theme);
        MainFixture f;
        f.open(QSize(412, 915));
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        // The mode is stored before the theme is applied, and the dialog is opened after both, so
        // it is built under the theme being tested.
        f.gm->state->account.theme_mode = theme;
        f.main->_apply_game_theme();
        profile(f)._open_personal_profile();
        profile(f)._open_rename_village_dialog();
        f.end_frame();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto *field = named<QLineEdit>(profile(f).dialog(), QStringLiteral("RenameVillageField"));
        QVERIFY(field && field->isVisible());
        QWidget *around = field->parentWidget();
        // The parent is grabbed, not the field, because the picture has to include the dialog's
        // ground around the field.
        const QImage shown = around->grab().toImage();
        // The middle of the field's top side, in the parent's coordinates. From there one sample
        // is taken a pixel inside the field and one four pixels above it. These points match image
        // pixels at a device pixel ratio of 1.
        const QPoint top(field->x() + field->width() / 2, field->y());
        const QColor edge = shown.pixelColor(top + QPoint(0, 1));
        const QColor outside = shown.pixelColor(top - QPoint(0, 4));
        // The distance is the sum of the three channel differences, from 0 to 765. Greys of 32 and
        // 64 are 96 apart and pass the limit of 60; greys of 48 and 64 are 48 apart and fail.
        const int apart = std::abs(edge.red() - outside.red()) + std::abs(edge.green() - outside.green()) +
                          std::abs(edge.blue() - outside.blue());
        QVERIFY2(apart > 60, qPrintable(QStringLiteral("%1 against %2").arg(edge.name(), outside.name())));
    }

    void signed_out_a_rename_is_trimmed_and_blank_names_keep_the_dialog() {
        MainFixture f;
        f.open();
        profile(f)._open_personal_profile();
        const QString before = f.village().name;
        // Spaces and a tab trim to nothing, which counts as no name: the dialog stays open and the
        // village keeps its old one.
        press_rename(f, QStringLiteral("   \t "));
        QVERIFY(profile(f).dialog());
        QCOMPARE(f.village().name, before);
        // A second press must leave the dialog in place as well, since the next statement uses its
        // field.
        named<QPushButton>(profile(f).dialog(), QStringLiteral("RenameVillageConfirm"))->click();
        named<QLineEdit>(profile(f).dialog(), QStringLiteral("RenameVillageField"))
            ->setText(QStringLiteral(" نام "));
        named<QPushButton>(profile(f).dialog(), QStringLiteral("RenameVillageConfirm"))->click();
        QCOMPARE(f.village().name, QStringLiteral("نام"));
        QVERIFY(!profile(f).dialog());
        // The frame is ended before the row is read, so the view has had its chance to take up the
        // new name.
        f.end_frame();
        QCOMPARE(row_value(f, QStringLiteral("VillageNameRow")), QStringLiteral("نام"));
    }

    void signed_in_a_refused_rename_changes_nothing_and_says_why() {
        MainFixture f(true);
        f.open();
        profile(f)._open_personal_profile();
        const QString before = f.village().name;
        auto refused = ScriptedResponse::json(409, R"({"detail":"این نام گرفته شده است"})");
        // A held reply waits for release_held(), which gives the test time to look at the state
        // between request and answer.
        refused.held = true;
        // The route is set before the press, because confirming is what sends the request.
        f.server.route("PATCH", "/api/v1/village/name", refused);
        press_rename(f, QStringLiteral("دژ نو"));
        QVERIFY(f.server.wait_for_requests(1));
        QPushButton *confirm =
            named<QPushButton>(profile(f).dialog(), QStringLiteral("RenameVillageConfirm"));
        // While the answer is pending, confirm is disabled and the village still has its old name,
        // so nothing is changed ahead of the server's word.
        QVERIFY(!confirm->isEnabled());
        QCOMPARE(f.village().name, before);
        f.server.release_held();
        // The button being enabled again is the sign that the refusal has been handled; checks
        // made earlier could pass simply because the reply had not arrived.
        QVERIFY(QTest::qWaitFor([&] { return confirm->isEnabled(); }, 5000));
        QCOMPARE(f.village().name, before);
        QVERIFY(profile(f).dialog());
        // The detail text of the 409 reply has to reach the player. The joined texts double as the
        // failure message.
        QVERIFY2(simple_messages(f).join(u'|').contains(QStringLiteral("این نام گرفته شده است")),
                 qPrintable(simple_messages(f).join(u'|')));
    }

    void signed_in_an_accepted_rename_takes_the_name() {
        MainFixture f(true);
        f.open();
        profile(f)._open_personal_profile();
        // The reply carries no name, so the name the village takes must come from the typed text,
        // with its outer spaces removed.
        f.server.route("PATCH", "/api/v1/village/name", ScriptedResponse::json(200, R"({"ok":true})"));
        press_rename(f, QStringLiteral("  دژ نو "));
        // The reply arrives through the event loop, so the name is waited for, up to 5 seconds,
        // instead of being read right after the click.
        QVERIFY(QTest::qWaitFor([&] { return f.village().name == QStringLiteral("دژ نو"); }, 5000));
        QVERIFY(!profile(f).dialog());
        const RecordedRequest &sent = f.server.last_request();
        QVERIFY(QString::fromUtf8(sent.body).contains(QStringLiteral("دژ نو")));
    }

    void without_a_known_alliance_the_row_opens_the_alliance_rankings_data() {
        // An empty id and an id that matches no known alliance must lead to the same place.
        QTest::addColumn<QString>("alliance_id");
        QTest::newRow("no alliance") << QString();
        QTest::newRow("an unknown alliance") << QStringLiteral("al_none");
    }
    void without_a_known_alliance_the_row_opens_the_alliance_rankings() {
        QFETCH(QString, alliance_id);
        MainFixture f;
        f.open();
        QString asked;
        // The hook records the category asked for. It is checked together with the tab index,
        // since the jump needs both the right tab and the right ranking.
        f.main->hooks.select_ranking_category = [&](const QString &category) { asked = category; };
        f.village().alliance_id = alliance_id;
        profile(f)._open_personal_profile();
        QWidget *row = named(profile(f).body(), QStringLiteral("AllianceRow"));
        named<QPushButton>(row, QStringLiteral("ProfileRowButton"))->click();
        QCOMPARE(asked, QStringLiteral("alliances"));
        QCOMPARE(f.main->main_tabs->current_tab(), 4);
        QVERIFY(modal(f)->isHidden());
    }

    void the_picker_offers_the_packed_avatars_and_a_choice_is_saved_and_sent() {
        MainFixture f(true);
        // The stub reports just four avatar files as present, so the picker must offer exactly
        // these. It is installed before f.open().
        f.assets = [](const QString &path) {
            for (int n = 1; n <= 4; ++n)
                if (path == QStringLiteral("Assets/Images/Avatars/%1.png").arg(n))
                    return true;
            return false;
        };
        f.open();
        profile(f)._open_personal_profile();
        profile(f)._open_avatar_picker_dialog();
        QWidget *picker = profile(f).dialog();
        QVERIFY(picker);
        const auto options =
            picker->findChildren<QPushButton *>(QRegularExpression(QStringLiteral("^AvatarOption_")));
        QStringList names;
        for (QPushButton *option : options)
            names << option->objectName();
        // Sorting makes the comparison independent of the order in which the buttons were created.
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("AvatarOption_1"), QStringLiteral("AvatarOption_2"),
                                     QStringLiteral("AvatarOption_3"), QStringLiteral("AvatarOption_4")}));

        // The avatar already worn, chosen again, is still saved and uploaded.
        const QString current = f.gm->state->account.avatar;
        // Clearing the saved avatar first means that a value found afterwards was written by the
        // click, although the picture is the same.
        f.village().stats.avatar.reset();
        // Earlier requests are dropped so that the wait below counts from the click onwards.
        f.server.clear_requests();
        // The number is the file name without folder and extension: Assets/Images/Avatars/3.png
        // gives 3.png, then 3. The avatar worn must be one of the four offered, or no button is
        // found.
        const int number = current.section(u'/', -1).section(u'.', 0, 0).toInt();
        named<QPushButton>(picker, QStringLiteral("AvatarOption_%1").arg(number))->click();
        QVERIFY(!profile(f).dialog());
        QCOMPARE(f.village().stats.avatar, std::optional<QString>(current));
        QVERIFY(f.server.wait_for_requests(1));
        bool uploaded = false;
        // The whole list is searched, because the upload need not be the first or the last request
        // recorded.
        for (const RecordedRequest &request : f.server.requests())
            uploaded = uploaded || (request.method == "PUT" && request.path() == "/api/v1/village/state");
        QVERIFY(uploaded);
    }

    // The category shown stands out from the others, by day and by night.
    void the_shown_category_stands_out_data() {
        QTest::addColumn<QString>("theme");
        QTest::newRow("day") << QStringLiteral("day");
        QTest::newRow("night") << QStringLiteral("night");
    }
    void the_shown_category_stands_out() {
        QFETCH(QString, theme);
        MainFixture f;
        f.open();
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.gm->state->account.theme_mode = theme;
        f.main->_apply_game_theme();
        profile(f)._open_personal_profile();
        profile(f)._show_personal_stats_view(QStringLiteral("military"));
        f.end_frame();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Samples one pixel, 6 from the left at half height, as the button's ground colour. A
        // missing button gives an invalid QColor, which the isValid() check catches before the
        // colours are compared.
        const auto ground = [&](const char *category) {
            auto *button = named<QPushButton>(profile(f).body(), QLatin1StringView(category));
            return button ? button->grab().toImage().pixelColor(6, button->height() / 2) : QColor();
        };
        const QColor shown = ground("StatsCategory_military");
        const QColor other = ground("StatsCategory_general");
        QVERIFY(shown.isValid() && other.isValid());
        // Same measure as for the rename field: the three channel differences are added and must
        // exceed 60.
        const int apart = std::abs(shown.red() - other.red()) + std::abs(shown.green() - other.green()) +
                          std::abs(shown.blue() - other.blue());
        QVERIFY2(apart > 60, qPrintable(QStringLiteral("%1 against %2").arg(shown.name(), other.name())));
    }

    void open_entries_survive_category_switches_and_reopening() {
        MainFixture f;
        f.open();
        profile(f)._open_personal_profile();
        named<QPushButton>(profile(f).body(), QStringLiteral("PersonalStatsButton"))->click();
        QCOMPARE(profile(f).title_label()->text(), QStringLiteral("آمار بازیکن"));
        QVERIFY(!profile(f).back_button()->isHidden());
        named<QPushButton>(profile(f).body(), QStringLiteral("StatsCategory_resources"))->click();
        // After each change the frame is ended and the widgets are looked up anew, so no pointer
        // from an earlier view is relied on.
        f.end_frame();
        QWidget *wood = named(profile(f).body(), QStringLiteral("ResourceEntry_wood"));
        QVERIFY(wood);
        named<QPushButton>(wood, QStringLiteral("EntryToggle"))->click();
        f.end_frame();
        // The details widget exists while its entry is open; the closed food entry further down
        // has none.
        QVERIFY(named(profile(f).body(), QStringLiteral("EntryDetails_wood")));
        // Both ways of leaving are taken in turn, first another category and then closing the
        // modal, with the wood entry still open.
        named<QPushButton>(profile(f).body(), QStringLiteral("StatsCategory_military"))->click();
        named<QPushButton>(modal(f), QStringLiteral("PersonalProfileClose"))->click();
        f.end_frame();

        profile(f)._open_personal_profile();
        // Reopening starts at the profile page, not at the statistics last seen; only the open
        // entries are remembered.
        QCOMPARE(profile(f).title_label()->text(), QStringLiteral("پروفایل شخصی"));
        profile(f)._show_personal_stats_view(QStringLiteral("resources"));
        f.end_frame();
        QVERIFY(named(profile(f).body(), QStringLiteral("EntryDetails_wood")));
        QVERIFY(!named(profile(f).body(), QStringLiteral("EntryDetails_food")));
        QWidget *open_wood = named(profile(f).body(), QStringLiteral("ResourceEntry_wood"));
        // The toggle has to agree with the restored state and offer closing, not opening.
        QCOMPARE(named<QPushButton>(open_wood, QStringLiteral("EntryToggle"))->text(),
                 QStringLiteral("▲ بستن"));
    }
};

// The .moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestPersonalProfile)
#include "test_personal_profile.moc"
