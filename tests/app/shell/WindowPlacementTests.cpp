#include "app/shell/MainWindowView.h"
#include "app/shell/ToastCenter.h"

#include <gtest/gtest.h>
#include <QTest>
#include <QTextEdit>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;

TEST(WindowPlacement, TheFirstWindowFitsTheScreensFreeAreaAndIsCentredInIt) {
    struct Case {
        QRect available;
        QRect expected;
    };
    for (const Case& c : {
             Case{{0, 0, 1920, 1050}, {220, 75, 1480, 900}},
             Case{{0, 32, 1280, 768}, {0, 32, 1280, 768}}, // a 1280×800 screen under a top bar
             Case{{1920, 0, 1366, 740}, {1920, 0, 1366, 740}},
             Case{{0, 0, 1600, 1200}, {60, 150, 1480, 900}},
         }) {
        EXPECT_EQ(MainWindowView::initialGeometry(c.available), c.expected);
    }
    EXPECT_EQ(MainWindowView::initialGeometry(QRect()).size(), MainWindowView::preferredSize);

    // With the window manager's title bar and borders, the framed window fits the free area.
    struct Framed {
        QRect available;
        QMargins frame;
        QRect expected;
    };
    for (const Framed& c : {
             Framed{{0, 32, 1280, 768}, {0, 37, 0, 0}, {0, 69, 1280, 731}},
             Framed{{0, 0, 1920, 1050}, {1, 30, 1, 1}, {220, 89, 1480, 900}},
             Framed{{0, 0, 1366, 740}, {2, 28, 2, 2}, {2, 28, 1362, 710}},
         }) {
        const QRect inside = MainWindowView::initialGeometry(c.available, c.frame);
        EXPECT_EQ(inside, c.expected);
        EXPECT_TRUE(c.available.contains(inside.marginsAdded(c.frame)));
    }
}

TEST(ToastPlacement, ToastsGoWhereTheyCoverNoControl) {
    const QRect area(0, 0, 1200, 800);
    const QSize toast(360, 60);
    const QRect toolbarButton(1150, 10, 30, 30);
    const QRect bottomBarCancel(1050, 750, 100, 30);
    const QRect bottomBarMiddle(500, 750, 200, 30);
    struct Case {
        QList<QRect> controls;
        QPoint expected;
    };
    for (const Case& c : {
             Case{{}, {820, 720}},                                                // bottom right by default
             Case{{toolbarButton}, {820, 720}},                                   // never over the toolbar
             Case{{bottomBarCancel}, {820, 20}},                                  // the top right, then
             Case{{bottomBarCancel, toolbarButton}, {420, 720}},                  // then the bottom middle
             Case{{bottomBarCancel, toolbarButton, bottomBarMiddle}, {820, 720}}, // fewest covered
         }) {
        EXPECT_EQ(ToastHost::position(area, toast, c.controls, 20), c.expected);
    }
}

// A comment box with its hint and button is kept clear, and a page that changes under a toast
// moves it off what now lies beneath.
TEST(ToastPlacement, TheToastsKeepClearOfTheCommentBoxAsThePageChanges) {
    ToastCenter center;
    QWidget window;
    window.resize(960, 600);
    auto* comment = new QWidget(&window);
    comment->setProperty(ToastHost::keepClearProperty, true);
    comment->setGeometry(400, 440, 540, 140);
    auto* host = new ToastHost(&center, &window);
    window.show();
    const auto toastRect = [&] { return host->geometry(); };

    center.show(OrvaneTone::ok, u"Comment posted"_s);
    QCoreApplication::processEvents();
    ASSERT_TRUE(host->isVisible());
    EXPECT_FALSE(toastRect().intersects(comment->geometry())) << "not over the comment box";
    const QRect first = toastRect();

    // Another page: a text being written now lies where the toast is.
    comment->hide();
    auto* field = new QTextEdit(&window);
    field->setGeometry(first.adjusted(-10, -10, 10, 10));
    field->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toastRect().intersects(field->geometry()); },
                                ToastHost::replaceIntervalMs * 4));
}

} // namespace orvane::ORVANE_TEST_FILE
