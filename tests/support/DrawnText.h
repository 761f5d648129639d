/*
 * Stands in for a real surface: a QPainter opened on the device takes its geometry from the
 * metrics and sends its drawing to the engine held inside. The engine stores the string of each
 * text item in order of arrival and discards shapes and images. Nothing empties the list, so a
 * second painting adds to the first.
 */
#pragma once

// A paint device that keeps the texts drawn on it, as they reach the paint engine: after any
// eliding, one entry per line of text. Tests read what a painted view shows without comparing
// pixels.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>

namespace orvane::test {

class DrawnText : public QPaintDevice {
public:
    explicit DrawnText(QSize size)
        : size_(size) {}

    QPaintEngine* paintEngine() const override { return &engine_; }
    QStringList texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            // Millimetres at 96 dots per inch, in whole numbers: 25.4 / 96 equals 254 / 960.
            // Multiplying first matters, as 254 / 960 alone is 0; a width of 480 gives 127.
            return size_.width() * 254 / 960;
        case PdmHeightMM:
            return size_.height() * 254 / 960;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects this ratio as a fixed-point integer, so the scale factor itself stands
            // for a ratio of 1.
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        // A false here would leave the painter inactive, and no text would arrive.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawLines(const QLineF*, int) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts.append(item.text()); }
        Type type() const override { return QPaintEngine::User; }

        QStringList texts;
    };

    QSize size_;
    // Mutable because paintEngine() is const but must hand out a pointer through which painting
    // changes the engine.
    mutable Engine engine_;
};

} // namespace orvane::test
