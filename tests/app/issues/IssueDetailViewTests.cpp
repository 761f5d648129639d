/*
 * Runs the issue page, its inspector, labels editor and relations section against a fake issues
 * service and checks what they show, what they send and what the shared stores hold afterwards.
 * The fixture's `detail` plays the server's record: fetches return it and accepted updates change
 * it, so a later read agrees with an earlier write. A test sets `detail`, `follow` or the fake's
 * callbacks, calls `signInToIssues()` to get the stores, and then opens the page or builds one
 * section on the detail store of "i1". Setting `refuse` makes later writes fail, which is how the
 * tests reach rollback and toasts. Where the state during a save matters, the update gate holds
 * the answer back.
 */
#include "app/issues/IssueDetailView.h"
#include "app/issues/IssueInspector.h"
#include "app/issues/IssueMenus.h"
#include "app/issues/LabelsEditor.h"
#include "app/issues/RelationsSection.h"
#include "app/shell/MacRouter.h"
#include "app/shell/ToastCenter.h"
#include "design/page/SectionLoading.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/IssueDetailStore.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/kit/stores/IssueStoresFixture.h"
#include "tests/support/InWindowPrompt.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <tuple>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using test::kNow;

Label label(QString id, QString name) {
    Label l;
    l.id = std::move(id);
    l.name = std::move(name);
    // The slug is taken from `l.name`, because the parameter has been moved from by now. "Bug"
    // gives the slug "bug".
    l.slug = l.name.toLower();
    return l;
}

IssueRelation relation(QString id, QString source, QString target, IssueRelationType kind) {
    IssueRelation r;
    r.id = std::move(id);
    r.sourceIssueId = std::move(source);
    r.targetIssueId = std::move(target);
    r.relation = kind;
    return r;
}

// A signed-in demo workspace whose issues service is scripted: the detail of "i1" comes from
// `detail`, and an update changes that detail the way the service would, unless refused.
class IssuePageTest : public ::testing::Test, public test::ShellFixture {
protected:
    // The callbacks hold `this` and read the fields when they are called, not when they are set. A
    // test can therefore change `detail`, `follow` or `refuse` between two calls and the next
    // answer reflects it.
    void SetUp() override {
        detail.issue = test::makeIssue("i1", "s-todo");
        detail.issue.title = "Fix the gutter";
        api->onFetch = [this](const QString&) { return detail; };
        api->onFollowState = [this]() -> FollowState {
            // An unset `follow` stands for a follow state that cannot be loaded. That is the
            // default, so a test that needs the follow button must fill it before the page opens.
            if (!follow)
                throw test::offline();
            return *follow;
        };
        // Dereferences `follow`, so it may be reached only in a test that has set it. A refusal
        // throws before the change, which leaves the stored state as it was.
        api->onSetFollowing = [this](bool following) -> FollowState {
            if (refuse)
                throw test::serverError(403, "Not allowed");
            follow->following = following;
            return *follow;
        };
        // The first row is built from `detail` at the time of the call, so a list reload after an
        // update returns the changed issue. The other two rows give the relation search something
        // to find.
        api->onList = [this](const IssueListQuery&) {
            return QList<IssueListItem>{IssueListItem{detail.issue, detail.labels},
                                        test::makeItem("i2", "s-todo"), test::makeItem("i3", "s-doing")};
        };
        api->onUpdate = [this](const QString&, const UpdateIssueInput& input) -> Issue {
            if (refuse)
                throw test::serverError(422, "Refused");
            // Edits the record in place, so the next fetch sees it. Fields not handled here, such
            // as the status or the due date, are not written into the record when an update
            // carries them.
            Issue& issue = detail.issue;
            if (input.title)
                issue.title = *input.title;
            // The description has three cases: absent leaves the text alone, null clears it, and a
            // value replaces it. Testing `hasValue()` alone would treat "not sent" as "cleared".
            if (!input.descriptionMd.isAbsent())
                issue.descriptionMd = input.descriptionMd.hasValue()
                                          ? std::optional<QString>(input.descriptionMd.value())
                                          : std::nullopt;
            if (!input.estimate.isAbsent())
                issue.estimate =
                    input.estimate.hasValue() ? std::optional<double>(input.estimate.value()) : std::nullopt;
            if (input.archived)
                issue.archivedAt = *input.archived ? std::optional<QDateTime>(kNow) : std::nullopt;
            // Labels are sent as the whole set of names, so the old ones are dropped first. The
            // ids are made from the names: "Feature" becomes "l-Feature".
            if (input.labels) {
                detail.labels.clear();
                for (const QString& name : *input.labels)
                    detail.labels.append(label("l-" + name, name));
            }
            return issue;
        };
    }
    // Lets go of calls still held, for instance when an ASSERT leaves a test between holding the
    // gate and releasing it.
    void TearDown() override { api->releaseAll(); }

    // Must run before anything that uses `stores`, which is empty until then. The directory and
    // the scripted record are read from here on, so data a test needs at sign-in is set earlier.
    void signInToIssues() {
        WorkspaceMeta meta = test::issueDirectory();
        // A second team is needed so that a scope other than the issue's own team can be chosen.
        meta.teams.append(test::team("t2"));
        fake->workspaces = WorkspacesResponse{"w1", {workspace("w1", "Alder")}};
        fake->metas["w1"] = meta;
        fake->addressed = "w1";
        fake->session = SessionResponse{person(), "w1"};
        // Starts from the demo backend's parts and swaps in the fakes for session, workspace and
        // issues; the other parts, such as the cycles, stay with the demo.
        ServiceAPI::Parts parts = ServiceAPI(demo).parts();
        // The parts take raw pointers to the fakes. The owner bundles the shared pointers, so the
        // fakes live as long as the service that uses them.
        parts.owner =
            std::make_shared<std::tuple<std::shared_ptr<test::FakeDirectory>, std::shared_ptr<DemoBackend>,
                                        std::shared_ptr<test::FakeIssues>>>(fake, demo, api);
        parts.session = fake.get();
        parts.workspace = fake.get();
        parts.issues = api.get();
        test::await(app->services()->enterDemo(ServiceAPI(parts)));
        stores = app->services()->stores();
        ASSERT_TRUE(stores);
        // Loads the list up front, because `listed()` and the relation candidates read it and
        // would otherwise find nothing.
        test::await(stores->issues()->reload());
    }

    std::unique_ptr<IssueDetailView> openPage() {
        auto page = std::make_unique<IssueDetailView>(app.get(), &router, stores, "i1");
        page->resize(900, 700);
        page->show();
        // Waits until the detail is there, no refresh is running and the brief has either arrived
        // or failed. Without the brief's part a test could read the line while it is still
        // loading. EXPECT is used since ASSERT cannot return from a function with a result.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                IssueDetailStore* store = page->store();
                return store->detail() && !store->load().isRefreshing &&
                       (store->brief() || store->briefError());
            },
            5000));
        return page;
    }

    QStringList toastTitles(OrvaneTone tone) const {
        QStringList titles;
        for (const ToastModel& toast : app->toasts()->toasts()) {
            if (toast.tone == tone)
                titles.append(toast.title);
        }
        return titles;
    }

    // Returns a copy of the row as the list store holds it now, so a test calls it again after
    // each write. An id that is not listed gives nullopt, and the callers that dereference the
    // result at once rely on the issue being there.
    std::optional<IssueListItem> listed(const QString& id) const {
        for (const IssueListItem& item : stores->issues()->items()) {
            if (item.issue.id == id)
                return item;
        }
        return std::nullopt;
    }

    std::shared_ptr<test::FakeIssues> api = std::make_shared<test::FakeIssues>();
    IssueDetail detail;
    std::optional<FollowState> follow;
    // Affects updates and follow changes alone; fetching the issue, the list and the follow state
    // goes on working.
    bool refuse = false;
    MacRouter router;
    std::shared_ptr<WorkspaceStores> stores;
};

} // namespace

TEST_F(IssuePageTest, HeaderNamesStatusIdentifierAndTheTeamOnlyUnderAnotherTeamsScope) {
    signInToIssues();
    auto page = openPage();
    EXPECT_EQ(page->identifierText(), "ORVN-i1");
    EXPECT_EQ(page->titleText(), "Fix the gutter");
    EXPECT_EQ(page->descriptionText(), "No description yet.");
    EXPECT_TRUE(page->cycleText().isEmpty());
    EXPECT_TRUE(page->teamText().isEmpty());                     // all teams
    EXPECT_FALSE(page->followButton()->isVisibleTo(page.get())); // the follow state did not load
    EXPECT_FALSE(page->archivedBanner()->isVisibleTo(page.get()));
    EXPECT_EQ(page->briefText(), "Brief unavailable.");

    // The scope changes while the page is open, so the team text has to follow the workspace store
    // by itself. It stays empty for no scope and for the issue's own team, where it would tell the
    // reader nothing new.
    stores->workspace()->setTeamScope(stores->workspace()->lookup().team(QString("t1")));
    EXPECT_TRUE(page->teamText().isEmpty()); // the issue's own team
    stores->workspace()->setTeamScope(stores->workspace()->lookup().team(QString("t2")));
    EXPECT_EQ(page->teamText(), "Belongs to t1");
}

TEST_F(IssuePageTest, CycleInTheHeaderLoadsTheCyclesOnce) {
    signInToIssues();
    test::await(stores->cycles()->restoreAndRefresh());
    ASSERT_FALSE(stores->cycles()->cycles().isEmpty());
    const QList<Cycle> cycles = stores->cycles()->cycles();
    // Picks the cycle with the longest name, the one most likely to run out of room in the narrow
    // widths below.
    const Cycle cycle = *std::max_element(cycles.begin(), cycles.end(), [](const Cycle& a, const Cycle& b) {
        return a.displayName().size() < b.displayName().size();
    });
    detail.issue.cycleId = cycle.id;
    detail.issue.statusId = "s-doing"; // "In Progress"
    auto page = openPage();
    EXPECT_EQ(page->cycleText(), "· " + cycle.displayName());

    // A narrow reading column (a small window with the inspector open) keeps the header's facts
    // on one line: the status and identifier whole, the cycle cut with an ellipsis (its text
    // kept whole for the hover) rather than wrapped below them. Only a column too narrow for
    // the status and identifier puts the identifier's line under the status.
    QWidget* status = nullptr;
    QLabel* identifier = nullptr;
    TokenLabel* cycleLabel = nullptr;
    // Other status labels may exist on the page without being shown, so hidden ones are passed
    // over.
    for (StatusLabel* label : page->findChildren<StatusLabel*>())
        if (label->isVisibleTo(page.get()))
            status = label;
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (label->text() == page->cycleText())
            cycleLabel = qobject_cast<TokenLabel*>(label);
        if (label->text() == page->identifierText())
            identifier = label;
    }
    ASSERT_TRUE(status && identifier && cycleLabel);
    // Compares vertical centres in page coordinates: parts of different heights on one line share
    // a centre, not a top edge.
    const auto middle = [&](QWidget* part) { return part->mapTo(page.get(), part->rect().center()).y(); };
    // Records whether the ellipsis was needed at any width. Without it the loop could pass with
    // the cycle's name fitting every time, and the cutting would go untested.
    bool cutSomewhere = false;
    for (const int width : {900, 420, 340}) {
        SCOPED_TRACE(width);
        page->resize(width, 700);
        // turn: for what is already posted (layout, paint)
        QTest::qWait(30);
        for (QWidget* part : {status, static_cast<QWidget*>(identifier)})
            EXPECT_GE(part->width(), part->sizeHint().width());
        // At 340 the identifier may drop below the status, so the two are compared from 420 up.
        // The cycle must share the identifier's line at all three widths.
        if (width >= 420) {
            EXPECT_NEAR(middle(identifier), middle(status), 2);
        }
        EXPECT_NEAR(middle(cycleLabel), middle(identifier), 2);
        EXPECT_GT(cycleLabel->width(), 0);
        EXPECT_EQ(cycleLabel->isCut(), cycleLabel->width() < cycleLabel->sizeHint().width());
        cutSomewhere = cutSomewhere || cycleLabel->isCut();
        EXPECT_EQ(cycleLabel->text(), "· " + cycle.displayName());
        EXPECT_LE(page->archiveButton()->mapTo(page.get(), QPoint(page->archiveButton()->width(), 0)).x(),
                  page->width());
    }
    EXPECT_TRUE(cutSomewhere);

    // An id the cycles store does not know leaves the cycle text empty after the refresh, rather
    // than showing the raw id.
    detail.issue.cycleId = QString("not-a-cycle");
    test::await(page->store()->refresh());
    EXPECT_TRUE(page->cycleText().isEmpty());
}

TEST_F(IssuePageTest, EditSaveCancelAndDiscard) {
    signInToIssues();
    auto page = openPage();
    int asked = 0;
    bool discard = false;
    // Replaces the question with a counter and a fixed answer, so the test can tell "not asked"
    // from "asked and declined".
    page->discardGuard()->ask = [&](QWidget*, const QString&, const QString&) {
        ++asked;
        return discard;
    };

    // Cancel right after Edit asks nothing.
    page->editButton()->click();
    ASSERT_TRUE(page->editing());
    EXPECT_FALSE(page->editButton()->isVisibleTo(page.get()));
    page->cancelButton()->click();
    EXPECT_FALSE(page->editing());
    EXPECT_EQ(asked, 0);

    // A change asks; keeping the edit stays, discarding leaves.
    page->editButton()->click();
    QTest::keyClicks(page->titleField(), "!");
    page->cancelButton()->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(page->editing());
    discard = true;
    page->cancelButton()->click();
    EXPECT_FALSE(page->editing());

    // A title of spaces keeps Save disabled; Return in the title saves nothing.
    page->editButton()->click();
    page->titleField()->selectAll();
    QTest::keyClicks(page->titleField(), "   ");
    EXPECT_FALSE(page->saveButton()->isEnabled());
    // Return goes around the disabled button, so the blank title must be refused on this path as
    // well.
    QTest::keyClick(page->titleField(), Qt::Key_Return);
    EXPECT_TRUE(api->updates.isEmpty());

    // Save trims both texts and sends what changed: an empty description over none is not sent.
    page->titleField()->selectAll();
    QTest::keyClicks(page->titleField(), "  Clear the gutter ");
    page->descriptionEditor()->setPlainText("  \n ");
    ASSERT_TRUE(page->saveButton()->isEnabled());
    // Holds the service's answer so that the saving state can be seen. The hold is lifted before
    // the waiting call is released, so later saves are not caught by it.
    api->updateGate.hold = true;
    page->saveButton()->click();
    EXPECT_TRUE(page->savingIndicator()->isVisibleTo(page.get()));
    EXPECT_TRUE(page->editing());
    api->updateGate.hold = false;
    api->updateGate.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->editing(); }, 5000));
    ASSERT_EQ(api->updates.size(), 1);
    EXPECT_EQ(api->updates[0].second.title, "Clear the gutter");
    // The editor's text trims to nothing and the issue had no description, so nothing has changed.
    // Sending null or an empty string here would write a field the user left as it was.
    EXPECT_TRUE(api->updates[0].second.descriptionMd.isAbsent());
    EXPECT_FALSE(api->updates[0].second.statusId);
    EXPECT_EQ(page->titleText(), "Clear the gutter");
    EXPECT_EQ(listed("i1")->issue.title, "Clear the gutter"); // the list follows

    // A refused save stays in the editor with the drafts and shows one toast.
    refuse = true;
    page->editButton()->click();
    page->titleField()->selectAll();
    QTest::keyClicks(page->titleField(), "Rejected");
    page->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toastTitles(OrvaneTone::bad).isEmpty(); }, 5000));
    EXPECT_TRUE(page->editing());
    // The draft and the saved title part ways after a refusal: the field keeps "Rejected" for
    // another try while the page's title stays at the last accepted one.
    EXPECT_EQ(page->draftTitle(), "Rejected");
    EXPECT_EQ(page->titleText(), "Clear the gutter");
}

TEST_F(IssuePageTest, ArchiveAndRestoreShowTheBannerAndToasts) {
    signInToIssues();
    auto page = openPage();
    // Asked inside the window; Cancel archives nothing.
    auto seen = test::answerInWindow(page.get(), "SheetPromptReject");
    // The answer has to be prepared before the click, since the question comes up and is answered
    // during it; `seen->asked` is checked straight afterwards.
    page->archiveButton()->click();
    EXPECT_TRUE(seen->asked);
    EXPECT_FALSE(seen->ownWindow);
    EXPECT_EQ(seen->title, "Archive ORVN-i1?");
    EXPECT_TRUE(api->updates.isEmpty());

    seen = test::answerInWindow(page.get(), "SheetPromptAccept");
    page->archiveButton()->click();
    EXPECT_TRUE(seen->asked);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toastTitles(OrvaneTone::ok).contains("Archived"); }, 5000));
    EXPECT_TRUE(page->archivedBanner()->isVisibleTo(page.get()));
    EXPECT_EQ(api->updates.last().second.archived, true);
    EXPECT_TRUE(listed("i1")->issue.archivedAt); // the list follows

    // Restoring asks no question: no answer is prepared for this click and it still goes through.
    page->restoreButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return toastTitles(OrvaneTone::ok).contains("Restored"); }, 5000));
    EXPECT_FALSE(page->archivedBanner()->isVisibleTo(page.get()));

    refuse = true;
    seen = test::answerInWindow(page.get(), "SheetPromptAccept");
    page->archiveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return toastTitles(OrvaneTone::bad).size() == 1; }, 5000));
    EXPECT_FALSE(page->archivedBanner()->isVisibleTo(page.get()));
}

TEST_F(IssuePageTest, FollowButtonFollowsTheServiceAndKeepsItsStateOnFailure) {
    follow = FollowState{NotificationSubjectType::issue, "i1", true, true};
    signInToIssues();
    auto page = openPage();
    // `openPage()` does not wait for the follow state, which is loaded separately, so the button
    // gets its own wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->followButton()->isVisibleTo(page.get()); }, 5000));
    // The name states what a click will do, so a follower sees "Unfollow", while the symbol shows
    // the present state with a filled bell.
    EXPECT_EQ(page->followButton()->accessibleName(), "Unfollow");
    EXPECT_EQ(page->followButton()->property(IssueMenus::symbolProperty), "bell.fill");
    EXPECT_TRUE(page->followButton()->toolTip().startsWith("Unfollow. As the responsible person"));

    page->followButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->followButton()->accessibleName() == "Follow"; }, 5000));
    EXPECT_EQ(page->followButton()->property(IssueMenus::symbolProperty), "bell");

    refuse = true;
    page->followButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return toastTitles(OrvaneTone::bad).size() == 1; }, 5000));
    EXPECT_EQ(page->followButton()->accessibleName(), "Follow");
}

TEST_F(IssuePageTest, RefreshCommandReloadsOnlyWhenThisIssueIsOnTop) {
    signInToIssues();
    router.push(ContentSelection::of(ContentSelection::Kind::issue, "i1"));
    auto page = openPage();
    // Counted after the page has settled, so its opening fetch is part of the baseline and one
    // refresh adds exactly one.
    const qsizetype fetches = api->fetched.size();
    router.push(ContentSelection::of(ContentSelection::Kind::issue, "i2"));
    router.bumpRefreshToken();
    // quiet: time for what must not happen
    QTest::qWait(50);
    EXPECT_EQ(api->fetched.size(), fetches);
    router.pop();
    router.bumpRefreshToken();
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->fetched.size() == fetches + 1; }, 5000));
}

TEST_F(IssuePageTest, InspectorWritesOneFieldAndTheListFollows) {
    signInToIssues();
    auto store = stores->issues()->detailStore("i1");
    IssueInspector inspector(app.get(), store, stores);
    inspector.resize(320, 800);
    inspector.show();
    EXPECT_TRUE(inspector.showsLoading());
    test::await(store->refresh());
    ASSERT_FALSE(inspector.showsLoading());
    EXPECT_EQ(inspector.rowTitles(), QStringList({"Status", "Priority", "Due date", "Estimate", "Assignee",
                                                  "Cycle", "Project", "Initiative"}));
    EXPECT_EQ(inspector.estimateButton()->text(), "Add estimate");
    EXPECT_EQ(inspector.priorityButton()->text(), "Add priority");
    EXPECT_EQ(inspector.dueButton()->text(), "Add due date");

    // An estimate: one field, disabled while it is saved, then shown in the list as well.
    api->updateGate.hold = true;
    // The first argument builds the change and the second names the fields being written, which is
    // what disables the matching control. The new value is shown at once, before the service has
    // answered.
    inspector.save(
        [] {
            UpdateIssueInput input;
            input.estimate = Patch<double>(3);
            return input;
        }(),
        {IssueField::estimate});
    EXPECT_FALSE(inspector.estimateButton()->isEnabled());
    EXPECT_EQ(inspector.estimateButton()->text(), "3 points");
    api->updateGate.hold = false;
    api->updateGate.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return inspector.estimateButton()->isEnabled(); }, 5000));
    // Compares the exact bytes: fields that were not set must be missing from the message, because
    // a null would ask the service to clear them.
    const QByteArray sent =
        QJsonDocument(encodeValue(api->updates.last().second).toObject()).toJson(QJsonDocument::Compact);
    EXPECT_EQ(sent, R"({"estimate":3})");
    EXPECT_EQ(listed("i1")->issue.estimate, 3);

    // A refused write puts the old value back and shows one toast.
    refuse = true;
    // Clearing sends an explicit null for the due date, in contrast to leaving it absent. The
    // refusal must undo this field alone; the estimate saved before stays at 3 points.
    inspector.clearDue();
    ASSERT_TRUE(QTest::qWaitFor([&] { return toastTitles(OrvaneTone::bad).size() == 1; }, 5000));
    EXPECT_TRUE(api->updates.last().second.dueDate.isNull());
    EXPECT_EQ(inspector.estimateButton()->text(), "3 points");
    EXPECT_EQ(inspector.dueButton()->text(), "Add due date");
}

// An issue that cannot be loaded leaves the page's error and retry; the column beside it stops
// saying it is loading.
TEST_F(IssuePageTest, InspectorStopsLoadingWhenTheIssueCannotBeLoaded) {
    signInToIssues();
    // Replaced after sign-in and before the first refresh, so the store has no earlier detail to
    // fall back on.
    api->onFetch = [](const QString&) -> IssueDetail { throw test::serverError(404, "Issue not found."); };
    auto store = stores->issues()->detailStore("i1");
    IssueInspector inspector(app.get(), store, stores);
    inspector.show();
    EXPECT_TRUE(inspector.showsLoading());
    test::await(store->refresh());
    // Makes sure the load really failed; otherwise the end of loading below could be the result of
    // a normal answer.
    ASSERT_TRUE(store->load().error);
    EXPECT_FALSE(inspector.showsLoading());
}

TEST_F(IssuePageTest, LabelsEditorWritesTheWholeSetByName) {
    signInToIssues();
    auto store = stores->issues()->detailStore("i1");
    LabelsEditor editor(app.get(), store, stores->workspace());
    test::await(store->refresh());
    EXPECT_TRUE(editor.showsNoLabels());

    // The entries are filled in when the menu is about to open. Emitting the signal does that
    // without putting a popup on the screen.
    Q_EMIT editor.menu()->aboutToShow();
    ASSERT_EQ(editor.menu()->actions().size(), 2);
    editor.menu()->actions().at(1)->trigger(); // "Feature"
    // No saving in progress is also true before the write has begun, so the wait asks for a
    // recorded update as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->saving().isEmpty() && !api->updates.isEmpty(); }, 5000));
    EXPECT_EQ(api->updates.last().second.labels, QList<QString>({"Feature"}));
    EXPECT_EQ(editor.chipNames(), QStringList({"Feature"}));

    editor.toggleLabel(stores->workspace()->lookup().labels().at(0)); // "Bug", added last
    // The new name is appended to what is sent, giving Feature, Bug, while the chips follow the
    // directory and show Bug, Feature. The two orders are separate, and the chips change before
    // the answer arrives.
    EXPECT_EQ(api->updates.last().second.labels, QList<QString>({"Feature", "Bug"}));
    EXPECT_EQ(editor.chipNames(), QStringList({"Bug", "Feature"})); // the directory's order at once
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->saving().isEmpty(); }, 5000));

    const QString first = store->detail()->labels.at(0).id;
    editor.removeLabel(first);
    // Reads the first label again without waiting for the first removal. This works because the
    // store has already dropped that label; if it had not, the same one would be removed twice and
    // the other would stay.
    editor.removeLabel(store->detail()->labels.at(0).id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->saving().isEmpty() && editor.showsNoLabels(); }, 5000));
    // Removing the last label sends an empty list. An absent field would mean no change and leave
    // the label in place.
    EXPECT_EQ(api->updates.last().second.labels, QList<QString>());
}

TEST_F(IssuePageTest, RelationsListLinkAndRemove) {
    // "i2 blocks i1" has this issue as its target, so the row reads "Blocked by". The unknown kind
    // "waits_on" is turned into "Waits on", and i9 has no related issue supplied, so nothing
    // follows its dot.
    detail.relations = {relation("r1", "i2", "i1", IssueRelationType::blocks),
                        relation("r2", "i1", "i9", IssueRelationType::withUnknown("waits_on"))};
    detail.relatedIssues = {test::makeIssue("i2", "s-done")};
    signInToIssues();
    auto store = stores->issues()->detailStore("i1");
    RelationsSection section(app.get(), store, stores);
    EXPECT_TRUE(section.rowTexts().isEmpty()); // "No linked issues"
    test::await(store->refresh());
    // Each relation read from this issue's end; a missing issue shows its bare id.
    EXPECT_EQ(section.rowTexts(), QStringList({"Issue i2\nBlocked by · ORVN-i2", "i9\nWaits on · "}));

    QList<IssueListItem> items = stores->issues()->items();
    // The list has three issues and the one being linked from is left out, which gives two for an
    // empty query.
    EXPECT_EQ(RelationsSection::candidates(items, "i1", "").size(), 2);
    EXPECT_EQ(RelationsSection::candidates(items, "i1", "orvn-I3").size(), 1);
    // The search ignores case but does not trim: the space after "i3" is part of the query and
    // matches nothing.
    EXPECT_TRUE(RelationsSection::candidates(items, "i1", "i3 ").isEmpty());

    IssueRelation linked = relation("r3", "i1", "i3", IssueRelationType::relatesTo);
    api->onLink = [&](const LinkRelationInput& input) {
        EXPECT_EQ(input.targetIssueId, "i3");
        EXPECT_EQ(input.relation, IssueRelationType::relatesTo);
        // The scripted record takes the new relation and its issue too, so a refetch after linking
        // returns the same three rows.
        detail.relations.prepend(linked);
        detail.relatedIssues.append(test::makeItem("i3", "s-doing").issue);
        return linked;
    };
    section.show();
    section.openLinking();
    EXPECT_TRUE(section.linking());
    section.queryField()->setText("i3");
    ASSERT_EQ(section.candidateList()->count(), 1);
    section.pickCandidate("i3");
    // Picking closes the search at once, before the service has answered; the row is awaited
    // separately.
    EXPECT_FALSE(section.linking());
    ASSERT_TRUE(QTest::qWaitFor([&] { return section.rowTexts().size() == 3; }, 5000));
    EXPECT_EQ(section.rowTexts().first(), "Issue i3\nRelates to · ORVN-i3");

    api->onRemoveRelation = [](const QString&) -> IssueRelation { throw test::serverError(404, "Gone"); };
    section.removeRelation("r1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return toastTitles(OrvaneTone::bad).size() == 1; }, 5000));
    // The failed removal leaves all three rows, so a relation does not vanish while the service
    // still refuses to remove it.
    EXPECT_EQ(section.rowTexts().size(), 3);
}

TEST_F(IssuePageTest, TheBriefCountsTheCommentsOfTheThreadShown) {
    const auto comment = [](const QString& id) {
        IssueComment c;
        c.id = id;
        c.issueId = "i1";
        c.bodyMd = "Seen " + id;
        c.createdAt = kNow;
        c.updatedAt = kNow;
        return c;
    };
    detail.comments = {comment("c1"), comment("c2")};
    // The brief was put together before the second comment.
    api->onResume = [this, comment] {
        IssueResumeContext context;
        context.issue = detail.issue;
        context.latestComments = {comment("c1")};
        context.currentStateSummary = "Waiting on the roofer";
        return context;
    };
    api->onAddComment = [comment](const AddCommentInput&) { return comment("c3"); };
    signInToIssues();
    auto page = openPage();
    ASSERT_TRUE(page->store()->brief());
    // The brief itself holds one comment, c1, while the thread has c1 and c2. The count of 2 shows
    // that the line is worked out from the thread.
    EXPECT_EQ(page->briefMeta(), "Deterministic \u00B7 built from 0 relations, 2 comments");
    test::await(page->store()->addComment("On my way"));
    EXPECT_EQ(page->briefMeta(), "Deterministic \u00B7 built from 0 relations, 3 comments");
}

// The brief's line follows the brief's answers: unavailable with its retry, the brief once a
// retry brings it, and the brief still when a later one fails.
TEST_F(IssuePageTest, TheBriefLineFollowsItsRetries) {
    // Captured by reference, so changing it here changes the answer to the next request for the
    // brief.
    bool briefFails = true;
    api->onResume = [this, &briefFails] {
        if (briefFails)
            throw test::serverError(503, "Unavailable");
        IssueResumeContext context;
        context.issue = detail.issue;
        context.currentStateSummary = "Waiting on the roofer";
        return context;
    };
    signInToIssues();
    auto page = openPage();
    // Counts the retry buttons that are visible, not those that exist, since a hidden one is still
    // found as a child.
    const auto shownRetries = [&] {
        int shown = 0;
        for (QPushButton* button : page->findChildren<QPushButton*>("BriefRetry"))
            shown += button->isVisibleTo(page.get()) ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(page->briefText(), "Brief unavailable.");
    EXPECT_EQ(shownRetries(), 1);

    briefFails = false;
    page->findChild<QPushButton*>("BriefRetry")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->store()->brief().has_value(); }, 5000));
    const QString brief = page->briefText();
    EXPECT_NE(brief, "Brief unavailable.");
    EXPECT_EQ(shownRetries(), 0);

    briefFails = true;
    test::await(page->store()->reloadBrief());
    // Confirms that the reload failed. The old brief then stays readable with no retry beside it,
    // although the store holds an error.
    ASSERT_TRUE(page->store()->briefError());
    EXPECT_EQ(page->briefText(), brief);
    EXPECT_EQ(shownRetries(), 0);
}

// A comment posted on a record the brief found quiet touches it: the brief says so at once, as
// its count does, without waiting for a reload.
TEST_F(IssuePageTest, ACommentEndsTheQuietTheBriefFound) {
    const auto comment = [](const QString& id, const QDateTime& at) {
        IssueComment c;
        c.id = id;
        c.issueId = "i1";
        c.bodyMd = "Seen " + id;
        c.createdAt = at;
        c.updatedAt = at;
        return c;
    };
    // Three days and one hour before `kNow`, which makes three whole days and agrees with the
    // `staleForDays` of 3 given below.
    const QDateTime touched = kNow.addDays(-3).addSecs(-3600);
    detail.comments = {comment("c1", touched)};
    api->onResume = [this, comment, touched] {
        IssueResumeContext context;
        context.issue = detail.issue;
        context.latestComments = {comment("c1", touched)};
        context.lastTouchedAt = touched;
        context.staleForDays = 3;
        context.currentStateSummary = "Waiting on the roofer";
        return context;
    };
    api->onAddComment = [comment](const AddCommentInput&) { return comment("c2", kNow); };
    signInToIssues();
    auto page = openPage();
    ASSERT_TRUE(page->store()->brief());
    EXPECT_EQ(page->briefStale(), "Quiet for 3 days");
    test::await(page->store()->addComment("On my way"));
    EXPECT_EQ(page->briefMeta(), "Deterministic \u00B7 built from 0 relations, 2 comments");
    // The service would still answer with three quiet days and no reload has taken place, so
    // "Touched today" comes from the comment just added, dated `kNow`.
    EXPECT_EQ(page->briefStale(), "Touched today");
}

} // namespace orvane::ORVANE_TEST_FILE
