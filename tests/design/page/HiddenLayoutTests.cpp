#include <gtest/gtest.h>

#include <QResizeEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "design/page/HiddenLayout.h"

namespace orvane::ORVANE_TEST_FILE {

namespace {

// Remembers the width of its first resize.
class Page : public QWidget {
public:
    using QWidget::QWidget;
    int firstWidth = -1;

protected:
    void resizeEvent(QResizeEvent* event) override {
        if (firstWidth < 0)
            firstWidth = event->size().width();
        QWidget::resizeEvent(event);
    }
};

} // namespace

// A page just put in a shown window's layout is shown and laid out at once, at the width it
// will have; one hidden on purpose, or not yet in its parent's layout, is left as it is.
TEST(ShowWithItsWindow, ShowsAPageItsLayoutWouldShowAndLeavesTheRest) {
    enum class Case { inLayout, insideAHolder, hiddenOnPurpose, notInLayout };
    for (const Case c : {Case::inLayout, Case::insideAHolder, Case::hiddenOnPurpose, Case::notInLayout}) {
        SCOPED_TRACE(int(c));
        QWidget window;
        window.resize(500, 300);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QWidget* holder = c == Case::insideAHolder ? new QWidget(&window) : nullptr;
        if (holder)
            (void)new QVBoxLayout(holder);
        auto* page = new Page(holder ? holder : &window);
        if (c != Case::notInLayout)
            (holder ? holder->layout() : layout)->addWidget(page);
        if (holder)
            layout->addWidget(holder);
        if (c == Case::hiddenOnPurpose)
            page->hide();
        const bool shown = showWithItsWindow(page);
        const bool expected = c == Case::inLayout || c == Case::insideAHolder;
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(page->isVisible(), expected);
        if (expected) {
            EXPECT_EQ(page->firstWidth, holder ? 500 - 2 * holder->layout()->contentsMargins().left() : 500);
        }
    }
}

} // namespace orvane::ORVANE_TEST_FILE
