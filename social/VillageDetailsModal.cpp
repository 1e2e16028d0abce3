/*
 * Builds one dimmed overlay panel and refills its single list with a player's details, an
 * alliance's profile or an alliance's members. The three views follow the same course: begin_view
 * makes the panel if needed, sets the heading and empties the list, the view adds its rows, and
 * show_modal ends the list, styles it and brings it up. Buttons keep their own copies of the
 * records they need, since the view that made them has returned by the time they are pressed.
 * Actions that lead to the chat, the map or the dispatch hide the modal first, then go out through
 * the hooks or the calls given at construction.
 */
#include "social/VillageDetailsModal.h"

#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/ModalBackdrop.h"
#include "kit/PictureCache.h"
#include "kit/ProfileRows.h"
#include "kit/RetiredControls.h"
#include "kit/TabContainer.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "online/OnlineClient.h"
#include "social/AllianceRules.h"
#include "social/ProfileRecords.h"
#include "state/GameManager.h"
#include "state/codec/WorldCodecs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;

const QColor DIM = Theme::rgb(0.0, 0.0, 0.0, 0.72);
// Counted for one side; place_centred is given twice this, 70 by 70.
constexpr int PANEL_INSET = 35;
constexpr int FLAG_SIZE = 90;
// An index into main_tabs, so it has to change whenever the order of the tabs there does.
constexpr int WORLD_MAP_TAB = 1;

// The text is set as plain, so a name holding markup is shown as it was typed. The label has no
// parent until a layout takes it, so each caller must add it to one.
QLabel *centred_label(const QString &text, int size) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    Typography::set_text_size(label, size);
    Theme::set_text_colour(label, Theme::Role::text_dark_brown);
    return label;
}

// Compared with the width of the whole screen root, not of the panel: 639 counts as a phone, 640
// does not.
constexpr int PHONE_WIDTH = 640;
constexpr int PHONE_VALUE_WIDTH = 90;

// Empty while signed out, and the online account is not read at all then.
QString account_id(MainContext &main) {
    if (!main.is_authenticated())
        return QString();
    return ProfileRecords::text_of(main.online_client().account(), "id");
}

} // namespace

// The calls are moved in and may hold empty functions, so each one is tested where it is used.
// This object is only the controller: the widgets hang from the screen's overlay, and it reaches
// them through guarded pointers that turn null if they are destroyed.
VillageDetailsModal::VillageDetailsModal(MainContext &main, Calls calls, QObject *parent)
    : QObject(parent), m_main(main), m_calls(std::move(calls)) {
    setObjectName(QStringLiteral("VillageDetailsModalController"));
}

// The hooks capture this object by pointer, so it has to outlive every call made through them.
void VillageDetailsModal::attach_hooks() {
    m_main.hooks.show_village_details = [this](const Json &record) { show_village_details(record); };
    m_main.hooks.village_details_visible = [this] { return is_visible(); };
    // Hiding leaves m_shown_player_id as it was, so the visibility test is what keeps a closed
    // modal from still naming its last player. An alliance or members view gives an empty id as
    // well, because begin_view cleared it.
    m_main.hooks.village_details_player_id = [this] { return is_visible() ? m_shown_player_id : QString(); };
    m_main.hooks.show_alliance_profile = [this](const Json &alliance) { show_alliance_profile(alliance); };
    // Bare coordinates are wrapped into the shape of a record, so they share the path of the map
    // button: 12 and 7 become {"pos": {"x": 12, "y": 7}}.
    m_main.hooks.show_village_on_world_map = [this](int x, int y) {
        _show_village_on_world_map(Json{{"pos", Json{{"x", x}, {"y", y}}}});
    };
}

// Asks whether the backdrop itself was hidden, not whether it can be seen, so it still answers
// true while a widget above it is not shown.
bool VillageDetailsModal::is_visible() const {
    const QPointer<QWidget> &modal = m_main.modals.village_details_modal;
    return modal && !modal->isHidden();
}

// The widgets and their contents stay; they are emptied when the next view begins. Before the
// first view there is no modal, and this does nothing.
void VillageDetailsModal::hide() {
    if (QWidget *modal = m_main.modals.village_details_modal)
        modal->hide();
}

// Runs at the start of each view but builds only once. Both pointers are tested, so if the overlay
// was destroyed in between, the next view builds a fresh one instead of writing into a null
// heading or list.
void VillageDetailsModal::_create_village_details_modal() {
    if (m_main.modals.village_details_modal && m_content)
        return;
    // ModalBackdrop takes every press itself, so a press beside the panel
    // neither reaches the screen below nor closes the modal.
    auto *backdrop = new ModalBackdrop(m_main.screen_root(), DIM);
    backdrop->setObjectName(QStringLiteral("VillageDetailsModal"));
    auto *panel = new QFrame(backdrop);
    panel->setObjectName(QStringLiteral("Panel"));
    MainContext::_apply_gold_panel_theme(panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);

    auto *top = new QWidget;
    auto *top_row = new QHBoxLayout(top);
    top_row->setDirection(QBoxLayout::RightToLeft);
    top_row->setContentsMargins(0, 0, 0, 0);
    auto *close = new QPushButton(QStringLiteral("بستن"));
    close->setObjectName(QStringLiteral("VillageDetailsClose"));
    close->setMinimumSize(90, 42);
    MainContext::_apply_gold_button_theme(close);
    connect(close, &QPushButton::clicked, this, &VillageDetailsModal::hide);
    top_row->addWidget(close);
    auto *heading = new QLabel;
    heading->setObjectName(QStringLiteral("VillageDetailsHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Typography::set_text_size(heading, 29);
    Theme::set_text_colour(heading, Theme::Role::text_dark_brown);
    m_main._apply_heading_font(heading);
    top_row->addWidget(heading, 1);
    column->addWidget(top);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("VillageDetailsContent"));
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    // The stretch of 1 gives the list all the height that the heading row leaves, and longer
    // content scrolls inside it.
    column->addWidget(MobileScroll::new_see_through_list(content, QStringLiteral("VillageDetailsScroll"), 12),
                      1);

    // QWIDGETSIZE_MAX is Qt's value for no limit, so the first size sets no bound of its own.
    backdrop->place_centred(panel, QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                            QSize(2 * PANEL_INSET, 2 * PANEL_INSET));
    m_main.add_overlay(backdrop, LayerHost::VILLAGE_DETAILS);
    // Kept hidden until show_modal, so the first view is filled out of sight and is_visible does
    // not answer true too early.
    backdrop->hide();
    m_main.modals.village_details_modal = backdrop;
    m_heading = heading;
    m_content = content;
}

// Has to come first in a view: before it m_heading and m_content may be null, and anything added
// earlier would be cleared away with the old rows. It also forgets the shown player, so a view
// about a player must set the id afterwards.
void VillageDetailsModal::begin_view(const QString &heading) {
    _create_village_details_modal();
    m_heading->setText(heading);
    // A view can be started by a button of this very list, as the members button and the way back
    // do. This then runs inside that button's clicked signal, with the alliance record still
    // referring to the copy in its handler, so deleting the children outright here would pull both
    // away while in use.
    retire_child_controls(m_content);
    // The closing stretch of the view before goes with it.
    QLayout *list = m_content->layout();
    // Walked from the end because takeAt shifts the later items down by one. It also hands over
    // ownership, hence the delete. Only spacers are taken here; the widgets are the business of
    // the call above.
    for (int i = list->count() - 1; i >= 0; --i)
        if (list->itemAt(i)->spacerItem())
            delete list->takeAt(i);
    m_shown_player_id.clear();
}

void VillageDetailsModal::show_modal() {
    QWidget *modal = m_main.modals.village_details_modal;
    // A stretch, not the layout's own top alignment, holds a short view at
    // the top: an aligned layout takes its size hint's height, which squeezes
    // wrapped texts below what their width needs.
    static_cast<QBoxLayout *>(m_content->layout())->addStretch(1);
    // Both passes are given the whole modal, so they come after the view has added its last row; a
    // row added later would miss them.
    m_main._apply_typography_to_branch(modal);
    if (m_main.night_theme_active)
        MainContext::_apply_night_theme_to_branch(modal, true);
    modal->show();
    // In front of its own layer only: a message shown over it stays on top.
    modal->raise();
    m_main.layers().restack();
}

// A text_size of 0 leaves the button's own font size alone. The handler is connected with this
// object as context, so Qt drops it, along with everything it captured by value, when either the
// button or this object is destroyed.
QWidget *VillageDetailsModal::gold_button(const QString &text, int least_height, int text_size,
                                          const char *name, std::function<void()> on_press) {
    auto *button = new QPushButton(text);
    button->setObjectName(QLatin1StringView(name));
    button->setMinimumHeight(least_height);
    if (text_size > 0)
        Typography::set_text_size(button, text_size);
    MainContext::_apply_gold_button_theme(button);
    connect(button, &QPushButton::clicked, this, std::move(on_press));
    return button;
}

// Finds the two labels by their object names, so those must stay in step with what
// _create_profile_stat_row sets. Without a screen root, or on a wide screen, the row is returned
// as it was made.
QWidget *VillageDetailsModal::stat_row(const QString &name, const QString &value) {
    QWidget *row = _create_profile_stat_row(name, value);
    // The rows' wide value column would squeeze the names into one another
    // on a phone's panel; there the values take the room they need.
    QWidget *root = m_main.screen_root();
    if (root && root->width() < PHONE_WIDTH)
        if (auto *shown = row->findChild<QLabel *>(QStringLiteral("ProfileStatValue"))) {
            shown->setMinimumWidth(PHONE_VALUE_WIDTH);
            // A long name or value takes a second line rather than losing its end.
            shown->setWordWrap(true);
            if (auto *label = row->findChild<QLabel *>(QStringLiteral("ProfileStatName")))
                label->setWordWrap(true);
        }
    return row;
}

void VillageDetailsModal::show_village_details(const Json &record) {
    begin_view(QStringLiteral("پروفایل بازیکن"));
    // Set after begin_view, which clears it, and read from the record as it came rather than from
    // the normalized details.
    m_shown_player_id = ProfileRecords::text_of(record, "id");
    const ProfileRecords::VillageDetails details =
        ProfileRecords::_normalize_village_details(record, m_main.game_manager(), account_id(m_main));
    // The cast holds because the content's layout is the QVBoxLayout given to it in
    // _create_village_details_modal.
    auto *list = static_cast<QVBoxLayout *>(m_content->layout());

    QLabel *title = centred_label(details.name, 41);
    title->setObjectName(QStringLiteral("VillageDetailsTitle"));
    m_main._apply_heading_font(title);
    list->addWidget(title);
    QLabel *subtitle = centred_label(QStringLiteral("شناسه: ") + details.id, 26);
    subtitle->setObjectName(QStringLiteral("VillageDetailsId"));
    list->addWidget(subtitle);

    list->addWidget(_create_profile_section_title(m_main, QStringLiteral("مشخصات دهکده")));
    list->addWidget(stat_row(QStringLiteral("قدرت"), _format_profile_number(details.power)));
    list->addWidget(stat_row(QStringLiteral("تجربه کل"), _format_profile_number(details.xp_total)));
    // The casts cut a fraction toward zero, so -3.5 would read -3. On a phone stat_row has turned
    // wrapping on for the value, which is why it is switched off again after the call.
    QWidget *cell_row = stat_row(
        QStringLiteral("مختصات"),
        QStringLiteral("[%1، %2]").arg(qint64(details.position.x())).arg(qint64(details.position.y())));
    // A cell's pair reads as one: never broken over two lines.
    if (auto *cell = cell_row->findChild<QLabel *>(QStringLiteral("ProfileStatValue")))
        cell->setWordWrap(false);
    list->addWidget(cell_row);
    list->addWidget(stat_row(QStringLiteral("سطح تالار شهر"), QString::number(details.town_hall_level)));

    // The record's alliance id, even an empty one, decides; only without
    // that key is the alliance looked for by name.
    const QString alliance_key = record.is_object() && record.contains("alliance_id")
                                     ? ProfileRecords::text_of(record, "alliance_id")
                                     : details.alliance_name;
    // An alliance that is found becomes a button into its profile; otherwise the name from the
    // details stays as a plain row that leads nowhere.
    if (const auto alliance = m_main.game_manager().get_alliance_profile(alliance_key)) {
        // The lookup's result ends with this block while the button lives on, so the handler gets
        // a record of its own.
        const Json alliance_record = *alliance;
        // Both values go into one arg call, so a "%2" inside an alliance's name is not mistaken
        // for the place of the tag.
        list->addWidget(gold_button(QStringLiteral("اتحاد: %1 [%2]").arg(alliance->name, alliance->tag), 46,
                                    0, "VillageDetailsAllianceButton",
                                    [this, alliance_record] { show_alliance_profile(alliance_record); }));
    } else {
        list->addWidget(stat_row(QStringLiteral("اتحاد"), details.alliance_name));
    }

    list->addWidget(_create_profile_section_title(m_main, QStringLiteral("افتخارات نظامی")));
    list->addWidget(stat_row(QStringLiteral("کشته‌ها در حمله"),
                             _format_profile_number(details.attack_kills)));
    list->addWidget(stat_row(QStringLiteral("کشته‌ها در دفاع"),
                             _format_profile_number(details.defense_kills)));

    // The player's own village offers no attack, spying or chat; the map button below is added for
    // everyone.
    if (!details.is_own()) {
        // One target serves both buttons, which differ only in the mission they pass on.
        const Json target = ProfileRecords::profile_target(record, details);
        auto *actions = new QWidget;
        auto *row = new QHBoxLayout(actions);
        row->setDirection(QBoxLayout::RightToLeft);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(
            gold_button(QStringLiteral("حمله"), 50, 0, "VillageDetailsAttack",
                        [this, target] { _open_attack_from_profile(target, QStringLiteral("attack")); }),
            1);
        row->addWidget(
            gold_button(QStringLiteral("جاسوسی"), 50, 0, "VillageDetailsSpy",
                        [this, target] { _open_attack_from_profile(target, QStringLiteral("spy")); }),
            1);
        list->addWidget(actions);
        // Copied out because details is gone once this method returns, long before a press.
        const QString player_id = details.id;
        const QString player_name = details.name;
        list->addWidget(gold_button(QStringLiteral("گفتگو با بازیکن"), 50, 27, "VillageDetailsChat",
                                    [this, player_id, player_name] {
                                        // Tested at the press and not when the button is made, so
                                        // a hook set later still works. With no hook the modal
                                        // stays open.
                                        if (!m_main.hooks.open_direct_chat)
                                            return;
                                        hide();
                                        m_main.hooks.open_direct_chat(player_id, player_name);
                                    }));
    }
    // Captures the record by value; the parameter is only a reference to something of the
    // caller's.
    list->addWidget(gold_button(QStringLiteral("مشاهده در نقشه جهان"), 50, 27, "VillageDetailsShowOnMap",
                                [this, record] { _show_village_on_world_map(record); }));
    show_modal();
}

void VillageDetailsModal::show_alliance_profile(const Json &alliance) {
    begin_view(QStringLiteral("پروفایل اتحاد"));
    const ProfileRecords::AllianceProfile profile = ProfileRecords::read_alliance_profile(alliance);
    auto *list = static_cast<QVBoxLayout *>(m_content->layout());

    MainContext &main = m_main;
    // emblem_path gets the asset check as a function. Its answer is checked once more below, and
    // when no such asset exists the profile simply begins with the title.
    const QString flag = AllianceRules::emblem_path(
        profile.emblem, [&main](const QString &path) { return main.asset_exists(path); });
    if (main.asset_exists(flag)) {
        auto *picture = new TextureRect;
        picture->setObjectName(QStringLiteral("AllianceProfileFlag"));
        picture->setProperty("emblem_path", flag);
        picture->set_texture(PictureCache::load(flag));
        picture->setFixedSize(FLAG_SIZE, FLAG_SIZE);
        list->addWidget(picture, 0, Qt::AlignHCenter);
    }
    QLabel *title = centred_label(profile.title, 40);
    title->setObjectName(QStringLiteral("AllianceProfileTitle"));
    m_main._apply_heading_font(title);
    list->addWidget(title);

    list->addWidget(_create_profile_section_title(m_main, QStringLiteral("مشخصات اتحاد")));
    list->addWidget(stat_row(QStringLiteral("قدرت کل"), _format_profile_number(profile.total_power)));
    // With 12 members and room for 50 this reads "12 / 50".
    list->addWidget(
        stat_row(QStringLiteral("تعداد اعضا"),
                 QStringLiteral("%1 / %2").arg(profile.member_count).arg(profile.member_capacity)));
    list->addWidget(
        stat_row(QStringLiteral("XP رتبه‌بندی"), _format_profile_number(profile.ranking_xp)));
    list->addWidget(stat_row(QStringLiteral("نوع عضویت"), profile.join_policy_text));
    list->addWidget(stat_row(QStringLiteral("مدیر اتحاد"), profile.leader_name));

    auto *description = new WrapLabel;
    description->setObjectName(QStringLiteral("AllianceProfileDescription"));
    description->setTextFormat(Qt::PlainText);
    description->setText(profile.description);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Typography::set_text_size(description, 26);
    Theme::set_text_colour(description, Theme::Role::text_dark_brown);
    list->addWidget(description);

    // The whole record goes along, not the profile read from it, because the members view reads
    // its lines from the same record.
    list->addWidget(gold_button(QStringLiteral("مشاهده اعضای اتحاد"), 50, 27, "AllianceProfileMembers",
                                [this, alliance] { _show_alliance_members(alliance); }));
    show_modal();
}

// The way back carries the record too, so moving between the profile and the members asks nothing
// of the server. An alliance with no member lines shows the back button alone.
void VillageDetailsModal::_show_alliance_members(const Json &alliance) {
    begin_view(QStringLiteral("اعضای اتحاد"));
    auto *list = static_cast<QVBoxLayout *>(m_content->layout());
    list->addWidget(gold_button(QStringLiteral("بازگشت به پروفایل اتحاد"), 44, 0, "AllianceMembersBack",
                                [this, alliance] { show_alliance_profile(alliance); }));
    for (const ProfileRecords::MemberLine &line : ProfileRecords::member_lines(alliance)) {
        // The handler needs its own copy, as the list of lines ends with the loop.
        const QString id = line.id;
        // A push button centres its text; the name reads from the right as
        // a list does, so a label inside carries it.
        QWidget *button = gold_button(QString(), 48, 0, "AllianceMemberButton", [this, id] {
            // The server knows no player without an id; only the local
            // directory might.
            if (id.isEmpty()) {
                if (const auto known = m_main.game_manager().get_player_profile(id))
                    if (m_main.hooks.show_player_profile)
                        m_main.hooks.show_player_profile(Json(*known));
                return;
            }
            // The modal is not hidden on this path, unlike the attack, chat and map buttons.
            if (m_calls.open_player_by_id)
                m_calls.open_player_by_id(id);
        });
        auto *inside = new QHBoxLayout(button);
        inside->setContentsMargins(14, 0, 14, 0);
        auto *text = new QLabel(line.text);
        text->setObjectName(QStringLiteral("AllianceMemberText"));
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The label covers most of the button; with this set, presses on the text reach the button
        // underneath.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        Theme::set_text_colour(text, Theme::Role::text_dark_brown);
        inside->addWidget(text);
        // The button's own text is empty, so the line is kept as a property for whoever has only
        // the button.
        button->setProperty("member_text", line.text);
        list->addWidget(button);
    }
    show_modal();
}

// The record may hold nothing but "pos", as the one made in attach_hooks does, so focus_village
// cannot count on an id or a name. The tab is switched before the call, so the map is already the
// current tab when it is asked to centre.
void VillageDetailsModal::_show_village_on_world_map(const Json &record) {
    hide();
    if (m_main.main_tabs)
        m_main.main_tabs->set_current_tab(WORLD_MAP_TAB);
    if (m_calls.focus_village)
        m_calls.focus_village(record);
}

// Closes the modal even when no dispatch call was given.
void VillageDetailsModal::_open_attack_from_profile(const Json &target, const QString &mission) {
    hide();
    if (m_calls.open_dispatch)
        m_calls.open_dispatch(target, mission);
}
