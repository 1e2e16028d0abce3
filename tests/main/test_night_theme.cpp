/*
 * Checks how the day look of controls is turned into a night look and back. The first tests call
 * the colour and box rules of MainContext directly, with fixed day colours and the night colours
 * expected from them. Later ones apply those rules to whole widget trees and compare each
 * control's ThemeRecord and palette before and after. The last ones go through Main, where the
 * stored theme_mode decides, the village views get a tint, and controls built at night are
 * recoloured when the frame ends.
 */
#include "fixture_main.h"
#include "kit/style/Contrast.h"

#include "kit/NewControlHook.h"
#include "kit/Theme.h"
#include "kit/style/ThemeRecord.h"
#include "village/VillageContent.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

using C = ThemeRecord::ColourRole;
using S = ThemeRecord::StyleRole;

// Channels run from 0 to 1, and the colour is opaque unless an alpha is given. The casts are there
// because QColor::fromRgbF takes floats.
QColor rgb(double r, double g, double b, double a = 1.0) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// Compares each channel, alpha included. The default tolerance is about half of one 8-bit step
// (1/255 is roughly 0.0039), enough for rounding but not for a visibly different colour.
bool near(const QColor &actual, const QColor &expected, double tolerance = 0.002) {
    return std::abs(actual.redF() - expected.redF()) <= tolerance &&
           std::abs(actual.greenF() - expected.greenF()) <= tolerance &&
           std::abs(actual.blueF() - expected.blueF()) <= tolerance &&
           std::abs(actual.alphaF() - expected.alphaF()) <= tolerance;
}

QString describe(const QColor &c) {
    return QStringLiteral("(%1, %2, %3, %4)").arg(c.redF()).arg(c.greenF()).arg(c.blueF()).arg(c.alphaF());
}

// Record and palette are kept together, so a control whose record is restored but whose palette
// stays dark counts as different.
struct Look {
    ThemeRecord record;
    QPalette palette;
    bool operator==(const Look &) const = default;
};

// The root is put in by hand because findChildren returns descendants only. The keys are pointers,
// so two snapshots can be compared only while the same widgets are alive.
QHash<QWidget *, Look> looks_of(QWidget *root) {
    QHash<QWidget *, Look> looks;
    looks.insert(root, {ControlTheme::record(root), root->palette()});
    for (QWidget *widget : root->findChildren<QWidget *>())
        looks.insert(widget, {ControlTheme::record(widget), widget->palette()});
    return looks;
}

} // namespace

// The night look derived from the day look, and its way back.
class TestNightTheme : public QObject {
    Q_OBJECT

  private slots:
    void colours_and_boxes_by_the_night_rules_data() {
        // "text" rows go through _night_text_color and "box" rows through _make_night_style; role
        // is passed to either as a name, since the same day colour may turn out differently by
        // role.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QColor>("day");
        QTest::addColumn<QColor>("night");
        const QColor text = rgb(0.86, 0.9, 0.98);
        // This and the white row end in the same light colour: ordinary text is replaced, not
        // scaled, however dark or light it was by day.
        QTest::newRow("dark brown text") << "text"
                                         << "font_color" << rgb(0.15, 0.09, 0.03) << text;
        QTest::newRow("white text") << "text"
                                    << "font_color" << rgb(1, 1, 1) << text;
        // Dimmed, so a greyed button does not read as one that can be pressed.
        QTest::newRow("disabled grey text")
            << "text"
            << "font_disabled_color" << rgb(0.45, 0.42, 0.38) << rgb(0.56, 0.61, 0.7);
        // A red text takes the night's light red: darkened as the other game
        // colours, it read at about 2.5 : 1 on the navy panels.
        const QColor light_red = Theme::colour(Theme::Role::night_red);
        QTest::newRow("red warning") << "text"
                                     << "font_color" << rgb(0.8, 0.1, 0.1) << light_red;
        // Being red counts before being disabled: the colour is the night red and not the dimmed
        // grey, and the day alpha of 0.5 is kept.
        QTest::newRow("disabled red, translucent")
            << "text"
            << "font_disabled_color" << rgb(0.72, 0.1, 0.08, 0.5)
            << QColor::fromRgbF(light_red.redF(), light_red.greenF(), light_red.blueF(), 0.5f);
        // Orange passes the broader game-colour test as red, and keeps its
        // hue; it reads on the navy as it is.
        QTest::newRow("orange text") << "text"
                                     << "font_color" << rgb(0.9, 0.64, 0.16) << rgb(0.774, 0.5504, 0.1376);
        // Game colours in text are scaled by 0.86: 0.95, 0.8 and 0.3 become 0.817, 0.688 and
        // 0.258.
        QTest::newRow("bright gold") << "text"
                                     << "font_hover_color" << rgb(0.95, 0.8, 0.3) << rgb(0.817, 0.688, 0.258);
        // A fixed near-black, whose alpha rises from 0.5 to 0.9.
        QTest::newRow("outline") << "text"
                                 << "font_outline_color" << rgb(0, 0, 0, 0.5) << rgb(0.01, 0.015, 0.04, 0.9);
        // The role wins over the colour here: even pure red, otherwise a game colour, gives the
        // fixed blue.
        QTest::newRow("selection") << "text"
                                   << "selection_color" << rgb(1, 0, 0) << rgb(0.25, 0.42, 0.72, 0.72);
        // The parchment turns navy but keeps its own alpha of 0.75.
        QTest::newRow("parchment panel")
            << "box"
            << "panel" << rgb(0.88, 0.84, 0.74, 0.75) << rgb(0.064, 0.090, 0.147, 0.75);
        // This gold and the orange of the next row look much alike but fall on different sides of
        // the game-colour test, so this one turns navy and the other is merely darkened.
        QTest::newRow("gold button") << "box"
                                     << "normal" << rgb(0.85, 0.65, 0.22) << rgb(0.12, 0.19, 0.32);
        QTest::newRow("reddish button") << "box"
                                        << "normal" << rgb(0.9, 0.64, 0.16) << rgb(0.738, 0.525, 0.131);
        // Boxes in a game colour are scaled by 0.82, a little darker than text: 0.7 becomes 0.574.
        QTest::newRow("green progress") << "box"
                                        << "fill" << rgb(0.3, 0.7, 0.3) << rgb(0.246, 0.574, 0.246);
        // Without saturation a fill carries no signal, so it goes navy like a panel.
        QTest::newRow("grey fill") << "box"
                                   << "fill" << rgb(0.5, 0.5, 0.5) << rgb(0.046, 0.068, 0.118);
        // Colour and alpha are both fixed for this role: 0.6 replaces the day's 0.75.
        QTest::newRow("disabled") << "box"
                                  << "disabled" << rgb(0.5, 0.46, 0.38, 0.75) << rgb(0.07, 0.09, 0.14, 0.6);
    }

    // A game-coloured text darkened for the night must still read on the
    // lightest night card, and keep its hue (the temple's purple hint, the
    // armory's green bonus, a magenta).
    void a_game_coloured_text_reads_on_the_night_panels_data() {
        QTest::addColumn<QColor>("day");
        QTest::newRow("magenta") << rgb(0.8, 0.1, 0.5);
        QTest::newRow("dark purple") << rgb(0.35, 0.12, 0.45);
        QTest::newRow("dark green") << rgb(0.12, 0.45, 0.15);
        QTest::newRow("dark blue") << rgb(0.1, 0.2, 0.6);
    }

    void a_game_coloured_text_reads_on_the_night_panels() {
        QFETCH(QColor, day);
        const QColor ground = rgb(0.075, 0.13, 0.24);
        // The disabled role is tried too, since dimming a game colour as grey text is dimmed could
        // take it below the readable contrast.
        for (const char *role : {"font_color", "font_disabled_color"}) {
            const QColor night = MainContext::_night_text_color(day, QString::fromLatin1(role));
            QVERIFY2(contrast_ratio(night, ground) >= READABLE_TEXT_CONTRAST, qPrintable(describe(night)));
            // Integer division sorts hues into steps of 20 degrees, which leaves room for small
            // shifts. The magenta, at about 326 degrees, falls in step 16 (320 to 339).
            QCOMPARE(night.hslHue() / 20, day.hslHue() / 20);
        }
    }

    void colours_and_boxes_by_the_night_rules() {
        QFETCH(QString, kind);
        QFETCH(QString, role);
        QFETCH(QColor, day);
        QFETCH(QColor, night);
        if (kind == u"text") {
            const QColor got = MainContext::_night_text_color(day, role);
            QVERIFY2(near(got, night), qPrintable(describe(got)));
            return;
        }
        // Margins, width and radius are given values that differ from one another, so a mix-up of
        // two of them would show in the checks below.
        StyleBox box = StyleBox::flat(day, rgb(0.45, 0.28, 0.08, 0.4), 3, 9, QMargins(1, 2, 3, 4));
        box.shadow_size = 4;
        box.shadow_offset = QPoint(1, 2);
        box.shadow_color = rgb(0, 0, 0, 0.3);
        const StyleBox got = MainContext::_make_night_style(box, role);
        QVERIFY2(near(got.bg_color, night), qPrintable(describe(got.bg_color)));
        // Only colours change.
        QCOMPARE(got.border_width, box.border_width);
        QCOMPARE(got.corner_radius, box.corner_radius);
        QCOMPARE(got.content_margin, box.content_margin);
        QCOMPARE(got.shadow_size, box.shadow_size);
        QCOMPARE(got.shadow_offset, box.shadow_offset);
        // The shadow turns to a bluish near-black and keeps its alpha of 0.3.
        QVERIFY(near(got.shadow_color, rgb(0, 0.005, 0.025, 0.3)));
        // The border follows the fill. Beside a game colour, or a "fill" box with saturation above
        // 0.3, the brown is scaled by 0.86 and keeps its alpha of 0.4; otherwise it becomes the
        // night blue. The green progress bar has a saturation of about 0.57, the grey one 0.
        if (MainContext::_is_semantic_game_color(day) || (role == u"fill" && day.saturationF() > 0.3))
            QVERIFY(near(got.border_color, rgb(0.45 * 0.86, 0.28 * 0.86, 0.08 * 0.86, 0.4)));
        else
            QVERIFY(near(got.border_color, rgb(0.32, 0.52, 0.82, 0.72)));
    }

    // Pale cards told apart by a game-coloured frame (a hostile army's red,
    // a friendly one's green) stay apart at night, each a deep shade of its
    // frame's hue under the night's light text; a brown frame stays navy.
    void a_card_framed_in_a_game_colour_keeps_its_hue_at_night() {
        const QColor text = rgb(0.86, 0.9, 0.98);
        struct Card {
            QColor fill, border;
        };
        // The fills are all pale, so the signal lies in the frames: their hues are about 95, 7 and
        // 222 degrees, which gives steps 4, 0 and 11 in the check below.
        const QList<Card> cards{{rgb(0.86, 0.93, 0.79), rgb(0.43, 0.58, 0.32)},
                                {rgb(0.96, 0.83, 0.79), rgb(0.70, 0.28, 0.22)},
                                {rgb(0.80, 0.86, 0.96), rgb(0.2, 0.35, 0.7)}};
        QList<QColor> fills;
        for (const Card &card : cards) {
            const StyleBox got =
                MainContext::_make_night_style(StyleBox::flat(card.fill, card.border, 2, 10), "panel");
            // Measured against the night's light text, which is what will be written on the card.
            QVERIFY2(contrast_ratio(text, got.bg_color) >= 7.0, qPrintable(describe(got.bg_color)));
            QCOMPARE(got.bg_color.hslHue() / 20, card.border.hslHue() / 20);
            // Keeping the hue is not enough by itself: no two cards may end up with the same fill.
            QVERIFY(!fills.contains(got.bg_color));
            fills.append(got.bg_color);
        }
        const StyleBox brown = MainContext::_make_night_style(
            StyleBox::flat(rgb(0.95, 0.9, 0.8), rgb(0.45, 0.28, 0.08), 2, 10), "panel");
        // An opaque frame stays opaque in the night blue, while the 0.4 border of the rules test
        // comes out at 0.72.
        QVERIFY(near(brown.border_color, rgb(0.32, 0.52, 0.82, 1.0)));
    }

    // The kit's own text colours are plain ink, not game signals: at night
    // each reads light on the dark panels (a brown caption that stayed
    // brown was all but lost on navy).
    void the_kits_text_colours_read_light_at_night() {
        const QColor light = rgb(0.86, 0.9, 0.98);
        for (const Theme::Role role : {Theme::Role::ink, Theme::Role::text_near_black,
                                       Theme::Role::text_dark_brown, Theme::Role::text_brown}) {
            const QColor got =
                MainContext::_night_text_color(Theme::colour(role), QStringLiteral("font_color"));
            QVERIFY2(near(got, light), qPrintable(describe(got)));
        }
        // The shortage red still warns, in the night's light red.
        QVERIFY(MainContext::_is_semantic_game_color(Theme::colour(Theme::Role::text_shortage)));
        // Compared exactly and not with near(): the result must be the theme's own night red.
        QCOMPARE(MainContext::_night_text_color(Theme::colour(Theme::Role::text_shortage),
                                                QStringLiteral("font_color")),
                 Theme::colour(Theme::Role::night_red));
    }

    void night_twice_changes_nothing_and_day_restores_every_control_exactly() {
        MainFixture fx;
        Main &main = fx.open();
        // A control with nothing of its own, one with a sheet, a themed button.
        auto *plain = new QLabel(QStringLiteral("plain"), main.main_vbox);
        auto *button = new QPushButton(QStringLiteral("ok"), main.main_vbox);
        MainContext::_apply_gold_button_theme(button);
        // Ends the frame before the day snapshot, so whatever is done to new controls at that
        // point is already in it and does not show up later as a difference.
        fx.end_frame();
        const QHash<QWidget *, Look> day = looks_of(&main);

        MainContext::_apply_night_theme_to_branch(&main, true);
        const QHash<QWidget *, Look> night = looks_of(&main);
        // The plain label has gained a font colour of its own, which the way back has to remove
        // and not just reset.
        QVERIFY(night[plain].record.colour(C::font_color).has_value());
        QVERIFY(near(night[button].record.style(S::normal)->bg_color, rgb(0.12, 0.19, 0.32)));
        // The second pass must not take night colours for day ones: an orange of 0.9 would go to
        // 0.774 and then on to about 0.666.
        MainContext::_apply_night_theme_to_branch(&main, true);
        QVERIFY(looks_of(&main) == night);

        MainContext::_apply_night_theme_to_branch(&main, false);
        const QHash<QWidget *, Look> back = looks_of(&main);
        // Walks the day snapshot, so each control that existed by day is checked. The comparison
        // is exact, as the day look has to be the stored one and not one worked back from the
        // night colours.
        for (auto it = day.cbegin(); it != day.cend(); ++it)
            QVERIFY2(back.value(it.key()) == it.value(), qPrintable(it.key()->objectName()));
    }

    void a_colour_set_at_night_shows_and_gives_way_to_the_day_one() {
        QWidget root;
        auto *label = new QLabel(&root);
        ControlTheme::set_colour(label, C::font_color, rgb(0.2, 0.1, 0.05));
        MainContext::_apply_night_theme_to_branch(&root, true);
        ControlTheme::set_colour(label, C::font_color, rgb(0, 1, 0));
        // Recolouring again leaves the new green as it was set, without scaling it by 0.86.
        MainContext::_apply_night_theme_to_branch(&root, true);
        QCOMPARE(*ControlTheme::record(label).colour(C::font_color), rgb(0, 1, 0));
        // Day brings back the brown from before the night; the green set in between is dropped.
        MainContext::_apply_night_theme_to_branch(&root, false);
        QCOMPARE(*ControlTheme::record(label).colour(C::font_color), rgb(0.2, 0.1, 0.05));
        // Day on a control never made night leaves it alone.
        auto *untouched = new QLabel(&root);
        // WA_SetPalette is set once a widget is given a palette of its own, so this also shows
        // that no palette was put on the label, not even an identical one.
        MainContext::_apply_night_theme_to_control(untouched, false);
        QVERIFY(ControlTheme::record(untouched).empty() && !untouched->testAttribute(Qt::WA_SetPalette));
    }

    void the_stored_choice_decides_and_tints_the_village_views_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("night");
        QTest::newRow("night") << "night" << true;
        QTest::newRow("day") << "day" << false;
        // The match is exact: "Night" with a capital is not "night", and any such value means day.
        QTest::newRow("anything else") << "Night" << false;
    }

    void the_stored_choice_decides_and_tints_the_village_views() {
        QFETCH(QString, mode);
        QFETCH(bool, night);
        MainFixture fx;
        Main &main = fx.open();
        QColor tinted;
        main.hooks.tint_village_views = [&](const QColor &tint) { tinted = tint; };
        // Written straight into the stored state, past _set_game_theme, so that _apply_game_theme
        // alone has to read it and act on it.
        fx.gm->state->account.theme_mode = mode;
        main._apply_game_theme();
        QCOMPARE(main.night_theme_active, night);
        QCOMPARE(tinted, night ? QColor::fromRgbF(0.54f, 0.65f, 0.86f) : QColor(255, 255, 255));
        // The button has a font colour in its record at night and none by day, so its presence
        // tells whether the look reached the header.
        QCOMPARE(ControlTheme::record(main.header.xp_button).colour(C::font_color).has_value(), night);

        // Goes to night first, so the call with the row's own mode is a real switch back for the
        // two day rows.
        main._set_game_theme(QStringLiteral("night"));
        QCOMPARE(fx.gm->state->account.theme_mode, QStringLiteral("night"));
        main._set_game_theme(mode);
        QCOMPARE(main.night_theme_active, night);
    }

    void night_tints_both_village_views_and_day_clears_them() {
        MainFixture fx;
        Main &main = fx.open();
        main._set_game_theme(QStringLiteral("night"));
        QCOMPARE(main.resource_content()->tint(), main.village_tint);
        QCOMPARE(main.city_content()->tint(), main.village_tint);
        // Without this the two checks above would also pass if village_tint had stayed white.
        QVERIFY(main.city_content()->tint() != QColor(Qt::white));
        main._set_game_theme(QStringLiteral("day"));
        QCOMPARE(main.resource_content()->tint(), QColor(Qt::white));
        QCOMPARE(main.city_content()->tint(), QColor(Qt::white));
    }

    void a_control_built_at_night_arrives_night() {
        MainFixture fx;
        Main &main = fx.open();
        // Night is on before the controls exist, so they are built with day colours and depend on
        // the end of the frame to be recoloured.
        main._set_game_theme(QStringLiteral("night"));
        auto *panel = new QFrame(main.main_vbox);
        MainContext::_apply_gold_panel_theme(panel);
        auto *label = new QLabel(QStringLiteral("متن"), panel);
        ControlTheme::set_colour(label, C::font_color, rgb(0.15, 0.09, 0.03));
        fx.end_frame();
        QVERIFY(near(*ControlTheme::record(label).colour(C::font_color), rgb(0.86, 0.9, 0.98)));
        // The panel's gold frame has become the opaque night blue.
        QVERIFY(near(ControlTheme::record(panel).style(S::panel)->border_color, rgb(0.32, 0.52, 0.82, 1.0)));
        // Moved to another parent: it is not recoloured a second time.
        const ThemeRecord once = ControlTheme::record(label);
        // A move to another parent may make the label look new again. A second recolouring could
        // store the night colour as its day one, and day would then never come back.
        label->setParent(main.main_vbox);
        fx.end_frame();
        QCOMPARE(ControlTheme::record(label), once);
        main._set_game_theme(QStringLiteral("day"));
        // The day colour is still known after the move, so the label returns to its dark brown.
        QVERIFY(near(*ControlTheme::record(label).colour(C::font_color), rgb(0.15, 0.09, 0.03)));
    }
};

QTEST_MAIN(TestNightTheme)
#include "test_night_theme.moc"
