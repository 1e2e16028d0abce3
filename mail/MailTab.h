#pragma once

#include <QMap>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <qcorotask.h>

#include <functional>
#include <vector>

class CountBadge;
class MainContext;
class QAbstractButton;
class QEvent;
class QPushButton;
class QScrollArea;
class QWidget;
class ReportCard;
struct BattleReport;
struct ReportUnitRow;
class QColor;

// The mail page: its two modes (battle reports and direct chat), the body
// they draw into, redrawn when what it shows changes, the unread badges on
// the page's navigation button and on both mode buttons with the signed-in
// poll behind them, and the report list of the reports mode.
class MailTab : public QObject {
    Q_OBJECT
  public:
    MailTab(MainContext &context, QObject *parent = nullptr);

    // ---- the page ----
    // Builds the page into the context's mail view and draws the body.
    void _build_mail_ui();
    // "reports" or "chat"; the mode shown again closes an open conversation.
    void _switch_mail_mode(const QString &mode);
    void _update_mail_mode_buttons_style();
    // Draws the body now.
    void _refresh_mail_ui();
    // Draws the body when its signature changed; every frame while the page shows.
    void _refresh_mail_ui_if_needed();

    // ---- the unread badges ----
    // A hidden badge over the button's top right corner.
    static CountBadge *_create_small_count_badge(QWidget *parent);
    void _create_mail_unread_badge(QAbstractButton *mail_button);
    void _update_mail_unread_badge();
    void _set_count_badge(CountBadge *badge, qint64 count);
    // Signed in, the poll's counter for one frame; starts a poll when due.
    void _process_unread_poll(double delta);
    QCoro::Task<void> _poll_online_unread();
    // Marks the report read on the server and takes the counts it answers.
    QCoro::Task<void> _mark_online_report_read(QString report_id);

    // ---- the report list ----
    void _build_battle_reports();
    bool _on_battle_report_card_input(QEvent *event, ReportCard *card);
    void _open_report_target_profile(ReportCard *card);
    void _clear_report_card_suppression(ReportCard *card);
    // The record a card shows: by its id, by its place when it has none;
    // null when the list no longer holds it.
    BattleReport *report_of_card(const ReportCard *card);
    // Marks the card's report read (locally, and on the server signed in)
    // and opens its details.
    void _open_battle_report(ReportCard *card);
    // A player's profile known by id alone: the server's record signed in,
    // else the local one; nothing when neither is there.
    QCoro::Task<void> _open_player_profile_by_id(QString player_id);

    // ---- a report's own page (the record is the state's own) ----
    // Marks it read, tells the server without waiting for it, and draws the
    // page of its kind in place of the body.
    void _show_battle_report_details(BattleReport &report);
    void _add_battle_report_summary(const BattleReport &report);
    void _add_battle_force_tables(const BattleReport &report);
    // One side's force table; `players_side` decides what its commander
    // column can tell.
    void _add_report_units_table(const std::vector<ReportUnitRow> &rows, bool has_commander,
                                 const BattleReport &report, bool players_side);
    QWidget *_create_report_side_name(const QString &player_name, const QString &role_text,
                                      const QColor &side_colour, const QString &player_id, qint64 xp,
                                      double nominal_power_lost);
    QCoro::Task<void> _open_battle_side_profile(QString player_id, QString player_name);
    void _add_battle_summary_row(QWidget *container, const QString &row_title, qint64 defender_value,
                                 qint64 attacker_value);
    // Any kind but a battle and a spy mission.
    void _add_other_kind_report(const BattleReport &report);
    void _show_spy_report_details(const BattleReport &report);
    void _add_battle_report_loot(QWidget *container, const BattleReport &report);
    void _add_rebel_battle_report_rewards(QWidget *container, const BattleReport &report);

    // ---- filled by the screens that arrive later ----
    struct Hooks {
        // The chat mode's body: the conversation list or one conversation.
        std::function<void(QWidget *body)> build_chat_body;
        // Signed in, the conversation list from the server (the mode switch waits for it).
        std::function<QCoro::Task<void>()> load_online_conversations;
    } hooks;

    // ---- the members the page keeps ----
    QWidget *mail_body() const;
    QScrollArea *mail_scroll() const;
    QMap<QString, QPointer<QPushButton>> mail_mode_buttons;
    QPointer<CountBadge> mail_unread_badge;
    QPointer<CountBadge> mail_reports_unread_badge;
    QPointer<CountBadge> mail_chat_unread_badge;
    qint64 last_unread_mail_count = -1;
    // How many times the body was drawn, for tests and benchmarks.
    int body_draws() const { return m_body_draws; }

  signals:
    // A report's page was drawn (its id, "" for none).
    void report_details_shown(const QString &report_id);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // The largest text size up to the look's own that fits each mode
    // button's title on its one line.
    void _fit_mode_button_fonts();
    // The header keeps clear of the floating events button, beside it; on a
    // phone the two modes stand one above the other there.
    void _keep_header_clear();
    // The body keeps clear of the activity drawer's tab on the left edge
    // where the page has width to spare (on a phone the lists pass beneath
    // it, as the other pages' lists do), and its lists of the events button.
    void _keep_body_clear();
    QCoro::Task<void> _switch_to_chat_online();
    void _add_report_card(const BattleReport &report, int index);

    MainContext &m_context;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_drawer_toggle;
    QMargins m_header_room;
    bool m_header_stacked = false;
    // The look the mode buttons and the body were made in.
    bool m_drawn_night = false;
    int m_body_draws = 0;
};
