/*
 * Builds the list of unit cards shown in the upgrade window of a military building, keeps it
 * current and starts training from it. A rebuild retires the old cards and makes new ones, each
 * with either a progress bar or a slider and train button, depending on the training queue. Moving
 * the slider rewrites the price and enables the button; a press starts training online or locally,
 * and success asks for another rebuild. A separate progress pass updates the bars in place and
 * asks for a rebuild when a queue has run out.
 */
#include "military/UnitCards.h"

#include "kit/DurationText.h"
#include "kit/GoldSlider.h"
#include "kit/MainContext.h"
#include "kit/PictureCache.h"
#include "kit/RetiredControls.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "military/TrainingNumbers.h"
#include "military/TrainingProgress.h"
#include "military/UnitInfoPopup.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "state/core/StateLog.h"

#include <QBoxLayout>
#include <QGraphicsColorizeEffect>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace {

constexpr int PICTURE_SIZE = 84;
// Names the building whose queue a progress bar follows. The camp's list can mix units of several
// buildings, so the open building alone would not tell.
constexpr const char *TRAINING_BUILDING_MARK = "training_building_id";
constexpr const char *MAX_TRAINABLE_MARK = "max_trainable";

// The index must run in step with RESOURCE_IDS, since _update_unit_cost uses the same number for
// the icon and for the amount. Index 2 gives iron; anything outside 0 to 2 gives food.
double cost_of(const ResourceAmounts &cost, int index) {
    switch (index) {
    case 0:
        return cost.wood;
    case 1:
        return cost.clay;
    case 2:
        return cost.iron;
    default:
        return cost.food;
    }
}

// Null when there is no game state or the building has no queue yet, and a queue that is found may
// still be empty, so callers test for both. The shared pointer keeps the queue alive while a
// caller reads it.
std::shared_ptr<TrainingQueue> queue_of(const GameManager &gm, const QString &building_id) {
    if (!gm.state)
        return nullptr;
    const TrainingQueues &queues = gm.state->village.training_queues;
    const auto found = queues.find(building_id);
    return found == queues.end() ? nullptr : found->second;
}

} // namespace

UnitCards::UnitCards(MainContext &main, UnitInfoPopup &unit_info, QObject *parent)
    : QObject(parent), m_main(main), m_unit_info(unit_info) {
    setObjectName(QStringLiteral("UnitCards"));
}

// An unknown unit or a missing game state counts as none affordable, which the card turns into a
// disabled slider.
qint64 UnitCards::_get_max_trainable_units(const QString &unit_id) const {
    const GameManager &gm = m_main.game_manager();
    const UnitDefinition *unit = m_main.game_data().find_unit(unit_id);
    if (!unit || !gm.state)
        return 0;
    return TrainingNumbers::_get_max_trainable_units(*unit, gm.state->village.resources);
}

// The rule gets a lookup instead of one level, because the building that matters depends on the
// unit and not on the camp that is open.
bool UnitCards::_is_unit_unlocked_for_camp(const QString &, const UnitDefinition &unit) const {
    const GameManager &gm = m_main.game_manager();
    return TrainingNumbers::_is_unit_unlocked_for_camp(
        unit, [&gm](const QString &building_id) { return gm.building_level(building_id); });
}

// Joins requests made in the same turn of the event loop into one rebuild. The timer is bound to
// this object, so a pending rebuild is dropped if the object is destroyed first.
void UnitCards::rebuild_later() {
    if (m_rebuild_pending)
        return;
    m_rebuild_pending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so a request made while it runs is scheduled and not
        // swallowed.
        m_rebuild_pending = false;
        _rebuild_current_military_unit_list();
    });
}

void UnitCards::_rebuild_current_military_unit_list() {
    MainContext &c = m_main;
    // A rebuild that finds the window closed or hidden is dropped, not remembered, so whoever
    // opens the window has to ask for the list again.
    if (!c.upgrade_modal || c.upgrade_modal->isHidden() || c.current_upgrade_building_id.isEmpty() ||
        !c.unit_list_container)
        return;
    const BuildingDefinition *building = c.game_data().find_building(c.current_upgrade_building_id);
    if (!building || building->category != u"military")
        return;
    // Taken away now, freed once the press that asked has finished.
    retire_child_controls(c.unit_list_container);
    QLayout *list = c.unit_list_container->layout();
    if (!list)
        list = new QVBoxLayout(c.unit_list_container);
    // Deletes the layout's own items only; a widget is not freed along with the item that placed
    // it. Without this the reused layout could keep entries of the previous list.
    while (QLayoutItem *item = list->takeAt(0))
        delete item;
    GameManager &gm = c.game_manager();
    const QString &current = c.current_upgrade_building_id;
    const bool camp = current == u"CampGround";
    const int level = gm.building_level(current);
    for (const auto &[unit_id, unit] : c.game_data().UNITS()) {
        if (camp) {
            // The camp shows only units already unlocked and leaves the others out. The unit's own
            // required level is passed as the building level, so the lock test in
            // _create_unit_item comes out false whatever the camp's level is, and the unit's home
            // building is passed so that training joins that building's queue.
            if (_is_unit_unlocked_for_camp(unit_id, unit))
                list->addWidget(_create_unit_item(unit_id, unit, std::max(unit.req_level, 1), unit.building));
        } else if (unit.building == current) {
            // Here locked units are listed too, dimmed and with the level they need.
            list->addWidget(_create_unit_item(unit_id, unit, level, current));
        }
    }
}

QWidget *UnitCards::_create_unit_item(const QString &unit_id, const UnitDefinition &unit, int building_level,
                                      const QString &training_building_id) {
    GameManager &gm = m_main.game_manager();
    const QString training_building = training_building_id.isEmpty() ? unit.building : training_building_id;
    // A required level below 1 is read as 1, so a building at level 0 keeps all its units locked.
    // With 3 required, level 2 is locked and level 3 is not.
    const int required = std::max(unit.req_level, 1);
    const bool locked = building_level < required;

    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("UnitCard_") + unit_id);
    MainContext::_apply_compact_gold_bar_theme(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(4);
    auto *main_row = new QHBoxLayout;
    main_row->setDirection(QBoxLayout::RightToLeft);
    main_row->setSpacing(8);
    column->addLayout(main_row);

    auto *picture = new TextureRect;
    picture->setObjectName(QStringLiteral("UnitPicture"));
    picture->setFixedSize(PICTURE_SIZE, PICTURE_SIZE);
    const QString path = GameData::unit_icon_path(unit_id);
    if (m_main.asset_exists(path))
        picture->set_texture(PictureCache::load(path));
    main_row->addWidget(picture, 0, Qt::AlignTop);

    auto *middle = new QVBoxLayout;
    middle->setSpacing(3);
    main_row->addLayout(middle, 1);
    QString name = unit.name;
    // Three stars add "***" after the name; spies show none, and they get no mastery row further
    // down either.
    const int stars = unit.is_spy ? 0 : gm.unit_training_stars(unit_id);
    if (stars > 0)
        name += QStringLiteral("  ") + QString(stars, u'*');
    if (locked)
        name += QStringLiteral(" (نیاز به سطح %1)").arg(required);
    auto *name_label = new QLabel(name);
    name_label->setObjectName(QStringLiteral("UnitName"));
    // Plain text, so a name is never read as markup, unlike the cost label, which needs rich text
    // for its icons and links.
    name_label->setTextFormat(Qt::PlainText);
    Theme::set_text_colour(name_label, Theme::Role::text_dark_brown);
    middle->addWidget(name_label);
    auto *cost = new WrapLabel;
    cost->setObjectName(QStringLiteral("CostLabel"));
    cost->setTextFormat(Qt::RichText);
    cost->setWordWrap(true);
    m_main._bind_resource_links(cost);
    Theme::set_text_colour(cost, Theme::Role::text_near_black);
    middle->addWidget(cost);

    auto *action = new QHBoxLayout;
    action->setDirection(QBoxLayout::LeftToRight);
    action->setSpacing(8);
    middle->addLayout(action);
    const std::shared_ptr<TrainingQueue> queue = queue_of(gm, training_building);
    const bool busy = queue && !queue->empty();
    // Only the head of the queue gets a progress bar. With unit A in front and B behind it, A's
    // card shows the bar, while B's card, like those of the other units trained there, gets a
    // slider that is switched off.
    if (busy && queue->front().unit_id == unit_id) {
        auto *bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("TrainingProgress"));
        bar->setRange(0, 100);
        bar->setProperty(TRAINING_BUILDING_MARK, training_building);
        auto *time = new QLabel;
        time->setObjectName(QStringLiteral("TrainingTimeLabel"));
        action->addWidget(bar, 1);
        action->addWidget(time);
        _update_training_progress_controls(bar, time, TrainingProgressRecord::of_head(queue->front()),
                                           gm.game_now_msec());
    } else {
        const qint64 most = locked ? 0 : _get_max_trainable_units(unit_id);
        auto *slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(QStringLiteral("QtySlider"));
        slider->setLayoutDirection(Qt::LeftToRight);
        // The top is at least 1 so that the range never shrinks to a single point, and at most a
        // million so that it fits an int. With 37 affordable it runs 0 to 37; with none it runs 0
        // to 1, but the slider is disabled below.
        slider->setRange(0, int(std::clamp<qint64>(most, 1, 1'000'000)));
        slider->setSingleStep(1);
        slider->setValue(0);
        slider->setProperty(MAX_TRAINABLE_MARK, most);
        _apply_gold_slider_theme(slider);
        if (locked)
            slider->setToolTip(QStringLiteral("این نیرو هنوز قفل است"));
        else if (most == 0)
            slider->setToolTip(QStringLiteral("نیروی قابل ساختی با منابع فعلی وجود ندارد"));
        else
            slider->setToolTip(QStringLiteral("برای انتخاب تعداد نیرو، دستگیره را بکشید"));
        auto *qty = new QLabel(QStringLiteral("0"));
        qty->setObjectName(QStringLiteral("QtyLabel"));
        qty->setMinimumWidth(36);
        auto *train = new QPushButton(QStringLiteral("آموزش"));
        train->setObjectName(QStringLiteral("TrainButton"));
        MainContext::_apply_gold_button_theme(train);
        // Matches the slider's start at 0; _on_unit_slider_changed enables it from a quantity of
        // 1.
        train->setEnabled(false);
        action->addWidget(slider, 1);
        action->addWidget(qty);
        action->addWidget(train);
        // Read-only: locked, another unit in training here, or none affordable.
        if (locked || busy || most == 0)
            slider->setEnabled(false);
        // Connected after the range and value are set, so building the card does not fire it; the
        // first cost text comes from the direct call further down. The labels and button it
        // captures sit on the same card as the slider.
        connect(slider, &QSlider::valueChanged, this, [this, unit_id, qty, cost, train](int value) {
            _on_unit_slider_changed(value, unit_id, qty, cost, train);
        });
        // The slider goes in as a guarded pointer, which reads as null once the slider is deleted
        // and then counts as a quantity of 0.
        connect(train, &QPushButton::clicked, this,
                [this, unit_id, slider = QPointer<QSlider>(slider), training_building] {
                    _on_train_btn_pressed(unit_id, slider, training_building);
                });
    }

    auto *info = new QPushButton(QStringLiteral("i"));
    info->setObjectName(QStringLiteral("InfoButton"));
    info->setFixedSize(36, 36);
    MainContext::_apply_gold_button_theme(info);
    connect(info, &QPushButton::clicked, this, [this, unit_id] { m_main._show_unit_info(unit_id); });
    main_row->addWidget(info, 0, Qt::AlignTop);

    // Fills the label for both kinds of card. At quantity 0 the amounts are zero until the slider
    // moves.
    _update_unit_cost(unit_id, 0, cost);
    if (!unit.is_spy)
        column->addWidget(m_unit_info._create_unit_training_mastery_row(unit_id, locked));
    if (locked) {
        // Dimmed to 0.58 of its colour, as a whole.
        auto *dim = new QGraphicsColorizeEffect(card);
        dim->setColor(QColor::fromRgbF(0.0f, 0.0f, 0.0f));
        dim->setStrength(0.42);
        card->setGraphicsEffect(dim);
    }
    return card;
}

// Writes the price of the whole quantity, not of one unit: 30 wood each at a quantity of 4 shows
// 120. Building level and research are read afresh on each call, so the time shown is as current
// as the last call. An unknown unit leaves the label's old text in place.
void UnitCards::_update_unit_cost(const QString &unit_id, qint64 quantity, QLabel *cost_label) {
    if (!cost_label)
        return;
    const GameManager &gm = m_main.game_manager();
    const UnitDefinition *unit = m_main.game_data().find_unit(unit_id);
    if (!unit)
        return;
    QString text = QStringLiteral("هزینه: ");
    for (int i = 0; i < 4; ++i) {
        const QString resource = QString::fromLatin1(RESOURCE_IDS[size_t(i)]);
        text += m_main._resource_icon_bbcode(resource, 25) + QLatin1Char(' ') +
                GameManager::format_resource_amount(cost_of(unit->cost, i) * double(quantity)) +
                QStringLiteral("&nbsp;&nbsp;&nbsp;");
    }
    const int court = gm.building_level(QStringLiteral("CourtOfShadows"));
    const double seconds = TrainingNumbers::card_training_seconds(
        *unit, quantity,
        {court, gm.has_research(QStringLiteral("P5")), gm.has_research(QStringLiteral("P9"))});
    text += QStringLiteral("زمان: ") + DurationText::_format_time(seconds);
    cost_label->setText(text);
}

void UnitCards::_on_unit_slider_changed(double value, const QString &unit_id, QLabel *qty_label,
                                        QLabel *cost_label, QPushButton *train_button) {
    // The fraction is cut off, so 0.9 becomes 0 and leaves the button disabled.
    const qint64 quantity = qint64(value);
    if (qty_label)
        qty_label->setText(QString::number(quantity));
    if (train_button)
        train_button->setEnabled(quantity >= 1);
    _update_unit_cost(unit_id, quantity, cost_label);
}

// The ids are taken by value because the coroutine can outlast the click, and with it the card and
// the lambda that held them. A quantity below 1 or an unknown unit ends it silently.
QCoro::Task<> UnitCards::_on_train_btn_pressed(QString unit_id, QPointer<QSlider> slider,
                                               QString training_building_id) {
    const qint64 quantity = slider ? slider->value() : 0;
    MainContext &main = m_main;
    const UnitDefinition *unit = main.game_data().find_unit(unit_id);
    if (quantity < 1 || !unit)
        co_return;
    const QString building = training_building_id.isEmpty() ? unit->building : training_building_id;
    // Reckoned before the wait, from the quantity that is sent, so moving the slider meanwhile
    // cannot change the cost reported.
    const ResourceAmounts total{unit->cost.wood * double(quantity), unit->cost.clay * double(quantity),
                                unit->cost.iron * double(quantity), unit->cost.food * double(quantity)};
    GameManager &gm = main.game_manager();
    // This object may be destroyed while the server answers. After the wait the code works through
    // local references, and touches its own members only once this pointer is seen to be alive.
    QPointer<UnitCards> self(this);
    bool started = false;
    if (main.is_authenticated()) {
        OnlineClient &client = main.online_client();
        const ApiResult result = co_await client.start_training(building, unit_id, quantity);
        if (result.ok) {
            // The server's village replaces the local one when the answer carries it; training
            // counts as started either way.
            if (client.store_village_if_present(result))
                gm.apply_online_village(client.account(), client.village());
            started = true;
        } else {
            main._show_simple_message(result.error.isEmpty() ? QStringLiteral("Training failed")
                                                             : result.error);
        }
    } else {
        started = gm.start_unit_training(building, unit_id, quantity);
    }
    // Both ways of starting meet here. A refusal is logged and ends the call before any cost is
    // announced; online, the player has already seen a message.
    if (!started) {
        qCInfo(kohandezh_state_log).noquote() << QStringLiteral("امکان شروع آموزش وجود ندارد!");
        co_return;
    }
    main._show_cost_notification(total);
    main._update_top_bar();
    main._update_upgrade_ui();
    qCInfo(kohandezh_state_log).noquote()
        << QStringLiteral("آموزش %1 نیروی %2 آغاز شد.").arg(quantity).arg(unit->name);
    // Deferred because the offline path has no wait and is still inside the train button's click,
    // on a card the rebuild will retire.
    if (self)
        rebuild_later();
}

void UnitCards::_update_unit_list_progress() {
    MainContext &c = m_main;
    if (!c.upgrade_modal || c.upgrade_modal->isHidden() || c.current_upgrade_building_id.isEmpty() ||
        !c.unit_list_container)
        return;
    GameManager &gm = c.game_manager();
    const qint64 now = gm.game_now_msec();
    bool ended = false;
    for (QProgressBar *bar :
         c.unit_list_container->findChildren<QProgressBar *>(QStringLiteral("TrainingProgress"))) {
        // Retired cards can still be children of the container until they are freed. Counting one
        // whose queue has emptied would ask for a needless rebuild.
        if (is_retired_control(bar))
            continue;
        const QVariant mark = bar->property(TRAINING_BUILDING_MARK);
        const QString building = mark.isValid() ? mark.toString() : c.current_upgrade_building_id;
        const std::shared_ptr<TrainingQueue> queue = queue_of(gm, building);
        // The bar and its time label were added through nested layouts, which make both of them
        // children of the card, so the bar's parent is where to look for the label.
        auto *time = bar->parentWidget()
                         ? bar->parentWidget()->findChild<QLabel *>(QStringLiteral("TrainingTimeLabel"))
                         : nullptr;
        if (queue && !queue->empty() && time)
            _update_training_progress_controls(bar, time, TrainingProgressRecord::of_head(queue->front()),
                                               now);
        else
            ended = true;
    }
    // Asked once after the loop, however many bars have ended. The rebuild then gives a card with
    // an empty queue its slider back.
    if (ended)
        rebuild_later();
}
