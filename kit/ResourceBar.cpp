/*
 * Builds a one-label row in the constructor; process() then copies the village's wood stock into
 * that label each time it is called.
 */
#include "kit/ResourceBar.h"

#include "state/GameManager.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

ResourceBar::ResourceBar(GameManager &game_manager, QWidget *parent)
    : QWidget(parent), m_game_manager(game_manager) {
    setObjectName(QStringLiteral("ResourceBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *wood = new QWidget(this);
    wood->setObjectName(QStringLiteral("WoodContainer"));
    row->addWidget(wood);
    auto *holder = new QHBoxLayout(wood);
    holder->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(wood);
    m_label->setObjectName(QStringLiteral("Label"));
    m_label->setTextFormat(Qt::PlainText);
    holder->addWidget(m_label);
}

void ResourceBar::process() {
    if (!m_game_manager.state)
        return;
    const double wood = m_game_manager.state->village.resources.wood;
    // Casting NaN or an infinity to an integer is undefined, so such a stock shows as 0; 1234.9
    // shows as 1234.
    const QString text =
        std::isfinite(wood) ? QString::number(static_cast<qint64>(std::trunc(wood))) : QStringLiteral("0");
    if (m_label->text() != text)
        m_label->setText(text);
}
