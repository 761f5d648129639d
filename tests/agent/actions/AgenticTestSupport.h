/*
 * Gives the workflow tests their surroundings: a journal on disk, a clock moved by hand, a fake
 * service and sample data whose ids fit together. A test sets up the bench first and then takes a
 * context from it, because context() decides at that moment which sources exist. The context
 * points back into the bench, which must therefore outlive every run that uses it.
 */
#pragma once

#include "agent/actions/AgenticWorkflow.h"
#include "agent/store/AgentJournalStore.h"
#include "tests/agent/actions/FakeResponderActions.h"

#include <memory>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvane::test {

// A journal in a folder of its own, a clock moved by hand and the events the workflow emits.
struct AgenticBench {
    // Declared before the journal, which is built from its path and destroyed before the folder is
    // removed.
    QTemporaryDir folder;
    std::unique_ptr<AgentJournalStore> journal = std::make_unique<AgentJournalStore>(folder.path());
    // Shared with the clocks handed out, so moving the time also shows in a context made earlier.
    std::shared_ptr<QDateTime> now =
        std::make_shared<QDateTime>(QDateTime(QDate(2026, 3, 2), QTime(16, 0), Qt::UTC));
    std::shared_ptr<FakeResponderActions> actions = std::make_shared<FakeResponderActions>();
    QList<AgentActivityEntry> activity;
    QList<AgentAttention> attention;
    std::optional<QList<QString>> grantedScopes; // what the scope source answers, when set
    // Kept apart from grantedScopes, so a test can tell a missing source from one that answers
    // nullopt.
    bool hasScopeSource = false;
    CancellationSource stopping = CancellationSource(); // the run's cancellation: a pause or stop
    std::optional<ResponderPlaybook> currentPlaybook;   // what the playbook source answers, when set

    // A new run after a pause: a fresh cancellation.
    void resume() { stopping = CancellationSource(); }

    // Holds the shared time rather than the bench. Waiting returns at once and does not move the
    // time; only a test does that.
    AgentClock clock() const {
        auto time = now;
        return AgentClock{[time] { return *time; },
                          [](AgentClock::Duration, CancellationToken) -> QCoro::Task<void> { co_return; }};
    }

    // The journal goes in as a raw pointer and the callbacks capture the bench. The token belongs
    // to the current stopping source, so a context made before resume() keeps the old one.
    AgenticHandlerContext context() {
        AgenticHandlerContext context;
        context.clock = clock();
        context.journal = journal.get();
        context.cancel = stopping.token();
        context.activity = [this](const AgentActivityEntry& entry) { activity.append(entry); };
        context.attention = [this](const AgentAttention& notice) { attention.append(notice); };
        // Whether there is a source is settled here, but its value is read at each call. A later
        // change to the playbook is seen, and it must stay set while the context is in use.
        if (currentPlaybook) {
            context.playbook = [this]() -> QCoro::Task<ResponderPlaybook> {
                ResponderPlaybook copy = *currentPlaybook;
                co_return copy;
            };
        }
        if (hasScopeSource) {
            context.grantedScopes = [this]() -> QCoro::Task<std::optional<QList<QString>>> {
                co_return grantedScopes;
            };
        }
        return context;
    }

    // Every later save fails: the journal's folder cannot be made under a plain file.
    void breakJournal() {
        QFile blocker(folder.filePath("blocker"));
        blocker.open(QIODevice::WriteOnly);
        blocker.close();
        // The path leads through the plain file just made, so no directory can be created there.
        auto broken = std::make_unique<AgentJournalStore>(folder.filePath("blocker/journal"));
        // The records known so far go into the new store as well.
        for (const ConversationRecord& record : journal->file().records)
            broken->putRecord(record);
        // This destroys the old store, so a context made earlier would point at a dead journal.
        // Break the journal before calling context().
        journal = std::move(broken);
    }

    void advance(qint64 seconds) { *now = now->addSecs(seconds); }
};

// One visible buyer message, m-1, the id that samplePlan and plannedAttempt use too. Name and text
// carry Markdown marks and a line break, so they are not plain words.
inline InboxConversation sampleConversation() {
    InboxConversation conversation;
    conversation.id = "conv-1";
    conversation.requestId = "req-12345678-abcd";
    conversation.profileId = "profile-1";
    conversation.profileName = "Estimate form";
    conversation.sequence = 3;
    conversation.submission.buyer.name = QString("Jordan **Sample**");
    conversation.submission.buyer.email = QString("jordan@example.com");
    InboxMessage message;
    message.id = "m-1";
    message.senderRole = InboxMessage::SenderRole::buyer;
    message.state = InboxMessage::State::visible;
    message.sequence = 1;
    message.message = "Can you come *Tuesday*?\nThanks";
    conversation.messages = {message};
    return conversation;
}

// The default "1" suits actions done once per conversation, such as the capture. Follow-ups pass
// the message id, which gives each message its own.
inline QString keyOf(const InboxConversation& conversation, ActionAttempt::Kind kind,
                     QString discriminator = "1") {
    return ActionAttempt::makeKey(conversation.id, kind, discriminator);
}

// An attempt not yet begun: no tries and no receipt. The "m-1" is fixed, whatever the
// discriminator.
inline ActionAttempt plannedAttempt(const InboxConversation& conversation, ActionAttempt::Kind kind,
                                    QString discriminator = "1",
                                    ActionAttempt::Condition condition = ActionAttempt::Condition::always) {
    return ActionAttempt(keyOf(conversation, kind, discriminator), kind, condition, "m-1", std::nullopt,
                         ActionAttempt::State::planned, std::nullopt, 0, std::nullopt, std::nullopt,
                         std::nullopt);
}

// The keys should name attempts that are in the record too; settling passes over a key without
// one.
inline ResponderActionPlan samplePlan(const QDateTime& createdAt, QList<QString> keys = {}) {
    ResponderActionPlan plan;
    plan.id = "m-1";
    plan.sequence = 3;
    plan.createdAt = createdAt;
    plan.actionKeys = std::move(keys);
    return plan;
}

// updatedAt lies a day before the bench's clock, so a test can see whether a save moved it. The
// agentic part is always set; a test of a conversation not yet planned resets it.
inline ConversationRecord recordWith(const InboxConversation& conversation, QList<ActionAttempt> attempts,
                                     QList<ResponderActionPlan> plans = {}) {
    ConversationRecord record;
    record.conversationId = conversation.id;
    record.requestId = conversation.requestId;
    record.profileId = conversation.profileId;
    record.updatedAt = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    record.agentic = AgenticRecord{std::move(plans), std::move(attempts)};
    return record;
}

// A refusal by the tool itself, with a code, as opposed to a transport error where no answer came.
inline MCPClientError toolError(QString code, QString message = "refused") {
    return MCPClientError::tool(MCPToolFailure{"tool", message, code, std::nullopt});
}

} // namespace orvane::test
