/*
 * Turns a tap on the 3D map into a chosen cell, a floating menu over it and a signal for the
 * button pressed. handle_screen_click sorts out the tap, select_cell_with_menu marks the cell and
 * copies its entity, and open_floating_menu builds the buttons from that copy. Once a frame
 * process() moves the scene, puts the menu back over its world point and repaints the GL view when
 * what it shows may have changed. The scene holds the camera, ring and selection, while the menu
 * and backdrop are guarded pointers here. Closing a menu stamps a time that the next taps are
 * measured against.
 */
#include "worldmap/WorldMap3D.h"

#include "kit/Fonts.h"
#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/Theme.h"
#include "kit/style/ThemeRecord.h"
#include "map/3d/FloatingMenu3D.h"
#include "map/3d/Projection.h"
#include "map/3d/WorldRows3D.h"
#include "map/3d/gl/MapGLWidget.h"
#include "map/ServerWorldRows.h"
#include "online/OnlineClient.h"
#include "state/GameManager.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

using Json = nlohmann::ordered_json;

// A camp whose founder text is just this word counts as having no founder, so the menu title does
// not say the word twice.
const QString CAMP_WORD = QStringLiteral("اردوگاه");
// Padding and spacing feed both the layouts and the width sum in open_floating_menu. If a layout
// used other numbers, the wrapping would be worked out for a menu of the wrong width.
constexpr int MENU_PADDING = 14;
constexpr int BUTTON_SPACING = 8;

// Catches every tap under the open menu: a release closes the menu.
class MenuBackdrop : public QWidget {
  public:
    MenuBackdrop(QWidget *parent, std::function<void()> on_release)
        : QWidget(parent), m_on_release(std::move(on_release)) {
        setObjectName(QStringLiteral("MenuBackdrop"));
        // Qt paints no background for the backdrop, so the map stays visible beneath it.
        setAttribute(Qt::WA_NoSystemBackground);
    }

  protected:
    // Accepting the press keeps it from passing on to the parent and brings the matching release
    // here, where the menu is closed.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override {
        // Each button's release is accepted, so none falls through to the map, but just the left
        // one closes the menu.
        event->accept();
        if (event->button() == Qt::LeftButton && m_on_release)
            m_on_release();
    }

  private:
    std::function<void()> m_on_release;
};

// Builds a new village from a row at each call, so what a request signal carries is not shared
// with the scene's entries. A row without a name gives an empty one.
std::shared_ptr<WorldVillage> village_of(const Json &row) {
    const WorldVillageRow parsed = WorldVillageRow::from_json(row);
    auto village = std::make_shared<WorldVillage>();
    village->id = parsed.id;
    village->name = parsed.name.value_or(QString());
    village->pos = QPoint(int(parsed.x), int(parsed.y));
    village->power = parsed.power;
    village->xp_total = parsed.xp_total;
    village->town_hall_level = int(parsed.town_hall_level);
    village->troops_killed = parsed.troops_killed;
    village->attack_kills = parsed.attack_kills;
    village->defense_kills = parsed.defense_kills;
    village->troops_lost = parsed.troops_lost;
    village->victories = parsed.victories;
    village->alliance_id = parsed.alliance_id;
    village->alliance_name = parsed.alliance_name;
    // The flag has to be a real boolean: get<bool> throws on other types, so a 1 or a "true"
    // leaves the village an ordinary one. The object test comes first in the condition, so a row
    // that is no object stops there.
    if (const auto flag = row.is_object() ? row.find("is_rebel") : row.end();
        row.is_object() && flag != row.end() && flag->is_boolean() && flag->get<bool>()) {
        village->is_rebel = true;
        village->rebel_level = world_rows_3d::rebel_level(row);
        village->name = world_rows_3d::text(row, "name");
    }
    return village;
}

// Cuts a camp down to what cell_selected carries, for example {"id": "c7", "pos": {"x": 3, "y":
// 4}}, with the position already a whole cell.
Json camp_summary(const WorldCamp &camp) {
    const QPoint cell = world_rows_3d::camp_cell(camp);
    return Json{{"id", camp.id.toStdString()}, {"pos", Json{{"x", cell.x()}, {"y", cell.y()}}}};
}

// Makes one menu button owned by its parent. The accent is the fill: slightly see-through at rest,
// and at full strength when hovered, pressed or focused.
QPushButton *action_button(QWidget *parent, const QString &name, const QString &text, const QColor &accent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumSize(125, 48);
    button->setFont(game_font(16, QFont::Bold));
    using S = ThemeRecord::StyleRole;
    using C = ThemeRecord::ColourRole;
    ThemeRecord record;
    QColor rest = accent;
    rest.setAlphaF(0.88f);
    record.set_style(S::normal,
                     StyleBox::flat(rest, Theme::rgb(1.0, 1.0, 1.0, 0.7), 1, 10, QMargins(10, 4, 10, 4)));
    // The lit border is one thicker and each margin one smaller, so their sums stay the same: 1 +
    // 10 and 2 + 9 at the sides, 1 + 4 and 2 + 3 above and below.
    const StyleBox lit = StyleBox::flat(accent, Theme::rgb(1.0, 0.85, 0.3), 2, 10, QMargins(9, 3, 9, 3));
    record.set_style(S::hover, lit);
    record.set_style(S::pressed, lit);
    record.set_style(S::focus, lit);
    for (C role : {C::font_color, C::font_hover_color, C::font_pressed_color, C::font_focus_color})
        record.set_colour(role, Qt::white);
    ControlTheme::set_record(button, record);
    return button;
}

} // namespace

// Needs a main context that outlives the map, since a reference to it is kept and the destructor
// still uses it.
WorldMap3D::WorldMap3D(MainContext &main, QWidget *parent) : QWidget(parent), m_main(main) {
    setObjectName(QStringLiteral("WorldMap3D"));
    WorldMapScene3D::Sources sources;
    sources.game = &main.game_manager();
    // Asked again at each call, so a later sign-in or sign-out is seen without making a new scene.
    // Null stands for signed out, and for a village that is no object or is empty.
    sources.online_village = [this]() -> const Json * {
        OnlineClient &client = m_main.online_client();
        if (!client.is_authenticated())
            return nullptr;
        const Json &village = client.village();
        return village.is_object() && !village.empty() ? &village : nullptr;
    };
    m_scene = std::make_unique<WorldMapScene3D>(std::move(sources));
    // The rig reads time through this object and not from the main context directly, so a clock
    // given later to set_clock reaches the camera as well.
    m_scene->camera_rig->set_clock([this] { return monotonic_msec(); });
    main.world_map_3d.world_map_3d_rows = this;
    // Start-up ends by looking at home, as the frame ends.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The call is queued with the map as its context, so Qt drops it if the map is
            // destroyed before the event loop gets to it.
            if (!m_focused)
                _focus_player_home(true);
        },
        Qt::QueuedConnection);
}

WorldMap3D::~WorldMap3D() {
    // Clears the slot just when it still points here, so another map that has registered since
    // then keeps its place.
    if (m_main.world_map_3d.world_map_3d_rows == this)
        m_main.world_map_3d.world_map_3d_rows = nullptr;
}

qint64 WorldMap3D::monotonic_msec() const {
    return m_clock ? m_clock() : m_main.monotonic_msec();
}

void WorldMap3D::apply_world_camps(const WorldCampList &camps) {
    m_scene->apply_world_camps(camps);
}

void WorldMap3D::apply_online_villages(const nlohmann::ordered_json &rows, const QString &own_village_id) {
    m_scene->apply_online_villages(rows, own_village_id);
}

void WorldMap3D::apply_online_rebels(const nlohmann::ordered_json &rows) {
    m_scene->apply_online_rebels(rows);
}

// Finds the player's cell for the marching figures: the server's village when signed in and
// present, else the loaded game's village, else the home cell the scene knows.
QPoint WorldMap3D::own_cell() const {
    OnlineClient &client = m_main.online_client();
    if (client.is_authenticated()) {
        const Json &village = client.village();
        if (village.is_object() && !village.empty()) {
            const auto position = village.find("position");
            // Stands in for a missing position, so the reads below get a null value and the end
            // iterator is not dereferenced.
            const Json none;
            const Json &at = position != village.end() ? *position : none;
            return {int(world_rows_3d::whole(at, "x")), int(world_rows_3d::whole(at, "y"))};
        }
    }
    GameManager &game = m_main.game_manager();
    if (game.state)
        return WorldTerrain::home_cell(game.state->village.mapX, game.state->village.mapY);
    return m_scene->player_home_coord;
}

void WorldMap3D::process(double delta) {
    // The scene moves first, so the menu is then placed with this frame's camera and does not
    // trail a frame behind it.
    m_scene->process(delta);
    place_floating_menu();
    GameManager &game = m_main.game_manager();
    m_scene->markers.sync(game.state ? &*game.state : nullptr, game.game_now_msec(), own_cell(), delta,
                          monotonic_msec());
    // Read before finish_frame, which carries out the pending rebuild. Afterwards the flag could
    // no longer tell that the view needs a repaint.
    const bool rebuilt = m_scene->rebuild_pending;
    m_scene->finish_frame();
    if (!m_view || m_view->isHidden())
        return;
    // A still scene is left as it stands: each repaint of the GL view
    // composes the whole window again, which software GL pays for dearly.
    const OrbitCameraController3D &rig = *m_scene->camera_rig;
    // Compared exactly with the last drawn set, so the smallest glide repaints. Something new that
    // can move or change on the map without touching these ten numbers needs its own reason to
    // repaint in the test below.
    const std::array<double, 10> look = {rig.current_pos.x(),
                                         rig.current_pos.z(),
                                         rig.current_yaw,
                                         rig.current_pitch,
                                         rig.current_distance,
                                         m_scene->selection_ring->position.x(),
                                         m_scene->selection_ring->position.z(),
                                         m_scene->selection_ring->visible ? 1.0 : 0.0,
                                         double(width()),
                                         double(height())};
    // Marching figures move by themselves and are not part of the look, so while there is one the
    // view repaints every frame.
    if (rebuilt || look != m_last_look || !m_scene->markers.active_marching_armies().empty()) {
        m_last_look = look;
        m_view->update();
    }
}

void WorldMap3D::handle_screen_click(QPointF point) {
    // Drops a tap that comes too soon after a close: with a close at 1000, one at 1349 is ignored
    // and one at 1350 counts. The stamp is also set when a menu opens or the map is focused, so
    // taps right after those are dropped too.
    if (monotonic_msec() - last_menu_closed_msec < TAP_GUARD_MSEC)
        return;
    // A tap on the open menu is left to its buttons. One beside it just closes the menu and picks
    // nothing new.
    if (m_menu && m_menu->isVisible()) {
        if (floating_menu_3d::takes_tap(QRectF(m_menu->geometry()), point))
            return;
        close_menu_and_ring();
        return;
    }
    const QVector3D ground = m_scene->camera_rig->get_ground_intersection(point);
    // An x this large is not turned into a cell: the tap ends the selection instead.
    if (ground.x() >= 90000.0f) {
        close_menu_and_ring();
        return;
    }
    // Figures are tried before cells, so one standing over a village takes the tap. The first in
    // the list within reach wins, not the nearest, and the distance counts height as well. The
    // selected cell and ring stay as they were.
    for (const MarchingEntry &marker : m_scene->markers.active_marching_armies()) {
        if ((marker.world_pos - ground).length() < MARKER_HIT_DISTANCE) {
            emit request_movement_details(marker.meta_data);
            return;
        }
    }
    select_cell_with_menu(map_space::world_3d_to_cell(ground.x(), ground.z()));
}

void WorldMap3D::select_cell_with_menu(QPoint cell) {
    m_scene->selected_cell = cell;
    const QVector3D world = map_space::cell_to_world_3d(cell);
    m_scene->show_ring_at(cell, true);
    const EntityEntry *entity = m_scene->entity_at(cell);
    // Copied: the menu's buttons keep what they send even if a rebuild
    // replaces the entry meanwhile.
    const std::optional<EntityEntry> kept = entity ? std::optional<EntityEntry>(*entity) : std::nullopt;
    // The pointer is to a local copy and holds for this call alone, so the menu must not store it.
    open_floating_menu(cell, kept ? &*kept : nullptr, world);
    Json data;
    if (kept)
        data = kept->camp ? camp_summary(*kept->camp) : kept->data;
    emit cell_selected(cell, data);
}

// Replaces whatever menu is open with one for this cell. A null entity means empty land.
void WorldMap3D::open_floating_menu(QPoint cell, const EntityEntry *entity, QVector3D world) {
    _hide_floating_action_menu();
    floating_menu_world_pos = world + QVector3D(0.0f, MENU_LIFT, 0.0f);

    auto *backdrop = new MenuBackdrop(this, [this] { close_menu_and_ring(); });
    backdrop->setGeometry(rect());
    m_backdrop = backdrop;
    // The backdrop has to stay on a lower layer than the menu, or it would take the taps meant for
    // the buttons.
    LayerHost::of(this)->set_layer(backdrop, BACKDROP_LAYER);

    auto *menu = new QFrame(this);
    menu->setObjectName(QStringLiteral("WorldMap3DActionMenu"));
    ControlTheme::set_style(menu, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(Theme::rgb(0.08, 0.07, 0.06, 0.94), Theme::rgb(0.85, 0.68, 0.28),
                                           2, 14, QMargins(14, 12, 14, 12)));
    auto *column = new QVBoxLayout(menu);
    column->setContentsMargins(MENU_PADDING, 12, MENU_PADDING, 12);
    column->setSpacing(10);

    // A type that matches none of the branches below gets the empty land menu, with the cell's
    // coordinates as its title.
    const QString type = entity ? entity->entity_type : QStringLiteral("empty");
    QString title;
    std::vector<QPushButton *> buttons;
    auto *row_widget = new QWidget(menu);
    row_widget->setObjectName(QStringLiteral("ActionRow"));
    auto *row = new QGridLayout(row_widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(BUTTON_SPACING);
    // Adds a button that sends its request, then closes the menu and hides the ring. The button is
    // deleted later and not at once, so it outlives its own click. The references captured here
    // are used while the menu is built; the click handler itself holds just the map and its own
    // copy of send.
    const auto add = [&](const char *name, const QString &text, QColor accent, std::function<void()> send) {
        QPushButton *button = action_button(row_widget, QString::fromLatin1(name), text, accent);
        buttons.push_back(button);
        connect(button, &QPushButton::clicked, this, [this, send = std::move(send)] {
            send();
            _hide_floating_action_menu();
            m_scene->hide_ring();
        });
    };

    if (type == QLatin1String("village")) {
        // The row is copied because the entity is gone once the menu is built, while the handlers
        // run at some later click.
        const Json row_data = entity->data;
        const bool own = m_scene->is_own_village(row_data);
        title =
            own ? QStringLiteral("👑 دهکده شما")
                : QStringLiteral("🏰 %1").arg(row_data.contains("name") ? world_rows_3d::text(row_data, "name")
                                                                       : QStringLiteral("دهکده"));
        add("DetailsButton", QStringLiteral("🔍 جزئیات"), Theme::rgb(0.2, 0.55, 0.9),
            [this, row_data] { emit request_village_details(village_of(row_data)); });
        // The player's own village offers details alone, with no spying or attack on oneself.
        if (!own) {
            add("SpyButton", QStringLiteral("🕵️ جاسوسی"), Theme::rgb(0.3, 0.7, 0.4),
                [this, row_data] { emit request_attack_modal(village_of(row_data), MapMissions::SPY); });
            add("AttackButton", QStringLiteral("⚔️ حمله"), Theme::rgb(0.85, 0.25, 0.2),
                [this, row_data] { emit request_attack_modal(village_of(row_data), MapMissions::ATTACK); });
        }
    } else if (type == QLatin1String("rebel")) {
        const Json record = entity->data;
        title = QStringLiteral("💀 شورشی سطح %1").arg(world_rows_3d::rebel_level(record));
        add("DetailsButton", QStringLiteral("🔍 اطلاعات"), Theme::rgb(0.2, 0.55, 0.9),
            [this, record] { emit request_village_details(village_of(record)); });
        add("AttackButton", QStringLiteral("⚔️ حمله به دژ"), Theme::rgb(0.9, 0.2, 0.2),
            [this, record] { emit request_attack_modal(village_of(record), MapMissions::ATTACK); });
    } else if (type == QLatin1String("camp")) {
        // The handlers share ownership, so the camp lives as long as its menu even if the world's
        // list drops it. A null camp falls back to the plain title.
        const std::shared_ptr<WorldCamp> camp = entity->camp;
        const QString founder = camp ? world_rows_3d::camp_founder(*camp) : QString();
        title = founder.isEmpty() || founder == CAMP_WORD ? QStringLiteral("⛺ اردوگاه")
                                                          : QStringLiteral("⛺ اردوگاه %1").arg(founder);
        add("SupportButton", QStringLiteral("🛡️ پشتیبانی"), Theme::rgb(0.25, 0.65, 0.85),
            [this, camp] { emit request_camp_support_modal(camp); });
        add("CombatButton", QStringLiteral("⚔️ نبرد"), Theme::rgb(0.85, 0.3, 0.2),
            [this, camp] { emit request_camp_combat(camp, MapMissions::ATTACK); });
        add("RecallButton", QStringLiteral("🔙 بازگشت"), Theme::rgb(0.6, 0.4, 0.2),
            [this, camp] { emit request_camp_recall(camp); });
    } else {
        // Isolated left to right: in the Persian line a minus would go after
        // its number and y before x.
        title = QStringLiteral("📍 زمین خالی \u2066(%1, %2)\u2069").arg(cell.x()).arg(cell.y());
        add("CampButton", QStringLiteral("⛺ برپایی اردوگاه"), Theme::rgb(0.85, 0.65, 0.2), [this, cell] {
            // The cell alone: the 3D map's open land has no id or name.
            CampTileTarget tile;
            tile.pos = QPointF(cell);
            emit request_camp_modal(tile);
        });
    }

    auto *title_label = new QLabel(title, menu);
    title_label->setObjectName(QStringLiteral("MenuTitle"));
    title_label->setFont(game_font(18, QFont::Bold));
    title_label->setAlignment(Qt::AlignCenter);
    ControlTheme::set_colour(title_label, ThemeRecord::ColourRole::font_color, Theme::rgb(1.0, 0.88, 0.4));
    column->addWidget(title_label, 0, Qt::AlignHCenter);
    column->addWidget(row_widget, 0, Qt::AlignHCenter);

    auto *close = new QPushButton(QStringLiteral("✖️ بستن"), menu);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setMinimumSize(130, 44);
    close->setFont(game_font(16, QFont::Bold));
    {
        using S = ThemeRecord::StyleRole;
        using C = ThemeRecord::ColourRole;
        ThemeRecord record;
        record.set_style(S::normal,
                         StyleBox::flat(Theme::rgb(0.5, 0.1, 0.08), Theme::rgb(0.75, 0.25, 0.2), 1, 10));
        const StyleBox lit = StyleBox::flat(Theme::rgb(0.65, 0.14, 0.1), Theme::rgb(1.0, 0.85, 0.3), 2, 10);
        record.set_style(S::hover, lit);
        record.set_style(S::pressed, lit);
        record.set_style(S::focus, lit);
        for (C role : {C::font_color, C::font_hover_color, C::font_pressed_color, C::font_focus_color})
            record.set_colour(role, Qt::white);
        ControlTheme::set_record(close, record);
    }
    connect(close, &QPushButton::clicked, this, [this] { close_menu_and_ring(); });
    column->addWidget(close, 0, Qt::AlignHCenter);

    m_menu = menu;
    LayerHost::of(this)->set_layer(menu, MENU_LAYER);
    m_main._flush_new_controls();
    // One row where the view is wide enough, else as many to a row as fit,
    // so no button is cut off on a phone held upright.
    const int room = width() - 2 * int(floating_menu_3d::SIDE_MARGIN) - 2 * MENU_PADDING;
    int columns = int(buttons.size());
    // Tries ever fewer columns, each as wide as the widest button. Three buttons of 125 need 3 *
    // 125 + 2 * 8 = 391; with room for 300 they go to two columns, which need 258. It stops at one
    // column even if that is too wide. Each branch above adds a button, so columns is at least 1
    // and the division below is sound.
    while (columns > 1) {
        int widest = 0;
        for (QPushButton *button : buttons)
            widest = std::max({widest, button->sizeHint().width(), button->minimumWidth()});
        if (columns * widest + (columns - 1) * BUTTON_SPACING <= room)
            break;
        --columns;
    }
    // Fills row by row: with two columns the third button, index 2, lands in row 1, column 0.
    for (int i = 0; i < int(buttons.size()); ++i)
        row->addWidget(buttons[size_t(i)], i / columns, i % columns);
    // Sized before it is placed, because the placing works from the menu's size.
    menu->adjustSize();
    place_floating_menu();
}

void WorldMap3D::place_floating_menu() {
    if (!m_menu || !m_scene->camera_rig || !m_scene->camera_rig->camera)
        return;
    const SceneNode &camera = *m_scene->camera_rig->camera;
    const ScreenProjection projected = projection::project_to_screen(camera, floating_menu_world_pos);
    // A point behind the camera has no useful place on screen, so the menu is hidden but not
    // closed, and shows again once the point is back in front.
    if (projected.behind) {
        m_menu->hide();
        return;
    }
    m_menu->show();
    const QPointF at = floating_menu_3d::place(projected.point, QSizeF(m_menu->size()), QSizeF(size()));
    m_menu->move(qRound(at.x()), qRound(at.y()));
}

// Takes down the menu and backdrop and stamps the time, even when nothing was open. It is often
// called from a click on one of these very widgets, so they are hidden now and deleted later;
// deleting at once would destroy the sender inside its own handler. The pointers are cleared
// straight away, so a new menu can be made before the old one is gone.
void WorldMap3D::_hide_floating_action_menu() {
    last_menu_closed_msec = monotonic_msec();
    if (m_backdrop)
        m_backdrop->deleteLater();
    if (m_menu) {
        m_menu->hide();
        m_menu->deleteLater();
    }
    if (m_backdrop)
        m_backdrop->hide();
    m_backdrop = nullptr;
    m_menu = nullptr;
}

void WorldMap3D::close_menu_and_ring() {
    _hide_floating_action_menu();
    m_scene->hide_ring();
}

// Moves the camera and ring to a cell and closes any menu without opening another.
void WorldMap3D::focus_on_cell(QPoint cell, bool immediate) {
    m_focused = true;
    _hide_floating_action_menu();
    m_scene->selected_cell = cell;
    m_scene->camera_rig->focus_on_position(map_space::cell_to_world_3d(cell), immediate);
    m_scene->show_ring_at(cell, false);
}

void WorldMap3D::_focus_player_home(bool immediate) {
    focus_on_cell(m_scene->player_home_coord, immediate);
}

QPoint WorldMap3D::get_current_camera_cell() const {
    return m_scene->get_current_camera_cell();
}

void WorldMap3D::search_and_focus_cell(QPoint cell) {
    // The focus has to come first: it closes the open menu, so in the other order it would take
    // down the one just made. The menu then follows its cell while the camera glides.
    focus_on_cell(cell, false);
    select_cell_with_menu(cell);
}

QPoint WorldMap3D::search_nearest_rebel(int level) {
    const std::optional<QPoint> found = m_scene->nearest_rebel(level);
    if (!found)
        return WorldTerrain::NO_CELL;
    search_and_focus_cell(*found);
    return *found;
}

void WorldMap3D::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Tried at each show until a view exists. Without GL the taps and menus still work, and
    // process() stops before the repaint.
    if (!m_view && MapGLWidget::available()) {
        auto *view = new MapGLWidget(this);
        view->setObjectName(QStringLiteral("MapGLView"));
        // Taps and drags go to the map, which tells a tap from a drag.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->setGeometry(rect());
        // The view is given pointers into the scene, which is made once in the constructor and not
        // replaced.
        view->set_scene(&m_scene->root(), m_scene->camera_rig->camera);
        view->setFocusPolicy(Qt::StrongFocus);
        // Put under its siblings, so the menu and backdrop are drawn over the map.
        view->lower();
        view->show();
        m_view = view;
        emit gl_view_created(view);
    }
}

void WorldMap3D::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The lens takes the new size before the menu is placed at the end, since that projects
    // through this same camera.
    if (m_scene->camera_rig->camera)
        m_scene->camera_rig->camera->lens.viewport = QSizeF(size());
    if (m_view)
        m_view->setGeometry(rect());
    if (m_backdrop)
        m_backdrop->setGeometry(rect());
    place_floating_menu();
}
