#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class QWidget;

// Drawing order among the children of one widget by layer number: a higher
// number covers a lower one, and among equal numbers the child added later
// lies on top. A child without a number is on layer 0. The main screen's
// root carries one; the layer table of its overlays is below.
//
// A child raised by other means is put back in its place the next time a
// child arrives or a layer is given.
class LayerHost : public QObject {
    Q_OBJECT
  public:
    // The main screen's overlays.
    static constexpr int NAVIGATION = 60;
    static constexpr int HEADER_BUTTONS = 80;
    static constexpr int COST_BADGES = 350;
    static constexpr int ARMY_ALERTS = 420;
    static constexpr int VILLAGE_DETAILS = 500;
    static constexpr int ACTIVITY_DRAWER = 620;
    // Above the drawer, which opens it; the action menu closes as it opens.
    static constexpr int UPGRADE_MODAL = 630;
    static constexpr int BUILDING_ACTION_MENU = 640;
    static constexpr int PERSONAL_PROFILE = 650;
    static constexpr int BUILD_CONFIRMATION = 700;
    static constexpr int BUILDING_PAGES = 720;
    // The avatar picker and the rename dialog, over the personal profile.
    static constexpr int PERSONAL_PROFILE_DIALOGS = 800;
    static constexpr int SMALL_POPUPS = 900;
    // Below the item popup and the listing popup that open over it.
    static constexpr int COMMANDER_STORE = 980;
    static constexpr int STORES = 1100;
    static constexpr int REBEL_PREVIEW = STORES;
    static constexpr int EMBLEM_PICKER = 1150;
    static constexpr int TRAINING_MODAL = 1200;
    static constexpr int DISPATCH_MODAL = TRAINING_MODAL;
    // Over the live-events hub; the board on the confirm dialog's number.
    static constexpr int EVENT_CHALLENGE = 1250;
    static constexpr int CONFIRM_DIALOG = 1300;
    static constexpr int EVENT_LEADERBOARD = 1300;
    static constexpr int UNIT_INFORMATION = 1350;
    static constexpr int SUCCESS_TOAST = 1400;
    static constexpr int SIMPLE_MESSAGE = 2000;

    // The host of `parent`, made on first use.
    static LayerHost *of(QWidget *parent);
    // A child's layer number; 0 when it has none.
    static int layer_of(const QWidget *child);

    // Makes `widget` a child of the host's widget on `layer`, shows it and
    // restacks. Adding it again moves it to the top of its layer.
    void add_overlay(QWidget *widget, int layer);
    // The same, with `before_show` run once the widget is in the tree and
    // before it shows (the screen's new-control pass, say).
    void add_overlay(QWidget *widget, int layer, const std::function<void()> &before_show);
    // Gives a child its layer number and restacks.
    void set_layer(QWidget *child, int layer);
    void restack();

    // An overlay that freezes the village's pan and zoom while it shows (the
    // unit information, the rebel preview, the confirm dialog) registers
    // once, wherever it hangs; the host follows its showing, hiding and
    // deletion, so the guard reads a count rather than searching the tree.
    void block_gestures_while_shown(QWidget *overlay);
    // How many registered overlays show now (not hidden themselves).
    int gesture_blocks() const { return int(m_shown_blockers.size()); }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    explicit LayerHost(QWidget *parent);
    void note_arrival(QWidget *child);
    void restack_above(QWidget *newcomer);

    QWidget *m_parent;
    QSet<const QObject *> m_blockers;
    QSet<const QObject *> m_shown_blockers;
    quint64 m_next_arrival = 0;
    bool m_restacking = false;
};
