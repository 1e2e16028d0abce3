// The alliance tab signed in with a full alliance: the change signature it
// forms every frame while it shows, one rebuild of the member page, one of
// its members section, and the chat: its build over ten days of messages
// and the sticky date header it updates every frame.
#include "OffscreenBenchMain.h"
#include "kit/NewControlHook.h"
#include "kit/TabContainer.h"
#include "main/Main.h"
#include "online/OnlineClient.h"
#include "online/SecretStore.h"
#include "online/SessionFile.h"
#include "rules/GameData.h"
#include "social/AllianceUI.h"
#include "state/GameManager.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// A numbered text ("p7", "بازیکن 7").
std::string numbered(const char *prefix, int n) {
    return QStringLiteral("%1%2").arg(QString::fromUtf8(prefix)).arg(n).toStdString();
}

// 30 members, 100 messages and 10 support contingents, as the server sends them.
Json full_alliance() {
    Json members = Json::array();
    for (int n = 0; n < 30; ++n)
        members.push_back({{"id", numbered("p", n)},
                           {"name", numbered("بازیکن ", n)},
                           {"role", n == 0  ? "leader"
                                    : n < 4 ? "officer"
                                            : "member"},
                           {"power", 1000 + 37 * n},
                           {"online", n % 3 == 0},
                           {"last_seen_unix", 1'700'000'000 - 600 * n},
                           {"position", {{"x", n - 15}, {"y", 15 - n}}}});
    Json messages = Json::array();
    for (int n = 0; n < 100; ++n)
        messages.push_back({{"id", numbered("", n + 1)},
                            {"sender", numbered("بازیکن ", n % 30)},
                            {"text", numbered("پیام برای همهٔ اعضای اتحاد، شماره ", n + 1)},
                            {"time", QStringLiteral("2024-03-09T10:%1:00Z").arg(10 + n % 50).toStdString()}});
    Json contingents = Json::array();
    for (int n = 0; n < 10; ++n)
        contingents.push_back({{"id", numbered("c", n)},
                               {"owner_name", numbered("بازیکن ", n)},
                               {"host_name", "بازیکن 0"},
                               {"count", 120 + n},
                               {"state", n % 2 ? "stationed" : "outbound"},
                               {"can_recall", n % 2 == 0}});
    return Json{{"id", "al_7"},
                {"name", "یاران مهر"},
                {"tag", "MEHR"},
                {"join_policy", "request"},
                {"description", "اتحادی برای دفاع از مرزهای شرقی"},
                {"announcement", "همه فردا ساعت نه آماده باشند."},
                {"emblem", "7.png"},
                {"member_capacity", 30},
                {"viewer_role", "leader"},
                {"members", members},
                {"requests", Json::array()},
                {"messages", messages},
                {"support",
                 {{"used", 1245},
                  {"capacity", 3000},
                  {"city_defense", 800},
                  {"camps", 445},
                  {"active_senders", 6},
                  {"max_senders", 8},
                  {"contingents", contingents}}}};
}

// A signed-in main screen on the alliance page. Its server is a closed port
// on this machine: the tab's own fetches fail at once and change nothing.
struct AllianceScreen {
    QTemporaryDir dir;
    GameData data;
    std::unique_ptr<GameManager> gm;
    std::unique_ptr<OnlineClient> client;
    std::unique_ptr<Main> main;
    AllianceUI *tab = nullptr;

    AllianceScreen() {
        GameEnvironment env = GameEnvironment::platform();
        env.preferences_file_path = dir.filePath(QStringLiteral("account_preferences.cfg"));
        env.random_seed = 11;
        gm = std::make_unique<GameManager>(data, env);
        OnlineClientOptions options;
        options.default_base_url = QStringLiteral("http://127.0.0.1:9");
        options.session_path = dir.filePath(QStringLiteral("online_session.cfg"));
        SessionFile::write_token(options.session_path, QStringLiteral("bench"));
        client = std::make_unique<OnlineClient>(std::make_unique<InMemorySecretStore>(false), options);
        gm->set_online_session(client.get());
        main = std::make_unique<Main>(MainServices{data, *gm, *client}, MainOptions{.frame_timer = false});
        main->resize(1280, 720);
        main->show();
        main->main_tabs->set_current_tab(Main::ALLIANCE_TAB);
        tab = main->alliance_ui();
        if (!QTest::qWaitFor([this] { return tab->initialized; }, 10000))
            qFatal("the alliance tab never started");
        client->set_alliance_state(full_alliance());
        tab->_refresh();
        end_frame();
    }
    ~AllianceScreen() { main.reset(); }

    void end_frame() {
        QCoreApplication::processEvents();
        main->new_control_hook()->flush();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void BM_AllianceSignature(benchmark::State &state) {
    AllianceScreen screen;
    for (auto _ : state)
        benchmark::DoNotOptimize(screen.tab->_get_signature());
}
BENCHMARK(BM_AllianceSignature)->Unit(benchmark::kMicrosecond);

// One rebuild of the member page, typeset and the old build freed, as at
// the end of its frame.
void BM_AllianceMemberPageRefresh(benchmark::State &state) {
    AllianceScreen screen;
    for (auto _ : state) {
        screen.tab->_refresh();
        screen.end_frame();
    }
}
BENCHMARK(BM_AllianceMemberPageRefresh)->Unit(benchmark::kMicrosecond);

// The member page on its members section: 30 cards, one of them open with
// its action row, at a phone's width and at a desktop's.
void BM_AllianceMembersSection(benchmark::State &state) {
    AllianceScreen screen;
    screen.main->resize(int(state.range(0)), int(state.range(1)));
    screen.tab->current_section = QStringLiteral("members");
    screen.tab->_expanded_member_id = QStringLiteral("p5");
    screen.tab->_refresh();
    screen.end_frame();
    for (auto _ : state) {
        screen.tab->_refresh();
        screen.end_frame();
    }
}
BENCHMARK(BM_AllianceMembersSection)->Args({412, 915})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// The alliance's 100 messages spread over ten days, every fifth one an
// answer, so the chat builds ten date pills and its quotes.
Json ten_days_of_messages() {
    Json messages = Json::array();
    for (int n = 0; n < 100; ++n) {
        Json message{{"id", numbered("", n + 1)},
                     {"sender", numbered("بازیکن ", n % 30)},
                     {"text", numbered("پیام برای همهٔ اعضای اتحاد، شماره ", n + 1)},
                     {"time", QStringLiteral("2024-03-%1T%2:15:00Z")
                                  .arg(10 + n / 10)
                                  .arg(8 + n % 10, 2, 10, QChar(u'0'))
                                  .toStdString()}};
        if (n % 5 == 4)
            message.update(Json{{"reply_to_id", numbered("", n)},
                                {"reply_to_sender", numbered("بازیکن ", (n - 1) % 30)},
                                {"reply_to_snippet", "پیام برای همهٔ اعضای اتحاد"}});
        messages.push_back(std::move(message));
    }
    return messages;
}

void open_chat(AllianceScreen &screen, int width, int height) {
    Json alliance = full_alliance();
    alliance["messages"] = ten_days_of_messages();
    screen.client->set_alliance_state(alliance);
    screen.main->resize(width, height);
    screen.tab->current_section = QStringLiteral("chat");
    screen.tab->_refresh();
    screen.end_frame();
}

// One build of the chat section as a rebuild of the tab makes it: 100
// bubbles and 10 date pills, typeset and the old build freed.
void BM_AllianceChatSection(benchmark::State &state) {
    AllianceScreen screen;
    open_chat(screen, int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        screen.tab->_refresh();
        screen.end_frame();
    }
}
BENCHMARK(BM_AllianceChatSection)->Args({412, 915})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// The sticky date header's frame work, scrolled to the top (the walk stops
// at once), half way and to the newest message (it walks every row).
void BM_AllianceChatDateHeader(benchmark::State &state) {
    AllianceScreen screen;
    open_chat(screen, 412, 915);
    QScrollArea *list = screen.tab->chat_list();
    if (!list)
        qFatal("the chat has no list");
    QScrollBar *bar = list->verticalScrollBar();
    bar->setValue(int(bar->maximum() * state.range(0) / 100));
    for (auto _ : state)
        screen.tab->_update_alliance_chat_date_header();
}
BENCHMARK(BM_AllianceChatDateHeader)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
