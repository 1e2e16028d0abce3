// The zoomable village views on the main screen: the content's geometry and
// children from the view state, the frame's flush, glide, intro zoom and
// guard, and the two view switches.
#include "fixture_village.h"

#include "kit/LayerHost.h"
#include "kit/TabContainer.h"
#include "kit/Theme.h"
#include "village/VillageView.h"

#include <QPushButton>
#include <QSet>
#include <QSignalSpy>

#include <functional>

namespace {

// Drives a real Main through a VillageFixture and compares view state with what the widgets show.
// Writing pan or zoom into view_state() moves no widget by itself: the tests follow it with
// _apply_village_view_transform, a flush of the pending transforms, or a resize. Glide and intro
// advance through main.process with a chosen time step, so no test waits for real time. The guard
// tests open one cover at a time and ask _village_gestures_blocked before and after. Each test,
// and each data row, builds its own fixture, so no state carries over.
void blocking_overlay(Main &main, QWidget *overlay, const char *name) {
    overlay->setObjectName(QLatin1StringView(name));
    main.layers().block_gestures_while_shown(overlay);
}

} // namespace

class TestVillageViews : public QObject {
    Q_OBJECT
  private slots:
    void the_content_and_its_buttons_follow_pan_and_zoom() {
        VillageFixture fx;
        Main &main = fx.open_village();
        main._on_village_center_pressed();
        VillageContent *city = main.city_content();
        VillageViewState &state = city->view_state();
        // The label sits inside the plot, so its expected place below is relative to the plot and
        // not to the content.
        auto *name = fx.plot->findChild<QLabel *>(QStringLiteral("PlotName"));
        QCOMPARE(main.findChild<QWidget *>(QStringLiteral("EmptyPlot")), fx.plot);

        for (const double zoom : {0.75, 1.0, 2.5}) {
            // The plot's centre is (368, 250) in content pixels. At zoom 0.75 the pan becomes
            // (400, 200) * 0.75 + (-40, 25) = (260, 175), which keeps the plot in view at each
            // zoom so that the hit test can reach it.
            state.gesture_zoom = zoom;
            // The plot's centre a little off the view's centre, whatever the zoom.
            state.gesture_pan =
                (VillageViewState::CITY_FOCAL_POINT - QPointF(368, 250)) * zoom + QPointF(-40, 25);
            main._apply_village_view_transform(city);
            const QPointF centre(main.city_view->width() * 0.5, main.city_view->height() * 0.5);
            // The same rule as in content_rect: the focal point, scaled by the zoom, lands on the
            // view's centre moved by the pan.
            const QPointF top_left = centre + state.gesture_pan - state.focal_point * zoom;
            QCOMPARE(city->pos(), top_left.toPoint());
            QCOMPARE(city->size(), (VillageViewState::CONTENT_SIZE * zoom).toSize());
            // Position and size scale separately and round to whole pixels: at 0.75 the plot is at
            // (225, 150) and 102 by 75, at 2.5 at (750, 500) and 340 by 250.
            QCOMPARE(fx.plot->geometry(),
                     QRect(qRound(300 * zoom), qRound(200 * zoom), qRound(136 * zoom), qRound(100 * zoom)));
            QCOMPARE(name->geometry().topLeft(), QPoint(qRound(10 * zoom), qRound(60 * zoom)));
            // The font has to scale with the geometry, or the text would outgrow its label when
            // zoomed out.
            QCOMPARE(name->font().pointSizeF(), 12.0 * zoom);
            // Hit tests and screen places see the zoom.
            const QPoint at = fx.centre_of(fx.plot);
            const QPoint expected =
                (QPointF(main.city_view->mapTo(&main, QPoint(0, 0))) + top_left + QPointF(368, 250) * zoom)
                    .toPoint();
            // The content's place, the plot's rectangle and its centre are each rounded to whole
            // pixels, so the sum may be off by a pixel or two.
            QVERIFY(std::abs(at.x() - expected.x()) <= 2 && std::abs(at.y() - expected.y()) <= 2);
            // childAt returns the deepest widget at the point, which may be a child lying on the
            // plot, so a hit on a direct child counts too.
            QWidget *hit = main.childAt(at);
            QVERIFY(hit);
            QVERIFY(hit == fx.plot || hit->parentWidget() == fx.plot);
            QCOMPARE(fx.plot->mapToGlobal(QPoint(0, 0)),
                     main.city_view->mapToGlobal(city->pos() + fx.plot->pos()));
        }
    }

    void drags_wait_for_the_flush_and_a_pan_moves_only_the_content() {
        VillageFixture fx;
        Main &main = fx.open_village();
        main._on_village_center_pressed();
        VillageContent *city = main.city_content();
        const QPoint content_at = city->pos();
        const QRect plot_at = fx.plot->geometry();
        // The drag calls name no content, so the one being dragged has to be set before the drag
        // begins.
        main.village_gesture_content = city;
        main._begin_village_drag(QPointF(600, 300));
        fx.monotonic += 16;
        // The pointer is 31.6 px from the press, well out of the dead zone, so the call reports a
        // move.
        QVERIFY(main._drag_village_view_to(QPointF(630, 290)));
        fx.monotonic += 16;
        QVERIFY(main._drag_village_view_to(QPointF(650, 280)));
        // Both moves share one pending entry for the same content, so several pointer events in a
        // frame cost one layout.
        QCOMPARE(main.pending_village_transforms.size(), 1);
        QCOMPARE(city->pos(), content_at);
        main._flush_pending_village_transforms();
        QVERIFY(main.pending_village_transforms.isEmpty());
        // The press was at (600, 300) and the last point at (650, 280), so the content moves by
        // (50, -20) in one go.
        QCOMPARE(city->pos(), content_at + QPoint(50, -20));
        // Child geometry is relative to the content, so a pan moves the parent and leaves the
        // children alone; only a zoom has to lay them out again.
        QCOMPARE(fx.plot->geometry(), plot_at);
    }

    void the_picture_fills_the_view_from_the_least_zoom_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("city");
        QTest::addColumn<double>("zoom");
        for (const QSize window : {QSize(412, 915), QSize(1920, 1080)}) {
            // Two windows, two views and two zooms make eight rows, each with its values in its
            // name so that a failure tells which one broke.
            for (const bool city : {true, false}) {
                for (const double zoom : {VillageViewState::ZOOM_MIN, 1.0}) {
                    const QString row = QStringLiteral("%1x%2, %3 view, zoom %4")
                                            .arg(window.width())
                                            .arg(window.height())
                                            .arg(city ? u"city" : u"resource")
                                            .arg(zoom);
                    QTest::newRow(qPrintable(row)) << window << city << zoom;
                }
            }
        }
    }
    // The land goes on past the playable area: neither the least zoom nor
    // zoom 1 shows bare ground at the view's edges, on a phone or a desktop.
    void the_picture_fills_the_view_from_the_least_zoom() {
        QFETCH(QSize, window);
        QFETCH(bool, city);
        QFETCH(double, zoom);
        VillageFixture fx;
        Main &main = fx.open_village(window);
        if (city)
            main._on_village_center_pressed();
        QWidget *view = city ? main.city_view : main.resource_view;
        VillageContent *content = city ? main.city_content() : main.resource_content();
        // Pan and zoom are set outright so that the row does not depend on where opening the
        // village left them.
        content->view_state().gesture_pan = QPointF();
        content->view_state().gesture_zoom = zoom;
        main._apply_village_view_transform(content);
        fx.end_frame();
        const QImage screen = main.grab().toImage();
        // The grab covers the whole main window, so the view's rectangle is needed in that
        // window's coordinates.
        const QRect shown(view->mapTo(&main, QPoint(0, 0)), view->size());
        // A collapsed view would leave almost no edge to look at, and the test would pass without
        // checking anything.
        QVERIFY(shown.width() > 200 && shown.height() > 200);
        // Parchment and its shade count as bare ground. The comparison is on exact colours, so a
        // blended pixel would not be caught.
        const QSet<QRgb> bare{Theme::colour(Theme::Role::parchment).rgb(),
                              Theme::colour(Theme::Role::parchment_shade).rgb()};
        QList<QPoint> edge;
        // Every fourth pixel is enough to find a gap. QRect's right() and bottom() are the last
        // pixels inside, so the samples stay within the view.
        for (int x = shown.left(); x <= shown.right(); x += 4)
            edge << QPoint(x, shown.top()) << QPoint(x, shown.bottom());
        for (int y = shown.top(); y <= shown.bottom(); y += 4)
            edge << QPoint(shown.left(), y) << QPoint(shown.right(), y);
        for (const QPoint at : edge) {
            QVERIFY2(!bare.contains(screen.pixel(at)),
                     qPrintable(QStringLiteral("bare ground at (%1, %2)").arg(at.x()).arg(at.y())));
        }
    }

    void the_intro_ends_exactly_at_one_and_views_keep_their_own_state() {
        VillageFixture fx;
        // This test opens the main screen with open, not open_village, and finds the intro still
        // running at its first zoom of 0.85.
        Main &main = fx.open(QSize(1280, 720));
        fx.end_frame();
        QVERIFY(main.resource_intro_zoom_active);
        QCOMPARE(main.resource_content()->view_state().gesture_zoom, 0.85);
        // 100 frames at 1/60 s make about 1.67 s, longer than the intro's 1.2 s, so the frames
        // after its end are covered as well.
        for (int frame = 0; frame < 100; ++frame)
            main.process(1.0 / 60.0);
        QVERIFY(!main.resource_intro_zoom_active);
        QCOMPARE(main.resource_content()->view_state().gesture_zoom, 1.0);
        QCOMPARE(main.resource_content()->laid_zoom(), 1.0);

        VillageViewState &city = main.city_content()->view_state();
        main._on_village_center_pressed();
        // isVisibleTo asks whether the view would show if the main screen did, so the check holds
        // even while the window itself is not shown.
        QVERIFY(main.city_view->isVisibleTo(&main) && !main.resource_view->isVisibleTo(&main));
        city.gesture_zoom = 1.7;
        city.gesture_pan = QPointF(120, -60);
        main._show_resource_view();
        QVERIFY(!main.city_view->isVisibleTo(&main) && main.resource_view->isVisibleTo(&main));
        // A change to the resource pan while the city is hidden must not leak into the city's
        // state, which is compared next.
        main.resource_content()->view_state().gesture_pan = QPointF(5, 5);
        main._on_village_center_pressed();
        QCOMPARE(city.gesture_zoom, 1.7);
        QCOMPARE(city.gesture_pan, QPointF(120, -60));
        QCOMPARE(main.resource_content()->view_state().gesture_zoom, 1.0);
    }

    void a_resize_keeps_pan_and_zoom_and_recentres() {
        VillageFixture fx;
        Main &main = fx.open_village(QSize(412, 915));
        main._on_village_center_pressed();
        VillageContent *city = main.city_content();
        city->view_state().gesture_zoom = 1.5;
        city->view_state().gesture_pan = QPointF(30, 40);
        main._apply_village_view_transform(city);
        main.resize(1920, 1080);
        // The end of the frame has to pass before the city's place is read, so that the new size
        // has reached the view.
        fx.end_frame();
        QCOMPARE(city->view_state().gesture_zoom, 1.5);
        QCOMPARE(city->view_state().gesture_pan, QPointF(30, 40));
        // The city's focal point (768, 450) lies (1152, 675) into the content at zoom 1.5. The
        // content's position is in whole pixels, hence the tolerance below.
        const QPointF focal_on_view = QPointF(city->pos()) + QPointF(768, 450) * 1.5;
        const QPointF wanted =
            QPointF(main.city_view->width() * 0.5 + 30, main.city_view->height() * 0.5 + 40);
        QVERIFY((focal_on_view - wanted).manhattanLength() <= 2.0);
    }

    void a_covering_modal_freezes_the_glide_until_it_hides() {
        VillageFixture fx;
        Main &main = fx.open_village();
        main._on_village_center_pressed();
        VillageViewState &state = main.city_content()->view_state();
        state.gesture_velocity = QPointF(300, 0);
        main.process(0.1);
        const QPointF pan = state.gesture_pan;
        QVERIFY(pan.x() > 0);
        main.build_modal->show();
        main.process(0.1);
        QCOMPARE(state.gesture_pan, pan);
        // The speed falls by exp(-6t), so the first 0.1 s leaves about 165 px/s. The covered frame
        // must neither slow it further, to about 90, nor drop it to zero, or the glide could not
        // go on afterwards.
        QCOMPARE(state.gesture_velocity.x(), 300 * std::exp(-0.6));
        main.build_modal->hide();
        main.process(0.1);
        QVERIFY(state.gesture_pan.x() > pan.x());
    }

    void the_guard_sees_every_covering_page_and_overlay() {
        VillageFixture fx;
        Main &main = fx.open_village();
        QVERIFY(!main._village_gestures_blocked());
        using Setter = std::function<void(Main &, QWidget *)>;
        // Each row opens one cover in its own way: by a flag, by showing a modal that exists
        // already, by storing the fresh widget in a member, or by registering it as an overlay. A
        // new cover that should stop gestures needs a row here.
        const QList<QPair<const char *, Setter>> covers{
            {"activity drawer", [](Main &m, QWidget *) { m.activity_drawer_open = true; }},
            {"evolution tree", [](Main &m, QWidget *w) { m.modals.evolution_tree_modal = w; }},
            {"market", [](Main &m, QWidget *w) { m.modals.market_trade_modal = w; }},
            {"armory", [](Main &m, QWidget *w) { m.modals.weapon_upgrade_modal = w; }},
            {"hospital", [](Main &m, QWidget *w) { m.modals.treatment_modal = w; }},
            {"temple", [](Main &m, QWidget *w) { m.modals.conversion_modal = w; }},
            {"upgrade modal", [](Main &m, QWidget *) { m.upgrade_modal->show(); }},
            {"build confirmation", [](Main &m, QWidget *w) { m.modals.build_confirmation_modal = w; }},
            {"village details", [](Main &m, QWidget *w) { m.modals.village_details_modal = w; }},
            {"personal profile", [](Main &m, QWidget *w) { m.modals.personal_profile_modal = w; }},
            {"training", [](Main &m, QWidget *w) { m.modals.clash_training_modal = w; }},
            {"gold store", [](Main &m, QWidget *w) { m.modals.gold_store_modal = w; }},
            {"item store", [](Main &m, QWidget *w) { m.modals.item_store_modal = w; }},
            {"live events", [](Main &m, QWidget *w) { m.modals.liveops_modal = w; }},
            // The three overlays that have no member register themselves.
            {"unit info", [](Main &m, QWidget *w) { blocking_overlay(m, w, "UnitInfoPopup"); }},
            {"rebel preview", [](Main &m, QWidget *w) { blocking_overlay(m, w, "RebelPreviewPopup"); }},
            {"confirm dialog", [](Main &m, QWidget *w) { blocking_overlay(m, w, "MainConfirmOverlay"); }},
        };
        for (const auto &[name, cover] : covers) {
            auto *widget = new QWidget(&main);
            widget->show();
            cover(main, widget);
            QVERIFY2(main._village_gestures_blocked(), name);
            // Deleting the widget is what closes most rows. The members are not cleared here, so
            // the guard must take a member whose widget is gone as closed.
            delete widget;
            // These two covers do not use the widget, so they are undone by hand; otherwise they
            // would still block in the rows that follow.
            main.activity_drawer_open = false;
            main.upgrade_modal->hide();
            QVERIFY2(!main._village_gestures_blocked(), name);
        }
        // Made once and hidden: closed.
        auto *details = new QWidget(&main);
        details->hide();
        // A member that is set is not enough to block: the guard also has to look at whether its
        // widget is hidden.
        main.modals.village_details_modal = details;
        QVERIFY(!main._village_gestures_blocked());
    }

    // The guard counts the overlays that registered and show; it searches
    // nothing, so a name alone blocks nothing and a registered overlay
    // blocks wherever it hangs, for exactly as long as it shows.
    void the_gesture_block_follows_an_overlay_shown_and_hidden() {
        VillageFixture fx;
        Main &main = fx.open_village();
        auto *named_only = new QWidget(&main);
        named_only->setObjectName(QStringLiteral("UnitInfoPopup"));
        named_only->show();
        QVERIFY(!main._village_gestures_blocked());

        // The overlay hangs under the city view and not directly under the main screen, and it is
        // registered while hidden, which must count nothing yet.
        auto *deep = new QWidget(main.city_view);
        deep->hide();
        blocking_overlay(main, deep, "RebelPreviewPopup");
        QVERIFY(!main._village_gestures_blocked());
        deep->show();
        QVERIFY(main._village_gestures_blocked());
        deep->hide();
        QVERIFY(!main._village_gestures_blocked());
        deep->show();
        // Registering a shown overlay again must not raise the count, or one hide would leave a
        // block that nothing takes away.
        main.layers().block_gestures_while_shown(deep); // twice: still one
        QCOMPARE(main.layers().gesture_blocks(), 1);
        // The overlay is deleted while it still shows, without a hide before it, and its block has
        // to go with it.
        delete deep;
        QVERIFY(!main._village_gestures_blocked());

        // The confirm dialog: blocked from its opening until it is answered,
        // before its deletion at the end of the event.
        main._show_confirm_dialog(QStringLiteral("؟"), [] {});
        QVERIFY(main._village_gestures_blocked());
        // A QPointer turns null when its widget is deleted, which lets the checks below tell a
        // closed dialog from a deleted one.
        QPointer<QWidget> dialog = main.findChild<QWidget *>(QStringLiteral("MainConfirmOverlay"));
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
        // The answer closes the dialog but only schedules its deletion, so the object still exists
        // here while the block is already gone.
        QVERIFY(dialog);
        QVERIFY(!main._village_gestures_blocked());
        // No event loop runs in the test, so the scheduled deletion has to be delivered
        // explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
        QVERIFY(!main._village_gestures_blocked());
    }

    void a_missing_picture_leaves_a_flat_ground_and_the_tint_paints() {
        VillageFixture fx;
        Main &main = fx.open_village();
        VillageContent *city = main.city_content();
        // A null pixmap stands for a picture that could not be loaded; the content must still
        // paint something for the tint to change.
        city->set_picture(QPixmap());
        // grab renders the widget even when it is not on screen, so the city view need not be
        // opened first.
        QImage day = city->grab(QRect(0, 0, 8, 8)).toImage();
        city->set_tint(QColor(80, 80, 160));
        QImage night = city->grab(QRect(0, 0, 8, 8)).toImage();
        QVERIFY(day.pixelColor(4, 4) != night.pixelColor(4, 4));
        // The tint has twice as much blue as red, so the tinted ground must lean to blue and not
        // merely get darker.
        QVERIFY(night.pixelColor(4, 4).blue() > night.pixelColor(4, 4).red());
    }
};

// Widgets, pixmaps and fonts need an application object, which this macro creates before the tests
// run.
QTEST_MAIN(TestVillageViews)
#include "test_village_views.moc"
