/*
 * Checks what the runtime does with a model's arguments before anything is sent: refusing
 * references that no earlier result gave, naming the kind of record meant, deriving a memory key,
 * and planning a write that needs confirmation. runtimeFor builds a runtime from a tool name, a
 * schema and a profile over an empty handle table, so a handle in the arguments cannot be
 * resolved. run and plan are asynchronous and are awaited, either for their result or for a
 * ToolCallFailure. That failure carries JSON with a hint on what to call next, and a shorter
 * message in plain words.
 */
#include "agent/chat/MCPChatToolRuntime.h"
#include "agent/core/AgentNetwork.h"
#include "ai/dispatch/ToolJSON.h"
#include "ai/tools/BridgedTool.h"

#include "tests/agent/mcp/FakeTokenSource.h"
#include "tests/support/Await.h"

#include <QCalendar>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using Runtime = MCPChatToolRuntime;

// A runtime whose endpoint is never reached: every case here is refused before a call.
Runtime runtimeFor(const QString& tool, const char* schema, MCPToolProfile profile) {
    // The table starts empty, which is what makes handles such as deal7 unknown in every test that
    // uses this runtime.
    auto handles = std::make_shared<MCPHandleTable>();
    MCPToolInfo info;
    info.name = tool;
    // The schema text has to be valid JSON with a properties object, because both are dereferenced
    // without a check.
    const JSONValue listed = *ToolJSON::parse(QString::fromUtf8(schema));
    const QStringList names = listed.value("properties")->objectValue()->keys();
    // The runtime and its normalizer get the same handle table, so both judge a reference by the
    // same entries. The set of names holds all properties of the schema, since nothing is slimmed
    // here.
    return Runtime{
        OrvaneMCPClient::create(ServerEnvironment{"x", QUrl("http://127.0.0.1:9")}, ClientInfo{},
                                std::make_shared<FakeTokenSource>(), agentURLSession()),
        ChatModelProfile::localServer(8192),
        handles,
        "Front desk",
        std::nullopt,
        info,
        profile,
        listed,
        QSet<QString>(names.begin(), names.end()),
        MCPArgumentNormalizer{handles,
                              [] { return QDateTime::fromString("2026-03-04T17:00:00Z", Qt::ISODate); },
                              AgentCalendar{QCalendar(QCalendar::System::Gregorian),
                                            QTimeZone("America/Denver"), QLocale::c()}},
    };
}

// What is required shapes the hints: dealId and updateId may not be left out, while assigneeId and
// noteId may. The plain update object is there to carry a reference one level down.
const char* const schema = R"({"properties":{
    "dealId":{"type":"string"},"assigneeId":{"type":"string"},"updateId":{"type":"string"},
    "noteId":{"type":"string"},"update":{"type":"object"},"dueDate":{"type":"string"}},
    "required":["dealId","updateId"]})";

// The runtime is a local that stays alive until the awaited run has ended. A run that does not
// fail with a ToolCallFailure does not meet what this helper expects.
ToolCallFailure refusal(const char* arguments) {
    const Runtime runtime = runtimeFor("move_deal", schema, *MCPToolProfiles::profile("move_deal"));
    return awaitError<ToolCallFailure>(runtime.run(QString::fromUtf8(arguments)));
}

// The hint depends on the field. A deal can be searched for, a member is picked from list_members,
// and an update has no finder, so the person is asked. Only an optional field gets the closing
// offer to leave it out, which is why dealId goes without it.
TEST(MCPChatToolRuntime, UnknownReferenceHints) {
    const QString none = QString::fromUtf8("No result in this conversation gave “");
    const QString sent = QString::fromUtf8("”, so nothing was sent. ");
    // One failure reports one reference, even when there are more: the second case names the
    // nested assigneeId and not the equally unknown updateId, and the fourth names assigneeId
    // before noteId. The first case also lacks the required updateId, yet the unknown deal is what
    // gets reported.
    const struct {
        const char* arguments;
        const char* field;
        QString hint;
        QString message;
    } cases[] = {
        {R"({"dealId":"deal7"})", "dealId",
         none + "deal7" + sent +
             "Call list_deals with q set to what the person called the deal, or search_work with query set "
             "to "
             "it, then call move_deal again with the handle it returns.",
         QString::fromUtf8("Nothing found for “deal7” as the deal, so nothing was sent.")},
        {R"({"update":{"assigneeId":"11111111-2222-4333-8444-555555555555"},"updateId":"update9"})",
         "assigneeId",
         none + "11111111-2222-4333-8444-555555555555" + sent +
             "Call list_members and take the member the person named, then call move_deal again with the "
             "handle "
             "it returns, or leave assigneeId out.",
         QString::fromUtf8(
             "Nothing found for “11111111-2222-4333-8444-555555555555” as the assignee, so nothing "
             "was sent.")},
        {R"({"updateId":"update2","dueDate":"someday"})", "updateId",
         none + "update2" + sent + "Ask the person which update they mean.",
         QString::fromUtf8("Nothing found for “update2” as the update, so nothing was sent.")},
        {R"({"assigneeId":"member4","noteId":"note3"})", "assigneeId",
         none + "member4" + sent +
             "Call list_members and take the member the person named, then call move_deal again with the "
             "handle "
             "it returns, or leave assigneeId out.",
         QString::fromUtf8("Nothing found for “member4” as the assignee, so nothing was sent.")},
    };
    for (const auto& c : cases) {
        const ToolCallFailure failure = refusal(c.arguments);
        const auto json = ToolJSON::parseObject(failure.json);
        // Tests the raw text because parsing would hide the member order: status has to come first
        // and field second.
        EXPECT_TRUE(failure.json.startsWith(R"({"status":"unknown_reference","field":")")) << c.arguments;
        EXPECT_EQ(json.value("field"), JSONValue(c.field)) << c.arguments;
        EXPECT_EQ(json.value("hint").stringValue(), c.hint) << c.arguments;
        EXPECT_EQ(failure.message, c.message) << c.arguments;
    }
}

TEST(MCPChatToolRuntime, LongReferencesAreShownCut) {
    // The value must look like a handle, letters followed by digits, to be treated as a reference
    // that could not be found.
    const QString value = "a" + QString(199, '1'); // a handle's shape, 200 characters
    const Runtime runtime =
        runtimeFor("get_note", R"({"properties":{"noteId":{}}})", *MCPToolProfiles::profile("get_note"));
    const ToolCallFailure failure =
        awaitError<ToolCallFailure>(runtime.run(QString(R"({"noteId":"%1"})").arg(value)));
    // 119 characters and the ellipsis make 120 in all. The same cut form must appear in the JSON
    // value, the message and the hint, so a long value cannot fill the model's context.
    const QString shown = value.left(119) + QString::fromUtf8("…");
    EXPECT_EQ(ToolJSON::parseObject(failure.json).value("value"), JSONValue(shown));
    EXPECT_TRUE(failure.message.contains(shown));
    EXPECT_EQ(
        ToolJSON::parseObject(failure.json).value("hint").stringValue(),
        QString::fromUtf8("No result in this conversation gave “") + shown +
            QString::fromUtf8("”, so nothing was sent. Call list_notes with q set to what the person called "
                              "the note, or search_work with query set to it, then call get_note again with "
                              "the handle it returns, or leave noteId out."));
}

// The kind comes from the field name where that says enough, and otherwise from a type argument,
// then the tool's entity, then the word record.
TEST(MCPChatToolRuntime, ReferenceKinds) {
    using Args = QMap<QString, JSONValue>;
    // For id, an entityType of deal beats the entity issue, but "Deal" with a capital is not
    // accepted and issue is used. An underscore is fine, as in crm_activity, while a run of 31
    // letters is refused and gives record. assigneeId means a member whatever the entity, and
    // projectIds is read like its single form.
    const struct {
        const char* field;
        std::optional<Args> arguments;
        std::optional<QString> entity;
        const char* kind;
    } cases[] = {
        {"id", Args{{"entityType", "deal"}}, "issue", "deal"},
        {"id", Args{{"entityType", "Deal"}}, "issue", "issue"},
        {"id", std::nullopt, std::nullopt, "record"},
        {"recordId", Args{{"recordType", "crm_activity"}}, std::nullopt, "crm_activity"},
        {"recordId", Args{{"recordType", QString(31, 'a')}}, std::nullopt, "record"},
        {"assigneeId", std::nullopt, "issue", "member"},
        {"projectIds", std::nullopt, std::nullopt, "project"},
        {"entityId", Args{{"entityType", "company"}}, std::nullopt, "company"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Runtime::referenceKind(c.field, c.arguments, c.entity), c.kind) << c.field;
}

// A workspace flag of true wins over a company id given with it, and false leaves the company to
// decide. The id is put in lower case so that one company does not get two keys.
TEST(MCPChatToolRuntime, MemoryKeys) {
    using Args = QMap<QString, JSONValue>;
    const QString company = "A1B2C3D4-0000-4000-8000-00000000000A";
    EXPECT_EQ(Runtime::memoryKey(Args{{"workspace", true}, {"companyId", company}}), "workspace");
    EXPECT_EQ(Runtime::memoryKey(Args{{"workspace", false}, {"companyId", company}}),
              "company:" + company.toLower());
    // The flag has to be a real boolean; the text "true" gives no key.
    EXPECT_FALSE(Runtime::memoryKey(Args{{"workspace", "true"}}));
    // A handle that was not replaced by its id is no basis for a key either, so the result is
    // empty.
    EXPECT_FALSE(Runtime::memoryKey(Args{{"companyId", "company1"}}));
}

// No call here names dealId, so a revision has no record it could belong to.
TEST(MCPChatToolRuntime, ARevisionWithoutItsRecord) {
    // Optional: the write is proposed without it. Required: nothing is proposed.
    const Runtime optional = runtimeFor(
        "update_deal", R"({"properties":{"requestId":{},"dealId":{},"expectedRevision":{},"title":{}}})",
        *MCPToolProfiles::profile("update_deal"));
    // The plan still succeeds and asks for confirmation, and its summary opens with the title, not
    // the revision.
    ToolPlan plan = await(optional.plan(R"({"title":"Bigger kitchen","expectedRevision":3})"));
    ASSERT_TRUE(plan.confirmation());
    EXPECT_EQ(plan.confirmation()->summary.first(), (ConfirmLine{"Title", "Bigger kitchen", std::nullopt}));

    const Runtime required = runtimeFor(
        "update_deal",
        R"({"properties":{"requestId":{},"dealId":{},"expectedRevision":{},"title":{}},"required":["expectedRevision"]})",
        *MCPToolProfiles::profile("update_deal"));
    // This call leaves the revision out altogether. The schema's required list is what turns the
    // gap into a failure, with a message that asks for the record instead of naming the technical
    // field.
    EXPECT_EQ(awaitError<ToolCallFailure>(required.plan(R"({"title":"Bigger kitchen"})")).message,
              "Say which record to change first.");
}

// The names come from the schema's required list and are returned as a set, so their order is
// lost.
TEST(MCPChatToolRuntime, RequiredArguments) {
    const Runtime runtime = runtimeFor("move_deal", schema, *MCPToolProfiles::profile("move_deal"));
    EXPECT_EQ(runtime.requiredArguments(), (QSet<QString>{"dealId", "updateId"}));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
