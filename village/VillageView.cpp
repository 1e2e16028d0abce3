#include "village/VillageView.h"

#include <QResizeEvent>

VillageView::VillageView(QWidget *parent) : QWidget(parent) {
    // Children never paint outside their parent; the content is larger than
    // the view and only its part inside shows.
}

void VillageView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    emit resized();
}
