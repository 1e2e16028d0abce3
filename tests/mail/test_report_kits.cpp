// The report pages' kit on a main screen: the force status table's columns
// and figures, its pictures' taps, the label and value row, and the profile
// rows' sizes.
#include "fixture_mail.h"

#include "kit/ForceStatusTable.h"
#include "kit/ListLabels.h"
#include "kit/ProfileRows.h"
#include "kit/ReportRows.h"
#include "kit/UnitPicture.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QScrollArea>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// The grid's texts row by row, read right to left as the player does;
// a picture cell reads as its name.
QList<QStringList> grid_texts(QFrame *table) {
    // Both lookups rest on the table's object names: a table without a child named
    // ForceStatusGrid, or whose layout is not a grid, would crash the test here and not fail a
    // comparison.
    auto *grid = table->findChild<QWidget *>(QStringLiteral("ForceStatusGrid"));
    auto *layout = static_cast<QGridLayout *>(grid->layout());
    QList<QStringList> rows;
    for (int row = 0; row < layout->rowCount(); ++row) {
        QStringList cells;
        // The highest layout column comes first, so the caption lands at index 0. With two units
        // and the commander there are four columns: column 3 gives the caption and column 0 the
        // commander.
        for (int column = layout->columnCount() - 1; column >= 0; --column) {
            QLayoutItem *item = layout->itemAtPosition(row, column);
            QWidget *cell = item ? item->widget() : nullptr;
            // An empty position still takes a place in the list, or the cells after it would shift
            // by one and be compared with the wrong column.
            if (!cell) {
                cells << QString();
                continue;
            }
            const auto *text = cell->findChild<QLabel *>(QStringLiteral("ForceCellText"));
            const auto *name = cell->findChild<QLabel *>(QStringLiteral("ForceIconName"));
            // A figure or caption wins over a picture's name. A cell holding neither label reads
            // as a question mark, so it shows up as a mismatch where an empty string would pass
            // for a missing cell.
            cells << (text ? text->text() : name ? name->text() : QStringLiteral("?"));
        }
        rows << cells;
    }
    return rows;
}

const QColor RED = QColor::fromRgbF(0.7f, 0.1f, 0.1f);

// A page of the phone's width holding `child`, laid out.
struct Page {
    // Adding the child to the layout makes it a child of this widget, so it is deleted with the
    // Page and a test must not delete it as well. Tests declare the Page after their MailFixture,
    // so the child goes before the main screen does.
    std::unique_ptr<QWidget> page = std::make_unique<QWidget>();
    explicit Page(QWidget *child, int width = 412) {
        auto *column = new QVBoxLayout(page.get());
        column->addWidget(child);
        // The stretch takes up what is left of the 900 px height. Without it the child would be
        // pulled taller, and the tests' height checks would measure the page and not the child.
        column->addStretch(1);
        page->resize(width, 900);
        page->show();
        // Applies the geometry now, without waiting for the posted layout request.
        column->activate();
        // The rows fit their columns to the width they got.
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestReportKits : public QObject {
    Q_OBJECT

  private slots:
    // Both expected rows are written in the order grid_texts returns: caption first, then the
    // units in the order given, then the commander.
    void force_table_columns_data() {
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<bool>("commander");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("dead_row");
        QTest::newRow("nothing at all")
            << QStringList() << false << QStringList{"نیرو"} << QStringList{"کشته"};
        QTest::newRow("the commander alone")
            << QStringList() << true << QStringList{"نیرو", "فرمانده"} << QStringList{"کشته", "3"};
        // A kind the unit table lacks reads as its id; a missing key as 0;
        // 12.7 as 12.
        QTest::newRow("units and the commander")
            << QStringList{"swordsman", "mystery"} << true
            << QStringList{"نیرو", "@swordsman", "mystery", "فرمانده"} << QStringList{"کشته", "12", "0", "3"};
    }
    void force_table_columns() {
        QFETCH(QStringList, units);
        QFETCH(bool, commander);
        QFETCH(QStringList, header);
        QFETCH(QStringList, dead_row);
        MailFixture f;
        f.open_mail();
        // Only the swordsman gets figures; any other id gets an empty map, which is how the
        // missing key of the third data row comes about.
        QList<ForceUnitRow> rows;
        for (const QString &unit : units)
            rows << ForceUnitRow{unit, unit == u"swordsman" ? ForceValues{{"dead", 12.7}, {"initial", 40}}
                                                            : ForceValues{}};
        // The order of the specs is the order of the rows under the header: texts[1] holds the
        // initial figures and texts[2] the dead ones.
        const QList<ForceRowSpec> specs{
            {QStringLiteral("حاضر"), QStringLiteral("initial"), QColor(Qt::black)},
            {QStringLiteral("کشته"), QStringLiteral("dead"), RED}};
        // The commander's 3.9 is passed in every data row, even where the flag is false. The first
        // data row expects no commander column, so the flag alone decides on it, not the presence
        // of values.
        QFrame *table = _create_force_status_table(*f.main, rows, specs, commander, {{"dead", 3.9}});
        Page page(table);
        const QList<QStringList> texts = grid_texts(table);
        QCOMPARE(texts.size(), 3);
        QStringList expected_header = header;
        // A known kind reads as its name in the unit table.
        const UnitDefinition *swordsman = f.data.find_unit(QStringLiteral("swordsman"));
        QVERIFY(swordsman && !swordsman->name.isEmpty());
        // The data functions can't know the unit's display name, so the header carries a
        // placeholder that is swapped here. Headers without it stay as they are.
        expected_header.replaceInStrings(QStringLiteral("@swordsman"), swordsman->name);
        QCOMPARE(texts[0], expected_header);
        QCOMPARE(texts[2], dead_row);
        // 178 px for two specs, the same in each data row: the number of columns has no say in the
        // height.
        QCOMPARE(table->minimumHeight(), 92 + 43 * 2);
        auto *scroll = table->findChild<QScrollArea *>(QStringLiteral("ForceStatusScroll"));
        QCOMPARE(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // A narrow grid keeps to the right edge of the panel.
        auto *grid = table->findChild<QWidget *>(QStringLiteral("ForceStatusGrid"));
        // Maps the point just past the grid's right edge into the viewport, so flush edges give 0
        // and a grid stopping 5 px short gives 5.
        const int right_gap =
            scroll->viewport()->width() - grid->mapTo(scroll->viewport(), QPoint(grid->width(), 0)).x();
        QVERIFY2(right_gap <= 1, qPrintable(QString::number(right_gap)));
    }

    void only_a_known_unit_picture_opens_the_unit() {
        MailFixture f;
        QStringList shown;
        // Stands in for the main screen and writes down the id where the unit's page would open.
        // The pointer starts null and has to be set before the first click.
        struct Recorder : Main {
            using Main::Main;
            QStringList *shown = nullptr;
            void _show_unit_info(const QString &unit_id) override { shown->append(unit_id); }
        };
        Recorder &screen = f.open_as<Recorder>();
        screen.shown = &shown;
        // No row specs, so the table has just its header: two unit pictures and the commander's,
        // three heads in all.
        QFrame *table = _create_force_status_table(
            screen,
            {ForceUnitRow{QStringLiteral("swordsman"), {}}, ForceUnitRow{QStringLiteral("mystery"), {}}}, {},
            true);
        Page page(table, 900);
        const QList<QFrame *> heads = table->findChildren<QFrame *>(QStringLiteral("ForceIconCell"));
        QCOMPARE(heads.size(), 3);
        for (QFrame *head : heads) {
            QWidget *picture = head->findChild<QWidget *>(QStringLiteral("ForceIconPicture"));
            QTest::mouseClick(picture, Qt::LeftButton);
        }
        // All three pictures were clicked, yet one id is recorded: neither the unknown kind nor
        // the commander opens anything.
        QCOMPARE(shown, QStringList{QStringLiteral("swordsman")});
        QCOMPARE(heads.first()->size(), QSize(103, 108));
    }

    void a_long_value_wraps_inside_its_row() {
        MailFixture f;
        f.open_mail();
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        _add_report_table_row(body, QStringLiteral("یادداشت"), QStringLiteral("کوتاه"));
        QString long_text;
        for (int n = 0; n < 30; ++n)
            long_text += QStringLiteral("سپاهیان از کوه گذشتند ");
        _add_report_table_row(body, QStringLiteral("یادداشت"), long_text);
        // A null parent must be harmless and add nothing: four calls, three rows found below.
        _add_report_table_row(nullptr, QStringLiteral("بی‌جا"), QStringLiteral("هیچ"));
        // A label longer than its share of a phone's row wraps too.
        _add_report_table_row(body, QStringLiteral("سطح نفوذ اطلاعاتی در دژ دشمن پس از شب"),
                              QStringLiteral("سطح 2"));
        Page page(body);
        const QList<QFrame *> rows = body->findChildren<QFrame *>(QStringLiteral("ReportTableRow"));
        QCOMPARE(rows.size(), 3);
        auto *long_label = rows[2]->findChild<QLabel *>(QStringLiteral("ReportRowLabel"));
        const QFontMetrics metrics(long_label->font());
        // On one line the text would be wider than its label, so the height of two lines checked
        // next can only come from wrapping.
        QVERIFY(metrics.horizontalAdvance(long_label->text()) > long_label->width());
        QVERIFY(long_label->height() >= 2 * metrics.lineSpacing());
        QVERIFY(rows[1]->width() <= body->width());
        // The long value makes its row taller, never wider than its neighbour.
        QCOMPARE(rows[1]->width(), rows[0]->width());
        QVERIFY(rows[0]->height() >= 48);
        QVERIFY(rows[1]->height() > 2 * rows[0]->height());
        // With a contents width of 382 the floor is 370 * 3 / 5 - 1 = 221; from 397 px on it is
        // 230. The 1 taken off leaves a pixel of slack.
        auto *value = rows[1]->findChild<QLabel *>(QStringLiteral("ReportRowValue"));
        // 230 px, or on a phone three fifths of the row, the label keeping the rest.
        QVERIFY(value->width() >= std::min(230, (rows[1]->contentsRect().width() - 12) * 3 / 5 - 1));
        QVERIFY(rows[1]->findChild<QLabel *>(QStringLiteral("ReportRowLabel"))->width() >= 100);
        QCOMPARE(value->textFormat(), Qt::PlainText);
        Q_UNUSED(column);
    }

    void profile_rows_keep_their_least_sizes() {
        MailFixture f;
        f.open_mail();
        QLabel *empty_title = _create_profile_section_title(*f.main, QString());
        QWidget *short_row = _create_profile_stat_row(QStringLiteral("قدرت"), QStringLiteral("12"));
        QWidget *wide_row = _create_profile_stat_row(QStringLiteral("اتحاد"), QString(40, QLatin1Char('W')));
        auto *list = new QWidget;
        auto *column = new QVBoxLayout(list);
        column->addWidget(empty_title);
        column->addWidget(short_row);
        column->addWidget(wide_row);
        // Wide enough for forty W's to grow past the least width of 180, which a phone's width
        // might prevent.
        Page page(list, 1280);
        QVERIFY(empty_title->height() >= 44);
        // The alignment also carries a horizontal flag, so the vertical part is masked out before
        // comparing.
        QCOMPARE(empty_title->alignment() & Qt::AlignVertical_Mask, Qt::AlignBottom);
        const auto value_of = [](QWidget *row) {
            return row->findChild<QLabel *>(QStringLiteral("ProfileStatValue"));
        };
        QVERIFY(short_row->height() >= 42);
        QCOMPARE(value_of(short_row)->width(), 180);
        // The wide value widens its own row's column, not the other's.
        QVERIFY(value_of(wide_row)->width() > 180);
        // Values stand at the left end, names reach the right edge.
        QCOMPARE(value_of(short_row)->x(), 0);
        auto *name = short_row->findChild<QLabel *>(QStringLiteral("ProfileStatName"));
        // QRect::right() is the last pixel inside, x + width - 1, hence the 1 taken off the row's
        // width.
        QCOMPARE(name->geometry().right(), short_row->width() - 1);
    }

    void empty_and_info_lines() {
        // The text holds both markup and a place marker; as plain text it is shown letter for
        // letter.
        QLabel *empty = _create_empty_army_label(QStringLiteral("<b>%1</b>"));
        QCOMPARE(empty->textFormat(), Qt::PlainText);
        QVERIFY(empty->minimumHeight() >= 72);
        QCOMPARE(empty->alignment(), Qt::AlignCenter);
        // The default tint leaves the ink darker, never another hue; white keeps it.
        const QColor ink = tinted_ink(Qt::white);
        const QColor tinted = tinted_ink(QColor::fromRgbF(0.16f, 0.11f, 0.05f));
        QVERIFY(tinted.red() <= ink.red() && tinted.green() <= ink.green() && tinted.blue() <= ink.blue());
        QLabel *info = _create_info_label(QStringLiteral("متن"), Qt::white);
        QCOMPARE(info->palette().color(QPalette::WindowText), ink);
        QVERIFY(info->wordWrap());
        QCOMPARE(info->layoutDirection(), Qt::RightToLeft);
        // These labels were never put in a Page or given a parent, so the test has to delete them
        // itself.
        delete empty;
        delete info;
    }
};

QTEST_MAIN(TestReportKits)
#include "test_report_kits.moc"
