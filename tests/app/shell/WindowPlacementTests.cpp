#include "app/shell/AppModel.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainWindowView.h"
#include "app/shell/ToastCenter.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/session/SessionStorage.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QUuid>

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

TEST(ToastPlacement, ToastsStayAtTheBottomRightAboveWhatIsKeptClear) {
    const QRect area(0, 0, 1200, 800);
    const QSize toast(360, 60);
    const QRect commentBox(700, 600, 480, 180);
    const QRect hintAbove(900, 520, 280, 60);
    const QRect leftBox(20, 600, 300, 180);
    const QRect tallBox(700, 40, 480, 740);
    struct Case {
        QList<QRect> keptClear;
        QPoint expected;
    };
    for (const Case& c : {
             Case{{}, {820, 720}},                      // bottom right
             Case{{leftBox}, {820, 720}},               // what is elsewhere does not move it
             Case{{commentBox}, {820, 520}},            // above the box, still at the right
             Case{{commentBox, hintAbove}, {820, 440}}, // above both
             Case{{tallBox}, {820, 720}},               // no room above: the corner after all
         }) {
        EXPECT_EQ(ToastHost::position(area, toast, c.keptClear, 20), c.expected);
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

namespace orvane::ORVANE_TEST_FILE {

// The same toast comes up in the same place whatever page is beneath (Focus with its lists of
// rows, Issues, Inbox) and at every window size: the bottom right of the window's content.
TEST(ToastPlacement, AToastComesUpInOnePlaceOnEveryPage) {
    QTemporaryDir dir;
    LaunchOptions launch;
    launch.demoMode = true;
    auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
        "orvane.test.toastplace" + QUuid::createUuid().toString(QUuid::Id128)));
    AppModel app(launch, AppModel::Parts{settings, std::make_shared<DiskCache>("production", dir.path()),
                                         std::make_shared<InMemorySessionStorage>()});
    app.makeDemoBackend = [] { return ServiceAPI(DemoBackend::create()); };
    // Inside a frame, so that it may be larger than the test's screen.
    QWidget frame;
    frame.resize(400, 300);
    MainWindowView window(&app, defaultShellParts(), &frame);
    window.setWindowFlags(Qt::Widget);
    window.setMinimumSize(0, 0);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    test::await(app.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.services()->stores() != nullptr; }, 5000));
    auto* host = window.findChild<ToastHost*>();
    ASSERT_TRUE(host);
    for (const QSize size : {QSize(960, 600), QSize(1280, 800), QSize(1800, 1100)}) {
        window.setGeometry(QRect(QPoint(0, 0), size));
        for (const SidebarItem::Kind section :
             {SidebarItem::Kind::work, SidebarItem::Kind::issues, SidebarItem::Kind::inbox}) {
            window.router()->select(SidebarItem::of(section));
            // quiet: time for what must not happen
            QTest::qWait(150); // the page's lists arrive
            const QUuid id = app.toasts()->show(OrvaneTone::ok, u"Created AB-20"_s, std::nullopt,
                                                ViewAction{u"Open"_s, [] {}});
            ASSERT_TRUE(QTest::qWaitFor([&] { return host->isVisible(); }, 5000));
            const QRect area = host->parentWidget()->rect();
            EXPECT_EQ(host->geometry().right(), area.right() - 20) << size.width() << " " << int(section);
            EXPECT_EQ(host->geometry().bottom(), area.bottom() - 20) << size.width() << " " << int(section);
            app.toasts()->dismiss(id);
        }
    }
}

} // namespace orvane::ORVANE_TEST_FILE
