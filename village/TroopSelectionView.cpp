/*
 * Builds a building's troop page and keeps it current. open_page makes the frame and the headings,
 * then rebuild_list empties the content and builds one view from the subclass's answers. In the
 * selection view each slider move runs evaluate_selection, which writes the figures and decides on
 * the button, and the button runs press_start. update_ui, called over and over, compares
 * signatures: a difference asks for a rebuild, otherwise only the countdown moves. The frame found
 * through slot() tells whether the page is open, and without it rebuild_list and update_ui do
 * nothing.
 */
#include "village/TroopSelectionView.h"

#include "kit/CountdownBar.h"
#include "kit/DurationText.h"
#include "kit/GoldSlider.h"
#include "kit/MainContext.h"
#include "kit/QuietFill.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/RtlText.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "village/BuildingPageFrame.h"
#include "village/SummaryRow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <limits>

namespace {

constexpr int TITLE_SIZE = 40;
constexpr int RUNNING_HEADING_SIZE = 32;
constexpr int COUNTDOWN_SIZE = 29;
constexpr int SUMMARY_SIZE = 27;
constexpr int ROW_PICTURE_SIZE = 75;
constexpr int COST_ICON_SIZE = 32;
constexpr int COMPACT_PANEL_WIDTH = 600;

QLabel *line(const QString &text, const QString &name,
             Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter) {
    auto *label = new WrapLabel(text);
    label->setObjectName(name);
    label->setAlignment(alignment);
    return label;
}

// Three troops of kind a read {a:3,} and no troops read {}. The text is compared here, never
// parsed, so the last comma can stay.
QString counts_text(const TroopCounts &counts) {
    QString text = QStringLiteral("{");
    for (const auto &[unit_id, count] : counts)
        text += unit_id + QLatin1Char(':') + QString::number(count) + QLatin1Char(',');
    return text + QLatin1Char('}');
}

} // namespace

TroopSelectionView::TroopSelectionView(MainContext &context, QObject *parent)
    : QObject(parent), m_context(context) {}

TroopSelectionView::~TroopSelectionView() = default;

BuildingPageFrame *TroopSelectionView::frame() const {
    // slot() is not const because it gives out a writable reference; the cast lets the const
    // accessors use it for a lookup.
    return BuildingPageFrame::of(const_cast<TroopSelectionView *>(this)->slot());
}

bool TroopSelectionView::is_open() const {
    return frame() != nullptr;
}

QWidget *TroopSelectionView::list() const {
    BuildingPageFrame *page = frame();
    return page ? page->content() : nullptr;
}

QString TroopSelectionView::unit_name(const QString &unit_id) const {
    const UnitDefinition *unit = m_context.game_data().find_unit(unit_id);
    // A unit the game data does not know is shown by its id.
    return unit ? unit->name : unit_id;
}

void TroopSelectionView::open_page() {
    // Opening twice replaces the page, and the rows and pointers of the earlier one are dropped
    // with it.
    close_page();
    BuildingPageFrame *page = BuildingPageFrame::open(m_context, slot(), page_name(), title());
    Typography::set_text_size(page->title_label(), TITLE_SIZE);
    // Index 0 is left to the header, so the first heading goes to 1 and the second to 2.
    int index = 1;
    for (QWidget *heading : heading_lines())
        page->column()->insertWidget(index++, heading);
    rebuild_list();
}

void TroopSelectionView::close_page() {
    if (BuildingPageFrame *page = frame())
        page->close();
    // Emptied by hand, so that the next lookup does not depend on when the closed widget is
    // destroyed.
    slot() = nullptr;
    m_timer_label = nullptr;
    m_progress = nullptr;
    m_rows.clear();
}

QString TroopSelectionView::signature() const {
    // The job's text may only be asked for while a job runs. With no job and no troops the whole
    // signature is [null,{}].
    const QString job = running_job() ? job_text() : QStringLiteral("null");
    return QLatin1Char('[') + job + QLatin1Char(',') + counts_text(waiting_units()) + QLatin1Char(']');
}

void TroopSelectionView::rebuild_list() {
    BuildingPageFrame *page = frame();
    if (!page)
        return;
    // Stored before building, so that the next update_ui finds no difference and does not ask for
    // the same rebuild again.
    m_signature = signature();
    m_timer_label = nullptr;
    m_progress = nullptr;
    m_rows.clear();
    // evaluate_selection returns early while these are null, so it cannot write into the view
    // being removed. The sliders go too: a rebuild starts the selection again from 0.
    m_summary = nullptr;
    m_button = nullptr;
    m_amounts = {};
    const QuietFill quiet(m_context, page->content());
    page->clear_content();
    const TroopCounts waiting = waiting_units();
    // The job comes first: troops still waiting are not offered while one runs.
    if (const std::optional<RunningJob> job = running_job())
        build_running_view(*job);
    else if (waiting.empty())
        page->content()->layout()->addWidget(line(empty_text(), QStringLiteral("EmptyLine")));
    else
        build_selection_view(waiting);
    // The rows keep their own heights, from the top.
    if (auto *column = qobject_cast<QVBoxLayout *>(page->content()->layout()))
        column->addStretch(1);
}

void TroopSelectionView::build_running_view(const RunningJob &job) {
    QLayout *column = list()->layout();
    const QString heading = running_heading();
    if (!heading.isEmpty()) {
        QLabel *label = line(heading, QStringLiteral("RunningHeading"));
        Typography::set_text_size(label, RUNNING_HEADING_SIZE);
        m_context._apply_heading_font(label);
        column->addWidget(label);
    }
    for (const auto &[unit_id, count] : job.units)
        column->addWidget(line(running_line(unit_name(unit_id), count), QStringLiteral("RunningLine")));
    auto *countdown = new CountdownBar(bar_fill());
    countdown->setObjectName(QStringLiteral("RunningCountdown"));
    Typography::set_text_size(countdown->countdown_label(), COUNTDOWN_SIZE);
    // update_ui writes the time and the percentage through these two pointers. In the other views
    // they stay null, which ends its work early.
    m_timer_label = countdown->countdown_label();
    m_progress = countdown->progress();
    column->addWidget(countdown);
}

void TroopSelectionView::build_selection_view(const TroopCounts &waiting) {
    QLayout *column = list()->layout();
    for (const auto &[unit_id, count] : waiting) {
        auto *row_widget = new QWidget;
        row_widget->setObjectName(QStringLiteral("Row_") + unit_id);
        auto *row = new QHBoxLayout(row_widget);
        row->setDirection(QBoxLayout::RightToLeft);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        const QString path = GameData::unit_icon_path(unit_id);
        if (m_context.asset_exists(path)) {
            auto *picture = new TextureRect;
            picture->setObjectName(QStringLiteral("UnitPicture"));
            picture->setFixedSize(ROW_PICTURE_SIZE, ROW_PICTURE_SIZE);
            picture->setAttribute(Qt::WA_TransparentForMouseEvents);
            picture->load(path);
            row->addWidget(picture);
        }
        QLabel *name = line(unit_name(unit_id), QStringLiteral("UnitName"));
        row->addWidget(name);
        // Counts are 64-bit but a slider holds an int. 3,000,000,000 waiting troops give a maximum
        // of 2,147,483,647, and a negative count gives 0; without the clamp the cast could wrap.
        // The line beside the slider still shows the full count.
        const int maximum = int(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max()));
        auto *slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(QStringLiteral("CountSlider"));
        slider->setRange(0, maximum);
        slider->setSingleStep(1);
        // Qt's default page step is 10; with 1, a click on the groove also moves by a single
        // troop.
        slider->setPageStep(1);
        slider->setValue(0);
        slider->setMinimumHeight(36);
        _apply_gold_slider_theme(slider);
        row->addWidget(slider, 1);
        QLabel *count_line =
            line(QStringLiteral("0/%1").arg(count), QStringLiteral("CountLine"), Qt::AlignCenter);
        count_line->setWordWrap(false);
        apply_ltr_number(count_line);
        row->addWidget(count_line);
        column->addWidget(row_widget);
        m_rows.append({unit_id, count, slider, count_line});
        // Connected after the range and value are set, so building a row does not trigger it. The
        // label can be a plain pointer, since it shares row_widget with the slider.
        connect(slider, &QSlider::valueChanged, this, [this, count_line, count](int value) {
            count_line->setText(QStringLiteral("%1/%2").arg(value).arg(count));
            evaluate_selection();
        });
    }

    m_summary = new SummaryRow(QStringLiteral("Summary"), true, SUMMARY_SIZE);
    column->addWidget(m_summary);

    auto *cost_widget = new QWidget;
    cost_widget->setObjectName(QStringLiteral("CostRow"));
    auto *cost_row = new QHBoxLayout(cost_widget);
    cost_row->setDirection(QBoxLayout::RightToLeft);
    cost_row->setContentsMargins(0, 0, 0, 0);
    cost_row->setSpacing(8);
    cost_row->addStretch(1);
    auto *caption = new QLabel(cost_title());
    caption->setObjectName(QStringLiteral("CostTitle"));
    Theme::set_text_colour(caption, Theme::Role::text_brown);
    // A narrow panel cannot hold the title beside the four amounts: it
    // goes on its own line above them.
    BuildingPageFrame *page = frame();
    if (page && page->panel()->width() < COMPACT_PANEL_WIDTH) {
        caption->setAlignment(Qt::AlignCenter);
        column->addWidget(caption);
    } else {
        cost_row->addWidget(caption);
    }
    // The index ties each label to its resource, and evaluate_selection walks the ids in the same
    // order. m_amounts has four places, so a fifth resource needs a larger array.
    for (std::size_t i = 0; i < RESOURCE_IDS.size(); ++i) {
        const QString resource_id = QLatin1StringView(RESOURCE_IDS[i]);
        cost_row->addWidget(m_context._resource_icon(resource_id, COST_ICON_SIZE, true));
        auto *amount = new QLabel(QStringLiteral("0"));
        amount->setObjectName(QStringLiteral("Amount_") + resource_id);
        apply_ltr_number(amount);
        cost_row->addWidget(amount);
        m_amounts[i] = amount;
    }
    cost_row->addStretch(1);
    column->addWidget(cost_widget);

    m_button = new QPushButton(button_text());
    m_button->setObjectName(QStringLiteral("StartButton"));
    m_button->setMinimumHeight(48);
    MainContext::_apply_gold_button_theme(m_button);
    connect(m_button, &QPushButton::clicked, this, [this] { press_start(); });
    column->addWidget(m_button);

    // With every slider at 0 this writes the first figures and leaves the button off.
    evaluate_selection();
}

TroopCounts TroopSelectionView::selection() const {
    TroopCounts chosen;
    for (const SelectionRow &row : m_rows) {
        // Kinds left at 0 are omitted, so an untouched page gives an empty selection.
        if (row.slider && row.slider->value() > 0)
            chosen[row.unit_id] = row.slider->value();
    }
    return chosen;
}

void TroopSelectionView::evaluate_selection() {
    if (!m_summary || !m_button)
        return;
    const TroopCounts chosen = selection();
    qint64 total = 0;
    for (const auto &[unit_id, count] : chosen)
        total += count;
    GameManager &gm = m_context.game_manager();
    const ResourceAmounts cost = cost_of(chosen);
    const ResourceAmounts stock = gm.state ? gm.state->village.resources : ResourceAmounts{};
    bool affordable = true;
    for (std::size_t i = 0; i < RESOURCE_IDS.size(); ++i) {
        const QString resource_id = QLatin1StringView(RESOURCE_IDS[i]);
        // A missing amount counts as 0 on either side. A stock equal to the cost is enough: 50 in
        // stock covers 50, and 0 covers 0.
        const double required = resource_amount(cost, resource_id).value_or(0.0);
        const bool enough = resource_amount(stock, resource_id).value_or(0.0) >= required;
        // The loop goes on after a shortage, because every label still needs its own text and
        // colour.
        affordable = affordable && enough;
        if (QLabel *amount = m_amounts[i]) {
            amount->setText(GameManager::format_resource_amount(required));
            // The night pass has already seen the amount: it goes back to
            // day, takes its day colour and is made night again on that.
            MainContext::_apply_night_theme_to_control(amount, false);
            Theme::set_text_colour(amount,
                                   enough ? Theme::Role::text_near_black : Theme::Role::text_shortage);
            if (m_context.night_theme_active)
                MainContext::_apply_night_theme_to_control(amount, true);
        }
    }
    const QString time_text =
        total > 0 ? DurationText::_format_time(double(seconds_of(chosen))) : QStringLiteral("00:00");
    m_summary->set_items(summary(total, time_text, chosen));
    // An empty selection may be affordable, so the total is tested separately. start_in_flight()
    // keeps the button off when a slider is moved during a wait.
    m_button->setEnabled(total >= 1 && affordable && !start_in_flight());
}

QCoro::Task<void> TroopSelectionView::press_start() {
    if (start_in_flight())
        co_return;
    // start() may suspend, and the view can be destroyed before it resumes. Members may be touched
    // again only after this pointer has been tested.
    QPointer<TroopSelectionView> self(this);
    const TroopCounts chosen = selection();
    if (m_button)
        m_button->setEnabled(false);
    const bool started = co_await start(chosen);
    if (!self)
        co_return;
    if (started) {
        // The pressed button belongs to the content about to be cleared, so the rebuild is
        // requested from the frame instead of being run here. A page closed meanwhile has no frame
        // and needs none.
        if (BuildingPageFrame *page = frame())
            page->request_rebuild([this] { rebuild_list(); });
    } else {
        // Nothing started, so the sliders stay as they are and the button is judged afresh.
        evaluate_selection();
    }
}

void TroopSelectionView::update_ui() {
    BuildingPageFrame *page = frame();
    if (!page)
        return;
    const QString current = signature();
    if (current != m_signature) {
        // Taken over at once, so that the calls before the rebuild do not request it again.
        m_signature = current;
        page->request_rebuild([this] { rebuild_list(); });
        return;
    }
    const std::optional<RunningJob> job = running_job();
    if (!job || !m_timer_label || !m_progress)
        return;
    const qint64 now = m_context.game_manager().game_now_msec();
    const QString text =
        DurationText::_format_time(double(CountdownBar::remaining_seconds(job->end_time, now)));
    if (m_timer_label->text() != text)
        m_timer_label->setText(text);
    // The bar takes whole numbers: 41.6 becomes 42. Like the label, it is written only when the
    // shown value changes, which spares needless repaints.
    const int value = qRound(CountdownBar::progress_percent(job->start_time, job->end_time, now));
    if (m_progress->value() != value)
        m_progress->setValue(value);
}
