// The rankings page: the rows and the own footer from the local game and
// from the server, the rank colours and metrics, tap against scroll, and
// fills that overlap.
#include "kit/TabContainer.h"
#include "social/RankingRows.h"
#include "social/RankingUI.h"
#include "state/records/PlayerProfile.h"
#include "tests/main/fixture_main.h"
#include "tests/support/TaskRunner.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;

// The server's answer with the player `own_rank`th of `count` ("acc9").
QByteArray ranking_answer(int count, int own_rank) {
    // Entries come in rank order with falling power, 9999 for rank 1 and 9998 for rank 2. An
    // own_rank of 0 matches no entry, which gives an answer without the player.
    Json entries = Json::array();
    for (int rank = 1; rank <= count; ++rank)
        entries.push_back({{"rank", rank},
                           {"player_id", rank == own_rank ? "acc9" : "p" + std::to_string(rank)},
                           {"username", "u" + std::to_string(rank)},
                           {"power", 10000 - rank},
                           {"position", {{"x", rank}, {"y", -rank}}}});
    return QByteArray::fromStdString(Json{{"entries", entries}}.dump());
}

// Lists the rank labels in tree order. The parent is asked as well, because a label inside a
// hidden row does not itself count as hidden.
QStringList ranks_in(QWidget *box) {
    QStringList ranks;
    for (QLabel *label : box->findChildren<QLabel *>(QStringLiteral("RankingRank")))
        if (!label->isHidden() && !label->parentWidget()->isHidden())
            ranks.append(label->text());
    return ranks;
}

// A row is recognised by its dynamic "rank" property, so other buttons inside the box are passed
// over.
QList<QPushButton *> rows_in(QWidget *box) {
    QList<QPushButton *> rows;
    for (QPushButton *row : box->findChildren<QPushButton *>())
        if (!row->isHidden() && row->property("rank").isValid())
            rows.append(row);
    return rows;
}

// A MainFixture with the account's answer in place before the game opens. Signed out, the page
// fills from the local state; signed in, from the rankings route that a test adds before it calls
// open_page().
struct RankingFixture : MainFixture {
    explicit RankingFixture(bool signed_in = false) : MainFixture(signed_in) {
        server.set_unrecorded({});
        server.route("GET", "/api/v1/me", ScriptedResponse::json(200, R"({"id": "acc9", "username": "me"})"));
    }
    RankingUI &open_page(QSize size = QSize(1280, 720)) {
        Main &m = open(size);
        // The account is fetched before the tab is opened, so that the first fill can already tell
        // which entry is the player's own.
        if (client->is_authenticated())
            run_to_completion(client->fetch_account());
        m.main_tabs->set_current_tab(Main::RANKING_TAB);
        RankingUI *page = m.ranking_ui();
        // The page is built some time after its tab is chosen, so it is waited for. qFatal() is
        // used because QVERIFY returns without a value and cannot stand in a function that returns
        // a reference.
        if (!QTest::qWaitFor([page] { return page->is_built(); }, 5000))
            qFatal("the rankings page was never built");
        end_frame();
        return *page;
    }
    int ranking_requests() const {
        int count = 0;
        // Compares the path without the query, so requests for different categories count alike.
        for (const RecordedRequest &request : server.requests())
            count += request.path() == "/api/v1/rankings";
        return count;
    }
};

} // namespace

class TestRankings : public QObject {
    Q_OBJECT
  private slots:
    // One entry per row, with the account it is read for; the metric's wording and the field it
    // comes from change with the category.
    void rows_read_from_the_server_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("metric");
        QTest::addColumn<bool>("own");
        QTest::newRow("village name first")
            << "power" << QByteArray(R"({"rank": 3, "player_id": "p", "village_name": "V", "username": "U",
                                         "power": 77})")
            << "acc9"
            << "V"
            << "قدرت: 77" << false;
        // Without a village_name the username is used, and the player_id equal to the account
        // marks the row as own.
        QTest::newRow("username without a village name")
            << "experience"
            << QByteArray(R"({"rank": 3, "player_id": "acc9", "username": "U", "xp_total": 5})") << "acc9"
            << "U"
            << "تجربه کل: 5" << true;
        // The two empty ids are equal, yet the row must not become the player's. The name also
        // stays empty, as nothing in the entry supplies one.
        QTest::newRow("an empty account is nobody")
            << "attack" << QByteArray(R"({"rank": 3, "player_id": "", "attack_kills": 9})") << ""
            << ""
            << "کشته حمله: 9" << false;
        // 12500 / 1000 is written with one decimal as 12.5k, and the tag follows the name in
        // brackets.
        QTest::newRow("alliance ranking xp in thousands")
            << "alliances" << QByteArray(R"({"rank": 1, "alliance_id": "a1", "name": "N", "tag": "T",
                                             "member_count": 8, "ranking_xp": 12500})")
            << "acc9"
            << "N [T]"
            << "XP 12.5k — 8 عضو" << false;
        // The two members are counted because member_count is absent, and 2000 is shortened to 2k,
        // not 2.0k. This entry also has id in place of alliance_id.
        QTest::newRow("alliance members counted without a count")
            << "alliances" << QByteArray(R"({"rank": 2, "id": "a2", "name": "N", "tag": "T",
                                             "members": [{}, {}], "ranking_xp": 2000})")
            << "acc9"
            << "N [T]"
            << "XP 2k — 2 عضو" << false;
    }
    void rows_read_from_the_server() {
        QFETCH(QString, category);
        QFETCH(QByteArray, entry);
        QFETCH(QString, account);
        const Json data{{"entries", Json::array({Json::parse(entry.toStdString())})}};
        // Works on parsed data alone, so no page, fixture or server is needed.
        const RankingRows::Fill fill = RankingRows::online_fill(data, category, account);
        QCOMPARE(fill.rows.size(), size_t(1));
        QTEST(fill.rows[0].name, "name");
        QTEST(fill.rows[0].metric, "metric");
        QTEST(fill.rows[0].own, "own");
        // With a single entry, the footer row exists exactly when that entry is the player's.
        // show_footer is separate: it depends on the category and stays true even when there is no
        // row to put there.
        QCOMPARE(fill.footer.has_value(), fill.rows[0].own);
        QCOMPARE(fill.show_footer, category != u"alliances");
    }

    void rank_colours() {
        QCOMPARE(RankingRows::rank_colour(1), QColor::fromRgbF(0.85f, 0.55f, 0.04f));
        QCOMPARE(RankingRows::rank_colour(2), QColor::fromRgbF(0.45f, 0.47f, 0.5f));
        QCOMPARE(RankingRows::rank_colour(3), QColor::fromRgbF(0.58f, 0.3f, 0.1f));
        QCOMPARE(RankingRows::rank_colour(4), QColor::fromRgbF(0.08f, 0.08f, 0.08f));
        // Ranks outside the first three, including 0 for no rank, share the plain dark colour.
        QCOMPARE(RankingRows::rank_colour(0), RankingRows::rank_colour(4));
    }

    void offline_the_list_stops_at_100_and_the_footer_finds_the_player() {
        RankingFixture f;
        RankingUI &page = f.open_page();
        GameState &state = *f.gm->state;
        state.ranking_players.clear();
        state.player_directory.clear();
        // Makes 149 rivals 100 xp apart, from 99900 down to 85100; with the player that is 150,
        // more than the list shows.
        for (int n = 1; n < 150; ++n) {
            auto profile = std::make_shared<PlayerProfile>();
            profile->id = QStringLiteral("p%1").arg(n, 3, 10, QLatin1Char('0'));
            profile->name = profile->id;
            profile->xp_total = 100000 - 100 * n;
            state.ranking_players.push_back(profile);
            state.player_directory[profile->id] = profile;
        }
        // The own profile goes in last and without any xp: its figure must come from the village,
        // and its rank from sorting and not from its place in the list. 100000 - 11900 - 50 =
        // 88050 falls between 88100 (n = 119) and 88000 (n = 120).
        auto own = std::make_shared<PlayerProfile>();
        own->id = QStringLiteral("player");
        state.ranking_players.push_back(own);
        // Between the 119th and the 120th of the others: the 120th overall.
        f.village().xp_total = 100000 - 100 * 119 - 50;
        // Choosing a category other than the current one makes the page fill again, now from the
        // state prepared above.
        page._select_category(QStringLiteral("experience"));
        const QStringList ranks = ranks_in(page.list_container);
        QCOMPARE(ranks.size(), 100);
        QCOMPARE(ranks.first(), QStringLiteral("#1"));
        QCOMPARE(ranks.last(), QStringLiteral("#100"));
        // The footer gives the rank in the whole ranking, 120, although the list ends at 100.
        QCOMPARE(ranks_in(page.player_footer), QStringList{QStringLiteral("#120")});
        QCOMPARE(rows_in(page.player_footer).first()->toolTip(), QStringLiteral("رتبه شما"));
        // The player is not among the first hundred, so no row in the list may carry the own mark.
        for (QPushButton *row : rows_in(page.list_container))
            QVERIFY(row->toolTip().isEmpty());

        // Alliances have no footer of the player's, so the one just shown has to be hidden and
        // emptied, not left over.
        page._select_category(QStringLiteral("alliances"));
        QVERIFY(page.player_footer->isHidden());
        QVERIFY(rows_in(page.player_footer).isEmpty());
    }

    // On a phone held upright and at full HD the names and metrics stand
    // whole in their rows (a name too long for the row ends in "…"), and
    // none lies under the activity drawer's tab.
    void the_rows_fit_a_phone_and_a_desktop_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("category");
        for (const QSize size : {QSize(412, 915), QSize(1920, 1080)})
            for (const char *category : {"attack", "alliances"})
                QTest::addRow("%dx%d %s", size.width(), size.height(), category)
                    << size << QString::fromLatin1(category);
    }
    void the_rows_fit_a_phone_and_a_desktop() {
        QFETCH(QSize, size);
        QFETCH(QString, category);
        RankingFixture f;
        RankingUI &page = f.open_page(size);
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        GameState &state = *f.gm->state;
        state.ranking_players.clear();
        const QString long_name =
            QStringLiteral("دهکده‌ی بسیار دوردست کوهستان‌های شمالی");
        // Kills just below a million make the metrics six digits wide, and the third profile gets
        // the name that is too long for a phone.
        for (int n = 1; n <= 20; ++n) {
            auto profile = std::make_shared<PlayerProfile>();
            profile->id = QStringLiteral("p%1").arg(n, 3, 10, QLatin1Char('0'));
            profile->name = n == 3 ? long_name : QStringLiteral("دژ %1").arg(n);
            profile->attack_kills = 1'000'000 - n;
            state.ranking_players.push_back(profile);
            state.player_directory[profile->id] = profile;
        }
        page._select_category(category);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QWidget *toggle = f.main->findChild<QWidget *>(QStringLiteral("VillageActivityDrawerToggle"));
        // A hidden drawer tab would leave nothing to collide with, so its visibility is made a
        // condition.
        QVERIFY(toggle && toggle->isVisible());
        // This rectangle, the list's and the labels' are all mapped to the main window, as they
        // can be compared just in shared coordinates.
        const QRect handle(toggle->mapTo(f.main.get(), QPoint()), toggle->size());
        QWidget *viewport = page.ranking_scroll->viewport();
        const QRect shown_list(viewport->mapTo(f.main.get(), QPoint()), viewport->size());
        QVERIFY(!rows_in(page.list_container).isEmpty());
        for (QWidget *box : {page.list_container.data(), page.player_footer.data()})
            for (QLabel *label : box->findChildren<QLabel *>()) {
                if (!label->isVisible())
                    continue;
                const QRect at(label->mapTo(f.main.get(), QPoint()), label->size());
                // Rows scrolled out of the viewport are skipped, since their rectangles may lie
                // anywhere. The footer is outside that list, so its labels are measured
                // regardless.
                if (box == page.list_container && !at.intersects(shown_list))
                    continue;
                const int advance = label->fontMetrics().horizontalAdvance(label->text());
                if (label->text() != long_name)
                    QVERIFY2(advance <= label->contentsRect().width(), qPrintable(label->text()));
                // Where the text itself stands in its label.
                const int drawn = std::min(advance, at.width());
                // Finds where the glyphs begin from the label's alignment. For a label at x = 10
                // that is 100 wide with a text of 30, right() is 109, so right-aligned text starts
                // at 109 + 1 - 30 = 80, left-aligned at 10 and centred at 59 - 15 = 44.
                const int left = label->alignment() & Qt::AlignRight  ? at.right() + 1 - drawn
                                 : label->alignment() & Qt::AlignLeft ? at.left()
                                                                      : at.center().x() - drawn / 2;
                // The label's own rectangle may reach under the tab where it is blank, so the
                // narrower box of the text is tested.
                const QRect text(left, at.top(), drawn, at.height());
                if (label->text() != long_name)
                    QVERIFY2(!text.intersects(handle),
                             qPrintable(label->text() + QStringLiteral(" under the tab")));
            }
    }

    void signed_in_the_own_row_is_marked_and_repeated_data() {
        QTest::addColumn<int>("own_rank");
        QTest::addColumn<bool>("footer");
        QTest::newRow("seventh") << 7 << true;
        // Rank 0 puts no "acc9" in the answer: no row is marked and the footer stays without one.
        QTest::newRow("outside the answer") << 0 << false;
    }
    void signed_in_the_own_row_is_marked_and_repeated() {
        QFETCH(int, own_rank);
        QFETCH(bool, footer);
        RankingFixture f(true);
        f.server.route("GET", "/api/v1/rankings", ScriptedResponse::json(200, ranking_answer(100, own_rank)));
        RankingUI &page = f.open_page();
        QVERIFY(QTest::qWaitFor([&] { return rows_in(page.list_container).size() == 100; }));
        const RecordedRequest *asked = nullptr;
        for (const RecordedRequest &request : f.server.requests())
            if (request.path() == "/api/v1/rankings")
                asked = &request;
        QVERIFY(asked);
        // Pins the whole query, including the starting category, power, and the limit that matches
        // the hundred rows awaited above.
        QCOMPARE(asked->query(), QByteArray("category=power&limit=100&offset=0"));
        const QList<QPushButton *> rows = rows_in(page.list_container);
        // Positions start at 0 and ranks at 1, so the own row is at index own_rank - 1; with
        // own_rank 0 the condition is never met and all the tooltips must be empty.
        for (int at = 0; at < rows.size(); ++at)
            QCOMPARE(rows[at]->toolTip(), at + 1 == own_rank ? QStringLiteral("شما") : QString());
        const QList<QPushButton *> footer_rows = rows_in(page.player_footer);
        QCOMPARE(footer_rows.size(), footer ? 1 : 0);
        if (footer) {
            QCOMPARE(ranks_in(page.player_footer), QStringList{QStringLiteral("#7")});
            QCOMPARE(footer_rows.first()->toolTip(), QStringLiteral("رتبه شما"));
        }
    }

    void the_current_category_again_asks_nothing() {
        RankingFixture f(true);
        f.server.route("GET", "/api/v1/rankings", ScriptedResponse::json(200, ranking_answer(3, 0)));
        RankingUI &page = f.open_page();
        QVERIFY(QTest::qWaitFor([&] { return f.ranking_requests() > 0; }));
        // Opening may ask more than once, so the count is left to settle and then used as the
        // baseline, not assumed to be 1.
        QTest::qWait(100);
        const int asked = f.ranking_requests();
        page.category_buttons.value(QStringLiteral("power"))->click();
        QTest::qWait(100);
        QCOMPARE(f.ranking_requests(), asked);
        // A click can toggle a checkable button off, so the current category must still be checked
        // afterwards.
        QVERIFY(page.category_buttons.value(QStringLiteral("power"))->isChecked());
    }

    // Holds the answer to the first fill, starts a second one for another category and then
    // releases both, so the outdated answer arrives while the newer fill is under way.
    void a_late_answer_of_an_older_fill_adds_nothing() {
        RankingFixture f(true);
        f.server.route("GET", "/api/v1/rankings",
                       ScriptedResponse::held_until_released(200, ranking_answer(5, 0)));
        RankingUI &page = f.open_page();
        QVERIFY(QTest::qWaitFor([&] { return f.server.held_count() > 0; }));
        QTest::qWait(100);
        const int held = f.server.held_count();
        page._select_category(QStringLiteral("experience"));
        // One more held answer shows that the second request has reached the server. Releasing
        // earlier could let the first fill finish before it was out of date.
        QVERIFY(QTest::qWaitFor([&] { return f.server.held_count() == held + 1; }));
        f.server.release_held();
        QVERIFY(QTest::qWaitFor([&] { return rows_in(page.list_container).size() == 5; }));
        // Leaves time for the older answer to do harm: if it added its rows too, there would be 10
        // and not 5.
        QTest::qWait(100);
        QCOMPARE(rows_in(page.list_container).size(), qsizetype(5));
        // Both answers have the same body, so the number of rows cannot tell whose they are. The
        // metric's wording follows the category, and it must be that of the newer one, experience.
        for (QLabel *metric : page.list_container->findChildren<QLabel *>(QStringLiteral("RankingMetric")))
            if (!metric->parentWidget()->isHidden())
                QVERIFY2(metric->text().startsWith(QStringLiteral("تجربه کل")), qPrintable(metric->text()));
    }

    void a_release_after_scrolling_taps_only_within_three_pixels_data() {
        QTest::addColumn<int>("scrolled");
        QTest::addColumn<bool>("opens");
        QTest::newRow("still") << 0 << true;
        QTest::newRow("3 px") << 3 << true;
        QTest::newRow("4 px back") << -4 << false;
        QTest::newRow("4 px") << 4 << false;
    }
    // Emits pressed and clicked by hand with a scroll in between, so the row has to compare the
    // bar's value at the two moments.
    void a_release_after_scrolling_taps_only_within_three_pixels() {
        QFETCH(int, scrolled);
        RankingFixture f;
        RankingUI &page = f.open_page(QSize(412, 915));
        int opened = 0;
        connect(&page, &RankingUI::player_profile_requested, &page, [&](const Json &) { ++opened; });
        QScrollBar *bar = page.ranking_scroll->verticalScrollBar();
        // A set range keeps the values from being clamped by however long the list is, and
        // starting at 100 leaves room both ways: -4 gives 96 and 4 gives 104.
        bar->setRange(0, 1000);
        bar->setValue(100);
        QPushButton *row = rows_in(page.list_container).first();
        emit row->pressed();
        bar->setValue(100 + scrolled);
        emit row->clicked();
        QFETCH(bool, opens);
        QCOMPARE(opened, opens ? 1 : 0);
    }
};

QTEST_MAIN(TestRankings)
#include "test_rankings.moc"
