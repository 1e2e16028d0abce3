#pragma once

#include <QPixmap>
#include <QString>
#include <QtGlobal>

class MainContext;
class QWidget;
struct BuildQueueEntry;

// A building button's picture and, while a construction runs on it, its
// construction-site overlay: a countdown and a progress bar in its middle.
namespace build_site {

// Shows a picture on a button through its "BuiltBuildingVisual" child
// (made when missing), in a box of the button's size times `visual_scale`,
// centred; the button's own picture is cleared.
void set_visual(QWidget *button, const QPixmap &picture, double visual_scale);
// The same with a packed picture; a missing one leaves the child empty.
void set_visual(QWidget *button, const QString &picture_path, double visual_scale);

// A fresh overlay on the button: any earlier one goes first, so it never
// shows two. The countdown starts empty, the bar at 0.
void ensure_overlay(QWidget *plot);
// Frees the overlay; true when the button showed one.
bool remove_overlay(QWidget *plot);
bool shows_overlay(QWidget *plot);

// The bar's share of the build at `now`, 0 to 100. A server entry may
// carry a zero duration: it counts as one millisecond.
double progress_percent(const BuildQueueEntry &q, qint64 now_msec);
// The whole seconds left, rounded up, never below 0.
qint64 seconds_left(const BuildQueueEntry &q, qint64 now_msec);
// Moves the overlay of `site` to `now`.
void follow(QWidget *site, const BuildQueueEntry &q, qint64 now_msec);

// Finds the city button of a running construction after a reload and makes
// it a construction site again: the new building's picture on its plot, or
// the standing building greyed for an upgrade; labels, overlay and "N^".
// None when the city view does not show it (a resource field, for one).
QWidget *recover(MainContext &context, const BuildQueueEntry &q);

} // namespace build_site
