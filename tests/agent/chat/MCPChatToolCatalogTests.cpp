/*
 * Checks how the tools a server lists become the tools a chat model is offered: which survive, how
 * schemas and descriptions shrink to the model's context size, and when a chat is possible at all.
 * Small builders make tool infos, a handshake, an identity and a catalog with a fixed clock, time
 * zone and locale. makeChatToolSource joins those three into the source that the assertions read,
 * and returns nothing when no tool is left. Shapes made ahead travel in the handshake's chatShapes
 * and must give the same result as shaping on demand. A test that passes its own handle table to
 * the catalog can watch from outside what the source does to it.
 */
#include "agent/chat/MCPChatToolCatalog.h"
#include "agent/chat/MCPSchemaSlimmer.h"
#include "ai/dispatch/ToolJSON.h"
#include "bench/ServiceShapedSchema.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace std::chrono_literals;

// The hint has three states: without a value the tool gets no annotations at all, which is not the
// same input as a hint of false. A schema of nullopt, unlike the default empty object, makes a
// tool that the chat source leaves out.
MCPToolInfo info(const QString& name, std::optional<bool> readOnly, const QString& description = {},
                 std::optional<JSONValue> schema = JSONValue::makeObject({{"type", "object"}})) {
    MCPToolInfo tool;
    tool.name = name;
    // An empty text leaves the description unset, so that the fallback to the title or the name
    // can be tested.
    if (!description.isEmpty())
        tool.description = description;
    tool.inputSchema = std::move(schema);
    if (readOnly)
        tool.annotations =
            MCPToolInfo::Annotations{std::nullopt, *readOnly, std::nullopt, std::nullopt, std::nullopt};
    return tool;
}

// An object schema of `count` text properties p01, p02, ….
JSONValue wideSchema(int count) {
    QList<std::pair<QString, JSONValue>> properties;
    // Padding to two digits keeps text order equal to number order; without it p10 would sort
    // before p2.
    for (int i = 1; i <= count; ++i)
        properties.append(
            {QString("p%1").arg(i, 2, 10, QChar('0')), JSONValue::makeObject({{"type", "string"}})});
    return JSONValue::makeObject({{"type", "object"}, {"properties", JSONValue::makeObject(properties)}});
}

// The fixed clock, the Denver zone and the C locale keep dates in the results independent of the
// machine. Without a table from the caller, each call makes a fresh one, so handles cannot pass
// from one test to another. The null first argument is enough because no test here runs a tool.
MCPChatToolCatalog catalog(const ChatModelProfile& profile, std::shared_ptr<MCPHandleTable> handles = {}) {
    return MCPChatToolCatalog{
        nullptr,
        profile,
        handles ? handles : std::make_shared<MCPHandleTable>(),
        "Front desk",
        AgentOwner{"u-1", QString("alex@example.com")},
        [] { return QDateTime::fromString("2026-03-04T17:00:00Z", Qt::ISODate); },
        AgentCalendar{QCalendar(QCalendar::System::Gregorian), QTimeZone("America/Denver"), QLocale::c()},
    };
}

// The workspace id and name differ on purpose from those some tests put in the handshake, so a
// result shows which of the two was used.
AgentIdentity identity(QList<QString> scopes = {"mcp:read", "mcp:write"}) {
    AgentIdentity identity;
    identity.clientId = "client-1";
    identity.clientName = "Front desk";
    identity.grantedScopes = std::move(scopes);
    identity.workspaceId = "ws-identity";
    identity.workspaceName = "Acme Floors";
    return identity;
}

// The workspace id and name stay unset here, which makes the identity's id count in the
// fingerprint until a test sets one on the handshake.
AgentHandshake handshake(QList<MCPToolInfo> tools) {
    AgentHandshake handshake;
    handshake.protocolVersion = "2025-06-18";
    handshake.toolInfos = std::move(tools);
    return handshake;
}

// Keeps the order of the list, so comparing the result checks order as well as membership.
QStringList names(const QList<BridgedTool>& tools) {
    QStringList out;
    for (const BridgedTool& tool : tools)
        out.append(tool.name);
    return out;
}

// The pointer leads into the caller's list, which must stay alive and unchanged while it is used.
// Null means that no tool of that name was offered.
const BridgedTool* find(const QList<BridgedTool>& tools, const QString& name) {
    for (const BridgedTool& tool : tools) {
        if (tool.name == name)
            return &tool;
    }
    return nullptr;
}

// Of the eight listed tools, the two smaller profiles are offered four and the largest five. The
// same expectations must hold whether the shapes are made on demand or ahead, hence six rounds
// over three cases.
TEST(MCPChatToolCatalog, SmallAndLargeModelsGetTheirOwnToolsLimitsAndPins) {
    // Longer than both description limits, 200 and 400, so a cut is visible for every profile. The
    // 14 properties of list_my_work exceed both budgets, 6 and 12, for the same reason.
    const QString long450 = QString(450, 'd');
    // update_issue is a tool the chat knows, but it is listed here without an input schema, and
    // that alone keeps it out of the expected names.
    const QList<MCPToolInfo> listed = {
        info("search_work", true),
        info("undo_last_change", std::nullopt),
        info("list_my_work", true, {}, wideSchema(14)),
        info("get_issue", true, long450),
        info("create_invoice_draft", std::nullopt), // large models only
        info("archive_everything", std::nullopt),   // unknown to the chat
        info("update_issue", false, {}, std::nullopt),
        info("reply_discovery_request", std::nullopt), // known, never in the chat
    };
    // The description field is the length left of get_issue's 450 letters, properties is the
    // number left of list_my_work's 14, and onDevice tells whether search_work must come with a
    // foundation tool.
    struct Case {
        ChatModelProfile profile;
        QStringList tools;
        QStringList core;
        int maxGroups;
        std::chrono::milliseconds timeout;
        qsizetype description;
        qsizetype properties;
        bool onDevice;
    };
    // These four are offered to all three profiles. They also serve as the pinned core of the
    // large one, while the small ones pin just the first two.
    const QStringList everyModel = {"search_work", "undo_last_change", "list_my_work", "get_issue"};
    const QStringList pinnedSmall = {"search_work", "undo_last_change"};
    // The sizes 16383 and 16384 sit on either side of the step. One more token of context adds
    // create_invoice_draft, pins four tools instead of two, allows two groups instead of one, and
    // doubles both limits from 200 and 6 to 400 and 12. The timeout follows the kind of model
    // instead: 45 seconds on the device, 120 seconds for both server sizes.
    const QList<Case> cases = {
        {ChatModelProfile::appleIntelligence(), everyModel, pinnedSmall, 1, 45s, 200, 6, true},
        {ChatModelProfile::localServer(16383), everyModel, pinnedSmall, 1, 120s, 200, 6, false},
        {ChatModelProfile::localServer(16384), everyModel + QStringList{"create_invoice_draft"}, everyModel,
         2, 120s, 400, 12, false},
    };
    // Shaped by the catalogue itself, and with the shapes made ahead beside the handshake.
    for (const auto& [c, ahead] : {std::pair{cases[0], false},
                                   {cases[1], false},
                                   {cases[2], false},
                                   {cases[0], true},
                                   {cases[1], true},
                                   {cases[2], true}}) {
        // Both traces are needed to tell the rounds apart, because each context size runs twice.
        SCOPED_TRACE(c.profile.contextTokens());
        SCOPED_TRACE(ahead);
        AgentHandshake listing = handshake(listed);
        if (ahead)
            listing.chatShapes = std::make_shared<const MCPChatToolShapes>(listed);
        const auto source = makeChatToolSource(catalog(c.profile), identity(), listing);
        // Stops the test here when there is no source, since everything below dereferences it.
        ASSERT_TRUE(source);
        EXPECT_EQ(names(source->tools), c.tools);
        EXPECT_EQ(source->core, c.core);
        EXPECT_EQ(source->maxGroups, c.maxGroups);
        EXPECT_EQ(source->turnTimeout, c.timeout);
        // Group order and vocabulary are the same for all three profiles; the model's size changes
        // how many groups may be used, not which exist.
        EXPECT_EQ(source->groups, MCPToolProfiles::groupOrder());
        EXPECT_EQ(source->vocabulary, MCPToolProfiles::vocabulary());
        EXPECT_TRUE(source->kind.isAgent);
        EXPECT_EQ(source->kind.clientName, "Front desk");
        EXPECT_FALSE(source->usesWorkspaceSnapshot);
        // The text must be exactly the first 200 or 400 letters, so this tool gets no ellipsis and
        // no note after the cut.
        EXPECT_EQ(find(source->tools, "get_issue")->description, QString(c.description, 'd'));
        // The tool carries its schema as text, so it is parsed again to count the properties that
        // survived.
        const auto schema = ToolJSON::parseObject(find(source->tools, "list_my_work")->jsonSchema);
        EXPECT_EQ(schema.value("properties").objectValue()->size(), c.properties);
        // The two server profiles work from the JSON schema alone and must not carry a foundation
        // tool.
        EXPECT_EQ(bool(find(source->tools, "search_work")->makeFoundationTool), c.onDevice);
        EXPECT_FALSE(find(source->tools, "search_work")->requiresWorkspace);
    }
}

// Shaping a schema in one walk gives what the unfindable fields and slimming give one after
// the other, for every tool the chat knows and both budgets.
TEST(MCPChatToolCatalog, ShapingASchemaIsSlimmingWithItsUnfindableFields) {
    // Ids no finder looks up, required or must-keep or not, plain, in lists and alternatives.
    const JSONValue unfindable = *ToolJSON::parse(
        R"({"type":"object","required":["gizmoId"],"properties":{"id":{"type":"string","format":"uuid"},)"
        R"("gadgetId":{"type":"string","format":"uuid"},"gizmoId":{"type":"string","format":"uuid"},)"
        R"("widgetIds":{"type":"array","items":{"type":"string","format":"uuid"}},)"
        R"("partId":{"anyOf":[{"type":"string","format":"uuid"},{"type":"null"}]},)"
        R"("issueId":{"type":"string","format":"uuid"},"title":{"type":"string"}}})");
    // Members that sort before and after the ones slimming adds, kept, replaced or dropped ones,
    // and texts that need escapes.
    const JSONValue edges = *ToolJSON::parse(
        R"({"type":"object","properties":{"note":{"$comment":"a\"b","allOf":[{"type":"string"}],)"
        R"("description":7,"enum":["x\ny","é"],"title":"T"},)"
        R"("filter":{"type":"object","additionalProperties":true,"properties":{"a\\b":{"const":1.5,)"
        R"("description":"short"},"deep":{"type":"array","items":{"type":"object","properties":{}}}}},)"
        R"("dueDate":{"anyOf":[{"type":"string","pattern":"^\\d{4}-\\d{2}-\\d{2}$"},{"type":"null"}]},)"
        // A description cut at its limit, with escapes and characters of more than one unit.
        R"("memo":{"type":"string","description":"Ünï \"quoted\"\n)" +
        QString(145, u'x') + R"(😀😀😀 and the rest"}}})");
    // Advances once per profile, not per budget, because the list of three schemas is built before
    // the inner loops run. Each profile thus meets its own service-shaped schema and makes six
    // comparisons, three schemas times two budgets.
    int n = 0;
    for (const QString& name : MCPToolProfiles::profileNames()) {
        const MCPToolProfile profile = *MCPToolProfiles::profile(name);
        for (const JSONValue& schema :
             {*ToolJSON::parse(bench::serviceShapedSchemaText(n++)), unfindable, edges})
            for (const qsizetype budget : {6, 12}) {
                SCOPED_TRACE(name.toStdString() + " " + std::to_string(budget));
                // The one-walk result takes the whole profile, while the reference below is built
                // in two steps: first the unfindable fields for the profile's entity, then
                // slimming with that set and the profile's mustKeep.
                const MCPChatToolSchema shaped = MCPChatToolCatalog::shapeSchema(schema, profile, budget);
                const JSONValue slimmed = MCPSchemaSlimmer::slim(
                    schema, budget, profile.mustKeep,
                    MCPChatToolCatalog::unfindableIdentifierFields(schema, profile.entity));
                // Comparing text rather than parsed values means that member order and escapes
                // have to agree too.
                EXPECT_EQ(shaped.text, MCPSchemaSlimmer::schemaText(slimmed));
                const auto keys = slimmed.value("properties")->objectValue()->keys();
                // The offered set must name exactly the top-level properties that are still in the
                // slimmed schema, so a change to what is dropped has to reach both the text and
                // this set.
                EXPECT_EQ(shaped.offered, QSet<QString>(keys.begin(), keys.end()));
            }
    }
}

// Shapes made of one listing serve a later one only for the same schema and description.
TEST(MCPChatToolCatalog, ShapesMadeAheadServeOnlyWhatTheyWereMadeOf) {
    // Both tools start with 14 properties. In the later listing one changes its schema and the
    // other its description, so neither shape made here fits in full.
    const QList<MCPToolInfo> first = {info("list_my_work", true, "Lists work", wideSchema(14)),
                                      info("get_issue", true, "Reads an issue", wideSchema(14))};
    // list_my_work shrinks to 3 properties, get_issue keeps its schema under a new description,
    // and search_work has no shape made ahead at all. All three must still come out right.
    const QList<MCPToolInfo> second = {
        info("list_my_work", true, "Lists work", wideSchema(3)),
        info("get_issue", true, "Reads one issue", first[1].inputSchema->value()),
        info("search_work", true, "Searches", wideSchema(9))};
    AgentHandshake listing = handshake(second);
    listing.chatShapes = std::make_shared<const MCPChatToolShapes>(first);
    const auto source =
        makeChatToolSource(catalog(ChatModelProfile::localServer(32768)), identity(), listing);
    ASSERT_TRUE(source);
    const auto properties = [&](const QString& name) {
        return ToolJSON::parseObject(find(source->tools, name)->jsonSchema)
            .value("properties")
            .objectValue()
            ->size();
    };
    // Three shows that the new schema was shaped. A shape left over from the first listing would
    // give 12, the large budget applied to the old 14 properties.
    EXPECT_EQ(properties("list_my_work"), 3);
    // The schema is the same 14 properties in both listings, cut to the budget of 12.
    EXPECT_EQ(properties("get_issue"), 12);
    EXPECT_EQ(properties("search_work"), 9);
    EXPECT_EQ(find(source->tools, "get_issue")->description, "Reads one issue");
}

// A small model pins search_work and undo_last_change. The second is not listed here, so the core
// shrinks to the first and does not name a tool the model cannot call; get_issue is listed but not
// pinned.
TEST(MCPChatToolCatalog, CorePinsOnlyListedToolsAndNoOfferedToolMeansNoSource) {
    const auto small = makeChatToolSource(catalog(ChatModelProfile::localServer(8192)), identity(),
                                          handshake({info("get_issue", true), info("search_work", true)}));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->core, QStringList{"search_work"});

    // An empty listing gives no source at all rather than a source with an empty tool list.
    EXPECT_FALSE(
        makeChatToolSource(catalog(ChatModelProfile::localServer(32768)), identity(), handshake({})));
    // The listing is not empty, yet one tool is unknown to the chat and the other has no schema,
    // so the outcome is the same as for an empty one.
    EXPECT_FALSE(makeChatToolSource(
        catalog(ChatModelProfile::localServer(32768)), identity(),
        handshake({info("archive_everything", true), info("search_work", true, {}, std::nullopt)})));
}

// Whatever does not clearly say it is read-only counts as a write: no annotations, annotations
// without the hint, and a hint of false. The tool's name has no say, because update_issue becomes
// a read when its hint is true.
TEST(MCPChatToolCatalog, OnlyAReadOnlyHintMakesAReadTool) {
    const auto shaped = catalog(ChatModelProfile::localServer(32768));
    MCPToolInfo withoutHint = info("update_issue", std::nullopt);
    // Annotations that are present but empty take a different path from annotations that are
    // absent, and both must end as a write.
    withoutHint.annotations = MCPToolInfo::Annotations{};
    const QList<std::pair<MCPToolInfo, bool>> cases = {
        {info("update_issue", std::nullopt), true},
        {withoutHint, true},
        {info("update_issue", false), true},
        {info("update_issue", true), false},
    };
    for (const auto& [tool, isWrite] : cases)
        EXPECT_EQ(shaped.tool(tool)->isWrite, isWrite);
}

// When the on-device form cannot be built, the tool is not dropped: it keeps its JSON schema and
// merely lacks makeFoundationTool.
TEST(MCPChatToolCatalog, ASchemaTheDeviceCannotTakeKeepsTheToolForServerModelsOnly) {
    // An integer limited to the values 1 and 2 is the part that cannot be turned into the
    // on-device form.
    const JSONValue numbered = JSONValue::makeObject(
        {{"type", "object"},
         {"properties", JSONValue::makeObject(
                            {{"priority", JSONValue::makeObject({{"type", "integer"},
                                                                 {"enum", JSONValue::array({1, 2})}})}})}});
    const auto onDevice =
        catalog(ChatModelProfile::appleIntelligence()).tool(info("search_work", true, {}, numbered));
    ASSERT_TRUE(onDevice);
    EXPECT_FALSE(onDevice->makeFoundationTool);
    EXPECT_TRUE(onDevice->jsonSchema.contains("priority")) << onDevice->jsonSchema.toStdString();
    // The counterpart with a plain schema on the same profile shows that the numbered enum is what
    // made the difference above.
    EXPECT_TRUE(
        catalog(ChatModelProfile::appleIntelligence()).tool(info("search_work", true))->makeFoundationTool);
}

// The limit covers the tool's own text and not the note: 400 letters plus the note come out longer
// than 400.
TEST(MCPChatToolCatalog, TheModelsDescriptionIsCutInCharactersBeforeItsNote) {
    // Three emoji held together by two joiners make 8 UTF-16 units but one character, and the
    // accented letter below is 2 units and one character. A limit of 2 must therefore keep both
    // whole; counting units would split the emoji sequence.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString accented = QString::fromUtf8("e\u0301");
    MCPToolInfo titled = info("get_issue", true);
    titled.title = "Read an issue";
    struct Case {
        MCPToolInfo tool;
        std::optional<QString> note;
        qsizetype limit;
        QString expected;
    };
    // The text falls back from description to title to name, and the note is added after whichever
    // was used, as in "get_issue Note.". Without a note no trailing space remains.
    const QList<Case> cases = {
        {info("get_issue", true, QString(450, 'x')), QString("Use handles."), 400,
         QString(400, 'x') + " Use handles."},
        {info("get_issue", true, "Short."), std::nullopt, 400, "Short."},
        {titled, std::nullopt, 400, "Read an issue"},
        {info("get_issue", true), QString("Note."), 400, "get_issue Note."},
        {info("get_issue", true, family + accented + family), std::nullopt, 2, family + accented},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MCPChatToolCatalog::modelDescription(c.tool, c.note, c.limit), c.expected);
}

// gadgetId and widgetIds are reported because nothing finds gadgets or widgets, in the single form
// or in the list form. With issue as the entity, id is not reported, nor are issueId and
// assigneeIds, and title has no uuid format, so it is not an identifier.
TEST(MCPChatToolCatalog, IdentifiersNoFinderCanLookUpAreUnfindable) {
    const JSONValue uuid = JSONValue::makeObject({{"type", "string"}, {"format", "uuid"}});
    const JSONValue schema = JSONValue::makeObject(
        {{"type", "object"},
         {"properties", JSONValue::makeObject({
                            {"id", uuid},
                            {"issueId", uuid},
                            {"gadgetId", uuid},
                            {"assigneeIds", JSONValue::makeObject({{"type", "array"}, {"items", uuid}})},
                            {"widgetIds", JSONValue::makeObject({{"type", "array"}, {"items", uuid}})},
                            {"title", JSONValue::makeObject({{"type", "string"}})},
                        })}});
    EXPECT_EQ(MCPChatToolCatalog::unfindableIdentifierFields(schema, QString("issue")),
              (QSet<QString>{"gadgetId", "widgetIds"}));
    // A schema without properties and without an entity is valid input and gives an empty set.
    EXPECT_TRUE(
        MCPChatToolCatalog::unfindableIdentifierFields(JSONValue::makeObject({}), std::nullopt).isEmpty());
}

// The table is shared by pointer between this test and the catalog, so a reset made through the
// source can be seen here.
TEST(MCPChatToolCatalog, TheSourceResetsTheSharedTableAndDatesItsInstructions) {
    auto handles = std::make_shared<MCPHandleTable>();
    // Rewriting a result that holds an issue with an id is what creates the handle issue1.
    handles->rewriteJSON(JSONValue::makeObject(
        {{"issue",
          JSONValue::makeObject({{"id", "0b7c6a2e-1d7f-4c55-9f5e-6b2a8f0c1d11"}, {"title", "Stairs"}})}}));
    // Proves that the handle exists first; otherwise the last check would also pass for a table
    // that was never filled.
    ASSERT_TRUE(handles->resolve("issue1"));
    AgentHandshake listed = handshake({info("search_work", true)});
    // The name in the handshake goes before the identity's "Acme Floors", which is why the
    // instructions must contain the longer one.
    listed.workspaceName = "Acme Floors (Denver)";
    const auto source =
        makeChatToolSource(catalog(ChatModelProfile::localServer(32768), handles), identity(), listed);
    ASSERT_TRUE(source);
    const QString instructions = source->instructions({}, std::nullopt);
    EXPECT_TRUE(instructions.contains("2026-03-04")) << instructions.toStdString();
    EXPECT_TRUE(instructions.contains("Acme Floors (Denver)")) << instructions.toStdString();
    // The reset is asynchronous, so it has to finish before the table is looked at again.
    test::await(source->resetConversationState());
    EXPECT_FALSE(handles->resolve("issue1"));
}

// Four things must hold together: OAuth is in use, an identity exists, a handshake lists at least
// one tool, and the status does not rule a chat out.
TEST(MCPChatToolCatalog, AChatIsPossibleOnlyWhenConnectedListingAndNotStopped) {
    const AgentHandshake listed = handshake({info("search_work", true)});
    struct Case {
        bool oauth;
        std::optional<AgentIdentity> identity;
        std::optional<AgentHandshake> handshake;
        AgentStatus status;
        bool available;
    };
    // Each row that expects false breaks a single condition. Among the statuses, a pause for
    // system sleep and repeated failures leave the chat possible, while being signed out or a
    // changed workspace end it.
    const QList<Case> cases = {
        {true, identity(), listed, AgentStatus::listening(), true},
        {true, identity(), listed, AgentStatus::paused(AgentPauseReason::systemSleep), true},
        {true, identity(), listed, AgentStatus::paused(AgentPauseReason::signedOut), false},
        {true, identity(), listed, AgentStatus::needsAttention(AgentAttention::workspaceChanged("a", "b")),
         false},
        {true, identity(), listed, AgentStatus::needsAttention(AgentAttention::repeatedFailures("x")), true},
        {true, identity(), handshake({}), AgentStatus::listening(), false},
        {true, identity(), std::nullopt, AgentStatus::listening(), false},
        {true, std::nullopt, listed, AgentStatus::listening(), false},
        {false, identity(), listed, AgentStatus::listening(), false},
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(chatToolsAvailable(c.oauth, c.identity, c.handshake, c.status), c.available) << i;
    }
}

// Scopes and tool names are sorted before they are joined, so a server that lists the same things
// in another order does not change the key.
TEST(MCPChatToolCatalog, TheFingerprintFollowsConnectionRightsToolsAndOwnerNotTheirOrder) {
    const AgentOwner owner{"u-1", QString("alex@example.com")};
    const QString key =
        chatToolFingerprint(identity({"mcp:write", "mcp:read"}),
                            handshake({info("search_work", true), info("get_issue", true)}), owner);
    // The parts are client, workspace, scopes, tools and owner id, parted by bars; scopes are
    // joined by spaces and tools by commas. The owner's mail address is not part of the key.
    EXPECT_EQ(key, "client-1|ws-identity|mcp:read mcp:write|get_issue,search_work|u-1");
    EXPECT_EQ(chatToolFingerprint(identity({"mcp:read", "mcp:write"}),
                                  handshake({info("get_issue", true), info("search_work", true)}), owner),
              key);

    AgentHandshake elsewhere = handshake({info("search_work", true), info("get_issue", true)});
    // A workspace id in the handshake takes the place of the identity's, so this handshake changes
    // the key although the identity stays the same.
    elsewhere.workspaceId = "ws-handshake";
    AgentIdentity otherClient = identity();
    otherClient.clientId = "client-2";
    // One part differs per entry, in this order: tools, scopes, another owner, no owner,
    // workspace, client. A part dropped from the key would make its entry equal to the first key.
    const QList<QString> changed = {
        chatToolFingerprint(identity(), handshake({info("search_work", true)}), owner),
        chatToolFingerprint(identity({"mcp:read"}),
                            handshake({info("search_work", true), info("get_issue", true)}), owner),
        chatToolFingerprint(identity(), handshake({info("search_work", true), info("get_issue", true)}),
                            AgentOwner{"u-2", std::nullopt}),
        chatToolFingerprint(identity(), handshake({info("search_work", true), info("get_issue", true)}),
                            std::nullopt),
        chatToolFingerprint(identity(), elsewhere, owner),
        chatToolFingerprint(otherClient, handshake({info("search_work", true), info("get_issue", true)}),
                            owner),
    };
    for (const QString& other : changed)
        EXPECT_NE(other, key);
    // Without an owner the last part is empty but its bar stays, so the number of parts does not
    // change.
    EXPECT_EQ(chatToolFingerprint(identity(), elsewhere, std::nullopt),
              "client-1|ws-handshake|mcp:read mcp:write|get_issue,search_work|");
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
