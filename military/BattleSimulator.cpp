/*
 * Builds and drives a Qt panel where the player puts together two forces, sets options and fights
 * repeated trial battles. Two maps hold the state: m_controls finds a control by its string key,
 * and m_unit_sliders holds the count slider of each chosen unit per side. Adding or removing a
 * unit changes m_unit_sliders first and then refills that side's picker from it. A click on the
 * run button reads troops and options back from these controls, and either the result or a notice
 * replaces what m_result showed before.
 */
#include "military/BattleSimulator.h"

#include "kit/GoldSlider.h"
#include "kit/MainContext.h"
#include "kit/RetiredControls.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

using namespace BattleSimulation;

namespace {

// The order matters: the run takes index 0 as the attacker and index 1 as the defender. The same
// strings key m_unit_sliders and begin the per-side keys of m_controls.
constexpr const char *SIDES[] = {"attacker", "defender"};

// A slider in a scrolling page would take the wheel meant for the page.
class PageSlider : public QSlider {
  public:
    PageSlider() : QSlider(Qt::Horizontal) {
        setSingleStep(1);
        setPageStep(1);
        // StrongFocus accepts Tab and click but not the wheel, so scrolling over the slider does
        // not give it the focus either.
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    // QWidget's handler ignores the event, so Qt passes it on to the parent; going past QSlider's
    // own handler also leaves the value unchanged.
    void wheelEvent(QWheelEvent *event) override { QWidget::wheelEvent(event); }
};

QString plain_number(int value) {
    return QString::number(value);
}

QLabel *wrapping_line(const QString &text) {
    auto *label = new WrapLabel(text);
    label->setWordWrap(true);
    return label;
}

// All three channels must pass the limit, so a light yellow of 0.9, 0.9, 0.5 does not count as
// near white.
bool near_white(const QColor &colour) {
    return colour.redF() > 0.85f && colour.greenF() > 0.85f && colour.blueF() > 0.85f;
}

} // namespace

BattleSimulator::BattleSimulator(MainContext &main, QObject *parent) : QObject(parent), m_main(main) {}

// Runs its body only while m_container is null. That is a QPointer, so once the container has been
// destroyed a further call builds the section anew.
void BattleSimulator::_build_battle_simulator(QWidget *sections) {
    if (m_container)
        return;
    auto *container = new QWidget(sections);
    container->setObjectName(QStringLiteral("BattleSimulatorContainer"));
    m_container = container;
    if (sections->layout())
        sections->layout()->addWidget(container);
    auto *column = new QVBoxLayout(container);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *title = new QLabel(QStringLiteral("شبیه‌ساز جنگ"));
    m_main._apply_heading_font(title);
    column->addWidget(title);
    column->addWidget(wrapping_line(
        QStringLiteral(
            "این شبیه‌سازی مستقیماً از Combat Engine نسخه %1 استفاده "
            "می‌کند و هیچ نیروی واقعی "
            "مصرف نمی‌شود.")
            .arg(QString::fromUtf8(GameManager::COMBAT_SPEC_VERSION))));

    auto *options_panel = new QFrame;
    options_panel->setObjectName(QStringLiteral("SimulatorOptions"));
    MainContext::_apply_gold_panel_theme(options_panel);
    auto *options_column = new QVBoxLayout(options_panel);
    options_column->setSpacing(6);
    // The keys inserted here are the ones options() looks up. A key that differs would not fail
    // there but read as 0, or as unchecked for the box.
    m_controls.insert(QStringLiteral("home_defense"),
                      _add_simulator_check(options_panel, QStringLiteral("مدافع داخل شهر (+۵ روحیه)"), true));
    m_controls.insert(QStringLiteral("attacker_attack"),
                      _add_simulator_option_slider(options_panel, QStringLiteral("پاداش حمله مهاجم"),
                                                   BONUS_MIN, BONUS_MAX, 0, signed_percent_text));
    m_controls.insert(QStringLiteral("defender_defense"),
                      _add_simulator_option_slider(options_panel, QStringLiteral("پاداش دفاع مدافع"),
                                                   BONUS_MIN, BONUS_MAX, 0, signed_percent_text));
    m_controls.insert(QStringLiteral("repeats"),
                      _add_simulator_option_slider(options_panel, QStringLiteral("تعداد تکرار"), REPEATS_MIN,
                                                   REPEATS_MAX, REPEATS_DEFAULT, plain_number));
    column->addWidget(options_panel);

    // Must come before the force builders: they fill their pickers from this map, and entries left
    // from an earlier build would hide units and point to sliders of the old container.
    m_unit_sliders.clear();
    auto *forces = new QBoxLayout(QBoxLayout::RightToLeft);
    m_forces = forces;
    // The filter watches the container's Resize events, which set the direction of m_forces to
    // suit the width.
    container->installEventFilter(this);
    forces->addWidget(
        _create_simulator_force_builder(QStringLiteral("attacker"), QStringLiteral("نیروهای مهاجم")), 1);
    forces->addWidget(
        _create_simulator_force_builder(QStringLiteral("defender"), QStringLiteral("نیروهای مدافع")), 1);
    // Only now do the two force panels get the container as their parent, because a layout without
    // a widget cannot give them one.
    column->addLayout(forces);

    auto *run = new QPushButton(QStringLiteral("اجرای شبیه‌سازی"));
    run->setObjectName(QStringLiteral("RunSimulationButton"));
    MainContext::_apply_gold_button_theme(run);
    connect(run, &QPushButton::clicked, this, &BattleSimulator::_run_battle_simulation);
    column->addWidget(run);

    auto *result = new QWidget;
    result->setObjectName(QStringLiteral("BattleSimulatorResult"));
    auto *result_column = new QVBoxLayout(result);
    result_column->setContentsMargins(0, 0, 0, 0);
    m_result = result;
    column->addWidget(result);

    // Comes last because the pass walks the children that exist at this moment; a control added
    // later needs a pass of its own.
    _apply_battle_simulator_dark_text(container);
}

bool BattleSimulator::eventFilter(QObject *watched, QEvent *event) {
    // A phone has no room for both forces side by side: they stack.
    if (watched == m_container && event->type() == QEvent::Resize && m_forces)
        m_forces->setDirection(m_container->width() >= SIDE_BY_SIDE_WIDTH ? QBoxLayout::RightToLeft
                                                                          : QBoxLayout::TopToBottom);
    // The resize is only observed: the base class's answer is returned, so the container still
    // gets the event. With the limit of 640, a width of 640 puts the forces side by side and 639
    // stacks them.
    return QObject::eventFilter(watched, event);
}

// The parent must already have a layout, as the check box is added to it and gets its parent from
// it.
QCheckBox *BattleSimulator::_add_simulator_check(QWidget *parent, const QString &text, bool checked) {
    auto *check = new QCheckBox(text);
    check->setChecked(checked);
    parent->layout()->addWidget(check);
    return check;
}

// Makes one row of title, slider and value text. The format function turns the number into the
// text shown, both for the starting value and after each change.
QSlider *BattleSimulator::_add_simulator_option_slider(QWidget *parent, const QString &title, int minimum,
                                                       int maximum, int value, QString (*format)(int)) {
    auto *row = new QHBoxLayout;
    row->setDirection(QBoxLayout::RightToLeft);
    QLabel *title_label = wrapping_line(title);
    auto *slider = new PageSlider;
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    slider->setMinimumWidth(48);
    _apply_gold_slider_theme(slider);
    // The starting text is set by hand, since the value was set before the connection below
    // existed and no signal will report it.
    auto *value_label = new QLabel(format(slider->value()));
    value_label->setMinimumWidth(48);
    // The label is the connection's context object, so the connection ends with the label the
    // lambda writes to.
    connect(slider, &QSlider::valueChanged, value_label,
            [value_label, format](int now) { value_label->setText(format(now)); });
    row->addWidget(title_label);
    row->addWidget(slider, 1);
    row->addWidget(value_label);
    // The cast needs the parent's layout to be a box layout, because QLayout itself has no
    // addLayout; the options panel's QVBoxLayout meets this.
    static_cast<QBoxLayout *>(parent->layout())->addLayout(row);
    return slider;
}

// Builds one side's panel and registers its picker, add button and list of rows under keys that
// begin with the side.
QFrame *BattleSimulator::_create_simulator_force_builder(const QString &side, const QString &heading) {
    auto *panel = new QFrame;
    panel->setObjectName(side == QLatin1String("attacker") ? QStringLiteral("AttackerForce")
                                                           : QStringLiteral("DefenderForce"));
    MainContext::_apply_gold_panel_theme(panel);
    auto *column = new QVBoxLayout(panel);
    column->setSpacing(6);
    auto *title = new QLabel(heading);
    m_main._apply_heading_font(title);
    column->addWidget(title);

    auto *row = new QHBoxLayout;
    row->setDirection(QBoxLayout::RightToLeft);
    auto *picker = new QComboBox;
    // A long unit name must not widen a phone's page.
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(6);
    auto *add = new QPushButton(QStringLiteral("افزودن"));
    MainContext::_apply_gold_button_theme(add);
    // The lambda keeps its own copy of side, as the reference passed in may be gone by the time of
    // a click.
    connect(add, &QPushButton::clicked, this, [this, side] { _add_simulator_selected_unit(side); });
    row->addWidget(picker, 1);
    row->addWidget(add);
    column->addLayout(row);

    auto *units = new QWidget;
    auto *units_column = new QVBoxLayout(units);
    units_column->setContentsMargins(0, 0, 0, 0);
    units_column->setSpacing(4);
    column->addWidget(units);
    column->addStretch(1);

    m_controls.insert(side + QStringLiteral("_unit_picker"), picker);
    m_controls.insert(side + QStringLiteral("_add_button"), add);
    m_controls.insert(side + QStringLiteral("_units"), units);
    // Has to follow the three inserts: the refresh finds the picker and the button through
    // m_controls and does nothing while either is absent.
    _refresh_simulator_unit_picker(side);
    return panel;
}

// Refills the picker with the units this side has not chosen yet. The other side's choices play no
// part, so both forces may hold the same unit.
void BattleSimulator::_refresh_simulator_unit_picker(const QString &side) {
    auto *picker = qobject_cast<QComboBox *>(control(side + QStringLiteral("_unit_picker")));
    QWidget *add = control(side + QStringLiteral("_add_button"));
    if (!picker || !add)
        return;
    const UnitTable &units = m_main.game_data().UNITS();
    const QStringList ids = pickable_unit_ids(units, m_unit_sliders.value(side).keys());
    picker->clear();
    for (const QString &id : ids) {
        // The ids were taken from this same table, so the lookup finds its entry.
        const auto found = units.find(id);
        const QString &name = found->second.name;
        // The id travels as item data beside the shown name, so adding a unit does not depend on
        // its name being unique or present.
        picker->addItem(name.isEmpty() ? id : name, id);
    }
    const bool any = !ids.isEmpty();
    // This placeholder carries no data, so its id reads as empty; together with the disabled
    // picker it cannot be added as a unit.
    if (!any)
        picker->addItem(QStringLiteral("همه نیروها اضافه شده‌اند"));
    picker->setEnabled(any);
    add->setEnabled(any);
    picker->setCurrentIndex(0);
}

// Moves the picker's current unit into the side's force. The row must be created before the
// refresh, since creating it registers the slider that makes the picker leave the unit out.
void BattleSimulator::_add_simulator_selected_unit(const QString &side) {
    auto *picker = qobject_cast<QComboBox *>(control(side + QStringLiteral("_unit_picker")));
    QWidget *units = control(side + QStringLiteral("_units"));
    if (!picker || !units || !picker->isEnabled() || picker->currentIndex() < 0)
        return;
    const QString id = picker->currentData().toString();
    // A unit may appear only once per side: a second row would replace the first one's slider in
    // the map, and the first row's count would no longer be read.
    if (id.isEmpty() || m_unit_sliders.value(side).contains(id))
        return;
    QWidget *row = _create_simulator_selected_unit_row(side, id);
    units->layout()->addWidget(row);
    _refresh_simulator_unit_picker(side);
    // Only the new row: at night the section's older controls carry the
    // night's light text, which a second pass would darken again.
    _apply_battle_simulator_dark_text(row);
}

QWidget *BattleSimulator::_create_simulator_selected_unit_row(const QString &side, const QString &unit_id) {
    auto *row = new QFrame;
    row->setProperty("unit_id", unit_id);
    MainContext::_apply_compact_gold_bar_theme(row);
    auto *layout = new QHBoxLayout(row);
    layout->setDirection(QBoxLayout::RightToLeft);
    layout->setContentsMargins(8, 4, 8, 4);
    const UnitTable &units = m_main.game_data().UNITS();
    const auto found = units.find(unit_id);
    // The test against end() comes first, so an id the table lacks is shown as itself and the
    // missing entry is not touched.
    const QString name = found == units.end() || found->second.name.isEmpty() ? unit_id : found->second.name;
    QLabel *name_label = wrapping_line(name);
    auto *amount = new QLabel(QStringLiteral("0"));
    amount->setMinimumWidth(40);
    auto *slider = new PageSlider;
    // A new row starts at zero. It already counts as chosen for the picker, but joins the battle
    // only once its slider is moved up.
    slider->setRange(0, COUNT_MAX);
    slider->setValue(0);
    _apply_gold_slider_theme(slider);
    connect(slider, &QSlider::valueChanged, amount,
            [amount](int value) { amount->setText(GameManager::format_resource_amount(double(value))); });
    auto *remove = new QPushButton(QStringLiteral("×"));
    remove->setFixedWidth(40);
    remove->setToolTip(QStringLiteral("حذف نیرو"));
    // The row is an ancestor of this button, so the captured pointer is valid whenever the button
    // can be clicked.
    connect(remove, &QPushButton::clicked, this,
            [this, side, unit_id, row] { _remove_simulator_selected_unit(side, unit_id, row); });
    layout->addWidget(name_label);
    layout->addWidget(slider, 1);
    layout->addWidget(amount);
    layout->addWidget(remove);
    // This entry is what marks the unit as chosen; the index operator creates the side's map when
    // its first unit arrives.
    m_unit_sliders[side].insert(unit_id, slider);
    return row;
}

void BattleSimulator::_remove_simulator_selected_unit(const QString &side, const QString &unit_id,
                                                      QWidget *row) {
    // The entry goes before the row does, because the map holds a plain pointer to a slider that
    // is deleted along with the row.
    m_unit_sliders[side].remove(unit_id);
    if (row) {
        row->hide();
        // Deletion waits for the event loop, as this call usually comes from the clicked signal of
        // a button inside the row. Hiding the row first makes it vanish at once.
        row->deleteLater();
    }
    _refresh_simulator_unit_picker(side);
}

// Reads the sliders afresh at each call. Units at zero are left out: sliders at 300 and 0 give a
// single entry of 300, and a side with all sliders at zero gives an empty map.
TroopCounts BattleSimulator::_simulator_selected_troops(const QString &side) const {
    TroopCounts troops;
    const QMap<QString, QSlider *> sliders = m_unit_sliders.value(side);
    for (auto it = sliders.cbegin(); it != sliders.cend(); ++it) {
        if (it.value()->value() > 0)
            troops[it.key()] = it.value()->value();
    }
    return troops;
}

// A key that is unknown, or belongs to a control that is not a slider, gives 0.
int BattleSimulator::slider_value(const QString &key) const {
    auto *slider = qobject_cast<QSlider *>(control(key));
    return slider ? slider->value() : 0;
}

SimulatorOptions BattleSimulator::options() const {
    SimulatorOptions chosen;
    chosen.attacker_attack = slider_value(QStringLiteral("attacker_attack"));
    chosen.defender_defense = slider_value(QStringLiteral("defender_defense"));
    auto *home = qobject_cast<QCheckBox *>(control(QStringLiteral("home_defense")));
    chosen.home_defense = home && home->isChecked();
    // An absent slider reads as 0, which is raised to one battle here; the upper end is held by
    // the slider's own range of 1 to 100.
    chosen.repeats = std::max(slider_value(QStringLiteral("repeats")), REPEATS_MIN);
    return chosen;
}

void BattleSimulator::_run_battle_simulation() {
    const TroopCounts attacker = _simulator_selected_troops(QString::fromUtf8(SIDES[0]));
    const TroopCounts defender = _simulator_selected_troops(QString::fromUtf8(SIDES[1]));
    // With an empty side no battle is fought, and the notice takes the place of any earlier
    // result.
    if (!both_sides_ready(attacker, defender)) {
        _render_simulator_notice(
            QStringLiteral("برای هر دو طرف دست‌کم یک نیرو انتخاب کنید."),
            notice_colour());
        return;
    }
    _render_battle_simulator_result(run(m_main.game_data().UNITS(), attacker, defender, options()));
}

void BattleSimulator::_clear_battle_simulator_result() {
    if (m_result)
        empty_layout(m_result->layout());
}

// Shows one centred line in place of the result. It sets the line's colour itself, so no dark text
// pass follows.
void BattleSimulator::_render_simulator_notice(const QString &message, const QColor &colour) {
    _clear_battle_simulator_result();
    if (!m_result)
        return;
    QLabel *line = wrapping_line(message);
    line->setObjectName(QStringLiteral("SimulatorNotice"));
    line->setAlignment(Qt::AlignCenter);
    ControlTheme::set_colour(line, ThemeRecord::ColourRole::font_color, colour);
    m_result->layout()->addWidget(line);
}

// Builds the whole panel anew for each run; nothing of the former result is updated in place.
void BattleSimulator::_render_battle_simulator_result(const SimulationSummary &summary) {
    _clear_battle_simulator_result();
    if (!m_result)
        return;
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("SimulatorResultPanel"));
    MainContext::_apply_gold_panel_theme(panel);
    auto *column = new QVBoxLayout(panel);
    column->setSpacing(6);
    QLabel *headline = wrapping_line(summary_text(summary));
    headline->setObjectName(QStringLiteral("SimulatorSummary"));
    m_main._apply_heading_font(headline);
    column->addWidget(headline);
    QLabel *averages = wrapping_line(averages_text(summary));
    averages->setObjectName(QStringLiteral("SimulatorAverages"));
    column->addWidget(averages);
    auto *details = new QLabel(QStringLiteral("جزئیات آخرین اجرای شبیه‌سازی"));
    m_main._apply_heading_font(details);
    column->addWidget(details);

    // The grid follows the screen's right-to-left direction: column 0 is the rightmost.
    auto *table = new QGridLayout;
    table->setHorizontalSpacing(16);
    const QString headings[] = {QStringLiteral("وضعیت"), QStringLiteral("مهاجم"), QStringLiteral("مدافع")};
    for (int c = 0; c < 3; ++c)
        table->addWidget(new QLabel(headings[c]), 0, c);
    // Row 0 holds the headings, so the figures start at 1. The same number ends the object names:
    // the five loss rows give AttackerLoss1 to AttackerLoss5.
    int r = 1;
    for (const LossRow &row : loss_rows(summary.last)) {
        table->addWidget(new QLabel(row.title), r, 0);
        auto *attacker = new QLabel(row.attacker);
        attacker->setObjectName(QStringLiteral("AttackerLoss%1").arg(r));
        auto *defender = new QLabel(row.defender);
        defender->setObjectName(QStringLiteral("DefenderLoss%1").arg(r));
        table->addWidget(attacker, r, 1);
        table->addWidget(defender, r, 2);
        ++r;
    }
    column->addLayout(table);
    m_result->layout()->addWidget(panel);
    // Runs after the panel has joined m_result, since only then are the new labels among its
    // descendants.
    _apply_battle_simulator_dark_text(m_result);
}

void BattleSimulator::_apply_battle_simulator_dark_text(QWidget *control) {
    if (!control)
        return;
    const QColor dark = dark_text_colour();
    const auto paint = [&dark](QWidget *widget) {
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            // A label without a record, or with a record that sets no font colour, comes out as
            // having no colour of its own and is darkened.
            const ThemeRecord *record = ControlTheme::find(label);
            const std::optional<QColor> own =
                record ? record->colour(ThemeRecord::ColourRole::font_color) : std::nullopt;
            // The notice's red of 0.82, 0.2, 0.16 is not near white, so a label in that colour
            // keeps it.
            if (!own || near_white(*own))
                ControlTheme::set_colour(label, ThemeRecord::ColourRole::font_color, dark);
        } else if (qobject_cast<QAbstractButton *>(widget)) {
            // Unlike labels, buttons are not asked for a colour of their own: all five roles are
            // overwritten. Check boxes are abstract buttons too and come this way.
            for (ThemeRecord::ColourRole role :
                 {ThemeRecord::ColourRole::font_color, ThemeRecord::ColourRole::font_hover_color,
                  ThemeRecord::ColourRole::font_pressed_color, ThemeRecord::ColourRole::font_focus_color,
                  ThemeRecord::ColourRole::font_disabled_color})
                ControlTheme::set_colour(widget, role, dark);
        }
    };
    // findChildren returns descendants only, so the given widget is painted separately; this
    // matters when it is itself a label or a button.
    paint(control);
    for (QWidget *child : control->findChildren<QWidget *>())
        paint(child);
}
