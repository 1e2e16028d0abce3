/*
 * Puts a building's picture on its button and runs the construction overlay there: a countdown
 * label and a progress bar, both children of the button. They are found again by object name, so
 * no pointers are kept here and the button's child widgets are the whole state. ensure_overlay
 * builds the pair, follow moves it to a given time with progress_percent and seconds_left, and
 * remove_overlay deletes it. recover sets a running construction up again from its queue entry,
 * through the main context. Null widgets are accepted throughout and do nothing.
 */
#include "village/BuildSite.h"

#include "kit/DurationText.h"
#include "kit/MainContext.h"
#include "kit/PictureButton.h"
#include "kit/Theme.h"
#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"
#include "rules/VillageLayout.h"
#include "state/core/JsonWhole.h"
#include "state/records/BuildQueueEntry.h"
#include "village/BuildingButton.h"
#include "village/OutlinedLabel.h"
#include "village/VillagePlacement.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <cmath>

namespace build_site {

namespace {

// At least 1 by 1, so a button without a size still gives a box that can be centred and scaled.
QSizeF box_of(QWidget *button) {
    const QSizeF size = village_placement::unscaled_size(button);
    return QSizeF(std::max(size.width(), 1.0), std::max(size.height(), 1.0));
}

// The countdown's least box, from 23 px above the button's centre to 5 px
// below it; its middle stays there however the box grows.
constexpr QSizeF COUNTDOWN_BOX{144.0, 28.0};
constexpr double COUNTDOWN_MIDDLE_ABOVE_CENTRE = 9.0;
constexpr int COUNTDOWN_TEXT_SIZE = 29;
constexpr int COUNTDOWN_OUTLINE = 6;
// Clear pixels around the outline, whose smoothed edge reaches a little past it.
constexpr double COUNTDOWN_CLEARANCE = 1.0;

// The box holds the whole text with its outline, as the face it is drawn in
// measures it: a wider or taller face grows it. The button cuts whatever
// reaches past it, so a text wider than the button is made smaller instead.
void fit_countdown(OutlinedLabel *countdown) {
    // The middle is fixed and the box grows evenly around it. On a 200 by 120 button, a text
    // measuring 150 by 30 needs 152 by 32 with its clearance; the middle is (100, 51), so the box
    // starts at (24, 35).
    QWidget *button = countdown->parentWidget();
    if (!button)
        return;
    const QSizeF button_size = box_of(button);
    const double clear = 2.0 * COUNTDOWN_CLEARANCE;
    // Before natural_size is read, because shrinking the text changes what it measures.
    countdown->fit_to_width(button_size.width() - clear);
    const QSizeF text = QSizeF(countdown->natural_size()) + QSizeF(clear, clear);
    // Grown to the text first, then capped by the button: in the other order a long text could
    // push the box past the button's edge.
    const QSizeF box =
        COUNTDOWN_BOX.expandedTo(text).boundedTo(QSizeF(button_size.width(), button_size.height()));
    const QPointF middle(button_size.width() / 2.0,
                         button_size.height() / 2.0 - COUNTDOWN_MIDDLE_ABOVE_CENTRE);
    village_placement::place(countdown, QRectF(middle - QPointF(box.width() / 2.0, box.height() / 2.0), box));
}

} // namespace

void set_visual(QWidget *button, const QPixmap &given, double visual_scale) {
    if (!button)
        return;
    // A copy: the picture may be the button's own, cleared next.
    const QPixmap picture = given;
    if (auto *picture_button = qobject_cast<PictureButton *>(button))
        picture_button->set_texture(QPixmap());
    auto *visual = button->findChild<BuildingVisual *>(QLatin1StringView(BuildingButton::VISUAL_NODE),
                                                       Qt::FindDirectChildrenOnly);
    if (!visual) {
        visual = new BuildingVisual(button);
        // Under the labels and the overlay.
        visual->lower();
        visual->show();
    }
    // A scale above 1 gives a box larger than the button and a negative corner: 1.2 on a 100 by 80
    // button makes 120 by 96 at (-10, -8), still centred.
    const QSizeF box = box_of(button) * visual_scale;
    const QSizeF button_size = box_of(button);
    const QPointF top_left((button_size.width() - box.width()) / 2.0,
                           (button_size.height() - box.height()) / 2.0);
    village_placement::place(visual, QRectF(top_left, box));
    visual->set_picture(picture);
}

void set_visual(QWidget *button, const QString &picture_path, double visual_scale) {
    set_visual(button, building_picture::load(picture_path), visual_scale);
}

bool shows_overlay(QWidget *plot) {
    return plot && (plot->findChild<QProgressBar *>(QLatin1StringView(BuildingButton::PROGRESS_NODE)) ||
                    plot->findChild<QLabel *>(QLatin1StringView(BuildingButton::COUNTDOWN_NODE)));
}

bool remove_overlay(QWidget *plot) {
    bool removed = false;
    if (!plot)
        return false;
    // Loops until none is found, so duplicates go too. The delete has to be immediate: with a
    // deferred one the same child would be found again and the loop would not end.
    while (auto *bar = plot->findChild<QProgressBar *>(QLatin1StringView(BuildingButton::PROGRESS_NODE))) {
        delete bar;
        removed = true;
    }
    while (auto *countdown = plot->findChild<QLabel *>(QLatin1StringView(BuildingButton::COUNTDOWN_NODE))) {
        delete countdown;
        removed = true;
    }
    return removed;
}

void ensure_overlay(QWidget *plot) {
    if (!plot)
        return;
    remove_overlay(plot);
    const QSizeF button = box_of(plot);
    const QPointF centre(button.width() / 2.0, button.height() / 2.0);

    auto *countdown = new OutlinedLabel(plot);
    // This name, like the bar's below, is how follow, shows_overlay and remove_overlay find the
    // widget.
    countdown->setObjectName(QLatin1StringView(BuildingButton::COUNTDOWN_NODE));
    countdown->setAttribute(Qt::WA_TransparentForMouseEvents);
    countdown->set_text_size(COUNTDOWN_TEXT_SIZE);
    countdown->set_text_colour(Qt::white);
    countdown->set_outline(Qt::black, COUNTDOWN_OUTLINE);
    // A clock reads left to right, whatever the typography pass does.
    apply_ltr_number(countdown);
    countdown->setAlignment(Qt::AlignCenter);
    // Fitted again when the typography pass gives it its face.
    countdown->set_refit([countdown] { fit_countdown(countdown); });
    // The text is still empty here, so the label takes its least box until follow writes a time
    // and fits it again.
    fit_countdown(countdown);
    countdown->show();

    auto *bar = new QProgressBar(plot);
    bar->setObjectName(QLatin1StringView(BuildingButton::PROGRESS_NODE));
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The same scale as progress_percent, whose result follow writes straight into the bar.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    // It fills from its end towards its beginning.
    bar->setInvertedAppearance(true);
    ThemeRecord look;
    StyleBox track =
        StyleBox::flat(QColor::fromRgbF(0.11f, 0.075f, 0.035f, 0.9f), Theme::colour(Theme::Role::gold), 2, 7);
    look.set_style(ThemeRecord::StyleRole::background, track);
    look.set_style(ThemeRecord::StyleRole::fill,
                   StyleBox::flat(QColor::fromRgbF(0.94f, 0.62f, 0.09f), QColor(0, 0, 0, 0), 0, 6));
    ControlTheme::set_record(bar, look);
    // Spans 8 to 22 px below the centre. The countdown's least box ends 5 px below it, which
    // leaves 3 px between them.
    village_placement::place(bar, QRectF(centre.x() - 66.0, centre.y() + 8.0, 132.0, 14.0));
    bar->show();
}

double progress_percent(const BuildQueueEntry &q, qint64 now_msec) {
    // Keeps the division below away from zero.
    const qint64 duration = std::max<qint64>(q.duration, 1);
    // Started at 10000 with a duration of 4000, a build at 11000 is at 0.25, so 25. A clock before
    // the start or past the end is clamped to 0 or 100.
    const double fraction = double(now_msec - q.start_time) / double(duration);
    return std::clamp(fraction, 0.0, 1.0) * 100.0;
}

qint64 seconds_left(const BuildQueueEntry &q, qint64 now_msec) {
    // With 1001 ms left this gives 2, with 1000 ms it gives 1; 0 appears only once the end time is
    // reached.
    return std::max<qint64>(0, qint64(std::ceil(double(q.end_time - now_msec) / 1000.0)));
}

void follow(QWidget *site, const BuildQueueEntry &q, qint64 now_msec) {
    if (!site)
        return;
    if (auto *bar = site->findChild<QProgressBar *>(QLatin1StringView(BuildingButton::PROGRESS_NODE))) {
        // Cut down, not rounded: 99.9 shows as 99, so the bar is full only when the whole duration
        // has passed.
        const int value = int(progress_percent(q, now_msec));
        if (bar->value() != value)
            bar->setValue(value);
    }
    if (auto *countdown = site->findChild<QLabel *>(QLatin1StringView(BuildingButton::COUNTDOWN_NODE))) {
        const QString text = DurationText::_format_time(double(seconds_left(q, now_msec)));
        // Written only when the shown text changes, so repeated calls within one second do not
        // measure and place the label again. A new text may be wider, hence the new fit.
        if (countdown->text() != text) {
            countdown->setText(text);
            if (auto *outlined = qobject_cast<OutlinedLabel *>(countdown))
                fit_countdown(outlined);
        }
    }
}

QWidget *recover(MainContext &context, const BuildQueueEntry &q) {
    QWidget *site = nullptr;
    // A plot name marks a new building, looked up by its plot. Without one the entry is an
    // upgrade, and the standing building is looked up by its id.
    if (!q.plot_name.isEmpty()) {
        site = context._find_city_plot_by_name(q.plot_name);
        if (site) {
            const QString path = building_picture::path_of(q.building_id);
            // Without the picture the site keeps what it shows, and the overlay is still put on
            // it.
            if (context.asset_exists(path))
                context._set_city_building_visual(site, path,
                                                  village_layout::CITY_CONSTRUCTED_BUILDING_VISUAL_SCALE);
        }
    } else {
        site = context._find_city_plot_by_building_id(q.building_id);
        if (site) {
            if (auto *visual = site->findChild<BuildingVisual *>(
                    QLatin1StringView(BuildingButton::VISUAL_NODE), Qt::FindDirectChildrenOnly))
                visual->set_tint(BuildingButton::upgrading_tint());
        }
    }
    if (!site)
        return nullptr;
    context.active_node = site;
    context._setup_building_labels(site, q.building_id);
    context._ensure_city_build_progress_overlay(site);
    int target_level = 1;
    if (const auto found = q.extra.find("target_level"); found != q.extra.end()) {
        // Read as a whole number from 0 to 1,000,000, which keeps the cast to int in range. A
        // missing or refused value leaves level 1.
        if (const std::optional<qint64> level = JsonWhole::read(*found, {0, 1'000'000}))
            target_level = int(*level);
    }
    if (auto *level = site->findChild<QLabel *>(QLatin1StringView(BuildingButton::LEVEL_LABEL_NODE),
                                                Qt::FindDirectChildrenOnly)) {
        // Set after _setup_building_labels, so this text is the one that stays: target level 3
        // shows as "3^". The label is then resized to its new text.
        level->setText(QStringLiteral("%1^").arg(target_level));
        context._resize_building_label(level);
    }
    return site;
}

} // namespace build_site
