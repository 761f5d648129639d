/*
 * Opens the main window, checks its title, minimum size and visibility, and closes it.
 */
#include "app/shell/MainWindowView.h"

#include <gtest/gtest.h>
#include <QApplication>

namespace orvane {

TEST(MainWindowView, OpensAndClosesCleanly) {
    auto* window = new MainWindowView;
    // Closing the window also deletes it, so the test has no delete.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), "Orvane");
    EXPECT_EQ(window->minimumSize(), QSize(960, 600));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->close());
    QApplication::processEvents();
}

} // namespace orvane
