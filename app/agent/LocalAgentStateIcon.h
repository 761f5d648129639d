#pragma once

#include <QWidget>

#include "app/agent/LocalAgentState.h"

class QVariantAnimation;

namespace orvane {

// The state's symbol in its tint, 24 wide; it pulses while the agent connects or answers.
class LocalAgentStateIcon : public QWidget {
    Q_OBJECT
public:
    explicit LocalAgentStateIcon(LocalAgentState state = {}, QWidget* parent = nullptr);

    const LocalAgentState& state() const { return m_state; }
    void setState(LocalAgentState state);
    bool isPulsing() const;

    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updatePulse();

    LocalAgentState m_state;
    QVariantAnimation* m_pulse = nullptr;
    qreal m_opacity = 1.0;
};

} // namespace orvane
