// The mail page with 200 reports and 50 conversations: the signature it
// forms every frame while it shows (nothing changed, so nothing is drawn),
// one build of the report list and one of a large battle page, each typeset
// and the old body freed.
#include "BenchScreen.h"
#include "OffscreenBenchMain.h"
#include "kit/TabContainer.h"
#include "mail/MailTab.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Replaces the reports but only adds conversations, under the keys p0 to p49; one already stored
// under another key stays. Each benchmark calls this before it opens the mail tab, so the first
// build already sees the full load.
void fill_mail(BenchScreen &screen) {
    GameState &state = *screen.gm->state;
    state.battle_reports.clear();
    for (int n = 0; n < 200; ++n) {
        BattleReport report;
        report.id = QStringLiteral("report_%1").arg(n);
        report.unread = n % 3 == 0;
        // Report 0 is a spy report, since 0 % 7 == 0; BM_BuildBattlePage takes that one and has to
        // set its kind back to battle.
        report.kind = n % 7 == 0 ? QStringLiteral("spy") : QStringLiteral("battle");
        report.side = n % 2 ? QStringLiteral("defense") : QStringLiteral("attack");
        report.victory = n % 5 < 3;
        report.target_name = QStringLiteral("دهکدهٔ شمارهٔ %1").arg(n);
        // The day stays within 01 to 28 and both fields are padded to two digits, so each stamp is
        // valid: n = 30 gives day 03, hour 06. Times don't rise with n, as n = 28 falls back to
        // day 01.
        report.time = QStringLiteral("2024-03-%1T%2:15:00Z")
                          .arg(1 + n % 28, 2, 10, QLatin1Char('0'))
                          .arg(n % 24, 2, 10, QLatin1Char('0'));
        state.battle_reports.push_back(report);
    }
    for (int partner = 0; partner < 50; ++partner) {
        auto conversation = std::make_shared<Conversation>();
        for (int n = 0; n < 20; ++n) {
            ChatMessage message;
            // Ids run from 0 to 19 in every conversation, so they are unique only within one.
            message.id = QString::number(n);
            message.sender_id = n % 2 ? QStringLiteral("player") : QStringLiteral("p%1").arg(partner);
            message.text = QStringLiteral("سلام، نیروها آماده‌اند.");
            message.unread = n == 19;
            conversation->push_back(message);
        }
        state.conversations[QStringLiteral("p%1").arg(partner)] = conversation;
    }
}

void BM_MailSignatureFrame(benchmark::State &state) {
    BenchScreen screen(QSize(1280, 720), true);
    fill_mail(screen);
    screen.main->main_tabs->set_current_tab(Main::MAIL_TAB);
    MailTab &tab = screen.main->mail_tab();
    // The chat list's signature is the longer of the two.
    const QString mode = state.range(0) ? QStringLiteral("chat") : QStringLiteral("reports");
    tab._switch_mail_mode(mode);
    // Takes up whatever the mode switch left to build, before the count is read; otherwise the
    // first timed pass could draw and fail the check below.
    tab._refresh_mail_ui_if_needed();
    screen.end_frame();
    const int draws = tab.body_draws();
    for (auto _ : state)
        tab._refresh_mail_ui_if_needed();
    // Compared once after the loop, so the check adds nothing to the timed passes.
    if (tab.body_draws() != draws)
        state.SkipWithError("the body was drawn again");
    state.SetLabel(mode.toStdString());
}
BENCHMARK(BM_MailSignatureFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BuildBattleReports(benchmark::State &state) {
    BenchScreen screen(QSize(1280, 720), true);
    fill_mail(screen);
    screen.main->main_tabs->set_current_tab(Main::MAIL_TAB);
    MailTab &tab = screen.main->mail_tab();
    screen.end_frame();
    for (auto _ : state) {
        // Calls the build directly: nothing changes between passes, so the signature check would
        // skip it.
        tab._refresh_mail_ui();
        screen.end_frame();
    }
}
BENCHMARK(BM_BuildBattleReports)->Unit(benchmark::kMillisecond);

// A battle page with 22 unit kinds on each side and both commanders, built
// in place of the list, typeset and the old body freed.
void BM_BuildBattlePage(benchmark::State &state) {
    BenchScreen screen(QSize(1280, 720), true);
    fill_mail(screen);
    // A reference into the stored list, used until the last pass, so the list must not be refilled
    // or grown meanwhile.
    BattleReport &report = screen.gm->state->battle_reports.front();
    report.kind = QStringLiteral("battle");
    report.attacker_has_commander = true;
    report.defender_has_commander = true;
    report.commander_damage = 20;
    std::vector<ReportUnitRow> rows;
    for (const auto &[unit_id, unit] : screen.data.UNITS()) {
        if (rows.size() == 22)
            break;
        ReportUnitRow row;
        row.unit_id = unit_id;
        // The three outcomes add up to the initial count: 20 + 10 + 70 = 100.
        row.initial = 100;
        row.dead = 20;
        row.wounded = 10;
        row.returned = 70;
        rows.push_back(row);
    }
    // With fewer than 22 unit kinds the first row is repeated, so 15 kinds get 7 copies of it.
    // This needs at least one kind, as front() on an empty vector is undefined.
    while (rows.size() < 22)
        rows.push_back(rows.front());
    report.attacker_units = rows;
    report.defender_units = rows;
    screen.main->main_tabs->set_current_tab(Main::MAIL_TAB);
    MailTab &tab = screen.main->mail_tab();
    screen.end_frame();
    for (auto _ : state) {
        tab._show_battle_report_details(report);
        screen.end_frame();
    }
}
BENCHMARK(BM_BuildBattlePage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
