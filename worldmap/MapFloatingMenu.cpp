/*
 * Fits buttons to the menu's real width and masks the menu down to them. seal uses the geometry
 * and hidden state of that moment, so it belongs after the place_button calls and after any later
 * change to the buttons.
 */
#include "worldmap/MapFloatingMenu.h"

#include <QPushButton>
#include <QRegion>

#include <cmath>

MapFloatingMenu::MapFloatingMenu(QWidget *map, QSize listed_size, QSize size)
    : QWidget(map), m_listed(listed_size) {
    setFixedSize(size);
}

void MapFloatingMenu::place_button(QPushButton *button, QRect listed_rect) {
    button->setParent(this);
    const double scale = m_listed.width() > 0 ? double(width()) / m_listed.width() : 1.0;
    // Rounding edges, not widths, keeps neighbours touching: at 250 of 300, edges 0, 100, 200
    // become 0, 83, 167.
    const int left = int(std::lround(listed_rect.left() * scale));
    const int right = int(std::lround((listed_rect.left() + listed_rect.width()) * scale));
    button->setGeometry(left, listed_rect.top(), right - left, listed_rect.height());
    button->setAttribute(Qt::WA_NoMousePropagation);
}

void MapFloatingMenu::seal() {
    QRegion buttons;
    for (QPushButton *button : findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!button->isHidden())
            buttons += button->geometry();
    }
    // An empty mask would mean none: a menu without buttons lets all through.
    setAttribute(Qt::WA_TransparentForMouseEvents, buttons.isEmpty());
    if (!buttons.isEmpty())
        setMask(buttons);
}
