/*
 * Checks the responder actions in two forms: the one that calls tools on a service and the demo
 * one that answers from memory. ScriptedTools stands in for the service: a test queues raw tool
 * results, builds the actions over them, awaits a method, then compares both the decoded value and
 * the recorded call. Results are consumed in the order they were queued, so the order of awaits in
 * a test has to match the order of its pushes. The demo tests need no script, but their expected
 * identifiers depend on the order of the calls.
 */
#include "agent/actions/ResponderActions.h"

#include "agent/mcp/MCPClientError.h"
#include "api/core/OrvaneCoding.h"
#include "tests/support/Await.h"

#include <deque>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using namespace Qt::StringLiterals;

MCPCallToolResult textResult(QList<MCPContent> content) {
    return MCPCallToolResult{std::move(content), std::nullopt, std::nullopt};
}

// The line before the fence matters: the reader has to find the block inside surrounding prose,
// not at the start of the text.
MCPCallToolResult block(const QString& json) {
    return textResult({{"text", "Here:\n```json\n" + json + "\n```"}});
}

JSONValue parsed(const QString& json) {
    return OrvaneCoding::decode<JSONValue>(json.toUtf8());
}

// The service's side of the tool calls: answers in order, and every call it saw.
struct ScriptedTools {
    std::deque<MCPCallToolResult> answers;
    // Filled in call order, failed calls included, so its size tells how often the service was
    // asked.
    QList<std::pair<QString, JSONValue>> calls;

    // The returned actions hold a pointer to this object through the lambda, so the ScriptedTools
    // must stay in place and outlive them. Each test declares it first for that reason.
    MCPResponderActions actions() {
        return MCPResponderActions(
            [this](QString tool, JSONValue arguments, CancellationToken) -> QCoro::Task<MCPCallToolResult> {
                // Recorded before the queue is checked, so a call that finds no answer still
                // counts.
                calls.append({tool, arguments});
                // An unplanned call ends as a transport error instead of reading the front of an
                // empty deque, which would be undefined.
                if (answers.empty())
                    throw MCPClientError::transport(-1004);
                MCPCallToolResult answer = answers.front();
                answers.pop_front();
                co_return answer;
            });
    }
};

TEST(MCPResponderActionsTest, ReadsTheFirstCompleteFencedBlockOfAnyItem) {
    ScriptedTools tools;
    // The first item opens a fence and never closes it, so the reader must go on to the second
    // item. That one holds two complete blocks, and the team comes from the earlier; taking the
    // later would give an empty list.
    tools.answers.push_back(
        textResult({{"text", "```json [1"},
                    {"resource", "```json\n[{\"id\":\"t-1\",\"key\":\"FLR\",\"name\":\"Floors\"}]\n```"
                                 "```json [] ```"}}));
    tools.answers.push_back(textResult({{"text", "no block here"}}));
    tools.answers.push_back(block(R"([{"id":"m-1"},{"name":"no id"}])"));
    auto actions = tools.actions();
    EXPECT_EQ(await(actions.listTeams()), (QList<ResponderTeam>{{"t-1", "FLR", "Floors"}}));
    EXPECT_EQ(awaitError<MCPClientError>(actions.listMembers()).message(),
              "Could not read Orvane's answer: The tool returned no ```json block");
    // One member without an id fails the whole list.
    EXPECT_EQ(awaitError<MCPClientError>(actions.listMembers()).kind(), MCPClientError::Kind::decoding);
    // A tool without parameters is still sent an empty object, not null.
    EXPECT_EQ(tools.calls[0].second, JSONValue::makeObject({}));
}

TEST(MCPResponderActionsTest, ContactLookupIsNormalisedAndMatchesAnyAddress) {
    ScriptedTools tools;
    // c-1 matches through its emails list although its main address differs; the entry there needs
    // trimming and lower-casing, and the 3 beside it is skipped. The contact with the numeric id
    // is dropped without failing the list, unlike a member without an id. c-4 stays, and its
    // numeric companyId reads as none.
    tools.answers.push_back(block(R"([
        {"id":"c-1","email":"other@x.example","emails":["DANA@buyer.example ",3],"companyId":"co-1"},
        {"id":7,"email":"dana@buyer.example"},
        {"id":"c-3","email":"someone@else.example"},
        {"id":"c-4","email":"dana@buyer.example","companyId":5}])"));
    auto actions = tools.actions();
    const auto contacts = await(actions.listContacts("  Dana@Buyer.EXAMPLE\n"));
    EXPECT_EQ(contacts, (QList<ResponderContact>{{"c-1", "co-1"}, {"c-4", std::nullopt}}));
    ASSERT_EQ(tools.calls.size(), 1);
    EXPECT_EQ(tools.calls[0].second, parsed(R"({"q":"dana@buyer.example","limit":25})"));

    // The script is empty by now, so a lookup that did reach the service would end in an error
    // rather than an empty list.
    EXPECT_TRUE(await(actions.listContacts(" \n\t")).isEmpty());
    EXPECT_EQ(tools.calls.size(), 1); // nothing asked for an empty address
}

TEST(MCPResponderActionsTest, ContactDetailKeepsTheAskedIdAndOnlyOpenDeals) {
    ScriptedTools tools;
    // The id in the answer is passed over in favour of the one asked for, c-9. A deal is open
    // while its closing and archiving fields are absent or null: d-1 and d-5 pass, d-3 has a date,
    // and d-2 is left out because even false counts as a value. The deal with the numeric id is
    // dropped.
    tools.answers.push_back(block(R"({"contact":{"id":"elsewhere","companyId":"co-1"},"deals":[
        {"id":"d-1","closedAt":null},{"id":"d-2","archivedAt":false},{"id":"d-3","closedAt":"2026-01-01"},
        {"id":4},{"id":"d-5"}]})"));
    auto actions = tools.actions();
    EXPECT_EQ(await(actions.getContact("c-9")), (ResponderContactDetail{"c-9", "co-1", {"d-1", "d-5"}}));
}

TEST(MCPResponderActionsTest, DiscoveryStateIsSoughtPageByPageUpToThreePages) {
    // hasMore is spliced in as raw JSON, so a caller can pass a value that is not a boolean.
    const auto page = [](const QString& requests, const QString& hasMore) {
        return block(R"({"requests":[)" + requests + R"(],"hasMore":)" + hasMore + "}");
    };
    {
        ScriptedTools tools;
        tools.answers.push_back(page(R"({"requestId":"other"})", "true"));
        // An empty page does not end the search while hasMore is true.
        tools.answers.push_back(page("", "true"));
        // The handling is that of the outcome whose key equals the requested one, so "visit" gives
        // "owner" though "price" comes first. The deal has no created field, which reads as false.
        tools.answers.push_back(
            page(R"({"requestId":"r-1","quoteId":"q-1","submission":{"requestedOutcome":"visit"},
            "profileSnapshot":{"contract":{"outcomes":[{"key":"price","handling":"auto"},{"key":"visit","handling":"owner"}]}},
            "capture":{"status":"saved","contact":{"id":"c-1","created":true},"deal":{"id":"d-1"}}})",
                 "true"));
        auto actions = tools.actions();
        const auto state = await(actions.discoveryRequestState("r-1", "p-1"));
        ASSERT_TRUE(state);
        EXPECT_EQ(*state, (ResponderDiscoveryState{"owner", "saved", "c-1", true, "d-1", false, "q-1"}));
        ASSERT_EQ(tools.calls.size(), 3);
        // The offset is the number of pages already read times the limit: 2 × 100 = 200.
        EXPECT_EQ(tools.calls[2].second, parsed(R"({"profileId":"p-1","limit":100,"offset":200})"));
    }
    {
        ScriptedTools tools;
        // Four pages are queued for a limit of three, so a fourth request would be answered and
        // show up in the count.
        for (int i = 0; i < 4; ++i)
            tools.answers.push_back(page("", "true"));
        auto actions = tools.actions();
        EXPECT_FALSE(await(actions.discoveryRequestState("r-1", "p-1")));
        EXPECT_EQ(tools.calls.size(), 3); // no fourth page
    }
    {
        ScriptedTools tools;
        // The string "true" is not the boolean, so the search ends after one page.
        tools.answers.push_back(page("", R"("true")"));
        auto actions = tools.actions();
        EXPECT_FALSE(await(actions.discoveryRequestState("r-1", "p-1")));
        EXPECT_EQ(tools.calls.size(), 1);
    }
}

TEST(MCPResponderActionsTest, HandlingFollowsTheRequestedOutcome) {
    struct Case {
        const char* request;
        std::optional<QString> handling;
    };
    // An outcome that the contract does not list falls back to "information", while a request with
    // no contract at all has no handling.
    const Case cases[] = {
        // No outcome asked for matches an outcome without a key.
        {R"({"profileSnapshot":{"contract":{"outcomes":[{"handling":"auto"}]}}})", "auto"},
        {R"({"submission":{"requestedOutcome":"visit"},"profileSnapshot":{"contract":{"outcomes":[]}}})",
         "information"},
        {R"({})", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MCPResponderActions::discoveryState(parsed(c.request)).handling, c.handling) << c.request;
}

TEST(MCPResponderActionsTest, InvoiceIsReadFromTheFirstTextItem) {
    struct Case {
        const char* invoice;
        std::optional<bool> isDraft; // none: the read fails
        const char* kind;
    };
    // A displayStatus of "sent" or a publishedRevision makes the invoice no draft, even when
    // status says "draft". The document key has to be present, but null or an array will do. A
    // revision of 2.5 fails because it is not whole. A missing kind reads as "quote".
    const Case cases[] = {
        {R"({"displayStatus":"sent","revision":2,"document":{}})", false, "quote"},
        {R"({"status":"draft","publishedRevision":null,"revision":2,"document":[],"kind":"invoice"})", true,
         "invoice"},
        {R"({"status":"draft","publishedRevision":3,"revision":2,"document":null})", false, "quote"},
        {R"({"revision":2.5,"document":{}})", std::nullopt, ""},
        {R"({"revision":2})", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        ScriptedTools tools;
        const QString text = QString(R"({"invoice":)") + c.invoice + "}";
        // The fenced block in the resource item is a decoy: this read takes the bare JSON of the
        // first text item, not a block as the list calls do.
        tools.answers.push_back(textResult({{"resource", "```json\n{}\n```"}, {"text", text}}));
        auto actions = tools.actions();
        if (!c.isDraft) {
            EXPECT_EQ(awaitError<MCPClientError>(actions.getInvoice("inv-1")).message(),
                      "Could not read Orvane's answer: get_invoice returned no invoice document")
                << c.invoice;
            continue;
        }
        const ResponderInvoice invoice = await(actions.getInvoice("inv-1"));
        EXPECT_EQ(invoice.id, "inv-1");
        EXPECT_EQ(invoice.revision, 2);
        EXPECT_EQ(invoice.isDraft, *c.isDraft) << c.invoice;
        EXPECT_EQ(invoice.kind, c.kind);
    }
}

TEST(MCPResponderActionsTest, WriteReceiptsComeFromTheStructuredAnswer) {
    ScriptedTools tools;
    MCPCallToolResult structured = textResult({{"text", "ignored"}});
    // Only the first deal link gives details, so d-2 and the contact link leave no trace. Its path
    // keeps the query but drops the host, and %20 is shown as a space. The boolean and the number
    // become strings, since details hold text.
    structured.structuredContent = parsed(R"({"entity":{"id":"inq-1"},"replayed":true,"revision":4,
        "summary":"Saved.","links":[
          {"type":"deal","id":"d-1","url":"https://app.example/deals/d-1?tab=a%20b"},
          {"type":"deal","id":"d-2","url":"https://app.example/deals/d-2"},
          {"type":"contact","url":"https://app.example/c"}]})");
    tools.answers.push_back(structured);
    // Without structured content the summary is the first text item, past the image, cut from 400
    // to 300 characters, and the id stays empty.
    tools.answers.push_back(textResult({{"image", "x"}, {"text", QString(400, u'a')}}));
    auto actions = tools.actions();
    const JSONValue arguments = JSONValue::makeObject({{"requestId", "abc"}, {"inquiryId", "inq-1"}});
    const ActionReceipt receipt = await(actions.captureDiscoveryRequest(arguments));
    EXPECT_EQ(receipt, (ActionReceipt{"capture_discovery_request",
                                      "inq-1",
                                      std::nullopt,
                                      std::nullopt,
                                      "Saved.",
                                      {{"dealId", "d-1"},
                                       {"dealPath", "/deals/d-1?tab=a b"},
                                       {"replayed", "true"},
                                       {"revision", "4"}}}));
    EXPECT_EQ(tools.calls[0].second, arguments); // sent unchanged

    const ActionReceipt plain = await(actions.createIssue(arguments));
    EXPECT_EQ(plain.id, "");
    EXPECT_EQ(plain.entityType, "create_issue");
    EXPECT_EQ(plain.summary, QString(300, u'a'));
    EXPECT_TRUE(plain.details.isEmpty());
}

TEST(MCPResponderActionsTest, QuotesOnlyAndCompanyMemoryOnlyAreCheckedBeforeAnyCall) {
    ScriptedTools tools;
    auto actions = tools.actions();
    // A missing kind is refused just as a wrong one is.
    for (const char* json : {R"({"kind":"invoice"})", R"({"requestId":"r"})"}) {
        const auto refused = awaitError<MCPClientError>(actions.createInvoiceDraft(parsed(json)));
        EXPECT_EQ(refused.kind(), MCPClientError::Kind::invalidParams);
        EXPECT_EQ(refused.message(), "The agent prepares quotes only.");
    }
    // The mere presence of a workspace key refuses the call, even with null beside a valid
    // companyId.
    for (const char* json : {R"({"workspace":null,"companyId":"co-1"})", R"({"companyId":7})"}) {
        const auto refused = awaitError<MCPClientError>(actions.appendMemory(parsed(json)));
        EXPECT_EQ(refused.message(), "The agent writes only to a client's company memory.");
    }
    // No answer was queued, and the empty list proves that the refusals came before the service
    // was reached.
    EXPECT_TRUE(tools.calls.isEmpty());

    // A refusal by the service carries its code.
    MCPCallToolResult refusal = textResult(
        {{"text", "Error: Already answered."}, {"text", R"({"code":"DISCOVERY_ALREADY_RESPONDED"})"}});
    refusal.isError = true;
    tools.answers.push_back(refusal);
    const auto failure =
        awaitError<MCPClientError>(actions.attachDiscoveryQuote(parsed(R"({"inquiryId":"i"})")));
    ASSERT_EQ(failure.kind(), MCPClientError::Kind::tool);
    EXPECT_EQ(failure.toolFailure()->code, QString("DISCOVERY_ALREADY_RESPONDED"));
}

// The endings follow one counter: the capture takes 901 and 902, the issue 903, the capture
// without an inquiry 904 and 905, the invoice update 906. Adding or moving a call shifts those
// after it.
TEST(DemoResponderActionsTest, CapturesAreRememberedAndIdentifiersCountUp) {
    DemoResponderActions demo;
    const JSONValue captureA = JSONValue::makeObject({{"inquiryId", "A"}});
    const ActionReceipt first = await(demo.captureDiscoveryRequest(captureA));
    EXPECT_EQ(first.path, QString("/settings/discovery?inquiry=A"));
    const auto state = await(demo.discoveryRequestState("A", "ignored"));
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->contactId->endsWith("-000000000901"));
    EXPECT_TRUE(state->dealId->endsWith("-000000000902"));
    EXPECT_EQ(state->captureStatus, QString("saved"));
    // A repeated capture returns the stored receipt and uses up no identifier; the issue below
    // still gets 903.
    EXPECT_EQ(await(demo.captureDiscoveryRequest(captureA)), first);
    EXPECT_EQ(await(demo.discoveryRequestState("A", "")), state);

    const ActionReceipt issue = await(demo.createIssue(JSONValue::makeObject({})));
    EXPECT_TRUE(issue.id.endsWith("-000000000903"));
    EXPECT_EQ(issue.identifier, DemoResponderActions::teamKey + "-103");

    const auto unknown = await(demo.discoveryRequestState("B", ""));
    EXPECT_EQ(unknown, (ResponderDiscoveryState{"information", std::nullopt, std::nullopt, false,
                                                std::nullopt, false, std::nullopt}));
    EXPECT_EQ(await(demo.captureDiscoveryRequest(JSONValue::makeObject({}))).path,
              QString("/settings/discovery?inquiry="));
    // A number is no invoice id; any kind of draft is accepted.
    EXPECT_TRUE(await(demo.updateInvoiceDraft(JSONValue::makeObject({{"invoiceId", 7}})))
                    .id.endsWith("-000000000906"));
    EXPECT_EQ(await(demo.createInvoiceDraft(JSONValue::makeObject({{"kind", "invoice"}}))).entityType,
              "quote");
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
