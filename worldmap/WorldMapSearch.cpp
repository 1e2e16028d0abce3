// The 2D map's own controls (the coordinates label, the home and search
// buttons, the search panel) and the moves they make: a cell or a village in
// focus, the nearest rebel of a level, the short pan home.
#include "worldmap/WorldMap.h"

#include "kit/Fonts.h"
#include "kit/GoldSlider.h"
#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/Theme.h"
#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"
#include "map/LocalWorld.h"
#include "map/MapControlsLayout.h"
#include "map/MapRelations.h"
#include "state/GameManager.h"
#include "state/records/PlayerProfile.h"
#include "worldmap/AxisField.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace Layout = MapControlsLayout;

namespace {

const QString HOME_TEXT = QStringLiteral("دهکده من");
const QString SEARCH_GLYPH = QStringLiteral("🔍");
const QString SEARCH_TOOLTIP = QStringLiteral("جست‌وجو در نقشه");
const QString PANEL_TITLE = QStringLiteral("جست‌وجو در نقشه جهان");
const QString MODE_COORDINATES = QStringLiteral("مختصات");
const QString MODE_REBEL = QStringLiteral("شورشی");
const QString REBEL_LEVEL_TITLE = QStringLiteral("سطح شورشی:");
const QString FIND = QStringLiteral("پیدا کن");
const QString CLOSE = QStringLiteral("بستن");
// The %1 is filled in by _search_nearest_rebel with the level that was asked for.
const QString NO_REBEL = QStringLiteral("شورشی با سطح %1 یافت نشد.");
// The widest text the coordinates label ever shows.
const QString WIDEST_COORDS = MapCamera::_format_coords_text(QPoint(-100, -100));
// The floor of fitting_text_size, which returns it even when the text is still too wide at this
// size.
constexpr int TEXT_SIZE_MIN = 14;
constexpr int FIELD_HEIGHT = 48;
// The place of the rebel entry in the mode box. It has to match the order given to addItems, where
// the coordinates are 0 and the rebel is 1.
constexpr int REBEL_MODE = 1;
constexpr int SEARCH_TITLE_SIZE = 22;
// Narrower than this the panel's rows would cut their texts.
constexpr int SEARCH_PANEL_MIN_WIDTH = 250;

// The search panel takes every press that lands on it, so none falls
// through to the map under it.
class SearchPanel : public QFrame {
  public:
    using QFrame::QFrame;

  protected:
    // Qt hands an ignored mouse event on to the parent widget, which here is the map. A double
    // click is stopped too, since QWidget's default handler for it calls mousePressEvent.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
};

// A number field's focus: all its text selected once the press that gave it
// the focus has placed the caret, and the panel placed again at the end of
// the frame, once the on-screen keyboard has come or gone.
class FieldFocusWatch : public QObject {
  public:
    // The watch is a child of the field it filters, so it is freed with the field and its maker
    // need not keep a pointer to it.
    FieldFocusWatch(QSpinBox *field, WorldMap *map) : QObject(field), m_field(field), m_map(map) {
        field->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
            // A zero timer runs once the current event has been dealt with, so the selection
            // outlives the caret placement. The field is the timer's context object: if it is
            // destroyed first, the call is dropped.
            if (event->type() == QEvent::FocusIn)
                QTimer::singleShot(0, m_field, [field = m_field] { field->selectAll(); });
            QTimer::singleShot(0, m_map, [map = m_map] { map->_update_map_search_keyboard_position(); });
        }
        // The event is only observed. Passing it to the base class lets the field handle its own
        // focus change as usual.
        return QObject::eventFilter(watched, event);
    }

  private:
    QSpinBox *m_field;
    WorldMap *m_map;
};

// The first widget added stands at the right end. Qt mirrors horizontal box layouts inside a
// right-to-left widget, so giving the row that layout direction as well would turn the order back
// round.
QHBoxLayout *right_to_left_row(QWidget *row) {
    auto *layout = new QHBoxLayout(row);
    layout->setDirection(QBoxLayout::RightToLeft);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    return layout;
}

// The largest size up to `size` at which the text fits the width.
int fitting_text_size(QFont font, const QString &text, int width, int size) {
    // Sizes are tried one pixel at a time from the top. Starting at 22, the sizes 22 down to 15
    // are measured, and 14 is returned unmeasured if none fits. A starting size of 14 or less
    // comes back unchanged.
    for (; size > TEXT_SIZE_MIN; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            break;
    }
    return size;
}

} // namespace

// ---- building the controls ----

void WorldMap::create_ui() {
    // The label doubles as the mark that the controls exist, so a second call adds no duplicates.
    if (m_coords_label)
        return;
    LayerHost *layers = LayerHost::of(this);

    m_coords_label = new QLabel(m_coords_text, this);
    m_coords_label->setObjectName(QStringLiteral("CoordsLabel"));
    m_coords_label->setAlignment(Qt::AlignCenter);
    apply_ltr_number(m_coords_label);
    // Set again after apply_ltr_number, so the text is centred whatever that call does to the
    // alignment.
    m_coords_label->setAlignment(Qt::AlignCenter);
    // Only a display: presses on it reach the map.
    m_coords_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    {
        using C = ThemeRecord::ColourRole;
        ThemeRecord look;
        look.set_style(ThemeRecord::StyleRole::panel,
                       StyleBox::flat(Theme::rgb(0.08, 0.05, 0.02, 0.55), QColor(0, 0, 0, 0), 0, 16));
        look.set_colour(C::font_color, QColor(255, 255, 255));
        look.set_colour(C::font_outline_color, QColor(0, 0, 0));
        ControlTheme::set_record(m_coords_label, look);
    }

    m_home_button = new QPushButton(HOME_TEXT, this);
    m_home_button->setObjectName(QStringLiteral("HomeButton"));
    _apply_map_menu_button_theme(m_home_button);
    connect(m_home_button, &QPushButton::clicked, this, &WorldMap::_on_home_btn_pressed);
    layers->set_layer(m_home_button, MAP_BUTTONS_LAYER);

    _create_map_search_ui();
    // This comes last because placing needs the label, both buttons and the panel's title, and
    // _create_map_search_ui makes some of them.
    place_controls();
}

QSpinBox *WorldMap::make_axis_field(const QString &axis) {
    // The leading :: reaches the free function from AxisField.h, which this member of the same
    // name would otherwise hide. The second argument becomes SearchX for the axis X.
    QSpinBox *field = ::make_axis_field(axis, QStringLiteral("Search%1").arg(axis), FIELD_HEIGHT);
    new FieldFocusWatch(field, this);
    return field;
}

void WorldMap::_create_map_search_ui() {
    LayerHost *layers = LayerHost::of(this);

    m_search_button = new QPushButton(SEARCH_GLYPH, this);
    m_search_button->setObjectName(QStringLiteral("SearchButton"));
    m_search_button->setToolTip(SEARCH_TOOLTIP);
    _apply_map_menu_button_theme(m_search_button);
    // The font is read after the theme call, so only its pixel size differs from what the themed
    // button has.
    QFont glyph = m_search_button->font();
    glyph.setPixelSize(SEARCH_GLYPH_SIZE);
    m_search_button->setFont(glyph);
    connect(m_search_button, &QPushButton::clicked, this, &WorldMap::_toggle_map_search);
    layers->set_layer(m_search_button, MAP_BUTTONS_LAYER);

    auto *panel = new SearchPanel(this);
    m_search_panel = panel;
    panel->setObjectName(QStringLiteral("MapSearchPanel"));
    MainContext::_apply_gold_panel_theme(panel);
    auto *column = new QVBoxLayout(panel);
    // The panel's box keeps its own room round these.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    // The widgets here are made without a parent. Adding them to a layout installed on a widget
    // makes them children of that widget, which then frees them.
    m_search_title = new QLabel(PANEL_TITLE);
    m_search_title->setObjectName(QStringLiteral("Title"));
    m_search_title->setAlignment(Qt::AlignCenter);
    Theme::set_text_colour(m_search_title, Theme::Role::text_dark_brown);
    column->addWidget(m_search_title);

    m_search_mode = new QComboBox;
    m_search_mode->setObjectName(QStringLiteral("SearchMode"));
    m_search_mode->addItems({MODE_COORDINATES, MODE_REBEL});
    m_search_mode->setCurrentIndex(0);
    m_search_mode->setMinimumHeight(FIELD_HEIGHT);
    m_search_mode->setLayoutDirection(Qt::RightToLeft);
    _apply_map_menu_button_theme(m_search_mode);
    MainContext::_apply_gold_panel_theme(m_search_mode->view());
    // Connected only after the box is filled. Adding the first item already moves the index from
    // -1 to 0, and the slot uses the two field groups, which are created further down.
    connect(m_search_mode, &QComboBox::currentIndexChanged, this, &WorldMap::_on_map_search_mode_changed);
    column->addWidget(m_search_mode);

    m_search_coordinate_fields = new QWidget;
    m_search_coordinate_fields->setObjectName(QStringLiteral("CoordinateFields"));
    QHBoxLayout *axes = right_to_left_row(m_search_coordinate_fields);
    // X first in reading order, which runs from the right.
    m_search_x = make_axis_field(QStringLiteral("X"));
    m_search_y = make_axis_field(QStringLiteral("Y"));
    axes->addWidget(m_search_x);
    axes->addWidget(m_search_y);
    column->addWidget(m_search_coordinate_fields);

    // The level's title and value on one line, the slider full width below.
    m_search_rebel_fields = new QWidget;
    m_search_rebel_fields->setObjectName(QStringLiteral("RebelFields"));
    auto *rebel = new QVBoxLayout(m_search_rebel_fields);
    rebel->setContentsMargins(0, 0, 0, 0);
    rebel->setSpacing(2);
    auto *level_line = new QWidget;
    level_line->setObjectName(QStringLiteral("RebelLevelLine"));
    QHBoxLayout *level_row = right_to_left_row(level_line);
    auto *level_title = new QLabel(REBEL_LEVEL_TITLE);
    level_title->setObjectName(QStringLiteral("RebelLevelTitle"));
    Theme::set_text_colour(level_title, Theme::Role::text_dark_brown);
    // Persian until the first change; then the level as the slider gives it.
    m_search_rebel_level_label = new QLabel(QStringLiteral("۱"));
    m_search_rebel_level_label->setObjectName(QStringLiteral("RebelLevelValue"));
    Theme::set_text_colour(m_search_rebel_level_label, Theme::Role::text_dark_brown);
    level_row->addWidget(level_title);
    level_row->addWidget(m_search_rebel_level_label);
    level_row->addStretch(1);
    m_search_rebel_level = new QSlider(Qt::Horizontal);
    m_search_rebel_level->setObjectName(QStringLiteral("RebelLevel"));
    m_search_rebel_level->setRange(REBEL_LEVEL_MIN, REBEL_LEVEL_MAX);
    m_search_rebel_level->setSingleStep(1);
    // Qt's default page step is 10, which would skip levels.
    m_search_rebel_level->setPageStep(1);
    m_search_rebel_level->setValue(REBEL_LEVEL_MIN);
    m_search_rebel_level->setMinimumHeight(FIELD_HEIGHT - 8);
    _apply_gold_slider_theme(m_search_rebel_level);
    // The label is the context object, so the connection ends with it. The range and the starting
    // value are set before this, so they do not replace the label's first text. That text is a
    // literal, not derived from REBEL_LEVEL_MIN.
    connect(m_search_rebel_level, &QSlider::valueChanged, m_search_rebel_level_label,
            [label = m_search_rebel_level_label](int level) { label->setText(QString::number(level)); });
    rebel->addWidget(level_line);
    rebel->addWidget(m_search_rebel_level);
    // Matches the starting mode, coordinates. The mode slot was connected after index 0 was set,
    // so it has not run to hide this group.
    m_search_rebel_fields->hide();
    column->addWidget(m_search_rebel_fields);

    auto *actions = new QWidget;
    actions->setObjectName(QStringLiteral("Actions"));
    QHBoxLayout *action_row = right_to_left_row(actions);
    auto *find = new QPushButton(FIND);
    find->setObjectName(QStringLiteral("FindButton"));
    auto *close = new QPushButton(CLOSE);
    close->setObjectName(QStringLiteral("CloseButton"));
    for (QPushButton *button : {find, close}) {
        _apply_map_menu_button_theme(button);
        button->setMinimumHeight(FIELD_HEIGHT + 4);
        // Equal stretch shares the row's spare width evenly between the two buttons.
        action_row->addWidget(button, 1);
    }
    connect(find, &QPushButton::clicked, this, &WorldMap::_confirm_map_search);
    // Closing only hides the panel, so the mode, the coordinates and the level are still there
    // when it is opened again.
    connect(close, &QPushButton::clicked, panel, &QWidget::hide);
    column->addWidget(actions);
    column->addStretch(1);

    m_search_title->setFont(game_font(SEARCH_TITLE_SIZE, QFont::Bold));
    panel->hide();
    layers->set_layer(panel, SEARCH_PANEL_LAYER);
}

// Fits the controls to the map's current size. A call before create_ui does nothing.
void WorldMap::place_controls() {
    if (!m_coords_label)
        return;
    const QSizeF map(size());
    const QRect label = Layout::coords_label_rect(map);
    m_coords_label->setGeometry(label);
    const QFont coords = game_font(COORDS_TEXT_SIZE, QFont::Bold);
    // The widest text is measured, not the current one, so the size stays the same while the
    // coordinates change. A label 200 pixels wide leaves 176 for the text.
    m_coords_label->setFont(game_font(
        fitting_text_size(coords, WIDEST_COORDS, label.width() - 24, COORDS_TEXT_SIZE), QFont::Bold));
    m_home_button->setGeometry(Layout::home_button_rect(map));
    m_search_button->setGeometry(Layout::search_button_rect(map));
    _update_map_search_keyboard_position();
}

// ---- the search panel ----

bool WorldMap::is_control_in_search_panel(const QWidget *control) const {
    // True only for widgets inside the panel, not the panel itself. Qt's isAncestorOf stays within
    // one window, so the mode box's open list, a popup window of its own, gives false.
    return m_search_panel && control && control != m_search_panel && m_search_panel->isAncestorOf(control);
}

void WorldMap::_update_map_search_keyboard_position() {
    if (!m_search_panel)
        return;
    const QRect rest = Layout::search_panel_rest(QSizeF(size()));
    // A hidden panel just waits at its resting place, without regard to the keyboard. isHidden
    // tells whether the panel itself was hidden, so an open panel still counts as open while the
    // map around it is not on screen.
    if (m_search_panel->isHidden()) {
        m_search_panel->setGeometry(rest);
        return;
    }
    const double lift = Layout::search_panel_lift(m_main.virtual_keyboard_height(), height());
    // Screen y grows downwards, so the lift is subtracted: a lift of 120.4 moves the panel up by
    // 120 pixels. Keeping clear of the other rectangles comes after the lift, since it must judge
    // the place the panel will really have.
    const QRect placed = Layout::keep_panel_clear(rest.translated(0, -int(std::lround(lift))),
                                                  keep_clear_rects(), SEARCH_PANEL_MIN_WIDTH);
    // The comparison needs the old width, so it stands before setGeometry. The title is measured
    // again only when the width changes.
    if (placed.width() != m_search_panel->width()) {
        // The title keeps to one line in a narrowed panel.
        const int frame = m_search_panel->width() - m_search_panel->contentsRect().width();
        const QFont title = game_font(SEARCH_TITLE_SIZE, QFont::Bold);
        m_search_title->setFont(game_font(
            fitting_text_size(title, PANEL_TITLE, placed.width() - frame, SEARCH_TITLE_SIZE), QFont::Bold));
    }
    m_search_panel->setGeometry(placed);
}

std::optional<QRectF> WorldMap::visible_search_panel() const {
    if (!m_search_panel || m_search_panel->isHidden())
        return std::nullopt;
    // The panel is a direct child of the map, so its geometry is already in the map's own pixels.
    return QRectF(m_search_panel->geometry());
}

void WorldMap::hide_search_panel() {
    if (m_search_panel)
        m_search_panel->hide();
}

void WorldMap::_toggle_map_search() {
    _hide_floating_menu();
    if (!m_search_panel)
        return;
    // Hidden becomes shown and shown becomes hidden, so the same button opens and closes the
    // panel.
    m_search_panel->setVisible(m_search_panel->isHidden());
    if (!m_search_panel->isHidden()) {
        m_search_panel->raise();
        // Raised after the panel, so the button stays on top where the two overlap and can still
        // close it.
        m_search_button->raise();
        // Must follow setVisible: for a hidden panel this call sets only the resting place and
        // ignores the keyboard.
        _update_map_search_keyboard_position();
    }
}

void WorldMap::_on_map_search_mode_changed(int index) {
    const bool rebel = index == REBEL_MODE;
    // A hidden widget takes no room in its layout, so the group that is shown moves up into the
    // free place. Both groups keep their values.
    m_search_coordinate_fields->setVisible(!rebel);
    m_search_rebel_fields->setVisible(rebel);
}

void WorldMap::_confirm_map_search() {
    if (m_search_mode->currentIndex() == REBEL_MODE)
        _search_nearest_rebel(m_search_rebel_level->value());
    else
        _focus_map_cell(QPoint(m_search_x->value(), m_search_y->value()));
    // The panel closes whether or not a rebel was found; a failed search is told by the message
    // instead.
    hide_search_panel();
}

void WorldMap::_search_nearest_rebel(int level) {
    const std::shared_ptr<WorldVillage> rebel =
        m_world ? MapFocus::_search_nearest_rebel(m_world->villages, _player_village_position(), level)
                : nullptr;
    if (!rebel) {
        // The 3D map says so too; a search that silently does nothing reads
        // as a broken button.
        m_main._show_simple_message(NO_REBEL.arg(level));
        return;
    }
    // The focus comes before the menu, because focus_on hides the floating menu and would close
    // one opened earlier.
    focus_village(*rebel);
    _show_floating_menu(rebel);
}

// ---- moving the camera to a place ----

QPoint WorldMap::_player_village_position() const {
    static const WorldVillageList none;
    const GameManager &game = m_main.game_manager();
    // With no world yet an empty list is passed, and with no game state a null pointer. The list
    // is static so that the conditional picks between two existing lists and copies neither.
    return MapRelations::_player_village_position(m_world ? m_world->villages : none,
                                                  game.state ? &*game.state : nullptr);
}

void WorldMap::_focus_map_cell(QPoint cell) {
    // A cell outside the world is brought to its bounds first, so the selection, the camera and
    // the label all name the same cell.
    const QPoint bounded = MapFocus::clamp_to_world(cell);
    m_camera.selected_map_cell = bounded;
    _hide_floating_menu();
    end_drag();
    // A place the player asked for wins over a followed army.
    m_camera.stop_following_movement();
    m_camera.cam_pos = QPointF(bounded);
    // Target and position are made equal, so the camera has no way left to travel. Both are set
    // before update_visible_villages, which picks the sites by where the camera is.
    m_camera.target_cam_pos = m_camera.cam_pos;
    show_coords(bounded);
    update_visible_villages();
    request_redraw();
}

// The three overloads differ only in how they build the record; focus_on does all the moving.
void WorldMap::focus_village(const WorldVillage &village) {
    focus_on(MapFocus::FocusRecord::of(village));
}

void WorldMap::focus_village(const PlayerProfile &profile) {
    focus_on(MapFocus::FocusRecord::of(profile));
}

void WorldMap::focus_village(const nlohmann::ordered_json &record) {
    focus_on(MapFocus::FocusRecord::of_row(record));
}

void WorldMap::focus_on(const MapFocus::FocusRecord &record) {
    static const WorldVillageList none;
    const std::optional<QPointF> position =
        MapFocus::focus_position(m_world ? m_world->villages : none, record);
    // A record that gives no position changes nothing: the selection, the menu and the camera stay
    // as they were.
    if (!position)
        return;
    // The label names the whole cell the record gives, before the clamp.
    const QPoint whole(int(std::clamp(std::trunc(position->x()), -2.0e9, 2.0e9)),
                       int(std::clamp(std::trunc(position->y()), -2.0e9, 2.0e9)));
    // Truncation goes towards zero, so a position of 12.7, -3.4 selects the cell 12, -3. The
    // limits of 2.0e9 keep the value inside the range of int, since converting a larger double is
    // undefined. The camera below gets the clamped position, so it can stand elsewhere than the
    // selected cell.
    m_camera.selected_map_cell = whole;
    _hide_floating_menu();
    end_drag();
    m_camera.stop_following_movement();
    m_camera.cam_pos = MapFocus::clamp_to_world(*position);
    m_camera.target_cam_pos = m_camera.cam_pos;
    show_coords(whole);
    update_visible_villages();
    request_redraw();
}

void WorldMap::_on_home_btn_pressed() {
    _center_on_player_village(false);
}

void WorldMap::_center_on_player_village(bool instant) {
    const std::shared_ptr<WorldVillage> own = m_world ? m_world->own_village() : nullptr;
    if (!own)
        return;
    m_camera.selected_map_cell = own->pos;
    _hide_floating_menu();
    end_drag();
    m_camera.stop_following_movement();
    // A pan still running would overwrite the camera at its next step, so it ends before either
    // way of moving begins.
    stop_home_pan();
    if (!instant) {
        _smooth_pan_to_village(*own);
        return;
    }
    m_camera.cam_pos = QPointF(own->pos);
    m_camera.target_cam_pos = m_camera.cam_pos;
    show_coords(own->pos);
    update_visible_villages();
    request_redraw();
}

void WorldMap::_smooth_pan_to_village(const WorldVillage &village) {
    m_camera.selected_map_cell = village.pos;
    _hide_floating_menu();
    end_drag();
    const QPointF destination = MapFocus::clamp_to_world(QPointF(village.pos));
    m_camera.target_cam_pos = destination;
    // The pan starts from wherever the camera is now, so pressing the button again midway goes on
    // from there without a jump back.
    const QPointF from = m_camera.cam_pos;
    const double distance = std::hypot(destination.x() - from.x(), destination.y() - from.y());
    stop_home_pan();
    // Written as a negated comparison so that a distance that is not a number also takes this
    // branch and sets the camera directly, instead of starting a pan with no usable duration.
    if (!(distance >= MapFocus::HOME_PAN_STILL_DISTANCE)) {
        m_camera.cam_pos = destination;
        update_visible_villages();
        request_redraw();
        return;
    }
    auto *pan = new QVariantAnimation(this);
    pan->setObjectName(QStringLiteral("HomePan"));
    pan->setStartValue(0.0);
    pan->setEndValue(1.0);
    // The animation wants whole milliseconds: 0.35 seconds becomes 350.
    pan->setDuration(int(std::lround(MapFocus::home_pan_seconds(distance) * 1000.0)));
    // The animated value runs evenly from 0 to 1, and home_pan_point turns it into a place. Both
    // end points are captured by value, since these locals are gone when the steps arrive.
    connect(pan, &QVariantAnimation::valueChanged, this, [this, from, destination](const QVariant &t) {
        _apply_home_pan_step(MapFocus::home_pan_point(from, destination, t.toDouble()));
    });
    // The visible set once, on arrival, not at every step.
    connect(pan, &QVariantAnimation::finished, this, [this] { update_visible_villages(); });
    // Kept so that stop_home_pan can find the running pan, and set before start so that it is
    // already known during the first step.
    m_home_pan = pan;
    pan->start(QAbstractAnimation::DeleteWhenStopped);
}

void WorldMap::stop_home_pan() {
    // It frees itself once stopped.
    if (QVariantAnimation *pan = m_home_pan.data()) {
        // Cleared before the stop, so anything that runs during it finds no pan left to end. A pan
        // stopped midway does not emit finished, so the caller has to refresh the visible villages
        // itself.
        m_home_pan.clear();
        pan->stop();
    }
}

void WorldMap::_apply_home_pan_step(QPointF point) {
    m_camera.cam_pos = point;
    // The target moves along with the camera, so nothing pulls the camera away from the pan's path
    // between steps.
    m_camera.target_cam_pos = point;
    // The label follows the cell under the moving camera, while the selection stays on the
    // village.
    show_coords(MapCamera::coords_cell(point));
    request_redraw();
}
