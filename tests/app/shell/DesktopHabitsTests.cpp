/*
 * Checks keyboard and window habits on real widgets: what Return and Enter press, where the focus
 * goes after a section switch, and where a window comes back. The key tests open the fixture's
 * window, pick a page through the router, wait until the expected widget has the focus and then
 * send the key. The reopening test makes its own windows, one after another on the same app, and
 * the placement rule is also checked as plain arithmetic without a window. Much of the interface
 * settles through the event loop, so state is polled with a time limit.
 */
#include "agent/service/AgentResponderStore.h"
#include "app/agent/LocalAgentModel.h"
#include "app/agent/LocalAgentSettingsView.h"
#include "app/notes/NoteComposerSheet.h"
#include "app/pages/FocusView.h"
#include "app/pipeline/PipelineBoardView.h"
#include "app/shell/AppModel.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainWindowView.h"
#include "design/page/PageRows.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/session/SessionStorage.h"
#include "kit/stores/ActionsStore.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <cstdlib>
#include <functional>
#include <optional>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// The demo session in the main window as main() makes it, with settings of the test's own.
class DesktopHabitsTest : public ::testing::Test, public test::DemoWindowFixture {
protected:
    void openWindow() {
        DemoWindowFixture::openWindow(QSize(960, 600), true);
        QApplication::processEvents();
    }

    // A key pressed where the keyboard is, as a person presses it.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        // With no focused widget the key goes to the window itself, so a test that means a certain
        // widget has to make sure of the focus first.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), key, modifiers);
    }

    // Finds the first button with exactly this text, passing over hidden and disabled ones. Null
    // means there is none yet, and callers poll until there is.
    QAbstractButton* button(const QString& text) const {
        for (QAbstractButton* candidate : window->findChildren<QAbstractButton*>())
            if (candidate->text() == text && candidate->isVisible() && candidate->isEnabled())
                return candidate;
        return nullptr;
    }

    QDialog* shownSheet() const {
        for (QDialog* dialog : window->findChildren<QDialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

    void closeSheets() {
        // Rejects one sheet after another, so a sheet under another goes too. This relies on
        // reject() hiding the sheet: one that stayed visible would keep the loop going for ever.
        while (QDialog* sheet = shownSheet())
            sheet->reject();
        // Gone, as the event loop would have them by the next key.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

} // namespace

// Return and the keypad's Enter press the button that has the keyboard, on a page as in a
// sheet; in a sheet's field Return still presses the sheet's default button.
TEST_F(DesktopHabitsTest, ReturnAndEnterPressTheFocusedButton) {
    openWindow();
    LocalAgentModel* agent = app->localAgent();
    // The steps build on each other: the store must exist, its reconcile must be over, and only
    // then is connect() asked for. The third case needs a connected agent, as it presses
    // Disconnect.
    ASSERT_TRUE(QTest::qWaitFor([&] { return agent->isDemo() && agent->store(); }, 3000));
    test::await(agent->reconciled());
    test::await(agent->connect());
    ASSERT_TRUE(agent->store()->isConnected());
    // Returns a lookup, not a widget: the button's page is shown only after go() has run, so the
    // search is repeated at each poll. The text is captured by value because the returned function
    // outlives this call.
    const auto focusButton = [this](const QString& text) {
        return [this, text]() -> QWidget* {
            QAbstractButton* found = button(text);
            if (found)
                found->setFocus(Qt::TabFocusReason);
            return found;
        };
    };
    // A row runs in the order of its fields: go once, focus again and again until it gives a
    // widget, then the key, then pressed again and again until it is true. So focus and pressed
    // must bear repeated calls.
    const struct {
        const char* name;
        std::function<void()> go;
        std::function<QWidget*()> focus; // what the keyboard is put on; null until it shows
        Qt::Key key;
        std::function<bool()> pressed;
    } cases[] = {
        {"Return on a page's button",
         [this] { window->router()->select(SidebarItem::of(SidebarItem::Kind::notes)); },
         focusButton("New note"), Qt::Key_Return,
         [this] { return qobject_cast<NoteComposerSheet*>(shownSheet()) != nullptr; }},
        {"Enter on a page's button",
         [this] { window->router()->select(SidebarItem::of(SidebarItem::Kind::notes)); },
         focusButton("New note"), Qt::Key_Enter,
         [this] { return qobject_cast<NoteComposerSheet*>(shownSheet()) != nullptr; }},
        {"Return on the local agent's Disconnect",
         [this] {
             window->router()->setSettingsTab(SettingsTab::agent);
             window->router()->showSettings();
         },
         [this]() -> QWidget* {
             auto* page = window->findChild<LocalAgentSettingsView*>();
             auto* disconnect = page ? page->findChild<QPushButton*>("disconnect") : nullptr;
             if (!disconnect || !disconnect->isVisible())
                 return nullptr;
             disconnect->setFocus(Qt::TabFocusReason);
             return disconnect;
         },
         Qt::Key_Return,
         [this] { return shownSheet() && shownSheet()->objectName() == "disconnectConfirmation"; }},
        {"Return in a sheet's field presses its default button",
         [this] {
             window->router()->select(SidebarItem::of(SidebarItem::Kind::actions));
             for (const ActionSection& section : app->services()->stores()->actions()->sections())
                 for (const WaitingItem& item : section.items)
                     if (item.isFollowUp() && !ActionsStore::webOnlyAction(item)) {
                         // The first fitting follow-up is enough, and the return leaves both
                         // loops, so one page is pushed. With no such item, nothing is pushed at
                         // all.
                         window->router()->push(
                             ContentSelection::of(ContentSelection::Kind::action, item.key));
                         return;
                     }
         },
         [this]() -> QWidget* {
             // This runs at each poll, so the click is guarded: a call that finds the button and
             // no sheet opens the sheet, and later calls see the sheet and go straight to its date
             // field. Without the guard each poll would click again.
             QAbstractButton* reschedule = button("Reschedule…");
             if (!shownSheet() && reschedule)
                 QTest::mouseClick(reschedule, Qt::LeftButton);
             QDialog* sheet = shownSheet();
             auto* field = sheet ? sheet->findChild<QDateTimeEdit*>() : nullptr;
             if (field)
                 field->setFocus(Qt::TabFocusReason);
             return field;
         },
         Qt::Key_Return, [this] { return !shownSheet(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.go();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.focus() != nullptr; }, 5000));
        ASSERT_TRUE(QApplication::focusWidget());
        press(c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_TRUE(QTest::qWaitFor(c.pressed, 3000));
        // Runs even when the expectation above failed, so a sheet left open does not spoil the
        // next row.
        closeSheets();
    }
}

// The window comes back at the size, place and state it was left in; one left on a screen
// that is no longer there comes back on the primary screen; the first start keeps the default.
// Where a window manager's frame is not known yet, the toolkit keeps the title bar's height
// clear at the top: the place may move by that much.
TEST_F(DesktopHabitsTest, TheWindowReopensAsItWasLeft) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        // No window has been left yet, so this one must take the default. Its block ends at once,
        // so it is gone before the rows below begin.
        MainWindowView first(app.get(), defaultShellParts());
        EXPECT_EQ(first.geometry(), MainWindowView::initialGeometry(screen));
    }
    // The position may be off by 20 pixels and the size by 4: left at (30, 40) and back at (30,
    // 58) passes, while a height of 606 for 600 does not.
    const auto near = [](const QRect& a, const QRect& b) {
        return std::abs(a.x() - b.x()) <= 20 && std::abs(a.y() - b.y()) <= 20 &&
               std::abs(a.width() - b.width()) <= 4 && std::abs(a.height() - b.height()) <= 4;
    };
    // The order matters: the rows share one app, so each starts from what the row before left.
    // "normal again" follows "maximised" to show that the maximised state is also given up, not
    // only restored.
    const struct {
        const char* name;
        QRect left;
        bool maximised;
        bool screenGone;
    } cases[] = {
        {"normal", QRect(screen.topLeft() + QPoint(30, 40), QSize(960, 600)), false, false},
        {"maximised", QRect(screen.topLeft() + QPoint(30, 40), QSize(980, 620)), true, false},
        {"normal again", QRect(screen.topLeft() + QPoint(40, 30), QSize(960, 640)), false, false},
        {"on a screen that has gone", QRect(QPoint(screen.right() + 4000, 200), QSize(960, 600)), false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QRect leftAt;
        {
            MainWindowView left(app.get(), defaultShellParts());
            // This window opened with what the previous row left, so state and geometry are both
            // set explicitly, for the normal rows too.
            left.setWindowState(c.maximised ? Qt::WindowMaximized : Qt::WindowNoState);
            left.setGeometry(c.left);
            left.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&left));
            // Where it really is: the platform may have placed it otherwise.
            leftAt = c.maximised ? left.normalGeometry() : left.geometry();
            // Closed: the window hides.
            left.hide();
        }
        MainWindowView again(app.get(), defaultShellParts());
        EXPECT_EQ(again.isMaximized(), c.maximised);
        // For a maximised window geometry() is the filled screen; normalGeometry() is the place it
        // returns to, and that is what has to survive.
        const QRect back = c.maximised ? again.normalGeometry() : again.geometry();
        if (c.screenGone) {
            EXPECT_TRUE(screen.contains(back.center()) && screen.contains(back.topLeft()))
                << back.x() << "," << back.y() << " " << back.width() << "×" << back.height();
        } else {
            EXPECT_TRUE(near(back, leftAt))
                << back.x() << "," << back.y() << " " << back.width() << "×" << back.height() << " left at "
                << leftAt.x() << "," << leftAt.y() << " " << leftAt.width() << "×" << leftAt.height();
        }
    }
}

TEST(WindowOnScreens, AWindowIsKeptOnAScreenThatIsStillThere) {
    const QRect primary(0, 0, 1920, 1040);
    const QRect second(1920, 0, 1280, 1024);
    // With the second screen gone, 1000 by 700 is centred on the primary: (1920 - 1000) / 2 = 460
    // and (1040 - 700) / 2 = 170. The 2400 by 1200 window is cut to 1920 by 1040 and so lands at
    // 0, 0. A top edge of -40 moves down to 0, while x and the size stay.
    const struct {
        const char* name;
        QRect window;
        QList<QRect> areas;
        QRect kept;
    } cases[] = {
        {"on the primary", QRect(100, 80, 1480, 900), {primary, second}, QRect(100, 80, 1480, 900)},
        {"on the second", QRect(2000, 50, 1000, 700), {primary, second}, QRect(2000, 50, 1000, 700)},
        {"title bar above the top", QRect(100, -40, 1000, 700), {primary}, QRect(100, 0, 1000, 700)},
        {"the second screen gone", QRect(2000, 50, 1000, 700), {primary}, QRect(460, 170, 1000, 700)},
        {"larger than the primary left", QRect(5000, 0, 2400, 1200), {primary}, QRect(0, 0, 1920, 1040)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MainWindowView::keptOnScreens(c.window, c.areas), c.kept);
    }
}

// A section switched to has the keyboard in its list: Down moves at once.
TEST_F(DesktopHabitsTest, ASectionSwitchPutsTheKeyboardInItsList) {
    openWindow();
    const SidebarItem::Kind sections[] = {
        SidebarItem::Kind::issues,   SidebarItem::Kind::companies, SidebarItem::Kind::contacts,
        SidebarItem::Kind::notes,    SidebarItem::Kind::projects,  SidebarItem::Kind::invoices,
        SidebarItem::Kind::actions,  SidebarItem::Kind::inbox,     SidebarItem::Kind::work,
        SidebarItem::Kind::pipeline,
    };
    for (const SidebarItem::Kind kind : sections) {
        const SidebarItem section = SidebarItem::of(kind);
        SCOPED_TRACE(section.title().toStdString());
        window->router()->select(section);
        const auto inList = [&] {
            QWidget* focus = QApplication::focusWidget();
            return qobject_cast<PageRows*>(focus) || qobject_cast<FocusView*>(focus) ||
                   qobject_cast<DealCard*>(focus);
        };
        ASSERT_TRUE(QTest::qWaitFor(inList, 5000))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
        QWidget* list = QApplication::focusWidget();
        // Its rows have come.
        if (auto* rows = qobject_cast<PageRows*>(list)) {
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return rows->model() && rows->model()->rowCount() > 1; }, 5000));
        }
        // The same widget must still have the focus once its rows are there: filling the list must
        // not move the keyboard elsewhere.
        EXPECT_EQ(QApplication::focusWidget(), list);
        press(Qt::Key_Down);
        if (auto* rows = qobject_cast<PageRows*>(list)) {
            EXPECT_TRUE(rows->highlight().isValid());
        } else if (qobject_cast<DealCard*>(list)) {
            // The board's first card, and Down goes on to the next card of its stage.
            ASSERT_TRUE(qobject_cast<DealCard*>(QApplication::focusWidget()));
        } else {
            // The cards and rows of the focus page take the keyboard themselves.
            ASSERT_TRUE(QApplication::focusWidget());
            EXPECT_TRUE(list->isAncestorOf(QApplication::focusWidget()));
        }
    }
}

} // namespace orvane::ORVANE_TEST_FILE
