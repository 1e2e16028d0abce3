/*
 * Feeds JSON rows, as a server would send them, into a world and checks the site list that
 * results. Village rows and rebel rows arrive through two separate calls, but both rewrite the
 * same f.world->villages list, and each call must leave the other's sites alone. A call reports a
 * change only when its rows differ from the ones it applied last, which is where the content hash
 * checked at the end comes in. Tests that apply rows build their own fixture, since the applied
 * rows and the camera flag carry over from call to call.
 */
#include "fixture_world.h"

#include <QtTest>

using json = nlohmann::ordered_json;

namespace {

json village_row(const char *id, int x, int y) {
    return json{{"id", id}, {"name", std::string("دهکده ") + id}, {"x", x}, {"y", y}, {"power", 250}};
}

QStringList ids_of(const WorldVillageList &sites) {
    QStringList ids;
    for (const auto &site : sites)
        ids.append(site->id);
    return ids;
}

// Counts through rebel(), so it works both for rebels the generator made and for those built from
// server rows.
int rebels_in(const WorldVillageList &sites) {
    return int(std::count_if(sites.begin(), sites.end(), [](const auto &site) { return site->rebel(); }));
}

} // namespace

class TestServerWorldRows : public QObject {
    Q_OBJECT

  private slots:
    void villages_replace_the_other_villages_and_keep_own_and_rebels() {
        WorldFixture f;
        f.world->generate_world();
        // Counted before any rows go in, because the generator decides the number and the later
        // size checks build on it.
        const int rebels = rebels_in(f.world->villages);
        // Holding the shared_ptr keeps the own site alive and lets the test prove that applying
        // rows edits this object instead of swapping in a new one.
        const std::shared_ptr<WorldVillage> own = f.world->villages.front();

        const json rows =
            json::array({village_row("u7", 3, -4), village_row("u8", 10, 12), village_row("u9", 1, 1)});
        const ServerWorldRows::VillagesApplied first =
            f.world->apply_online_villages(rows, QStringLiteral("u9"));
        QVERIFY(first.changed);
        QVERIFY(first.centre_on_home);
        // This flag outlives the call. Once it is set, later lists no longer ask to centre the
        // camera.
        QVERIFY(f.world->online_rows().online_home_initialized);
        const WorldVillageList &sites = f.world->villages;
        // Three rows add only two sites: u9 is the own id, so its row is folded into the existing
        // own site, while u7 and u8 become new ones.
        QCOMPARE(int(sites.size()), 1 + rebels + 2);
        // The own site is the same object, moved and renamed by its row.
        QCOMPARE(sites.front().get(), own.get());
        // The own site keeps its local id "player" and does not take over the row's "u9", so code
        // that looks it up by id goes on working.
        QCOMPARE(own->id, QStringLiteral("player"));
        QVERIFY(own->is_player);
        QCOMPARE(own->pos, QPoint(1, 1));
        QCOMPARE(own->name, QStringLiteral("دهکده u9"));
        QCOMPARE(own->power, qint64(250));
        // The optional is set but holds an empty string: the row was read and named no alliance.
        // That differs from an unset optional, which is what remains when no own row came.
        QCOMPARE(own->alliance_id, std::optional<QString>(QString()));
        QCOMPARE(own->alliance_name, std::optional<QString>(QStringLiteral("بدون اتحاد")));
        // The order is own site at 0, rebels at 1 to rebels, then the villages in row order, so u7
        // sits at rebels + 1 and u8 is last.
        QCOMPARE(sites.at(std::size_t(rebels + 1))->id, QStringLiteral("u7"));
        const WorldVillage &other = *sites.back();
        QCOMPARE(other.id, QStringLiteral("u8"));
        QCOMPARE(other.pos, QPoint(10, 12));
        QCOMPARE(other.is_rebel, std::optional<bool>(false));
        QVERIFY(!other.is_player);
        QCOMPARE(other.town_hall_level, 1);

        // The same rows again: nothing at all happens.
        const ServerWorldRows::VillagesApplied again =
            f.world->apply_online_villages(rows, QStringLiteral("u9"));
        QVERIFY(!again.changed);
        QVERIFY(!again.centre_on_home);

        // Later lists move the own site but never the camera.
        const json moved = json::array({village_row("u9", 40, 41)});
        const ServerWorldRows::VillagesApplied later =
            f.world->apply_online_villages(moved, QStringLiteral("u9"));
        QVERIFY(later.changed);
        QVERIFY(!later.centre_on_home);
        QCOMPARE(own->pos, QPoint(40, 41));
        // u7 and u8 are absent from this list and so disappear, as a list replaces all the other
        // villages rather than adding to them.
        QCOMPARE(int(f.world->villages.size()), 1 + rebels);
        // The index follows.
        QVERIFY(ids_of(f.world->village_grid().chunk(QPoint(4, 4))).contains(QStringLiteral("player")));
        // The site was at (1, 1), in chunk (0, 0). At (40, 41) it belongs to chunk (4, 4), as 40 /
        // 10 = 4, and a stale entry would show it in both places.
        QVERIFY(!ids_of(f.world->village_grid().chunk(QPoint(0, 0))).contains(QStringLiteral("player")));
    }

    void rows_without_the_own_village_leave_it_where_it_was() {
        WorldFixture f;
        f.world->generate_world();
        const json rows = json::array({village_row("u7", 3, -4)});
        f.world->apply_online_villages(rows, QStringLiteral("u9"));
        QCOMPARE(f.world->villages.front()->pos, QPoint(0, 0));
        QCOMPARE(f.world->villages.front()->name, QStringLiteral("دهکده من"));
        // Unset, not the "no alliance" text, because no row has described the own village yet.
        QVERIFY(!f.world->villages.front()->alliance_name);
    }

    void row_defaults() {
        WorldFixture f;
        f.world->villages = {};
        // Without an own site, the own row becomes one.
        const json rows =
            json::array({json{{"id", 17}}, json{{"id", "u9"}, {"x", 2.9}, {"alliance_name", "یاران"}},
                         json("not a row")});
        // The numeric id 17 becomes the text "17", x 2.9 is cut to 2, missing numbers turn into 0,
        // and the bare string is skipped without spoiling the rows around it.
        f.world->apply_online_villages(rows, QStringLiteral("u9"));
        const WorldVillageList &sites = f.world->villages;
        QCOMPARE(ids_of(sites), (QStringList{"17", "u9"}));
        const WorldVillage &plain = *sites.front();
        QCOMPARE(plain.name, QStringLiteral("دهکده"));
        QCOMPARE(plain.pos, QPoint(0, 0));
        QCOMPARE(plain.power, qint64(0));
        QCOMPARE(plain.town_hall_level, 1);
        QCOMPARE(plain.alliance_name, std::optional<QString>(QStringLiteral("بدون اتحاد")));
        QVERIFY(!plain.is_player);
        const WorldVillage &own = *sites.back();
        QVERIFY(own.is_player);
        QCOMPARE(own.pos, QPoint(2, 0));
        QCOMPARE(own.alliance_name, std::optional<QString>(QStringLiteral("یاران")));

        // A payload that is not a list is no answer.
        QVERIFY(!f.world->apply_online_villages(json::object(), QStringLiteral("u9")).changed);
        // sites is a reference to the live list, so this sees the state after the rejected
        // payload.
        QCOMPARE(sites.size(), std::size_t(2));
    }

    void rebel_rows() {
        WorldFixture f;
        f.world->generate_world();
        const int generated = rebels_in(f.world->villages);
        // Without at least one generated rebel, the removal checks below would pass without
        // proving anything.
        QVERIFY(generated > 0);
        // A payload that is not a list is no answer.
        QVERIFY(!f.world->apply_online_rebels(json()));
        QCOMPARE(rebels_in(f.world->villages), generated);
        // An empty list is one: the generated rebels, whose ids the server
        // does not know, go at once.
        QVERIFY(f.world->apply_online_rebels(json::array()));
        QCOMPARE(rebels_in(f.world->villages), 0);
        QVERIFY(!f.world->apply_online_rebels(json::array())); // the same rows

        // The own id u9 has no row here, so "player" stays put and u7 is the only village added.
        // That gives the rebel rows a village they must not disturb.
        f.world->apply_online_villages(json::array({village_row("u7", 3, -4)}), QStringLiteral("u9"));
        const json rows = json::array({json{{"id", "r1"}, {"x", -7}, {"y", 8}, {"level", 12}, {"power", 640}},
                                       json{{"id", 99}, {"x", 5}, {"y", 5}}});
        QVERIFY(f.world->apply_online_rebels(rows));
        // Rebels are appended after the villages, in row order, and the numeric id 99 is turned
        // into text.
        QCOMPARE(ids_of(f.world->villages), (QStringList{"player", "u7", "r1", "99"}));
        const WorldVillage &rebel = *f.world->villages.at(2);
        QCOMPARE(rebel.name, QStringLiteral("شورشی سطح 12"));
        QCOMPARE(rebel.rebel_level, std::optional<int>(12));
        // The level of 12 also fills the town hall level and the name, so one row value has to
        // show up in three fields.
        QCOMPARE(rebel.town_hall_level, 12);
        QCOMPARE(rebel.power, qint64(640));
        QCOMPARE(rebel.pos, QPoint(-7, 8));
        QCOMPARE(rebel.alliance_name, std::optional<QString>(QStringLiteral("شورشیان")));
        QVERIFY(!rebel.rebel_troops); // server rebels have no garrison
        const WorldVillage &plain = *f.world->villages.at(3);
        QCOMPARE(plain.name, QStringLiteral("شورشی سطح 1"));
        // A row without a level counts as level 1, not 0, and its name is built from that same
        // default.
        QCOMPARE(plain.rebel_level, std::optional<int>(1));
        QCOMPARE(plain.power, qint64(0));

        QVERIFY(!f.world->apply_online_rebels(rows)); // the same rows
        // The server's later empty list clears its rebels too; the villages stay.
        QVERIFY(f.world->apply_online_rebels(json::array()));
        QCOMPARE(ids_of(f.world->villages), (QStringList{"player", "u7"}));
    }

    void signatures_are_fixed_hashes_of_the_content() {
        const json rows = json::array({village_row("u7", 3, -4)});
        // Writing the rows out and parsing them back gives new objects with equal content.
        // ordered_json keeps the key order, so the hash must depend on content alone, not on
        // object identity.
        QCOMPARE(ServerWorldRows::rows_signature(rows),
                 ServerWorldRows::rows_signature(json::parse(rows.dump())));
        QVERIFY(ServerWorldRows::rows_signature(rows) !=
                ServerWorldRows::rows_signature(json::array({village_row("u7", 3, -5)})));
        // Text that is not valid UTF-8 still hashes.
        const json odd = json::array({json{{"name", std::string("\xff\xfe")}}});
        // The library's dump() throws on such bytes by default, so a hash built on plain dump()
        // would fail here instead of returning a value.
        QVERIFY(ServerWorldRows::rows_signature(odd) != 0);
    }
};

QTEST_GUILESS_MAIN(TestServerWorldRows)
#include "test_server_world_rows.moc"
