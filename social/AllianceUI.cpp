// The alliance tab's frame: start-up, the server refresh, the change
// signature and the rebuild, the status, the answers that return the
// alliance and the profile requests.
#include "social/AllianceUI.h"

#include "kit/MainContext.h"
#include "kit/RetiredControls.h"
#include "kit/TabContainer.h"
#include "online/OnlineClient.h"
#include "social/AllianceRules.h"
#include "state/GameManager.h"
#include "state/codec/WorldCodecs.h"
#include "state/core/ServerFields.h"

#include <QAbstractButton>
#include <QDebug>
#include <QMenu>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Without a game state start-up is tried again a frame later.
constexpr int STARTUP_RETRY_MSEC = 16;
// Between the floating controls and the page beside them.
constexpr int FLOATING_GAP = 6;
// The room round a page, on a desktop and on a phone.
constexpr int EDGE = 12;
constexpr int COMPACT_EDGE = 6;

std::string text_form(const nlohmann::ordered_json &record) {
    return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

AllianceUI::AllianceUI(MainContext &context, QWidget *parent) : QWidget(parent), m_context(context) {
    // The page fits itself to the room it gets; it never holds the window
    // wider or taller than the screen it is on.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    open_emblem_picker = [this](const Json &alliance) { _open_flag_picker_dialog(alliance); };
    QTimer::singleShot(0, this, [this] { _initialize(); });
}

AllianceUI::~AllianceUI() = default;

QCoro::Task<> AllianceUI::_initialize() {
    QPointer<AllianceUI> self(this);
    if (initialized || !parentWidget())
        co_return;
    if (!m_context.game_manager().state) {
        QTimer::singleShot(STARTUP_RETRY_MSEC, this, [this] { _initialize(); });
        co_return;
    }
    if (m_context.is_authenticated()) {
        // Failures stay silent: the records stay as they were.
        OnlineClient &client = m_context.online_client();
        co_await client.fetch_alliance();
        if (!self || !self->parentWidget())
            co_return;
        co_await client.fetch_alliances(QString());
        if (!self || !self->parentWidget() || initialized)
            co_return;
    }
    initialized = true;
    _refresh();
}

bool AllianceUI::_is_page_shown() const {
    return m_context.main_tabs && m_context.main_tabs->currentWidget() == this;
}

QMargins AllianceUI::_page_margins() const {
    const int edge = m_compact ? COMPACT_EDGE : EDGE;
    QMargins margins(edge, edge, edge, edge);
    // The activity drawer's tab stands on the screen's left edge over every
    // page. Where there is room the page keeps clear of it; on a phone only
    // the scrolling lists pass beneath it.
    if (m_compact)
        return margins;
    if (const QRect handle = _drawer_handle(); !handle.isEmpty())
        margins.setLeft(std::max(edge, handle.right() + 1 + FLOATING_GAP));
    return margins;
}

QRect AllianceUI::_drawer_handle() const {
    const QWidget *root = m_context.screen_root();
    const QWidget *toggle =
        root ? root->findChild<QWidget *>(QStringLiteral("VillageActivityDrawerToggle")) : nullptr;
    if (!toggle || toggle->isHidden() || toggle->window() != window())
        return {};
    const QRect handle(mapFrom(window(), toggle->mapTo(window(), QPoint(0, 0))), toggle->size());
    return handle.intersects(rect()) ? handle : QRect();
}

QSize AllianceUI::_floating_room() const {
    const QAbstractButton *events = m_context.header.events_button.data();
    if (!events || events->window() != window())
        return {};
    const QRect button(mapFrom(window(), events->mapTo(window(), QPoint(0, 0))), events->size());
    if (!button.intersects(rect()))
        return {};
    return {std::max(0, width() - button.left() + FLOATING_GAP), std::max(0, button.bottom() + FLOATING_GAP)};
}

void AllianceUI::_keep_clear_of_floating(QWidget *top_block, int page_edge) const {
    const QSize room = _floating_room();
    if (!top_block || room.isEmpty())
        return;
    // Beside the button and down to its lower edge; below it the page has
    // its whole width.
    top_block->setContentsMargins(0, 0, room.width(), 0);
    top_block->setMinimumHeight(std::max(0, room.height() - page_edge));
}

QString AllianceUI::_layout_signature() const {
    const QMargins margins = _page_margins();
    const QSize room = _floating_room();
    return QStringLiteral("%1|%2|%3|%4")
        .arg(width() < COMPACT_WIDTH)
        .arg(margins.left())
        .arg(room.width())
        .arg(room.height());
}

void AllianceUI::_process(double delta) {
    if (!initialized || !_is_page_shown() || !m_context.game_manager().state)
        return;
    // The emblem picker holds everything still, the refresh count too.
    if (flag_picker_open)
        return;
    _update_alliance_chat_date_header();
    if (m_context.is_authenticated()) {
        // The count goes on while a refresh runs: one that took longer than
        // the period is followed at once.
        online_refresh_elapsed += delta;
        if (online_refresh_elapsed >= ONLINE_REFRESH_PERIOD && !online_refreshing) {
            online_refresh_elapsed = 0.0;
            _refresh_online_alliance();
        }
    }
    if (_get_signature() != last_signature)
        _refresh();
}

QCoro::Task<> AllianceUI::_refresh_online_alliance() {
    QPointer<AllianceUI> self(this);
    OnlineClient &client = m_context.online_client();
    online_refreshing = true;
    const std::string before = text_form(client.alliance_state());
    co_await client.fetch_alliance();
    if (!self)
        co_return;
    online_refreshing = false;
    // An unchanged answer costs no rebuild; a failed one changed nothing.
    if (text_form(client.alliance_state()) != before)
        _refresh();
}

QString AllianceUI::_get_signature() const {
    GameManager &gm = m_context.game_manager();
    const int embassy = gm.embassy_level();
    const QString alliance_id = gm.state ? gm.state->village.alliance_id : QString();
    if (m_context.is_authenticated())
        return AllianceRules::signature(embassy, alliance_id, m_context.online_client().alliance_state());
    return AllianceRules::signature(embassy, alliance_id, gm.get_player_alliance().get());
}

std::shared_ptr<AllianceRecord> AllianceUI::_shown_alliance() const {
    return m_context.game_manager().get_player_alliance();
}

QString AllianceUI::_page_key(bool member_page) const {
    return member_page ? QStringLiteral("member/") + AllianceRules::shown_section(current_section)
                       : QStringLiteral("discovery");
}

void AllianceUI::_refresh() {
    if (!initialized)
        return;
    m_compact = width() < COMPACT_WIDTH;
    // What the player was typing survives the rebuild of the same page.
    m_fields.capture(this, m_built_page_key);
    // The old build goes whole: an open question or menu with it, unanswered.
    retire_child_controls(this);
    m_section_body = nullptr;
    m_search_field = nullptr;
    m_status_line = nullptr;
    // The chat's controls go with the build, an open menu unanswered.
    if (m_chat_menu)
        m_chat_menu->deleteLater();
    m_chat_menu = nullptr;
    m_chat_rows.clear();
    m_chat_date_header = nullptr;
    m_chat_list = nullptr;
    m_chat_reply_bar = nullptr;
    m_chat_reply_title = nullptr;
    m_chat_reply_snippet = nullptr;
    m_chat_input = nullptr;
    m_page_root = new QWidget(this);
    m_page_root->setObjectName(QStringLiteral("AllianceRoot"));
    m_layout->addWidget(m_page_root);

    const std::shared_ptr<AllianceRecord> alliance = _shown_alliance();
    if (alliance)
        _build_member_page(*alliance);
    else
        _build_discovery_page();
    m_built_page_key = _page_key(alliance != nullptr);
    m_fields.restore(this, m_built_page_key);
    m_page_root->show();
    m_built_layout = _layout_signature();
    last_signature = _get_signature();
}

void AllianceUI::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Crossing the phone width, or the floating controls standing elsewhere
    // over the tab, lays the page out anew; what was typed stays.
    if (initialized && m_page_root && _layout_signature() != m_built_layout)
        _refresh();
}

void AllianceUI::_switch_section(const QString &section) {
    current_section = section;
    _refresh();
}

void AllianceUI::_show_status(const QString &text, bool success) {
    qInfo().noquote() << text;
    feedback_text = text;
    feedback_success = success;
    if (m_status_line)
        _paint_status_line();
}

void AllianceUI::_take_answer_alliance(const ApiResult &answer) {
    OnlineClient &client = m_context.online_client();
    const Json &alliance = answer.object_at("alliance");
    if (client.is_current_session(answer) && !alliance.empty()) {
        client.set_alliance_state(alliance);
        return;
    }
    // A success without the record keeps the one shown (the player is still
    // where he was) and asks the server for the new one.
    if (m_context.is_authenticated())
        _refresh_online_alliance();
}

void AllianceUI::_apply_alliance_response(const ApiResult &answer, const QString &success_text) {
    if (answer.ok) {
        _take_answer_alliance(answer);
        _show_status(success_text, true);
    } else {
        _show_status(answer.error.isEmpty() ? QStringLiteral("عملیات اتحاد انجام نشد.") : answer.error,
                     false);
    }
    _refresh();
}

AllianceUI::Json AllianceUI::_alliance_payload(const AllianceRecord &alliance) const {
    if (m_context.is_authenticated()) {
        OnlineClient &client = m_context.online_client();
        const Json &state = client.alliance_state();
        if (ServerFields::text(state, "id").value_or(QString()) == alliance.id)
            return state;
        // A listed alliance: its row as the server sent it.
        const Json &rows = client.alliance_search_results();
        if (rows.is_array()) {
            for (const Json &row : rows) {
                if (row.is_object() && ServerFields::text(row, "id").value_or(QString()) == alliance.id)
                    return row;
            }
        }
    }
    return Json(alliance);
}

void AllianceUI::_open_member_profile(const QString &player_id) {
    if (m_context.is_authenticated()) {
        const Json &state = m_context.online_client().alliance_state();
        for (const Json &member : ServerFields::list(state, "members")) {
            if (!member.is_object() || ServerFields::text(member, "id").value_or(QString()) != player_id)
                continue;
            Json player = member;
            const Json position = member.contains("position") ? member["position"] : Json::object();
            player["pos"] = Json{{"x", ServerFields::whole(position, "x").value_or(0)},
                                 {"y", ServerFields::whole(position, "y").value_or(0)}};
            player["alliance_id"] = ServerFields::text(state, "id").value_or(QString()).toStdString();
            player["alliance_name"] = ServerFields::text(state, "name").value_or(QString()).toStdString();
            emit player_profile_requested(player);
            return;
        }
    }
    if (const std::optional<PlayerProfile> profile = m_context.game_manager().get_player_profile(player_id))
        emit player_profile_requested(Json(*profile));
}

void AllianceUI::_open_player_profile_by_name(const QString &player_name) {
    if (m_context.is_authenticated()) {
        const Json &state = m_context.online_client().alliance_state();
        for (const Json &member : ServerFields::list(state, "members")) {
            if (member.is_object() && ServerFields::text(member, "name").value_or(QString()) == player_name) {
                _open_member_profile(ServerFields::text(member, "id").value_or(QString()));
                return;
            }
        }
    }
    if (const std::optional<PlayerProfile> profile =
            m_context.game_manager().get_player_profile_by_name(player_name))
        emit player_profile_requested(Json(*profile));
}

QString AllianceUI::_alliance_emblem_path(const QString &emblem) {
    return AllianceRules::emblem_path(emblem,
                                      [this](const QString &path) { return m_context.asset_exists(path); });
}

QString AllianceUI::_role_name(const QString &role) {
    return AllianceRules::role_name(role);
}
