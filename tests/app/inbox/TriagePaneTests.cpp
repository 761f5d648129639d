/*
 * Drives a triage pane against a scripted backend and checks three places after each action: the
 * top of the router's path, the updates the backend recorded, and the inbox's list of captures.
 * Backend data goes in before `signIn()`, then `loadInbox()` fills the list, `openTriage()` puts a
 * capture on the path, and a pane built for that same id takes the keys sent through the router.
 * Moving on changes the path and not the pane, so a test builds a further pane for the next id
 * while the earlier one stays alive. The last two tests leave the data aside and measure the
 * painted and laid out decision bar.
 */
#include "app/inbox/InboxView.h"
#include "app/inbox/TriagePane.h"

#include "design/theme/OrvaneAppearance.h"
#include "design/views/PullDownButton.h"
#include "tests/app/inbox/InboxFixture.h"
#include "tests/support/MenuMarkLine.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

namespace {

class TriagePaneTest : public test::InboxFixture {
protected:
    // Builds the pane without touching the router's path, so the caller decides whether this issue
    // is on top. Keys need `openTriage()` with the same id as well; reading texts, as the header
    // test does, works without it.
    std::unique_ptr<TriagePane> pane(const QString& issueId) {
        return std::make_unique<TriagePane>(app.get(), router.get(), stores, issueId);
    }
    // Sends a key and waits for the path's top to settle on `expected` (none: no triage on top).
    void pressAndExpectTop(PageKey key, const std::optional<QString>& expected) {
        // The decision is answered asynchronously, hence the wait of up to two seconds.
        // ASSERT_TRUE returns from this helper alone: after a failure the calling test runs on, so
        // its later lines may fail as a consequence.
        router->sendPageKey(key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return topTriage() == expected; }, 2000))
            << (expected ? expected->toStdString() : "none");
    }
    QStringList menuTexts(PullDownButton* button) {
        QStringList texts;
        for (QAction* action : button->menu()->actions())
            texts.append(action->text());
        return texts;
    }
    // Reads the ids afresh from the inbox at the time of the call. A list kept from before a
    // decision still holds the decided id, which lets the tests use it to name the expected
    // neighbour.
    QStringList captureIds() {
        QStringList ids;
        for (const IssueListItem& item : inbox()->triage())
            ids.append(item.issue.id);
        return ids;
    }
};

} // namespace

TEST(TriagePaneRules, ToneByStatusTypeAndNeighbourStepping) {
    struct Tone {
        std::optional<WorkflowStatusType> type;
        OrvaneTone tone;
    };
    // A status type the app does not know ("paused") and no type at all both get the info tone, so
    // a new wire value still yields a usable pill.
    for (const Tone& c : {Tone{WorkflowStatusType::triage, OrvaneTone::info},
                          Tone{WorkflowStatusType::backlog, OrvaneTone::faint},
                          Tone{WorkflowStatusType::unstarted, OrvaneTone::info},
                          Tone{WorkflowStatusType::started, OrvaneTone::warn},
                          Tone{WorkflowStatusType::completed, OrvaneTone::ok},
                          Tone{WorkflowStatusType::canceled, OrvaneTone::faint},
                          Tone{WorkflowStatusType::withUnknown(QStringLiteral("paused")), OrvaneTone::info},
                          Tone{std::nullopt, OrvaneTone::info}}) {
        EXPECT_EQ(TriagePane::statusTone(c.type), c.tone)
            << (c.type ? c.type->wireValue().toStdString() : "none");
    }
    // The neighbour is the id after the given one, or the id before it at the end of the list. A
    // list with no other entry, or an id that is not in the list, gives nullopt, which the callers
    // must treat as nowhere to go.
    const QStringList order{"a", "b", "c"};
    EXPECT_EQ(TriagePane::neighbourIn(order, "a"), "b");
    EXPECT_EQ(TriagePane::neighbourIn(order, "b"), "c");
    EXPECT_EQ(TriagePane::neighbourIn(order, "c"), "b"); // the last steps back
    EXPECT_EQ(TriagePane::neighbourIn({"a"}, "a"), std::nullopt);
    EXPECT_EQ(TriagePane::neighbourIn(order, "x"), std::nullopt);
}

TEST_F(TriagePaneTest, DecisionKeysStepToTheNeighbourAndTheLastCaptureClosesThePane) {
    backend->meta = twoTeamMeta();
    addCapture("issue-a2", "AB-20");
    addCapture("issue-a3", "AB-21");
    signIn();
    loadInbox();
    const QStringList ids = captureIds();
    // Two captures were added and the demo data brings one of its own, issue-ab-15. The size is
    // asserted because the lines below index the list up to 2.
    ASSERT_EQ(ids.size(), 3);

    // The middle one moves on to the next.
    openTriage(ids[1]);
    auto middle = pane(ids[1]);
    ASSERT_EQ(middle->shown(), TriagePane::Shown::capture);
    ASSERT_TRUE(middle->todoButton());
    pressAndExpectTop(PageKey::todo, ids[2]);
    EXPECT_EQ(router->path().size(), 1); // replaced, not pushed
    // Asserted before `last()` is read, since calling `last()` on an empty list is not allowed.
    ASSERT_FALSE(backend->issueUpdates.isEmpty());
    EXPECT_EQ(backend->issueUpdates.last().first, ids[1]);
    EXPECT_EQ(backend->issueUpdates.last().second.statusId, DemoData::StatusID::todo);
    // The pane is not pointed at the next capture. It keeps its own id, finds it gone from the
    // list and turns to the decided state.
    EXPECT_EQ(middle->shown(), TriagePane::Shown::decided);

    // The last one steps back to the one before it.
    auto last = pane(ids[2]);
    // With ids[1] decided the list is ids[0], ids[2]. The capture on top is now the last, so the
    // step goes back to ids[0]. The first pane is still alive here and must leave this key alone.
    pressAndExpectTop(PageKey::backlog, ids[0]);
    EXPECT_EQ(backend->issueUpdates.last().second.statusId, DemoData::StatusID::backlog);

    // The only one left closes the pane.
    auto only = pane(ids[0]);
    // No neighbour is left for a list of one, so the pane is taken off the path instead of being
    // replaced by another.
    pressAndExpectTop(PageKey::cancel, std::nullopt);
    EXPECT_TRUE(router->path().isEmpty());
    EXPECT_EQ(backend->issueUpdates.last().second.statusId, DemoData::StatusID::canceled);
    EXPECT_TRUE(inbox()->triage().isEmpty());
}

TEST_F(TriagePaneTest, JAndKWalkTheListInGroupOrderWithoutWrapping) {
    backend->meta = twoTeamMeta();
    addCapture("issue-b1", "BR-1", otherTeamID); // listed before the demo team's second capture
    addCapture("issue-a2", "AB-20");
    signIn();
    loadInbox();
    openTriage("issue-ab-15");
    auto first = pane("issue-ab-15");
    // The order groups captures by team: both of the demo team's come first although issue-b1 was
    // added before issue-a2. The keys follow this order, not the order of arrival.
    EXPECT_EQ(first->keyboardOrder(), (QStringList{"issue-ab-15", "issue-a2", "issue-b1"}));

    router->sendPageKey(PageKey::previous); // k at the first: nothing
    // quiet: time for what must not happen
    QTest::qWait(20);
    EXPECT_EQ(topTriage(), "issue-ab-15");
    pressAndExpectTop(PageKey::next, QStringLiteral("issue-a2"));

    auto second = pane("issue-a2");
    // Two panes are alive at this point, for issue-ab-15 and issue-a2. If the covered one answered
    // the key too, the path could end on the wrong capture.
    pressAndExpectTop(PageKey::next, QStringLiteral("issue-b1")); // crosses into the next team

    auto third = pane("issue-b1");
    router->sendPageKey(PageKey::next); // j at the last: nothing
    // quiet: time for what must not happen
    QTest::qWait(20);
    EXPECT_EQ(topTriage(), "issue-b1");
    pressAndExpectTop(PageKey::previous, QStringLiteral("issue-a2"));
    // Three moves leave a path of one entry because walking replaces the top. Pushing would make
    // the user go back through every capture visited.
    EXPECT_EQ(router->path().size(), 1);
    EXPECT_TRUE(backend->issueUpdates.isEmpty());
}

TEST_F(TriagePaneTest, ARefusedDecisionKeepsThePaneOnTheCaptureWithTheError) {
    addCapture("issue-a2", "AB-20");
    signIn();
    loadInbox();
    openTriage("issue-ab-15");
    auto shown = pane("issue-ab-15");
    // The failure is keyed by operation and issue id, so other calls still succeed. It covers a
    // single call: the second click further down goes through without the entry being taken out.
    backend->failures.insert("updateIssue:issue-ab-15", test::serverRefusal("The issue is locked."));
    shown->todoButton()->click();
    // The error is the sign that the refusal has arrived. The short pause after it then gives a
    // wrong step to the neighbour time to show itself before the path is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inbox()->decisionError().has_value(); }, 2000));
    // quiet: time for what must not happen
    QTest::qWait(20);
    EXPECT_EQ(topTriage(), "issue-ab-15");
    EXPECT_EQ(captureIds(), (QStringList{"issue-ab-15", "issue-a2"}));
    ASSERT_EQ(shown->shown(), TriagePane::Shown::capture);
    ASSERT_TRUE(shown->errorLabel());
    EXPECT_EQ(shown->errorLabel()->text(), "AB-15 wasn't changed: The issue is locked.");

    // The next decision clears the error and moves on.
    shown->todoButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return topTriage() == "issue-a2"; }, 2000));
    EXPECT_FALSE(inbox()->decisionError());
}

TEST_F(TriagePaneTest, ATeamWithoutAStatusOffersNoButtonAndIgnoresItsKey) {
    backend->meta = twoTeamMeta();
    addCapture("issue-b1", "BR-1", otherTeamID);
    signIn();
    loadInbox();
    openTriage("issue-b1");
    auto shown = pane("issue-b1");
    ASSERT_EQ(shown->shown(), TriagePane::Shown::capture);
    // A decision whose status type the team lacks has no button at all, so the accessor gives
    // null. Code that uses these buttons must check them first, as the tests do.
    EXPECT_FALSE(shown->todoButton());
    EXPECT_FALSE(shown->cancelButton());
    ASSERT_TRUE(shown->backlogButton());
    // The button takes its name from the team's own status, here "Someday", and not from the kind
    // of decision.
    EXPECT_EQ(shown->backlogButton()->accessibleName(), "Move to Someday");
    EXPECT_EQ(shown->propertyValues().value(0), "Bravo");

    router->sendPageKey(PageKey::todo);
    router->sendPageKey(PageKey::cancel);
    // quiet: time for what must not happen
    QTest::qWait(30);
    EXPECT_TRUE(backend->issueUpdates.isEmpty());
    EXPECT_EQ(topTriage(), "issue-b1");
    // A key without a matching status is dropped quietly: no request, no step and no error, as if
    // it had not been pressed.
    EXPECT_FALSE(inbox()->decisionError());

    // The keyboard order is issue-ab-15, issue-b1, so the decided capture was the last one and the
    // pane steps back. The update carries the Bravo team's own status id, not the demo team's.
    pressAndExpectTop(PageKey::backlog, QStringLiteral("issue-ab-15"));
    EXPECT_EQ(backend->issueUpdates.last().second.statusId, "br-backlog");
}

TEST_F(TriagePaneTest, KeysDoNotReachAPaneCoveredByAnotherPage) {
    signIn();
    loadInbox();
    openTriage("issue-ab-15");
    auto shown = pane("issue-ab-15");
    shown->openIssueButton()->click();
    // Opening the issue pushes a page over the triage entry, which stays beneath it. The pane
    // object is alive and still listening, so the key below tests that it looks at the top of the
    // path before acting.
    ASSERT_EQ(router->path().size(), 2);
    EXPECT_EQ(router->path().last(), ContentSelection::of(ContentSelection::Kind::issue, "issue-ab-15"));
    router->sendPageKey(PageKey::todo);
    // quiet: time for what must not happen
    QTest::qWait(30);
    EXPECT_TRUE(backend->issueUpdates.isEmpty());
    EXPECT_EQ(inbox()->triage().size(), 1);

    // Popping the issue page brings the triage entry back on top; the pane's own close button then
    // removes that entry and empties the path.
    router->pop();
    shown->closeButton()->click();
    EXPECT_TRUE(router->path().isEmpty());
}

TEST_F(TriagePaneTest, HeaderAndPropertiesNameWhatTheDirectoryKnows) {
    // The demo's triage status left out of the directory: the pill falls back to "Triage".
    WorkspaceMeta meta = DemoData::meta();
    // The directory has to be changed before `signIn()`, which is when the app reads it. The
    // capture keeps its status id, which now leads nowhere, so the pill needs its fallback text
    // and tone.
    meta.statuses.removeIf([](const WorkflowStatus& s) { return s.id == DemoData::StatusID::triage; });
    backend->meta = meta;
    addCapture("issue-bare", "ZZ-1", QStringLiteral("team-gone"));
    // Relies on `addCapture()` having appended its row, so `last()` is issue-bare. The two spaces
    // given as its description below count as no context.
    backend->issues.last().labels.clear();
    backend->issues.last().issue.descriptionMd = QStringLiteral("  ");
    backend->issues.last().issue.priority = IssuePriority::high;
    IssueListItem& seededRow = backendIssue("issue-ab-15");
    seededRow.labels = {DemoData::labels().at(0), DemoData::labels().at(2)};
    seededRow.issue.assigneeId = DemoData::teammateID;
    signIn();
    loadInbox();

    auto plain = pane("issue-bare");
    ASSERT_EQ(plain->shown(), TriagePane::Shown::capture);
    EXPECT_EQ(plain->statusText(), "Triage");
    EXPECT_EQ(plain->statusPillTone(), OrvaneTone::info);
    // The values come in the order team, priority, assignee, labels, and other tests read them by
    // index. The unknown team "team-gone" shows as a dash rather than as its raw id.
    EXPECT_EQ(plain->propertyValues(), (QStringList{"—", "High", "Unassigned", "No labels"}));
    // The cast tells the two forms of the context apart: a plain QLabel is the placeholder, and a
    // capture with text gets another kind of widget, for which the cast gives null.
    auto* context = qobject_cast<QLabel*>(plain->contextView());
    ASSERT_TRUE(context);
    EXPECT_EQ(context->text(), "No context captured yet.");
    QStringList plainMenu = menuTexts(plain->assignButton());
    EXPECT_EQ(plainMenu.value(0), "Unassigned");
    // The " (now)" suffix marks the current assignee. With nobody assigned no entry carries it,
    // not even "Unassigned".
    EXPECT_TRUE(plainMenu.filter(" (now)").isEmpty());

    auto seeded = pane("issue-ab-15");
    const QString teammate = DemoData::teammate().name.value_or(DemoData::teammate().email);
    EXPECT_EQ(seeded->propertyValues(),
              (QStringList{DemoData::team().name, "No priority", teammate, "Permit, Materials"}));
    EXPECT_FALSE(qobject_cast<QLabel*>(seeded->contextView()));
    EXPECT_TRUE(menuTexts(seeded->assignButton()).contains(teammate + " (now)"));
    auto* captured = seeded->findChild<QLabel*>("capturedBy");
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->text(), "Captured by " + DemoData::currentUser().name.value_or(QString()) + " · 2h");
}

TEST_F(TriagePaneTest, AssigningFollowsTheStoreAndARefusalBecomesAToast) {
    signIn();
    loadInbox();
    auto shown = pane("issue-ab-15");
    {
        // The menu's mark is drawn on the button's text line, not below it.
        shown->resize(900, 600);
        shown->show();
        QWidget* assign = shown->assignButton();
        // The mark can be measured only after layout has given the button a real width, so the
        // test waits for more than 40 pixels and not just for visibility.
        ASSERT_TRUE(QTest::qWaitFor([&] { return assign->isVisible() && assign->width() > 40; }, 2000));
        EXPECT_LE(test::menuMarkOffset(assign), 1.5);
    }
    const QString teammate = DemoData::teammate().name.value_or(DemoData::teammate().email);
    for (QAction* action : shown->assignButton()->menu()->actions()) {
        if (action->text() == teammate)
            action->trigger();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->propertyValues().value(2) == teammate; }, 2000));
    EXPECT_TRUE(menuTexts(shown->assignButton()).contains(teammate + " (now)"));

    // Set only after the first assignment has landed, because both use the same key and the
    // refusal would otherwise hit the wrong one.
    backend->failures.insert("updateIssue:issue-ab-15", test::serverRefusal("Not allowed."));
    shown->assignButton()->menu()->actions().first()->trigger(); // "Unassigned"
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->toasts()->toasts().isEmpty(); }, 2000));
    EXPECT_EQ(app->toasts()->toasts().last().tone, OrvaneTone::bad);
    // Index 2 is the assignee. After the refusal it still names the teammate, so the pane shows
    // what the service holds and not what was asked for.
    EXPECT_EQ(shown->propertyValues().value(2), teammate);
}

TEST_F(TriagePaneTest, APaneOpenedFirstLoadsTheInboxAndSaysWhenTheCaptureIsGone) {
    signIn();
    // Held before the panes are built, so that their request for the list stays open and the
    // loading state can be observed.
    backend->gate.hold("listIssues");
    auto shown = pane("issue-ab-15");
    auto gone = pane("issue-elsewhere");
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend->gate.waiting("listIssues") >= 1; }, 2000));
    EXPECT_FALSE(shown->showsLoadError());
    EXPECT_EQ(shown->shown(), TriagePane::Shown::loading);
    EXPECT_EQ(gone->shown(), TriagePane::Shown::loading);
    // Either pane may have asked for the list, so waiting calls are released until none is left;
    // letting go of one could leave the other pane loading.
    while (backend->gate.waiting("listIssues") > 0)
        backend->gate.release("listIssues");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->shown() == TriagePane::Shown::capture; }, 2000));
    // Once the list is there, a capture missing from it is reported as decided. Before that the
    // same absence means loading, which is why both panes agreed above.
    EXPECT_EQ(gone->shown(), TriagePane::Shown::decided);

    // Keys on a capture that has gone do nothing.
    openTriage("issue-elsewhere");
    router->sendPageKey(PageKey::todo);
    router->sendPageKey(PageKey::next);
    // quiet: time for what must not happen
    QTest::qWait(20);
    EXPECT_EQ(topTriage(), "issue-elsewhere");
    EXPECT_TRUE(backend->issueUpdates.isEmpty());
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

// The primary decision reads on its fill in both appearances, and a narrow pane wraps the
// decisions instead of overlapping them.
TEST_F(TriagePaneTest, TheDecisionBarReadsInBothThemesAndWrapsWhenNarrow) {
    // The theme is shared by the whole process. The destructor puts light back even when an ASSERT
    // leaves the test early, so later tests do not inherit dark.
    struct RestoreLight {
        ~RestoreLight() { OrvaneAppearance::instance().setTheme(OrvaneTheme::light); }
    } restore;
    signIn();
    loadInbox();
    openTriage("issue-ab-15");
    for (const OrvaneTheme theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        OrvaneAppearance::instance().setTheme(theme);
        auto shown = pane("issue-ab-15");
        shown->resize(900, 700);
        shown->show();
        QApplication::processEvents();
        QPushButton* todo = shown->todoButton();
        ASSERT_NE(todo, nullptr);
        const QImage image = todo->grab().toImage();
        // Samples the fill four pixels in from the left edge at half height, to serve as the
        // background the label is compared with.
        const QColor fill = image.pixelColor(4, image.height() / 2);
        int readable = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Lightness runs from 0 to 255 and the difference counts in both directions. On a
                // fill of 60 a pixel must be above 180 to count; on a fill of 200 it must be below
                // 80.
                if (std::abs(c.lightness() - fill.lightness()) > 120)
                    ++readable;
            }
        EXPECT_GT(readable, 40) << toWire(theme).toStdString();

        shown->resize(380, 700);
        QApplication::processEvents();
        const QList<QWidget*> decisions{shown->todoButton(), shown->backlogButton()};
        // Both rectangles are mapped into the pane's coordinates, since buttons may sit in
        // different parents and their own geometries could not be compared.
        const QRect a(decisions[0]->mapTo(shown.get(), QPoint()), decisions[0]->size());
        const QRect b(decisions[1]->mapTo(shown.get(), QPoint()), decisions[1]->size());
        EXPECT_FALSE(a.intersects(b)) << toWire(theme).toStdString();
        EXPECT_LE(b.right(), shown->width()) << toWire(theme).toStdString();
        EXPECT_GE(a.width(), decisions[0]->minimumWidth()); // never squeezed under its label
    }
}

// Beside the inbox list, in a window at its smallest size (960 wide, 740 beside the sidebar)
// and at larger ones, every decision shows its whole label: the bar wraps before a button is
// squeezed under its text.
TEST_F(TriagePaneTest, EveryDecisionShowsItsWholeLabelBesideTheListFromTheSmallestWindowUp) {
    signIn();
    loadInbox();
    for (const int width : {739, 1059, 1579}) {
        SCOPED_TRACE(width);
        InboxView view(app.get(), router.get(), stores);
        view.resize(width, 580);
        view.show();
        openTriage("issue-ab-15");
        // The view builds and owns this pane in answer to the path, so the test looks it up
        // instead of making one. The pointer is valid until the view goes at the end of the pass.
        TriagePane* shown = nullptr;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (shown = view.findChild<TriagePane*>()) != nullptr; }, 2000));
        // The bar settles its rows over a few turns once the pane has its width; on a slow run
        // (the sanitizers) that takes longer than a fixed pause.
        const auto contained = [&] {
            // Walks from the button up to the pane and checks that each widget lies inside its
            // parent. Checking the button against the pane alone would miss a container in between
            // that clips it.
            for (QWidget* button : {shown->todoButton(), shown->backlogButton(), shown->cancelButton()})
                for (QWidget* inner = button; inner && inner != shown; inner = inner->parentWidget())
                    if (!inner->parentWidget()->rect().contains(inner->geometry()))
                        return false;
            return true;
        };
        // The checks below say which button is cut when it never settles.
        (void)QTest::qWaitFor(contained, 2000);
        for (QPushButton* button : {shown->todoButton(), shown->backlogButton(), shown->cancelButton()}) {
            ASSERT_NE(button, nullptr);
            // Nothing between the button and the pane cuts it off.
            for (QWidget* inner = button; inner != shown; inner = inner->parentWidget())
                EXPECT_TRUE(inner->parentWidget()->rect().contains(inner->geometry()))
                    << button->accessibleName().toStdString() << " in "
                    << inner->parentWidget()->metaObject()->className();
            for (QLabel* label : button->findChildren<QLabel*>()) {
                if (label->text().isEmpty())
                    continue;
                // Compares the text's full advance in the label's own font with the room inside
                // its margins. A label can lie wholly within the button and still cut its text.
                const int needed = label->fontMetrics().horizontalAdvance(label->text());
                EXPECT_GE(label->contentsRect().width(), needed) << label->text().toStdString();
                const QRect inButton(label->mapTo(button, QPoint()), label->size());
                EXPECT_LE(inButton.right(), button->width()) << label->text().toStdString();
            }
        }
        // Clears the triage entry while this pass's view is alive, so the next width starts from
        // an empty path.
        router->pop();
    }
}

} // namespace orvane::ORVANE_TEST_FILE
