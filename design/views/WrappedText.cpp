#include "design/views/WrappedText.h"

#include <algorithm>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QtMath>

namespace orvane {

int wrapText(QTextLayout& layout, int width) {
    const QFontMetricsF metrics(layout.font());
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    qreal height = -metrics.leading();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        height += metrics.leading();
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return qCeil(std::max<qreal>(0, height));
}

} // namespace orvane
