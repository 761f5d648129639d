/*
 * Paints label chips into a device that records the text drawn, once at the size chipSize() gives
 * and once narrower.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "design/views/Chips.h"
#include "tests/support/DrawnText.h"

namespace orvane::ORVANE_TEST_FILE {

TEST(LabelChipView, ANameIsDrawnWholeInTheChipMeasuredForItAndCutInLess) {
    for (const QString& name : {QString("Site"), QString("Materials"), QString("Client decision"),
                                QString("Bug"), QString("iOS"), QString("Ünïcode ✓")}) {
        const LabelChipModel label{"l", name, "l", std::nullopt};
        const QSize size = LabelChipView::chipSize(label);
        // The device keeps its measured size in both calls while the chip's rectangle narrows, so
        // any shortening is the chip's own.
        const auto drawn = [&](int width) {
            test::DrawnText device(size);
            QPainter painter(&device);
            LabelChipView::paint(painter, QRectF(0, 0, width, size.height()), label);
            painter.end();
            return device.texts();
        };
        EXPECT_EQ(drawn(size.width()), QStringList{name});
        const QStringList cut = drawn(size.width() - 3);
        // Stops the test before first() is called on an empty list.
        ASSERT_EQ(cut.size(), 1) << name.toStdString();
        EXPECT_TRUE(cut.first().endsWith(u'…')) << cut.first().toStdString();
    }
}

} // namespace orvane::ORVANE_TEST_FILE
