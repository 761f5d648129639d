// Every section of the sidebar and every settings tab, reached and used by the keyboard alone
// on the application's own composition (the window the gallery walks, built as main() builds it).

#include "app/pages/SectionRootView.h"
#include "app/pipeline/PipelineBoardView.h"
#include "app/settings/SettingsNavigationList.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainSplitView.h"
#include "app/shell/MainToolbar.h"
#include "app/shell/MainWindowView.h"
#include "app/shell/PaletteCommand.h"
#include "app/shell/SidebarRow.h"
#include "design/page/PageChrome.h"
#include "design/page/PageRows.h"
#include "gallery/AppSheets.h"
#include "kit/app/AppServices.h"
#include "kit/workspace/WorkspaceStore.h"

#include <functional>
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::StringLiterals;

namespace {

using S = SidebarItem::Kind;

constexpr int waitMs = 10'000;
// More than any page has stops before its first record or control.
constexpr int mostTabs = 60;

bool inside(const QWidget* widget, const QWidget* ancestor) {
    return ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}

// A scroll area that is neither a list nor a text: a frame the focus has no business on.
bool isBareFrame(const QWidget* widget) {
    return qobject_cast<const QAbstractScrollArea*>(widget) &&
           !qobject_cast<const QAbstractItemView*>(widget) && !qobject_cast<const QTextEdit*>(widget) &&
           !qobject_cast<const QPlainTextEdit*>(widget);
}

bool isRecordOrControl(const QWidget* widget) {
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
        return view->model() && view->model()->rowCount() > 0;
    return qobject_cast<const DealCard*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || widget->focusPolicy() & Qt::TabFocus;
}

QString describe(const QWidget* widget) {
    if (!widget)
        return u"nothing"_s;
    return QString::fromLatin1(widget->metaObject()->className()) + u" \u201C"_s +
           (widget->accessibleName().isEmpty() ? widget->objectName() : widget->accessibleName()) +
           u"\u201D"_s;
}

class KeyboardWalk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(walk.started());
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        split = window()->findChild<MainSplitView*>();
        ASSERT_NE(split, nullptr);
    }

    MainWindowView* window() const { return walk.window(); }
    MacRouter* router() const { return walk.router(); }
    QWidget* focused() const { return QApplication::focusWidget(); }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = focused() ? focused() : window();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    // Runs a palette command as a person does: Ctrl+K, its title, Return.
    void paletteCommand(const QString& title) {
        key(Qt::Key_K, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return split->paletteSheet() && split->paletteSheet()->isVisible(); }, waitMs));
        for (const QChar c : title) {
            // QTest types only ASCII by key; other characters go as the text of a key.
            if (c.unicode() < 0x80)
                QTest::keyClick(focused(), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QApplication::processEvents();
        key(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !split->paletteSheet(); }, waitMs));
    }
    // The page's part of the window: neither the sidebar nor the toolbar.
    bool onPage(const QWidget* widget) const {
        if (!widget || !inside(widget, window()) || inside(widget, split->toolbar()))
            return false;
        for (const QWidget* up = widget; up; up = up->parentWidget())
            if (up->inherits("orvane::SidebarView") || up->inherits("orvane::SettingsSidebarView"))
                return false;
        return true;
    }
    bool sectionShowsItsPage() const {
        for (const SectionRootView* root : window()->findChildren<SectionRootView*>()) {
            if (root->isVisible())
                return root->shown() == SectionRootView::Shown::page;
        }
        return false;
    }
    // Tabs on until the focus is on a record or control of the page (one that `wanted` takes,
    // when given); fails on a bare frame.
    QWidget* tabToThePage(const std::function<bool(QWidget*)>& wanted = {}) {
        for (int press = 0; press < mostTabs; ++press) {
            key(Qt::Key_Tab);
            QWidget* now = focused();
            EXPECT_FALSE(now && isBareFrame(now)) << "Tab landed on a frame: " << describe(now).toStdString();
            if (onPage(now) && isRecordOrControl(now) && (!wanted || wanted(now)))
                return now;
        }
        ADD_FAILURE() << "no record or control of the page by Tab; focus on "
                      << describe(focused()).toStdString();
        return nullptr;
    }

    AppSheetWalk walk;
    MainSplitView* split = nullptr;
};

} // namespace

TEST_F(KeyboardWalk, EverySectionReachesARecordOrAControlAndADealOpensFromTheBoard) {
    const WorkspaceStore* workspace = walk.app()->services()->workspace();
    const QList<PaletteCommand> commands = PaletteCommand::all(workspace->pipelineNoun().pluralTitle());
    for (int kind = 0; kind < int(S::settings); ++kind) {
        const SidebarItem section = SidebarItem::of(S(kind));
        if (!SidebarItem::shownFor(section.kind, workspace))
            continue;
        const auto command = std::find_if(commands.begin(), commands.end(), [&](const PaletteCommand& c) {
            return c.action == PaletteCommand::Action::go(section);
        });
        ASSERT_NE(command, commands.end()) << section.title().toStdString();
        SCOPED_TRACE(command->title.toStdString());
        paletteCommand(command->title);
        ASSERT_EQ(router()->sidebar().kind, section.kind);
        // The page's records load: its section shows its page, not the loading row.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sectionShowsItsPage(); }, waitMs));
        if (section.kind != S::pipeline) {
            tabToThePage();
            continue;
        }
        // On the board Tab reaches a card, the arrows go from card to card, and Return opens
        // the deal.
        QWidget* reached =
            tabToThePage([](QWidget* widget) { return qobject_cast<DealCard*>(widget) != nullptr; });
        ASSERT_NE(reached, nullptr);
        key(Qt::Key_Right);
        auto* card = qobject_cast<DealCard*>(focused());
        ASSERT_NE(card, nullptr) << describe(focused()).toStdString();
        EXPECT_NE(card, reached);
        key(Qt::Key_Left);
        EXPECT_EQ(focused(), reached);
        key(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !router()->path().isEmpty(); }, waitMs));
        EXPECT_EQ(router()->path().last(), ContentSelection::of(ContentSelection::Kind::deal,
                                                                qobject_cast<DealCard*>(reached)->deal().id));
    }
}

// A section switched to puts the keyboard on its first record; a record opened from there by
// Return gives it back to the row or card it came from on Back and on Escape, so Down and
// Return go on from there.
TEST_F(KeyboardWalk, BackFromARecordGivesTheKeyboardToTheRowOrCardItWasOpenedFrom) {
    const WorkspaceStore* workspace = walk.app()->services()->workspace();
    const QList<PaletteCommand> commands = PaletteCommand::all(workspace->pipelineNoun().pluralTitle());
    // On a list with its rows in, or on a card.
    const auto onARecord = [&] {
        QWidget* now = focused();
        if (const auto* rows = qobject_cast<PageRows*>(now))
            return onPage(now) && rows->model() && rows->model()->rowCount() > 0;
        return onPage(now) && qobject_cast<DealCard*>(now);
    };
    const auto open = [&] {
        key(Qt::Key_Down);
        QWidget* from = focused();

        key(Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !router()->path().isEmpty(); }, waitMs))
            << "Return on " << describe(from).toStdString();
        return from;
    };
    // The issues by their key first, as people go there.
    key(Qt::Key_3, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return router()->sidebar().kind == S::issues && onARecord(); }, waitMs))
        << describe(focused()).toStdString();
    for (int kind = 0; kind < int(S::settings); ++kind) {
        const SidebarItem section = SidebarItem::of(S(kind));
        if (!SidebarItem::shownFor(section.kind, workspace) || !section.selection(u"x"_s) ||
            section.kind == S::inbox)
            continue;
        SCOPED_TRACE(section.title().toStdString());
        if (router()->sidebar().kind != section.kind) {
            const auto command = std::find_if(commands.begin(), commands.end(), [&](const PaletteCommand& c) {
                return c.action == PaletteCommand::Action::go(section);
            });
            ASSERT_NE(command, commands.end());
            paletteCommand(command->title);
            // A section with nothing in it (the demo has no cycles in view) has no record to open.
            const auto empty = [&] {
                for (const PageEmptyState* state : window()->findChildren<PageEmptyState*>())
                    if (state->isVisible())
                        return true;
                return false;
            };
            ASSERT_TRUE(QTest::qWaitFor([&] { return onARecord() || empty(); }, waitMs))
                << describe(focused()).toStdString();
            if (!onARecord())
                continue;
        }
        for (const auto& [back, modifiers] : {std::pair{Qt::Key_Left, Qt::KeyboardModifiers(Qt::AltModifier)},
                                              std::pair{Qt::Key_Escape, Qt::KeyboardModifiers()}}) {
            QWidget* from = open();
            ASSERT_TRUE(from);
            // The record's page may hold the keyboard in a field of its own: Back from anywhere.
            key(back, modifiers);
            if (!router()->path().isEmpty() && back == Qt::Key_Escape)
                key(back, modifiers);
            ASSERT_TRUE(QTest::qWaitFor([&] { return router()->path().isEmpty(); }, waitMs))
                << "key " << int(back);
            ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == from; }, waitMs))
                << "focus on " << describe(focused()).toStdString();
            // Down and Return go on from the row or card the record came from.
            open();
            router()->pop();
            ASSERT_TRUE(QTest::qWaitFor([&] { return onARecord(); }, waitMs));
        }
    }
}

TEST_F(KeyboardWalk, EverySettingsTabByItsCommandTheListAndCtrlPageKeysThenBackToTheWorkspace) {
    const S before = router()->sidebar().kind;
    key(Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return router()->sidebar().kind == S::settings; }, waitMs));
    auto* list = window()->findChild<SettingsNavigationList*>();
    ASSERT_NE(list, nullptr);
    const QList<SettingsTab> tabs = list->listedTabs();
    ASSERT_FALSE(tabs.isEmpty());
    const auto shown = [&] { return SettingsNavigationList::shownSettingsTab(walk.app(), router()); };

    // Each tab by its palette command, and each page has a control the Tab key reaches.
    for (const SettingsTab tab : tabs) {
        SCOPED_TRACE(toWire(tab).toStdString());
        paletteCommand(PaletteCommand::settingsTabCommandTitle(tab));
        ASSERT_EQ(shown(), tab);
        tabToThePage();
    }
    // Ctrl+Page Down goes through them in order and round; Ctrl+Page Up back.
    const qsizetype from = tabs.indexOf(shown());
    for (qsizetype step = 1; step <= tabs.size(); ++step) {
        key(Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(shown(), tabs.at((from + step) % tabs.size()));
    }
    key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(shown(), tabs.at((from + tabs.size() - 1) % tabs.size()));

    // The list takes the focus from Tab; the arrows move through the tabs, showing each.
    for (int press = 0; press < mostTabs && !qobject_cast<SidebarRow*>(focused()); ++press)
        key(Qt::Key_Tab);
    ASSERT_TRUE(qobject_cast<SidebarRow*>(focused())) << describe(focused()).toStdString();
    key(Qt::Key_Home);
    EXPECT_EQ(focused(), list->backRow());
    for (const SettingsTab tab : tabs) {
        key(Qt::Key_Down);
        EXPECT_EQ(focused(), list->row(tab));
        EXPECT_EQ(shown(), tab);
    }
    // "Back to workspace", by Home and Return.
    key(Qt::Key_Home);
    ASSERT_EQ(focused(), list->backRow());
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return router()->sidebar().kind != S::settings; }, waitMs));
    EXPECT_EQ(router()->sidebar().kind, before);
}

} // namespace orvane::ORVANE_TEST_FILE
