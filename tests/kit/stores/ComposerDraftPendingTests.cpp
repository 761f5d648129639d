/*
 * Checks the two ways a spoken issue draft leaves the composer's draft store: handed over whole by
 * take, or turned by seed into an ordinary ComposerDraft that is shown and saved under the open
 * workspace. Both tests start from the same filled-in draft, so the expected values are the ones
 * set there.
 */
#include "kit/stores/ComposerDraftStore.h"

#include "tests/kit/stores/InvoiceAttachmentsFixture.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace orvane::ORVANE_TEST_FILE {

namespace {

PendingIssueDraft pending() {
    PendingIssueDraft draft;
    draft.transcript = "remind me to fix the gutter";
    draft.teamId = "t1";
    draft.title = "Fix the gutter";
    draft.priority = IssuePriority::high;
    draft.assignee = ResolvedField{"u2", "Bea"};
    draft.project = ResolvedField{"p1", "Roof"};
    draft.initiativeId = "i1";
    draft.labelNames = {"roof"};
    draft.unmatchedLabels = {"outside"};
    draft.dueDate = DraftDueDate::resolved(CalendarDay{2026, 6, 1});
    draft.comment = "call first";
    return draft;
}

} // namespace

TEST(ComposerDraftPending, TakeHandsTheDraftOverOnce) {
    test::WorkspaceHarness harness;
    ComposerDraftStore store(ServiceAPI(), harness.cache, harness.workspace.get(), harness.session.get());
    QSignalSpy spy(&store, &ComposerDraftStore::pendingVoiceDraftChanged);
    store.setPendingVoiceDraft(pending());
    // Setting an equal draft again is silent, so the count stays at 1. The two takes below add one
    // more signal between them: finding the slot empty is not a change.
    store.setPendingVoiceDraft(pending());
    EXPECT_EQ(spy.size(), 1);
    EXPECT_EQ(store.take(), pending());
    EXPECT_FALSE(store.take());
    EXPECT_EQ(spy.size(), 2);
}

TEST(ComposerDraftPending, SeedKeepsWhatTheComposerHoldsAndSavesIt) {
    test::WorkspaceHarness harness;
    harness.open("w1");
    ComposerDraftStore store(ServiceAPI(), harness.cache, harness.workspace.get(), harness.session.get());
    store.attach(harness.settings.get());
    const ComposerDraft draft = store.seed(pending());
    EXPECT_EQ(draft.title, "Fix the gutter");
    EXPECT_EQ(draft.descriptionMd, "");
    EXPECT_EQ(draft.teamId, "t1");
    EXPECT_EQ(draft.assigneeId, "u2");
    EXPECT_EQ(draft.projectId, "p1");
    // The spoken draft names initiative i1, yet seed leaves it out, just as the unmatched label
    // "outside" is missing from labelNames. Resolved fields carry over by id alone, without their
    // names.
    EXPECT_FALSE(draft.initiativeId);
    EXPECT_FALSE(draft.statusId);
    EXPECT_EQ(draft.labelNames, (QList<QString>{"roof"}));
    EXPECT_EQ(draft.dueDate, (CalendarDay{2026, 6, 1}));
    EXPECT_EQ(store.draft(), draft);
    EXPECT_EQ(harness.settings->composerDrafts().value("w1"), draft);

    PendingIssueDraft spoken = pending();
    // A date phrase that was not resolved gives no due date, and the 1 June date from the first
    // seed does not linger either.
    spoken.dueDate = DraftDueDate::unresolved("after the rain");
    spoken.descriptionMd = "Leaks at the back";
    const ComposerDraft second = store.seed(spoken);
    EXPECT_FALSE(second.dueDate);
    EXPECT_EQ(second.descriptionMd, "Leaks at the back");
}

} // namespace orvane::ORVANE_TEST_FILE
