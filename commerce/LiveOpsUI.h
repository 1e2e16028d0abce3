#pragma once

#include "commerce/DailyMissionsRules.h"
#include "commerce/EventTiming.h"
#include "commerce/LiveOpsPalette.h"
#include "commerce/LiveOpsRecords.h"
#include "commerce/LiveOpsServices.h"
#include "commerce/LiveOpsText.h"
#include "kit/style/ThemeRecord.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MainContext;
class QAbstractButton;
class QFrame;
class QVBoxLayout;

// The view builder of the live-events screens, and what they all stand on:
// the palette and pictures, the panel, card and gold-button looks, the font
// rules, the number and duration texts, an event's timing against the
// server clock, the one countdown timer that keeps every event time on
// screen current, and the tag pill and resource chip.
//
// It owns nothing on screen: what it builds goes into its caller's
// containers, and the timer is a child of the main screen. The main screen
// is a back reference that may go first; everything here then still builds,
// without fonts and without the timer.
class LiveOpsUI : public QObject, public LiveOpsPalette {
    Q_OBJECT
  public:
    using Json = nlohmann::ordered_json;

    static constexpr const char *PATH_CHEST_WOOD = "Assets/UI/Chests/persian_chest_wood.jpg";
    static constexpr const char *PATH_CHEST_SILVER = "Assets/UI/Chests/persian_chest_silver.jpg";
    static constexpr const char *PATH_CHEST_GOLD = "Assets/UI/Chests/persian_chest_gold.jpg";
    static constexpr const char *PATH_BANNER_HERO = "Assets/UI/Banners/event_hero_griffin.jpg";
    static constexpr const char *PATH_BANNER_WAR = "Assets/UI/Banners/event_banner_war.jpg";
    static constexpr const char *PATH_BANNER_PALACE = "Assets/UI/Banners/event_banner_palace.jpg";
    static constexpr const char *PATH_BANNER_REBEL = "Assets/UI/Banners/event_banner_rebel.jpg";
    // The period of the countdown timer.
    static constexpr int TIME_TICK_MSEC = 1000;
    static constexpr int PILL_TEXT_SIZE = 13;
    static constexpr int CHIP_PICTURE_SIZE = 18;

    // One label the countdown timer keeps current, with the pill around it.
    struct TrackedTimeNode {
        QPointer<QLabel> label;
        LiveOpsEvent event;
        QPointer<QWidget> pill;
        // The colours the last tick gave, so a tick that changes nothing
        // restyles nothing.
        std::optional<QColor> shown_text_colour;
        std::optional<QColor> shown_badge_colour;
        // The pill draws the hourglass itself: the label shows the time
        // without the one the timing text starts with.
        bool glyph_on_pill = false;
    };

    // Keeps the main screen as a back reference and the services to read.
    LiveOpsUI(MainContext &main, LiveOpsServices services, QObject *parent = nullptr);
    ~LiveOpsUI() override;

    // The main screen while it exists, else null.
    MainContext *main_screen() const;
    const LiveOpsServices &services() const { return m_services; }

    // ---- looks ----
    // A flat box with the same border on every side, the same radius at
    // every corner and the same content margin all round.
    static StyleBox create_panel_style(const QColor &fill = COLOR_PANEL_BG,
                                       const QColor &border = COLOR_PANEL_BORDER, int border_width = 2,
                                       int corner_radius = 12, int margin = 12);
    static StyleBox create_card_style(const QColor &fill = COLOR_CARD_BG,
                                      const QColor &border = COLOR_CARD_BORDER, int border_width = 1,
                                      int corner_radius = 10, int margin = 10);
    // Primary for the main action, a chosen tab or a claim that is ready;
    // secondary for close and back buttons and the other tabs. Four states
    // (normal, hover and keyboard focus alike, pressed, disabled), a
    // pointing hand and the bold font rule.
    void apply_gold_button_style(QAbstractButton *button, bool primary = true) const;
    // Bold: the main screen's SemiBold face; plain: no font of its own (the
    // theme's). The control keeps its own text size.
    void _apply_app_font(QWidget *control, bool bold = false) const;
    // The heading face, or the bold rule when it did not load.
    void _apply_heading_font(QWidget *control) const;

    // ---- numbers, texts and times ----
    static qint64 _safe_int(const Json &value, qint64 fallback = 0);
    static QString _format_num(qint64 value) { return LiveOpsText::format_num(value); }
    static QString _format_num(double value) { return LiveOpsText::format_num(value); }
    static QString _format_num(int value) { return LiveOpsText::format_num(value); }
    static QString _format_duration(qint64 seconds) { return LiveOpsText::format_duration(seconds); }
    static double _parse_iso_to_unix(QStringView text) { return LiveOpsText::parse_iso_to_unix(text); }
    // The server clock of the live-events service; the system clock while
    // the main screen is not shown or the service is missing.
    double _get_current_server_unix() const;
    // The service's own list (not a copy); an empty one under the same
    // conditions as the clock.
    std::shared_ptr<const LiveOpsEventList> _get_active_events() const;
    EventTimingInfo _get_event_timing_info(const LiveOpsEvent &event) const;
    // The icon of a reward type (any case), "" for one without (gold).
    static QString reward_icon_path(const QString &reward_type);

    // ---- the countdown timer ----
    // Puts the label (and the pill around it) under the timer. Each build
    // of a view registers its labels anew; labels that left the screen
    // drop out on the next tick. The timer is made by the first
    // registration while the main screen is shown.
    void _register_time_label(QLabel *label, const LiveOpsEvent &event, QWidget *pill = nullptr);
    // A pill with the hourglass and the event's time now, in the state's
    // colour, under the timer; returned without a parent.
    QFrame *create_time_pill(const LiveOpsEvent &event);
    // The timer, null until made.
    QTimer *_timer_node() const { return m_timer_node; }
    const std::vector<TrackedTimeNode> &_tracked_time_nodes() const { return m_tracked_time_nodes; }
    // One period: every label still on screen shows its event's time now in
    // its state's colour, its pill in the state colour; the rest drop out.
    void _on_time_tick();

    // ---- small widgets, returned without a parent ----
    // A small rounded panel of the tag colour: the glyph ("PillIcon"), when
    // given, then the text ("PillText") in the tag colour, right to left.
    QFrame *create_tag_pill(const QString &text, const QColor &tag_colour,
                            const QString &glyph = QString()) const;
    // A dark chip: the packed picture at 18 × 18 (or the glyph when there
    // is none at the path), then the text.
    QFrame *create_resource_token_chip(const QString &picture_path, const QString &text,
                                       const QString &fallback_glyph = QStringLiteral("🪙")) const;
    // The pill's own box for a colour: the colour's quarter as fill, the
    // colour as border. The timer recolours pills with it.
    static StyleBox pill_style(const QColor &colour);

    // The live events keep their dark wood and gold by night: every control
    // of the branch is taken as night already with its day look, so the
    // night pass and the new-control pass leave it alone, and day gives it
    // back unchanged; its scroll bars keep the day's chrome. Called on a
    // screen's branch before it is added.
    void keep_gold_by_night(QWidget *branch) const;

    // ---- the events hub ----
    using OpenEvent = std::function<void(const LiveOpsEvent &event)>;
    using OpenLeaderboard = std::function<void(const QString &event_id)>;
    // The featured banner of the first event in the hub's order, the
    // section header with the count, and one card per event in that order;
    // an empty list gives only the empty-state line.
    void build_event_hub_view(QVBoxLayout *column, const std::vector<LiveOpsEvent> &events,
                              const OpenEvent &open_event, const OpenLeaderboard &open_leaderboard);
    QFrame *_build_featured_hero_banner(const LiveOpsEvent &event, const OpenEvent &open_event,
                                        const OpenLeaderboard &open_leaderboard);
    QFrame *_build_event_hub_card(const LiveOpsEvent &event, const OpenEvent &open_event,
                                  const OpenLeaderboard &open_leaderboard);

    // ---- the daily missions ----
    // (chest id, choice index of "chest3" or none)
    using ChestAction = std::function<void(const QString &chest_id, std::optional<qint64> choice_index)>;
    using SwapAction = std::function<void(const QString &mission_id)>;
    // The chest track, the header with the missions done, and one card per
    // mission; a state never fetched gives only the empty-state line.
    void build_daily_missions_view(QVBoxLayout *column, const DailyMissionsState &state,
                                   const ChestAction &chest_action, const SwapAction &swap_action);
    QFrame *_build_milestone_chest_track(const DailyMissionsState &state, const ChestAction &chest_action);
    QFrame *_build_chest_node_card(const QString &chest_id, qint64 required_score, bool claimable,
                                   bool claimed, const QString &picture_path, const DailyMissionsState &state,
                                   const ChestAction &chest_action);
    QFrame *_build_mission_card(const DailyMission &mission, bool swap_used, const SwapAction &swap_action);
    static QString _get_item_family_label(const QString &family) {
        return DailyMissionsRules::item_family_label(family);
    }
    static DailyMissionsRules::Category _get_mission_category_info(const QString &mission_id,
                                                                   const QString &label) {
        return DailyMissionsRules::mission_category(mission_id, label);
    }

    // ---- the event challenge ----
    using ClaimAll = std::function<void(const QString &event_id, std::optional<qint64> expected_version)>;
    // The one challenge modal over the hub: the event's banner and stage
    // track, and a footer that claims every reached stage or opens the
    // board. It replaces one already open.
    void open_event_challenge_modal(const LiveOpsEvent &event, const ClaimAll &claim_all,
                                    const OpenLeaderboard &open_leaderboard);
    QFrame *_build_event_challenge_hero_banner(const LiveOpsEvent &event);
    QFrame *_build_stepped_milestones_track(const LiveOpsEvent &event);
    QPointer<QWidget> challenge_modal;

    // ---- the event leaderboard ----
    // The one leaderboard modal: the podium and the rows of the entries as
    // given, or the rank rewards of the event, by `active_leaderboard_tab`.
    void open_event_leaderboard_modal(const QString &event_id, const QString &title,
                                      const std::vector<LeaderboardEntry> &entries);
    // Empties the column and fills it for the tab shown.
    void _render_leaderboard_content(QVBoxLayout *content, const std::vector<LeaderboardEntry> &entries,
                                     const LiveOpsEvent &event);
    void _build_ranking_view(QVBoxLayout *column, const std::vector<LeaderboardEntry> &entries,
                             const LiveOpsEvent &event);
    QFrame *_build_top3_podium(const std::vector<LeaderboardEntry> &entries);
    QWidget *_build_podium_pedestal(const LeaderboardEntry &entry, int place, int pedestal_height,
                                    const QColor &accent, const QString &glyph);
    QFrame *_build_leaderboard_row(const LeaderboardEntry &entry);
    void _build_rank_rewards_view(QVBoxLayout *column, const LiveOpsEvent &event);
    QPointer<QWidget> leaderboard_modal;
    // "ranking" or "rewards": the tab the next board opens on, for the run.
    QString active_leaderboard_tab = QStringLiteral("ranking");

  private:
    bool main_is_shown() const;
    // On the main screen's root at `layer`, in the gold look by night too.
    void show_modal(QWidget *modal, int layer);
    // The podium's pedestals' least width on this screen.
    int pedestal_width() const;
    // Gone from the screen at once, freed at the end of the frame.
    static void free_modal(QWidget *modal);
    double system_unix() const;
    bool asset_exists(const QString &asset_path) const;
    void ensure_timer();
    // Sets a look the day way; at night the control is taken back to its
    // day look first and keeps the new look as its night one too.
    void restyle(QWidget *control, const std::function<void()> &change) const;

    MainContext *m_main;
    QPointer<QWidget> m_main_widget;
    LiveOpsServices m_services;
    std::function<qint64()> m_unix_msec;
    QPointer<QTimer> m_timer_node;
    std::vector<TrackedTimeNode> m_tracked_time_nodes;
};
