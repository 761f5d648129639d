/*
 * Exercises the composer draft's life in the store: save shows a draft and writes it to the
 * settings under the open workspace, attach reads it back, clear removes it, and createInput turns
 * it into a request for a new issue. Persistence needs both attached settings and an open
 * workspace; without either one the draft lives in the store alone. A fixture supplies the
 * workspace harness and a clock that the store reads through its now hook.
 */
#include "kit/stores/ComposerDraftStore.h"

#include "tests/kit/stores/InvoiceAttachmentsFixture.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace orvane::ORVANE_TEST_FILE {

namespace {

class ComposerDraftStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<ComposerDraftStore> make() {
        auto store = std::make_unique<ComposerDraftStore>(ServiceAPI(), harness.cache,
                                                          harness.workspace.get(), harness.session.get());
        // Each reading moves the clock on by one second and returns the new value, so two saves
        // never share a stamp and clock equals the latest one handed out. The lambda holds the
        // fixture's pointer, so a store must not outlive its test.
        store->now = [this] { return clock = clock.addSecs(1); };
        return store;
    }
    static ComposerDraft typed(QString title) {
        ComposerDraft draft;
        draft.title = std::move(title);
        return draft;
    }

    test::WorkspaceHarness harness;
    QDateTime clock = QDateTime(QDate(2026, 5, 1), QTime(9, 0), QTimeZone::utc());
};

} // namespace

TEST_F(ComposerDraftStoreTest, SavesPerWorkspaceAndABlankDraftRemovesTheEntry) {
    harness.open("w1");
    auto store = make();
    store->attach(harness.settings.get());
    QSignalSpy spy(store.get(), &ComposerDraftStore::draftChanged);

    store->save(typed("Fix the gutter"));
    store->save(typed("Fix the gutter")); // same fields, new stamp: told again
    EXPECT_EQ(spy.size(), 2);
    EXPECT_TRUE(store->hasDraft());
    ASSERT_TRUE(harness.settings->composerDrafts().contains("w1"));
    EXPECT_EQ(harness.settings->composerDrafts().value("w1"), store->draft());
    EXPECT_EQ(store->draft().updatedAt, clock);

    // Whether a draft is blank depends on the title and description with whitespace ignored. Team,
    // priority and due date are set here to show that they do not make it worth keeping.
    ComposerDraft blank = typed("  \n ");
    blank.descriptionMd = "\t";
    blank.teamId = "t1";
    blank.priority = IssuePriority::high;
    blank.dueDate = CalendarDay{2026, 6, 1};
    store->save(blank);
    EXPECT_EQ(store->draft().teamId, "t1"); // shown …
    EXPECT_FALSE(store->hasDraft());
    EXPECT_FALSE(harness.settings->composerDrafts().contains("w1")); // … but not kept

    // Another workspace keeps its own draft beside; clearing one leaves the other.
    store->save(typed("w1 draft"));
    harness.open("w2");
    store->save(typed("w2 draft"));
    EXPECT_EQ(harness.settings->composerDrafts().size(), 2);
    // The open workspace is w2 at this point, so clear removes that entry and resets the shown
    // draft, while the w1 entry stays.
    store->clear();
    EXPECT_EQ(store->draft().title, "");
    EXPECT_EQ(harness.settings->composerDrafts().keys(), (QList<QString>{"w1"}));
}

TEST_F(ComposerDraftStoreTest, AttachTakesUpTheStoredDraftExactly) {
    harness.open("w1");
    ComposerDraft stored = typed("Kept");
    stored.labelNames = {"roof"};
    // This stamp lies well before the fixture's clock, so the equality check below would fail if
    // attach saved the draft afresh and stamped it again.
    stored.updatedAt = QDateTime(QDate(2025, 1, 2), QTime(3, 4), QTimeZone::utc());
    harness.settings->setComposerDraft("w1", stored);

    auto store = make();
    // An open workspace with a stored draft is not enough: the store knows nothing of it until
    // attach.
    EXPECT_FALSE(store->hasDraft());
    store->attach(harness.settings.get());
    EXPECT_EQ(store->draft(), stored);

    harness.open("w2"); // nothing stored for w2: the blank draft stays
    auto other = make();
    const ComposerDraft before = other->draft();
    other->attach(harness.settings.get());
    EXPECT_EQ(other->draft(), before);
}

TEST_F(ComposerDraftStoreTest, WithoutSettingsOrWorkspaceTheDraftIsOnlyShown) {
    auto store = make(); // not signed in: no workspace
    store->attach(harness.settings.get());
    store->save(typed("Loose"));
    EXPECT_EQ(store->draft().title, "Loose");
    EXPECT_TRUE(harness.settings->composerDrafts().isEmpty());
    harness.open("w1");
    // This is the opposite case: a workspace is open but attach was never called. The settings are
    // still empty, so opening w1 did not write out the first store's draft either.
    auto detached = make();
    detached->save(typed("Loose"));
    EXPECT_TRUE(harness.settings->composerDrafts().isEmpty());
}

TEST_F(ComposerDraftStoreTest, CreateInputFromTheDraft) {
    harness.open("w1", true, QString("plyven"), true, {test::team("t1")});
    auto store = make();
    ComposerDraft draft = typed("  Title \n");
    draft.descriptionMd = "   ";
    draft.teamId = "t1";
    draft.projectMilestoneId = "m1";
    draft.statusId = "s1";
    draft.estimate = 3;
    store->save(draft);

    CreateIssueInput input = store->createInput(QString("OTHER"));
    EXPECT_EQ(input.teamKey, "T1"); // the draft's known team wins
    EXPECT_EQ(input.title, "Title");
    EXPECT_EQ(input.descriptionMd, "   ");  // not trimmed
    EXPECT_FALSE(input.projectMilestoneId); // no project, no milestone
    EXPECT_FALSE(input.labels);
    EXPECT_EQ(input.statusId, "s1");
    EXPECT_EQ(input.estimate, 3);
    EXPECT_FALSE(input.parentIssueId);

    // A team id that the workspace does not know falls back to the key passed in, here OTHER. With
    // no team id and no fallback, as at the end of the test, the key stays unset.
    draft.teamId = "unknown";
    // An empty description is left out of the request, whereas the three spaces above were sent as
    // they stood.
    draft.descriptionMd = "";
    draft.projectId = "p1";
    draft.labelNames = {"roof"};
    store->save(draft);
    input = store->createInput(QString("OTHER"));
    EXPECT_EQ(input.teamKey, "OTHER");
    EXPECT_FALSE(input.descriptionMd);
    EXPECT_EQ(input.projectMilestoneId, "m1");
    EXPECT_EQ(input.labels, (QList<QString>{"roof"}));
    draft.teamId.reset();
    store->save(draft);
    EXPECT_FALSE(store->createInput(std::nullopt).teamKey);
}

} // namespace orvane::ORVANE_TEST_FILE
