/*
 * Shows the events centre and the missions screen as one modal, which is rebuilt whole instead of
 * updated. Opening stores the wanted kind, refreshes the services and then builds from what they
 * hold. Buttons in the built body start coroutines that send a claim or a swap, report the outcome
 * and go through the opening path again if the modal is still up. The chosen kind, tab and event
 * list live in the main context, so they outlast each modal. Code that resumes after a server call
 * checks that the hub and the screen root still exist before using them.
 */
#include "commerce/LiveOpsHub.h"

#include "commerce/LiveOpsHubRules.h"
#include "commerce/LiveOpsViewParts.h"

#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/ModalBackdrop.h"
#include "kit/Typography.h"
#include "online/OnlineClient.h"
#include "state/GameManager.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>
#include <vector>

namespace {

using S = ThemeRecord::StyleRole;
using Action = LiveOpsHubRules::Action;
using namespace LiveOpsViewParts;

constexpr int SCROLL_DEAD_ZONE = 10;
constexpr int TAB_SPACING = 6;
// The panel's margins and border.
constexpr int HUB_CHROME = 40;

// The id is stored as the chosen tab and also ends the button's object name; it is read as
// Latin-1, so keep it to plain ASCII.
struct MissionTab {
    const char *id;
    const char16_t *title;
};
// The id daily_missions must match the one build_body tests for; the other ids are handed to
// hub_events to pick the events of the tab.
constexpr std::array<MissionTab, 3> MISSION_TABS{{
    {"daily_missions", u"ماموریت‌های روزانه"},
    {"seasonal", u"ماموریت فصلی"},
    {"daily", u"جایزه ورود روزانه"},
}};

// Keeps the hub's panel over the middle nine tenths of the backdrop.
class NineTenths : public QObject {
  public:
    // As a child of the backdrop, the filter is deleted along with it and needs no other owner.
    // The first fit() is made at once, because the backdrop may already have its size and send no
    // resize event.
    NineTenths(ModalBackdrop *backdrop, QWidget *panel)
        : QObject(backdrop), m_backdrop(backdrop), m_panel(panel) {
        backdrop->installEventFilter(this);
        fit();
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_backdrop && event->type() == QEvent::Resize)
            fit();
        // Never consumes the event, so the backdrop still handles its own resize.
        return false;
    }

  private:
    // A backdrop of 400 by 800 passes 40 by 80 here, rounded down to whole pixels. The first size
    // is Qt's upper limit for a widget, so it puts no cap on the panel.
    void fit() {
        const QSize size = m_backdrop->size();
        m_backdrop->place_centred(m_panel, QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                  QSize(size.width() / 10, size.height() / 10));
    }
    ModalBackdrop *m_backdrop;
    QWidget *m_panel;
};

} // namespace

LiveOpsHub::LiveOpsHub(MainContext &main, LiveOpsServices services, QObject *parent)
    : QObject(parent), m_main(main), m_root(main.screen_root()), m_services(std::move(services)) {
    setObjectName(QStringLiteral("LiveOpsHub"));
    // The modals of the view builder; the functions belong to this hub and
    // go with it.
    open_event_challenge = [this](const LiveOpsEvent &event, ClaimAll claim_all,
                                  LiveOpsUI::OpenLeaderboard leaderboard) {
        view_builder().open_event_challenge_modal(event, claim_all, leaderboard);
    };
    // The answer is copied once into a shared array, and each entry points into that array while
    // sharing its ownership, so the entries stay valid after the argument is gone. Anything but an
    // array opens the board with no entries.
    open_event_leaderboard = [this](const QString &event_id, const QString &title, const Json &entries) {
        std::vector<LeaderboardEntry> listed;
        if (entries.is_array()) {
            const auto shared = std::make_shared<const Json>(entries);
            listed.reserve(shared->size());
            for (const Json &entry : *shared)
                listed.emplace_back(std::shared_ptr<const Json>(shared, &entry));
        }
        view_builder().open_event_leaderboard_modal(event_id, title, listed);
    };
}

// Services given by the caller come first, then those of an existing view builder, so that both
// work on the same ones, and last the application's own.
LiveOpsHub *LiveOpsHub::install(MainContext &main, std::optional<LiveOpsServices> services) {
    if (!services)
        services =
            main.liveops.liveops_ui ? main.liveops.liveops_ui->services() : LiveOpsServices::of_application();
    auto *hub = new LiveOpsHub(main, std::move(*services), main.screen_root());
    QPointer<LiveOpsHub> guard(hub);
    // The hook is kept by the main context and may be called after the hub is deleted; the guard
    // then makes it do nothing.
    main.hooks.open_liveops_hub = [guard](const QString &kind) {
        if (guard)
            guard->_open_liveops_hub(kind);
    };
    return hub;
}

// A hidden modal counts as closed even though deleteLater() has not removed it yet.
bool LiveOpsHub::hub_is_open() const {
    const QPointer<QWidget> &modal = m_main.modals.liveops_modal;
    return modal && !modal->isHidden();
}

// Makes the builder on first use, and again if the earlier one was deleted. Ask for it anew after
// a co_await instead of keeping the reference, as it may have gone in the meantime.
LiveOpsUI &LiveOpsHub::view_builder() {
    QPointer<LiveOpsUI> &ui = m_main.liveops.liveops_ui;
    if (!ui)
        ui = new LiveOpsUI(m_main, m_services, m_main.screen_root());
    return *ui;
}

// Callers drop the returned task, and the coroutine runs on without them. That is why the text is
// taken by value: a reference could dangle once the coroutine is suspended.
QCoro::Task<> LiveOpsHub::_open_liveops_hub(QString kind) {
    co_await open(std::move(kind), false);
}

QCoro::Task<> LiveOpsHub::open(QString kind, bool only_if_open) {
    if (!m_main.is_authenticated()) {
        m_main._show_simple_message(QStringLiteral("این بخش فقط در حالت آنلاین در دسترس است."));
        co_return;
    }
    QPointer<LiveOpsHub> self(this);
    // Stored before the first wait. The build reads the stored kind and not this argument, so when
    // two openings overlap, the later request decides what both of them show.
    m_main.liveops.liveops_hub_kind = kind;
    if (QPointer<LiveOpsService> live_ops = m_services.live_ops) {
        co_await live_ops->refresh();
        if (!self || !m_root)
            co_return;
        // The service is tested again because it may have been deleted during the wait. Without
        // one, the event list from an earlier opening stays in use.
        if (live_ops)
            m_main.liveops.liveops_active_events = live_ops->active_events();
    }
    if (kind == u"MISSION") {
        if (QPointer<DailyMissionsService> missions = m_services.daily_missions) {
            co_await missions->refresh();
            if (!self || !m_root)
                co_return;
        }
    }
    // Tested after the refreshes, so that closing the modal while they run is respected. A first
    // opening passes false and always goes on to build.
    if (only_if_open && !hub_is_open())
        co_return;
    _build_liveops_hub();
}

QCoro::Task<> LiveOpsHub::reopen_if_open() {
    // The player may have closed the hub while the answer was on its way:
    // a closed screen does not pop back up.
    if (!hub_is_open())
        co_return;
    co_await open(m_main.liveops.liveops_hub_kind, true);
}

void LiveOpsHub::_build_liveops_hub() {
    if (!m_root)
        return;
    if (QWidget *old = m_main.modals.liveops_modal) {
        // Its own buttons may be what asked for the new one.
        old->hide();
        old->deleteLater();
    }
    LiveOpsUI &ui = view_builder();
    auto *backdrop = new ModalBackdrop(m_root, LiveOpsPalette::COLOR_OVERLAY);
    backdrop->setObjectName(QStringLiteral("LiveOpsModal"));
    // Recorded through a guarded pointer, which becomes null by itself when the backdrop is
    // deleted; closing therefore has nothing to reset.
    m_main.modals.liveops_modal = backdrop;

    auto *panel = new QFrame(backdrop);
    panel->setObjectName(QStringLiteral("Panel"));
    ControlTheme::set_style(panel, S::panel, LiveOpsUI::create_panel_style());
    QVBoxLayout *content = column(panel, 12);
    content->setContentsMargins(16, 14, 16, 14);

    // Any kind other than MISSION is treated as the events centre, here and in build_body.
    const bool missions = m_main.liveops.liveops_hub_kind == u"MISSION";
    auto *header = new QWidget;
    QHBoxLayout *header_row = rtl_row(header);
    QLabel *title =
        label(missions ? QStringLiteral("ماموریت‌ها") : QStringLiteral("مرکز رویدادها"),
              LiveOpsPalette::COLOR_GOLD_BRIGHT, Typography::HEADING_TEXT_SIZE);
    title->setObjectName(QStringLiteral("HubTitle"));
    ui._apply_heading_font(title);
    header_row->addWidget(title, 1);
    auto *close = new QPushButton(QStringLiteral("بستن"), header);
    close->setObjectName(QStringLiteral("HubClose"));
    ui.apply_gold_button_style(close, false);
    QPointer<QWidget> closing(backdrop);
    // Hiding comes first so that hub_is_open() is false at once, and a claim still waiting for its
    // answer will not bring the modal back.
    connect(close, &QPushButton::clicked, backdrop, [closing] {
        if (closing) {
            closing->hide();
            closing->deleteLater();
        }
    });
    header_row->addWidget(close);
    content->addWidget(header);
    if (missions)
        content->addWidget(build_tabs());

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("HubBody"));
    QVBoxLayout *body_column = column(body, 14);
    build_body(body_column);
    // The stretch takes the spare height, so a short list stays at the top instead of spreading
    // out.
    body_column->addStretch(1);
    content->addWidget(
        MobileScroll::new_see_through_list(body, QStringLiteral("HubScroll"), SCROLL_DEAD_ZONE), 1);

    new NineTenths(backdrop, panel);
    ui.keep_gold_by_night(backdrop);
    m_main.add_overlay(backdrop, LayerHost::STORES);
    m_main._apply_typography_to_branch(backdrop);
}

QWidget *LiveOpsHub::build_tabs() {
    LiveOpsUI &ui = view_builder();
    auto *tabs = new QWidget;
    tabs->setObjectName(QStringLiteral("HubTabs"));
    std::vector<QPushButton *> buttons;
    for (const MissionTab &tab : MISSION_TABS) {
        const QString id = QString::fromLatin1(tab.id);
        auto *button = new QPushButton(QString::fromUtf16(tab.title), tabs);
        button->setObjectName(QStringLiteral("Tab_%1").arg(id));
        button->setCheckable(true);
        // If the stored tab matches no id, no button is marked as chosen.
        const bool chosen = m_main.liveops.liveops_mission_tab == id;
        button->setChecked(chosen);
        ui.apply_gold_button_style(button, chosen);
        QPointer<LiveOpsHub> self(this);
        connect(button, &QPushButton::clicked, this, [self, id] {
            if (!self)
                return;
            // The tab is stored before the build, which reads it for both the marked button and
            // the body. Switching tabs redraws from the data already held and asks the server for
            // nothing.
            self->m_main.liveops.liveops_mission_tab = id;
            self->_build_liveops_hub();
        });
        buttons.push_back(button);
    }
    // Side by side where the titles fit the panel, else one under another,
    // so no title is cut on a phone held upright.
    int wanted = 0;
    for (QPushButton *button : buttons) {
        // The font is set before measuring, since the size hint depends on it.
        ui._apply_app_font(button, true);
        wanted += button->sizeHint().width() + TAB_SPACING;
    }
    // The tabs are not laid out yet, so the room is worked out from the root. Titles of 120, 90
    // and 110 px need 338 with their spacing; a root 400 px wide leaves 360 - 40 = 320 and stacks
    // them, while 420 px leaves 338 and keeps them in a row.
    const int room = m_root ? m_root->width() * 9 / 10 - HUB_CHROME : wanted;
    // The cast gives both branches one type, as a row and a column are different layout classes.
    QBoxLayout *row =
        wanted <= room ? static_cast<QBoxLayout *>(rtl_row(tabs, TAB_SPACING)) : column(tabs, TAB_SPACING);
    for (QPushButton *button : buttons)
        row->addWidget(button, 1);
    return tabs;
}

// Fills the body for one of three cases: the daily missions view, the events centre, or plain
// event cards under the other mission tabs. The callbacks hold a guarded pointer to the hub, so a
// card that outlives it does nothing when pressed.
void LiveOpsHub::build_body(QVBoxLayout *body) {
    LiveOpsUI &ui = view_builder();
    QPointer<LiveOpsHub> self(this);
    const QString kind = m_main.liveops.liveops_hub_kind;
    const QString tab = m_main.liveops.liveops_mission_tab;
    if (kind == u"MISSION" && tab == u"daily_missions") {
        // Without the service the view is built from a default state.
        const DailyMissionsState state =
            m_services.daily_missions ? m_services.daily_missions->state() : DailyMissionsState();
        ui.build_daily_missions_view(
            body, state,
            [self](const QString &chest_id, std::optional<qint64> choice) {
                if (self)
                    self->_claim_daily_chest(chest_id, choice);
            },
            [self](const QString &mission_id) {
                if (self)
                    self->_reroll_daily_mission(mission_id);
            });
        return;
    }
    // Declared on its own so that the reference below has a list to refer to when no events were
    // ever loaded, without copying the real one.
    const LiveOpsEventList none;
    const LiveOpsEventList &all =
        m_main.liveops.liveops_active_events ? *m_main.liveops.liveops_active_events : none;
    const std::vector<LiveOpsEvent> events = LiveOpsHubRules::hub_events(all, kind, tab);
    const LiveOpsUI::OpenLeaderboard leaderboard = [self](const QString &event_id) {
        if (self)
            self->_show_liveops_leaderboard(event_id);
    };
    const LiveOpsUI::OpenEvent open_event = [self, leaderboard](const LiveOpsEvent &event) {
        // The opener is a replaceable function and may be empty, in which case the press is
        // ignored.
        if (!self || !self->open_event_challenge)
            return;
        self->open_event_challenge(
            event,
            [self](const QString &event_id, std::optional<qint64> version) {
                if (self)
                    self->_claim_all_liveops_rewards(event_id, version);
            },
            leaderboard);
    };
    if (kind != u"MISSION") {
        ui.build_event_hub_view(body, events, open_event, leaderboard);
        return;
    }
    // Only mission tabs get this far, so the text speaks of missions.
    if (events.empty()) {
        body->addWidget(empty_text(QStringLiteral("در حال حاضر ماموریتی در این بخش وجود ندارد."),
                                   LiveOpsPalette::COLOR_TEXT_MUTED));
        return;
    }
    for (const LiveOpsEvent &event : events)
        body->addWidget(ui._build_event_hub_card(event, open_event, leaderboard));
}

// The village is stored in the client first, because the game is then updated from the client's
// own account and village. An answer that brings no village leaves the game as it is.
void LiveOpsHub::take_village(const ApiResult &result) {
    OnlineClient &client = m_main.online_client();
    if (client.store_village_if_present(result))
        m_main.game_manager().apply_online_village(client.account(), client.village());
}

QCoro::Task<> LiveOpsHub::_reroll_daily_mission(QString mission_id) {
    QPointer<DailyMissionsService> missions = m_services.daily_missions;
    if (!missions)
        co_return;
    QPointer<LiveOpsHub> self(this);
    const ApiResult result = co_await missions->reroll(std::move(mission_id));
    if (!self || !m_root)
        co_return;
    // A successful swap gets no message, since the reopened list shows it. A failure reopens too,
    // which fetches the current state again.
    if (!result.ok)
        m_main._show_simple_message(LiveOpsHubRules::failure_message(Action::mission_swap, result.error));
    co_await reopen_if_open();
}

QCoro::Task<> LiveOpsHub::_claim_daily_chest(QString chest_id, std::optional<qint64> choice_index) {
    QPointer<DailyMissionsService> missions = m_services.daily_missions;
    if (!missions)
        co_return;
    QPointer<LiveOpsHub> self(this);
    const ApiResult result = co_await missions->claim_chest(std::move(chest_id), choice_index);
    if (!self || !m_root)
        co_return;
    if (!result.ok) {
        m_main._show_simple_message(LiveOpsHubRules::failure_message(Action::chest_claim, result.error));
    } else {
        // The village is taken over before the toast and the reopening, so the goods are already
        // in the game when the player reads of them.
        take_village(result);
        m_main._show_success_toast(QStringLiteral("صندوق دریافت شد"));
    }
    co_await reopen_if_open();
}

QCoro::Task<> LiveOpsHub::_claim_all_liveops_rewards(QString event_id,
                                                     std::optional<qint64> expected_progress_version) {
    QPointer<LiveOpsService> live_ops = m_services.live_ops;
    QPointer<LiveOpsHub> self(this);
    ApiResult result;
    // Set beforehand so that the failure message has a reason when there is no service to give a
    // result.
    result.error = QStringLiteral("CLIENT_NOT_AVAILABLE");
    if (live_ops)
        result = co_await live_ops->claim_all_rewards(std::move(event_id), expected_progress_version);
    if (!self || !m_root)
        co_return;
    if (!result.ok) {
        m_main._show_simple_message(LiveOpsHubRules::failure_message(Action::claim_all, result.error));
    } else {
        take_village(result);
        // The reference points into the result, which lives in the coroutine until it ends. An
        // answer without a count is announced as 0 prizes.
        const Json &data = result.data_object();
        const auto found = data.find("count");
        const qint64 count = found != data.end() ? _safe_int(*found) : 0;
        m_main._show_success_toast(QStringLiteral("%1 جایزه دریافت شد").arg(count));
    }
    co_await reopen_if_open();
}

// The board opens in any case: offline or after a failed request it simply has no entries, and no
// error message is shown.
QCoro::Task<> LiveOpsHub::_show_liveops_leaderboard(QString event_id) {
    Json entries = Json::array();
    QPointer<LiveOpsHub> self(this);
    if (m_main.is_authenticated()) {
        const ApiResult result = co_await m_main.online_client().fetch_liveops_leaderboard(event_id);
        if (!self || !m_root)
            co_return;
        if (result.ok)
            entries = result.array_at("entries");
    }
    QString title = QStringLiteral("رویداد ویژه");
    // The title comes from the events already loaded. The search ends at the first event with this
    // id, and if its title is empty the general one stays.
    if (const auto &events = m_main.liveops.liveops_active_events) {
        for (const LiveOpsEvent &event : *events) {
            if (event.event_id() == event_id) {
                if (!event.title_key().isEmpty())
                    title = event.title_key();
                break;
            }
        }
    }
    // Called only to make sure the builder exists before the opener runs, as a replaced opener may
    // not ask for it.
    view_builder();
    if (open_event_leaderboard)
        open_event_leaderboard(event_id, title, entries);
}
