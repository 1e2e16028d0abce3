#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class MainContext;
class QAbstractButton;
class QWidget;

// The build list of an empty city plot, its cards, the confirmation and the
// start of a new building on the plot. Signed in the server starts it;
// signed out the local simulation does. The list modal itself (BuildModal)
// is a fixed node of the main screen: shown and hidden, its cards rebuilt
// at every opening.
class BuildMenu : public QObject {
    Q_OBJECT
  public:
    static constexpr int UNRANKED = 1000;
    static constexpr int CARD_PICTURE_SIZE = 92;
    static constexpr int CARD_BASE_HEIGHT = 134;
    static constexpr int CARD_LINE_HEIGHT = 20;
    static constexpr int CONFIRMATION_WIDTH = 480;
    static constexpr int CONFIRMATION_HEIGHT = 300;
    static constexpr int CLOSE_TOUCH_BLOCK_MSEC = 260;
    // The list's panel is never wider than the upgrade modal's, centred on
    // a wide screen; the modal's margin around it on every other side.
    static constexpr int MAX_PANEL_WIDTH = 900;
    static constexpr int MODAL_MARGIN = 12;

    explicit BuildMenu(MainContext &context, QObject *parent = nullptr);

    // What the village's running builds hold, in the primary and every extra
    // slot: their plots and their buildings. Neither is offered again.
    struct TakenBuilds {
        QSet<QString> plot_names;
        QSet<QString> building_ids;
    };
    TakenBuilds taken_builds() const;
    bool plot_is_taken(const QWidget *plot) const;

    // The cards anew, best choice first.
    void _populate_build_list();
    // The ids the list offers, in its order.
    QStringList build_candidates() const;
    static int _building_build_menu_priority(const QString &building_id);
    QAbstractButton *_create_build_item(const QString &building_id);
    void _show_build_confirmation(const QString &building_id);
    void _close_build_confirmation();
    // Starts the building on the plot tapped last; signed in the caller does
    // not wait for the server.
    void _on_build_btn_pressed(const QString &building_id);
    void _on_close_modal();

  protected:
    // A press on the list modal outside its panel hides it.
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // The panel's width for the modal's: the whole less the margins, at
    // most MAX_PANEL_WIDTH, the rest shared on both sides.
    void _fit_panel_width();
    // What a card shows but its time: a card whose shape stays is kept.
    QString card_shape(const QString &building_id) const;
    // The start proper, on the plot and building captured at the press.
    QCoro::Task<> _start_building(QString building_id, QPointer<QWidget> plot);
    // What a start that went through puts on its plot.
    void _show_started_build(const QString &building_id, QWidget *plot);

    MainContext &m_context;
};
