// The small resource widgets every screen with an amount of wood, clay, iron
// or food shares: the icon, the header's icon box, the cost row, the
// rich-text icon and the name popup.
#include "kit/InputRouter.h"
#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/style/GameStyle.h"
#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"
#include "rules/GameData.h"
#include "rules/ResourceAmounts.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>

#include <algorithm>
#include <utility>

namespace {

// The order in which a cost row looks up and shows its resources; a cost under another id gets no
// item.
constexpr const char *RESOURCE_ORDER[] = {"wood", "clay", "iron", "food"};

// In logical pixels: outlined_picture multiplies it by the device pixel ratio, so at ratio 1.5 the
// rim is 3 device pixels wide.
constexpr int NIGHT_OUTLINE_PX = 2;
const QColor NIGHT_OUTLINE = Theme::rgb(0.86, 0.9, 0.98, 0.95);

// The picture at `size` device pixels, inside a light rim of the outline's
// width: its own dark edge vanishes on the night's navy (the wheat all but
// did). Made once per picture and size.
QPixmap outlined_picture(const QPixmap &texture, const QSize &size, qreal ratio) {
    // Shared by all icons and kept until the program ends; each new combination of picture, size
    // and ratio adds one entry.
    static QHash<QString, QPixmap> made;
    // The ratio belongs in the key because the rim depends on it: the same device size at another
    // ratio needs a different picture.
    const QString key =
        QStringLiteral("%1/%2x%3@%4").arg(texture.cacheKey()).arg(size.width()).arg(size.height()).arg(ratio);
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    const int rim = qRound(NIGHT_OUTLINE_PX * ratio);
    // The icon shrinks by the rim on every side so that the outline still fits in `size`: 80x80 at
    // ratio 2 has a rim of 4 and leaves the icon at most 72x72.
    const QImage icon =
        texture.toImage()
            .scaled(size - QSize(2 * rim, 2 * rim), Qt::KeepAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage silhouette = icon;
    {
        QPainter paint(&silhouette);
        // SourceIn keeps the alpha already in the image and replaces its colour, which turns the
        // copy into a flat shape of the icon in the outline colour.
        paint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        paint.fillRect(silhouette.rect(), NIGHT_OUTLINE);
    }
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    {
        QPainter paint(&result);
        const QPoint at((size.width() - icon.width()) / 2, (size.height() - icon.height()) / 2);
        // Stamping the silhouette at every offset within a disc grows it by the rim. The added
        // `rim` rounds the disc off: with a rim of 2 the limit is 6, so (1,2) at 5 is drawn and
        // the corner (2,2) at 8 is not.
        for (int dx = -rim; dx <= rim; ++dx) {
            for (int dy = -rim; dy <= rim; ++dy) {
                if (dx * dx + dy * dy <= rim * rim + rim)
                    paint.drawImage(at + QPoint(dx, dy), silhouette);
            }
        }
        paint.drawImage(at, icon);
    }
    QPixmap pixmap = QPixmap::fromImage(result);
    // Set only after the painting, which counts in device pixels; from here on the pixmap draws at
    // its logical size.
    pixmap.setDevicePixelRatio(ratio);
    made.insert(key, pixmap);
    return pixmap;
}

// A resource picture; at night it keeps a light outline on the dark panels.
class ResourceIcon : public TextureRect {
  protected:
    // Night is asked for at each paint, so one icon serves both looks; by day, or without a style
    // or texture, the base class paints.
    void paintEvent(QPaintEvent *event) override {
        const GameStyle *style = game_style();
        if (!has_texture() || !style || !style->night()) {
            TextureRect::paintEvent(event);
            return;
        }
        QSizeF shown = texture().deviceIndependentSize();
        // The largest size of the picture's own proportions that fits the widget: a 200x100
        // picture in a 40x40 icon is shown at 40x20 and centred below.
        shown.scale(QSizeF(size()), Qt::KeepAspectRatio);
        const QSize side = shown.toSize();
        if (side.isEmpty())
            return;
        const qreal ratio = devicePixelRatioF();
        const QPixmap picture = outlined_picture(texture(), side * ratio, ratio);
        QPainter painter(this);
        painter.drawPixmap(QPoint((width() - side.width()) / 2, (height() - side.height()) / 2), picture);
    }
};

// A resource picture that answers a tap: it lets the press go on to what
// holds it and acts on a release inside itself of a press it saw.
class ClickableResourceIcon : public ResourceIcon {
  public:
    ClickableResourceIcon(MainContext &context, QString resource_id)
        : m_context(context), m_resource_id(std::move(resource_id)) {}

  protected:
    void mousePressEvent(QMouseEvent *event) override {
        if (event->button() == Qt::LeftButton)
            m_pressed = true;
        // An ignored press climbs to the parent, so a surrounding row or list sees it too; the
        // flag is what remembers it here.
        event->ignore();
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        // Whichever button is released, the remembered press ends, so one press can open at most
        // one popup.
        const bool pressed = std::exchange(m_pressed, false);
        // The handler runs only for a press seen here and released inside, and accepts the event
        // itself when it acts; in the other cases the release goes on to the parent.
        if (!pressed || !rect().contains(event->position().toPoint()) ||
            !m_context._on_standalone_resource_icon_input(event, this, m_resource_id))
            event->ignore();
    }

  private:
    MainContext &m_context;
    QString m_resource_id;
    bool m_pressed = false;
};

// A picture layer that covers its parent and takes its layer among its
// siblings once it has one.
class ParentFillingTexture : public TextureRect {
  public:
    explicit ParentFillingTexture(int layer) : m_layer(layer) {}

  protected:
    bool event(QEvent *event) override {
        // ParentChange arrives once the new parent is in place. The filter is needed because a
        // child gets no event of its own when its parent resizes; being detached leaves no parent
        // and is skipped.
        if (event->type() == QEvent::ParentChange && parentWidget()) {
            parentWidget()->installEventFilter(this);
            setGeometry(parentWidget()->rect());
            LayerHost::of(parentWidget())->set_layer(this, m_layer);
        }
        return TextureRect::event(event);
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        // A former parent still carries this filter after a move, so only the present parent's
        // size may be taken over.
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return TextureRect::eventFilter(watched, event);
    }

  private:
    int m_layer;
};

// Depth-first search through nested layouts for the one that holds `widget` directly, with its
// position written to `index`. A grid or form holding it yields null although `index` is then
// already set, so test the pointer, not the index.
QBoxLayout *layout_holding(QLayout *layout, const QWidget *widget, int *index) {
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget) {
            *index = i;
            return qobject_cast<QBoxLayout *>(layout);
        }
        if (QBoxLayout *found = layout_holding(item->layout(), widget, index))
            return found;
    }
    return nullptr;
}

QLabel *amount_label(QWidget *parent, const QString &text, const QColor &colour) {
    auto *label = new QLabel(parent);
    // Fixed before the text is set, so that text resembling markup is shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    apply_ltr_number(label);
    Theme::set_text_colour(label, colour);
    return label;
}

QHBoxLayout *pair_layout(QWidget *pair, int spacing) {
    auto *layout = new QHBoxLayout(pair);
    layout->setDirection(QBoxLayout::LeftToRight);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A transparent picture as an inline source: rich text draws a placeholder
// for a picture it cannot load, and nothing for this one.
const QString &blank_picture_source() {
    // Encoded once, at the first call. One pixel is enough, since the width and height in the img
    // tag stretch it to the icon's room.
    static const QString source = [] {
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        blank.save(&buffer, "PNG");
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    }();
    return source;
}

} // namespace

// The icon comes back without a parent, so the caller must put it in a layout or under a widget.
// When no asset exists for the id, it stays an empty box that still takes `icon_size`.
TextureRect *MainContext::_resource_icon(const QString &resource_id, int icon_size, bool clickable) {
    TextureRect *icon = clickable ? new ClickableResourceIcon(*this, resource_id) : new ResourceIcon;
    icon->setMinimumSize(icon_size, icon_size);
    const QString path = resource_icon_path(resource_id);
    if (asset_exists(path))
        icon->load(path);
    if (clickable) {
        icon->setCursor(Qt::PointingHandCursor);
        icon->setToolTip(QStringLiteral("نمایش نام منبع"));
        icon->setProperty(MobileScroll::INTERACTIVE_TEXTURE_MARK, true);
    } else {
        // A plain icon must not catch the mouse: a tap on it belongs to the control around it.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return icon;
}

// True means the popup was asked for and the event accepted; on false the event is untouched and
// the caller decides. The type is tested before the cast to QMouseEvent, which is valid only for
// mouse events.
bool MainContext::_on_standalone_resource_icon_input(QEvent *event, QWidget *icon,
                                                     const QString &resource_id) {
    if (!event || !icon || event->type() != QEvent::MouseButtonRelease)
        return false;
    if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return false;
    _show_resource_name_popup(icon, resource_id);
    if (is_touch_pointer(event))
        _block_followup_touch(140);
    // Stops the release here, so the row or list around the icon does not act on the same tap.
    event->accept();
    return true;
}

// Wraps the label and an icon in one box that takes the label's place, and returns that box. It
// may be called again: a label already inside its box, at whatever depth, gets the same box back
// instead of a second one.
QWidget *MainContext::_add_icon_to_resource_label(QLabel *label, const QString &resource_id) {
    if (!label || !label->parentWidget())
        return nullptr;
    const QString name = QStringLiteral("ResourceIconWrap_") + resource_id;
    for (QWidget *up = label->parentWidget(); up; up = up->parentWidget()) {
        if (up->objectName() == name)
            return up;
    }
    QWidget *parent = label->parentWidget();
    if (auto *existing = parent->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly))
        return existing;

    // Position, stretch and geometry are read now, because they are lost once the label leaves its
    // layout and parent.
    int index = -1;
    QBoxLayout *holder = layout_holding(parent->layout(), label, &index);
    const int stretch = holder ? holder->stretch(index) : 0;
    const QRect place = label->geometry();

    auto *box = new QFrame;
    box->setObjectName(name);
    box->setMinimumSize(160, 58);
    // The label's box now frames icon and figure together.
    ThemeRecord label_record = ControlTheme::record(label);
    // The first style found, normal before panel, moves to the box and is cleared from the label,
    // so that one frame is not drawn twice.
    for (auto role : {ThemeRecord::StyleRole::normal, ThemeRecord::StyleRole::panel}) {
        if (const auto &style = label_record.style(role)) {
            ControlTheme::set_style(box, ThemeRecord::StyleRole::panel, *style);
            label_record.clear_style(role);
            break;
        }
    }
    label_record.clear_colour(ThemeRecord::ColourRole::font_outline_color);
    // The changes above were made to a copy of the record and reach the label only here.
    ControlTheme::set_record(label, label_record);

    if (holder) {
        // Taking the label out first frees its slot, so inserting at the same index leaves the
        // neighbours in their order.
        holder->removeWidget(label);
        box->setParent(parent);
        holder->insertWidget(index, box, stretch);
    } else {
        box->setParent(parent);
        box->setGeometry(place);
        // A child added to a visible parent stays hidden until shown; in the other branch the
        // layout sees to that.
        box->show();
    }

    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->setAlignment(Qt::AlignCenter);
    row->addWidget(_resource_icon(resource_id, 40, false));
    label->setParent(box);
    label->setMinimumSize(0, 0);
    // With its width ignored, a long figure cannot widen the box; the stretch of 1 gives the label
    // what is left, 116 of the minimum 160 after the icon's 40 and the spacing of 4.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // AlignAbsolute keeps the figure at the right edge; without it Qt swaps left and right in a
    // right-to-left widget.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label, 1);
    // setParent hides a widget, so the label has to be shown again.
    label->show();
    return box;
}

QWidget *MainContext::_create_resource_cost_row(const ResourceCosts &costs, const QString &prefix,
                                                int icon_size, qint64 xp_amount, bool highlight_insufficient,
                                                QWidget *parent) {
    auto *row = new QWidget(parent);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    MobileScroll::set_touch_mode(row, MobileScroll::TouchMode::ignore);
    auto *layout = new QHBoxLayout(row);
    layout->setDirection(QBoxLayout::RightToLeft);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    _fill_resource_cost_row(row, costs, prefix, icon_size, xp_amount, highlight_insufficient);
    // Filled from the start, the right.
    layout->addStretch(1);
    return row;
}

// Only appends, so a row that already has items keeps them ahead of the new ones. A null row or
// one without a layout is left alone.
void MainContext::_fill_resource_cost_row(QWidget *row, const ResourceCosts &costs, const QString &prefix,
                                          int icon_size, qint64 xp_amount, bool highlight_insufficient) {
    QLayout *layout = row ? row->layout() : nullptr;
    if (!layout)
        return;
    if (!prefix.isEmpty()) {
        auto *caption = new QLabel(row);
        caption->setTextFormat(Qt::PlainText);
        caption->setText(prefix);
        Theme::set_text_colour(caption, Theme::Role::text_brown);
        layout->addWidget(caption);
    }

    // The stock is read once, as the row is built.
    const ResourceAmounts stock =
        game_manager().state ? game_manager().state->village.resources : ResourceAmounts{};
    for (const char *id : RESOURCE_ORDER) {
        const QString resource_id = QLatin1StringView(id);
        const auto cost = costs.constFind(resource_id);
        // A resource absent from the costs gets no item, while one listed with a cost of 0 does.
        if (cost == costs.constEnd())
            continue;
        const double have = resource_amount(stock, resource_id).value_or(0.0);
        // Short means strictly less: a stock of 100 pays a cost of 100 and stays near-black, 99
        // takes the shortage colour. An amount that cannot be read counts as 0.
        const bool short_of = highlight_insufficient && have < cost.value();
        auto *item = new QWidget(row);
        auto *pair = pair_layout(item, 3);
        pair->addWidget(_resource_icon(resource_id, icon_size, true));
        pair->addWidget(amount_label(
            item, GameManager::format_resource_amount(cost.value()),
            Theme::colour(short_of ? Theme::Role::text_shortage : Theme::Role::text_near_black)));
        layout->addWidget(item);
    }

    // A negative amount means no XP item at all; 0 is still shown.
    if (xp_amount >= 0) {
        auto *item = new QWidget(row);
        auto *pair = pair_layout(item, 4);
        auto *picture = new TextureRect(item);
        picture->setMinimumSize(icon_size, icon_size);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (asset_exists(QLatin1StringView(XP_ICON_PATH)))
            picture->load(QLatin1StringView(XP_ICON_PATH));
        pair->addWidget(picture);
        QLabel *amount =
            amount_label(item, GameManager::format_resource_amount(static_cast<double>(xp_amount)),
                         Theme::colour(Theme::Role::text_near_black));
        Typography::set_text_size(amount, 22);
        pair->addWidget(amount);
        layout->addWidget(item);
    }
}

QString MainContext::_resource_icon_bbcode(const QString &resource_id, int size) {
    const QString path = resource_icon_path(resource_id);
    // One argument fills both places marked %2, so the picture is square.
    const QString picture = QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%2\">");
    QString inside;
    if (path.isEmpty()) {
        // An id the table does not know keeps the icon's room and its link,
        // but never writes itself into the line.
        inside = picture.arg(blank_picture_source(), QString::number(size));
    } else if (asset_exists(path)) {
        inside = picture.arg(QStringLiteral(":/") + path, QString::number(size));
    } else {
        // Without its picture the link still shows, as the resource's name.
        inside = game_data().resource_name(resource_id).toHtmlEscaped();
    }
    // Both arguments are replaced in one pass, so a percent sign in the id or name is not taken
    // for a placeholder. Escaping keeps a quote in the id from ending the href.
    return QStringLiteral("<a href=\"resource:%1\">%2</a>").arg(resource_id.toHtmlEscaped(), inside);
}

void MainContext::_on_resource_cost_meta_clicked(const QString &meta, QWidget *source) {
    static const QString prefix = QStringLiteral("resource:");
    // Links of another kind are ignored; "resource:wood" passes "wood" on.
    if (!meta.startsWith(prefix))
        return;
    _show_resource_name_popup(source, meta.mid(prefix.size()));
}

// Each call adds another connection, so call it once per label, or a click is handled several
// times. The connection ends with the label, but this context must outlive it.
void MainContext::_bind_resource_links(QLabel *label) {
    if (!label)
        return;
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // QLabel emits linkActivated only while it does not open links itself.
    label->setOpenExternalLinks(false);
    QObject::connect(label, &QLabel::linkActivated, label,
                     [this, label](const QString &link) { _on_resource_cost_meta_clicked(link, label); });
}

void MainContext::_show_resource_name_popup(QWidget *source, const QString &resource_id) {
    QWidget *root = screen_root();
    if (!source || !root)
        return;
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("ResourceNamePopup"));
    _apply_gold_panel_theme(panel);
    panel->setMinimumSize(130, 48);
    // A tap on the popup stays with it and does not climb to the overlay's parent.
    panel->setAttribute(Qt::WA_NoMousePropagation);
    auto *label = new QLabel(panel);
    label->setTextFormat(Qt::PlainText);
    label->setText(game_data().resource_name(resource_id));
    label->setAlignment(Qt::AlignCenter);
    Typography::set_text_size(label, 27);
    Theme::set_text_colour(label, Theme::Role::text_dark_brown);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);

    _set_popup_slot(panel);
    add_overlay(panel, LayerHost::SMALL_POPUPS);
    panel->adjustSize();

    // mapTo needs `root` to be an ancestor of `source`.
    const QRect from(source->mapTo(root, QPoint(0, 0)), source->size());
    // Centres the panel's minimum width of 130 under the source, 6 px clear of the edges. In a
    // root 1280 wide, a source at 1200 with width 40 gives 1155, cut to 1144. The inner max keeps
    // the upper bound from falling below 6 in a very narrow root, where std::clamp would be
    // undefined.
    const int x = std::clamp(from.left() + from.width() / 2 - 65, 6, std::max(6, root->width() - 136));
    panel->move(x, from.top() + from.height() + 5);
}

// Returned without a parent and hidden: it takes its size and layer when the caller gives it a
// parent, and appears only when the caller shows it.
TextureRect *MainContext::_new_commander_overlay(int overlay_z_index) {
    auto *overlay = new ParentFillingTexture(overlay_z_index);
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->hide();
    return overlay;
}
