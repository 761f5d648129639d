// Poll answers through the responder's event handling, on an inbox that answers at once:
// events that are only acknowledged (closes of closed conversations and events of other
// kinds), closes of open conversations that write the journal, and new inquiries answered end
// to end with their attempts on the disk before sending. The event loop turns throughout, and a
// 1 ms probe timer counts the longest stall of the main thread in each answer (goal: at most
// 2 ms; the median, least and most are given). At 2,000 records the goals are 90,000 closes and
// 150 inquiries a second.
#include <benchmark/benchmark.h>

#include "agent/inbox/AgentInboxTransport.h"
#include "agent/mcp/MCPClientError.h"
#include "agent/reply/ReplyStrategy.h"
#include "agent/responder/AgentResponder.h"
#include "agent/store/AgentJournalStore.h"
#include "bench/BenchApplication.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

using namespace orvane;

namespace {

InboxConversation inquiry(const QString& id) {
    InboxConversation c;
    c.id = id;
    c.profileId = QStringLiteral("form-1");
    c.profileName = QStringLiteral("Floors");
    c.requestId = QStringLiteral("req-") + id;
    c.state = InboxConversation::State::open;
    c.sequence = 1;
    c.requiresHumanApproval = false;
    InboxMessage m;
    m.id = id + QStringLiteral("-m1");
    m.sequence = 1;
    m.senderRole = InboxMessage::SenderRole::buyer;
    m.state = InboxMessage::State::visible;
    m.message = QStringLiteral("Could you quote 400 sq ft of oak in the living room?");
    c.messages.append(m);
    return c;
}

class InstantInbox : public AgentInboxTransport {
public:
    QCoro::Task<AgentHandshake> handshake(CancellationToken) override { co_return AgentHandshake{}; }
    QCoro::Task<MCPEventsList> listEvents(CancellationToken) override { co_return MCPEventsList{}; }
    QCoro::Task<MCPSubscription> subscribe(MCPSubscribeRequest, CancellationToken) override {
        co_return MCPSubscription{};
    }
    QCoro::Task<MCPPollResult> poll(MCPPollRequest, CancellationToken) override { co_return MCPPollResult{}; }
    QCoro::Task<void> unsubscribe(MCPUnsubscribeRequest, CancellationToken) override { co_return; }
    QCoro::Task<InboxConversation> readConversation(QString id, CancellationToken) override {
        co_return inquiry(id);
    }
    QCoro::Task<InboxConversationPage> listConversations(ListInquiryConversationsArguments,
                                                         CancellationToken) override {
        co_return InboxConversationPage{};
    }
    QCoro::Task<DiscoveryQueuePage> listDiscoveryRequests(ListDiscoveryRequestsArguments,
                                                          CancellationToken) override {
        co_return DiscoveryQueuePage{};
    }
    QCoro::Task<MCPWriteReceipt> replyDiscovery(ReplyDiscoveryRequestArguments, CancellationToken) override {
        co_return MCPWriteReceipt{};
    }
    QCoro::Task<InboxConversation> sendMessage(SendInquiryMessageArguments a, CancellationToken) override {
        InboxConversation c = inquiry(a.conversationId);
        InboxMessage reply;
        reply.id = a.clientMessageId;
        reply.clientMessageId = a.clientMessageId;
        reply.sequence = 2;
        reply.senderRole = InboxMessage::SenderRole::business;
        reply.state = InboxMessage::State::visible;
        reply.message = a.message;
        c.messages.append(reply);
        c.sequence = 2;
        co_return c;
    }
    QCoro::Task<InboxConversation> closeConversation(CloseInquiryConversationArguments,
                                                     CancellationToken) override {
        co_return InboxConversation{};
    }
};

class FixedReply : public ReplyStrategy {
public:
    QCoro::Task<ReplyPlan> plan(InboxConversation, ResponderPlaybook, std::shared_ptr<LanguageModelProvider>,
                                QDateTime, CancellationToken, QList<InboxMessage>) override {
        co_return ReplyPlan::text(
            QStringLiteral("Thanks! Oak for 400 sq ft usually runs a few thousand dollars."));
    }
};

struct Bench {
    QTemporaryDir folder;
    std::shared_ptr<AgentJournalStore> journal = std::make_shared<AgentJournalStore>(folder.path());
    AgentResponderDependencies deps;
    std::unique_ptr<AgentResponder> responder;
    QDateTime now = QDateTime::fromSecsSinceEpoch(1772470800, Qt::UTC);

    Bench() {
        deps.transport = std::make_shared<InstantInbox>();
        deps.journal = journal;
        deps.configuration = std::make_shared<AgentConfigurationStore>(folder.path(), [] { return false; });
        deps.configuration->setMonitoredProfiles(
            {MonitoredProfile{QStringLiteral("form-1"), QStringLiteral("Floors"), now}});
        deps.playbook = []() -> QCoro::Task<ResponderPlaybook> { co_return ResponderPlaybook{}; };
        deps.clock.now = [this] { return now; };
        deps.strategy = std::make_shared<FixedReply>();
        responder = std::make_unique<AgentResponder>(deps);
    }

    // Fills the journal with `count` answered conversations, on the disk too.
    void fill(int count) {
        for (int i = 0; i < count; ++i) {
            ConversationRecord record;
            record.conversationId = QStringLiteral("old-%1").arg(i);
            record.requestId = QStringLiteral("req-old-%1").arg(i);
            record.profileId = QStringLiteral("form-1");
            record.state = ReplyState::replied;
            record.lastSeenSequence = 2;
            record.updatedAt = now.addSecs(-3600 - i);
            ReplyAttempt attempt;
            attempt.id = QStringLiteral("attempt-old-%1").arg(i);
            attempt.expectedSequence = 1;
            attempt.storedBody.message =
                QStringLiteral("Thanks for reaching out about your floors. ").repeated(6);
            attempt.outcome = ReplyAttempt::Outcome::replied;
            attempt.startedAt = record.updatedAt;
            attempt.finishedAt = record.updatedAt;
            attempt.tries = 1;
            record.attempts.append(ReplyAttempt::make(attempt));
            journal->putRecord(record);
        }
        journal->persist();
        journal->flush();
    }

    void settle() {
        bench::spinUntil(
            [&] { return journal->saveQueue().idle() && deps.configuration->saveQueue().idle(); });
    }

    void handle(MCPPollResult answer) {
        bool done = false;
        auto run = [&]() -> QCoro::Task<void> {
            co_await responder->handlePollResult(std::move(answer), responder->generation());
            done = true;
        };
        auto task = run();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // Back to the event loop between two answers, as in the app: the probe timer fires here.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        responder->takeEvents();
    }
};

AgentInboxEvent event(const QString& id, const QString& name, const QString& conversationId) {
    AgentInboxEvent e;
    e.eventId = id;
    e.name = name;
    e.data.conversationId = conversationId;
    e.data.profileId = QStringLiteral("form-1");
    e.data.sequence = 1;
    return e;
}

// Answers of 50 events over 10 conversations, already closed or of another kind: every event
// is grouped, looked up and queued for acknowledgement; nothing is written.
void BM_ResponderEventsAcknowledged(benchmark::State& state) {
    bench::ensureApplication();
    Bench b;
    for (int c = 0; c < 10; ++c) {
        ConversationRecord record;
        record.conversationId = QStringLiteral("closed-%1").arg(c);
        record.state = ReplyState::closed;
        b.journal->putRecord(record);
    }
    MCPPollResult answer;
    answer.refreshBefore = b.now.addSecs(3600);
    for (int i = 0; i < 50; ++i) {
        const QString name =
            i % 2 ? AgentInboxEventName::conversationClosed : QStringLiteral("agent_inbox.read");
        answer.events.append(
            event(QStringLiteral("e-%1").arg(i), name, QStringLiteral("closed-%1").arg(i % 10)));
    }
    qint64 events = 0;
    for (auto _ : state) {
        b.handle(answer);
        events += answer.events.size();
        if (b.responder->pendingAcks().size() > 10000) {
            // Acknowledgements leave with the next poll; here a fresh responder drops them.
            state.PauseTiming();
            b.responder = std::make_unique<AgentResponder>(b.deps);
            state.ResumeTiming();
        }
    }
    state.counters["events/s"] = benchmark::Counter(double(events), benchmark::Counter::kIsRate);
}

// Answers of 50 close events, each of another open conversation, on a journal of that many
// records: each close writes the record and an activity entry.
void BM_ResponderClosesWritten(benchmark::State& state) {
    bench::ensureApplication();
    Bench b;
    b.fill(int(state.range(0)));
    MCPPollResult answer;
    answer.refreshBefore = b.now.addSecs(3600);
    for (int i = 0; i < 50; ++i)
        answer.events.append(event(QStringLiteral("e-%1").arg(i), AgentInboxEventName::conversationClosed,
                                   QStringLiteral("old-%1").arg(i)));
    std::vector<double> stalls;
    qint64 events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 50; ++i) {
            ConversationRecord record = *b.journal->conversationRecord(QStringLiteral("old-%1").arg(i));
            record.state = ReplyState::replied;
            b.journal->putRecord(std::move(record));
        }
        if (b.responder->pendingAcks().size() > 10000)
            b.responder = std::make_unique<AgentResponder>(b.deps);
        state.ResumeTiming();
        // The stall of the answer alone, the reopening above left out.
        bench::StallProbe probe;
        b.handle(answer);
        stalls.push_back(probe.stallMs());
        events += answer.events.size();
    }
    b.settle();
    state.counters["events/s"] = benchmark::Counter(double(events), benchmark::Counter::kIsRate);
    bench::reportStalls(state, stalls);
}

// Answers of 10 new inquiries: each read, guarded, planned, saved as pending, sent and settled,
// with its activity, on a journal on disk.
void BM_ResponderInquiriesAnswered(benchmark::State& state) {
    bench::ensureApplication();
    Bench b;
    b.fill(int(state.range(0)));
    std::vector<double> stalls;
    qint64 answered = 0;
    const quint64 writesBefore = b.journal->saveQueue().writes();
    int next = 0;
    for (auto _ : state) {
        bench::StallProbe probe;
        MCPPollResult answer;
        answer.refreshBefore = b.now.addSecs(3600);
        for (int i = 0; i < 10; ++i, ++next) {
            const QString n = QString::number(next);
            answer.events.append(event(QStringLiteral("e-") + n, AgentInboxEventName::messageReceived,
                                       QStringLiteral("conv-") + n));
        }
        b.handle(answer);
        stalls.push_back(probe.stallMs());
        answered += answer.events.size();
    }
    b.settle();
    state.counters["inquiries/s"] = benchmark::Counter(double(answered), benchmark::Counter::kIsRate);
    state.counters["records"] = double(b.journal->file().records.size());
    // What sets the ceiling: each answered inquiry waits for its attempt's write of the whole file.
    state.counters["writes per inquiry"] =
        double(b.journal->saveQueue().writes() - writesBefore) / double(std::max<qint64>(answered, 1));
    state.counters["file KB"] = double(QFileInfo(b.journal->fileURL()).size()) / 1024;
    bench::reportStalls(state, stalls);
}

} // namespace

BENCHMARK(BM_ResponderEventsAcknowledged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResponderClosesWritten)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
// 40 answers of 10 on a journal of 500 and of 2,000 records (four times its limit, as a file
// written by another version may hold). Measured by the wall clock, so the rate counts the time
// spent waiting on the disk too.
BENCHMARK(BM_ResponderInquiriesAnswered)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->UseRealTime();
