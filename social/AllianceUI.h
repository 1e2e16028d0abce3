#pragma once

#include "online/ApiResult.h"
#include "social/AllianceViews.h"
#include "social/FieldCarry.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AllianceChatBubble;
class MainContext;
class QAbstractButton;
class QBoxLayout;
class QComboBox;
class QMouseEvent;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
struct AllianceRecord;

// The alliance tab, the page "اتحاد" of the main screen: the discovery page
// (search, join, found) while the player belongs to no alliance, else the
// member page (a header, six sections and the chosen section's body). It
// builds every control in code and rebuilds the whole tab whenever what it
// shows has changed: its change signature, a server refresh that brought a
// different record, or an action's answer.
//
// Signed in, actions are server calls whose answers replace the session's
// alliance record; signed out they run on the local alliances. Actions are
// coroutines that touch controls only through the rebuild after their
// answer, since the controls they started from may be gone by then.
class AllianceUI : public QWidget {
    Q_OBJECT
  public:
    using Json = nlohmann::ordered_json;

    // Seconds between the server refreshes while the tab shows.
    static constexpr double ONLINE_REFRESH_PERIOD = 8.0;
    // A tab narrower than this lays its rows out for a phone.
    static constexpr int COMPACT_WIDTH = 640;
    // Lists scroll once a drag has gone this far, so presses on rows still count.
    static constexpr int LIST_DEAD_ZONE = 8;

    explicit AllianceUI(MainContext &context, QWidget *parent = nullptr);
    ~AllianceUI() override;

    // ---- the tab's state, kept across rebuilds, never saved ----
    QString search_query;
    QString current_section = QStringLiteral("overview");
    QString last_signature;
    bool initialized = false;
    // The last status; never cleared, only replaced.
    QString feedback_text;
    bool feedback_success = false;
    bool creation_expanded = false;
    double online_refresh_elapsed = 0.0;
    bool online_refreshing = false;
    int _alliance_rank = -1;
    QString _alliance_rank_for_id;
    QString _expanded_member_id;
    Json active_alliance_reply_target = Json::object();
    bool flag_picker_open = false;

    // ---- the frame ----
    // Start-up, at the end of the frame that made the tab: once a game
    // state exists (signed in, after the player's alliance and the alliance
    // list have been fetched) the tab is built.
    QCoro::Task<> _initialize();
    // The main screen's frame step: the 8-second server refresh and the
    // signature check, while the tab is the page shown.
    void _process(double delta);
    // Fetches the player's alliance and rebuilds when its record changed.
    QCoro::Task<> _refresh_online_alliance();
    QString _get_signature() const;
    // Rebuilds the whole tab: the discovery page or the member page.
    void _refresh();
    void _switch_section(const QString &section);

    // ---- results ----
    // The status line (green after a success, red after a failure), kept
    // until the next status; also written to the console.
    void _show_status(const QString &text, bool success);
    // An answer that returns the alliance: its record replaces the session's
    // and the success text is reported, or the error; then the tab rebuilds.
    void _apply_alliance_response(const ApiResult &answer, const QString &success_text);
    // A yes/no question over the tab; `on_yes` runs after it has closed. A
    // rebuild drops it unanswered.
    void _show_confirm_dialog(const QString &question, std::function<void()> on_yes);

    // ---- profiles ----
    void _open_member_profile(const QString &player_id);
    void _open_player_profile_by_name(const QString &player_name);

    // ---- the discovery page ----
    void _toggle_creation_form();
    void _populate_search_results(QBoxLayout *list);
    // Runs the search for the text (trimmed) and rebuilds.
    QCoro::Task<> _run_search(QString text);
    QCoro::Task<> _join_alliance(QString alliance_id);
    // The founding form's values: name and tag as typed, the policy's index.
    QCoro::Task<> _create_alliance(QString alliance_name, QString alliance_tag, int policy_index);

    // ---- the member page's sections (each builds into the section body) ----
    // The record is the server's signed in, the local one's JSON form signed out.
    void _build_overview_section(const Json &alliance);
    QWidget *_overview_stat_row(const QString &label_text, const QString &value_text);
    // Signed in, until the alliance's rank has been found: asks the alliance
    // ranking's first 100 and rebuilds when the overview still shows.
    QCoro::Task<> _maybe_fetch_alliance_rank(QString alliance_id);
    QCoro::Task<> _leave_alliance();
    // What the leader's emblem press opens: the tab's own picker, unless
    // something else is put in its place.
    std::function<void(const Json &alliance)> open_emblem_picker;

    void _build_members_section(const Json &alliance);
    QWidget *_build_member_entry(const AllianceViews::Member &member, int viewer_rank);
    QWidget *_build_member_action_row(const AllianceViews::Member &member, int viewer_rank);
    void _toggle_member_expanded(const QString &member_id);
    void _confirm_promote_member(const QString &member_id, const QString &member_role,
                                 const QString &member_name);
    void _confirm_kick_member(const QString &member_id, const QString &member_name);
    // An officer or a deputy receives the leadership, anybody else the role "officer".
    QCoro::Task<> _promote_member(QString member_id, QString member_role);
    QCoro::Task<> _kick_member(QString member_id);
    QCoro::Task<> _transfer_leadership(QString member_id);
    QCoro::Task<> _change_member_role(QString member_id, QString role);
    // The caller passes the clock, so the text depends on nothing else.
    static QString _format_last_seen(qint64 last_seen_unix, qint64 now_unix);

    void _build_requests_section(const Json &alliance);
    QCoro::Task<> _handle_request(QString applicant_id, bool accept);

    void _build_support_section(const Json &alliance);
    static QString _support_state_name(const QString &state);
    QCoro::Task<> _recall_support(QString contingent_id);

    void _build_management_section(const Json &alliance);
    QLabel *_management_section_title(const QString &text);
    QLabel *_management_field_label(const QString &text);
    QWidget *_build_branch_card(const Json &alliance);
    // The leader sends the description and the policy too; the texts go
    // as typed, at most 500 characters each.
    void _save_alliance_settings(QLineEdit *description, QLineEdit *announcement, QComboBox *policy,
                                 const QString &viewer_role);
    QCoro::Task<> _send_alliance_settings(std::optional<QString> description,
                                          std::optional<QString> join_policy, QString announcement);
    void _request_branch(QComboBox *parent_choice, QSpinBox *number);
    QCoro::Task<> _send_branch_request(QString parent_id, qint64 number);
    QCoro::Task<> _handle_branch(QString request_id, bool accept);

    // ---- the emblem picker ----
    // A layer over the whole main screen, not the tab's: the tab's rebuilds
    // leave it standing, and while it stands the tab's frame work stops.
    void _open_flag_picker_dialog(const Json &alliance);
    // The new emblem shows at once; signed in the server hears of it after.
    QCoro::Task<> _select_alliance_emblem(Json alliance, QString file_name);
    QWidget *flag_picker() const;

    // ---- the chat ----
    void _build_chat_section(const Json &alliance);
    QWidget *_build_alliance_chat_row(const AllianceViews::ChatMessage &message, bool own,
                                      int bubble_max_width);
    QWidget *_build_alliance_chat_date_divider(const QString &date);
    // A frame later, once the list has its height.
    void _scroll_chat_to_bottom(QScrollArea *list);
    // Every frame while the chat shows: the day of the topmost message seen.
    void _update_alliance_chat_date_header();
    void _jump_to_alliance_chat_message(const QString &message_id);
    void _flash_alliance_chat_bubble(QWidget *row);
    // A bubble's presses, moves and releases, for its long press.
    void _on_alliance_bubble_input(QMouseEvent *event, AllianceChatBubble *bubble);
    void _await_alliance_bubble_long_press(QWidget *bubble, const AllianceViews::ChatMessage &message);
    void _show_alliance_chat_message_menu(QWidget *bubble, const AllianceViews::ChatMessage &message);
    void _reply_to_alliance_chat_message(const AllianceViews::ChatMessage &message);
    void _cancel_alliance_chat_reply();
    QWidget *_build_alliance_chat_reply_bar();
    void _update_alliance_chat_reply_bar();
    QWidget *_build_alliance_chat_send_bar();
    void _send_message(QLineEdit *input);
    QCoro::Task<> _post_alliance_message(QString text, QString reply_to_id);

    // ---- the look ----
    QString _alliance_emblem_path(const QString &emblem);
    static QString _role_name(const QString &role);
    enum class ButtonLook { plain, toggle, destructive };
    static void _style_panel(QWidget *panel);
    // A text field or a choice: light parchment, gold-edged while focused.
    static void _style_field(QWidget *field);
    static void _style_button(QAbstractButton *button, ButtonLook look = ButtonLook::plain);
    QLabel *_title(const QString &text);
    QLabel *_message(const QString &text);

    // ---- the current build (replaced at every rebuild) ----
    QWidget *page_root() const { return m_page_root; }
    QWidget *section_body() const { return m_section_body; }
    QLineEdit *search_field() const { return m_search_field; }
    QLabel *status_line() const { return m_status_line; }
    bool compact() const { return m_compact; }
    QLabel *chat_date_header() const { return m_chat_date_header; }
    QScrollArea *chat_list() const { return m_chat_list; }
    QWidget *chat_reply_bar() const { return m_chat_reply_bar; }
    QLineEdit *chat_input() const { return m_chat_input; }
    QMenu *chat_menu() const { return m_chat_menu; }

    // Node names of the fields a rebuild carries over.
    static constexpr const char *SEARCH_FIELD = "AllianceSearchField";
    static constexpr const char *NAME_FIELD = "AllianceNameField";
    static constexpr const char *TAG_FIELD = "AllianceTagField";
    static constexpr const char *POLICY_CHOICE = "AlliancePolicyChoice";

  signals:
    // A player record for the profile modal.
    void player_profile_requested(const nlohmann::ordered_json &player_data);
    // An alliance record or a listed alliance for the profile modal.
    void alliance_profile_requested(const nlohmann::ordered_json &alliance_data);

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    bool _is_page_shown() const;
    // Where the main screen's floating events button lies over the tab, the
    // page's first block leaves it room: a margin on its right and a height
    // down to the button's lower edge.
    void _keep_clear_of_floating(QWidget *top_block, int page_edge) const;
    // The room the events button takes at the tab's top right: the width
    // from the tab's right edge and the height from its top (empty when it
    // is elsewhere).
    QSize _floating_room() const;
    // What the page's layout was fitted to: the phone width and the room
    // the floating controls take. A resize that changes it lays out anew.
    QString _layout_signature() const;
    // The room round a page: its edge, and on the left the activity
    // drawer's tab where that stands over the tab and there is room.
    QMargins _page_margins() const;
    // Where the activity drawer's tab stands over the tab (empty elsewhere).
    QRect _drawer_handle() const;
    // The page and section the current build shows, for the field carry.
    QString _page_key(bool member_page) const;
    // The alliance shown: signed in a typed copy of the session's record,
    // signed out the local one; null without an alliance.
    std::shared_ptr<AllianceRecord> _shown_alliance() const;
    // The alliance as a record for the profile modal.
    Json _alliance_payload(const AllianceRecord &alliance) const;
    // Signed in, an answer's alliance: stored when it is a record of the
    // current session, else a refresh fetches it.
    void _take_answer_alliance(const ApiResult &answer);

    // The two pages, built into the new root by the rebuild.
    void _build_member_page(const AllianceRecord &alliance);
    void _build_discovery_page();
    // The member page's parts (AllianceMemberPage.cpp).
    QWidget *_build_member_header(const AllianceRecord &alliance);
    QWidget *_build_section_menu();
    void _build_section_body(const AllianceRecord &alliance);
    // The discovery page's parts (AllianceDiscovery.cpp).
    // The founding toggle's line; on a phone the search button joins it.
    QWidget *_build_creation_toggle_row(QPushButton *search_button);
    QWidget *_build_search_row(QPushButton *&search_button);
    QWidget *_build_result_row(const std::shared_ptr<AllianceRecord> &alliance);
    QWidget *_build_creation_form();
    void _paint_status_line();
    // A status colour on a label, by day or by night.
    void _set_status_colour(QLabel *label, bool success);

    MainContext &m_context;
    FieldCarry m_fields;
    QString m_built_page_key;
    QString m_built_layout;
    bool m_compact = false;
    QBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_page_root;
    QPointer<QWidget> m_section_body;
    QPointer<QLineEdit> m_search_field;
    QPointer<QLabel> m_status_line;
    // The chat's controls of the current build.
    struct ChatRow {
        QPointer<QWidget> row;
        QString date_key;
    };
    std::vector<ChatRow> m_chat_rows;
    QPointer<QLabel> m_chat_date_header;
    QPointer<QScrollArea> m_chat_list;
    QPointer<QWidget> m_chat_reply_bar;
    QPointer<QLabel> m_chat_reply_title;
    QPointer<QLabel> m_chat_reply_snippet;
    QPointer<QLineEdit> m_chat_input;
    QPointer<QMenu> m_chat_menu;
    QPointer<QWidget> m_flag_picker;
};
