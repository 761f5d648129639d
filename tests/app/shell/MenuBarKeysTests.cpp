#include "app/shell/AppCommands.h"
#include "design/theme/OrvaneAppearance.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// The application's menu bar over a window whose text field has the keyboard.
struct MenuWindow {
    QMainWindow window;
    QLineEdit* field = new QLineEdit(QStringLiteral("kitchen sink"));
    AppCommands commands{nullptr};

    MenuWindow() {
        OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
        window.setCentralWidget(field);
        commands.openExternal = [](const QUrl&) {};
        commands.populate(window.menuBar());
        window.resize(600, 300);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    QMenu* openMenu(Qt::Key mnemonic) {
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, mnemonic, Qt::AltModifier);
        QMenu* menu = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        }));
        return menu;
    }
};

} // namespace

// Alt+E opens the Edit menu on the field the person was typing in: its commands stay offered
// although the menu bar holds the keyboard, and both the keys and the mouse choose them.
TEST(MenuBarKeys, TheEditMenuOpenedByItsKeyActsOnTheFieldBeneath) {
    MenuWindow shown;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
    shown.field->setFocus(Qt::OtherFocusReason);
    shown.field->selectAll();
    QGuiApplication::clipboard()->clear();

    QMenu* edit = shown.openMenu(Qt::Key_E);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->title(), QStringLiteral("&Edit"));
    QAction* copy = shown.commands.action(QStringLiteral("Copy"));
    ASSERT_TRUE(copy->isEnabled());
    EXPECT_TRUE(shown.commands.action(QStringLiteral("Select All"))->isEnabled());
    // The arrow keys reach the items.
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_NE(edit->activeAction(), nullptr);
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(copy).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !edit->isVisible(); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kitchen sink"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == shown.field; }));
}

// Esc closes a menu opened by its key and gives the keyboard back to the window at once.
TEST(MenuBarKeys, EscapeFromAMenuOpenedByItsKeyReturnsTheKeyboard) {
    MenuWindow shown;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
    shown.field->setFocus(Qt::OtherFocusReason);
    shown.field->deselect();
    shown.field->end(false);

    for (const Qt::Key mnemonic : {Qt::Key_F, Qt::Key_E, Qt::Key_G}) {
        QMenu* menu = shown.openMenu(mnemonic);
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }));
        // The window's focus, which it has whenever it is active.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.window.focusWidget() == shown.field; }));
        // A key typed next goes into the field, not to the menu bar.
        const QString before = shown.field->text();
        QTest::keyClick(shown.window.focusWidget(), Qt::Key_X);
        EXPECT_EQ(shown.field->text(), before + u'x');
    }
}

} // namespace orvane::ORVANE_TEST_FILE
