// The player's village layout file: which buttons it moves, which entries
// it skips, and that a broken file changes nothing.
#include "tests/main/fixture_main.h"
#include "tests/support/HostileFiles.h"

#include "rules/VillageLayout.h"
#include "village/BuildSite.h"
#include "village/VillageLayoutFile.h"
#include "village/VillagePlacement.h"

#include <QFile>
#include <QTest>

using Points = QMap<QString, QPointF>;

// Test data columns carry their values as QVariant, so the type has to be known to Qt's meta type
// system. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(HostileFile)

namespace {

// A Qt message handler is a plain function and cannot carry data of its own, so the lines are
// gathered here. Whoever installs the handler has to clear the list first.
QStringList state_warnings;
void collect_state_warnings(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtWarningMsg && QByteArrayView(context.category) == "kohandezh.state")
        state_warnings.append(message);
}

// Gives the centre as a share of the 1536 x 1024 content, the same unit the layout file uses: a
// centre at (768, 512) becomes (0.5, 0.5).
QPointF centre_point(QWidget *button) {
    const QRectF rect = village_placement::unscaled_rect(button);
    return QPointF(rect.center().x() / 1536.0, rect.center().y() / 1024.0);
}

// A millionth of the width is about 0.0015 px, so this forgives rounding in the arithmetic but not
// a button that is off by a pixel.
bool near(QPointF a, QPointF b) {
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

// The first plot has no number in its name: 1 gives EmptyPlot, 2 gives EmptyPlot2.
QString plot_name(int number) {
    return number == 1 ? QStringLiteral("EmptyPlot") : QStringLiteral("EmptyPlot%1").arg(number);
}

// The reverse of plot_name for plots: the prefix has 9 letters, so EmptyPlot12 yields 12 and index
// 11, and the bare name counts as 1. Any name that is neither a plot nor the town hall must be in
// the resource layout, since the result is dereferenced directly.
QPointF built_in(const QString &node) {
    if (node == u"TownHall")
        return village_layout::TOWN_HALL_POINT;
    if (node.startsWith(u"EmptyPlot")) {
        const int number = node == u"EmptyPlot" ? 1 : node.mid(9).toInt();
        return village_layout::PLOT_POINTS[std::size_t(number - 1)];
    }
    return *village_layout::resource_point(node);
}

// Every button of both views and where it stands.
QMap<QString, QPointF> positions(Main &main) {
    QMap<QString, QPointF> at;
    // Both views go into one map keyed by button name, so a test can walk over all of it and also
    // catch a button that moved without being named in the file.
    for (const village_layout::NamedPoint &entry : village_layout::RESOURCE_BUILDING_LAYOUT) {
        const QString node = QLatin1StringView(entry.node);
        at.insert(node, centre_point(main.resource_view->findChild<QWidget *>(node)));
    }
    at.insert(QStringLiteral("TownHall"),
              centre_point(main.city_view->findChild<QWidget *>(QStringLiteral("TownHall"))));
    for (int number = 1; number <= 20; ++number)
        at.insert(plot_name(number), centre_point(main.city_view->findChild<QWidget *>(plot_name(number))));
    return at;
}

} // namespace

class TestVillageLayoutFile : public QObject {
    Q_OBJECT
  private slots:
    void the_file_moves_only_what_it_names_data() {
        QTest::addColumn<QByteArray>("text");
        // Only the buttons expected to move are listed; the test holds any other to its built-in
        // point. IronMine4 in the first row is such a case: its text value must leave it in place.
        QTest::addColumn<Points>("moved");

        QTest::newRow("only the resource view")
            << QByteArray(R"({"resource_layout": {"Farm": [0.1, 0.2], "VillageCenter": [0.5, 0.6],
                             "IronMine4": "far away"}})")
            << Points{{"Farm", {0.1, 0.2}}, {"VillageCenter", {0.5, 0.6}}};
        Points fifteen;
        QByteArray listed = R"({"city_layout": {"plots": [)";
        // The points run from (0.01, 0.9) for the first plot to (0.15, 0.76) for the fifteenth.
        // Plots 16 to 20 get no element and must keep their built-in points.
        for (int i = 0; i < 15; ++i) {
            const QPointF point(0.01 * (i + 1), 0.9 - 0.01 * i);
            fifteen.insert(plot_name(i + 1), point);
            listed += (i ? "," : "") + QStringLiteral("[%1, %2]").arg(point.x()).arg(point.y()).toUtf8();
        }
        listed += "]}}";
        QTest::newRow("fifteen points of plots") << listed << fifteen;
        // Element n of the list belongs to plot n. EmptyPlot3 takes its own 0.3 and not the 0.9 of
        // the list. EmptyPlot2 has a member of its own that is too short, and it stays at its
        // built-in point instead of falling back to the list's 0.2.
        QTest::newRow("a plot's own member wins over the list")
            << QByteArray(R"({"city_layout": {"EmptyPlot3": [0.3, 0.3], "EmptyPlot2": [0.5],
                             "plots": [[0.1, 0.1], [0.2, 0.2], [0.9, 0.9], [0.4, 0.4]]}})")
            << Points{{"EmptyPlot", {0.1, 0.1}}, {"EmptyPlot3", {0.3, 0.3}}, {"EmptyPlot4", {0.4, 0.4}}};
        QTest::newRow("further elements are ignored, short points skipped")
            << QByteArray(R"({"city_layout": {"TownHall": [0.5, 0.5, 7], "EmptyPlot5": [0.5]}})")
            << Points{{"TownHall", {0.5, 0.5}}};
        // 1e300 is held to 1 and -3 to 0. A number in quotes or a boolean does not count as a
        // number, so Farm4 and ClayPit stay.
        QTest::newRow("out of range is held within the content")
            << QByteArray(R"({"resource_layout": {"Farm2": [1e300, -3], 
                             "Farm4": ["0.1", 0.1], "ClayPit": [true, 0.2]}})")
            << Points{{"Farm2", {1.0, 0.0}}};
        // A bad resource_layout must not keep the city_layout next to it from being applied.
        QTest::newRow("members that are no objects are skipped")
            << QByteArray(R"({"resource_layout": [1, 2], "city_layout": {"TownHall": [0.2, 0.25]}})")
            << Points{{"TownHall", {0.2, 0.25}}};
        QTest::newRow("a top level array") << QByteArray("[[0.1, 0.2]]") << Points{};
        QTest::newRow("an empty file") << QByteArray() << Points{};
        // The two closing braces are missing. The point before the break is complete, yet nothing
        // of the file may be used.
        QTest::newRow("not JSON") << QByteArray(R"({"city_layout": {"TownHall": [0.2, 0.2])") << Points{};
    }

    void the_file_moves_only_what_it_names() {
        QFETCH(QByteArray, text);
        QFETCH(Points, moved);
        MainFixture fx;
        // The file has to be written and closed before fx.open(), because the positions are
        // checked right after opening with no further call to apply it.
        QFile file(VillageLayoutFile::path_in(fx.gm->environment()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        Main &main = fx.open();
        const QMap<QString, QPointF> at = positions(main);
        for (auto it = at.begin(); it != at.end(); ++it) {
            const QPointF expected = moved.value(it.key(), built_in(it.key()));
            QVERIFY2(near(it.value(), expected), qPrintable(it.key()));
        }
        // Only the points move: every button keeps its size.
        QCOMPARE(village_placement::unscaled_size(
                     main.city_view->findChild<QWidget *>(QStringLiteral("EmptyPlot"))),
                 QSizeF(150, 150));
        QCOMPARE(village_placement::unscaled_size(main.village_center_btn), QSizeF(320, 320));
        // The file is read, never written.
        QFile again(VillageLayoutFile::path_in(fx.gm->environment()));
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), text);
    }

    void a_point_must_be_two_finite_numbers() {
        using Json = nlohmann::ordered_json;
        const double inf = std::numeric_limits<double>::infinity();
        QCOMPARE(VillageLayoutFile::read_point(Json::array({0.25, 0.75})),
                 std::optional<QPointF>(QPointF(0.25, 0.75)));
        // Values outside 0 to 1 are clamped, and the third element is ignored whatever its type.
        QCOMPARE(VillageLayoutFile::read_point(Json::array({2, -1, "x"})),
                 std::optional<QPointF>(QPointF(1, 0)));
        // JSON text has no way to write infinity or NaN, so these values are built directly.
        // Infinity is refused, unlike the huge but finite 1e300, which is clamped.
        for (const Json &bad : {Json::array({0.5, inf}), Json::array({std::nan(""), 0.5}), Json::array({0.5}),
                                Json::array({nullptr, 0.5}), Json(0.5), Json::object()})
            QCOMPARE(VillageLayoutFile::read_point(bad), std::optional<QPointF>());
    }

    void a_moved_plot_takes_its_labels_and_overlay_along() {
        MainFixture fx;
        Main &main = fx.open();
        QWidget *plot = main.city_view->findChild<QWidget *>(QStringLiteral("EmptyPlot7"));
        main._setup_building_labels(plot, QStringLiteral("Temple"));
        main._ensure_city_build_progress_overlay(plot);
        // The rectangles are mapped to the background shared by all plots. A child's position
        // inside its own plot would stay the same and show nothing of the move.
        const auto screen_rects = [&] {
            QList<QRect> rects;
            for (const char *name : {"LevelLabel", "TimeLabel", "BuildProgress", "BuildCountdownLabel"}) {
                auto *child = plot->findChild<QWidget *>(QLatin1StringView(name));
                rects << QRect(child->mapTo(main.city_background, QPoint(0, 0)), child->size());
            }
            return rects;
        };
        const QList<QRect> before = screen_rects();
        VillageLayoutFile::apply_layout(
            main, nlohmann::ordered_json::parse(R"({"city_layout": {"EmptyPlot7": [0.3, 0.5]}})"));
        // The second term is the old top left corner: the built-in centre (0.34, 0.471) less half
        // of the 150 px plot, which rounds to (447, 407). At (0.3, 0.5) the corner is near (386,
        // 437), a shift of about (-61, 30) that every child must share to the pixel.
        const QPoint shift = plot->pos() - (QPointF(0.34 * 1536 - 75, 0.471 * 1024 - 75)).toPoint();
        const QList<QRect> after = screen_rects();
        for (qsizetype i = 0; i < before.size(); ++i) {
            QCOMPARE(after[i].size(), before[i].size());
            QCOMPARE(after[i].topLeft() - before[i].topLeft(), shift);
        }
    }

    void hostile_files_data() {
        QTest::addColumn<HostileFile>("kind");
        for (const HostileFileCase &entry : hostile_file_cases())
            QTest::newRow(entry.name) << entry.kind;
    }
    // Whatever sits where the file belongs, the reading returns at once; a
    // link to a small file is read like the file; anything else leaves the
    // built-in layout and writes one line saying why.
    void hostile_files() {
        QFETCH(HostileFile, kind);
        MainFixture fx;
        // The window is opened before the odd file is put in place, so the only reading of it is
        // the apply call below and the warnings counted come from that call alone.
        Main &main = fx.open();
        const QString path = VillageLayoutFile::path_in(fx.gm->environment());
        QVERIFY(make_hostile_file(kind, path, R"({"resource_layout": {"VillageCenter": [0.1, 0.1]}})"));
        const QByteArray before = fingerprint(path);
        const bool read_through = kind == HostileFile::LinkToSmallFile;

        state_warnings.clear();
        // No check may stand between installing and restoring the handler: a failing QCOMPARE or
        // QVERIFY returns from the slot at once and would leave the collector installed for the
        // tests after it.
        const QtMessageHandler previous = qInstallMessageHandler(collect_state_warnings);
        VillageLayoutFile::apply(main, path);
        qInstallMessageHandler(previous);
        const QPointF expected = read_through ? QPointF(0.1, 0.1) : built_in(QStringLiteral("VillageCenter"));
        QVERIFY(near(centre_point(main.village_center_btn), expected));
        // The count is compared first, because a failure returns here and first() is then never
        // called on an empty list.
        QCOMPARE(state_warnings.size(), read_through ? 0 : 1);
        if (!read_through)
            QVERIFY2(state_warnings.first().contains(path), qPrintable(state_warnings.first()));
        QCOMPARE(fingerprint(path), before);
    }

    void a_file_in_place_of_a_folder_or_too_large_is_left_alone() {
        MainFixture fx;
        const QString path = VillageLayoutFile::path_in(fx.gm->environment());
        // This makes a folder at the very path of the layout file, before the window opens and
        // looks for it.
        QVERIFY(QDir().mkpath(path));
        Main &main = fx.open();
        QVERIFY(near(centre_point(main.village_center_btn), built_in(QStringLiteral("VillageCenter"))));
        // The name must be free again for the file below. rmdir also fails on a folder that is not
        // empty, so this shows that nothing was put inside.
        QVERIFY(QDir().rmdir(path));

        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"resource_layout": {"VillageCenter": [0.1, 0.1]}})");
        // Trailing spaces are valid JSON, so the content alone would be accepted and would move
        // the button. Only the size, the limit plus the length of the text, can be the reason it
        // is left alone.
        file.write(QByteArray(VillageLayoutFile::MAX_FILE_BYTES, ' '));
        file.close();
        VillageLayoutFile::apply(main, path);
        QVERIFY(near(centre_point(main.village_center_btn), built_in(QStringLiteral("VillageCenter"))));
    }
};

QTEST_MAIN(TestVillageLayoutFile)
#include "test_village_layout_file.moc"
