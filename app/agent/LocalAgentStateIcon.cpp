/*
 * Paints one state's symbol and fades it in a loop while the state pulses. setState swaps the
 * state and lets updatePulse start or stop the animation; each animation step stores an opacity
 * and asks for a repaint, which paintEvent then uses.
 */
#include "app/agent/LocalAgentStateIcon.h"

#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"

#include <QPainter>
#include <QVariantAnimation>

namespace orvane {

LocalAgentStateIcon::LocalAgentStateIcon(LocalAgentState state, QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state)) {
    setFixedSize(24, 24);
    m_pulse = new QVariantAnimation(this);
    // Fades from 1.0 to 0.35 at 600 ms and back to 1.0 at 1200 ms, so one loop joins the next
    // without a jump.
    m_pulse->setStartValue(1.0);
    m_pulse->setKeyValueAt(0.5, 0.35);
    m_pulse->setEndValue(1.0);
    m_pulse->setDuration(1200);
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toReal();
        update();
    });
    connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, this, qOverload<>(&QWidget::update));
    setAccessibleName(m_state.title());
    updatePulse();
}

void LocalAgentStateIcon::setState(LocalAgentState state) {
    if (state == m_state)
        return;
    m_state = std::move(state);
    setAccessibleName(m_state.title());
    updatePulse();
    update();
}

bool LocalAgentStateIcon::isPulsing() const {
    return m_pulse->state() == QAbstractAnimation::Running;
}

void LocalAgentStateIcon::updatePulse() {
    if (m_state.pulses()) {
        if (!isPulsing())
            m_pulse->start();
        return;
    }
    m_pulse->stop();
    // Stopping can catch the fade midway; without this reset a still symbol would stay half
    // transparent.
    m_opacity = 1.0;
}

void LocalAgentStateIcon::paintEvent(QPaintEvent*) {
    constexpr int symbolSize = 18;
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    const QPixmap symbol =
        OrvaneSymbols::pixmap(m_state.symbolName(), symbolSize, m_state.tint(), devicePixelRatioF());
    painter.drawPixmap((width() - symbolSize) / 2, (height() - symbolSize) / 2, symbol);
}

} // namespace orvane
