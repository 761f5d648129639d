#include "design/views/WrappedText.h"

#include <algorithm>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace orvane {

WrappedText::WrappedText(const QString& text, const QFont& font)
    : m_layout(text, font) {
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
}

int WrappedText::height(int width) {
    if (width == m_width)
        return m_height;
    for (const auto& [measured, height] : m_heights) {
        if (measured == width)
            return height;
    }
    const int height = layOut(width);
    m_heights[m_next] = {width, height};
    m_next = (m_next + 1) % m_heights.size();
    return height;
}

int WrappedText::layOut(int width) {
    m_width = width;
    const qreal leading = QFontMetricsF(m_layout.font()).leading();
    m_layout.beginLayout();
    qreal height = -leading;
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        height += leading;
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    m_layout.endLayout();
    m_height = qCeil(std::max<qreal>(0, height));
    return m_height;
}

int WrappedText::lineWidth(int characters) const {
    if (!m_lineMetrics) {
        const QFontMetrics metrics(m_layout.font());
        m_lineMetrics = std::pair(metrics.horizontalAdvance(m_layout.text()), metrics.averageCharWidth());
    }
    return std::min(m_lineMetrics->first, m_lineMetrics->second * characters);
}

void WrappedText::draw(QPainter& painter, QPointF at, int width) {
    if (width != m_width)
        layOut(width);
    m_layout.draw(&painter, at);
}

} // namespace orvane
