/*
 * Checks how a window's opening size and position are worked out, first through the plain
 * functions in window_size and then through ScreenHost on the platform's own screen. The size from
 * fitted goes into placed together with the available rectangle, and the last test expects
 * fit_to_screen to agree with those two calls. The parsing tests stand apart: accepted texts must
 * give a size, refused ones a reason. A slot whose name ends in _data fills the rows for the slot
 * named without that ending.
 */
#include "kit/ScreenHost.h"
#include "kit/WindowSize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

namespace {

// Set during static initialisation, before QTEST_MAIN creates the application, so default_size()
// has to work without one. The rows below take it to be 1280 × 720.
const QSize DEFAULT = ScreenHost::default_size();

} // namespace

// The window's first size and place on the screen it opens on, and the
// --window-size value, without a real screen.
class TestWindowSize : public QObject {
    Q_OBJECT

  private slots:
    // The rows expect either the default or the whole available area, not a mix of the two axes.
    // One side that is too short is enough to give up the default.
    void the_window_fits_the_available_area_data() {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("expected");
        // A phone held upright: taller than the default, far narrower. The
        // player gets the whole screen, not a 412 × 720 strip.
        QTest::newRow("phone 412x915") << QSize(412, 915) << QSize(412, 915);
        QTest::newRow("phone on its side 915x412") << QSize(915, 412) << QSize(915, 412);
        QTest::newRow("desktop 1920x1080") << QSize(1920, 1080) << DEFAULT;
        QTest::newRow("small screen 800x600") << QSize(800, 600) << QSize(800, 600);
        QTest::newRow("exactly the default") << DEFAULT << DEFAULT;
        // The width has room for 1280, yet the full 1920 is expected because the height misses 720
        // by one pixel.
        QTest::newRow("one pixel short in height") << QSize(1920, 719) << QSize(1920, 719);
        QTest::newRow("one pixel short in width") << QSize(1279, 1080) << QSize(1279, 1080);
        QTest::newRow("laptop 1366x768") << QSize(1366, 768) << DEFAULT;
        // QSize() is -1 × -1 and invalid, while the 0 × 0 of the next row is valid but empty. Both
        // must give the default, or the window would open without any area.
        QTest::newRow("no screen") << QSize() << DEFAULT;
        QTest::newRow("an empty area") << QSize(0, 0) << DEFAULT;
    }
    void the_window_fits_the_available_area() {
        QFETCH(QSize, available);
        QFETCH(QSize, expected);
        QCOMPARE(window_size::fitted(available, DEFAULT), expected);
    }

    void the_window_is_placed_within_the_available_area() {
        // A phone's area below its status bar: the window takes all of it.
        const QRect phone(0, 24, 412, 915);
        QCOMPARE(window_size::placed(window_size::fitted(phone.size(), DEFAULT), phone), phone);
        // A desktop with a panel on its left: centred in what is left.
        const QRect desktop(60, 0, 1860, 1040);
        const QRect placed = window_size::placed(DEFAULT, desktop);
        QCOMPARE(placed.size(), DEFAULT);
        QVERIFY(desktop.contains(placed));
        // QRect::center() works in whole pixels: the spans 350 to 1629 and 60 to 1919 both sum to
        // 1979, so both centre on 989.
        QCOMPARE(placed.center().x() - desktop.center().x(), 0);
        // The spare room is halved on each axis and added to the area's corner: (1860 - 1280) / 2
        // = 290 and (1040 - 720) / 2 = 160.
        QCOMPARE(placed.topLeft(), QPoint(60 + 290, 160));
        // A size asked for that is larger than the screen starts at its corner.
        QCOMPARE(window_size::placed(QSize(1920, 1080), phone).topLeft(), phone.topLeft());
    }

    void window_sizes_parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("412x915") << "412x915" << QSize(412, 915);
        QTest::newRow("1920X1080") << "1920X1080" << QSize(1920, 1080);
        QTest::newRow("spaces around") << " 800x600 " << QSize(800, 600);
        // Read as decimal: a parser that took a leading 0 for octal would stumble over the 9 in
        // 0915.
        QTest::newRow("leading zeros") << "0412x0915" << QSize(412, 915);
        QTest::newRow("the largest") << "16384x16384" << QSize(16384, 16384);
        QTest::newRow("the smallest") << "1x1" << QSize(1, 1);
    }
    void window_sizes_parse() {
        QFETCH(QString, text);
        QFETCH(QSize, expected);
        QString error = QStringLiteral("untouched");
        const auto parsed = window_size::parse(text, &error);
        // QVERIFY2 returns from the function on failure, which keeps the dereference below away
        // from an empty optional.
        QVERIFY2(parsed, qPrintable(error));
        QCOMPARE(*parsed, expected);
    }

    void malformed_window_sizes_say_why_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("because");
        QTest::newRow("abc") << "abc"
                             << "no \"x\"";
        QTest::newRow("empty") << ""
                               << "empty";
        QTest::newRow("spaces only") << "   "
                                     << "empty";
        // Not hexadecimal: the x separates a width of 0 from a height of 10.
        QTest::newRow("0x10") << "0x10"
                              << "width 0 is outside 1 to 16384";
        QTest::newRow("10x0") << "10x0"
                              << "height 0 is outside";
        QTest::newRow("-5x5") << "-5x5"
                              << "width \"-5\" is not a whole number";
        QTest::newRow("5x-5") << "5x-5"
                              << "height \"-5\" is not a whole number";
        QTest::newRow("+5x5") << "+5x5"
                              << "not a whole number";
        QTest::newRow("99999999x1") << "99999999x1"
                                    << "width 99999999 is outside";
        // These are all digits, so the reason must be the range, even though the number does not
        // fit an int.
        QTest::newRow("more digits than an int") << "1x123456789012345678901234567890"
                                                 << "outside";
        QTest::newRow("16385x10") << "16385x10"
                                  << "outside";
        QTest::newRow("no width") << "x915"
                                  << "width is missing";
        QTest::newRow("no height") << "412x"
                                   << "height is missing";
        // Whichever x is taken as the separator, one side still contains the other x.
        QTest::newRow("three sides") << "1x2x3"
                                     << "not a whole number";
        QTest::newRow("a fraction") << "412.5x915"
                                    << "not a whole number";
        QTest::newRow("space inside") << "412 x 915"
                                      << "not a whole number";
        QTest::newRow("Persian digits") << QStringLiteral("۴۱۲x۹۱۵") << "not a whole number";
        // The multiplication sign is a different character from the letter x, so this text has no
        // separator.
        QTest::newRow("a times sign") << QStringLiteral("412×915") << "no \"x\"";
    }
    void malformed_window_sizes_say_why() {
        QFETCH(QString, text);
        QFETCH(QString, because);
        QString error;
        QCOMPARE(window_size::parse(text, &error), std::nullopt);
        QVERIFY2(error.contains(because), qPrintable(error));
        // Without a place for the reason it still refuses.
        QCOMPARE(window_size::parse(text), std::nullopt);
    }

    void the_window_opens_at_the_size_it_is_given_or_fits_its_screen() {
        // Offscreen, the screen is the platform's own (800 × 600 unless
        // configured): smaller than the default, so the window takes it whole.
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const QRect available = screen->availableGeometry();
        ScreenHost fitted;
        fitted.fit_to_screen(screen);
        // The expected values are computed from the screen's actual area, so the test does not
        // depend on the configured size.
        QCOMPARE(fitted.size(), window_size::fitted(available.size(), DEFAULT));
        QCOMPARE(fitted.pos(), window_size::placed(fitted.size(), available).topLeft());

        ScreenHost asked;
        asked.fit_to_screen(screen, QSize(412, 915));
        QCOMPARE(asked.size(), QSize(412, 915));
        // Asked sizes are not cut down to the screen, and a second call on the same host replaces
        // the first size.
        asked.fit_to_screen(screen, QSize(1920, 1080));
        QCOMPARE(asked.size(), QSize(1920, 1080));

        ScreenHost without_screen;
        without_screen.fit_to_screen(nullptr);
        QCOMPARE(without_screen.size(), DEFAULT);
    }
};

// The last test needs a screen, so this has to be the main that creates a GUI application.
QTEST_MAIN(TestWindowSize)
#include "test_window_size.moc"
