/*
 * Drives the 2D map widget from start-up through its frames, paints, resizes and changes to the
 * world's sites. Start-up loads the terrain and then builds the local world on it; each frame
 * advances the camera, and a move refreshes the visible villages, the coordinates and the open
 * menu. Changes end in a redraw request, which sets a flag and schedules a Qt paint; the paint
 * pass clears the flag and hands the painter the current scene. The world is null until start-up,
 * so the methods that can run earlier check for it.
 */
#include "worldmap/WorldMap.h"

#include "kit/Fonts.h"
#include "kit/MainContext.h"
#include "map/LocalWorld.h"
#include "map/WorldTerrain.h"
#include "state/GameManager.h"
#include "worldmap/MapFloatingMenu.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

WorldMap::WorldMap(MainContext &main, QWidget *parent)
    : QWidget(parent), m_main(main), m_terrain(std::make_unique<WorldTerrain>()) {
    setObjectName(QStringLiteral("WorldMap"));
    // Every pass covers the whole view.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Fingers come as touches; the platform's mouse twins of them are ignored.
    setAttribute(Qt::WA_AcceptTouchEvents);
    m_camera.view_size = QSizeF(size());
}

// Defaulted here, where LocalWorld and WorldTerrain are complete types, as their unique_ptr
// members need. The world is destroyed before the terrain it was built with, because it is
// declared after it.
WorldMap::~WorldMap() = default;

void WorldMap::_load_textures() {
    const AssetExists exists = [this](const QString &path) { return m_main.asset_exists(path); };
    m_terrain->load_terrain_variations(exists);
    // Only marks the decoding as due; paint_map does it, and needs the variations found just
    // above.
    m_pictures_pending = true;
    if (m_main.asset_exists(QString::fromLatin1(NAME_FONT_PATH)))
        // The screen's faces are made after the map starts; this one is the same.
        m_map_name_font = game_font(18, QFont::Bold);
    else
        m_map_name_font.reset();
}

void WorldMap::_ready() {
    _load_textures();
    if (!m_terrain->load_map_image())
        qWarning("The world layout picture is missing; every cell counts as open ground.");
    // Comes after the layout picture is tried, as the world is given the terrain; a missing
    // picture only warns and start-up goes on.
    m_world = std::make_unique<LocalWorld>(m_main.game_data(), *m_terrain,
                                           m_main.game_manager().environment().random_seed);
    m_world->generate_world();
    m_terrain->build_terrain_cache();
    m_painter.invalidate_terrain();
    m_world->build_village_index();
    update_visible_villages();
    // A water layer, where a scene has one, never shows: the terrain draws the water.
    if (QWidget *water = findChild<QWidget *>(QStringLiteral("WaterRenderer"), Qt::FindDirectChildrenOnly))
        water->hide();
    _center_on_player_village();
    request_redraw();
}

void WorldMap::_process(double delta) {
    _update_map_search_keyboard_position();
    GameManager &game = m_main.game_manager();
    const CameraFrame frame = m_camera.update_camera(delta, &game);
    // The redraw test below is separate, so a frame may ask for a drawing without taking this
    // branch.
    if (frame.moved) {
        show_coords_text(MapCamera::_format_coords_text(MapCamera::coords_cell(m_camera.cam_pos)));
        update_visible_villages();
        update_floating_menu_position();
    }
    if (frame.needs_redraw())
        request_redraw();
}

void WorldMap::show_coords_text(const QString &text) {
    if (text == m_coords_text)
        return;
    // Kept even without a label, so coords_text() answers before the controls are made.
    m_coords_text = text;
    if (m_coords_label)
        m_coords_label->setText(text);
}

void WorldMap::show_coords(QPoint cell) {
    show_coords_text(MapCamera::_format_coords_text(cell));
}

void WorldMap::end_drag() {
    m_camera.is_dragging = false;
    // The speed goes too, or the map could coast on after the drag has ended.
    m_camera.drag_velocity = QPointF(0.0, 0.0);
}

// Qt merges repeated update() calls into one paint and paints no hidden widget, so the flag can
// stay set until the map shows again.
void WorldMap::request_redraw() {
    m_redraw_requested = true;
    update();
}

WorldMapScene WorldMap::scene() {
    // Static, so a scene that refers to it before the world exists stays valid after this returns.
    static const WorldVillageList none;
    GameManager &game = m_main.game_manager();
    return WorldMapScene{m_camera,
                         *m_terrain,
                         m_world ? m_world->visible_villages : none,
                         m_world ? m_world->villages : none,
                         &game,
                         m_map_name_font.value_or(font())};
}

void WorldMap::paint_map(QPainter &painter) {
    if (m_pictures_pending) {
        m_pictures_pending = false;
        m_pictures.load_textures(*m_terrain,
                                 [this](const QString &path) { return m_main.asset_exists(path); });
    }
    // Cleared before painting, so a request made during the pass is not lost.
    m_redraw_requested = false;
    m_painter.paint(painter, scene(), m_drawn_movement_markers);
}

void WorldMap::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paint_map(painter);
}

void WorldMap::showEvent(QShowEvent *event) {
    // The label doubles as the sign that the controls exist; when an accessor has already made
    // them, this block is skipped.
    if (!m_coords_label) {
        create_ui();
        // Made while the map shows: they show as its children made before
        // would have, those hidden on purpose staying hidden.
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        // Dressed by the screen's pass over new controls before they are
        // first drawn, not a frame later.
        m_main._flush_new_controls();
    }
    QWidget::showEvent(event);
}

// Runs on each call of a control accessor, so create_ui must leave controls that already exist
// alone.
const WorldMap &WorldMap::with_ui() const {
    // Making the controls changes what shows, not what the map is.
    const_cast<WorldMap *>(this)->create_ui();
    return *this;
}

void WorldMap::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Set before the visible set is refreshed, which reads the view's diagonal from the camera.
    m_camera.view_size = QSizeF(event->size());
    place_controls();
    update_visible_villages();
    update_floating_menu_position();
    request_redraw();
}

void WorldMap::update_visible_villages() {
    // A resize can arrive before start-up has made the world; _ready refreshes the set itself.
    if (m_world)
        m_world->update_visible_villages(m_camera.cam_pos, m_camera.view_diagonal(), m_camera.zoom);
}

void WorldMap::start_following_movement(const QString &kind, const QString &movement_id) {
    m_camera.start_following_movement(kind, movement_id, &m_main.game_manager());
}

void WorldMap::stop_following_movement() {
    m_camera.stop_following_movement();
}

// Returns null without a world or when the world gives no replacement. In the second case the menu
// still closes and the map is still redrawn; only the registration with the game is left out.
std::shared_ptr<WorldVillage> WorldMap::replace_consumed_rebel(const QString &rebel_id) {
    if (!m_world)
        return nullptr;
    std::shared_ptr<WorldVillage> rebel = m_world->replace_consumed_rebel(rebel_id);
    if (rebel)
        m_main.game_manager().register_world_rebel(*rebel);
    // The consumed rebel's menu must not outlive it.
    _hide_floating_menu();
    update_visible_villages();
    request_redraw();
    return rebel;
}

void WorldMap::apply_online_villages(const nlohmann::ordered_json &rows, const QString &own_village_id) {
    if (!m_world)
        return;
    const ServerWorldRows::VillagesApplied applied = m_world->apply_online_villages(rows, own_village_id);
    // Rows that change nothing end here, so a wish to centre on the home site counts only together
    // with a change.
    if (!applied.changed)
        return;
    update_visible_villages();
    if (applied.centre_on_home)
        _center_on_player_village();
    request_redraw();
}

void WorldMap::apply_online_rebels(const nlohmann::ordered_json &rows) {
    // Without a world the rows are dropped, and a false result from the world skips both the
    // refresh and the redraw.
    if (!m_world || !m_world->apply_online_rebels(rows))
        return;
    update_visible_villages();
    request_redraw();
}
