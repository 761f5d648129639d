/*
 * Paints three rings around a symbol and animates them from one looping phase. The animation
 * writes the phase and asks for a repaint, and painting derives each ring's radius from it.
 */
#include "app/dictation/RecordingOrb.h"

#include "app/assistant/chat/ChatStyle.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"

#include <cmath>
#include <numbers>
#include <QPainter>

namespace orvane {

RecordingOrb::RecordingOrb(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(side, side);
    setAccessibleName(QString());
    m_pulse.setStartValue(0.0);
    // One full turn of the sine: its value at 2π equals that at 0, so the endless loop restarts
    // without a jump.
    m_pulse.setEndValue(2 * std::numbers::pi);
    m_pulse.setDuration(periodMs);
    m_pulse.setLoopCount(-1);
    m_pulse.setEasingCurve(QEasingCurve::Linear);
    connect(&m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toDouble();
        update();
    });
}

void RecordingOrb::setActive(bool active) {
    // Reduced motion keeps the rings still whatever the capture does.
    active = active && !ChatMotion::isReduced();
    // The panel calls this on every render; an unchanged state leaves the running pulse alone.
    if (active == m_active)
        return;
    m_active = active;
    if (active) {
        m_pulse.start();
    } else {
        m_pulse.stop();
        m_phase = 0;
    }
    update();
}

double RecordingOrb::ringScale(int ring) const {
    return m_active ? 1 + 0.08 * std::sin(ring + m_phase) : 1.0;
}

void RecordingOrb::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half side less the pen, 58, is divided by the peak scale: about 53.7 at rest, 58 at
    // most, plus half the 2-pixel pen makes 59, half of 118.
    const QPointF centre = QRectF(rect()).center();
    // The largest ring at its largest still fits the square.
    const double radius = (side - 2) / 2.0 / 1.08;
    for (int i = 0; i < 3; ++i) {
        QColor color = OrvaneColor::textPrimary();
        // Opacity falls from 0.18 to 0.13 and 0.08.
        color.setAlphaF(float(0.18 - 0.05 * i));
        painter.setPen(QPen(color, 2));
        painter.setBrush(Qt::NoBrush);
        const double r = radius * ringScale(i);
        painter.drawEllipse(centre, r, r);
    }
    const int symbol = 28;
    const QPixmap waveform = OrvaneSymbols::pixmap(QStringLiteral("waveform"), symbol,
                                                   OrvaneColor::textPrimary(), devicePixelRatioF());
    painter.drawPixmap(QPointF(centre.x() - symbol / 2.0, centre.y() - symbol / 2.0), waveform);
}

} // namespace orvane
