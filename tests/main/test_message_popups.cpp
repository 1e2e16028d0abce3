/*
 * Pops up messages, toasts and confirm dialogs on a live main screen, sends pointer events at its
 * window and checks what closes, what is swallowed and what is freed. Simple messages and the
 * resource name popup share one slot, resource_details_popup, while toasts and the confirm dialog
 * are found by object name. Time stands still unless a test moves fx.monotonic, and work put off
 * to the end of a frame runs in fx.end_frame(). A replaced or closed widget is hidden first and
 * freed later, so tests hold it in a QPointer and flush the deferred deletes before they expect
 * null.
 */
#include "fixture_main.h"

#include "kit/InputRouter.h"
#include "kit/LayerHost.h"

#include <QAbstractAnimation>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

// A main screen on the window, with a button of its own on the root where a
// press outside a popup would land.
struct Shown {
    // Must stay declared before main: members are initialised in declaration order, and main is a
    // reference obtained from fx.open().
    MainFixture fx;
    Main &main;
    QPushButton *button;

    // The default size of 1280 by 720 is the one from which the fixed positions in the tests are
    // worked out.
    explicit Shown(QSize size = QSize(1280, 720)) : main(fx.open(size)) {
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        button = new QPushButton(QStringLiteral("ساختمان"), &main);
        // Covers x 20 to 139 and y 600 to 649, well clear of a message panel whose corner is at
        // (490, 324) on the default screen.
        button->setGeometry(20, 600, 120, 50);
        button->show();
    }
    // Read afresh on each call, since the handle exists only once the widget has a native window.
    // Events go to the window and not to a widget, so they meet the input handler before Qt picks
    // a target.
    QWindow *window() { return main.windowHandle(); }
    void click(QPoint at) { QTest::mouseClick(window(), Qt::LeftButton, {}, at); }
    void tap(QPoint at) {
        // One touch device serves all taps of the process, as each call to createTouchDevice
        // registers another.
        static QPointingDevice *screen = QTest::createTouchDevice();
        // The temporary sequence sends its event when it is destroyed at the end of the statement,
        // so press and release arrive as two events in this order.
        QTest::touchEvent(window(), screen).press(0, at, window());
        QTest::touchEvent(window(), screen).release(0, at, window());
    }
    // Gives the first label inside whatever fills the slot, or null when the slot is empty.
    // Callers dereference the result, so a popup must be up.
    QLabel *slot_label() {
        return main.resource_details_popup ? main.resource_details_popup->findChild<QLabel *>() : nullptr;
    }
};

} // namespace

// The simple message, the success toast and the confirm dialog, with the
// input handler's touch block and outside press on which they rely.
class TestMessagePopups : public QObject {
    Q_OBJECT

  private slots:
    void a_simple_message_sits_at_its_corner_on_top_of_everything() {
        Shown s;
        s.main._show_simple_message(QStringLiteral("پژوهش تمام شد"));
        QWidget *panel = s.main.resource_details_popup;
        QVERIFY(panel);
        QCOMPARE(panel->parentWidget(), &s.main);
        QCOMPARE(LayerHost::layer_of(panel), LayerHost::SIMPLE_MESSAGE);
        // The corner is (490, 324), worked out from the minimum size of 300 by 72 and not from the
        // real one: a longer text grows to the right and down from there.
        QCOMPARE(panel->pos(), QPoint((1280 - 300) / 2, (720 - 72) / 2));
        QVERIFY(panel->width() >= 300 && panel->height() >= 72);
        QCOMPARE(s.slot_label()->text(), QStringLiteral("پژوهش تمام شد"));
        QVERIFY(!s.slot_label()->wordWrap());
        // An empty text still shows the whole panel.
        s.main._show_simple_message(QString());
        QCOMPARE(s.main.resource_details_popup->size(), QSize(300, 72));
    }

    void the_second_message_of_a_frame_replaces_the_first_and_a_message_replaces_the_name_popup() {
        Shown s;
        // Fills the same slot that the messages use, so the next message has to push it out.
        s.main._show_resource_name_popup(s.button, QStringLiteral("wood"));
        QPointer<QWidget> name = s.main.resource_details_popup;
        s.main._show_simple_message(QStringLiteral("یک"));
        QPointer<QWidget> first = s.main.resource_details_popup;
        s.main._show_simple_message(QStringLiteral("دو"));
        // The replaced panels are hidden at once but still alive here, as their deletion waits;
        // these calls rely on that.
        QVERIFY(!name->isVisible());
        QVERIFY(!first->isVisible());
        QCOMPARE(s.slot_label()->text(), QStringLiteral("دو"));
        s.fx.end_frame();
        // Deferred deletes are asked for by type, because a plain flush of posted events outside
        // the event loop may leave them queued.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!name && !first);
    }

    void a_press_outside_closes_the_message_and_presses_nothing() {
        Shown s;
        QSignalSpy clicked(s.button, &QPushButton::clicked);
        s.main._show_simple_message(QStringLiteral("منابع کافی نیست"));
        const QPoint on_button = s.button->geometry().center();

        // The tap lands on the button while the message is up: it closes the message, and the
        // button must not see it.
        s.tap(on_button);
        QVERIFY(!s.main.resource_details_popup);
        QCOMPARE(clicked.count(), 0);
        // A second tap within the block is swallowed too ...
        s.fx.monotonic += 200;
        s.tap(on_button);
        // The swallowed tap must not renew the block. It has to last beyond 200 ms, so one started
        // anew here would still run 100 ms later and eat the third tap.
        QCOMPARE(clicked.count(), 0);
        // ... the next one works.
        s.fx.monotonic += 100;
        s.tap(on_button);
        QCOMPARE(clicked.count(), 1);
    }

    void a_mouse_press_or_wheel_step_outside_closes_it_but_one_inside_does_not() {
        Shown s;
        s.main._show_simple_message(QStringLiteral("پیام"));
        QWidget *panel = s.main.resource_details_popup;
        s.click(panel->geometry().center());
        // Compares the pointer itself, so a panel closed and replaced by a new one would fail too.
        QCOMPARE(s.main.resource_details_popup.data(), panel);

        // One wheel notch (120) at (5, 5), far from the panel. No button is pressed, so it is the
        // wheel step itself that closes the message.
        QWheelEvent wheel(QPointF(5, 5), s.window()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(s.window(), &wheel);
        QVERIFY(!s.main.resource_details_popup);
    }

    // The game's window holds the main screen, and Qt makes that window anew
    // when the first GL view (the 3D map's) joins it: the handler follows the
    // new window, or every later press (an outside press on a message among
    // them) would pass it by.
    void the_handler_follows_a_window_made_anew_under_the_root() {
        // What Qt does to a top-level widget that changes its surface.
        struct Host : QWidget {
            void make_window_anew() {
                // destroy() and create() are protected in QWidget, hence the derived type.
                destroy();
                create();
            }
        } host;
        host.resize(400, 300);
        auto *root = new QWidget(&host);
        root->setGeometry(0, 0, 400, 300);
        // Built on a child before the host has any native window, so the router has to find the
        // first window as well as the later one.
        InputRouter router(root);
        std::vector<QPoint> presses;
        // Recording presses alone gives one entry for each click, and go_on leaves the event to
        // the steps after this one.
        router.add_step(0, [&](const PointerInput &input) {
            if (input.kind == PointerInput::Kind::mouse_press)
                presses.push_back(input.point);
            return InputRouter::Verdict::go_on;
        });
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(10, 20));

        // Held in a QPointer: should the old window be deleted, this reads null, and a new window
        // at the same address cannot pass for the old one.
        const QPointer<QWindow> before = host.windowHandle();
        host.make_window_anew();
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(before != host.windowHandle());
        QCOMPARE(router.watched_window(), host.windowHandle());
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(30, 40));
        // Exact equality also catches a press reported twice, as would happen if the handler were
        // installed two times on the new window.
        QCOMPARE(presses, (std::vector<QPoint>{QPoint(10, 20), QPoint(30, 40)}));
    }

    void a_long_message_wraps_inside_a_phone_screen_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("wraps");
        // Counts repeats of a five-word phrase, not single words.
        QTest::addColumn<int>("words");
        QTest::newRow("phone") << QSize(412, 915) << true << 12;
        // The usual corner is at x 810, which leaves 1098 pixels up to the 12 pixel margin. A line
        // wider than that has to shift left to stay whole.
        QTest::newRow("desktop") << QSize(1920, 1080) << false << 8;
    }

    void a_long_message_wraps_inside_a_phone_screen() {
        QFETCH(QSize, screen);
        QFETCH(bool, wraps);
        QFETCH(int, words);
        Shown s(screen);
        QString text;
        for (int i = 0; i < words; ++i)
            text += QStringLiteral("ساختمان در حال ارتقا است ");
        // Drops the space after the last repeat, so that it adds nothing to the measured width.
        s.main._show_simple_message(text.trimmed());
        QWidget *panel = s.main.resource_details_popup;
        // Wide for the desktop too, where it moves in without wrapping.
        QCOMPARE(s.slot_label()->wordWrap(), wraps);
        // A margin of 12 pixels on each side; on the phone that leaves 388 by 891.
        const QRect inside(12, 12, screen.width() - 24, screen.height() - 24);
        QVERIFY2(inside.contains(panel->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                    .arg(panel->x())
                                                                    .arg(panel->y())
                                                                    .arg(panel->width())
                                                                    .arg(panel->height())));
        // A text that fits keeps the corner and one line.
        s.main._show_simple_message(QStringLiteral("کوتاه"));
        QVERIFY(!s.slot_label()->wordWrap());
        // On the phone this is (56, 421), the half pixel being dropped. Neither the wrapping nor
        // the shifted place of the long message carries over to the next one.
        QCOMPARE(s.main.resource_details_popup->pos(),
                 QPoint((screen.width() - 300) / 2, (screen.height() - 72) / 2));
    }

    void a_toast_places_itself_a_frame_later_and_fades_by_itself() {
        Shown s(QSize(412, 915));
        s.main._show_success_toast(QStringLiteral("خرید انجام شد"));
        // Toasts do not share a slot: the second joins the first instead of replacing it.
        s.main._show_success_toast(QStringLiteral("جایزه دریافت شد"));
        const QList<QWidget *> toasts = s.main.findChildren<QWidget *>(QStringLiteral("SuccessToast"));
        QCOMPARE(toasts.size(), 2);
        QWidget *toast = toasts.first();
        QCOMPARE(LayerHost::layer_of(toast), LayerHost::SUCCESS_TOAST);
        QVERIFY(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
        // No fade exists before the frame ends, so its time does not start while the toast is
        // still unplaced.
        QVERIFY(!toast->findChild<QSequentialAnimationGroup *>());

        s.fx.end_frame();
        // Centred by its real width, unlike the message panel, with its top at 22% of the height:
        // 0.22 * 915 = 201.3, so 201.
        QCOMPARE(toast->pos(), QPoint((412 - toast->width()) / 2, qRound(0.22 * 915)));
        auto *fade = toast->findChild<QSequentialAnimationGroup *>(QStringLiteral("SuccessToastFade"));
        QVERIFY(fade);
        QCOMPARE(fade->totalDuration(), 1730);
        QCOMPARE(fade->state(), QAbstractAnimation::Running);
        // The check mark stands at the right of the message.
        const QList<QLabel *> labels = toast->findChildren<QLabel *>();
        QCOMPARE(labels.size(), 2);
        // The check mark comes first among the children yet lies further right, as in a row read
        // from right to left.
        QVERIFY(labels[0]->text() == QStringLiteral("✓") && labels[0]->x() > labels[1]->x());

        // A button under the fading toast still takes its press.
        QSignalSpy clicked(s.button, &QPushButton::clicked);
        // Puts the button exactly beneath the toast, so the click has to pass through the toast to
        // be counted.
        s.button->setGeometry(toast->geometry());
        s.click(toast->geometry().center());
        QCOMPARE(clicked.count(), 1);

        QPointer<QWidget> gone = toast;
        // Jumping to the total duration finishes the group without waiting, which sets off the
        // toast's deletion.
        fade->setCurrentTime(1730);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!gone);
        // The other toast has its own fade and outlives the first.
        QCOMPARE(s.main.findChildren<QWidget *>(QStringLiteral("SuccessToast")).size(), 1);
    }

    void the_confirm_dialog_shields_what_lies_beneath_until_answered() {
        Shown s;
        int confirmed = 0;
        bool hidden_when_confirmed = false;
        // The callback holds references to locals of this test, which is sound because it runs
        // during the click below. It looks the overlay up again, since the outer pointer is
        // declared after it.
        s.main._show_confirm_dialog(QStringLiteral("خرید شمشیر به قیمت 50 طلا؟"), [&] {
            ++confirmed;
            auto *overlay = s.main.findChild<QWidget *>(QStringLiteral("MainConfirmOverlay"));
            hidden_when_confirmed = overlay && !overlay->isVisible();
        });
        QPointer<QWidget> overlay = s.main.findChild<QWidget *>(QStringLiteral("MainConfirmOverlay"));
        QVERIFY(overlay);
        QCOMPARE(LayerHost::layer_of(overlay), LayerHost::CONFIRM_DIALOG);
        QCOMPARE(overlay->geometry(), s.main.rect());
        auto *confirm = overlay->findChild<QPushButton *>(QStringLiteral("ConfirmButton"));
        auto *cancel = overlay->findChild<QPushButton *>(QStringLiteral("CancelButton"));
        QCOMPARE(confirm->text(), QStringLiteral("تایید خرید"));
        QCOMPARE(cancel->text(), QStringLiteral("انصراف"));
        // Both are mapped to the main screen first, as positions within different parents could
        // not be compared.
        QVERIFY(confirm->mapTo(&s.main, QPoint()).x() > cancel->mapTo(&s.main, QPoint()).x());
        QVERIFY(confirm->width() >= 130 && confirm->height() >= 48 && cancel->width() >= 110);

        // The dimmed area: nothing beneath reacts and the dialog stays.
        QSignalSpy clicked(s.button, &QPushButton::clicked);
        s.click(s.button->geometry().center());
        QCOMPARE(clicked.count(), 0);
        QVERIFY(overlay && overlay->isVisible());

        const QPoint on_confirm = confirm->mapTo(&s.main, confirm->rect().center());
        s.click(on_confirm);
        // The second click hits the same spot before the deferred delete has run. The overlay is
        // already hidden, so the answer is not given twice.
        s.click(on_confirm);
        QCOMPARE(confirmed, 1);
        QVERIFY(hidden_when_confirmed);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!overlay);
    }

    void cancel_never_confirms() {
        Shown s;
        bool confirmed = false;
        s.main._show_confirm_dialog(QStringLiteral("؟"), [&] { confirmed = true; });
        QPointer<QWidget> overlay = s.main.findChild<QWidget *>(QStringLiteral("MainConfirmOverlay"));
        auto *cancel = overlay->findChild<QPushButton *>(QStringLiteral("CancelButton"));
        s.click(cancel->mapTo(&s.main, cancel->rect().center()));
        // Flushed before the check on confirmed, so a callback run during the teardown would be
        // noticed as well.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!overlay);
        QVERIFY(!confirmed);
    }

    void the_block_only_grows_and_input_steps_run_in_their_order() {
        MainFixture fx;
        Main &main = fx.open();
        main._block_followup_touch(500);
        const qint64 long_block = main.touch_block_until_msec;
        // 140 ms from now would end before the running 500 ms, so the later end is kept.
        main._block_followup_touch(140);
        QCOMPARE(main.touch_block_until_msec, long_block);
        QCOMPARE(long_block, fx.monotonic + 500);

        QStringList ran;
        InputRouter &router = main.input_router();
        // Added as 9, 1, 7 on purpose: the expected order comes from the numbers, not from the
        // order of the calls.
        router.add_step(9, [&](const PointerInput &) {
            ran << "9";
            return InputRouter::Verdict::go_on;
        });
        router.add_step(1, [&](const PointerInput &) {
            ran << "1";
            return InputRouter::Verdict::go_on;
        });
        router.add_step(7, [&](const PointerInput &) {
            ran << "7";
            return InputRouter::Verdict::go_on;
        });
        PointerInput key;
        // A default PointerInput is no press, so it reaches all three steps although the block is
        // running, and false says that nobody swallowed it.
        QVERIFY(!router.route(key));
        QCOMPARE(ran, (QStringList{"1", "7", "9"}));
        // A running block swallows every pointer event before steps 7 and 9.
        ran.clear();
        PointerInput press;
        press.kind = PointerInput::Kind::mouse_press;
        press.button = PointerInput::Button::left;
        // The clock has not moved, so the 500 ms block still runs. True means swallowed, and a
        // mouse press is stopped just as a touch would be.
        QVERIFY(router.route(press));
        QCOMPARE(ran, QStringList{"1"});
    }
};

QTEST_MAIN(TestMessagePopups)
#include "test_message_popups.moc"
