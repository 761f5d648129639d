/*
 * Pins the assistant's tool table and the path from a table row to a running call. Early tests
 * count the rows and check which ones are offered for given groups and capabilities; later ones
 * feed raw JSON to the validators and compare misuse, capability and failure values. The last two
 * build on-device tools from a runtime spec or a binding and follow real calls through it. Many
 * expectations are exact names, positions or counts, so a changed row usually touches several
 * tests.
 */
#include "ai/session/AssistantToolSource.h"
#include "ai/tools/AssistantToolCatalogue.h"
#include "ai/tools/ToolDefinitions.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QJsonDocument>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using G = ToolGroup;
using Caps = AssistantToolCapabilities;

QStringList namesOf(const QList<BridgedTool>& tools) {
    QStringList names;
    for (const BridgedTool& tool : tools)
        names.append(tool.name);
    return names;
}

// Three tools lead each expected selection, even when no group is chosen; the arguments are the
// names that follow, in the order offered.
QStringList coreAnd(std::initializer_list<const char*> more) {
    QStringList names = {"search_work", "list_my_work", "get_issue"};
    for (const char* name : more)
        names.append(QString::fromLatin1(name));
    return names;
}

// Takes a plain function pointer, which accepts a lambda only if it captures nothing.
Caps with(void (*change)(Caps&)) {
    Caps caps = Caps::baseline();
    change(caps);
    return caps;
}

TEST(AssistantToolCatalogue, TableHasFiftyOneUniqueToolsPerGroup) {
    const auto& all = AssistantToolCatalogue::all();
    ASSERT_EQ(all.size(), 51);
    QSet<QString> names;
    QMap<ToolGroup, int> perGroup;
    int writes = 0;
    for (const BridgedTool& tool : all) {
        names.insert(tool.name);
        ++perGroup[tool.group];
        writes += tool.isWrite ? 1 : 0;
        EXPECT_TRUE(tool.requiresWorkspace);
        EXPECT_TRUE(tool.makeFoundationTool) << tool.name.toStdString();
        QJsonParseError error;
        QJsonDocument::fromJson(tool.jsonSchema.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << tool.name.toStdString();
        // A bare object schema would parse, yet say nothing about the arguments, so it is ruled
        // out separately from the syntax check.
        EXPECT_NE(tool.jsonSchema, QStringLiteral("{\"type\":\"object\"}")) << tool.name.toStdString();
    }
    EXPECT_EQ(names.size(), 51);
    EXPECT_EQ(writes, 33);
    // The counts add up to the table size: 12 + 15 + 13 + 3 + 3 + 5 = 51. A new row changes the
    // size and one group count, and the write count if it writes.
    EXPECT_EQ(perGroup, (QMap<ToolGroup, int>{{G::work, 12},
                                              {G::planning, 15},
                                              {G::clients, 13},
                                              {G::waiting, 3},
                                              {G::invoices, 3},
                                              {G::lookups, 5}}));
    EXPECT_EQ(all.first().name, QStringLiteral("search_work"));
    EXPECT_EQ(all.last().name, QStringLiteral("list_projects"));
}

struct SelectionCase {
    const char* name;
    ToolGroupSet groups;
    Caps caps;
    QStringList expected;
};

// Beyond the core, a tool needs both its group and the capabilities that allow it. For work, 3
// core names plus 9 more give 12, the group's row count. A group outside the assistant's six, such
// as initiatives, adds nothing.
TEST(AssistantToolCatalogue, SelectionOrderAndCapabilityFilter) {
    const QStringList clientsAll = {"list_deal_stages", "list_deals",     "move_deal",      "create_deal",
                                    "update_deal",      "list_contacts",  "create_contact", "update_contact",
                                    "list_companies",   "create_company", "update_company"};
    const SelectionCase cases[] = {
        {"no groups", ToolGroupSet{}, Caps::unrestricted(), coreAnd({})},
        {"agent-only group", ToolGroupSet{G::initiatives}, Caps::unrestricted(), coreAnd({})},
        {"work", ToolGroupSet{G::work}, Caps::baseline(),
         coreAnd({"get_resume_context", "create_issue", "update_issue", "add_issue_comment",
                  "edit_issue_comment", "link_issues", "unlink_issues", "attach_link_to_issue",
                  "remove_issue_attachment"})},
        {"clients baseline", ToolGroupSet{G::clients}, Caps::baseline(), coreAnd({}) + clientsAll},
        {"clients without companies", ToolGroupSet{G::clients},
         with([](Caps& c) { c.companiesTracked = false; }),
         coreAnd({"list_deal_stages", "list_deals", "move_deal", "create_deal", "update_deal",
                  "list_contacts", "create_contact", "update_contact"})},
        {"clients with mail", ToolGroupSet{G::clients},
         with([](Caps& c) { c.deviceRecording = {DeviceRecordingKind::mail}; }),
         coreAnd({}) + clientsAll + QStringList{"record_mail_activity"}},
        {"invoices baseline", ToolGroupSet{G::invoices}, Caps::baseline(), coreAnd({})},
        {"invoices draft", ToolGroupSet{G::invoices}, with([](Caps& c) {
             // Invoice tools need the workspace to be reached as well as an access level; the next
             // case grants manage without the reach and gets only the core.
             c.invoicingReachesWorkspace = true;
             c.invoicingAccess = InvoicingAccess::draft;
         }),
         coreAnd({"list_invoices", "get_invoice", "list_stuck_work"})},
        {"invoices manage, not reaching", ToolGroupSet{G::invoices},
         with([](Caps& c) { c.invoicingAccess = InvoicingAccess::manage; }), coreAnd({})},
        {"invoices unknown access", ToolGroupSet{G::invoices}, with([](Caps& c) {
             c.invoicingReachesWorkspace = true;
             // An access word that is not recognised still counts as access, so "approve" offers
             // the same three tools as draft.
             c.invoicingAccess = InvoicingAccess::fromWire(QStringLiteral("approve"));
         }),
         coreAnd({"list_invoices", "get_invoice", "list_stuck_work"})},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(namesOf(AssistantToolCatalogue::tools(c.groups, c.caps)), c.expected);
    }
}

TEST(AssistantToolCatalogue, GroupsFollowTableOrderAndAllSixGiveEverything) {
    const auto planningAndLookups =
        namesOf(AssistantToolCatalogue::tools(ToolGroupSet{G::lookups, G::planning}, Caps::baseline()));
    // 3 core tools, 14 from planning and 5 from lookups make 22; the table has 15 planning rows,
    // but one is not offered. Planning therefore starts at index 3 and lookups at 3 + 14 = 17,
    // although the set was written with lookups first.
    ASSERT_EQ(planningAndLookups.size(), 22);
    EXPECT_EQ(planningAndLookups[3], QStringLiteral("get_project_state"));
    EXPECT_EQ(planningAndLookups[17], QStringLiteral("list_members"));

    const auto everything = AssistantToolCatalogue::tools(ToolGroupSet::assistant(), Caps::unrestricted());
    ASSERT_EQ(everything.size(), 49);
    EXPECT_EQ(namesOf(everything), namesOf(AssistantToolCatalogue::usable()));
}

TEST(AssistantToolCatalogue, ToolsWithoutAnOperationAreNeitherOfferedNorCallable) {
    const QStringList missing = {"capture_inquiry", "edit_initiative_update"};
    const QStringList offered =
        namesOf(AssistantToolCatalogue::tools(ToolGroupSet::assistant(), Caps::unrestricted()));
    // What is offered and what can be called come from two different places, so a tool dropped
    // from one could remain in the other. Both are checked.
    const QSet<QString> callable = AssistantToolSource::native(nullptr).toolNames();
    for (const QString& name : missing) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(offered.contains(name));
        EXPECT_FALSE(callable.contains(name));
    }
    EXPECT_EQ(callable.size(), 49);
}

TEST(AssistantToolCatalogue, ValidateDecodesTheArgumentRecord) {
    const auto& all = AssistantToolCatalogue::all();
    const auto find = [&](const char* name) {
        return *std::find_if(all.begin(), all.end(),
                             [&](const BridgedTool& t) { return t.name == QLatin1StringView(name); });
    };
    EXPECT_NO_THROW(find("get_issue").validate(QStringLiteral(R"({"issue":"ORVN-42"})")));
    EXPECT_THROW(find("get_issue").validate(QStringLiteral("{}")), DecodingError);
    EXPECT_THROW(find("list_projects").validate(QStringLiteral("not json")), DecodingError);
    EXPECT_NO_THROW(find("list_members").validate(QStringLiteral("null")));
    // The value is checked against the known windows without asking for capabilities: this tool
    // validates even though the baseline would not offer it.
    EXPECT_THROW(find("record_mail_activity").validate(QStringLiteral(R"({"window":"forever"})")),
                 DecodingError);
    EXPECT_NO_THROW(find("record_mail_activity").validate(QStringLiteral(R"({"window":"default"})")));
}

TEST(ToolMisuse, DefaultsNameTheRealKind) {
    try {
        defaultRun<CreateIssueTool>();
    } catch (const ToolMisuse& misuse) {
        EXPECT_EQ(misuse, ToolMisuse(QStringLiteral("create_issue"), QStringLiteral("write")));
        EXPECT_EQ(misuse.description(), QStringLiteral("create_issue is a write tool"));
    }
    try {
        defaultPlan<ListDealsTool>();
    } catch (const ToolMisuse& misuse) {
        // In a ToolMisuse, expected holds the kind the tool has, not the kind of call that was
        // made: planning a read tool gives read.
        EXPECT_EQ(misuse.expected, QStringLiteral("read"));
    }
}

TEST(AssistantToolCapabilities, EqualityAndConstants) {
    EXPECT_EQ(Caps::baseline(), (Caps{false, InvoicingAccess::noAccess, true, {}}));
    Caps a = Caps::baseline();
    a.deviceRecording.insert(DeviceRecordingKind::mail);
    a.deviceRecording.insert(DeviceRecordingKind::calendar);
    Caps b = Caps::baseline();
    b.deviceRecording.insert(DeviceRecordingKind::calendar);
    b.deviceRecording.insert(DeviceRecordingKind::mail);
    EXPECT_EQ(a, b);
    Caps unknown = Caps::baseline();
    // An unknown word keeps its text, so x and y stay different; folding both into one unknown
    // value would make the two sets equal.
    unknown.invoicingAccess = InvoicingAccess::fromWire(QStringLiteral("x"));
    Caps otherUnknown = Caps::baseline();
    otherUnknown.invoicingAccess = InvoicingAccess::fromWire(QStringLiteral("y"));
    EXPECT_NE(unknown, otherUnknown);
    EXPECT_TRUE(Caps::unrestricted().offersInvoices());
    EXPECT_FALSE(Caps::baseline().offersInvoices());
}

// The text is compared exactly, so key order counts: status, error, then code, which is left out
// when none is given.
TEST(ToolCallFailure, RendersStatusErrorAndCode) {
    EXPECT_EQ(ToolCallFailure(QStringLiteral("Not found")).json,
              QStringLiteral(R"({"status":"failed","error":"Not found"})"));
    EXPECT_EQ(ToolCallFailure(QStringLiteral("Not found"), QStringLiteral("needs_choice")).json,
              QStringLiteral(R"({"status":"failed","error":"Not found","code":"needs_choice"})"));
    // Quotes, the backslash and the newline are escaped in the JSON, but the slash is not. what()
    // returns the message unescaped.
    const ToolCallFailure escaped(QStringLiteral("a \"b\" \\ c/d\ne"));
    EXPECT_EQ(escaped.json, QStringLiteral(R"({"status":"failed","error":"a \"b\" \\ c/d\ne"})"));
    EXPECT_STREQ(escaped.what(), "a \"b\" \\ c/d\ne");
}

TEST(RuntimeTool, EntryWithoutOnDeviceForm) {
    // Unlike the table rows, a runtime entry needs no workspace, may carry a bare object schema,
    // and gets an on-device form only once foundationParameters is set.
    RuntimeToolSpec spec;
    spec.name = QStringLiteral("agent_action");
    spec.group = G::knowledge;
    spec.description = QStringLiteral("Does a thing.");
    spec.jsonSchema = QStringLiteral(R"({"type":"object"})");
    int validated = 0;
    // Holds the counter by reference, so the tool must not be used after this test ends. A count
    // of 1 shows that validate reaches the spec's own callback.
    spec.validate = [&](const QString&) { ++validated; };
    const BridgedTool tool = BridgedTool::fromRuntimeSpec(spec);
    EXPECT_FALSE(tool.requiresWorkspace);
    EXPECT_FALSE(tool.makeFoundationTool);
    EXPECT_EQ(tool.jsonSchema, spec.jsonSchema);
    tool.validate(QStringLiteral("{}"));
    EXPECT_EQ(validated, 1);

    spec.foundationParameters =
        GenerationSchema::build(DynamicSchema::object(QStringLiteral("agent_action"), std::nullopt, {}));
    const BridgedTool withForm = BridgedTool::fromRuntimeSpec(spec);
    ASSERT_TRUE(withForm.makeFoundationTool);
    ToolBinding binding;
    binding.name = spec.name;
    const OnDeviceTool onDevice = withForm.makeFoundationTool(binding);
    EXPECT_EQ(onDevice.name, spec.name);
    EXPECT_EQ(onDevice.description, spec.description);
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {
namespace {

TEST(OnDeviceTool, CallFlushesTextThenAnnouncesThenInvokes) {
    const auto& all = AssistantToolCatalogue::all();
    const BridgedTool& getIssue = all[2];
    ASSERT_EQ(getIssue.name, QStringLiteral("get_issue"));

    QList<AssistantEvent> events;
    QStringList invoked;
    ToolBinding binding;
    binding.name = getIssue.name;
    // Set before the emitter is created, because the emitter is given this same callback. Text and
    // tool calls then land in one list in arrival order, which makes their order testable.
    binding.events = [&](const AssistantEvent& event) { events.append(event); };
    // The clock returns the same instant at each reading, so the result does not depend on how
    // fast the test runs.
    binding.emitter =
        std::make_shared<TextEmitter>(binding.events, [] { return std::chrono::steady_clock::time_point{}; });
    // The coroutine reaches its captures through the closure, so the closure has to outlive the
    // task.
    binding.invoke = [&](QString callId, QString json) -> QCoro::Task<QString> {
        invoked.append(callId);
        co_return QStringLiteral("result of ") + json;
    };
    binding.emitter->reset();
    binding.emitter->push(QStringLiteral("Looking"));
    // Each push carries the whole text so far, not an addition. The event just before the call
    // must therefore read "Looking it up", with nothing left behind.
    binding.emitter->push(QStringLiteral("Looking it up"));

    const OnDeviceTool tool = getIssue.makeFoundationTool(binding);
    EXPECT_EQ(tool.name, QStringLiteral("get_issue"));
    EXPECT_EQ(tool.parameters.value(QStringLiteral("required")),
              JSONValue(QList<JSONValue>{JSONValue("issue")}));
    const QString json = QStringLiteral(R"({"issue":"ORVN-42"})");
    EXPECT_EQ(test::await(tool.call(json)), QStringLiteral("result of ") + json);
    test::await(tool.call(json));

    ASSERT_GE(events.size(), 3);
    const auto firstCall = std::find_if(events.begin(), events.end(), [](const AssistantEvent& e) {
        return e.kind == AssistantEvent::Kind::toolCall;
    });
    ASSERT_NE(firstCall, events.end());
    // The event before firstCall is read below, so the call must not be the first one.
    ASSERT_NE(firstCall, events.begin());
    EXPECT_EQ((firstCall - 1)->kind, AssistantEvent::Kind::text);
    EXPECT_EQ((firstCall - 1)->text, QStringLiteral("Looking it up"));
    EXPECT_EQ(firstCall->callId, invoked.first());
    ASSERT_EQ(invoked.size(), 2);
    EXPECT_NE(invoked[0], invoked[1]);
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
