#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

namespace orvane {

// The symbols of the notes and pipeline pages: the bundled pictures, and a few simple shapes
// drawn here that the bundle does not hold ("minus", "tablecells", "square.grid.2x2",
// "chart.line.uptrend.xyaxis").
namespace NoteSymbols {

void paint(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& color);
QIcon icon(const QString& symbol, const QColor& color, int size = 14);

} // namespace NoteSymbols

} // namespace orvane
