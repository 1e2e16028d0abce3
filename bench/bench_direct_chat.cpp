// One open conversation of 100 messages over 10 days: building its view
// (typeset, the old body freed) and the sticky date header's step, which
// runs every frame while the view shows.
#include "BenchScreen.h"
#include "OffscreenBenchMain.h"
#include "kit/TabContainer.h"
#include "mail/DirectChatPage.h"
#include "mail/MailTab.h"

#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString PARTNER = QStringLiteral("p1");

void open_conversation(BenchScreen &screen) {
    GameState &state = *screen.gm->state;
    auto profile = std::make_shared<PlayerProfile>();
    profile->id = PARTNER;
    profile->name = QStringLiteral("آرش");
    state.player_directory[PARTNER] = profile;
    auto conversation = std::make_shared<Conversation>();
    for (int n = 0; n < 100; ++n) {
        ChatMessage message;
        message.id = QString::number(n);
        message.sender_id = n % 2 ? QStringLiteral("player") : PARTNER;
        message.text =
            n % 3
                ? QStringLiteral("سلام، نیروها آماده‌اند و فردا صبح به راه "
                                 "می‌افتند.")
                : QStringLiteral("باشد.");
        message.time = QStringLiteral("2024-05-%1T%2:00:00Z")
                           .arg(1 + n / 10, 2, 10, QLatin1Char('0'))
                           .arg(8 + n % 10, 2, 10, QLatin1Char('0'));
        if (n % 7 == 3) {
            message.reply_to_id = QString::number(n - 1);
            message.reply_to_sender = QStringLiteral("شما");
            message.reply_to_snippet = QStringLiteral("سلام");
        }
        conversation->push_back(message);
    }
    state.conversations[PARTNER] = conversation;
    screen.main->main_tabs->set_current_tab(Main::MAIL_TAB);
    screen.main->mail_tab()._switch_mail_mode(QStringLiteral("chat"));
    screen.main->mail.active_chat_player_id = PARTNER;
    screen.main->mail_tab()._refresh_mail_ui();
    screen.end_frame();
}

// The view drawn again, as opening the conversation does, with the frame's
// end and its one paint.
void BM_BuildConversationView(benchmark::State &state) {
    BenchScreen screen(QSize(int(state.range(0)), int(state.range(1))), true);
    open_conversation(screen);
    MailTab &tab = screen.main->mail_tab();
    screen.run_painted(state, [&tab] { tab._refresh_mail_ui(); });
}
BENCHMARK(BM_BuildConversationView)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// Scrolled to the middle, so the walk stops half way down.
void BM_ChatDateHeaderFrame(benchmark::State &state) {
    BenchScreen screen(QSize(1280, 720), true);
    open_conversation(screen);
    DirectChatPage &chat = screen.main->direct_chat();
    if (!chat.active_chat_message_scroll) {
        state.SkipWithError("no conversation view");
        return;
    }
    QScrollBar *bar = chat.active_chat_message_scroll->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    for (auto _ : state)
        chat._update_chat_date_header();
}
BENCHMARK(BM_ChatDateHeaderFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
