// The charts module: line charts drawn by Qt Charts. Loaded the first time a cycle's burn-up
// chart is shown.
#include "platform/LineChartModule.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QtPlugin>
#include <QValueAxis>

namespace orvane {

// Stateless: each call builds a separate chart. The .moc include at the end is needed because the
// Q_OBJECT class is defined in this .cpp.
class QtChartsModule final : public QObject, public LineChartModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ORVANE_LINE_CHART_MODULE_IID)
    Q_INTERFACES(orvane::LineChartModule)

public:
    // The chart owns its axes and series, the view owns the chart and `parent` owns the view; with
    // a null parent the caller has to delete it.
    QWidget* createLineChart(const QList<ChartLine>& lines, const QRectF& range, QWidget* parent) override {
        auto* chart = new QChart;
        chart->legend()->hide();
        chart->setBackgroundVisible(false);
        chart->setMargins(QMargins(0, 0, 0, 0));
        chart->layout()->setContentsMargins(0, 0, 0, 0);
        auto* x = new QValueAxis;
        x->setRange(range.left(), range.right());
        x->setVisible(false);
        auto* y = new QValueAxis;
        // The rectangle's top is the lowest value, drawn at the bottom: QRectF(0, 0, 10, 40) gives
        // x from 0 to 10 and y from 0 to 40.
        y->setRange(range.top(), range.bottom());
        y->setVisible(false);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        for (const ChartLine& line : lines) {
            auto* series = new QLineSeries;
            series->setName(line.name);
            series->setPen(line.pen);
            series->append(line.points);
            // A series must belong to the chart before it can be attached to the chart's axes.
            chart->addSeries(series);
            series->attachAxis(x);
            series->attachAxis(y);
        }
        auto* view = new QChartView(chart, parent);
        view->setRenderHint(QPainter::Antialiasing);
        view->setStyleSheet(QStringLiteral("background: transparent"));
        view->setFrameShape(QFrame::NoFrame);
        return view;
    }
};

} // namespace orvane

#include "QtChartsModule.moc"
