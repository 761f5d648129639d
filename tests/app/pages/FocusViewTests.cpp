#include "app/pages/FocusView.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/MainWindowView.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/demo/DemoData.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/app/shell/ShellFixture.h"

#include <gtest/gtest.h>
#include <QTest>

namespace orvane {

namespace {

class FocusViewTest : public ::testing::Test, public test::ShellFixture {};

} // namespace

TEST(FocusViewLayout, ColumnsAndArrangementFollowTheAreaWidth) {
    struct Case {
        double width;
        int columns;
        bool wide;
    };
    for (const Case& c : {Case{0, 1, false}, Case{856, 1, false}, Case{857, 3, false}, Case{1087, 3, false},
                          Case{1088, 3, true}, Case{2000, 3, true}}) {
        EXPECT_EQ(FocusView::continueColumns(c.width), c.columns) << c.width;
        EXPECT_EQ(FocusView::isWide(c.width), c.wide) << c.width;
    }
    EXPECT_DOUBLE_EQ(FocusView::inboxWidth(1088), 300);
    EXPECT_DOUBLE_EQ(FocusView::inboxWidth(1236), 344.4);
    EXPECT_DOUBLE_EQ(FocusView::inboxWidth(3000), 344.4);
}

TEST_F(FocusViewTest, TheWorkSectionShowsTheDemoRecordsAndTheKeysWalkThem) {
    // The demo's issues are assigned to its own person.
    SessionUser me = person();
    me.id = DemoData::currentUserID;
    signIn({workspace("w1", "Alder")}, "w1", test::directory("w1"), me);
    MainWindowView window(app.get(), defaultShellParts());
    window.resize(1200, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.findChild<FocusView*>() != nullptr; }, 5000));
    auto* page = window.findChild<FocusView*>();
    auto stores = app->services()->stores();
    ASSERT_TRUE(stores);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->shownTitles().isEmpty(); }, 5000));
    EXPECT_TRUE(page->shownTitles().contains(stores->work()->recentlyTouched().value(0).issue.title));

    const QList<FocusView::Item> order = page->focusOrder();
    ASSERT_FALSE(order.isEmpty());
    EXPECT_FALSE(page->openFocused()); // nothing focused: Return passes on
    page->step(-1);
    EXPECT_EQ(page->focusedItem(), order.first());
    page->step(-1);
    EXPECT_EQ(page->focusedItem(), order.first());
    for (qsizetype i = 0; i < order.size() + 2; ++i)
        page->step(1);
    EXPECT_EQ(page->focusedItem(), order.last());
    EXPECT_TRUE(page->openFocused());
    ASSERT_EQ(window.router()->path().size(), 1);
}

} // namespace orvane
