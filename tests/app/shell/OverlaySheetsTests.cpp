#include "app/composer/ComposerView.h"
#include "app/shell/AppModel.h"
#include "app/shell/CommandPaletteView.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainWindowView.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/session/SessionStorage.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// The palette and the composer over the main window of a demo session.
class OverlaySheetsTest : public ::testing::Test {
protected:
    OverlaySheetsTest() {
        LaunchOptions launch;
        launch.demoMode = true;
        auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            "orvane.test.overlaysheets" + QUuid::createUuid().toString(QUuid::Id128)));
        app = std::make_unique<AppModel>(
            launch, AppModel::Parts{settings, std::make_shared<DiskCache>("production", dir.path()),
                                    std::make_shared<InMemorySessionStorage>()});
        app->makeDemoBackend = [] { return ServiceAPI(DemoBackend::create()); };
        window = std::make_unique<MainWindowView>(app.get(), defaultShellParts());
        // The menu bar is made on first use; the application fills it before the window shows.
        window->menuBar()->addMenu("File");
        window->resize(960, 600);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        test::await(app->start());
        EXPECT_TRUE(QTest::qWaitFor([&] { return app->services()->stores() != nullptr; }, 5000));
        QApplication::processEvents();
    }

    template <typename Sheet>
    Sheet* shown() const {
        for (Sheet* sheet : window->findChildren<Sheet*>())
            if (sheet->isVisible())
                return sheet;
        return nullptr;
    }

    // A control of the page that a person had the keyboard on.
    QWidget* focusOnThePage() {
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled() &&
                !qobject_cast<QMenuBar*>(widget)) {
                widget->setFocus(Qt::OtherFocusReason);
                if (QApplication::focusWidget() == widget)
                    return widget;
            }
        }
        ADD_FAILURE() << "nothing on the page takes the keyboard";
        return nullptr;
    }

    // The sheet is drawn in the window, with no title bar or frame of its own, and the window
    // beneath takes neither keys nor clicks while it is up.
    void expectOverlayOfTheWindow(QWidget* sheet) {
        EXPECT_FALSE(sheet->isWindow());
        EXPECT_EQ(sheet->window(), window.get());
        EXPECT_TRUE(window->rect().contains(QRect(sheet->mapTo(window.get(), QPoint()), sheet->size())));
        EXPECT_FALSE(window->menuBar()->isEnabled());
        EXPECT_FALSE(window->centralWidget()->isEnabled());
    }

    // Tab and Shift+Tab go round the sheet's own controls, never to the page beneath.
    void expectTabStaysIn(QWidget* sheet) {
        for (int step = 0; step < 12; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            step % 3 == 2 ? Qt::ShiftModifier : Qt::NoModifier);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus);
            EXPECT_TRUE(sheet->isAncestorOf(focus)) << step << " " << focus->metaObject()->className();
        }
    }

    QTemporaryDir dir;
    std::unique_ptr<AppModel> app;
    std::unique_ptr<MainWindowView> window;
};

} // namespace

TEST_F(OverlaySheetsTest, ThePaletteIsAnOverlayThatEscCloses) {
    QWidget* before = focusOnThePage();
    window->router()->setPaletteShown(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<CommandPaletteView>() != nullptr; }, 2000));
    CommandPaletteView* palette = shown<CommandPaletteView>();
    expectOverlayOfTheWindow(palette);
    EXPECT_EQ(QApplication::focusWidget(), palette->searchField());
    // The arrows and typing work as ever.
    QTest::keyClick(palette->searchField(), Qt::Key_Down);
    EXPECT_EQ(palette->highlighted(), 1);
    QTest::keyClicks(palette->searchField(), "set");
    EXPECT_EQ(window->router()->paletteQuery(), "set");
    expectTabStaysIn(palette);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window->router()->paletteShown());
    EXPECT_FALSE(palette->isVisible());
    EXPECT_TRUE(window->menuBar()->isEnabled());
    EXPECT_TRUE(window->centralWidget()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(OverlaySheetsTest, TheComposerIsAnOverlayAndAsksInTheWindowBeforeDroppingText) {
    QWidget* before = focusOnThePage();
    window->router()->openComposer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<ComposerView>() != nullptr; }, 2000));
    ComposerView* composer = shown<ComposerView>();
    expectOverlayOfTheWindow(composer);
    EXPECT_EQ(QApplication::focusWidget(), composer->titleField());
    expectTabStaysIn(composer);

    composer->titleField()->setFocus();
    QTest::keyClicks(composer->titleField(), "Printer jams");
    // Esc asks in the window: a prompt of its own over the composer, its title whole.
    QString title;
    bool wasWindow = true;
    bool composerUsable = true;
    const auto answer = [&](const char* button) {
        QTimer::singleShot(0, [&, button] {
            auto* prompt = window->findChild<QDialog*>("SheetPrompt");
            if (!prompt || !prompt->isVisible())
                return;
            wasWindow = prompt->isWindow();
            composerUsable = composer->isEnabled();
            auto* heading = prompt->findChild<QLabel*>("SheetPromptTitle");
            if (heading && heading->fontMetrics().horizontalAdvance(heading->text()) <= heading->width())
                title = heading->text();
            QTest::mouseClick(prompt->findChild<QPushButton*>(button), Qt::LeftButton);
        });
    };
    answer("SheetPromptReject");
    QTest::keyClick(composer->titleField(), Qt::Key_Escape);
    EXPECT_EQ(title, "Discard your changes?");
    EXPECT_FALSE(wasWindow);
    EXPECT_FALSE(composerUsable);
    EXPECT_TRUE(composer->isVisible()); // "Keep editing"
    EXPECT_TRUE(composer->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), composer->titleField());
    EXPECT_EQ(composer->titleField()->text(), "Printer jams");

    answer("SheetPromptAccept");
    QTest::keyClick(composer->titleField(), Qt::Key_Escape);
    EXPECT_FALSE(window->router()->composerShown());
    EXPECT_TRUE(window->centralWidget()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), before);
}

} // namespace orvane::ORVANE_TEST_FILE
