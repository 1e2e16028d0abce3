#pragma once

#include "online/ApiResult.h"
#include "social/FieldCarry.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

class MainContext;
class QAbstractButton;
class QBoxLayout;
class QPushButton;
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
};
