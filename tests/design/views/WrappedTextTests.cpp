#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "design/views/WrappedText.h"

namespace orvane::ORVANE_TEST_FILE {

namespace {

// The lowest row of `image` with a drawn pixel, or -1.
int lowestInkRow(const QImage& image) {
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return y;
    return -1;
}

} // namespace

// A layout pass asks for a few widths in turn; each keeps its own height, and drawing breaks the
// lines at the width it is drawn at, whichever was measured last.
TEST(WrappedText, EachWidthKeepsItsHeightAndDrawingUsesItsOwnWidth) {
    const QString text = QStringLiteral("Two splashback candidates are on the shortlist. Odile wants to see "
                                        "both against the new worktop sample before she decides.");
    WrappedText wrapped(text, QFont());
    WrappedText fresh(text, QFont());
    const int narrow = wrapped.height(120);
    const int wide = wrapped.height(600);
    ASSERT_GT(narrow, wide);
    for (const int width : {120, 600, 300, 120, 180, 240, 90, 600})
        EXPECT_EQ(wrapped.height(width), WrappedText(text, QFont()).height(width)) << width;

    QImage drawn(640, narrow + 20, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        wrapped.draw(painter, QPointF(0, 0), 120);
    }
    QImage expected(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        fresh.draw(painter, QPointF(0, 0), 120);
    }
    EXPECT_EQ(drawn, expected);
    EXPECT_GT(lowestInkRow(drawn), wide);
}

} // namespace orvane::ORVANE_TEST_FILE
