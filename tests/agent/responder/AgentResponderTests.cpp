/*
 * Drives a responder through poll answers, sweeps and its run loop against a fake transport and a
 * fake clock, and checks what it sends, records and reports. Some tests call a single step, such
 * as handlePollResult, handleConversation or sweep, with the current generation and await it.
 * Others start the loop, wait until a fake has counted enough calls, stop it and look at what was
 * gathered. The generation ties work to the run that asked for it, so work with a stale one has no
 * further effect. The waits of the loop are gathered in the clock's sleeps, which lets back-off be
 * checked without waiting for it.
 */
#include "agent/actions/AgenticWorkflow.h"
#include "agent/mcp/MCPClientError.h"
#include "agent/responder/AgentResponder.h"
#include "tests/agent/actions/FakeResponderActions.h"
#include "tests/agent/responder/ResponderFixture.h"
#include "tests/kit/speech/FakeSpeech.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QTest>

namespace orvane::test::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using Kind = AgentResponderEvent::Kind;

// A complete handshake to start from: tests that need a faulty one take something away. Without
// reply_discovery_request, for one, a run ends in needsAttention.
AgentHandshake fullHandshake() {
    AgentHandshake h;
    h.protocolVersion = u"2025-06-18"_s;
    h.tools = {u"read_inquiry_conversation"_s, u"list_inquiry_conversations"_s, u"send_inquiry_message"_s,
               u"reply_discovery_request"_s};
    h.supportsEvents = true;
    return h;
}

// All events belong to form-1, the form that SetUp watches.
AgentInboxEvent inboxEvent(const QString& id, const QString& name, const QString& conversationId,
                           qint64 sequence = 1) {
    AgentInboxEvent e;
    e.eventId = id;
    e.name = name;
    e.data.conversationId = conversationId;
    e.data.profileId = u"form-1"_s;
    e.data.sequence = sequence;
    return e;
}

// The two event names that lead to work here. An event with another name, such as "other.kind"
// below, is acknowledged and otherwise ignored.
const QString received = AgentInboxEventName::messageReceived;
const QString closed = AgentInboxEventName::conversationClosed;

// Works on its own copy, so the caller's conversation stays as it was. The reply takes the next
// sequence (6 becomes 7) and is then the newest message, which leaves nothing to answer.
InboxConversation withBusiness(InboxConversation c, const QString& id) {
    c.sequence += 1;
    c.messages.append(businessMessage(id, InboxMessage::State::visible, c.sequence));
    return c;
}

struct ResponderTest : ::testing::Test {
    // Declared before the responder so that it is destroyed after it.
    ResponderFixture f;
    std::shared_ptr<AgentResponder> responder;
    // What the inbox holds, by conversation id. An id with no entry reads as a fresh conversation
    // from the buyer, so a test need not enter one just to have something to answer.
    QMap<QString, InboxConversation> conversations;

    // Sets up an inbox where every call works, then builds the responder. Tests replace single
    // callbacks later, and that takes effect because the responder and the fixture share one
    // transport.
    void SetUp() override {
        f.configuration->setMonitoredProfiles({MonitoredProfile{u"form-1"_s, u"Floors"_s, testNow()}});
        f.transport->onHandshake = [] { return fullHandshake(); };
        f.transport->onSubscribe = [this](const MCPSubscribeRequest& r) {
            MCPSubscription s;
            // The fake has counted the present call by now, so the first id is "sub-1".
            s.id = u"sub-"_s + QString::number(f.transport->subscribes.size());
            // An hour past the fake clock, so that subscriptions are not due for renewal unless a
            // test makes them so.
            s.refreshBefore = f.clock->current.addSecs(3600);
            Q_UNUSED(r);
            return s;
        };
        f.transport->onList = [](const ListInquiryConversationsArguments&) {
            return InboxConversationPage{};
        };
        f.transport->onRead = [this](const QString& id) {
            return conversations.value(id, buyerConversation(id));
        };
        f.transport->onSend = [this](const SendInquiryMessageArguments& a) {
            // The reply is added to the returned copy alone. A later read through conversations
            // still shows the buyer speaking last, unless the test inserts the reply itself.
            InboxConversation c = conversations.value(a.conversationId, buyerConversation(a.conversationId));
            c.messages.append(
                businessMessage(a.clientMessageId, InboxMessage::State::visible, c.sequence + 1));
            return c;
        };
        responder = std::make_shared<AgentResponder>(f.deps());
    }
    void TearDown() override {
        // Null after the test that gives up its responder while a poll still waits.
        if (responder)
            responder->stop();
        // Lets the event loop finish cancelled work before the fixture goes.
        QTest::qWait(5);
    }
    // The states reported so far, in order and with repeats, for checks on the path and not just
    // on the last state.
    QList<AgentResponderState> states() const {
        QList<AgentResponderState> found;
        for (const auto& e : f.eventsOf(Kind::state))
            found.append(e.state);
        return found;
    }
    MCPPollResult answer(QList<AgentInboxEvent> events) {
        MCPPollResult r;
        r.events = std::move(events);
        // An answer without refreshBefore can mark a form's subscriptions as lapsed, so ordinary
        // answers have to carry one.
        r.refreshBefore = f.clock->current.addSecs(3600);
        return r;
    }
};

// MARK: Controls

TEST_F(ResponderTest, ControlsKeepTheGenerationAndStatesInStep) {
    // A stop with nothing running still moves on to a new generation, but it reports no event.
    responder->stop();
    EXPECT_EQ(responder->generation(), 1);
    EXPECT_TRUE(f.events.isEmpty());

    // The handshake fails, so the run started below cannot reach listening by itself.
    f.transport->onHandshake = []() -> AgentHandshake { throw MCPClientError::transport(-1009); };
    // Called with true, the mode is entered without an event and without asking for a sweep. The
    // start below leaves the mode again, and that change is reported before the connecting state.
    responder->enterSweepOnly(true);
    EXPECT_TRUE(f.events.isEmpty());
    EXPECT_FALSE(responder->sweepRequested());
    responder->start();
    ASSERT_GE(f.events.size(), 2);
    EXPECT_EQ(f.events[0], AgentResponderEvent::sweepOnlyChanged(false));
    EXPECT_EQ(f.events[1], AgentResponderEvent::stateChanged(AgentResponderState::connecting()));
    const qint64 generation = responder->generation();
    // A start while the loop runs is ignored: a new generation here would cut off the run under
    // way.
    responder->start();
    EXPECT_EQ(responder->generation(), generation);

    // After cancelLoop the remembered generation is stale. The listening state set in its name is
    // dropped, so the state stays at connecting.
    responder->cancelLoop();
    responder->setState(AgentResponderState::listening(), generation);
    EXPECT_EQ(responder->state(), AgentResponderState::connecting());
    // A pause comes from outside a run and carries no generation, so it takes effect even with the
    // loop gone.
    responder->pause(AgentPauseReason::user);
    EXPECT_EQ(responder->state(), AgentResponderState::paused(AgentPauseReason::user));

    f.events.clear();
    const auto attention = AgentAttention::reconsentRequired();
    responder->raiseAttention(attention);
    // The same attention a second time changes nothing and must not be reported twice.
    responder->raiseAttention(attention);
    EXPECT_EQ(f.eventsOf(Kind::state).size(), 1);
    EXPECT_EQ(responder->state(), AgentResponderState::needsAttention(attention));
}

TEST_F(ResponderTest, EventBufferKeepsTheNewestHundred) {
    // The two states alternate, so each call is a real change and gives an event, 150 in all.
    for (int i = 0; i < 150; ++i)
        responder->setState(i % 2 ? AgentResponderState::listening() : AgentResponderState::connecting());
    const auto unread = responder->takeEvents();
    ASSERT_EQ(unread.size(), 100);
    // The fixture's own list keeps all 150 events. The buffer drops the oldest 50, indexes 0 to
    // 49, so its first event is the one at index 50.
    EXPECT_EQ(unread.first(), f.events[50]);
    EXPECT_EQ(unread.last(), f.events.last());
    // Taking the events empties the buffer, so none is handed out twice.
    EXPECT_TRUE(responder->takeEvents().isEmpty());
}

TEST_F(ResponderTest, WatchingFormsUpToTheLimit) {
    QList<MonitoredProfile> forms;
    // Fills the list to the limit with f0 to f24; the next new form would be the 26th.
    for (int i = 0; i < 25; ++i)
        forms.append(MonitoredProfile{u"f"_s + QString::number(i), u"Form"_s, testNow()});
    f.configuration->setMonitoredProfiles(forms);
    try {
        await(responder->watchProfile(MonitoredProfile{u"f-new"_s, u"New"_s, testNow()}));
        // Reached only if the call did not throw.
        FAIL();
    } catch (const AgentResponderError& e) {
        EXPECT_EQ(
            e.message(),
            u"This computer can answer up to 25 lead forms. Stop watching one before adding another."_s);
    }
    // f3 is already among the 25, so watching it again needs no new place and is let through. Its
    // entry then stands last, under the new name.
    await(responder->watchProfile(MonitoredProfile{u"f3"_s, u"Again"_s, testNow()}));
    EXPECT_EQ(f.configuration->current().monitoredProfiles.last().name, u"Again"_s);
    // One subscription for each of the two event kinds. That there are just two calls also shows
    // that the refused form never reached the transport.
    EXPECT_EQ(f.transport->subscribes.size(), 2);
    EXPECT_EQ(f.configuration->current().subscriptions.value(u"f3"_s).size(), 2);
}

// MARK: Poll answers

TEST_F(ResponderTest, EventsAreGroupedClosedBeforeHandledAndAcknowledgedAfter) {
    conversations[u"A"_s] = buyerConversation(u"A"_s, 3);
    conversations[u"B"_s] = buyerConversation(u"B"_s, 1);
    // Events for A stand first, third and last, with B and C between them, and A's closing comes
    // after its first message. The answer thus has to be grouped by conversation before it is
    // handled.
    MCPPollResult r =
        answer({inboxEvent(u"e1"_s, received, u"A"_s), inboxEvent(u"e2"_s, received, u"B"_s),
                inboxEvent(u"e3"_s, closed, u"A"_s, 5), inboxEvent(u"e4"_s, u"other.kind"_s, u"C"_s),
                inboxEvent(u"e5"_s, received, u"A"_s)});
    r.unreadableEventIds = {u"bad-1"_s};
    await(responder->handlePollResult(r, responder->generation()));

    // A is read once for its two messages, not twice, and C's event of another kind causes no
    // read.
    EXPECT_EQ(f.transport->reads, (QList<QString>{u"A"_s, u"B"_s}));
    // The order follows the groups and not the arrival: first the unreadable id, which can only be
    // acknowledged, then A's e1, e3 and e5, then B's e2, and last e4, which asks for no work.
    EXPECT_EQ(responder->pendingAcks(),
              (QStringList{u"bad-1"_s, u"e1"_s, u"e3"_s, u"e5"_s, u"e2"_s, u"e4"_s}));
    // A was closed first, so its handler run found it closed in the journal but open in the inbox.
    const auto activity = f.eventsOf(Kind::activity);
    ASSERT_FALSE(activity.isEmpty());
    EXPECT_EQ(activity[0].activity->summary, u"Conversation closed."_s);
    EXPECT_FALSE(f.journal->conversationRecord(u"C"_s));
}

TEST_F(ResponderTest, AClosedConversationWithoutARecordGetsOne) {
    // Two closings of one unknown conversation in a single answer, at sequences 4 and 6. They make
    // one record, which holds 6.
    await(responder->handlePollResult(
        answer({inboxEvent(u"e1"_s, closed, u"Z"_s, 4), inboxEvent(u"e2"_s, closed, u"Z"_s, 6)}),
        responder->generation()));
    const auto record = f.journal->conversationRecord(u"Z"_s);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->state, ReplyState::closed);
    EXPECT_EQ(record->lastSeenSequence, 6);
    EXPECT_EQ(record->profileId, u"form-1"_s);
    EXPECT_FALSE(f.eventsOf(Kind::activity)[0].activity->requestId);

    f.events.clear();
    // The record is closed already, so this event adds no activity and leaves the sequence at 6
    // although it carries 9. It is still acknowledged, as there is nothing left to do for it.
    await(responder->handlePollResult(answer({inboxEvent(u"e3"_s, closed, u"Z"_s, 9)}),
                                      responder->generation()));
    EXPECT_TRUE(f.eventsOf(Kind::activity).isEmpty());
    EXPECT_EQ(f.journal->conversationRecord(u"Z"_s)->lastSeenSequence, 6);
    EXPECT_TRUE(responder->pendingAcks().contains(u"e3"_s));
}

TEST_F(ResponderTest, ASupersededAnswerLeavesTheRestUnacknowledged) {
    // Makes each read take some time, so the cancellation comes while a handler run is really
    // under way.
    f.transport->readDelayMs = 5;
    f.transport->onRead = [this](const QString& id) {
        // Cancels the loop from inside B's read. A is finished by then, B is half done and C has
        // not begun.
        if (id == u"B"_s)
            responder->cancelLoop();
        return buyerConversation(id);
    };
    await(responder->handlePollResult(
        answer({inboxEvent(u"a"_s, received, u"A"_s), inboxEvent(u"b"_s, received, u"B"_s),
                inboxEvent(u"c"_s, received, u"C"_s)}),
        responder->generation()));
    // Only finished work is acknowledged. Acknowledging b or c here would give up events whose
    // conversations were not answered.
    EXPECT_EQ(responder->pendingAcks(), QStringList{u"a"_s});
    EXPECT_EQ(f.transport->reads, (QList<QString>{u"A"_s, u"B"_s}));
    EXPECT_EQ(f.transport->sends.size(), 1); // B's reply is not sent by a superseded run
}

TEST_F(ResponderTest, RequestsDuringARunFoldIntoOneMoreRun) {
    // Keeps the first run suspended in its read while the three further requests arrive.
    f.transport->readDelayMs = 5;
    const qint64 generation = responder->generation();
    // Not awaited yet: the task starts at once, runs to its first wait and leaves the conversation
    // marked as busy for the calls below.
    auto first = responder->handleConversation(u"A"_s, generation);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(await(responder->handleConversation(u"A"_s, generation)), std::nullopt);
    // The first run is awaited last, since it also carries out the run that the three requests
    // were folded into.
    await(std::move(first));
    // One read for the first run and one for the three later requests together, not four.
    EXPECT_EQ(f.transport->reads.size(), 2);
}

TEST_F(ResponderTest, AHandlerRunThatThrowsIsReportedCountedAndStopsAtTheLimit) {
    // Every run fails at its write-ahead save.
    f.breakJournalFile();
    const qint64 generation = responder->generation();
    for (int i = 1; i <= 3; ++i) {
        // A higher sequence on each pass, so there is a new message to answer and the run gets as
        // far as its save.
        conversations[u"A"_s] = buyerConversation(u"A"_s, i);
        EXPECT_EQ(await(responder->handleConversation(u"A"_s, generation)), std::nullopt);
        // The failures follow one another with no success between them, so the count equals the
        // pass: 1, 2, 3.
        EXPECT_EQ(responder->consecutiveFailures(), i);
        EXPECT_EQ(f.eventsOf(Kind::error).size(), i);
        // The conversation is still unanswered, so each failure asks for a sweep that can find it
        // again.
        EXPECT_TRUE(responder->sweepRequested());
    }
    // The save comes before the send, so a journal that cannot be written means that nothing goes
    // out. A send without its record could be repeated later.
    EXPECT_TRUE(f.transport->sends.isEmpty());
    ASSERT_EQ(responder->state().kind, AgentResponderState::Kind::needsAttention);
    EXPECT_EQ(responder->state().attention->kind(), AgentAttention::Kind::repeatedFailures);
    // The person is shown the text of the latest error, not a general one.
    EXPECT_EQ(responder->state().attention->text(), f.eventsOf(Kind::error).last().error);
}

TEST_F(ResponderTest, OutcomesCountFailuresAndPostNotices) {
    // With a limit of 3, the two failures below stay under it and the third conversation is still
    // handled.
    f.playbook.guardrails.maxConsecutiveFailures = 3;
    int sends = 0;
    f.transport->onSend = [&](const SendInquiryMessageArguments& a) -> InboxConversation {
        // The sends for A and B are refused and the one for C goes through.
        if (++sends <= 2)
            throw MCPClientError::http(400, u"Bad request."_s);
        InboxConversation c = buyerConversation(a.conversationId, 1);
        c.messages.append(businessMessage(a.clientMessageId, InboxMessage::State::visible, 2));
        return c;
    };
    const qint64 generation = responder->generation();
    await(responder->handleConversation(u"A"_s, generation));
    await(responder->handleConversation(u"B"_s, generation));
    EXPECT_EQ(responder->consecutiveFailures(), 2);
    await(responder->handleConversation(u"C"_s, generation));
    // The success sets the count back from 2 to 0: it counts failures in a row, not in total.
    EXPECT_EQ(responder->consecutiveFailures(), 0);

    // From here on the strategy hands the conversation over instead of writing a reply.
    f.strategy->next = [](const InboxConversation&) { return ReplyPlan::needsHuman(u"Wants a call."_s); };
    conversations[u"D"_s] = buyerConversation(u"D"_s, 1);
    await(responder->handleConversation(u"D"_s, generation));
    // A newer message lets D be handled a second time. The person has been told about D already,
    // so there is still one notice.
    conversations[u"D"_s] = buyerConversation(u"D"_s, 2);
    await(responder->handleConversation(u"D"_s, generation));
    const auto notices = f.eventsOf(Kind::attention);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(*notices[0].attention,
              AgentAttention::conversationNeedsHuman(u"D"_s, u"req-D"_s, u"Wants a call."_s));
}

// MARK: Subscriptions and sweeps

TEST_F(ResponderTest, ARefusedReplayCursorIsRetriedOnceWithoutIt) {
    // A stored cursor makes the first subscription ask for a replay of what came after it.
    f.configuration->recordCursor(u"c-old"_s);
    int calls = 0;
    f.transport->onSubscribe = [&](const MCPSubscribeRequest& r) -> MCPSubscription {
        // Refused because of the replay, not because of the rate of calls, so the same
        // subscription can succeed once the cursor is left out.
        if (++calls == 1)
            throw MCPClientError::rateLimited(std::nullopt, u"Replay exceeds the retained window."_s);
        return MCPSubscription{u"s-"_s + r.name, u"conn-1"_s, std::nullopt, u"c-new"_s, false, {}, {}};
    };
    await(responder->ensureSubscriptions(false, responder->generation(), false));
    // Three calls for two event kinds: the first with "c-old", the same again without a cursor,
    // and the second kind, which does not try the refused cursor again.
    ASSERT_EQ(f.transport->subscribes.size(), 3);
    EXPECT_EQ(f.transport->subscribes[0].cursor, u"c-old"_s);
    EXPECT_EQ(f.transport->subscribes[1].cursor, std::nullopt);
    EXPECT_EQ(f.transport->subscribes[2].cursor, std::nullopt);
    // Without the replay, events from the gap may be missing, so a sweep has to look for them in
    // the inbox itself.
    EXPECT_TRUE(responder->sweepRequested());
    // The cursor from the new subscription takes the place of the refused one, which would fail
    // again next time.
    EXPECT_EQ(f.configuration->current().cursor, u"c-new"_s);
    EXPECT_EQ(f.configuration->current().subscriptions.value(u"form-1"_s).size(), 2);
    EXPECT_EQ(f.eventsOf(Kind::subscribed).last(), AgentResponderEvent::subscribed(u"form-1"_s, u"conn-1"_s));
}

TEST_F(ResponderTest, UpkeepRefusalsAndSweepOnly) {
    f.transport->onSubscribe = [](const MCPSubscribeRequest&) -> MCPSubscription {
        throw MCPClientError::forbidden(u"Not this computer."_s);
    };
    // Upkeep runs twice against the same refusal, and the person is told once.
    await(responder->ensureSubscriptions(false, responder->generation(), false));
    await(responder->ensureSubscriptions(false, responder->generation(), false));
    EXPECT_EQ(f.eventsOf(Kind::attention).size(), 1);

    f.transport->onSubscribe = [](const MCPSubscribeRequest&) -> MCPSubscription {
        throw MCPClientError::invalidParams(u"Invalid inbox event parameters."_s);
    };
    // These parameters are refused because the server has no poll delivery, which leaves sweeping
    // as the way to find messages. With true as the last argument the change of mode is not
    // reported.
    await(responder->ensureSubscriptions(false, responder->generation(), true));
    EXPECT_TRUE(responder->sweepOnly());
    EXPECT_TRUE(f.eventsOf(Kind::sweepOnly).isEmpty());
    const auto calls = f.transport->subscribes.size();
    // Once in sweep-only mode, upkeep makes no subscribe call at all, even with true as its first
    // argument.
    await(responder->ensureSubscriptions(true, responder->generation(), false));
    EXPECT_EQ(f.transport->subscribes.size(), calls);
}

TEST_F(ResponderTest, SweepReadsFourPagesAtMostAndHandsOverWhatNeedsAnAnswer) {
    f.transport->onList = [](const ListInquiryConversationsArguments& a) {
        InboxConversationPage page;
        // Each page holds 50 conversations numbered on from the offset, so c0 to c199 appear over
        // four pages. The offset is read without a check, so all list calls have to carry one, the
        // first included.
        for (int i = 0; i < 50; ++i) {
            InboxConversation c = buyerConversation(u"c"_s + QString::number(*a.offset + i));
            // Gives every conversation but c0 a business message as its last one, which leaves c0
            // as the only one to answer.
            if (*a.offset + i > 0)
                c.messages.append(businessMessage(u"x"_s, InboxMessage::State::visible, 5));
            page.conversations.append(c);
        }
        // The inbox claims more pages without end, so it is the sweep's own limit that stops it.
        page.hasMore = true;
        return page;
    };
    await(responder->sweep(responder->generation()));
    ASSERT_EQ(f.transport->lists.size(), 4);
    // Four pages of 50 start at 0, 50, 100 and 150.
    EXPECT_EQ(*f.transport->lists[3].offset, 150);
    // The listing alone is enough to tell that the other 199 need nothing, so they are not read.
    EXPECT_EQ(f.transport->reads, QList<QString>{u"c0"_s});

    f.transport->lists.clear();
    f.transport->onList = [](const ListInquiryConversationsArguments&) -> InboxConversationPage {
        // A refused sign-in is not retried like a passing failure: the person has to give consent
        // again.
        throw MCPClientError::unauthorized();
    };
    await(responder->sweep(responder->generation()));
    EXPECT_EQ(responder->state(), AgentResponderState::needsAttention(AgentAttention::reconsentRequired()));
}

// A reply drafted for approval; the buyer wrote while it waited, and the event was taken then.
// Approved later, with no event to tell of it, the sweep hands the conversation over and the
// buyer's newer message is answered, once.
TEST_F(ResponderTest, ASweepAnswersWhatTheBuyerWroteWhileADraftWaitedOnceItIsApproved) {
    // Sequence 4 is the buyer's question, 5 the approved draft as the buyer sees it, and 6 the
    // question that came meanwhile.
    InboxConversation c = buyerConversation(u"c1"_s, 4);
    c.messages.append(businessMessage(u"att-1"_s, InboxMessage::State::visible, 5));
    c.messages.append(buyerMessage(u"m-6"_s, 6, u"And the hallway?"_s));
    c.sequence = 6;
    conversations.insert(c.id, c);
    f.transport->onList = [&](const ListInquiryConversationsArguments&) {
        InboxConversationPage page;
        page.conversations = {conversations.value(u"c1"_s)};
        return page;
    };
    ConversationRecord record = ConversationRecord::make(c, testNow());
    ReplyAttempt drafted;
    // The same id as message 5, which ties the waiting draft to the reply that has since gone out.
    drafted.id = u"att-1"_s;
    drafted.expectedSequence = 4;
    drafted.storedBody.message = u"Happy to help with your floor."_s;
    drafted.startedAt = testNow();
    drafted.finishedAt = testNow();
    drafted.outcome = ReplyAttempt::Outcome::draftAwaitingApproval;
    record.attempts.append(ReplyAttempt::make(drafted));
    record.state = ReplyState::draftAwaitingApproval;
    // Going by this number alone, nothing would be new. The sweep must therefore also mind that
    // the record still waits on a draft.
    record.lastSeenSequence = 6; // taken as seen while the draft waited
    f.journal->upsertRecord(record);
    f.clock->current = testNow().addSecs(2 * 3600);

    await(responder->sweep(responder->generation()));
    ASSERT_EQ(f.transport->sends.size(), 1);
    // The new reply is written against message 6; the 4 that the draft expected would be out of
    // date.
    EXPECT_EQ(f.transport->sends[0].expectedSequence, 6);
    EXPECT_EQ(f.journal->conversationRecord(c.id)->state, ReplyState::replied);

    // Answered, it is not handed over again.
    conversations.insert(c.id, withBusiness(c, f.transport->sends[0].clientMessageId));
    // The inbox now ends with the business message, and the second sweep must not answer message 6
    // again.
    await(responder->sweep(responder->generation()));
    EXPECT_EQ(f.transport->sends.size(), 1);
}

// A follow-up stopped after the reply went out: no event comes (the business spoke last), so
// the sweep hands the conversation over for it, and it is carried out once with its request id.
TEST_F(ResponderTest, ASweepCarriesOutAnActionLeftUnderWayWhereNoEventWillCome) {
    const auto actions = std::make_shared<FakeResponderActions>();
    actions->idempotent = true;
    AgentResponderDependencies deps = f.deps();
    // Workflow and responder go by the same fake clock.
    deps.agentic = std::make_shared<AgenticWorkflow>(
        actions, [] { return AgenticEnvironment{}; }, InstantClock::agentClock(f.clock));
    // Takes the place of the responder from SetUp, which has no workflow and was not started.
    responder = std::make_shared<AgentResponder>(deps);

    InboxConversation c = buyerConversation(u"c1"_s, 4);
    c.messages.append(businessMessage(u"att-1"_s, InboxMessage::State::visible, 5));
    c.sequence = 5;
    conversations.insert(c.id, c);
    f.transport->onList = [&](const ListInquiryConversationsArguments&) {
        InboxConversationPage page;
        page.conversations = {conversations.value(u"c1"_s)};
        return page;
    };
    ConversationRecord record = ConversationRecord::make(c, testNow());
    record.state = ReplyState::replied;
    record.lastSeenSequence = 5;
    // Made from the conversation, the kind of action and the message it answers. The plan lists
    // this key and the attempt carries it, so the two must agree for the action to be found.
    const QString key = ActionAttempt::makeKey(c.id, ActionAttempt::Kind::followUp, u"m-4"_s);
    ResponderActionPlan plan;
    plan.id = u"m-4"_s;
    plan.sequence = 4;
    plan.createdAt = testNow();
    plan.actionKeys = {key};
    // Pending means begun with no known result, so the action may or may not have reached the
    // other side.
    ActionAttempt followUp(key, ActionAttempt::Kind::followUp, ActionAttempt::Condition::leftForOwner,
                           u"m-4"_s, std::nullopt, ActionAttempt::State::pending, std::nullopt, 1, testNow(),
                           std::nullopt, std::nullopt);
    // Filled in after the attempt exists, because the arguments repeat its request id.
    followUp.arguments =
        JSONValue::makeObject({{u"requestId"_s, followUp.requestId}, {u"title"_s, u"Reply"_s}});
    record.agentic = AgenticRecord{{plan}, {followUp}};
    f.journal->upsertRecord(record);

    await(responder->sweep(responder->generation()));
    ASSERT_EQ(actions->writes.size(), 1);
    // The same request id as in the record, so a first try that did go through can be recognised
    // as the same request.
    EXPECT_EQ(actions->writes[0].arguments.value(u"requestId"_s), JSONValue(followUp.requestId));
    EXPECT_EQ(f.journal->conversationRecord(c.id)->agentic->attempt(key)->state, ActionAttempt::State::done);
    // The reply went out before, so carrying out the follow-up must not send another message.
    EXPECT_TRUE(f.transport->sends.isEmpty());

    // Done, it is not carried out again.
    await(responder->sweep(responder->generation()));
    EXPECT_EQ(actions->writes.size(), 1);
}

// MARK: Run loop

TEST_F(ResponderTest, ConnectsSubscribesPollsAnswersAndAcknowledges) {
    int polls = 0;
    f.transport->onPoll = [&](const MCPPollRequest&) {
        ++polls;
        // The event comes with the first answer alone; the later ones are empty.
        return polls == 1 ? answer({inboxEvent(u"e1"_s, received, u"A"_s)}) : answer({});
    };
    responder->start();
    // The event is acknowledged with the second poll, so waiting for the third makes sure that the
    // second is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.transport->polls.size() >= 3; }, 5000));
    responder->stop();
    EXPECT_EQ(f.transport->subscribes.size(), 2);
    const MCPPollRequest& first = f.transport->polls[0];
    EXPECT_EQ(first.waitMs, 25000);
    EXPECT_EQ(first.limit, 50);
    // Nothing has been handled yet, so the first poll carries no acknowledgement at all, not an
    // empty list.
    EXPECT_EQ(first.ack, std::nullopt);
    // Both event kinds of form-1 are polled in one call.
    EXPECT_EQ(first.subscriptionIds, (QStringList{u"sub-1"_s, u"sub-2"_s}));
    EXPECT_EQ(f.transport->polls[1].ack, QStringList{u"e1"_s});
    EXPECT_EQ(f.transport->sends.size(), 1);
    // Later polls may add more states before the stop, so only the first four are compared.
    EXPECT_EQ(states().mid(0, 4),
              (QList<AgentResponderState>{AgentResponderState::connecting(), AgentResponderState::listening(),
                                          AgentResponderState::handling(u"A"_s),
                                          AgentResponderState::listening()}));
    EXPECT_EQ(f.clock->sleeps.value(0), 2); // the empty answer came at once
}

// A form watched while the run waits is polled at once: whether the run waited with nothing to
// poll, or its poll was under way without the new subscription. Time moves only by hand, so no
// wait of the run ends by itself.
TEST_F(ResponderTest, ANewSubscriptionIsPolledAtOnce) {
    for (const bool watchedBefore : {true, false}) {
        SCOPED_TRACE(watchedBefore ? "a poll under way" : "nothing to poll yet");
        // A fixture of its own for each row, so the counts start at zero. Only callbacks are
        // borrowed from f.
        ResponderFixture g;
        g.configuration->setMonitoredProfiles(
            watchedBefore ? QList{MonitoredProfile{u"form-1"_s, u"Floors"_s, testNow()}}
                          : QList<MonitoredProfile>{});
        g.transport->onHandshake = f.transport->onHandshake;
        g.transport->onList = f.transport->onList;
        g.transport->onSubscribe = [&](const MCPSubscribeRequest&) {
            MCPSubscription s;
            s.id = u"sub-"_s + QString::number(g.transport->subscribes.size());
            s.refreshBefore = testNow().addSecs(3600);
            return s;
        };
        // Keeps a poll under way for 50 ms, long enough for the new form to be watched in the
        // meantime.
        g.transport->pollDelayMs = 50;
        g.transport->onPoll = [&](const MCPPollRequest&) { return answer({}); };
        // This clock moves only when told to, and the test never tells it to.
        const auto hand = std::make_shared<ManualSpeechClock>();
        AgentResponderDependencies deps = g.deps();
        deps.clock = AgentClock::driven(hand, testNow());
        const auto run = std::make_shared<AgentResponder>(deps);
        run->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return run->state() == AgentResponderState::listening(); }, 2000));
        // With a form watched before, one poll is under way by now; with none there is nothing to
        // poll.
        const qsizetype pollsBefore = watchedBefore ? 1 : 0;
        ASSERT_TRUE(QTest::qWaitFor([&] { return g.transport->polls.size() == pollsBefore; }, 2000));

        await(run->watchProfile(MonitoredProfile{u"form-2"_s, u"Kitchens"_s, testNow()}));
        // Two subscriptions a form: 4 with form-1 watched before, 2 without.
        ASSERT_EQ(g.transport->subscribes.size(), watchedBefore ? 4 : 2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return g.transport->polls.size() == pollsBefore + 1; }, 2000));
        // Exactly one more: after an empty answer the run waits on the clock, and the clock stands
        // still.
        ASSERT_EQ(g.transport->polls.size(), pollsBefore + 1);
        // The new poll has to name the new subscriptions beside the old ones.
        EXPECT_EQ(g.transport->polls.last().subscriptionIds->size(), watchedBefore ? 4 : 2);
        run->stop();
        // Longer than the 50 ms poll delay, so a poll still under way has returned before g is
        // destroyed.
        QTest::qWait(60);
    }
}

TEST_F(ResponderTest, ConnectionFailuresBackOffAndGoOfflineAfterTenMinutes) {
    f.transport->onHandshake = []() -> AgentHandshake { throw MCPClientError::transport(-1009); };
    responder->start();
    // Waits for a tenth sleep, so that the states after the ninth have been reported too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.clock->sleeps.size() >= 10; }, 5000));
    responder->stop();
    // The wait doubles from 2 s and is cut at 300 where 512 would follow. The first eight add up
    // to 510 s and the ninth brings them to 810, past the ten minutes after which the run counts
    // as offline.
    EXPECT_EQ(f.clock->sleeps.mid(0, 9), (QList<double>{2, 4, 8, 16, 32, 64, 128, 256, 300}));
    EXPECT_TRUE(states().contains(AgentResponderState::paused(AgentPauseReason::offline)));
}

TEST_F(ResponderTest, ASwitchedOffInboxPausesAndTriesAgainWithOneNotice) {
    f.transport->onHandshake = [] {
        AgentHandshake h = fullHandshake();
        // No tools and no events together read as an inbox that is switched off. One missing tool
        // beside the others is taken as a missing scope instead and ends the run.
        h.tools.clear();
        h.supportsEvents = false;
        return h;
    };
    responder->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.transport->handshakes >= 3; }, 5000));
    responder->stop();
    // Tries again every 15 minutes and does not double the wait, and the second failure brings no
    // second notice.
    EXPECT_EQ(f.clock->sleeps.mid(0, 2), (QList<double>{900, 900}));
    EXPECT_EQ(f.eventsOf(Kind::attention).size(), 1);
    EXPECT_TRUE(states().contains(AgentResponderState::paused(AgentPauseReason::inboxOff)));
}

TEST_F(ResponderTest, AClientCancellationInAPollIsRetriedAndALaterStartRuns) {
    int polls = 0;
    f.transport->onPoll = [&](const MCPPollRequest&) -> MCPPollResult {
        // The client gave up this call while the responder was not stopped. The loop must take it
        // for a failure and go on, not for its own end.
        if (++polls == 1)
            throw MCPClientError::cancelled();
        return answer({});
    };
    responder->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return polls >= 2; }, 5000));
    EXPECT_EQ(f.eventsOf(Kind::error).size(), 1);
    EXPECT_EQ(f.clock->sleeps.value(0), 2); // the back-off
    EXPECT_TRUE(responder->hasLoop());

    responder->stop();
    // quiet: time for what must not happen
    QTest::qWait(5);
    // The stopped run leaves nothing behind that would block a new one: the second handshake shows
    // that a fresh run began.
    responder->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.transport->handshakes == 2; }, 5000));
}

TEST_F(ResponderTest, MissingToolsAndScopesStopForAttention) {
    f.transport->onHandshake = [] {
        AgentHandshake h = fullHandshake();
        h.tools.removeAll(u"reply_discovery_request"_s);
        return h;
    };
    responder->start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return responder->state().kind == AgentResponderState::Kind::needsAttention; }, 5000));
    // The notice names the tool that is missing and leaves out those that are there.
    EXPECT_EQ(*responder->state().attention,
              AgentAttention::insufficientScopes({u"reply_discovery_request"_s}));
    // Trying again would not bring the tool back, so the loop ends here instead of backing off.
    EXPECT_FALSE(responder->hasLoop());
}

TEST_F(ResponderTest, StopWhileAPollWaitsChangesNothingAfterwards) {
    f.transport->pollDelayMs = 20;
    f.transport->onPoll = [&](const MCPPollRequest&) {
        // The late answer carries an event on purpose: if it were handled after the stop, a read
        // would show it.
        return answer({inboxEvent(u"e1"_s, received, u"A"_s)});
    };
    responder->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.transport->polls.isEmpty(); }, 5000));
    responder->stop();
    // Taken after the stop, so that the stop's own events are counted and later ones stand out.
    const auto eventsAtStop = f.events.size();
    EXPECT_EQ(responder->state(), AgentResponderState::idle());
    // Dropped by its owner while the poll waits: the run holds it until the run has ended.
    const std::weak_ptr<AgentResponder> held = responder;
    responder.reset();
    EXPECT_FALSE(held.expired());
    // The reference goes once the delayed poll returns, so the run does not keep the responder
    // alive for good.
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.expired(); }, 2000));
    EXPECT_TRUE(f.transport->reads.isEmpty());
    EXPECT_EQ(f.events.size(), eventsAtStop);
}

TEST_F(ResponderTest, PollsSendAHundredAcknowledgementsAndFiftySubscriptionsAtMost) {
    MCPPollResult others = answer({});
    // Events of a kind that asks for no work, so that 101 acknowledgements pile up without a read
    // or a reply.
    for (int i = 0; i < 101; ++i)
        others.events.append(
            inboxEvent(u"x"_s + QString::number(i), u"other.kind"_s, u"C"_s + QString::number(i)));
    await(responder->handlePollResult(others, responder->generation()));
    ASSERT_EQ(responder->pendingAcks().size(), 101);

    QList<StoredSubscription> stored;
    for (int i = 0; i < 51; ++i) {
        StoredSubscription s;
        // The first two carry the names a form needs, so upkeep finds form-1 subscribed. The rest
        // just bring the number to 51.
        s.name = i == 0 ? received : i == 1 ? closed : u"other"_s;
        s.id = u"s"_s + QString::number(100 + i);
        s.subscribedAt = testNow();
        // Far enough ahead that no subscription is due for renewal during the run.
        s.refreshBefore = testNow().addDays(30);
        stored.append(s);
    }
    f.configuration->setSubscriptions(stored, u"form-1"_s);
    f.transport->onPoll = [&](const MCPPollRequest&) {
        MCPPollResult r = answer({});
        r.cursor = u"c-9"_s;
        r.refreshBefore.reset(); // a cursor without refreshBefore is not kept
        return r;
    };
    responder->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.transport->polls.size() >= 2; }, 5000));
    responder->stop();
    // 51 ids are over the limit of 50, so the poll names none. A list cut at 50 would leave one
    // subscription out of the poll.
    EXPECT_EQ(f.transport->polls[0].subscriptionIds, std::nullopt);
    // The first poll takes x0 to x99 and the second the one that is left, x100.
    EXPECT_EQ(f.transport->polls[0].ack->size(), 100);
    EXPECT_EQ(f.transport->polls[0].ack->first(), u"x0"_s);
    EXPECT_EQ(f.transport->polls[1].ack, QStringList{u"x100"_s});
    EXPECT_EQ(f.configuration->current().cursor, std::nullopt);
    // The time of the poll is kept even though its cursor is not.
    EXPECT_TRUE(f.configuration->current().lastPollAt);
}

TEST_F(ResponderTest, ListeningFailures) {
    struct Case {
        const char* name;
        MCPClientError error;
        QList<double> sleeps; // the first waits of the run
        // Also decides how often the poll fails: twice for 2, once for 0 or 1.
        int errors;
        int notices;
        bool sweepOnly;
    };
    // A wait the server asks for is kept up to an hour: 10 stays 10, and 7200 becomes 3600. The 2
    // after it is the pause after an empty answer that came at once. A refusal backs off by 2 and
    // then 4, with one notice for two errors. A missing poll method is no error but a reason to
    // sweep.
    const Case cases[] = {
        {"rate limit", MCPClientError::rateLimited(10, std::nullopt), {10, 2}, 1, 0, false},
        {"long rate limit", MCPClientError::rateLimited(7200, std::nullopt), {3600, 2}, 1, 0, false},
        {"not the responder", MCPClientError::forbidden(u"Another computer answers."_s), {2, 4}, 2, 1, false},
        {"no poll method", MCPClientError::methodNotFound(u"events/poll"_s), {}, 0, 0, true},
    };
    for (const Case& c : cases) {
        ResponderFixture fixture;
        fixture.configuration->setMonitoredProfiles({MonitoredProfile{u"form-1"_s, u"Floors"_s, testNow()}});
        fixture.transport->onHandshake = [] { return fullHandshake(); };
        fixture.transport->onList = [](const ListInquiryConversationsArguments&) {
            return InboxConversationPage{};
        };
        fixture.transport->onSubscribe = [&](const MCPSubscribeRequest& r) {
            return MCPSubscription{u"s-"_s + r.name,
                                   std::nullopt,
                                   fixture.clock->current.addDays(1),
                                   std::nullopt,
                                   false,
                                   {},
                                   {}};
        };
        int polls = 0;
        fixture.transport->onPoll = [&](const MCPPollRequest&) -> MCPPollResult {
            ++polls;
            if (polls <= (c.errors == 2 ? 2 : 1))
                throw c.error;
            MCPPollResult r;
            r.refreshBefore = fixture.clock->current.addSecs(3600);
            return r;
        };
        auto r = std::make_shared<AgentResponder>(fixture.deps());
        r->start();
        const bool polled = QTest::qWaitFor(
            [&] {
                // Two polls past the failures: one answers, and the next proves that the wait
                // between them was recorded. With one error these are polls 2 and 3.
                return c.sweepOnly ? r->sweepOnly() && !fixture.transport->lists.isEmpty()
                                   : polls >= c.errors + 2;
            },
            5000);
        // Stopped before the check, so a row that timed out does not leave its run going when the
        // test returns.
        r->stop();
        ASSERT_TRUE(polled) << c.name;
        EXPECT_EQ(fixture.clock->sleeps.mid(0, c.sleeps.size()), c.sleeps) << c.name;
        EXPECT_EQ(fixture.eventsOf(Kind::error).size(), c.errors) << c.name;
        EXPECT_EQ(fixture.eventsOf(Kind::attention).size(), c.notices) << c.name;
        EXPECT_EQ(!fixture.eventsOf(Kind::sweepOnly).isEmpty(), c.sweepOnly) << c.name;
        QTest::qWait(5);
    }
}

TEST_F(ResponderTest, AnotherWorkspaceWithWatchedFormsStopsTheRun) {
    // The folder belongs to ws-a and form-1 is still watched, so the run may not move it to ws-b
    // by itself.
    f.configuration->adoptWorkspace(u"ws-a"_s, std::nullopt);
    f.transport->onHandshake = [] {
        AgentHandshake h = fullHandshake();
        h.workspaceId = u"ws-b"_s;
        return h;
    };
    responder->start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return responder->state().kind == AgentResponderState::Kind::needsAttention; }, 5000));
    // Neither workspace has a name here, so general words take their place in the notice.
    EXPECT_EQ(*responder->state().attention,
              AgentAttention::workspaceChanged(u"the previous workspace"_s, u"another workspace"_s));
    // The configuration is unchanged and nothing was subscribed, so the person still has both
    // choices.
    EXPECT_EQ(f.configuration->current().workspaceId, u"ws-a"_s);
    EXPECT_TRUE(f.transport->subscribes.isEmpty());
}

TEST_F(ResponderTest, AJournalWhoseConfigurationWasLostStopsTheRunUntilThePersonChooses) {
    // configuration.json is gone; the journal beside it still holds another run's conversations.
    f.journal->upsertRecord(ConversationRecord::make(buyerConversation(u"old"_s), testNow()));
    f.transport->onHandshake = [] {
        AgentHandshake h = fullHandshake();
        h.workspaceId = u"ws-b"_s;
        h.workspaceName = u"New Floors"_s;
        return h;
    };
    // The configuration names no workspace here, so the record in the journal is the one sign that
    // the folder was in use.
    responder->start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return responder->state().kind == AgentResponderState::Kind::needsAttention; }, 5000));
    EXPECT_EQ(*responder->state().attention,
              AgentAttention::workspaceChanged(u"the previous workspace"_s, u"New Floors"_s));
    // The new workspace is not taken on silently, as its conversations would then be mixed with
    // the old ones in one journal.
    EXPECT_EQ(f.configuration->current().workspaceId, std::nullopt);
    EXPECT_TRUE(f.transport->subscribes.isEmpty());
    EXPECT_TRUE(f.transport->reads.isEmpty());
}

TEST_F(ResponderTest, AnUnreadableConversationIsSkippedWithoutCountingAsAFailedReply) {
    f.playbook.guardrails.maxConsecutiveFailures = 3;
    f.transport->onRead = [this](const QString& id) -> InboxConversation {
        // The read itself fails, before there is any reply that could fail.
        if (id == u"broken"_s)
            throw MCPClientError::decoding(u"read_inquiry_conversation: not a conversation"_s);
        return conversations.value(id, buyerConversation(id));
    };
    const qint64 generation = responder->generation();
    // Five runs with a limit of 3: if these counted as failures, the responder would have stopped
    // for attention by the third.
    for (int i = 0; i < 5; ++i)
        await(responder->handleConversation(u"broken"_s, generation));
    EXPECT_EQ(responder->consecutiveFailures(), 0);
    EXPECT_NE(responder->state().kind, AgentResponderState::Kind::needsAttention);
    EXPECT_TRUE(f.eventsOf(Kind::error).isEmpty());

    // Every other customer is still answered.
    await(responder->handleConversation(u"A"_s, generation));
    EXPECT_EQ(f.transport->sends.size(), 1);
}

TEST_F(ResponderTest, AFailedWatchUndoesOnlyItsOwnEntry) {
    // Form 2's subscription answers late and is refused; form 3 is watched meanwhile.
    f.transport->subscribeDelayMs = 40;
    f.transport->onSubscribe = [this](const MCPSubscribeRequest& r) -> MCPSubscription {
        if (r.arguments.profileId == u"form-2"_s)
            throw MCPClientError::forbidden(u"No."_s);
        MCPSubscription s;
        s.id = u"sub-"_s + QString::number(f.transport->subscribes.size());
        s.refreshBefore = f.clock->current.addSecs(3600);
        return s;
    };
    // Both tasks start before either is awaited, so form-3 joins the watch list while form-2 still
    // waits for its answer.
    auto failing = responder->watchProfile(MonitoredProfile{u"form-2"_s, u"Tiles"_s, testNow()});
    auto succeeding = responder->watchProfile(MonitoredProfile{u"form-3"_s, u"Carpet"_s, testNow()});
    EXPECT_THROW(await(std::move(failing)), MCPClientError);
    await(std::move(succeeding));
    QStringList watched;
    for (const MonitoredProfile& p : f.configuration->current().monitoredProfiles)
        watched.append(p.profileId);
    // Putting back the whole list as it stood when form-2 was added would also drop form-3. The
    // undo takes out form-2 alone.
    EXPECT_EQ(watched, (QStringList{u"form-1"_s, u"form-3"_s}));
}

TEST_F(ResponderTest, LapsedSubscriptionsAreMarkedOncePerFiveMinutes) {
    StoredSubscription s;
    s.name = received;
    s.id = u"s-1"_s;
    s.subscribedAt = testNow();
    // The stored subscription has no refreshBefore, and neither has the answer below, so nothing
    // says that it is still alive.
    f.configuration->setSubscriptions({s}, u"form-1"_s);
    MCPPollResult noRefresh;
    await(responder->handlePollResult(noRefresh, responder->generation()));
    EXPECT_EQ(responder->lapsedProfiles(), QSet<QString>{u"form-1"_s});

    // Subscribing again clears the mark and stores new ids, the first of them "sub-1", which the
    // statuses below refer to.
    await(responder->ensureSubscriptions(false, responder->generation(), false));
    EXPECT_TRUE(responder->lapsedProfiles().isEmpty());
    // 200 s after the mark the same answer has no effect. Otherwise a server that leaves out
    // refreshBefore would have the form subscribed again after every poll.
    f.clock->current = f.clock->current.addSecs(200);
    await(responder->handlePollResult(noRefresh, responder->generation()));
    EXPECT_TRUE(responder->lapsedProfiles().isEmpty());
    // 200 and 100 make 300 s, so the five minutes are over and it is the paused status alone that
    // keeps the form from being marked.
    f.clock->current = f.clock->current.addSecs(100);
    MCPPollResult paused = answer({});
    paused.subscriptions = {MCPPollSubscriptionStatus{u"sub-1"_s, {}, {}, {}, false, {}, {}, {}, true}};
    await(responder->handlePollResult(paused, responder->generation()));
    EXPECT_TRUE(responder->lapsedProfiles().isEmpty());
    MCPPollResult expired = answer({});
    // This status carries the present time and not a later one, so the form is marked, now that
    // the five minutes no longer hold it back.
    expired.subscriptions = {
        MCPPollSubscriptionStatus{u"sub-1"_s, {}, {}, {}, std::nullopt, f.clock->current, {}, {}, {}}};
    await(responder->handlePollResult(expired, responder->generation()));
    EXPECT_EQ(responder->lapsedProfiles(), QSet<QString>{u"form-1"_s});
}

TEST_F(ResponderTest, WatchListChangesAndWorkspaceRepointing) {
    // A refusal other than "no poll delivery" puts the watch list back.
    f.transport->onSubscribe = [](const MCPSubscribeRequest&) -> MCPSubscription {
        throw MCPClientError::forbidden(u"No."_s);
    };
    EXPECT_THROW(await(responder->watchProfile(MonitoredProfile{u"form-2"_s, u"Tiles"_s, testNow()})),
                 MCPClientError);
    // The form was entered before its subscription was tried, so the refusal has to take it out
    // again.
    EXPECT_EQ(f.configuration->current().monitoredProfiles.size(), 1);

    f.transport->onSubscribe = [](const MCPSubscribeRequest&) -> MCPSubscription {
        throw MCPClientError::invalidParams(u"Invalid inbox event parameters."_s);
    };
    // This refusal means that the server has no poll delivery. The form is kept and the call does
    // not throw, because a sweep can still find its messages.
    EXPECT_EQ(await(responder->watchProfile(MonitoredProfile{u"form-2"_s, u"Tiles"_s, testNow()})),
              std::nullopt);
    EXPECT_TRUE(responder->sweepOnly());
    EXPECT_TRUE(responder->sweepRequested());
    EXPECT_EQ(f.eventsOf(Kind::sweepOnly), QList{AgentResponderEvent::sweepOnlyChanged(true)});
    const auto calls = f.transport->subscribes.size();
    await(responder->watchProfile(MonitoredProfile{u"form-3"_s, u"Carpet"_s, testNow()}));
    // In sweep-only mode a further form is added to the list without a subscribe call.
    EXPECT_EQ(f.transport->subscribes.size(), calls);
    EXPECT_EQ(f.configuration->current().monitoredProfiles.size(), 3);

    await(responder->unwatchProfile(u"form-3"_s));
    // form-3 never had a subscription, so there is none to give up.
    EXPECT_TRUE(f.transport->unsubscribes.isEmpty());
    EXPECT_EQ(f.configuration->current().monitoredProfiles.size(), 2);

    // With nothing watched, another workspace re-points the folder and empties the journal.
    f.configuration->setMonitoredProfiles({});
    // With forms still watched, a change of workspace stops the run for the person to decide. The
    // empty list set above is what lets the move below go through.
    f.configuration->adoptWorkspace(u"ws-a"_s, u"A"_s);
    AgentActivityEntry entry;
    entry.at = testNow();
    // Something for the journal to lose, so that the check for an empty one means something.
    f.journal->appendActivity(entry);
    EXPECT_EQ(await(responder->adoptWorkspace(u"ws-b"_s, std::nullopt)),
              AgentConfigurationStore::WorkspaceAdoption::repointed);
    EXPECT_TRUE(f.journal->file().activity.isEmpty());
    EXPECT_EQ(f.eventsOf(Kind::workspaceRepointed),
              QList{AgentResponderEvent::workspaceRepointedTo({u"ws-b"_s, {}})});
}

TEST_F(ResponderTest, SweepOnlyPassesSweepOnTheirIntervalAndNeverPoll) {
    responder->enterSweepOnly(false);
    responder->start(); // a start leaves sweep-only mode and subscribes again
    // A poll can only come if the start has left the mode, as sweep-only passes do not poll.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.transport->polls.isEmpty(); }, 5000));
    responder->stop();
    QTest::qWait(5);

    ResponderFixture g;
    g.configuration->setMonitoredProfiles({MonitoredProfile{u"form-1"_s, u"Floors"_s, testNow()}});
    g.transport->onHandshake = [] { return fullHandshake(); };
    // No subscribe method at all also leads to sweep-only, this time from within the run itself.
    g.transport->onSubscribe = [](const MCPSubscribeRequest&) -> MCPSubscription {
        throw MCPClientError::methodNotFound(u"events/subscribe"_s);
    };
    int listings = 0;
    g.transport->onList = [&](const ListInquiryConversationsArguments&) {
        ++listings;
        g.clock->current = g.clock->current.addSecs(10); // each sweep takes 10 s
        return InboxConversationPage{};
    };
    auto r = std::make_shared<AgentResponder>(g.deps());
    r->start();
    // Several passes, so that the absence of polls holds over the repeated rounds and not just at
    // the start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listings >= 4; }, 5000));
    r->stop();
    EXPECT_TRUE(g.transport->polls.isEmpty());
    EXPECT_EQ(g.clock->sleeps.value(0), 50); // 60 s less the 10 s since the sweep began
    QTest::qWait(5);
}

} // namespace orvane::test::ORVANE_TEST_FILE
