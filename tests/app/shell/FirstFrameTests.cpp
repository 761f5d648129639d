#include "app/shell/AppModel.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/FirstPaintWatch.h"
#include "app/shell/MainWindowView.h"
#include "app/shell/SidebarRow.h"
#include "design/views/KeptPicture.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/platform/AfterFirstPaint.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// The badge each sidebar row showed when it was first painted.
class FirstPaintedBadges : public QObject {
public:
    explicit FirstPaintedBadges(QWidget* window)
        : m_window(window) {
        qApp->installEventFilter(this);
    }
    ~FirstPaintedBadges() override { qApp->removeEventFilter(this); }

    QMap<QString, QString> badges;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (auto* row = qobject_cast<SidebarRow*>(watched); row && row->window() == m_window) {
                if (!badges.contains(row->text()))
                    badges.insert(row->text(), row->badgeText());
            }
        }
        return false;
    }

private:
    QWidget* m_window;
};

// Whether each of some widgets has been painted, once the paint that reached the last is over.
class PaintsSeen : public QObject {
public:
    explicit PaintsSeen(const QList<QPointer<QWidget>>& widgets) {
        for (const QPointer<QWidget>& widget : widgets) {
            m_waiting.insert(widget.data());
            widget->installEventFilter(this);
        }
    }

    bool all() const { return m_waiting.isEmpty() && m_paintOver; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_waiting.remove(watched) && m_waiting.isEmpty())
            QTimer::singleShot(0, this, [this] { m_paintOver = true; });
        return false;
    }

private:
    QSet<QObject*> m_waiting;
    bool m_paintOver = false;
};

// The application in demo mode as the program makes it, its deferred work held, before it starts.
struct DemoApp {
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
        "orvane.test.firstframe" + QUuid::createUuid().toString(QUuid::Id128)));
    AppModel app{demoLaunch(),
                 AppModel::Parts{settings, std::make_shared<DiskCache>("production", dir.path()),
                                 std::make_shared<InMemorySessionStorage>()}};

    DemoApp() {
        app.makeDemoBackend = [] { return ServiceAPI(DemoBackend::create()); };
    }

    static LaunchOptions demoLaunch() {
        AfterFirstPaint::hold();
        LaunchOptions launch;
        launch.demoMode = true;
        return launch;
    }
};

} // namespace

// The application starts as the program starts it (deferred work held, the window shown once
// its screen is ready): the first picture of the sidebar already holds the Inbox and Actions
// counts, none of them painted a frame later.
TEST(FirstFrame, TheSidebarsFirstPictureHoldsEveryCount) {
    DemoApp demo;
    AppModel& app = demo.app;
    MainWindowView window(&app, defaultShellParts());
    FirstPaintWatch watch(&window);
    window.resize(1280, 800);
    FirstPaintedBadges painted(&window);
    QSignalSpy bound(app.services(), &AppServices::bindingFinished);
    watch.showWhenReady(60'000);
    (void)app.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted.badges.contains("Actions"); }, 10'000));
    ASSERT_TRUE(QTest::qWaitFor([] { return !AfterFirstPaint::holding(); }, 10'000));
    const auto stores = app.services()->stores();
    ASSERT_TRUE(stores);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stores->actions()->load().hasData; }, 10'000));
    ASSERT_GT(stores->actions()->badgeCount(), 0);
    ASSERT_GT(stores->inbox()->badgeCount(), 0);
    EXPECT_EQ(painted.badges.value("Actions"), QString::number(stores->actions()->badgeCount()));
    EXPECT_EQ(painted.badges.value("Inbox"), QString::number(stores->inbox()->badgeCount()));
    // The workspace's first restoring ends too, and what joined it resumes (a queued call), so
    // nothing of it is left waiting when the application goes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bound.isEmpty(); }, 10'000));
    QCoreApplication::processEvents();
}

// The window's picture memory is made and written before the window is shown; what reaches the
// screen is the window's own picture all the same, also when the window changed size in between.
TEST(FirstFrame, TheFirstPictureIsTheWindowsOwnWhateverWasMadeAhead) {
    for (const bool resizedBeforeShown : {false, true}) {
        SCOPED_TRACE(resizedBeforeShown ? "resized before shown" : "same size");
        DemoApp demo;
        AppModel& app = demo.app;
        MainWindowView window(&app, defaultShellParts());
        window.resize(1100, 700);
        FirstPaintWatch watch(&window);
        QSignalSpy bound(app.services(), &AppServices::bindingFinished);
        watch.showWhenReady(60'000);
        ASSERT_NE(window.backingStore(), nullptr);
        EXPECT_EQ(window.backingStore()->size(), QSize(1100, 700));
        if (resizedBeforeShown)
            window.resize(1000, 650);
        (void)app.start();
        ASSERT_TRUE(QTest::qWaitFor([] { return !AfterFirstPaint::holding(); }, 10'000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !bound.isEmpty(); }, 10'000));
        QCoreApplication::processEvents();
        // Looked at once the window has nothing left to repaint (the sidebar's counts may still
        // come in after the hold ends).
        const auto sameAsItsOwn = [&window] {
            auto* shown = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
            const QImage own = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            return shown && shown->convertToFormat(QImage::Format_RGB32) == own;
        };
        EXPECT_TRUE(QTest::qWaitFor(sameAsItsOwn, 10'000));
    }
}

// What the cards and rows draw while the window is being mapped is what the window's first paint
// takes: two starts, each with no picture kept yet, draw as many pictures to their first paint with
// the pieces drawn ahead as without. A piece drawn on another kind of picture, ratio, placement or
// text direction than the paint's would be drawn twice.
TEST(FirstFrame, PiecesDrawnAheadAreTheOnesItsFirstPaintTakes) {
    // The pictures drawn by the window's first paint, and ahead of it when asked.
    const auto start = [](bool drawAhead, int* drawnAhead) {
        forgetKeptPictures();
        DemoApp demo;
        MainWindowView window(&demo.app, defaultShellParts());
        window.resize(1100, 700);
        QSignalSpy bound(demo.app.services(), &AppServices::bindingFinished);
        (void)window.winId();
        QBackingStore* store = window.backingStore();
        store->resize(window.size());
        store->beginPaint(QRect(QPoint(), window.size()));
        const QImage::Format format = static_cast<QImage*>(store->paintDevice())->format();
        store->endPaint();
        (void)demo.app.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return FirstPaintWatch::readyToShow(window); }, 10'000));
        // Shown, the window is laid out; off screen it is exposed at once, so it is kept from
        // painting until its pieces are drawn, as it waits to be mapped on a desktop.
        window.setUpdatesEnabled(false);
        window.show();
        // The pieces are drawn from the event loop, after what showing the window posted.
        QCoreApplication::processEvents();
        const QList<QPointer<QWidget>> pieces = FirstPaintWatch::piecesToDrawAhead(window);
        EXPECT_GE(pieces.size(), 3); // the continue cards at least
        if (pieces.isEmpty())
            return -1;
        if (drawAhead) {
            const int before = keptPicturesDrawn();
            for (const QPointer<QWidget>& piece : pieces)
                FirstPaintWatch::drawAhead(*piece, format);
            *drawnAhead = keptPicturesDrawn() - before;
        }
        const int before = keptPicturesDrawn();
        // The window is painted in one pass, the first card with the rest.
        PaintsSeen seen({pieces.first()});
        window.setUpdatesEnabled(true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen.all(); }, 10'000));
        const int drawn = keptPicturesDrawn() - before;
        AfterFirstPaint::release();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !bound.isEmpty(); }, 10'000));
        QCoreApplication::processEvents();
        return drawn;
    };
    int drawnAhead = 0;
    const int withoutAhead = start(false, nullptr);
    const int withAhead = start(true, &drawnAhead);
    EXPECT_GT(drawnAhead, 0);
    EXPECT_EQ(withAhead + drawnAhead, withoutAhead);
}

} // namespace orvane::ORVANE_TEST_FILE
