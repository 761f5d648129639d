/*
 * Checks the JSON form of a pending issue draft and its due date: which members are written, which
 * must be present when reading, and that a full draft survives a round trip. Expected JSON is
 * compared as parsed objects, so member order and spacing in the encoded bytes don't matter.
 */
#include "kit/stores/PendingIssueDraft.h"

#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {

namespace {

QJsonObject encoded(const PendingIssueDraft& draft) {
    return QJsonDocument::fromJson(OrvaneCoding::encode(draft)).object();
}

PendingIssueDraft minimal() {
    PendingIssueDraft draft;
    draft.transcript = "remind me to fix the gutter";
    draft.title = "Fix the gutter";
    return draft;
}

} // namespace

TEST(PendingIssueDraftTest, AbsentMembersAreLeftOutAndListsAlwaysWritten) {
    // keys() returns the names sorted, so the expected list is alphabetical rather than in the
    // order of the fields.
    EXPECT_EQ(encoded(minimal()).keys(),
              (QStringList{"labelNames", "title", "transcript", "unmatchedLabels"}));

    PendingIssueDraft full = minimal();
    full.teamId = "t1";
    full.descriptionMd = "Front side";
    full.priority = IssuePriority::high;
    full.assignee = ResolvedField{"u1", "Ada"};
    full.project = ResolvedField{"p1", "Roof"};
    full.initiativeId = "n1";
    full.labelNames = {"Bug"};
    full.unmatchedLabels = {"urgentish"};
    full.dueDate = DraftDueDate::resolved(CalendarDay{2026, 7, 1});
    full.comment = "Call first";
    const QJsonObject object = encoded(full);
    // The title and transcript of the minimal draft plus the ten members set above.
    EXPECT_EQ(object.size(), 12);
    EXPECT_EQ(object["priority"].toString(), "high");
    EXPECT_EQ(object["assignee"].toObject()["label"].toString(), "Ada");
    EXPECT_EQ(OrvaneCoding::decode<PendingIssueDraft>(OrvaneCoding::encode(full)), full);
}

TEST(PendingIssueDraftTest, DueDatesHoldExactlyOneCase) {
    const QJsonObject resolved =
        QJsonDocument::fromJson(OrvaneCoding::encode(DraftDueDate::resolved(CalendarDay{2026, 7, 1})))
            .object();
    EXPECT_EQ(resolved, QJsonDocument::fromJson(R"({"resolved":{"_0":"2026-07-01"}})").object());
    const QJsonObject spoken =
        QJsonDocument::fromJson(OrvaneCoding::encode(DraftDueDate::unresolved("after the holidays")))
            .object();
    EXPECT_EQ(spoken, QJsonDocument::fromJson(R"({"unresolved":{"spoken":"after the holidays"}})").object());

    // No case and two cases are refused with the same message, so the decoder never picks one of
    // two.
    for (const char* bad : {R"({})", R"({"resolved":{"_0":"2026-07-01"},"unresolved":{"spoken":"x"}})"}) {
        try {
            OrvaneCoding::decode<DraftDueDate>(QByteArray(bad));
            // Reached only when decoding returned a value instead of throwing.
            ADD_FAILURE() << bad;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.description(), "Invalid number of keys found, expected one.") << bad;
        }
    }
    // An unknown key is not counted as a case, so one known case beside it still decodes.
    EXPECT_EQ(OrvaneCoding::decode<DraftDueDate>(R"({"extra":1,"unresolved":{"spoken":"soon"}})"),
              DraftDueDate::unresolved("soon"));
}

TEST(PendingIssueDraftTest, RequiredKeysAndEquality) {
    EXPECT_THROW(OrvaneCoding::decode<ResolvedField>(R"({"id":"u1"})"), DecodingError);
    // Lists are written even when empty, and reading relies on that: without "unmatchedLabels" the
    // draft is refused.
    EXPECT_THROW(OrvaneCoding::decode<PendingIssueDraft>(R"({"transcript":"t","title":"x","labelNames":[]})"),
                 DecodingError);
    // The two texts and the two lists are enough, and the unknown member "other" is ignored.
    const PendingIssueDraft read = OrvaneCoding::decode<PendingIssueDraft>(
        R"({"transcript":"t","title":"x","labelNames":[],"unmatchedLabels":[],"other":true})");
    EXPECT_EQ(read.title, "x");

    PendingIssueDraft a = minimal();
    PendingIssueDraft b = minimal();
    b.unmatchedLabels = {"x"};
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
}

} // namespace orvane::ORVANE_TEST_FILE
