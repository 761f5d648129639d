/*
 * Runs issue commands from the menu, the keyboard and the inspector in a real main window on a
 * demo session, and checks that toast, page, inspector, activity thread and service end up
 * agreeing. The fixture swaps the issues part of the service API for a wrapper that can park
 * updateIssue calls at a gate; its other calls go straight to the demo backend. A test calls
 * start(), then open() for an issue, makes its choices, and either waits for a toast or lets
 * parked writes go in a chosen order. Wrapper and fixture share one DemoBackend, so a test can
 * seed and read the service's records directly, past the window.
 */
#include "app/issues/IssueDetailView.h"
#include "app/issues/IssueInspector.h"
#include "app/issues/IssueMenus.h"
#include "app/shell/AppCommands.h"
#include "app/shell/AppModel.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainWindowView.h"
#include "app/shell/ToastCenter.h"
#include "app/work/ActivityFeedView.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/session/SessionStorage.h"
#include "kit/stores/IssueStore.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/kit/stores/IssueStoresFixture.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

namespace {

using S = SidebarItem::Kind;
using C = ContentSelection::Kind;

// The demo service, with its issue writes held at the door while `writes.hold` is set: a held
// write reaches the service only when released, so a test decides which arrives first.
class HeldIssueWrites : public IssuesAPI {
public:
    explicit HeldIssueWrites(std::shared_ptr<DemoBackend> demo)
        : demo(std::move(demo)) {}

    // The same object the fixture holds: a write forwarded here shows up in the demo->issues list
    // that servicePriority() reads.
    std::shared_ptr<DemoBackend> demo;
    test::IssueGate writes;
    QList<UpdateIssueInput> arrived; // in the order they reached the service

    // The one override that is a coroutine of its own, since it has to suspend at the gate. Its
    // parameters are taken by value, so they live in the coroutine frame for as long as the write
    // is parked.
    QCoro::Task<Issue> updateIssue(QString issueId, UpdateIssueInput input,
                                   CancellationToken cancel) override {
        co_await writes.pass();
        // Noted after the gate, so the list has the order of release and not the order in which
        // the app made the calls.
        arrived.append(input);
        Issue saved = co_await demo->updateIssue(issueId, input, cancel);
        co_return saved;
    }
    QCoro::Task<QList<IssueListItem>> listIssues(IssueListQuery query, CancellationToken cancel) override {
        return demo->listIssues(std::move(query), cancel);
    }
    // Reads are forwarded without touching the gate, so an issue page can load while a write is
    // parked. The cache test relies on this when it opens the issue again.
    QCoro::Task<IssueDetail> fetchIssue(QString issueId, CancellationToken cancel) override {
        return demo->fetchIssue(std::move(issueId), cancel);
    }
    QCoro::Task<ActivityPage> listIssueActivity(QString issueId, std::optional<HistoryCursor> cursor,
                                                qint64 limit, CancellationToken cancel) override {
        return demo->listIssueActivity(std::move(issueId), std::move(cursor), limit, cancel);
    }
    // Creating, commenting, linking and attaching are not held either: `writes.hold` delays
    // updateIssue alone.
    QCoro::Task<Issue> createIssue(CreateIssueInput input, QUuid key, CancellationToken cancel) override {
        return demo->createIssue(std::move(input), key, cancel);
    }
    QCoro::Task<IssueComment> addComment(QString issueId, AddCommentInput input,
                                         CancellationToken cancel) override {
        return demo->addComment(std::move(issueId), std::move(input), cancel);
    }
    QCoro::Task<IssueComment> editComment(QString issueId, QString commentId, EditCommentInput input,
                                          CancellationToken cancel) override {
        return demo->editComment(std::move(issueId), std::move(commentId), std::move(input), cancel);
    }
    QCoro::Task<IssueRelation> linkRelation(QString issueId, LinkRelationInput input,
                                            CancellationToken cancel) override {
        return demo->linkRelation(std::move(issueId), std::move(input), cancel);
    }
    QCoro::Task<IssueRelation> removeRelation(QString issueId, QString relationId,
                                              CancellationToken cancel) override {
        return demo->removeRelation(std::move(issueId), std::move(relationId), cancel);
    }
    QCoro::Task<IssueAttachment> addAttachmentLink(QString issueId, AddAttachmentLinkInput input,
                                                   CancellationToken cancel) override {
        return demo->addAttachmentLink(std::move(issueId), std::move(input), cancel);
    }
    QCoro::Task<IssueAttachment> removeAttachment(QString issueId, QString attachmentId,
                                                  CancellationToken cancel) override {
        return demo->removeAttachment(std::move(issueId), std::move(attachmentId), cancel);
    }
    QCoro::Task<UploadOutcome> uploadAttachment(QString issueId, QByteArray data, QString fileName, QUuid key,
                                                CancellationToken cancel) override {
        return demo->uploadAttachment(std::move(issueId), std::move(data), std::move(fileName), key, cancel);
    }
    QCoro::Task<AttachmentContent> downloadAttachment(QString issueId, QString attachmentId,
                                                      CancellationToken cancel) override {
        return demo->downloadAttachment(std::move(issueId), std::move(attachmentId), cancel);
    }
    QCoro::Task<DownloadTicket> createDownloadTicket(QString issueId, QString attachmentId,
                                                     CancellationToken cancel) override {
        return demo->createDownloadTicket(std::move(issueId), std::move(attachmentId), cancel);
    }
    QCoro::Task<IssueResumeContext> fetchIssueResume(QString issueId, CancellationToken cancel) override {
        return demo->fetchIssueResume(std::move(issueId), cancel);
    }
    QCoro::Task<FollowState> setFollowing(NotificationSubjectType type, QString id, bool following,
                                          CancellationToken cancel) override {
        return demo->setFollowing(type, std::move(id), following, cancel);
    }
    QCoro::Task<FollowState> fetchFollowState(NotificationSubjectType type, QString id,
                                              CancellationToken cancel) override {
        return demo->fetchFollowState(type, std::move(id), cancel);
    }
};

// The application as it starts: its model in a demo session, the main window with the shell's
// own parts and the menu bar's commands; an issue page opened through the window's router.
class IssueCommandRoadTest : public ::testing::Test, public test::DemoWindowFixture {
protected:
    // The backend factory is set before the window is made and long before start() runs the
    // session. `demo` and `held` stay null until the app calls the factory.
    IssueCommandRoadTest() {
        app->makeDemoBackend = [this] {
            demo = DemoBackend::create();
            held = std::make_shared<HeldIssueWrites>(demo);
            ServiceAPI::Parts parts = ServiceAPI(demo).parts();
            // parts.issues below is a raw pointer, so the owner carries shared pointers to both
            // the wrapper and the demo and keeps them alive for the API built from these parts.
            parts.owner =
                std::make_shared<std::pair<std::shared_ptr<DemoBackend>, std::shared_ptr<HeldIssueWrites>>>(
                    demo, held);
            parts.issues = held.get();
            return ServiceAPI(parts);
        };
        makeWindow();
        // Comes after makeWindow(), because the commands are put into that window's menu bar.
        commands = std::make_unique<AppCommands>(app.get());
        commands->populate(window->menuBar());
    }
    // A test that stops early on a failed assertion can leave writes parked. The gate is opened
    // before they are released, so a write that follows one of them is not parked in its turn.
    // `held` is null when no session was ever started.
    ~IssueCommandRoadTest() override {
        if (held) {
            held->writes.hold = false;
            held->writes.releaseAll();
        }
    }

    // Must run before any other helper: it brings up the session that fills `demo`, `held` and
    // `stores`, and leaves the router on the issues section, where open() pushes its pages.
    void start() {
        window->resize(1400, 900);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        await(app->start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->services()->stores() != nullptr; }, 5000));
        // The menu is ready later than the stores, so it is waited for separately; action() gives
        // null until the command can be found.
        ASSERT_TRUE(QTest::qWaitFor([&] { return commands->action("Mark Done") != nullptr; }, 5000));
        stores = app->services()->stores();
        router()->select(SidebarItem::of(S::issues));
    }
    MacRouter* router() const { return window->router(); }
    void activate() {
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }, 2000));
    }

    // The issue put in Todo with no priority at the service, then its page opened and loaded.
    void open(const QString& id) {
        for (IssueListItem& item : demo->issues) {
            if (item.issue.id == id) {
                item.issue.statusId = statusNamed("Todo").id;
                item.issue.priority = IssuePriority(IssuePriority::noPriority);
            }
        }
        // Drops the page of the previous case, so the path stays one issue deep when a test opens
        // several in a loop.
        if (!router()->path().isEmpty())
            router()->pop();
        router()->push(ContentSelection::of(C::issue, id));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Looked up again on each poll: the view may not exist yet, or the one found may
                // still show another issue, hence the id check. An issue being present is not
                // enough, as a refresh may still be running behind it.
                IssueDetailView* shown = page();
                return shown && shown->issueId() == id && shown->isVisible() && shown->store()->issue() &&
                       !shown->store()->load().isRefreshing && inspector() && !inspector()->showsLoading();
            },
            5000));
        // Confirms that the page shows the seeded record and not an older copy of the issue.
        ASSERT_EQ(page()->store()->issue()->statusId, statusNamed("Todo").id);
        activate();
        page()->setFocus(); // outside the comment box
    }
    IssueDetailView* page() const { return window->findChild<IssueDetailView*>(); }
    // Null when the inspector is hidden as well as when there is none, so the waits count a hidden
    // one as not ready.
    IssueInspector* inspector() const {
        IssueInspector* found = window->findChild<IssueInspector*>();
        return found && found->isVisible() ? found : nullptr;
    }
    // Returns a value, so it cannot use an ASSERT macro. An unknown name records a failure and
    // gives a default status, and the test goes on.
    WorkflowStatus statusNamed(const QString& name) const {
        for (const WorkflowStatus& status : app->services()->workspace()->lookup().statuses())
            if (status.name == name)
                return status;
        ADD_FAILURE() << "no status " << name.toStdString();
        return {};
    }
    // The change lines the open page's thread shows.
    QStringList threadChanges() const {
        // Stays empty when the window has no feed; entries of other kinds are left out.
        QStringList lines;
        if (auto* feed = window->findChild<ActivityFeedView*>())
            for (const ActivityFeedView::Entry& entry : feed->entries())
                if (entry.kind == ActivityFeedView::EntryKind::change)
                    lines << feed->changeText(entry.eventId);
        return lines;
    }
    // Compares the whole title. The titles the tests wait for start with the issue's key, so "AB-4
    // marked done" left from one case cannot satisfy the wait for "AB-3 marked done".
    bool toastShown(const QString& title) const {
        for (const ToastModel& toast : app->toasts()->toasts())
            if (toast.title == title)
                return true;
        return false;
    }
    // The priority the service holds, by its title.
    QString servicePriority(const QString& id) const {
        for (const IssueListItem& item : demo->issues)
            if (item.issue.id == id)
                return item.issue.priority.title();
        // An unknown id gives an empty string, which equals none of the expected titles.
        return {};
    }
    // Refreshes the commands first, so that the action's enabled state belongs to the page now
    // open. The check matters because a disabled QAction ignores trigger(), and the test would
    // then only time out later.
    void choose(const QString& text) {
        activate();
        commands->refresh();
        QAction* action = commands->action(text);
        ASSERT_TRUE(action && action->isEnabled()) << text.toStdString();
        action->trigger();
    }
    // Lets the held writes through, the newest first, until `count` reached the service and
    // nothing is left on its way: an earlier write answered late.
    void releaseNewestFirst(int count) {
        // quiet: time for what must not happen
        QTest::qWait(50); // whatever is sent at once is at the door now
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // At most one write goes per poll, the last parked. With two parked at once, index
                // 1 goes before index 0 and they arrive reversed. When the app sends the second
                // only after the first is answered, there is one to release each time and the
                // order made is kept.
                if (held->writes.parked() > 0)
                    held->writes.release(held->writes.parked() - 1);
                // The count must match exactly, so a surplus third write fails the wait too. The
                // page's store must also have finished saving, or the checks that follow could
                // read a value still about to change.
                return held->arrived.size() == count && held->writes.inFlight() == 0 &&
                       page()->store()->saving().isEmpty();
            },
            5000))
            << held->arrived.size() << " of " << count << " arrived";
    }

    std::shared_ptr<DemoBackend> demo;
    std::shared_ptr<HeldIssueWrites> held;
    // Built on the inherited `app`. As a member of the derived class it is destroyed before the
    // base fixture's members.
    std::unique_ptr<AppCommands> commands;
    std::shared_ptr<WorkspaceStores> stores;
};

} // namespace

// Each way in to an issue command: once its toast says it worked, the open page, its inspector
// and its thread show the new value, and so does the service.
TEST_F(IssueCommandRoadTest, WhenTheToastShowsThePageInspectorAndThreadAgree) {
    start();
    struct Case {
        const char* way;
        QString issueId;
        std::function<void()> run;
        QString toast;
        // Runs right after the toast is seen, with no waiting of its own.
        std::function<void()> check;
    };
    const auto key = [this] {
        // Ctrl+Return with the focus on the page, outside the comment box.
        QTest::keyClick(page(), Qt::Key_Return, Qt::ControlModifier);
    };
    const auto isDone = [this] {
        const WorkflowStatus done = statusNamed("Done");
        EXPECT_EQ(page()->store()->issue()->statusId, done.id);
        EXPECT_EQ(inspector()->statusMenu()->fields().name, "Done");
        // Exactly one line: a change that never reached the thread fails, and so does one shown
        // twice.
        EXPECT_EQ(threadChanges().filter("set status to Done").size(), 1)
            << threadChanges().join("; ").toStdString();
    };
    // Each case has an issue of its own, so the counts of thread lines and the toast titles do not
    // mix. The lambdas look up page() and inspector() when run, after open() has put the right
    // issue there.
    const std::vector<Case> cases = {
        {"Issue › Mark Done", "issue-ab-4", [this] { choose("Mark Done"); }, "AB-4 marked done", isDone},
        {"Ctrl+Return", "issue-ab-3", key, "AB-3 marked done", isDone},
        {"Issue › Set Priority › Urgent", "issue-ab-5", [this] { choose("Urgent"); }, "AB-5 set to Urgent",
         [this] {
             EXPECT_EQ(page()->store()->issue()->priority.title(), "Urgent");
             EXPECT_EQ(inspector()->priorityButton()->text(), "Urgent");
             EXPECT_EQ(threadChanges().filter("set priority to Urgent").size(), 1)
                 << threadChanges().join("; ").toStdString();
             EXPECT_EQ(servicePriority("issue-ab-5"), "Urgent");
         }},
        {"Issue › Archive Issue", "issue-ab-6", [this] { choose("Archive Issue"); }, "AB-6 archived",
         [this] {
             EXPECT_TRUE(page()->store()->issue()->isArchived());
             EXPECT_TRUE(page()->archivedBanner()->isVisible());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        open(c.issueId);
        c.run();
        // The toast is the only thing waited for. The checks then run at once, so a page,
        // inspector or thread that catches up later than its toast fails here.
        ASSERT_TRUE(QTest::qWaitFor([&] { return toastShown(c.toast); }, 5000));
        c.check();
    }
}

// The inspector's choice still on its way and a command given after it, or the other way round:
// the service ends on the later choice, whichever answer comes late, and so does the page.
TEST_F(IssueCommandRoadTest, AnInspectorChoiceAndACommandReachTheServiceInTheOrderMade) {
    start();
    // Calls the inspector's save() directly, with priority as the one field set and named, so this
    // choice does not pass through the menu's commands.
    const auto inspectorSets = [this](IssuePriority::Case priority) {
        UpdateIssueInput input;
        input.priority = IssuePriority(priority);
        inspector()->save(input, {IssueField::priority});
    };
    struct Case {
        const char* order;
        QString issueId;
        std::function<void()> first, second;
        QString later; // the later choice's priority
    };
    // The first choice always differs from the later one. If the earlier write landed last, the
    // service would end on High in the first case and on Urgent in the second, not on Low.
    const std::vector<Case> cases = {
        {"inspector, then menu", "issue-ab-4", [&] { inspectorSets(IssuePriority::high); },
         [this] { choose("Low"); }, "Low"},
        {"menu, then inspector", "issue-ab-5", [this] { choose("Urgent"); },
         [&] { inspectorSets(IssuePriority::low); }, "Low"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        open(c.issueId);
        // The previous case left its two writes in the list, and releaseNewestFirst() waits for an
        // exact count.
        held->arrived.clear();
        // Set before the first choice, so that its write is still unanswered when the second is
        // made.
        held->writes.hold = true;
        c.first();
        c.second();
        releaseNewestFirst(2);
        held->writes.hold = false;
        EXPECT_EQ(servicePriority(c.issueId), c.later);
        // The page is checked apart from the service: a late answer to the first write could put
        // the old priority back on the page alone.
        EXPECT_EQ(page()->store()->issue()->priority.title(), c.later);
        EXPECT_EQ(inspector()->priorityButton()->text(), c.later);
    }
}

// An issue's store pushed out of the cache of recently opened issues while its write runs keeps
// its queue: a write made after it, from the issue opened again, still goes after it.
TEST_F(IssueCommandRoadTest, AStorePushedOutOfTheCacheWhileItWritesKeepsItsQueue) {
    start();
    open("issue-ab-4");
    held->writes.hold = true;
    // This write stays parked while its page is closed and its store is pushed out.
    choose("High");
    router()->pop();
    // Asks for as many other issues as the cache can hold, which leaves no place for the store of
    // issue-ab-4.
    for (int i = 0; i < IssueStore::detailStoreCapacity; ++i)
        stores->issues()->detailStore(QStringLiteral("issue-elsewhere-%1").arg(i));
    // Pushed by hand and not through open(), which would reset the issue's status and priority at
    // the service in the middle of the test.
    router()->push(ContentSelection::of(C::issue, "issue-ab-4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() && page()->store()->issue() && inspector(); }, 5000));
    choose("Low");
    // If the reopened issue had a fresh queue, both writes would be parked together and Low, the
    // newer, would be let through first, giving Low, High. With the queue kept, Low is sent only
    // after High is answered.
    releaseNewestFirst(2);
    held->writes.hold = false;
    // Stops the test before the list is indexed, since releaseNewestFirst() only records a failure
    // and returns.
    ASSERT_EQ(held->arrived.size(), 2);
    EXPECT_EQ(held->arrived[0].priority->title(), "High");
    EXPECT_EQ(held->arrived[1].priority->title(), "Low");
    EXPECT_EQ(servicePriority("issue-ab-4"), "Low");
    EXPECT_EQ(page()->store()->issue()->priority.title(), "Low");
}

} // namespace orvane::ORVANE_TEST_FILE
