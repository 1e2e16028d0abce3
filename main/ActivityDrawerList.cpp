// The activity drawer's list: its signature, the four-times-a-second check
// and the seven sections of rows.
#include "kit/CountdownBar.h"
#include "kit/DurationText.h"
#include "kit/MainContext.h"
#include "kit/RetiredControls.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/RtlText.h"
#include "main/ActivityDrawer.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace {

constexpr int HEADING_SIZE = 35;
constexpr int SECTION_TITLE_SIZE = 28;
constexpr int ROW_TEXT_SIZE = 24;
constexpr int ROW_SIDE_INSET = 14;
constexpr int ROW_SPACING = 10;
// A floor under the digits' column: a countdown that loses digits while it runs leaves the name
// beside it the same room, so a wrapped name doesn't reflow.
constexpr int COUNTDOWN_MIN_WIDTH = 82;
constexpr int TEXT_SIDE_ROOM = 4;
const QColor MUTED_BROWN = QColor::fromRgbF(0.47f, 0.38f, 0.27f);

// The signature's separators: between the fields of an entry, and between entries.
constexpr QChar FIELD_SEPARATOR(0x1F);
constexpr QChar ENTRY_SEPARATOR(0x1E);

// A separator goes in before a field as soon as something has been written, so an empty later
// field still keeps its place: "weapon", "" and "3" give weapon, two separators and 3. An empty
// first field would leave no trace, which is why the callers put the kind of job first.
QString identity_of(std::initializer_list<QString> fields) {
    QString text;
    for (const QString &field : fields) {
        if (!text.isEmpty())
            text += FIELD_SEPARATOR;
        text += field;
    }
    return text;
}

// Each pair ends in a comma, so counts of 2 and 5 for units a and b give "a=2,b=5,". The pairs
// stand in the container's own iteration order; equal counts give equal texts as long as that
// order is the same.
QString units_text(const TroopCounts &units) {
    QString text;
    for (const auto &[unit_id, count] : units)
        text += unit_id + QLatin1Char('=') + QString::number(count) + QLatin1Char(',');
    return text;
}

// Added up in 64 bits, whatever the width of a single count; no units give 0.
qint64 units_total(const TroopCounts &units) {
    qint64 total = 0;
    for (const auto &[unit_id, count] : units)
        total += count;
    return total;
}

// The server's `target_level` of a build; 0 when it sent none.
qint64 build_target_level(const BuildQueueEntry &q) {
    // On a value that isn't an object, find returns end(), so an entry without extras needs no
    // check of its own. A level sent as text isn't a number and gives 0 too.
    const auto level = q.extra.find("target_level");
    return level != q.extra.end() && level->is_number() ? level->get<qint64>() : 0;
}

// A research's `id` when it has no `research_id`, as some server records do.
QString research_key(const ResearchQueueEntry &research) {
    if (!research.research_id.isEmpty() || research.extra_json.isEmpty())
        return research.research_id;
    // The last argument turns exceptions off: text that can't be parsed gives a discarded value,
    // which is no object, so the lookup below ends at end() and the key comes out empty.
    const auto extra = nlohmann::ordered_json::parse(research.extra_json.constBegin(),
                                                     research.extra_json.constEnd(), nullptr, false);
    const auto id = extra.is_object() ? extra.find("id") : extra.end();
    return id != extra.end() && id->is_string() ? QString::fromStdString(id->get<std::string>()) : QString();
}

// The end time stays out of the identity, here and for the other kinds of job. A job that merely
// ends sooner then keeps its identity, and its row is retimed in place instead of the whole list
// being rebuilt.
QString build_identity(const BuildQueueEntry &q) {
    return identity_of(
        {QStringLiteral("build"), q.queue_slot, q.building_id, QString::number(build_target_level(q))});
}

// Neither the slot nor the name takes part, so a change in those alone doesn't rebuild the list.
QString research_identity(const ResearchQueueEntry &research) {
    return identity_of({QStringLiteral("research"), research_key(research)});
}

QString weapon_identity(const WeaponUpgradeJob &job) {
    return identity_of(
        {QStringLiteral("weapon"), job.unit_id, QString::number(job.target_level.value_or(0))});
}

// The hospital's and the temple's jobs are what they heal or teach.
QString units_job_identity(const char *kind, const TroopCounts &units) {
    // The kind keeps a treatment and a conversion of the very same units apart. A change in the
    // counts makes a new identity, and with it a new row text.
    return identity_of({QLatin1StringView(kind), units_text(units)});
}

// The start of the current unit is part of the identity: when the next unit of a batch begins, the
// signature changes and the list is rebuilt with the new unit's end time. The building's id keeps
// two buildings that train the same unit apart.
QString training_identity(const QString &building_id, const TrainingQueueEntry &head) {
    return identity_of({QStringLiteral("training"), building_id, head.unit_id, QString::number(head.quantity),
                        QString::number(head.current_unit_start)});
}

// The phase belongs here because the row's text depends on it: a merchant that turns from outgoing
// to returning has to get a new row, not just a new time.
QString merchant_identity(const MerchantShipment &shipment) {
    return identity_of({QStringLiteral("merchant"), shipment.id, shipment.phase});
}

// The unit in training ends one unit's length after it started.
qint64 training_end_time(const TrainingQueueEntry &head) {
    return head.current_unit_start + head.unit_length();
}

// The queue a building's rows come from; none for an empty or broken one.
const TrainingQueue *running_training(const std::shared_ptr<TrainingQueue> &queue) {
    // Covers a null pointer as well as an empty queue, so callers may call front() on any non-null
    // result. The plain pointer owns nothing; it holds only as long as the village keeps the
    // queue.
    return queue && !queue->empty() ? queue.get() : nullptr;
}

QString merchant_row_text(const MerchantShipment &shipment) {
    if (shipment.phase == u"outgoing") {
        // A shipment without a name gets a general word for the village, so that the sentence
        // doesn't break off after its preposition.
        const QString target =
            shipment.target_name.isEmpty() ? QStringLiteral("دهکده مقصد") : shipment.target_name;
        return QStringLiteral("تاجر به سمت %1").arg(target);
    }
    if (shipment.phase == u"returning")
        return QStringLiteral("تاجر در راه برگشت");
    if (shipment.phase == u"incoming") {
        const QString source =
            shipment.source_name.isEmpty() ? QStringLiteral("دهکده دوست") : shipment.source_name;
        return QStringLiteral("تاجر از %1").arg(source);
    }
    // Any other phase, an empty one included, still gets a row, with a text that claims no
    // direction.
    return QStringLiteral("حرکت تاجر");
}

// With no parent given, the label has none until the caller adds it to a layout, which hands it to
// the layout's widget. Row labels get their button as parent from the start.
QLabel *list_label(const QString &text, int size, const QColor &colour, Qt::Alignment alignment,
                   QWidget *parent = nullptr) {
    auto *label = new WrapLabel(text, parent);
    // Plain text is set explicitly because QLabel otherwise guesses the format, and a name that
    // looks like markup would be rendered as such.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    // Room for the tails of end letters such as "ی", which reach past a
    // wrapped line's measured width.
    label->setContentsMargins(TEXT_SIDE_ROOM, 0, TEXT_SIDE_ROOM, 0);
    Typography::set_text_size(label, size);
    Theme::set_text_colour(label, colour);
    return label;
}

// The village the rows come from; a screen without a game shows every
// section empty.
const VillageState &shown_village(GameManager &gm) {
    // Static, so that the returned reference stays valid after the call; callers iterate over it
    // and keep references into it.
    static const VillageState none;
    return gm.state ? gm.state->village : none;
}

QString signature_of(const std::vector<ActivityDrawer::ActivityIdentity> &entries) {
    QString signature;
    // The order of the entries counts too: two jobs that change places give a new signature. End
    // times are left out, and no entries give an empty string.
    for (const ActivityDrawer::ActivityIdentity &entry : entries)
        signature += entry.identity + ENTRY_SEPARATOR;
    return signature;
}

// A row button sized by the texts it holds: names that wrap make it taller.
class ActivityRowButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

    // QPushButton works its size out from its own text and icon, and the row's texts are in child
    // labels instead. Without these overrides a wrapped name would be cut off at the height of an
    // empty button.
    QSize sizeHint() const override { return fitted(QPushButton::sizeHint()); }
    QSize minimumSizeHint() const override { return fitted(QPushButton::minimumSizeHint()); }
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    int heightForWidth(int width) const override {
        // The total height includes the layout's margins. Without a layout the 0 loses to the
        // row's floor.
        const int inner = layout() ? layout()->totalHeightForWidth(width) : 0;
        return std::max(ActivityDrawer::ROW_MIN_HEIGHT, inner);
    }

  private:
    // Only the height follows the layout; the width stays the button's own, so a long name doesn't
    // ask for a wider list but wraps in the width it gets. A default QSize has height -1, so the
    // floor also holds when there is no layout.
    QSize fitted(QSize own) const {
        const QSize inner = layout() ? layout()->totalSizeHint() : QSize();
        return QSize(own.width(), std::max(ActivityDrawer::ROW_MIN_HEIGHT, inner.height()));
    }
};

} // namespace

std::vector<ResearchQueueEntry> ActivityDrawer::_get_active_research_entries() const {
    // Held in a vector of its own, so the names filled in below don't reach the game manager's
    // records.
    std::vector<ResearchQueueEntry> entries = m_context.game_manager().active_research_queues();
    for (ResearchQueueEntry &entry : entries) {
        // The primary slot's record stays as it is; a further slot's copy is
        // named after its slot when it has no name of its own.
        if (entry.queue_slot != u"primary" && entry.name.isEmpty())
            entry.name = entry.queue_slot;
    }
    return entries;
}

// Lists the jobs in the order of the drawer's sections, with the same identity helpers the rows
// use. Both sides must keep using the same helper for a job: a row whose identity isn't found here
// no longer follows changes to its job's end time.
std::vector<ActivityDrawer::ActivityIdentity> ActivityDrawer::_collect_activity_identities() const {
    std::vector<ActivityIdentity> entries;
    GameManager &gm = m_context.game_manager();
    // Without a game the signature is empty, which fits the empty sections drawn in that case.
    if (!gm.state)
        return entries;
    const VillageState &village = gm.state->village;
    for (const BuildQueueEntry &q : gm.active_build_queues())
        entries.push_back({build_identity(q), q.end_time});
    for (const ResearchQueueEntry &research : _get_active_research_entries())
        entries.push_back({research_identity(research), research.end_time});
    if (const auto &job = village.weapon_upgrade_queue)
        entries.push_back({weapon_identity(*job), job->end_time});
    if (const auto &job = village.treatment_queue)
        entries.push_back({units_job_identity("treatment", job->units), job->end_time});
    if (const auto &job = village.conversion_queue)
        entries.push_back({units_job_identity("conversion", job->units), job->end_time});
    for (const auto &[building_id, queue] : village.training_queues) {
        // A building whose queue is null or empty gives no entry, just as it gets no row.
        if (const TrainingQueue *running = running_training(queue)) {
            const TrainingQueueEntry &head = running->front();
            entries.push_back({training_identity(building_id, head), training_end_time(head)});
        }
    }
    for (const MerchantShipment &shipment : village.merchant_shipments)
        entries.push_back({merchant_identity(shipment), shipment.arrival_time.value_or(0)});
    return entries;
}

QString ActivityDrawer::_get_activity_drawer_signature() const {
    return signature_of(_collect_activity_identities());
}

// Runs on every tick but works only while the drawer is open and a full period has passed. Then it
// either rebuilds the list, when the set of jobs has changed, or rewrites the countdowns in place.
void ActivityDrawer::_update_activity_drawer(double delta) {
    if (!m_context.activity_drawer_open)
        return;
    activity_drawer_refresh_elapsed += delta;
    if (activity_drawer_refresh_elapsed < REFRESH_PERIOD)
        return;
    // Set back to zero rather than reduced by the period: after one long frame there is a single
    // check, not a series of them to catch up.
    activity_drawer_refresh_elapsed = 0.0;

    const std::vector<ActivityIdentity> entries = _collect_activity_identities();
    // Jobs that came, went, changed or swapped places need new rows. The rebuild reads the end
    // times afresh, so the retiming below can be left out on this tick.
    if (signature_of(entries) != activity_drawer_signature) {
        _refresh_activity_drawer();
        return;
    }
    // A server refresh or a speed-up may have moved a job without changing
    // what it is: each row counts to its job's end time as it stands now,
    // and keeps its own only when the job is gone.
    QHash<QString, qint64> end_times;
    end_times.reserve(static_cast<qsizetype>(entries.size()));
    for (const ActivityIdentity &entry : entries) {
        // When two entries share an identity, the end time of the first one stands.
        if (!end_times.contains(entry.identity))
            end_times.insert(entry.identity, entry.end_time);
    }
    // Read once, so that all countdowns are reckoned from the same moment.
    const qint64 now = m_context.game_manager().game_now_msec();
    for (ActivityTimer &timer : activity_timer_buttons) {
        if (!timer.label)
            continue;
        if (const auto found = end_times.constFind(timer.identity); found != end_times.cend())
            timer.end_time = *found;
        const QString text = DurationText::_format_time(
            static_cast<double>(CountdownBar::remaining_seconds(timer.end_time, now)));
        // A check that finds the same text leaves the label alone, and so spares the row a new
        // layout.
        if (timer.label->text() != text)
            timer.label->setText(text);
    }
}

// Null while there is no list widget or its layout is of another kind. The functions that add
// titles and rows use the result unchecked, so they may run only after _refresh_activity_drawer
// has tested it.
QVBoxLayout *ActivityDrawer::list_layout() const {
    return activity_drawer_list ? qobject_cast<QVBoxLayout *>(activity_drawer_list->layout()) : nullptr;
}

// Controls and layout items are cleared apart, because deleting a layout item leaves its widget
// alive. The loop also removes the stretch at the end, which has no widget; takeAt returns null
// once the layout is empty. The list widget and its layout must exist.
void ActivityDrawer::clear_list() {
    retire_child_controls(activity_drawer_list);
    QLayout *lines = activity_drawer_list->layout();
    while (QLayoutItem *item = lines->takeAt(0))
        delete item;
}

// Builds the whole list anew. If there is no layout yet it returns before storing the signature,
// so a later check can still see the difference and try again.
void ActivityDrawer::_refresh_activity_drawer() {
    QVBoxLayout *lines = list_layout();
    if (!lines)
        return;
    activity_drawer_signature = _get_activity_drawer_signature();
    // Emptied before the controls go, so that no timer is left pointing at a label that is being
    // retired.
    activity_timer_buttons.clear();
    clear_list();

    QLabel *heading = list_label(QStringLiteral("فعالیت\u200cهای دهکده"), HEADING_SIZE,
                                 Theme::colour(Theme::Role::text_dark_brown), Qt::AlignCenter);
    heading->setObjectName(QStringLiteral("Heading"));
    m_context._apply_heading_font(heading);
    lines->addWidget(heading);

    add_build_rows();
    add_research_rows();
    add_job_rows();
    add_training_rows();
    add_merchant_rows();
    // The lines keep their own heights, from the top.
    lines->addStretch(1);
}

void ActivityDrawer::_add_activity_section_title(const QString &title_text) {
    QLabel *title = list_label(title_text, SECTION_TITLE_SIZE, Theme::colour(Theme::Role::text_brown),
                               Qt::AlignRight | Qt::AlignVCenter);
    title->setObjectName(QStringLiteral("SectionTitle"));
    m_context._apply_heading_font(title);
    // Adding the label also makes it a child of the list widget, so the next clear_list takes it
    // along with the rows.
    list_layout()->addWidget(title);
}

void ActivityDrawer::_add_empty_activity_row(const QString &message) {
    QLabel *empty =
        list_label(message, Typography::DEFAULT_TEXT_SIZE, MUTED_BROWN, Qt::AlignRight | Qt::AlignVCenter);
    empty->setObjectName(QStringLiteral("EmptyLine"));
    list_layout()->addWidget(empty);
}

// Makes one row, a button with the countdown and the name inside, and registers its countdown with
// the timers. The identity must be the one _collect_activity_identities gives for the same job,
// since the periodic check finds the new end time by it.
QPushButton *ActivityDrawer::_add_activity_button(const QString &name_text, qint64 end_time,
                                                  const QString &identity, std::function<void()> on_press) {
    const qint64 now = m_context.game_manager().game_now_msec();
    // Made in place, the row and what it holds: a themed control moved to
    // another parent afterwards is restyled with all it holds.
    auto *button = new ActivityRowButton(activity_drawer_list);
    button->setObjectName(QStringLiteral("ActivityRow"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    button->setSizePolicy(policy);
    // Its own floor: the texts' layout would otherwise set a lower one.
    button->setMinimumHeight(ActivityDrawer::ROW_MIN_HEIGHT);
    MainContext::_apply_gold_button_theme(button);
    Typography::set_text_size(button, ROW_TEXT_SIZE);
    // With the drawer as context, the connection ends when the drawer is destroyed. Calling an
    // empty std::function would throw, hence the test: a row without an action simply does
    // nothing.
    connect(button, &QPushButton::clicked, this, [press = std::move(on_press)] {
        if (press)
            press();
    });

    auto *row = new QHBoxLayout(button);
    row->setDirection(QBoxLayout::LeftToRight);
    row->setContentsMargins(ROW_SIDE_INSET, 0, ROW_SIDE_INSET, 0);
    row->setSpacing(ROW_SPACING);
    QLabel *countdown = list_label(
        DurationText::_format_time(static_cast<double>(CountdownBar::remaining_seconds(end_time, now))),
        ROW_TEXT_SIZE, Theme::colour(Theme::Role::text_brown), Qt::AlignLeft | Qt::AlignVCenter, button);
    countdown->setObjectName(QStringLiteral("Countdown"));
    // One line of digits: no letter tails to make room for.
    countdown->setWordWrap(false);
    countdown->setContentsMargins(0, 0, 0, 0);
    countdown->setMinimumWidth(COUNTDOWN_MIN_WIDTH);
    apply_ltr_number(countdown);
    QLabel *name = list_label(name_text, ROW_TEXT_SIZE, Theme::colour(Theme::Role::text_dark_brown),
                              Qt::AlignRight | Qt::AlignVCenter, button);
    name->setObjectName(QStringLiteral("Name"));
    // The labels lie over the button; letting mouse events through means that a press or hover on
    // the text reaches the button itself.
    for (QLabel *label : {countdown, name})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(countdown);
    // The stretch gives the name all the width the countdown leaves, and the name wraps within it.
    row->addWidget(name, 1);

    list_layout()->addWidget(button);
    // The end time given here is just a starting value; the periodic check replaces it for as long
    // as the job is found.
    activity_timer_buttons.push_back({countdown, end_time, identity});
    return button;
}

void ActivityDrawer::add_build_rows() {
    _add_activity_section_title(QStringLiteral("ساخت و ارتقای ساختمان\u200cها"));
    const std::vector<BuildQueueEntry> builds = m_context.game_manager().active_build_queues();
    if (builds.empty())
        _add_empty_activity_row(QStringLiteral("فعالیتی در جریان نیست"));
    const GameData &data = m_context.game_data();
    for (const BuildQueueEntry &q : builds) {
        // A building the game data doesn't know is shown by its id, so the job still has a row.
        const BuildingDefinition *building = data.find_building(q.building_id);
        const QString name = building ? building->name : q.building_id;
        // The plot's name decides the verb: with one the job is a new building on that plot,
        // without one it is an upgrade.
        const QString text =
            (q.plot_name.isEmpty() ? QStringLiteral("ارتقای ") : QStringLiteral("ساخت ")) + name;
        // The entry is captured by value: the vector is gone when this function returns, while the
        // row may be pressed much later.
        _add_activity_button(text, q.end_time, build_identity(q), [this, q] { _open_build_activity(q); });
    }
}

void ActivityDrawer::add_research_rows() {
    _add_activity_section_title(QStringLiteral("پژوهش\u200cهای در جریان"));
    // The same list the signature is made from, with the slot names already filled in; the general
    // word below is for a research that still has no name.
    const std::vector<ResearchQueueEntry> researches = _get_active_research_entries();
    if (researches.empty())
        _add_empty_activity_row(QStringLiteral("پژوهشی در جریان نیست"));
    for (const ResearchQueueEntry &research : researches) {
        const QString text = research.name.isEmpty() ? QStringLiteral("پژوهش") : research.name;
        _add_activity_button(text, research.end_time, research_identity(research),
                             [this, research] { _open_research_activity(research); });
    }
}

// The armory's, the hospital's and the temple's single jobs.
void ActivityDrawer::add_job_rows() {
    const VillageState &village = shown_village(m_context.game_manager());
    const GameData &data = m_context.game_data();

    _add_activity_section_title(QStringLiteral("ارتقای سلاح"));
    if (const auto &job = village.weapon_upgrade_queue) {
        const UnitDefinition *unit = data.find_unit(job->unit_id);
        // Both values go into one arg() call, which replaces the markers in a single pass. With
        // two chained calls, a "%2" inside a unit's name would be taken for the second marker.
        const QString text =
            QStringLiteral("ارتقای سلاح نیروی %1 به سطح %2")
                .arg(unit ? unit->name : job->unit_id, QString::number(job->target_level.value_or(0)));
        // The action takes no job along, since the village holds at most one of this kind; the
        // same goes for the treatment and the conversion.
        _add_activity_button(text, job->end_time, weapon_identity(*job),
                             [this] { _open_weapon_upgrade_activity(); });
    } else {
        _add_empty_activity_row(QStringLiteral("ارتقای سلاحی در جریان نیست"));
    }

    _add_activity_section_title(QStringLiteral("درمان در دواخانه"));
    if (const auto &job = village.treatment_queue) {
        // The row shows one sum over all kinds of unit: 3 of one and 4 of another read as 7.
        _add_activity_button(QStringLiteral("درمان %1 نیروی مجروح در دواخانه").arg(units_total(job->units)),
                             job->end_time, units_job_identity("treatment", job->units),
                             [this] { _open_treatment_activity(); });
    } else {
        _add_empty_activity_row(QStringLiteral("درمانی در جریان نیست"));
    }

    _add_activity_section_title(QStringLiteral("تعلیم اسرا در آتشکده"));
    if (const auto &job = village.conversion_queue) {
        _add_activity_button(QStringLiteral("تعلیم و تبدیل %1 اسیر").arg(units_total(job->units)),
                             job->end_time, units_job_identity("conversion", job->units),
                             [this] { _open_conversion_activity(); });
    } else {
        _add_empty_activity_row(QStringLiteral("تبدیل اسیری در جریان نیست"));
    }
}

void ActivityDrawer::add_training_rows() {
    _add_activity_section_title(QStringLiteral("نیروهای در حال ساخت"));
    const VillageState &village = shown_village(m_context.game_manager());
    // Keys whose queues are all empty show the title alone.
    if (village.training_queues.empty())
        _add_empty_activity_row(QStringLiteral("نیرویی در حال ساخت نیست"));
    const GameData &data = m_context.game_data();
    for (const auto &[building_id, queue] : village.training_queues) {
        const TrainingQueue *running = running_training(queue);
        if (!running)
            continue;
        const TrainingQueueEntry &head = running->front();
        // The number covers the whole queue, while the name and the countdown belong to its head:
        // batches of 5 and 3 show 8, next to the time left for the one unit now in training.
        qint64 count = 0;
        for (const TrainingQueueEntry &entry : *running)
            count += entry.quantity;
        const UnitDefinition *unit = data.find_unit(head.unit_id);
        const QString text =
            QStringLiteral("%1 × %2").arg(unit ? unit->name : head.unit_id, QString::number(count));
        // The name building_id is a structured binding into the village's map; the copy gives the
        // action a string of its own, which remains valid if the map changes before the press.
        const QString building = building_id;
        _add_activity_button(text, training_end_time(head), training_identity(building_id, head),
                             [this, building] { _open_training_activity(building); });
    }
}

void ActivityDrawer::add_merchant_rows() {
    _add_activity_section_title(QStringLiteral("حرکت تاجران"));
    const VillageState &village = shown_village(m_context.game_manager());
    if (village.merchant_shipments.empty())
        _add_empty_activity_row(QStringLiteral("تاجری در حرکت نیست"));
    for (const MerchantShipment &shipment : village.merchant_shipments) {
        // A shipment without an arrival time counts to 0, the same fallback the collected entries
        // use, so the periodic check doesn't alter the row.
        _add_activity_button(merchant_row_text(shipment), shipment.arrival_time.value_or(0),
                             merchant_identity(shipment), [this] { _open_merchant_activity(); });
    }
}
