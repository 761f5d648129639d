#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <memory>

#include "design/theme/OrvaneStyle.h"
#include "design/views/PaintBands.h"

namespace orvane::ORVANE_TEST_FILE {

namespace {

QImage blank(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(30, 140, 90));
    return image;
}

} // namespace

// Drawn in bands or in one go, a smooth panel, a large circle (an avatar) and a tall scroll bar
// are the same pixels, at the origin and moved by a fraction of the bands.
TEST(PaintBands, PanelsAndScrollBarsComeOutAsInOneGo) {
    for (const QPoint offset : {QPoint(0, 0), QPoint(3, 17)}) {
        for (const bool circle : {false, true}) {
            const QRect shape(offset, circle ? QSize(72, 72) : QSize(420, 233));
            const auto draw = [&](QPainter& painter) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(circle ? QPen(Qt::NoPen) : QPen(QColor(120, 130, 140), 1));
                painter.setBrush(QColor(250, 248, 245, 230));
                const QRectF inside = QRectF(shape).adjusted(0.5, 0.5, -0.5, -0.5);
                if (circle)
                    painter.drawEllipse(inside);
                else
                    painter.drawRoundedRect(inside, 8, 8);
            };
            QImage whole = blank(QSize(440, 260));
            QImage banded = whole;
            {
                QPainter painter(&whole);
                draw(painter);
            }
            {
                QPainter painter(&banded);
                paintInBands(painter, shape, circle ? PaintBands::circles : PaintBands::smoothShapes,
                             [&] { draw(painter); });
            }
            EXPECT_EQ(whole, banded) << (circle ? "circle" : "panel") << " at " << offset.x() << ","
                                     << offset.y();
        }
    }

    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    OrvaneStyle orvane;
    QStyleOptionSlider bar;
    bar.rect = QRect(0, 0, 15, 800);
    bar.orientation = Qt::Vertical;
    bar.state = QStyle::State_Enabled;
    bar.palette = QApplication::palette();
    bar.minimum = 0;
    bar.maximum = 50'000;
    bar.pageStep = 800;
    bar.subControls = QStyle::SC_All;
    // Drawn again, from the picture kept of it, and moved, which is another picture.
    for (const int position : {12'000, 12'000, 30'000, 12'000}) {
        bar.sliderPosition = bar.sliderValue = position;
        QImage plain = blank(QSize(20, 820));
        QImage ours = plain;
        {
            QPainter painter(&plain);
            painter.translate(2, 5);
            painter.setClipRect(bar.rect); // as a scroll bar's own widget bounds it
            fusion->drawComplexControl(QStyle::CC_ScrollBar, &bar, &painter);
        }
        {
            QPainter painter(&ours);
            painter.translate(2, 5);
            painter.setClipRect(bar.rect);
            orvane.drawComplexControl(QStyle::CC_ScrollBar, &bar, &painter);
        }
        EXPECT_EQ(plain, ours) << "slider at " << position;
    }
}

} // namespace orvane::ORVANE_TEST_FILE
