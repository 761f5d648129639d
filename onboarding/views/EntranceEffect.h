#pragma once

#include <QGraphicsEffect>
#include <QRectF>

class QPainter;

namespace orvane {

// Draws a widget faded and lowered while it comes in; at progress 1 it is in place at full
// strength.
class EntranceEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    EntranceEffect(int rise, QObject* parent = nullptr);
    void setProgress(double progress);
    double opacity() const { return m_progress; }
    // How far below its place the widget is drawn now.
    double offset() const { return (1 - m_progress) * m_rise; }
    QRectF boundingRectFor(const QRectF& rect) const override { return rect.adjusted(0, 0, 0, m_rise); }

protected:
    void draw(QPainter* painter) override;

private:
    int m_rise;
    double m_progress = 0;
};

} // namespace orvane
