// The world map page's 3D view: the switch between the two maps, carrying the
// centre cell and the zoom across; the 3D map's own controls (home, search,
// coordinates, the search panel); the toolbar's pitch and north presses; and
// the container's input handed to the camera and the tap.
#include "main/Main.h"

#include "kit/Fonts.h"
#include "kit/GoldSlider.h"
#include "kit/LayerHost.h"
#include "kit/TabContainer.h"
#include "kit/Theme.h"
#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"
#include "map/3d/RigInput.h"
#include "map/MapCamera.h"
#include "map/MapControlsLayout.h"
#include "online/OnlineClient.h"
#include "state/GameManager.h"
#include "worldmap/AxisField.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldMap3D.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace Layout = MapControlsLayout;

namespace {

const QString TO_3D_TEXT = QStringLiteral("🌐 نقشه سه\u200cبعدی");
const QString TO_2D_TEXT = QStringLiteral("🗺️ نقشه دوبعدی");
const QString HOME_TEXT = QStringLiteral("دهکده من");
const QString SEARCH_GLYPH = QStringLiteral("🔍");
const QString SEARCH_TOOLTIP = QStringLiteral("جست\u200cوجو در نقشه");
const QString PANEL_TITLE = QStringLiteral("جست\u200cوجو در نقشه سه\u200cبعدی");
const QString MODE_COORDINATES = QStringLiteral("مختصات");
const QString MODE_REBEL = QStringLiteral("شورشی");
const QString REBEL_LEVEL_TITLE = QStringLiteral("سطح شورشی:");
const QString FIND = QStringLiteral("پیدا کن");
const QString CLOSE = QStringLiteral("بستن");
const QString NO_REBEL = QStringLiteral("شورشی با سطح %1 یافت نشد.");
// This is the position of the rebel entry in the search mode box. The code tests the box's current
// index against it, so it must change if the entries are reordered.
constexpr int REBEL_MODE = 1;
constexpr int HUD_LAYER = 80;
constexpr int TOOLBAR_LAYER = 85;
constexpr int SEARCH_PANEL_LAYER = 100;
constexpr int FIELD_HEIGHT = 48;
// Narrower than this the panel's rows would cut their texts.
constexpr int SEARCH_PANEL_MIN_WIDTH = 250;
// A left mouse release this soon after a touch tap counts as the same tap. The test is a strict
// "greater than", so a release exactly 250 ms later is still dropped and one at 251 ms passes.
constexpr qint64 MOUSE_AFTER_TOUCH_MSEC = 250;

QString coords_text(QPoint cell) {
    return QStringLiteral("X: %1   Y: %2").arg(cell.x()).arg(cell.y());
}

// Halves away from zero, as std::round does.
QPoint rounded_cell(QPointF point) {
    // The clamp comes before the cast because converting a double outside int's range is
    // undefined, and one thousand million fits in an int. 2.5 becomes 3 and -2.5 becomes -3.
    return {int(std::clamp(std::round(point.x()), -1.0e9, 1.0e9)),
            int(std::clamp(std::round(point.y()), -1.0e9, 1.0e9))};
}

// Holds the 3D map. It takes touches, so a finger's whole touch reaches it
// (and so the main screen's handling of it) rather than only its first press.
class Map3DContainer : public QWidget {
  public:
    explicit Map3DContainer(QWidget *parent) : QWidget(parent) {
        setObjectName(QStringLiteral("WorldMap3DContainer"));
        setAttribute(Qt::WA_AcceptTouchEvents);
        setFocusPolicy(Qt::ClickFocus);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

  protected:
    bool event(QEvent *event) override {
        switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            event->accept();
            // Qt sends the rest of a touch only to a widget that accepted its beginning, so the
            // whole sequence is accepted here. The camera has had the event by now, since the
            // filter on this widget runs before event() does.
            return true;
        default:
            return QWidget::event(event);
        }
    }
    void mousePressEvent(QMouseEvent *event) override {
        // Key events go to the widget with the focus, so a press takes it here and lets the filter
        // see the keys that follow.
        setFocus(Qt::MouseFocusReason);
        event->accept();
    }
};

// Hands every event the container (or the GL view in it) receives to the
// main screen, which leaves it to go on as it would.
class Map3DInputForward : public QObject {
  public:
    // The parent owns the filter. Both users pass the watched widget itself as parent, so the
    // filter lives as long as what it watches.
    Map3DInputForward(QObject *parent, std::function<void(QEvent *)> forward)
        : QObject(parent), m_forward(std::move(forward)) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // The call is made directly, before the watched widget handles the event, so the event
            // pointer is valid only during the call and must not be kept.
            m_forward(event);
            break;
        default:
            break;
        }
        // The base class returns false here, which lets the event carry on to the watched widget.
        // Returning true would stop the container from accepting touches and from taking the
        // focus.
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void(QEvent *)> m_forward;
};

// The search panel takes every press that lands on it, so none reaches the map.
class Map3DSearchPanel : public QFrame {
  public:
    using QFrame::QFrame;

  protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
};

QHBoxLayout *right_to_left_row(QWidget *row) {
    auto *layout = new QHBoxLayout(row);
    // In a left-to-right widget the first item added stands rightmost. Qt mirrors a box layout
    // inside a right-to-left widget, so the order there would be the reverse.
    layout->setDirection(QBoxLayout::RightToLeft);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    return layout;
}

QSpinBox *axis_field(const QString &axis) {
    // The axis letter also goes into the object name, so X gives "Search3DX" and the two fields
    // stay distinct.
    return make_axis_field(axis, QStringLiteral("Search3D%1").arg(axis), FIELD_HEIGHT);
}

rig_input::Button rig_button(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return rig_input::Button::left;
    case Qt::RightButton:
        return rig_input::Button::right;
    case Qt::MiddleButton:
        return rig_input::Button::middle;
    default:
        return rig_input::Button::other;
    }
}

} // namespace

WorldMap3D *Main::world_map_3d_view() const {
    return m_world_map_3d.data();
}

QWidget *Main::world_map_page() const {
    // Null as long as there is no tab container, so callers test the result before using it.
    return main_tabs ? main_tabs->page_named(WORLD_MAP_PAGE) : nullptr;
}

// Builds the controls once and leaves them hidden; _toggle_world_map_3d_mode shows them. The 3D
// map itself is not made here, only the container that _create_world_map_3d later fills.
void Main::_init_world_map_3d_hud() {
    QWidget *page = world_map_page();
    // The home button doubles as the mark that the controls exist, so a repeated call does
    // nothing.
    if (!page || world_map_3d_hud.world_map_3d_home_btn)
        return;
    LayerHost *layers = LayerHost::of(page);

    // The container is looked up by name among the page's direct children, apart from the home
    // button test above, so a page never gets a second one from here.
    if (!page->findChild<QWidget *>(QStringLiteral("WorldMap3DContainer"), Qt::FindDirectChildrenOnly)) {
        auto *container = new Map3DContainer(page);
        container->installEventFilter(new Map3DInputForward(
            container, [this](QEvent *event) { _on_world_map_3d_container_gui_input(event); }));
        // A hidden widget takes no room in a layout, so the container leaves the page to the 2D
        // map until the switch swaps the two.
        container->hide();
        if (QLayout *layout = page->layout())
            layout->addWidget(container);
        m_world_map_3d_container = container;
    }

    const auto map_button = [&](const QString &name, const QString &text) {
        auto *button = new QPushButton(text, page);
        button->setObjectName(name);
        if (m_world_map)
            m_world_map->_apply_map_menu_button_theme(button);
        layers->set_layer(button, HUD_LAYER);
        // A child that is not explicitly hidden appears together with its parent, so without this
        // the button would show over the 2D map.
        button->hide();
        return button;
    };
    world_map_3d_hud.world_map_3d_home_btn = map_button(QStringLiteral("Home3DBtn"), HOME_TEXT);
    connect(world_map_3d_hud.world_map_3d_home_btn, &QPushButton::clicked, this, [this] {
        // The home cell is read at each press rather than when connecting, because the 3D map does
        // not exist until the first switch to it.
        if (m_world_map_3d)
            m_world_map_3d->focus_on_cell(m_world_map_3d->scene().player_home_coord);
    });
    QPushButton *search = map_button(QStringLiteral("Search3DBtn"), SEARCH_GLYPH);
    search->setToolTip(SEARCH_TOOLTIP);
    world_map_3d_hud.world_map_3d_search_btn = search;
    connect(search, &QPushButton::clicked, this, [this] {
        QWidget *panel = world_map_3d_hud.world_map_3d_search_panel;
        if (!panel)
            return;
        // isHidden() reports the panel's own flag, while isVisible() would also be false whenever
        // an ancestor is hidden. The press therefore always flips the panel's own state.
        panel->setVisible(panel->isHidden());
        if (!panel->isHidden()) {
            // The areas the panel must keep clear of can change without the page changing size,
            // which the check in _process_world_map_3d would not notice, so opening places the
            // panel afresh.
            _place_world_map_3d_hud();
            panel->raise();
        }
    });

    auto *label = new QLabel(coords_text(QPoint(0, 0)), page);
    label->setObjectName(QStringLiteral("WorldMap3DCoordsLabel"));
    apply_ltr_number(label);
    label->setAlignment(Qt::AlignCenter);
    // Presses on the label go through to what lies beneath it, so a drag or tap that starts on the
    // coordinates still works.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    {
        using C = ThemeRecord::ColourRole;
        ThemeRecord look;
        look.set_style(ThemeRecord::StyleRole::panel,
                       StyleBox::flat(Theme::rgb(0.08, 0.05, 0.02, 0.55), QColor(0, 0, 0, 0), 0, 16));
        look.set_colour(C::font_color, QColor(255, 255, 255));
        look.set_colour(C::font_outline_color, QColor(0, 0, 0));
        ControlTheme::set_record(label, look);
    }
    layers->set_layer(label, HUD_LAYER);
    label->hide();
    world_map_3d_hud.world_map_3d_coords_label = label;

    _build_world_map_3d_search_panel(page);
    // The toolbar has no pointer of its own here; it is reached as the parent of the toggle
    // button, so that button must stay a direct child of it.
    if (QWidget *toolbar = world_map_3d.world_map_3d_toggle_btn
                               ? world_map_3d.world_map_3d_toggle_btn->parentWidget()
                               : nullptr)
        layers->set_layer(toolbar, TOOLBAR_LAYER);
    _place_world_map_3d_hud();
    for (QWidget *control : {static_cast<QWidget *>(world_map_3d_hud.world_map_3d_home_btn.data()),
                             static_cast<QWidget *>(search), static_cast<QWidget *>(label)})
        _apply_typography_to_branch(control);
    // The typography pass sets every button's face; the glyph keeps its size.
    QFont glyph = search->font();
    glyph.setPixelSize(WorldMap::SEARCH_GLYPH_SIZE);
    search->setFont(glyph);
    // Set after the typography pass, like the glyph's size, so that the pass cannot replace it.
    QFont digits = game_font(WorldMap::COORDS_TEXT_SIZE, QFont::Bold);
    label->setFont(digits);
}

// Call this once for a set of buttons. A second call would add a second connection, and one press
// would then toggle the pitch twice and seem to do nothing.
void Main::pitch_btn_connect() {
    QPushButton *pitch = world_map_3d.world_map_3d_pitch_btn;
    if (!pitch)
        return;
    connect(pitch, &QPushButton::clicked, this, [this] {
        // The map and its rig are looked up at each press, since the buttons can be connected long
        // before the first switch creates the map.
        if (m_world_map_3d && m_world_map_3d->scene().camera_rig)
            m_world_map_3d->scene().camera_rig->toggle_top_down_view();
    });
    if (QPushButton *north = world_map_3d.world_map_3d_north_btn)
        connect(north, &QPushButton::clicked, this, [this] {
            if (m_world_map_3d && m_world_map_3d->scene().camera_rig)
                m_world_map_3d->scene().camera_rig->reset_to_north();
        });
}

// Builds the panel hidden and stores its inputs in the shared record, from which
// _confirm_world_map_3d_search reads them. _place_world_map_3d_hud gives it its geometry, as it is
// in no layout of the page.
void Main::_build_world_map_3d_search_panel(QWidget *parent) {
    auto &hud = world_map_3d_hud;
    auto *panel = new Map3DSearchPanel(parent);
    panel->setObjectName(QStringLiteral("WorldMap3DSearchPanel"));
    MainContext::_apply_gold_panel_theme(panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    // This and the widgets below are made without a parent; adding each to a layout hands it to
    // the widget that layout manages, which then owns and deletes it.
    auto *title = new QLabel(PANEL_TITLE);
    title->setObjectName(QStringLiteral("Title"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    Theme::set_text_colour(title, Theme::Role::text_dark_brown);
    column->addWidget(title);

    auto *mode = new QComboBox;
    mode->setObjectName(QStringLiteral("world_map_3d_search_mode"));
    mode->addItem(MODE_COORDINATES, 0);
    // The order of these two entries matters: the handlers compare the index with REBEL_MODE and
    // do not read the data value given here.
    mode->addItem(MODE_REBEL, 1);
    mode->setCurrentIndex(0);
    mode->setMinimumHeight(FIELD_HEIGHT);
    mode->setLayoutDirection(Qt::RightToLeft);
    if (m_world_map)
        m_world_map->_apply_map_menu_button_theme(mode);
    MainContext::_apply_gold_panel_theme(mode->view());
    column->addWidget(mode);
    hud.world_map_3d_search_mode = mode;

    auto *coords = new QWidget;
    coords->setObjectName(QStringLiteral("world_map_3d_search_coord_box"));
    QHBoxLayout *axes = right_to_left_row(coords);
    hud.world_map_3d_search_x = axis_field(QStringLiteral("X"));
    hud.world_map_3d_search_y = axis_field(QStringLiteral("Y"));
    axes->addWidget(hud.world_map_3d_search_x);
    axes->addWidget(hud.world_map_3d_search_y);
    column->addWidget(coords);
    hud.world_map_3d_search_coord_box = coords;

    auto *rebel = new QWidget;
    rebel->setObjectName(QStringLiteral("world_map_3d_search_rebel_box"));
    auto *rebel_column = new QVBoxLayout(rebel);
    rebel_column->setContentsMargins(0, 0, 0, 0);
    rebel_column->setSpacing(2);
    auto *level_line = new QWidget;
    QHBoxLayout *level_row = right_to_left_row(level_line);
    auto *level_title = new QLabel(REBEL_LEVEL_TITLE);
    Theme::set_text_colour(level_title, Theme::Role::text_dark_brown);
    auto *level_value = new QLabel(QStringLiteral("۱"));
    level_value->setObjectName(QStringLiteral("world_map_3d_search_rebel_label"));
    Theme::set_text_colour(level_value, Theme::Role::text_dark_brown);
    level_row->addWidget(level_title);
    level_row->addWidget(level_value);
    level_row->addStretch(1);
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("world_map_3d_search_rebel_level"));
    slider->setRange(WorldMap::REBEL_LEVEL_MIN, WorldMap::REBEL_LEVEL_MAX);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setValue(WorldMap::REBEL_LEVEL_MIN);
    slider->setMinimumHeight(FIELD_HEIGHT - 8);
    _apply_gold_slider_theme(slider);
    // Connected after setValue, so the starting value does not reach the label, which keeps the
    // text it was made with until the slider moves. The label is the context object, so the
    // connection ends if it is destroyed.
    connect(slider, &QSlider::valueChanged, level_value,
            [level_value](int level) { level_value->setText(QString::number(level)); });
    rebel_column->addWidget(level_line);
    rebel_column->addWidget(slider);
    // Matches the coordinates entry chosen above. The mode handler is connected later and runs
    // only on a change, so the starting state has to be set by hand.
    rebel->hide();
    column->addWidget(rebel);
    hud.world_map_3d_search_rebel_box = rebel;
    hud.world_map_3d_search_rebel_level = slider;
    hud.world_map_3d_search_rebel_label = level_value;
    connect(mode, &QComboBox::currentIndexChanged, this, [coords, rebel](int index) {
        // Both boxes are set from the same test, so exactly one of them is shown, and an index of
        // -1 falls to the coordinates.
        coords->setVisible(index != REBEL_MODE);
        rebel->setVisible(index == REBEL_MODE);
    });

    auto *actions = new QWidget;
    QHBoxLayout *action_row = right_to_left_row(actions);
    auto *find = new QPushButton(FIND);
    find->setObjectName(QStringLiteral("world_map_3d_search_btn"));
    auto *close = new QPushButton(CLOSE);
    close->setObjectName(QStringLiteral("CloseButton"));
    for (QPushButton *button : {find, close}) {
        if (m_world_map)
            m_world_map->_apply_map_menu_button_theme(button);
        button->setMinimumHeight(FIELD_HEIGHT + 4);
        // Equal stretch shares the spare width evenly between the two buttons.
        action_row->addWidget(button, 1);
    }
    connect(find, &QPushButton::clicked, this, &Main::_confirm_world_map_3d_search);
    // Closing only hides the panel, so the mode, coordinates and level are still there when it is
    // opened again.
    connect(close, &QPushButton::clicked, panel, &QWidget::hide);
    column->addWidget(actions);
    column->addStretch(1);

    title->setFont(game_font(22, QFont::Bold));
    panel->hide();
    LayerHost::of(parent)->set_layer(panel, SEARCH_PANEL_LAYER);
    panel->hide();
    hud.world_map_3d_search_panel = panel;
    _apply_typography_to_branch(panel);
}

void Main::_confirm_world_map_3d_search() {
    auto &hud = world_map_3d_hud;
    // With no 3D map yet there is nothing to search, and the press merely closes the panel.
    if (m_world_map_3d && hud.world_map_3d_search_mode) {
        if (hud.world_map_3d_search_mode->currentIndex() == REBEL_MODE) {
            const int level =
                hud.world_map_3d_search_rebel_level ? hud.world_map_3d_search_rebel_level->value() : 1;
            // The search moves the view itself when it succeeds; what comes back is tested only
            // for failure. An x of 99999 in the returned cell means no rebel was found, so that
            // value cannot serve as a real cell's x.
            if (m_world_map_3d->search_nearest_rebel(level).x() == 99999)
                _show_simple_message(NO_REBEL.arg(level));
        } else if (hud.world_map_3d_search_x && hud.world_map_3d_search_y) {
            m_world_map_3d->search_and_focus_cell(
                QPoint(hud.world_map_3d_search_x->value(), hud.world_map_3d_search_y->value()));
        }
    }
    // The panel closes whatever the outcome, also after the message that no rebel was found.
    if (hud.world_map_3d_search_panel)
        hud.world_map_3d_search_panel->hide();
}

void Main::_place_world_map_3d_hud() {
    auto &hud = world_map_3d_hud;
    QWidget *page = world_map_page();
    // _init_world_map_3d_hud stores the home button first and calls this only after the search
    // button and the label exist, which is why those two are used below without a test. Keep that
    // order when adding controls.
    if (!page || !hud.world_map_3d_home_btn)
        return;
    // Where the 2D map's own controls of the same role stand; the 2D map
    // fills the page. (Its own geometry is stale while the page is hidden:
    // a hidden page lays its children out only when it shows.)
    const QSizeF size(page->size());
    // The controls are children of the page, so the layout's rectangles are already in their
    // parent's coordinates and the shift is zero.
    const QPoint origin(0, 0);
    hud.world_map_3d_home_btn->setGeometry(Layout::home_button_rect(size).translated(origin));
    hud.world_map_3d_search_btn->setGeometry(Layout::search_button_rect(size).translated(origin));
    hud.world_map_3d_coords_label->setGeometry(Layout::coords_label_rect(size).translated(origin));
    // The panel is hidden most of the time but is placed with the rest, so it has a valid geometry
    // when it is first shown.
    if (hud.world_map_3d_search_panel) {
        // Clear of the drawer's tab and the page's corner buttons, as the 2D
        // map's own panel keeps.
        const QRect rest = Layout::search_panel_rest(size).translated(origin);
        hud.world_map_3d_search_panel->setGeometry(
            m_world_map
                ? Layout::keep_panel_clear(rest, m_world_map->keep_clear_rects(page), SEARCH_PANEL_MIN_WIDTH)
                : rest);
    }
    // The toolbar stacks its buttons where a row of them would run under
    // the page's edge (a phone held upright, once the 3D ones show).
    if (QWidget *toolbar = world_map_3d.world_map_3d_toggle_btn
                               ? world_map_3d.world_map_3d_toggle_btn->parentWidget()
                               : nullptr) {
        if (auto *row = qobject_cast<QBoxLayout *>(toolbar->layout())) {
            // The row direction is restored before measuring. Measured as a column, the toolbar
            // would look narrow enough every time and would stay stacked after the page had grown
            // wide again.
            row->setDirection(QBoxLayout::LeftToRight);
            row->activate();
            // The toolbar's left margin is kept on the right as well. On a page 400 wide with the
            // toolbar at x = 12 the room is 376, so a row needing 380 is stacked and one needing
            // 370 stays a row.
            const int room = page->width() - 2 * toolbar->x();
            if (toolbar->sizeHint().width() > room)
                row->setDirection(QBoxLayout::TopToBottom);
            // Applies the chosen direction now instead of waiting for the event loop to get to the
            // pending layout request.
            row->activate();
        }
    }
    // _process_world_map_3d compares the page's size with this and places the controls again only
    // when they differ.
    hud.placed_for = page->size();
}

// Makes the map at the first switch to 3D and keeps it from then on; later switches only show and
// hide its container.
void Main::_create_world_map_3d() {
    // The container comes from _init_world_map_3d_hud, so until that has run this does nothing and
    // the map stays null.
    if (m_world_map_3d || !m_world_map_3d_container)
        return;
    auto *map = new WorldMap3D(*this, m_world_map_3d_container);
    m_world_map_3d = map;
    // The container's constructor always installs a layout, so layout() is not null here.
    m_world_map_3d_container->layout()->addWidget(map);
    connect(map, &WorldMap3D::request_attack_modal, this, &Main::_on_request_attack_modal);
    connect(map, &WorldMap3D::request_village_details, this, &Main::_on_request_village_details);
    connect(map, &WorldMap3D::request_camp_modal, this, &Main::_on_request_camp_modal);
    connect(map, &WorldMap3D::request_camp_support_modal, this, &Main::_on_request_camp_support_modal);
    connect(map, &WorldMap3D::request_camp_recall, this, &Main::_recall_world_camp);
    connect(map, &WorldMap3D::request_camp_combat, this, &Main::_open_camp_combat_modal);
    connect(map, &WorldMap3D::request_movement_details, this, &Main::_on_request_movement_details);
    connect(map, &WorldMap3D::request_movement_recall, this, &Main::_on_request_movement_recall);
    // Keys go to the GL view once it has the focus; they too reach the camera.
    connect(map, &WorldMap3D::gl_view_created, this, [this](QWidget *view) {
        // The container's own filter does not see events delivered to a child, so the GL view
        // needs one too. It is a child of the view and goes when the view does.
        view->installEventFilter(new Map3DInputForward(
            view, [this](QEvent *event) { _on_world_map_3d_container_gui_input(event); }));
    });
    // Made after the rows of earlier refreshes went by: the camps the state
    // holds now, and the rest with the next refresh, which falls due at once.
    if (online_client().is_authenticated()) {
        GameManager &game = game_manager();
        if (game.state)
            map->apply_world_camps(game.state->world_camps);
        refresh.online_world_refresh_elapsed = ONLINE_WORLD_REFRESH_PERIOD;
    }
}

// Works in a fixed order: flip the mode, make the map if needed, swap the views and controls,
// place the controls, then carry the position over from the map being left to the one being shown.
void Main::_toggle_world_map_3d_mode() {
    auto &hud = world_map_3d_hud;
    world_map_3d.world_map_3d_mode = !world_map_3d.world_map_3d_mode;
    const bool three = world_map_3d.world_map_3d_mode;
    if (three)
        _create_world_map_3d();
    QWidget *page = world_map_page();
    QWidget *container = page ? page->findChild<QWidget *>(QStringLiteral("WorldMap3DContainer")) : nullptr;
    // The swap needs both views. If either were absent, hiding the other would leave the page with
    // no map at all.
    if (container && m_world_map) {
        container->setVisible(three);
        m_world_map->setVisible(!three);
    }
    // The button names the map a press leads to, not the one on show.
    if (QPushButton *toggle = world_map_3d.world_map_3d_toggle_btn)
        toggle->setText(three ? TO_2D_TEXT : TO_3D_TEXT);
    for (QWidget *control : {static_cast<QWidget *>(hud.world_map_3d_home_btn.data()),
                             static_cast<QWidget *>(hud.world_map_3d_search_btn.data()),
                             static_cast<QWidget *>(world_map_3d.world_map_3d_pitch_btn.data()),
                             static_cast<QWidget *>(world_map_3d.world_map_3d_north_btn.data()),
                             static_cast<QWidget *>(hud.world_map_3d_coords_label.data())})
        if (control)
            control->setVisible(three);
    // Only leaving 3D touches the panel; entering does not open it, so the player always starts
    // with it closed.
    if (!three && hud.world_map_3d_search_panel)
        hud.world_map_3d_search_panel->hide();
    // Must follow the setVisible calls above: the toolbar's size hint counts only buttons that are
    // not hidden, so measuring earlier would miss the pitch and north buttons.
    if (three)
        _place_world_map_3d_hud();

    WorldMap3D *map3d = m_world_map_3d;
    if (!map3d || !m_world_map)
        return;
    MapCamera &camera = m_world_map->camera();
    OrbitCameraController3D *rig = map3d->scene().camera_rig;
    if (three) {
        const QPoint cell = rounded_cell(camera.cam_pos);
        map3d->focus_on_cell(cell, true);
        // Distance is the inverse of zoom: zoom 1 gives 45 and zoom 3 gives 15. The floor of 0.1
        // avoids dividing by zero and holds the quotient to 450, before the rig's own limits cut
        // it further.
        if (rig)
            rig->set_distance(
                std::clamp(45.0 / std::max(camera.zoom, 0.1), rig->min_distance, rig->max_distance), true);
        // Written at once, so the label does not show the previous cell until the next
        // _process_world_map_3d.
        if (hud.world_map_3d_coords_label)
            hud.world_map_3d_coords_label->setText(coords_text(cell));
        return;
    }
    const QPoint cell = map3d->get_current_camera_cell();
    if (rig) {
        // Reverses the division used on the way in: distance 30 gives 1.5, and a distance below 1
        // counts as 1. Going there and back therefore keeps the zoom unless one of the clamps cut
        // it or the player changed the distance.
        const double zoom =
            std::clamp(45.0 / std::max(rig->current_distance, 1.0), MapCamera::ZOOM_MIN, MapCamera::ZOOM_MAX);
        camera.zoom = zoom;
        // Set together with zoom, so no difference between the two is left over from a zoom made
        // before the switch.
        camera.target_zoom = zoom;
    }
    // A drag or its remaining speed from before the switch would otherwise be able to carry the 2D
    // map away from the cell it is about to centre on.
    camera.is_dragging = false;
    camera.drag_velocity = QPointF(0.0, 0.0);
    // Centres, selects, names the cell and redraws.
    m_world_map->_focus_map_cell(cell);
}

void Main::_process_world_map_3d(double delta) {
    auto &hud = world_map_3d_hud;
    // Not tied to the mode: once made, the map is processed while the 2D map is showing too.
    if (m_world_map_3d)
        m_world_map_3d->process(delta);
    if (QWidget *page = world_map_page(); page && hud.world_map_3d_home_btn && page->size() != hud.placed_for)
        _place_world_map_3d_hud();
    if (world_map_3d.world_map_3d_mode && m_world_map_3d && hud.world_map_3d_coords_label &&
        !hud.world_map_3d_coords_label->isHidden()) {
        // Read after the map has been processed, so the text gives the cell the camera stands on
        // after this step.
        const QString text = coords_text(m_world_map_3d->get_current_camera_cell());
        if (hud.world_map_3d_coords_label->text() != text)
            hud.world_map_3d_coords_label->setText(text);
    }
}

// Turns one Qt event into rig inputs, feeds them to the camera, and treats a release that was not
// part of a drag as a tap on the map. The filters on the container and on the GL view both call
// it.
void Main::_on_world_map_3d_container_gui_input(QEvent *event) {
    // While the profile modal is open the camera and the tap get nothing, though the filter still
    // lets the event go on to its widget.
    if (modals.personal_profile_modal && modals.personal_profile_modal->isVisible())
        return;
    WorldMap3D *map = m_world_map_3d;
    OrbitCameraController3D *rig = map ? map->scene().camera_rig : nullptr;
    if (!rig)
        return;
    auto &hud = world_map_3d_hud;
    // A list, because a single touch event can carry several fingers, each with its own change.
    std::vector<RigInputEvent> inputs;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        inputs.push_back(rig_input::MouseButton{
            rig_button(mouse->button()), event->type() == QEvent::MouseButtonPress, mouse->position()});
        // Remembered on press as well as on move, because by default a widget gets moves only
        // while a button is held. After a press at (100, 50), a move to (104, 47) gives (4, -3);
        // without this it would be measured from wherever the last drag ended, and the view would
        // jump.
        hud.last_3d_mouse = mouse->position();
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPointF relative = mouse->position() - hud.last_3d_mouse;
        hud.last_3d_mouse = mouse->position();
        // A move event has no single button of its own, so the held ones are read from buttons().
        inputs.push_back(rig_input::MouseMotion{
            mouse->position(), relative, bool(mouse->buttons() & Qt::LeftButton),
            bool(mouse->buttons() & Qt::RightButton), bool(mouse->buttons() & Qt::MiddleButton)});
        break;
    }
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // A purely sideways scroll has no vertical part, and the test below would take it for a
        // wheel down.
        if (wheel->angleDelta().y() == 0)
            return;
        // Only the sign counts, so each event is one step however large its delta. It is sent as a
        // press with no matching release, which also keeps it clear of the tap test below.
        inputs.push_back(rig_input::MouseButton{wheel->angleDelta().y() > 0 ? rig_input::Button::wheel_up
                                                                            : rig_input::Button::wheel_down,
                                                true, wheel->position()});
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto *touch = static_cast<QTouchEvent *>(event);
        // Fingers that did not change since the last event fall to the default case and send
        // nothing.
        for (const QEventPoint &point : touch->points()) {
            switch (point.state()) {
            case QEventPoint::Pressed:
                inputs.push_back(rig_input::TouchPress{point.id(), point.position()});
                break;
            case QEventPoint::Released:
                inputs.push_back(rig_input::TouchRelease{point.id(), point.position()});
                break;
            case QEventPoint::Updated:
                // The movement is measured per finger, from that point's own last position, so
                // several fingers do not disturb one another.
                inputs.push_back(rig_input::TouchDrag{point.id(), point.position(),
                                                      point.position() - point.lastPosition()});
                break;
            default:
                break;
            }
        }
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Qt gives the same key code for a digit on the keypad and on the main row; the modifier
        // is what tells the rig which one it was.
        inputs.push_back(rig_input::Key{key->key(), event->type() == QEvent::KeyPress,
                                        bool(key->modifiers() & Qt::KeypadModifier)});
        break;
    }
    default:
        return;
    }
    for (const RigInputEvent &input : inputs) {
        // Checked on both sides of the handling, because handling a release may clear the drag
        // state. Looking only afterwards could make the end of a drag count as a tap.
        const bool dragged_before = rig->is_dragged();
        rig->handle_unhandled_input(input);
        if (dragged_before || rig->is_dragged())
            continue;
        if (const auto *release = std::get_if<rig_input::TouchRelease>(&input)) {
            // Stamped before the click is handled, for the mouse test below: after a tap at 1000
            // ms, a left release at 1180 ms is ignored and one at 1300 ms is taken as a new click.
            hud._last_3d_touch_click_msec = monotonic_msec();
            map->handle_screen_click(release->position);
        } else if (const auto *button = std::get_if<rig_input::MouseButton>(&input);
                   button && button->button == rig_input::Button::left && !button->pressed &&
                   monotonic_msec() - hud._last_3d_touch_click_msec > MOUSE_AFTER_TOUCH_MSEC) {
            map->handle_screen_click(button->position);
        }
    }
}
