/*
 * Puts a small progress overlay on the city buttons whose building has a running training queue,
 * and another on the Armory while a weapon upgrade runs. The sync walks the marked buttons, looks
 * up each queue, and creates, refreshes or removes the overlay to match. The class keeps no list
 * of overlays: the button's direct child with the known object name is the record of what is
 * shown. Creating and refreshing both go through fill, which sets the values first and then
 * centres the overlay.
 */
#include "military/CityTrainingOverlays.h"

#include "kit/MainContext.h"
#include "kit/PictureButton.h"
#include "kit/PictureCache.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/style/ThemeRecord.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>

namespace {

constexpr int PORTRAIT = 38;
// Dynamic property that ties a picture button to its building; the sync passes over buttons
// without it.
constexpr const char *BUILDING_ID_MARK = "building_id";

// The unit's face cut to a circle.
class RoundPortrait : public QWidget {
  public:
    RoundPortrait(const QPixmap &picture, QWidget *parent) : QWidget(parent), m_picture(picture) {
        setFixedSize(PORTRAIT, PORTRAIT);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        // Inset by one pixel, because the 2 px ring is drawn centred on this same circle and its
        // outer half would otherwise fall outside the widget.
        circle.addEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        painter.fillPath(circle, Theme::rgb(0.12, 0.08, 0.04, 0.8));
        if (!m_picture.isNull()) {
            painter.setClipPath(circle);
            // Covers the whole 38 px square without distortion: a 100 x 50 picture becomes 76 x
            // 38, and centring leaves 19 px over at each side for the clip to cut.
            const QSize scaled = m_picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            QRectF target(QPointF(0, 0), QSizeF(scaled));
            target.moveCenter(QRectF(rect()).center());
            painter.drawPixmap(target, m_picture, QRectF(QPointF(0, 0), QSizeF(m_picture.size())));
            // Clipping ends before the ring, or the ring's outer half would be cut away.
            painter.setClipping(false);
        }
        painter.setPen(QPen(Theme::colour(Theme::Role::gold), 2));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

  private:
    QPixmap m_picture;
};

void centre_on(QWidget *overlay, const QWidget *button) {
    const QSize size = overlay->sizeHint();
    // An overlay larger than its button gets a negative offset and hangs over evenly: 132 px on a
    // 100 px button starts at -16.
    const QRect place(QPoint((button->width() - size.width()) / 2, (button->height() - size.height()) / 2),
                      size);
    if (overlay->geometry() != place)
        overlay->setGeometry(place);
}

} // namespace

CityTrainingOverlays::CityTrainingOverlays(MainContext &main, QObject *parent)
    : QObject(parent), m_main(main) {
    setObjectName(QStringLiteral("CityTrainingOverlays"));
}

QWidget *CityTrainingOverlays::_create_city_training_overlay(QWidget *button,
                                                             const TrainingProgressRecord &record) {
    auto *overlay = new QWidget(button);
    overlay->setObjectName(QLatin1StringView(TRAINING_OVERLAY));
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    ControlTheme::set_style(overlay, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(Theme::rgb(0.10, 0.07, 0.04, 0.72), QColor(0, 0, 0, 0), 0, 8));
    auto *row = new QHBoxLayout(overlay);
    row->setContentsMargins(4, 3, 6, 3);
    row->setSpacing(4);
    const QString path = GameData::unit_icon_path(record.unit_id);
    // When the asset check fails the portrait gets a null pixmap and paints just the dark disc and
    // the ring.
    row->addWidget(
        new RoundPortrait(m_main.asset_exists(path) ? PictureCache::load(path) : QPixmap(), overlay));
    auto *column = new QVBoxLayout;
    column->setSpacing(1);
    auto *bar = new QProgressBar(overlay);
    bar->setObjectName(QStringLiteral("TrainingProgress"));
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    bar->setFixedSize(78, 10);
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    ControlTheme::set_style(bar, ThemeRecord::StyleRole::background,
                            StyleBox::flat(Theme::colour(Theme::Role::bar_track), QColor(0, 0, 0, 0), 0, 4));
    ControlTheme::set_style(bar, ThemeRecord::StyleRole::fill,
                            StyleBox::flat(Theme::rgb(0.30, 0.72, 0.30), QColor(0, 0, 0, 0), 0, 4));
    auto *time = new QLabel(overlay);
    time->setObjectName(QStringLiteral("TrainingTimeLabel"));
    time->setAlignment(Qt::AlignCenter);
    time->setAttribute(Qt::WA_TransparentForMouseEvents);
    Typography::set_text_size(time, 13);
    Theme::set_text_colour(time, Theme::rgb(1.0, 0.95, 0.82));
    column->addWidget(bar);
    column->addWidget(time);
    row->addLayout(column);
    // Filled before it is shown, so the overlay does not appear first with an empty label in the
    // button's corner.
    fill(overlay, record, m_main.game_manager().game_now_msec());
    overlay->show();
    return overlay;
}

void CityTrainingOverlays::fill(QWidget *overlay, const TrainingProgressRecord &record, qint64 now) {
    // The two controls are found by name, which lets the unit and the weapon overlay share this
    // method. The names must match those given in _create_city_training_overlay.
    _update_training_progress_controls(overlay->findChild<QProgressBar *>(QStringLiteral("TrainingProgress")),
                                       overlay->findChild<QLabel *>(QStringLiteral("TrainingTimeLabel")),
                                       record, now);
    if (auto *button = overlay->parentWidget())
        centre_on(overlay, button);
}

void CityTrainingOverlays::_sync_armory_weapon_overlay(QWidget *button) {
    GameManager &gm = m_main.game_manager();
    auto *overlay =
        button->findChild<QWidget *>(QLatin1StringView(WEAPON_OVERLAY), Qt::FindDirectChildrenOnly);
    if (!gm.state || !gm.state->village.weapon_upgrade_queue) {
        if (overlay) {
            // deleteLater leaves the widget a child of the button until the event loop runs.
            // Without its name, a sync that comes before then cannot find it and take it for a
            // live overlay.
            overlay->setObjectName(QString());
            overlay->hide();
            overlay->deleteLater();
        }
        return;
    }
    const WeaponUpgradeJob &job = *gm.state->village.weapon_upgrade_queue;
    const TrainingProgressRecord record = TrainingProgressRecord::of_weapon_job(job);
    if (!overlay) {
        overlay = _create_city_training_overlay(button, record);
        // The builder gives the training name. It has to be replaced before the caller goes on to
        // look for TRAINING_OVERLAY on this same button, or the weapon overlay would be treated as
        // the unit one and removed with an idle queue.
        overlay->setObjectName(QLatin1StringView(WEAPON_OVERLAY));
        auto *target = new QLabel(QStringLiteral("به سطح %1").arg(job.target_level.value_or(0)), overlay);
        target->setObjectName(QStringLiteral("WeaponTargetLevel"));
        target->setAlignment(Qt::AlignCenter);
        target->setAttribute(Qt::WA_TransparentForMouseEvents);
        Typography::set_text_size(target, 13);
        Theme::set_text_colour(target, Theme::rgb(1.0, 0.85, 0.40));
        auto *row = static_cast<QBoxLayout *>(overlay->layout());
        // Relies on the builder's order: item 0 of the row is the portrait, item 1 the column of
        // bar and time. Inserting at 0 puts the level above the bar.
        if (auto *column = static_cast<QBoxLayout *>(row->itemAt(1)->layout()))
            column->insertWidget(0, target);
    }
    // Runs for a new overlay too, since that one was centred before the level line joined it.
    fill(overlay, record, gm.game_now_msec());
}

void CityTrainingOverlays::_sync_city_training_overlays() {
    QWidget *city = m_main.city_view;
    GameManager &gm = m_main.game_manager();
    if (!city || !gm.state)
        return;
    const qint64 now = gm.game_now_msec();
    const TrainingQueues &queues = gm.state->village.training_queues;
    for (PictureButton *button : city->findChildren<PictureButton *>()) {
        const QVariant mark = button->property(BUILDING_ID_MARK);
        if (!mark.isValid())
            continue;
        const QString building_id = mark.toString();
        // No continue here: the Armory goes on to the unit queue check and can carry both overlays
        // at once.
        if (building_id == u"Armory")
            _sync_armory_weapon_overlay(button);
        auto *overlay =
            button->findChild<QWidget *>(QLatin1StringView(TRAINING_OVERLAY), Qt::FindDirectChildrenOnly);
        const auto queue = queues.find(building_id);
        // A building without a queue, a null queue and an empty one all count as idle.
        const bool busy = queue != queues.end() && queue->second && !queue->second->empty();
        if (!busy) {
            if (overlay) {
                overlay->setObjectName(QString());
                overlay->hide();
                overlay->deleteLater();
            }
            continue;
        }
        const TrainingProgressRecord record = TrainingProgressRecord::of_head(queue->second->front());
        if (!overlay)
            _create_city_training_overlay(button, record);
        else
            fill(overlay, record, now);
    }
}
