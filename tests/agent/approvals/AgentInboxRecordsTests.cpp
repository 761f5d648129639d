/*
 * Checks both directions of the inbox traffic: the requests that the endpoint functions produce,
 * and how the service's JSON becomes records. Requests are sent through a real client to a
 * loopback server and compared as they arrive there. The decoding tests tell apart the members a
 * record cannot do without, which make decoding throw, and those that fall back to a default. In a
 * list of records, one that cannot be decoded is dropped without failing the others.
 */
#include "agent/approvals/AgentDraftConversation.h"
#include "agent/approvals/AgentInboxEndpoints.h"
#include "api/core/OrvaneCoding.h"

#include "tests/agent/approvals/LoopbackClient.h"
#include "tests/support/Await.h"

#include <functional>
#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::ScriptedResponse;
using test::TestHttpServer;

// Tells whether the JSON is accepted as a T. Only a DecodingError counts as a refusal; any other
// exception passes through and fails the test.
template <class T>
bool decodes(const QByteArray& json) {
    try {
        OrvaneCoding::decode<T>(json);
        return true;
    } catch (const DecodingError&) {
        return false;
    }
}

QByteArray bodyOf(const Endpoint& endpoint) {
    if (const auto* json = std::get_if<Endpoint::JsonBody>(&endpoint.body))
        return json->bytes;
    return "<none>";
}

TEST(AgentInboxEndpointsTest, EachCallGoesOutAsTheServiceExpects) {
    TestHttpServer server;
    // The same answer serves all cases, since only the request matters here.
    server.setHandler([](const test::RecordedRequest&) { return ScriptedResponse::json(200, "{}"); });
    const auto client = test::loopbackClient(server);
    struct Case {
        Endpoint endpoint;
        const char* method;
        const char* target;
        QByteArray body; // empty: no body at all
    };
    // Ids are percent-encoded as one path segment: "a/b" becomes a%2Fb and does not add a segment,
    // and "p?x" becomes p%3Fx and does not start a query. In a JSON body an id stays as it is, see
    // "conn/9". Taking the responder away sends an explicit null, not an empty object.
    const QList<Case> cases{
        {AgentInboxEndpoints::conversation("a/b"), "GET", "/api/agent-inbox/conversations/a%2Fb", {}},
        {AgentInboxEndpoints::approve("c 1", "m/2", 7), "POST",
         "/api/agent-inbox/conversations/c%201/messages/m%2F2/approve", R"({"expectedSequence":7})"},
        {AgentInboxEndpoints::reject("c1", "m2"), "POST",
         "/api/agent-inbox/conversations/c1/messages/m2/reject", "{}"},
        {AgentInboxEndpoints::connections(), "GET", "/api/agent-inbox/connections", {}},
        {AgentInboxEndpoints::leadForms(), "GET", "/api/agent-discovery/profiles", {}},
        {AgentInboxEndpoints::leadForm("p?x"), "GET", "/api/agent-discovery/profiles/p%3Fx", {}},
        {AgentInboxEndpoints::assignResponder("p1", std::nullopt), "PUT",
         "/api/agent-inbox/profiles/p1/responder", R"({"connectionId":null})"},
        {AgentInboxEndpoints::assignResponder("p1", QString("conn/9")), "PUT",
         "/api/agent-inbox/profiles/p1/responder", R"({"connectionId":"conn/9"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(c.endpoint.timeout, 15.0);
        EXPECT_EQ(c.endpoint.scope, Endpoint::Scope::api);
        EXPECT_FALSE(c.endpoint.idempotencyKey);
        await(client->sendDiscardingBody(c.endpoint));
        const auto& request = server.lastRequest();
        EXPECT_EQ(request.method, c.method);
        // Compared as it came over the wire, still encoded; a decoded path could not tell a%2Fb
        // from two segments.
        EXPECT_EQ(request.target, c.target);
        EXPECT_EQ(request.body, c.body);
    }
}

TEST(AgentInboxRecordsTest, ConnectionsDecodeLenientlyAndDropBadElements) {
    // Of the four elements two survive: {"name":"x"} has no id and 7 is not an object. The last
    // connection mixes good members with ones of the wrong type.
    const auto list = OrvaneCoding::decode<InboxConnectionList>(
        R"([{"id":"a"},{"name":"x"},{"id":"c","kind":"mcp","deliveryMode":"poll","live":false,
            "name":5,"paused":"yes","monitoredProfileIds":["p1",2],"lastSeenAt":null},7])");
    ASSERT_EQ(list.connections.size(), 2);
    const InboxConnectionSummary& a = list.connections[0];
    EXPECT_EQ(a.id, "a");
    EXPECT_EQ(a.name, "An unnamed agent");
    EXPECT_EQ(a.kind, "webhook");
    EXPECT_EQ(a.state, "unknown");
    EXPECT_FALSE(a.paused);
    EXPECT_TRUE(a.monitoredProfileIds.isEmpty());
    // About the member being present, not about its value: it is missing here, while "c" below has
    // it as null.
    EXPECT_FALSE(a.reportsLastSeen);
    EXPECT_FALSE(a.isOfflinePoller());

    const InboxConnectionSummary& c = list.connections[1];
    // The name was 5. A member of the wrong type takes the same default as a missing one and does
    // not cost the whole element; "paused":"yes" goes the same way and reads as false.
    EXPECT_EQ(c.name, "An unnamed agent");
    EXPECT_FALSE(c.paused);
    EXPECT_TRUE(c.monitoredProfileIds.isEmpty()) << "one non-text element empties the whole list";
    EXPECT_TRUE(c.reportsLastSeen);
    // Null tells that this connection does report when it was last seen, but that there is no time
    // yet.
    EXPECT_FALSE(c.lastSeenAt);
    // An "mcp" connection that polls and is not live. The next two lack one part of this and are
    // not offline pollers: "d" is pushed to, and "e" does not say whether it is live.
    EXPECT_TRUE(c.isOfflinePoller());

    const auto seen = OrvaneCoding::decode<InboxConnectionSummary>(
        R"({"id":"d","kind":"mcp","deliveryMode":"push","live":false,"lastSeenAt":"2026-03-01T09:00:00.5Z",
            "monitoredProfileIds":["p1","p2"]})");
    EXPECT_FALSE(seen.isOfflinePoller());
    // The fraction .5 is half a second, so 500 milliseconds.
    EXPECT_EQ(seen.lastSeenAt, QDateTime::fromString("2026-03-01T09:00:00.500Z", Qt::ISODateWithMs));
    EXPECT_EQ(seen.monitoredProfileIds, (QList<QString>{"p1", "p2"}));
    EXPECT_FALSE(
        OrvaneCoding::decode<InboxConnectionSummary>(R"({"id":"e","kind":"mcp","deliveryMode":"poll"})")
            .isOfflinePoller());

    // The list must be the bare array; the same array wrapped in an object is refused.
    EXPECT_FALSE(decodes<InboxConnectionList>(R"({"connections":[]})"));
}

TEST(AgentInboxRecordsTest, LeadFormsFillTheirDefaults) {
    const auto forms = OrvaneCoding::decode<LeadFormList>(
                           R"([{"id":"f","slug":"quote"},{"id":"g"},{"slug":"no id"},
            {"id":"h","name":"","published":true,"primaryConnectionId":"c1",
             "contract":{"requiresHumanApproval":false,"recipients":["Sales"],"capability":"flooring-estimate-v1"},
             "derivedRecipients":[{"name":"A"},{}]},
            {"id":"i","contract":"x","derivedRecipients":[{"name":"A"},{"name":"B"}]}])")
                           .forms;
    // Five went in; the one with only a slug has no id and is dropped, so "h" is at index 2 and
    // "i" at index 3.
    ASSERT_EQ(forms.size(), 4);
    // With no name the slug is used, and without a slug, as for "g", a fixed title.
    EXPECT_EQ(forms[0].name, "quote");
    EXPECT_FALSE(forms[0].published);
    // Without a contract, approval by a person is taken as required; only a contract that says
    // false lifts it.
    EXPECT_TRUE(forms[0].requiresHumanApproval);
    EXPECT_FALSE(forms[0].capability);
    EXPECT_TRUE(forms[0].recipients.isEmpty());
    EXPECT_EQ(forms[1].name, "Untitled lead form");
    EXPECT_EQ(forms[1].slug, "");

    const LeadFormSummary& h = forms[2];
    EXPECT_EQ(h.name, "") << "a name that is present is used even when empty";
    EXPECT_TRUE(h.published);
    EXPECT_EQ(h.primaryConnectionId, "c1");
    EXPECT_FALSE(h.requiresHumanApproval);
    EXPECT_EQ(h.recipients, QList<QString>{"Sales"});
    EXPECT_EQ(h.capability, "flooring-estimate-v1");
    EXPECT_TRUE(h.derivedRecipients.isEmpty()) << "one recipient without a name empties the list";

    // The contract is a text instead of an object, so it counts as missing and approval stays
    // required.
    EXPECT_TRUE(forms[3].requiresHumanApproval);
    EXPECT_EQ(forms[3].derivedRecipients, (QList<QString>{"A", "B"}));

    // A single form is not a list, even if it would decode as a form.
    EXPECT_FALSE(decodes<LeadFormList>(R"({"id":"f"})"));
    EXPECT_FALSE(decodes<LeadFormSummary>(R"({"slug":"f"})"));
}

TEST(AgentInboxRecordsTest, ResponderAnswerNeedsTheProfileAndATextConnection) {
    EXPECT_EQ(OrvaneCoding::decode<AssignResponderResult>(R"({"profileId":"p","connectionId":null})"),
              (AssignResponderResult{"p", std::nullopt}));
    EXPECT_EQ(
        OrvaneCoding::decode<AssignResponderResult>(R"({"profileId":"p","connectionId":"c"})").connectionId,
        "c");
    // Stricter than the lists above: null means that no connection is assigned, but a value of
    // another type is an error and is not read as null.
    EXPECT_FALSE(decodes<AssignResponderResult>(R"({"profileId":"p","connectionId":5})"));
    EXPECT_FALSE(decodes<AssignResponderResult>(R"({"connectionId":"c"})"));
}

// The three required members are enough, and the rest get usable defaults: the conversation is
// open, needs approval by a person and is not flooring.
TEST(AgentDraftConversationTest, OnlyIdSequenceAndMessagesAreRequired) {
    const auto bare =
        OrvaneCoding::decode<AgentDraftConversation>(R"({"id":"c1","sequence":3,"messages":[]})");
    EXPECT_EQ(bare.profileName, "a lead form");
    EXPECT_EQ(bare.requestId, "");
    EXPECT_EQ(bare.state, "open");
    EXPECT_EQ(bare.sequence, 3);
    EXPECT_TRUE(bare.requiresHumanApproval);
    EXPECT_FALSE(bare.buyerName);
    EXPECT_FALSE(bare.requestedOutcomeLabel);
    EXPECT_FALSE(bare.isFlooring);

    // Each of the three is left out once. "messages" also fails as null or as an object, and a
    // sequence written as the text "3" is not converted.
    for (const char* bad : {R"({"id":"c1","sequence":3})", R"({"id":"c1","sequence":3,"messages":null})",
                            R"({"id":"c1","sequence":3,"messages":{}})", R"({"id":"c1","messages":[]})",
                            R"({"id":"c1","sequence":"3","messages":[]})", R"({"sequence":3,"messages":[]})"})
        EXPECT_FALSE(decodes<AgentDraftConversation>(bad)) << bad;
}

TEST(AgentDraftConversationTest, BadMembersTakeDefaultsAndBadMessagesAreDropped) {
    // Only m1 and m3 are kept: m2 has no message and the third has no id.
    const auto conversation = OrvaneCoding::decode<AgentDraftConversation>(
        R"({"id":"c1","sequence":3,"state":"","requiresHumanApproval":"yes","profileName":null,
            "submission":{"buyer":{"name":5},"capabilityRequest":{}},
            "messages":[{"id":"m1","message":"Hi"},{"id":"m2"},{"message":"x"},
                        {"id":"m3","message":"Yo","structuredResponse":null,"createdAt":"2025-03-14",
                         "senderRole":"business","state":"draft","clientMessageId":"k"}]})");
    EXPECT_EQ(conversation.state, "") << "an empty text stays empty";
    // "yes" is not a boolean, so the default applies, and that is the careful one.
    EXPECT_TRUE(conversation.requiresHumanApproval);
    EXPECT_EQ(conversation.profileName, "a lead form");
    EXPECT_FALSE(conversation.buyerName);
    // An empty capabilityRequest object is enough to count as flooring; the null in the next
    // conversation is not.
    EXPECT_TRUE(conversation.isFlooring);
    ASSERT_EQ(conversation.messages.size(), 2);
    const AgentDraftMessage& m1 = conversation.messages[0];
    // With only an id and a message, the sender and the state read "unknown", so such a message is
    // not taken for a waiting draft.
    EXPECT_EQ(m1, (AgentDraftMessage{"m1", "", "unknown", "unknown", "Hi", std::nullopt, std::nullopt,
                                     std::nullopt}));
    const AgentDraftMessage& m3 = conversation.messages[1];
    // A null structured response is the same as none.
    EXPECT_FALSE(m3.structuredResponse);
    ASSERT_TRUE(m3.createdAt);
    // A date without a time is accepted. The day is read in UTC, so the check does not hang on the
    // machine's time zone.
    EXPECT_EQ(m3.createdAt->toUTC().date(), QDate(2025, 3, 14));
    EXPECT_TRUE(m3.isDraft());

    const auto named = OrvaneCoding::decode<AgentDraftConversation>(
        R"({"id":"c","sequence":1,"messages":[],"submission":{"buyer":{"name":"Ana"},"capabilityRequest":null}})");
    EXPECT_EQ(named.buyerName, "Ana");
    EXPECT_FALSE(named.isFlooring);

    auto other = conversation;
    // Equality has to reach into the messages: one changed state makes the conversations differ.
    other.messages[1].state = "visible";
    EXPECT_NE(other, conversation);
}

} // namespace orvane::ORVANE_TEST_FILE
