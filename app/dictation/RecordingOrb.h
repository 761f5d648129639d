#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace orvane {

// The recording orb of the dictation panel: three faint rings around the waveform symbol that
// pulse while `active`, each a radian ahead of the one inside it. Still when inactive.
class RecordingOrb : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 118;
    static constexpr int periodMs = 2000;

    explicit RecordingOrb(QWidget* parent = nullptr);

    // Pulsing starts when active (and motion is not reduced) and stops, rings at rest, when not.
    void setActive(bool active);
    bool isActive() const { return m_active; }
    bool isPulsing() const { return m_pulse.state() == QAbstractAnimation::Running; }
    double phase() const { return m_phase; }
    // Ring i's scale about the centre: 1 + 0.08 × sin(i + phase) while active, 1 otherwise.
    double ringScale(int ring) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_active = false;
    double m_phase = 0;
    QVariantAnimation m_pulse;
};

} // namespace orvane
