/*
 * Drives ConversationHandler::handle against a scripted transport, strategy, clock and journal,
 * then checks the outcome, what was sent and what the journal record says. The path under test
 * goes from reading the conversation through the guards and the strategy's plan to an attempt
 * saved as pending, then the send, then settling that attempt by what the service shows. Many
 * tests break this path at one point and run again over the same journal, since the record is what
 * one run hands to the next. An attempt's id is also the id of the message sent, which lets a
 * later run find a reply whose answer was lost. The last test checks just the wording of
 * attemptSummary.
 */
#include "agent/actions/AgenticWorkflow.h"
#include "agent/mcp/MCPClientError.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/reply/ReplyStrategy.h"
#include "agent/reply/SampleInquiries.h"
#include "agent/responder/ConversationHandler.h"
#include "tests/agent/reply/FakeReplyModel.h"
#include "tests/agent/responder/ResponderFixture.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

#include <QMutex>
#include <QScopeGuard>
#include <QThread>

namespace orvane::test::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using Outcome = ReplyAttempt::Outcome;

// A refusal by the service itself, as opposed to a transport or HTTP fault. The tool name stays
// the same even where a test throws this from a read, so those tests turn on the message and the
// code.
MCPClientError toolError(const QString& message, std::optional<QString> code = std::nullopt) {
    return MCPClientError::tool(
        MCPToolFailure{u"send_inquiry_message"_s, message, std::move(code), std::nullopt});
}

// The conversation as the service shows it after the business's reply `id` in `state`.
InboxConversation withReply(InboxConversation c, const QString& id, InboxMessage::State state) {
    // The new message takes the next sequence and the conversation moves up to it: at 4, the reply
    // gets 5 and the conversation becomes 5. The conversation comes in by value, so the caller's
    // own is unchanged unless the result is assigned back to it.
    c.messages.append(businessMessage(id, state, c.sequence + 1));
    c.sequence += 1;
    return c;
}

// State shared by one test's runs: the fixture with its journal and transport, and the
// conversation that the service is taken to hold. The conversation starts at sequence 4 with the
// buyer waiting for an answer.
struct HandlerTest : ::testing::Test {
    ResponderFixture f;
    InboxConversation conversation = buyerConversation(u"conv-1"_s, 4);

    void SetUp() override {
        // Reads the member at the time of the call, so a test that changes the conversation
        // between two runs changes what the second run sees.
        f.transport->onRead = [this](const QString&) { return conversation; };
    }
    // Each run gets a new handler over the same fixture. What a second run knows of the first
    // therefore comes from the journal, as it would after a restart.
    ConversationHandler handler() { return ConversationHandler(f.deps(), {u"form-1"_s}, {}); }
    ConversationHandler::Result run() { return await(handler().handle(u"conv-1"_s)); }
    // Reads through the optional without a check, so it may be called only once a record exists.
    // Tests that expect none ask the journal directly.
    ConversationRecord stored() { return *f.journal->conversationRecord(u"conv-1"_s); }
};

// The journal is written on its own worker, here slowly: the reply waits until the write that
// records its attempt as pending has ended.
TEST_F(HandlerTest, TheSendWaitsUntilTheWriteAheadSaveHasEnded) {
    // Guards lastWritten, which the journal's worker sets and the send callback reads.
    QMutex mutex;
    std::optional<QByteArray> lastWritten;
    // The writer sees this test's locals: every write ends before they go.
    const auto drained = qScopeGuard([&] { f.journal->flush(); });
    f.journal->saveQueue().setWriter([&](const QString& path, const QByteArray& bytes) {
        // The delay opens a gap between asking for the save and its end. A handler that sent
        // without waiting would reach onSend while lastWritten still lacks the attempt.
        QThread::msleep(40);
        agentfile::writeAtomically(path, bytes);
        // Set only after the write has returned, so lastWritten never holds bytes that are still
        // on their way to disk.
        QMutexLocker lock(&mutex);
        lastWritten = bytes;
    });
    std::optional<ReplyAttempt> writtenAtSend;
    f.transport->onSend = [&](const SendInquiryMessageArguments& a) {
        QMutexLocker lock(&mutex);
        // If no write has ended yet, writtenAtSend stays empty and the assertion below the run
        // fails.
        if (lastWritten) {
            QStringList dropped;
            const auto file = AgentJournalStore::decode(*lastWritten, dropped);
            for (const ReplyAttempt& written : file.records.value(u"conv-1"_s).attempts) {
                // The attempt and the outgoing message share one id, so this finds the very
                // attempt being sent and not just some entry of the record.
                if (written.id == a.clientMessageId)
                    writtenAtSend = written;
            }
        }
        return withReply(conversation, a.clientMessageId, InboxMessage::State::visible);
    };
    run();

    ASSERT_EQ(f.transport->sends.size(), 1);
    ASSERT_TRUE(writtenAtSend);
    EXPECT_EQ(writtenAtSend->outcome, Outcome::pending);
}

TEST_F(HandlerTest, TextReplyIsOnDiskAsPendingBeforeItIsSentThenSettled) {
    std::optional<AgentJournalStore::File> onDiskAtSend;
    f.transport->onSend = [&](const SendInquiryMessageArguments& a) {
        QStringList dropped;
        // The file has to be read inside the send: once the run is over the attempt is settled,
        // and the file could no longer show that the pending entry came first.
        onDiskAtSend = AgentJournalStore::decode(f.folder.read(u"journal.json"_s), dropped);
        return withReply(conversation, a.clientMessageId, InboxMessage::State::visible);
    };
    const auto result = run();

    ASSERT_EQ(f.transport->sends.size(), 1);
    const auto& sent = f.transport->sends[0];
    // The sequence of the conversation as it was read. The service can refuse the reply if the
    // conversation has moved on since then.
    EXPECT_EQ(sent.expectedSequence, 4);
    EXPECT_EQ(sent.message, u"Happy to help with your floor."_s);
    ASSERT_TRUE(onDiskAtSend);
    const ReplyAttempt& written = onDiskAtSend->records[u"conv-1"_s].attempts.at(0);
    EXPECT_EQ(written.id, sent.clientMessageId);
    EXPECT_EQ(written.outcome, Outcome::pending);
    EXPECT_EQ(written.expectedSequence, 4);

    EXPECT_EQ(result.outcome, HandleOutcome::replied(sent.clientMessageId));
    const ConversationRecord record = stored();
    EXPECT_EQ(record.state, ReplyState::replied);
    // The read gave 4 and the reply itself took 5. Counting the agent's own reply as seen keeps it
    // from looking like news on the next run.
    EXPECT_EQ(record.lastSeenSequence, 5);
    EXPECT_EQ(record.attempts.at(0).outcome, Outcome::replied);
    EXPECT_EQ(record.attempts.at(0).tries, 1);
    const auto activity = f.eventsOf(AgentResponderEvent::Kind::activity);
    // One entry announces the buyer's message and one reports the result; the second carries the
    // attempt's id, which ties it to the record.
    ASSERT_EQ(activity.size(), 2);
    EXPECT_EQ(activity[0].activity->summary, u"New inquiry message on “Floors”."_s);
    EXPECT_EQ(activity[1].activity->summary, u"Reply sent."_s);
    EXPECT_EQ(activity[1].activity->attemptId, sent.clientMessageId);
}

TEST_F(HandlerTest, AFailedWriteAheadSaveSendsNothingNowOrOnTheNextRun) {
    f.transport->onSend = [&](const SendInquiryMessageArguments& a) {
        return withReply(conversation, a.clientMessageId, InboxMessage::State::visible);
    };
    f.breakJournalFile();
    // The failed save ends the run with an exception before the transport is reached, because a
    // reply sent without a saved attempt could not be recognised later.
    EXPECT_ANY_THROW(run());
    EXPECT_TRUE(f.transport->sends.isEmpty());
    // The unsaved attempt is gone from memory too: nothing pending for a later run to send.
    ASSERT_TRUE(f.journal->conversationRecord(u"conv-1"_s));
    EXPECT_TRUE(stored().attempts.isEmpty());

    f.repairJournalFile();
    const auto result = run();
    ASSERT_EQ(f.transport->sends.size(), 1);
    EXPECT_EQ(result.outcome.kind, HandleOutcome::Kind::replied);
    EXPECT_EQ(stored().attempts.size(), 1);
    // The strategy is asked again on the second run, since the first plan went away with its
    // attempt. Contrast a transient send failure, where the saved body is used again.
    EXPECT_EQ(f.strategy->calls, 2);
}

// What the service shows of the reply decides first. A visible one is sent even if approval is
// required, while a draft or an unknown state such as "queued" is waiting even if it is not. The
// approval flag counts only when the answer does not contain the reply, and a rejected reply goes
// to the person.
TEST_F(HandlerTest, TextReplySettlesByTheMessageTheServiceShows) {
    struct Case {
        std::optional<InboxMessage::State> shown; // none: not in the answer
        bool requiresApproval;
        HandleOutcome::Kind expected;
        QString summary;
    };
    const Case cases[] = {
        {InboxMessage::State::visible, true, HandleOutcome::Kind::replied, u"Reply sent."_s},
        {InboxMessage::State::draft, false, HandleOutcome::Kind::draftAwaitingApproval,
         u"Reply drafted for your approval."_s},
        {InboxMessage::State::fromWire(u"queued"_s), false, HandleOutcome::Kind::draftAwaitingApproval,
         u"Reply drafted for your approval."_s},
        {std::nullopt, true, HandleOutcome::Kind::draftAwaitingApproval,
         u"Reply drafted for your approval."_s},
        {std::nullopt, false, HandleOutcome::Kind::replied, u"Reply sent."_s},
        {InboxMessage::State::rejected, false, HandleOutcome::Kind::needsHuman,
         u"A person rejected the drafted reply in Orvane."_s},
    };
    for (const Case& c : cases) {
        // A new fixture for each row: with a shared journal, the first settled reply would make
        // sequence 4 a duplicate for the rows after it.
        ResponderFixture fixture;
        fixture.transport->onRead = [&](const QString&) { return conversation; };
        fixture.transport->onSend = [&](const SendInquiryMessageArguments& a) {
            InboxConversation answered =
                c.shown ? withReply(conversation, a.clientMessageId, *c.shown) : conversation;
            // Set on the answer to the send and not on the conversation that is read, so the flag
            // has to be taken from the newer of the two.
            answered.requiresHumanApproval = c.requiresApproval;
            return answered;
        };
        const auto result = await(ConversationHandler(fixture.deps(), {u"form-1"_s}, {}).handle(u"conv-1"_s));
        EXPECT_EQ(result.outcome.kind, c.expected) << c.summary.toStdString();
        EXPECT_EQ(fixture.eventsOf(AgentResponderEvent::Kind::activity).last().activity->summary, c.summary);
    }
}

// The strategy is told which business messages are the agent's own answers, so that its reply's
// first judgement grounds nothing by them; a person's message of the business is not among them.
TEST_F(HandlerTest, TheStrategyIsGivenTheAgentsOwnAnswers) {
    // The reply is kept in the conversation here, unlike in most tests, so that the second run
    // reads its own earlier answer back.
    f.transport->onSend = [this](const SendInquiryMessageArguments& a) {
        conversation = withReply(conversation, a.clientMessageId, InboxMessage::State::visible);
        return conversation;
    };
    ASSERT_EQ(run().outcome.kind, HandleOutcome::Kind::replied);
    // Nothing had been sent before the first run, so there was no own answer to pass on.
    EXPECT_TRUE(f.strategy->lastOwn.isEmpty());
    const InboxMessage agents = conversation.messages.last();
    // Has the same sender role and state as the agent's reply, so neither can tell the two apart.
    // Only the id links a message to an attempt in the journal.
    InboxMessage persons =
        businessMessage(u"by-dana"_s, InboxMessage::State::visible, conversation.sequence + 1);
    persons.message = u"Dana here: we can do $4 per sq ft."_s;
    conversation.messages.append(persons);
    conversation.messages.append(buyerMessage(u"m-9"_s, conversation.sequence + 2, u"And the hallway?"_s));
    // The sequences run 5 for the agent, 6 for the person and 7 for the buyer, and the
    // conversation ends at 7. The buyer is last and the sequence is newer than the one seen, so
    // the guards let the second run through.
    conversation.sequence += 2;
    ASSERT_EQ(run().outcome.kind, HandleOutcome::Kind::replied);
    ASSERT_EQ(f.strategy->calls, 2);
    ASSERT_EQ(f.strategy->lastOwn.size(), 1);
    EXPECT_EQ(f.strategy->lastOwn.first().id, agents.id);
}

// The receipt of a flooring answer holds free text and warnings but no message state. Each row
// sets one sign of a held draft, or none: the approval flag, a draft shown in the conversation, or
// a warning. The summary's wording must not tip the result, so the first row uses "awaiting" in a
// reply that was sent.
TEST_F(HandlerTest, FlooringReceiptIsSettledByTheConversationNotByItsWording) {
    FlooringEstimate estimate;
    // Amounts are in cents: 150000 becomes 1500.00 in the activity text checked below.
    estimate.lowCents = 150000;
    estimate.highCents = 180000;
    f.strategy->next = [&](const InboxConversation&) { return ReplyPlan::flooring(estimate, u"estimate"_s); };
    struct Case {
        QList<QString> warnings;
        QString summary;
        bool requiresApproval;
        std::optional<InboxMessage::State> shown;
        HandleOutcome::Kind expected;
    };
    const Case cases[] = {
        // "awaiting" speaks of the buyer here; the service published the reply.
        {{},
         u"Reply sent; awaiting the buyer's answer."_s,
         false,
         std::nullopt,
         HandleOutcome::Kind::replied},
        // A held draft worded without the words the receipt's text test knows.
        {{}, u"Reply saved."_s, true, std::nullopt, HandleOutcome::Kind::draftAwaitingApproval},
        {{},
         u"Reply saved."_s,
         false,
         InboxMessage::State::draft,
         HandleOutcome::Kind::draftAwaitingApproval},
        {{u"Held for review."_s},
         u"Reply sent."_s,
         false,
         std::nullopt,
         HandleOutcome::Kind::draftAwaitingApproval},
    };
    for (const Case& c : cases) {
        ResponderFixture fixture;
        fixture.strategy->next = f.strategy->next;
        // A copy for this row, so its approval flag does not carry over to the next one.
        InboxConversation before = conversation;
        before.requiresHumanApproval = c.requiresApproval;
        std::optional<QString> sentId;
        // Before the reply this gives the plain conversation, and afterwards the one with the
        // reply in the row's state. The draft row can pass only if the handler reads again after
        // the reply has been accepted.
        fixture.transport->onRead = [&](const QString&) {
            return sentId && c.shown ? withReply(before, *sentId, *c.shown) : before;
        };
        fixture.transport->onReply = [&](const ReplyDiscoveryRequestArguments& a) {
            sentId = a.responseId;
            MCPWriteReceipt receipt;
            receipt.summary = c.summary;
            receipt.warnings = c.warnings;
            return receipt;
        };
        const auto result = await(ConversationHandler(fixture.deps(), {u"form-1"_s}, {}).handle(u"conv-1"_s));
        EXPECT_EQ(result.outcome.kind, c.expected) << c.summary.toStdString();
        ASSERT_EQ(fixture.transport->replies.size(), 1);
        // One id serves as both request and response id, so sending the same attempt again repeats
        // both.
        EXPECT_EQ(fixture.transport->replies[0].requestId, fixture.transport->replies[0].responseId);
        EXPECT_EQ(fixture.transport->replies[0].inquiryId, u"req-conv-1"_s);
        const QString status =
            c.expected == HandleOutcome::Kind::replied ? u"sent"_s : u"drafted for your approval"_s;
        EXPECT_EQ(fixture.eventsOf(AgentResponderEvent::Kind::activity).last().activity->summary,
                  u"Estimate USD 1500.00–1800.00 "_s + status + u"."_s);
    }
}

// A stale sequence means the conversation moved between the read and the send. The handler reads
// again and tries once more with a new attempt; a second refusal ends the run as a failure, so a
// busy conversation cannot keep it looping.
TEST_F(HandlerTest, StaleSequenceIsRetriedOnceOnAFreshRead) {
    f.transport->onSend = [](const SendInquiryMessageArguments&) -> InboxConversation {
        throw toolError(u"Sequence moved."_s, u"INBOX_STALE_SEQUENCE"_s);
    };
    int reads = 0;
    f.transport->onRead = [&](const QString&) {
        ++reads;
        InboxConversation c = conversation;
        // The sequence grows with each read: 5 on the first and 6 on the second. The second send
        // expecting 6 proves that it used the new read and that there was no further read in
        // between.
        c.sequence = 4 + reads;
        return c;
    };
    const auto result = run();
    ASSERT_EQ(f.transport->sends.size(), 2);
    EXPECT_EQ(f.transport->sends[1].expectedSequence, 6);
    // The last argument says the failure is not transient, so it is final for this run's attempt
    // and nothing is left pending.
    EXPECT_EQ(result.outcome, HandleOutcome::failed(toolError(u"Sequence moved."_s).message(), false));
    const ConversationRecord record = stored();
    ASSERT_EQ(record.attempts.size(), 2);
    // Each try has its own attempt: the first is closed as stale, and the second carries the
    // failure that the record's state reports.
    EXPECT_EQ(record.attempts[0].outcome, Outcome::stale);
    EXPECT_EQ(record.attempts[1].outcome, Outcome::failed);
    EXPECT_EQ(record.state, ReplyState::failed);
    // The retry announces nothing new.
    EXPECT_EQ(f.eventsOf(AgentResponderEvent::Kind::activity).size(), 2);
}

// After a transport fault nobody knows whether the reply arrived. The attempt therefore stays
// pending with its id and body, and the next run sends that same reply under that same id in place
// of composing a new one.
TEST_F(HandlerTest, TransientFailureLeavesThePendingAttemptForTheNextRunWithTheSameId) {
    int sends = 0;
    f.transport->onSend = [&](const SendInquiryMessageArguments& a) -> InboxConversation {
        if (++sends == 1)
            throw MCPClientError::transport(-1001);
        return withReply(conversation, a.clientMessageId, InboxMessage::State::visible);
    };
    const auto first = run();
    EXPECT_TRUE(first.outcome.isFailure());
    EXPECT_TRUE(first.outcome.transient);
    ConversationRecord record = stored();
    ASSERT_EQ(record.attempts.size(), 1);
    EXPECT_EQ(record.attempts[0].outcome, Outcome::pending);
    EXPECT_EQ(record.attempts[0].tries, 1);
    // The failure is noted on the attempt although its outcome is still pending, so the record
    // tells why it has not been settled.
    EXPECT_TRUE(record.attempts[0].failure);
    // The state must not move on. An idle record is never taken as a duplicate, so the next run
    // gets past the guards although the sequence is still 4.
    EXPECT_EQ(record.state, ReplyState::idle);

    const auto second = run();
    EXPECT_EQ(second.outcome.kind, HandleOutcome::Kind::replied);
    ASSERT_EQ(f.transport->sends.size(), 2);
    EXPECT_EQ(f.transport->sends[0].clientMessageId, f.transport->sends[1].clientMessageId);
    // One call over two runs: the second send took its text from the journal and not from the
    // strategy.
    EXPECT_EQ(f.strategy->calls, 1);
    // Both sends are counted on the one attempt.
    EXPECT_EQ(stored().attempts.at(0).tries, 2);
}

TEST_F(HandlerTest, APendingAttemptLeftByAnEndedProcessIsSentOnceWithItsId) {
    // The attempt reached the disk; the process ended before sending it.
    ConversationRecord record = ConversationRecord::make(conversation, testNow());
    // The outcome is not set: an attempt is pending until something settles it. Its sequence of 4
    // matches the conversation, so it is still fit to be sent.
    ReplyAttempt pending;
    pending.id = u"att-9"_s;
    pending.expectedSequence = 4;
    // Differs from the text the fixture's strategy gives, so the check on the sent message shows
    // where the words came from.
    pending.storedBody.message = u"Saved before sending."_s;
    pending.startedAt = testNow();
    record.attempts.append(ReplyAttempt::make(pending));
    f.journal->upsertRecord(record);
    // Saving goes on in the background; without the flush the file copied below might not have the
    // attempt yet.
    f.journal->flush();

    ResponderFixture restarted;
    restarted.folder.write(u"journal.json"_s, f.folder.read(u"journal.json"_s));
    // The store is made after the file is in place, and before deps() hands it to the handler, so
    // its records come from the disk as they would in a new process.
    restarted.journal = std::make_shared<AgentJournalStore>(restarted.folder.path);
    restarted.transport->onRead = [&](const QString&) { return conversation; };
    restarted.transport->onSend = [&](const SendInquiryMessageArguments& a) {
        return withReply(conversation, a.clientMessageId, InboxMessage::State::visible);
    };
    const auto result = await(ConversationHandler(restarted.deps(), {u"form-1"_s}, {}).handle(u"conv-1"_s));
    EXPECT_EQ(result.outcome, HandleOutcome::replied(u"att-9"_s));
    ASSERT_EQ(restarted.transport->sends.size(), 1);
    EXPECT_EQ(restarted.transport->sends[0].clientMessageId, u"att-9"_s);
    EXPECT_EQ(restarted.transport->sends[0].message, u"Saved before sending."_s);
    EXPECT_EQ(restarted.strategy->calls, 0);
}

// Two ways to deal with a pending attempt that expects sequence 3 when the conversation has passed
// it. If its id is found in the conversation, it takes the state shown there and nothing is sent.
// If not, it is stale and a new attempt answers the buyer.
TEST_F(HandlerTest, PendingAttemptFoundInTheConversationIsSettledWithoutSending) {
    ConversationRecord record = ConversationRecord::make(conversation, testNow());
    ReplyAttempt pending;
    pending.id = u"att-1"_s;
    pending.expectedSequence = 3;
    pending.startedAt = testNow();
    record.attempts.append(ReplyAttempt::make(pending));
    f.journal->upsertRecord(record);

    conversation = withReply(conversation, u"att-1"_s, InboxMessage::State::draft);
    EXPECT_EQ(run().outcome, HandleOutcome::draftAwaitingApproval(u"att-1"_s));
    EXPECT_TRUE(f.transport->sends.isEmpty());

    // Sequence 3 passed: a pending attempt that was not delivered is stale, and a new one goes out.
    ResponderFixture other;
    // The local record is still the one with the pending attempt; the run above settled the
    // journal's entry, not this copy.
    other.journal->upsertRecord(record);
    other.transport->onRead = [&](const QString&) { return buyerConversation(u"conv-1"_s, 4); };
    other.transport->onSend = [&](const SendInquiryMessageArguments& a) {
        return withReply(buyerConversation(u"conv-1"_s, 4), a.clientMessageId, InboxMessage::State::visible);
    };
    const auto result = await(ConversationHandler(other.deps(), {u"form-1"_s}, {}).handle(u"conv-1"_s));
    EXPECT_EQ(result.outcome.kind, HandleOutcome::Kind::replied);
    ASSERT_EQ(other.transport->sends.size(), 1);
    // A new id, because the old attempt was closed and not changed into the new reply.
    EXPECT_NE(other.transport->sends[0].clientMessageId, u"att-1"_s);
    EXPECT_EQ(result.record->attempts[0].outcome, Outcome::stale);
}

// The reply went out but its answer was lost, and the buyer wrote again before the next run:
// settling the reply must not take the newer message as seen.
TEST_F(HandlerTest, APendingReplyFoundDeliveredAfterTheBuyerWroteAgainStillGetsTheNewMessageAnswered) {
    ConversationRecord record = ConversationRecord::make(conversation, testNow());
    ReplyAttempt pending;
    pending.id = u"att-1"_s;
    // The lost reply answered sequence 4. It then took 5 itself and the buyer's next message is 6,
    // so a single run has two things to do: settle the old attempt and answer the new message.
    pending.expectedSequence = 4;
    pending.storedBody.message = u"Happy to help with your floor."_s;
    pending.startedAt = testNow();
    record.attempts.append(ReplyAttempt::make(pending));
    f.journal->upsertRecord(record);

    conversation = withReply(conversation, u"att-1"_s, InboxMessage::State::visible);
    InboxMessage again;
    again.id = u"m-6"_s;
    again.sequence = 6;
    again.senderRole = InboxMessage::SenderRole::buyer;
    again.state = InboxMessage::State::visible;
    again.message = u"And the hallway?"_s;
    conversation.messages.append(again);
    conversation.sequence = 6;
    f.transport->onSend = [&](const SendInquiryMessageArguments& a) {
        return withReply(conversation, a.clientMessageId, InboxMessage::State::visible);
    };
    // Two hours on, the old attempt began well outside the hour in which replies count against the
    // limit, so the limit cannot be what decides here.
    f.clock->current = testNow().addSecs(2 * 3600);

    const auto result = run();
    ASSERT_EQ(f.transport->sends.size(), 1) << "the buyer's new message is answered";
    EXPECT_NE(f.transport->sends[0].clientMessageId, u"att-1"_s);
    // The new reply answers the buyer's message at 6, then takes 7 itself, which is the last
    // sequence seen below.
    EXPECT_EQ(f.transport->sends[0].expectedSequence, 6);
    EXPECT_EQ(result.outcome.kind, HandleOutcome::Kind::replied);
    const ConversationRecord after = stored();
    ASSERT_EQ(after.attempts.size(), 2);
    EXPECT_EQ(after.attempts[0].outcome, Outcome::replied);
    EXPECT_EQ(after.attempts[1].outcome, Outcome::replied);
    EXPECT_EQ(after.lastSeenSequence, 7);
}

// Settling the found reply takes as seen only what it answered: a stop while the buyer's newer
// message is evaluated (a pause, a sign-out, quitting) leaves that message for the next run.
TEST_F(HandlerTest, AStopAtTheBuyersNewerMessageAfterSettlingTheLostReplyLeavesItForTheNextRun) {
    ConversationRecord record = ConversationRecord::make(conversation, testNow());
    ReplyAttempt pending;
    pending.id = u"att-1"_s;
    pending.expectedSequence = 4;
    pending.storedBody.message = u"Happy to help with your floor."_s;
    pending.startedAt = testNow();
    record.attempts.append(ReplyAttempt::make(pending));
    f.journal->upsertRecord(record);
    conversation = withReply(conversation, u"att-1"_s, InboxMessage::State::visible);
    conversation.messages.append(buyerMessage(u"m-6"_s, 6, u"And the hallway?"_s));
    conversation.sequence = 6;
    f.clock->current = testNow().addSecs(2 * 3600);

    // The token is cancelled from inside the strategy, so the stop falls after the old reply was
    // settled and before the new one is sent. A plan is still returned, and the handler has to
    // notice the stop by itself.
    CancellationSource stop;
    f.strategy->next = [&](const InboxConversation&) {
        stop.cancel();
        return ReplyPlan::text(u"Happy to help with your floor."_s);
    };
    EXPECT_ANY_THROW(
        await(ConversationHandler(f.deps(), {u"form-1"_s}, {}, stop.token()).handle(u"conv-1"_s)));
    EXPECT_TRUE(f.transport->sends.isEmpty());
    // The settling was stored although the run ended with an exception, so the old reply is not
    // looked at again.
    EXPECT_EQ(stored().attempts.at(0).outcome, Outcome::replied);
    // Were 6 already taken as seen, the next run would skip the buyer's message as a duplicate and
    // it would never be answered.
    EXPECT_LT(stored().lastSeenSequence, 6);

    f.strategy->next = [](const InboxConversation&) {
        return ReplyPlan::text(u"The hallway too, gladly."_s);
    };
    // Returns the conversation with the reply but does not keep it, so the last run reads the same
    // sequence 6 with the buyer still last. It is the record that makes that run skip.
    f.transport->onSend = [&](const SendInquiryMessageArguments& a) {
        return withReply(conversation, a.clientMessageId, InboxMessage::State::visible);
    };
    EXPECT_EQ(run().outcome.kind, HandleOutcome::Kind::replied);
    ASSERT_EQ(f.transport->sends.size(), 1);
    EXPECT_EQ(f.transport->sends[0].expectedSequence, 6);
    // Answered once: the next run sends nothing more.
    EXPECT_EQ(run().outcome.kind, HandleOutcome::Kind::skipped);
    EXPECT_EQ(f.transport->sends.size(), 1);
}

// A reply saved before a stop and sent on resume is a send like any other: the playbook as it
// stands then decides it, not the one it was composed under.
TEST_F(HandlerTest, APendingReplyIsSentOnResumeOnlyAsThePlaybookNowAllows) {
    // Each row changes a valid playbook before the only run, so the saved reply meets rules it was
    // not composed under.
    struct Case {
        const char* name;
        std::function<void(ResponderPlaybook&)> change;
        HandleOutcome::Kind expected;
    };
    const QList<Case> cases{
        {"held for the person",
         [](ResponderPlaybook& p) {
             p = ResponderPlaybook::heldInPlaceOf(ResponderPlaybook::sampleFlooringContractor());
         },
         HandleOutcome::Kind::needsHuman},
        {"hourly limit lowered to what was sent",
         [](ResponderPlaybook& p) { p.guardrails.maxRepliesPerConversationPerHour = 1; },
         HandleOutcome::Kind::skipped},
        {"its words forbidden since", [](ResponderPlaybook& p) { p.forbiddenPromises = {u"your floor"_s}; },
         HandleOutcome::Kind::needsHuman},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResponderFixture g;
        g.transport->onRead = [&](const QString&) { return conversation; };
        g.transport->onSend = [&](const SendInquiryMessageArguments& a) {
            return withReply(conversation, a.clientMessageId, InboxMessage::State::visible);
        };
        g.playbook = ResponderPlaybook::sampleFlooringContractor().validated();
        // Runs before deps() is called below, so the handler works with the changed playbook from
        // the start.
        c.change(g.playbook);
        ConversationRecord record = ConversationRecord::make(conversation, testNow());
        ReplyAttempt sent;
        sent.id = u"sent-1"_s;
        // Ten minutes ago, so within the hour. With the limit lowered to 1 this single reply uses
        // it up, and the saved one may not follow.
        sent.startedAt = testNow().addSecs(-600);
        sent.finishedAt = sent.startedAt;
        sent.outcome = Outcome::replied;
        record.attempts.append(ReplyAttempt::make(std::move(sent)));
        ReplyAttempt pending;
        pending.id = u"att-9"_s;
        // Equal to the conversation's sequence, so the attempt is not stale and the playbook alone
        // can hold it back.
        pending.expectedSequence = 4;
        pending.storedBody.message = u"Happy to help with your floor."_s;
        pending.startedAt = testNow();
        record.attempts.append(ReplyAttempt::make(pending));
        g.journal->upsertRecord(record);

        const auto result = await(ConversationHandler(g.deps(), {u"form-1"_s}, {}).handle(u"conv-1"_s));
        EXPECT_EQ(result.outcome.kind, c.expected) << result.outcome.text.toStdString();
        EXPECT_TRUE(g.transport->sends.isEmpty());
        const auto after = g.journal->conversationRecord(u"conv-1"_s);
        ASSERT_TRUE(after);
        // An attempt left pending would be picked up by the next run, so one that was refused has
        // to be closed as well as not sent.
        for (const ReplyAttempt& attempt : after->attempts)
            EXPECT_NE(attempt.outcome, Outcome::pending) << attempt.id.toStdString();
    }
}

TEST_F(HandlerTest, UnreadableConversations) {
    f.transport->onRead = [](const QString&) -> InboxConversation {
        // Recognised by its words, whatever their case, since no code comes with it. It concerns
        // the workspace and may pass, so it counts as a transient failure and not as a verdict on
        // this conversation.
        throw toolError(u"The agent inbox Is Not Enabled for this workspace."_s);
    };
    auto result = run();
    EXPECT_TRUE(result.outcome.isFailure());
    EXPECT_TRUE(result.outcome.transient);
    EXPECT_FALSE(result.record);

    f.transport->onRead = [](const QString&) -> InboxConversation {
        // The same kind of error with other words is taken to be about this conversation alone,
        // which is skipped without leaving a record.
        throw toolError(u"No such conversation."_s);
    };
    result = run();
    EXPECT_EQ(result.outcome, HandleOutcome::skipped(ConversationGuards::SkipReason::notAvailable));
    EXPECT_FALSE(f.journal->conversationRecord(u"conv-1"_s));

    // Whatever keeps this one conversation from reading skips it; only a passing fault may come back.
    for (const MCPClientError& error :
         {MCPClientError::decoding(u"read_inquiry_conversation: messages[3]: expected an object"_s),
          MCPClientError::http(404, u"Not found."_s)}) {
        f.transport->onRead = [error](const QString&) -> InboxConversation { throw error; };
        // Made anew for each error, so the one expected line belongs to this run.
        LogCapture log("orvane.app.agent.responder");
        result = run();
        EXPECT_EQ(result.outcome, HandleOutcome::skipped(ConversationGuards::SkipReason::notAvailable));
        EXPECT_EQ(log.lines().size(), 1);
    }
    // The server is failing and the conversation itself may be fine, so a 503 counts as a failure
    // where the 404 above is a skip.
    f.transport->onRead = [](const QString&) -> InboxConversation { throw MCPClientError::http(503, {}); };
    EXPECT_EQ(run().outcome.kind, HandleOutcome::Kind::failed);

    // This one leaves handle() as an exception and not as an outcome, so the caller has to deal
    // with it and cannot mistake it for the result of one conversation.
    f.transport->onRead = [](const QString&) -> InboxConversation { throw MCPClientError::unauthorized(); };
    EXPECT_THROW(run(), MCPClientError);
}

TEST_F(HandlerTest, AHeldPlaybookLeavesEveryInquiryForThePersonAndSendsNothing) {
    f.playbook = ResponderPlaybook::heldInPlaceOf(ResponderPlaybook::sampleFlooringContractor());
    const auto result = run();
    EXPECT_EQ(result.outcome.kind, HandleOutcome::Kind::needsHuman);
    // The person has to be told that the playbook is the cause, as nothing in the inquiry itself
    // is.
    EXPECT_TRUE(result.outcome.text.contains(u"playbook"_s)) << result.outcome.text.toStdString();
    // The hold is checked before any reply is composed.
    EXPECT_EQ(f.strategy->calls, 0);
    EXPECT_TRUE(f.transport->sends.isEmpty());
    EXPECT_EQ(stored().state, ReplyState::needsHuman);

    // Once saved, the same playbook answers again.
    f.transport->onSend = [&](const SendInquiryMessageArguments& a) {
        return withReply(conversation, a.clientMessageId, InboxMessage::State::visible);
    };
    // validated() lifts the hold. The sequence then has to grow, because leaving an inquiry to the
    // person takes it as seen: at the same 4 this run would be skipped as a duplicate.
    f.playbook = f.playbook.validated();
    conversation.sequence += 1;
    EXPECT_EQ(run().outcome.kind, HandleOutcome::Kind::replied);
}

// The playbook as it stands when the reply goes decides: one changed while the reply was
// composed and saved holds it back, and the attempt on disk is closed, not left to be sent.
TEST_F(HandlerTest, APlaybookChangedWhileTheReplyWasMadeDecidesBeforeItGoes) {
    // The change is made by the strategy callback, in the middle of the run, so the first check of
    // the playbook passes and a second one just before the send has to catch it.
    struct Case {
        const char* name;
        std::function<void(ResponderPlaybook&)> change;
        HandleOutcome::Kind expected;
    };
    const QList<Case> cases{
        {"held for the person",
         [](ResponderPlaybook& p) {
             p = ResponderPlaybook::heldInPlaceOf(ResponderPlaybook::sampleFlooringContractor());
         },
         HandleOutcome::Kind::needsHuman},
        {"hourly limit lowered to what was sent",
         [](ResponderPlaybook& p) { p.guardrails.maxRepliesPerConversationPerHour = 1; },
         HandleOutcome::Kind::skipped},
        {"a promise forbidden", [](ResponderPlaybook& p) { p.forbiddenPromises.append(u"same day"_s); },
         HandleOutcome::Kind::needsHuman},
        {"its link withdrawn", [](ResponderPlaybook& p) { p.allowedURLs.clear(); },
         HandleOutcome::Kind::needsHuman},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by the rows and each change edits its playbook, so it is set up
        // again here.
        f.playbook = ResponderPlaybook::sampleFlooringContractor();
        f.playbook.allowedURLs = {u"https://floors.test/book"_s};
        // Room for the one earlier reply at the first check. The row that lowers the limit to 1
        // turns that same reply into the one that fills it.
        f.playbook.guardrails.maxRepliesPerConversationPerHour = 3;
        // One reply already sent within the hour.
        ConversationRecord earlier;
        earlier.conversationId = u"conv-1"_s;
        ReplyAttempt sent;
        sent.id = u"sent-1"_s;
        sent.startedAt = f.clock->current.addSecs(-600);
        sent.finishedAt = sent.startedAt;
        sent.outcome = Outcome::replied;
        earlier.attempts.append(ReplyAttempt::make(std::move(sent)));
        // Replaces what the row before left in the journal. The record is idle again, so the
        // unchanged sequence 4 is not taken as a duplicate.
        f.journal->upsertRecord(earlier);
        f.strategy->next = [&](const InboxConversation&) {
            // By now the guards have let the conversation through, and the reply returned next
            // still has to be saved and sent.
            c.change(f.playbook);
            // The one text serves two rows: it contains both the promise "same day" and the link,
            // each of which was allowed when the reply was composed.
            return ReplyPlan::text(u"Happy to help, same day if you like: https://floors.test/book"_s);
        };
        const auto result = run();
        EXPECT_EQ(result.outcome.kind, c.expected) << result.outcome.text.toStdString();
        EXPECT_TRUE(f.transport->sends.isEmpty());
        for (const ReplyAttempt& attempt : stored().attempts)
            EXPECT_NE(attempt.outcome, Outcome::pending) << attempt.id.toStdString();
    }
}

// Shows which outcomes move lastSeenSequence. A skip because the business spoke last moves it to
// 9, an unavailable model leaves it at 9 though the buyer is at 10, and leaving the inquiry to the
// person moves it to 10.
TEST_F(HandlerTest, SkipsAndOwnerAndModelOutcomesMoveTheRecordAsTheyShould) {
    conversation.messages.append(businessMessage(u"x"_s, InboxMessage::State::visible, 9));
    conversation.sequence = 9;
    EXPECT_EQ(run().outcome, HandleOutcome::skipped(ConversationGuards::SkipReason::lastVisibleFromBusiness));
    EXPECT_EQ(stored().lastSeenSequence, 9);

    conversation = buyerConversation(u"conv-1"_s, 10);
    f.strategy->next = [](const InboxConversation&) { return ReplyPlan::modelUnavailable(u"No model."_s); };
    EXPECT_EQ(run().outcome, HandleOutcome::modelUnavailable(u"No model."_s));
    // The same outcome as before, but without a second notice: the list of waiting entries below
    // holds one line after two runs.
    EXPECT_EQ(run().outcome, HandleOutcome::modelUnavailable(u"No model."_s));
    // Sequence 10 is still unseen, so the message gets its answer once the model is back.
    EXPECT_EQ(stored().lastSeenSequence, 9);
    QStringList waiting;
    for (const auto& e : f.eventsOf(AgentResponderEvent::Kind::activity)) {
        if (e.activity->summary.startsWith(u"Waiting"_s))
            waiting.append(e.activity->summary);
    }
    EXPECT_EQ(waiting, QStringList{u"Waiting for the local model: No model."_s});

    f.strategy->next = [](const InboxConversation&) {
        return ReplyPlan::needsHuman(u"Asks for a discount."_s);
    };
    EXPECT_EQ(run().outcome, HandleOutcome::needsHuman(u"Asks for a discount."_s));
    EXPECT_EQ(stored().state, ReplyState::needsHuman);
    // Seen, because the inquiry is now with the person; another run over the same message must not
    // decide it again.
    EXPECT_EQ(stored().lastSeenSequence, 10);
}

TEST_F(HandlerTest, TheWorkflowRunsOnTheReplyRoadAndKeepsInquiriesFromFarModelServers) {
    f.transport->onSend = [&](const SendInquiryMessageArguments& a) {
        return withReply(conversation, a.clientMessageId, InboxMessage::State::visible);
    };
    // Runs the handler with a model at the given host and the agentic workflow set. The host is
    // the only thing that differs between the two calls.
    const auto handleWith = [&](const QString& host) {
        auto model = std::make_shared<FakeReplyModel>();
        model->host = QUrl(host);
        AgentResponderDependencies deps = f.deps();
        deps.provider = [model]() -> QCoro::Task<std::shared_ptr<LanguageModelProvider>> { co_return model; };
        deps.agentic = std::make_shared<AgenticWorkflow>(nullptr, [] { return AgenticEnvironment{}; });
        // The first call leaves the conversation to the person and takes its sequence as seen, so
        // without a higher one the second call would be skipped.
        conversation.sequence += 1;
        return await(ConversationHandler(deps, {u"form-1"_s}, {}).handle(u"conv-1"_s));
    };

    // A generic inquiry needs the model; one outside the network is refused, so it is the owner's.
    const auto far = handleWith(u"http://203.0.113.5:11434"_s);
    EXPECT_EQ(far.outcome.kind, HandleOutcome::Kind::needsHuman);
    // The notice names the host, so the person can see which server was refused.
    EXPECT_TRUE(far.outcome.text.contains(u"203.0.113.5"_s)) << far.outcome.text.toStdString();
    EXPECT_EQ(f.strategy->calls, 0);
    EXPECT_TRUE(f.transport->sends.isEmpty());

    const auto near = handleWith(u"http://127.0.0.1:11434"_s);
    EXPECT_EQ(near.outcome.kind, HandleOutcome::Kind::replied);
    // The loopback model was accepted and passed on to the strategy, and the attempt keeps its
    // provider's id.
    EXPECT_TRUE(f.strategy->lastProvider);
    EXPECT_EQ(near.record->attempts.last().providerID, u"fake"_s);
}

// After the rules answered a flooring request, the buyer writes again. That message is answered
// once as a conversation message, or left for the owner with a notice; the request is never
// answered a second time, which the service refuses.
TEST(FlooringFollowUpTest, TheBuyersNextMessageIsNeverASecondFlooringAnswer) {
    // In each row the first run answers the request through the rules, and the second meets a new
    // message from the buyer. A reply goes out only with a model and with the structured part
    // shown; without that part the handler leaves the message to the person even though a model is
    // there.
    struct Case {
        const char* name;
        bool model;
        bool showsStructured; // the service shows the answer with its structured part
        HandleOutcome::Kind second;
        qsizetype sends;
    };
    const Case cases[] = {
        {"with a model", true, true, HandleOutcome::Kind::replied, 1},
        {"without a model", false, true, HandleOutcome::Kind::needsHuman, 0},
        {"the answer shown as its text alone", true, false, HandleOutcome::Kind::needsHuman, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResponderFixture f;
        f.clock->current = SampleInquiries::now();
        f.playbook = ResponderPlaybook::sampleFlooringContractor();
        // Keeps the model out of the first answer. It has a single scripted answer, which must be
        // left for the second run.
        f.playbook.flooring.letModelPhraseAssumptions = false;
        InboxConversation conversation = SampleInquiries::flooringConversation(
            SampleInquiries::estimateLVP(), u"conv-f"_s, false, SampleInquiries::now());
        f.transport->onRead = [&](const QString&) { return conversation; };
        f.transport->onReply = [&](const ReplyDiscoveryRequestArguments& a) {
            // The transport notes a call before asking this callback, so the size is already 1
            // during the first reply and above 1 means a second.
            if (f.transport->replies.size() > 1) {
                throw MCPClientError::tool(MCPToolFailure{u"reply_discovery_request"_s,
                                                          u"This request already has a response."_s,
                                                          u"DISCOVERY_RESPONSE_CONFLICT"_s, std::nullopt});
            }
            // The service adds its answer to the conversation, so the second run reads it back
            // under the id of the attempt.
            conversation.sequence += 1;
            InboxMessage answer =
                businessMessage(a.responseId, InboxMessage::State::visible, conversation.sequence);
            answer.message = a.message;
            if (c.showsStructured)
                answer.structuredResponse = a.structuredResponse;
            conversation.messages.append(answer);
            return MCPWriteReceipt{};
        };
        f.transport->onSend = [&](const SendInquiryMessageArguments& a) {
            conversation = withReply(conversation, a.clientMessageId, InboxMessage::State::visible);
            return conversation;
        };
        auto model = std::make_shared<FakeReplyModel>();
        model->host = QUrl(u"http://127.0.0.1:11434"_s);
        model->answers.push_back(
            FakeReplyModel::Answer::text(replyJSON(u"Thanks for your note about the hallway."_s)));
        AgentResponderDependencies deps = f.deps();
        deps.strategy = std::make_shared<RulesThenModelStrategy>(InstantClock::agentClock(f.clock));
        // Without a model the provider stays as the fixture set it.
        if (c.model)
            deps.provider = [model]() -> QCoro::Task<std::shared_ptr<LanguageModelProvider>> {
                co_return model;
            };
        const QSet<QString> forms{SampleInquiries::flooringProfileId()};

        const auto first = await(ConversationHandler(deps, forms, {}).handle(conversation.id));
        ASSERT_EQ(first.outcome.kind, HandleOutcome::Kind::replied);
        ASSERT_EQ(f.transport->replies.size(), 1);
        EXPECT_TRUE(f.transport->sends.isEmpty());

        conversation.sequence += 1;
        InboxMessage next;
        next.id = u"m-next"_s;
        next.sequence = conversation.sequence;
        next.senderRole = InboxMessage::SenderRole::buyer;
        next.state = InboxMessage::State::visible;
        next.message = u"Could the hallway be done as well?"_s;
        conversation.messages.append(next);
        // Drops the notices of the first run, so the checks on the last entry can be met only by
        // the second.
        f.events.clear();
        const auto second = await(ConversationHandler(deps, forms, {}).handle(conversation.id));

        EXPECT_EQ(second.outcome.kind, c.second) << second.outcome.text.toStdString();
        EXPECT_EQ(f.transport->replies.size(), 1) << "no second answer to the request";
        ASSERT_EQ(f.transport->sends.size(), c.sends);
        const auto activity = f.eventsOf(AgentResponderEvent::Kind::activity);
        ASSERT_FALSE(activity.isEmpty());
        if (c.sends) {
            EXPECT_EQ(f.transport->sends[0].message, u"Thanks for your note about the hallway."_s);
            // The send itself raised the sequence by one, so the value the handler expected is one
            // less than the present one.
            EXPECT_EQ(f.transport->sends[0].expectedSequence, conversation.sequence - 1);
            EXPECT_EQ(activity.last().activity->summary, u"Reply sent."_s);
        } else {
            EXPECT_EQ(activity.last().activity->kind, AgentActivityEntry::Kind::needsHuman);
            EXPECT_TRUE(activity.last().activity->summary.startsWith(u"Left for you: "_s));
        }
        // Whichever way it went, the record ends in a settled state and is not idle.
        EXPECT_EQ(second.record->state, c.sends ? ReplyState::replied : ReplyState::needsHuman);
        // The model's time limits end on the clock's next turns; none outlives the case.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
}

// Every road that settles a flooring answer (found in the conversation, sent again after its
// receipt was lost, published after a person's review) looks at what the buyer wrote after what
// the answer answered: it is answered once, or left for the person with a notice. A run after
// that sends nothing more.
TEST(SettleRoadsTest, TheBuyersMessageAfterAFlooringAnswerIsAnsweredOnceOrLeftForThePerson) {
    // Two wordings are possible where no model is set up, depending on which check stops the run
    // first; the rows without a model accept either.
    const QString answered =
        u"The customer wrote again after this computer answered the flooring request; a person should reply."_s;
    const QString noModel =
        u"The customer wrote again after the flooring answer, and no local model is set up to reply."_s;
    // The flags make up the road by which the first answer gets settled, and the last three fields
    // say what becomes of the buyer's later message. With a model it is answered only where the
    // service shows the flooring answer in the conversation.
    struct Case {
        const char* name;
        bool shows;    // the service shows the answer in the conversation under its id
        bool lost;     // the answer to the first write is lost on its way back
        bool reviewed; // the answer waits for a person's review, then is published
        bool model;
        HandleOutcome::Kind outcome;
        QList<QString> notes; // the notice when left for the person: one of these
        qsizetype sends;
    };
    const Case cases[] = {
        {"receipt lost, answer not shown: sent again",
         false,
         true,
         false,
         false,
         HandleOutcome::Kind::needsHuman,
         {answered, noModel},
         0},
        {"receipt lost, answer not shown, with a model",
         false,
         true,
         false,
         true,
         HandleOutcome::Kind::needsHuman,
         {answered},
         0},
        {"receipt lost, answer shown",
         true,
         true,
         false,
         false,
         HandleOutcome::Kind::needsHuman,
         {answered, noModel},
         0},
        {"receipt lost, answer shown, with a model",
         true,
         true,
         false,
         true,
         HandleOutcome::Kind::replied,
         {},
         1},
        {"held for review, then published",
         true,
         false,
         true,
         false,
         HandleOutcome::Kind::needsHuman,
         {answered, noModel},
         0},
        {"held for review, then published, with a model",
         true,
         false,
         true,
         true,
         HandleOutcome::Kind::replied,
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResponderFixture f;
        f.clock->current = SampleInquiries::now();
        f.playbook = ResponderPlaybook::sampleFlooringContractor();
        f.playbook.flooring.letModelPhraseAssumptions = false;
        InboxConversation conversation = SampleInquiries::flooringConversation(
            SampleInquiries::estimateLVP(), u"conv-f"_s, c.reviewed, SampleInquiries::now());
        f.transport->onRead = [&](const QString&) { return conversation; };
        f.transport->onReply = [&](const ReplyDiscoveryRequestArguments& a) {
            const bool first = f.transport->replies.size() == 1;
            // The answer is added before the fault is thrown, as when a write succeeds and only
            // its receipt is lost. Swapped round, the row would test a write that never arrived.
            if (first && c.shows) {
                conversation.sequence += 1;
                InboxMessage answer = businessMessage(
                    a.responseId, c.reviewed ? InboxMessage::State::draft : InboxMessage::State::visible,
                    conversation.sequence);
                answer.message = a.message;
                answer.structuredResponse = a.structuredResponse;
                conversation.messages.append(answer);
            }
            if (first && c.lost)
                throw MCPClientError::transport(-1001);
            MCPWriteReceipt receipt;
            // The warning marks the receipt as held, in agreement with the draft shown in the
            // conversation.
            if (c.reviewed)
                receipt.warnings = {u"Held for review."_s};
            return receipt;
        };
        f.transport->onSend = [&](const SendInquiryMessageArguments& a) {
            conversation = withReply(conversation, a.clientMessageId, InboxMessage::State::visible);
            return conversation;
        };
        auto model = std::make_shared<FakeReplyModel>();
        model->host = QUrl(u"http://127.0.0.1:11434"_s);
        model->answers.push_back(
            FakeReplyModel::Answer::text(replyJSON(u"Thanks for your note about the hallway."_s)));
        AgentResponderDependencies deps = f.deps();
        deps.strategy = std::make_shared<RulesThenModelStrategy>(InstantClock::agentClock(f.clock));
        if (c.model)
            deps.provider = [model]() -> QCoro::Task<std::shared_ptr<LanguageModelProvider>> {
                co_return model;
            };
        const QSet<QString> forms{SampleInquiries::flooringProfileId()};
        const auto runOnce = [&] {
            return await(ConversationHandler(deps, forms, {}).handle(conversation.id));
        };

        // The outcome is not checked here, since it differs by row: a failure where the receipt is
        // lost, a waiting draft where the answer is reviewed.
        runOnce();
        ASSERT_EQ(f.transport->replies.size(), 1);
        conversation.sequence += 1;
        conversation.messages.append(
            buyerMessage(u"m-next"_s, conversation.sequence, u"Could the hallway be done as well?"_s));
        if (c.reviewed) {
            // While the answer waits for the person, the buyer's message waits with it.
            EXPECT_EQ(runOnce().outcome.kind, HandleOutcome::Kind::skipped);
            // The person publishes the answer: the draft turns visible while its id and its
            // sequence stay the same, so the handler has to notice the changed state and not a
            // higher number.
            for (InboxMessage& m : conversation.messages) {
                if (m.senderRole == InboxMessage::SenderRole::business)
                    m.state = InboxMessage::State::visible;
            }
        }
        f.events.clear();
        const auto resumed = runOnce();
        EXPECT_EQ(resumed.outcome.kind, c.outcome) << resumed.outcome.text.toStdString();
        EXPECT_EQ(f.transport->sends.size(), c.sends);
        // A lost receipt may lead to a second write, but it has to repeat the first id; another id
        // would be a second answer to the request.
        for (const ReplyDiscoveryRequestArguments& reply : f.transport->replies)
            EXPECT_EQ(reply.responseId, f.transport->replies[0].responseId) << "no second flooring answer";
        if (!c.notes.isEmpty()) {
            EXPECT_TRUE(c.notes.contains(resumed.record->note.value_or(QString())))
                << resumed.record->note.value_or(QString()).toStdString();
            const auto activity = f.eventsOf(AgentResponderEvent::Kind::activity);
            ASSERT_FALSE(activity.isEmpty());
            EXPECT_EQ(activity.last().activity->summary, u"Left for you: "_s + *resumed.record->note);
        }
        // Where a reply was sent, it has already raised the conversation's sequence, so this
        // covers the reply as well as the buyer's message.
        EXPECT_EQ(resumed.record->lastSeenSequence, conversation.sequence);

        // Taken now and not assumed to be 1, because the rows where the answer is not shown may
        // have written it again.
        const qsizetype replies = f.transport->replies.size();
        EXPECT_EQ(runOnce().outcome.kind, HandleOutcome::Kind::skipped);
        EXPECT_EQ(f.transport->sends.size(), c.sends);
        EXPECT_EQ(f.transport->replies.size(), replies);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
}

// A text reply drafted for approval: the buyer writes while it waits, and the person is told.
// Approved, the newer message is then answered once; rejected, it is the person's.
TEST(SettleRoadsTest, AfterADraftIsApprovedOrRejectedTheBuyersNewerMessageIsAnsweredOnceOrLeft) {
    // Both decisions start from the same draft, so the rows differ only in what the person did
    // with it.
    for (const InboxMessage::State decided : {InboxMessage::State::visible, InboxMessage::State::rejected}) {
        const bool approved = decided == InboxMessage::State::visible;
        SCOPED_TRACE(approved ? "approved" : "rejected");
        ResponderFixture fixture;
        InboxConversation c = buyerConversation(u"conv-1"_s, 4);
        c.requiresHumanApproval = true;
        fixture.transport->onRead = [&](const QString&) { return c; };
        // The flag is read when the send happens: the first reply becomes a draft, and the one
        // after approval goes out visible at once.
        fixture.transport->onSend = [&](const SendInquiryMessageArguments& a) {
            c = withReply(c, a.clientMessageId,
                          c.requiresHumanApproval ? InboxMessage::State::draft
                                                  : InboxMessage::State::visible);
            return c;
        };
        const auto runOnce = [&] {
            return await(ConversationHandler(fixture.deps(), {u"form-1"_s}, {}).handle(u"conv-1"_s));
        };
        EXPECT_EQ(runOnce().outcome.kind, HandleOutcome::Kind::draftAwaitingApproval);
        // The draft took 5, so the buyer's new message is 6.
        c.sequence += 1;
        c.messages.append(buyerMessage(u"m-6"_s, c.sequence, u"And the hallway?"_s));
        const auto waiting = runOnce();
        EXPECT_EQ(waiting.outcome.kind, HandleOutcome::Kind::skipped);
        // The run is a skip but still leaves a note, so the person deciding on the draft learns
        // that the buyer has written since.
        EXPECT_TRUE(waiting.record->note.value_or(QString()).startsWith(u"The customer wrote again while"_s));
        EXPECT_EQ(fixture.transport->sends.size(), 1);

        for (InboxMessage& m : c.messages) {
            if (m.senderRole == InboxMessage::SenderRole::business)
                m.state = decided;
        }
        // Turned off so that the reply to the newer message does not become another draft waiting
        // for approval.
        c.requiresHumanApproval = false;
        // Moves the run more than an hour past the draft, which would otherwise count towards the
        // hourly limit.
        fixture.clock->current = testNow().addSecs(2 * 3600);
        const auto after = runOnce();
        EXPECT_EQ(after.outcome.kind,
                  approved ? HandleOutcome::Kind::replied : HandleOutcome::Kind::needsHuman);
        const qsizetype sends = approved ? 2 : 1;
        ASSERT_EQ(fixture.transport->sends.size(), sends);
        // Approving the draft did not change the sequence, so the new reply still answers the
        // conversation at 6.
        if (approved)
            EXPECT_EQ(fixture.transport->sends[1].expectedSequence, 6);
        else
            EXPECT_TRUE(
                after.record->note.value_or(QString()).startsWith(u"A person rejected this computer's"_s));
        // The buyer's message has been dealt with under either decision, so one more run neither
        // answers it again nor reopens it.
        EXPECT_EQ(runOnce().outcome.kind, HandleOutcome::Kind::skipped);
        EXPECT_EQ(fixture.transport->sends.size(), sends);
    }
}

// The summary needs nothing but the attempt: its structured body names what was sent and its
// outcome picks the ending. No body makes it a plain reply, one slot gives "1 measurement time"
// and three give the plural, and a decline adds its reason in words.
TEST(AttemptSummaryTest, NamesWhatWasSent) {
    FlooringAppointments three;
    three.slots.resize(3);
    FlooringAppointments one;
    one.slots.resize(1);
    FlooringDecline decline;
    decline.code = FlooringDecline::Code::outsideServiceArea;
    struct Case {
        std::optional<FlooringResultBody> body;
        Outcome outcome;
        QString expected;
    };
    const Case cases[] = {
        {std::nullopt, Outcome::replied, u"Reply sent."_s},
        {three, Outcome::draftAwaitingApproval, u"3 measurement times drafted for your approval."_s},
        {one, Outcome::replied, u"1 measurement time sent."_s},
        {FlooringMissingInformation{}, Outcome::replied, u"Request for more details sent."_s},
        {decline, Outcome::replied, u"Decline (outside service area) sent."_s},
    };
    for (const Case& c : cases) {
        // An attempt built in place is enough, as the function is static and takes neither a
        // handler nor a journal.
        ReplyAttempt attempt;
        attempt.storedBody.structuredResponse = c.body;
        attempt.outcome = c.outcome;
        EXPECT_EQ(ConversationHandler::attemptSummary(attempt), c.expected);
    }
}

} // namespace orvane::test::ORVANE_TEST_FILE
