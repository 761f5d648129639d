#include "app/composer/ComposerView.h"

#include "app/composer/ComposerChipsRow.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/MacRouter.h"
#include "app/shell/ShellParts.h"
#include "app/shell/ToastCenter.h"
#include "design/page/SectionLoading.h"
#include "design/views/Chips.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ComposerDraftStore.h"
#include "kit/stores/IssueStore.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/kit/stores/IssueStoresFixture.h"

#include <gtest/gtest.h>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace orvane::ORVANE_TEST_FILE {

namespace {

class ComposerViewTest : public ::testing::Test, public test::ShellFixture {
protected:
    void SetUp() override {
        WorkspaceMeta meta = test::issueDirectory();
        fake->workspaces = WorkspacesResponse{"w1", {workspace("w1", "Alder")}};
        fake->metas["w1"] = meta;
        fake->addressed = "w1";
        fake->session = SessionResponse{person(), "w1"};
        ServiceAPI::Parts parts = ServiceAPI(demo).parts();
        parts.owner =
            std::make_shared<std::tuple<std::shared_ptr<test::FakeDirectory>, std::shared_ptr<DemoBackend>,
                                        std::shared_ptr<test::FakeIssues>>>(fake, demo, issues);
        parts.session = fake.get();
        parts.workspace = fake.get();
        parts.issues = issues.get();
        test::await(app->services()->enterDemo(ServiceAPI(parts)));
        stores = app->services()->stores();
        ASSERT_TRUE(stores);
        int number = 0;
        issues->onCreate = [number](const CreateIssueInput& input) mutable {
            Issue issue = test::makeIssue(QStringLiteral("n%1").arg(++number), "s-todo");
            issue.identifier = QStringLiteral("ORVN-%1").arg(100 + number);
            issue.title = input.title;
            return issue;
        };
    }
    void TearDown() override { issues->releaseAll(); }

    // The composer as the main window opens it, shown.
    ComposerView* open() {
        router.openComposer();
        view = new ComposerView(app.get(), &router, stores, router.composerSeedTitle(), ComposerAssistant{});
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        EXPECT_TRUE(view->model());
        return view;
    }
    void type(const QString& title) {
        view->titleField()->setFocus();
        QTest::keyClicks(view->titleField(), title);
    }
    QStringList toastTitles() const {
        QStringList out;
        for (const ToastModel& toast : app->toasts()->toasts())
            out.append(toast.title);
        return out;
    }

    MacRouter router;
    std::shared_ptr<test::FakeIssues> issues = std::make_shared<test::FakeIssues>();
    std::shared_ptr<WorkspaceStores> stores;
    QPointer<ComposerView> view;
};

} // namespace

TEST_F(ComposerViewTest, CtrlReturnCreatesTheIssueListsItAndCloses) {
    open();
    EXPECT_TRUE(view->titleField()->hasFocus());
    EXPECT_EQ(view->statusLabel()->text(), QString::fromUtf8("Ctrl+\u21B5 to create"));
    EXPECT_FALSE(view->createButton()->isEnabled());
    type("Fix the gutter");
    EXPECT_EQ(stores->composer()->draft().title, "Fix the gutter"); // kept on every change
    EXPECT_TRUE(view->createButton()->isEnabled());

    QSignalSpy finished(view.data(), &QDialog::finished);
    QTest::keyClick(view->titleField(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, 5000));
    ASSERT_EQ(issues->creates.size(), 1);
    EXPECT_EQ(issues->creates.first().first.title, "Fix the gutter");
    EXPECT_EQ(issues->creates.first().first.teamKey, "ORVN");
    EXPECT_EQ(toastTitles(), QStringList{"Created ORVN-101"});
    EXPECT_EQ(app->toasts()->toasts().first().body, "Fix the gutter");
    ASSERT_FALSE(stores->issues()->items().isEmpty());
    EXPECT_EQ(stores->issues()->items().first().issue.title, "Fix the gutter");
    EXPECT_FALSE(stores->composer()->hasDraft());
}

// Made from the Issues page into a status its view leaves out, the issue would seem lost: the
// toast says where it went, and its "Open" brings up the issue's page.
TEST_F(ComposerViewTest, TheCreatedToastOpensTheIssueAndSaysWhereAnUnlistedOneWent) {
    router.select(SidebarItem::of(SidebarItem::Kind::issues));
    issues->onCreate = [](const CreateIssueInput& input) {
        Issue issue = test::makeIssue("n1", "s-backlog");
        issue.identifier = "ORVN-16";
        issue.title = input.title;
        return issue;
    };
    open();
    type("Fix the gutter");
    QSignalSpy finished(view.data(), &QDialog::finished);
    QTest::keyClick(view->titleField(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, 5000));
    ASSERT_EQ(toastTitles(), QStringList{"Created ORVN-16"});
    const ToastModel toast = app->toasts()->toasts().first();
    EXPECT_EQ(toast.body, "Fix the gutter\nIn Backlog, which this view does not show.");
    ASSERT_TRUE(toast.action);
    EXPECT_EQ(toast.action->label, "Open");
    toast.action->run();
    ASSERT_FALSE(router.path().isEmpty());
    EXPECT_EQ(router.path().last(), ContentSelection::of(ContentSelection::Kind::issue, "n1"));
}

TEST_F(ComposerViewTest, CreateMoreStaysOpenAndFieldsAreReadOnlyWhileCreating) {
    open();
    view->createMoreToggle()->setChecked(true);
    issues->createGate.hold = true;
    type("First");
    QTest::keyClick(view->titleField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return issues->createGate.parked() == 1; }, 5000));
    EXPECT_TRUE(view->titleField()->isReadOnly());
    EXPECT_TRUE(view->descriptionField()->isReadOnly());
    EXPECT_EQ(view->createButton()->text(), QString::fromUtf8("Creating\u2026"));
    EXPECT_FALSE(view->createButton()->isEnabled());
    issues->createGate.hold = false;
    issues->createGate.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return toastTitles().size() == 1; }, 5000));
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->titleField()->isReadOnly());
    EXPECT_EQ(view->titleField()->text(), "");
    EXPECT_TRUE(view->titleField()->hasFocus());
    EXPECT_FALSE(view->model()->created());

    type("Second");
    QTest::keyClick(view->titleField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toastTitles().size() == 2; }, 5000));
    EXPECT_EQ(toastTitles(), (QStringList{"Created ORVN-101", "Created ORVN-102"}));
    view->close();
}

TEST_F(ComposerViewTest, EscapeClosesABlankDraftAndAsksBeforeDroppingText) {
    open();
    view->model()->editDraft([](ComposerDraft& d) {
        d.title = "  \n";
        d.priority = IssuePriority(IssuePriority::high);
    });
    QSignalSpy finished(view.data(), &QDialog::finished);
    int asked = 0;
    QTest::keyClick(view->titleField(), Qt::Key_Escape);
    EXPECT_EQ(finished.size(), 1);

    open();
    bool discard = false;
    view->discardGuard()->ask = [&](QWidget*, const QString& title, const QString&) {
        ++asked;
        EXPECT_EQ(title, "Discard your changes?");
        return discard;
    };
    view->model()->editDraft([](ComposerDraft& d) { d.labelNames = {"Bug"}; });
    QSignalSpy second(view.data(), &QDialog::finished);
    QTest::keyClick(view->titleField(), Qt::Key_Escape);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(second.size(), 0); // "Keep editing"
    EXPECT_EQ(stores->composer()->draft().labelNames, (QList<QString>{"Bug"}));
    discard = true;
    view->closeButton()->click();
    EXPECT_EQ(second.size(), 1);
    EXPECT_TRUE(stores->composer()->draft().labelNames.isEmpty());
}

TEST_F(ComposerViewTest, AFailedCreateShowsInTheFooter) {
    issues->onCreate = [](const CreateIssueInput&) -> Issue {
        throw test::serverError(500, "The service is down");
    };
    open();
    type("Broken");
    view->createButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->statusLabel()->text() == "The service is down"; }, 5000));
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(app->toasts()->toasts().isEmpty());
    EXPECT_EQ(view->titleField()->text(), "Broken");
    view->model()->discard();
    view->close();
}

TEST_F(ComposerViewTest, TheChipsMenusWriteTheDraft) {
    open();
    ComposerChipsRow* chips = view->chipsRow();
    ASSERT_TRUE(chips->chip(ComposerChoices::Chip::priority));
    EXPECT_FALSE(chips->chip(ComposerChoices::Chip::milestone));
    std::unique_ptr<QMenu> menu(chips->makeMenu(ComposerChoices::Chip::priority, nullptr));
    ASSERT_EQ(menu->actions().size(), 5);
    menu->actions().at(1)->trigger(); // Urgent
    EXPECT_EQ(stores->composer()->draft().priority, IssuePriority(IssuePriority::urgent));
    EXPECT_EQ(chips->chip(ComposerChoices::Chip::priority)->value(), "Urgent");

    chips->openDueEditor();
    chips->dueCalendar()->setSelectedDate(QDate(2026, 7, 4));
    chips->setDue();
    EXPECT_EQ(view->model()->draft().dueDate, (CalendarDay{2026, 7, 4}));
    EXPECT_FALSE(chips->dueEditor()->isVisible());
    view->model()->discard();
    view->close();
}

TEST_F(ComposerViewTest, EveryChipRowShowsAtTheDefaultAndTheMinimumSize) {
    open();
    ComposerChipsRow* chips = view->chipsRow();
    for (const QSize size : {QSize(700, 540), view->minimumSize()}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        view->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->size() == size; }, 2000));
        QCoreApplication::processEvents();
        int checked = 0;
        for (PropertyChipView* chip : chips->findChildren<PropertyChipView*>()) {
            if (!chip->isVisible())
                continue;
            ++checked;
            // Nothing of the chip is clipped away by the window or a scrolled area.
            EXPECT_EQ(chip->visibleRegion().boundingRect(), chip->rect())
                << chip->accessibleName().toStdString() << " at " << chip->mapTo(view, QPoint(0, 0)).y();
        }
        EXPECT_GE(checked, 9);
        EXPECT_GE(view->descriptionField()->height(), 120);
    }
    view->close();
}

} // namespace orvane::ORVANE_TEST_FILE
