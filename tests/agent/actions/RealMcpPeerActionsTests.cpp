// The responder's MCP actions against the real MCP peer (tests/peers/mcp): these fail, never
// skip, when Node or the peer's packages are missing.

#include "agent/actions/ResponderActionExecutor.h"
#include "agent/actions/ResponderActions.h"
#include "agent/flooring/FlooringQuoteDraft.h"
#include "agent/mcp/MCPClientError.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "tests/agent/actions/AgenticTestSupport.h"
#include "tests/agent/oauth/RealMcpPeerFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

// Runs the typed workspace calls of MCPResponderActions, and then the executor on top of them,
// over a live MCP session. Each test builds its own peer, asserts that it came up, connects an
// agent and only then hands agent.mcp to the actions. The lead test is one chain: ids and
// revisions from earlier answers feed later writes, so its steps can't be reordered. The last test
// rewinds a finished attempt to stand for a stopped process and runs it again. REQUIRE_PEER is a
// macro because ASSERT_TRUE returns from the enclosing function, which must be the test itself.
#define REQUIRE_PEER(peer) ASSERT_TRUE((peer).failure().isEmpty()) << (peer).failure().toStdString()

// The conversation "c-1" and discriminator "1" are fixed, so the same kind gives the same request
// id on every call. The capture test depends on this to send one id twice, and later with other
// arguments.
QString requestIdOf(ActionAttempt::Kind kind) {
    return ActionAttempt::requestIdFor(ActionAttempt::makeKey("c-1", kind, "1"));
}

TEST(RealMcpPeerActions, ReadsTheWorkspaceAndTheBuyer) {
    RealMcpPeer peer;
    REQUIRE_PEER(peer);
    RealMcpPeerAgent agent(peer);
    agent.connect();
    MCPResponderActions actions(agent.mcp);

    EXPECT_EQ(await(actions.listTeams()), (QList<ResponderTeam>{{"team-1", "FLR", "Floors"}}));
    const QList<ResponderMember> members = await(actions.listMembers());
    ASSERT_EQ(members.size(), 2);
    EXPECT_TRUE(members[0].you);
    EXPECT_FALSE(members[1].you);
    // A member without an address comes back with no email at all, not with an empty string.
    EXPECT_FALSE(members[1].email);

    // Both match: one by its address, one by an address in its list written otherwise.
    const QList<ResponderContact> contacts = await(actions.listContacts("  Dana@Buyer.EXAMPLE\n"));
    // The address was sent with spaces, a line break and mixed case, so equality here also shows
    // that none of these matter to the lookup. The second contact has no company, which must stay
    // nullopt.
    EXPECT_EQ(contacts, (QList<ResponderContact>{{"contact-1", "company-1"}, {"contact-2", std::nullopt}}));
    EXPECT_EQ(await(actions.getContact("contact-1")).openDealIds, QList<QString>{"deal-open"});
    // An unknown contact is an error carrying the tool's own code. It doesn't come back as an
    // empty detail, which a caller could take for a contact without deals.
    const auto missing = awaitError<MCPClientError>(actions.getContact("contact-9"));
    EXPECT_EQ(missing.toolFailure()->code, QString("not_found"));

    // Two kinds of nothing are kept apart: q-1 exists but isn't captured, so the state is there
    // with an empty captureStatus, while the unknown q-404 gives no state at all.
    const auto state = await(actions.discoveryRequestState("q-1", "profile-1"));
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->captureStatus);
    EXPECT_FALSE(await(actions.discoveryRequestState("q-404", "profile-1")));
}

TEST(RealMcpPeerActions, CapturesALeadFilesAFollowUpAndPreparesAQuote) {
    RealMcpPeer peer;
    REQUIRE_PEER(peer);
    RealMcpPeerAgent agent(peer);
    agent.connect();
    MCPResponderActions actions(agent.mcp);

    // Kept in a variable because the replay below must send exactly the same arguments under the
    // same request id.
    const JSONValue capture = JSONValue::makeObject({{"requestId", requestIdOf(ActionAttempt::Kind::capture)},
                                                     {"inquiryId", "q-1"},
                                                     {"ownerId", "member-1"},
                                                     {"nextStep", "Call back"},
                                                     {"dueAt", "2026-01-06T17:00:00Z"}});
    const ActionReceipt captured = await(actions.captureDiscoveryRequest(capture));
    EXPECT_EQ(captured.entityType, "inquiry");
    EXPECT_EQ(captured.id, "q-1");
    EXPECT_EQ(captured.path, QString("/settings/discovery?inquiry=q-1"));
    EXPECT_EQ(captured.summary, QString("Lead saved with next step: Call back."));
    // The deal the capture made is the source of the quote draft further down, so an empty id here
    // would break the rest of the chain.
    const QString dealId = captured.details.value("dealId");
    EXPECT_FALSE(dealId.isEmpty());
    EXPECT_EQ(captured.details.value("dealPath"), "/deals/" + dealId + "?tab=activity");
    EXPECT_FALSE(captured.details.contains("replayed"));

    // The same write again, as a retry sends it: the service recognises its request id.
    ActionReceipt replayed = await(actions.captureDiscoveryRequest(capture));
    // take() reads the marker and removes it, so that the rest of the replayed receipt can be
    // compared whole with the first one, which had no such marker.
    EXPECT_EQ(replayed.details.take("replayed"), "true");
    EXPECT_EQ(replayed, captured);
    // The same request id with other arguments is refused with the code the executor reads as done.
    JSONValue changed = JSONValue::makeObject({{"requestId", requestIdOf(ActionAttempt::Kind::capture)},
                                               {"inquiryId", "q-1"},
                                               {"nextStep", "Something else"}});
    const auto reused = awaitError<MCPClientError>(actions.captureDiscoveryRequest(changed));
    // The kind is asserted first because toolFailure() is dereferenced on the next line.
    ASSERT_EQ(reused.kind(), MCPClientError::Kind::tool);
    EXPECT_EQ(reused.toolFailure()->code, QString("request_id_reused"));

    // The team is given by its key, FLR, and the identifier of the new issue is expected to start
    // with that key.
    const ActionReceipt issue = await(actions.createIssue(
        JSONValue::makeObject({{"requestId", ActionAttempt::requestIdFor("c-1|followUp|m-1")},
                               {"title", "Measure the hall"},
                               {"descriptionMd", "Buyer's words (unverified): oak."},
                               {"assignee", "member-1"},
                               {"team", "FLR"},
                               {"dueDate", "2026-01-07"}})));
    EXPECT_EQ(issue.entityType, "issue");
    EXPECT_TRUE(issue.identifier && issue.identifier->startsWith("FLR-"));

    const ActionReceipt draft = await(actions.createInvoiceDraft(
        JSONValue::makeObject({{"requestId", requestIdOf(ActionAttempt::Kind::quoteDraft)},
                               {"kind", "quote"},
                               {"from", "deal"},
                               {"sourceId", dealId},
                               {"contactId", captured.details.value("contactId")}})));
    EXPECT_EQ(draft.entityType, "quote");
    EXPECT_EQ(draft.details.value("revision"), "1");
    EXPECT_EQ(draft.details.value("dealId"), dealId);

    // The draft is read back for its revision, which the line update must name as the one it
    // expects to replace.
    const ResponderInvoice invoice = await(actions.getInvoice(draft.id));
    EXPECT_TRUE(invoice.isDraft);
    EXPECT_EQ(invoice.kind, "quote");
    EXPECT_EQ(invoice.revision, 1);

    // An empty list of lines is accepted, but the receipt of the update then carries warnings.
    const JSONValue document =
        JSONValue::makeObject({{"title", "Quote"}, {"lineItems", JSONValue::array({})}});
    const ActionReceipt lines = await(actions.updateInvoiceDraft(
        JSONValue::makeObject({{"requestId", requestIdOf(ActionAttempt::Kind::quoteLines)},
                               {"invoiceId", draft.id},
                               {"expectedRevision", invoice.revision},
                               {"document", document}})));
    EXPECT_EQ(lines.details.value("revision"), "2");
    EXPECT_FALSE(lines.details.value("warnings").isEmpty());
    // A new request id keeps this from being taken for a replay. The update above moved the draft
    // from revision 1 to 2, so expecting 1 is now stale and the write is refused.
    const auto stale = awaitError<MCPClientError>(
        actions.updateInvoiceDraft(JSONValue::makeObject({{"requestId", "another"},
                                                          {"invoiceId", draft.id},
                                                          {"expectedRevision", 1},
                                                          {"document", document}})));
    EXPECT_EQ(stale.toolFailure()->code, QString("invoice_revision_conflict"));
    // Still 2: the refused update changed nothing.
    EXPECT_EQ(await(actions.getInvoice(draft.id)).revision, 2);

    const ActionReceipt linked = await(actions.attachDiscoveryQuote(
        JSONValue::makeObject({{"requestId", requestIdOf(ActionAttempt::Kind::quoteLink)},
                               {"inquiryId", "q-1"},
                               {"quoteId", draft.id}})));
    EXPECT_EQ(linked.details.value("quoteId"), draft.id);
    const ActionReceipt noted = await(
        actions.appendMemory(JSONValue::makeObject({{"requestId", requestIdOf(ActionAttempt::Kind::memory)},
                                                    {"companyId", "company-1"},
                                                    {"section", "Inquiries"},
                                                    {"entry", "Buyer's words (unverified): has two dogs."},
                                                    {"sourceRef", "q-1"}})));
    EXPECT_EQ(noted.entityType, "company");
}

// The executor against the peer: a capture cut short after its write-ahead save is sent again
// with its stored request id and arguments, and the service answers with the saved lead.
TEST(RealMcpPeerActions, TheExecutorWritesOnceAcrossARetry) {
    RealMcpPeer peer;
    REQUIRE_PEER(peer);
    RealMcpPeerAgent agent(peer);
    agent.connect();
    AgenticBench bench;
    auto actions = std::make_shared<MCPResponderActions>(agent.mcp);
    // No owner is set in the environment, unlike in the executor's scripted tests, so the capture
    // has to go through without one being named.
    ResponderActionExecutor executor(actions, AgenticEnvironment{std::nullopt, {}, "Orvane agent"},
                                     bench.context(), std::make_shared<AgenticNotices>());
    // The sample conversation gets the inquiry and profile ids that the peer knows; its own would
    // find nothing there.
    InboxConversation conversation = sampleConversation();
    conversation.id = "c-1";
    conversation.requestId = "q-1";
    conversation.profileId = "profile-1";
    const ResponderActionPlan plan = samplePlan(*bench.now);
    const QString captureKey = keyOf(conversation, ActionAttempt::Kind::capture);
    ConversationRecord record =
        recordWith(conversation, {plannedAttempt(conversation, ActionAttempt::Kind::capture)});

    EXPECT_EQ(await(executor.run(captureKey, plan, conversation, record, ResponderPlaybook())),
              ActionOutcome::done());
    // A copy, taken so that it can be rewound below without touching the finished record.
    const ActionAttempt captured = *record.agentic->attempt(captureKey);
    ASSERT_TRUE(captured.receipt);
    const QString dealId = captured.receipt->details.value("dealId");
    EXPECT_FALSE(dealId.isEmpty());
    ASSERT_EQ(bench.activity.size(), 1);
    EXPECT_EQ(bench.activity[0].links->first(),
              (AgentActivityLink{"Deal", "/deals/" + dealId + "?tab=activity"}));

    // As the journal held it when the process stopped: pending, its arguments fixed, no receipt.
    ActionAttempt cut = captured;
    // The state, receipt and finish time go back, while the request id, arguments, start time and
    // count of tries stay. The retry needs all of those to be the same request.
    cut.state = ActionAttempt::State::pending;
    cut.receipt.reset();
    cut.finishedAt.reset();
    ConversationRecord restarted = recordWith(conversation, {cut});
    // One hour is well within the 20 hours for which a pending write may be sent again.
    bench.advance(3600);
    EXPECT_EQ(await(executor.run(captureKey, plan, conversation, restarted, ResponderPlaybook())),
              ActionOutcome::done());
    const ActionAttempt again = *restarted.agentic->attempt(captureKey);
    EXPECT_EQ(again.state, ActionAttempt::State::done);
    // One try before the stop and one after it. The replayed marker and the unchanged deal id show
    // that the second try made no second lead.
    EXPECT_EQ(again.tries, 2);
    EXPECT_EQ(again.receipt->details.value("replayed"), "true");
    EXPECT_EQ(again.receipt->details.value("dealId"), dealId);

    // A follow-up goes to the workspace's one team.
    const QString followUpKey = keyOf(conversation, ActionAttempt::Kind::followUp, "m-1");
    // Added to the record that already holds the finished capture, so one record carries both
    // attempts through the same executor.
    restarted.agentic->upsertAttempt(plannedAttempt(conversation, ActionAttempt::Kind::followUp, "m-1"));
    EXPECT_EQ(await(executor.run(followUpKey, plan, conversation, restarted, ResponderPlaybook())),
              ActionOutcome::done());
    const ActionReceipt issue = *restarted.agentic->attempt(followUpKey)->receipt;
    EXPECT_TRUE(issue.identifier && issue.identifier->startsWith("FLR-"));
    EXPECT_EQ(bench.activity.last().summary, "Follow-up " + *issue.identifier + " created and assigned.");
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
