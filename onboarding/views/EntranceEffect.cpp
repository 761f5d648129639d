#include "onboarding/views/EntranceEffect.h"

#include <algorithm>
#include <QPainter>

namespace orvane {

EntranceEffect::EntranceEffect(int rise, QObject* parent)
    : QGraphicsEffect(parent)
    , m_rise(rise) {}

void EntranceEffect::setProgress(double progress) {
    if (m_progress == progress)
        return;
    m_progress = progress;
    update();
}

void EntranceEffect::draw(QPainter* painter) {
    if (m_progress <= 0)
        return;
    QPoint origin;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &origin, QGraphicsEffect::NoPad);
    if (picture.isNull())
        return;
    painter->save();
    painter->setOpacity(painter->opacity() * std::min(m_progress, 1.0));
    painter->drawPixmap(QPointF(origin) + QPointF(0, offset()), picture);
    painter->restore();
}

} // namespace orvane
