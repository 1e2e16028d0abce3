/*
 * Shows a unit's icon in a fixed square and turns a left tap on it into a call to the context. The
 * press is only remembered; the release must follow one and fall inside the picture before the
 * context gets the unit id. An event the context refuses is ignored.
 */
#include "kit/UnitPicture.h"

#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "rules/GameData.h"

#include <QMouseEvent>

#include <utility>

UnitPicture::UnitPicture(MainContext &context, const QString &unit_id, int size, QWidget *parent)
    : TextureRect(parent), m_context(context), m_unit_id(unit_id) {
    setObjectName(QStringLiteral("UnitPicture"));
    setFixedSize(size, size);
    const QString path = GameData::unit_icon_path(unit_id);
    if (context.asset_exists(path))
        load(path);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("مشاهده مشخصات نیرو"));
    setProperty(MobileScroll::INTERACTIVE_TEXTURE_MARK, true);
}

void UnitPicture::mousePressEvent(QMouseEvent *event) {
    // The press goes on to the list, which may still turn it into a drag.
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    event->ignore();
}

void UnitPicture::mouseReleaseEvent(QMouseEvent *event) {
    // The flag is cleared before the other checks, so a release outside the picture or one the
    // context refuses cannot leave it set.
    const bool pressed = std::exchange(m_pressed, false);
    if (!pressed || !rect().contains(event->position().toPoint()) ||
        !m_context._on_unit_image_input(event, m_unit_id, this))
        event->ignore();
}

// ---- the context's side ----

void MainContext::_show_cost_notification(const ResourceAmounts &) {}

void MainContext::_show_unit_info(const QString &) {}

bool MainContext::_on_unit_image_input(QEvent *event, const QString &unit_id, QWidget *source) {
    if (!event || !source || event->type() != QEvent::MouseButtonRelease)
        return false;
    // The type check above makes this cast valid.
    if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton || !game_data().has_unit(unit_id))
        return false;
    event->accept();
    _show_unit_info(unit_id);
    return true;
}
