// The responder against the real MCP peer (tests/peers/mcp): fails, never skips, when Node or
// the peer's packages are missing.

#include "agent/flooring/FlooringResultValidator.h"
#include "agent/inbox/AgentInboxTransport.h"
#include "agent/mcp/MCPClientError.h"
#include "agent/reply/ReplyStrategy.h"
#include "agent/reply/SampleInquiries.h"
#include "agent/responder/AgentResponder.h"
#include "agent/store/AgentJournalStore.h"
#include "tests/agent/oauth/RealMcpPeerFixture.h"
#include "tests/agent/reply/FakeReplyModel.h"
#include "tests/agent/responder/FakeInboxTransport.h"
#include "tests/agent/responder/ResponderTestSupport.h"
#include "tests/agent/store/StoreTestFiles.h"

#include <memory>
#include <QJsonArray>

namespace orvane::test::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;

// The malformed event is queued ahead of the good one and both sit at the peer before the
// responder starts. Passing needs two things: one reply for the flooring inquiry, and an event
// queue that ends up empty, so the bad event must neither stop the responder nor stay queued for
// ever.
TEST(RealMcpPeerResponder, AnswersAnInjectedFlooringInquiryAndSkipsAMalformedEvent) {
    RealMcpPeer peer;
    ASSERT_TRUE(peer.failure().isEmpty()) << peer.failure().toStdString();
    RealMcpPeerAgent agent(peer);
    agent.connect();

    const QDateTime now = QDateTime::currentDateTimeUtc();
    InboxConversation inquiry =
        SampleInquiries::flooringConversation(SampleInquiries::estimateLVP(), u"c-floor"_s, true, now);
    // The profile id has to agree in three places: this conversation, the event's data and the
    // monitored profile set below.
    inquiry.profileId = u"profile-1"_s;
    peer.control(u"/peer/conversations"_s,
                 QJsonObject{{u"conversations"_s, QJsonArray{encodeValue(inquiry)}}});
    const QJsonObject received{{u"eventId"_s, u"evt-1"_s},
                               {u"name"_s, u"agent_inbox.message_received"_s},
                               {u"data"_s, QJsonObject{{u"conversationId"_s, u"c-floor"_s},
                                                       {u"profileId"_s, u"profile-1"_s},
                                                       {u"sequence"_s, inquiry.sequence}}}};
    // It has an id and a known name, but its data is a string where the good event has an object,
    // so no conversation id or sequence can be read from it.
    const QJsonObject malformed{
        {u"eventId"_s, u"evt-bad"_s}, {u"name"_s, u"agent_inbox.message_received"_s}, {u"data"_s, u"oops"_s}};
    peer.control(u"/peer/events"_s, QJsonObject{{u"events"_s, QJsonArray{malformed, received}}});

    AgentFolder folder;
    AgentResponderDependencies deps;
    deps.transport = std::make_shared<MCPAgentInboxTransport>(agent.mcp);
    deps.journal = std::make_shared<AgentJournalStore>(folder.path);
    deps.configuration = std::make_shared<AgentConfigurationStore>(folder.path, [] { return false; });
    deps.configuration->setMonitoredProfiles({MonitoredProfile{u"profile-1"_s, u"Floors"_s, now}});
    deps.playbook = []() -> QCoro::Task<ResponderPlaybook> {
        co_return ResponderPlaybook::sampleFlooringContractor();
    };
    deps.clock = AgentClock::live();
    // No deps.provider is set in this test, unlike in PeerResponder below, so the reply has to
    // come about without a model supplied by the test.
    deps.strategy = std::make_shared<RulesThenModelStrategy>(AgentClock::live());
    AgentResponder responder(deps);
    responder.start();

    QJsonObject inbox;
    // qWaitFor keeps the event loop turning, which lets the responder's coroutines advance between
    // checks. Both conditions are needed: a reply alone could end the wait with the malformed
    // event still queued, and an empty queue alone could end it before the reply is in. The inbox
    // lives outside the lambda so that a timeout can print the last one seen.
    const bool settled = QTest::qWaitFor(
        [&] {
            inbox = peer.control(u"/peer/inbox"_s);
            return inbox[u"replies"_s].toArray().size() == 1 &&
                   inbox[u"queuedEventIds"_s].toArray().isEmpty();
        },
        20000);
    // Stopped before the assertion, because a failing ASSERT returns from the test at once and
    // would skip a stop placed after it.
    responder.stop();
    ASSERT_TRUE(settled) << QJsonDocument(inbox).toJson().toStdString();

    EXPECT_EQ(deps.configuration->current().subscriptions.value(u"profile-1"_s).size(), 2);
    const QJsonObject reply = inbox[u"replies"_s].toArray()[0].toObject();
    EXPECT_EQ(reply[u"inquiryId"_s].toString(), inquiry.requestId);
    // One id runs through the whole exchange: the reply's requestId and responseId are equal here,
    // and the journal's attempt is checked against the same value further down.
    EXPECT_EQ(reply[u"requestId"_s], reply[u"responseId"_s]);
    const auto body = decodeValue<FlooringResultBody>(reply[u"structuredResponse"_s]);
    // The body is checked at the present time and not at the earlier "now", so it must still be
    // valid after the wait.
    EXPECT_TRUE(
        FlooringResultValidator::isValid(body, *inquiry.flooringInquiry(), QDateTime::currentDateTimeUtc()));
    // The plain message sent beside the structured response must be the text that the body itself
    // produces, so the two cannot tell the buyer different things.
    EXPECT_EQ(reply[u"message"_s].toString(), body.message());

    // The receipt's words say "drafted for review"; the conversation asks for approval, so held.
    const auto record = deps.journal->conversationRecord(u"c-floor"_s);
    // Guards the dereferences that follow; the size check on attempts does the same for
    // attempts[0].
    ASSERT_TRUE(record);
    EXPECT_EQ(record->state, ReplyState::draftAwaitingApproval);
    ASSERT_EQ(record->attempts.size(), 1);
    EXPECT_EQ(record->attempts[0].id, reply[u"responseId"_s].toString());
    EXPECT_EQ(record->attempts[0].kind, ReplyAttempt::Kind::discoveryReply);
}

// The real peer's inbox, whose reachability a test switches off and on: while offline every call
// fails as a dropped network does, before reaching the peer.
class SwitchableTransport : public AgentInboxTransport {
public:
    explicit SwitchableTransport(std::shared_ptr<MCPAgentInboxTransport> inner)
        : m_inner(std::move(inner)) {}

    // Read once at the start of a call. A call already handed to the inner transport when this
    // turns true carries on to its own end; the next one is refused.
    bool offline = false;
    // Counts the calls turned away, not those that got through, so a test can tell that the
    // responder really tried while offline.
    int refused = 0;

    // The pattern for the methods below: reach() runs inside the coroutine body, so its exception
    // is kept in the task and comes out where the caller awaits it, as a failure of the inner
    // transport would. Calling reach() outside a coroutine would throw at the call itself.
    QCoro::Task<AgentHandshake> handshake(CancellationToken cancel = {}) override {
        reach();
        AgentHandshake value = co_await m_inner->handshake(cancel);
        co_return value;
    }
    QCoro::Task<MCPEventsList> listEvents(CancellationToken cancel = {}) override {
        reach();
        MCPEventsList value = co_await m_inner->listEvents(cancel);
        co_return value;
    }
    // The request is taken by value, so the coroutine frame owns it while suspended and the
    // caller's copy may go away; it is then moved on to the inner transport.
    QCoro::Task<MCPSubscription> subscribe(MCPSubscribeRequest request,
                                           CancellationToken cancel = {}) override {
        reach();
        MCPSubscription value = co_await m_inner->subscribe(std::move(request), cancel);
        co_return value;
    }
    QCoro::Task<MCPPollResult> poll(MCPPollRequest request, CancellationToken cancel = {}) override {
        reach();
        MCPPollResult value = co_await m_inner->poll(std::move(request), cancel);
        co_return value;
    }
    // There is no value to return, but the co_await still makes this a coroutine, so a refusal
    // travels through the task here too.
    QCoro::Task<void> unsubscribe(MCPUnsubscribeRequest request, CancellationToken cancel = {}) override {
        reach();
        co_await m_inner->unsubscribe(std::move(request), cancel);
    }
    QCoro::Task<InboxConversation> readConversation(QString conversationId,
                                                    CancellationToken cancel = {}) override {
        reach();
        InboxConversation value = co_await m_inner->readConversation(std::move(conversationId), cancel);
        co_return value;
    }
    QCoro::Task<InboxConversationPage> listConversations(ListInquiryConversationsArguments arguments,
                                                         CancellationToken cancel = {}) override {
        reach();
        InboxConversationPage value = co_await m_inner->listConversations(std::move(arguments), cancel);
        co_return value;
    }
    QCoro::Task<DiscoveryQueuePage> listDiscoveryRequests(ListDiscoveryRequestsArguments arguments,
                                                          CancellationToken cancel = {}) override {
        reach();
        DiscoveryQueuePage value = co_await m_inner->listDiscoveryRequests(std::move(arguments), cancel);
        co_return value;
    }
    // A refusal comes before the inner call, so an offline reply leaves no trace at the peer. This
    // stands for a send that never left, not for one whose receipt was lost on the way back.
    QCoro::Task<MCPWriteReceipt> replyDiscovery(ReplyDiscoveryRequestArguments arguments,
                                                CancellationToken cancel = {}) override {
        reach();
        MCPWriteReceipt value = co_await m_inner->replyDiscovery(std::move(arguments), cancel);
        co_return value;
    }
    // As with replyDiscovery, a refused message has not reached the peer, so sending it again
    // later cannot double it on that account.
    QCoro::Task<InboxConversation> sendMessage(SendInquiryMessageArguments arguments,
                                               CancellationToken cancel = {}) override {
        reach();
        InboxConversation value = co_await m_inner->sendMessage(std::move(arguments), cancel);
        co_return value;
    }
    QCoro::Task<InboxConversation> closeConversation(CloseInquiryConversationArguments arguments,
                                                     CancellationToken cancel = {}) override {
        reach();
        InboxConversation value = co_await m_inner->closeConversation(std::move(arguments), cancel);
        co_return value;
    }

private:
    // The count goes up before the throw, since nothing after the throw would run.
    void reach() {
        if (offline) {
            ++refused;
            throw MCPClientError::transport(-1009);
        }
    }
    std::shared_ptr<MCPAgentInboxTransport> m_inner;
};

// A signed-in agent over the peer, watching "profile-1", with its stores in a folder of its own.
struct PeerResponder {
    // Members are initialised in declaration order, and agent{peer} reads this reference, so it
    // must stay above agent. Likewise folder stands above deps: members are destroyed in reverse,
    // so the stores held by deps are released before the folder they were given.
    RealMcpPeer& peer;
    RealMcpPeerAgent agent{peer};
    MCPAgentCredentials credentials;
    AgentFolder folder;
    std::shared_ptr<SwitchableTransport> transport;
    std::shared_ptr<FakeReplyModel> model = std::make_shared<FakeReplyModel>();
    AgentResponderDependencies deps;
    QList<AgentResponderState> states;

    explicit PeerResponder(RealMcpPeer& peer, AgentClock clock = AgentClock::live())
        : peer(peer) {
        // The credentials are kept because revokeGrant() needs this sign-in's refresh token and
        // client id.
        credentials = agent.connect();
        transport =
            std::make_shared<SwitchableTransport>(std::make_shared<MCPAgentInboxTransport>(agent.mcp));
        // The same object stays reachable through the transport member, so a test can flip offline
        // while a responder is using it.
        deps.transport = transport;
        deps.journal = std::make_shared<AgentJournalStore>(folder.path);
        deps.configuration = std::make_shared<AgentConfigurationStore>(folder.path, [] { return false; });
        deps.configuration->setMonitoredProfiles(
            {MonitoredProfile{u"profile-1"_s, u"Floors"_s, QDateTime::currentDateTimeUtc()}});
        deps.playbook = []() -> QCoro::Task<ResponderPlaybook> {
            co_return ResponderPlaybook::sampleFlooringContractor();
        };
        // The lambda holds its own shared_ptr to the same fake model, so answers changed through
        // r.model after a responder has been built still take effect, and its requests can be read
        // there.
        deps.provider = [model = model]() -> QCoro::Task<std::shared_ptr<LanguageModelProvider>> {
            co_return model;
        };
        deps.clock = std::move(clock);
        // Takes deps.clock and not the parameter, which has just been moved from. Strategy and
        // responder thus go by the same clock.
        deps.strategy = std::make_shared<RulesThenModelStrategy>(deps.clock);
        // Records state changes in order and ignores other kinds of event. The handler captures
        // this, so a PeerResponder must stay where it is and outlive any responder built from its
        // deps; the tests declare it first for that reason to hold.
        deps.events = [this](const AgentResponderEvent& e) {
            if (e.kind == AgentResponderEvent::Kind::state)
                states.append(e.state);
        };
    }

    // The model's reply to every conversation, the peer's own waiting ones that the first sweep
    // finds included.
    void scriptReplies(const QString& text) {
        // Appends to what the list already holds, so calling it twice queues sixteen answers. A
        // test that needs a particular next answer replaces the list instead.
        for (int i = 0; i < 8; ++i)
            model->answers.push_back(FakeReplyModel::Answer::text(replyJSON(text)));
    }

    // Revokes the agent's grant at the peer, as the person does from the service's settings.
    void revokeGrant() {
        // Nothing changes on the agent's side: it still holds its tokens and finds out when the
        // peer turns a later call down. The token and registration are dereferenced unchecked,
        // which relies on the connect() in the constructor.
        EXPECT_EQ(
            peer.postForm(u"/token/revocation"_s, {{u"token"_s, *credentials.tokens->refreshToken},
                                                   {u"token_type_hint"_s, u"refresh_token"_s},
                                                   {u"client_id"_s, credentials.registration->clientId}}),
            200);
    }
};

// The event names a conversation and a sequence but carries none of the buyer's words; those have
// to be read from the peer. Two events made from one conversation differ in eventId alone, so
// telling event ids apart is not enough to avoid a second reply.
QJsonObject messageReceived(const QString& eventId, const InboxConversation& conversation) {
    return {{u"eventId"_s, eventId},
            {u"name"_s, u"agent_inbox.message_received"_s},
            {u"data"_s, QJsonObject{{u"conversationId"_s, conversation.id},
                                    {u"profileId"_s, conversation.profileId},
                                    {u"sequence"_s, conversation.sequence}}}};
}

// Starts from buyerConversation(), whose first message is overwritten here and so must exist. The
// wording matters: the tests look for "sand and refinish old stairs" in the model's prompts to
// tell this inquiry from the peer's own. The message is dated a minute back by the system clock.
InboxConversation genericInquiry(const QString& id) {
    InboxConversation c = buyerConversation(id);
    c.profileId = u"profile-1"_s;
    c.requestId = u"request-"_s + id;
    c.messages[0].message = u"Do you also sand and refinish old stairs?"_s;
    c.messages[0].createdAt = QDateTime::currentDateTimeUtc().addSecs(-60);
    return c;
}

// Each round gets a peer and stores of its own, so nothing carries over. Sending once is checked
// from three sides: a single attempt in the journal, a single added message at the peer, and a
// single model request about this inquiry.
TEST(RealMcpPeerResponder, AGenericInquiryIsDraftedByTheModelAndSentOnceWhateverTheEventsOrder) {
    // Two events name the conversation: one before the inquiry reaches the inbox, or both after.
    for (const bool twoEventsFirst : {false, true}) {
        SCOPED_TRACE(twoEventsFirst ? "two events queued together" : "a repeated event after the send");
        RealMcpPeer peer;
        ASSERT_TRUE(peer.failure().isEmpty()) << peer.failure().toStdString();
        PeerResponder r(peer);
        r.scriptReplies(u"Yes, stairs too. When may we look?"_s);
        const InboxConversation inquiry = genericInquiry(u"c-gen"_s);
        // Pins the premise: with a structured flooring inquiry inside, the conversation could be
        // answered by rules and the model count below would mean nothing.
        ASSERT_FALSE(inquiry.flooringInquiry());
        peer.control(u"/peer/conversations"_s,
                     QJsonObject{{u"conversations"_s, QJsonArray{encodeValue(inquiry)}}});
        const QJsonArray both{messageReceived(u"evt-1"_s, inquiry), messageReceived(u"evt-2"_s, inquiry)};
        peer.control(u"/peer/events"_s,
                     QJsonObject{{u"events"_s, twoEventsFirst ? both : QJsonArray{both[0]}}});

        AgentResponder responder(r.deps);
        responder.start();
        // The record may not exist yet on early checks, so it is tested before its state is read.
        const auto sent = [&] {
            const auto record = r.deps.journal->conversationRecord(u"c-gen"_s);
            return record && record->state == ReplyState::replied;
        };
        ASSERT_TRUE(QTest::qWaitFor(sent, 20000));
        // The repeat is queued once the journal says replied, so it meets a conversation that has
        // already been answered. In the other round both events were waiting before the start.
        if (!twoEventsFirst)
            peer.control(u"/peer/events"_s, QJsonObject{{u"events"_s, QJsonArray{both[1]}}});
        // Without this wait the responder could be stopped before it took the second event, and
        // the test would pass without having tried the repeat.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return peer.control(u"/peer/inbox"_s)[u"queuedEventIds"_s].toArray().isEmpty(); }, 20000));
        responder.stop();

        // Reads the conversation back through a transport of its own, so the peer's view is
        // compared with the journal rather than inferred from it.
        MCPAgentInboxTransport reader(r.agent.mcp);
        const InboxConversation after = await(reader.readConversation(u"c-gen"_s));
        const auto record = r.deps.journal->conversationRecord(u"c-gen"_s);
        ASSERT_TRUE(record);
        ASSERT_EQ(record->attempts.size(), 1);
        const ReplyAttempt& attempt = record->attempts[0];
        EXPECT_EQ(attempt.kind, ReplyAttempt::Kind::inquiryMessage);
        EXPECT_EQ(attempt.expectedSequence, 1);
        // The buyer's message and one reply. A second send would make three, even if the journal
        // had recorded a single attempt.
        ASSERT_EQ(after.messages.size(), 2);
        EXPECT_EQ(after.messages[1].clientMessageId, attempt.id);
        EXPECT_EQ(after.messages[1].message, u"Yes, stairs too. When may we look?"_s);
        EXPECT_EQ(after.messages[1].senderRole, InboxMessage::SenderRole::business);
        // The model was asked once for it, with the buyer's words.
        qsizetype asked = 0;
        // Counts by the buyer's phrase because the total number of requests may include the peer's
        // own waiting conversations.
        for (const FakeReplyModel::Request& request : r.model->requests)
            asked += request.prompt.contains(u"sand and refinish old stairs"_s) ? 1 : 0;
        EXPECT_EQ(asked, 1);
        // A generic inquiry is answered by a message in the conversation, so the list of discovery
        // replies, which held one entry in the flooring test, stays empty.
        EXPECT_TRUE(peer.control(u"/peer/inbox"_s)[u"replies"_s].toArray().isEmpty());
    }
}

TEST(RealMcpPeerResponder, ARevokedGrantRaisesTheReconnectAttention) {
    // Revoked before the responder starts, or while it listens.
    for (const bool beforeStart : {true, false}) {
        SCOPED_TRACE(beforeStart ? "revoked before the start" : "revoked while listening");
        RealMcpPeer peer;
        ASSERT_TRUE(peer.failure().isEmpty()) << peer.failure().toStdString();
        PeerResponder r(peer);
        if (beforeStart)
            r.revokeGrant();
        AgentResponder responder(r.deps);
        responder.start();
        if (!beforeStart) {
            // Waits for listening first, so the revocation strikes a session that was working;
            // otherwise this round could turn into the other one.
            ASSERT_TRUE(QTest::qWaitFor([&] { return responder.state() == AgentResponderState::listening(); },
                                        20000));
            r.revokeGrant();
        }
        // Waits for the kind alone and compares the whole state afterwards, so a wrong reason
        // shows up as a mismatch instead of a timeout.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return responder.state().kind == AgentResponderState::Kind::needsAttention; }, 20000));
        EXPECT_EQ(responder.state(),
                  AgentResponderState::needsAttention(AgentAttention::reconsentRequired()));
        // Shows that the attention state follows a refusal by the peer. The count is a lower
        // bound, as more than one call may have been refused.
        EXPECT_GE(peer.control(u"/peer/state"_s)[u"unauthorized"_s].toInt(), 1);
        // The stored item remains, but its tokens are gone, so a later start cannot pick up the
        // revoked ones from there.
        EXPECT_FALSE(r.agent.storage->item(u"real-peer"_s)->tokens.has_value());
        // It stays stopped: no more calls reach the peer until the person reconnects.
        const int requests = peer.control(u"/peer/state"_s)[u"mcpRequests"_s].toInt();
        // quiet: time for what must not happen
        QTest::qWait(300);
        EXPECT_EQ(peer.control(u"/peer/state"_s)[u"mcpRequests"_s].toInt(), requests);
        responder.stop();
    }
}

TEST(RealMcpPeerResponder, AGrantRevokedWhileTheModelDraftsLeavesTheSavedReplyToGoOutOnceAfterReconnecting) {
    RealMcpPeer peer;
    ASSERT_TRUE(peer.failure().isEmpty()) << peer.failure().toStdString();
    PeerResponder r(peer);
    r.scriptReplies(u"Thanks for writing."_s);
    // Held by pointer so that it can be destroyed halfway through, before a second responder is
    // built on the same deps.
    auto first = std::make_unique<AgentResponder>(r.deps);
    first->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->state() == AgentResponderState::listening(); }, 20000));

    // The model answers late; the grant is revoked meanwhile.
    SharedOutcome<QString> late;
    // Assigning drops the scripted answers still in the list, leaving the held one. The model's
    // reply then stays open until late is given a value, which fixes the moment of the revocation.
    r.model->answers = {FakeReplyModel::Answer::heldBy(late)};
    const InboxConversation inquiry = genericInquiry(u"c-late"_s);
    peer.control(u"/peer/conversations"_s,
                 QJsonObject{{u"conversations"_s, QJsonArray{encodeValue(inquiry)}}});
    peer.control(u"/peer/events"_s,
                 QJsonObject{{u"events"_s, QJsonArray{messageReceived(u"evt-1"_s, inquiry)}}});
    // The emptiness check has to come first, since last() needs a non-empty list. The phrase makes
    // sure that the open request is about this inquiry.
    const auto drafting = [&] {
        return !r.model->requests.isEmpty() &&
               r.model->requests.last().prompt.contains(u"sand and refinish old stairs"_s);
    };
    ASSERT_TRUE(QTest::qWaitFor(drafting, 20000));
    // Taken while the draft is still open, so it already includes the request for this inquiry.
    // The same number at the end means that the model was not asked again.
    const qsizetype asked = r.model->requests.size();
    // Revoke first, then release the answer. The other way round, the reply could be sent before
    // the grant was gone.
    r.revokeGrant();
    late.setValue(replyJSON(u"Yes, stairs too."_s));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return first->state().kind == AgentResponderState::Kind::needsAttention; }, 20000));
    EXPECT_EQ(first->state(), AgentResponderState::needsAttention(AgentAttention::reconsentRequired()));
    // The first responder is gone before the journal is examined, so what follows rests on what it
    // saved and not on its memory.
    first.reset();

    // Saved before the refused send, and kept.
    const auto waiting = AgentJournalStore(r.folder.path).conversationRecord(u"c-late"_s);
    ASSERT_TRUE(waiting);
    ASSERT_EQ(waiting->attempts.size(), 1);
    const ReplyAttempt saved = waiting->attempts[0];
    EXPECT_EQ(saved.outcome, ReplyAttempt::Outcome::pending);

    // The person reconnects; the next start sends the saved reply, without asking the model again.
    r.agent.connect();
    AgentResponder second(r.deps);
    second.start();
    const bool sent = QTest::qWaitFor(
        [&] {
            const auto record = r.deps.journal->conversationRecord(u"c-late"_s);
            return record && record->state == ReplyState::replied;
        },
        20000);
    second.stop();
    ASSERT_TRUE(sent);
    const InboxConversation after = await(MCPAgentInboxTransport(r.agent.mcp).readConversation(u"c-late"_s));
    ASSERT_EQ(after.messages.size(), 2);
    // The message carries the id saved before the refusal, so the second responder sent the stored
    // attempt instead of making a new one.
    EXPECT_EQ(after.messages[1].clientMessageId, saved.id);
    EXPECT_EQ(after.messages[1].message, u"Yes, stairs too."_s);
    EXPECT_EQ(r.model->requests.size(), asked);
    const auto record = r.deps.journal->conversationRecord(u"c-late"_s);
    // Still one attempt: the resend completed the existing entry and added none.
    ASSERT_EQ(record->attempts.size(), 1);
    EXPECT_EQ(record->attempts[0].id, saved.id);
}

TEST(RealMcpPeerResponder, ListeningResumesAfterAnOfflineSpellAndTheWaitingInquiryIsAnswered) {
    // The network drops before the first connection, or while the responder listens.
    for (const bool fromTheStart : {true, false}) {
        SCOPED_TRACE(fromTheStart ? "offline from the start" : "offline while listening");
        RealMcpPeer peer;
        ASSERT_TRUE(peer.failure().isEmpty()) << peer.failure().toStdString();
        const auto clock = InstantClock::make(QDateTime::currentDateTimeUtc());
        // The test's clock goes to both the responder and its strategy in place of the live one.
        // The 20000 ms limits of qWaitFor still run in real time.
        PeerResponder r(peer, InstantClock::agentClock(clock));
        r.scriptReplies(u"Back online, happy to help."_s);
        // Set before the responder exists, so in the first round even its opening call is refused.
        r.transport->offline = fromTheStart;
        AgentResponder responder(r.deps);
        responder.start();
        if (!fromTheStart) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return responder.state() == AgentResponderState::listening(); },
                                        20000));
            r.transport->offline = true;
        }
        const auto offline = AgentResponderState::paused(AgentPauseReason::offline);
        ASSERT_TRUE(QTest::qWaitFor([&] { return responder.state() == offline; }, 20000));
        // At least five calls were refused by the time the pause is seen, so a single failure is
        // not what this test accepts as being offline. More may have been refused meanwhile, hence
        // a lower bound.
        EXPECT_GE(r.transport->refused, 5);

        // An inquiry arrives while the agent is away, and the network comes back.
        const InboxConversation inquiry = genericInquiry(u"c-away"_s);
        // peer.control() does not pass through the switchable transport, so the inbox can be
        // filled while the agent is cut off. The network comes back last, with the inquiry and its
        // event already waiting.
        peer.control(u"/peer/conversations"_s,
                     QJsonObject{{u"conversations"_s, QJsonArray{encodeValue(inquiry)}}});
        peer.control(u"/peer/events"_s,
                     QJsonObject{{u"events"_s, QJsonArray{messageReceived(u"evt-1"_s, inquiry)}}});
        r.transport->offline = false;
        // Both parts are needed: the reply may be recorded before the state has returned to
        // listening, and stopping then would lose the recovery that the test looks for.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto record = r.deps.journal->conversationRecord(u"c-away"_s);
                return record && record->state == ReplyState::replied &&
                       responder.state() == AgentResponderState::listening();
            },
            20000));
        responder.stop();
        // The search for listening starts at the pause because the second round has an earlier
        // one. With states listening, paused, listening, pausedAt is 1 and the tail from there
        // still holds a listening. indexOf gives -1 when no pause was recorded, which the next
        // line catches.
        const qsizetype pausedAt = r.states.indexOf(offline);
        ASSERT_GE(pausedAt, 0);
        EXPECT_TRUE(r.states.mid(pausedAt).contains(AgentResponderState::listening()));
        // Stopping leaves the responder idle, not in the listening state that it had just
        // regained.
        EXPECT_EQ(responder.state(), AgentResponderState::idle());
    }
}

} // namespace orvane::test::ORVANE_TEST_FILE
