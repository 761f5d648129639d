#pragma once

#include "agent/reply/ReplyStrategy.h"
#include "agent/responder/AgentResponderTypes.h"
#include "agent/store/AgentConfigurationStore.h"
#include "agent/store/AgentJournalStore.h"
#include "tests/agent/responder/FakeInboxTransport.h"
#include "tests/agent/responder/ResponderTestSupport.h"
#include "tests/agent/store/StoreTestFiles.h"

#include <QDir>

namespace orvane::test {

// A reply strategy that gives what the test says, the same text by default.
class ScriptedStrategy : public ReplyStrategy {
public:
    std::function<ReplyPlan(const InboxConversation&)> next = [](const InboxConversation&) {
        return ReplyPlan::text(QStringLiteral("Happy to help with your floor."));
    };
    int calls = 0;

    std::shared_ptr<LanguageModelProvider> lastProvider;
    // The messages the handler gave as the agent's own answers, at the last plan.
    QList<InboxMessage> lastOwn;

    QCoro::Task<ReplyPlan> plan(InboxConversation conversation, ResponderPlaybook,
                                std::shared_ptr<LanguageModelProvider> provider, QDateTime, CancellationToken,
                                QList<InboxMessage> own) override {
        ++calls;
        lastProvider = std::move(provider);
        lastOwn = std::move(own);
        co_return next(conversation);
    }
};

// Stores in a folder of their own, a scripted inbox and strategy, virtual time, and every event.
struct ResponderFixture {
    AgentFolder folder;
    std::shared_ptr<AgentJournalStore> journal = std::make_shared<AgentJournalStore>(folder.path);
    std::shared_ptr<AgentConfigurationStore> configuration = std::make_shared<AgentConfigurationStore>(
        folder.path, [journal = journal] { return journal->holdsRecords(); });
    std::shared_ptr<FakeInboxTransport> transport = std::make_shared<FakeInboxTransport>();
    std::shared_ptr<ScriptedStrategy> strategy = std::make_shared<ScriptedStrategy>();
    std::shared_ptr<InstantClock> clock = InstantClock::make(testNow());
    ResponderPlaybook playbook;
    QList<AgentResponderEvent> events;

    AgentResponderDependencies deps() {
        AgentResponderDependencies d;
        d.transport = transport;
        d.journal = journal;
        d.configuration = configuration;
        d.playbook = [this]() -> QCoro::Task<ResponderPlaybook> {
            // A copy: QCoro moves from what `co_return` names, which would empty the fixture's.
            ResponderPlaybook copy = playbook;
            co_return copy;
        };
        d.clock = InstantClock::agentClock(clock);
        d.events = [this](const AgentResponderEvent& e) { events.append(e); };
        d.strategy = strategy;
        return d;
    }

    // journal.json becomes a folder, so no save of the journal can succeed.
    void breakJournalFile() { QDir().mkpath(folder.file(QStringLiteral("journal.json"))); }
    void repairJournalFile() { QDir(folder.file(QStringLiteral("journal.json"))).removeRecursively(); }

    QList<AgentResponderEvent> eventsOf(AgentResponderEvent::Kind kind) const {
        QList<AgentResponderEvent> found;
        for (const auto& e : events) {
            if (e.kind == kind)
                found.append(e);
        }
        return found;
    }
};

} // namespace orvane::test
