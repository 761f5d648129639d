/*
 * Drives the composer's model through its life: opening a draft, applying voice results, creating
 * the issue, retrying and discarding. The model runs on real workspace stores, with a scripted
 * issue service that records what is sent and can hold a create half way. What the model does is
 * seen in three places: its own draft and voice notes, the draft store with the settings behind
 * it, and the calls the service received. Tests of changes made during a create wait until the
 * call is parked at the service, edit the model, and then let the call go.
 */
#include "kit/composer/ComposerModel.h"

#include "kit/app/WorkspaceStores.h"
#include "kit/demo/DemoBackend.h"
#include "kit/stores/ComposerDraftStore.h"
#include "kit/stores/IssueStore.h"
#include "tests/kit/stores/IssueStoresFixture.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// Answers every extraction with what the test set, or fails with it.
class ScriptedExtractor : public DraftExtractor {
public:
    // Left empty, it makes the extraction fail. It is copied for each call, so one answer serves
    // until the test replaces it.
    std::optional<ResolvedIssueDraft> answer;
    // One entry for each call, added before the answer or failure, so failed extractions are
    // recorded too.
    QList<ResolveContext> contexts;
    // The co_return makes this a coroutine, so the exception doesn't leave the call itself: it is
    // kept in the task and thrown where the model awaits it.
    QCoro::Task<ResolvedIssueDraft> extract(QString, ResolveContext context) override {
        contexts.append(context);
        if (!answer)
            throw std::runtime_error("Understanding timed out");
        ResolvedIssueDraft result = *answer;
        co_return result;
    }
};

// Carries the sent title over, so the issue matches its request; the fixed id lets tests find it
// in the list.
Issue createdIssue(const CreateIssueInput& input, const QString& id = "i9") {
    Issue issue = test::makeIssue(id, "s-todo");
    issue.title = input.title;
    return issue;
}

class ComposerModelTest : public test::IssueStoresFixture {
protected:
    // The base fixture is set up before its fakes, cache and settings are used to put the stores
    // together.
    void SetUp() override {
        IssueStoresFixture::SetUp();
        // The issues go to the scripted service; the planning lists come from the demo back end.
        ServiceAPI::Parts parts = ServiceAPI(demo).parts();
        // The service parts below are plain pointers, so the owner has to keep what they point to
        // alive. This assignment replaces the owner that came with the demo parts, which is why
        // the demo back end must be in the pair along with the scripted issues.
        parts.owner =
            std::make_shared<std::pair<std::shared_ptr<test::FakeIssues>, std::shared_ptr<DemoBackend>>>(
                issues, demo);
        parts.issues = issues.get();
        parts.workspace = workspaceService.get();
        parts.session = workspaceService.get();
        stores = std::make_shared<WorkspaceStores>(ServiceAPI(parts), cache, workspace.get(), session.get(),
                                                   settings.get());
        // The default answer, a success; tests that need failures put their own function in its
        // place.
        issues->onCreate = [](const CreateIssueInput& input) { return createdIssue(input); };
    }

    // Each call opens another composer on the same stores, as if the window were opened again, so
    // a saved or pending draft passes from one to the next. The clock stands still in UTC, which
    // keeps dates and time stamps equal from run to run.
    std::shared_ptr<ComposerModel> make(std::optional<QString> seed = std::nullopt) {
        ComposerModel::Clock clock{[] { return test::kNow; }, QTimeZone::utc()};
        return std::make_shared<ComposerModel>(stores, workspace.get(), std::move(seed), clock);
    }
    ComposerDraftStore& draftStore() { return *stores->composer(); }

    std::shared_ptr<DemoBackend> demo = DemoBackend::create();
    std::shared_ptr<WorkspaceStores> stores;
};

// Leaves the team unset, so opening the draft has to choose one.
ComposerDraft typed(QString title, QString description = {}) {
    ComposerDraft draft;
    draft.title = std::move(title);
    draft.descriptionMd = std::move(description);
    return draft;
}

} // namespace

TEST_F(ComposerModelTest, OpensTheSavedDraftWithASeedTitleAndTheDefaultTeam) {
    // No team in the saved draft and none chosen in the scope: the directory's first team.
    draftStore().save(typed("Half written", "Steps"));
    auto plain = make();
    EXPECT_EQ(plain->draft().title, "Half written");
    EXPECT_EQ(plain->draft().descriptionMd, "Steps");
    EXPECT_EQ(plain->draft().teamId, "t1");

    ComposerDraft saved = typed("Half written", "Steps");
    saved.teamId = "t-other";
    saved.priority = IssuePriority::high;
    draftStore().save(saved);
    // A seed begins a new draft: the saved description and priority go, and just the team is
    // carried over.
    auto seeded = make(QString("From the palette"));
    EXPECT_EQ(seeded->draft().title, "From the palette");
    EXPECT_EQ(seeded->draft().descriptionMd, "");
    EXPECT_EQ(seeded->draft().teamId, "t-other");
    EXPECT_FALSE(seeded->draft().priority);
    EXPECT_EQ(draftStore().draft().title, "From the palette"); // saved at once
    // Drafts are kept in the settings under the workspace's id.
    ASSERT_TRUE(settings->composerDrafts().contains("w1"));
}

// Three sources compete here. The seed first replaces the saved draft, then the pending voice
// draft is applied on top, so its title wins and nothing of the saved labels or date is left.
TEST_F(ComposerModelTest, APendingVoiceDraftWinsOverTheSeedOnce) {
    ComposerDraft saved = typed("Old");
    saved.labelNames = {"a", "c"};
    saved.dueDate = CalendarDay{2026, 7, 1};
    draftStore().save(saved);
    PendingIssueDraft pending;
    pending.title = "Fix the login page";
    pending.labelNames = {"b", "a"};
    pending.unmatchedLabels = {"zzz"};
    pending.assignee = ResolvedField{"u1", "Ada"};
    // A date that wasn't understood sets no due date; the spoken words come back as a note
    // instead.
    pending.dueDate = DraftDueDate::unresolved("someday");
    pending.comment = "Seen on mobile";
    draftStore().setPendingVoiceDraft(pending);

    auto model = make(QString("Seed"));
    EXPECT_EQ(model->draft().title, "Fix the login page");
    EXPECT_EQ(model->draft().labelNames, (QList<QString>{"a", "b"})); // the seed dropped a and c
    EXPECT_EQ(model->draft().assigneeId, "u1");
    EXPECT_FALSE(model->draft().dueDate);
    // Opening the composer takes the pending draft out of the store, which is why a second
    // composer finds no notes.
    EXPECT_FALSE(draftStore().pendingVoiceDraft());
    // Date, unmatched label and comment give one note each, in that order. The assignee was
    // resolved, so it needs none.
    ASSERT_EQ(model->voiceNotes().size(), 3);
    EXPECT_EQ(model->voiceNotes().at(0).kind, VoiceNote::Kind(VoiceNote::DateUnresolved{"someday"}));
    EXPECT_EQ(model->voiceNotes().at(1).kind, VoiceNote::Kind(VoiceNote::LabelUnmatched{"zzz"}));
    EXPECT_EQ(model->voiceNotes().at(2).kind, VoiceNote::Kind(VoiceNote::Comment{"Seen on mobile"}));
    EXPECT_EQ(draftStore().draft().title, "Fix the login page");

    // Only the first composer takes it.
    EXPECT_TRUE(make()->voiceNotes().isEmpty());
}

TEST_F(ComposerModelTest, ApplyingMergesLabelsSortedAndReplacesTheNotes) {
    auto model = make();
    model->editDraft([](ComposerDraft& d) { d.labelNames = {"a", "c"}; });
    PendingIssueDraft pending;
    pending.title = "T";
    pending.labelNames = {"b", "a"};
    pending.comment = "later";
    // Both names are left open: two members fit "sam" and no project fits "Mars". With the comment
    // that makes three notes, the member's first.
    model->applyPending(pending, NameResolution::ambiguous("sam", {{"u1", "Sam A"}, {"u2", "Sam B"}}),
                        NameResolution::unmatched("Mars"));
    // The draft's a and c joined with the spoken b and a: the shared label appears once and the
    // result is sorted.
    EXPECT_EQ(model->draft().labelNames, (QList<QString>{"a", "b", "c"}));
    ASSERT_EQ(model->voiceNotes().size(), 3);
    const auto* matches = std::get_if<VoiceNote::MemberMatches>(&model->voiceNotes().at(0).kind);
    ASSERT_TRUE(matches);
    EXPECT_EQ(matches->candidates.size(), 2);
    EXPECT_EQ(model->voiceNotes().at(1).kind, VoiceNote::Kind(VoiceNote::ProjectUnmatched{"Mars"}));

    // Choosing a candidate sets the assignee and removes only that note.
    model->applyVoiceNote(model->voiceNotes().at(0), ResolvedField{"u2", "Sam B"});
    EXPECT_EQ(model->draft().assigneeId, "u2");
    EXPECT_EQ(model->voiceNotes().size(), 2);

    // A resolution with nothing open clears every earlier note.
    PendingIssueDraft clean;
    clean.title = "T";
    clean.assignee = ResolvedField{"u1", "Ada"};
    // The new result replaces the whole list of notes, so the earlier queued comment "later" goes
    // with the project note, and the assignee chosen by hand gives way to the resolved one.
    model->applyPending(clean, NameResolution::resolved({"u1", "Ada"}), std::nullopt);
    EXPECT_TRUE(model->voiceNotes().isEmpty());
    EXPECT_EQ(model->draft().assigneeId, "u1");
}

TEST_F(ComposerModelTest, CreatePostsTheQueuedCommentAndResetsKeepingTheTeam) {
    QList<QString> comments;
    issues->onAddComment = [&](const AddCommentInput& input) {
        comments.append(input.bodyMd);
        IssueComment comment;
        comment.id = "c1";
        comment.bodyMd = input.bodyMd;
        return comment;
    };
    auto model = make();
    model->editDraft([](ComposerDraft& d) {
        d.title = "  Fix the gutter \n";
        d.labelNames = {"Bug"};
        d.priority = IssuePriority::urgent;
    });
    PendingIssueDraft pending;
    // Applying a pending draft writes its title into the draft, so the typed title is handed back
    // here to keep it, blanks included. Trimming is left for the create to do.
    pending.title = model->draft().title;
    pending.comment = "Posted after";
    model->applyPending(pending, std::nullopt, std::nullopt);

    test::bounded::await(model->create());
    ASSERT_EQ(issues->creates.size(), 1);
    // Each recorded create is a pair: the input first, then the idempotency key.
    const CreateIssueInput& sent = issues->creates.first().first;
    EXPECT_EQ(sent.title, "Fix the gutter");
    // The draft holds the team's id, t1, but the request names the team by its key.
    EXPECT_EQ(sent.teamKey, "ORVN");
    EXPECT_EQ(sent.labels, (std::optional<QList<QString>>(QList<QString>{"Bug"})));
    EXPECT_EQ(comments, (QList<QString>{"Posted after"}));
    ASSERT_TRUE(model->created());
    EXPECT_EQ(model->created()->id, "i9");
    EXPECT_TRUE(model->voiceNotes().isEmpty());
    EXPECT_FALSE(model->creating());
    // Success leaves a fresh draft of the same team in the model and takes the saved one out of
    // the settings, so opening the composer again doesn't bring back the finished issue.
    EXPECT_EQ(model->draft(), model->freshDraft("t1"));
    EXPECT_FALSE(settings->composerDrafts().contains("w1"));
    EXPECT_EQ(stores->issues()->items().first().issue.id, "i9"); // listed at once
}

TEST_F(ComposerModelTest, DismissedCommentIsNotPostedAndBlankTitlesCreateNothing) {
    int commentCalls = 0;
    // The return type has to be written out: the body only throws, so it would otherwise count as
    // returning nothing and not fit the callback.
    issues->onAddComment = [&](const AddCommentInput&) -> IssueComment {
        ++commentCalls;
        throw test::serverError();
    };
    auto model = make();
    // A title of nothing but white space counts as empty, so the create ends without reaching the
    // service.
    model->editDraft([](ComposerDraft& d) { d.title = " \n\t"; });
    EXPECT_FALSE(model->canCreate());
    test::bounded::await(model->create());
    EXPECT_TRUE(issues->creates.isEmpty());

    PendingIssueDraft pending;
    pending.title = "Real";
    pending.comment = "No thanks";
    model->applyPending(pending, std::nullopt, std::nullopt);
    // The comment is the one note here, and the note is also the queue: dismissing it is what
    // keeps the comment from being posted.
    model->dismissVoiceNote(model->voiceNotes().first());
    test::bounded::await(model->create());
    EXPECT_EQ(commentCalls, 0);
    EXPECT_TRUE(model->created());
}

// A retry of the same draft after a failure sends the failed attempt's key, so a create that
// did reach the service is not made twice; a changed draft is another issue with a key of its own.
TEST_F(ComposerModelTest, KeepsTheIdempotencyKeyOnlyForAnIdenticalRetry) {
    // Counts down with each create: at 2 and 1 the call fails, at 0 it succeeds. The first two
    // attempts fail and the third, made after the edit, goes through.
    int failures = 2;
    issues->onCreate = [&](const CreateIssueInput& input) -> Issue {
        if (failures-- > 0)
            throw test::serverError(503, "Try later");
        return createdIssue(input);
    };
    auto model = make();
    model->editDraft([](ComposerDraft& d) { d.title = "Fix the gutter"; });

    test::bounded::await(model->create());
    EXPECT_EQ(model->error(), "Try later");
    EXPECT_FALSE(model->creating());
    EXPECT_EQ(model->draft().title, "Fix the gutter");

    test::bounded::await(model->create()); // same draft: same key
    model->editDraft([](ComposerDraft& d) { d.title = "Fix the gutter and the roof"; });
    test::bounded::await(model->create()); // edited: a new key
    // Failed attempts are recorded as well, so the keys of all three can be compared.
    ASSERT_EQ(issues->creates.size(), 3);
    EXPECT_EQ(issues->creates.at(1).second, issues->creates.at(0).second);
    EXPECT_NE(issues->creates.at(2).second, issues->creates.at(0).second);
    // The message of the earlier failures must not outlive the create that worked.
    EXPECT_FALSE(model->error());
    EXPECT_TRUE(model->created());
}

TEST_F(ComposerModelTest, TextTypedWhileACreateRunsIsKept) {
    issues->createGate.hold = true;
    auto model = make();
    model->editDraft([](ComposerDraft& d) { d.title = "First issue"; });
    bool done = false;
    // The lambda captures nothing and takes the model as a parameter, because parameters are
    // copied into the coroutine while captures would vanish with the temporary lambda at the end
    // of this statement. The flag is a reference to a local of the test, so the test has to wait
    // for it before it returns.
    auto running = [](std::shared_ptr<ComposerModel> model, bool& done) -> QCoro::Task<void> {
        co_await model->create();
        done = true;
    }(model, done);
    // The edit must come after the request was put together. One parked call proves that the
    // create has reached the service.
    ASSERT_TRUE(settle([&] { return issues->createGate.parked() == 1; }));
    // The draft still has its title, yet no second create may start while one is running.
    EXPECT_FALSE(model->canCreate());
    model->editDraft([](ComposerDraft& d) { d.title = "Second issue, typed meanwhile"; });
    issues->createGate.releaseAll();
    ASSERT_TRUE(settle([&] { return done; }));

    EXPECT_EQ(issues->creates.first().first.title, "First issue");
    // The request kept the title it was started with, and finishing must not reset the draft over
    // the newer text. The store has to hold that text too, or it would be lost on the next
    // opening.
    EXPECT_EQ(model->draft().title, "Second issue, typed meanwhile");
    EXPECT_EQ(draftStore().draft().title, "Second issue, typed meanwhile");
    EXPECT_TRUE(model->created());
}

// The queued comment dismissed while the create runs is not posted.
TEST_F(ComposerModelTest, ACommentDismissedWhileACreateRunsIsNotPosted) {
    int commentCalls = 0;
    issues->onAddComment = [&](const AddCommentInput&) -> IssueComment {
        ++commentCalls;
        return IssueComment();
    };
    issues->createGate.hold = true;
    auto model = make();
    PendingIssueDraft pending;
    pending.title = "First issue";
    pending.comment = "Changed my mind";
    model->applyPending(pending, std::nullopt, std::nullopt);
    bool done = false;
    auto running = [](std::shared_ptr<ComposerModel> model, bool& done) -> QCoro::Task<void> {
        co_await model->create();
        done = true;
    }(model, done);
    ASSERT_TRUE(settle([&] { return issues->createGate.parked() == 1; }));
    // The comment is still queued while the create is parked, so the model has to look at its
    // notes after the service answers; a copy taken at the start would be posted all the same.
    model->dismissVoiceNote(model->voiceNotes().first());
    issues->createGate.releaseAll();
    ASSERT_TRUE(settle([&] { return done; }));
    EXPECT_TRUE(model->created());
    EXPECT_EQ(commentCalls, 0);
}

// A voice note applied while the create runs changes the description only: the created issue's
// title and choices leave the draft, so a second create cannot make the issue again.
TEST_F(ComposerModelTest, AChangeWhileACreateRunsKeepsOnlyWhatChanged) {
    issues->createGate.hold = true;
    auto model = make();
    model->editDraft([](ComposerDraft& d) {
        d.title = "Fix the hinge";
        d.descriptionMd = "Squeaks.";
        d.priority = IssuePriority::high;
        d.labelNames = {"bug"};
    });
    bool done = false;
    auto running = [](std::shared_ptr<ComposerModel> model, bool& done) -> QCoro::Task<void> {
        co_await model->create();
        done = true;
    }(model, done);
    ASSERT_TRUE(settle([&] { return issues->createGate.parked() == 1; }));
    // Only the description differs from what was sent. When the create ends, the title, priority
    // and label, still as sent, are reset, while the description stays whole, with "Squeaks." in
    // it and not just the added sentence.
    model->editDraft([](ComposerDraft& d) { d.descriptionMd = "Squeaks. Also the latch sticks."; });
    issues->createGate.releaseAll();
    ASSERT_TRUE(settle([&] { return done; }));

    ASSERT_TRUE(model->created());
    // What should remain is a fresh draft of the same team plus the one changed field.
    ComposerDraft expected = model->freshDraft(model->draft().teamId);
    expected.descriptionMd = "Squeaks. Also the latch sticks.";
    EXPECT_EQ(model->draft(), expected);
    ComposerDraft saved = draftStore().draft();
    saved.updatedAt = expected.updatedAt; // the store stamps its own time
    EXPECT_EQ(saved, expected);
    EXPECT_FALSE(model->canCreate()) << "the created title is not offered again";
}

TEST_F(ComposerModelTest, DiscardKeepsOnlyTheTeam) {
    auto model = make();
    model->editDraft([](ComposerDraft& d) {
        d.title = "Gone";
        d.assigneeId = "u1";
    });
    // Discarding clears the typed title and the assignee alike and removes the saved draft, so the
    // next composer doesn't open with them.
    model->discard();
    EXPECT_EQ(model->draft(), model->freshDraft("t1"));
    EXPECT_FALSE(settings->composerDrafts().contains("w1"));
}

TEST_F(ComposerModelTest, ExtractionFillsTheDraftOrKeepsTheWordsInTheDescription) {
    auto extractor = std::make_shared<ScriptedExtractor>();
    int made = 0;
    // Counts how often the model asks for an extractor, as it should build one when first needed
    // and then reuse it.
    const ComposerModel::ExtractorFactory factory = [&] {
        ++made;
        return extractor;
    };
    auto model = make();
    model->editDraft([](ComposerDraft& d) { d.descriptionMd = "Steps  \n"; });

    // No answer is scripted yet, so this extraction fails. The spoken words must not be lost: the
    // blanks at the end of "Steps" and around the words are trimmed, and the two are joined by an
    // empty line.
    test::bounded::await(model->extract("  it crashes \n", factory));
    EXPECT_EQ(model->draft().descriptionMd, "Steps\n\nit crashes");
    ASSERT_EQ(model->voiceNotes().size(), 1);
    // The note carries the exception's own message.
    EXPECT_EQ(model->voiceNotes().first().kind,
              VoiceNote::Kind(VoiceNote::Failed{"Understanding timed out"}));
    EXPECT_FALSE(model->extracting());
    ASSERT_EQ(extractor->contexts.size(), 1);
    // The extractor is told who is speaking, which team the draft has and what time it is by the
    // model's clock, not the machine's.
    EXPECT_EQ(extractor->contexts.first().currentUserId, "u1");
    EXPECT_EQ(extractor->contexts.first().teamId, "t1");
    EXPECT_EQ(extractor->contexts.first().now, test::kNow);

    PendingIssueDraft pending;
    pending.title = "Ship the release";
    pending.dueDate = DraftDueDate::resolved(CalendarDay{2026, 6, 5});
    extractor->answer = ResolvedIssueDraft{pending, std::nullopt, NameResolution::unmatched("Apollo"), 12};
    test::bounded::await(model->extract("ship the release friday", factory));
    EXPECT_EQ(made, 1); // kept for the model's life
    EXPECT_EQ(model->draft().title, "Ship the release");
    EXPECT_EQ(model->draft().dueDate, (CalendarDay{2026, 6, 5}));
    // The failure note of the first try is gone; the one left is for the project that wasn't
    // found.
    ASSERT_EQ(model->voiceNotes().size(), 1);
    EXPECT_EQ(model->voiceNotes().first().kind, VoiceNote::Kind(VoiceNote::ProjectUnmatched{"Apollo"}));
}

} // namespace orvane::ORVANE_TEST_FILE
