/*
 * Drives the resource widgets inside a real main window: cost rows, tappable icons, rich-text icon
 * links, the name popup, the icon box around a label and the commander layers. Most tests build a
 * Shown, create a widget through Main, place it with show_row so that it gets laid out, then tap
 * it or read positions and texts back. The popup is reached through main.resource_details_popup,
 * which each tap or link may open or close. The fixture's clock and stock are set by hand, so
 * results don't depend on real time.
 */
#include "fixture_main.h"

#include "kit/LayerHost.h"
#include "kit/MobileScroll.h"
#include "kit/TextureRect.h"
#include "kit/style/ThemeRecord.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QtTest>

namespace {

// The fixture must stay declared before the reference, since members are initialised in
// declaration order and main is bound to what fx.open() returns.
struct Shown {
    MainFixture fx;
    Main &main;

    explicit Shown(QSize size = QSize(1280, 720)) : main(fx.open(size)) {
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }
    void tap(QPoint at) {
        // One touch device is made on first use and shared by later taps. Each touchEvent()
        // temporary sends its points when it is destroyed at the end of its statement, so press
        // and release arrive as two separate events.
        static QPointingDevice *screen = QTest::createTouchDevice();
        QTest::touchEvent(main.windowHandle(), screen).press(0, at, main.windowHandle());
        QTest::touchEvent(main.windowHandle(), screen).release(0, at, main.windowHandle());
    }
    // Adding the row to the holder's layout makes the holder its parent. The frame is ended before
    // returning so that callers can read final positions.
    QWidget *show_row(QWidget *row) {
        auto *holder = new QFrame;
        (new QHBoxLayout(holder))->addWidget(row);
        main.add_overlay(holder, LayerHost::BUILDING_PAGES);
        holder->setGeometry(100, 300, 700, 80);
        fx.end_frame();
        return holder;
    }
    // Gives an empty string when no popup is open, so comparing it with a name fails cleanly
    // instead of reading through null.
    QString popup_text() {
        auto *label =
            main.resource_details_popup ? main.resource_details_popup->findChild<QLabel *>() : nullptr;
        return label ? label->text() : QString();
    }
};

// The amounts of a cost row from right to left, as the player reads them.
QStringList amounts_right_to_left(QWidget *row) {
    QList<QLabel *> labels = row->findChildren<QLabel *>();
    // Positions are mapped to the row because labels may sit in nested boxes, where their own x
    // values can't be compared. With more than one label the row has to be laid out first.
    std::sort(labels.begin(), labels.end(), [row](QLabel *a, QLabel *b) {
        return a->mapTo(row, QPoint()).x() > b->mapTo(row, QPoint()).x();
    });
    QStringList texts;
    for (QLabel *label : labels)
        texts << label->text();
    return texts;
}

// Reads the colour set in the theme record, not painted pixels. With no font colour set it gives
// an invalid QColor, which equals none of the expected ones.
QColor shown_colour(QLabel *label) {
    return ControlTheme::record(label).colour(ThemeRecord::ColourRole::font_color).value_or(QColor());
}

QLabel *amount_label(QWidget *row, const QString &text) {
    for (QLabel *label : row->findChildren<QLabel *>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

} // namespace

// Resource icons, cost rows, the rich-text icon and the name popup.
class TestResourceWidgets : public QObject {
    Q_OBJECT

  private slots:
    void a_cost_row_shows_the_resources_present_right_to_left_after_its_prefix() {
        Shown s;
        QWidget *row = s.main._create_resource_cost_row(
            ResourceCosts{{QStringLiteral("food"), 0.0}, {QStringLiteral("wood"), 1250.0}},
            QStringLiteral("هزینه:"));
        s.show_row(row);
        // Food is given first but wood is shown first, so the order doesn't follow the costs as
        // written. A cost of 0 still gets its item, while clay and iron, not given, get none.
        QCOMPARE(amounts_right_to_left(row), (QStringList{QStringLiteral("هزینه:"), "1.2k", "0"}));
        QCOMPARE(row->findChildren<TextureRect *>().size(), 2);
    }

    void the_xp_item_comes_last_from_zero_up_data() {
        QTest::addColumn<qint64>("xp");
        QTest::addColumn<QStringList>("amounts");
        // -1 means no xp item at all; 0 is a real amount and is shown.
        QTest::newRow("none") << qint64(-1) << QStringList{"5"};
        QTest::newRow("zero") << qint64(0) << QStringList{"5", "0"};
        QTest::newRow("some") << qint64(40) << QStringList{"5", "40"};
    }

    void the_xp_item_comes_last_from_zero_up() {
        QFETCH(qint64, xp);
        QFETCH(QStringList, amounts);
        Shown s;
        QWidget *row =
            s.main._create_resource_cost_row(ResourceCosts{{QStringLiteral("iron"), 5.0}}, QString(), 34, xp);
        s.show_row(row);
        QCOMPARE(amounts_right_to_left(row), amounts);
    }

    void a_shortage_shows_red_only_when_asked_and_only_past_the_stock_data() {
        QTest::addColumn<double>("cost");
        QTest::addColumn<bool>("highlight");
        QTest::addColumn<bool>("red");
        // The comparison is strict: a cost of 300 against a stock of 300 can be paid and stays
        // dark, and 301 is the first to turn red.
        QTest::newRow("equal to the stock") << 300.0 << true << false;
        QTest::newRow("one more") << 301.0 << true << true;
        QTest::newRow("one more, not asked") << 301.0 << false << false;
    }

    void a_shortage_shows_red_only_when_asked_and_only_past_the_stock() {
        QFETCH(double, cost);
        QFETCH(bool, highlight);
        QFETCH(bool, red);
        Shown s;
        // The stock is set before the row is built, because the colour is read straight after
        // creation with no frame in between.
        s.fx.village().resources.clay = 300.0;
        QWidget *row = s.main._create_resource_cost_row(ResourceCosts{{QStringLiteral("clay"), cost}},
                                                        QString(), 34, -1, highlight);
        const QColor expected =
            red ? QColor::fromRgbF(0.82f, 0.08f, 0.055f) : QColor::fromRgbF(0.08f, 0.06f, 0.025f);
        QCOMPARE(shown_colour(amount_label(row, QString::number(cost))), expected);
        // This row was never put into a holder, so the test deletes it itself.
        delete row;
    }

    void icons_tell_their_name_on_a_tap_unless_they_only_show() {
        Shown s;
        TextureRect *still = s.main._resource_icon(QStringLiteral("wood"), 40, false);
        // An icon that only shows lets the mouse through to the control beneath it.
        QVERIFY(still->testAttribute(Qt::WA_TransparentForMouseEvents));
        delete still;

        QWidget *row = s.main._create_resource_cost_row(
            ResourceCosts{{QStringLiteral("wood"), 10.0}, {QStringLiteral("iron"), 20.0}});
        s.show_row(row);
        QList<TextureRect *> icons = row->findChildren<TextureRect *>();
        QCOMPARE(icons.size(), 2);
        TextureRect *wood = icons[0];
        TextureRect *iron = icons[1];
        QCOMPARE(wood->toolTip(), QStringLiteral("نمایش نام منبع"));
        QVERIFY(wood->property(MobileScroll::INTERACTIVE_TEXTURE_MARK).toBool());
        QVERIFY(wood->minimumSize() == QSize(34, 34));
        QCOMPARE(wood->cursor().shape(), Qt::PointingHandCursor);

        // Taps are given in window coordinates, so the centre is mapped up to main.
        const auto centre = [&](QWidget *w) { return w->mapTo(&s.main, w->rect().center()); };
        s.tap(centre(wood));
        QCOMPARE(s.popup_text(), QStringLiteral("چوب"));
        const QRect under(wood->mapTo(&s.main, QPoint()), wood->size());
        // QRect::bottom() is top + height - 1, hence the + 1 before the gap of 5: an icon at y 300
        // with height 34 has bottom 333, and the popup starts at 339.
        QCOMPARE(s.main.resource_details_popup->y(), under.bottom() + 1 + 5);

        // A quick tap on the other icon only closes the name.
        s.fx.monotonic += 150;
        s.tap(centre(iron));
        QVERIFY(!s.main.resource_details_popup);
        // Counted from the tap that closed the popup, 300 on the clock is long enough for the same
        // icon to open it again.
        s.fx.monotonic += 300;
        s.tap(centre(iron));
        QCOMPARE(s.popup_text(), QStringLiteral("آهن"));
    }

    void the_rich_text_icon_links_to_its_resource_and_shows_under_the_labels_middle() {
        Shown s;
        const QString markup = s.main._resource_icon_bbcode(QStringLiteral("iron"), 25);
        QVERIFY(markup.startsWith(QStringLiteral("<a href=\"resource:iron\">")));
        auto *label = new QLabel;
        s.main._bind_resource_links(label);
        label->setText(QStringLiteral("هزینه ") + markup);
        s.show_row(label);

        // The label may carry other links, so one without the resource: prefix must open nothing.
        emit label->linkActivated(QStringLiteral("https://example.com"));
        QVERIFY(!s.main.resource_details_popup);
        emit label->linkActivated(QStringLiteral("resource:iron"));
        QCOMPARE(s.popup_text(), QStringLiteral("آهن"));
        const QRect source(label->mapTo(&s.main, QPoint()), label->size());
        // 65 is half the popup's width of 130, which centres it: a label at x 120 and 600 wide
        // puts the popup at 120 + 300 - 65 = 355.
        QCOMPARE(s.main.resource_details_popup->x(), source.left() + source.width() / 2 - 65);
        QCOMPARE(LayerHost::layer_of(s.main.resource_details_popup), LayerHost::SMALL_POPUPS);
    }

    // An id the icon table does not know (gold, say) writes no Latin id
    // into the Persian line: rich text shows an empty picture of the icon's
    // size, its link and tap kept; a cost row leaves it out.
    void an_unknown_id_shows_an_empty_picture_and_keeps_its_link() {
        Shown s;
        const QString markup = s.main._resource_icon_bbcode(QStringLiteral("gold"), 25);
        QTextDocument document;
        document.setHtml(markup);
        // A picture takes up exactly one object replacement character in the document, so this
        // equality also proves that no id or other text was written beside it.
        QCOMPARE(document.toPlainText(), QString(QChar::ObjectReplacementCharacter));

        auto *label = new QLabel;
        s.main._bind_resource_links(label);
        label->setText(markup);
        // The fixed size keeps the holder's layout from stretching the label, so its centre,
        // clicked below, falls on the picture.
        label->setFixedSize(label->sizeHint());
        QVERIFY(label->width() >= 25 && label->height() >= 25);
        s.show_row(label);
        // Drawn, the picture leaves the line untouched: no placeholder.
        QImage drawn(label->size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it is cleared first. Rendering with DrawChildren
        // alone leaves out the window background, and a pixel with alpha above 0 can then only
        // come from the label's content.
        drawn.fill(Qt::transparent);
        label->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                QVERIFY2(qAlpha(drawn.pixel(x, y)) == 0, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        // A real click, unlike emitting linkActivated, also proves that the empty picture still
        // has an area that can be hit.
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        QVERIFY(s.main.resource_details_popup);
        QCOMPARE(s.main.resource_details_popup->objectName(), QStringLiteral("ResourceNamePopup"));

        QWidget *row = s.main._create_resource_cost_row(
            ResourceCosts{{QStringLiteral("gold"), 5.0}, {QStringLiteral("wood"), 10.0}});
        QCOMPARE(amounts_right_to_left(row), QStringList{QStringLiteral("10")});
        delete row;
    }

    void the_name_popup_keeps_six_pixels_inside_the_sides_data() {
        QTest::addColumn<int>("source_x");
        QTest::addColumn<int>("popup_x");
        // Centred, the popup would start at 390 + 20 - 65 = 345 and end at 475, past the 412 wide
        // window, so it moves to 412 - 6 - 130 = 276. At the left edge 0 + 20 - 65 = -45 becomes
        // 6.
        QTest::newRow("right edge") << 390 << 412 - 136;
        QTest::newRow("left edge") << 0 << 6;
        QTest::newRow("middle") << 180 << 180 + 20 - 65;
    }

    void the_name_popup_keeps_six_pixels_inside_the_sides() {
        QFETCH(int, source_x);
        QFETCH(int, popup_x);
        Shown s(QSize(412, 915));
        auto *source = new QWidget(&s.main);
        source->setGeometry(source_x, 100, 40, 40);
        s.main._show_resource_name_popup(source, QStringLiteral("food"));
        // The y of 145 is the source's top of 100, its height of 40 and the gap of 5.
        QCOMPARE(s.main.resource_details_popup->pos(), QPoint(popup_x, 145));
        QVERIFY(s.main.resource_details_popup->width() >= 130 &&
                s.main.resource_details_popup->height() >= 48);
    }

    void the_icon_box_wraps_a_label_once_and_takes_over_its_box() {
        Shown s;
        // A bar of three labels like the scene's (the header has wrapped those).
        auto *bar = new QWidget(&s.main);
        bar->setGeometry(0, 300, 900, 70);
        auto *bar_row = new QHBoxLayout(bar);
        auto *wood = new QLabel(QStringLiteral("1"), bar);
        auto *clay = new QLabel(QStringLiteral("2"), bar);
        auto *iron = new QLabel(QStringLiteral("3"), bar);
        for (QLabel *label : {wood, clay, iron})
            bar_row->addWidget(label, 1);
        bar->show();
        StyleBox parchment = StyleBox::flat(QColor(230, 220, 190), QColor(120, 80, 30), 2, 6);
        // The label gets a box of its own so that the checks below can follow it from the label's
        // normal style to the wrapper's panel style.
        ControlTheme::set_style(clay, ThemeRecord::StyleRole::normal, parchment);
        QWidget *box = s.main._add_icon_to_resource_label(clay, QStringLiteral("clay"));
        QVERIFY(box);
        QCOMPARE(box->objectName(), QStringLiteral("ResourceIconWrap_clay"));
        QCOMPARE(box->parentWidget(), bar);
        QCOMPARE(clay->parentWidget(), box);
        QCOMPARE(*ControlTheme::record(box).style(ThemeRecord::StyleRole::panel), parchment);
        // The label has to give its box up; if it kept it, the frame would be drawn a second time
        // inside the wrapper.
        QVERIFY(!ControlTheme::record(clay).style(ThemeRecord::StyleRole::normal));
        // In the bar's order: after the wood label, before the iron one.
        s.fx.end_frame();
        QVERIFY(box->x() > wood->x() && box->x() < iron->x());

        // Wrapping again returns the existing box and adds no second icon, so the call can be
        // repeated.
        QCOMPARE(s.main._add_icon_to_resource_label(clay, QStringLiteral("clay")), box);
        QCOMPARE(box->findChildren<TextureRect *>().size(), 1);
        QLabel orphan;
        // Without a parent there is nowhere to put a box, and the result is null.
        QVERIFY(!s.main._add_icon_to_resource_label(&orphan, QStringLiteral("wood")));
    }

    void a_commander_layer_fills_its_stage_hidden_on_its_layer() {
        QWidget stage;
        stage.resize(200, 300);
        stage.show();
        TextureRect *horse = MainContext::_new_commander_overlay(0);
        horse->setParent(&stage);
        auto *portrait = new QWidget(&stage);
        TextureRect *shield = MainContext::_new_commander_overlay(2);
        shield->setParent(&stage);
        TextureRect *helmet = MainContext::_new_commander_overlay(1);
        helmet->setParent(&stage);
        QVERIFY(horse->isHidden() && horse->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(horse->geometry(), stage.rect());
        stage.resize(240, 320);
        // The shield follows the stage's new size although it is still hidden.
        QCOMPARE(shield->geometry(), stage.rect());
        // The order of children is the stacking order, later ones on top. The helmet (1) arrives
        // after the shield (2) yet must end up below it, so a layer is placed by its number and
        // not by its arrival; the portrait stays between layer 0 and the other two.
        const QObjectList order = stage.children();
        QVERIFY(order.indexOf(horse) < order.indexOf(portrait));
        QVERIFY(order.indexOf(portrait) < order.indexOf(helmet));
        QVERIFY(order.indexOf(helmet) < order.indexOf(shield));
    }
};

QTEST_MAIN(TestResourceWidgets)
#include "test_resource_widgets.moc"
