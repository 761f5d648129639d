#include "app/composer/ComposerView.h"
#include "app/issues/IssueDetailView.h"
#include "app/shell/AppCommands.h"
#include "app/shell/AppModel.h"
#include "app/shell/CommandPaletteView.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainWindowView.h"
#include "design/page/SheetOverlay.h"
#include "design/theme/FocusRing.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/session/SessionStorage.h"
#include "kit/stores/ActionsStore.h"
#include "kit/stores/IssueDetailStore.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/kit/stores/IssueStoresFixture.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <functional>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// The demo service, whose single-issue reads wait while `detailReads` holds, as a slow
// service's would.
class LateDetailDemo : public DemoBackend {
public:
    test::IssueGate detailReads;

    QCoro::Task<IssueDetail> fetchIssue(QString issueId, CancellationToken cancel) override {
        co_await detailReads.pass();
        IssueDetail detail = co_await DemoBackend::fetchIssue(std::move(issueId), cancel);
        co_return detail;
    }
};

// The palette and the composer over the main window of a demo session.
class OverlaySheetsTest : public ::testing::Test, public test::DemoWindowFixture {
protected:
    OverlaySheetsTest() {
        app->makeDemoBackend = [this] {
            demo = std::make_shared<LateDetailDemo>();
            return ServiceAPI(demo);
        };
        makeWindow();
        // The application's menus and their keys, as main() gives them to the window.
        commands = std::make_unique<AppCommands>(app.get());
        commands->focusedRouter = [this] { return window->router(); };
        commands->quit = [this] { ++quits; };
        commands->populate(window->menuBar());
        openWindow(QSize(960, 600), true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return commands->action("Quit") != nullptr; }, 5000));
        QApplication::processEvents();
    }

    // A key pressed where the keyboard is: on the focused control, else on the active window.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), key, modifiers);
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

    ~OverlaySheetsTest() override {
        if (demo) {
            demo->detailReads.hold = false;
            demo->detailReads.releaseAll();
        }
    }

    std::shared_ptr<LateDetailDemo> demo;
    std::unique_ptr<AppCommands> commands;
    int quits = 0;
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

// Ctrl+K, a query, Return, and again: the palette opens with the last query selected, so the
// second query replaces it rather than being added to it. The second time it is the palette
// kept from the first.
TEST_F(OverlaySheetsTest, ThePaletteOpensWithItsLastQuerySelectedSoTypingReplacesIt) {
    QPointer<CommandPaletteView> first;
    for (const QString& identifier : {QStringLiteral("AB-2"), QStringLiteral("AB-1")}) {
        SCOPED_TRACE(identifier.toStdString());
        // The last palette has closed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown<CommandPaletteView>() == nullptr; }, 2000));
        press(Qt::Key_K, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown<CommandPaletteView>() != nullptr; }, 2000));
        CommandPaletteView* palette = shown<CommandPaletteView>();
        if (first) {
            EXPECT_EQ(palette, first.data());
            EXPECT_EQ(palette->searchField()->selectedText(), "AB-2");
        }
        first = palette;
        ASSERT_EQ(QApplication::focusWidget(), palette->searchField());
        QTest::keyClicks(palette->searchField(), identifier);
        EXPECT_EQ(palette->searchField()->text(), identifier);
        // The search waits for a pause in the typing, then asks the service.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !palette->results().isEmpty() && !app->services()->stores()->search()->isSearching();
            },
            5000));
        press(Qt::Key_Return);
        ASSERT_FALSE(window->router()->path().isEmpty());
        EXPECT_EQ(window->router()->path().last(),
                  ContentSelection::of(ContentSelection::Kind::issue, "issue-" + identifier.toLower()));
    }
}

// Return and Enter press the focused button of a question asked over a sheet, as Space does:
// on "Discard" the composer closes, on "Keep editing" it stays.
TEST_F(OverlaySheetsTest, ReturnOnAFocusedButtonOfAQuestionPressesThatButton) {
    const struct {
        const char* name;
        bool onDiscard; // Tab moves the keyboard from "Keep editing" to "Discard"
        Qt::Key key;
        bool closes;
    } cases[] = {{"Return on Keep editing", false, Qt::Key_Return, false},
                 {"Return on Discard", true, Qt::Key_Return, true},
                 {"Enter on Discard", true, Qt::Key_Enter, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!shown<ComposerView>()) {
            window->router()->openComposer();
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown<ComposerView>() != nullptr; }, 2000));
            QTest::keyClicks(shown<ComposerView>()->titleField(), "Printer jams");
        }
        ComposerView* composer = shown<ComposerView>();
        QString pressed;
        QTimer::singleShot(0, [&] {
            auto* prompt = window->findChild<QDialog*>("SheetPrompt");
            if (!prompt || !prompt->isVisible())
                return;
            if (c.onDiscard)
                press(Qt::Key_Tab);
            if (QApplication::focusWidget())
                pressed = QApplication::focusWidget()->objectName();
            press(c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            // A key that pressed nothing leaves the question up: it is turned down here.
            if (prompt->isVisible()) {
                pressed += " (left up)";
                prompt->reject();
            }
        });
        press(Qt::Key_Escape);
        EXPECT_EQ(pressed, c.onDiscard ? "SheetPromptAccept" : "SheetPromptReject");
        EXPECT_EQ(window->router()->composerShown(), !c.closes);
        EXPECT_EQ(composer->isVisible(), !c.closes);
    }
}

// Ctrl+Q quits while the composer or the palette is up, as it does over the page.
TEST_F(OverlaySheetsTest, CtrlQQuitsWhateverSheetIsUp) {
    const struct {
        const char* name;
        std::function<void()> open;
    } cases[] = {{"the page", [] {}},
                 {"the composer", [this] { window->router()->openComposer(); }},
                 {"the palette", [this] { window->router()->setPaletteShown(true); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        focusOnThePage();
        c.open();
        QApplication::processEvents();
        const int before = quits;
        press(Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(quits, before + 1);
        window->router()->setComposerShown(false);
        window->router()->setPaletteShown(false);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !shown<ComposerView>() && !shown<CommandPaletteView>(); }, 2000));
    }
}

// The keyboard lands on a control, never on the box around the sidebar or the page: with the
// first Tabs on Focus, and with the first Tab once the palette has opened a result (which leaves
// the keyboard with the window, unringed, as no key moved it).
TEST_F(OverlaySheetsTest, TheKeyboardLandsOnAControlNotOnTheSidebarOrThePage) {
    FocusRing& ring = FocusRing::install();
    // A ringed control, not a box holding them.
    const auto expectRingedControl = [&] {
        // A Tab pressed before the opened issue's answer is kept until its controls come.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return ring.target() && ring.target() == QApplication::focusWidget(); }, 5000));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_EQ(focus->window(), window.get());
        EXPECT_EQ(ring.target(), focus);
        for (QWidget* inside : focus->findChildren<QWidget*>())
            EXPECT_FALSE((inside->focusPolicy() & Qt::TabFocus) && inside->isVisible())
                << focus->metaObject()->className() << " holds " << inside->metaObject()->className();
    };
    for (int tab = 1; tab <= 2; ++tab) {
        SCOPED_TRACE(tab);
        press(Qt::Key_Tab);
        expectRingedControl();
    }

    press(Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<CommandPaletteView>() != nullptr; }, 2000));
    CommandPaletteView* palette = shown<CommandPaletteView>();
    QTest::keyClicks(palette->searchField(), "AB-1");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !palette->results().isEmpty() && !app->services()->stores()->search()->isSearching(); },
        5000));
    press(Qt::Key_Return);
    ASSERT_EQ(window->router()->path().last(),
              ContentSelection::of(ContentSelection::Kind::issue, "issue-ab-1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<CommandPaletteView>() == nullptr; }, 2000));
    EXPECT_EQ(QApplication::activeWindow(), window.get());
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->window(), window.get());
    EXPECT_EQ(ring.target(), nullptr);
    press(Qt::Key_Tab);
    expectRingedControl();
}

// A Tab pressed while an issue's page waits for its answer, with nothing on it yet to take the
// keyboard, is not lost: once the answer comes, the keyboard is on the page's first control.
TEST_F(OverlaySheetsTest, ATabBeforeTheIssueArrivesLandsOnItsFirstControl) {
    FocusRing& ring = FocusRing::install();
    demo->detailReads.hold = true;
    window->router()->push(ContentSelection::of(ContentSelection::Kind::issue, "issue-ab-1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return demo->detailReads.parked() == 1; }, 5000));
    auto* page = window->findChild<IssueDetailView*>();
    ASSERT_TRUE(page);
    ASSERT_FALSE(page->store()->detail());
    press(Qt::Key_Tab);

    demo->detailReads.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->store()->detail().has_value(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }, 2000));
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus->window(), window.get());
    EXPECT_TRUE(focus->isVisible());
    EXPECT_EQ(ring.target(), focus) << focus->metaObject()->className();
    // The keyboard goes on from there, and a Tab that lands stays where it landed.
    press(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), focus);
    focus = QApplication::focusWidget();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), focus);
}

// Every sheet a page opens comes up inside the 960 × 600 window over its dimmed backdrop, whole
// (the window less a margin) and with none of its controls squeezed; Esc puts it away and the
// page is usable again.
TEST_F(OverlaySheetsTest, EverySheetOfAPageOpensInTheWindowAndFitsIt) {
    const auto clickButton = [this](const QString& text) {
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->text() == text && button->isVisible() && button->isEnabled()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
        return false;
    };
    // The action pane's sheets are in its More menu and its own buttons.
    const auto triggerAction = [this](const QString& text) {
        for (QAction* action : window->findChildren<QAction*>()) {
            if (action->text() == text && action->isEnabled()) {
                action->trigger();
                return true;
            }
        }
        return false;
    };
    // A follow-up's pane, as a click on its row opens it.
    const auto followUpPane = [this]() -> bool {
        for (const ActionSection& section : app->services()->stores()->actions()->sections())
            for (const WaitingItem& item : section.items)
                if (item.isFollowUp() && !ActionsStore::webOnlyAction(item)) {
                    const auto selection = ContentSelection::of(ContentSelection::Kind::action, item.key);
                    if (window->router()->path().isEmpty() || !(window->router()->path().last() == selection))
                        window->router()->push(selection);
                    return true;
                }
        return false;
    };
    const struct {
        const char* name;
        SidebarItem::Kind section;
        std::function<bool()> open;
    } cases[] = {
        {"New note", SidebarItem::Kind::notes, [&] { return clickButton("New note"); }},
        {"New follow-up", SidebarItem::Kind::actions, [&] { return clickButton("New follow-up"); }},
        {"New cycle", SidebarItem::Kind::cycles, [&] { return clickButton("New cycle"); }},
        {"New initiative", SidebarItem::Kind::initiatives, [&] { return clickButton("New initiative"); }},
        {"New company", SidebarItem::Kind::companies, [&] { return clickButton("New company"); }},
        {"New contact", SidebarItem::Kind::contacts, [&] { return clickButton("New contact"); }},
        {"New deal", SidebarItem::Kind::pipeline, [&] { return clickButton("New deal"); }},
        {"Snooze until", SidebarItem::Kind::actions,
         [&] { return followUpPane() && triggerAction("Snooze…"); }},
        {"Reschedule follow-up", SidebarItem::Kind::actions,
         [&] { return followUpPane() && clickButton("Reschedule…"); }},
    };
    const auto shownSheet = [this]() -> QDialog* {
        for (QDialog* dialog : window->findChildren<QDialog*>())
            if (dialog->isVisible())
                return dialog;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->router()->select(SidebarItem::of(c.section));
        // The page has loaded what its buttons need (the action pane its first item).
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.open(); }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownSheet() != nullptr; }, 2000));
        QDialog* sheet = shownSheet();
        expectOverlayOfTheWindow(sheet);
        const QRect inWindow(sheet->mapTo(window.get(), QPoint()), sheet->size());
        EXPECT_TRUE(window->rect().marginsRemoved(QMargins(12, 12, 12, 12)).contains(inWindow))
            << inWindow.width() << "×" << inWindow.height();
        EXPECT_GE(sheet->height(), sheet->minimumSizeHint().height());
        EXPECT_GE(sheet->width(), sheet->minimumSizeHint().width());
        ASSERT_TRUE(SheetOverlay::of(sheet));
        EXPECT_TRUE(SheetOverlay::of(sheet)->isVisible());
        QPointer<QDialog> gone(sheet);
        press(Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !gone || !gone->isVisible(); }, 2000));
        EXPECT_TRUE(window->centralWidget()->isEnabled());
        EXPECT_TRUE(window->menuBar()->isEnabled());
    }
}

} // namespace orvane::ORVANE_TEST_FILE
