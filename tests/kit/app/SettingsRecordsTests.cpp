/*
 * Checks the two small records that the settings store: a visited place and an unfinished issue
 * draft. Both are written to JSON and read back through the same coding, with the exact text
 * compared where absent fields matter, and malformed input is expected to throw a DecodingError.
 * The tests also fix what makes two visits the same place, when a draft counts as blank, and how
 * draft equality and hashing agree. They share one fixed time, so the expected text can be spelled
 * out byte for byte.
 */
#include "kit/app/ComposerDraft.h"
#include "kit/app/RecentItem.h"

#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

namespace {
// UTC with a fraction that is not zero, so a coding that dropped the milliseconds would fail the
// text comparisons and the round trips.
const QDateTime visited = QDateTime::fromString("2025-03-07T09:05:03.250Z", Qt::ISODateWithMs);
}

TEST(RecentItem, CodingAndIdentity) {
    const RecentItem item{OrvaneRoute::issue("i1"), "Fix login", std::nullopt, visited};
    const QByteArray json = OrvaneCoding::encode(item);
    // Keys come out in alphabetical order, and an absent subtitle is left out instead of being
    // written as null.
    EXPECT_EQ(
        json,
        R"({"route":{"issue":{"id":"i1"}},"title":"Fix login","visitedAt":"2025-03-07T09:05:03.250Z"})");
    EXPECT_EQ(OrvaneCoding::decode<RecentItem>(json), item);

    const RecentItem withSubtitle{OrvaneRoute::search("q"), "Search", "Results", visited};
    EXPECT_EQ(OrvaneCoding::decode<RecentItem>(OrvaneCoding::encode(withSubtitle)), withSubtitle);
    EXPECT_EQ(
        OrvaneCoding::decode<RecentItem>(
            R"({"route":{"issue":{"id":"i1"}},"title":"Fix login","subtitle":null,"visitedAt":"2025-03-07T09:05:03.250Z"})"),
        item);
    // The route is required, and an object that names no route case is refused just like a missing
    // one.
    EXPECT_THROW(OrvaneCoding::decode<RecentItem>(R"({"title":"x","visitedAt":"2025-03-07T09:05:03.250Z"})"),
                 DecodingError);
    EXPECT_THROW(OrvaneCoding::decode<RecentItem>(
                     R"({"route":{},"title":"x","visitedAt":"2025-03-07T09:05:03.250Z"})"),
                 DecodingError);

    // Equality looks at the title, but the id follows the route: a renamed i1 keeps its id, while
    // i2 with the same title gets another.
    const RecentItem renamed{OrvaneRoute::issue("i1"), "Fix sign-in", std::nullopt, visited};
    EXPECT_NE(renamed, item);
    EXPECT_EQ(renamed.id(), item.id());
    EXPECT_NE(RecentItem({OrvaneRoute::issue("i2"), "Fix login", std::nullopt, visited}).id(), item.id());
}

TEST(ComposerDraft, Blankness) {
    ComposerDraft draft = ComposerDraft::empty(visited);
    EXPECT_TRUE(draft.isBlank());
    EXPECT_EQ(draft.updatedAt, visited);

    // Text made of whitespace counts as empty, and a priority, due date or estimate alone does not
    // make a draft worth keeping.
    draft.title = "   \n";
    draft.descriptionMd = "\t";
    draft.priority = IssuePriority(IssuePriority::high);
    draft.dueDate = CalendarDay{2025, 3, 7};
    draft.estimate = 3;
    EXPECT_TRUE(draft.isBlank());

    draft.labelNames = {"bug"};
    EXPECT_FALSE(draft.isBlank());
    // The label goes first, so the one-letter description alone has to end the blankness.
    draft.labelNames.clear();
    draft.descriptionMd = "x";
    EXPECT_FALSE(draft.isBlank());
}

TEST(ComposerDraft, Coding) {
    ComposerDraft draft = ComposerDraft::empty(visited);
    draft.title = "Title";
    const QByteArray bare = OrvaneCoding::encode(draft);
    EXPECT_EQ(
        bare,
        R"({"descriptionMd":"","labelNames":[],"title":"Title","updatedAt":"2025-03-07T09:05:03.250Z"})");
    EXPECT_EQ(OrvaneCoding::decode<ComposerDraft>(bare), draft);

    draft.teamId = "t";
    draft.statusId = "s";
    draft.priority = IssuePriority(IssuePriority::urgent);
    draft.assigneeId = "a";
    draft.projectId = "p";
    draft.cycleId = "c";
    draft.initiativeId = "i";
    draft.projectMilestoneId = "m";
    draft.labelNames = {"bug", "ui"};
    draft.dueDate = CalendarDay{2025, 12, 31};
    draft.estimate = 2.5;
    const QByteArray full = OrvaneCoding::encode(draft);
    EXPECT_TRUE(full.contains(R"("dueDate":"2025-12-31")")) << full.toStdString();
    EXPECT_TRUE(full.contains(R"("priority":"urgent")")) << full.toStdString();
    EXPECT_TRUE(full.contains(R"("estimate":2.5)")) << full.toStdString();
    EXPECT_EQ(OrvaneCoding::decode<ComposerDraft>(full), draft);
    EXPECT_EQ(qHash(OrvaneCoding::decode<ComposerDraft>(full)), qHash(draft));

    // Optional fields read null as absent; the always-written ones are required.
    ComposerDraft titled = ComposerDraft::empty(visited);
    titled.title = "Title";
    const char* withNulls =
        R"({"descriptionMd":"","labelNames":[],"title":"Title","estimate":null,"teamId":null,"updatedAt":"2025-03-07T09:05:03.250Z"})";
    EXPECT_EQ(OrvaneCoding::decode<ComposerDraft>(withNulls), titled);
    // One broken field per row: labels missing, null or holding a number, then no description, no
    // time, and an estimate given as text. An optional field may be absent or null, but a wrong
    // type still throws.
    for (
        const char* json : {
            R"({"descriptionMd":"","title":"T","updatedAt":"2025-03-07T09:05:03.250Z"})",
            R"({"descriptionMd":"","labelNames":null,"title":"T","updatedAt":"2025-03-07T09:05:03.250Z"})",
            R"({"descriptionMd":"","labelNames":["a",1],"title":"T","updatedAt":"2025-03-07T09:05:03.250Z"})",
            R"({"labelNames":[],"title":"T","updatedAt":"2025-03-07T09:05:03.250Z"})",
            R"({"descriptionMd":"","labelNames":[],"title":"T"})",
            R"({"descriptionMd":"","labelNames":[],"title":"T","estimate":"3","updatedAt":"2025-03-07T09:05:03.250Z"})",
        })
        EXPECT_THROW(OrvaneCoding::decode<ComposerDraft>(json), DecodingError) << json;
}

TEST(ComposerDraft, EqualityTakesEveryField) {
    const ComposerDraft a = ComposerDraft::empty(visited);
    ComposerDraft b = a;
    EXPECT_EQ(a, b);
    b.updatedAt = visited.addSecs(1);
    EXPECT_NE(a, b);
    b = a;
    // A present but empty team differs from no team, in the hash as well.
    b.teamId = "";
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
    b = a;
    // 0.0 and -0.0 compare equal though their bits differ, so the hash has to treat them alike or
    // equal drafts would land in different buckets.
    b.estimate = 0.0;
    ComposerDraft c = a;
    c.estimate = -0.0;
    EXPECT_EQ(b, c);
    EXPECT_EQ(qHash(b), qHash(c));
}

} // namespace orvane::ORVANE_TEST_FILE
