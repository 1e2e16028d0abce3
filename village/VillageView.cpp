#include "village/VillageView.h"

#include "village/VillageContent.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>

VillageView::VillageView(QWidget *parent) : QWidget(parent) {
    // Children never paint outside their parent; the content is larger than
    // the view and only its part inside shows.
}

void VillageView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    emit resized();
}

void VillageView::paintEvent(QPaintEvent *event) {
    auto *content = findChild<VillageContent *>(QString(), Qt::FindDirectChildrenOnly);
    if (!content || content->isHidden())
        return;
    // The content is opaque and draws its own part: only what lies around it.
    const QRegion around = event->region().subtracted(QRegion(content->geometry()));
    if (around.isEmpty() || !content->has_picture())
        return;
    QPainter painter(this);
    painter.setClipRegion(around);
    content->draw_picture_in_parent(painter, around.boundingRect());
}
