/*
 * Prepares the buttons of the two village views at start-up and looks plots up again later.
 * setup() first sorts, anchors and wires the plots and puts the standing buildings on them, then
 * places the town hall, and last the resource fields. Placement works by index: the sorted plot
 * list, the points table and the list of taken flags all describe the same plot at the same
 * position, so the order must not change between those steps. The building id set on a button is
 * what later lookups by building go by. Each view is stacked by depth only after its buttons stand
 * at their points.
 */
#include "village/CityPlots.h"

#include "kit/MainContext.h"
#include "rules/VillageLayout.h"
#include "state/GameManager.h"
#include "village/BuildSite.h"
#include "village/BuildingButton.h"
#include "village/PlotPlacement.h"
#include "village/TownHallEffect.h"
#include "village/VillagePlacement.h"

#include <QSet>

#include <algorithm>

namespace {

// Upper limit of plots that get a point. Plots past it are still wired and can still take a
// building, but keep the position they already had.
constexpr int PLACED_PLOT_COUNT = int(village_layout::PLOT_POINTS.size());

} // namespace

CityPlots::CityPlots(MainContext &context) : m_context(context) {}

// Both helpers return early on a null button, so a missing village centre is skipped.
void CityPlots::setup_village_center() {
    _apply_resource_layout_position(m_context.village_center_btn);
    _enlarge_existing_building_visual(m_context.village_center_btn);
}

void CityPlots::setup() {
    MainContext &context = m_context;

    // Empty when there is no city view; the loop and _restore_built_plots then have nothing to do.
    QList<PictureButton *> plots = city_plots();
    _arrange_city_plots_around_town_hall(plots);
    for (PictureButton *plot : plots) {
        _set_city_plot_display_scale(plot);
        // Done before _restore_built_plots, so the empty plot's own picture is set first and a
        // building's picture replaces it, not the other way round.
        if (plot->has_texture())
            build_site::set_visual(plot, plot->texture(), 1.0);
        // The plot is also the connection's context object, so the connection ends with the
        // button. The main context is captured by reference and has to outlive the plots.
        QObject::connect(plot, &QAbstractButton::clicked, plot,
                         [&context, plot] { context._on_plot_pressed(plot); });
    }
    _restore_built_plots(plots);

    auto *town_hall = context.city_view
                          ? context.city_view->findChild<PictureButton *>(QStringLiteral("TownHall"))
                          : nullptr;
    if (town_hall) {
        // Moves the anchor alone and passes no size, unlike the plots and fields, which are
        // anchored with a square of fixed edge.
        village_placement::move_anchor(town_hall, village_layout::TOWN_HALL_POINT);
        _set_city_plot_display_scale(town_hall);
        // With this id set, _find_city_plot_by_building_id finds the town hall like a building on
        // a plot.
        BuildingButton::set_building_id(town_hall, QStringLiteral("town_hall"));
        _set_town_hall_level_texture(town_hall,
                                     context.game_manager().building_level(QStringLiteral("town_hall")));
        QObject::connect(town_hall, &QAbstractButton::clicked, town_hall, [&context, town_hall] {
            context._on_building_pressed(QStringLiteral("town_hall"), town_hall);
        });
        if (auto *button = qobject_cast<BuildingButton *>(town_hall))
            new TownHallEffect(button);
        context._setup_building_labels(town_hall, QStringLiteral("town_hall"));
    }

    // Stands before the resource view's check, so the city view is stacked even when there is no
    // resource view.
    village_placement::stack_by_depth(context.city_background);
    if (!context.resource_view)
        return;
    for (const village_layout::FieldNode &field : village_layout::RESOURCE_FIELDS) {
        auto *button = context.resource_view->findChild<PictureButton *>(QLatin1StringView(field.node));
        // A field missing from the view is skipped, and the rest are still set up.
        if (!button)
            continue;
        const QString building_id = QLatin1StringView(field.building_id);
        _apply_resource_layout_position(button);
        _enlarge_existing_building_visual(button);
        QObject::connect(button, &QAbstractButton::clicked, button, [&context, building_id, button] {
            context._on_building_pressed(building_id, button);
        });
        context._setup_building_labels(button, building_id);
    }
    village_placement::stack_by_depth(context.resource_background);
}

// The object name is the key into the layout table. A name without a point leaves the button where
// it is and its scale untouched.
void CityPlots::_apply_resource_layout_position(QWidget *element) {
    if (!element)
        return;
    const std::optional<QPointF> point = village_layout::resource_point(element->objectName());
    if (!point)
        return;
    const double edge = element->objectName() == QLatin1StringView(village_layout::VILLAGE_CENTER_NODE)
                            ? village_layout::VILLAGE_CENTER_SIZE
                            : village_layout::FIELD_SIZE;
    village_placement::anchor(element, *point, QSizeF(edge, edge));
    _set_city_plot_display_scale(element);
}

void CityPlots::_set_city_plot_display_scale(QWidget *button) {
    if (auto *building = qobject_cast<BuildingButton *>(button))
        building->set_display_scale(1.0);
}

void CityPlots::_enlarge_existing_building_visual(QWidget *button) {
    auto *picture_button = qobject_cast<PictureButton *>(button);
    if (!picture_button || !picture_button->has_texture())
        return;
    _set_city_plot_display_scale(button);
    build_site::set_visual(button, picture_button->texture(), 1.0);
}

// Compares by object name through the rule in plot_placement, so that widgets and bare names sort
// alike.
bool CityPlots::_sort_plots_by_name(const QWidget *a, const QWidget *b) {
    return plot_placement::sort_plots_by_name(a->objectName(), b->objectName());
}

// Sorts the caller's own list, because the caller goes on using its indexes. With 23 plots and 20
// points, indexes 20 to 22 are sorted but not moved; with 15 plots the last five points stay
// unused.
void CityPlots::_arrange_city_plots_around_town_hall(QList<PictureButton *> &plots) {
    std::stable_sort(plots.begin(), plots.end(), &CityPlots::_sort_plots_by_name);
    const qsizetype placed = std::min<qsizetype>(plots.size(), PLACED_PLOT_COUNT);
    for (qsizetype i = 0; i < placed; ++i) {
        village_placement::anchor(plots[i], village_layout::PLOT_POINTS[std::size_t(i)],
                                  QSizeF(village_layout::PLOT_SIZE, village_layout::PLOT_SIZE));
    }
}

// Expects the plots in sorted order: the same buildings then land on the same plots at each start.
// Without a loaded state nothing is placed.
void CityPlots::_restore_built_plots(const QList<PictureButton *> &plots) {
    const GameManager &gm = m_context.game_manager();
    if (!gm.state || plots.isEmpty())
        return;
    const VillageState &village = gm.state->village;

    // A plot that a running build names stays free for it.
    QSet<QString> reserved;
    // Both the single queue and the map of queues can hold a running build, so both are read. An
    // absent entry, an empty record or an empty plot name reserves nothing.
    if (village.build_queue && !village.build_queue->empty_record &&
        !village.build_queue->plot_name.isEmpty())
        reserved.insert(village.build_queue->plot_name);
    if (village.build_queues) {
        for (auto it = village.build_queues->begin(); it != village.build_queues->end(); ++it) {
            if (it->second && !it->second->plot_name.isEmpty())
                reserved.insert(it->second->plot_name);
        }
    }
    // One flag per plot at the plot's own index, as place() answers with indexes into this list. A
    // plot counts as taken if it already carries a building id or is reserved.
    QList<bool> taken;
    taken.reserve(plots.size());
    for (const PictureButton *plot : plots)
        taken.append(!BuildingButton::building_id_of(plot).isEmpty() ||
                     reserved.contains(plot->objectName()));

    QStringList ids;
    for (auto it = village.buildings.begin(); it != village.buildings.end(); ++it) {
        // A record at level 0 is not standing yet and gets no plot.
        if (it->second.level > 0 && !village_layout::is_fixed_building(it->first))
            ids.append(it->first);
    }

    for (const plot_placement::Placement &placement : plot_placement::place(ids, taken)) {
        PictureButton *plot = plots[placement.plot_index];
        // Set even if the picture file is missing: the plot then keeps its empty look but still
        // counts as occupied and can be found by the id.
        BuildingButton::set_building_id(plot, placement.building_id);
        const QString path = building_picture::path_of(placement.building_id);
        if (m_context.asset_exists(path))
            m_context._set_city_building_visual(plot, path,
                                                village_layout::CITY_CONSTRUCTED_BUILDING_VISUAL_SCALE);
        m_context._setup_building_labels(plot, placement.building_id);
    }
}

// The thresholds are tested from the highest down, so the first match wins: level 12 fails 15,
// passes 10 and gives stage 3, "TownHall_03.png". Any level below 5, zero included, gives stage 1.
QString CityPlots::_town_hall_texture_path(int level) {
    const int stage = level >= 15 ? 4 : level >= 10 ? 3 : level >= 5 ? 2 : 1;
    return QStringLiteral("Assets/Images/Buildings/TownHall_%1.png").arg(stage, 2, 10, QLatin1Char('0'));
}

// If the stage's file does not exist, the picture already shown stays. The scale is the one for
// empty plots, not the one _restore_built_plots uses for constructed buildings.
void CityPlots::_set_town_hall_level_texture(QWidget *town_hall, int level) {
    const QString path = _town_hall_texture_path(level);
    if (town_hall && m_context.asset_exists(path))
        m_context._set_city_building_visual(town_hall, path, village_layout::CITY_EMPTY_PLOT_VISUAL_SCALE);
}

// An empty name is turned away first, because findChild with a null name would return any picture
// button. The name is not checked for the plot prefix.
PictureButton *CityPlots::_find_city_plot_by_name(const QString &plot_name) const {
    if (!m_context.city_view || plot_name.isEmpty())
        return nullptr;
    return m_context.city_view->findChild<PictureButton *>(plot_name);
}

// Free plots carry an empty id, so an empty search would match the first free plot; hence the
// early return. If two buttons carry the same id, the first one found is returned.
PictureButton *CityPlots::_find_city_plot_by_building_id(const QString &building_id) const {
    if (!m_context.city_view || building_id.isEmpty())
        return nullptr;
    const QList<PictureButton *> buttons = m_context.city_view->findChildren<PictureButton *>();
    for (PictureButton *button : buttons) {
        if (BuildingButton::building_id_of(button) == building_id)
            return button;
    }
    return nullptr;
}

// Searches the whole tree under the city view, not just direct children.
QList<PictureButton *> CityPlots::city_plots() const {
    QList<PictureButton *> plots;
    if (!m_context.city_view)
        return plots;
    for (PictureButton *button : m_context.city_view->findChildren<PictureButton *>()) {
        if (button->objectName().startsWith(QLatin1StringView(plot_placement::PLOT_PREFIX)))
            plots.append(button);
    }
    std::stable_sort(plots.begin(), plots.end(), &CityPlots::_sort_plots_by_name);
    return plots;
}
