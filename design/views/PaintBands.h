#pragma once

#include <QPainter>
#include <QRect>

namespace orvane {

// Qt's painter splits one fill of 96 spans or more (a span is a run of pixels on one row) into
// pieces for its thread pool and waits for them. Waking those threads costs far more than
// filling a panel or a scroll bar: 1.5 to 4.5 ms for one scroll bar, and about 3 ms for a
// comment field, against a fraction of a millisecond for the fill itself. Drawn through clips
// of a few rows, every fill stays on the painting thread, and every pixel comes out as it
// would in one go. `draw` paints what covers `area`; it runs once per band.
namespace PaintBands {
// Rows of plain rectangles: one span a row.
constexpr int rectangles = 64;
// Rows of an antialiased outline or rounded shape: up to three spans a row.
constexpr int smoothShapes = 24;
// Rows of an antialiased circle: near its top and bottom, each edge pixel has a shade of its own,
// so a row holds many spans.
constexpr int circles = 8;
} // namespace PaintBands

template <class Draw>
void paintInBands(QPainter& painter, const QRect& area, int rows, Draw&& draw) {
    if (area.height() <= rows || painter.transform().type() > QTransform::TxTranslate) {
        draw();
        return;
    }
    for (int top = area.top(); top <= area.bottom(); top += rows) {
        painter.save();
        painter.setClipRect(QRect(area.left(), top, area.width(), rows), Qt::IntersectClip);
        draw();
        painter.restore();
    }
}

} // namespace orvane
