#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "design/views/PullDownButton.h"

namespace orvane::ORVANE_TEST_FILE {

TEST(PullDownButton, SymbolTextAndChevronEachKeepTheirRoom) {
    PullDownButton button("All priorities");
    button.setSymbol("line.3.horizontal.decrease");
    button.setMenu(new QMenu(&button));
    button.resize(button.sizeHint());
    const QRect symbol = button.symbolRect();
    const QRect text = button.textRect();
    const QRect chevron = button.chevronRect();
    EXPECT_GE(symbol.left(), 8) << "the symbol touches the border";
    EXPECT_GT(text.left(), symbol.right());
    EXPECT_GT(chevron.left(), text.right()) << "the chevron sits after the text, not under it";
    EXPECT_LE(chevron.right(), button.width() - 8);
    EXPECT_EQ(chevron.center().y(), text.center().y());
    EXPECT_GE(text.width(), std::ceil(QFontMetricsF(button.font()).horizontalAdvance(button.text())))
        << "the text is cut at its own size";
    // A longer text asks for more room.
    const int before = button.sizeHint().width();
    button.setText("No priority and more");
    EXPECT_GT(button.sizeHint().width(), before);
}

} // namespace orvane::ORVANE_TEST_FILE
