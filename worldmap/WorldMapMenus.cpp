// The floating menus of the 2D map: what a tap or a rebel search opens over
// a site, a camp, open land or a moving dot, and the requests its buttons send.
#include "worldmap/WorldMap.h"

#include "kit/Fonts.h"
#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/Theme.h"
#include "kit/style/ThemeRecord.h"
#include "map/MapControlsLayout.h"
#include "map/MapRelations.h"
#include "state/GameManager.h"
#include "worldmap/MapFloatingMenu.h"

#include <QFontMetrics>
#include <QPushButton>

namespace Layout = MapControlsLayout;

namespace {

const QString DETAILS = QStringLiteral("جزئیات");
const QString SPY = QStringLiteral("جاسوسی");
const QString ATTACK = QStringLiteral("حمله");
const QString CAMP = QStringLiteral("کمپ");
const QString SUPPORT_CAMP = QStringLiteral("تقویت کمپ");
const QString RECALL = QStringLiteral("بازگشت");
const QString SEND_TO_CAMP = QStringLiteral("اعزام به کمپ");
const QString UNKNOWN_FOUNDER = QStringLiteral("بازیکن ناشناس");

// The owner list's rows: the founder's name on the wider right part, the
// action on the left.
constexpr int OWNER_ROW_TOP = 14;
constexpr int OWNER_ROW_HEIGHT = 56;
constexpr QRect OWNER_ACTION{0, 0, 140, OWNER_ROW_HEIGHT};
constexpr QRect OWNER_NAME{150, 0, 270, OWNER_ROW_HEIGHT};
// A pill's text room on each side: its shadow, border and margin.
constexpr int PILL_SHADOW = 3;
constexpr int PILL_BORDER = 3;
constexpr int PILL_MARGIN = 6;
// Comes to 3 + 3 + 6 = 12 on each side, so menu_button cuts a label to the button's width less 24.
constexpr int PILL_TEXT_ROOM = PILL_SHADOW + PILL_BORDER + PILL_MARGIN;

// Finds the map cell a menu hangs on, whichever kind of anchor it has. A null village or camp, a
// camp without a position and the blank anchor of a movement menu give nothing, and
// update_floating_menu_position then leaves the menu where it is.
std::optional<QPointF> anchor_cell(const WorldMap::MenuAnchor &anchor) {
    if (const auto *village = std::get_if<std::shared_ptr<WorldVillage>>(&anchor))
        return *village ? std::optional<QPointF>(QPointF((*village)->pos)) : std::nullopt;
    if (const auto *camp = std::get_if<std::shared_ptr<WorldCamp>>(&anchor))
        return *camp ? (*camp)->pos : std::nullopt;
    if (const auto *cell = std::get_if<QPoint>(&anchor))
        return QPointF(*cell);
    return std::nullopt;
}

} // namespace

QWidget *WorldMap::floating_menu() const {
    return m_floating_menu.data();
}

bool WorldMap::floating_menu_open() const {
    return !m_floating_menu.isNull();
}

void WorldMap::_apply_map_menu_button_theme(QWidget *button) const {
    if (!button)
        return;
    using S = ThemeRecord::StyleRole;
    using C = ThemeRecord::ColourRole;
    // Dark and nearly grey, so the night pass reads it as text to lighten
    // rather than as a game colour to keep.
    const QColor brown = Theme::rgb(0.22, 0.13, 0.05);
    // Border and margin add up to 9 in each state: the usual border of 3 leaves a margin of 6, the
    // lit border of 4 leaves 5. An edge above 9 would turn the margin negative.
    const auto pill = [](const QColor &fill, const QColor &edge, int edge_px) {
        // A wider border takes its room from the margin, so the text stays put.
        const int margin = PILL_MARGIN + PILL_BORDER - edge_px;
        StyleBox box = StyleBox::flat(fill, edge, edge_px, 36, QMargins(margin, 4, margin, 4));
        box.shadow_color = Theme::rgb(0.0, 0.0, 0.0, 0.3);
        box.shadow_size = PILL_SHADOW;
        box.shadow_offset = QPoint(0, 2);
        return box;
    };
    // Starts from the record the button already has, so entries not set below keep their values.
    ThemeRecord record = ControlTheme::record(button);
    const StyleBox lit = pill(Theme::rgb(1.0, 0.86, 0.5), Theme::rgb(0.95, 0.55, 0.1), 4);
    record.set_style(S::normal, pill(Theme::rgb(0.96, 0.78, 0.34), brown, PILL_BORDER));
    record.set_style(S::hover, lit);
    record.set_style(S::focus, lit);
    record.set_style(S::pressed, pill(Theme::rgb(0.8, 0.6, 0.22), brown, PILL_BORDER));
    record.set_style(S::disabled,
                     pill(Theme::rgb(0.55, 0.5, 0.4, 0.82), Theme::rgb(0.36, 0.3, 0.22, 0.82), PILL_BORDER));
    for (C role : {C::font_color, C::font_hover_color, C::font_pressed_color, C::font_focus_color})
        record.set_colour(role, brown);
    record.set_colour(C::font_disabled_color, Theme::rgb(0.24, 0.18, 0.1, 0.82));
    ControlTheme::set_record(button, record);
    // menu_button measures its label with this font, so theming has to come before the text is
    // cut.
    button->setFont(game_font(MENU_TEXT_SIZE, QFont::DemiBold));
}

// Replaces whatever menu is open with an empty, hidden one. The caller adds its buttons and then
// hands it to present_menu, which shows and places it. Button rects are written for listed_size,
// while the fitted size also takes the map's present width into account.
MapFloatingMenu *WorldMap::open_menu(const QString &name, QSize listed_size, MenuAnchor anchor) {
    // Has to come first, because it also blanks m_menu_target and m_floating_menu: run after the
    // lines below, it would close the new menu and lose its anchor.
    _hide_floating_menu();
    auto *menu = new MapFloatingMenu(this, listed_size, Layout::fitted_menu_size(listed_size, width()));
    menu->setObjectName(name);
    menu->hide();
    m_floating_menu = menu;
    m_menu_target = std::move(anchor);
    return menu;
}

// Makes one themed button and leaves the connecting to the caller. The order matters: the theme
// sets the font and place_button the width, and the cut of the text depends on both.
QPushButton *WorldMap::menu_button(MapFloatingMenu *menu, const QString &name, const QString &text,
                                   QRect listed) {
    auto *button = new QPushButton(menu);
    button->setObjectName(name);
    _apply_map_menu_button_theme(button);
    menu->place_button(button, listed);
    // A long name (a camp's founder) is cut to its pill rather than spill.
    const QFontMetrics metrics(button->font());
    button->setText(metrics.elidedText(text, Qt::ElideRight, button->width() - 2 * PILL_TEXT_ROOM));
    if (button->text() != text)
        button->setToolTip(text);
    return button;
}

void WorldMap::present_menu(MapFloatingMenu *menu) {
    menu->seal();
    LayerHost::of(this)->set_layer(menu, FLOATING_MENU_LAYER);
    // Typeset and themed before it is seen.
    m_main._flush_new_controls();
    menu->show();
    // Places a menu anchored to a site, camp or cell. A movement menu has a blank anchor, so this
    // call leaves the geometry its opener has set.
    update_floating_menu_position();
}

// Opens the menu of a village, with a smaller one for rebels that offers no spying. The handlers
// hold the shared pointer by value, so the village stays alive while the menu's buttons exist,
// even if the map drops it. Each sends its request first and then closes the menu, so a directly
// connected slot that opened another floating menu would see it closed again.
void WorldMap::_show_floating_menu(const std::shared_ptr<WorldVillage> &village) {
    if (!village)
        return;
    if (village->rebel()) {
        MapFloatingMenu *menu = open_menu(QStringLiteral("RebelMenu"), Layout::REBEL_MENU, village);
        connect(menu_button(menu, QStringLiteral("DetailsButton"), DETAILS, QRect(0, 0, 114, 72)),
                &QPushButton::clicked, this, [this, village] {
                    emit request_village_details(village);
                    _hide_floating_menu();
                });
        connect(menu_button(menu, QStringLiteral("AttackButton"), ATTACK, QRect(126, 0, 114, 72)),
                &QPushButton::clicked, this, [this, village] {
                    emit request_attack_modal(village, MapMissions::ATTACK);
                    _hide_floating_menu();
                });
        present_menu(menu);
        return;
    }
    // An open middle over the site, its three buttons around it.
    MapFloatingMenu *menu = open_menu(QStringLiteral("VillageMenu"), Layout::VILLAGE_MENU, village);
    // The three rects span 360 by 270: this one is centred at the top (x 120 to 240), the other
    // two fill the bottom corners, and the space between y 72 and 198 stays free.
    connect(menu_button(menu, QStringLiteral("DetailsButton"), DETAILS, QRect(120, 0, 120, 72)),
            &QPushButton::clicked, this, [this, village] {
                emit request_village_details(village);
                _hide_floating_menu();
            });
    QPushButton *spy = menu_button(menu, QStringLiteral("SpyButton"), SPY, QRect(0, 198, 120, 72));
    QPushButton *attack = menu_button(menu, QStringLiteral("AttackButton"), ATTACK, QRect(240, 198, 120, 72));
    // The map never asks to spy on or attack the player's own village.
    spy->setEnabled(!village->is_player);
    // Disabled rather than left out, so the layout stays the same and Details still works on the
    // player's own village.
    attack->setEnabled(!village->is_player);
    connect(spy, &QPushButton::clicked, this, [this, village] {
        emit request_attack_modal(village, MapMissions::SPY);
        _hide_floating_menu();
    });
    connect(attack, &QPushButton::clicked, this, [this, village] {
        emit request_attack_modal(village, MapMissions::ATTACK);
        _hide_floating_menu();
    });
    present_menu(menu);
}

void WorldMap::_show_empty_tile_menu(QPoint cell) {
    MapFloatingMenu *menu = open_menu(QStringLiteral("EmptyTileMenu"), Layout::EMPTY_TILE_MENU, cell);
    connect(menu_button(menu, QStringLiteral("CampButton"), CAMP, QRect(15, 14, 150, 72)),
            &QPushButton::clicked, this, [this, cell] {
                emit request_camp_modal(CampTileTarget::of_cell(cell));
                _hide_floating_menu();
            });
    present_menu(menu);
}

void WorldMap::_show_camp_floating_menu(const std::shared_ptr<WorldCamp> &camp) {
    if (!camp)
        return;
    // A camp without a founder id compares as an empty string and so gets the allied menu below.
    if (camp->founder_id.value_or(QString()) == u"player") {
        MapFloatingMenu *menu = open_menu(QStringLiteral("OwnCampMenu"), Layout::OWN_CAMP_MENU, camp);
        connect(menu_button(menu, QStringLiteral("SupportCampButton"), SUPPORT_CAMP, QRect(200, 20, 190, 72)),
                &QPushButton::clicked, this, [this, camp] {
                    emit request_camp_support_modal(camp);
                    _hide_floating_menu();
                });
        connect(menu_button(menu, QStringLiteral("RecallCampButton"), RECALL, QRect(0, 20, 190, 72)),
                &QPushButton::clicked, this, [this, camp] {
                    emit request_camp_recall(camp);
                    _hide_floating_menu();
                });
        present_menu(menu);
        return;
    }
    MapFloatingMenu *menu = open_menu(QStringLiteral("AlliedCampMenu"), Layout::ALLIED_CAMP_MENU, camp);
    connect(menu_button(menu, QStringLiteral("SendToCampButton"), SEND_TO_CAMP, QRect(10, 20, 200, 72)),
            &QPushButton::clicked, this, [this, camp] {
                // The same signal as the support button of the player's own camp. It carries just
                // the camp, so a receiver that treats the two differently has to look at the
                // founder itself.
                emit request_camp_support_modal(camp);
                _hide_floating_menu();
            });
    present_menu(menu);
}

// Offers a camp on the tapped cell, as open land does, or a step on to the owners of the camps
// found there. The spy and attack handlers keep their own copies of the vector, so the camps stay
// alive while this menu does.
void WorldMap::_show_detected_camps_menu(QPoint cell, const std::vector<std::shared_ptr<WorldCamp>> &camps) {
    MapFloatingMenu *menu = open_menu(QStringLiteral("DetectedCampsMenu"), Layout::DETECTED_CAMPS_MENU, cell);
    connect(menu_button(menu, QStringLiteral("CampButton"), CAMP, QRect(310, 20, 140, 72)),
            &QPushButton::clicked, this, [this, cell] {
                emit request_camp_modal(CampTileTarget::of_cell(cell));
                _hide_floating_menu();
            });
    // These two ask nothing yet: each opens the list of the camps' owners.
    connect(menu_button(menu, QStringLiteral("SpyButton"), SPY, QRect(155, 20, 140, 72)),
            &QPushButton::clicked, this,
            [this, camps] { _show_camp_owner_list(camps, MapMissions::CAMP_SPY); });
    connect(menu_button(menu, QStringLiteral("AttackButton"), ATTACK, QRect(0, 20, 140, 72)),
            &QPushButton::clicked, this,
            [this, camps] { _show_camp_owner_list(camps, MapMissions::CAMP_ATTACK); });
    present_menu(menu);
}

// Replaces the detected-camps menu with a row for each camp. It runs inside a click on that menu,
// and camps refers to the copy held by the clicked button's handler: open_menu hides the old menu
// at once, but its delayed deletion keeps that copy valid to the end of this method.
void WorldMap::_show_camp_owner_list(const std::vector<std::shared_ptr<WorldCamp>> &camps,
                                     const QString &mission) {
    // The list stands where the detected-camps menu stood.
    MenuAnchor anchor = m_menu_target;
    MapFloatingMenu *menu = open_menu(QStringLiteral("CampOwnerList"),
                                      Layout::owner_list_size(int(camps.size())), std::move(anchor));
    // Just the label: any mission other than CAMP_SPY reads as an attack, while the mission itself
    // goes out unchanged with the request.
    const QString action = mission == MapMissions::CAMP_SPY ? SPY : ATTACK;
    GameManager &game = m_main.game_manager();
    int row = 0;
    for (const std::shared_ptr<WorldCamp> &camp : camps) {
        if (!camp)
            continue;
        // The row number moves on only for camps that are drawn, so a null entry leaves no gap:
        // the first row starts at 14, the next at 14 + OWNER_LIST_ROW.
        const int top = OWNER_ROW_TOP + Layout::OWNER_LIST_ROW * row++;
        // The founder as the local game knows them, looked up now.
        const QString founder_id = camp->founder_id.value_or(QString());
        // A camp without a founder id, or one whose founder the game has no profile for, gets a
        // default profile. Its name button still works and passes that blank profile on.
        const PlayerProfile profile = founder_id.isEmpty()
                                          ? PlayerProfile{}
                                          : game.get_player_profile(founder_id).value_or(PlayerProfile{});
        const QString name = camp->founder_name.value_or(QString());
        connect(menu_button(menu, QStringLiteral("OwnerButton"), name.isEmpty() ? UNKNOWN_FOUNDER : name,
                            OWNER_NAME.translated(0, top)),
                &QPushButton::clicked, this, [this, profile] {
                    emit request_village_details(profile);
                    _hide_floating_menu();
                });
        connect(menu_button(menu, QStringLiteral("CombatButton"), action, OWNER_ACTION.translated(0, top)),
                &QPushButton::clicked, this, [this, camp, mission] {
                    emit request_camp_combat(camp, mission);
                    _hide_floating_menu();
                });
    }
    present_menu(menu);
}

// Opens the menu of a moving dot. The handlers copy the marker because the painter empties and
// refills its marker list on each paint, so a reference into that list would not last.
void WorldMap::_show_movement_floating_menu(const MovementMarker &marker) {
    const bool recall = MapRelations::_movement_offers_recall(marker);
    MapFloatingMenu *menu =
        open_menu(QStringLiteral("MovementMenu"),
                  recall ? Layout::MOVEMENT_MENU_WITH_RECALL : Layout::MOVEMENT_MENU, std::monostate());
    const QRect details = recall ? QRect(124, 4, 116, 68) : QRect(7, 4, 116, 68);
    connect(menu_button(menu, QStringLiteral("DetailsButton"), DETAILS, details), &QPushButton::clicked, this,
            [this, marker] {
                emit request_movement_details(marker);
                _hide_floating_menu();
            });
    if (recall) {
        connect(menu_button(menu, QStringLiteral("RecallButton"), RECALL, QRect(0, 4, 116, 68)),
                &QPushButton::clicked, this, [this, marker] {
                    emit request_movement_recall(marker);
                    _hide_floating_menu();
                });
    }
    // Placed once at the dot; it stays there while the map moves under it.
    menu->setGeometry(
        Layout::keep_menu_clear(Layout::clamp_menu(marker.screen_pos, menu->size(), QSizeF(size())),
                                keep_clear_rects(), QSizeF(size())));
    present_menu(menu);
}

void WorldMap::_hide_floating_menu() {
    m_menu_target = std::monostate();
    if (MapFloatingMenu *menu = m_floating_menu.data()) {
        // Cleared before hide(), so code that runs on the hide event already finds no open menu.
        m_floating_menu.clear();
        // Gone at once; freed once the press that closed it has run.
        menu->hide();
        menu->deleteLater();
    }
}

void WorldMap::update_floating_menu_position() {
    MapFloatingMenu *menu = m_floating_menu.data();
    if (!menu)
        return;
    const std::optional<QPointF> cell = anchor_cell(m_menu_target);
    if (!cell)
        return;
    // Clamped into the map first, then moved off the kept controls. The centre comes from the
    // current camera, so the menu follows its cell as the map moves.
    const QRect placed =
        Layout::clamp_menu(Layout::anchored_menu_centre(m_camera, *cell), menu->size(), QSizeF(size()));
    menu->setGeometry(Layout::keep_menu_clear(placed, keep_clear_rects(), QSizeF(size())));
}

// Replaces the whole list of controls that menus must keep off, then places the open menu and the
// search keyboard anew, so the change shows without waiting for a camera move.
void WorldMap::set_keep_clear(std::vector<QPointer<QWidget>> controls) {
    m_keep_clear = std::move(controls);
    update_floating_menu_position();
    _update_map_search_keyboard_position();
}

std::vector<QRect> WorldMap::keep_clear_rects(const QWidget *frame) const {
    const QWidget *in = frame ? frame : this;
    std::vector<QRect> rects;
    for (const QPointer<QWidget> &control : m_keep_clear) {
        // A deleted control reads as null here. Visibility is asked relative to the control's
        // window, so one in a window not yet shown still counts. The map's own children are left
        // out.
        if (!control || !control->isVisibleTo(control->window()) || isAncestorOf(control))
            continue;
        const QRect here(in->mapFromGlobal(control->mapToGlobal(QPoint(0, 0))), control->size());
        if (here.intersects(in->rect()))
            rects.push_back(here);
    }
    return rects;
}

// Opens the menu that fits the tap. The kinds nothing and closed_menu open none, so the tap that
// closes one menu does not bring up the next.
void WorldMap::open_tap_menu(const MapTap &tap) {
    switch (tap.kind) {
    case MapTap::Kind::movement:
        _show_movement_floating_menu(tap.marker);
        break;
    case MapTap::Kind::village:
        _show_floating_menu(tap.village);
        break;
    case MapTap::Kind::camp:
        // A camp tap must carry at least one camp: front() on an empty vector is undefined.
        _show_camp_floating_menu(tap.camps.front());
        break;
    case MapTap::Kind::detected_camps:
        _show_detected_camps_menu(tap.cell, tap.camps);
        break;
    case MapTap::Kind::empty_land:
        _show_empty_tile_menu(tap.cell);
        break;
    case MapTap::Kind::nothing:
    case MapTap::Kind::closed_menu:
        break;
    }
}
