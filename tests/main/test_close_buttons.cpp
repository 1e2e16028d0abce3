#include "fixture_building_pages.h"

#include "kit/CloseButton.h"

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QtTest>

namespace {

const QSize PHONE(412, 915);
const QSize DESKTOP(1920, 1080);
constexpr int TOUCH_SIDE = 44;

// The page's slot among the modals, after opening it the way its building's
// action menu does.
QPointer<QWidget> open_page(BuildingPagesFixture &f, const QString &page) {
    Main &main = *f.main;
    QPointer<QWidget> *slot = nullptr;
    if (page == u"armory") {
        main._open_weapon_upgrade_page();
        slot = &main.modals.weapon_upgrade_modal;
    } else if (page == u"hospital") {
        main._open_treatment_page();
        slot = &main.modals.treatment_modal;
    } else if (page == u"temple") {
        main._open_conversion_page();
        slot = &main.modals.conversion_modal;
    } else if (page == u"market") {
        main._open_market_trade_page();
        slot = &main.modals.market_trade_modal;
    } else if (page == u"evolution tree") {
        f.set_level("HouseOfKnowledge", 1);
        main._open_evolution_tree_page();
        slot = &main.modals.evolution_tree_modal;
    }
    if (!slot)
        return nullptr;
    // The market page opens from a coroutine: at once when signed out.
    if (slot->isNull() && !QTest::qWaitFor([slot] { return !slot->isNull(); }, 2000))
        return nullptr;
    f.settle();
    f.end_frame();
    return *slot;
}

// Where the glyph's strokes lie inside the button's frame (its border and
// corners left out): by day the dark pixels, at night the light ones; empty
// when there are none.
QRect glyph_box(QPushButton *button, int frame, bool night = false) {
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect inside = image.rect().adjusted(frame, frame, -frame, -frame);
    QRect box;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool stroke = night ? std::min({c.red(), c.green(), c.blue()}) > 170
                                      : std::max({c.red(), c.green(), c.blue()}) < 90;
            if (stroke)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

bool centred_in(const QRect &glyph, const QWidget *button) {
    const QPoint off_centre = glyph.center() - button->rect().center();
    return std::abs(off_centre.x()) <= 2 && std::abs(off_centre.y()) <= 2;
}

} // namespace

// The close button in the header of every page and modal: a finger's size
// on a phone and on a desktop, a large centred "×" that clears the title,
// and a press on it closes the page.
class TestCloseButtons : public QObject {
    Q_OBJECT

  private slots:
    void every_header_close_button_is_large_readable_and_closes_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSize>("size");
        for (const char *page : {"armory", "hospital", "temple", "market", "evolution tree"})
            for (const QSize &size : {PHONE, DESKTOP, QSize(1280, 720)})
                QTest::addRow("%s at %dx%d", page, size.width(), size.height())
                    << QString::fromLatin1(page) << size;
    }
    void every_header_close_button_is_large_readable_and_closes() {
        QFETCH(QString, page);
        QFETCH(QSize, size);
        BuildingPagesFixture f(false, size);
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        QPointer<QWidget> modal = open_page(f, page);
        QVERIFY(modal);
        QVERIFY(modal->isVisible());
        auto *close = modal->findChild<QPushButton *>(QStringLiteral("CloseButton"));
        QVERIFY(close);
        auto *title = modal->findChild<QLabel *>(QStringLiteral("Title"));
        QVERIFY(title);

        if (const QString dir = qEnvironmentVariable("KOHANDEZH_SCREENSHOT_DIR"); !dir.isEmpty()) {
            QString name = page;
            name.replace(u' ', u'_');
            f.main->grab().save(QDir(dir).filePath(
                QStringLiteral("close_%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height())));
        }

        // The kit's own close button, a finger's size, on screen and inside
        // the page's panel.
        QVERIFY(qobject_cast<CloseButton *>(close));
        QVERIFY(close->isVisible());
        QVERIFY2(close->width() >= TOUCH_SIDE && close->height() >= TOUCH_SIDE,
                 qPrintable(QStringLiteral("%1 x %2").arg(close->width()).arg(close->height())));
        QCOMPARE(close->text(), QStringLiteral("×"));
        QWidget *panel = close->parentWidget();
        QVERIFY(panel->rect().contains(QRect(close->mapTo(panel, QPoint(0, 0)), close->size())));
        QVERIFY(f.main->rect().contains(QRect(close->mapTo(f.main.get(), QPoint(0, 0)), close->size())));

        // The title keeps its own room beside it, at the same height.
        const QRect close_box(close->mapTo(f.main.get(), QPoint(0, 0)), close->size());
        const QRect title_box(title->mapTo(f.main.get(), QPoint(0, 0)), title->size());
        QVERIFY2(!close_box.intersects(title_box), qPrintable(QStringLiteral("title %1,%2 %3x%4")
                                                                  .arg(title_box.x())
                                                                  .arg(title_box.y())
                                                                  .arg(title_box.width())
                                                                  .arg(title_box.height())));
        QVERIFY(title->width() >= title->minimumSizeHint().width());
        QVERIFY(std::abs(close_box.center().y() - title_box.center().y()) <= 4);

        // The "×" is drawn large and whole, in the middle of the button.
        const QRect glyph = glyph_box(close, 4);
        QVERIFY2(!glyph.isEmpty(), "no glyph drawn");
        QVERIFY2(glyph.width() >= close->width() * 2 / 5 && glyph.height() >= close->height() * 2 / 5,
                 qPrintable(QStringLiteral("glyph %1 x %2").arg(glyph.width()).arg(glyph.height())));
        const QRect inside = close->rect().adjusted(4, 4, -4, -4);
        QVERIFY(glyph.left() > inside.left() && glyph.right() < inside.right());
        QVERIFY(glyph.top() > inside.top() && glyph.bottom() < inside.bottom());
        QVERIFY2(
            centred_in(glyph, close),
            qPrintable(QStringLiteral("glyph at %1, %2").arg(glyph.center().x()).arg(glyph.center().y())));

        // A press on it closes the page.
        QTest::mouseClick(close, Qt::LeftButton);
        f.settle();
        QVERIFY(!modal || !modal->isVisible());
        f.end_frame();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!modal);
    }

    void the_glyph_takes_the_buttons_text_colour_by_night_too() {
        BuildingPagesFixture f(false, PHONE);
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        QPointer<QWidget> modal = open_page(f, QStringLiteral("armory"));
        QVERIFY(modal);
        auto *close = modal->findChild<QPushButton *>(QStringLiteral("CloseButton"));
        QVERIFY(close);
        QVERIFY(glyph_box(close, 4, true).isEmpty());

        // Night recolours the button's record: light strokes on a dark box.
        MainContext::_apply_night_theme_to_branch(modal, true);
        if (const QString dir = qEnvironmentVariable("KOHANDEZH_SCREENSHOT_DIR"); !dir.isEmpty())
            f.main->grab().save(QDir(dir).filePath(QStringLiteral("close_armory_night_412x915.png")));
        const QRect night = glyph_box(close, 4, true);
        QVERIFY2(night.width() >= close->width() * 2 / 5, qPrintable(QString::number(night.width())));
        QVERIFY(centred_in(night, close));

        // And day gives it back.
        MainContext::_apply_night_theme_to_branch(modal, false);
        QVERIFY(centred_in(glyph_box(close, 4), close));
        QVERIFY(glyph_box(close, 4, true).isEmpty());
    }

    void the_button_keeps_its_size_when_the_window_turns() {
        BuildingPagesFixture f(false, PHONE);
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        QPointer<QWidget> modal = open_page(f, QStringLiteral("temple"));
        QVERIFY(modal);
        auto *close = modal->findChild<QPushButton *>(QStringLiteral("CloseButton"));
        QVERIFY(close);
        for (const QSize &size : {DESKTOP, QSize(915, 412), QSize(320, 568), PHONE}) {
            f.main->resize(size);
            f.settle();
            QVERIFY2(close->width() >= TOUCH_SIDE && close->height() >= TOUCH_SIDE,
                     qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
            QVERIFY(centred_in(glyph_box(close, 4), close));
        }
    }
};

QTEST_MAIN(TestCloseButtons)
#include "test_close_buttons.moc"
