/*
 * Pins how workspaces, teams, statuses, members, deal stages, connected apps and workspace
 * metadata read imperfect JSON, and what they write back. Small JSON texts are decoded, some of
 * them through a helper that adds the stamps, and then fields, list sizes or the encoded text are
 * compared. The cases mark out where a bad value becomes a default, where it costs one list
 * element and where it makes decoding throw DecodingError.
 */
#include "api/workspace/ConnectedApps.h"
#include "api/workspace/WorkspaceMeta.h"

#include "tests/api/account/ClientFixture.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using test::decodeJSON;
using test::encodeJSON;

namespace {

const char* const times = R"("createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-02T00:00:00Z")";

// The fields come without braces or a trailing comma and must not be empty: the comma before the
// stamps is added regardless, so empty fields would give "{," and invalid JSON.
template <class T>
T decodeWith(const QByteArray& fields) {
    return OrvaneCoding::decode<T>("{" + fields + "," + times + "}");
}

} // namespace

TEST(WorkspaceCoding, DescriptiveFieldsTakeTheirDefaults) {
    const auto plain = decodeWith<Workspace>(R"("id":"w","name":"W","slug":"w")");
    EXPECT_FALSE(plain.industry || plain.useCase || plain.companySize || plain.crmClientType);
    EXPECT_TRUE(plain.crmCompanies);
    EXPECT_EQ(plain.crmPipelineNoun, PipelineNoun::deals);

    struct Case {
        QByteArray extra;
        bool companies;
        QString noun;
    };
    // Only a real false turns companies off. Null, "no" and 0 are not booleans and leave the
    // default true, and a number as the noun leaves "deals".
    const QList<Case> cases{
        {R"("crmCompanies":false)", false, "deals"},
        {R"("crmCompanies":null)", true, "deals"},
        {R"("crmCompanies":"no")", true, "deals"},
        {R"("crmCompanies":0)", true, "deals"},
        {R"("crmPipelineNoun":"leads")", true, "leads"},
        {R"("crmPipelineNoun":"projects")", true, "projects"},
        {R"("crmPipelineNoun":3)", true, "deals"},
    };
    for (const auto& c : cases) {
        const auto workspace = decodeWith<Workspace>(R"("id":"w","name":"W","slug":"w",)" + c.extra);
        EXPECT_EQ(workspace.crmCompanies, c.companies) << c.extra.constData();
        EXPECT_EQ(workspace.crmPipelineNoun.wireValue(), c.noun) << c.extra.constData();
    }
    const auto projects =
        decodeWith<Workspace>(R"("id":"w","name":"W","slug":"w","crmPipelineNoun":"projects")");
    // The search text has no space after the colon, so it relies on compact encoding.
    EXPECT_TRUE(encodeJSON(projects).contains(R"("crmPipelineNoun":"projects")"));
    EXPECT_FALSE(decodeWith<Workspace>(R"("id":"w","name":"W","slug":"w","industry":42)").industry);
    // The slug is required here and a null is refused, whereas a project without one gets an empty
    // string.
    EXPECT_THROW(decodeWith<Workspace>(R"("id":"w","name":"W","slug":null)"), DecodingError);
}

TEST(TeamCoding, EstimatesAreReadWhole) {
    const QByteArray base = R"("id":"t","workspaceId":"w","name":"T","key":"ENG")";
    EXPECT_EQ(decodeWith<Team>(base + R"(,"estimateValues":[1,2,3,5,8])").estimateValues,
              (QList<double>{1, 2, 3, 5, 8}));
    // One bad element empties the whole list: [1,"two"] gives nothing, not [1]. Member and label
    // lists instead drop only the bad element.
    EXPECT_TRUE(decodeWith<Team>(base + R"(,"estimateValues":[1,"two"])").estimateValues.isEmpty());
    EXPECT_TRUE(decodeWith<Team>(base + R"(,"estimateValues":"1")").estimateValues.isEmpty());
    EXPECT_EQ(decodeWith<Team>(base + R"(,"estimateUnit":"hours")").estimateUnit, EstimateUnit::hours);
    EXPECT_EQ(decodeWith<Team>(base + R"(,"estimateUnit":null)").estimateUnit, EstimateUnit::points);
    // The team key has no default, so leaving it out fails the record.
    EXPECT_THROW(decodeWith<Team>(R"("id":"t","workspaceId":"w","name":"T")"), DecodingError);

    const QByteArray json = encodeJSON(decodeWith<Team>(base));
    EXPECT_TRUE(json.contains(R"("estimateValues":[])"));
    EXPECT_TRUE(json.contains(R"("estimateUnit":"points")"));
}

TEST(DirectoryCoding, StatusesLabelsAndMembers) {
    // An extra starts with its own comma, because it follows the position directly.
    const auto status = [](const char* extra) {
        return OrvaneCoding::decode<WorkflowStatus>(
            QByteArray(R"({"id":"s","workspaceId":"w","name":"Todo","type":"unstarted","position":1)") +
            extra + "}");
    };
    // A status is active as long as it has no archive time, and a null time counts as none.
    EXPECT_FALSE(status(R"(,"archivedAt":"2026-01-01T00:00:00Z")").isActive());
    EXPECT_TRUE(status(R"(,"archivedAt":null)").isActive());
    // The only difference from the text above is the missing position, which is therefore
    // required.
    EXPECT_THROW(
        decodeJSON<WorkflowStatus>(R"({"id":"s","workspaceId":"w","name":"Todo","type":"unstarted"})"),
        DecodingError);

    EXPECT_EQ(encodeJSON(Label{"l", "Bug", "bug", std::nullopt}), R"({"id":"l","name":"Bug","slug":"bug"})");

    const QByteArray me = R"("me":{"userId":"u","email":"e","role":"member","workspaceId":"w"})";
    // A missing list and a null one both read as no members. The second fragment ends with a comma
    // because the "me" entry follows it.
    for (const QByteArray& members : {QByteArray(""), QByteArray(R"("members":null,)")})
        EXPECT_TRUE(OrvaneCoding::decode<MembersResponse>("{" + members + me + "}").members.isEmpty());
    // The reverse does not hold: without "me" the response fails, even with a valid list.
    EXPECT_THROW(decodeJSON<MembersResponse>(R"({"members":[]})"), DecodingError);

    const QByteArray member =
        R"("email":"e","createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-01T00:00:00Z")";
    // Of the four members, b lacks hasAccount and c has a null role, so both are dropped. The flag
    // has to be present but not true, which is why d stays with false.
    const auto response = OrvaneCoding::decode<MembersResponse>(
        R"({"members":[{"id":"a","role":"guest","hasAccount":true,)" + member +
        R"(},{"id":"b","role":"member",)" + member + R"(},{"id":"c","role":null,"hasAccount":true,)" +
        member + R"(},{"id":"d","role":"admin",)" + R"("hasAccount":false,"invoicingAccess":"none",)" +
        member + "}]," + me + "}");
    ASSERT_EQ(response.members.size(), 2);
    EXPECT_EQ(response.members[0].role.wireValue(), "guest");
    // An unknown role does not cost the member its place: the word is kept, marked as not known,
    // and written back unchanged.
    EXPECT_FALSE(response.members[0].role.isKnown());
    EXPECT_EQ(response.members[1].id, "d");
    EXPECT_EQ(response.members[1].invoicingAccess, InvoicingAccess::noAccess);
    EXPECT_TRUE(encodeJSON(response.members[0]).contains(R"("role":"guest")"));
}

TEST(DealStageCoding, StrictWithLenientKind) {
    const auto stage = decodeJSON<DealStage>(
        R"({"id":"d","workspaceId":"w","name":"Won","slug":"won","kind":"parked","position":2,)"
        R"("createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-01T00:00:00Z"})");
    EXPECT_EQ(stage.kind.wireValue(), "parked");
    EXPECT_FALSE(encodeJSON(stage).contains("archivedAt"));
    // The kind is a known word this time, but the position is missing, and that alone makes the
    // stage fail.
    EXPECT_THROW(
        decodeJSON<DealStage>(R"({"id":"d","workspaceId":"w","name":"Won","slug":"won","kind":"won",)"
                              R"("createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-01T00:00:00Z"})"),
        DecodingError);
}

TEST(ConnectedAppsCoding, AnythingMalformedIsNotConnected) {
    struct Case {
        const char* json;
        bool connected;
    };
    // Both "active" and "connected" count as connected, compared case-sensitively, so "Active"
    // does not. An unsuitable availability overrules an active connection, and a malformed entry
    // reads as not connected instead of throwing.
    const QList<Case> cases{
        {R"({"plyven":{"availability":"available","connection":{"status":"active"}}})", true},
        {R"({"plyven":{"availability":"available","connection":{"status":"connected"}}})", true},
        {R"({"plyven":{"availability":"available","connection":{"status":"Active"}}})", false},
        {R"({"plyven":{"availability":"available","connection":{"status":"pending"}}})", false},
        {R"({"plyven":{"availability":"available"}})", false},
        {R"({"plyven":{"availability":5,"connection":{"status":"active"}}})", false},
        {R"({"plyven":{"availability":"soon","connection":{"status":"active"}}})", false},
        {R"({})", false},
        {R"({"plyven":null})", false},
        {R"({"plyven":5})", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeJSON<AppsResponse>(c.json).plyven.isConnected(), c.connected) << c.json;

    const auto noStatus =
        decodeJSON<AppsResponse>(R"({"plyven":{"availability":"available","connection":{}}})");
    // The availability survives an empty connection object; only the view's second member stays
    // empty.
    EXPECT_EQ(noStatus.plyven, (PlyvenAppView{QString("available"), std::nullopt}));
    EXPECT_EQ(encodeJSON(AppsResponse{}), R"({"plyven":{}})");
}

TEST(WorkspaceMetaCoding, DeploymentIsRequiredListsAreLossy) {
    const auto bare = decodeJSON<WorkspaceMeta>(R"({"deployment":{"profile":"cloud"}})");
    EXPECT_FALSE(bare.workspace.has_value());
    EXPECT_TRUE(bare.teams.isEmpty() && bare.statuses.isEmpty() && bare.users.isEmpty() &&
                bare.labels.isEmpty() && bare.dealStages.isEmpty());
    EXPECT_EQ(bare.deployment, DeploymentInfo{"cloud"});
    EXPECT_TRUE(bare.deployment.isCloud());
    EXPECT_FALSE(bare.deployment.usesPlyven());
    // The five lists are written even when empty, but the absent workspace leaves no key.
    EXPECT_EQ(
        encodeJSON(bare),
        R"({"dealStages":[],"deployment":{"profile":"cloud"},"labels":[],"statuses":[],"teams":[],"users":[]})");

    // In order: no deployment, a deployment without a profile, a flag that is text, and a list
    // that is an object. Each fails the whole metadata.
    for (const char* json : {R"({})", R"({"deployment":{"supportIntakeEnabled":true}})",
                             R"({"deployment":{"profile":"cloud","invoicingAvailable":"yes"}})",
                             R"({"teams":{},"deployment":{"profile":"cloud"}})"})
        EXPECT_THROW(decodeJSON<WorkspaceMeta>(json), DecodingError) << json;

    // These flaws are tolerated: the incomplete workspace becomes absent, the null teams an empty
    // list, and label b is dropped so that c moves to index 1. A null flag reads as unset, unlike
    // the text "yes" above, which throws.
    const auto odd = decodeJSON<WorkspaceMeta>(
        R"({"workspace":{"id":"w"},"teams":null,"labels":[{"id":"a","name":"A","slug":"a"},{"id":"b"},)"
        R"({"id":"c","name":"C","slug":"c"}],"deployment":{"profile":"Cloud","fileStorage":"Plyven","metaAvailable":null}})");
    EXPECT_FALSE(odd.workspace.has_value());
    ASSERT_EQ(odd.labels.size(), 2);
    EXPECT_EQ(odd.labels[1].id, "c");
    // The profile and the file storage are compared case-sensitively, so "Cloud" and "Plyven"
    // match neither check.
    EXPECT_FALSE(odd.deployment.isCloud());
    EXPECT_FALSE(odd.deployment.usesPlyven());
    EXPECT_FALSE(odd.deployment.metaAvailable.has_value());
    EXPECT_EQ(OrvaneCoding::decode<WorkspaceMeta>(encodeJSON(odd)), odd);
    EXPECT_FALSE(decodeJSON<WorkspaceMeta>(R"({"workspace":5,"deployment":{"profile":"cloud"}})").workspace);

    DeploymentInfo off{"cloud"};
    off.invoicingAvailable = false;
    // An explicit false differs from a flag that was never given.
    EXPECT_NE(off, DeploymentInfo{"cloud"});
    // The members are filled by position, so the two empty ones must stay in front for "plyven" to
    // reach the storage.
    EXPECT_TRUE((DeploymentInfo{"cloud", std::nullopt, std::nullopt, QString("plyven")}.usesPlyven()));
}

} // namespace orvane::ORVANE_TEST_FILE
