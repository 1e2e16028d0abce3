#pragma once

#include "rules/ResearchQueueEntry.h"
#include "state/records/BuildQueueEntry.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

class MainContext;
class ModalBackdrop;
class QAbstractAnimation;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The panel that slides in from the left edge of the main screen and lists
// everything the village has running, each job with a live countdown; a
// press on a job's row leads to the page where it is managed. A tab on the
// screen edge opens and closes it over every page.
//
// While it is open its list is checked four times a second: a change of the
// jobs themselves rebuilds it, otherwise only the countdowns move. While it
// is closed nothing runs.
class ActivityDrawer : public QObject {
    Q_OBJECT
  public:
    static constexpr int DRAWER_TOP = 184;
    // The drawer keeps this much of the screen free below it.
    static constexpr int DRAWER_BOTTOM_ROOM = 72;
    static constexpr int DRAWER_MAX_WIDTH = 410;
    static constexpr double DRAWER_WIDTH_SHARE = 0.86;
    static constexpr int DRAWER_MIN_HEIGHT = 220;
    static constexpr QSize TOGGLE_SIZE{42, 86};
    static constexpr double TOGGLE_TOP_SHARE = 0.64;
    static constexpr int TOGGLE_MIN_TOP = 310;
    static constexpr int TOGGLE_BOTTOM_ROOM = 170;
    static constexpr int SLIDE_MSEC = 220;
    static constexpr double REFRESH_PERIOD = 0.25;
    static constexpr int BACKDROP_ALPHA_PERCENT = 12;
    static constexpr int CLOSE_TOUCH_BLOCK_MSEC = 260;
    static constexpr int ROW_MIN_HEIGHT = 56;

    // One countdown of the list: its label, the end time it counts to (game
    // clock, ms) and the identity of the job it shows, by which each check
    // reads the job's current end time.
    struct ActivityTimer {
        QPointer<QLabel> label;
        qint64 end_time = 0;
        QString identity;
    };

    // One entry of the list's signature: what the job is, and when it ends
    // now (game clock, ms; 0 when it has no end time).
    struct ActivityIdentity {
        QString identity;
        qint64 end_time = 0;
    };

    explicit ActivityDrawer(MainContext &context, QObject *parent = nullptr);

    // Builds the controls closed and fills the list once.
    void _build_activity_drawer();
    // The toggle's press: opens a closed drawer, closes an open one.
    void _toggle_activity_drawer();
    void _close_activity_drawer();
    // Fits the drawer and the toggle to the screen, where they stand now.
    void _reposition_activity_drawer();
    // The frame loop's step, with the frame's real seconds.
    void _update_activity_drawer(double delta);
    void _refresh_activity_drawer();
    QString _get_activity_drawer_signature() const;
    // The running researches: the primary slot as it stands, then a copy of
    // each further slot's, named after its slot when it has no name.
    std::vector<ResearchQueueEntry> _get_active_research_entries() const;

    // The lines of the list.
    void _add_activity_section_title(const QString &title_text);
    void _add_empty_activity_row(const QString &message);
    QPushButton *_add_activity_button(const QString &name_text, qint64 end_time, const QString &identity,
                                      std::function<void()> on_press);

    // Where each kind of row leads; each slides the drawer shut first.
    void _open_build_activity(const BuildQueueEntry &q);
    void _open_training_activity(const QString &building_id);
    void _open_research_activity(const ResearchQueueEntry &research);
    void _open_weapon_upgrade_activity();
    void _open_treatment_activity();
    void _open_conversion_activity();
    void _open_merchant_activity();

    // The signature's entries in order, with each job's end time now.
    std::vector<ActivityIdentity> _collect_activity_identities() const;
    // Whether the point of the screen lies on the toggle.
    bool toggle_holds(QPoint screen_point) const;
    // Whether the slide is still moving.
    bool is_sliding() const;

    double activity_drawer_refresh_elapsed = 0.0;
    QString activity_drawer_signature;
    std::vector<ActivityTimer> activity_timer_buttons;
    QPointer<QWidget> activity_drawer_layer;
    QPointer<ModalBackdrop> activity_drawer_backdrop;
    QPointer<QWidget> activity_drawer;
    QPointer<QPushButton> activity_drawer_toggle;
    QPointer<QWidget> activity_drawer_list;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // W and H for the screen's size now.
    QSize drawer_size() const;
    // The drawer's top edge, under the header.
    int drawer_top() const;
    int toggle_top() const;
    void slide_to(int drawer_x, int toggle_x);
    void clear_list();
    QVBoxLayout *list_layout() const;
    // The village page with the city view, as a build or training row wants.
    void show_city_view();
    void add_build_rows();
    void add_research_rows();
    void add_job_rows();
    void add_training_rows();
    void add_merchant_rows();

    MainContext &m_context;
    QObject *m_root = nullptr;
    QPointer<QScrollArea> m_scroll;
    QPointer<QAbstractAnimation> m_slide;
};
