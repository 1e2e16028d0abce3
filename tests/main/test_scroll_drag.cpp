// Touch scrolling with real mouse and touch events on a shown list set up as
// the pages set theirs up: a drag along a slider (or a scroll bar, or a
// sideways row) inside a tall list moves that control and not the list; a
// drag across it, or one from a button, scrolls the list; a tap still
// presses what is under it.
#include "kit/GoldSlider.h"
#include "kit/MobileScroll.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

QPointingDevice *touch_screen() {
    static QPointingDevice *device = QTest::createTouchDevice();
    return device;
}

// A slider that tells where its handle is drawn.
class HandleSlider : public QSlider {
  public:
    using QSlider::QSlider;
    QRect handle() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    }
};

// A tall list in a window, as the pages build theirs: filler rows, a row
// with a slider, a button, a sideways scroll bar, a sideways scrolled row of
// buttons, and more filler; the list scrolled a little way down.
struct ListWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QScrollArea *scroll = nullptr;
    HandleSlider *slider = nullptr;
    QPushButton *button = nullptr;
    QScrollBar *bar = nullptr;
    QScrollArea *row = nullptr;
    QPushButton *row_button = nullptr;
    QList<QPushButton *> fillers;

    static constexpr int START = 40;

    explicit ListWindow(bool gold = false) {
        auto *body = new QWidget;
        auto *rows = new QVBoxLayout(body);
        const auto filler = [this, rows](int count) {
            for (int i = 0; i < count; ++i) {
                auto *filler = new QPushButton(QStringLiteral("ردیف"));
                filler->setFixedHeight(50);
                rows->addWidget(filler);
                fillers.append(filler);
            }
        };
        filler(2);
        auto *line = new QWidget;
        auto *line_layout = new QHBoxLayout(line);
        slider = new HandleSlider(Qt::Horizontal);
        slider->setObjectName(QStringLiteral("AmountSlider"));
        slider->setRange(0, 9000);
        slider->setValue(3000);
        slider->setMinimumHeight(36);
        if (gold)
            _apply_gold_slider_theme(slider);
        line_layout->addWidget(slider, 1);
        rows->addWidget(line);
        button = new QPushButton(QStringLiteral("مبادله"));
        button->setFixedHeight(50);
        rows->addWidget(button);
        bar = new QScrollBar(Qt::Horizontal);
        bar->setRange(0, 1000);
        bar->setPageStep(100);
        bar->setValue(300);
        bar->setFixedHeight(30);
        rows->addWidget(bar);

        row = new QScrollArea;
        row->setObjectName(QStringLiteral("SidewaysRow"));
        row->setWidgetResizable(true);
        row->setFrameShape(QFrame::NoFrame);
        row->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        row->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        row->setFixedHeight(70);
        auto *row_body = new QWidget;
        auto *row_layout = new QHBoxLayout(row_body);
        for (int i = 0; i < 8; ++i) {
            auto *item = new QPushButton(QStringLiteral("کارت"));
            item->setFixedSize(100, 40);
            row_layout->addWidget(item);
            if (i == 1)
                row_button = item;
        }
        row->setWidget(row_body);
        rows->addWidget(row);
        filler(8);

        scroll = MobileScroll::new_see_through_list(body, QStringLiteral("Scroll"), MobileScroll::DEAD_ZONE);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scroll);
        MobileScroll::configure_all_mobile_scrolls(window.get());
        window->resize(360, 420);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the list window is not shown");
        scroll->verticalScrollBar()->setValue(START);
    }

    QWindow *handle() const { return window->windowHandle(); }
    // A point of a control, in the window.
    QPoint at(const QWidget *control, QPoint local) const { return control->mapTo(window.get(), local); }
    QPoint at(const QWidget *control) const { return at(control, control->rect().center()); }
    int list_value() const { return scroll->verticalScrollBar()->value(); }
};

// One finger, as a mouse with its button held or as a touch; a touch
// reaches the controls as the mouse events Qt makes of it.
struct Finger {
    QWidget *window;
    bool touch;

    void press(QPoint at) const {
        if (touch)
            QTest::touchEvent(window, touch_screen()).press(0, at, window);
        else
            QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    }
    void move(QPoint at) const {
        if (touch)
            QTest::touchEvent(window, touch_screen()).move(0, at, window);
        else
            QTest::mouseMove(window->windowHandle(), at);
    }
    void release(QPoint at) const {
        if (touch)
            QTest::touchEvent(window, touch_screen()).release(0, at, window);
        else
            QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    }
    // Presses at `from` and moves by `by` in `steps` even steps, held.
    QPoint drag(QPoint from, QPoint by, int steps = 4) const {
        press(from);
        for (int step = 1; step <= steps; ++step)
            move(from + by * step / steps);
        return from + by;
    }
};

// Keeps every release from the window's widgets, as the main screen keeps
// the release of a dragged finger.
struct KeptReleases : QObject {
    bool eventFilter(QObject *, QEvent *event) override {
        return event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::TouchEnd;
    }
};

void add_fingers() {
    QTest::addColumn<bool>("touch");
    QTest::newRow("mouse") << false;
    QTest::newRow("touch") << true;
}

} // namespace

class TestScrollDrag : public QObject {
    Q_OBJECT

  private slots:
    void the_drag_axis_of_a_control() {
        QSlider across(Qt::Horizontal);
        across.setRange(0, 10);
        QCOMPARE(MobileScroll::drag_axes(&across), Qt::Orientations(Qt::Horizontal));
        QSlider upright(Qt::Vertical);
        upright.setRange(0, 10);
        QCOMPARE(MobileScroll::drag_axes(&upright), Qt::Orientations(Qt::Vertical));
        QScrollBar bar(Qt::Horizontal);
        bar.setRange(0, 10);
        QCOMPARE(MobileScroll::drag_axes(&bar), Qt::Orientations(Qt::Horizontal));
        // Nothing to move, or not to be moved: no axis, so the list takes drags on it.
        upright.setRange(0, 0);
        QCOMPARE(MobileScroll::drag_axes(&upright), Qt::Orientations());
        across.setEnabled(false);
        QCOMPARE(MobileScroll::drag_axes(&across), Qt::Orientations());
        QPushButton button;
        QCOMPARE(MobileScroll::drag_axes(&button), Qt::Orientations());
        QCOMPARE(MobileScroll::drag_axes(nullptr), Qt::Orientations());

        // A list drags along the axes it has room in, once it drags at all.
        ListWindow list;
        QCOMPARE(MobileScroll::drag_axes(list.scroll), Qt::Orientations(Qt::Vertical));
        QCOMPARE(MobileScroll::drag_axes(list.row), Qt::Orientations(Qt::Horizontal));
        MobileScroll::set_scroll_deadzone(list.row, 0);
        QCOMPARE(MobileScroll::drag_axes(list.row), Qt::Orientations());
    }

    void a_drag_along_a_slider_moves_it_with_the_finger_and_not_the_list_data() {
        QTest::addColumn<bool>("touch");
        QTest::addColumn<bool>("gold");
        QTest::addColumn<bool>("on_handle");
        for (const bool touch : {false, true}) {
            for (const bool gold : {false, true}) {
                for (const bool on_handle : {false, true}) {
                    QTest::addRow("%s, %s, from the %s", touch ? "touch" : "mouse", gold ? "gold" : "plain",
                                  on_handle ? "handle" : "groove")
                        << touch << gold << on_handle;
                }
            }
        }
    }
    void a_drag_along_a_slider_moves_it_with_the_finger_and_not_the_list() {
        QFETCH(bool, touch);
        QFETCH(bool, gold);
        QFETCH(bool, on_handle);
        ListWindow list(gold);
        HandleSlider *slider = list.slider;
        const Finger finger{list.window.get(), touch};
        const QRect handle = slider->handle();
        QVERIFY(handle.isValid() && slider->rect().contains(handle));
        // From the handle, or from the groove well right of it.
        const QPoint local =
            on_handle ? handle.center() : QPoint(slider->width() * 3 / 4, handle.center().y());
        QVERIFY(on_handle == handle.contains(local));
        QSignalSpy moved(slider, &QSlider::valueChanged);

        // Inside the dead zone nothing moves yet.
        QPoint at = list.at(slider, local);
        finger.press(at);
        finger.move(at + QPoint(-4, 1));
        QCOMPARE(slider->value(), 3000);
        QCOMPARE(moved.count(), 0);

        // Out of it, mostly sideways: the handle goes with the finger, a
        // little up and down included, and the list stays.
        for (const QPoint by : {QPoint(-30, 3), QPoint(-60, -4), QPoint(40, 6), QPoint(-20, 2)}) {
            at = list.at(slider, local + by);
            finger.move(at);
            const QRect under = slider->handle();
            QVERIFY2(under.left() <= local.x() + by.x() && local.x() + by.x() <= under.right(),
                     qPrintable(QStringLiteral("finger %1, handle %2..%3")
                                    .arg(local.x() + by.x())
                                    .arg(under.left())
                                    .arg(under.right())));
            QVERIFY(slider->isSliderDown());
            QCOMPARE(list.list_value(), ListWindow::START);
        }
        const int dragged = slider->value();
        QVERIFY(dragged > 0 && dragged < 9000 && dragged != 3000);
        finger.release(at);
        QVERIFY(!slider->isSliderDown());
        QCOMPARE(slider->value(), dragged);
        QCOMPARE(list.list_value(), ListWindow::START);

        // To both ends, and past them.
        const int middle = slider->height() / 2;
        QPoint from = list.at(slider, slider->handle().center());
        at = finger.drag(from, list.at(slider, QPoint(slider->width() + 4, middle + 5)) - from);
        finger.release(at);
        QCOMPARE(slider->value(), 9000);
        from = list.at(slider, slider->handle().center());
        at = finger.drag(from, list.at(slider, QPoint(-4, middle - 5)) - from);
        finger.release(at);
        QCOMPARE(slider->value(), 0);
        QCOMPARE(list.list_value(), ListWindow::START);
    }

    void a_drag_across_a_slider_scrolls_the_list_and_leaves_the_slider_data() {
        QTest::addColumn<bool>("touch");
        QTest::addColumn<bool>("on_handle");
        for (const bool touch : {false, true}) {
            for (const bool on_handle : {false, true}) {
                QTest::addRow("%s, from the %s", touch ? "touch" : "mouse", on_handle ? "handle" : "groove")
                    << touch << on_handle;
            }
        }
    }
    void a_drag_across_a_slider_scrolls_the_list_and_leaves_the_slider() {
        QFETCH(bool, touch);
        QFETCH(bool, on_handle);
        ListWindow list(true);
        HandleSlider *slider = list.slider;
        const Finger finger{list.window.get(), touch};
        const QRect handle = slider->handle();
        const QPoint local =
            on_handle ? handle.center() : QPoint(slider->width() * 3 / 4, handle.center().y());
        QSignalSpy moved(slider, &QSlider::valueChanged);
        QSignalSpy pressed(slider, &QSlider::sliderPressed);

        // Up, a little sideways: the list follows the finger.
        const QPoint from = list.at(slider, local);
        finger.press(from);
        finger.move(from + QPoint(2, -4));
        QCOMPARE(list.list_value(), ListWindow::START);
        for (const QPoint by : {QPoint(5, -20), QPoint(9, -45)}) {
            finger.move(from + by);
            QCOMPARE(list.list_value(), ListWindow::START - by.y());
        }
        finger.release(from + QPoint(9, -45));
        QCOMPARE(list.list_value(), ListWindow::START + 45);
        // The slider never saw the press: it did not page, jump or go down.
        QCOMPARE(slider->value(), 3000);
        QCOMPARE(moved.count(), 0);
        QCOMPARE(pressed.count(), 0);
        QVERIFY(!slider->isSliderDown());

        // A drag as far one way as the other is not along the slider either.
        const QPoint again = list.at(slider, local);
        finger.drag(again, QPoint(-20, -20));
        finger.release(again + QPoint(-20, -20));
        QCOMPARE(list.list_value(), ListWindow::START + 65);
        QCOMPARE(slider->value(), 3000);
    }

    void a_tap_on_a_slider_still_presses_it_data() { add_fingers(); }
    void a_tap_on_a_slider_still_presses_it() {
        QFETCH(bool, touch);
        ListWindow list;
        HandleSlider *slider = list.slider;
        const Finger finger{list.window.get(), touch};
        // On the groove right of the handle it pages, once, at the release.
        const QPoint groove = list.at(slider, QPoint(slider->width() * 3 / 4, slider->height() / 2));
        finger.press(groove);
        finger.move(groove + QPoint(3, 2));
        QCOMPARE(slider->value(), 3000);
        finger.release(groove + QPoint(3, 2));
        QCOMPARE(slider->value(), 3000 + slider->pageStep());
        QVERIFY(!slider->isSliderDown());
        // On the handle it stays where it is.
        const QPoint knob = list.at(slider, slider->handle().center());
        finger.press(knob);
        finger.release(knob);
        QCOMPARE(slider->value(), 3000 + slider->pageStep());
        QCOMPARE(list.list_value(), ListWindow::START);
    }

    void a_slider_whose_release_never_comes_lets_go_at_the_next_touch_data() { add_fingers(); }
    void a_slider_whose_release_never_comes_lets_go_at_the_next_touch() {
        QFETCH(bool, touch);
        ListWindow list(true);
        HandleSlider *slider = list.slider;
        const Finger finger{list.window.get(), touch};
        KeptReleases kept;
        list.handle()->installEventFilter(&kept);
        const int middle = slider->height() / 2;
        QPoint to = finger.drag(list.at(slider, QPoint(slider->width() / 2, middle)), QPoint(-60, 0));
        finger.release(to);
        const int dragged = slider->value();
        QVERIFY(dragged < 4500);
        QVERIFY(slider->isSliderDown());
        list.handle()->removeEventFilter(&kept);

        // The next finger lands elsewhere on the slider and goes up: the
        // handle stays, and the list scrolls from where that finger pressed.
        const QPoint from = list.at(slider, QPoint(slider->width() * 7 / 8, middle));
        to = finger.drag(from, QPoint(0, -30));
        finger.release(to);
        QVERIFY(!slider->isSliderDown());
        QCOMPARE(slider->value(), dragged);
        QCOMPARE(list.list_value(), ListWindow::START + 30);
    }

    void a_list_whose_release_never_came_scrolls_from_the_next_press_data() { add_fingers(); }
    void a_list_whose_release_never_came_scrolls_from_the_next_press() {
        QFETCH(bool, touch);
        ListWindow list;
        const Finger finger{list.window.get(), touch};
        KeptReleases kept;
        list.handle()->installEventFilter(&kept);
        QPoint to = finger.drag(list.at(list.button), QPoint(0, -30));
        finger.release(to);
        list.handle()->removeEventFilter(&kept);
        QCOMPARE(list.list_value(), ListWindow::START + 30);
        // Pressed again elsewhere.
        to = finger.drag(list.at(list.fillers.at(1)), QPoint(0, 20));
        QCOMPARE(list.list_value(), ListWindow::START + 10);
        finger.release(to);
        QCOMPARE(list.list_value(), ListWindow::START + 10);
    }

    void a_tap_on_a_button_in_the_list_clicks_it_data() { add_fingers(); }
    void a_tap_on_a_button_in_the_list_clicks_it() {
        QFETCH(bool, touch);
        ListWindow list;
        const Finger finger{list.window.get(), touch};
        QSignalSpy clicked(list.button, &QPushButton::clicked);
        const QPoint at = list.at(list.button);
        finger.press(at);
        QVERIFY(list.button->isDown());
        // A move short of the dead zone is still a tap.
        finger.move(at + QPoint(2, -5));
        finger.release(at + QPoint(2, -5));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(list.list_value(), ListWindow::START);
    }

    void a_drag_from_a_button_scrolls_the_list_and_does_not_click_data() {
        QTest::addColumn<bool>("touch");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<int>("scrolled");
        for (const bool touch : {false, true}) {
            const char *finger = touch ? "touch" : "mouse";
            QTest::addRow("%s, up", finger) << touch << QPoint(3, -40) << 40;
            QTest::addRow("%s, down", finger) << touch << QPoint(0, 30) << -30;
            // Sideways there is nothing to scroll, and still no click.
            QTest::addRow("%s, sideways", finger) << touch << QPoint(-40, 0) << 0;
        }
    }
    void a_drag_from_a_button_scrolls_the_list_and_does_not_click() {
        QFETCH(bool, touch);
        QFETCH(QPoint, by);
        QFETCH(int, scrolled);
        ListWindow list;
        const Finger finger{list.window.get(), touch};
        QSignalSpy clicked(list.button, &QPushButton::clicked);
        const QPoint from = list.at(list.button);
        finger.press(from);
        QVERIFY(list.button->isDown());
        const QPoint to = finger.drag(from, by);
        QVERIFY(!list.button->isDown());
        QCOMPARE(list.list_value(), ListWindow::START + scrolled);
        finger.release(to);
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(list.list_value(), ListWindow::START + scrolled);
    }

    void a_sideways_scroll_bar_in_the_list_drags_along_and_scrolls_across_data() { add_fingers(); }
    void a_sideways_scroll_bar_in_the_list_drags_along_and_scrolls_across() {
        QFETCH(bool, touch);
        ListWindow list;
        QScrollBar *bar = list.bar;
        const Finger finger{list.window.get(), touch};
        // From the groove right of the handle, sideways: the bar goes along.
        const QPoint from = list.at(bar, QPoint(bar->width() * 3 / 4, bar->height() / 2));
        QPoint to = finger.drag(from, QPoint(30, 2));
        const int first = bar->value();
        QVERIFY(first > 300);
        QCOMPARE(list.list_value(), ListWindow::START);
        finger.move(to + QPoint(20, 0));
        QVERIFY(bar->value() > first);
        const QPoint past_the_end = list.at(bar, QPoint(bar->width() + 4, bar->height() / 2));
        finger.move(past_the_end);
        QCOMPARE(bar->value(), bar->maximum());
        finger.release(past_the_end);
        QCOMPARE(list.list_value(), ListWindow::START);

        // Up: the list scrolls and the bar stays.
        QSignalSpy moved(bar, &QScrollBar::valueChanged);
        to = finger.drag(list.at(bar), QPoint(0, -30));
        finger.release(to);
        QCOMPARE(list.list_value(), ListWindow::START + 30);
        QCOMPARE(moved.count(), 0);
    }

    void a_sideways_row_in_the_list_scrolls_sideways_and_hands_on_upright_drags_data() { add_fingers(); }
    void a_sideways_row_in_the_list_scrolls_sideways_and_hands_on_upright_drags() {
        QFETCH(bool, touch);
        ListWindow list;
        QScrollBar *sideways = list.row->horizontalScrollBar();
        QVERIFY(sideways->maximum() > 0);
        const Finger finger{list.window.get(), touch};
        QSignalSpy clicked(list.row_button, &QPushButton::clicked);

        // Sideways from a card of the row: the row scrolls, the list stays.
        QPoint to = finger.drag(list.at(list.row_button), QPoint(-50, 4));
        QCOMPARE(sideways->value(), 50);
        QCOMPARE(list.list_value(), ListWindow::START);
        finger.release(to);

        // Up from a card: the row has no room that way, the list takes it.
        to = finger.drag(list.at(list.row_button), QPoint(4, -36));
        QCOMPARE(list.list_value(), ListWindow::START + 36);
        QCOMPARE(sideways->value(), 50);
        finger.release(to);
        // Up from the row's own ground, above its cards: the same.
        const QWidget *ground = list.row->viewport();
        const QPoint bare = list.at(ground, QPoint(ground->width() / 2, 2));
        QCOMPARE(list.window->childAt(bare), list.row->widget());
        to = finger.drag(bare, QPoint(0, -20));
        finger.release(to);
        QCOMPARE(list.list_value(), ListWindow::START + 56);
        QCOMPARE(sideways->value(), 50);
        // Sideways from there the row scrolls.
        to = finger.drag(list.at(ground, QPoint(ground->width() / 2, 2)), QPoint(-30, 0));
        finger.release(to);
        QCOMPARE(sideways->value(), 80);
        QCOMPARE(list.list_value(), ListWindow::START + 56);
        QCOMPARE(clicked.count(), 0);

        // A later drag on the list starts from where it presses.
        to = finger.drag(list.at(list.button), QPoint(0, 16));
        QCOMPARE(list.list_value(), ListWindow::START + 40);
        finger.release(to);
        QCOMPARE(list.list_value(), ListWindow::START + 40);
    }

    void an_upright_slider_in_a_sideways_list_drags_along_it_data() { add_fingers(); }
    void an_upright_slider_in_a_sideways_list_drags_along_it() {
        QFETCH(bool, touch);
        QWidget window;
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto *body = new QWidget;
        auto *columns = new QHBoxLayout(body);
        auto *slider = new QSlider(Qt::Vertical);
        slider->setRange(0, 100);
        slider->setMinimumHeight(200);
        columns->addWidget(slider);
        for (int i = 0; i < 6; ++i) {
            auto *card = new QPushButton(QStringLiteral("کارت"));
            card->setFixedSize(120, 200);
            columns->addWidget(card);
        }
        scroll->setWidget(body);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(scroll);
        MobileScroll::configure_all_mobile_scrolls(&window);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
        const Finger finger{&window, touch};

        // Down along it from the top: the value falls, the list stays.
        const QPoint top = slider->mapTo(&window, QPoint(slider->width() / 2, 20));
        QPoint to = finger.drag(top, QPoint(2, 60));
        QVERIFY(slider->value() < 100);
        const QPoint below = slider->mapTo(&window, QPoint(slider->width() / 2, slider->height() + 4));
        finger.move(below);
        QCOMPARE(slider->value(), 0);
        finger.release(below);
        QCOMPARE(scroll->horizontalScrollBar()->value(), 0);

        // Sideways across it: the list scrolls, the slider stays.
        const QPoint middle = slider->mapTo(&window, slider->rect().center());
        to = finger.drag(middle, QPoint(-40, 3));
        finger.release(to);
        QCOMPARE(scroll->horizontalScrollBar()->value(), 40);
        QCOMPARE(slider->value(), 0);
    }
};

QTEST_MAIN(TestScrollDrag)
#include "test_scroll_drag.moc"
