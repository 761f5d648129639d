#pragma once

// What the charts module (backends/charts) offers: a plain line chart drawn by Qt Charts, so that
// only the module links it.

#include <QList>
#include <QObject>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace orvane {

struct ChartLine {
    QString name;
    QPen pen;
    QList<QPointF> points;
};

class LineChartModule {
public:
    virtual ~LineChartModule() = default;
    // The lines over `range` (x from left to right, y from top to bottom), without axes, legend,
    // background or frame, antialiased.
    virtual QWidget* createLineChart(const QList<ChartLine>& lines, const QRectF& range, QWidget* parent) = 0;
};

} // namespace orvane

#define ORVANE_LINE_CHART_MODULE_IID "app.orvane.LineChartModule/1"
Q_DECLARE_INTERFACE(orvane::LineChartModule, ORVANE_LINE_CHART_MODULE_IID)
