#pragma once

#include <cmath>
#include <QFontMetricsF>
#include <QString>

namespace orvane {

// The width a line of text takes when drawn: its real advance rounded up. An integer advance
// may round down, and a text then given the width it measured is cut with "…".
inline int textWidth(const QFontMetricsF& metrics, const QString& text) {
    return int(std::ceil(metrics.horizontalAdvance(text)));
}

// The text as it fits the space it is given: whole when it fits, else cut with "…".
inline QString fittedText(const QFontMetricsF& metrics, const QString& text, qreal width) {
    return metrics.elidedText(text, Qt::ElideRight, width);
}

} // namespace orvane
