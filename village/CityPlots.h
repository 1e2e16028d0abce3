#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class MainContext;
class PictureButton;
class QWidget;

// The buttons of the two village views at start-up: the village centre and
// the 16 resource fields at their points of the resource view, the town
// hall and the plots of the city view, and the standing buildings put back
// on plots (the village keeps no places; the rule of PlotPlacement.h picks
// them). Also the finders the other screens use to find a plot again.
class CityPlots {
  public:
    explicit CityPlots(MainContext &context);

    // The start-up of every village button but the village centre's press,
    // in order: plots, town hall, fields.
    void setup();
    // The village centre's place and picture.
    void setup_village_center();

    // A resource-view button at its point, if the table holds its name.
    void _apply_resource_layout_position(QWidget *element);
    // Pivot at the centre and scale 1.
    static void _set_city_plot_display_scale(QWidget *button);
    // The button's own picture moved into its picture child at full size.
    void _enlarge_existing_building_visual(QWidget *button);
    // Sorts the plots by number and anchors the first twenty at their points.
    static void _arrange_city_plots_around_town_hall(QList<PictureButton *> &plots);
    static bool _sort_plots_by_name(const QWidget *a, const QWidget *b);
    // The start-up placement of the standing buildings over the sorted plots.
    void _restore_built_plots(const QList<PictureButton *> &plots);

    // The town hall's stage picture: stage 4 from level 15, 3 from 10, 2 from 5.
    static QString _town_hall_texture_path(int level);
    void _set_town_hall_level_texture(QWidget *town_hall, int level);

    PictureButton *_find_city_plot_by_name(const QString &plot_name) const;
    PictureButton *_find_city_plot_by_building_id(const QString &building_id) const;

    // Every picture button under the city view named as a plot, by number.
    QList<PictureButton *> city_plots() const;

  private:
    MainContext &m_context;
};
