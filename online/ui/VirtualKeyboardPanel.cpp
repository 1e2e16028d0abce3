// Building the keyboard: the panel, its rows and the emoji grid.
#include "online/ui/FontFamilies.h"
#include "online/ui/KeyPreview.h"
#include "online/ui/KeySounds.h"
#include "online/ui/KeyboardKey.h"
#include "online/ui/OptionalFonts.h"
#include "online/ui/VirtualKeyboard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A key's widget reaches past its face above and below, so a row needs that room on top of
// KEY_HEIGHT.
constexpr int KEY_ROW_HEIGHT =
    static_cast<int>(VirtualKeyboard::KEY_HEIGHT) + KeyboardKey::ROOM_TOP + KeyboardKey::ROOM_BOTTOM;

// The panel under the keys: a press between keys does nothing (it must not
// reach the backdrop, which would close the keyboard).
class KeyboardPanel final : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x2E, 0x1E, 0x10));
        // Drawn after the fill, which would otherwise cover this strip along the top edge.
        painter.fillRect(QRect(0, 0, width(), 2), QColor(0xC8, 0x9A, 0x3C));
    }
    // A plain QWidget ignores mouse presses and they climb to its parent. A press in a gap of a
    // row therefore arrives here, and accepting it ends the climb.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

// One row of keys, centred, each key as wide as its weight's share and at
// least its minimum; the faces stand `gap` pixels apart.
class KeyRow final : public QWidget {
  public:
    KeyRow(int gap, QWidget *parent) : QWidget(parent), m_gap(gap) {
        setFocusPolicy(Qt::NoFocus);
        setMinimumHeight(KEY_ROW_HEIGHT);
        // Lets the row grow with the share of height its column gives it.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // The row becomes the key's owner, and the order of adding is the order from left to right. A
    // key gets its place only at the next resize, so keys are added before the row is laid out.
    void add(KeyboardKey *key) {
        key->setParent(this);
        m_keys.append(key);
    }
    QSize sizeHint() const override { return QSize(400, KEY_ROW_HEIGHT); }

  protected:
    // Places the faces from fractional widths. In a row 500 wide with gap 5 and three keys of 100,
    // the total is 310, so x starts at 95 and the faces begin at 95, 200 and 305.
    void resizeEvent(QResizeEvent *) override {
        QList<KeySize> sizes;
        for (const KeyboardKey *key : m_keys)
            sizes.append(key->key_size());
        const QList<double> widths = lay_out_row(sizes, m_gap, width());
        // The lower bound keeps an empty row from counting a gap of minus one.
        double total = m_gap * std::max<double>(0.0, static_cast<double>(m_keys.size() - 1));
        for (double w : widths)
            total += w;
        // Should the widths exceed the row, x turns negative and the overhang is shared by both
        // sides.
        double x = (width() - total) / 2.0;
        for (qsizetype i = 0; i < m_keys.size(); ++i) {
            // Both edges are rounded, not the width, and x stays fractional, so errors do not add
            // up. From x = 0 with widths of 33.4 and gap 5 the faces cover 0 to 33, 38 to 72 and
            // 77 to 110, each 5 apart.
            const int left = static_cast<int>(std::lround(x));
            const int right = static_cast<int>(std::lround(x + widths[i]));
            // The widget is wider than the face by ROOM_SIDE on both sides; the gap is measured
            // between faces, not widgets.
            m_keys[i]->setGeometry(left - KeyboardKey::ROOM_SIDE, 0,
                                   right - left + 2 * KeyboardKey::ROOM_SIDE, height());
            x += widths[i] + m_gap;
        }
    }

  private:
    int m_gap;
    QList<KeyboardKey *> m_keys;
};

// The emoji keys in a centred grid of eight columns, taller than the panel:
// it scrolls vertically, and a drag past a small dead zone scrolls it.
class EmojiGrid final : public QWidget {
  public:
    static constexpr int DEAD_ZONE = 8;

    // The scroll area is only borrowed here; it comes to own the grid through setWidget.
    explicit EmojiGrid(QScrollArea *scroll) : m_scroll(scroll) { setFocusPolicy(Qt::NoFocus); }

    void add(KeyboardKey *key) {
        key->setParent(this);
        // The grid sees the key's mouse events before the key does, which is how a drag that
        // begins on a key can scroll.
        key->installEventFilter(this);
        m_keys.append(key);
    }
    bool hasHeightForWidth() const override { return true; }
    // The number of columns is fixed, so the height depends on the count of keys alone.
    int heightForWidth(int) const override { return rows() * KEY_ROW_HEIGHT; }
    QSize sizeHint() const override { return QSize(400, heightForWidth(400)); }
    // The full height as minimum makes the scroll area scroll rather than squash the grid; a
    // minimum width of 0 lets the grid follow the viewport.
    QSize minimumSizeHint() const override { return QSize(0, heightForWidth(0)); }

  protected:
    void resizeEvent(QResizeEvent *) override {
        const double gap = EMOJI_GAP;
        const double room = width() - gap * (EMOJI_COLUMNS - 1);
        // A cell grows no wider than the emoji key's minimum width, and the room left over is
        // halved into side margins. The lower bound covers a grid narrower than its gaps. With 8
        // columns and a gap of 4, a width of 428 leaves 400, so a cell is 50 unless that cap is
        // smaller.
        const double cell = std::clamp(room / EMOJI_COLUMNS, 0.0, key_sizes::EMOJI.min_width);
        const double grid_width = cell * EMOJI_COLUMNS + gap * (EMOJI_COLUMNS - 1);
        const double left = (width() - grid_width) / 2.0;
        for (qsizetype i = 0; i < m_keys.size(); ++i) {
            // With 8 columns, key 10 lands in column 2 of row 1, both counted from 0.
            const int column = static_cast<int>(i % EMOJI_COLUMNS);
            const int row = static_cast<int>(i / EMOJI_COLUMNS);
            // Worked out from the column each time, so rounding does not build up across a row.
            const int x = static_cast<int>(std::lround(left + column * (cell + gap)));
            m_keys[i]->setGeometry(x - KeyboardKey::ROOM_SIDE, row * KEY_ROW_HEIGHT,
                                   static_cast<int>(std::lround(cell)) + 2 * KeyboardKey::ROOM_SIDE,
                                   KEY_ROW_HEIGHT);
        }
    }

    // A press is noted and still reaches the key; moves with the left button down are kept from
    // it.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Global, because the key moves with the grid while it scrolls and its local
            // coordinates would shift under the finger.
            m_press_y = mouse->globalPosition().y();
            m_start_value = m_scroll->verticalScrollBar()->value();
            m_dragging = false;
        } else if (event->type() == QEvent::MouseMove) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->buttons() & Qt::LeftButton) {
                const double dy = mouse->globalPosition().y() - m_press_y;
                // Once begun, a drag stays one even if the finger returns to within 8 pixels of
                // where it started.
                if (!m_dragging && std::abs(dy) > DEAD_ZONE)
                    m_dragging = true;
                if (m_dragging)
                    m_scroll->verticalScrollBar()->setValue(m_start_value -
                                                            static_cast<int>(std::lround(dy)));
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

  private:
    // Rounds up: with 8 columns, 17 keys need (17 + 7) / 8 = 3 rows.
    int rows() const { return static_cast<int>((m_keys.size() + EMOJI_COLUMNS - 1) / EMOJI_COLUMNS); }

    QScrollArea *m_scroll;
    QList<KeyboardKey *> m_keys;
    double m_press_y = 0.0;
    int m_start_value = 0;
    bool m_dragging = false;
};

QVBoxLayout *plain_column(QWidget *parent) {
    auto *column = new QVBoxLayout(parent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

} // namespace

// The key comes back without a parent, so the caller must add it to a row or grid, which then owns
// it. The face is chosen once, by the label given here: the shift key keeps its symbol font when
// its label changes later.
KeyboardKey *VirtualKeyboard::_make_key(const QString &label, KeyKind kind, KeySize size, KeySound sound) {
    auto *key = new KeyboardKey(label, kind, size, sound);
    QFont font = QApplication::font();
    font.setPixelSize(FONT_SIZE);
    static const QStringList EMOJI_FACE_KEYS{key_labels::EMOJI_TOGGLE, key_labels::LANGUAGE,
                                             key_labels::CLOSE};
    static const QStringList SYMBOL_FACE_KEYS{key_labels::PREVIOUS_FIELD, key_labels::NEXT_FIELD,
                                              key_labels::SHIFT_OFF, key_labels::BACKSPACE,
                                              key_labels::ENTER};
    if (EMOJI_FACE_KEYS.contains(label) || EMOJI_LIST.contains(label))
        font = with_family_first(font, m_emoji_family);
    else if (SYMBOL_FACE_KEYS.contains(label))
        font = with_family_first(font, m_symbols_family);
    key->set_label_font(font);
    // The captured key is also the sender, so the connection ends with it.
    connect(key, &KeyboardKey::pressed, this, [this, key] { _on_key_down(key); });
    connect(key, &KeyboardKey::released, this, [this, key] { _on_key_up(key); });
    return key;
}

// Serves the number pad as well as both alphabets. Only one call may pass `english`, since that
// call sets m_shift_key and fills m_letter_keys.
QWidget *VirtualKeyboard::_build_letter_layout(const std::array<QStringList, 3> &rows, bool english) {
    auto *layout_widget = new QWidget;
    layout_widget->setFocusPolicy(Qt::NoFocus);
    QVBoxLayout *column = plain_column(layout_widget);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto *row = new KeyRow(KEY_GAP, layout_widget);
        // Shift is added before the letters, so it stands at the left end of the last row.
        if (english && r == 2) {
            m_shift_key =
                _make_key(key_labels::SHIFT_OFF, KeyKind::Special, key_sizes::SHIFT, KeySound::Special);
            m_shift_key->setObjectName(QStringLiteral("shift_key"));
            row->add(m_shift_key);
        }
        for (const QString &label : rows[r]) {
            KeyboardKey *key = _make_key(label, KeyKind::Char, key_sizes::LETTER, KeySound::Tap);
            row->add(key);
            if (english)
                m_letter_keys.append(key);
        }
        column->addWidget(row, 1);
    }
    return layout_widget;
}

QWidget *VirtualKeyboard::_build_emoji_layout() {
    m_emoji_scroll = new QScrollArea;
    // Scroll areas accept the focus by default; a touch on the list would then take it from the
    // field and close the keyboard.
    m_emoji_scroll->setFocusPolicy(Qt::NoFocus);
    m_emoji_scroll->viewport()->setFocusPolicy(Qt::NoFocus);
    m_emoji_scroll->setFrameShape(QFrame::NoFrame);
    m_emoji_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_emoji_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_emoji_scroll->setWidgetResizable(true);
    // The keyboard's panel shows through the list.
    m_emoji_scroll->setAutoFillBackground(false);
    m_emoji_scroll->viewport()->setAutoFillBackground(false);
    auto *grid = new EmojiGrid(m_emoji_scroll);
    grid->setAutoFillBackground(false);
    for (const QString &emoji : EMOJI_LIST)
        grid->add(_make_key(emoji, KeyKind::Char, key_sizes::EMOJI, KeySound::Tap));
    // Set after the keys are in: the scroll area sizes the grid by its hint, which counts the
    // rows. It also becomes the grid's owner.
    m_emoji_scroll->setWidget(grid);
    return m_emoji_scroll;
}

void VirtualKeyboard::_build() {
    // Both families are looked up before the first key is made, because _make_key reads them.
    m_emoji_family = optional_font_family(EMOJI_FONT_FILE, EMOJI_FONT_FAMILY);
    m_symbols_family = optional_font_family(SYMBOLS_FONT_FILE, SYMBOLS_FONT_FAMILY);
    m_sounds = new KeySounds(m_options.sound, this);

    m_panel = new KeyboardPanel(this);
    m_panel->setObjectName(QStringLiteral("KeyboardPanel"));
    m_panel->setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(8, 6, 8, 4);
    column->setSpacing(0);

    auto *nav = new KeyRow(NAV_GAP, m_panel);
    // Names the key for _on_key_down, lists it for visible_key and hands it back, so that keys
    // relabelled later can be kept in members.
    const auto fixed = [this](KeyRow *row, KeyboardKey *key, const char *name) {
        key->setObjectName(QString::fromLatin1(name));
        row->add(key);
        m_fixed_keys.append(key);
        return key;
    };
    fixed(nav, _make_key(key_labels::EMOJI_TOGGLE, KeyKind::Nav, key_sizes::NAV, KeySound::Special),
          "emoji_key");
    fixed(nav, _make_key(key_labels::PREVIOUS_FIELD, KeyKind::Nav, key_sizes::NAV, KeySound::Special),
          "previous_field_key");
    fixed(nav, _make_key(key_labels::NEXT_FIELD, KeyKind::Nav, key_sizes::NAV, KeySound::Special),
          "next_field_key");
    fixed(nav, _make_key(key_labels::CLOSE, KeyKind::Nav, key_sizes::CLOSE, KeySound::Special), "close_key");
    column->addWidget(nav, 1);

    auto *area = new QWidget(m_panel);
    area->setFocusPolicy(Qt::NoFocus);
    m_layout_stack = new QStackedLayout(area);
    m_layout_stack->setContentsMargins(0, 0, 0, 0);
    // Stored under the same index that _apply_mode and layout_widget use to find a layout.
    m_layouts[static_cast<int>(Mode::fa)] = _build_letter_layout(FA_ROWS, false);
    m_layouts[static_cast<int>(Mode::en)] = _build_letter_layout(EN_ROWS, true);
    m_layouts[static_cast<int>(Mode::num)] = _build_letter_layout(NUM_ROWS, false);
    m_layouts[static_cast<int>(Mode::emoji)] = _build_emoji_layout();
    for (QWidget *layout : m_layouts)
        m_layout_stack->addWidget(layout);
    // The stretches 1, 3 and 1 give the three rows of letters the same height as the rows above
    // and below. A panel 464 high has 454 inside its margins, about 90 a row where no minimum
    // interferes.
    column->addWidget(area, 3);

    auto *controls = new KeyRow(KEY_GAP, m_panel);
    m_numbers_key = fixed(
        controls, _make_key(key_labels::NUMBERS, KeyKind::Special, key_sizes::NUMBERS, KeySound::Special),
        "numbers_key");
    fixed(controls, _make_key(key_labels::LANGUAGE, KeyKind::Special, key_sizes::LANGUAGE, KeySound::Special),
          "language_key");
    m_space_key =
        fixed(controls, _make_key(key_labels::SPACE_OTHER, KeyKind::Char, key_sizes::SPACE, KeySound::Space),
              "space_key");
    fixed(controls,
          _make_key(key_labels::BACKSPACE, KeyKind::Special, key_sizes::BACKSPACE, KeySound::Delete),
          "backspace_key");
    fixed(controls, _make_key(key_labels::ENTER, KeyKind::Action, key_sizes::ENTER, KeySound::Enter),
          "enter_key");
    column->addWidget(controls, 1);

    // Created after the panel, so it stands above it among the keyboard's children.
    m_preview = new KeyPreview(this);
    m_preview->setObjectName(QStringLiteral("KeyPreview"));
}

// Runs on window resizes even before the panel exists, and then only fits the keyboard to the
// window. For a window 800 high the panel gets 800 * 0.58 = 464 and starts at y = 336; the 336
// pixels above it are the backdrop.
void VirtualKeyboard::_update_panel_height() {
    QWidget *window = parentWidget();
    if (!window)
        return;
    setGeometry(window->rect());
    if (!m_panel)
        return;
    const int height = static_cast<int>(std::lround(window->height() * HEIGHT_FRACTION));
    m_panel->setGeometry(0, window->height() - height, window->width(), height);
}
