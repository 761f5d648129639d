#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "design/page/WrapLayout.h"

namespace orvane::ORVANE_TEST_FILE {

namespace {

// A widget of a fixed preferred size.
class Box : public QWidget {
public:
    Box(int width, int height, int least = -1)
        : hint_(width, height)
        , least_(least < 0 ? width : least, height) {}
    QSize sizeHint() const override { return hint_; }
    QSize minimumSizeHint() const override { return least_; }

private:
    QSize hint_;
    QSize least_;
};

} // namespace

TEST(WrapLayout, ItemsWrapOntoNewLinesSpacingApart) {
    QWidget host;
    auto* layout = new WrapLayout(10, &host);
    QList<Box*> boxes;
    for (int width : {100, 80, 120, 60}) {
        boxes.append(new Box(width, 20));
        layout->addWidget(boxes.last());
    }
    EXPECT_EQ(layout->sizeHint(), QSize(100 + 80 + 120 + 60 + 30, 20));
    EXPECT_EQ(layout->lines(400), (QList<int>{0, 0, 0, 0}));
    EXPECT_EQ(layout->lines(300), (QList<int>{0, 0, 1, 1}));
    EXPECT_EQ(layout->lines(110), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(layout->heightForWidth(400), 20);
    EXPECT_EQ(layout->heightForWidth(300), 50);
    EXPECT_EQ(layout->heightForWidth(110), 4 * 20 + 3 * 10);

    layout->setGeometry(QRect(0, 0, 300, 50));
    EXPECT_EQ(boxes[0]->geometry(), QRect(0, 0, 100, 20));
    EXPECT_EQ(boxes[1]->geometry(), QRect(110, 0, 80, 20));
    EXPECT_EQ(boxes[2]->geometry(), QRect(0, 30, 120, 20));
    EXPECT_EQ(boxes[3]->geometry(), QRect(130, 30, 60, 20));

    // A shorter item sits in the middle of its line.
    auto* tall = new Box(40, 30);
    layout->addWidget(tall);
    layout->setGeometry(QRect(0, 0, 300, 100));
    EXPECT_EQ(tall->geometry(), QRect(200, 30, 40, 30));
    EXPECT_EQ(boxes[2]->geometry(), QRect(0, 35, 120, 20));
    EXPECT_EQ(layout->heightForWidth(300), 20 + 10 + 30);
    delete tall;

    // An item wider than the line is narrowed to it; hidden items take no place.
    layout->setGeometry(QRect(0, 0, 90, 200));
    EXPECT_EQ(boxes[0]->geometry().width(), 90);
    boxes[1]->hide();
    EXPECT_EQ(layout->lines(250), (QList<int>{0, -1, 0, 1}));
}

// A line of text that elides stays beside what comes before it, narrowed to the rest of the line,
// as long as its least width fits there; otherwise it wraps as any item does.
TEST(WrapLayout, AnItemThatNarrowsStaysOnItsLineWhileItsLeastWidthFits) {
    QWidget host;
    auto* layout = new WrapLayout(10, &host);
    layout->setNarrowsToFit(true);
    auto* status = new Box(100, 20);
    auto* line = new Box(200, 20, 60);
    layout->addWidget(status);
    layout->addWidget(line);
    const struct {
        int width;
        QList<int> lines;
        QRect line;
    } cases[] = {
        {400, {0, 0}, QRect(110, 0, 200, 20)},
        {250, {0, 0}, QRect(110, 0, 140, 20)},
        {170, {0, 0}, QRect(110, 0, 60, 20)},
        {160, {0, 1}, QRect(0, 30, 160, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(layout->lines(c.width), c.lines);
        layout->setGeometry(QRect(0, 0, c.width, 50));
        EXPECT_EQ(line->geometry(), c.line);
        EXPECT_EQ(status->geometry(), QRect(0, 0, 100, 20));
    }
    // Without it the same line wraps as soon as it is wider than the rest.
    layout->setNarrowsToFit(false);
    EXPECT_EQ(layout->lines(250), (QList<int>{0, 1}));
}

} // namespace orvane::ORVANE_TEST_FILE
