#include <gtest/gtest.h>

#include <algorithm>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>
#include <vector>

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

// The lines of `text` at `width` as a word-wrapped view breaks them, laid out afresh: their
// height, and their picture drawn at the top left of `canvas`.
int freshHeight(const QString& text, const QFont& font, int width, QImage* canvas = nullptr) {
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font).leading();
    layout.beginLayout();
    qreal height = -leading;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        height += leading;
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    if (canvas) {
        canvas->fill(Qt::transparent);
        QPainter painter(canvas);
        layout.draw(&painter, QPointF(0, 0));
    }
    return qCeil(std::max<qreal>(0, height));
}

} // namespace

// A text found to fit on one line at some width is not broken again at a wider one: its height
// there is that line's, and it is drawn from the line laid out already (placed from the left,
// even where the text runs from right to left). Heights and pictures are those of a layout made
// afresh at each width, whatever order the widths come in.
TEST(WrappedText, ATextOnOneLineAtAWidthIsThatLineAtEveryWiderWidth) {
    QFont font;
    font.setPixelSize(13);
    const QString texts[] = {
        QStringLiteral("Urgent or quiet for 30 days"),
        QStringLiteral("Chronological trail back into the workspace "),
        QStringLiteral("Two splashback candidates are on the shortlist. Odile wants to see both."),
        QStringLiteral(
            "\u05D4\u05E6\u05E2\u05D5\u05EA \u05DE\u05D7\u05D9\u05E8 \u05DC\u05DC\u05E7\u05D5\u05D7"),
        QStringLiteral("Two lines\u2028of text"),
        QStringLiteral("W"),
    };
    const std::vector<int> orders[] = {
        {136, 121, 818, 350, 90, 1200, 140}, {1200, 40, 0, 600, 200}, {60, 61, 900}, {400, 1000, 1280, 700}};
    // The orders run one after another on the layout the text shares, as views showing one
    // text do.
    for (const std::vector<int>& widths : orders) {
        for (const QString& text : texts) {
            WrappedText wrapped(text, font);
            for (const int width : widths) {
                QImage drawn(1300, 80, QImage::Format_ARGB32_Premultiplied);
                QImage expected = drawn;
                const int height = wrapped.height(width);
                EXPECT_EQ(height, freshHeight(text, font, width, &expected))
                    << text.toStdString() << " at " << width;
                drawn.fill(Qt::transparent);
                {
                    QPainter painter(&drawn);
                    wrapped.draw(painter, QPointF(0, 0), width);
                }
                EXPECT_EQ(drawn, expected) << text.toStdString() << " at " << width;
            }
        }
    }
}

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
