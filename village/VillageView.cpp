#include "village/VillageView.h"

#include "village/VillageContent.h"

#include <QPaintEvent>
#include <QPainter>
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
    // The content is opaque and draws its own part; what is asked for here
    // lies around it.
    auto *content = findChild<VillageContent *>(QString(), Qt::FindDirectChildrenOnly);
    if (!content || content->isHidden() || !content->has_picture())
        return;
    QPainter painter(this);
    content->draw_picture_in_parent(painter, event->rect());
}
