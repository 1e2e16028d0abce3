/*
 * Gives a tree of controls the game's fonts and right-to-left text. load_typefaces builds the
 * faces, apply_theme sets the default one on a root and on the application, and
 * apply_typography_to_branch then walks the tree, fixing direction, alignment and face control by
 * control. Qt's WA_SetFont flag steers much of this: a control that has it is taken to have chosen
 * its own font, which is then kept or, for headings, replaced with its size preserved.
 */
#include "kit/Typography.h"

#include "kit/Fonts.h"
#include "kit/style/RtlText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// These are compared as text with the failed files that font registration reports, so they must be
// spelled exactly as they are there.
constexpr const char *BOLD_FILE = ":/Assets/Fonts/Vazirmatn-Bold.ttf";
constexpr const char *SEMIBOLD_FILE = ":/Assets/Fonts/Vazirmatn-SemiBold.ttf";

// Sets no size, so a control given this face as it is still takes its size from above.
QFont face(const QStringList &families, QFont::Weight weight) {
    QFont font;
    font.setFamilies(families);
    font.setWeight(weight);
    return font;
}

// The layout that holds the widget itself, searched from its parent's layout down.
QLayout *layout_holding(QLayout *layout, const QWidget *widget) {
    if (!layout)
        return nullptr;
    // Descends into nested layouts and returns the innermost holder, so a label in a row inside a
    // column is found in the row. Layouts that belong to child widgets are not entered.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return layout;
        if (QLayout *found = layout_holding(item->layout(), widget))
            return found;
    }
    return nullptr;
}

bool sits_in_row(const QWidget *widget) {
    const QWidget *parent = widget->parentWidget();
    if (!parent)
        return false;
    // A grid or form layout fails the cast and counts as no row, and so does a widget that no
    // layout holds.
    const auto *box = qobject_cast<QBoxLayout *>(layout_holding(parent->layout(), widget));
    return box &&
           (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft);
}

// A left alignment becomes right; every horizontal alignment is made
// absolute, so a right-to-left text never mirrors where it sits.
Qt::Alignment unmirrored_alignment(Qt::Alignment alignment) {
    const Qt::Alignment vertical = alignment & Qt::AlignVertical_Mask;
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    // Left with top becomes absolute right with top. Running it again on the result changes
    // nothing, so a branch may be passed over more than once.
    if (horizontal == 0 || (horizontal & Qt::AlignLeft) || (horizontal & Qt::AlignRight))
        return Qt::AlignRight | Qt::AlignAbsolute | vertical;
    return alignment;
}

void set_document_rtl(QTextDocument *document) {
    // The option is read back first so that its other settings, such as the wrap mode, survive.
    QTextOption option = document->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    document->setDefaultTextOption(option);
}

bool is_tab_control(const QWidget *control) {
    return qobject_cast<const QTabBar *>(control) || qobject_cast<const QTabWidget *>(control);
}

} // namespace

GameTypefaces Typography::load_typefaces() {
    const GameFonts &fonts = register_game_fonts();
    const QStringList families = fonts.families; // Vazirmatn, then emoji, then symbols
    GameTypefaces faces;
    faces.font_vazir_regular = face(families, QFont::Normal);
    faces.font_vazir_medium = face(families, QFont::Medium);
    faces.font_vazir_semibold = face(families, QFont::DemiBold);
    faces.font_vazir_bold = face(families, QFont::Bold);
    faces.font_afsaneh = faces.font_vazir_bold;
    faces.font_emoji = face({QString::fromLatin1(EMOJI_FONT_FAMILY)}, QFont::Normal);
    // A QFont is only a request, and Qt quietly substitutes another weight when a file is missing.
    // These flags let the code below keep the current face instead.
    faces.bold_loaded = !fonts.failed_files.contains(QLatin1StringView(BOLD_FILE));
    faces.semibold_loaded = !fonts.failed_files.contains(QLatin1StringView(SEMIBOLD_FILE));
    return faces;
}

void Typography::apply_application_font(const GameTypefaces &faces) {
    QFont font = faces.font_vazir_medium;
    font.setPixelSize(DEFAULT_TEXT_SIZE);
    QApplication::setFont(font);
}

void Typography::apply_theme(QWidget *root, const GameTypefaces &faces) {
    QFont font = faces.font_vazir_medium;
    font.setPixelSize(DEFAULT_TEXT_SIZE);
    root->setFont(font);
    // Controls below one with a style sheet inherit nothing from above it;
    // they fall back on the application's font, which is the same face.
    apply_application_font(faces);
}

// A parent is handled before its children, so the font they inherit is settled when a label's size
// is measured. Objects that are not widgets are walked through but not changed. Controls added
// later need a call of their own.
void Typography::apply_typography_to_branch(QObject *node, const GameTypefaces &faces) {
    if (!node)
        return;
    if (auto *control = qobject_cast<QWidget *>(node))
        apply_typography_to_control(control, faces);
    for (QObject *child : node->children())
        apply_typography_to_branch(child, faces);
}

void Typography::apply_typography_to_control(QWidget *control, const GameTypefaces &faces) {
    if (!control)
        return;
    apply_rtl_to_control(control);
    // The theme's face for buttons and tabs, unless the screen chose its own.
    if ((qobject_cast<QAbstractButton *>(control) || is_tab_control(control)) &&
        !control->testAttribute(Qt::WA_SetFont) && faces.semibold_loaded)
        control->setFont(faces.font_vazir_semibold);
    // Below a control with a style sheet Qt passes no font down, and a
    // control polished before the application font was the game's keeps the
    // older one: such a control gets the screen's face as its own.
    if (control->testAttribute(Qt::WA_StyleSheet) && !control->testAttribute(Qt::WA_SetFont)) {
        // A button that has just been given the semibold face now has WA_SetFont and does not get
        // here.
        QFont font = faces.font_vazir_medium;
        font.setPixelSize(DEFAULT_TEXT_SIZE);
        control->setFont(font);
    }
    // Comes last because the heading test reads the label's size, which the step above may have
    // just set.
    if (auto *label = qobject_cast<QLabel *>(control); label && wants_heading_font(label))
        apply_heading_font(label, faces);
}

void Typography::apply_rtl_to_control(QWidget *control) {
    if (!control)
        return;
    // For a label this holds back only the direction; its alignment and width are still adjusted.
    // Other controls with such text are left entirely alone.
    const bool keep_ltr = has_explicit_ltr_text(control);
    if (auto *label = qobject_cast<QLabel *>(control)) {
        if (!keep_ltr)
            label->setLayoutDirection(Qt::RightToLeft);
        label->setAlignment(unmirrored_alignment(label->alignment()));
        // Right alignment shows only if the label is wider than its text, so one outside a row
        // takes the full width. In a row that would push its neighbours aside.
        if (!sits_in_row(label)) {
            QSizePolicy policy = label->sizePolicy();
            policy.setHorizontalPolicy(QSizePolicy::Expanding);
            label->setSizePolicy(policy);
        }
        return;
    }
    if (keep_ltr)
        return;
    if (auto *line = qobject_cast<QLineEdit *>(control)) {
        line->setLayoutDirection(Qt::RightToLeft);
        // Unlike a label, a field loses a centred alignment too; only the vertical part is kept.
        line->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | (line->alignment() & Qt::AlignVertical_Mask));
    } else if (auto *text = qobject_cast<QTextEdit *>(control)) {
        // Rich text (a browser) and multi-line fields alike: only the
        // document's direction, never the frame with its scroll bars.
        set_document_rtl(text->document());
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        set_document_rtl(plain->document());
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        if (!button->text().isEmpty())
            set_text_direction(button, Qt::RightToLeft);
    } else if (auto *tabs = qobject_cast<QTabBar *>(control)) {
        // A QTabWidget has no branch here: its QTabBar is a child, which the walk over the tree
        // reaches.
        set_text_direction(tabs, Qt::RightToLeft);
    }
}

void Typography::apply_heading_font(QWidget *control, const GameTypefaces &faces) {
    if (!control || !faces.bold_loaded)
        return;
    set_face_keeping_size(control, faces.font_vazir_bold);
}

void Typography::set_face_keeping_size(QWidget *control, const QFont &face) {
    QFont font = face;
    // Only a size the control set itself is carried over; otherwise the size stays open and is
    // still inherited. pixelSize() is -1 for a font sized in points, hence the two ways.
    if (control->testAttribute(Qt::WA_SetFont)) {
        const QFont own = control->font();
        if (own.pixelSize() > 0)
            font.setPixelSize(own.pixelSize());
        else
            font.setPointSizeF(own.pointSizeF());
    }
    control->setFont(font);
}

// Judged by the text and size of the moment, so a label whose text changes later is not
// reconsidered until the next pass.
bool Typography::wants_heading_font(const QLabel *label) {
    return label && wants_heading_text(label->text(), effective_text_size(label));
}

bool Typography::wants_heading_text(const QString &shown, int text_size) {
    if (text_size < HEADING_TEXT_SIZE)
        return false;
    const QString text = shown.trimmed();
    if (text.isEmpty() || text.startsWith(u'#'))
        return false;
    // Only ASCII digits match: "+120" and "12" are refused, while "۱۲۰" and "1.2k" can be
    // headings. The sign may also be the typographic minus, U+2212.
    static const QRegularExpression latin_whole_number(QStringLiteral("^[+\\-\u2212]?[0-9]+$"));
    return !latin_whole_number.match(text).hasMatch();
}

int Typography::effective_text_size(const QWidget *control) {
    if (!control)
        return DEFAULT_TEXT_SIZE;
    const QFont font = control->font();
    if (font.pixelSize() > 0)
        return font.pixelSize();
    // The font was sized in points; QFontInfo gives the pixels it really comes to.
    return QFontInfo(font).pixelSize();
}

void Typography::set_text_size(QWidget *control, int pixel_size) {
    if (!control || pixel_size <= 0)
        return;
    // A control without its own font gets one with only the size set, so family and weight still
    // come from above. Afterwards it counts as having its own font, and a later
    // apply_typography_to_control leaves a button's face as it is.
    QFont font;
    if (control->testAttribute(Qt::WA_SetFont)) {
        font = control->font();
    }
    font.setPixelSize(pixel_size);
    control->setFont(font);
}
