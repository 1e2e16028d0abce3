// The 3D world map's scene without GL: the ground and its types, the forest,
// the entity nodes and their rebuild, the watchtower's range and the rows'
// readers.
#include "map/3d/WorldMapScene3D.h"
#include "map/3d/WorldRows3D.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

// The colours the layout pictures here are painted with. The scene reads a cell's ground type from
// its pixel's colour.
const QRgb WATER = qRgb(0, 162, 232);
const QRgb GRASS = qRgb(181, 230, 29);

// One pixel for each cell, 201 a side, covering the cells from -100 to 100 on both axes.
QImage layout_of(QRgb colour) {
    QImage picture(201, 201, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// A game on a fixed clock, with the scene built over it.
struct SceneFixture {
    // The data and the folder are declared before the game, so they are destroyed after it.
    GameData data;
    QTemporaryDir dir;
    std::unique_ptr<GameManager> game;

    SceneFixture() {
        GameEnvironment env;
        // Fixed clocks and a fixed seed keep a test's outcome from depending on when it runs.
        env.monotonic_msec = [] { return qint64(5'000); };
        env.unix_msec = [] { return qint64(1'700'000'000'000); };
        env.local_date_time = [] { return QDateTime(QDate(2024, 6, 1), QTime(12, 0)); };
        env.asset_exists = [](const QString &) { return true; };
        // The preferences go to a temporary folder, so a run neither reads nor changes those of a
        // real player.
        env.preferences_file_path = dir.filePath(QStringLiteral("account_preferences.cfg"));
        env.random_seed = 77;
        game = std::make_unique<GameManager>(data, env);
        game->init_game();
    }

    // Builds a scene over the game as it stands now. Tests therefore put buildings, camps and map
    // positions into the state before they call this.
    std::unique_ptr<WorldMapScene3D> scene(std::optional<QImage> layout = layout_of(GRASS),
                                           const Json *online_village = nullptr) {
        WorldMapScene3D::Sources sources;
        sources.game = game.get();
        sources.layout_picture = std::move(layout);
        // The source stays unset when no record is given. The callback holds only the pointer, so
        // the caller's record has to outlive the scene.
        if (online_village)
            sources.online_village = [online_village] { return online_village; };
        return std::make_unique<WorldMapScene3D>(std::move(sources));
    }
};

// Leaves the `player_name` key out altogether when no player is given, as opposed to storing an
// empty or null one.
Json village(const char *id, int x, int y, const char *name, const char *player = nullptr) {
    Json row = {{"id", id}, {"x", x}, {"y", y}, {"name", name}};
    if (player)
        row["player_name"] = player;
    return row;
}

std::shared_ptr<WorldCamp> camp(const char *id, QPointF pos, const char *founder) {
    auto record = std::make_shared<WorldCamp>();
    record->id = QString::fromLatin1(id);
    record->pos = pos;
    // Founder names can be Persian and need UTF-8, while the ids are plain Latin text. A null
    // founder leaves the field as the record has it by default.
    if (founder)
        record->founder_name = QString::fromUtf8(founder);
    return record;
}

// Looks at direct children only and returns the first label, or null when there is none.
const SceneNode *label_of(const SceneNode *entity) {
    for (const auto &child : entity->children())
        if (child->kind == SceneNode::Kind::label)
            return child.get();
    return nullptr;
}

// Unlike `find` on a node, this does not go deeper than the direct children, so a match also
// proves where the node hangs.
const SceneNode *child_named(const SceneNode *node, const char *name) {
    for (const auto &child : node->children())
        if (child->name == QLatin1String(name))
            return child.get();
    return nullptr;
}

} // namespace

class TestWorldScene : public QObject {
    Q_OBJECT

  private slots:
    void the_tree_holds_the_named_containers() {
        SceneFixture f;
        auto scene = f.scene();
        for (const char *name : {"CameraRig", "TerrainContainer", "NatureMultiMesh", "EntitiesContainer",
                                 "MarchingTrailsContainer", "SelectionRing", "WatchtowerRangeIndicator"})
            QVERIFY2(scene->root().find(QString::fromLatin1(name)), name);
        QVERIFY(scene->camera_rig && scene->camera_rig->camera);
        QVERIFY(!scene->selection_ring->visible);
        const SceneNode *ground = scene->root().find(QStringLiteral("GroundBaseFlat"));
        QVERIFY(ground && ground->parent() == scene->terrain_container);
        // 201 cells of 4 units each, so the ground reaches half a cell past the centres of the
        // outermost ones.
        QCOMPARE(ground->mesh->bounds_max().x() - ground->mesh->bounds_min().x(), 804.0f);
        const auto &parameters = ground->material_override->shader_parameters;
        QCOMPARE(ground->material_override->shader, QStringLiteral("FlatTerrain3D"));
        // Taking the value out as a float checks its type as well: a parameter stored as another
        // type would throw here.
        QCOMPARE(std::get<float>(parameters.at(QStringLiteral("uv_tiling"))), 160.0f);
        const QImage texture = std::get<QImage>(parameters.at(QStringLiteral("map_layout_texture")));
        QCOMPARE(texture.size(), QSize(201, 201));
        // The picture handed in is RGB32, so the scene has to have converted it.
        QCOMPARE(texture.format(), QImage::Format_RGB888);
        // The packaged ground pictures are found.
        QVERIFY(!std::get<QImage>(parameters.at(QStringLiteral("tex_grass"))).isNull());
        QVERIFY(!std::get<QImage>(parameters.at(QStringLiteral("tex_water"))).isNull());
    }

    // Water, too, turns grass around the centre and on occupied cells; the
    // texture holds each cell's type colour at (x + 100, y + 100).
    void the_centre_and_occupied_cells_are_grass_data() {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<bool>("grass");
        QTest::newRow("centre") << QPoint(0, 0) << true;
        // The block of grass runs from -4 to 4 on both axes, so 4 is the last cell inside and 5
        // the first outside, as the next two rows check.
        QTest::newRow("corner of the 9 x 9") << QPoint(-4, 4) << true;
        QTest::newRow("just outside on x") << QPoint(5, 0) << false;
        QTest::newRow("just outside on y") << QPoint(0, -5) << false;
        // The camp is at (30.7, -20.2), yet the cell expected is (30, -20); rounding would have
        // given 31 on x.
        QTest::newRow("the camp's cell") << QPoint(30, -20) << true;
        QTest::newRow("far water") << QPoint(100, 100) << false;
    }
    void the_centre_and_occupied_cells_are_grass() {
        QFETCH(QPoint, cell);
        QFETCH(bool, grass);
        SceneFixture f;
        // Has to be in the state before the scene is built over it.
        f.game->state->world_camps.push_back(camp("camp_1", QPointF(30.7, -20.2), "x"));
        // With water all over, any grass found comes from the centre or from the camp.
        auto scene = f.scene(layout_of(WATER));
        QCOMPARE(scene->terrain_type(cell) == TerrainType::grass, grass);
        // The shift by 100 turns cells from -100 to 100 into pixels from 0 to 200, so the row for
        // (100, 100) reads the very last pixel.
        const QImage texture = scene->layout_texture();
        QCOMPARE(texture.pixel(cell.x() + 100, cell.y() + 100),
                 WorldMapScene3D::terrain_colour(grass ? TerrainType::grass : TerrainType::water).rgb());
    }

    void the_forest_is_the_same_every_run_and_only_on_open_grass() {
        SceneFixture f;
        // Water on the left half of the world.
        QImage layout = layout_of(GRASS);
        // Pixels 0 to 99 are the cells from -100 to -1, so x = 0 is the first column of grass.
        for (int y = 0; y < 201; ++y)
            for (int x = 0; x < 100; ++x)
                layout.setPixel(x, y, WATER);
        auto scene = f.scene(layout);
        std::vector<QPoint> visited;
        const std::vector<ForestTree> trees =
            scene->plan_forest([&](QPoint cell) { visited.push_back(cell); });
        // Every second cell from -70 to 70 gives 71 on each axis, and 71 times 71 is 5041. Cells
        // on water are visited as well, though no tree stands there.
        QCOMPARE(int(visited.size()), 5041);
        QCOMPARE(visited[0], QPoint(-70, -70));
        // The second visit moves on y and the 72nd on x, so y is the inner loop.
        QCOMPARE(visited[1], QPoint(-70, -68));
        QCOMPARE(visited[71], QPoint(-68, -70));
        QCOMPARE(visited.back(), QPoint(70, 70));

        QVERIFY(!trees.empty());
        for (const ForestTree &tree : trees) {
            QVERIFY(tree.cell.x() >= 0); // never on the water half
            // Keeps the 9 by 9 block round the centre free: a tree must be at least 5 cells out on
            // one axis.
            QVERIFY(std::abs(tree.cell.x()) >= 5 || std::abs(tree.cell.y()) >= 5);
            // A tree may stand up to 1.3 units off its cell's centre. A cell reaches 2 units each
            // way, so the tree never leaves its own.
            QVERIFY(std::abs(tree.position.x() - 4.0f * tree.cell.x()) <= 1.3f);
            QVERIFY(std::abs(tree.position.z() - 4.0f * tree.cell.y()) <= 1.3f);
            QCOMPARE(tree.position.y(), 1.1f);
            QVERIFY(tree.scale >= 0.75f && tree.scale <= 1.25f);
            QVERIFY(tree.heading >= 0.0f && tree.heading < 6.2832f);
        }
        // About one in five of the open cells.
        const double share = double(trees.size()) / (36.0 * 71.0 - 15.0);
        QVERIFY2(share > 0.17 && share < 0.27, qPrintable(QString::number(share)));

        // Another scene over the same picture grows the same forest.
        auto again = f.scene(layout);
        // Planned without the visitor this time, which must make no difference to the trees.
        const std::vector<ForestTree> second = again->plan_forest();
        QCOMPARE(second.size(), trees.size());
        for (size_t i = 0; i < trees.size(); ++i) {
            QCOMPARE(second[i].cell, trees[i].cell);
            QCOMPARE(second[i].position, trees[i].position);
            QCOMPARE(second[i].heading, trees[i].heading);
        }
    }

    // Each tree is its own node, so each hides by its own distance: beyond
    // 95 from the camera, back within 80.
    void each_tree_hides_by_its_own_distance() {
        SceneFixture f;
        auto scene = f.scene();
        const auto &nodes = scene->nature_multi_mesh->children();
        // Planning again gives as many trees as the scene built nodes for, so no tree was dropped
        // or doubled on the way.
        QCOMPARE(nodes.size(), scene->plan_forest().size());
        const SceneNode &tree = *nodes.front();
        QVERIFY(!tree.visibility_range.fade);
        // The calls below share this flag and depend on their order. 85 still gives 0 because the
        // tree went out at 96 and has not come back under 80.
        bool shown = true;
        QCOMPARE(tree.visibility_range.evaluate(94.0f, shown), 1.0f);
        QCOMPARE(tree.visibility_range.evaluate(96.0f, shown), 0.0f);
        QCOMPARE(tree.visibility_range.evaluate(85.0f, shown), 0.0f);
        QCOMPARE(tree.visibility_range.evaluate(79.0f, shown), 1.0f);
        // All share one mesh and material, so they draw as one batch.
        for (const auto &node : nodes) {
            // Compares the pointers themselves; equal copies would look the same but would not be
            // shared.
            QCOMPARE(node->mesh.get(), tree.mesh.get());
            QCOMPARE(node->material_override.get(), tree.material_override.get());
        }
    }

    void entity_nodes_show_the_rows_as_the_table_gives() {
        SceneFixture f;
        // Held as text here, while the row of village 14 gives its alliance as the number 7; the
        // two must still match for the ally's green.
        f.game->state->village.alliance_id = QStringLiteral("7");
        auto scene = f.scene();
        // The rows cover the label's cases: spaces round a name are trimmed, the own village goes
        // without its player, another shows the player in brackets, and a player named like the
        // village is not repeated.
        Json rows = Json::array({village("11", 3, 4, "  خانه  ", "من"), village("12", -5, 2, "دژ", "آرش"),
                                 village("13", 8, 8, "برج", "برج"), village("14", 9, 9, "یار", "بهرام")});
        rows[3]["alliance_id"] = 7;
        scene->apply_online_villages(rows, QStringLiteral("11"));
        // A level of 0 counts as not given, so the rebel's level is taken from its town hall, 6.
        scene->apply_online_rebels(
            Json::array({Json{{"x", 20}, {"y", -3}, {"level", 0}, {"town_hall_level", 6}}}));
        scene->apply_world_camps({camp("camp_1", QPointF(-7, -7), "  کوروش ")});
        // Applying rows only marks the rebuild as due. The three calls above are then served
        // together by `finish_frame`.
        QVERIFY(scene->rebuild_pending);
        scene->finish_frame();

        struct Expect {
            QPoint cell;
            const char *name;
            QString label;
            QColor colour;
            int size;
            float height;
            float range;
            float model_range;
        };
        // The own village is larger and visible from farther than the rest: 17 pixels, 68 units
        // for the label and 130 for the model. The others share 14 pixels and a model range of 85.
        const Expect expected[] = {
            {{3, 4},
             "Village_3_4",
             QStringLiteral("خانه"),
             QColor::fromRgbF(1.0f, 0.92f, 0.3f),
             17,
             3.6f,
             68,
             130},
            {{-5, 2}, "Village_-5_2", QStringLiteral("دژ (آرش)"), Qt::white, 14, 3.8f, 46, 85},
            {{8, 8}, "Village_8_8", QStringLiteral("برج"), Qt::white, 14, 3.8f, 46, 85},
            {{9, 9},
             "Village_9_9",
             QStringLiteral("یار (بهرام)"),
             QColor::fromRgbF(0.45f, 1.0f, 0.55f),
             14,
             3.8f,
             46,
             85},
            {{20, -3},
             "Rebel_20_-3",
             QStringLiteral("شورشی 6"),
             QColor::fromRgbF(1.0f, 0.45f, 0.45f),
             14,
             3.0f,
             45,
             85},
            {{-7, -7},
             "Camp_-7_-7",
             QStringLiteral("اردوگاه کوروش"),
             QColor::fromRgbF(0.9f, 0.95f, 1.0f),
             14,
             2.8f,
             45,
             85},
        };
        for (const Expect &e : expected) {
            const EntityEntry *entry = scene->entity_at(e.cell);
            QVERIFY2(entry, e.name);
            QCOMPARE(entry->node->name, QString::fromLatin1(e.name));
            // Four units a cell, with the map's y laid along the world's z.
            QCOMPARE(entry->node->position, QVector3D(4.0f * e.cell.x(), 0.0f, 4.0f * e.cell.y()));
            const SceneNode *label = label_of(entry->node);
            QVERIFY(label);
            QCOMPARE(label->label.text, e.label);
            QCOMPARE(label->label.colour, e.colour);
            QCOMPARE(label->label.font_pixel_size, e.size);
            QCOMPARE(label->label.priority, 3);
            QCOMPARE(label->position.y(), e.height);
            QCOMPARE(label->visibility_range.end, e.range);
            QCOMPARE(label->visibility_range.end_margin, 6.0f);
            const SceneNode *dot = child_named(entry->node, "TacticalDot");
            QVERIFY(dot && dot->material_override->unshaded);
            // The dot comes in from 44 to 50 while an ordinary label fades out from 45 or 46, so
            // one takes over from the other as the camera draws away.
            QCOMPARE(dot->visibility_range.begin, 44.0f);
            QCOMPARE(dot->visibility_range.begin_margin, 6.0f);
            // Relies on the model being the first child, so nothing may be added to the entity
            // before it.
            const SceneNode *model = entry->node->children().front().get();
            QCOMPARE(model->visibility_range.end, e.model_range);
            QCOMPARE(model->visibility_range.end_margin, 15.0f);
        }
        // Home follows the row whose id is the own one, "11", and not the state's map position.
        QCOMPARE(scene->player_home_coord, QPoint(3, 4));
        const EntityEntry *rebel = scene->entity_at({20, -3});
        QCOMPARE(rebel->entity_type, QStringLiteral("rebel"));
        // A rebel's row is filled up with keys the server did not send: the flag, the level worked
        // out above, a name and the position as a record.
        QVERIFY(rebel->data["is_rebel"] == Json(true));
        QVERIFY(rebel->data["rebel_level"] == Json(6));
        QVERIFY(rebel->data["name"] == Json("شورشی سطح 6"));
        QVERIFY(rebel->data["pos"] == Json({{"x", 20}, {"y", -3}}));
        QVERIFY(rebel->data["town_hall_level"] == Json(6)); // the row's own keys stay
        // A village's row is kept as it came; the trimming and the brackets affect only the label.
        QVERIFY(scene->entity_at({-5, 2})->data == rows[1]);
        // The entry points to the very record in the scene's list, not to a copy.
        QCOMPARE(scene->entity_at({-7, -7})->camp.get(), scene->world_camps[0].get());
    }

    // The rebuild signature covers what the nodes show, not only how many
    // rows there are: a rename or a move of one village rebuilds, the same
    // rows again do not.
    void a_changed_row_rebuilds_and_the_same_rows_do_not() {
        SceneFixture f;
        auto scene = f.scene();
        const Json rows = Json::array({village("1", 0, 0, "خانه"), village("2", 10, 10, "کهن")});
        scene->apply_online_villages(rows, QStringLiteral("1"));
        scene->finish_frame();
        // Kept to show below that the same rows leave the old nodes standing.
        const SceneNode *before = scene->entity_at({10, 10})->node;

        scene->apply_online_villages(rows, QStringLiteral("1"));
        // Returns false when the signature is unchanged, even though the rows were applied again.
        QVERIFY(!scene->rebuild_entities());
        QCOMPARE(scene->entity_at({10, 10})->node, before);

        Json renamed = rows;
        renamed[1]["name"] = "نو";
        scene->apply_online_villages(renamed, QStringLiteral("1"));
        QVERIFY(scene->rebuild_entities());
        QCOMPARE(label_of(scene->entity_at({10, 10})->node)->label.text, QStringLiteral("نو"));
        QVERIFY(scene->entity_at({10, 10})->data["name"] == Json("نو"));

        Json moved = renamed;
        // After a move the old cell must be empty and the new one filled, both in the lookup and
        // among the occupied cells.
        moved[1]["x"] = 11;
        scene->apply_online_villages(moved, QStringLiteral("1"));
        QVERIFY(scene->rebuild_entities());
        QVERIFY(!scene->entity_at({10, 10}));
        QVERIFY(scene->entity_at({11, 10}));
        QVERIFY(scene->occupied_land_cells.contains(QPoint(11, 10)));

        // An empty rebel list from the server clears the rebels.
        scene->apply_online_rebels(Json::array({Json{{"x", 5}, {"y", 5}, {"level", 2}}}));
        scene->finish_frame();
        QVERIFY(scene->entity_at({5, 5}));
        // An empty list is an answer in its own right, not a lack of news, so the rebels already
        // shown have to go.
        scene->apply_online_rebels(Json::array());
        scene->finish_frame();
        QVERIFY(!scene->entity_at({5, 5}));

        // Out of the tree, the rebuild is dropped.
        scene->apply_online_rebels(Json::array({Json{{"x", 6}, {"y", 6}}}));
        // With false the scene counts as out of the tree, and the new rebel must not appear.
        scene->finish_frame(false);
        QVERIFY(!scene->entity_at({6, 6}));
    }

    void a_camp_wins_its_cell_and_rows_without_cells_stand_at_the_centre() {
        SceneFixture f;
        auto scene = f.scene();
        // Only the first row has a cell. The second has no coordinates and falls to (0, 0); the
        // third is not a record and must be skipped without harm to the others.
        scene->apply_online_villages(
            Json::array(
                {village("2", 4, 4, "کهن"), Json{{"id", "3"}, {"name", "بی‌جا"}}, Json("not a row")}),
            QString());
        scene->apply_world_camps({camp("camp_9", QPointF(4, 4), nullptr)});
        scene->finish_frame();
        // Two villages and the camp. The village at (4, 4) keeps its node; the camp only takes its
        // place in the lookup by cell.
        QCOMPARE(scene->entities_container->children().size(), size_t(3));
        QCOMPARE(scene->entity_at({4, 4})->entity_type, QStringLiteral("camp"));
        // Without a founder the label is the bare word for a camp, with no trailing space.
        QCOMPARE(label_of(scene->entity_at({4, 4})->node)->label.text, QStringLiteral("اردوگاه"));
        // Without an own id, the village at (0, 0) is the own one and home.
        const EntityEntry *centre = scene->entity_at({0, 0});
        QCOMPARE(centre->entity_type, QStringLiteral("village"));
        // The size of 17 marks the own village; any other would have 14.
        QCOMPARE(label_of(centre->node)->label.font_pixel_size, 17);
        QCOMPARE(scene->player_home_coord, QPoint(0, 0));
    }

    void the_watchtower_ring_measures_its_range_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("i2");
        QTest::addColumn<float>("radius");
        QTest::newRow("none") << 0 << false << 0.0f;
        // 20 units are 5 cells; the research I2 brings the range to 28 units, or 7 cells.
        QTest::newRow("level 1") << 1 << false << 20.0f;
        QTest::newRow("level 1 with I2") << 1 << true << 28.0f;
    }
    void the_watchtower_ring_measures_its_range() {
        QFETCH(int, level);
        QFETCH(bool, i2);
        QFETCH(float, radius);
        SceneFixture f;
        f.game->state->village.buildings[QStringLiteral("WatchTower")].level = level;
        if (i2)
            f.game->state->village.completed_researches.append(QStringLiteral("I2"));
        // Stored map positions have their centre at 500, so 510 and 497 are the cell (10, -3),
        // which stands at 40 and -12 in the world.
        f.game->state->village.mapX = 510;
        f.game->state->village.mapY = 497;
        auto scene = f.scene();
        SceneNode *indicator = scene->watchtower_range_indicator;
        QCOMPARE(indicator->visible, radius > 0.0f);
        if (radius <= 0.0f) {
            // Without a watchtower the indicator is not just hidden but has no meshes at all.
            QVERIFY(indicator->children().empty());
            return;
        }
        QCOMPARE(indicator->position, QVector3D(40.0f, 0.0f, -12.0f));
        const SceneNode *ring = child_named(indicator, "Ring");
        const SceneNode *disc = child_named(indicator, "Disc");
        QVERIFY(ring && disc);
        // The disc ends at the range itself, and the ring's outer edge lies 0.4 beyond it.
        QVERIFY(std::abs(ring->mesh->bounds_max().x() - (radius + 0.4f)) < 0.01f);
        QVERIFY(std::abs(disc->mesh->bounds_max().x() - radius) < 0.01f);
        QCOMPARE(ring->position.y(), 0.06f);
        QVERIFY(ring->material_override->alpha_blend && ring->material_override->two_sided);
    }

    // The ring slides to a selected cell in 0.15 s, easing out; a focus puts
    // it there at once.
    void the_selection_ring_slides_or_jumps() {
        SceneFixture f;
        auto scene = f.scene();
        scene->show_ring_at({0, 0}, false);
        QVERIFY(scene->selection_ring->visible);
        scene->show_ring_at({10, 0}, true);
        // Half of the 0.15 s. Easing out has covered three quarters of the way by then, 1 - 0.5 *
        // 0.5, so the ring is at 30 of 40; an even pace would give 20.
        scene->process(0.075);
        QVERIFY(std::abs(scene->selection_ring->position.x() - 30.0f) < 0.01f);
        // Brings the total to 0.175 s, past the end of the slide. The ring has to stop on the cell
        // and not run beyond it.
        scene->process(0.1);
        QCOMPARE(scene->selection_ring->position, QVector3D(40, 0, 0));
        // No time is processed after this call, so the ring must already be in place when it
        // returns.
        scene->show_ring_at({0, -5}, false);
        QCOMPARE(scene->selection_ring->position, QVector3D(0, 0, -20));
        scene->hide_ring();
        QVERIFY(!scene->selection_ring->visible);
    }

    void home_comes_from_the_signed_in_village_first() {
        SceneFixture f;
        // Counted from 500, these give the cell (20, -20).
        f.game->state->village.mapX = 520;
        f.game->state->village.mapY = 480;
        QCOMPARE(f.scene()->player_home_coord, QPoint(20, -20));
        // The online record holds cells already counted from the centre, so -33 is used as it is,
        // without taking off 500.
        const Json online = {{"id", 5}, {"position", {{"x", -33}}}};
        // With water everywhere, grass on the home cell can only come from its being occupied.
        auto scene = f.scene(layout_of(WATER), &online);
        // A coordinate the record lacks keeps the state's.
        QCOMPARE(scene->player_home_coord, QPoint(-33, -20));
        QVERIFY(scene->occupied_land_cells.contains(QPoint(-33, -20)));
        QCOMPARE(scene->terrain_type({-33, -20}), TerrainType::grass);
    }

    void the_nearest_rebel_of_a_level() {
        SceneFixture f;
        auto scene = f.scene();
        scene->player_home_coord = QPoint(0, 0);
        // The first two rebels of level 2 are both 5 cells from home, a tie. The level may stand
        // under either key, and the entry that is not a record is skipped.
        scene->rebel_camps =
            Json::array({Json{{"x", 9}, {"y", 0}, {"level", 3}}, Json{{"x", 3}, {"y", 4}, {"level", 2}},
                         Json{{"x", -4}, {"y", 3}, {"rebel_level", 2}}, Json(7)});
        // A village marked as a rebel counts by its town hall's level. The second one here is of
        // level 2 and nearer than any camp, but without the mark it must not be found.
        scene->villages = Json::array({Json{{"x", 1}, {"y", 1}, {"is_rebel", true}, {"town_hall_level", 4}},
                                       Json{{"x", 1}, {"y", 0}, {"town_hall_level", 2}}});
        // A tie goes to the first met in the rebel list.
        QCOMPARE(scene->nearest_rebel(2), std::optional<QPoint>(QPoint(3, 4)));
        QCOMPARE(scene->nearest_rebel(4), std::optional<QPoint>(QPoint(1, 1)));
        QCOMPARE(scene->nearest_rebel(3), std::optional<QPoint>(QPoint(9, 0)));
        // A level nobody has gives no cell at all, so callers must be ready for an empty answer.
        QCOMPARE(scene->nearest_rebel(8), std::nullopt);
    }

    void stored_positions_read_as_cells_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QPoint>("cell");
        // JSON numbers lose their fraction toward zero: 3.9 becomes 3 and -2.9 becomes -2.
        QTest::newRow("record") << R"({"x": 3.9, "y": -2.9})" << QPoint(3, -2);
        QTest::newRow("record without y") << R"({"x": 5})" << QPoint(5, 0);
        QTest::newRow("list") << "[7.8, -1.5, 9]" << QPoint(7, -1);
        // A list needs two numbers. With only one, the whole position falls back to the centre,
        // whereas a record keeps the x it has.
        QTest::newRow("short list") << "[4]" << QPoint(0, 0);
        QTest::newRow("text") << R"("12,3")" << QPoint(0, 0);
        QTest::newRow("null") << "null" << QPoint(0, 0);
    }
    void stored_positions_read_as_cells() {
        QFETCH(QString, value);
        QFETCH(QPoint, cell);
        QCOMPARE(world_rows_3d::_parse_cell_coord(Json::parse(value.toStdString())), cell);
    }

    void points_round_to_the_nearest_cell() {
        // Points are rounded, unlike JSON positions, and halves go away from zero: -2.5 becomes
        // -3.
        QCOMPARE(world_rows_3d::_parse_cell_coord(QPointF(2.5, -2.5)), QPoint(3, -3));
        QCOMPARE(world_rows_3d::_parse_cell_coord(QPointF(2.4, -0.6)), QPoint(2, -1));
        // Only the axis that is not a number falls to 0; the other keeps its value.
        QCOMPARE(world_rows_3d::_parse_cell_coord(QPointF(qQNaN(), 1.0)), QPoint(0, 1));
    }
};

QTEST_GUILESS_MAIN(TestWorldScene)
#include "test_world_scene.moc"
